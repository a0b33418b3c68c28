#include "platform/LargeImage.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace platform {

namespace {

// Below this an image is an ordinary QImage: the large pages pay off only over many small ones.
constexpr std::size_t kLargeBytes = std::size_t(8) << 20;
constexpr std::size_t kLargePage = std::size_t(2) << 20;

void releasePixels(void *pixels)
{
    std::free(pixels);
}

} // namespace

QImage newLargeImage(QSize size, QImage::Format format)
{
#ifdef Q_OS_LINUX
    if (!size.isEmpty() && format != QImage::Format_Invalid) {
        const int depth = QImage::toPixelFormat(format).bitsPerPixel();
        // Rows aligned to 32 bits, as QImage aligns its own.
        const std::uint64_t bytesPerLine = ((std::uint64_t(size.width()) * std::uint64_t(depth) + 31) / 32) * 4;
        const std::uint64_t bytes = bytesPerLine * std::uint64_t(size.height());
        if (depth > 0 && bytes >= kLargeBytes && bytesPerLine <= std::uint64_t(std::numeric_limits<qsizetype>::max())
            && bytes <= std::uint64_t(std::numeric_limits<std::size_t>::max()) - kLargePage) {
            const std::size_t length = (std::size_t(bytes) + kLargePage - 1) & ~(kLargePage - 1);
            void *pixels = std::aligned_alloc(kLargePage, length);
            if (!pixels)
                return {};
            // Only a hint: where large pages are not to be had the memory is mapped as usual.
            ::madvise(pixels, length, MADV_HUGEPAGE);
            QImage image(static_cast<uchar *>(pixels), size.width(), size.height(), qsizetype(bytesPerLine), format,
                         releasePixels, pixels);
            if (image.isNull())
                std::free(pixels);
            return image;
        }
    }
#endif
    return QImage(size, format);
}

} // namespace platform
