#include "ui/working.h"

#include "calc/codes.h"
#include "platform/numeric.h"
#include "ui/lists.h"
#include "ui/numberform.h"

#include <cmath>
#include <optional>

namespace working {

namespace {

// The longest input the table sets whole: a text as long as this wraps onto
// a few lines of its cell; a longer one (the fk box takes any text) is set
// by its start, with how long it is.
constexpr qsizetype kInputWhole = 24;
constexpr qsizetype kInputStart = 16;

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The ground of a value in use that is what was entered.
QString AsEntered()
{
    return QStringLiteral("按输入值");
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

// The stratum as the sheet names it; empty when none is chosen.
QString StratumName(int stratum)
{
    for (const lists::Item& item : lists::kStratumNames) {
        if (item.itemData == stratum)
            return Text(item.text);
    }
    return QString();
}

// An input as the table sets it.
QString Entered(const QString& typed)
{
    if (typed.isEmpty())
        return QStringLiteral("（空）");
    if (typed.size() <= kInputWhole)
        return typed;
    return QStringLiteral("%1…（共 %2 个字符）").arg(typed.left(kInputStart)).arg(typed.size());
}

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

// What the working needs of one input.
struct Input
{
    const char* symbol;
    const char* name;
    const char* unit;
    QString typed;
    double used;
    Why why;
};

Input MakeInput(const char* symbol, const char* name, const char* unit, const QString& typed, double used, Why why)
{
    return Input{symbol, name, unit, typed, used, why};
}

} // namespace

QString Cited(int code)
{
    const calc::CodeInfo* info = calc::FindCode(code);
    return info != nullptr ? QStringLiteral("《%1》%2").arg(Text(info->title), Text(info->designation)) : QString();
}

QString CodeNote(int code)
{
    const calc::CodeInfo* info = calc::FindCode(code);
    if (info == nullptr || info->replacedBy == nullptr)
        return QString();
    return QStringLiteral("注：%1 已由 %2 代替，现行为 %3。本计算书按 %1 的规定计算，使用前请确认工程应遵循的规范。")
        .arg(Text(info->designation), Text(info->replacedBy), Text(info->inForce));
}

QString UnfitLine(const Working& working)
{
    if (working.unfit.isEmpty())
        return QString();
    return QStringLiteral("%1：%2").arg(Text(kUnfitMark), working.unfit.join(QStringLiteral("；")));
}

Working Set(const calc::Outcome& outcome, const QString& result, const ui::Record& record, const Shown& shown,
            const Project& project, const QLocale& locale)
{
    using numberform::Number;
    using numberform::WithUnit;
    const calc::BearingParams& used = outcome.used;
    const calc::Terms& t = outcome.terms;
    const calc::CodeInfo* code = calc::FindCode(shown.code);
    const QString stratum = StratumName(shown.stratum);
    const bool inRange = outcome.outOfRange == calc::Operation::None;
    const QString dMin = WithUnit(Number(used.dMin, locale), QStringLiteral("m"));
    Working working;
    working.project = project;

    // The width held by the calculation that f stands for, or by an earlier
    // one since it was entered.
    ui::Noted width = record.b;
    width.adjusted = width.adjusted || outcome.widthHeld;
    const Input fk =
        MakeInput("fk", "地基承载力标准值", "kPa", shown.fk, used.fk, WhyOf(record.fk, shown.fk, Why::Shown));
    const Input b = MakeInput("b", "基础宽度", "m", shown.width, used.b, WhyOf(width, shown.width, Why::Held));
    const Input d = MakeInput("d", "基础埋深", "m", shown.depth, used.d, WhyOf(record.d, shown.depth, Why::Raised));
    const Input gamma = MakeInput("γ", "基底以下土的重度", "kN/m3", shown.gamma, used.gamma,
                                  WhyOf(record.gamma, shown.gamma, Why::Shown));
    const Input gamma0 = MakeInput("γ0", "基底以上土的加权平均重度", "kN/m3", shown.gamma0, used.gamma0,
                                   WhyOf(record.gamma0, shown.gamma0, Why::Shown));
    const bool depthBelowDMin = record.dBelowDMinSinceCodeChange;
    const QString belowDMin = code != nullptr
                                  ? QStringLiteral("小于 %1 的最小埋深 %2").arg(Text(code->designation), dMin)
                                  : QStringLiteral("小于最小埋深 dMin = %1").arg(dMin);

    // Who cannot sign it, and why.
    if (code == nullptr)
        working.unfit << QStringLiteral("未选定规范");
    if (shown.stratum == 0)
        working.unfit << QStringLiteral("未选定持力层");
    if (fk.why == Why::NotANumber)
        working.unfit << (fk.typed.trimmed().isEmpty() ? QStringLiteral("fk 未输入，按 0 计")
                                                       : QStringLiteral("fk 的输入值不是数值，按 0 计"));
    if (depthBelowDMin)
        working.unfit
            << QStringLiteral("d = %1 %2").arg(WithUnit(Number(used.d, locale), QStringLiteral("m")), belowDMin);
    if (!inRange)
        working.unfit << QStringLiteral("计算溢出，f 无法算出");
    for (const Input* input : {&fk, &b, &d, &gamma, &gamma0}) {
        if (input->why == Why::Refused)
            working.unfit << QStringLiteral("%1 的输入值未通过检查").arg(Text(input->symbol));
        else if (input->why == Why::Unchecked)
            working.unfit << QStringLiteral("%1 的输入值尚未检查").arg(Text(input->symbol));
    }

    // 设计依据: the code, the stratum and where ηb and ηd come from.
    working.basis << Line{
        QStringLiteral("规范：%1").arg(code != nullptr ? Cited(shown.code) : QStringLiteral("未选定"))};
    if (!CodeNote(shown.code).isEmpty())
        working.basis << Line{CodeNote(shown.code), true};
    working.basis << Line{QStringLiteral("基础持力层：%1").arg(stratum.isEmpty() ? QStringLiteral("未选定") : stratum)};
    QString coefficients;
    if (code == nullptr)
        coefficients = QStringLiteral("承载力修正系数：ηb = %1，ηd = %2（未选定规范，非按规范表取值）");
    else if (stratum.isEmpty())
        coefficients = QStringLiteral("承载力修正系数：未选定持力层，按 ηb = %1、ηd = %2 计算");
    else
        coefficients = QStringLiteral("承载力修正系数：按规范表取 ηb = %1，ηd = %2");
    working.basis << Line{coefficients.arg(shown.etaB, shown.etaD) + QStringLiteral("；最小埋深 dMin = ") + dMin};
    if (calc::FkOutsideStratum(shown.stratum, used.fk)) {
        working.remarks << QStringLiteral("fk 与持力层的名称不符");
        working.basis << Line{
            QStringLiteral("注：所选持力层为“%1”，而 fk 取 %2，两者不符，请核对持力层的选择与 fk 的取值。")
                .arg(stratum, WithUnit(Number(used.fk, locale), QStringLiteral("kPa"))),
            true};
    }

    // 计算参数: each input as entered, the value in use, and on what ground.
    for (const Input* input : {&fk, &b, &d, &gamma, &gamma0}) {
        const double value = input->used;
        QString basis;
        switch (input->why) {
        case Why::Shown:
            basis = input == &d && depthBelowDMin ? QStringLiteral("d %1，深度修正项为负").arg(belowDMin) : AsEntered();
            break;
        case Why::Held:
            basis =
                value <= calc::kMinWidth ? QStringLiteral("b<3 m，按 3 m 取值") : QStringLiteral("b>6 m，按 6 m 取值");
            break;
        case Why::Raised:
            basis = QStringLiteral("小于最小埋深 dMin = %1，按 dMin 取值").arg(dMin);
            break;
        case Why::NotANumber:
            basis = input->typed.trimmed().isEmpty() ? QStringLiteral("未输入，按 0 取值")
                                                     : QStringLiteral("不是数值，按 0 取值");
            break;
        case Why::Refused:
            basis = QStringLiteral("输入值未通过检查，仍取上次的有效值");
            break;
        case Why::Unchecked:
            basis = QStringLiteral("输入值尚未检查，仍取上次的有效值");
            break;
        }
        if (basis != AsEntered())
            working.remarks << QStringLiteral("%1：%2").arg(Text(input->symbol), basis);
        const QString written = WithUnit(Number(value, locale), Text(input->unit));
        working.rows << Row{QStringLiteral("%1 %2").arg(Text(input->symbol), Text(input->name)), Entered(input->typed),
                            numberform::Whole(value) ? written : QStringLiteral("≈\u00A0") + written, basis};
    }

    // 计算过程, line by line.
    const numberform::Rounded rounded = numberform::RoundedLines(outcome);
    const auto equals = [](bool roundedLine) { return roundedLine ? QStringLiteral("  ≈ ") : QStringLiteral("  = "); };
    working.lines << Line{QStringLiteral("f = fk + ηb·γ·(b−3) + ηd·γ0·(d−dMin)")};
    working.lines << Line{equals(rounded.values) + QStringLiteral("%1 + %2×%3×(%4−3) + %5×%6×(%7−%8)")
                                                       .arg(Number(used.fk, locale), Number(used.etaB, locale),
                                                            Number(used.gamma, locale), Number(used.b, locale),
                                                            Number(used.etaD, locale), Number(used.gamma0, locale),
                                                            Number(used.d, locale), Number(used.dMin, locale))};
    working.lines << Line{equals(rounded.terms) + QStringLiteral("%1 %2 %3")
                                                      .arg(Number(used.fk, locale),
                                                           numberform::Term(t.widthTerm, locale),
                                                           numberform::Term(t.depthTerm, locale))};
    const QString f = numberform::Result(t.f, locale);
    if (inRange) {
        working.lines << Line{equals(rounded.result) + WithUnit(f, QStringLiteral("kPa"))};
        const QString rounding = numberform::RoundingLine(outcome, locale);
        if (!rounding.isEmpty()) {
            working.lines << Line{rounding + QStringLiteral("。")};
            working.remarks << QStringLiteral("f 取舍前后另有说明");
        }
    } else {
        working.lines << Line{QStringLiteral("%1 超出计算的数值范围（约 ±1.8×10³⁰⁸），f 无法算出。")
                                  .arg(OperationName(outcome.outOfRange))};
    }
    QString convention;
    if (inRange && numberform::WrittenToOneDecimal(t.f))
        convention = QStringLiteral("f 取一位小数，四舍五入。");
    if (rounded.values || rounded.terms || rounded.result)
        convention += QStringLiteral("“≈”表示该行数值已舍入为十二位有效数字。");
    if (!convention.isEmpty())
        working.lines << Line{QStringLiteral("注：") + convention, true};

    // 基础剖面示意: the footing as entered, where its entry gives one; else
    // the width in use.
    const std::optional<double> typedWidth =
        b.why == Why::Shown || b.why == Why::Held ? platform::NumericValue(shown.width) : std::nullopt;
    const QString widthUsed = QStringLiteral("计算取 b = ") + WithUnit(Number(used.b, locale), QStringLiteral("m"));
    working.section.asEntered = typedWidth && std::isfinite(*typedWidth) && *typedWidth > 0;
    if (working.section.asEntered) {
        working.section.width = *typedWidth;
        working.section.widthLabel =
            QStringLiteral("b = ") + WithUnit(Number(*typedWidth, locale), QStringLiteral("m"));
        if (Number(*typedWidth, locale) != Number(used.b, locale))
            working.section.widthUsed = widthUsed;
    } else {
        working.section.width = used.b;
        working.section.widthLabel = widthUsed;
    }
    working.section.depth = used.d;
    working.section.depthLabel = QStringLiteral("d = ") + WithUnit(Number(used.d, locale), QStringLiteral("m"));
    working.section.above = QStringLiteral("γ0 = %1（基底以上土的加权平均重度）")
                                .arg(WithUnit(Number(used.gamma0, locale), QStringLiteral("kN/m3")));
    working.section.below << QStringLiteral("持力层：%1").arg(stratum.isEmpty() ? QStringLiteral("未选定") : stratum)
                          << QStringLiteral("γ = %1（基底以下土的重度）")
                                 .arg(WithUnit(Number(used.gamma, locale), QStringLiteral("kN/m3")))
                          << QStringLiteral("fk = ") + WithUnit(Number(used.fk, locale), QStringLiteral("kPa"));

    // 计算结果.
    if (inRange)
        working.result =
            QStringLiteral("地基承载力设计值 f %1 %2")
                .arg(rounded.result ? QStringLiteral("≈") : QStringLiteral("="), WithUnit(f, QStringLiteral("kPa")));
    else
        working.result = QStringLiteral("f 无法算出：%1 超出计算的数值范围（溢出），请检查输入值")
                             .arg(OperationName(outcome.outOfRange));
    if (shown.result != result)
        working.resultNotes << Line{QStringLiteral("注：窗口中 f 框内的文字已被改写，与本计算的结果不同。"), true};
    return working;
}

bool InUseAsEntered(const Row& row)
{
    return row.basis == AsEntered();
}

QString Text(const Working& working)
{
    QStringList lines;
    const Project& project = working.project;
    if (!project.name.isEmpty() || !project.footing.isEmpty())
        lines << QStringLiteral("工程名称：%1　基础编号：%2")
                     .arg(project.name.isEmpty() ? QStringLiteral("—") : project.name,
                          project.footing.isEmpty() ? QStringLiteral("—") : project.footing);
    if (!working.unfit.isEmpty())
        lines << UnfitLine(working);
    for (const Line& line : working.basis)
        lines << line.text;
    // The inputs whose value in use is not simply what was entered.
    for (const Row& row : working.rows) {
        if (!InUseAsEntered(row))
            lines << QStringLiteral("%1：输入值 %2，取值 %3（%4）").arg(row.parameter, row.input, row.value, row.basis);
    }
    for (const Line& line : working.lines)
        lines << line.text;
    for (const Line& line : working.resultNotes)
        lines << line.text;
    return lines.join(QLatin1Char('\n'));
}

namespace {

// A text of the program's own in escaped HTML, with the subscripts of its
// symbols. (They are found in the escaped text, where an escaped character
// is an entity that starts with '&', no letter.)
QString Typeset(const QString& text)
{
    QString html = text.toHtmlEscaped();
    const auto subscripts = numberform::Subscripts(html);
    for (auto it = subscripts.crbegin(); it != subscripts.crend(); ++it) {
        html.insert(it->first + it->second, QStringLiteral("</sub>"));
        html.insert(it->first, QStringLiteral("<sub>"));
    }
    return html.replace(QChar(0x00A0), QStringLiteral("&nbsp;"));
}

QString Paragraphs(const QList<Line>& lines)
{
    QString html;
    for (const Line& line : lines)
        html += QStringLiteral("<p>%1</p>\n").arg(Typeset(line.text));
    return html;
}

} // namespace

QString Html(const Working& working)
{
    QString html = QStringLiteral("<meta charset=\"utf-8\">\n");
    const Project& project = working.project;
    if (!project.name.isEmpty() || !project.footing.isEmpty())
        html += QStringLiteral("<p>工程名称：%1　基础编号：%2</p>\n")
                    .arg(project.name.isEmpty() ? QStringLiteral("—") : project.name.toHtmlEscaped(),
                         project.footing.isEmpty() ? QStringLiteral("—") : project.footing.toHtmlEscaped());
    const QString unfit = working.unfit.isEmpty()
                              ? QString()
                              : QStringLiteral("<p><b>%1</b>：%2</p>\n")
                                    .arg(Typeset(Text(kUnfitMark)), Typeset(working.unfit.join(QStringLiteral("；"))));
    html += unfit;
    html += Paragraphs(working.basis);
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n"
                           "<tr><th>参数</th><th>输入值</th><th>取值</th><th>依据</th></tr>\n");
    for (const Row& row : working.rows)
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>\n")
                    .arg(Typeset(row.parameter), row.input.toHtmlEscaped(), Typeset(row.value), Typeset(row.basis));
    html += QStringLiteral("</table>\n<p>");
    QStringList formula;
    QList<Line> notes;
    for (const Line& line : working.lines) {
        if (line.text.startsWith(QLatin1String("  ")))
            formula << QStringLiteral("&nbsp;&nbsp;") + Typeset(line.text.mid(2));
        else if (formula.isEmpty())
            formula << Typeset(line.text);
        else
            notes << line;
    }
    html += formula.join(QStringLiteral("<br>\n")) + QStringLiteral("</p>\n") + Paragraphs(notes);
    html += QStringLiteral("<p><b>%1</b></p>\n").arg(Typeset(working.result));
    html += unfit + Paragraphs(working.resultNotes);
    return html;
}

} // namespace working
