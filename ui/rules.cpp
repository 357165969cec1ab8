#include "ui/rules.h"

#include "platform/numeric.h"

#include <QRegularExpression>
#include <cmath>

namespace rules {

namespace {

Checked Accepted(double value)
{
    return {value, QString()};
}

Checked Refused(const QString& notice)
{
    return {std::nullopt, notice};
}

} // namespace

Checked Width(const QString& text, const QLocale& locale)
{
    if (const std::optional<double> width = platform::NumericValue(text, locale))
        return Accepted(*width);
    return Refused(QStringLiteral("基础宽应为数值且大于0！"));
}

Checked Depth(const QString& text, double dMin, const QLocale& locale)
{
    const std::optional<double> d = platform::NumericValue(text, locale);
    if (!d || *d < dMin)
        return Refused(QStringLiteral("基础埋深应为数值且大于最小埋深！"));
    return Accepted(*d);
}

Checked Fk(const QString& text, const QLocale& locale)
{
    if (const std::optional<double> fk = platform::NumericValue(text, locale))
        return Accepted(*fk);
    return Refused(QStringLiteral("标准值fk应为数值！"));
}

Checked Gamma(const QString& text, const QLocale& locale)
{
    if (const std::optional<double> gamma = platform::NumberNotBelow(text, 0.0, locale))
        return Accepted(*gamma);
    return Refused(QStringLiteral("IQ=20，需要补点智慧哟！"));
}

Checked Gamma0(const QString& text, const QLocale& locale)
{
    if (const std::optional<double> gamma0 = platform::NumberNotBelow(text, 10.0, locale))
        return Accepted(*gamma0);
    return Refused(QStringLiteral("要求一个>10的数！"));
}

QLocale FileLocale()
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return c;
}

QString PlainText(const QString& text, double value)
{
    static const QRegularExpression plain(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    QString trimmed = text.trimmed();
    if (plain.match(trimmed).hasMatch() && platform::LeadingNumber(trimmed) == value &&
        std::signbit(platform::LeadingNumber(trimmed)) == std::signbit(value))
        return trimmed;
    // Without an exponent where that stays short; the digits are the fewest
    // that give the value back.
    const double magnitude = std::fabs(value);
    const bool fixed = magnitude == 0.0 || (magnitude >= 1e-4 && magnitude < 1e15);
    return QString::number(value, fixed ? 'f' : 'g', QLocale::FloatingPointShortest);
}

} // namespace rules
