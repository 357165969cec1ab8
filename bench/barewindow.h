#pragma once

// The baseline window: the program's own form with Qt's plain widgets in the
// place of the program's (uic made it from a copy of ui/mainwindow.ui with its
// promotions taken out), and the same list entries and font: none of the
// program's logic, images or handlers.

#include "ui/dialogfont.h"
#include "ui/lists.h"
#include "ui_bareform.h"

#include <QApplication>

namespace bench {

inline void UseTheProgramsFont()
{
    QApplication::setFont(ui::DialogFont());
}

inline void BuildBareWindow(QWidget& window)
{
    Ui::BareWindow form;
    form.setupUi(&window);
    for (const lists::Item& entry : lists::kCodes)
        form.SelCode->addItem(QString::fromUtf8(entry.text), entry.itemData);
    for (const lists::Item& entry : lists::kStrata)
        form.SelSubsoil->addItem(QString::fromUtf8(entry.text), entry.itemData);
    for (const char* width : lists::kWidths)
        form.dwidth->addItem(QString::fromUtf8(width));
    for (const char* depth : lists::kDepths)
        form.depth->addItem(QString::fromUtf8(depth));
    for (const char* fk : lists::kFk)
        form.fk->addItem(QString::fromUtf8(fk));
}

} // namespace bench
