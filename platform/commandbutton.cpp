/*
 * Clicks the button on the press of Return or Enter, leaving other keys to Qt.
 */
#include "platform/commandbutton.h"

#include <QKeyEvent>

namespace platform {

CommandButton::CommandButton(QWidget* parent) : QPushButton(parent)
{
    // Inside a QDialog, Qt would otherwise turn this on.
    setAutoDefault(false);
    setDefault(false);
}

CommandButton::CommandButton(const QString& text, QWidget* parent) : CommandButton(parent)
{
    setText(text);
}

void CommandButton::keyPressEvent(QKeyEvent* event)
{
    // Holding the key down clicks here once; its repeats go to Qt's handler.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace platform
