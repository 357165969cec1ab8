#include "platform/focusgate.h"

#include <QAccessible>
#include <QDropEvent>
#include <QFocusEvent>

namespace platform {

namespace {

// Moves that Qt makes for the keyboard and the mouse, always between the
// controls of one window; Qt announces them before it makes them.
bool IsAnnouncedMove(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

// Events by which a user acts on a window.
bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

QWidget* FocusTarget(QWidget* widget)
{
    while (widget->focusProxy() != nullptr)
        widget = widget->focusProxy();
    return widget;
}

} // namespace

// Marks the focus moves that the gate makes itself.
class FocusGate::OwnMove
{
public:
    explicit OwnMove(FocusGate* gate) : m_gate(gate) { ++m_gate->m_ownMoves; }
    ~OwnMove() { --m_gate->m_ownMoves; }
    OwnMove(const OwnMove&) = delete;
    OwnMove& operator=(const OwnMove&) = delete;

private:
    FocusGate* m_gate;
};

FocusGate::FocusGate(QObject* parent) : QObject(parent) {}

void FocusGate::setHandler(QWidget* control, ValidateHandler handler)
{
    m_handlers.emplace(control, std::move(handler));
    connect(control, &QObject::destroyed, this, [this, control] { m_handlers.remove(control); });
}

void FocusGate::enter(const QEvent* event)
{
    m_underWay.append(event);
}

void FocusGate::leave(const QPointer<QObject>& receiver, QEvent* event)
{
    m_underWay.removeLast();
    if (!m_dropped.isEmpty())
        m_dropped.removeAll(event);
    if (event->type() == QEvent::FocusIn && receiver && receiver->isWidgetType())
        focusArrived(static_cast<QWidget*>(receiver.data()), static_cast<QFocusEvent*>(event)->reason());
    if (m_restore && m_underWay.size() < m_restoreBelow)
        restore();
}

bool FocusGate::eventFilter(QObject* watched, QEvent* event)
{
    if (m_handlers.isEmpty() || !watched->isWidgetType())
        return false;
    if (!m_dropped.isEmpty() && m_dropped.contains(event)) {
        event->accept();
        return true;
    }
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::FocusAboutToChange:
        aboutToMove(widget, static_cast<QFocusEvent*>(event)->reason());
        return false;
    case QEvent::Drop: {
        // A drop is an entry into the box it lands in: the box takes the
        // focus first, through the gate, and a refusal drops the drop.
        QWidget* control = FocusTarget(widget);
        if (control->focusPolicy() == Qt::NoFocus || moveFocusTo(control))
            return false;
        auto* drop = static_cast<QDropEvent*>(event);
        drop->setDropAction(Qt::IgnoreAction);
        drop->ignore();
        return true;
    }
    default:
        if (IsInput(event->type()) && !settle(widget->window())) {
            event->accept();
            return true;
        }
        return false;
    }
}

bool FocusGate::validate(QWidget* control)
{
    const auto handler = m_handlers.constFind(control);
    if (handler == m_handlers.constEnd())
        return true;
    bool cancel = false;
    const QPointer<QWidget> previous = std::exchange(m_validating, control);
    // A copy: the handler may replace itself.
    const ValidateHandler run = handler.value();
    run(cancel);
    m_validating = previous;
    return !cancel;
}

void FocusGate::aboutToMove(QWidget* holder, Qt::FocusReason reason)
{
    if (m_ownMoves > 0 || m_validating || m_restore || !IsAnnouncedMove(reason))
        return;
    if (validate(holder))
        return;
    // The event being delivered now is this announcement; the ones around it
    // moved the focus.
    const qsizetype enclosing = m_underWay.size() - 1;
    m_dropped.append(m_underWay.mid(0, enclosing));
    m_restore = holder;
    m_restoreBelow = enclosing;
    m_holders.insert(holder->window(), holder);
}

void FocusGate::focusArrived(QWidget* control, Qt::FocusReason reason)
{
    QWidget* window = control->window();
    if (m_ownMoves > 0 || m_validating) {
        m_holders.insert(window, control);
        return;
    }
    if (m_restore) {
        // The refused move has landed; made outside any delivery, it is
        // undone at once.
        if (m_restoreBelow == 0)
            restore();
        return;
    }
    if (IsAnnouncedMove(reason)) {
        m_holders.insert(window, control);
        return;
    }
    // Activation, a closed drop-down list, or a request that was not
    // announced as a move: settled at once. When the handler refuses, Qt
    // goes on to tell assistive technologies of the control it had given the
    // focus to; they hear of the right one once the event loop turns.
    if (!settle(window)) {
        QMetaObject::invokeMethod(
            this,
            [holder = QPointer<QWidget>(m_holders.value(window))] {
                if (holder && holder->hasFocus()) {
                    QAccessibleEvent focus(holder, QAccessible::Focus);
                    QAccessible::updateAccessibility(&focus);
                }
            },
            Qt::QueuedConnection);
    }
}

bool FocusGate::settle(QWidget* window)
{
    if (m_ownMoves > 0 || m_validating || m_restore)
        return true;
    const auto entry = m_holders.find(window);
    QWidget* now = window->focusWidget();
    if (entry == m_holders.end()) {
        m_holders.insert(window, now);
        return true;
    }
    const QPointer<QWidget> holder = entry.value();
    if (holder == now)
        return true;
    if (!holder || !m_handlers.contains(holder) || holder->window() != window || !holder->isVisible()) {
        entry.value() = now;
        return true;
    }
    // The focus left a control with a handler without a word before: give it
    // back, and move on again only if the handler accepts.
    const QPointer<QWidget> target = now;
    {
        OwnMove own(this);
        holder->setFocus(Qt::OtherFocusReason);
    }
    if (!validate(holder))
        return false;
    if (target) {
        OwnMove own(this);
        target->setFocus(Qt::OtherFocusReason);
    }
    m_holders.insert(window, target);
    return true;
}

bool FocusGate::moveFocusTo(QWidget* control)
{
    QWidget* window = control->window();
    if (!settle(window))
        return false;
    QWidget* holder = window->focusWidget();
    if (holder == control)
        return true;
    if (holder != nullptr && !validate(holder))
        return false;
    OwnMove own(this);
    control->setFocus(Qt::MouseFocusReason);
    m_holders.insert(window, control);
    return true;
}

void FocusGate::restore()
{
    const QPointer<QWidget> control = std::exchange(m_restore, nullptr);
    m_restoreBelow = 0;
    if (!control || !control->isVisible() || !control->isEnabled())
        return;
    OwnMove own(this);
    control->setFocus(Qt::OtherFocusReason);
    m_holders.insert(control->window(), control);
}

} // namespace platform
