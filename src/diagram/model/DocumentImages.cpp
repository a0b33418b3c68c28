/*
 * Keeps a document's two image tables, one-bit icons and RGB pictures, in step with the image
 * number each shape carries in fIconNum. New images come in through a file or an existing QImage,
 * are held to size limits and take a slot; the number of that slot is what shapes store, and 0
 * stands for no image. Deleting closes the gap in the table and shifts the shapes' numbers by the
 * same step, so the two changes belong together. Taking shapes over from another document goes
 * through the matching functions first, so that equal images share one slot. Failures come back as
 * 0, false or null, in many cases with LastError set.
 */
#include "diagram/model/DocumentImages.h"
#include "platform/FilePath.h"

#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "platform/FileOps.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/MyBitmap.h"
#include "shapes/base/TDgmShape.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

// Also used when the picture table is full, not just the icon table.
constexpr MessageNumber kTooManyIcons = 420;
constexpr MessageNumber kNoPictureSelected = 2889;

// Pictures are compared in one pixel form, so that a picture read from a file and the same
// picture taken from the clipboard match.
QImage comparable(const QImage &image)
{
    // RGB32 has four bytes per pixel, which pixelHash and samePixels count on when they take width
    // * 4 as the length of a row.
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

// Expects an image that has been through comparable. Width and height are mixed into the start
// value, so a 2 by 8 and a 4 by 4 picture with the same bytes start from different values. Equal
// hashes only suggest equal pictures; samePixels has to confirm them.
std::uint64_t pixelHash(const QImage &image)
{
    // FNV-1a over the visible bytes of each scan line (the padding is not part of the picture).
    std::uint64_t h = 1469598103934665603ULL ^ (std::uint64_t(image.width()) << 32 | std::uint32_t(image.height()));
    const int rowBytes = image.width() * 4;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int i = 0; i < rowBytes; ++i) {
            h ^= line[i];
            h *= 1099511628211ULL;
        }
    }
    return h;
}

bool samePixels(const QImage &a, const QImage &b)
{
    // This must come first: the loop below reads rows of b by the width and height of a.
    if (a.size() != b.size())
        return false;
    const int rowBytes = a.width() * 4;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), static_cast<std::size_t>(rowBytes)) != 0)
            return false;
    return true;
}

bool sameIcon(const TypedBlock &a, const TypedBlock &b)
{
    for (int row = 0; row < 32; ++row)
        if (UserIconRow(a, row) != UserIconRow(b, row))
            return false;
    return true;
}

// Every shape of the document and of its pending paste.
template <class Visit>
void eachShape(TMultiDoc &document, Visit visit)
{
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(document, walk, shape))
        visit(*shape);
}

// Brings the shapes in line with a table whose slot `number` is being closed up. With number 10005
// and last 10999, a shape showing 10005 gets 0, 10007 becomes 10006, and 11003 stays because it
// lies beyond `last`, in the picture table. Numbers below the deleted one are left alone, so
// deleting a picture does not touch icon numbers.
void renumberAfterDelete(TMultiDoc &document, std::int16_t number, std::int16_t last)
{
    eachShape(document, [&](TDgmShape &shape) {
        if (shape.fIconNum == number)
            shape.fIconNum = 0;
        else if (shape.fIconNum > number && shape.fIconNum <= last)
            --shape.fIconNum;
    });
}

} // namespace

TypedBlock MakeUserIconBlock(const std::uint32_t *rows)
{
    TypedBlock icon;
    // A failed allocation returns the block before any row is written; NewUserIcon recognises it
    // with isNull.
    if (!AllocBlock(icon, static_cast<std::int64_t>(kUserIconBytes)))
        return icon;
    for (int row = 0; row < 32; ++row)
        SetUserIconRow(icon, row, rows ? rows[row] : 0);
    return icon;
}

std::uint32_t UserIconRow(const TypedBlock &icon, int row)
{
    // Four bytes per row, so row 2 occupies bytes 8 to 11. The row is not checked here; callers
    // keep it within 0 to 31.
    const std::int64_t at = std::int64_t(row) * 4;
    // The bytes are put together by hand, highest first, so the result does not depend on the
    // machine's byte order. Bytes 80 00 00 01 give 0x80000001: the leftmost and the rightmost
    // pixel set.
    return std::uint32_t(icon.byteAt(at)) << 24 | std::uint32_t(icon.byteAt(at + 1)) << 16
           | std::uint32_t(icon.byteAt(at + 2)) << 8 | std::uint32_t(icon.byteAt(at + 3));
}

