#include "ui/working.h"

#include "calc/codes.h"
#include "platform/numeric.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace working {

namespace {

// The exponent as superscript digits: "³⁰⁸", "⁻⁷".
QString Superscript(int exponent)
{
    static const char16_t digits[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    QString written = exponent < 0 ? QStringLiteral("⁻") : QString();
    for (const QChar c : QString::number(std::abs(exponent)))
        written += QChar(digits[c.digitValue()]);
    return written;
}

class Writer
{
public:
    explicit Writer(const QLocale& locale) : m_locale(locale) {}

    // A value in the locale's form, to twelve significant digits: enough to
    // show every digit that an entry or a coefficient has, without the last
    // bits of a binary fraction. In full up to twelve digits before the point
    // and down to 0.0001; beyond, its significant digits times a power of
    // ten, so that a number of any size is short, and exact to those digits.
    QString number(double x) const
    {
        if (!std::isfinite(x))
            return QStringLiteral("超出范围");
        const QString e = QString::number(x, 'e', 11); // "-1.02850000000e+02"
        const qsizetype mark = e.indexOf(QLatin1Char('e'));
        const int exponent = e.mid(mark + 1).toInt();
        const double rounded = e.toDouble();
        if (rounded == 0 || (exponent >= -4 && exponent < 12))
            return m_locale.toString(rounded, 'f', QLocale::FloatingPointShortest);
        return m_locale.toString(e.left(mark).toDouble(), 'f', QLocale::FloatingPointShortest) + QStringLiteral("×10") +
               Superscript(exponent);
    }

    // A term added to what stands before it: "+ 5.4", "− 22.5".
    QString term(double x) const
    {
        if (std::signbit(x) && !std::isnan(x))
            return QStringLiteral("− ") + number(-x);
        return QStringLiteral("+ ") + number(x);
    }

    // f before it is rounded: its exact digits up to the one that shows which
    // way it rounds to one decimal (after "4" the nines and the first digit
    // that is not one, after "5" the zeros likewise), and "…" where more
    // digits follow.
    QString unrounded(double f) const
    {
        const QString exact = QString::number(std::fabs(f), 'f', 60);
        const qsizetype point = exact.indexOf(QLatin1Char('.'));
        QString fraction = exact.mid(point + 1);
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        qsizetype shown = std::min<qsizetype>(2, fraction.size());
        if (shown == 2 && (fraction[1] == QLatin1Char('4') || fraction[1] == QLatin1Char('5'))) {
            const QChar run = fraction[1] == QLatin1Char('4') ? QLatin1Char('9') : QLatin1Char('0');
            while (shown < fraction.size() && fraction[shown] == run)
                ++shown;
            shown = std::min(shown + 1, fraction.size());
        }
        const QString whole = m_locale.toString(std::floor(std::fabs(f)), 'f', 0);
        return (std::signbit(f) ? m_locale.negativeSign() : QString()) + whole + m_locale.decimalPoint() +
               fraction.left(shown) + (shown < fraction.size() ? QStringLiteral("…") : QString());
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

// Why a value is in use, from its record and what its box shows now.
Why WhyOf(const ui::Noted& noted, const QString& shown, Why adjusted)
{
    if (shown != noted.text)
        return Why::Unchecked;
    if (noted.why == Why::Shown && noted.adjusted)
        return adjusted;
    return noted.why;
}

// The one sentence on a depth that a change of code left below dMin.
QString DepthKept(const Working& working)
{
    return QStringLiteral("小于 dMin = %1 m：埋深是在改选规范之前输入的，改选规范不改变埋深，深度一项按负值计入")
        .arg(working.dMin);
}

QString Escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// The symbols of the formula in escaped HTML, with their subscripts: γ0, ηb,
// ηd, dMin, fk. (The subscripts are found in the HTML itself, where an
// escaped character is an entity that starts with '&', no letter.)
QString HtmlSymbols(QString html)
{
    const auto subscripts = Subscripts(html);
    for (auto it = subscripts.crbegin(); it != subscripts.crend(); ++it) {
        html.insert(it->first + it->second, QStringLiteral("</sub>"));
        html.insert(it->first, QStringLiteral("<sub>"));
    }
    return html;
}

} // namespace

QList<std::pair<qsizetype, qsizetype>> Subscripts(const QString& text)
{
    static const QRegularExpression symbols(QStringLiteral("(?<![A-Za-z])(?:γ(0)|η([bd])|d(Min)|f(k))(?![A-Za-z])"));
    QList<std::pair<qsizetype, qsizetype>> parts;
    for (QRegularExpressionMatchIterator it = symbols.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        for (int group = 1; group <= match.lastCapturedIndex(); ++group) {
            if (match.capturedLength(group) > 0)
                parts.append({match.capturedStart(group), match.capturedLength(group)});
        }
    }
    return parts;
}

QString Unit(const QString& unit)
{
    return unit == QLatin1String("kN/m3") ? QStringLiteral("kN/m³") : unit;
}

Working Set(const calc::Outcome& outcome, const QString& result, const ui::Record& record, const Shown& shown,
            const QLocale& locale)
{
    const Writer w(locale);
    const calc::BearingParams& used = outcome.used;
    const calc::Terms& t = outcome.terms;
    Working working;
    working.code = shown.code;
    working.codeEntry = shown.codeEntry;
    working.dMin = w.number(used.dMin);
    working.stratum = shown.stratum;
    working.stratumEntry = shown.stratumEntry;
    working.etaB = shown.etaB;
    working.etaD = shown.etaD;

    const auto value = [&w](const char* symbol, const char* name, const char* unit, const QString& typed, double inUse,
                            Why why) {
        return Value{QString::fromUtf8(symbol),
                     QString::fromUtf8(name),
                     QString::fromUtf8(unit),
                     typed,
                     inUse,
                     w.number(inUse),
                     why};
    };
    // The width is held by the calculation that f stands for, or was by an
    // earlier one since it was entered.
    ui::Noted width = record.b;
    width.adjusted = width.adjusted || outcome.widthHeld;
    working.values.fk =
        value("fk", "地基承载力标准值", "kPa", shown.fk, used.fk, WhyOf(record.fk, shown.fk, Why::Shown));
    working.values.b = value("b", "基础宽度", "m", shown.width, used.b, WhyOf(width, shown.width, Why::Held));
    working.values.d = value("d", "基础埋深", "m", shown.depth, used.d, WhyOf(record.d, shown.depth, Why::Raised));
    working.values.gamma =
        value("γ", "基底以下土的重度", "kN/m3", shown.gamma, used.gamma, WhyOf(record.gamma, shown.gamma, Why::Shown));
    working.values.gamma0 = value("γ0", "基底以上土的加权平均重度", "kN/m3", shown.gamma0, used.gamma0,
                                  WhyOf(record.gamma0, shown.gamma0, Why::Shown));
    working.depthBelowDMin = record.dBelowDMinSinceCodeChange;

    working.formula = QStringLiteral("f = fk + ηb·γ·(b−3) + ηd·γ0·(d−dMin)");
    working.substituted = QStringLiteral("%1 + %2×%3×(%4−3) + %5×%6×(%7−%8)")
                              .arg(w.number(used.fk), w.number(used.etaB), w.number(used.gamma), w.number(used.b),
                                   w.number(used.etaD), w.number(used.gamma0), w.number(used.d), w.number(used.dMin));
    working.terms = QStringLiteral("%1 %2 %3").arg(w.number(used.fk), w.term(t.widthTerm), w.term(t.depthTerm));
    working.result = result;
    working.inRange = outcome.outOfRange == calc::Operation::None;
    if (!working.inRange) {
        working.outOfRange = OperationName(outcome.outOfRange);
    } else {
        // Where f written as the working writes numbers (twelve significant
        // digits) is a half between two one-decimal values, such as 102.85,
        // the terms as written add up to that half, which rounds up; f itself
        // may lie a hair below it (the double nearest 102.85 does) and round
        // down. A rule on f alone, in place of adding the written terms in
        // decimal: the two agree on every worked example of the tests and on
        // four million random entries of the kind an engineer types.
        const QString half = Writer(QLocale::c()).number(t.f);
        const qsizetype point = half.indexOf(QLatin1Char('.'));
        const bool isHalf = point >= 0 && half.size() - point == 3 && half.endsWith(QLatin1Char('5'));
        const double rounded = platform::FormatOneDecimal(t.f, QLocale::c()).toDouble();
        // The half rounds away from zero; f, rounded toward it, went the other way.
        if (isHalf && std::fabs(rounded) < std::fabs(half.toDouble())) {
            working.half = w.number(t.f);
            working.unrounded = w.unrounded(t.f);
        }
    }
    if (shown.result != result)
        working.resultBox = shown.result;
    return working;
}

QString ExplainWhy(const Value& value, const Working& working)
{
    switch (value.why) {
    case Why::Shown:
        break;
    case Why::Held:
        return QStringLiteral("框内为 %1，宽度取 3～6 m").arg(value.typed.trimmed());
    case Why::Raised:
        return QStringLiteral("从列表选取的 %1 小于当时的 dMin，按 dMin 计").arg(value.typed.trimmed());
    case Why::NotANumber:
        if (value.typed.trimmed().isEmpty())
            return QStringLiteral("框内为空");
        return QStringLiteral("框内的%1不是数值").arg(Writer::quoted(value.typed));
    case Why::Refused:
        return QStringLiteral("框内的%1未通过检查").arg(Writer::quoted(value.typed));
    case Why::Unchecked:
        return QStringLiteral("框内的%1尚未检查").arg(Writer::quoted(value.typed));
    }
    if (value.symbol == QLatin1String("d") && working.depthBelowDMin)
        return DepthKept(working);
    return QString();
}

QString OutOfRangeSentence(const Working& working)
{
    return QStringLiteral("%1 超出了数的范围（约 ±1.8×10³⁰⁸），f 无法算出").arg(working.outOfRange);
}

QString UnroundedSentence(const Working& working)
{
    if (working.unrounded.isEmpty())
        return QString();
    // f lies nearer zero than the half: below it when positive.
    return QStringLiteral("上式各项之和写作 %1，恰在两个一位小数的正中；程序以二进制数计算，算得的和为 %2，"
                          "略%3于 %1，f 按算得的和四舍五入，取为 %4\u00A0kPa")
        .arg(working.half, working.unrounded,
             working.unrounded.startsWith(QLocale().negativeSign()) ? QStringLiteral("大") : QStringLiteral("小"),
             working.result);
}

QString CodeCited(const Working& working)
{
    const calc::CodeInfo* code = calc::FindCode(working.code);
    if (code == nullptr)
        return QString();
    return QStringLiteral("《%1》%2").arg(QString::fromUtf8(code->title), QString::fromUtf8(code->designation));
}

QString ResultNote(const Working& working)
{
    QStringList notes;
    const Value& fk = working.values.fk;
    if (fk.why == Why::NotANumber)
        notes << (fk.typed.trimmed().isEmpty() ? QStringLiteral("fk 框内为空，按 0 计")
                                               : QStringLiteral("fk 框内不是数值，按 0 计"));
    if (working.depthBelowDMin)
        notes << QStringLiteral("d 小于 dMin，深度一项为负");
    for (const Value* value : working.values.inOrder()) {
        if (value->why == Why::Refused || value->why == Why::Unchecked)
            notes << QStringLiteral("%1 未按框内的值计").arg(value->symbol);
    }
    return notes.isEmpty() ? QString() : QStringLiteral("（%1）").arg(notes.join(QStringLiteral("；")));
}

QString Text(const Working& working)
{
    QStringList lines;
    if (working.codeEntry.isEmpty())
        lines << QStringLiteral("规范：未选定，dMin = %1 m").arg(working.dMin);
    else
        lines << QStringLiteral("规范：%1，dMin = %2 m").arg(working.codeEntry, working.dMin);
    if (working.stratumEntry.isEmpty())
        lines << QStringLiteral("持力层：未选定，ηb = %1，ηd = %2").arg(working.etaB, working.etaD);
    else
        lines << QStringLiteral("持力层：%1，ηb = %2，ηd = %3").arg(working.stratumEntry, working.etaB, working.etaD);

    lines << working.formula;
    lines << QStringLiteral("  = ") + working.substituted;
    lines << QStringLiteral("  = %1 = %2%3")
                 .arg(working.terms, working.result, working.inRange ? QStringLiteral(" kPa") : QString());
    if (!working.unrounded.isEmpty())
        lines << QStringLiteral("  （f 取舍前为 %1，取一位小数为 %2）").arg(working.unrounded, working.result);
    if (!working.inRange)
        lines << OutOfRangeSentence(working);

    // Each value in use that its box does not show, and why.
    for (const Value* value : working.values.inOrder()) {
        if (value->why != Why::Shown)
            lines << QStringLiteral("%1 按 %2 %3 计（%4）")
                         .arg(value->symbol, value->usedText, value->unit, ExplainWhy(*value, working));
    }
    if (working.depthBelowDMin)
        lines << QStringLiteral("d = %1 m %2").arg(working.values.d.usedText, DepthKept(working));
    if (!working.resultBox.isEmpty())
        lines
            << QStringLiteral("f 框内已被改写为%1，按上式为 %2").arg(Writer::quoted(working.resultBox), working.result);
    return lines.join(QLatin1Char('\n'));
}

QString Html(const Working& working)
{
    QString html = HtmlSymbols(
        QStringLiteral("<meta charset=\"utf-8\"><p>规范：%1；dMin = %2&nbsp;m</p>\n")
            .arg(working.code == 0 ? QStringLiteral("未选定") : Escaped(CodeCited(working)), Escaped(working.dMin)));
    html += working.stratumEntry.isEmpty()
                ? HtmlSymbols(QStringLiteral("<p>持力层：未选定，按 ηb = %1、ηd = %2 计算</p>\n")
                                  .arg(Escaped(working.etaB), Escaped(working.etaD)))
                : HtmlSymbols(QStringLiteral("<p>持力层：%1；ηb = %2，ηd = %3</p>\n")
                                  .arg(Escaped(working.stratumEntry), Escaped(working.etaB), Escaped(working.etaD)));
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n"
                           "<tr><th>参数</th><th>框内输入</th><th>计算取值</th><th>说明</th></tr>\n");
    for (const Value* value : working.values.inOrder()) {
        QString reason = ExplainWhy(*value, working);
        html += QStringLiteral("<tr><td>%1 %2</td><td>%3</td><td>%4&nbsp;%5</td><td>%6</td></tr>\n")
                    .arg(HtmlSymbols(Escaped(value->symbol)), Escaped(value->name), Escaped(value->typed),
                         Escaped(value->usedText), Escaped(Unit(value->unit)),
                         reason.isEmpty() ? QStringLiteral("按框内输入") : HtmlSymbols(Escaped(reason)));
    }
    html += QStringLiteral("</table>\n<p>%1<br>\n&nbsp;&nbsp;= %2<br>\n&nbsp;&nbsp;= %3<br>\n&nbsp;&nbsp;= %4</p>\n")
                .arg(HtmlSymbols(Escaped(working.formula)), Escaped(working.substituted), Escaped(working.terms),
                     working.inRange ? Escaped(working.result) + QStringLiteral("&nbsp;kPa") : Escaped(working.result));
    if (!working.inRange)
        html += QStringLiteral("<p>%1。</p>\n").arg(HtmlSymbols(Escaped(OutOfRangeSentence(working))));
    if (!working.unrounded.isEmpty())
        html += QStringLiteral("<p>%1。</p>\n").arg(Escaped(UnroundedSentence(working)));
    if (working.inRange)
        html += QStringLiteral("<p><b>地基承载力设计值 f = %1&nbsp;kPa%2</b></p>\n")
                    .arg(Escaped(working.result), HtmlSymbols(Escaped(ResultNote(working))));
    return html;
}

} // namespace working
