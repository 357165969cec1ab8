#include "platform/numeric.h"

#include <charconv>
#include <cmath>
#include <string>

namespace platform {

namespace {

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// What a Chinese input method types for a number: full-width digits, signs
// and point, and in its Chinese punctuation mode the ideographic full stop
// for '.'; and the other minus signs a text may carry: the mathematical
// minus that some locales write and the small one. Each stands for its ASCII
// form, in every reading of a text, so that all of them see one number.
QChar AsciiForm(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0xFF10 && u <= 0xFF19) // ０ to ９
        return QChar(char16_t(u'0' + (u - 0xFF10)));
    switch (u) {
    case 0xFF0B: // ＋
        return QLatin1Char('+');
    case 0xFF0D: // －
    case 0x2212: // − MINUS SIGN
    case 0xFE63: // ﹣ SMALL HYPHEN-MINUS
        return QLatin1Char('-');
    case 0xFF0E: // ．
    case 0x3002: // 。
        return QLatin1Char('.');
    default:
        return c;
    }
}

// The text with those forms in ASCII; the text itself when it has none.
QString InAsciiForms(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() < 0x2212 || AsciiForm(text[i]) == text[i])
            continue;
        QString ascii = text;
        for (qsizetype j = i; j < ascii.size(); ++j)
            ascii[j] = AsciiForm(ascii[j]);
        return ascii;
    }
    return text;
}

// A plain number scanned from the start of a text.
struct PlainNumber
{
    qsizetype length = 0; // characters taken; 0 when the text begins with no number
    double value = 0.0;
};

// Scans sign, digits, '.', digits and an exponent from position `from`.
// An 'e' that is not followed by digits is not part of the number.
PlainNumber ScanPlain(QStringView text, qsizetype from)
{
    qsizetype i = from;
    const qsizetype n = text.size();
    std::string ascii;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        if (text[i] == QLatin1Char('-'))
            ascii.push_back('-');
        ++i;
    }
    qsizetype mantissaDigits = 0;
    for (; i < n && IsAsciiDigit(text[i]); ++i, ++mantissaDigits)
        ascii.push_back(static_cast<char>(text[i].unicode()));
    if (i < n && text[i] == QLatin1Char('.')) {
        ascii.push_back('.');
        ++i;
        for (; i < n && IsAsciiDigit(text[i]); ++i, ++mantissaDigits)
            ascii.push_back(static_cast<char>(text[i].unicode()));
    }
    if (mantissaDigits == 0)
        return {};
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            ++j;
        if (j < n && IsAsciiDigit(text[j])) {
            ascii.push_back('e');
            for (qsizetype k = i + 1; k < j; ++k)
                ascii.push_back(static_cast<char>(text[k].unicode()));
            for (; j < n && IsAsciiDigit(text[j]); ++j)
                ascii.push_back(static_cast<char>(text[j].unicode()));
            i = j;
        }
    }

    PlainNumber result;
    result.length = i - from;
    const char* first = ascii.data();
    const char* last = first + ascii.size();
    const auto [end, error] = std::from_chars(first, last, result.value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // Beyond the range of a double: Qt's reading tells an overflow (an
        // infinity) from an underflow (zero).
        result.value = QLocale::c().toDouble(QLatin1String(first, last - first));
    } else if (error != std::errc() || end != last) {
        return {};
    }
    return result;
}

// Whether the locale reads every plain number as the plain form does: its
// decimal point is '.', its digits are ASCII and its exponent mark is 'e', so
// a plain text holds no group separator of its and means the same to both.
bool ReadsPlainNumbersPlainly(const QLocale& locale)
{
    return locale.decimalPoint() == QLatin1String(".") && locale.zeroDigit() == QLatin1String("0") &&
           locale.exponential().compare(QLatin1String("e"), Qt::CaseInsensitive) == 0;
}

std::optional<double> ReadPlain(const QString& trimmed)
{
    const PlainNumber plain = ScanPlain(trimmed, 0);
    if (plain.length != trimmed.size() || !std::isfinite(plain.value))
        return std::nullopt;
    return plain.value;
}

} // namespace

std::optional<double> NumericValue(const QString& text, const QLocale& locale)
{
    const QString trimmed = InAsciiForms(text).trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The plain reading is much cheaper than the locale's; where the two
    // cannot differ it goes first.
    const bool plainFirst = ReadsPlainNumbersPlainly(locale);
    if (plainFirst) {
        if (const std::optional<double> plain = ReadPlain(trimmed))
            return plain;
    }
    bool ok = false;
    const double localeValue = locale.toDouble(trimmed, &ok);
    if (ok && std::isfinite(localeValue))
        return localeValue;
    return plainFirst ? std::nullopt : ReadPlain(trimmed);
}

std::optional<double> NumericValue(const QString& text)
{
    return NumericValue(text, QLocale());
}

bool IsNumericText(const QString& text, const QLocale& locale)
{
    return NumericValue(text, locale).has_value();
}

bool IsNumericText(const QString& text)
{
    return IsNumericText(text, QLocale());
}

double ToNumber(const QString& text, const QLocale& locale)
{
    return NumericValue(text, locale).value_or(0.0);
}

double ToNumber(const QString& text)
{
    return ToNumber(text, QLocale());
}

std::optional<double> NumberNotBelow(const QString& text, double bound, const QLocale& locale)
{
    const double leading = LeadingNumber(text);
    const std::optional<double> value = NumericValue(text, locale);
    if (leading < bound || !value || *value < bound)
        return std::nullopt;
    return value;
}

std::optional<double> NumberNotBelow(const QString& text, double bound)
{
    return NumberNotBelow(text, bound, QLocale());
}

double LeadingNumber(const QString& text)
{
    const QString ascii = InAsciiForms(text);
    qsizetype start = 0;
    while (start < ascii.size() && ascii[start].isSpace())
        ++start;
    return ScanPlain(ascii, start).value;
}

QString FormatOneDecimal(double x, const QLocale& locale)
{
    QString text = locale.toString(x, 'f', 1);
    if (std::signbit(x) && std::isfinite(x)) {
        QString zero = locale.toString(0.0, 'f', 1);
        if (text == locale.negativeSign() + zero)
            return zero;
    }
    return text;
}

QString FormatOneDecimal(double x)
{
    return FormatOneDecimal(x, QLocale());
}

} // namespace platform
