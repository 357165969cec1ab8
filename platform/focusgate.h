#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace platform {

// Sets `cancel` to keep the focus where it is.
using ValidateHandler = std::function<void(bool& cancel)>;

// Validation on focus change, and before anything acts on a control.
//
// The control that holds the focus of a window may have a Validate handler.
// Before the focus leaves it for another control of the window, and before
// anything acts on another control (a click, a key, a drop, a context menu,
// an assistive technology's action or edit), the handler runs with a cancel
// flag, the focus still in its control. A set flag keeps the focus there and
// drops what was under way: a pressed button does not click, a drop inserts
// nothing, a menu does not open, an edit is not made. Switching windows,
// opening a drop-down list and closing a window move no focus between
// controls.
//
// There is one check (admit) and three ways to reach it, so that it holds
// however an event arrives (from the window system, posted again by an
// assistive technology's bridge, sent by a test):
//  - Qt announces each move it makes for Tab, Shift+Tab, a mouse press or a
//    shortcut to the control that holds the focus (FocusAboutToChange); the
//    check runs then, before the move.
//  - Qt moves the focus of an inactive window without a word, and a request
//    of the program carries no reason that tells a move between controls
//    from others. For these the gate keeps, per window, the control its
//    focus was settled on, and checks a difference as soon as it shows: when
//    the focus arrives, and before any input reaches a window.
//  - What acts on a control without moving the focus asks first that the
//    focus move to it (moveFocusTo).
// On refusal the events under way are dropped, and the focus is back in its
// control once they have been delivered.
class FocusGate : public QObject
{
public:
    explicit FocusGate(QObject* parent = nullptr);

    void setHandler(QWidget* control, ValidateHandler handler);

    // Moves the focus to the control through the check, as an act on the
    // control requires. False when the act must be dropped: the control that
    // holds the focus refused, a handler of the window is running, or a modal
    // dialog blocks the window.
    bool moveFocusTo(QWidget* control, Qt::FocusReason reason = Qt::OtherFocusReason);

    // Called by the application around the delivery of every event.
    void enter(const QEvent* event);
    void leave(const QPointer<QObject>& receiver, QEvent* event);

    // The control whose handler is running, or nullptr.
    QWidget* validatingControl() const { return m_validating; }

protected:
    // Sees every event right before it reaches its receiver, after Qt has
    // given the focus for it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class OwnMove;

    bool admit(QWidget* window, QWidget* target, Qt::FocusReason reason);
    bool validate(QWidget* control);
    void refuse(QWidget* holder);
    void restore();

    QHash<const QWidget*, ValidateHandler> m_handlers;
    // By window: the control its focus was last settled on.
    QHash<const QWidget*, QPointer<QWidget>> m_holders;
    // The events being delivered, outermost first, and those a refusal dropped.
    QList<const QEvent*> m_underWay;
    QList<const QEvent*> m_dropped;
    // After a refusal: the control that gets the focus back once the
    // deliveries under way have ended.
    QPointer<QWidget> m_restore;
    // The window in which a refusal dropped a mouse press: the rest of that
    // click, its release and the context menu it raises, is dropped too.
    QPointer<QWidget> m_refusedClick;
    QPointer<QWidget> m_validating;
    int m_ownMoves = 0;
};

} // namespace platform
