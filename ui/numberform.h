#pragma once

#include "calc/bearing.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <utility>

// How the working of f and the calculation sheet write numbers and symbols,
// in one place, for the f box's working, its copy and the sheet alike:
//
// - A number to twelve significant digits, in the locale's digits, decimal
//   point and negative sign, never grouped: a comma or a blank between digits
//   reads, in a formula line, as a separator (Chinese technical writing groups
//   digits by a thin space or not at all). Twelve digits show every digit an
//   entry or a coefficient has, without the last bits of a binary fraction.
//   A number of thirteen digits or more before the point, or below 0.0001, is
//   written as its significant digits times a power of ten (1×10³⁰⁸): short,
//   and exact to those digits.
// - f to one decimal, as the f box shows it but never grouped; beyond twelve
//   significant digits, as any other number.
// - Whether each line of the working states its numbers exactly or rounded
//   (≈), and the line that says where f rounds the other way than its terms
//   as written add up: both decided in exact decimal arithmetic.
// - The symbols set with subscripts: γ0, ηb, ηd, dMin, fk, and αw, IL, Sr of
//   the strata's names.
//
// The window's own f box is not written here: it keeps the locale's form,
// grouping included (platform::FormatOneDecimal).

namespace numberform {

// A number of the working: "120", "0.15", "1×10³⁰⁸", "1.5×10⁻⁷";
// "超出范围" for one beyond the range of a double.
QString Number(double x, const QLocale& locale = QLocale());

// Whether Number(x) writes x whole: as the shortest decimal that stands for
// it, what was typed; false where the twelve digits round it.
bool Whole(double x);

// A term added to what stands before it: "+ 5.4", "− 22.5".
QString Term(double x, const QLocale& locale = QLocale());

// f as the working writes it: "140.0", "1284.0", "-10.0"; beyond twelve
// significant digits with one decimal, Number(f): "1×10³⁰⁰".
QString Result(double f, const QLocale& locale = QLocale());
// Whether Result writes f to one decimal.
bool WrittenToOneDecimal(double f);

// Which lines of the working write their numbers rounded, checked against
// the values in use as entered (each the shortest decimal that stands for
// its double: what was typed), in exact decimal arithmetic.
struct Rounded
{
    bool values = false; // a value in use has more than twelve significant digits
    bool terms = false;  // fk, ηb·γ·(b−3) or ηd·γ0·(d−dMin) is not exactly what the values give
    // f, written beyond twelve significant digits, is not exactly what the
    // values give. (To one decimal f is rounded by its own rule, stated on
    // the sheet, and says "=".)
    bool result = false;
};
Rounded RoundedLines(const calc::Outcome& outcome);

// Where f, to one decimal, is not what its terms as written (Term of each)
// add up to, rounded half away from zero as by hand: the line that says so,
// with the two sums; empty elsewhere, and where f is not written to one
// decimal. Decided by adding the written terms in exact decimal arithmetic,
// and f's own value likewise, so the line is there exactly where it is true
// (shown on random entries in bench/roundingline.cpp, against Python's
// decimal module: no disagreement on 1,200,000 ordinary entries nor on
// 300,000 with fk from 10⁸ to 10¹⁰ kPa and γ with four decimals, where a rule
// on f's double alone went wrong; see docs/benchmarks.md).
QString RoundingLine(const calc::Outcome& outcome, const QLocale& locale = QLocale());

// The symbols of a text of the program's own set as subscripts: the 0 of
// γ0, the b and d of ηb and ηd, the Min of dMin, the k of fk, the w of αw,
// the L of IL and the r of Sr, each where no Latin letter stands beside its
// symbol (start and length of each). The sheet and the HTML set the same
// symbols the same way.
QList<std::pair<qsizetype, qsizetype>> Subscripts(const QString& text);

// A unit as the sheet writes it: "kN/m3" as kN/m³.
QString Unit(const QString& unit);

// A number and its unit, never parted at the end of a line: "120 kPa".
QString WithUnit(const QString& number, const QString& unit);

} // namespace numberform
