#pragma once

#include "runtime/draw/Canvas.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <span>

// Small helpers the chart drawing shares between its set-up and its layouts.

// The canvas of a chart: the drawing layer's canvas with the two figures only charts draw.
class ChartCanvas : public Canvas {
public:
    using Canvas::Canvas;
    // Joins the points in the pen; nothing for fewer than two.
    void polyline(std::span<const QPoint> points);
    // A slice of the ellipse in the box, counter-clockwise from the ray through (x1, y1) to the
    // ray through (x2, y2), filled with the brush and outlined with the pen.
    void pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
};

// A chart coordinate as the painter takes it: values far outside any bitmap are held at a distance
// that still clips, never wrapped.
inline int ChartPixel(std::int64_t value)
{
    return int(std::clamp<std::int64_t>(value, -(1 << 24), 1 << 24));
}

// The lines of a wrapped chart text in the canvas font: "|" forces a break, and a line wider than
// `width` breaks at its last blank that fits (or is cut to what fits when it has none). At most
// `maxLines` lines: a long text in a narrow box stops where the box ends instead of being broken
// into thousands of lines nobody sees.
std::vector<std::string> WrapChartText(Canvas &canvas, const std::string &text, std::int64_t width,
                                       std::size_t maxLines);

// Rounds the top of a scale; shows message 2861 and keeps the value when it is too large.
bool ReportUnroundableScale(double &maxY);
