#include "diagram/view/TMultiView.h"

#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/DiagramWidget.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/FeedbackOverlay.h"
#include "runtime/draw/ScopedDrawingState.h"
#include "shapes/base/TDgmShape.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

std::int16_t clamp16(long v)
{
    return static_cast<std::int16_t>(std::clamp<long>(v, -32768, 32767));
}

} // namespace

TMultiView *MultiViewOf(TMultiDoc &document)
{
    return dynamic_cast<TMultiView *>(document.fViewLink);
}

TMultiView::TMultiView(TMultiDoc *document) : TView(document, nullptr)
{
    IMultiView(document);
}

TMultiView::~TMultiView()
{
    if (fWidget)
        fWidget->SetView(nullptr);
    if (MultiDoc && MultiDoc->fViewLink == this)
        MultiDoc->fViewLink = nullptr;
    if (MultiDoc && MultiDoc->fView == this)
        MultiDoc->fView = nullptr;
}

void TMultiView::DocumentGone()
{
    if (fDocument == MultiDoc)
        fDocument = nullptr;
    MultiDoc = nullptr;
}

void TMultiView::IMultiView(TMultiDoc *document)
{
    SavedTool = 0;
    SelectionHidden = false;
    LineInProgress = false;
    fCutInEffect = false;
    PasteInEffect = false;
    Tool = 0;
    MultiDoc = document;
    fDocument = document;
    if (document) {
        document->fViewLink = this;
        document->fView = this;
    }
}

void TMultiView::AttachWidget(DiagramWidget *widget)
{
    if (fWidget == widget)
        return;
    DiagramWidget *old = fWidget;
    fWidget = nullptr;
    if (old)
        old->SetView(nullptr);
    fWidget = widget;
    fImage = widget ? widget->Picture() : nullptr;
    if (widget) {
        widget->SetView(this);
        widget->SetImageSize(fBackBuffer.width(), fBackBuffer.height());
    }
    // The buffer now follows the widget's window; it is drawn when next shown. (A view that loses
    // its widget keeps its buffer until the picture is resized: it is usually on its way out.)
    if (widget && fBackBuffer.width() > 0) {
        if (DrawTarget == &fBackBuffer)
            SetDrawingTarget(nullptr);
        const QSize extent(fBackBuffer.width(), fBackBuffer.height());
        fBackBuffer.setWindow(extent, WantedWindow(extent));
        fWindowStale = true;
    }
}

QRect TMultiView::WantedWindow(QSize extent) const
{
    const QRect whole(QPoint(0, 0), extent);
    if (!fWidget)
        return whole;
    // A margin of half a window on each side: small scrolls and nudges stay inside it. A window
    // not laid out yet counts as a common one. Zoomed out, the window shows more of the diagram
    // (sixteen times as much at 25 %) and every part of it costs as much to draw as at 100 %: the
    // margin shrinks with the zoom, so that it holds about as much of the diagram as at 100 % and a
    // zoom out draws little more than what the window shows.
    const QSize viewport = fWidget->viewport()->size().expandedTo(QSize(1024, 768));
    const QRect visible(ScrollPosition(), viewport);
    const double zoom = std::min(1.0, double(ZoomFactorOfLevel(Zoom())));
    const int dx = int(viewport.width() / 2 * zoom), dy = int(viewport.height() / 2 * zoom);
    return visible.adjusted(-dx, -dy, dx, dy).intersected(whole);
}

void TMultiView::CoverVisibleArea(const QRect &visible)
{
    const QRect whole(0, 0, fBackBuffer.width(), fBackBuffer.height());
    const QRect needed = visible.intersected(whole);
    if (needed.isEmpty() || fDrawing || Printing || PrinterPrinting)
        return;
    if (!fWindowStale && fBackBuffer.window().contains(needed))
        return;
    ScopedDrawingState keep;
    if (DrawTarget == &fBackBuffer)
        SetDrawingTarget(nullptr);
    QRect wanted = WantedWindow(whole.size());
    if (!wanted.contains(needed))
        wanted = needed;
    if (!fBackBuffer.setWindow(whole.size(), wanted))
        return;
    fWindowStale = false;
    const QRect area = fBackBuffer.window();
    DrawDiagram(&area);
}

// Document and diagram ------------------------------------------------------------------------------

DgmRec *TMultiView::CurrentDiagram() const
{
    return MultiDoc ? MultiDoc->UsedDiagram(MultiDoc->CurrentLevel) : nullptr;
}

TDgmShapeList *TMultiView::CurrentShapes() const
{
    return MultiDoc ? MultiDoc->CurrentShapeList() : nullptr;
}

bool TMultiView::CurrentDiagramLocked() const
{
    const DgmRec *record = CurrentDiagram();
    return record && record->Locked;
}

FeedbackOverlay *TMultiView::Overlay() const
{
    return fWidget ? fWidget->Feedback() : nullptr;
}

FeedbackOverlay *TMultiView::HandleLayer() const
{
    return fWidget ? fWidget->Handles() : nullptr;
}

// Zoom, scrolling and conversions --------------------------------------------------------------------

std::int16_t TMultiView::Zoom() const
{
    return MultiDoc ? MultiDoc->ScaleFactor : kDefaultZoomLevel;
}

void TMultiView::SetZoom(std::int16_t code)
{
    if (!MultiDoc || code < 1 || code > 8)
        return;
    EndTextEdit(false);
    MultiDoc->ScaleFactor = static_cast<std::uint8_t>(code);
    if (const DgmRec *record = CurrentDiagram())
        MultiDoc->SetPageCount(record->HPages, record->VPages);
    else
        MultiDoc->ApplyScaleFactor();
    ForceRedraw();
}

