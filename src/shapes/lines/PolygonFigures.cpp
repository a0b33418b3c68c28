#include "shapes/lines/PolygonFigures.h"

#include "runtime/text/DelimitedFields.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/lines/PolygonStyleWord.h"

#include <QPoint>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

std::int16_t c16(long v)
{
    return std::int16_t(std::clamp<long>(v, -32768, 32767));
}

QPoint device(long x, long y)
{
    if (ZoomLevel != kDefaultZoomLevel) {
        x = ZoomWide(std::int32_t(x));
        y = ZoomWide(std::int32_t(y));
    }
    return ToDevice(std::int32_t(x), std::int32_t(y));
}

struct Figure {
    bool filled;
    SystemColor fill;

    void brushForFill() const
    {
        Canvas &c = *CurrentCanvas;
        if (filled) {
            c.Brush.Style = BrushStyle::Solid;
            c.Brush.Color = fill;
        } else {
            c.Brush.Style = BrushStyle::Clear;
        }
    }
    void polygon(std::initializer_list<SPoint> pts) const
    {
        std::vector<QPoint> d;
        d.reserve(pts.size());
        for (SPoint p : pts)
            d.push_back(device(p.X, p.Y));
        brushForFill();
        CurrentCanvas->polygon(d);
    }
    void line(SPoint a, SPoint b) const
    {
        MoveToZoomed(a.X, a.Y);
        LineToZoomed(b.X, b.Y);
    }
    void polyline(std::initializer_list<SPoint> pts) const
    {
        bool first = true;
        for (SPoint p : pts) {
            if (first)
                MoveToZoomed(p.X, p.Y);
            else
                LineToZoomed(p.X, p.Y);
            first = false;
        }
    }
    void rect(const SRect &r) const
    {
        brushForFill();
        FrameRectZoomed(r);
    }
    void roundRect(const SRect &r) const
    {
        brushForFill();
        FrameRoundRectZoomed(r, 25, 25);
    }
    void oval(const SRect &r) const
    {
        brushForFill();
        FrameOvalZoomed(r);
    }
    // Filled without an outline: the inner parts of cylinders and arches.
    void paintRect(const SRect &r) const
    {
        if (filled)
            PaintRectZoomed(r, fill);
    }
    void paintOval(const SRect &r) const
    {
        if (filled)
            PaintOvalZoomed(r, fill);
    }
    // Half of the ellipse's outline, counter-clockwise between two side middles.
    void arc(const SRect &r, int from, int to) const
    {
        Canvas &c = *CurrentCanvas;
        const BrushStyle keep = c.Brush.Style;
        c.Brush.Style = BrushStyle::Clear;
        FrameArcZoomed(r, from, to);
        c.Brush.Style = keep;
    }
};

constexpr int kTop = 1, kRight = 2, kBottom = 3, kLeft = 4;

} // namespace

