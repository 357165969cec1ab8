#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// The rules of the five entry boxes, in one place: what a text stands for,
// or why it is refused, with the notice the window shows. The window's
// handlers and the checks of a footing schedule (a file, a spreadsheet) call
// these and no other copy. Each reads a number as the window reads it
// (platform::NumericValue): in the locale given, and in the plain form with
// a '.' point. A schedule file is read in QLocale::c() with no grouping, so
// that it means the same in every locale.

namespace rules {

// What a rule makes of a text: the value it stands for, or the notice that
// refuses it.
struct Checked
{
    std::optional<double> value;
    QString notice; // empty when accepted

    bool accepted() const { return value.has_value(); }
};

// The width b (the dwidth box): any number, zero and negatives included.
Checked Width(const QString& text, const QLocale& locale = QLocale());

// The depth d (the depth box): a number not below the code's dMin; dMin
// itself is accepted.
Checked Depth(const QString& text, double dMin, const QLocale& locale = QLocale());

// fk (the fk box): a number, any. The window counts a text that is none as
// 0 and shows no notice; a schedule refuses it with this one.
Checked Fk(const QString& text, const QLocale& locale = QLocale());

// γ (the unitr box): a number not below 0, by its leading number and by its
// value.
Checked Gamma(const QString& text, const QLocale& locale = QLocale());

// γ0 (the unitr0 box): a number not below 10, by its leading number and by
// its value.
Checked Gamma0(const QString& text, const QLocale& locale = QLocale());

// The locale a schedule file is read in: the C locale, which reads the plain
// form alone and refuses digit grouping ("2,500" is no number there).
QLocale FileLocale();

// The text of an accepted number as a schedule keeps it: the text itself,
// without blanks around it, where it is plain (sign, ASCII digits, '.',
// exponent) and means `value` in the plain reading too; otherwise the
// shortest plain text of the value (a full-width "１８" is "18", a de_DE
// "2,5" is "2.5"). "2.0" stays "2.0".
QString PlainText(const QString& text, double value);

} // namespace rules
