#pragma once

#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The text forms of a help document file: hexadecimal digits for Unicode texts and bytes, the pixel
// strings of pictures and their run packing. Every decoder checks its input: a short or malformed
// text is refused, never read past its end, and no count in a text makes it allocate more than the
// caller's limit.
namespace tbnl {

// The largest picture a pixel string may describe (width x height); a larger one is refused before
// anything is allocated for it.
constexpr std::int64_t kMaxPicturePixels = 25'000'000;

// "0" to "9", "A" to "F" for 0 to 15.
char HexDigit(int value);
// 0 to 15 for "0" to "9", "A" to "F" (and "a" to "f"); -1 for any other character.
int HexDigitValue(char c);

// Two digits a byte, high half first.
std::string HexEncode(const unsigned char *bytes, std::size_t count);
// `count` bytes from the first 2 x count digits; false (and nothing written) when the text is
// shorter or holds a character that is no hex digit.
bool HexDecode(std::string_view text, std::size_t count, unsigned char *bytes);

// Each UTF-16 code unit as four digits, low byte first: "A" is "4100". Empty gives empty.
std::string WideToHex(const QString &text);
// The reverse; digits past the last whole code unit are ignored. False when the text holds a
// character that is no hex digit (`text` is then left empty).
bool HexToWide(std::string_view hex, QString &text);

// The value of a decimal text (an optional sign, digits), 0 when it is empty, not a number or
// outside the 32-bit range.
std::int32_t StrToIntOrZero(std::string_view text);
std::int32_t StrToIntOrZero(const QString &text);

// Replaces each run of five or more equal characters by the character, "[", the run's length and
// "]". Linear in the text's length.
void PackRuns(std::string &text);

// Why a packed or pixel string was refused.
enum class PixelStringFault {
    None,
    RunWithoutEnd,   // "[" without a "]" after it
    RunWithoutCount, // "[]", or something other than digits between the brackets
    RunWithoutChar,  // "[" at the start: no character to repeat
    StrayRunEnd,     // "]" with no "[" before it
    TooLong,         // the expanded text would pass the caller's limit
    BadSize,         // width or height below 1, or a picture beyond kMaxPicturePixels
    TooShort,        // fewer than six digits for every pixel
    NotHex,          // a character in the pixels that is no hex digit
    NoMemory,        // the picture could not be allocated
};
QString PixelStringFaultText(PixelStringFault fault);

// Expands every c[n] to n copies of c, left to right in one pass (a run after a run repeats the last
// character the first one produced). On a malformed run, or when the result would hold more than
// `limit` characters, the text is left as it was and the fault is returned.
PixelStringFault ExpandRuns(std::string &text, std::size_t limit);

// r + 256 g + 65536 b, the system's colour value.
constexpr std::uint32_t PixelColor(int r, int g, int b)
{
    return static_cast<std::uint32_t>(r & 0xFF) | static_cast<std::uint32_t>(g & 0xFF) << 8
           | static_cast<std::uint32_t>(b & 0xFF) << 16;
}

// The picture's pixels, rows from the top and each from the left, as red, green and blue digit
// pairs, packed. A null picture gives an empty text.
std::string BitmapToPixelString(const QImage &picture);

// Decodes a pixel string of a width x height picture. The width and height are checked first, the
// runs are expanded within the size the picture needs, and the expanded text must hold six digits
// for every pixel. On success the caller's text is replaced by its expanded form (a decoded picture
// is kept and written unpacked) and the picture is returned; on failure the text is kept as it was,
// the picture is null and `fault` says why.
QImage PixelStringToBitmap(int width, int height, std::string &pixelString, PixelStringFault *fault = nullptr);

} // namespace tbnl
