#include "platform/focusgate.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace platform {

namespace {

// The posted act of PostAct, on a control; or the act of ActOnWindow, on a
// window as a whole, sent.
class ActEvent : public QEvent
{
public:
    explicit ActEvent(std::function<void()> act, bool onWindow = false)
        : QEvent(type()), m_act(std::move(act)), m_onWindow(onWindow)
    {
    }
    static QEvent::Type type()
    {
        static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }
    bool onWindow() const { return m_onWindow; }
    bool made() const { return m_made; }
    void operator()()
    {
        m_made = true;
        m_act();
    }

private:
    std::function<void()> m_act;
    bool m_onWindow;
    bool m_made = false;
};

// The control that takes the focus when the widget is given it.
QWidget* FocusTarget(QWidget* widget)
{
    while (widget->focusProxy() != nullptr)
        widget = widget->focusProxy();
    return widget;
}

// The control that Qt gives the focus to for a press (or a wheel) at `pos`
// of the widget, by the rule of QApplication: the widget or the nearest of
// its ancestors in the window that is enabled, has the point within it and
// takes the focus that way (policy), unless the focus already stands on the
// way there. None for a label, the frame, the window's background.
QWidget* FocusOnPress(QWidget* widget, QPoint pos, Qt::FocusPolicy policy)
{
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        QWidget* control = FocusTarget(w);
        if (w->isEnabled() && w->rect().contains(pos) && (w->focusPolicy() & policy) == policy &&
            (control->focusPolicy() & policy) == policy)
            return control;
        if (w->isWindow() || (w->focusProxy() != nullptr ? w->focusProxy() : w)->hasFocus())
            return nullptr;
        pos += w->pos();
    }
    return nullptr;
}

// A control that a focus move can reach; nullptr for one that takes none.
QWidget* Focusable(QWidget* widget)
{
    QWidget* control = FocusTarget(widget);
    return control->focusPolicy() == Qt::NoFocus ? nullptr : control;
}

bool BlockedByModal(const QWidget* window)
{
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr)
        return false;
    for (const QWidget* w = window; w != nullptr; w = w->parentWidget()) {
        if (w == modal)
            return false;
    }
    return true;
}

bool Drop(QEvent* event)
{
    event->accept();
    return true;
}

} // namespace

void FocusGate::setHandler(QWidget* control, ValidateHandler handler, ValidateCheck check)
{
    m_handlers.emplace(control, std::move(handler));
    if (check)
        m_checks.emplace(control, std::move(check));
    connect(control, &QObject::destroyed, this, [this, control] {
        m_handlers.remove(control);
        m_checks.remove(control);
    });
}

bool FocusGate::dropRefused(QWidget* window, QWidget* target) const
{
    if (m_validating && m_validating->window() == window)
        return true;
    QWidget* holder = window->focusWidget();
    if (target == nullptr || target == holder || holder == nullptr)
        return false;
    const auto check = m_checks.constFind(holder);
    return check != m_checks.cend() && !(*check)();
}

