#include "ui/schedule.h"

#include "calc/codes.h"
#include "platform/entrylimit.h"
#include "platform/numeric.h"
#include "ui/lists.h"
#include "ui/rules.h"

#include <cmath>

namespace schedule {

namespace {

// A text quoted in a notice, cut short where it is long, its control
// characters shown as their pictures (␊ for a line break), so that the
// notice keeps one line a cause.
QString Quoted(const QString& text)
{
    constexpr qsizetype kShown = 24;
    QString shown = text.left(kShown);
    for (QChar& c : shown) {
        if (c.unicode() < 0x20)
            c = QChar(char16_t(0x2400 + c.unicode()));
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
                 c.category() == QChar::Separator_Paragraph)
            c = QChar(0x2424); // ␤
    }
    return QStringLiteral("“%1%2”").arg(shown, text.size() > kShown ? QStringLiteral("…") : QString());
}

QString TooLong(const QString& what)
{
    return QStringLiteral("%1太长（超过 %2 个字符）").arg(what, QString::number(platform::kLongestEntry));
}

// Why a name cannot stand on one line of its own: a control character (a
// tab, a line break), a line or paragraph separator, or what is no character
// at all (half of a surrogate pair, U+FFFE, U+FFFF).
bool FitsOneLine(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            if (QChar::isNonCharacter(QChar::surrogateToUcs4(c, text.at(i + 1))))
                return false;
            ++i;
            continue;
        }
        const QChar::Category category = c.category();
        if (c.isSurrogate() || c.isNonCharacter() || category == QChar::Other_Control ||
            category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
            return false;
    }
    return true;
}

QString NameCause(const QString& what, const QString& name)
{
    if (name.size() > platform::kLongestEntry)
        return TooLong(what);
    if (!FitsOneLine(name))
        return QStringLiteral("%1%2中有换行符、制表符或其他控制字符").arg(what, Quoted(name));
    return QString();
}

// A whole number from 1 up written in the plain form ("2", "2.0").
int WholeNumber(const QString& text)
{
    const std::optional<double> value = platform::NumericValue(text, rules::FileLocale());
    if (!value || *value < 1 || *value > 99 || *value != std::floor(*value))
        return 0;
    return int(*value);
}

// A number of the footing checked by its rule: kept in its plain form, or
// the cause that refuses it.
std::optional<QString> Checked(const QString& what, const QString& text, const rules::Checked& checked,
                               QStringList& causes)
{
    if (checked.accepted())
        return rules::PlainText(text, *checked.value);
    if (text.trimmed().isEmpty())
        causes << QStringLiteral("%1没有填写").arg(what);
    else
        causes << QStringLiteral("%1为%2：%3").arg(what, Quoted(text), checked.notice);
    return std::nullopt;
}

double ValueOf(const QString& plain)
{
    return platform::NumericValue(plain, rules::FileLocale()).value_or(0.0);
}

} // namespace

bool Footing::operator==(const Footing& other) const
{
    return number == other.number && code == other.code && stratum == other.stratum && fk == other.fk && b == other.b &&
           d == other.d && gamma == other.gamma && gamma0 == other.gamma0;
}

QString NumberCause(const QString& number)
{
    if (number.trimmed().isEmpty())
        return QStringLiteral("基础编号没有填写");
    return NameCause(QStringLiteral("基础编号"), number);
}

QString ProjectCause(const QString& project)
{
    return NameCause(QStringLiteral("工程名称"), project);
}

int CodeOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (const int number = WholeNumber(trimmed))
        return calc::FindCode(number) ? number : 0;
    QString bare = trimmed;
    bare.remove(QLatin1Char(' '));
    for (const lists::Item& item : lists::kCodes) {
        const calc::CodeInfo* code = calc::FindCode(item.itemData);
        // The program's name of the code ("GB7-89") or its number as
        // published ("GBJ 7-89"), blanks aside.
        const auto named = [&bare](const char* name) {
            return bare.compare(QString::fromLatin1(name).remove(QLatin1Char(' ')), Qt::CaseInsensitive) == 0;
        };
        if (trimmed == QString::fromUtf8(item.text) || named(code->name) || named(code->designation))
            return item.itemData;
    }
    return 0;
}

int StratumOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (const int number = WholeNumber(trimmed))
        return number >= calc::kFirstStratumKind && number <= calc::kLastStratumKind ? number : 0;
    for (const lists::Item& item : lists::kStrata) {
        if (trimmed == QString::fromUtf8(item.text))
            return item.itemData;
    }
    return 0;
}

QString CodeName(int code)
{
    const calc::CodeInfo* info = calc::FindCode(code);
    return info ? QLatin1String(info->name) : QString();
}

QString StratumName(int stratum)
{
    for (const lists::Item& item : lists::kStrata) {
        if (item.itemData == stratum)
            return QString::fromUtf8(item.text);
    }
    return QString();
}

Entered EnteredOf(const Footing& footing)
{
    return {footing.number,
            QString::number(footing.code),
            QString::number(footing.stratum),
            footing.fk,
            footing.b,
            footing.d,
            footing.gamma,
            footing.gamma0};
}

