// Drawing the current diagram into the back buffer (or onto a printer page), and the selection
// handles on their overlay.

#include "app/options/AppOptions.h"
#include "app/options/TitleBlock.h"
#include "diagram/view/DiagramPictureSwitches.h"
#include "diagram/model/PendingShapeCommand.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TDgmShapeList.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/titleblock/TitleBlockDrawing.h"
#include "diagram/view/DiagramWidget.h"
#include "diagram/view/DiagramWindowTitle.h"
#include "diagram/view/TMultiView.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/FeedbackOverlay.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/lines/TLine.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

constexpr SystemColor kBlack = 0x000000;
constexpr SystemColor kGridGrey = 0x00EBEBEB;   // RGB 235, 235, 235
constexpr SystemColor kGridYellow = 0x0000FFFF; // RGB 255, 255, 0

bool touches(const SRect &a, const SRect &b)
{
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

// Keeps the handle layer the shapes draw on for a scope.
class HandleOverlayScope {
public:
    explicit HandleOverlayScope(FeedbackOverlay *overlay) : fPrevious(HandleOverlay()) { SetHandleOverlay(overlay); }
    ~HandleOverlayScope() { SetHandleOverlay(fPrevious); }
    HandleOverlayScope(const HandleOverlayScope &) = delete;
    HandleOverlayScope &operator=(const HandleOverlayScope &) = delete;

private:
    FeedbackOverlay *fPrevious;
};

// The document as the shapes of a paste that is not yet taken for good see it. Those shapes keep
// the clipboard's identifiers until the paste is committed, so they find each other (a couple its
// link) among themselves, not in the document's table, where the same numbers may name other
// shapes or none. Every other question goes to the document.
class PendingPasteShapeApi final : public ShapeDocumentApi {
public:
    PendingPasteShapeApi(ShapeDocumentApi &document, const TDgmShapeList &pasted) : fDocument(document), fPasted(pasted)
    {}

    bool Verbose() const override { return fDocument.Verbose(); }
    bool NamesCling() const override { return fDocument.NamesCling(); }
    bool ClingAboveHorizontal() const override { return fDocument.ClingAboveHorizontal(); }
    bool OpaqueLineNames() const override { return fDocument.OpaqueLineNames(); }
    bool CenterJustifyNames() const override { return fDocument.CenterJustifyNames(); }
    bool ShowObjectIDs() const override { return fDocument.ShowObjectIDs(); }
    bool ShowAttachmentKnobs() const override { return fDocument.ShowAttachmentKnobs(); }
    bool Smoothing() const override { return fDocument.Smoothing(); }
    bool Protected() const override { return fDocument.Protected(); }
    std::int16_t Method() const override { return fDocument.Method(); }
    std::int16_t IconTransparency() const override { return fDocument.IconTransparency(); }
    bool ShowLibLinks() const override { return fDocument.ShowLibLinks(); }
    bool AutoSizeEntities() const override { return fDocument.AutoSizeEntities(); }
    bool ConfineRelations() const override { return fDocument.ConfineRelations(); }
    bool ShowLogicalNames() const override { return fDocument.ShowLogicalNames(); }
    std::int16_t SQLKeyNotation() const override { return fDocument.SQLKeyNotation(); }
    bool ShortLineHeight() const override { return fDocument.ShortLineHeight(); }
    std::string DiagramNumberPrefix() const override { return fDocument.DiagramNumberPrefix(); }
    bool AppendClassToInstance() const override { return fDocument.AppendClassToInstance(); }

    TDgmShape *ShapeByID(std::int16_t id) const override
    {
        for (std::int32_t i = 0; id > 0 && i < fPasted.Count(); ++i)
            if (TDgmShape *shape = fPasted.At(i); shape && shape->fIdentifier == id)
                return shape;
        return nullptr;
    }
    std::string DiagramTitle(std::int16_t number) const override { return fDocument.DiagramTitle(number); }

    void PositionCouple(TDgmShape &couple) override { fDocument.PositionCouple(couple); }
    void ApplyCaptionDefaults(TDgmShape &caption) override { fDocument.ApplyCaptionDefaults(caption); }

    const std::uint8_t *UserIcon(std::int16_t number) const override { return fDocument.UserIcon(number); }
    const TMyBitmap *UserPicture(std::int16_t number) const override { return fDocument.UserPicture(number); }

private:
    ShapeDocumentApi &fDocument;
    const TDgmShapeList &fPasted;
};

std::int16_t standardTextSize(const TMultiDoc &doc)
{
    return doc.fDocInfo.WindowsStdTextSize > 0 ? doc.fDocInfo.WindowsStdTextSize : std::int16_t(10);
}

int ScreenResolution()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? int(std::lround(screen->logicalDotsPerInch())) : 96;
}

