#include "runtime/draw/PictureFile.h"

#include "platform/CodePage.h"
#include "platform/GifEncoder.h"
#include "platform/Metafile.h"
#include "platform/SaveFile.h"
#include "runtime/MsgB.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>

namespace {

QByteArray qtEncoded(const QImage &image, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(std::clamp(quality, 0, 100));
    // Bitmap and JPEG files carry no transparency: what is see-through shows as white.
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.setDotsPerMeterX(image.dotsPerMeterX());
    opaque.setDotsPerMeterY(image.dotsPerMeterY());
    opaque.fill(Qt::white);
    {
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    }
    return writer.write(opaque) ? bytes : QByteArray();
}

void failed(const QString &path, const QString &why)
{
    CustomMessage = platform::toCp1252(QStringLiteral("The file ") + QFileInfo(path).fileName()
                                       + QStringLiteral(" could not be written: ") + why);
    LastError = kCustomMessage;
}

} // namespace

QByteArray EncodePictureFile(const QImage &image, PictureFileFormat format, int jpegQuality)
{
    if (image.isNull())
        return {};
    switch (format) {
    case PictureFileFormat::BMP:
        return qtEncoded(image, "BMP", -1);
    case PictureFileFormat::JPEG:
        return qtEncoded(image, "JPEG", jpegQuality);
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
        CustomMessage = platform::toCp1252(QStringLiteral("Replace existing file, ") + QFileInfo(path).fileName()
                                           + QStringLiteral("?"));
        if (!AskYesNo(kCustomMessage))
            return false;
    }
    if (WritePictureFile(image, format, path, jpegQuality))
        return true;
    ShowLastError();
    LastError = 0;
    return false;
}
