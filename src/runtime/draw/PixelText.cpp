/*
 * Turns pictures and icon masks into hexadecimal text and back, and draws the masks on the current
 * canvas. Pixels take six digits each, row by row from the top. Writing ends in BytesToHex;
 * reading a new picture checks the size, expands repeated digits and then decodes through
 * HexToBytes. BitmapToHexByPixels, HexToBitmap16 and HexToBitmapPixels put red first, while
 * BitmapToHex and HexToBitmap put blue first, so text must be read by a function of the same
 * order.
 */
#include "runtime/draw/PixelText.h"

#include "runtime/messages/MsgB.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/MyBitmap.h"

#include <cmath>
#include <vector>

namespace {

constexpr MessageNumber kPictureMemoryMessage = 2837;
// Larger pictures are refused as too big to process (message 2837) rather than allocated.
constexpr long long kMaxPixels = 50LL * 1000 * 1000;

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

void failPicture(std::string &text)
{
    text.clear();
    LastError = kPictureMemoryMessage;
    ShowLastError();
}

bool sizeAllowed(int width, int height)
{
    // Widened before multiplying, as 50000 by 50000 would overflow a 32-bit int. 10000 by 5000 is
    // just allowed.
    return width > 0 && height > 0 && (long long)width * height <= kMaxPixels;
}

// The pixel bytes a text holds for width x height pixels, or nothing when it is short or ragged.
bool decodePixels(std::string &text, int width, int height, std::vector<unsigned char> &bytes)
{
    const std::size_t count = std::size_t(width) * std::size_t(height) * 3;
    // Three bytes a pixel and two digits a byte: 10 by 10 pixels need 300 bytes or 600 digits, so
    // runs may fill the text up to 616. The limit keeps a huge repeat count from using up memory.
    ExpandHexRuns(text, count * 2 + 16);
    bytes.resize(count);
    return HexToBytes(text, bytes.data(), count);
}

std::unique_ptr<TMyBitmap> blankBitmap(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    image.fill(Qt::white);
    return std::make_unique<TMyBitmap>(image);
}

} // namespace

void BitmapToHexByPixels(const TMyBitmap &bitmap, std::string &text)
{
    text.clear();
    if (bitmap.isNull()) {
        failPicture(text);
        return;
    }
    std::vector<unsigned char> bytes;
    bytes.reserve(std::size_t(bitmap.width()) * bitmap.height() * 3);
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const QRgb p = bitmap.image().pixel(x, y);
            bytes.push_back(uchar(qRed(p)));
            bytes.push_back(uchar(qGreen(p)));
            bytes.push_back(uchar(qBlue(p)));
        }
    }
    BytesToHex(bytes.data(), bytes.size(), text);
}

void BitmapToHex(TMyBitmap &bitmap, std::string &text)
{
    text.clear();
    if (bitmap.isNull()) {
        failPicture(text);
        return;
    }
    // This changes the caller's picture, and it must come first: only then does a scan line begin
    // with width * 3 pixel bytes. The padding after them is left out, so a width of 5 gives 30
    // digits from a 16-byte line.
    bitmap.convertTo24Bits();
    const std::size_t lineBytes = std::size_t(bitmap.width()) * 3;
    text.reserve(lineBytes * 2 * bitmap.height());
    std::string line;
    for (int y = 0; y < bitmap.height(); ++y) {
        BytesToHex(bitmap.image().constScanLine(y), lineBytes, line);
        text += line;
    }
}

namespace {

// Decodes width x height pixels of text into a new picture of `format`; `store` puts the
// decoded bytes in. A short or ragged text leaves the picture white.
template <typename Store>
std::unique_ptr<TMyBitmap> decodeBitmap(int width, int height, std::string &text, QImage::Format format, Store store)
{
    if (!sizeAllowed(width, height)) {
        failPicture(text);
        return nullptr;
    }
    auto bitmap = blankBitmap(width, height, format);
    std::vector<unsigned char> bytes;
    if (decodePixels(text, width, height, bytes))
        store(bitmap->image(), bytes.data());
    return bitmap;
}

} // namespace

std::unique_ptr<TMyBitmap> HexToBitmap16(int width, int height, std::string text)
{
    // RGB555 keeps five bits of each part, so reading the pixels back need not give the same
    // bytes.
    return decodeBitmap(width, height, text, QImage::Format_RGB555, [](QImage &image, const unsigned char *b) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x, b += 3)
                image.setPixel(x, y, qRgb(b[0], b[1], b[2]));
    });
}

