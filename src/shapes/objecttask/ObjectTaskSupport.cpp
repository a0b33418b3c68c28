/*
 * Gives the object and task shapes common helpers for rectangles, labels, polygons and stored
 * fractions. The drawing helpers work on the current canvas, and the connection helper takes the
 * parts that differ between kinds as callbacks.
 */
#include "shapes/objecttask/ObjectTaskSupport.h"

#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/classes/ClassShapeSupport.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/lines/TLine.h"
#include "shapes/structured/StructuredDrawing.h"

#include <QPoint>

#include <algorithm>
#include <cmath>
#include <vector>

namespace objecttask {

namespace {

constexpr SystemColor kWhite = 0xFFFFFF;

} // namespace

void AddRect(SRect &r, const SRect &other)
{
    // There is no special case for an empty rectangle: an `other` of all zeros stretches r to the
    // origin.
    r.Left = std::min(r.Left, other.Left);
    r.Top = std::min(r.Top, other.Top);
    r.Right = std::max(r.Right, other.Right);
    r.Bottom = std::max(r.Bottom, other.Bottom);
}

SRect RectLTRB(long left, long top, long right, long bottom)
{
    return {Clamp16(left), Clamp16(top), Clamp16(right), Clamp16(bottom)};
}

void CentredLineText(const std::string &text, const SRect &r, bool opaque)
{
    if (text.empty())
        return;
    if (opaque) {
        SRect area;
        TextAreaOfRect(r, area);
        PaintRectZoomed(area, kWhite);
    }
    DrawTextInRect(text, r, kJustifyCentre, true);
}

void DrawConnectionWithLabels(TLineWithTermination &line, const ConnectionLabelDrawer &drawName,
                              const ConnectionLabelDrawer &drawAfter)
{
    if (line.fInvisible || !CurrentCanvas)
        return;
    // The qualified call runs the plain line drawing whatever the shape's class, so a Draw
    // override can use this function without calling itself.
    line.TLine::Draw();
    Canvas &c = *CurrentCanvas;
    CanvasFontKeeper keepFont;
    if (ColorDrawing) {
        c.Pen.Color = line.fColor;
        c.Font.Color = line.fColor;
    }
    if (line.CountPoints() > 0) {
        const bool opaque = classshapes::DocumentOpaqueLineNames();
        const BrushStyle keepBrush = c.Brush.Style;
        // The clear brush keeps labels from filling their background; white is painted separately
        // when opaque names are wanted. The old style is put back after the last callback.
        c.Brush.Style = BrushStyle::Clear;
        drawName(opaque);
        // A node ID of 0 marks an end that is attached to nothing.
        if (line.fNode1ID == 0 || line.fNode2ID == 0)
            CentredLineText(line.TerminationName(), line.fTerminationNameRect, opaque);
        if (drawAfter)
            drawAfter(opaque);
        c.Brush.Style = keepBrush;
    }
    c.Pen.Color = 0;
}

void PolygonWithCurrentBrush(std::span<const SPoint> points)
{
    if (!CurrentCanvas || points.size() < 3)
        return;
    std::vector<QPoint> device;
    device.reserve(points.size());
    for (SPoint p : points)
        device.push_back(ToDevice(ZoomWide(p.X), ZoomWide(p.Y)));
    CurrentCanvas->polygon(device);
}

std::int32_t TruncatedTimes(float value, double scale)
{
    // NaN would pass through the clamp, and converting it to an integer is undefined.
    if (std::isnan(value))
        return 0;
    const double scaled = std::clamp(double(value) * scale, -2147483648.0, 2147483647.0);
    // 0.29f × 100 comes out just below 29, within the 0.001 tolerance, and gives 29. A product of
    // 28.7 is too far from a whole number and is cut to 28, as -28.7 is to -28.
    const double nearest = std::round(scaled);
    return std::int32_t(std::abs(scaled - nearest) < 1e-3 ? nearest : std::trunc(scaled));
}

float FractionFromTenThousandths(std::int32_t stored)
{
    return float(double(stored) / 10000.0);
}

bool AppendClassToInstance()
{
    const ShapeDocumentApi *doc = CurrentShapeDocument();
    return doc && doc->AppendClassToInstance();
}

} // namespace objecttask
