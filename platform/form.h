#pragma once

#include <QWidget>

namespace platform {

// A top-level window with a Load step, which runs once, after the controls
// exist and before the window is first shown.
class Form : public QWidget
{
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    // Shows the window centred on its screen, running the Load step first.
    void showCentred();

protected:
    virtual void Load() = 0;

    // Closes the window through its ordinary closing path.
    void Unload();

    void showEvent(QShowEvent* event) override;

private:
    // Places the window so that its frame, as the window system will draw
    // it, is centred on its screen.
    void centre();
    void loadOnce();

    bool m_loaded = false;
};

// Ends the program at once: the event loop returns with status 0 as soon as
// the running handler returns, and no further event is handled.
void EndProgram();

// Loads and shows the window and runs the event loop until the window is
// closed or the program is ended. Returns the exit status.
int Run(Form& window);

} // namespace platform
