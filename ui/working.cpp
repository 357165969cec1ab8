#include "ui/working.h"

#include <QStringList>
#include <cmath>

namespace working {

namespace {

class Writer
{
public:
    explicit Writer(const QLocale& locale) : m_locale(locale) {}

    // A value in the locale's form, to twelve significant digits: enough to
    // show every digit that an entry or a coefficient has, without the last
    // bits of a binary fraction; in full, never with an exponent.
    QString number(double x) const
    {
        if (!std::isfinite(x))
            return QStringLiteral("超出范围");
        const double rounded = QString::number(x, 'e', 11).toDouble();
        return m_locale.toString(rounded, 'f', QLocale::FloatingPointShortest);
    }

    // A term added to what stands before it: "+ 5.4", "− 22.5".
    QString term(double x) const
    {
        if (std::signbit(x) && !std::isnan(x))
            return QStringLiteral("− ") + number(-x);
        return QStringLiteral("+ ") + number(x);
    }

    static QString quoted(const QString& text) { return QStringLiteral("“%1”").arg(text); }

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

// The line for a value in use that its box does not show as it is, by what
// its record says; empty when the box shows it.
QString Difference(const Writer& w, const char* symbol, double used, const char* unit, const ui::Entry& entry,
                   const QString& shown, const QString& adjusted, bool isAdjusted = false)
{
    const QString& recorded = entry.text;
    const QString lead =
        QStringLiteral("%1 按 %2 %3 计").arg(QString::fromUtf8(symbol), w.number(used), QString::fromUtf8(unit));
    if (shown != recorded)
        return lead + QStringLiteral("（框内的%1尚未检查）").arg(Writer::quoted(shown));
    switch (entry.reason) {
    case ui::Reason::Refused:
        return lead + QStringLiteral("（框内的%1未通过检查）").arg(Writer::quoted(shown));
    case ui::Reason::NotANumber:
        return lead + QStringLiteral("（框内的%1不是数值）").arg(Writer::quoted(shown));
    case ui::Reason::Shown:
        break;
    }
    return entry.adjusted || isAdjusted ? lead + adjusted : QString();
}

} // namespace

QString Text(const calc::Outcome& outcome, const QString& result, const ui::Record& record, const Shown& shown,
             const QLocale& locale)
{
    const Writer w(locale);
    const calc::BearingParams& used = outcome.used;
    const calc::Terms& t = outcome.terms;
    const bool inRange = outcome.outOfRange == calc::Operation::None;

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
                 .arg(w.number(used.fk), w.number(used.etaB), w.number(used.gamma), w.number(used.b),
                      w.number(used.etaD), w.number(used.gamma0), w.number(used.d), w.number(used.dMin));
    lines << QStringLiteral("  = %1 %2 %3 = %4%5")
                 .arg(w.number(used.fk), w.term(t.widthTerm), w.term(t.depthTerm), result,
                      inRange ? QStringLiteral(" kPa") : QString());
    if (!inRange)
        lines
            << QStringLiteral("%1 超出了数的范围（约 ±1.8×10³⁰⁸），f 无法算出").arg(OperationName(outcome.outOfRange));

    // Each value in use that its box does not show, and why.
    // The width is held by the calculation that f stands for, or was by an
    // earlier one since it was entered.
    const QString width =
        Difference(w, "b", used.b, "m", record.b, shown.width,
                   QStringLiteral("（框内为 %1，宽度取 3～6 m）").arg(shown.width.trimmed()), outcome.widthHeld);
    const QString depth =
        Difference(w, "d", used.d, "m", record.d, shown.depth,
                   QStringLiteral("（从列表选取的 %1 小于当时的 dMin，按 dMin 计）").arg(shown.depth.trimmed()));
    for (const QString& line : {width, depth, Difference(w, "fk", used.fk, "kPa", record.fk, shown.fk, QString()),
                                Difference(w, "γ", used.gamma, "kN/m3", record.gamma, shown.gamma, QString()),
                                Difference(w, "γ0", used.gamma0, "kN/m3", record.gamma0, shown.gamma0, QString())}) {
        if (!line.isEmpty())
            lines << line;
    }
    if (record.dBelowDMinSinceCodeChange)
        lines << QStringLiteral("d = %1 m 小于 dMin = %2 m：埋深是在改选规范之前输入的，改选规范不改变埋深，"
                                "深度一项按负值计入")
                     .arg(w.number(used.d), w.number(used.dMin));
    if (shown.result != result)
        lines << QStringLiteral("f 框内已被改写为%1，按上式为 %2").arg(Writer::quoted(shown.result), result);
    return lines.join(QLatin1Char('\n'));
}

} // namespace working
