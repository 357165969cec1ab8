#pragma once

#include "calc/bearing.h"

#include <QLocale>
#include <QString>

// The working of the result, as the f box explains it on demand: the code and
// the stratum, the formula with every value the calculation used put in, each
// term and the result, then a line for each place where the window shows
// something other than what was used.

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

// `used` is the parameter set with the width held, as the calculation uses it.
QString Text(const calc::BearingParams& used, const Shown& shown, const QLocale& locale = QLocale());

} // namespace working
