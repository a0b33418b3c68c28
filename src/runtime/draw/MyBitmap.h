#pragma once

#include "runtime/records/QvTypes.h"
#include "runtime/draw/Canvas.h"

#include <QImage>

#include <memory>
#include <stdexcept>
#include <string>

// Pictures inside diagram documents (picture objects, title block logos, user icons, widget and
// chart pictures), held in memory as an image with an optional transparent colour, and drawn on
// the screen or the printer through the drawing state.

class ETweenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TMyBitmap {
public:
    TMyBitmap() = default;
    explicit TMyBitmap(const QImage &image) : m_image(image) {}

    QImage &image() { return m_image; }
    const QImage &image() const { return m_image; }
    bool isNull() const { return m_image.isNull(); }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    // 1, 8, 16, 24 or 32.
    int bitsPerPixel() const;
    // Converts the pixels to 24 bits (blue, green, red bytes in each scan line).
    void convertTo24Bits();

    bool Transparent = false;
    SystemColor TransparentColor = 0xFFFFFF;

    // r is in device pixels before print conversion (already zoomed by the caller).
    void MyDraw(Canvas &canvas, const SRect &r) const;
    // Raises ETweenError unless both are 24-bit pictures of one size.
    std::unique_ptr<TMyBitmap> Tween(int weight1, const TMyBitmap &other, int weight2) const;
    // None (with message 2837 shown) when the copy cannot be made.
    std::unique_ptr<TMyBitmap> ToMonochrome() const;
    // The picture in bitmap-file form; an empty block and 0 for a missing picture.
    void SaveToBlock(std::string &block, std::int32_t &length) const;
    // The RGB-by-pixels text; empty for a missing picture.
    void GetPixelString(std::string &text) const;

    // The picture with its transparent colour (when on) made see-through.
    QImage withTransparency() const;

private:
    QImage m_image;
};

std::unique_ptr<TMyBitmap> CreateSizedBitmap(int width, int height);
void PrintBitmapScaled(Canvas &canvas, const SRect &r, const TMyBitmap &bitmap);
void PrintBitmapTransparent(Canvas &canvas, const SRect &r, const TMyBitmap &bitmap);
// The variable becomes none for a missing or empty block and for data that is not a picture.
void LoadBitmapFromBlock(const std::string &block, std::int32_t length, std::unique_ptr<TMyBitmap> &bitmap);
// Stores the resolution (pixels per metre, low 16 bits, as the bitmap file header holds it).
void SetBitmapResolution(TMyBitmap &bitmap, int dotsPerInch);