std::unique_ptr<TMyBitmap> HexToBitmap(int width, int height, std::string text)
{
    return decodeBitmap(width, height, text, QImage::Format_BGR888, [](QImage &image, const unsigned char *b) {
        const std::size_t lineBytes = std::size_t(image.width()) * 3;
        // Copied line by line because Qt pads scan lines to four bytes while the decoded bytes
        // have no gaps. BGR888 already has the blue, green, red order, so no bytes are swapped.
        for (int y = 0; y < image.height(); ++y)
            std::copy_n(b + y * lineBytes, lineBytes, image.scanLine(y));
    });
}

bool HexToBitmapPixels(const std::string &text, TMyBitmap &bitmap)
{
    if (bitmap.isNull())
        return false;
    QImage &image = bitmap.image();
    std::vector<unsigned char> bytes(std::size_t(image.width()) * image.height() * 3);
    // Runs are not expanded here, so the text must hold six plain digits for each pixel of the
    // existing picture. On failure the old pixels are replaced by white.
    if (!HexToBytes(text, bytes.data(), bytes.size())) {
        image.fill(Qt::white);
        return false;
    }
    const unsigned char *b = bytes.data();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x, b += 3)
            image.setPixel(x, y, qRgb(b[0], b[1], b[2]));
    return true;
}

bool IconMaskBit(const IconMask &mask, int column, int row)
{
    // Column 0 is the highest bit of the row's word and column 31 the lowest. A column outside
    // that range would make the shift undefined.
    return (mask[row] >> (31 - column)) & 1u;
}

void SetIconMaskBit(IconMask &mask, int column, int row, bool set)
{
    const std::uint32_t bit = 1u << (31 - column);
    mask[row] = set ? mask[row] | bit : mask[row] & ~bit;
}

void IconMaskToHex(const IconMask &mask, std::string &text)
{
    text.clear();
    text.reserve(kIconMaskTextLength);
    // A set bit is written as black and a clear one as white.
    for (int row = 0; row < kIconMaskSize; ++row)
        for (int col = 0; col < kIconMaskSize; ++col)
            text += IconMaskBit(mask, col, row) ? "000000" : "FFFFFF";
}

bool HexToIconMask(const std::string &text, IconMask &mask)
{
    // Cleared first, so a text that is too short leaves an empty mask.
    mask.fill(0);
    if (text.size() < kIconMaskTextLength)
        return false;
    const char *g = text.data();
    for (int row = 0; row < kIconMaskSize; ++row) {
        for (int col = 0; col < kIconMaskSize; ++col, g += 6) {
            // Only the first digit of each byte decides, as the icon editor writes it.
            const bool clear = g[0] == 'F' && g[2] == 'F' && g[4] == 'F';
            // "FFFFFF" and "F0F0F0" both leave the bit clear; anything else sets it, including
            // "ffffff", since only a capital F counts.
            SetIconMaskBit(mask, col, row, !clear);
        }
    }
    return true;
}

