// 10,000 mixed shapes drawn through the drawing layer, beside the very same figures and strings
// drawn straight onto a QPainter (recorded once from the layer, so both sides draw exactly the same
// rectangles, ovals, lines, arrow heads and text lines).
#include "PairReport.h"

#include "platform/CodePage.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/LineDrawing.h"
#include "runtime/draw/TextDrawing.h"

#include <QGuiApplication>

#include <vector>

namespace {

const char *const kNames[] = {"Customer", "OrderLine", "Account_Number", "Invoice", "Shipment Details"};

void drawShapes()
{
    EraseDrawingTarget();
    for (int i = 0; i < 10000; ++i) {
        const std::int16_t x = std::int16_t(10 + (i % 100) * 39);
        const std::int16_t y = std::int16_t(10 + (i / 100) * 29);
        const SRect box{x, y, std::int16_t(x + 34), std::int16_t(y + 22)};
        ResetDrawingState();
        CurrentCanvas->Font.Size = ZoomedTextSize;
        if (i % 5 == 0) {
            PaintOvalZoomed(box, 0xE0FFFF);
            FrameOvalZoomed(box);
        } else if (i % 3 == 0) {
            PaintRoundRectZoomed(box, 8, 8, 0xFFE0E0);
            FrameRoundRectZoomed(box, 8, 8);
        } else {
            PaintRectZoomed(box, 0xE0E0FF);
            FrameRectZoomed(box);
        }
        DrawTextInRect(kNames[i % 5], box, kJustifyCentre, true);
        const SPoint from{std::int16_t(x + 34), std::int16_t(y + 11)};
        const SPoint to{std::int16_t(x + 39), std::int16_t(y + 11 + (i % 7))};
        const PointList line{from, {std::int16_t(x + 36), from.Y}, {std::int16_t(x + 36), to.Y}, to};
        DrawPointlst(line, i % 4 == 0 ? kLineStyleDotted : kLineStylePlain, false);
        LineHeadPoints head;
        head.Tip = to;
        ArrowHeadPoints(to, line[2], head.Left, head.Right, false);
        DrawLineHead(2, head, false);
    }
}

void startDrawing(DrawingImage &image)
{
    InitDrawingState();
    SetDrawingTarget(&image);
    SetZoomLevel(4);
    SetBaseTextSize(10);
}

// A canvas that paints nothing and notes every figure with the pen, brush and font it was given.
class RecordingCanvas : public Canvas {
public:
    struct Figure {
        enum Kind { Rect, RoundRect, Ellipse, Line, Polygon, Text } kind;
        QRectF box;
        QPointF corner;
        std::vector<QPoint> points;
        QString text;
        CanvasPen pen;
        CanvasBrush brush;
        SystemColor textColor;
        QFont font;
        int ascent = 0;
    };
    std::vector<Figure> figures;

    explicit RecordingCanvas(QPaintDevice *device) : Canvas(device) {}