Made Make(const Entered& entered, const QLocale& locale)
{
    Made made;
    QStringList& causes = made.causes;
    Footing footing;

    footing.number = entered.number.trimmed();
    if (const QString cause = NumberCause(entered.number); !cause.isEmpty())
        causes << cause;

    footing.code = CodeOf(entered.code);
    const calc::CodeInfo* code = calc::FindCode(footing.code);
    if (entered.code.trimmed().isEmpty())
        causes << QStringLiteral("规范没有填写");
    else if (!code)
        causes << QStringLiteral("规范%1不存在（1 为 GB7-89，2 为 DB21-907-96）").arg(Quoted(entered.code));

    footing.stratum = StratumOf(entered.stratum);
    if (entered.stratum.trimmed().isEmpty())
        causes << QStringLiteral("持力层没有填写");
    else if (!footing.stratum)
        causes << QStringLiteral("持力层%1不存在（应为 1 至 9）").arg(Quoted(entered.stratum));

    // Each number by its box's rule; the depth against the code's dMin,
    // once the code is known.
    const auto check = [&causes](const char* name, const QString& text, QString& kept, const auto& rule) {
        const QString what = QString::fromUtf8(name);
        if (text.size() > platform::kLongestEntry)
            causes << TooLong(what);
        else if (const std::optional<QString> plain = Checked(what, text, rule(text), causes))
            kept = *plain;
    };
    check("fk", entered.fk, footing.fk, [&locale](const QString& text) { return rules::Fk(text, locale); });
    check("b", entered.b, footing.b, [&locale](const QString& text) { return rules::Width(text, locale); });
    if (code) {
        check("d", entered.d, footing.d,
              [&locale, code](const QString& text) { return rules::Depth(text, code->dMin, locale); });
    }
    check("γ", entered.gamma, footing.gamma, [&locale](const QString& text) { return rules::Gamma(text, locale); });
    check("γ0", entered.gamma0, footing.gamma0, [&locale](const QString& text) { return rules::Gamma0(text, locale); });
    if (causes.isEmpty())
        made.footing = footing;
    return made;
}

calc::Outcome Compute(const Footing& footing)
{
    calc::BearingParams params;
    const calc::CodeInfo* code = calc::FindCode(footing.code);
    const calc::StratumCoefficients* stratum =
        code ? calc::FindStratum(footing.stratum, code->code) : &calc::ResetCoefficients();
    if (!stratum)
        stratum = &calc::ResetCoefficients();
    params.etaB = stratum->etaB.value;
    params.etaD = stratum->etaD.value;
    params.gamma = ValueOf(footing.gamma);
    params.gamma0 = ValueOf(footing.gamma0);
    params.b = ValueOf(footing.b);
    params.d = ValueOf(footing.d);
    params.dMin = code ? code->dMin : 0.0;
    params.fk = ValueOf(footing.fk);
    return calc::Compute(params);
}

QString ResultText(const calc::Outcome& outcome, const QLocale& locale)
{
    return std::isfinite(outcome.terms.f) ? platform::FormatOneDecimal(outcome.terms.f, locale)
                                          : QStringLiteral("溢出");
}

qsizetype IndexOf(const QList<Footing>& footings, const QString& number)
{
    for (qsizetype i = 0; i < footings.size(); ++i) {
        if (footings[i].number == number)
            return i;
    }
    return -1;
}

void Rows::add(qint64 line, const Entered& entered, const QStringList& causes)
{
    Made made = Make(entered, m_locale);
    QStringList all = causes;
    const QString number = entered.number.trimmed();
    if (!number.isEmpty()) {
        const auto first = m_lineOfNumber.constFind(number);
        if (first != m_lineOfNumber.constEnd())
            all << QStringLiteral("基础编号%1与第 %2 行重复").arg(Quoted(number), QString::number(*first));
        else
            m_lineOfNumber.insert(number, line);
    }
    made.causes = all + made.causes;
    if (!made.causes.isEmpty())
        m_refused.append({line, made.causes});
    else if (made.footing)
        m_footings.append(*made.footing);
}

void Rows::refuse(qint64 line, const QString& cause)
{
    if (!m_refused.isEmpty() && m_refused.last().first == line)
        m_refused.last().second << cause;
    else
        m_refused.append({line, {cause}});
}

QString Rows::notice(const QString& heading) const
{
    QString text =
        QStringLiteral("%1，其中 %2 行不符合要求，请改正后再试：").arg(heading, QString::number(m_refused.size()));
    for (qsizetype i = 0; i < m_refused.size() && i < kLinesListed; ++i) {
        text += QStringLiteral("\n第 %1 行：%2")
                    .arg(QString::number(m_refused[i].first), m_refused[i].second.join(QStringLiteral("；")));
    }
    if (m_refused.size() > kLinesListed)
        text += QStringLiteral("\n……另有 %1 行不符合要求，未一一列出。").arg(m_refused.size() - kLinesListed);
    return text;
}

} // namespace schedule
