#pragma once

#include "app/core/TView.h"
#include "diagram/model/DiagramViewLink.h"
#include "diagram/services/DiagramKindHooks.h"
#include "runtime/records/QvTypes.h"
#include "runtime/draw/DrawingImage.h"
#include "shapes/base/TDgmShape.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QCursor;

class DiagramWidget;
class FeedbackOverlay;
class TDgmShapeList;
class TLine;
class TMultiDoc;
class TCommand;
namespace platform {
class Printer;
}
struct MergedPrintJob;
struct DgmRec;

// Palette tools the framework itself knows; every other number is a kind's tool.
constexpr std::uint16_t kSelectionTool = 0;
constexpr std::uint16_t kTextTool = 26;
constexpr std::uint16_t kDrawnLineTool = 8;

// Cursor numbers the view sets (positive numbers are the tools' own cursors).
constexpr int kCursorCross = -3;
constexpr int kCursorTextBeam = -4;
constexpr int kCursorUpDown = -7;
constexpr int kCursorLeftRight = -9;
constexpr int kCursorPlus = 37;

// What the view forwards to its window: the Table of Contents pane and the diagram buttons.
class DiagramWindowControls {
public:
    virtual ~DiagramWindowControls() = default;
    virtual void RebuildContents() = 0;
    virtual void ShowCurrentDiagramInContents() = 0;
    virtual void UpdateLockButtons() = 0;
    // Shows or hides the pane by the document's ShowPackageList.
    virtual void ArrangeContents() = 0;
};

// The view of every diagram document. It draws the document's current diagram into its back
// buffer (`Image()`), at the document's zoom, in a fixed order (grid, the kind's background,
// shapes, knobs, object IDs, page titles, title blocks, page breaks, the kind's foreground), and
// shows it in a DiagramWidget when it has one. Selection handles and every other piece of
// feedback go on the widget's overlays, never into the picture, and never onto paper.
//
// Coordinates: "diagram" points are pixels at 100 % (what shapes keep); "image" points are
// pixels of the back buffer (diagram x zoom); "window" points are pixels of the visible part of
// the widget (image minus the scroll position).
//
// The kinds' views derive from it, override ChooseShape and handle the mouse with the helpers
// below; commands reach the document, the current diagram, the selection, the grid and the
// overlay through it.
class TMultiView : public TView, public DiagramViewLink {
public:
    explicit TMultiView(TMultiDoc *document);
    ~TMultiView() override;
    void DocumentGone() override;

    // Initialises the view's fields and makes it its document's view.
    void IMultiView(TMultiDoc *document);

    // Shows the view in `widget` (which shows the back buffer and its overlays); null detaches.
    void AttachWidget(DiagramWidget *widget);
    DiagramWidget *Widget() const { return fWidget; }

    // Document and diagram --------------------------------------------------------------------------
    TMultiDoc &Doc() const { return *MultiDoc; }
    // The current diagram's record and shapes; null while none is current.
    DgmRec *CurrentDiagram() const;
    TDgmShapeList *CurrentShapes() const;
    bool CurrentDiagramLocked() const;

    // Back buffer and overlays -----------------------------------------------------------------------
    // The back buffer. Without a widget it holds the whole picture; with one, only a window around
    // the visible part (memory follows the window, not the diagram), which moves with scrolling.
    DrawingImage &Image() { return fBackBuffer; }
    // Makes the back buffer hold `visible` (image pixels; what the widget is about to show),
    // drawing it again when the window had to move. The widget's paint event calls it.
    void CoverVisibleArea(const QRect &visible);
    // The overlay for tracking feedback (drag outlines, rubber bands, size outlines); null without
    // a widget. Its coordinates are image pixels.
    FeedbackOverlay *Overlay() const;
    // The overlay that holds only the selection handles.
    FeedbackOverlay *HandleLayer() const;

