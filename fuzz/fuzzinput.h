#pragma once

// What every fuzz target reads from its input: the first byte picks one of
// the locales that matter to users, the rest is arbitrary bytes decoded as
// UTF-8 (invalid sequences become U+FFFD, as in any pasted text).

#include <QLocale>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzzinput {

inline const QLocale& LocaleFor(std::uint8_t selector)
{
    static const QLocale locales[] = {QLocale::c(), QLocale(QStringLiteral("zh_CN")), QLocale(QStringLiteral("de_DE"))};
    return locales[selector % 3];
}

inline QString TextOf(const std::uint8_t* data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// A property that does not hold is a finding: report it and stop.
#define FUZZ_CHECK(condition, text)                                                                                    \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "property failed: %s for \"%s\"\n", #condition, (text).toUtf8().constData());        \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

} // namespace fuzzinput
