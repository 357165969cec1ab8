#pragma once

#include <QApplication>
#include <QFont>

namespace ui {

// The dialog font of a Chinese desktop: the CJK sans family that a zh_CN
// locale resolves as its default, at 9 points (12 pixels at 96 dots per inch),
// whatever the user's locale. Under other locales the default Latin family is
// wider and would clip captions such as "b(m)" in their boxes. Held in pixels
// so that the texts fit the boxes at any logical resolution. Header-only, so
// that the benchmark's bare Qt baseline can use the same font.
inline QFont DialogFont()
{
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), font.family()});
    font.setPixelSize(12);
    // Glyphs keep their designed widths, hinted only vertically, as fontconfig
    // has them on Linux; full hinting, the default of some Windows engines,
    // rounds every advance up and would clip captions such as "b(m)".
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

} // namespace ui
