#include "platform/controls.h"

#include <QAbstractItemView>
#include <algorithm>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QWheelEvent>

namespace platform {

ChoiceBox::ChoiceBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // setEditable installs an inline completer ("1" would become "100") and an
    // insert policy that adds a typed text as a new entry on Enter.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);

    // On leaving the box Qt would pick the entry whose text matches the typed
    // one and report it as activated.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    disconnect(lineEdit(), &QLineEdit::returnPressed, this, nullptr);

    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        m_selected = -1;
        Q_EMIT change();
    });
    // Left to be emitted only when an entry of the popup is chosen: the keys
    // and the wheel of the closed box are handled below.
    connect(this, &QComboBox::activated, this, &ChoiceBox::setSelectedIndex);
}

void ChoiceBox::addEntry(const QString& text, int itemData)
{
    const QString shown = currentText();
    addItem(text, itemData);
    // Adding the first entry would make Qt show it; the box keeps its text.
    if (lineEdit()->text() != shown)
        lineEdit()->setText(shown);
}

int ChoiceBox::entryData(int index) const
{
    if (index < 0 || index >= count())
        return 0;
    return itemData(index).toInt();
}

void ChoiceBox::setSelectedIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    showEntry(index);
    m_selected = index;
    Q_EMIT click();
}

void ChoiceBox::setText(const QString& text)
{
    m_selected = -1;
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
    Q_EMIT change();
}

void ChoiceBox::showEntry(int index)
{
    if (currentIndex() != index)
        setCurrentIndex(index);
    const QString entry = itemText(index);
    if (lineEdit()->text() != entry)
        lineEdit()->setText(entry);
}

void ChoiceBox::step(int delta)
{
    if (count() == 0)
        return;
    int next = m_selected < 0 ? 0 : m_selected + delta;
    next = std::clamp(next, 0, count() - 1);
    if (next != m_selected)
        setSelectedIndex(next);
}

void ChoiceBox::keyPressEvent(QKeyEvent* event)
{
    const bool plain = !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier));
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        if (plain) {
            step(-1);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        if (plain) {
            step(+1);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Qt would pick the entry whose text matches the typed one.
        event->ignore();
        return;
    default:
        break;
    }
    QComboBox::keyPressEvent(event);
}

void ChoiceBox::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta != 0)
        step(delta > 0 ? -1 : +1);
    event->accept();
}

CommandButton::CommandButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setAutoDefault(false);
    setDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PictureBox::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

} // namespace platform
