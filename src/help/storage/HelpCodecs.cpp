#include "help/storage/HelpCodecs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <charconv>
#include <limits>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tbnl {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// Digit values by byte, -1 for a byte that is no hex digit: the pixel loops look each up once.
const std::array<signed char, 256> &digitTable()
{
    static const std::array<signed char, 256> table = [] {
        std::array<signed char, 256> t{};
        t.fill(-1);
        for (int c = '0'; c <= '9'; ++c)
            t[static_cast<std::size_t>(c)] = static_cast<signed char>(c - '0');
        for (int c = 'A'; c <= 'F'; ++c)
            t[static_cast<std::size_t>(c)] = static_cast<signed char>(c - 'A' + 10);
        for (int c = 'a'; c <= 'f'; ++c)
            t[static_cast<std::size_t>(c)] = static_cast<signed char>(c - 'a' + 10);
        return t;
    }();
    return table;
}

inline int digitOf(char c)
{
    return digitTable()[static_cast<unsigned char>(c)];
}

// The byte that two digits stand for, by the pair of characters (the first in the low byte of the
// index), -1 for a pair that is not two hex digits: decoding a large document's texts and pictures
// looks up each pair once instead of each digit, and checks them all with one test at the end.
const std::array<std::int16_t, 65536> &pairTable()
{
    static const std::array<std::int16_t, 65536> table = [] {
        std::array<std::int16_t, 65536> t{};
        for (unsigned i = 0; i < 65536; ++i) {
            const int high = digitOf(static_cast<char>(i & 0xFF)), low = digitOf(static_cast<char>(i >> 8));
            t[i] = static_cast<std::int16_t>(high < 0 || low < 0 ? -1 : high * 16 + low);
        }
        return t;
    }();
    return table;
}

// The byte of the two digits at `d`, or a value below 0.
inline int pairAt(const std::array<std::int16_t, 65536> &pairs, const char *d)
{
    return pairs[static_cast<unsigned char>(d[0]) | static_cast<unsigned>(static_cast<unsigned char>(d[1])) << 8];
}

// `count` bytes from the first 2 x count digits into `out`; false when any of them is no hex digit
// (`out` is then written in part). The texts and pictures of a large document are tens of megabytes
// of digits, so sixteen digits are taken at a time where the processor can (SSE2, which every
// x86-64 processor has): a digit's value is its low four bits, plus 9 for a letter.
bool decodeHexPairs(const char *hex, std::size_t count, unsigned char *out)
{
    std::size_t i = 0;
    bool valid = true;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i beforeDigits = _mm_set1_epi8('0' - 1), afterDigits = _mm_set1_epi8('9' + 1);
    const __m128i beforeLetters = _mm_set1_epi8('a' - 1), afterLetters = _mm_set1_epi8('f' + 1);
    const __m128i smallLetters = _mm_set1_epi8(0x20), lowBits = _mm_set1_epi8(0x0F), nine = _mm_set1_epi8(9);
    const __m128i lowByte = _mm_set1_epi16(0x00FF);
    __m128i wrong = zero;
    for (; i + 8 <= count; i += 8) {
        const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i *>(hex + 2 * i));
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(text, beforeDigits), _mm_cmplt_epi8(text, afterDigits));
        const __m128i small = _mm_or_si128(text, smallLetters);
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(small, beforeLetters), _mm_cmplt_epi8(small, afterLetters));
        wrong = _mm_or_si128(wrong, _mm_cmpeq_epi8(_mm_or_si128(digit, letter), zero));
        const __m128i value = _mm_add_epi8(_mm_and_si128(text, lowBits), _mm_and_si128(letter, nine));
        // Each 16-bit lane holds a pair, its first digit in the low byte: first x 16 + second.
        const __m128i bytes = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(value, lowByte), 4), _mm_srli_epi16(value, 8));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(bytes, bytes));
    }
    valid = _mm_movemask_epi8(wrong) == 0;
