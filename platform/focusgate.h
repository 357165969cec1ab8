#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace platform {

// Sets `cancel` to keep the focus where it is.
using ValidateHandler = std::function<void(bool& cancel)>;
// Whether the handler would let the focus go now; it tells nothing and
// changes nothing.
using ValidateCheck = std::function<bool()>;

// Validation before the focus moves, and before anything acts on a control.
//
// The control that holds the focus of a window (QWidget::focusWidget(), which
// a window keeps while it is inactive too) may have a Validate handler. One
// rule: whatever acts on another control of the window first moves the focus
// there, and the move first asks the holder's handler. A set cancel flag
// keeps the focus where it is and drops the act; nothing else happens in the
// window, so the focus never stands anywhere else, not even for a moment.
//
// How an event reaches the gate: Application::notify hands it every event
// before Qt delivers it, and nothing else calls it. The gate names the
// control the event acts on and runs the one check (admit) for it:
//  - a mouse press or double click, and a wheel, act on the control that
//    Qt's focus policies give the focus to for them (none on a label);
//  - a key or an input method's text acts on the control it is sent to;
//    Tab and Shift+Tab leave it;
//  - a context menu, and a drop, act on the control they arrive at; a drag
//    that enters or moves over another control than the holder, while the
//    holder's check says it would keep the focus, is refused then (nothing
//    is told, nothing acts), so that its source keeps what it dragged: a
//    drop taken as a move is deleted there;
//  - an act that comes as no input (an assistive technology's press, edit or
//    request for the focus) is posted by PostAct and acts on its control.
// After a refused press the rest of that click (its moves, release, double
// click and context menu) is dropped too, up to the next press. While a
// handler runs, nothing else acts in its window. Moving the focus to a
// control closes the popups that are open (a list, a context menu), as a
// click outside them would: what is picked in a popup acts on the control
// that opened it, which then holds the focus.
class FocusGate : public QObject
{
public:
    void setHandler(QWidget* control, ValidateHandler handler, ValidateCheck check = {});

    // The control whose handler is running, or nullptr.
    QWidget* validatingControl() const { return m_validating; }

private:
    friend class Application;
    FocusGate() = default;

    // Called by the application with every event before its delivery. True
    // when the event is dropped (or, for a posted act, done here).
    bool intercept(QObject* receiver, QEvent* event);

    bool actsOn(QWidget* window, QWidget* control, Qt::FocusReason reason);
    bool admit(QWidget* window, QWidget* target, Qt::FocusReason reason);
    bool validate(QWidget* control);
    bool inRefusedClick(const QWidget* widget) const;

    // Whether a drag over another control would be refused at its drop.
    bool dropRefused(QWidget* window, QWidget* target) const;

    QHash<const QWidget*, ValidateHandler> m_handlers;
    QHash<const QWidget*, ValidateCheck> m_checks;
    // The window in which a press was refused, until the next press.
    QPointer<QWidget> m_refusedClick;
    QPointer<QWidget> m_validating;
};

// Makes an act on a control that comes as no input event, such as an
// assistive technology's press or edit, when the event loop turns next. It
// passes the gate as input does: the focus moves to the control through the
// check first, and a refusal drops the act. Returning at once, the bridge's
// call is not held up by a notice the act raises. A window that a modal
// dialog blocks takes no such act, as it takes no input.
void PostAct(QWidget* control, std::function<void()> act);

// Makes an act of the program's own on a window as a whole, asked for from
// another of its windows (a footing put into the boxes from a list), at
// once. It passes the gate as input does: the control that holds the
// window's focus validates first, the focus staying where it is, and a
// refusal drops the act. A window that a modal dialog blocks takes none.
// True when the act was made.
bool ActOnWindow(QWidget* window, const std::function<void()>& act);

} // namespace platform
