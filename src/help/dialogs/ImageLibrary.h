#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct HelpDocument;

// The document's picture table as the image library works on it: which numbers are in use, where
// their thumbnails stand, how a new picture is read, fitted to the document's size limit and given
// a number. The dialog (TImageLibraryDlg) is a thin face over these; they change the document at
// once, as the dialog does.

// The thumbnails stand in rows of four cells of 100 by 100 pixels, 116 pixels apart from (16, 16).
constexpr int kThumbnailCell = 100;
constexpr int kThumbnailPitch = 116;

// The numbers 1 to ImageCount whose pixel string is not empty, in order.
std::vector<int> UsedPictures(const HelpDocument &doc);
// The cell of the k-th used picture (k from 1).
QRect ThumbnailCell(int k);
// The height the thumbnails need for `used` pictures, at least the box's own height.
int ThumbnailAreaHeight(int used, int boxHeight);
// The position (from 1) among `used` pictures that a press at `point` selects; 0 for an empty cell.
int ThumbnailAt(int used, QPoint point);
// Where a picture stored as storedWidth x storedHeight, whose bitmap is bitmapSize, is drawn in
// `cell`: scaled down to fit 100 pixels, never up, centred.
QRect ThumbnailPictureRect(const QRect &cell, int storedWidth, int storedHeight, QSize bitmapSize);
// "ID = 7 64x48": the number and the bitmap's size.
QString ThumbnailLabel(int number, QSize bitmapSize);
// The vertical scroll position that brings the k-th used picture's row into view.
int ThumbnailScrollFor(int k);

// The highest number that holds nothing (no pixel string, no picture, no background flag, so a
// picture that failed to decode or still waits for the loader is never overwritten); else the
// count grows by one. 0 when all 500 numbers are taken: the caller refuses the picture.
int TakeFreeImageNumber(HelpDocument &doc);

// The largest picture the library takes from outside, in pixels; a larger one is refused with
// message 24 before it is decoded.
constexpr std::int64_t kMaxLibraryPicturePixels = 25'000'000;

enum class PictureReadFault { None, UnknownExtension, Unreadable, TooLarge, NotAFile };
// Reads a picture file by its extension (".bmp", ".gif", ".jpg" in any case); the content must be
// of that kind. A truncated or mislabelled file gives a null image, a huge one is not decoded, and
// a pipe, device or folder (or a link to one) is refused before anything is read.
QImage ReadLibraryPicture(const QString &path, PictureReadFault *fault = nullptr);

// Whether a picture file of the kind `format` ("bmp", "gif", "jpeg") holds all its picture: an
// uncompressed bitmap all its rows, a JPEG its end marker, a GIF its trailer.
bool PictureFileIsWhole(const QByteArray &bytes, const QByteArray &format);

// What the "Image Too Big" window answers.
enum class TrimScaleAnswer { Trim, Scale, Cancel };
using TrimScaleChooser = std::function<TrimScaleAnswer()>;
// The program's window: "Image Too Big" with the text of message 21 and "Trim", "Scale", "Cancel".
TrimScaleAnswer AskTrimOrScale();

// Fits `source` to `limit` pixels in each direction: under the limit it is kept; over it message
// 23 is asked (No keeps it whole, Cancel ends) and on Yes `chooser` decides between trimming the
// top-left part and scaling. False when nothing is to be stored.
bool FitPictureToLimit(const QImage &source, int limit, QImage &fitted, const TrimScaleChooser &chooser);

// Fits `source` and stores it under a free number, which becomes `selection`. False, with the
// reason shown when there is one, when nothing was stored.
bool AddLibraryPicture(HelpDocument &doc, const QImage &source, int &selection, const TrimScaleChooser &chooser);
// Fits `source` and puts it in place of picture `number`, which keeps its background flag.
bool ReplaceLibraryPicture(HelpDocument &doc, int number, const QImage &source, const TrimScaleChooser &chooser);
// Frees the number: pixel string and picture go; topics naming it are left alone.
void DeleteLibraryPicture(HelpDocument &doc, int number);
// Packs the runs of every used picture's pixel string, except one the loader has yet to decode;
// pictures in memory stay as they are.
void CompressLibraryPictures(HelpDocument &doc);