void SetUserIconRow(TypedBlock &icon, int row, std::uint32_t bits)
{
    // Must mirror the byte order of UserIconRow, since sameIcon and the stored blocks rely on both
    // agreeing.
    const std::int64_t at = std::int64_t(row) * 4;
    icon.setByteAt(at, static_cast<std::uint8_t>(bits >> 24));
    icon.setByteAt(at + 1, static_cast<std::uint8_t>(bits >> 16));
    icon.setByteAt(at + 2, static_cast<std::uint8_t>(bits >> 8));
    icon.setByteAt(at + 3, static_cast<std::uint8_t>(bits));
}

std::int16_t FirstFreeUserIcon(const TMultiDoc &document)
{
    // The scan goes by the slots and not by NumberOfIcons, so a gap in the middle of the table is
    // found before the end.
    for (std::int16_t n = kFirstUserIcon; n <= kLastUserIcon; ++n)
        if (!document.UserIcon(n))
            return n;
    return 0;
}

std::int16_t FirstFreePicture(const TMultiDoc &document)
{
    for (std::int16_t n = kFirstPicture; n <= kLastPicture; ++n)
        if (!document.Picture(n))
            return n;
    return 0;
}

std::int16_t NewUserIcon(TMultiDoc &document)
{
    const std::int16_t number = FirstFreeUserIcon(document);
    if (number == 0) {
        LastError = kTooManyIcons;
        return 0;
    }
    TypedBlock icon = MakeUserIconBlock();
    if (icon.isNull())
        return 0;
    document.SetUserIcon(number, std::move(icon));
    // The count reaches up to the highest slot filled here and does not tell how many are in use.
    // Filling slot 10004 with a count of 3 raises it to 5; filling a gap at 10001 with a count of
    // 5 leaves it at 5.
    document.NumberOfIcons = std::max<std::int16_t>(document.NumberOfIcons, std::int16_t(number - kFirstUserIcon + 1));
    return number;
}

QImage PreparePicture(const QImage &image)
{
    // Both the sides and the area are limited: 16384 by 4096 is exactly the permitted area, while
    // 16384 by 4097 is refused although each side is allowed.
    if (image.isNull() || image.width() < 1 || image.height() < 1 || image.width() > kMaxIncomingPictureSide
        || image.height() > kMaxIncomingPictureSide
        || std::int64_t(image.width()) * image.height() > kMaxIncomingPicturePixels)
        return {};
    QImage picture = image.convertToFormat(QImage::Format_RGB32);
    // The conversion allocates a new image and yields a null one when that fails.
    if (picture.isNull())
        return {};
    // Pictures up to 32 by 32 keep their shape, even when not square. A 200 by 100 picture has
    // side 100 and is cut from x = 50, giving 100 by 100; a 20 by 40 picture is cut from y = 10,
    // giving 20 by 20.
    if (picture.width() > 32 || picture.height() > 32) {
        const int side = std::min(picture.width(), picture.height());
        picture = picture.copy((picture.width() - side) / 2, (picture.height() - side) / 2, side, side);
        if (side > kMaxStoredPictureSide) {
            QImage scaled(kMaxStoredPictureSide, kMaxStoredPictureSide, QImage::Format_RGB32);
            // A new QImage has undefined pixels, so the row and column that the drawing leaves out
            // need this fill.
            scaled.fill(Qt::white);
            QPainter painter(&scaled);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // Stretched into (1, 1)-(128, 128): the top row and left column stay white.
            painter.drawImage(QRect(1, 1, kMaxStoredPictureSide - 1, kMaxStoredPictureSide - 1), picture);
            // Painting has to be over before the image is assigned, so that the pixels can be
            // shared rather than copied from under an active painter.
            painter.end();
            picture = scaled;
        }
    }
    return picture;
}

std::int16_t AddPicture(TMultiDoc &document, const QImage &image)
{
    // The count, forced into the table's range, decides the new slot. Gaps are not looked for,
    // unlike in AddImagesFromDocument.
    const std::int16_t count = std::clamp<std::int16_t>(document.NumberOfPictures, 0, kImageTableSlots);
    if (count >= kImageTableSlots) {
        LastError = kTooManyIcons;
        return 0;
    }
    QImage prepared = PreparePicture(image);
    if (prepared.isNull()) {
        LastError = kNoPictureSelected;
        return 0;
    }
    // A count of 5 gives 11005, the slot after 11000 to 11004.
    const std::int16_t number = static_cast<std::int16_t>(kFirstPicture + count);
    document.SetPicture(number, std::make_unique<TMyBitmap>(prepared));
    document.NumberOfPictures = static_cast<std::int16_t>(count + 1);
    return number;
}