    // Zoom, scrolling and conversions ------------------------------------------------------------
    // The document's zoom code (1 to 8; 4 is 100 %) and the change to another (redraws).
    std::int16_t Zoom() const;
    void SetZoom(std::int16_t code);
    // Top-left of the visible part, in image pixels.
    QPoint ScrollPosition() const;
    void SetScrollPosition(QPoint position);
    QPoint DiagramToImage(SPoint p) const;
    SPoint ImageToDiagram(QPoint p) const;
    QRect DiagramToImage(const SRect &r) const;
    SRect ImageToDiagram(const QRect &r) const;
    QPoint WindowToImage(QPoint p) const;
    // The mouse position over the image, in diagram points (the last one seen when there is no
    // widget or the mouse is elsewhere).
    SPoint MousePosition() const;
    void SetMousePosition(SPoint diagramPoint) { fMouse = diagramPoint; }

    // Invalidating ----------------------------------------------------------------------------------
    // Draws the area again into the back buffer (the grid, every shape touching it and the
    // decorations) and repaints it on screen. Diagram coordinates; the area is grown by a margin
    // for the pens and handles.
    void InvalidateDiagramRect(const SRect &area);
    // Repaints the back buffer on screen without drawing it again.
    void RefreshScreen();
    // Shows the handles of the selection again (after selection flags changed): the handle
    // overlay only.
    void RefreshHandles();

    // Grid --------------------------------------------------------------------------------------------
    // The grid spacing across and down (never 0): GridSize mod 256 across and GridSize div 256
    // down, each taking the other when it is 0, and 1 when both are.
    SPoint GridSpacing() const;
    // The point moved down and left onto the grid (when the document's GridOn is set).
    SPoint SnapPointToGrid(SPoint p) const;
    // Moves the shape so that its position lies on the grid (when GridOn is set).
    void SnapShapeToGrid(TDgmShape &shape) const;

    // Selection -----------------------------------------------------------------------------------------
    // The selected shapes of the current diagram (and the pending command), in walk order.
    std::vector<TDgmShape *> SelectedShapes() const;
    // Selects or deselects one shape; only the handle overlay changes.
    void SelectShape(TDgmShape &shape, bool selected);
    void DeselectAll() override;
    void SelectAll();
    virtual void SaveSelectionState(bool redraw);
    void ToggleReplacedShapes();
    bool CanShowProperties() const;
    // True when the user declined to remove selected shapes that have child diagrams.
    bool ConfirmDeleteExplosions();
    bool PromptForAttributes() const;

    // Drawing ---------------------------------------------------------------------------------------
    void Draw() override;
    void ForceRedraw() override;
    void PrepareToDraw() override;
    void DoIdle() override;
    void SetHighlight(std::int16_t fromHL, std::int16_t toHL);
    virtual void DrawBeforeShapes() {}
    // A kind's own cursor for the mouse at the diagram point, before the tool's; true when set.
    virtual bool SetKindCursor(SPoint) { return false; }
    virtual void DrawAfterShapes() {}
    // Each kind maps its palette tools to shapes; the base knows none.
    virtual std::unique_ptr<TDgmShape> ChooseShape(std::int16_t tool);
    virtual void ShowShapeEntry();
    // Prints the current diagram; see TMultiViewPrint.cpp.
    virtual void PrintDiagram(bool showDialog, bool mergedJob);
    // Places the copied shapes of `extent` in a clipboard picture (the kinds' Cut/Copy).
    void CalcDrawOrigin(const SRect &extent, bool wholeVisibleArea, bool centre, SPoint &origin);
    // Where a title block was last drawn on the image (zoomed), after a redraw.
    SRect TitleBlockRect{0, 0, 0, 0};
    // Draws the document's title block on page (across, down) and records its rectangle.
    virtual void DrawTitleBlockOnPage(std::int16_t across, std::int16_t down);
    // Records a title block drawn at `zoomedRect` on the image (the first with a top other than 0
    // since the last redraw wins).
    void RecordTitleBlockRect(const SRect &zoomedRect);
    // The text of a page title of the current diagram (page = 1 across first).
    std::string PageTitle(std::int16_t page) const;
    // The number prefix that shapes showing numbers put before their own (FullNumbering).
    std::string NumberPrefixFor(const std::string &diagramNumber);

