#include "runtime/draw/PictureFile.h"

#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/GifEncoder.h"
#include "platform/Metafile.h"
#include "platform/SaveFile.h"
#include "runtime/messages/MsgB.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <cstdint>

namespace {

// Bitmap and JPEG files carry no transparency: what is see-through shows as white. A picture
// without an alpha channel (every picture the program draws) is written as it is, with no copy.
QImage opaqueOverWhite(const QImage &image)
{
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.setDotsPerMeterX(image.dotsPerMeterX());
    opaque.setDotsPerMeterY(image.dotsPerMeterY());
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    return opaque;
}

void putLe16(char *at, std::uint32_t v)
{
    at[0] = char(v & 0xFF);
    at[1] = char((v >> 8) & 0xFF);
}

void putLe32(char *at, std::uint32_t v)
{
    putLe16(at, v & 0xFFFF);
    putLe16(at + 2, v >> 16);
}

// A 24-bit bottom-up bitmap, the layout Qt's own writer gives, written a band of rows at a time
// straight to the device: the file's bytes are never all in memory, nor is a second picture.
bool writeBitmap(const QImage &image, QIODevice &out)
{
    const int width = image.width(), height = image.height();
    const qint64 rowBytes = (qint64(width) * 3 + 3) & ~qint64(3);
    const qint64 body = rowBytes * height;
    constexpr qint64 kHeaders = 14 + 40;
    if (kHeaders + body > 0xFFFFFFFFLL)
        return false;
    char header[kHeaders] = {};
    header[0] = 'B';
    header[1] = 'M';
    putLe32(header + 2, std::uint32_t(kHeaders + body));
    putLe32(header + 10, kHeaders);
    putLe32(header + 14, 40);
    putLe32(header + 18, std::uint32_t(width));
    putLe32(header + 22, std::uint32_t(height));
    putLe16(header + 26, 1);
    putLe16(header + 28, 24);
    putLe32(header + 34, std::uint32_t(body));
    putLe32(header + 38, std::uint32_t(std::max(0, image.dotsPerMeterX())));
    putLe32(header + 42, std::uint32_t(std::max(0, image.dotsPerMeterY())));
    if (out.write(header, kHeaders) != kHeaders)
        return false;

    // Pictures of other formats (a black-and-white one, one with transparency) are made opaque
    // 32-bit pixels a band at a time.
    const bool direct = image.format() == QImage::Format_RGB32;
    // About a megabyte of file rows per write.
    const int band = int(std::clamp<qint64>((qint64(1) << 20) / std::max<qint64>(rowBytes, 1), 1, std::max(height, 1)));
    QByteArray chunk(qsizetype(rowBytes * band), '\0');
    for (int bottom = height; bottom > 0;) {
        const int top = std::max(0, bottom - band);
        // The rows of this band as opaque 32-bit pixels (only when the picture is not so already).
        QImage rows;
        if (!direct) {
            rows = opaqueOverWhite(image.copy(0, top, width, bottom - top));
        }
        char *to = chunk.data();
        for (int y = bottom - 1; y >= top; --y) {
            const auto *from = reinterpret_cast<const QRgb *>(rows.isNull() ? image.constScanLine(y)
                                                                            : rows.constScanLine(y - top));
            char *p = to;
            for (int x = 0; x < width; ++x) {
                const QRgb c = from[x];
                *p++ = char(qBlue(c));
                *p++ = char(qGreen(c));
                *p++ = char(qRed(c));
            }
            std::fill(p, to + rowBytes, '\0');
            to += rowBytes;
        }
        const qint64 bytes = to - chunk.data();
        if (out.write(chunk.constData(), bytes) != bytes)
            return false;
        bottom = top;
    }
    return true;
}

bool writeJpeg(const QImage &image, QIODevice &out, int quality)
{
    QImageWriter writer(&out, "JPEG");
    writer.setQuality(std::clamp(quality, 0, 100));
    return writer.write(image.format() == QImage::Format_RGB32 ? image : opaqueOverWhite(image));
}

// Writes a bitmap or JPEG picture to the device; false when something failed.
bool writeStreamed(const QImage &image, PictureFileFormat format, QIODevice &out, int jpegQuality)
{
    return format == PictureFileFormat::BMP ? writeBitmap(image, out) : writeJpeg(image, out, jpegQuality);
}

bool streamed(PictureFileFormat format)
{
    return format == PictureFileFormat::BMP || format == PictureFileFormat::JPEG;
}

QByteArray streamedBytes(const QImage &image, PictureFileFormat format, int jpegQuality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return writeStreamed(image, format, buffer, jpegQuality) ? bytes : QByteArray();
}

void failed(const QString &path, const QString &why)
{
    CustomMessage = "The file " + platform::FilePath::fromQString(QFileInfo(path).fileName()).inMessage()
                    + " could not be written: " + platform::toCp1252(why);
    LastError = kCustomMessage;
}

} // namespace

QByteArray EncodePictureFile(const QImage &image, PictureFileFormat format, int jpegQuality)
{
    if (image.isNull())
        return {};
    switch (format) {
    case PictureFileFormat::BMP:
    case PictureFileFormat::JPEG:
        return streamedBytes(image, format, jpegQuality);
    case PictureFileFormat::GIF:
        return platform::encodeGif(image);
    case PictureFileFormat::EMF:
        return platform::encodeEnhancedMetafile(image);
    case PictureFileFormat::WMF:
        return platform::encodeStandardMetafile(image);
    }
    return {};
}

bool WritePictureFile(const QImage &image, PictureFileFormat format, const QString &path, int jpegQuality)
{
    if (!image.isNull() && streamed(format)) {
        // Straight into the file: a large picture's bytes are never held a second time.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            failed(path, file.errorString());
            return false;
        }
        if (!writeStreamed(image, format, file, jpegQuality)) {
            const QString why = file.error() != QFileDevice::NoError
                                    ? file.errorString()
                                    : QStringLiteral("the picture cannot be stored in this format.");
            file.cancelWriting();
            failed(path, why);
            return false;
        }
        if (!platform::commitSaveFile(file)) {
            failed(path, file.errorString());
            return false;
        }
        return true;
    }
    const QByteArray bytes = EncodePictureFile(image, format, jpegQuality);
    if (bytes.isEmpty()) {
        failed(path, QStringLiteral("the picture cannot be stored in this format."));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !platform::commitSaveFile(file)) {
        failed(path, file.errorString());
        return false;
    }
    return true;
}

bool SavePictureFileAsking(const QImage &image, PictureFileFormat format, const QString &path, int jpegQuality)
{
    if (QFileInfo::exists(path)) {
        CustomMessage = "Replace existing file, "
                        + platform::FilePath::fromQString(QFileInfo(path).fileName()).inMessage() + "?";
        if (!AskYesNo(kCustomMessage))
            return false;
    }
    if (WritePictureFile(image, format, path, jpegQuality))
        return true;
    ShowLastError();
    LastError = 0;
    return false;
}