void DrawPolygonFigure(std::int16_t type, const SRect &box, bool filled, SystemColor fill)
{
    if (!CurrentCanvas)
        return;
    const Figure f{filled, fill};
    const long L = box.Left, T = box.Top, R = box.Right, B = box.Bottom;
    const long W = R - L, H = B - T;
    const long W3 = W / 3, H3 = H / 3, W2 = W / 2, H2 = H / 2, W4 = W / 4, H4 = H / 4;
    auto P = [](long x, long y) { return SPoint{c16(x), c16(y)}; };
    auto Rc = [](long l, long t, long r, long b) { return SRect{c16(l), c16(t), c16(r), c16(b)}; };

    switch (type) {
    case 1:
        f.rect(box);
        break;
    case 2:
        f.roundRect(box);
        break;
    case 3:
        f.oval(box);
        break;
    case 4:
        f.polygon({P(L + W3, T), P(R - W3, T), P(R, T + H3), P(R, B - H3), P(R - W3, B), P(L + W3, B), P(L, B - H3),
                   P(L, T + H3)});
        break;
    case 5:
        f.polygon({P(L + W2, T), P(R, B), P(L, B)});
        break;
    case 6:
        f.polygon({P(R, T), P(R, B), P(L, T + H2)});
        break;
    case 7:
        f.polygon({P(L, T), P(R, T + H2), P(L, B)});
        break;
    case 8:
        f.polygon({P(L, T), P(R, T), P(L + W2, B)});
        break;
    case 9:
        f.polygon({P(L + W3, T), P(R - W3, T), P(R - W3, T + H2), P(R, T + H2), P(L + W2, B), P(L, T + H2),
                   P(L + W3, T + H2)});
        break;
    case 10:
        f.polygon({P(L + W3, B), P(R - W3, B), P(R - W3, T + H2), P(R, T + H2), P(L + W2, T), P(L, T + H2),
                   P(L + W3, T + H2)});
        break;
    case 11:
        f.polygon({P(L, T + H3), P(L + W2, T + H3), P(L + W2, T), P(R, T + H2), P(L + W2, B), P(L + W2, B - H3),
                   P(L, B - H3)});
        break;
    case 12:
        f.polygon({P(R, T + H3), P(L + W2, T + H3), P(L + W2, T), P(L, T + H2), P(L + W2, B), P(L + W2, B - H3),
                   P(R, B - H3)});
        break;
    case 13:
        f.polygon({P(L, T + 9), P(L + 9, T), P(R, T), P(R, B - 9), P(R - 9, B), P(L, B)});
        f.polyline({P(L, T + 9), P(R - 9, T + 9), P(R - 9, B)});
        f.line(P(R - 9, T + 9), P(R, T));
        break;
    case 14:
        f.polygon({P(R, T + 9), P(R - 9, T), P(L, T), P(L, B - 9), P(L + 9, B), P(R, B)});
        f.polyline({P(R, T + 9), P(L + 9, T + 9), P(L + 9, B)});
        f.line(P(L + 9, T + 9), P(L, T));
        break;
    case 15:
        f.polygon({P(L, T), P(R - 9, T), P(R, T + 9), P(R, B), P(L + 9, B), P(L, B - 9)});
        f.polyline({P(R - 9, T), P(R - 9, B - 9), P(L, B - 9)});
        f.line(P(R - 9, B - 9), P(R, B));
        break;
    case 16:
        f.polygon({P(R, T), P(L + 9, T), P(L, T + 9), P(L, B), P(R - 9, B), P(R, B - 9)});
        f.polyline({P(L + 9, T), P(L + 9, B - 9), P(R, B - 9)});
        f.line(P(L + 9, B - 9), P(L, B));
        break;
    case 17:
        f.paintOval(Rc(L, B - 18, R, B));
        f.arc(Rc(L, B - 18, R, B), kLeft, kRight);
        f.paintRect(Rc(L, T + 9, R, B - 9));
        f.oval(Rc(L, T, R, T + 18));
        f.line(P(L, T + 9), P(L, B - 9));
        f.line(P(R, T + 9), P(R, B - 9));
        break;
    case 18:
        f.paintOval(Rc(L, T, R, T + 18));
        f.arc(Rc(L, T, R, T + 18), kRight, kLeft);
        f.paintRect(Rc(L, T + 9, R, B - 9));
        f.oval(Rc(L, B - 18, R, B));
        f.line(P(L, T + 9), P(L, B - 9));
        f.line(P(R, T + 9), P(R, B - 9));
        break;
    case 19:
        f.paintOval(Rc(R - 18, T, R, B));
        f.arc(Rc(R - 18, T, R, B), kBottom, kTop);
        f.paintRect(Rc(L + 9, T, R - 9, B));
        f.oval(Rc(L, T, L + 18, B));
        f.line(P(L + 9, T), P(R - 9, T));
        f.line(P(L + 9, B), P(R - 9, B));
        break;
    case 20:
        f.paintOval(Rc(L, T, L + 18, B));
        f.arc(Rc(L, T, L + 18, B), kTop, kBottom);
        f.paintRect(Rc(L + 9, T, R - 9, B));
        f.oval(Rc(R - 18, T, R, B));
        f.line(P(L + 9, T), P(R - 9, T));
        f.line(P(L + 9, B), P(R - 9, B));
        break;
    case 21:
        f.polygon({P(L, T), P(R, T), P(R, T + H2), P(L + W2, B), P(L, T + H2)});
        break;
    case 22:
        f.polygon({P(L, B), P(R, B), P(R, T + H2), P(L + W2, T), P(L, T + H2)});
        break;
    case 23:
        f.polygon({P(L, T), P(L + W2, T), P(R, T + H2), P(L + W2, B), P(L, B)});
        break;
    case 24:
        f.polygon({P(R, T), P(L + W2, T), P(L, T + H2), P(L + W2, B), P(R, B)});
        break;
    case 25:
        if (filled)
            f.oval(box);
        f.arc(box, kRight, kLeft);
        f.paintRect(Rc(L, T + H2, R, B));
        f.polyline({P(L, T + H2), P(L, B), P(R - 1, B), P(R - 1, T + H2)});
        break;
    case 26:
        if (filled)
            f.oval(box);
        f.arc(box, kLeft, kRight);
        f.paintRect(Rc(L, T, R, T + H2));
        f.polyline({P(L, T + H2), P(L, T), P(R - 1, T), P(R - 1, T + H2)});
        break;
    case 27:
        if (filled)
            f.oval(box);
        f.arc(box, kTop, kBottom);
        f.paintRect(Rc(L + W2, T, R, B));
        f.polyline({P(L + W2, T), P(R, T), P(R, B), P(L + W2, B)});
        break;
    case 28:
        if (filled)
            f.oval(box);
        f.arc(box, kBottom, kTop);
        f.paintRect(Rc(L, T, L + W2, B));
        f.polyline({P(L + W2, T), P(L, T), P(L, B), P(L + W2, B)});
        break;
    case 29:
        f.polygon({P(L + W3, B), P(R - W3, B), P(R, T), P(L, T)});
        break;
    case 30:
        f.polygon({P(L + W3, T), P(R - W3, T), P(R, B), P(L, B)});
        break;
    case 31:
        f.polygon({P(L, T), P(R, T + H3), P(R, B - H3), P(L, B)});
        break;
    case 32:
        f.polygon({P(R, T), P(L, T + H3), P(L, B - H3), P(R, B)});
        break;
    case 33:
        f.polygon({P(L + W2, T), P(R, T + H2), P(L + W2, B), P(L, T + H2)});
        break;
    case 34:
        f.polygon({P(L + W3, T), P(R - W3, T), P(R - W3, T + H3), P(R, T + H3), P(R, B - H3), P(R - W3, B - H3),
                   P(R - W3, B), P(L + W3, B), P(L + W3, B - H3), P(L, B - H3), P(L, T + H3), P(L + W3, T + H3)});
        break;
    case 35:
        f.polygon({P(L + W2, T), P(R - W3, T + H3), P(R, T + H2), P(R - W3, B - H3), P(L + W2, B), P(L + W3, B - H3),
                   P(L, T + H2), P(L + W3, T + H3)});
        break;
    case 36:
        f.polygon({P(L, T), P(R, T), P(L + W2, T + H2)});
        f.polygon({P(L, B), P(R, B), P(L + W2, T + H2)});
        break;
    case 37:
        f.polygon({P(L, T), P(L, B), P(L + W2, T + H2)});
        f.polygon({P(R, B), P(R, T), P(L + W2, T + H2)});
        break;
    case 38:
        f.paintOval(Rc(R - 18, T, R, B));
        f.arc(Rc(R - 18, T, R, B), kBottom, kTop);
        f.paintOval(Rc(L, T, L + 18, B));
        f.arc(Rc(L, T, L + 18, B), kTop, kBottom);
        f.paintRect(Rc(L + 9, T, R - 9, B));
        f.line(P(L + 9, T), P(R - 9, T));
        f.line(P(L + 9, B), P(R - 9, B));
        break;
    case 39:
        f.polygon({P(L + W2, T), P(R, T + H4), P(R - W4, T + H4), P(R - W4, B - H4), P(R, B - H4), P(L + W2, B),
                   P(L, B - H4), P(L + W4, B - H4), P(L + W4, T + H4), P(L, T + H4)});
        break;
    case 40:
        f.polygon({P(L, T + H2), P(L + W4, T), P(L + W4, T + H4), P(R - W4, T + H4), P(R - W4, T), P(R, T + H2),
                   P(R - W4, B), P(R - W4, B - H4), P(L + W4, B - H4), P(L + W4, B)});
        break;
    case 41:
        f.polygon({P(L, T), P(L, B), P(R, B)});
        break;
    case 42:
        f.polygon({P(L, B), P(R, B), P(R, T)});
        break;
    case 43:
        f.polygon({P(L, T), P(R, T), P(L, B)});
        break;
    case 44:
        f.polygon({P(L, T), P(R, T), P(R, B)});
        break;
    case 45:
    case 46: {
        SRect inner = box;
        ShrinkRect(inner, 9, 9);
        for (int shift : {9, 0, -9}) {
            SRect r = inner;
            MoveRect(r, std::int16_t(shift), std::int16_t(shift));
            if (type == 45)
                f.rect(r);
            else
                f.roundRect(r);
        }
        break;
    }
    case 47:
        f.polygon({P(L + W4, T), P(R, T), P(R - W4, B), P(L, B)});
        break;
    case 48:
        f.polygon({P(L + W2, T), P(R, T + H2), P(R - W4, B), P(L + W4, B), P(L, T + H2)});
        break;
    default:
        break;
    }
}

