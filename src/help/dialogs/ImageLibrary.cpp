#include "help/dialogs/ImageLibrary.h"

#include "help/dialogs/HelpDialogs.h"
#include "help/model/HelpDocument.h"
#include "help/storage/HelpCodecs.h"
#include "help/utilities/HelpMessages.h"
#include "platform/FileOps.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

bool tooLarge(qint64 width, qint64 height)
{
    return width * height > kMaxLibraryPicturePixels;
}

// A fresh opaque bitmap holding `source` at its top-left corner: transparent parts turn white, as
// the stored pixel string has no transparency.
QImage copiedAt(const QImage &source, int width, int height)
{
    QImage result(width, height, QImage::Format_RGB32);
    if (result.isNull())
        return result;
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.drawImage(0, 0, source);
    return result;
}

bool refuseHuge(const QImage &source)
{
    if (!tooLarge(source.width(), source.height()))
        return false;
    HelpError = 24;
    ShowHelpErrorOnce();
    return true;
}

// Stores the fitted picture under `number`. A pixel string that could not be made leaves the
// picture in memory only: it is then neither listed nor written, as message 24 says.
void storePicture(HelpDocument &doc, int number, const QImage &fitted)
{
    std::string pixels = tbnl::BitmapToPixelString(fitted);
    if (pixels.empty()) {
        HelpError = 24;
        ShowHelpErrorOnce();
    }
    doc.ImagePixelStringArray[static_cast<std::size_t>(number)] = std::move(pixels);
    doc.ImageBitmaps[static_cast<std::size_t>(number)] = fitted;
    doc.ImageWidths[static_cast<std::size_t>(number)] = fitted.width();
    doc.ImageHeights[static_cast<std::size_t>(number)] = fitted.height();
    doc.ImageDamaged[static_cast<std::size_t>(number)] = false;
}

} // namespace

std::vector<int> UsedPictures(const HelpDocument &doc)
{
    std::vector<int> used;
    const int count = std::clamp(doc.ImageCount, 0, kMaxImages);
    for (int n = 1; n <= count; ++n)
        if (!doc.ImagePixelStringArray[static_cast<std::size_t>(n)].empty())
            used.push_back(n);
    return used;
}

QRect ThumbnailCell(int k)
{
    const int column = (k - 1) % 4 + 1;
    const int row = (k - 1) / 4 + 1;
    return QRect(kThumbnailPitch * column - kThumbnailCell, kThumbnailPitch * row - kThumbnailCell, kThumbnailCell,
                 kThumbnailCell);
}

int ThumbnailAreaHeight(int used, int boxHeight)
{
    const int needed = used > 0 ? (used - 1) / 4 * kThumbnailPitch + 132 : 0;
    return std::max(boxHeight, needed);
}

int ThumbnailAt(int used, QPoint point)
{
    if (used <= 0)
        return 0;
    const int column = std::min(point.x() / kThumbnailPitch + 1, std::min(used, 4));
    const int row = std::min((point.y() - 16) / kThumbnailPitch + 1, (used - 1) / 4 + 1);
    if (column < 1 || row < 1)
        return 0;
    const int k = (row - 1) * 4 + column;
    return k <= used ? k : 0;
}

