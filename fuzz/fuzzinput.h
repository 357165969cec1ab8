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

// The text as a Chinese input method would type it: ASCII digits, signs and
// points in their full-width forms, a point chosen by `selector` as either
// "．" or the ideographic full stop "。". The numeric services read both the
// same as the ASCII text.
inline QString InputMethodForms(const QString& text, std::uint8_t selector)
{
    QString typed = text;
    for (QChar& c : typed) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            c = QChar(char16_t(0xFF10 + (u - u'0')));
        else if (u == u'+')
            c = QChar(char16_t(0xFF0B));
        else if (u == u'-')
            c = QChar(char16_t(0xFF0D));
        else if (u == u'.')
            c = QChar(char16_t(selector & 1 ? 0x3002 : 0xFF0E));
    }
    return typed;
}

// A property that does not hold is a finding: report it and stop.
#define FUZZ_CHECK(condition, text)                                                                                    \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "property failed: %s for \"%s\"\n", #condition, (text).toUtf8().constData());         \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

} // namespace fuzzinput
