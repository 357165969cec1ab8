#pragma once

// The one window of the program.
//
// How an event flows to the result: the user picks an entry or leaves a box;
// the platform raises the control's Click, Change or Validate (Validate runs
// before the focus moves, with a cancel flag that keeps the focus in the box);
// the handler reads the box text, tests it, stores the number in the window's
// BearingParams and calls Calculate, which holds the width within 3 to 6 m,
// evaluates f and writes it with one decimal into the f box. The chosen code
// and stratum are never stored: handlers read them from the selections of the
// two choice boxes. A refused entry shows one notice; its field keeps the last
// accepted value while the box keeps the refused text.

#include "calc/bearing.h"
#include "platform/platform.h"

#include <QLabel>
#include <QLineEdit>

class MainWindow : public platform::Form
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // The parameter set, for reading.
    const calc::BearingParams& params() const { return m_params; }

protected:
    void Load() override;

private:
    // The steps of building the window from its layout table.
    void createControls();
    void orderTabs();
    void fillLists();
    void findControls();
    void describeControls();
    void bindHandlers();

    void Calculate();
    // How the result was obtained, for the f box to explain.
    QString working() const;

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
    void validateUnitWeight(const QLineEdit* box, double bound, const QString& notice, double& field,
                            calc::Record& fieldRecord, bool& cancel);
    void exitClick();
    void returnClick();

    // Record the text a handler read into the record of its value.
    void record(calc::Record& record, calc::Origin origin, const QString& text);

    calc::BearingParams m_params;
    // Where each value in use came from, and what the last calculation did
    // and showed: the working of f renders them.
    calc::Records m_records;
    calc::Outcome m_outcome;
    QString m_shownResult;

    // The controls that the handlers use.
    platform::PictureBox* Picture1 = nullptr;
    platform::ChoiceBox* SelCode = nullptr;
    QLabel* CurrFomul = nullptr;
    platform::CommandButton* return_ = nullptr;
    platform::CommandButton* exit = nullptr;
    platform::ChoiceBox* SelSubsoil = nullptr;
    platform::ChoiceBox* dwidth = nullptr;
    QLineEdit* unitr = nullptr;
    QLabel* altab = nullptr;
    QLabel* altad = nullptr;
    platform::ChoiceBox* depth = nullptr;
    QLineEdit* unitr0 = nullptr;
    platform::ChoiceBox* fk = nullptr;
    platform::ResultBox* f = nullptr;
};
