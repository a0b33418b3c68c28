#pragma once

#include <QImage>

#include <algorithm>

// Pixels of `image` inside [left, right) x [top, bottom) that are not `background`.
inline int InkedPixels(const QImage &image, int left, int top, int right, int bottom,
                       QRgb background = qRgb(255, 255, 255))
{
    int n = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        for (int x = std::max(left, 0); x < std::min(right, image.width()); ++x)
            n += image.pixel(x, y) != background;
    return n;
}
