#pragma once

#include <QByteArray>
#include <QImage>

// Metafiles that hold one picture, drawn at 0, 0 at its own size: the enhanced form (EMF) and the
// standard form (WMF, with the placeable header that Windows programs expect of a ".WMF" file).
// The picture is stored as a 24-bit device-independent bitmap. An empty result means the picture
// cannot be held (empty, or, for the standard form, wider or higher than 32767 pixels).
namespace platform {

QByteArray encodeEnhancedMetafile(const QImage &image);
QByteArray encodeStandardMetafile(const QImage &image);

// The resolution a metafile states for the picture: its own, or 96 pixels per inch without one.
int metafileDotsPerInch(const QImage &image);

} // namespace platform
