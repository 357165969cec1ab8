#pragma once

#include <QApplication>
#include <QHash>
#include <functional>

// Validation on focus change.
//
// Before the focus moves from one control of a window to another, by a mouse
// press, a wheel turn or Tab/Shift+Tab, the Validate handler of the control
// that holds the focus runs with a cancel flag. When it sets the flag the move
// is dropped: the focus stays and the event that would have moved it never
// reaches its target, so a pressed button does not click. Closing a window and
// switching to another application move no focus between controls and raise
// no Validate.
//
// Qt moves the focus for a mouse press inside QApplication::notify, before any
// event filter sees the press, so the gate sits in an override of notify.

namespace platform {

// Sets `cancel` to keep the focus where it is.
using ValidateHandler = std::function<void(bool& cancel)>;

class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // The running application; the program and its tests always create one.
    static Application* instance();

    void setValidateHandler(QWidget* control, ValidateHandler handler);

    // How many times a Validate handler has run; tests read it.
    int validateCount() const { return m_validateCount; }

private:
    // The control that would take the focus from this event, or nullptr.
    QWidget* focusTarget(QObject* receiver, QEvent* event) const;
    bool dropsEvent(QObject* receiver, QEvent* event);

    QHash<const QWidget*, ValidateHandler> m_handlers;
    bool m_validating = false;
    int m_validateCount = 0;
};

// Binds the Validate handler of a control.
void OnValidate(QWidget* control, ValidateHandler handler);

} // namespace platform