QPoint TMultiView::ScrollPosition() const
{
    if (!fWidget)
        return {0, 0};
    return {fWidget->horizontalScrollBar()->value(), fWidget->verticalScrollBar()->value()};
}

void TMultiView::SetScrollPosition(QPoint position)
{
    if (!fWidget)
        return;
    fWidget->horizontalScrollBar()->setValue(position.x());
    fWidget->verticalScrollBar()->setValue(position.y());
}

QPoint TMultiView::DiagramToImage(SPoint p) const
{
    const double z = ZoomFactorOfLevel(Zoom());
    return {int(std::lround(p.X * z)), int(std::lround(p.Y * z))};
}

SPoint TMultiView::ImageToDiagram(QPoint p) const
{
    const double z = ZoomFactorOfLevel(Zoom());
    return {clamp16(std::lround(p.x() / z)), clamp16(std::lround(p.y() / z))};
}

QRect TMultiView::DiagramToImage(const SRect &r) const
{
    const QPoint a = DiagramToImage(SPoint{r.Left, r.Top});
    const QPoint b = DiagramToImage(SPoint{r.Right, r.Bottom});
    return QRect(a, QPoint(b.x() - 1, b.y() - 1));
}

SRect TMultiView::ImageToDiagram(const QRect &r) const
{
    const SPoint a = ImageToDiagram(r.topLeft());
    const SPoint b = ImageToDiagram(QPoint(r.right() + 1, r.bottom() + 1));
    return SRect{a.X, a.Y, b.X, b.Y};
}

QPoint TMultiView::WindowToImage(QPoint p) const
{
    return p + ScrollPosition();
}

SPoint TMultiView::MousePosition() const
{
    return fMouse;
}

// Invalidating ---------------------------------------------------------------------------------------

void TMultiView::InvalidateDiagramRect(const SRect &area)
{
    // Pens, arrow heads and names reach a little outside an extent.
    constexpr int kMargin = 8;
    QRect image = DiagramToImage(area).adjusted(-kMargin, -kMargin, kMargin, kMargin);
    // Only what the buffer holds; the rest is drawn when scrolled into view.
    image = image.intersected(fBackBuffer.window());
    if (image.isEmpty())
        return;
    DrawDiagram(&image);
    if (fWidget)
        fWidget->Picture()->update(image);
}

void TMultiView::RefreshScreen()
{
    if (fWidget)
        fWidget->Picture()->update();
}

void TMultiView::RefreshHandles()
{
    SetHighlight(fActiveHL ? fActiveHL : hlOn, hlOn);
}

// Grid --------------------------------------------------------------------------------------------------

SPoint TMultiView::GridSpacing() const
{
    const std::uint16_t size = MultiDoc ? static_cast<std::uint16_t>(MultiDoc->GridSize) : 9;
    std::int16_t across = static_cast<std::int16_t>(size % 256);
    std::int16_t down = static_cast<std::int16_t>(size / 256);
    if (across == 0)
        across = down;
    if (down == 0)
        down = across;
    if (across == 0)
        across = down = 1;
    return {across, down};
}

SPoint TMultiView::SnapPointToGrid(SPoint p) const
{
    if (!MultiDoc || !MultiDoc->GridOn)
        return p;
    const SPoint grid = GridSpacing();
    auto snap = [](std::int16_t v, std::int16_t g) {
        // Down to the grid line at or before v, also for negative coordinates.
        int r = v % g;
        if (r < 0)
            r += g;
        return static_cast<std::int16_t>(v - r);
    };
    return {snap(p.X, grid.X), snap(p.Y, grid.Y)};
}

void TMultiView::SnapShapeToGrid(TDgmShape &shape) const
{
    if (!MultiDoc || !MultiDoc->GridOn)
        return;
    const SPoint to = SnapPointToGrid(shape.fPos);
    const SPoint delta{static_cast<std::int16_t>(to.X - shape.fPos.X), static_cast<std::int16_t>(to.Y - shape.fPos.Y)};
    if (delta.X != 0 || delta.Y != 0)
        shape.Move(delta);
}

// DiagramViewLink ----------------------------------------------------------------------------------

bool TMultiView::HasScrollBars() const
{
    return fWidget != nullptr;
}

SPoint TMultiView::ScrollBarPositions() const
{
    const QPoint p = ScrollPosition();
    return {clamp16(p.x()), clamp16(p.y())};
}

void TMultiView::SetScrollBarPositions(SPoint position)
{
    SetScrollPosition(QPoint(position.X, position.Y));
}

void TMultiView::SetScrollRanges(std::int32_t width, std::int32_t height)
{
    if (fWidget)
        fWidget->SetImageSize(width, height);
}

std::int32_t TMultiView::ImageWidth() const
{
    return fBackBuffer.width();
}

std::int32_t TMultiView::ImageHeight() const
{
    return fBackBuffer.height();
}

bool TMultiView::ResizeImage(std::int32_t width, std::int32_t height)
{
    // 30 by 30 pages at 200 % would be about 35,000 by 45,000 pixels, 6 GB: refuse a picture
    // beyond 2 GB rather than fail (or take the machine's memory) later.
    constexpr std::int64_t kMaxPictureBytes = std::int64_t(2) << 30;
    if (width <= 0 || height <= 0 || std::int64_t(width) * height * 4 > kMaxPictureBytes)
        return false;
    if (DrawTarget == &fBackBuffer)
        SetDrawingTarget(nullptr);
    if (!fBackBuffer.setWindow(QSize(width, height), WantedWindow(QSize(width, height))))
        return false;
    fWindowStale = false;
    if (fWidget)
        fWidget->SetImageSize(width, height);
    return true;
}
