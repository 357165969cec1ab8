#pragma once

#include "platform/focusgate.h"

#include <QApplication>
#include <memory>

namespace platform {

// The application object of a program on these services: it hands every
// event to the validation on focus change (see FocusGate) before Qt delivers
// it, and tells assistive technologies what they may do to the controls.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The running application; the program and its tests always create one.
    static Application* instance();

    FocusGate& focusGate() { return *m_gate; }

private:
    // Made once the application exists, gone before it goes (a member goes
    // before the base class).
    std::unique_ptr<FocusGate> m_gate;
};

// Binds the Validate handler of a control, and the check that says, without
// acting, whether it would let the focus go (see FocusGate).
void OnValidate(QWidget* control, ValidateHandler handler, ValidateCheck check = {});

} // namespace platform
