#include "platform/form.h"

#include <QApplication>
#include <QScreen>

namespace platform {

Form::Form(QWidget* parent) : QWidget(parent) {}

void Form::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    Load();
}

void Form::showCentred()
{
    load();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
}

void Form::Unload()
{
    close();
}

void Form::showEvent(QShowEvent* event)
{
    load();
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
