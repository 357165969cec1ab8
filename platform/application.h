#pragma once

#include "platform/focusgate.h"

#include <QApplication>
#include <memory>

namespace platform {

// The application object of a program on these services: the validation on
// focus change (see FocusGate), which sees every event that Qt delivers, and
// what assistive technologies may do to the controls.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // The running application; the program and its tests always create one.
    static Application* instance();

    FocusGate& focusGate() { return *m_gate; }

private:
    // Made once the application exists, gone before it goes.
    std::unique_ptr<FocusGate> m_gate;
};

// Binds the Validate handler of a control.
void OnValidate(QWidget* control, ValidateHandler handler);

} // namespace platform
