#pragma once

#include <QImage>
#include <QSize>

namespace platform {

// A new image of `size` and `format` (contents undefined, as QImage's own), or a null image when
// the memory cannot be had. A large one (a diagram's whole picture for export runs to a hundred
// megabytes) lies in memory the system may map in large pages: filling fresh memory page by page
// took more time than drawing the diagram, and under a virtual machine more than a second for a
// 500-class diagram. The image behaves as any other: it can be painted on, copied and shared,
// and its memory goes with its last copy.
QImage newLargeImage(QSize size, QImage::Format format);

} // namespace platform
