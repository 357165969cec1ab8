#pragma once

// The one window of the program.
//
// Its controls, places, texts, tab order, buddies and accessible names are
// the form ui/mainwindow.ui, which Qt Designer opens and uic turns into the
// members below (a misspelt name does not build).
//
// How an event flows to the result: the user picks an entry or leaves a box;
// the platform raises the control's Click, Change or Validate (Validate runs
// before the focus moves, with a cancel flag that keeps the focus in the box);
// the handler reads the box text, tests it, stores the number in the window's
// BearingParams, notes in its Record why it is in use, and calls Calculate, which holds
// the width within 3 to 6 m, evaluates f and writes it with one decimal into
// the f box. The chosen code and stratum are never stored: handlers read them
// from the selections of the two choice boxes. A refused entry shows one
// notice; its field keeps the last accepted value while the box keeps the
// refused text.
//
// The footing schedule (schedule::ScheduleWindow) is a window of its own,
// made when f's context menu first asks for it; it reads the window's
// footing through footing() and puts one back through takeBack(), which
// runs the handlers as the user's entries run them.

#include "calc/bearing.h"
#include "platform/platform.h"
#include "ui/record.h"
#include "ui/rules.h"
#include "ui/schedule.h"
#include "ui/sheet.h"
#include "ui_mainwindow.h"

#include <QPointer>

namespace schedule {
class ScheduleWindow;
}

class MainWindow : public platform::Form, private Ui::MainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The parameter set, for reading. The tests check the window's rules on
    // it where the rules are stated on it and no control shows it: the
    // width stays 2.0 from the Load step until the first calculation holds
    // it, and a refused entry leaves its field at the last accepted value
    // until a calculation uses it.
    const calc::BearingParams& params() const { return m_params; }

    // The footing as the window holds it, for a schedule: the code and the
    // stratum picked, the boxes' texts, and why nobody could sign its
    // calculation (the working's reasons).
    schedule::Current footing() const;

    // Takes a footing of a schedule (its row, counted from 0, and the
    // project) back into the window. Each value is first checked by its
    // box's rule under the footing's code; one that is refused is told in
    // one notice naming the box and the row, and nothing changes. Then, as an
    // act on the window that passes the gate (the box holding the focus
    // validates first, and a refusal drops it): the code and the stratum are
    // picked, their Click handling running, and each box gets its text with
    // its handler run as for the user's entry. True when it was taken back.
    bool takeBack(const schedule::Footing& footing, int row, const QString& project);

protected:
    void Load() override;
    // The schedule closes with the window: a changed one is asked about
    // first, and 取消 keeps both open.
    void closeEvent(QCloseEvent* event) override;

private:
    // The depth box, not the paint device's depth.
    using Ui::MainWindow::depth;

    void Calculate();
    // How the result was obtained, for the f box to explain and the sheet.
    working::Working working() const;
    sheet::Sheet makeSheet() const;
    void exportSheet();
    void printSheet();
    // The schedule's window, made when first asked for.
    schedule::ScheduleWindow* scheduleWindow();
    void addToSchedule();
    // Whether the schedule may close: none is open, or it was closed.
    bool scheduleClosed();
    // Notes why a value is in use: the text its handler read, and how.
    static void note(ui::Noted& noted, ui::Why why, const QString& text);

    void SelCodeClick();
    void SelSubsoilClick();
    void dwidthClick();
    void dwidthValidate(bool& cancel);
    void depthClick();
    void depthValidate(bool& cancel);
    void fkChange();
    void fkClick();
    void unitrValidate(bool& cancel);
    void unitr0Validate(bool& cancel);
    void validateUnitWeight(const rules::Checked& checked, const QString& text, double& field, ui::Noted& noted,
                            bool& cancel);
    void exitClick();
    void returnClick();

    calc::BearingParams m_params;
    // Why each value is in use, and the calculation that f stands for with
    // what it showed: the working of f renders them.
    ui::Record m_record;
    calc::Outcome m_outcome;
    QString m_shownResult;
    // The names given for the last sheet of this run, which the copied
    // working carries too; none before the first.
    sheet::Project m_project;
    // The stratum box's text at creation, shown again when a code is picked.
    QString m_stratumPrompt;
    // Deleted when closed.
    QPointer<schedule::ScheduleWindow> m_schedule;
};