SRect PolygonTextArea(std::int16_t type, const SRect &box)
{
    SRect area = box;
    ShrinkRect(area, 4, 4);
    if (type == 45 || type == 46) {
        ShrinkRect(area, 9, 9);
        MoveRect(area, -9, -9);
    }
    return area;
}

SRect PlaceTextBox(const SRect &area, const SRect &fitted, int u)
{
    SRect r = fitted;
    long dx = 0, dy = 0;
    if (u == 2 || u == 5 || u == 8)
        dx = (area.Right - r.Right) / 2;
    else if (u == 3 || u == 6 || u == 9)
        dx = area.Right - r.Right;
    if (u >= 4 && u <= 6)
        dy = (area.Bottom - r.Bottom) / 2;
    else if (u >= 7 && u <= 9)
        dy = area.Bottom - r.Bottom;
    r.Left = c16(r.Left + dx);
    r.Right = c16(r.Right + dx);
    r.Top = c16(r.Top + dy);
    r.Bottom = c16(r.Bottom + dy);
    return r;
}

void DrawPolygonText(const std::string &text, const SRect &area, int u)
{
    if (text.empty() || !CurrentCanvas)
        return;
    if (u < 1 || u > 9) {
        DrawTextInRect(text, area, kJustifyCentre, true);
        return;
    }
    SRect fitted{area.Left, area.Top, area.Left, area.Top};
    DrawWrappedText(text, fitted, std::int16_t(area.Right - area.Left));
    // The box was measured with the canvas's zoomed font; it is placed in diagram units, so at
    // any zoom but 100 % it is brought back to them (rounded up: the text must still fit).
    const auto unzoomed = [](long device) { return long(std::ceil(double(device) / double(ZoomFactor))); };
    fitted.Right = c16(fitted.Left + unzoomed(long(fitted.Right) - fitted.Left));
    fitted.Bottom = c16(fitted.Top + unzoomed(long(fitted.Bottom) - fitted.Top));
    const SRect placed = PlaceTextBox(area, fitted, u);
    const std::int16_t just = (u % 3 == 1) ? kJustifyLeft : (u % 3 == 2) ? kJustifyCentre : kJustifyRight;
    DrawTextInRect(text, placed, just, true);
}