    void lineTo(int x, int y) override
    {
        add(Figure::Line).points = {PenPos, QPoint(x, y)};
        PenPos = QPoint(x, y);
    }
    void rectangle(int left, int top, int right, int bottom) override
    {
        add(Figure::Rect).box = QRectF(left, top, right - left - 1, bottom - top - 1);
    }
    void roundRect(int left, int top, int right, int bottom, int cornerW, int cornerH) override
    {
        Figure &f = add(Figure::RoundRect);
        f.box = QRectF(left, top, right - left - 1, bottom - top - 1);
        f.corner = QPointF(cornerW / 2.0, cornerH / 2.0);
    }
    void ellipse(int left, int top, int right, int bottom) override
    {
        add(Figure::Ellipse).box = QRectF(left, top, right - left - 1, bottom - top - 1);
    }
    void polygon(std::span<const QPoint> points) override
    {
        add(Figure::Polygon).points.assign(points.begin(), points.end());
    }
    void textOut(int x, int y, const std::string &text) override
    {
        Figure &f = add(Figure::Text);
        f.box = QRectF(x, y, 0, 0);
        f.text = platform::fromCp1252(text);
        f.font = qFont();
        f.ascent = fontMetrics().ascent();
        PenPos = QPoint(x + textWidth(text), y);
    }

private:
    Figure &add(Figure::Kind kind)
    {
        figures.push_back({kind, {}, {}, {}, {}, Pen, Brush, Font.Color, {}, 0});
        return figures.back();
    }
};

QPen barePen(const CanvasPen &pen)
{
    if (pen.Style == PenStyle::Clear)
        return QPen(Qt::NoPen);
    QPen p(toQColor(pen.Color));
    p.setWidth(pen.Width <= 1 ? 0 : pen.Width);
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    if (pen.Style == PenStyle::Dot)
        p.setStyle(Qt::DotLine);
    return p;
}

// The recorded figures on a plain QPainter, setting a pen, brush or font only when it changes, as
// a careful hand-written drawing routine would.
void drawBare(QPainter &painter, const std::vector<RecordingCanvas::Figure> &figures)
{
    // Set when the painter holds no pen, brush or text colour of a figure yet.
    CanvasPen pen;
    CanvasBrush brush;
    SystemColor textColor = 0;
    bool penSet = false, brushSet = false, textColorSet = false;
    for (const RecordingCanvas::Figure &f : figures) {
        if (f.kind == RecordingCanvas::Figure::Text) {
            if (!textColorSet || textColor != f.textColor) {
                painter.setPen(toQColor(f.textColor));
                textColor = f.textColor;
                textColorSet = true;
                penSet = false;
            }
            if (painter.font() != f.font)
                painter.setFont(f.font);
            painter.drawText(QPoint(int(f.box.x()), int(f.box.y()) + f.ascent), f.text);
            continue;
        }
        if (!penSet || pen != f.pen) {
            painter.setPen(barePen(f.pen));
            pen = f.pen;
            penSet = true;
            textColorSet = false;
        }
        if (f.kind != RecordingCanvas::Figure::Line && (!brushSet || brush != f.brush)) {
            painter.setBrush(f.brush.Style == BrushStyle::Clear ? QBrush(Qt::NoBrush)
                                                                : QBrush(toQColor(f.brush.Color)));
            brush = f.brush;
            brushSet = true;
        }
        switch (f.kind) {
        case RecordingCanvas::Figure::Rect:
            painter.drawRect(f.box);
            break;
        case RecordingCanvas::Figure::RoundRect:
            painter.drawRoundedRect(f.box, f.corner.x(), f.corner.y());
            break;
        case RecordingCanvas::Figure::Ellipse:
            painter.drawEllipse(f.box);
            break;
        case RecordingCanvas::Figure::Line:
            painter.drawLine(f.points[0], f.points[1]);
            break;
        case RecordingCanvas::Figure::Polygon:
            painter.drawPolygon(f.points.data(), int(f.points.size()));
            break;
        case RecordingCanvas::Figure::Text:
            break;
        }
    }
}

} // namespace

// 10,000 shapes' worth of drawing onto a 4,000 x 3,000 picture at 100 %: each shape a filled and
// framed box (every third one rounded, every fifth an oval) with its name centred inside, and a
// connecting line with an arrow head. This is a redraw: the picture is a view's back buffer, which
// lives as long as its window.
static void DrawTenThousandShapes(benchmark::State &state)
{
    DrawingImage image;
    image.setPicture(QImage(4000, 3000, QImage::Format_RGB32));
    startDrawing(image);
    EraseDrawingTarget(); // the first touch of the buffer's memory belongs to opening the window
    for (auto _ : state) {
        drawShapes();
        benchmark::DoNotOptimize(image.picture().constBits());
    }
    SetDrawingTarget(nullptr);
}
BENCHMARK(DrawTenThousandShapes)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

// The same figures and strings straight onto a QPainter over a picture of the same size.
static void DrawTenThousandShapesOnBareQPainter(benchmark::State &state)
{
    DrawingImage image;
    image.setPicture(QImage(4000, 3000, QImage::Format_RGB32));
    startDrawing(image);
    std::vector<RecordingCanvas::Figure> figures;
    {
        QImage probe(4000, 3000, QImage::Format_RGB32);
        RecordingCanvas recording(&probe);
        Canvas *const drawing = CurrentCanvas;
        CurrentCanvas = &recording;
        drawShapes();
        CurrentCanvas = drawing;
        figures = std::move(recording.figures);
    }
    SetDrawingTarget(nullptr);
    QImage picture(4000, 3000, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (auto _ : state) {
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        drawBare(painter, figures);
        painter.end();
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(DrawTenThousandShapesOnBareQPainter)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

// The same drawing onto a picture made for it, as the first drawing of a new window: the time
// includes the system handing over the picture's 48 MB.
static void DrawTenThousandShapesOntoANewPicture(benchmark::State &state)
{
    for (auto _ : state) {
        DrawingImage image;
        image.setPicture(QImage(4000, 3000, QImage::Format_RGB32));
        startDrawing(image);
        drawShapes();
        benchmark::DoNotOptimize(image.picture().constBits());
        SetDrawingTarget(nullptr);
    }
}
BENCHMARK(DrawTenThousandShapesOntoANewPicture)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchpair::addPair("10,000 shapes on 4000 x 3000, time (ms)", "DrawTenThousandShapes",
                       "DrawTenThousandShapesOnBareQPainter");
    return benchpair::run(argc, argv);
}
