#include "platform/spreadsheettext.h"

#include <QStringDecoder>
#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <limits>

namespace platform {

namespace {

std::optional<QString> Strict(QStringConverter::Encoding encoding, const QByteArray& bytes)
{
    // Stateless: a sequence cut off at the end is an error, not a wait for
    // more bytes.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    // Qt's UTF-16 decoder flags nothing: half a character at the end, or
    // half of a surrogate pair, is found here.
    const bool utf16 = encoding == QStringConverter::Utf16LE || encoding == QStringConverter::Utf16BE;
    if (utf16 && (bytes.size() % 2 != 0 || !QStringView(text).isValidUtf16()))
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QString> SpreadsheetText::fromGb18030(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QString();
#ifdef Q_OS_WIN
    if (bytes.size() > std::numeric_limits<int>::max())
        return std::nullopt;
    const UINT codePage = IsValidCodePage(54936) ? 54936 : 936;
    const int size = int(bytes.size());
    const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.constData(), size, nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    QString text(length, Qt::Uninitialized);
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.constData(), size,
                            reinterpret_cast<wchar_t*>(text.data()), length) != length)
        return std::nullopt;
    return text;
#else
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
#endif
}

SpreadsheetText::Decoded SpreadsheetText::decode(const QByteArray& bytes)
{
    Decoded decoded;
    const auto take = [&decoded](Encoding encoding, const std::optional<QString>& text) {
        decoded.encoding = encoding;
        decoded.valid = text.has_value();
        decoded.text = text.value_or(QString());
        return decoded;
    };
    // The decoders skip the byte-order mark.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return take(Encoding::Utf8, Strict(QStringConverter::Utf8, bytes));
    if (bytes.startsWith("\xFF\xFE"))
        return take(Encoding::Utf16LE, Strict(QStringConverter::Utf16LE, bytes));
    if (bytes.startsWith("\xFE\xFF"))
        return take(Encoding::Utf16BE, Strict(QStringConverter::Utf16BE, bytes));
    if (std::optional<QString> utf8 = Strict(QStringConverter::Utf8, bytes))
        return take(Encoding::Utf8, utf8);
    return take(Encoding::Gb18030, fromGb18030(bytes));
}

} // namespace platform