int InteractionFrameBandHeight(const SRect &box, const std::string &displayName)
{
    const int n = std::max(1, CountDelimitedFields(displayName, "|"));
    return (box.Bottom - box.Top) / n;
}

void DrawInteractionFrame(const SRect &box, int frameOperator, const std::string &displayName)
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    c.Brush.Style = BrushStyle::Clear;
    const long L = box.Left, T = box.Top, R = box.Right;
    FrameRectZoomed(box);
    MoveToZoomed(L + 54, T);
    LineToZoomed(L + 54, T + 9);
    LineToZoomed(L + 45, T + 18);
    LineToZoomed(L, T + 18);

    const int keepSize = c.Font.Size;
    c.Font.Size = std::max(1, int(std::trunc(8 * ZoomFactor)));
    const std::string word = InteractionFrameOperatorWord(frameOperator);
    if (!word.empty()) {
        const SPoint at = MakeZoomedPoint(c16(L + 5), c16(T));
        DrawTextAt(at.X, at.Y, word);
    }
    c.Font.Size = keepSize;

    if (!displayName.empty()) {
        const int n = CountDelimitedFields(displayName, "|");
        const int band = InteractionFrameBandHeight(box, displayName);
        for (int i = 1; i <= n; ++i) {
            const std::string fragment = GetDelimitedField(displayName, "|", i);
            if (fragment.empty())
                continue;
            const long y = T + long(band) * (i - 1);
            if (i > 1) {
                const CanvasPen keep = c.Pen;
                c.Pen.Style = PenStyle::Dot;
                c.Pen.Mode = PenMode::Copy;
                MoveToZoomed(L, y);
                LineToZoomed(R, y);
                c.Pen = keep;
            }
            const std::string shown = fragment[0] == '[' ? fragment : "[" + fragment + "]";
            const SPoint at = MakeZoomedPoint(c16(L + 59), c16(y));
            DrawTextAt(at.X, at.Y, shown);
        }
    }
    c.Brush.Style = BrushStyle::Solid;
    ResetDrawingState();
}
