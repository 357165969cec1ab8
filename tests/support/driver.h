#pragma once

#include "support/testsupport.h"
#include "support/textof.h"
#include "ui/mainwindow.h"

#include <QLabel>
#include <QLineEdit>

namespace testsupport {

// The field of the parameter set that the named entry box writes.
double& Field(calc::BearingParams& p, const QString& box);
double Field(const calc::BearingParams& p, const QString& box);

// The program's window, loaded and shown, with its notices recorded; drives
// it as a user does.
class WindowDriver
{
public:
    WindowDriver();

    MainWindow& window() { return m_window; }
    const calc::BearingParams& params() const { return m_window.params(); }
    NoticeRecorder& notices() { return m_notices; }

    platform::ChoiceBox* box(const char* name) const;
    QLineEdit* edit(const char* name) const;
    QLabel* label(const char* name) const;
    QWidget* control(const char* name) const;
    QString result() const { return edit("f")->text(); }
    QString focusName() const;

    // Clicks into the control with the mouse, as a user moves the focus there.
    void clickInto(const char* name);
    // Clicks into the box, selects its text and types over it.
    void typeInto(const char* name, const QString& text);
    // Picks an entry of a combo box in its popup.
    void pickWithMouse(const char* name, int index);
    // Clicks into the combo box and steps to the entry with the arrow keys.
    void pickWithArrows(const char* name, int index);

private:
    NoticeRecorder m_notices;
    MainWindow m_window;
};

} // namespace testsupport