std::unique_ptr<TMyBitmap> GetBitmap(const platform::FilePath &path)
{
    const QString name = path.toQString();
    const QFileInfo info(name);
    const QString suffix = info.suffix().toLower();
    // The extension is compared in lower case and also handed to the reader below as the format
    // name.
    if (!info.isFile() || (suffix != "bmp" && suffix != "gif" && suffix != "jpg" && suffix != "jpeg")) {
        LastError = kNoPictureSelected;
        return nullptr;
    }
    // Opened as a regular file only: one swapped for a pipe since the check would block.
    QFile device;
    if (platform::openRegularFile(name, device) != platform::RegularFileResult::Opened) {
        LastError = kNoPictureSelected;
        return nullptr;
    }
    QImageReader reader(&device, suffix.toLatin1());
    // The size is checked before any pixel is decoded, so a damaged header cannot ask for more
    // memory than a picture may have.
    const QSize size = reader.size();
    // A size the reader cannot tell is not refused here; the check after reading decides.
    if (size.isValid()
        && (size.width() > kMaxIncomingPictureSide || size.height() > kMaxIncomingPictureSide
            || std::int64_t(size.width()) * size.height() > kMaxIncomingPicturePixels)) {
        LastError = kNoPictureSelected;
        return nullptr;
    }
    QImage image = reader.read();
    // A header may state a size smaller than the picture it holds (a GIF's screen against its
    // frame), or none: the picture read is held to the same limits.
    if (image.isNull() || image.width() < 1 || image.height() < 1 || image.width() > kMaxIncomingPictureSide
        || image.height() > kMaxIncomingPictureSide
        || std::int64_t(image.width()) * image.height() > kMaxIncomingPicturePixels) {
        LastError = kNoPictureSelected;
        return nullptr;
    }
    // The picture keeps its full size here. Cropping and scaling to the stored form happen in
    // PreparePicture, which AddPicture calls.
    return std::make_unique<TMyBitmap>(image.convertToFormat(QImage::Format_RGB32));
}

bool DeleteUserIcon(TMultiDoc &document, std::int16_t number)
{
    if (!document.UserIcon(number))
        return false;
    renumberAfterDelete(document, number, kLastUserIcon);
    // Slots move down one by one, empty ones included, which matches the renumbering of the
    // shapes. If 10002 is deleted while 10003 and 10005 are filled, they end up at 10002 and
    // 10004, and 10003 is empty.
    for (std::int16_t n = number; n < kLastUserIcon; ++n) {
        TypedBlock *next = document.UserIcon(static_cast<std::int16_t>(n + 1));
        document.SetUserIcon(n, next ? std::move(*next) : TypedBlock());
    }
    // The loop moves the last slot's block out without refilling it, so it is emptied here.
    document.SetUserIcon(kLastUserIcon, TypedBlock());
    document.NumberOfIcons = static_cast<std::int16_t>(std::max(0, document.NumberOfIcons - 1));
    return true;
}

bool DeletePicture(TMultiDoc &document, std::int16_t number)
{
    if (!document.Picture(number))
        return false;
    renumberAfterDelete(document, number, kLastPicture);
    const std::size_t slot = static_cast<std::size_t>(number - kFirstPicture);
    if (slot < document.Pictures.size()) {
        // Erasing shifts the later pictures down one slot, and the empty entry added after it
        // restores the table's length.
        document.Pictures.erase(document.Pictures.begin() + static_cast<std::ptrdiff_t>(slot));
        document.Pictures.emplace_back();
    }
    document.NumberOfPictures = static_cast<std::int16_t>(std::max(0, document.NumberOfPictures - 1));
    return true;
}

std::int16_t MakeIconFromPicture(TMultiDoc &document, std::int16_t pictureNumber)
{
    const TMyBitmap *picture = document.Picture(pictureNumber);
    if (!picture)
        return 0;
    const QImage pixels = comparable(picture->image());
    const std::int16_t number = NewUserIcon(document);
    if (number == 0)
        return 0;
    TypedBlock *icon = document.UserIcon(number);
    // NewUserIcon made the icon white, so a smaller picture needs no padding: one of 20 by 10
    // writes rows 0 to 9 and leaves columns 20 to 31 clear.
    for (int row = 0; row < 32 && row < pixels.height(); ++row) {
        std::uint32_t bits = 0;
        // The mask drops the top byte, which is no colour in RGB32. Column 0 sets 0x80000000 and
        // column 31 sets 1, the bit order of UserIconRow.
        for (int column = 0; column < 32 && column < pixels.width(); ++column)
            if ((pixels.pixel(column, row) & 0xFFFFFF) != 0xFFFFFF)
                bits |= 0x80000000u >> column;
        SetUserIconRow(*icon, row, bits);
    }
    return number;
}

std::int16_t MatchingUserIcon(const TMultiDoc &document, const TypedBlock &icon)
{
    for (std::int16_t n = kFirstUserIcon; n <= kLastUserIcon; ++n)
        if (const TypedBlock *own = document.UserIcon(n); own && sameIcon(*own, icon))
            return n;
    return 0;
}

