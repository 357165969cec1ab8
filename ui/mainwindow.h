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

#include "calc/bearing.h"
#include "platform/platform.h"
#include "ui/record.h"
#include "ui/sheet.h"
#include "ui_mainwindow.h"

#include <optional>

class MainWindow : public platform::Form, private Ui::MainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // The parameter set, for reading. The tests check the window's rules on
    // it where the rules are stated on it and no control shows it: the
    // width stays 2.0 from the Load step until the first calculation holds
    // it, and a refused entry leaves its field at the last accepted value
    // until a calculation uses it.
    const calc::BearingParams& params() const { return m_params; }

protected:
    void Load() override;

private:
    // The depth box, not the paint device's depth.
    using Ui::MainWindow::depth;

    void Calculate();
    // How the result was obtained, for the f box to explain and the sheet.
    working::Working working() const;
    sheet::Sheet makeSheet(const sheet::Project& project) const;
    void exportSheet();
    void printSheet();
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
    void validateUnitWeight(const QLineEdit* box, std::optional<double> value, const QString& notice, double& field,
                            ui::Noted& noted, bool& cancel);
    // The value each validated box's entry stands for, or none when the
    // box's rule refuses it: what its Validate handler tests.
    std::optional<double> dwidthEntry() const;
    std::optional<double> depthEntry() const;
    std::optional<double> unitrEntry() const;
    std::optional<double> unitr0Entry() const;
    void exitClick();
    void returnClick();

    calc::BearingParams m_params;
    // Why each value is in use, and the calculation that f stands for with
    // what it showed: the working of f renders them.
    ui::Record m_record;
    calc::Outcome m_outcome;
    QString m_shownResult;
    // The stratum box's text at creation, shown again when a code is picked.
    QString m_stratumPrompt;
};
