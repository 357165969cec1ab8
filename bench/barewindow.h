#pragma once

// The baseline window: the same kinds and number of widgets as the program's
// window, with the same texts, places and font, and none of its logic,
// images or handlers.

#include "platform/dialogfont.h"
#include "ui/layout.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bench {

inline void UseTheProgramsFont()
{
    QApplication::setFont(platform::DialogFont());
}

inline void BuildBareWindow(QWidget& window)
{
    window.setWindowTitle(QString::fromUtf8(layout::kWindowTitle));
    window.setFixedSize(layout::kClientWidth / layout::kTwipsPerPixel, layout::kClientHeight / layout::kTwipsPerPixel);
    QHash<QString, QWidget*> byName;
    for (int i = 0; i < layout::kControlCount; ++i) {
        const layout::Control& c = layout::kControls[i];
        QWidget* parent = c.parent ? byName.value(QString::fromLatin1(c.parent)) : &window;
        const QString text = QString::fromUtf8(c.text);
        QWidget* w = nullptr;
        switch (c.kind) {
        case layout::Kind::Picture:
            w = new QWidget(parent);
            w->setFocusPolicy(Qt::StrongFocus);
            break;
        case layout::Kind::Label:
            w = new QLabel(text, parent);
            break;
        case layout::Kind::Choice: {
            auto* box = new QComboBox(parent);
            box->setEditable(true);
            box->setEditText(text);
            w = box;
            break;
        }
        case layout::Kind::Frame:
            w = new QGroupBox(text, parent);
            break;
        case layout::Kind::TextBox:
        case layout::Kind::Result:
            w = new QLineEdit(text, parent);
            break;
        case layout::Kind::Button:
            w = new QPushButton(text, parent);
            break;
        }
        w->setGeometry(layout::PixelRect(c));
        w->setObjectName(QString::fromLatin1(c.name));
        byName.insert(QString::fromLatin1(c.name), w);
    }
    for (int i = 0; i < layout::kListEntryCount; ++i) {
        const layout::ListEntry& e = layout::kListEntries[i];
        static_cast<QComboBox*>(byName.value(QString::fromLatin1(e.box)))->addItem(QString::fromUtf8(e.text));
    }
}

} // namespace bench
