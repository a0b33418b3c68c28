#pragma once

#include "platform/FilePath.h"
#include "runtime/files/TypedBlock.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDgmShape;
class TMultiDoc;
class TMyBitmap;

// The document's own images: its pixel icons (10000 to 10999, 128-byte one-bit 32 by 32 icons)
// and its pictures (11000 to 11999, bitmaps of at most 128 by 128). These are the operations of
// the Icon Manager that change the tables, kept apart from its window so that pasting, the
// properties command and the tests use them without a dialog. Every one refuses a number outside
// its table.

constexpr std::int16_t kLastUserIcon = 10999;
constexpr std::int16_t kLastPicture = 11999;
constexpr std::size_t kUserIconBytes = 128;
constexpr int kMaxStoredPictureSide = 128;
// An image file or clipboard picture larger than this is refused before it is scaled.
constexpr int kMaxIncomingPictureSide = 16384;
constexpr std::int64_t kMaxIncomingPicturePixels = 64LL * 1024 * 1024;

// A 32 by 32 icon of the document's table form; all white when `rows` is null.
TypedBlock MakeUserIconBlock(const std::uint32_t *rows = nullptr);
// Row `row` (0 to 31) of an icon block, the leftmost pixel in the top bit.
std::uint32_t UserIconRow(const TypedBlock &icon, int row);
void SetUserIconRow(TypedBlock &icon, int row, std::uint32_t bits);

// The first empty icon or picture slot from the start of its table; 0 when all 1000 are used.
std::int16_t FirstFreeUserIcon(const TMultiDoc &document);
std::int16_t FirstFreePicture(const TMultiDoc &document);

// A new all-white icon in the first free slot; the count becomes at least its number - 9999.
// 0 (LastError 420) when every slot is used.
std::int16_t NewUserIcon(TMultiDoc &document);
// Takes a picture in after all existing ones (number 10999 + the new count), after
// PreparePicture; 0 (LastError 420) when 1000 pictures exist, or 2889 for a picture that cannot
// be used.
std::int16_t AddPicture(TMultiDoc &document, const QImage &image);
// The stored form of an incoming picture: a picture wider or higher than 32 is cropped to its
// centred square, and a square larger than 128 is stretched into (1, 1)-(128, 128) of a new
// 128 by 128 picture (white elsewhere). A null result for an empty picture or one beyond
// kMaxIncomingPictureSide / kMaxIncomingPicturePixels.
QImage PreparePicture(const QImage &image);
// A picture file (".bmp", ".gif", ".jpg", ".jpeg", any case); null when the file is missing, has
// another extension, cannot be read or is too large (the last-error word then says why: 2889).
std::unique_ptr<TMyBitmap> GetBitmap(const platform::FilePath &path);

// Deleting: every shape of the document (all diagrams and the pending paste) showing the number
// gets 0, every shape showing a higher number of the same table one less; the slots above move
// down and the count drops. False for an empty slot.
bool DeleteUserIcon(TMultiDoc &document, std::int16_t number);
bool DeletePicture(TMultiDoc &document, std::int16_t number);

// Makes a new icon from the top-left 32 by 32 pixels of the picture: a pixel that is not white
// sets its bit. 0 (LastError 420) when no slot is free.
std::int16_t MakeIconFromPicture(TMultiDoc &document, std::int16_t pictureNumber);

// The first document icon equal to `rows`, the first picture with the same pixels; 0 for none.
std::int16_t MatchingUserIcon(const TMultiDoc &document, const TypedBlock &icon);
std::int16_t MatchingPicture(const TMultiDoc &document, const QImage &picture);

// Brings the icons and pictures that `shapes` show from `source` into `target`: an equal image
// already there is reused, any other copied into the first free slot; the shapes' numbers are
// changed to the target's. A full table leaves the shapes of that image at 0 and LastError 420.
void AddImagesFromDocument(TMultiDoc &target, const TMultiDoc &source, const std::vector<TDgmShape *> &shapes);