bool FocusGate::intercept(QObject* receiver, QEvent* event)
{
    // Widgets live on the thread of the gate; the events of the objects of
    // other threads (the file dialog's worker) pass untouched, and touch
    // nothing of the gate's.
    if (!receiver->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(receiver);
    const QEvent::Type type = event->type();
    if (type == ActEvent::type()) {
        auto* act = static_cast<ActEvent*>(event);
        QWidget* window = widget->window();
        // On the window as a whole: the holder validates and keeps the focus.
        if (!BlockedByModal(window) && (act->onWindow() ? admit(window, nullptr, Qt::OtherFocusReason)
                                                        : actsOn(window, Focusable(widget), Qt::OtherFocusReason)))
            (*act)();
        return true;
    }
    if (m_handlers.isEmpty())
        return false;
    QWidget* window = widget->window();
    switch (type) {
    case QEvent::MouseButtonPress:
        m_refusedClick = nullptr; // a new click
        [[fallthrough]];
    case QEvent::MouseButtonDblClick: {
        if (inRefusedClick(widget))
            return Drop(event);
        // Qt gives the focus for what the window system delivers.
        if (!event->spontaneous())
            return false;
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (actsOn(window, FocusOnPress(widget, pos, Qt::ClickFocus), Qt::MouseFocusReason))
            return false;
        m_refusedClick = window;
        return Drop(event);
    }
    case QEvent::MouseMove:
        return static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton && inRefusedClick(widget) && Drop(event);
    case QEvent::MouseButtonRelease:
        return inRefusedClick(widget) && Drop(event);
    case QEvent::Wheel: {
        const QPoint pos = static_cast<QWheelEvent*>(event)->position().toPoint();
        return event->spontaneous() &&
               !actsOn(window, FocusOnPress(widget, pos, Qt::WheelFocus), Qt::MouseFocusReason) && Drop(event);
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Qt moves the focus on for Tab and Shift+Tab unless Ctrl or Alt is held.
        const bool leaves = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
                            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (leaves)
            return !admit(window, nullptr, Qt::TabFocusReason) && Drop(event);
        return !actsOn(window, Focusable(widget), Qt::OtherFocusReason) && Drop(event);
    }
    case QEvent::InputMethod:
        return !actsOn(window, Focusable(widget), Qt::OtherFocusReason) && Drop(event);
    case QEvent::ContextMenu:
        if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse && inRefusedClick(widget))
            return Drop(event);
        return !actsOn(window, Focusable(widget), Qt::MouseFocusReason) && Drop(event);
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        if (!dropRefused(window, Focusable(widget)))
            return false;
        auto* drag = static_cast<QDragMoveEvent*>(event);
        drag->setDropAction(Qt::IgnoreAction);
        drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        if (actsOn(window, Focusable(widget), Qt::MouseFocusReason))
            return false;
        auto* drop = static_cast<QDropEvent*>(event);
        drop->setDropAction(Qt::IgnoreAction);
        drop->ignore();
        return true;
    }
    default:
        return false;
    }
}

// An act on a control that takes the focus passes the check; an act on
// nothing that takes it (a label) moves nothing and has nothing to pass.
bool FocusGate::actsOn(QWidget* window, QWidget* control, Qt::FocusReason reason)
{
    return control == nullptr || admit(window, control, reason);
}

bool FocusGate::inRefusedClick(const QWidget* widget) const
{
    return m_refusedClick && m_refusedClick == widget->window();
}

// The one check. An act on `target`, a control of `window` or of a popup
// (nullptr: the act leaves the control that holds the focus for wherever
// Qt moves it). The holder validates, with the focus still in it. Accepted:
// the focus moves to the target. Refused: nothing moves, and the caller
// drops the act.
bool FocusGate::admit(QWidget* window, QWidget* target, Qt::FocusReason reason)
{
    if (m_validating && m_validating->window() == window)
        return false;
    QWidget* holder = window->focusWidget();
    if (target != nullptr && target == holder)
        return true;
    if (holder != nullptr && m_handlers.contains(holder) && !validate(holder))
        return false;
    if (target != nullptr && target != holder) {
        if (target->window()->windowType() != Qt::Popup) {
            while (QWidget* popup = QApplication::activePopupWidget()) {
                if (!popup->close())
                    break;
            }
        }
        target->setFocus(reason);
    }
    return true;
}

bool FocusGate::validate(QWidget* control)
{
    bool cancel = false;
    const QPointer<QWidget> previous = std::exchange(m_validating, control);
    // A copy: the handler may replace itself.
    const ValidateHandler run = m_handlers.value(control);
    run(cancel);
    m_validating = previous;
    return !cancel;
}

void PostAct(QWidget* control, std::function<void()> act)
{
    QCoreApplication::postEvent(control, new ActEvent(std::move(act)));
}

bool ActOnWindow(QWidget* window, const std::function<void()>& act)
{
    ActEvent event(act, true);
    QCoreApplication::sendEvent(window->window(), &event);
    return event.made();
}

} // namespace platform
