#pragma once

#include "runtime/records/QvTypes.h"

#include <QSize>

#include <string>

class TApp;
class TView;

// The private clipboard: the view of the document that the last cut or copy of diagram objects
// made (never in the document list), and the settings of its picture.
extern TView *ClipboardView;
extern bool CopyPictureToClipboard; // the picture also goes on the system clipboard
extern SPoint PictureMargin;        // added on each side of a picture
extern bool PaperSizedPicture;      // pictures at the clipping size, without the margin

// The largest picture the clipboard makes: beyond it the picture counts as impossible to make,
// as when memory runs out, and the clipboard falls back to screen resolution.
constexpr int kMaxPictureSide = 32767;
constexpr qint64 kMaxPicturePixels = 64LL * 1024 * 1024;

// The picture's size for a drawing of `clipSize` units at `scale` pixels per unit and `zoom`:
// round(scale x (size + 2 x margin) x zoom) a side, the product scale x size taken in single
// precision before the zoom and rounded to nearest, halves to even. No margin for paper-sized
// pictures.
QSize ClipboardPictureSize(SPoint clipSize, int scaleX, int scaleY, float zoom, SPoint margin, bool paperSized);
// False when a picture of that size would be empty or beyond the limits above.
bool PictureSizeFits(QSize size);

// Sets the printer font size adjustment that the drawing layer applies; gives the one before.
std::int16_t SetDrawingFontAdjustment(std::int16_t points);

// Save the clipboard picture as a file; the title (may be empty) names the proposed file.
void GenerateEMF(bool enhanced, const std::string &title); // enhanced, else standard metafile
void GenerateGif(const std::string &title);
void GenerateJPEG(const std::string &title);
void GenerateBMP(const std::string &title);
// The application's commands that save the clipboard picture as a JPEG, BMP, GIF, EMF or WMF
// file.
void RegisterPictureExportCommands(TApp &app);

// Frees the private clipboard document and its view.
void DropPrivateClipboard();