#endif
    const auto &pairs = pairTable();
    int checked = 0;
    for (; i < count; ++i) {
        const int byte = pairAt(pairs, hex + 2 * i);
        checked |= byte;
        out[i] = static_cast<unsigned char>(byte);
    }
    return valid && checked >= 0;
}

// The first "[" or "]" from `from` on, npos when none. The runs of a packed text lie a few
// characters apart, or far apart in a picture with few of them: the next characters are looked at
// one by one, the rest through memchr (which for the "]" looks only before the first "["). (A
// search through find_first_of, which asks memchr about each character in turn, was once the
// slowest part of opening a document with pictures.)
std::size_t findRunMark(std::string_view text, std::size_t from)
{
    const char *data = text.data();
    const std::size_t near = std::min(text.size(), from + 32);
    for (std::size_t i = from; i < near; ++i)
        if (data[i] == '[' || data[i] == ']')
            return i;
    if (near >= text.size())
        return std::string_view::npos;
    const char *const start = data + near;
    const std::size_t rest = text.size() - near;
    const auto *open = static_cast<const char *>(std::memchr(start, '[', rest));
    const std::size_t before = open ? static_cast<std::size_t>(open - start) : rest;
    const auto *close = static_cast<const char *>(std::memchr(start, ']', before));
    if (close)
        return near + static_cast<std::size_t>(close - start);
    return open ? near + before : std::string_view::npos;
}

// Whether the text holds a "[" or a "]": the run marks of a packed text.
bool hasRunMark(std::string_view text)
{
    return findRunMark(text, 0) != std::string_view::npos;
}

// The first `height` rows of `width` pixels of the digits into the picture; false at a character
// that is no hex digit (the picture is then partly written).
bool decodePixels(const char *d, int width, int height, QImage &picture)
{
    const std::size_t rowBytes = std::size_t(width) * 3;
    for (int y = 0; y < height; ++y, d += 2 * rowBytes) {
        // A row's red, green and blue bytes are decoded into the start of its own line, then spread
        // to pixels from the right, so that no byte is overwritten before it is read.
        uchar *line = picture.scanLine(y);
        if (!decodeHexPairs(d, rowBytes, line))
            return false;
        auto *pixels = reinterpret_cast<QRgb *>(line);
        for (int x = width - 1; x >= 0; --x) {
            const uchar *rgb = line + 3 * std::size_t(x);
            pixels[x] = qRgb(rgb[0], rgb[1], rgb[2]);
        }
    }
    return true;
}

inline void appendByte(std::string &out, unsigned value)
{
    out.push_back(kDigits[(value >> 4) & 0xF]);
    out.push_back(kDigits[value & 0xF]);
}

} // namespace

char HexDigit(int value)
{
    return kDigits[value & 0xF];
}

int HexDigitValue(char c)
{
    return digitOf(c);
}

std::string HexEncode(const unsigned char *bytes, std::size_t count)
{
    std::string out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i)
        appendByte(out, bytes[i]);
    return out;
}

