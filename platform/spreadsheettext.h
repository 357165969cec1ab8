#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// The text of a file that a spreadsheet saved, in the encodings that Excel
// and WPS write on a Chinese system:
//  - UTF-8, with or without a byte-order mark ("CSV UTF-8");
//  - UTF-16LE with its byte-order mark (Excel's "Unicode text");
//  - GBK, the code page 936 of Chinese Windows ("CSV" from Excel there), read
//    as GB18030, of which it is a part.
// A byte-order mark decides; without one, text that is valid UTF-8 is UTF-8
// (GBK text of Chinese characters hardly ever is), any other GB18030.
//
// GB18030 is decoded by the system: MultiByteToWideChar with code page 54936
// (or 936 where the system lacks it) on Windows, whose Qt is built without
// ICU and so without a GB18030 decoder; Qt's QStringDecoder by name, from
// ICU, elsewhere. UTF-8 and UTF-16 are Qt's own everywhere.
class SpreadsheetText
{
public:
    enum class Encoding { Utf8, Utf16LE, Utf16BE, Gb18030 };

    struct Decoded
    {
        QString text;
        Encoding encoding = Encoding::Utf8;
        bool valid = true; // false when the bytes are no text in that encoding
    };

    static Decoded decode(const QByteArray& bytes);

    // GB18030 bytes as text; none when they are not GB18030.
    static std::optional<QString> fromGb18030(const QByteArray& bytes);
};

} // namespace platform