    // Cursor, keys and tools ----------------------------------------------------------------------
    void SetCursor(int cursorNumber);
    // A cursor a kind draws itself, known by its number as the others are.
    void SetCustomCursor(int cursorNumber, const QCursor &cursor);
    int CursorNumber() const { return fCursorNumber; }
    void UpdateCursor();
    bool PointOnLine(SPoint p);
    bool FindMessageLineAt(SPoint p, std::int16_t &identifier, float &position);
    bool SetTimeBarCursor(TDgmShape &object, SPoint p);
    // 37 left, 38 up, 39 right, 40 down; with Shift the names move.
    void MoveSelectionByKey(int key, bool shift = false);
    void ToggleSelectionTool();
    void FinishEditing();
    // The blink of the rubber band of a line drawn point by point (one idle tick's share).
    bool RubberBandShown() const { return fRubberBandShown; }

    // Shapes ----------------------------------------------------------------------------------------
    // A new shape of the type with the document's defaults; not yet in any diagram. Raises as
    // CloneShapeOfType does for a type without class.
    std::unique_ptr<TDgmShape> CreateShape(std::int16_t type);
    bool PtOnSizeKnob(SPoint p, const TDgmShape &shape) const;
    // The mouse helpers: true when the point asks for that command (the kind makes and posts it
    // with the view and the shape); false when nothing applies.
    bool WantsSizer(SPoint p, const TDgmShape &shape) const;
    bool WantsNameSizer(SPoint p, const TDgmShape &shape, const SRect &nameRect) const;
    bool WantsNameMover(SPoint p, const TDgmShape &shape, const SRect &nameRect) const;
    bool InsertLineBend(SPoint p, TDgmShape &line);
    void CheckOrganizerMembership();

    // In-place text and view geometry (the document asks through DiagramViewLink) ---------------
    void BeginTextEdit(TDgmShape *shape, bool isNew);
    void EndTextEdit(bool openNextLine) override;
    void EditTextShapeAt(SPoint p);
    TDgmShape *EditedTextShape() const { return fEditedTextShape; }
    SRect GetVisibleRect() const;
    void ConstrainToVisible(SRect &rect, SPoint size) const;
    void MoveShapeIntoView(TDgmShape &shape);
    void ScrollToShape(TDgmShape *shape);
    bool ClickOnPolygon(SPoint p, bool mouseUp);
    // What the drawn-line tool left for the kind's mouse handling: a new line to sketch (taken
    // over by the sketch command), or a bend just put in at the click (line and vertex 1-based)
    // whose drag the kind posts.
    std::unique_ptr<TDgmShape> TakeSketchShape() { return std::move(fSketchShape); }
    TLine *BendLine() const { return fBendLine; }
    std::int16_t BendVertex() const { return fBendVertex; }

    // Commands and menus (diagram/window/TMultiViewMenus.cpp) -----------------------------------
    // The commands every diagram kind shares; the rest go to the document.
    void DoMenuCommand(CommandNumber number) override;
    void DoSetupMenus() override;
    // A new top diagram with its parameters dialog; cancelled, nothing is left.
    void CreateDiagram();
    // A copy of the current diagram with today's date and its record number in the title.
    void DuplicateDiagram();
    // Asks (2745) and deletes the current diagram, making the highest-numbered other one current.
    void DeleteDiagram();
    // Zoom codes 1 to 8 from the Scale commands: closes the in-place editor first, counts a change.
    void ScaleTo(std::int16_t code);
    void LockAllDiagrams(bool locked);
    // True, after the read-only message, when the document is protected: for the menu commands
    // that would change it.
    bool RefusedAsProtected();
    bool CommandAvailable(CommandNumber number);
    // Double-click (with Control) on a named shape, by the options' actions 0 to 5.
    void DoDoubleClickAction(const std::string &name, std::int16_t explosionKind);
    void DoControlDoubleClickAction(const std::string &name);
    // The entry's files through the dictionary: nothing unless ListedInDictionary; 138 for an
    // entry the dictionary lacks.
    void OpenShapeEntryCode(const std::string &name);
    void OpenShapeEntrySpec(const std::string &name);
    void OpenShapeEntryTest(const std::string &name);
    void OpenShapeEntryHTML(const std::string &name);
    void EditShapeEntryNotes(const std::string &name);
    bool HasShapeEntrySpec(const std::string &name);
    void OfferNewAssociatedData(const std::string &name, std::int16_t explosionKind);
    // 870 parent or 871 child references of the selected requirement entries to this diagram.
    void LinkRequirements(CommandNumber number);

