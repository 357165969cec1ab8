#include "platform/application.h"

#include "platform/accessible.h"

#include <QLocale>

namespace platform {

// The gate has no parent, so that making it sends no event to a half-made
// application.
Application::Application(int& argc, char** argv) : QApplication(argc, argv), m_gate(new FocusGate)
{
    // The C locale writes numbers without digit grouping; the system locale
    // of that name would group them.
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale::c());
    InstallAccessibleControls();
}

Application* Application::instance()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

// The one way into the gate.
bool Application::notify(QObject* receiver, QEvent* event)
{
    if (m_gate && m_gate->intercept(receiver, event))
        return true;
    return QApplication::notify(receiver, event);
}

void OnValidate(QWidget* control, ValidateHandler handler, ValidateCheck check)
{
    Application* app = Application::instance();
    if (app == nullptr)
        qFatal("OnValidate needs a platform::Application");
    app->focusGate().setHandler(control, std::move(handler), std::move(check));
}

} // namespace platform
