// FormatOneDecimal: the text of a finite value is numeric in its own locale,
// reads back to within 0.05 of the value, and shows no minus sign on zero.
#include "fuzzinput.h"
#include "platform/numeric.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 + sizeof(double))
        return 0;
    const QLocale& locale = fuzzinput::LocaleFor(data[0]);
    double x = 0.0;
    std::memcpy(&x, data + 1, sizeof x);
    if (!std::isfinite(x))
        return 0;
    const QString text = platform::FormatOneDecimal(x, locale);
    FUZZ_CHECK(platform::IsNumericText(text, locale), text);
    const double back = platform::ToNumber(text, locale);
    FUZZ_CHECK(std::abs(back - x) <= 0.05 + std::abs(x) * 1e-15, text);
    if (back == 0.0)
        FUZZ_CHECK(!text.startsWith(locale.negativeSign()), text);
    return 0;
}
