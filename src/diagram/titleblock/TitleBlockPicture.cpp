/*
 * Loads a picture file into a title block record in two forms, the bitmap for drawing and its hex
 * text for storing. The checks run from cheap to costly: suffix, kind of file, stated size, then
 * decoding.
 */
#include "diagram/titleblock/TitleBlockPicture.h"

#include "app/options/TitleBlock.h"
#include "diagram/storage/TitleBlockBinary.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/FileOps.h"
#include "platform/LocalPath.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/PixelText.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <memory>

TitleBlockPictureLoad LoadTitleBlockPicture(const platform::FilePath &path, TitleBlockRec &record)
{
    const QString local = platform::localPath(path.toQString());
    const QFileInfo info(local);
    const QString suffix = info.suffix().toLower();
    if (suffix != QLatin1String("bmp") && suffix != QLatin1String("gif") && suffix != QLatin1String("jpg"))
        return TitleBlockPictureLoad::NotOffered;
    // A named pipe or a device would block the program or never end.
    QFile device;
    if (platform::openRegularFile(local, device) != platform::RegularFileResult::Opened)
        return TitleBlockPictureLoad::Unreadable;
    QImageReader reader(&device, suffix.toLatin1());
    // With the orientation mark of a photo applied, a turned picture could come out with its sides
    // swapped and fail the size comparison below.
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() < 1 || size.height() < 1 || size.width() > kMaxTitleBlockPictureSide
        || size.height() > kMaxTitleBlockPictureSide)
        return TitleBlockPictureLoad::Unreadable;
    const QImage image = reader.read();
    if (image.isNull() || image.size() != size)
        return TitleBlockPictureLoad::Unreadable;
    auto bitmap = std::make_unique<TMyBitmap>(image.convertToFormat(QImage::Format_RGB32));
    std::string text;
    BitmapToHex(*bitmap, text);
    // The record changes only here, after the last check, and both members change together so that
    // text and bitmap show the same picture.
    record.PictureStr = std::move(text);
    record.PictureImage = std::move(bitmap);
    return TitleBlockPictureLoad::Loaded;
}