std::string standardTextFont(const TMultiDoc &doc)
{
    return doc.fDocInfo.WindowsStdTextFont.empty() ? std::string("Times New Roman") : doc.fDocInfo.WindowsStdTextFont;
}

} // namespace

void TMultiView::PrepareToDraw()
{
    if (!MultiDoc)
        return;
    TMultiDoc &doc = *MultiDoc;
    doc.ApplyScaleFactor();
    SetBaseTextSize(standardTextSize(doc));
    if (CurrentCanvas) {
        CurrentCanvas->Font.Name = standardTextFont(doc);
        CurrentCanvas->Font.Size = ZoomedTextSize;
    }
    KindSettings = KindDrawingSettings{};
    // A data model shows the logical or the physical view, as its current diagram says.
    if (doc.itsFileType == "MERD")
        if (const DgmRec *record = CurrentDiagram())
            KindSettings.LogicalView = record->ShowLogical;
    doc.FillKindDrawingSettings(KindSettings);
}

std::string TMultiView::NumberPrefixFor(const std::string &number)
{
    if (!MultiDoc || !MultiDoc->FullNumbering || number.empty() || number == "0")
        return {};
    if (TextWidthPadded(number) < NumberWidth - 18)
        return number + ".";
    NumberWidth = static_cast<std::int16_t>(NumberWidth - 18);
    // The shortest tail of the number that reaches the narrowed width.
    for (std::size_t start = number.size(); start-- > 0;) {
        const std::string tail = number.substr(start);
        if (TextWidthPadded(tail) >= NumberWidth)
            return "*" + tail + ".";
    }
    return "*" + number + ".";
}

void TMultiView::Draw()
{
    DrawDiagram(nullptr);
}

