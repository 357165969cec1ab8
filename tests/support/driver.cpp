/*
 * Drives the main window through its named child controls: the accessors look a control up by
 * object name and cast it to its class, and the clicking, typing and picking methods send mouse
 * and key events to what was found. The two Field functions tie the same box names to the members
 * of a parameter set.
 */
#include "support/driver.h"

namespace testsupport {

double& Field(calc::BearingParams& p, const QString& box)
{
    if (box == QLatin1String("dwidth"))
        return p.b;
    if (box == QLatin1String("depth"))
        return p.d;
    if (box == QLatin1String("unitr"))
        return p.gamma;
    if (box == QLatin1String("unitr0"))
        return p.gamma0;
    // A name that matches none of the four above gives fk.
    return p.fk;
}

double Field(const calc::BearingParams& p, const QString& box)
{
    // A non-const copy selects the overload that returns a reference, so the names are matched in
    // one place.
    calc::BearingParams copy = p;
    return Field(copy, box);
}

// The notice recorder is declared before the window, so it is already in place while the window is
// built and outlives it.
WindowDriver::WindowDriver()
{
    m_window.showCentred();
    if (!QTest::qWaitForWindowActive(&m_window))
        qWarning("the window did not become active");
}

QWidget* WindowDriver::control(const char* name) const
{
    auto* widget = m_window.findChild<QWidget*>(QString::fromLatin1(name));
    // A missing name ends the whole run, so this never returns null; the typed accessors still do
    // when the control is of another class.
    if (widget == nullptr)
        qFatal("no control %s", name);
    return widget;
}

platform::ChoiceBox* WindowDriver::box(const char* name) const
{
    return qobject_cast<platform::ChoiceBox*>(control(name));
}

QLineEdit* WindowDriver::edit(const char* name) const
{
    return qobject_cast<QLineEdit*>(control(name));
}

QLabel* WindowDriver::label(const char* name) const
{
    return qobject_cast<QLabel*>(control(name));
}

QString WindowDriver::focusName() const
{
    // The window's own focus, which it keeps while another window is active.
    QWidget* focus = m_window.focusWidget();
    return focus ? focus->objectName() : QString();
}

void WindowDriver::clickInto(const char* name)
{
    QWidget* target = control(name);
    // Into the text part of a combo box, away from its arrow.
    const QPoint pos = qobject_cast<QComboBox*>(target) ? QPoint(6, target->height() / 2) : target->rect().center();
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, pos);
}

void WindowDriver::typeInto(const char* name, const QString& text)
{
    clickInto(name);
    // The keys go to the widget that holds the focus after the click, which need not be the named
    // one.
    Retype(QApplication::focusWidget(), text);
}

void WindowDriver::pickWithMouse(const char* name, int index)
{
    PickWithMouse(box(name), index);
}

void WindowDriver::pickWithArrows(const char* name, int index)
{
    platform::ChoiceBox* target = box(name);
    clickInto(name);
    if (!target->hasFocus())
        return;
    if (target->selectedIndex() < 0)
        QTest::keyClick(target, Qt::Key_Down);
    // The selection is read again after each key and the loops end only when it equals the index,
    // so the index must be one the arrows can reach. From 4 to 2 this loop is skipped and Up is
    // pressed.
    while (target->selectedIndex() < index)
        QTest::keyClick(target, Qt::Key_Down);
    while (target->selectedIndex() > index)
        QTest::keyClick(target, Qt::Key_Up);
}

} // namespace testsupport
