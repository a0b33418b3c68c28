#include "platform/Metafile.h"

#include <QtEndian>

#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

namespace {

constexpr std::uint32_t kSrcCopy = 0x00CC0020;
constexpr int kInfoHeaderSize = 40;

// Little-endian record builder.
class Bytes {
public:
    void u8(std::uint8_t v) { m_data.append(char(v)); }
    void u16(std::uint16_t v)
    {
        u8(std::uint8_t(v));
        u8(std::uint8_t(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        u16(std::uint16_t(v));
        u16(std::uint16_t(v >> 16));
    }
    void i16(std::int16_t v) { u16(std::uint16_t(v)); }
    void i32(std::int32_t v) { u32(std::uint32_t(v)); }
    void append(const QByteArray &b) { m_data.append(b); }
    qsizetype size() const { return m_data.size(); }
    void patch32(qsizetype at, std::uint32_t v) { qToLittleEndian(v, m_data.data() + at); }
    QByteArray &data() { return m_data; }

private:
    QByteArray m_data;
};

qsizetype rowBytes(int width)
{
    return (qsizetype(width) * 3 + 3) & ~qsizetype(3);
}

// BITMAPINFOHEADER and the bottom-up 24-bit rows after it.
QByteArray deviceIndependentBitmap(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const qsizetype stride = rowBytes(rgb.width());
    const int dpm = int(std::lround(metafileDotsPerInch(image) / 0.0254));
    Bytes b;
    b.u32(kInfoHeaderSize);
    b.i32(rgb.width());
    b.i32(rgb.height()); // positive: the last row comes first
    b.u16(1);
    b.u16(24);
    b.u32(0); // BI_RGB
    b.u32(std::uint32_t(stride * rgb.height()));
    b.i32(dpm);
    b.i32(dpm);
    b.u32(0);
    b.u32(0);
    QByteArray bits(stride * rgb.height(), '\0');
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        char *out = bits.data() + stride * (rgb.height() - 1 - y);
        for (int x = 0; x < rgb.width(); ++x) {
            *out++ = char(qBlue(line[x]));
            *out++ = char(qGreen(line[x]));
            *out++ = char(qRed(line[x]));
        }
    }
    b.append(bits);
    return b.data();
}

bool fitsInFile(const QImage &image, qsizetype limit)
{
    return !image.isNull() && rowBytes(image.width()) * image.height() < limit;
}

} // namespace

int metafileDotsPerInch(const QImage &image)
{
    const int dpi = int(std::lround(image.dotsPerMeterX() * 0.0254));
    return dpi > 0 ? dpi : 96;
}

QByteArray encodeEnhancedMetafile(const QImage &image)
{
    if (!fitsInFile(image, std::numeric_limits<std::int32_t>::max() / 2))
        return {};
    const int w = image.width();
    const int h = image.height();
    const int dpi = metafileDotsPerInch(image);
    const QByteArray dib = deviceIndependentBitmap(image);
    Bytes b;

    // EMR_HEADER
    constexpr std::uint32_t kHeaderSize = 88;
    b.u32(1);
    b.u32(kHeaderSize);
    for (std::int32_t v : {0, 0, w - 1, h - 1}) // bounds, inclusive device pixels
        b.i32(v);
    const std::int32_t frameW = std::int32_t(std::lround(w * 2540.0 / dpi)); // 0.01 mm
    const std::int32_t frameH = std::int32_t(std::lround(h * 2540.0 / dpi));
    for (std::int32_t v : {0, 0, frameW - 1, frameH - 1})
        b.i32(v);
    b.u32(0x464D4520); // " EMF"
    b.u32(0x00010000);
    const qsizetype totalAt = b.size();
    b.u32(0); // file size, patched below
    b.u32(3); // header, picture, end
    b.u16(1); // handle table: only the reserved entry
    b.u16(0);
    b.u32(0); // no description
    b.u32(0);
    b.u32(0); // no palette
    b.i32(w); // reference device: the picture itself at its resolution
    b.i32(h);
    b.i32(std::max(1, int(std::lround(frameW / 100.0))));
    b.i32(std::max(1, int(std::lround(frameH / 100.0))));

    // EMR_STRETCHDIBITS
    constexpr std::uint32_t kFixed = 80;
    b.u32(81);
    b.u32(std::uint32_t(kFixed + dib.size()));
    for (std::int32_t v : {0, 0, w - 1, h - 1})
        b.i32(v);
    for (std::int32_t v : {0, 0, 0, 0, w, h}) // destination x, y; source x, y, cx, cy
        b.i32(v);
    b.u32(kFixed);
    b.u32(kInfoHeaderSize);
    b.u32(kFixed + kInfoHeaderSize);
    b.u32(std::uint32_t(dib.size() - kInfoHeaderSize));
    b.u32(0); // DIB_RGB_COLORS
    b.u32(kSrcCopy);
    b.i32(w);
    b.i32(h);
    b.append(dib);

    // EMR_EOF
    b.u32(14);
    b.u32(20);
    b.u32(0);
    b.u32(16);
    b.u32(20);

    b.patch32(totalAt, std::uint32_t(b.size()));
    return b.data();
}

QByteArray encodeStandardMetafile(const QImage &image)
{
    // Coordinates of the standard form are 16-bit.
    if (image.isNull() || image.width() > 0x7FFF || image.height() > 0x7FFF
        || !fitsInFile(image, std::numeric_limits<std::int32_t>::max() / 2))
        return {};
    const std::int16_t w = std::int16_t(image.width());
    const std::int16_t h = std::int16_t(image.height());
    const QByteArray dib = deviceIndependentBitmap(image);
    Bytes b;

    // Placeable header: key, handle, bounds, units per inch, reserved, checksum of the words before.
    const std::uint16_t words[10] = {
        0xCDD7, 0x9AC6, 0, 0, 0, std::uint16_t(w), std::uint16_t(h), std::uint16_t(metafileDotsPerInch(image)), 0, 0};
    std::uint16_t checksum = 0;
    for (std::uint16_t word : words) {
        b.u16(word);
        checksum ^= word;
    }
    b.u16(checksum);
    const qsizetype start = b.size();

    // META_HEADER
    b.u16(1);      // in memory
    b.u16(9);      // header words
    b.u16(0x0300); // version
    const qsizetype sizeAt = b.size();
    b.u32(0); // file size in words, patched below
    b.u16(0); // objects
    const qsizetype maxAt = b.size();
    b.u32(0); // largest record in words, patched below
    b.u16(0);

    auto record = [&](std::uint16_t function, std::initializer_list<std::int16_t> params) {
        b.u32(std::uint32_t(3 + params.size()));
        b.u16(function);
        for (std::int16_t p : params)
            b.i16(p);
    };
    record(0x020B, {0, 0}); // SETWINDOWORG y, x
    record(0x020C, {h, w}); // SETWINDOWEXT cy, cx

    // META_STRETCHDIB: parameters in reverse order, then the bitmap.
    const std::uint32_t stretchWords = std::uint32_t((28 + dib.size()) / 2);
    b.u32(stretchWords);
    b.u16(0x0F43);
    b.u32(kSrcCopy);
    b.u16(0); // DIB_RGB_COLORS
    for (std::int16_t v : {h, w, std::int16_t(0), std::int16_t(0), h, w, std::int16_t(0), std::int16_t(0)})
        b.i16(v); // source h, w, y, x; destination h, w, y, x
    b.append(dib);

    record(0x0000, {}); // META_EOF

    b.patch32(sizeAt, std::uint32_t((b.size() - start) / 2));
    b.patch32(maxAt, stretchWords);
    return b.data();
}

} // namespace platform