void TMultiView::DrawDiagram(const QRect *clip)
{
    if (!MultiDoc || fDrawing)
        return;
    TMultiDoc &doc = *MultiDoc;
    const bool clipboard = doc.fForClipboard;
    if (!Printing && fBackBuffer.width() == 0)
        return;
    if (!CurrentDiagram())
        return;
    fDrawing = true;
    struct DrawingDone {
        bool &flag;
        ~DrawingDone() { flag = false; }
    } done{fDrawing};

    CurrentShapeDocumentScope shapesAsk(&doc.ShapeApi());
    SetDrawingTarget(&fBackBuffer);
    if (!CurrentCanvas)
        return;
    // A buffer that holds a window of the picture is drawn as far as the window reaches: shapes
    // elsewhere are drawn when scrolled into view.
    const bool whole = !clip;
    const QRect window = fBackBuffer.window();
    if (!clip && !Printing && !fBackBuffer.holdsWholeDrawing())
        clip = &window;
    const bool clipped = clip && !Printing;
    if (clipped) {
        CurrentCanvas->setClipRect(*clip);
        CurrentCanvas->whiten(*clip);
    }
    ResetDrawingState();
    const AppOptionsRecType &options = Options();
    ColorDrawing = !(Printing && options.PrintInBlack);
    // A copy for the clipboard at another resolution than the screen's is drawn at print scale,
    // onto the canvas its copy command set up.
    bool clipboardAtPrintScale = false;
    if (clipboard) {
        ColorDrawing = !options.ClipboardInBlack;
        if (!Printing && PrinterCanvas && options.ClipboardDPI > 0 && options.ClipboardDPI != ScreenResolution()) {
            Printing = true;
            clipboardAtPrintScale = true;
            SetDrawingTarget(&fBackBuffer);
        }
    }
    struct ClipboardPrintingDone {
        bool active;
        ~ClipboardPrintingDone()
        {
            if (active)
                Printing = false;
        }
    } clipboardDone{clipboardAtPrintScale};

    PrepareToDraw();

    const DgmRec &record = *CurrentDiagram();
    NumberPrefix = NumberPrefixFor(record.DiagramNumber);
    // Numbered nodes put the prefix before their own number while they draw.
    DiagramNumberPrefix = NumberPrefix;

    if (doc.ShowGridLines && !clipboard && !Printing && !doc.BrowseMode())
        DrawGrid();

    DrawBeforeShapes();

    // The page being printed, or (when only an area is drawn again) that area.
    SRect pageRect{0, 0, 0, 0};
    const bool limited = Printing || clipped;
    if (Printing) {
        pageRect.Left = static_cast<std::int16_t>(-PrintOffsetX);
        pageRect.Top = static_cast<std::int16_t>(-PrintOffsetY);
        pageRect.Right = static_cast<std::int16_t>(pageRect.Left + doc.PageWide);
        pageRect.Bottom = static_cast<std::int16_t>(pageRect.Top + doc.PageHigh);
    } else if (clipped) {
        pageRect = ImageToDiagram(*clip);
    }
    ResetDrawingState();

    const bool browse = doc.BrowseMode();
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(doc, walk, shape)) {
        if (SelectionHidden && shape->fIsSelected)
            continue;
        if (shape->fInvisible || shape->fParentOrganizerPanelInvisible || (browse && !shape->fBrowseVisible))
            continue;
        doc.SetDefaultBackgroundColor(*shape);
        doc.PrepareShapeToDraw(*shape, KindSettings);
        if (limited && !touches(shape->GetExtent(), pageRect))
            continue;
        if (walk.pending > 0 && doc.PendingCommand && doc.PendingCommand->NewShapes()) {
            PendingPasteShapeApi pasted(doc.ShapeApi(), *doc.PendingCommand->NewShapes());
            CurrentShapeDocumentScope pastedAsk(&pasted);
            shape->Draw();
            continue;
        }
        shape->Draw();
    }

    if (doc.ShowAttachmentKnobs) {
        ShapeWalk lines;
        while (EachDiagramShapeDo(doc, lines, shape))
            if (shape->DecendentOfLine())
                if (auto *line = dynamic_cast<TLine *>(shape))
                    line->DrawAttachmentKnobs();
        ResetDrawingState();
    }
    if (doc.ShowObjectIDs) {
        ShapeWalk ids;
        while (EachDiagramShapeDo(doc, ids, shape))
            if (!shape->fParentOrganizerPanelInvisible)
                DrawObjectID(*shape);
        ResetDrawingState();
    }

    TitleBlockRect = SRect{0, 0, 0, 0};
    if (doc.ShowDiagramTitles && !clipboard)
        DrawPageTitles();
    if (!clipboard) {
        DrawTitleBlocks();
    } else if (PictureTitleBlockSource && PictureTitleBlockSource != this) {
        // Drawn on this picture: where the source window last showed one stays as it was.
        TMultiView &source = *PictureTitleBlockSource;
        const SRect shown = source.TitleBlockRect;
        source.DrawTitleBlocks();
        source.TitleBlockRect = shown;
    }
    if (doc.ShowPageBreaks && !clipboard && !Printing)
        DrawPageBreaks();

    DrawAfterShapes();

    SetBaseTextSize(standardTextSize(doc));
    ResetDrawingState();
    if (clipped)
        fBackBuffer.canvas().setClipRect(QRect());
    if (!Printing && whole) {
        fWindowStale = false;
        RefreshScreen();
    }
}

