#include "platform/application.h"

#include "platform/accessible.h"

#include <QLocale>
#include <QPointer>
#include <QSysInfo>

namespace platform {

namespace {

// On Windows the glyphs come from FreeType, as on Linux, unless a platform is
// asked for: the window's captions are measured to the pixel, and Windows'
// own font engines round every advance up.
int& BeforeTheApplication(int& argc)
{
    if (QSysInfo::kernelType() == QLatin1String("winnt") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
    return argc;
}

} // namespace

// The gate has no parent, so that making it sends no event to a half-made
// application.
Application::Application(int& argc, char** argv)
    : QApplication(BeforeTheApplication(argc), argv), m_gate(std::make_unique<FocusGate>())
{
    // The C locale writes numbers without digit grouping; the system locale
    // of that name would group them.
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale::c());
    installEventFilter(m_gate.get());
    InstallAccessibleControls();
}

Application::~Application()
{
    removeEventFilter(m_gate.get());
    m_gate.reset();
}

Application* Application::instance()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // A receiver may go away while its event is delivered.
    if (!m_gate)
        return QApplication::notify(receiver, event);
    const QPointer<QObject> target = event->type() == QEvent::FocusIn ? receiver : nullptr;
    m_gate->enter(event);
    const bool result = QApplication::notify(receiver, event);
    m_gate->leave(target, event);
    return result;
}

void OnValidate(QWidget* control, ValidateHandler handler)
{
    Application* app = Application::instance();
    if (app == nullptr)
        qFatal("OnValidate needs a platform::Application");
    app->focusGate().setHandler(control, std::move(handler));
}

} // namespace platform
