#include "ui/working.h"

#include "platform/numeric.h"

#include <QStringList>
#include <cmath>

namespace working {

namespace {

class Writer
{
public:
    explicit Writer(const QLocale& locale) : m_locale(locale) {}

    // A value as used, in the locale's form, to twelve significant digits:
    // enough to show every digit that an entry or a coefficient has, without
    // the last bits of a binary fraction.
    QString number(double x) const
    {
        if (!std::isfinite(x))
            return QStringLiteral("超出范围");
        return m_locale.toString(x, 'g', 12);
    }

    // A value that stands inside a product: a negative one in parentheses.
    QString factor(double x) const { return x < 0 ? QStringLiteral("(%1)").arg(number(x)) : number(x); }

    QString quoted(const QString& text) const { return QStringLiteral("“%1”").arg(text); }

private:
    QLocale m_locale;
};

QString OperationName(calc::Operation operation)
{
    switch (operation) {
    case calc::Operation::DepthFactor:
        return QStringLiteral("ηd×γ0");
    case calc::Operation::DepthTerm:
        return QStringLiteral("ηd×γ0×(d−dMin)");
    case calc::Operation::WidthFactor:
        return QStringLiteral("ηb×γ");
    case calc::Operation::WidthTerm:
        return QStringLiteral("ηb×γ×(b−3)");
    case calc::Operation::WithoutDepth:
        return QStringLiteral("fk + ηb×γ×(b−3)");
    case calc::Operation::Sum:
    case calc::Operation::None:
        break;
    }
    return QStringLiteral("f");
}

} // namespace

QString Text(const calc::BearingParams& used, const Shown& shown, const QLocale& locale)
{
    const Writer w(locale);
    const calc::Terms t = calc::Evaluate(used);
    const calc::Operation outOfRange = calc::FirstOutOfRange(t);
    const QString result =
        outOfRange == calc::Operation::None ? platform::FormatOneDecimal(t.f, locale) : QStringLiteral("溢出");

    QStringList lines;
    if (shown.code.isEmpty())
        lines << QStringLiteral("规范：未选定，dMin = %1 m").arg(w.number(used.dMin));
    else
        lines << QStringLiteral("规范：%1，dMin = %2 m").arg(shown.code, w.number(used.dMin));
    if (shown.stratum.isEmpty())
        lines << QStringLiteral("持力层：未选定，ηb = %1，ηd = %2").arg(shown.etaB, shown.etaD);
    else
        lines << QStringLiteral("持力层：%1，ηb = %2，ηd = %3").arg(shown.stratum, shown.etaB, shown.etaD);

    lines << QStringLiteral("f = fk + ηb·γ·(b−3) + ηd·γ0·(d−dMin)");
    lines << QStringLiteral("  = %1 + %2×%3×(%4−3) + %5×%6×(%7−%8)")
                 .arg(w.number(used.fk), w.factor(used.etaB), w.factor(used.gamma), w.number(used.b),
                      w.factor(used.etaD), w.factor(used.gamma0), w.number(used.d), w.number(used.dMin));
    lines << QStringLiteral("  = %1 + %2 + %3 = %4%5")
                 .arg(w.number(used.fk), w.factor(t.widthTerm), w.factor(t.depthTerm), result,
                      outOfRange == calc::Operation::None ? QStringLiteral(" kPa") : QString());
    if (outOfRange != calc::Operation::None)
        lines << QStringLiteral("%1 超出了数的范围（约 ±1.8×10³⁰⁸），f 无法算出").arg(OperationName(outOfRange));

    // Where a box shows something other than what was used.
    const auto notAccepted = [&](const char* symbol, double used, const char* unit, const QString& text) {
        lines << QStringLiteral("%1 按 %2 %3 计（框内的%4尚未通过检查）")
                     .arg(QString::fromUtf8(symbol), w.number(used), QString::fromUtf8(unit), w.quoted(text));
    };
    const auto numeric = [&](const QString& text) { return platform::IsNumericText(text, locale); };
    const auto value = [&](const QString& text) { return platform::ToNumber(text, locale); };
    const auto reads = [&](const QString& text, double used) { return numeric(text) && value(text) == used; };

    if (!reads(shown.width, used.b)) {
        if (numeric(shown.width) && calc::HeldWidth(value(shown.width)) == used.b)
            lines << QStringLiteral("b 按 %1 m 计（框内为 %2，宽度取 3～6 m）")
                         .arg(w.number(used.b), shown.width.trimmed());
        else
            notAccepted("b", used.b, "m", shown.width);
    }
    if (!reads(shown.depth, used.d)) {
        if (numeric(shown.depth) && value(shown.depth) < used.dMin && used.d == used.dMin)
            lines << QStringLiteral("d 按 %1 m 计（框内为 %2，从列表选取的埋深不小于 dMin）")
                         .arg(w.number(used.d), shown.depth.trimmed());
        else
            notAccepted("d", used.d, "m", shown.depth);
    }
    if (!reads(shown.fk, used.fk)) {
        if (!numeric(shown.fk) && used.fk == 0.0)
            lines << QStringLiteral("fk 按 0 kPa 计（框内的%1不是数值）").arg(w.quoted(shown.fk));
        else
            notAccepted("fk", used.fk, "kPa", shown.fk);
    }
    if (!reads(shown.gamma, used.gamma))
        notAccepted("γ", used.gamma, "kN/m3", shown.gamma);
    if (!reads(shown.gamma0, used.gamma0))
        notAccepted("γ0", used.gamma0, "kN/m3", shown.gamma0);
    if (shown.result != result)
        lines << QStringLiteral("f 框内已被改写为%1，按上式为 %2").arg(w.quoted(shown.result), result);
    return lines.join(QLatin1Char('\n'));
}

} // namespace working
