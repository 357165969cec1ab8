// NumberNotBelow, the rule of the γ and γ0 boxes (not below 0 and 10), tried
// at those bounds and at two that are not whole (0.5 and 1.5): whenever it
// accepts a text, the value that the box stores is a number the whole text
// reads as, in range and not below the bound, and the number the text begins
// with is not below it either; every
// text that the leading-number rule or the numeric test refuses is refused;
// and typing the text in the forms of a Chinese input method changes nothing.
#include "fuzzinput.h"
#include "platform/numeric.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    static const double bounds[] = {0.0, 10.0, 0.5, 1.5};
    const QLocale& locale = fuzzinput::LocaleFor(data[0]);
    const double bound = bounds[data[1] % 4];
    const QString text = fuzzinput::TextOf(data + 2, size - 2);

    const std::optional<double> accepted = platform::NumberNotBelow(text, bound, locale);
    const std::optional<double> value = platform::NumericValue(text, locale);
    const double leading = platform::LeadingNumber(text);
    if (accepted) {
        FUZZ_CHECK(std::isfinite(*accepted) && *accepted >= bound, text);
        FUZZ_CHECK(value && *value == *accepted, text);
        FUZZ_CHECK(leading >= bound, text);
    }
    if (leading < bound || !value)
        FUZZ_CHECK(!accepted, text);
    const QString typed = fuzzinput::InputMethodForms(text, data[1]);
    FUZZ_CHECK(platform::NumberNotBelow(typed, bound, locale) == accepted, typed);
    return 0;
}