void DrawIconMask(const SRect &r, std::int16_t zoomLevel, BrushStyle brushStyle, SystemColor background,
                  const IconMask *mask)
{
    if (!mask || !CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    DeviceRect d = UnpackRect(r);
    if (Printing)
        d = ToDevice(d);
    const bool fullSize = zoomLevel == kDefaultZoomLevel;
    if (!fullSize)
        ZoomDeviceRect(d);
    // The size of one mask dot on a zoomed printout, rounded once so that neighbouring dots meet
    // without gaps. A print scale of 4 at zoom 1.5 gives 6, and column 3 starts at 18.
    const int cx = int(std::lrint(PrintScaleX * ZoomFactor)), cy = int(std::lrint(PrintScaleY * ZoomFactor));
    if (brushStyle != BrushStyle::Clear) {
        c.Brush.Style = brushStyle;
        c.Brush.Color = background;
        c.fillRect(QRect(d.Left, d.Top, d.Right - d.Left, d.Bottom - d.Top));
    }
    // Set bits are painted in the pen's colour; the brush colour serves only the background above.
    const SystemColor ink = c.Pen.Color;
    c.Brush.Style = BrushStyle::Solid;
    c.Brush.Color = ink;
    for (int row = 0; row < kIconMaskSize; ++row) {
        for (int col = 0; col < kIconMaskSize; ++col) {
            if (!IconMaskBit(*mask, col, row))
                continue;
            if (!Printing) {
                // Each position is rounded by itself, so below full size several dots can share a
                // pixel: at zoom 0.5, columns 0 and 1 both land on 0.
                const int x = fullSize ? col : int(std::lrint(col * ZoomFactor));
                const int y = fullSize ? row : int(std::lrint(row * ZoomFactor));
                c.setPixel(d.Left + x, d.Top + y, ink);
            } else if (fullSize) {
                c.fillRect(QRect(d.Left + col * PrintScaleX, d.Top + row * PrintScaleY, PrintScaleX, PrintScaleY));
            } else {
                c.fillRect(QRect(d.Left + col * cx, d.Top + row * cy, cx, cy));
            }
        }
    }
    // The brush is left Clear, not put back to what it was before the call.
    c.Brush.Style = BrushStyle::Clear;
}

void BytesToHex(const unsigned char *bytes, std::size_t count, std::string &text)
{
    text.resize(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text[2 * i] = HexDigitChar(bytes[i] >> 4);
        text[2 * i + 1] = HexDigitChar(bytes[i] & 0x0F);
    }
}

bool HexToBytes(const std::string &text, unsigned char *buffer, std::size_t count)
{
    // Longer text is accepted and the rest ignored. All needed digits are checked before the first
    // byte is written, so a failure leaves the buffer untouched.
    if (text.size() / 2 < count)
        return false;
    for (std::size_t i = 0; i < count * 2; ++i)
        if (!isHex(text[i]))
            return false;
    for (std::size_t i = 0; i < count; ++i)
        buffer[i] = (unsigned char)(hexValue(text[2 * i]) * 16 + hexValue(text[2 * i + 1]));
    return true;
}

// Replaces a character and the bracketed number after it by that many copies: "AF[6]0" becomes
// "AFFFFFF0". The number is the total, including the character already there. A malformed run ends
// the work and stays in the text, where HexToBytes refuses it if it lies among the digits it
// needs.
void ExpandHexRuns(std::string &text, std::size_t limit)
{
    for (;;) {
        const std::size_t open = text.find('[');
        if (open == std::string::npos)
            return;
        const std::size_t close = text.find(']');
        if (open == 0 || close == std::string::npos || close < open + 2)
            return;
        std::size_t n = 0;
        for (std::size_t i = open + 1; i < close; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return;
            // Capped after each digit, so a long number cannot overflow.
            n = std::min<std::size_t>(n * 10 + std::size_t(text[i] - '0'), limit);
        }
        // The length of everything outside the run. For "AF[6]0" it is 2, so a limit of 5 cuts the
        // copies from 6 to 3.
        const std::size_t kept = text.size() - (close + 1 - (open - 1));
        if (kept + n > limit)
            n = limit > kept ? limit - kept : 0;
        text.replace(open - 1, close + 1 - (open - 1), n, text[open - 1]);
        if (text.size() >= limit)
            return;
    }
}

SystemColor RGBToColor(int red, int green, int blue)
{
    // The parts are not masked as in MakeSystemColor, so they must be 0 to 255: a red of 256 would
    // count as a green of 1.
    return SystemColor(red) + SystemColor(green) * 256 + SystemColor(blue) * 65536;
}

char HexDigitChar(int value)
{
    // Takes 0 to 15: 10 + 55 is 'A' and 0 + 48 is '0'.
    return char(value > 9 ? value + 55 : value + 48);
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // 'F' (70) gives 15, but 'a' (97) would give 42, so letters must be capitals, as HexDigitChar
    // writes them.
    if (c >= 'A')
        return (unsigned char)c - 55;
    return 0; // not a digit: counts as nothing
}

std::string ByteToHexPair(int value)
{
    // Only the low byte counts: 256 gives "00" and -1 gives "FF".
    const int v = value & 0xFF;
    return {HexDigitChar(v / 16), HexDigitChar(v % 16)};
}

int HexPairValue(const std::string &text)
{
    // A single digit counts as its own value, not as the high half: "A" is 10.
    if (text.size() < 2)
        return text.empty() ? 0 : HexDigitValue(text[0]);
    return 16 * HexDigitValue(text[0]) + HexDigitValue(text[1]);
}

std::string ByteValueText(int number)
{
    // Negative numbers also give "255", not "0".
    if (number < 0 || number > 255)
        return "255";
    return std::to_string(number);
}