    // DiagramViewLink -------------------------------------------------------------------------------
    bool CutInEffect() const override { return fCutInEffect; }
    void Redraw() override { ForceRedraw(); }
    bool HasScrollBars() const override;
    SPoint ScrollBarPositions() const override;
    void SetScrollBarPositions(SPoint position) override;
    void SetScrollRanges(std::int32_t width, std::int32_t height) override;
    std::int32_t ImageWidth() const override;
    std::int32_t ImageHeight() const override;
    bool ResizeImage(std::int32_t width, std::int32_t height) override;
    void RebuildContents() override
    {
        if (fControls)
            fControls->RebuildContents();
    }
    void ShowCurrentDiagramInContents() override
    {
        if (fControls)
            fControls->ShowCurrentDiagramInContents();
    }
    void UpdateLockButtons() override
    {
        if (fControls)
            fControls->UpdateLockButtons();
    }
    // The window's Table of Contents and diagram buttons (null while the view has no window).
    void SetWindowControls(DiagramWindowControls *controls) { fControls = controls; }
    DiagramWindowControls *WindowControls() const { return fControls; }
    void RecordWindowHistory() override { TView::RecordWindowHistory(); }

    // Fields ----------------------------------------------------------------------------------------
    bool fCutInEffect = false;
    bool PasteInEffect = false;
    bool LineInProgress = false;
    bool SelectionHidden = false;
    TMultiDoc *MultiDoc = nullptr;
    std::int16_t NumberWidth = 0;
    TLine *LineShape = nullptr;
    bool CursorSet = false;
    std::uint16_t Tool = 0;
    std::int16_t SavedTool = 0;
    // The kind settings of the last PrepareToDraw.
    KindDrawingSettings KindSettings;
    // The number prefix of the last Draw.
    std::string NumberPrefix;
    // The job a merged print (PrintDiagram with mergedJob) prints into; set by its caller.
    MergedPrintJob *MergedJob = nullptr;
    // Pages drawn by print jobs of this view (for the print dialog's report and tests).
    int PagesPrinted = 0;

protected:
    // Draws the diagram; with a clip area (image pixels) only what touches it.
    void DrawDiagram(const QRect *clip);
    void DrawGrid();
    void DrawPageTitles();
    void DrawTitleBlocks();
    void DrawPageBreaks();
    void BlinkRubberBand();
    void HoverTest(SPoint p);
    bool PaperTooLarge(const platform::Printer &printer) const;
    // The part of a picture of `extent` the back buffer should hold: all of it without a widget,
    // else the visible part with a margin for scrolling.
    QRect WantedWindow(QSize extent) const;

    DrawingImage fBackBuffer;
    // The back buffer's window was made without drawing into it: the next paint draws it.
    bool fWindowStale = false;
    DiagramWidget *fWidget = nullptr;
    SPoint fMouse{0, 0};
    int fCursorNumber = 0;
    TDgmShape *fEditedTextShape = nullptr;
    bool fRubberBandShown = false;
    int fBlinkPhase = 0;
    std::pair<QPoint, QPoint> fRubberBand;
    QPointer<QWidget> fFocusBeforeEdit;
    std::unique_ptr<TDgmShape> fSketchShape;
    TLine *fBendLine = nullptr;
    std::int16_t fBendVertex = 0;
    bool fDrawing = false;
    DiagramWindowControls *fControls = nullptr;
};

// The view of a diagram document, or null.
TMultiView *MultiViewOf(TMultiDoc &document);