bool HexDecode(std::string_view text, std::size_t count, unsigned char *bytes)
{
    if (text.size() / 2 < count)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        const int high = digitOf(text[2 * i]), low = digitOf(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return true;
}

std::string WideToHex(const QString &text)
{
    std::string out(static_cast<std::size_t>(text.size()) * 4, '0');
    char *d = out.data();
    for (const QChar ch : text) {
        const unsigned unit = ch.unicode();
        d[0] = kDigits[(unit >> 4) & 0xF];
        d[1] = kDigits[unit & 0xF];
        d[2] = kDigits[(unit >> 12) & 0xF];
        d[3] = kDigits[(unit >> 8) & 0xF];
        d += 4;
    }
    return out;
}

bool HexToWide(std::string_view hex, QString &text)
{
    text.clear();
    const std::size_t units = hex.size() / 4;
    QString out(static_cast<qsizetype>(units), Qt::Uninitialized);
    QChar *data = out.data();
    if constexpr (std::endian::native == std::endian::little) {
        // The bytes, low byte first, are the code units as they lie in memory.
        if (!decodeHexPairs(hex.data(), 2 * units, reinterpret_cast<unsigned char *>(data)))
            return false;
    } else {
        const auto &pairs = pairTable();
        int checked = 0;
        for (std::size_t i = 0; i < units; ++i) {
            const char *d = hex.data() + 4 * i;
            const int low = pairAt(pairs, d), high = pairAt(pairs, d + 2);
            checked |= low | high;
            data[i] = QChar(static_cast<char16_t>(low + 256 * high));
        }
        if (checked < 0)
            return false;
    }
    // Digits past the last whole code unit must still be digits: the text is hex or it is not.
    for (std::size_t i = units * 4; i < hex.size(); ++i)
        if (digitOf(hex[i]) < 0)
            return false;
    text = std::move(out);
    return true;
}

std::int32_t StrToIntOrZero(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty() ? value : 0;
}

std::int32_t StrToIntOrZero(const QString &text)
{
    return StrToIntOrZero(std::string_view(text.toLatin1().toStdString()));
}

void PackRuns(std::string &text)
{
    const std::size_t length = text.size();
    std::size_t p = 0;
    // Most pixel strings pack well; the copy is made only once a run is found.
    while (p + 4 < length) {
        std::size_t q = p + 1;
        while (q < length && text[q] == text[p])
            ++q;
        if (q - p > 4)
            break;
        p = q;
    }
    if (p + 4 >= length)
        return;
    std::string out;
    out.reserve(length / 2);
    // Text between packed runs is copied in one piece when the next run is found.
    std::size_t copied = 0;
    char number[24];
    const char *data = text.data();
    while (p < length) {
        std::size_t q = p + 1;
        while (q < length && data[q] == data[p])
            ++q;
        if (q - p > 4) {
            out.append(data + copied, p - copied);
            out.push_back(data[p]);
            out.push_back('[');
            const auto result = std::to_chars(number, number + sizeof number, q - p);
            out.append(number, result.ptr);
            out.push_back(']');
            copied = q;
        }
        p = q;
    }
    out.append(data + copied, length - copied);
    text = std::move(out);
}

namespace {

// Expands `text` into `out` (emptied first); `out` is left unspecified on a fault.
PixelStringFault expandInto(std::string_view text, std::string &out, std::size_t limit)
{
    out.clear();
    out.reserve(std::min(limit, text.size() * 2));
    std::size_t from = 0;
    std::size_t open = findRunMark(text, 0);
    while (open != std::string_view::npos) {
        if (text[open] == ']')
            return PixelStringFault::StrayRunEnd;
        if (out.size() + (open - from) > limit)
            return PixelStringFault::TooLong;
        out.append(text, from, open - from);
        if (out.empty())
            return PixelStringFault::RunWithoutChar;
        const std::size_t close = text.find(']', open + 1);
        if (close == std::string_view::npos)
            return PixelStringFault::RunWithoutEnd;
        if (close == open + 1)
            return PixelStringFault::RunWithoutCount;
        std::size_t count = 0;
        for (std::size_t i = open + 1; i < close; ++i) {
            const char c = text[i];
            if (c < '0' || c > '9')
                return PixelStringFault::RunWithoutCount;
            count = count * 10 + static_cast<std::size_t>(c - '0');
            if (count > limit)
                return PixelStringFault::TooLong;
        }
        // The run's character was copied with the text before it; it stands for all `count`.
        const char c = out.back();
        out.pop_back();
        if (out.size() + count > limit)
            return PixelStringFault::TooLong;
        out.append(count, c);
        from = close + 1;
        open = findRunMark(text, from);
    }
    if (out.size() + (text.size() - from) > limit)
        return PixelStringFault::TooLong;
    out.append(text, from, std::string_view::npos);
    return PixelStringFault::None;
}

} // namespace

PixelStringFault ExpandRuns(std::string &text, std::size_t limit)
{
    if (!hasRunMark(text))
        return text.size() > limit ? PixelStringFault::TooLong : PixelStringFault::None;
    std::string out;
    const PixelStringFault fault = expandInto(text, out, limit);
    if (fault == PixelStringFault::None)
        text = std::move(out);
    return fault;
}

QString PixelStringFaultText(PixelStringFault fault)
{
    switch (fault) {
    case PixelStringFault::None:
        return {};
    case PixelStringFault::RunWithoutEnd:
        return QStringLiteral("a run of its pixels has no closing \"]\"");
    case PixelStringFault::RunWithoutCount:
        return QStringLiteral("a run of its pixels has no number");
    case PixelStringFault::RunWithoutChar:
        return QStringLiteral("its pixels begin with a run");
    case PixelStringFault::StrayRunEnd:
        return QStringLiteral("its pixels hold a \"]\" without a \"[\"");
    case PixelStringFault::TooLong:
        return QStringLiteral("its pixels hold more than its size needs");
    case PixelStringFault::BadSize:
        return QStringLiteral("its width or height is not a picture size");
    case PixelStringFault::TooShort:
        return QStringLiteral("its pixels are fewer than its size needs");
    case PixelStringFault::NotHex:
        return QStringLiteral("its pixels hold a character that is no hexadecimal digit");
    case PixelStringFault::NoMemory:
        return QStringLiteral("there is not enough memory for it");
    }
    return {};
}

std::string BitmapToPixelString(const QImage &picture)
{
    if (picture.isNull())
        return {};
    const QImage rgb = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                           ? picture
                           : picture.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width(), height = rgb.height();
    std::string text;
    text.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 6);
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            appendByte(text, static_cast<unsigned>(qRed(line[x])));
            appendByte(text, static_cast<unsigned>(qGreen(line[x])));
            appendByte(text, static_cast<unsigned>(qBlue(line[x])));
        }
    }
    PackRuns(text);
    return text;
}