QRect ThumbnailPictureRect(const QRect &cell, int storedWidth, int storedHeight, QSize bitmapSize)
{
    // The stored size is known before the picture is decoded; a size that is not one falls back to
    // the bitmap's own.
    const int w = storedWidth > 0 ? storedWidth : std::max(1, bitmapSize.width());
    const int h = storedHeight > 0 ? storedHeight : std::max(1, bitmapSize.height());
    const double scale = std::min({1.0, double(kThumbnailCell) / w, double(kThumbnailCell) / h});
    const int centreX = cell.left() + kThumbnailCell / 2;
    const int centreY = cell.top() + kThumbnailCell / 2;
    auto span = [](int centre, double extent, int own, int &from, int &to) {
        if (own < kThumbnailCell) {
            from = centre - own / 2;
            to = from + own;
            return;
        }
        const int half = static_cast<int>(std::lround(extent)) / 2;
        from = centre - half;
        to = centre + half;
    };
    int left = 0, right = 0, top = 0, bottom = 0;
    span(centreX, w * scale, bitmapSize.width(), left, right);
    span(centreY, h * scale, bitmapSize.height(), top, bottom);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QString ThumbnailLabel(int number, QSize bitmapSize)
{
    return QStringLiteral("ID = %1 %2x%3").arg(number).arg(bitmapSize.width()).arg(bitmapSize.height());
}

int ThumbnailScrollFor(int k)
{
    const int row = k > 0 ? (k - 1) / 4 + 1 : 1;
    return row > 1 ? (row - 1) * kThumbnailCell : 0;
}

int TakeFreeImageNumber(HelpDocument &doc)
{
    const int count = std::clamp(doc.ImageCount, 0, kMaxImages);
    for (int n = count; n >= 1; --n) {
        const auto i = static_cast<std::size_t>(n);
        if (doc.ImagePixelStringArray[i].empty() && doc.ImageBitmaps[i].isNull() && !doc.ImageBackgroundLoad[i])
            return n;
    }
    if (count >= kMaxImages)
        return 0;
    doc.ImageCount = count + 1;
    return doc.ImageCount;
}

bool PictureFileIsWhole(const QByteArray &bytes, const QByteArray &format)
{
    auto u8 = [&bytes](qsizetype at) { return static_cast<quint8>(bytes.at(at)); };
    auto le32 = [&](qsizetype at) {
        return quint32(u8(at)) | quint32(u8(at + 1)) << 8 | quint32(u8(at + 2)) << 16 | quint32(u8(at + 3)) << 24;
    };
    auto le16 = [&](qsizetype at) { return quint16(u8(at) | u8(at + 1) << 8); };
    if (format == "bmp") {
        if (bytes.size() < 54)
            return false;
        const quint32 offset = le32(10);
        const qint64 width = static_cast<qint32>(le32(18));
        const qint64 height = static_cast<qint32>(le32(22));
        const quint16 bits = le16(28);
        const quint32 compression = le32(30);
        // Only the uncompressed forms have a known length; run-coded ones are left to the reader.
        if (compression != 0 && compression != 3)
            return true;
        if (width <= 0)
            return false;
        // Width and height come from the file and reach 2^31 each: their product is compared by
        // division, never formed, so no header can overflow it.
        const qint64 stride = (width * bits + 31) / 32 * 4;
        const qint64 rows = std::abs(height);
        const qint64 room = qint64(bytes.size()) - qint64(offset);
        return stride > 0 && room >= 0 && (rows == 0 || stride <= room / rows);
    }
    if (format == "jpeg") {
        // The end-of-image marker, give or take some padding a writer left after it.
        const qsizetype end = bytes.lastIndexOf(QByteArrayView("\xFF\xD9", 2));
        return end >= 2 && bytes.size() - end <= 1024;
    }
    if (format == "gif") {
        // The trailer byte, perhaps followed by padding.
        qsizetype last = bytes.size() - 1;
        while (last > 0 && bytes.at(last) == '\0')
            --last;
        return last > 12 && bytes.at(last) == ';';
    }
    return true;
}

QImage ReadLibraryPicture(const QString &path, PictureReadFault *fault)
{
    auto fail = [fault](PictureReadFault why) {
        if (fault)
            *fault = why;
        return QImage();
    };
    if (fault)
        *fault = PictureReadFault::None;
    const QString extension = QFileInfo(path).suffix().toLower();
    QByteArray format;
    if (extension == QLatin1String("bmp"))
        format = "bmp";
    else if (extension == QLatin1String("gif"))
        format = "gif";
    else if (extension == QLatin1String("jpg"))
        format = "jpeg";
    else
        return fail(PictureReadFault::UnknownExtension);

    // Only a regular file, opened without waiting: a named pipe would hold the library until
    // something wrote into it, and a device such as /dev/zero never ends. Even a packed picture
    // larger than the limit is more than the library takes; its file is not read in.
    QByteArray bytes;
    switch (platform::readRegularFile(path, kMaxLibraryPicturePixels * 4 + 1'000'000, bytes)) {
    case platform::RegularFileResult::Opened:
        break;
    case platform::RegularFileResult::TooLarge:
        return fail(PictureReadFault::TooLarge);
    case platform::RegularFileResult::NotAFile:
        return fail(PictureReadFault::NotAFile);
    case platform::RegularFileResult::Missing:
        // A link that leads nowhere is no picture file either.
        return fail(platform::examinePath(path) == platform::PathKind::NotAFile ? PictureReadFault::NotAFile
                                                                                : PictureReadFault::Unreadable);
    case platform::RegularFileResult::Failed:
        return fail(PictureReadFault::Unreadable);
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);

    // The extension names the reader; the content is not asked which kind it is, so a file of
    // another kind is refused as the reader finds it wrong.
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    if (!reader.canRead())
        return fail(PictureReadFault::Unreadable);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return fail(PictureReadFault::Unreadable);
    if (tooLarge(size.width(), size.height()))
        return fail(PictureReadFault::TooLarge);
    // The readers fill what a cut-off file lacks with a colour of their own and call it read; a
    // file that ends before its picture does is refused here instead.
    if (!PictureFileIsWhole(bytes, format))
        return fail(PictureReadFault::Unreadable);
    QImage image;
    if (!reader.read(&image) || image.isNull() || image.size() != size)
        return fail(PictureReadFault::Unreadable);
    return image;
}

TrimScaleAnswer AskTrimOrScale()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Image Too Big"), GetHelpMessageText(21),
                    QMessageBox::NoButton, HelpDialogParent());
    QPushButton *trim = box.addButton(QStringLiteral("Trim"), QMessageBox::YesRole);
    QPushButton *scale = box.addButton(QStringLiteral("Scale"), QMessageBox::NoRole);
    box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.exec();
    if (box.clickedButton() == trim)
        return TrimScaleAnswer::Trim;
    if (box.clickedButton() == scale)
        return TrimScaleAnswer::Scale;
    return TrimScaleAnswer::Cancel;
}

