#include "platform/form.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

namespace platform {

Form::Form(QWidget* parent) : QWidget(parent) {}

void Form::loadOnce()
{
    if (m_loaded)
        return;
    m_loaded = true;
    Load();
}

void Form::showCentred()
{
    loadOnce();
    // Where the window system knows the frame before the window is shown
    // (Windows), it is centred at once. An X11 window manager adds its frame
    // only once the window is mapped: the window is centred again as soon as
    // it is first exposed, before the user can act on it.
    create();
    centre();
    if (QWindow* handle = windowHandle())
        handle->installEventFilter(this);
    show();
}

void Form::centre()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    if (frame.topLeft() != pos())
        move(frame.topLeft());
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        centre();
    }
    return QWidget::eventFilter(watched, event);
}

void Form::Unload()
{
    close();
}

void Form::showEvent(QShowEvent* event)
{
    loadOnce();
    QWidget::showEvent(event);
}

void EndProgram()
{
    QCoreApplication::exit(0);
}

int Run(Form& window)
{
    window.showCentred();
    return QApplication::exec();
}

} // namespace platform
