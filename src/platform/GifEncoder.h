#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform {

// The picture as a GIF file (libgif). A picture of at most 256 colours keeps them exactly; a richer
// one keeps white, black and its most used colours exact and the rest are reduced by a median cut
// at full precision, each pixel taking its nearest palette colour. An empty result means failure, with the reason in
// `error`.
QByteArray encodeGif(const QImage &image, QString *error = nullptr);

} // namespace platform
