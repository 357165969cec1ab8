#pragma once

#include "calc/bearing.h"
#include "ui/record.h"

#include <QLocale>
#include <QString>

// The working of the result, as the f box explains it on demand: the code and
// the stratum, the formula with every value the calculation used put in, each
// term and the result, then a line for each value in use that its box does
// not show, with the reason its record gives.
//
// Every number of the calculation is written in the locale's form, to twelve
// significant digits and never with an exponent, as f itself is. The ηb and
// ηd that the stratum line quotes are the captions of their labels, literal
// texts fixed by the window ("0.15" keeps two decimals), quoted as the
// window shows them.

namespace working {

// What the window shows when the working is asked for.
struct Shown
{
    QString code;    // the selected entry of the code box; empty when none is selected
    QString stratum; // the selected entry of the stratum box; empty when none is selected
    QString etaB;    // the captions of the coefficient labels
    QString etaD;
    QString width; // the texts of the entry boxes
    QString depth;
    QString fk;
    QString gamma;
    QString gamma0;
    QString result; // the text of the f box
};

// `outcome` and `result` are the calculation that f stands for and the text
// it showed; `record` says why each value is in use.
QString Text(const calc::Outcome& outcome, const QString& result, const ui::Record& record, const Shown& shown,
             const QLocale& locale = QLocale());

} // namespace working
