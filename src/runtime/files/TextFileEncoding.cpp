#include "runtime/files/TextFileEncoding.h"

#include "platform/CharacterReferences.h"
#include "platform/CodePage.h"

#include <QStringDecoder>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t FirstNonUtf8Byte(std::string_view bytes)
{
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    auto continuation = [&](std::size_t k) { return k < n && (at(k) & 0xC0) == 0x80; };
    while (i < n) {
        const unsigned char c = at(i);
        if (c < 0x80) {
            ++i;
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (!continuation(i + 1))
                return i;
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            if (!continuation(i + 1) || !continuation(i + 2))
                return i;
            const unsigned char d = at(i + 1);
            if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d >= 0xA0))
                return i;
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            if (!continuation(i + 1) || !continuation(i + 2) || !continuation(i + 3))
                return i;
            const unsigned char d = at(i + 1);
            if ((c == 0xF0 && d < 0x90) || (c == 0xF4 && d >= 0x90))
                return i;
            i += 4;
        } else {
            return i;
        }
    }
    return std::string_view::npos;
}

namespace {

bool isValidUtf8(std::string_view bytes)
{
    return FirstNonUtf8Byte(bytes) == std::string_view::npos;
}

} // namespace

TextFileEncoding DetectTextFileEncoding(std::string_view bytes)
{
    // A mark before bytes that are not UTF-8 is taken for Windows-1252 text like any other: read
    // as UTF-8 those bytes would be lost.
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        return isValidUtf8(bytes.substr(kByteOrderMark.size())) ? TextFileEncoding{true, true} : TextFileEncoding{};
    bool ascii = true;
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (!ascii && isValidUtf8(bytes))
        return {true, false};
    return {false, false};
}

QString DecodeTextFile(std::string_view bytes, const TextFileEncoding &encoding)
{
    if (!encoding.utf8)
        return platform::fromCp1252Plain(bytes);
    if (encoding.byteOrderMark && bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        bytes.remove_prefix(kByteOrderMark.size());
    // The file's own mark is gone; a second one is a character of the text (U+FEFF), which
    // fromUtf8 would drop, so the text would not come back as it was.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

bool EncodeTextFile(const QString &text, const TextFileEncoding &encoding, std::string &bytes, QString &unheld)
{
    bytes.clear();
    unheld.clear();
    if (encoding.utf8) {
        // A lone surrogate cannot be written as UTF-8 either.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                ++i;
                continue;
            }
            if (c.isSurrogate()) {
                unheld = c;
                return false;
            }
        }
        if (encoding.byteOrderMark)
            bytes = kByteOrderMark;
        bytes += text.toStdString();
        return true;
    }
    bytes.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t ch = text.at(i).unicode();
        qsizetype width = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ch = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            width = 2;
        }
        // '?' itself is held; any other character that comes back as the fallback is not.
        const unsigned char byte = platform::unicodeToCp1252(ch, 0);
        if (byte == 0 && ch != 0) {
            unheld = text.mid(i, width);
            bytes.clear();
            return false;
        }
        bytes += char(byte);
    }
    return true;
}
