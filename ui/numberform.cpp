#include "ui/numberform.h"

#include "platform/numeric.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace numberform {

namespace {

constexpr int kDigits = 12; // significant digits of a written number

// An exact decimal: a sign, its digits and a power of ten, for the sums and
// products a checker makes by hand of the numbers as written. Neither Qt nor
// the standard library has a decimal type, and a library for it (GMP,
// mpdecimal) would be one more dependency of every build, the Windows one
// too, for these few operations on numbers of some dozens of digits.
class Decimal
{
public:
    Decimal() = default;

    // A plain number: sign, digits, '.', digits, exponent ("-1.0285e+02").
    static Decimal Parse(std::string_view text)
    {
        Decimal d;
        std::size_t i = 0;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            d.m_negative = text[i++] == '-';
        int point = 0;
        bool afterPoint = false;
        for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
            if (text[i] == '.') {
                afterPoint = true;
                continue;
            }
            d.m_digits.push_back(static_cast<std::uint8_t>(text[i] - '0'));
            if (afterPoint)
                --point;
        }
        d.m_exponent = point;
        if (i < text.size())
            d.m_exponent += std::stoi(std::string(text.substr(i + 1)));
        d.normalise();
        return d;
    }

    // The shortest decimal that reads back as x: the number as it was typed.
    static Decimal Shortest(double x)
    {
        char buffer[32];
        const auto end = std::to_chars(std::begin(buffer), std::end(buffer), x).ptr;
        return Parse(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    }

    // x to twelve significant digits, as Number writes it.
    static Decimal Written(double x) { return Parse(QString::number(x, 'e', kDigits - 1).toStdString()); }

    // The double's own value, every digit of it.
    static Decimal Exact(double x)
    {
        int exponent = 0;
        const double fraction = std::frexp(std::fabs(x), &exponent);
        // x = mantissa × 2^(exponent − 53), the mantissa a whole number.
        auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
        exponent -= 53;
        Decimal d;
        for (; mantissa > 0; mantissa /= 10)
            d.m_digits.insert(d.m_digits.begin(), static_cast<std::uint8_t>(mantissa % 10));
        // Times 2^e, or times 5^−e and 10^e.
        for (; exponent > 0; --exponent)
            d.multiplyBy(2);
        for (; exponent < 0; ++exponent) {
            d.multiplyBy(5);
            --d.m_exponent;
        }
        d.m_negative = std::signbit(x);
        d.normalise();
        return d;
    }

    bool isZero() const { return m_digits.empty(); }
    bool negative() const { return m_negative; }

    friend Decimal operator-(Decimal d)
    {
        if (!d.isZero())
            d.m_negative = !d.m_negative;
        return d;
    }

    friend Decimal operator+(const Decimal& a, const Decimal& b)
    {
        if (a.isZero())
            return b;
        if (b.isZero())
            return a;
        const int exponent = std::min(a.m_exponent, b.m_exponent);
        const std::vector<std::uint8_t> x = a.aligned(exponent);
        const std::vector<std::uint8_t> y = b.aligned(exponent);
        Decimal sum;
        sum.m_exponent = exponent;
        if (a.m_negative == b.m_negative) {
            sum.m_negative = a.m_negative;
            sum.m_digits = Add(x, y);
        } else if (CompareMagnitudes(x, y) >= 0) {
            sum.m_negative = a.m_negative;
            sum.m_digits = Subtract(x, y);
        } else {
            sum.m_negative = b.m_negative;
            sum.m_digits = Subtract(y, x);
        }
        sum.normalise();
        return sum;
    }

    friend Decimal operator-(const Decimal& a, const Decimal& b) { return a + -b; }

    friend Decimal operator*(const Decimal& a, const Decimal& b)
    {
        Decimal product;
        if (a.isZero() || b.isZero())
            return product;
        std::vector<int> sums(a.m_digits.size() + b.m_digits.size(), 0);
        for (std::size_t i = 0; i < a.m_digits.size(); ++i) {
            for (std::size_t j = 0; j < b.m_digits.size(); ++j)
                sums[i + j + 1] += a.m_digits[i] * b.m_digits[j];
        }
        for (std::size_t k = sums.size() - 1; k > 0; --k) {
            sums[k - 1] += sums[k] / 10;
            sums[k] %= 10;
        }
        product.m_digits.assign(sums.begin(), sums.end());
        product.m_exponent = a.m_exponent + b.m_exponent;
        product.m_negative = a.m_negative != b.m_negative;
        product.normalise();
        return product;
    }

    friend int Compare(const Decimal& a, const Decimal& b)
    {
        const Decimal difference = a - b;
        return difference.isZero() ? 0 : difference.m_negative ? -1 : 1;
    }
    friend bool operator==(const Decimal& a, const Decimal& b) { return Compare(a, b) == 0; }
    friend bool operator!=(const Decimal& a, const Decimal& b) { return Compare(a, b) != 0; }

    // Rounded to `decimals` digits after the point, a half away from zero
    // (四舍五入, as by hand).
    Decimal rounded(int decimals) const
    {
        if (isZero() || m_exponent >= -decimals)
            return *this;
        const std::size_t dropped = static_cast<std::size_t>(-decimals - m_exponent);
        Decimal d = *this;
        if (dropped > d.m_digits.size()) {
            d.m_digits.clear();
        } else {
            const bool up = d.m_digits[d.m_digits.size() - dropped] >= 5;
            d.m_digits.resize(d.m_digits.size() - dropped);
            d.m_exponent = -decimals;
            if (up)
                d.m_digits = Add(d.m_digits, {1});
        }
        d.normalise();
        if (d.isZero())
            d.m_negative = false;
        return d;
    }

    // A half between two values of one decimal: its last digit a 5 in the
    // second place after the point.
    bool isHalfOfOneDecimal() const { return m_exponent == -2 && !m_digits.empty() && m_digits.back() == 5; }

    // The digits after the point, all of them, and those before it.
    std::string fraction() const
    {
        std::string digits = text();
        const std::size_t point = digits.find('.');
        return point == std::string::npos ? std::string() : digits.substr(point + 1);
    }
    std::string whole() const
    {
        std::string digits = text();
        return digits.substr(0, digits.find('.'));
    }

private:
    // The magnitude in positional form: "102.85", "0.0005", "1200".
    std::string text() const
    {
        if (isZero())
            return "0";
        std::string digits;
        for (const std::uint8_t digit : m_digits)
            digits.push_back(static_cast<char>('0' + digit));
        if (m_exponent >= 0)
            return digits + std::string(static_cast<std::size_t>(m_exponent), '0');
        const auto after = static_cast<std::size_t>(-m_exponent);
        if (after >= digits.size())
            return "0." + std::string(after - digits.size(), '0') + digits;
        return digits.substr(0, digits.size() - after) + '.' + digits.substr(digits.size() - after);
    }

    void normalise()
    {
        const auto first = std::find_if(m_digits.begin(), m_digits.end(), [](std::uint8_t d) { return d != 0; });
        m_digits.erase(m_digits.begin(), first);
        while (!m_digits.empty() && m_digits.back() == 0) {
            m_digits.pop_back();
            ++m_exponent;
        }
        if (m_digits.empty()) {
            m_exponent = 0;
            m_negative = false;
        }
    }

    void multiplyBy(int factor)
    {
        int carry = 0;
        for (auto it = m_digits.rbegin(); it != m_digits.rend(); ++it) {
            const int value = *it * factor + carry;
            *it = static_cast<std::uint8_t>(value % 10);
            carry = value / 10;
        }
        for (; carry > 0; carry /= 10)
            m_digits.insert(m_digits.begin(), static_cast<std::uint8_t>(carry % 10));
    }

    // The digits with zeros appended down to the power of ten `exponent`.
    std::vector<std::uint8_t> aligned(int exponent) const
    {
        std::vector<std::uint8_t> digits = m_digits;
        digits.resize(digits.size() + static_cast<std::size_t>(m_exponent - exponent), 0);
        return digits;
    }

    static int CompareMagnitudes(const std::vector<std::uint8_t>& x, const std::vector<std::uint8_t>& y)
    {
        if (x.size() != y.size())
            return x.size() < y.size() ? -1 : 1;
        const auto differ = std::mismatch(x.begin(), x.end(), y.begin());
        if (differ.first == x.end())
            return 0;
        return *differ.first < *differ.second ? -1 : 1;
    }

    static std::vector<std::uint8_t> Add(const std::vector<std::uint8_t>& x, const std::vector<std::uint8_t>& y)
    {
        std::vector<std::uint8_t> sum(std::max(x.size(), y.size()) + 1, 0);
        int carry = 0;
        for (std::size_t k = 0; k < sum.size(); ++k) {
            int value = carry;
            if (k < x.size())
                value += x[x.size() - 1 - k];
            if (k < y.size())
                value += y[y.size() - 1 - k];
            sum[sum.size() - 1 - k] = static_cast<std::uint8_t>(value % 10);
            carry = value / 10;
        }
        return sum;
    }

    // x − y, with x not less than y.
    static std::vector<std::uint8_t> Subtract(const std::vector<std::uint8_t>& x, const std::vector<std::uint8_t>& y)
    {
        std::vector<std::uint8_t> difference(x.size(), 0);
        int borrow = 0;
        for (std::size_t k = 0; k < x.size(); ++k) {
            int value = x[x.size() - 1 - k] - borrow - (k < y.size() ? y[y.size() - 1 - k] : 0);
            borrow = value < 0 ? 1 : 0;
            difference[x.size() - 1 - k] = static_cast<std::uint8_t>(value + 10 * borrow);
        }
        return difference;
    }

    bool m_negative = false;
    std::vector<std::uint8_t> m_digits; // most significant first, no zeros at either end; none for zero
    int m_exponent = 0;                 // the value is the digits times 10 to this power
};

// The locale the working writes in: the user's digits, point and sign, no
// grouping.
QLocale Ungrouped(const QLocale& locale)
{
    QLocale ungrouped = locale;
    ungrouped.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return ungrouped;
}

// The exponent as superscript digits: "³⁰⁸", "⁻⁷".
QString Superscript(int exponent)
{
    static const char16_t digits[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    QString written = exponent < 0 ? QStringLiteral("⁻") : QString();
    for (const QChar c : QString::number(std::abs(exponent)))
        written += QChar(digits[c.digitValue()]);
    return written;
}

// The number of significant digits of a written decimal ("1284.0" has 5).
int SignificantDigits(const QString& written)
{
    int digits = 0;
    bool leading = true;
    for (const QChar c : written) {
        if (!c.isDigit())
            continue;
        if (leading && c.digitValue() == 0)
            continue;
        leading = false;
        ++digits;
    }
    return digits;
}

// A decimal as the rounding line writes it: its digits up to the one that
// shows which way it rounds to one decimal (after a 4 in the second place
// the nines and the first digit that is not one, after a 5 the zeros
// likewise), and "…" where more digits follow.
QString Telling(const Decimal& value, const QLocale& locale)
{
    constexpr std::size_t kRunAtMost = 30;
    const std::string fraction = value.fraction();
    std::size_t shown = std::min<std::size_t>(2, fraction.size());
    if (shown == 2 && (fraction[1] == '4' || fraction[1] == '5')) {
        const char run = fraction[1] == '4' ? '9' : '0';
        while (shown < fraction.size() && shown < kRunAtMost && fraction[shown] == run)
            ++shown;
        shown = std::min(shown + 1, fraction.size());
    }
    QString written = value.negative() ? locale.negativeSign() : QString();
    written += QString::fromStdString(value.whole());
    if (shown > 0)
        written += locale.decimalPoint() + QString::fromStdString(fraction.substr(0, shown));
    if (shown < fraction.size())
        written += QStringLiteral("…");
    return written;
}

// A value of one decimal as f is written: "102.9", "-0.5", "3.0".
QString OneDecimal(const Decimal& value, const QLocale& locale)
{
    const std::string fraction = value.fraction();
    return (value.negative() ? locale.negativeSign() : QString()) + QString::fromStdString(value.whole()) +
           locale.decimalPoint() + (fraction.empty() ? QStringLiteral("0") : QString::fromStdString(fraction));
}

// Whether f is written to one decimal: up to twelve significant digits so.
bool OneDecimalWritten(double f)
{
    return std::isfinite(f) && SignificantDigits(platform::FormatOneDecimal(f, Ungrouped(QLocale::c()))) <= kDigits;
}

// What the formula gives, exactly, for the values in use as entered.
struct ExactTerms
{
    Decimal fk;
    Decimal width;
    Decimal depth;
};

ExactTerms Exactly(const calc::BearingParams& p)
{
    const auto shortest = &Decimal::Shortest;
    return {shortest(p.fk), shortest(p.etaB) * shortest(p.gamma) * (shortest(p.b) - Decimal::Parse("3")),
            shortest(p.etaD) * shortest(p.gamma0) * (shortest(p.d) - shortest(p.dMin))};
}

} // namespace

QString Number(double x, const QLocale& locale)
{
    if (!std::isfinite(x))
        return QStringLiteral("超出范围");
    const QLocale ungrouped = Ungrouped(locale);
    const QString e = QString::number(x, 'e', kDigits - 1); // "-1.02850000000e+02"
    const qsizetype mark = e.indexOf(QLatin1Char('e'));
    const int exponent = e.mid(mark + 1).toInt();
    const double rounded = e.toDouble();
    if (rounded == 0 || (exponent >= -4 && exponent < kDigits))
        return ungrouped.toString(rounded, 'f', QLocale::FloatingPointShortest);
    return ungrouped.toString(e.left(mark).toDouble(), 'f', QLocale::FloatingPointShortest) + QStringLiteral("×10") +
           Superscript(exponent);
}

bool Whole(double x)
{
    return !std::isfinite(x) || Decimal::Shortest(x) == Decimal::Written(x);
}

bool WrittenToOneDecimal(double f)
{
    return OneDecimalWritten(f);
}

QString Term(double x, const QLocale& locale)
{
    if (std::signbit(x) && !std::isnan(x))
        return QStringLiteral("− ") + Number(-x, locale);
    return QStringLiteral("+ ") + Number(x, locale);
}

QString Result(double f, const QLocale& locale)
{
    if (OneDecimalWritten(f))
        return platform::FormatOneDecimal(f, Ungrouped(locale));
    return Number(f, locale);
}

Rounded RoundedLines(const calc::Outcome& outcome)
{
    const calc::BearingParams& p = outcome.used;
    Rounded rounded;
    for (const double value : {p.fk, p.etaB, p.gamma, p.b, p.etaD, p.gamma0, p.d, p.dMin}) {
        if (std::isfinite(value) && Decimal::Shortest(value) != Decimal::Written(value))
            rounded.values = true;
    }
    if (outcome.outOfRange != calc::Operation::None || !std::isfinite(p.b) || !std::isfinite(p.d))
        return rounded;
    const ExactTerms exact = Exactly(p);
    const calc::Terms& t = outcome.terms;
    rounded.terms = Decimal::Written(p.fk) != exact.fk || Decimal::Written(t.widthTerm) != exact.width ||
                    Decimal::Written(t.depthTerm) != exact.depth;
    rounded.result = !OneDecimalWritten(t.f) && Decimal::Written(t.f) != exact.fk + exact.width + exact.depth;
    return rounded;
}

QString RoundingLine(const calc::Outcome& outcome, const QLocale& locale)
{
    const calc::Terms& t = outcome.terms;
    if (outcome.outOfRange != calc::Operation::None || !OneDecimalWritten(t.f))
        return QString();
    // The terms as the working writes them, added up as by hand.
    const Decimal sum =
        Decimal::Written(outcome.used.fk) + Decimal::Written(t.widthTerm) + Decimal::Written(t.depthTerm);
    const Decimal byHand = sum.rounded(1);
    const Decimal shown = Decimal::Parse(platform::FormatOneDecimal(t.f, QLocale::c()).toStdString());
    if (byHand == shown)
        return QString();
    const Decimal f = Decimal::Exact(t.f);
    const QLocale ungrouped = Ungrouped(locale);
    const QString calculated =
        QStringLiteral("计算中各数保留约十六位有效数字，f 的计算值为 %1，%2 %3")
            .arg(Telling(f, ungrouped), Compare(f, sum) < 0 ? QStringLiteral("略小于") : QStringLiteral("略大于"),
                 Telling(sum, ungrouped));
    if (sum.isHalfOfOneDecimal()) {
        // The two values of one decimal it lies between.
        const Decimal half = Decimal::Parse("0.05");
        const Decimal low = sum - half;
        const Decimal high = sum + half;
        return QStringLiteral("上式各项之和为 %1，恰在 %2 与 %3 的正中；%4，四舍五入取 f = %5\u00A0kPa")
            .arg(Telling(sum, ungrouped), OneDecimal(low, ungrouped), OneDecimal(high, ungrouped), calculated,
                 OneDecimal(shown, ungrouped));
    }
    return QStringLiteral("上式各项之和为 %1，四舍五入为 %2；%3，四舍五入取 f = %4\u00A0kPa")
        .arg(Telling(sum, ungrouped), OneDecimal(byHand, ungrouped), calculated, OneDecimal(shown, ungrouped));
}

QList<std::pair<qsizetype, qsizetype>> Subscripts(const QString& text)
{
    static const QRegularExpression symbols(
        QStringLiteral("(?<![A-Za-z])(?:γ(0)|η([bd])|d(Min)|f(k)|α(w)|I(L)|S(r))(?![A-Za-z])"));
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

QString WithUnit(const QString& number, const QString& unit)
{
    return number + QChar(0x00A0) + Unit(unit);
}

} // namespace numberform