bool FitPictureToLimit(const QImage &source, int limit, QImage &fitted, const TrimScaleChooser &chooser)
{
    if (source.isNull())
        return false;
    const int w = source.width();
    const int h = source.height();
    limit = std::max(1, limit);
    if (w > limit || h > limit) {
        bool yes = false;
        bool cancel = false;
        AskHelpYesNoCancel(23, yes, cancel);
        if (cancel)
            return false;
        if (yes) {
            const TrimScaleAnswer answer = chooser ? chooser() : AskTrimOrScale();
            if (answer == TrimScaleAnswer::Trim) {
                fitted = copiedAt(source, std::min(w, limit), std::min(h, limit));
            } else if (answer == TrimScaleAnswer::Scale) {
                const float f = std::min(float(limit) / float(w), float(limit) / float(h));
                const int sw = std::max(1, static_cast<int>(std::lround(f * float(w))));
                const int sh = std::max(1, static_cast<int>(std::lround(f * float(h))));
                fitted = copiedAt(source.scaled(sw, sh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), sw, sh);
            } else {
                return false;
            }
            return !fitted.isNull();
        }
    }
    fitted = copiedAt(source, w, h);
    if (fitted.isNull()) {
        HelpError = 24;
        ShowHelpErrorOnce();
        return false;
    }
    return true;
}

bool AddLibraryPicture(HelpDocument &doc, const QImage &source, int &selection, const TrimScaleChooser &chooser)
{
    if (source.isNull() || refuseHuge(source))
        return false;
    QImage fitted;
    if (!FitPictureToLimit(source, doc.ImageSizeLimit, fitted, chooser))
        return false;
    const int number = TakeFreeImageNumber(doc);
    if (number == 0) {
        HelpCustomMessage = QStringLiteral("IMAGE LIBRARY FULL.  A help document holds at most %1 pictures.  Delete a "
                                           "picture to make room for another.")
                                .arg(kMaxImages);
        HelpError = kHelpCustomMessage;
        ShowHelpErrorOnce();
        return false;
    }
    storePicture(doc, number, fitted);
    selection = number;
    return true;
}

bool ReplaceLibraryPicture(HelpDocument &doc, int number, const QImage &source, const TrimScaleChooser &chooser)
{
    if (number < 1 || number > kMaxImages || source.isNull() || refuseHuge(source))
        return false;
    QImage fitted;
    if (!FitPictureToLimit(source, doc.ImageSizeLimit, fitted, chooser))
        return false;
    storePicture(doc, number, fitted);
    return true;
}

void DeleteLibraryPicture(HelpDocument &doc, int number)
{
    if (number < 1 || number > kMaxImages)
        return;
    const auto i = static_cast<std::size_t>(number);
    doc.ImagePixelStringArray[i].clear();
    doc.ImageBitmaps[i] = QImage();
    doc.ImageDamaged[i] = false;
}

void CompressLibraryPictures(HelpDocument &doc)
{
    for (int n : UsedPictures(doc)) {
        const auto i = static_cast<std::size_t>(n);
        // The loader hands a picture over only while its string is the one it copied: one still
        // waiting is packed by a later Compress, not now, or it would never arrive.
        if (doc.ImageBackgroundLoad[i] && doc.ImageBitmaps[i].isNull() && !doc.ImageDamaged[i])
            continue;
        tbnl::PackRuns(doc.ImagePixelStringArray[i]);
    }
}
