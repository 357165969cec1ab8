#include "platform/application.h"

#include "platform/dialogfont.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace platform {

namespace {

QWidget* ResolveFocusProxy(QWidget* widget)
{
    while (widget->focusProxy() != nullptr)
        widget = widget->focusProxy();
    return widget;
}

bool AcceptsFocusBy(QWidget* widget, Qt::FocusPolicy policy)
{
    QWidget* proxy = ResolveFocusProxy(widget);
    return (widget->focusPolicy() & policy) == policy && (proxy->focusPolicy() & policy) == policy;
}

// The widget a press or wheel turn at `pos` of `widget` gives the focus to,
// found the way QApplication finds it.
QWidget* PointerFocusTarget(QWidget* widget, QPoint pos, Qt::FocusPolicy policy)
{
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (w->isEnabled() && w->rect().contains(pos) && AcceptsFocusBy(w, policy))
            return ResolveFocusProxy(w);
        if (w->isWindow())
            return nullptr;
        if (ResolveFocusProxy(w)->hasFocus())
            return nullptr;
        pos += w->pos();
    }
    return nullptr;
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Selvorin"));
    // The window system matches the window to the installed desktop entry.
    setDesktopFileName(QStringLiteral("org.selvorin.Selvorin"));
    QApplication::setFont(DialogFont());
}

Application::~Application() = default;

Application* Application::instance()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

void Application::setValidateHandler(QWidget* control, ValidateHandler handler)
{
    m_handlers.emplace(control, std::move(handler));
    connect(control, &QObject::destroyed, this, [this, control] { m_handlers.remove(control); });
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    if (!m_handlers.isEmpty() && dropsEvent(receiver, event))
        return true;
    return QApplication::notify(receiver, event);
}

QWidget* Application::focusTarget(QObject* receiver, QEvent* event) const
{
    if (!receiver->isWidgetType() || !event->spontaneous())
        return nullptr;
    auto* widget = static_cast<QWidget*>(receiver);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return PointerFocusTarget(widget, static_cast<QMouseEvent*>(event)->position().toPoint(), Qt::ClickFocus);
    case QEvent::Wheel:
        return PointerFocusTarget(widget, static_cast<QWheelEvent*>(event)->position().toPoint(), Qt::WheelFocus);
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return nullptr;
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            return nullptr;
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr || focus->window() != widget->window())
            return nullptr;
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        QWidget* next = forward ? focus->nextInFocusChain() : focus->previousInFocusChain();
        for (; next != nullptr && next != focus; next = forward ? next->nextInFocusChain() : next->previousInFocusChain()) {
            if (next->window() == focus->window() && next->isVisible() && next->isEnabled() &&
                AcceptsFocusBy(next, Qt::TabFocus) && ResolveFocusProxy(next) != focus)
                return ResolveFocusProxy(next);
        }
        return nullptr;
    }
    default:
        return nullptr;
    }
}

bool Application::dropsEvent(QObject* receiver, QEvent* event)
{
    if (m_validating)
        return false;
    QWidget* from = QApplication::focusWidget();
    if (from == nullptr)
        return false;
    const auto handler = m_handlers.constFind(from);
    if (handler == m_handlers.constEnd())
        return false;
    QWidget* to = focusTarget(receiver, event);
    if (to == nullptr || to == from || to->window() != from->window())
        return false;

    bool cancel = false;
    m_validating = true;
    ++m_validateCount;
    const ValidateHandler run = handler.value();
    run(cancel);
    m_validating = false;
    return cancel;
}

void OnValidate(QWidget* control, ValidateHandler handler)
{
    Application* app = Application::instance();
    if (app == nullptr)
        qFatal("OnValidate needs a platform::Application");
    app->setValidateHandler(control, std::move(handler));
}

} // namespace platform