void TMultiView::DrawGrid()
{
    if (!CurrentCanvas)
        return;
    const DgmRec &record = *CurrentDiagram();
    const TMultiDoc &doc = *MultiDoc;
    const std::int32_t width = std::int32_t(record.HPages) * doc.PageWide;
    const std::int32_t height = std::int32_t(record.VPages) * doc.PageHigh;
    const SPoint grid = GridSpacing();
    Canvas &c = *CurrentCanvas;
    c.Pen.Style = PenStyle::Solid;
    // Only the lines inside the area being drawn; the painter clips the rest anyway, but a small
    // area of a large diagram need not walk every line.
    const QRect clip = c.clipRect();
    std::int32_t fromX = 0, toX = width, fromY = 0, toY = height;
    if (!clip.isEmpty()) {
        const SRect area = ImageToDiagram(clip);
        fromX = std::max<std::int32_t>(0, area.Left - grid.X);
        toX = std::min<std::int32_t>(width, area.Right + grid.X);
        fromY = std::max<std::int32_t>(0, area.Top - grid.Y);
        toY = std::min<std::int32_t>(height, area.Bottom + grid.Y);
    }
    // Every fifth line is yellow: the fifth, tenth, ... line from the origin.
    for (std::int32_t k = std::max<std::int32_t>(1, fromX / grid.X); std::int64_t(k) * grid.X < toX; ++k) {
        const std::int32_t x = k * grid.X;
        if (x < fromX)
            continue;
        c.Pen.Color = k % 5 == 0 ? kGridYellow : kGridGrey;
        MoveToZoomed(x, 0);
        LineToZoomed(x, height);
    }
    for (std::int32_t k = std::max<std::int32_t>(1, fromY / grid.Y); std::int64_t(k) * grid.Y < toY; ++k) {
        const std::int32_t y = k * grid.Y;
        if (y < fromY)
            continue;
        c.Pen.Color = k % 5 == 0 ? kGridYellow : kGridGrey;
        MoveToZoomed(0, y);
        LineToZoomed(width, y);
    }
    c.Pen.Color = kBlack;
}

std::string TMultiView::PageTitle(std::int16_t page) const
{
    const DgmRec *record = CurrentDiagram();
    if (!record)
        return {};
    const std::string title = MakeWindowTitle(*MultiDoc, false);
    if (record->HPages == 1 && record->VPages == 1)
        return title;
    return title + " p" + std::to_string(page);
}

void TMultiView::DrawPageTitles()
{
    if (!CurrentCanvas)
        return;
    const DgmRec &record = *CurrentDiagram();
    const TMultiDoc &doc = *MultiDoc;
    Canvas &c = *CurrentCanvas;
    for (std::int16_t a = 1; a <= record.HPages; ++a) {
        for (std::int16_t d = 1; d <= record.VPages; ++d) {
            const std::string text = PageTitle(static_cast<std::int16_t>((d - 1) * record.HPages + a));
            c.Font.Name = standardTextFont(doc);
            c.Font.Size = ZoomedTextSize;
            c.Font.Bold = c.Font.Italic = c.Font.Underline = false;
            c.Font.Color = kBlack;
            std::int32_t x = std::int32_t(doc.PageWide) * (a - 1) + doc.PageWide / 2;
            std::int32_t y = std::int32_t(d) * doc.PageHigh - 18;
            if (ZoomLevel != kDefaultZoomLevel) {
                x = ZoomWide(x);
                y = ZoomWide(y);
            }
            x -= TextWidthPadded(text) / 2;
            DrawTextAt(x, y, text);
        }
    }
    ResetDrawingState();
}

void TMultiView::DrawTitleBlocks()
{
    const TMultiDoc &doc = *MultiDoc;
    const TitleBlockRec &block = doc.TitleBlock;
    if (block.RowCount <= 0 || !CurrentCanvas)
        return;
    const DgmRec &record = *CurrentDiagram();
    auto frame = [](std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
        CurrentCanvas->Brush.Style = BrushStyle::Clear;
        auto c16 = [](std::int32_t v) { return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, -32768, 32767)); };
        FrameRectZoomed(SRect{c16(l), c16(t), c16(r), c16(b)});
    };
    if (block.EachPage) {
        for (std::int16_t d = 1; d <= record.HPages; ++d) {
            for (std::int16_t e = 1; e <= record.VPages; ++e) {
                DrawTitleBlockOnPage(d, e);
                if (block.FramePage)
                    frame(std::int32_t(doc.PageWide) * (d - 1), std::int32_t(doc.PageHigh) * (e - 1),
                          std::int32_t(doc.PageWide) * d, std::int32_t(doc.PageHigh) * e);
            }
        }
        if (block.FrameDiagram)
            frame(0, 0, std::int32_t(record.HPages) * doc.PageWide, std::int32_t(record.VPages) * doc.PageHigh);
    } else {
        switch (block.Position) {
        case 1:
            DrawTitleBlockOnPage(1, 1);
            break;
        case 2:
            DrawTitleBlockOnPage(record.HPages, 1);
            break;
        case 3:
            DrawTitleBlockOnPage(1, record.VPages);
            break;
        case 4:
            DrawTitleBlockOnPage(record.HPages, record.VPages);
            break;
        default:
            break;
        }
    }
    ResetDrawingState();
}

