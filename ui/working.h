#pragma once

#include "calc/bearing.h"
#include "ui/record.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <array>
#include <utility>

// The working of the result: the code and the stratum, the formula with every
// value the calculation used put in, each term and the result, and for each
// value in use whether its box shows it, and if not why, from the record of
// the window's handlers. The f box explains it on demand (Text), copies it
// for a calculation book (Html), and the calculation sheet sets out the same
// (Working), never a second calculation.
//
// Every number of the calculation is written in the locale's form, to twelve
// significant digits; a number of thirteen digits or more before the point,
// or one below 0.0001, is written in a short exact form, as its significant
// digits times a power of ten (1×10³⁰⁸). The ηb and ηd that the stratum line
// quotes are the captions of their labels, literal texts fixed by the window
// ("0.15" keeps two decimals), quoted as the window shows them.

namespace working {

// What the window shows when the working is asked for.
struct Shown
{
    int code = 0;      // the item data of the selected entry of the code box; 0 when none is selected
    QString codeEntry; // its text
    int stratum = 0;   // the item data of the selected entry of the stratum box; 0 when none is selected
    QString stratumEntry;
    QString etaB; // the captions of the coefficient labels
    QString etaD;
    QString width; // the texts of the entry boxes
    QString depth;
    QString fk;
    QString gamma;
    QString gamma0;
    QString result; // the text of the f box
};

using ui::Why;

struct Value
{
    QString symbol; // "fk", "b", "d", "γ", "γ0"
    QString name;   // "地基承载力标准值", …
    QString unit;   // "kPa", "m", "kN/m3"
    QString typed;  // the box's text
    double used = 0.0;
    QString usedText; // `used` as the working writes it
    Why why = Why::Shown;
};

// The five inputs, each by its name.
struct Values
{
    Value fk;
    Value b;
    Value d;
    Value gamma;
    Value gamma0;

    // In the order the working lists them.
    std::array<const Value*, 5> inOrder() const { return {&fk, &b, &d, &gamma, &gamma0}; }
};

// The working, set out once for the f box and the sheet.
struct Working
{
    int code = 0;      // the code's item data; 0 when none is selected
    QString codeEntry; // as its box shows it; empty when none is selected
    QString dMin;      // as written
    int stratum = 0;   // the stratum's item data; 0 when none is selected
    QString stratumEntry;
    QString etaB;
    QString etaD;
    Values values;
    // d lies below dMin because the code changed after it was entered.
    bool depthBelowDMin = false;
    QString formula;     // f = fk + ηb·γ·(b−3) + ηd·γ0·(d−dMin)
    QString substituted; // 120 + 0×18×(3−3) + 1×20×(1.5−0.5)
    QString terms;       // 120 + 0 + 20
    QString result;      // what the f box showed for this calculation
    bool inRange = true;
    QString outOfRange; // the operation that left the range of a double
    // Where f as the working writes it is a half between two one-decimal
    // values, and f itself rounds the other way: that half, and f before it
    // is rounded, with as many digits as it takes to see which way it
    // rounds. Empty elsewhere.
    QString half;
    QString unrounded;
    QString resultBox; // the text of the f box when it differs from `result`
};

// `outcome` and `result` are the calculation that f stands for and the text
// it showed; `record` says why each value is in use.
Working Set(const calc::Outcome& outcome, const QString& result, const ui::Record& record, const Shown& shown,
            const QLocale& locale = QLocale());

// The working as the f box explains it, line by line.
QString Text(const Working& working);

// The same as an HTML fragment for a calculation book: the inputs as a table
// (as typed, in use with their units, and why), the formula lines and f.
QString Html(const Working& working);

// Why a value is in use though its box does not show it, as the working and
// the sheet write it after the value; empty when the box shows it.
QString ExplainWhy(const Value& value, const Working& working);

// What the working says of a calculation that left the range of a double.
QString OutOfRangeSentence(const Working& working);

// What the working says where f rounds the other way than its terms as
// written add up to: the two sums and which way f goes.
QString UnroundedSentence(const Working& working);

// The code as a reference cites it, 《title》 then its number; empty when
// none is selected.
QString CodeCited(const Working& working);

// The parts of a text of the program's set as subscripts: the 0 of γ0, the b
// and d of ηb and ηd, the Min of dMin, the k of fk, each where no Latin
// letter stands beside its symbol (start and length of each). The sheet and
// the HTML set the same symbols the same way.
QList<std::pair<qsizetype, qsizetype>> Subscripts(const QString& text);

// A unit as the page writes it: "kN/m3" as kN/m³.
QString Unit(const QString& unit);

// Where f is not what the boxes say for a reason other than the code's own
// rule on the width (fk no number, d below dMin after a change of code): a
// note in brackets to stand beside f; empty elsewhere.
QString ResultNote(const Working& working);

} // namespace working
