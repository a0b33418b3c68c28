#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform {

// The picture as a GIF file (libgif). A picture of at most 256 colours keeps them exactly; a richer
// one is reduced to 256 by median cut. An empty result means failure, with the reason in `error`.
QByteArray encodeGif(const QImage &image, QString *error = nullptr);

} // namespace platform
