// LeadingNumber: never NaN; an infinity only for a number beyond the range
// of a double, which no locale with a '.' point accepts as numeric (a comma
// locale may: the digits before its comma can overflow while an exponent after
// it brings the whole back into range); blanks before the text and anything
// after the number leave it unchanged, and so does typing it in the forms of
// a Chinese input method.
#include "fuzzinput.h"
#include "platform/numeric.h"

#include <cmath>
#include <cstring>

namespace {

bool SameValue(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0 || a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString text = fuzzinput::TextOf(data + 1, size - 1);
    const double value = platform::LeadingNumber(text);
    FUZZ_CHECK(!std::isnan(value), text);
    if (std::isinf(value)) {
        for (std::uint8_t selector = 0; selector < 3; ++selector) {
            const QLocale& locale = fuzzinput::LocaleFor(selector);
            if (locale.decimalPoint() == QLatin1String("."))
                FUZZ_CHECK(!platform::IsNumericText(text, locale), text);
            else if (platform::IsNumericText(text, locale))
                FUZZ_CHECK(std::isfinite(platform::ToNumber(text, locale)), text);
        }
    }
    FUZZ_CHECK(SameValue(platform::LeadingNumber(QStringLiteral("  ") + text), value), text);
    FUZZ_CHECK(SameValue(platform::LeadingNumber(text + QStringLiteral("x")), value), text);
    const QString typed = fuzzinput::InputMethodForms(text, data[0]);
    FUZZ_CHECK(SameValue(platform::LeadingNumber(typed), value), typed);
    return 0;
}
