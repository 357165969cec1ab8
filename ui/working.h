#pragma once

#include "calc/bearing.h"
#include "ui/record.h"

#include <QList>
#include <QLocale>
#include <QString>

// The working of the result: the code and the stratum, the formula with every
// value the calculation used put in, each term and the result, and for each
// value in use whether its box shows it, and if not why, from the record of
// the window's handlers. The f box explains it on demand (Text); the
// calculation sheet sets out the same (Working), never a second calculation.
//
// Every number of the calculation is written in the locale's form, to twelve
// significant digits and never with an exponent, as f itself is. The ηb and
// ηd that the stratum line quotes are the captions of their labels, literal
// texts fixed by the window ("0.15" keeps two decimals), quoted as the window
// shows them.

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

// Why a value in use is what it is, as its box and its record tell.
enum class Why {
    Shown,      // the box shows it
    Held,       // the width, held within 3 to 6 m
    Raised,     // the depth, picked below dMin and raised to it
    NotANumber, // fk: the box holds no number, and 0 is used
    Refused,    // the box's text was refused; the last value accepted stays
    Unchecked,  // the box's text has not been checked yet; the last value stays
};

struct Value
{
    QString symbol; // "fk", "b", "d", "γ", "γ0"
    QString unit;   // "kPa", "m", "kN/m3"
    QString typed;  // the box's text
    double used = 0.0;
    QString usedText; // `used` as the working writes it
    Why why = Why::Shown;
};

// The working, set out once for the f box and the sheet.
struct Working
{
    QString code;    // empty when no code is selected
    QString dMin;    // as written
    QString stratum; // empty when no stratum is selected
    QString etaB;
    QString etaD;
    QList<Value> values; // fk, b, d, γ, γ0
    // d lies below dMin because the code changed after it was entered.
    bool depthBelowDMin = false;
    QString formula;     // f = fk + ηb·γ·(b−3) + ηd·γ0·(d−dMin)
    QString substituted; // 120 + 0×18×(3−3) + 1×20×(1.5−0.5)
    QString terms;       // 120 + 0 + 20
    QString result;      // what the f box showed for this calculation
    bool inRange = true;
    QString outOfRange; // the operation that left the range of a double
    // f before it is rounded, where the terms as written would add up to
    // another one-decimal result; as many digits as it takes to see which
    // way it rounds. Empty elsewhere.
    QString unrounded;
    QString resultBox; // the text of the f box when it differs from `result`
};

// `outcome` and `result` are the calculation that f stands for and the text
// it showed; `record` says why each value is in use.
Working Set(const calc::Outcome& outcome, const QString& result, const ui::Record& record, const Shown& shown,
            const QLocale& locale = QLocale());

// The working as the f box explains it, line by line.
QString Text(const Working& working);

// What each Why says, as the working and the sheet write it after a value.
QString Reason(const Value& value, const Working& working);

// The rule by which f is rounded, stated once on the sheet.
QString RoundingRule();

} // namespace working
