// ToNumber against an oracle: where the text is a plain number as a whole,
// the C and zh_CN readings equal the leading number, which is read by a
// separate scanner. No text makes ToNumber give an infinity or NaN.
#include "fuzzinput.h"
#include "platform/numeric.h"

#include <QRegularExpression>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QLocale& locale = fuzzinput::LocaleFor(data[0]);
    const QString text = fuzzinput::TextOf(data + 1, size - 1);
    const double value = platform::ToNumber(text, locale);
    FUZZ_CHECK(std::isfinite(value), text);

    static const QRegularExpression plain(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString trimmed = text.trimmed();
    if (locale.language() != QLocale::German && plain.match(trimmed).hasMatch()) {
        const double leading = platform::LeadingNumber(trimmed);
        if (std::isfinite(leading)) {
            FUZZ_CHECK(platform::IsNumericText(text, locale), text);
            FUZZ_CHECK(value == leading, text);
        } else {
            FUZZ_CHECK(!platform::IsNumericText(text, locale), text);
        }
    }
    return 0;
}