QImage PixelStringToBitmap(int width, int height, std::string &pixelString, PixelStringFault *fault)
{
    PixelStringFault local = PixelStringFault::None;
    PixelStringFault &why = fault ? *fault : local;
    why = PixelStringFault::None;
    if (width < 1 || height < 1 || static_cast<std::int64_t>(width) * height > kMaxPicturePixels) {
        why = PixelStringFault::BadSize;
        return {};
    }
    const std::size_t needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 6;
    // Most pictures are kept unpacked (every picture decoded while reading is), so the digits are
    // first decoded where they lie, in one pass: that is the answer when they are all digits and no
    // run mark follows them. Anything else is decided below, as it always was.
    if (pixelString.size() >= needed) {
        QImage picture(width, height, QImage::Format_RGB32);
        if (!picture.isNull() && decodePixels(pixelString.data(), width, height, picture)
            && !hasRunMark(std::string_view(pixelString).substr(needed)))
            return picture;
    }
    // A string without runs is decoded where it lies; a packed one is expanded into a new string.
    // An unpacked text may run longer than the picture needs (its tail is not read); runs may not
    // make it longer still.
    const bool packed = hasRunMark(pixelString);
    std::string expanded;
    if (packed) {
        try {
            why = expandInto(pixelString, expanded, std::max(needed, pixelString.size()));
        } catch (const std::bad_alloc &) {
            why = PixelStringFault::NoMemory;
        }
        if (why != PixelStringFault::None)
            return {};
    }
    const std::string &digits = packed ? expanded : pixelString;
    if (digits.size() < needed) {
        why = PixelStringFault::TooShort;
        return {};
    }
    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull()) {
        why = PixelStringFault::NoMemory;
        return {};
    }
    if (!decodePixels(digits.data(), width, height, picture)) {
        why = PixelStringFault::NotHex;
        return {};
    }
    if (packed)
        pixelString = std::move(expanded);
    return picture;
}

} // namespace tbnl
