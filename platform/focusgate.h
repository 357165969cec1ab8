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

// Validation on focus change.
//
// Before the focus leaves a control that has a Validate handler for another
// control of its window, the handler runs with a cancel flag. A set flag keeps
// the focus in the control and drops what would have moved it: a pressed
// button does not click, a drop inserts nothing. Switching windows, opening a
// drop-down list and closing a window move no focus between controls.
//
// The gate leans on Qt's focus machinery, not on the input events, so that it
// holds however an event arrives (from the window system, posted again by an
// assistive technology's bridge, sent by a test):
//  - Qt announces each move it makes for Tab, Shift+Tab, a mouse press or a
//    shortcut to the control that holds the focus (FocusAboutToChange). The
//    handler runs then, before the move. On refusal Qt still completes the
//    move; the gate drops the events under way and gives the focus back as
//    soon as the delivery that moved it ends.
//  - Qt moves the focus of an inactive window without a word, and a request
//    of an assistive technology or of the program carries no reason that
//    tells a move between controls from others. For these the gate keeps, per
//    window, the control that holds its focus, and settles a difference as
//    soon as it shows: when the focus arrives, and before any input reaches
//    an inactive window. The focus goes back to that control, its handler
//    runs, and the move is made again only if it accepts.
class FocusGate : public QObject
{
public:
    explicit FocusGate(QObject* parent = nullptr);

    void setHandler(QWidget* control, ValidateHandler handler);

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

    bool validate(QWidget* control);
    void aboutToMove(QWidget* holder, Qt::FocusReason reason);
    void focusArrived(QWidget* control, Qt::FocusReason reason);
    bool settle(QWidget* window);
    bool moveFocusTo(QWidget* control);
    void restore();

    QHash<const QWidget*, ValidateHandler> m_handlers;
    // By window: the control its focus was last settled on.
    QHash<const QWidget*, QPointer<QWidget>> m_holders;
    // The events being delivered, outermost first, and those a refusal dropped.
    QList<const QEvent*> m_underWay;
    QList<const QEvent*> m_dropped;
    // After a refused move: the control that gets the focus back once fewer
    // than m_restoreBelow deliveries are under way.
    QPointer<QWidget> m_restore;
    qsizetype m_restoreBelow = 0;
    QPointer<QWidget> m_validating;
    int m_ownMoves = 0;
};

} // namespace platform
