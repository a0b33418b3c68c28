#include "runtime/draw/MyBitmap.h"

#include "runtime/messages/MsgB.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Palette.h"
#include "runtime/draw/PixelText.h"

#include <QBuffer>
#include <QPainter>

#include <cmath>

namespace {

constexpr MessageNumber kPictureMemoryMessage = 2837;
// A work picture for printing larger than this is not made; the plain stretch is used instead.
constexpr long long kMaxWorkPixels = 64LL * 1024 * 1024;

QRect deviceBox(const DeviceRect &d)
{
    return QRect(d.Left, d.Top, d.Right - d.Left, d.Bottom - d.Top);
}

void showPictureMemoryError()
{
    LastError = kPictureMemoryMessage;
    ShowLastError();
}

} // namespace

int TMyBitmap::bitsPerPixel() const
{
    switch (m_image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 1;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
        return 8;
    case QImage::Format_RGB555:
    case QImage::Format_RGB16:
        return 16;
    case QImage::Format_BGR888:
    case QImage::Format_RGB888:
        return 24;
    default:
        return 32;
    }
}

void TMyBitmap::convertTo24Bits()
{
    if (!m_image.isNull() && m_image.format() != QImage::Format_BGR888)
        m_image = m_image.convertToFormat(QImage::Format_BGR888);
}

QImage TMyBitmap::withTransparency() const
{
    if (!Transparent || m_image.isNull())
        return m_image;
    QImage out = m_image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = toQColor(TransparentColor).rgb() & 0xFFFFFF;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
    }
    return out;
}

void TMyBitmap::MyDraw(Canvas &canvas, const SRect &r) const
{
    canvas.Brush.Color = 0xFFFFFF;
    if (m_image.isNull())
        return;
    if (!Printing) {
        canvas.drawImage(deviceBox(UnpackRect(r)), withTransparency());
        return;
    }
    if (PrinterPrinting || Transparent)
        PrintBitmapTransparent(canvas, r, *this);
    else
        PrintBitmapScaled(canvas, r, *this);
}

std::unique_ptr<TMyBitmap> TMyBitmap::Tween(int weight1, const TMyBitmap &other, int weight2) const
{
    if (bitsPerPixel() != 24 || other.bitsPerPixel() != 24)
        throw ETweenError("Tween:  PixelFormats must be pf24fit");
    if (width() != other.width() || height() != other.height())
        throw ETweenError("Tween:  Bitmap dimensions are not the same");
    QImage out(m_image.size(), QImage::Format_BGR888);
    out.fill(0);
    const std::uint32_t w1 = std::uint32_t(weight1), w2 = std::uint32_t(weight2), sum = w1 + w2;
    if (sum != 0) {
        const int bytes = width() * 3;
        for (int y = 0; y < height(); ++y) {
            const uchar *a = m_image.constScanLine(y), *b = other.m_image.constScanLine(y);
            uchar *o = out.scanLine(y);
            for (int i = 0; i < bytes; ++i)
                o[i] = uchar((a[i] * w1 + b[i] * w2) / sum);
        }
    }
    return std::make_unique<TMyBitmap>(out);
}

std::unique_ptr<TMyBitmap> TMyBitmap::ToMonochrome() const
{
    QImage mono;
    if (!m_image.isNull())
        mono = m_image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    if (mono.isNull()) {
        showPictureMemoryError();
        return nullptr;
    }
    return std::make_unique<TMyBitmap>(mono);
}

void TMyBitmap::SaveToBlock(std::string &block, std::int32_t &length) const
{
    block.clear();
    length = 0;
    if (m_image.isNull())
        return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!m_image.save(&buffer, "BMP"))
        return;
    block.assign(bytes.constData(), std::size_t(bytes.size()));
    length = std::int32_t(bytes.size());
}

void TMyBitmap::GetPixelString(std::string &text) const
{
    text.clear();
    if (m_image.isNull())
        return;
    text.reserve(std::size_t(width()) * height() * 6);
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x) {
            const QRgb p = m_image.pixel(x, y);
            text += ByteToHexPair(qRed(p));
            text += ByteToHexPair(qGreen(p));
            text += ByteToHexPair(qBlue(p));
        }
    }
}

std::unique_ptr<TMyBitmap> CreateSizedBitmap(int width, int height)
{
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    image.fill(Qt::white);
    return std::make_unique<TMyBitmap>(image);
}

void PrintBitmapScaled(Canvas &canvas, const SRect &r, const TMyBitmap &bitmap)
{
    canvas.drawImage(deviceBox(ToDevice(UnpackRect(r))), bitmap.image());
}

void PrintBitmapTransparent(Canvas &canvas, const SRect &r, const TMyBitmap &bitmap)
{
    const long long w = (long long)(r.Right - r.Left) * PrintScaleX;
    const long long h = (long long)(r.Bottom - r.Top) * PrintScaleY;
    if (w <= 0 || h <= 0 || bitmap.isNull())
        return;
    if (w * h > kMaxWorkPixels) {
        PrintBitmapScaled(canvas, r, bitmap);
        return;
    }
    QImage work(int(w), int(h), QImage::Format_ARGB32);
    if (PrinterPrinting) {
        // Printers know no transparency: back the picture with the shape's own background, and
        // pure white (which would count as transparent) with the nearest colour that is not.
        const SystemColor back = (ShapeBackgroundColor & 0xFFFFFF) == 0xFFFFFF ? NearWhiteColor()
                                                                               : ShapeBackgroundColor;
        work.fill(toQColor(back));
    } else {
        work.fill(Qt::transparent);
    }
    {
        QPainter p(&work);
        p.drawImage(QRect(0, 0, int(w), int(h)), bitmap.withTransparency());
    }
    const QPoint at = ToDevice(r.Left, r.Top);
    canvas.drawImage(QRect(at.x(), at.y(), int(w), int(h)), work);
}

void LoadBitmapFromBlock(const std::string &block, std::int32_t length, std::unique_ptr<TMyBitmap> &bitmap)
{
    if (block.empty() || length <= 0) {
        bitmap.reset();
        return;
    }
    const std::size_t size = std::min(block.size(), std::size_t(length));
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar *>(block.data()), int(size), "BMP")) {
        bitmap.reset();
        return;
    }
    if (!bitmap)
        bitmap = std::make_unique<TMyBitmap>();
    bitmap->image() = image;
}

void SetBitmapResolution(TMyBitmap &bitmap, int dotsPerInch)
{
    if (bitmap.isNull())
        return;
    // The file header keeps the low 16 bits written and the upper halves as they were.
    const int perMetre = int(std::lround(dotsPerInch * 39.370079));
    QImage &image = bitmap.image();
    image.setDotsPerMeterX((image.dotsPerMeterX() & ~0xFFFF) | (perMetre & 0xFFFF));
    image.setDotsPerMeterY((image.dotsPerMeterY() & ~0xFFFF) | (perMetre & 0xFFFF));
}
