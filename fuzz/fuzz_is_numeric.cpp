// IsNumericText: true means ToNumber is finite and the same with blanks
// around the text; false means ToNumber is 0. Typed in the forms of a Chinese
// input method, the text is the same number, or no number alike.
#include "fuzzinput.h"
#include "platform/numeric.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QLocale& locale = fuzzinput::LocaleFor(data[0]);
    const QString text = fuzzinput::TextOf(data + 1, size - 1);
    const bool numeric = platform::IsNumericText(text, locale);
    const double value = platform::ToNumber(text, locale);
    if (numeric) {
        FUZZ_CHECK(std::isfinite(value), text);
        const QString padded = QStringLiteral(" ") + text + QStringLiteral("\t\u3000");
        FUZZ_CHECK(platform::IsNumericText(padded, locale), text);
        FUZZ_CHECK(platform::ToNumber(padded, locale) == value, text);
    } else {
        FUZZ_CHECK(value == 0.0, text);
    }
    const QString typed = fuzzinput::InputMethodForms(text, data[0] >> 2);
    FUZZ_CHECK(platform::IsNumericText(typed, locale) == numeric, typed);
    FUZZ_CHECK(platform::ToNumber(typed, locale) == value, typed);
    return 0;
}
