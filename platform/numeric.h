#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// Numeric texts of the entry boxes. Two forms of a number are understood in
// every locale:
//  - the locale's own form, as QLocale reads it (de_DE: "1,5" is 1.5 and
//    "1.000" is 1000);
//  - the plain form of the preset lists: sign, digits, '.' as the decimal
//    point, exponent ("1.5" is 1.5 under de_DE too).
// The locale's reading wins where a text is both. In both forms, and in the
// leading number, the full-width digits, signs and point that a Chinese input
// method types (１８, －２, ．５) stand for their ASCII forms, the
// ideographic full stop "。" for '.', and the minus signs U+2212 and U+FE63
// for '-'. Infinities, NaN and values
// beyond the range of a double are never numeric; values too small for a
// double read as zero.
//
// The overloads without a locale use QLocale(), the window's locale.

namespace platform {

// The number the whole text stands for, blanks around it allowed; none for a
// text that is no number, the empty text among them. One reading, for a
// caller that needs both the test and the value.
std::optional<double> NumericValue(const QString& text, const QLocale& locale);
std::optional<double> NumericValue(const QString& text);

// True when the whole text, blanks around it allowed, is a number; false for
// the empty text.
bool IsNumericText(const QString& text, const QLocale& locale);
bool IsNumericText(const QString& text);

// The number the text stands for; 0 for a text that IsNumericText refuses.
double ToNumber(const QString& text, const QLocale& locale);
double ToNumber(const QString& text);

// The plain number at the start of the text after leading blanks, '.' being
// the decimal point in every locale; what follows it is ignored. 0 when the
// text begins with no number; ±infinity when the number is beyond the range
// of a double. Does not depend on any locale.
double LeadingNumber(const QString& text);

// The value of a text that must be a number not below `bound`: the whole
// text numeric, and neither its leading number nor its value below the
// bound; none otherwise. A text whose two readings disagree (a comma decimal
// point, say) is held to the rule by both.
std::optional<double> NumberNotBelow(const QString& text, double bound, const QLocale& locale);
std::optional<double> NumberNotBelow(const QString& text, double bound);

// x rounded to one decimal, in the locale's digits, grouping and negative
// form: 140 gives "140.0", 0.5 gives "0.5". A value that rounds to zero never
// shows a minus sign.
QString FormatOneDecimal(double x, const QLocale& locale);
QString FormatOneDecimal(double x);

} // namespace platform