void TMultiView::DrawTitleBlockOnPage(std::int16_t across, std::int16_t down)
{
    const SRect drawn = ::DrawTitleBlockOnPage(*MultiDoc, across, down);
    if (drawn.Right > drawn.Left && drawn.Bottom > drawn.Top)
        RecordTitleBlockRect(drawn);
}

void TMultiView::RecordTitleBlockRect(const SRect &zoomedRect)
{
    if (TitleBlockRect.Top == 0)
        TitleBlockRect = zoomedRect;
}

void TMultiView::DrawPageBreaks()
{
    if (!CurrentCanvas)
        return;
    const DgmRec &record = *CurrentDiagram();
    const TMultiDoc &doc = *MultiDoc;
    const std::int32_t width = std::int32_t(record.HPages) * doc.PageWide;
    const std::int32_t height = std::int32_t(record.VPages) * doc.PageHigh;
    Canvas &c = *CurrentCanvas;
    c.Pen.Style = PenStyle::Dot;
    c.Pen.Color = kBlack;
    for (std::int32_t k = 1; k < record.HPages; ++k) {
        MoveToZoomed(k * doc.PageWide, 0);
        LineToZoomed(k * doc.PageWide, height);
    }
    for (std::int32_t k = 1; k < record.VPages; ++k) {
        MoveToZoomed(0, k * doc.PageHigh);
        LineToZoomed(width, k * doc.PageHigh);
    }
    c.Pen.Style = PenStyle::Solid;
}

void TMultiView::ForceRedraw()
{
    if (!MultiDoc)
        return;
    const bool target = fBackBuffer.width() > 0;
    if (target) {
        SetHighlight(fActiveHL ? fActiveHL : hlOff, hlOff);
        if (!Printing) {
            SetDrawingTarget(&fBackBuffer);
            EraseDrawingTarget();
        }
    }
    Draw();
    if (target)
        SetHighlight(hlOff, hlOn);
    RefreshScreen();
}

void TMultiView::SetHighlight(std::int16_t fromHL, std::int16_t toHL)
{
    if (!MultiDoc || Printing)
        return;
    SetBaseTextSize(standardTextSize(*MultiDoc));
    SetDrawingTarget(&fBackBuffer);
    ResetDrawingState();
    // The handle layer holds nothing but the handles, so it is drawn afresh for the new state:
    // showing the same handles twice never leaves a pair that cancels out, and handles never
    // reach the picture.
    FeedbackOverlay *layer = HandleLayer();
    if (layer) {
        layer->clearFigures();
        if (toHL != hlOff && MultiDoc->AnySelected && CurrentDiagram()) {
            CurrentShapeDocumentScope shapesAsk(&MultiDoc->ShapeApi());
            HandleOverlayScope onLayer(layer);
            ShapeWalk walk;
            TDgmShape *shape = nullptr;
            while (EachDiagramShapeDo(*MultiDoc, walk, shape))
                if (shape->fIsSelected && !SelectionHidden)
                    Highlight(*shape, hlOff, HLState(toHL));
        }
    }
    (void)fromHL;
    fActiveHL = toHL;
}

void TMultiView::CalcDrawOrigin(const SRect &extent, bool wholeVisibleArea, bool centre, SPoint &origin)
{
    const std::int16_t extentW = static_cast<std::int16_t>(extent.Right - extent.Left);
    const std::int16_t extentH = static_cast<std::int16_t>(extent.Bottom - extent.Top);
    SPoint size{extentW, extentH};
    if (wholeVisibleArea) {
        const SRect visible = GetVisibleRect();
        size = {static_cast<std::int16_t>(visible.Right - visible.Left),
                static_cast<std::int16_t>(visible.Bottom - visible.Top)};
    }
    if (MultiDoc)
        MultiDoc->ClipSize = size;
    SPoint offset{0, 0};
    if (centre) {
        offset.X = static_cast<std::int16_t>((size.X - extentW) / 2);
        offset.Y = static_cast<std::int16_t>((size.Y - extentH) / 2);
    }
    origin.X = static_cast<std::int16_t>(PrintOffsetX + offset.X - extent.Left);
    origin.Y = static_cast<std::int16_t>(PrintOffsetY + offset.Y - extent.Top);
    PrintOffsetX = origin.X;
    PrintOffsetY = origin.Y;
}