std::int16_t MatchingPicture(const TMultiDoc &document, const QImage &picture)
{
    // Converted once, outside the loop. Each of the document's pictures is converted in turn,
    // which suits a single lookup; AddImagesFromDocument uses hashes instead.
    const QImage wanted = comparable(picture);
    for (std::int16_t n = kFirstPicture; n <= kLastPicture; ++n)
        if (const TMyBitmap *own = document.Picture(n); own && samePixels(comparable(own->image()), wanted))
            return n;
    return 0;
}

void AddImagesFromDocument(TMultiDoc &target, const TMultiDoc &source, const std::vector<TDgmShape *> &shapes)
{
    // Each shape is renumbered once: a number given to it is never taken for a source number.
    std::vector<bool> done(shapes.size(), false);
    // If source 10000 becomes 10001 in the target and source 10001 becomes 10004, a shape moved in
    // the first step now shows 10001. Its done mark keeps the second step from sending it on to
    // 10004.
    auto renumber = [&](std::int16_t from, std::int16_t to) {
        for (std::size_t i = 0; i < shapes.size(); ++i)
            if (!done[i] && shapes[i]->fIconNum == from) {
                shapes[i]->fIconNum = to;
                done[i] = true;
            }
    };
    // Filled from the source numbers before any shape is renumbered, so that only images the
    // shapes really show are brought over.
    std::vector<bool> iconUsed(kImageTableSlots, false), pictureUsed(kImageTableSlots, false);
    for (const TDgmShape *shape : shapes) {
        if (shape->fIconNum >= kFirstUserIcon && shape->fIconNum <= kLastUserIcon)
            iconUsed[std::size_t(shape->fIconNum - kFirstUserIcon)] = true;
        else if (shape->fIconNum >= kFirstPicture && shape->fIconNum <= kLastPicture)
            pictureUsed[std::size_t(shape->fIconNum - kFirstPicture)] = true;
    }

    for (std::int16_t i = kFirstUserIcon; i <= kLastUserIcon; ++i) {
        const TypedBlock *icon = source.UserIcon(i);
        if (!icon || !iconUsed[std::size_t(i - kFirstUserIcon)])
            continue;
        // The target is searched afresh for each icon, so two equal source icons end up on one
        // slot: the second finds the copy of the first.
        std::int16_t m = MatchingUserIcon(target, *icon);
        if (m == 0) {
            m = FirstFreeUserIcon(target);
            // With a full table m stays 0 and the shapes below get 0. The loop still goes on,
            // because later icons may match one already there.
            if (m == 0) {
                LastError = kTooManyIcons;
            } else {
                target.SetUserIcon(m, CopyTypedBlock(*icon, kIconType));
                target.NumberOfIcons = std::max<std::int16_t>(target.NumberOfIcons,
                                                              std::int16_t(m - kFirstUserIcon + 1));
            }
        }
        renumber(i, m);
    }

    // The target's pictures by pixel hash, so that each incoming picture is compared with the few
    // of the same hash rather than with every picture of the document.
    std::unordered_multimap<std::uint64_t, std::int16_t> byHash;
    bool hashed = false;
    for (std::int16_t i = kFirstPicture; i <= kLastPicture; ++i) {
        const TMyBitmap *picture = source.Picture(i);
        if (!picture || !pictureUsed[std::size_t(i - kFirstPicture)])
            continue;
        // The hashes are computed when the first needed picture turns up, so shapes without
        // pictures cost nothing here.
        if (!hashed) {
            for (std::int16_t n = kFirstPicture; n <= kLastPicture; ++n)
                if (const TMyBitmap *own = target.Picture(n))
                    byHash.emplace(pixelHash(comparable(own->image())), n);
            hashed = true;
        }
        const QImage wanted = comparable(picture->image());
        const std::uint64_t hash = pixelHash(wanted);
        std::int16_t m = 0;
        const auto range = byHash.equal_range(hash);
        // Different pictures can share a hash, so the pixels decide; the search stops at the first
        // true match.
        for (auto it = range.first; it != range.second && m == 0; ++it)
            if (const TMyBitmap *own = target.Picture(it->second); own && samePixels(comparable(own->image()), wanted))
                m = it->second;
        if (m == 0) {
            m = FirstFreePicture(target);
            if (m == 0) {
                LastError = kTooManyIcons;
            } else {
                // Stored as it is, without PreparePicture. The transparency settings are copied
                // separately because only the image is passed to the constructor.
                auto copy = std::make_unique<TMyBitmap>(picture->image());
                copy->Transparent = picture->Transparent;
                copy->TransparentColor = picture->TransparentColor;
                target.SetPicture(m, std::move(copy));
                target.NumberOfPictures = std::max<std::int16_t>(target.NumberOfPictures,
                                                                 std::int16_t(m - kFirstPicture + 1));
                // Without this entry a second source picture with the same pixels would not find
                // the copy just made and would take another slot.
                byHash.emplace(hash, m);
            }
        }
        renumber(i, m);
    }
}
