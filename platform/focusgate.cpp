#include "platform/focusgate.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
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
    case QEvent::TouchBegin:
    case QEvent::DragEnter:
    case QEvent::DragMove:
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

bool FocusGate::moveFocusTo(QWidget* control, Qt::FocusReason reason)
{
    QWidget* window = control->window();
    // A window that a modal dialog blocks takes no act, as it takes no input.
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != window)
        return false;
    return admit(window, FocusTarget(control), reason);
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
    if (event->type() == QEvent::FocusIn && receiver && receiver->isWidgetType()) {
        auto* control = static_cast<QWidget*>(receiver.data());
        QWidget* window = control->window();
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (m_restore && m_restore->window() == window) {
            // A refused move has landed; it is undone below.
        } else if (m_ownMoves > 0 || m_validating || IsAnnouncedMove(reason)) {
            m_holders.insert(window, control);
        } else if (!admit(window, control, Qt::OtherFocusReason)) {
            // Activation, a closed drop-down list, or a request that was not
            // announced as a move, refused: Qt goes on to tell assistive
            // technologies of the control it had given the focus to; they
            // hear of the right one once the event loop turns.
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
    if (m_underWay.isEmpty()) {
        if (event->type() == QEvent::MouseButtonRelease)
            m_refusedClick = nullptr;
        if (m_restore)
            restore();
    }
}

bool FocusGate::eventFilter(QObject* watched, QEvent* event)
{
    if (m_handlers.isEmpty() || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    bool dropped = !m_dropped.isEmpty() && m_dropped.contains(event);
    if (m_refusedClick && m_refusedClick == widget->window()) {
        if (event->type() == QEvent::MouseButtonPress && !dropped)
            m_refusedClick = nullptr; // a new click
        else if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick ||
                 event->type() == QEvent::ContextMenu)
            dropped = true;
    }
    switch (event->type()) {
    case QEvent::FocusAboutToChange:
        if (!dropped && m_ownMoves == 0 && IsAnnouncedMove(static_cast<QFocusEvent*>(event)->reason())) {
            m_holders.insert(widget->window(), widget);
            admit(widget->window(), nullptr, Qt::OtherFocusReason);
        }
        return false;
    case QEvent::Drop:
    case QEvent::ContextMenu: {
        // A drop is an entry into the box it lands in, and a context menu
        // acts on its box: the box takes the focus first, through the check.
        QWidget* control = FocusTarget(widget);
        if (!dropped && (control->focusPolicy() == Qt::NoFocus || moveFocusTo(control, Qt::MouseFocusReason)))
            return false;
        // A refused drop is not taken; a refused menu is done with.
        if (event->type() == QEvent::Drop) {
            static_cast<QDropEvent*>(event)->setDropAction(Qt::IgnoreAction);
            event->ignore();
        } else {
            event->accept();
        }
        return true;
    }
    default:
        if (dropped || (IsInput(event->type()) &&
                        !admit(widget->window(), widget->window()->focusWidget(), Qt::OtherFocusReason))) {
            event->accept();
            return true;
        }
        return false;
    }
}

// The one check. The focus of `window` is leaving the control it was
// settled on, for `target` (nullptr: wherever Qt is about to move it), or
// has already left it without a word. That control validates, with the focus
// given back to it first. Accepted: the focus goes on to the target and is
// settled there. Refused: see refuse().
bool FocusGate::admit(QWidget* window, QWidget* target, Qt::FocusReason reason)
{
    if (m_ownMoves > 0)
        return true;
    // While a control of the window validates, or its refusal is carried
    // out, nothing else acts in the window.
    if ((m_validating && m_validating->window() == window) || (m_restore && m_restore->window() == window))
        return false;
    QWidget* now = window->focusWidget();
    const QPointer<QWidget> holder = m_holders.value(window, now);
    if (holder && holder != target && m_handlers.contains(holder) && holder->window() == window &&
        holder->isVisible()) {
        if (now != holder) {
            OwnMove own(this);
            holder->setFocus(Qt::OtherFocusReason);
        }
        if (!validate(holder)) {
            refuse(holder);
            return false;
        }
    }
    if (target != nullptr && window->focusWidget() != target) {
        OwnMove own(this);
        target->setFocus(reason);
    }
    m_holders.insert(window, window->focusWidget());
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

// The holder keeps the focus. Every event under way is dropped: what moved
// the focus and what would have acted, and the rest of a click whose press
// was refused. No button of the window stays drawn pressed. The focus is
// back in the holder once the deliveries under way have ended; until then
// nothing else acts in the window.
void FocusGate::refuse(QWidget* holder)
{
    m_dropped.append(m_underWay);
    for (const QEvent* event : std::as_const(m_underWay)) {
        if (event->type() == QEvent::MouseButtonPress)
            m_refusedClick = holder->window();
    }
    m_holders.insert(holder->window(), holder);
    for (QAbstractButton* button : holder->window()->findChildren<QAbstractButton*>()) {
        if (button->isDown())
            button->setDown(false);
    }
    m_restore = holder;
    if (m_underWay.isEmpty())
        restore();
}

void FocusGate::restore()
{
    const QPointer<QWidget> control = std::exchange(m_restore, nullptr);
    if (!control || !control->isVisible() || !control->isEnabled())
        return;
    OwnMove own(this);
    if (control->window()->focusWidget() != control)
        control->setFocus(Qt::OtherFocusReason);
    m_holders.insert(control->window(), control);
}

} // namespace platform
