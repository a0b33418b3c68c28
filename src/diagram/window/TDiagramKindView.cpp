/*
 * Turns mouse presses and menu commands on a diagram into commands posted to the application, with
 * virtual hooks where a diagram kind supplies its own shapes, sketches and dialogs. A press goes
 * through BeginPress and then, by the current tool, either to the selection path (vertex, double
 * clicks, shape, rubber band) or to the tool path that places shapes and draws lines. Failures
 * along the way are left in LastError, which BeginPress clears and ReportPressError shows at the
 * end of the press. Menu commands take a separate path, where SetupEditMenus enables them and
 * DoCommonCommand runs them. Both paths refuse changes to a protected document, while selecting
 * and copying stay possible.
 */
#include "diagram/window/TDiagramKindView.h"

#include "app/clipboard/ClipboardDocFiles.h"
#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "diagram/commands/CommandCoordinates.h"
#include "diagram/view/DiagramCommandNumbers.h"
#include "diagram/commands/DiagramWideCommands.h"
#include "diagram/commands/LevelledDocumentCommands.h"
#include "diagram/commands/TDgmCollapseCommand.h"
#include "diagram/commands/TDgmShapeDragger.h"
#include "diagram/commands/TDgmShapeSelector.h"
#include "diagram/commands/TDgmShapeSizer.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/commands/TNamePos.h"
#include "diagram/commands/TNameSizer.h"
#include "diagram/commands/TVertexPos.h"
#include "diagram/view/DiagramNavigation.h"
#include "diagram/model/DgmRec.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/UnavailableCommandHint.h"
#include "platform/Clipboard.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/draw/Geometry.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/TPath.h"
#include "shapes/lines/TLine.h"

#include <QPoint>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr MessageNumber kReadOnlyDocument = 16;

} // namespace

namespace tdiagramkindview {

// Follows a press on a shape of a protected document, which selects it but starts no drag: the
// first move far enough to have started one says why nothing moves, once, and the command then
// drops itself. A press that never moves so far ends without a word, as a press that selects.
class ProtectedDragRefusal : public TCommand {
public:
    // There is nothing to undo or carry out, since the command exists just to follow the mouse.
    explicit ProtectedDragRefusal(TView *view) : TCommand(kDragCommand, view)
    {
        fCanUndo = false;
        fDoneIt = false;
    }

    TCommand *TrackMouse(TrackPhase phase, SPoint, SPoint, SPoint, bool mouseDidMove) override
    {
        // Returning null ends the tracking and returning this keeps it going, so a release before
        // any real move ends silently.
        if (phase == TrackRelease)
            return nullptr;
        if (phase != TrackMove || !mouseDidMove)
            return this;
        if (!fTold) {
            fTold = true;
            // The pending error is put aside and restored, so showing this message neither loses
            // it nor leaves the read-only number for ReportPressError to show again.
            const MessageNumber kept = LastError;
            LastError = kReadOnlyDocument;
            ShowLastError();
            LastError = kept;
        }
        return nullptr;
    }

private:
    bool fTold = false;
};

} // namespace tdiagramkindview

TDiagramKindView::TDiagramKindView(TMultiDoc *document, const DiagramKindTools &tools)
    : TMultiView(document), fTools(tools)
{}

// Widens a rectangle by the same amount on each side, as a tolerance for hit tests. With by 4, the
// rectangle 10, 20, 50, 60 becomes 6, 16, 54, 64. The sums go through NarrowCoordinate before they
// are stored as coordinates.
SRect TDiagramKindView::grown(SRect r, std::int16_t by)
{
    r.Left = NarrowCoordinate(r.Left - by);
    r.Top = NarrowCoordinate(r.Top - by);
    r.Right = NarrowCoordinate(r.Right + by);
    r.Bottom = NarrowCoordinate(r.Bottom + by);
    return r;
}

// Gives the 1-based number of the first vertex within 4 units of p on both axes, or 0 for none, so
// callers test for a result above 0. For a vertex at (100, 50), a press at (104, 47) hits and one
// at (105, 50) misses.
std::int16_t TDiagramKindView::vertexAt(const TLine &line, SPoint p)
{
    const std::int16_t count = line.CountPoints();
    for (std::int16_t n = 1; n <= count; ++n) {
        if (std::abs(line.GetPointX(n) - p.X) <= 4 && std::abs(line.GetPointY(n) - p.Y) <= 4)
            return n;
    }
    return 0;
}

// A node ID of 0 stands for an end joined to no shape; one such end is enough.
bool TDiagramKindView::hasUnattachedEnd(const TLine &line)
{
    return line.fNode1ID == 0 || line.fNode2ID == 0;
}

// Accepts null, so callers can pass on the result of a hook that made no command. Without an
// application object the command is destroyed here.
void TDiagramKindView::post(std::unique_ptr<TCommand> command)
{
    if (command && App)
        App->PostCommand(std::move(command));
}

// Records the refusal without showing it; a caller that gets true must skip its change and let
// ReportPressError show the message.
bool TDiagramKindView::protectedPress()
{
    if (!Doc().Protected)
        return false;
    LastError = kReadOnlyDocument;
    return true;
}

// Prepares a press and tells whether it may go on: not in a clipboard document, a locked diagram
// or without a current diagram. Text editing is ended first, even when the press is then refused,
// and p is set in both cases.
bool TDiagramKindView::BeginPress(SPoint imagePoint, SPoint &p)
{
    TMultiDoc &document = Doc();
    document.EndTextEdit(false);
    p = ImageToDiagram(QPoint(imagePoint.X, imagePoint.Y));
    // Clears an error left from earlier work, so that what ReportPressError shows belongs to this
    // press.
    LastError = 0;
    return !document.fForClipboard && !CurrentDiagramLocked() && CurrentDiagram();
}

// Looks for a vertex under p on the single selected shape, if that is a plain line or a connector
// of this kind. For any other selection line is set to null and the result is 0, so a vertex above
// 0 always comes with a line.
std::int16_t TDiagramKindView::SelectedLineVertex(SPoint p, TLine *&line)
{
    TMultiDoc &document = Doc();
    TDgmShape *single = document.SingleSelected ? document.SelectedShape : nullptr;
    line = dynamic_cast<TLine *>(single);
    if (line && line->Typ != kLineSegmentType && line->Typ != fTools.connectorType)
        line = nullptr;
    return line ? vertexAt(*line, p) : 0;
}

// Tries the meanings of a selection press in order of priority: dragging a vertex, Shift with a
// double click for the parent diagram, the kind's own double click, the title block, and last an
// ordinary click. The first that applies consumes the press, so moving a branch changes what wins
// where two overlap.
void TDiagramKindView::PressSelectionArrow(SPoint p, SPoint imagePoint, TLine *selectedLine, std::int16_t vertex,
                                           const std::function<bool()> &kindDoubleClick)
{
    // Stays true when a vertex press is refused by protection or when the diagram has no parent,
    // so neither falls through to ClickAt and changes the selection.
    bool handled = true;
    if (vertex > 0) {
        if (!protectedPress())
            post(std::make_unique<TVertexPos>(this, selectedLine, vertex));
    } else if (EventShiftDown && EventDoubleClick) {
        if (const DgmRec *current = CurrentDiagram(); current && current->ParentDiagramID != 0)
            Doc().DoMenuCommand(kParentDiagramCmd);
    } else if (kindDoubleClick && kindDoubleClick()) {
    } else if (EventDoubleClick && TitleBlockRect.Top != 0 && PointInRect(TitleBlockRect, imagePoint)) {
        // The title block is tested with the untranslated image point, unlike the shapes, which
        // are tested in diagram coordinates. A Top of 0 counts as no title block.
        if (App)
            App->DoMenuCommand(kTitleBlockCommand);
    } else {
        handled = false;
    }
    if (!handled)
        ClickAt(p);
}

// The selection tool is let through for a protected document, because selecting is allowed there;
// the branches below it refuse changes themselves. Other tools are refused before the selection is
// dropped, so a refused press leaves it as it was.
void TDiagramKindView::DoMouseCommand(SPoint imagePoint)
{
    SPoint p;
    if (!BeginPress(imagePoint, p))
        return;
    if (Tool == fTools.selection) {
        PressSelection(p, imagePoint);
    } else if (!protectedPress()) {
        DeselectAll();
        PressTool(p);
    }
    ReportPressError();
}

// The single selected shape is taken before the press is handled, so the double-click hook gets
// the shape that was selected beforehand, not one this press selects.
void TDiagramKindView::PressSelection(SPoint p, SPoint imagePoint)
{
    TLine *selectedLine = nullptr;
    const std::int16_t vertex = SelectedLineVertex(p, selectedLine);
    TMultiDoc &document = Doc();
    TDgmShape *single = document.SingleSelected ? document.SelectedShape : nullptr;
    PressSelectionArrow(p, imagePoint, selectedLine, vertex,
                        [&] { return EventDoubleClick && single && DoubleClickSelected(*single, p); });
}

// Hook for a kind's double click on the shape already selected; true consumes the press. The
// default leaves it to the later steps of PressSelectionArrow.
bool TDiagramKindView::DoubleClickSelected(TDgmShape &single, SPoint p)
{
    (void)single;
    (void)p;
    return false;
}

// Tools that PressCommonTool doesn't recognise are taken as shapes of the kind: the tool number
// picks the shape and MakeSketch supplies the command that draws it.
void TDiagramKindView::PressTool(SPoint p)
{
    if (!PressCommonTool(p))
        post(MakeSketch(ChooseShape(static_cast<std::int16_t>(Tool))));
}

// Hook for the properties command, used both after placing a shape and by the Properties menu
// command. Null means no dialog, which post ignores.
std::unique_ptr<TCommand> TDiagramKindView::MakePlacedShapeProperties()
{
    return nullptr;
}

// Runs the shared tools with this view's own hooks; a kind that needs other sketches or properties
// can call the longer overload directly.
bool TDiagramKindView::PressCommonTool(SPoint p)
{
    return PressCommonTool(
        p, [this](std::unique_ptr<TDgmShape> shape) { return MakeSketch(std::move(shape)); },
        [this] { return MakePlacedShapeProperties(); });
}

// Gives a new shape its starting size. A caption gets a 300 by 300 box whose top left corner is p,
// other shapes a 100 by 100 box around p: a press at (200, 120) gives 150, 70, 250, 170. The
// centre is computed last because it depends on the extent.
void TDiagramKindView::PlaceNewShapeAt(TDgmShape &shape, SPoint p, bool caption)
{
    if (caption)
        SetRectLTRB(shape.fExtentRect, p.X, p.Y, NarrowCoordinate(p.X + 300), NarrowCoordinate(p.Y + 300));
    else
        SetRectLTRB(shape.fExtentRect, NarrowCoordinate(p.X - 50), NarrowCoordinate(p.Y - 50),
                    NarrowCoordinate(p.X + 50), NarrowCoordinate(p.Y + 50));
    shape.CalcCenter();
}

// Handles the tools common to the kinds and returns false for an unknown tool, so the caller can
// try its own. True means the tool was recognised, even if the press changed nothing.
bool TDiagramKindView::PressCommonTool(SPoint p, const SketchMaker &sketch,
                                       const std::function<std::unique_ptr<TCommand>()> &properties)
{
    TMultiDoc &document = Doc();
    const std::uint16_t tool = Tool;
    if (tool == fTools.caption || tool == fTools.shape) {
        std::unique_ptr<TDgmShape> shape = ChooseShape(static_cast<std::int16_t>(tool));
        // The plain pointer is kept because AddShapeToDiagram receives the owning pointer itself
        // and may take the shape out of it.
        TDgmShape *added = shape.get();
        if (document.AddShapeToDiagram(shape, true) && LastError == 0) {
            PlaceNewShapeAt(*added, p, tool == fTools.caption);
            SelectShape(*added, true);
            document.UpdateSelectionState();
            document.SetDefaultColors(*added);
            document.BumpChangeCount();
            // fTools chooses whether the redraw comes before or after the properties command is
            // posted; exactly one of the two places redraws.
            if (fTools.redrawBeforeProperties)
                ForceRedraw();
            if (properties)
                post(properties());
            if (!fTools.redrawBeforeProperties)
                ForceRedraw();
        }
    } else if (tool == fTools.polygon) {
        // ClickOnPolygon decides whether this click yields a sketch step. The first step hands
        // over the new shape; later ones pass null while the line is still in progress.
        if (ClickOnPolygon(p, EventDoubleClick)) {
            std::unique_ptr<TDgmShape> line = TakeSketchShape();
            if (line || LineInProgress)
                post(sketch(std::move(line)));
        }
    } else if (tool == fTools.connector) {
        // A double click ends the connector being drawn. With none in progress it does nothing,
        // unless doubleClickStartsConnector lets it start one like a single click.
        if (EventDoubleClick && (LineInProgress || !fTools.doubleClickStartsConnector)) {
            if (LineInProgress)
                document.FinishLineDrawing();
        } else if (LineInProgress) {
            // Null tells the sketch maker to continue the line in progress instead of starting
            // with a new shape.
            post(sketch(nullptr));
        } else {
            TDgmShape *hit = HitShapeAt(p);
            auto *hitLine = dynamic_cast<TLine *>(hit);
            // Pressing an existing line first tries to bend it there, and the new bend is then
            // dragged as a vertex. A new connector starts only when no bend was inserted.
            if (hitLine && InsertLineBend(p, *hitLine)) {
                if (TLine *bent = BendLine(); bent && BendVertex() > 0)
                    post(std::make_unique<TVertexPos>(this, bent, BendVertex()));
            } else {
                std::unique_ptr<TDgmShape> connector = ChooseShape(static_cast<std::int16_t>(fTools.connector));
                // LineShape is a non-owning pointer and must be taken before the move, which
                // leaves connector empty.
                LineShape = dynamic_cast<TLine *>(connector.get());
                post(sketch(std::move(connector)));
            }
        }
    } else if (tool == fTools.text) {
        EditTextShapeAt(p);
    } else {
        return false;
    }
    return true;
}

// Creates the shape for a tool and raises an exception for type 0 or when CreateShape gives
// nothing, so callers may use the result without a null check.
std::unique_ptr<TDgmShape> TDiagramKindView::MakeToolShape(std::int16_t tool, std::int16_t type)
{
    if (type == 0)
        RaiseMyException("NOT DEFINED IN CHOOSESHAPE");
    std::unique_ptr<TDgmShape> shape = CreateShape(type);
    if (!shape)
        RaiseMyException("NOT DEFINED IN CHOOSESHAPE");
    TMultiDoc &document = Doc();
    if (tool == fTools.caption)
        document.ApplyCaptionDefaults(*shape);
    if (tool == fTools.shape)
        if (auto *line = dynamic_cast<TLine *>(shape.get()))
            line->fPolygonType = 1;
    document.SetDefaultColors(*shape);
    return shape;
}

void TDiagramKindView::ReportPressError()
{
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
    }
}

// Hook that lets a kind decide a shape's hit test. True means hit holds the answer, yes or no, and
// the standard tests are skipped; false leaves the shape to them.
bool TDiagramKindView::HitsKindShape(TDgmShape &shape, SPoint p, bool &hit)
{
    (void)shape;
    (void)p;
    (void)hit;
    return false;
}

// Walks the whole diagram without stopping at the first hit, so where shapes overlap the last one
// in walk order wins. Invisible shapes can't be hit.
TDgmShape *TDiagramKindView::HitShapeAt(SPoint p)
{
    TDgmShape *found = nullptr;
    if (!CurrentDiagram())
        return nullptr;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(Doc(), walk, shape)) {
        if (shape->fInvisible)
            continue;
        bool hit = false;
        if (HitsKindShape(*shape, p, hit)) {
        } else if (shape->Typ == kLineSegmentType) {
            auto *line = dynamic_cast<TLine *>(shape);
            // An open line is hit along its course, so a press elsewhere in its bounding box
            // misses. A line with a polygon type is hit anywhere in its box, with a margin of 4.
            hit = line && line->GetPolygonType() == 0 ? line->PtOnLine(p)
                                                      : PointInRect(grown(shape->GetExtent(), 4), p);
        } else if (shape->Typ == kPathType) {
            auto *path = dynamic_cast<TPath *>(shape);
            // A path is hit on its body, or on its name when the style shows one apart from the
            // body, that is for a style other than 2 with a name that isn't empty.
            hit = PointInRect(shape->CalcBodyRect(), p)
                  || (path && path->fPathStyle != 2 && !shape->DisplayName().empty()
                      && PointInRect(path->fTextRect, p));
        } else {
            hit = PointInRect(grown(shape->GetExtent(), 4), p);
        }
        if (hit)
            found = shape;
    }
    return found;
}

// Lets a kind pick another shape for a press than the plain hit test does, without changing
// HitShapeAt for its other callers.
TDgmShape *TDiagramKindView::PressedShapeAt(SPoint p)
{
    return HitShapeAt(p);
}

// On a shape, selects it and posts the command that follows, if any. On empty ground it starts a
// rubber band, keeping the present selection when Shift is held so that it can be extended.
void TDiagramKindView::ClickAt(SPoint p)
{
    if (TDgmShape *shape = PressedShapeAt(p)) {
        bool handled = false;
        post(ClickOnShape(*shape, p, handled));
        return;
    }
    if (!EventShiftDown)
        DeselectAll();
    RefreshHandles();
    auto selector = std::make_unique<TDgmShapeSelector>(kRubberBandCommand, this);
    selector->fCanUndo = false;
    post(std::move(selector));
}

// Pressing a shape ---------------------------------------------------------------------------------

void TDiagramKindView::SelectOnPress(TDgmShape &shape)
{
    // A plain press on an unselected shape replaces the selection, but on a selected one it keeps
    // the selection, so several shapes can be dragged together. Shift toggles just the pressed
    // shape.
    if (!shape.fIsSelected && !EventShiftDown)
        DeselectAll();
    if (EventShiftDown)
        SelectShape(shape, !shape.fIsSelected);
    else if (!shape.fIsSelected)
        SelectShape(shape, true);
    if (fPressRules.recountSelection)
        Doc().UpdateSelectionState();
    RefreshHandles();
}

// Selects the shape and returns the command for the rest of the press, or null. handled tells that
// the press is used up without a command; when it stays false and no command was made, the press
// becomes a drag.
std::unique_ptr<TCommand> TDiagramKindView::ClickOnShape(TDgmShape &shape, SPoint p, bool &handled)
{
    handled = false;
    SelectOnPress(shape);
    // A Shift press that just deselected the shape ends here, unless the kind's rules let the
    // remaining selection be dragged.
    if (!shape.fIsSelected && !fPressRules.dragAfterDeselect)
        return nullptr;

    TMultiDoc &document = Doc();
    const bool isProtected = document.Protected;
    std::unique_ptr<TCommand> command;
    // Double clicks, sizers and name handles work on one shape; with several selected the press
    // goes straight on to dragging.
    if (shape.fIsSelected && document.SingleSelected) {
        if (EventDoubleClick) {
            handled = true;
            if (shape.Typ == kTextType) {
                // In a protected document the double click still counts as handled, so no text
                // editing opens and no drag starts.
                if (!isProtected) {
                    DeselectAll();
                    BeginTextEdit(&shape, false);
                }
            } else {
                handled = DoubleClickShape(shape, p, command);
            }
        } else if (isProtected) {
            // Other shapes are refused at once through LastError. A pressable one passes on and
            // gets the ProtectedDragRefusal below, which speaks up only if the user tries to drag
            // it.
            if (!PressableWhenProtected(shape)) {
                LastError = kReadOnlyDocument;
                handled = true;
            }
        } else {
            command = PressSelectedShape(shape, p, handled);
        }
    }
    // Holding Control suppresses the drag, protected or not.
    if (!command && !handled && !EventControlDown) {
        if (!isProtected)
            command = MakeDragger();
        else
            command = std::make_unique<tdiagramkindview::ProtectedDragRefusal>(this);
    }
    return command;
}

// Gives the default double click on a single selected shape. Path shapes are always consumed,
// though only those of style kDiagramPath open a target; other types return false and may go on to
// a drag unless a kind's override made a command.
bool TDiagramKindView::DoubleClickShape(TDgmShape &shape, SPoint p, std::unique_ptr<TCommand> &command)
{
    (void)p;
    (void)command;
    if (shape.Typ != kPathType)
        return false;
    // A path whose target was cleared still tries, so the user hears why nothing opens.
    if (auto *path = dynamic_cast<TPath *>(&shape); path && path->fPathStyle == kDiagramPath)
        OpenExplosionTarget(*path);
    return true;
}

// Names the shapes that may be pressed in a protected document without an immediate message, which
// leaves them free for a double click.
bool TDiagramKindView::PressableWhenProtected(const TDgmShape &shape) const
{
    return IsValidEntryShape(shape) || shape.Typ == kPathType || shape.Typ == kPageShapeType;
}

std::unique_ptr<TCommand> TDiagramKindView::SizerAt(TDgmShape &shape, SPoint p)
{
    if (WantsSizer(p, shape))
        return std::make_unique<TDgmShapeSizer>(this, &shape);
    return nullptr;
}

// Chooses the handle command for a press on the single selected shape. Null with handled still
// false lets ClickOnShape start a drag, so a press that misses the handles moves the shape.
std::unique_ptr<TCommand> TDiagramKindView::PressSelectedShape(TDgmShape &shape, SPoint p, bool &handled)
{
    (void)handled;
    if (shape.Typ == kCaptionType) {
        auto *caption = dynamic_cast<TCaption *>(&shape);
        if (caption && caption->fSizeToFitText) {
            // A caption fitted to its text is first tried for the name sizer; fittedCaptionSizes
            // decides whether the ordinary sizer is tried as well.
            if (WantsNameSizer(p, shape, shape.fExtentRect))
                return std::make_unique<TNameSizer>(this, &shape, 0);
            if (!fPressRules.fittedCaptionSizes)
                return nullptr;
        }
        return SizerAt(shape, p);
    }
    if (shape.Typ == kLineSegmentType)
        return shape.GetPolygonType() != 0 ? SizerAt(shape, p) : nullptr;
    if (shape.Typ == kPathType) {
        auto *path = dynamic_cast<TPath *>(&shape);
        if (!path)
            return nullptr;
        // A path of style 2 is sized like a box. For other styles the handles belong to the name,
        // and sizing is tried before moving, so it wins where both would accept the point.
        if (path->fPathStyle == 2)
            return SizerAt(shape, p);
        if (WantsNameSizer(p, shape, path->fTextRect))
            return std::make_unique<TNameSizer>(this, &shape, 0);
        if (WantsNameMover(p, shape, path->fTextRect))
            return std::make_unique<TNamePos>(this, &shape, 0);
    }
    return nullptr;
}

std::unique_ptr<TCommand> TDiagramKindView::MakeDragger()
{
    return std::make_unique<TDgmShapeDragger>(this);
}

// The Edit menu ------------------------------------------------------------------------------------

bool TDiagramKindView::EditCommandAvailable(CommandNumber number) const
{
    (void)number;
    return true;
}

// With the default null, Cut posts nothing, yet DoEditCommand still reports the command as
// handled.
std::unique_ptr<TCommand> TDiagramKindView::MakeCutCommand()
{
    return nullptr;
}

// Enables the edit commands for the current state and returns whether the diagram is editable, so
// a kind can go on with its own items. levelledEdits adds Organize and Paste.
bool TDiagramKindView::SetupEditMenus(bool levelledEdits)
{
    TMultiDoc &document = Doc();
    const DgmRec *current = CurrentDiagram();
    const bool editable = !document.fReadOnly && current && !current->Locked;
    const bool any = document.AnySelected;
    if (editable) {
        EnableCommand(kCutCmd, any && !document.Protected && EditCommandAvailable(kCutCmd));
        EnableCommand(kClearCmd, any && !document.Protected && EditCommandAvailable(kClearCmd));
        EnableCommand(kCollapseCommand, CollapseAvailable());
        // Organize moves every shape and cannot be undone: not in a document the user may only
        // read.
        if (levelledEdits)
            EnableCommand(kOrganizeCommand, !document.Protected);
        EnableCommand(kParentAttachmentsCommand, current->ParentDiagramID != 0 && ParentAttachmentsAvailable());
    }
    // Copy changes nothing in the diagram, so it is offered for read-only, locked and protected
    // ones too.
    EnableCommand(kCopyCmd, any && EditCommandAvailable(kCopyCmd));
    if (levelledEdits)
        EnableCommand(kPasteCmd, PasteAvailable(document.itsFileType));
    EnableCommand(kSizeAndLocationCmd, true);
    EnableCommand(kDefaultBackgroundCommand, true);
    const TDgmShape *single = document.SingleSelected ? document.SelectedShape : nullptr;
    EnableCommand(kPropertiesCommand, single && HasProperties(*single));
    // A kind that returns true takes over the explanation for Properties; an empty reason is
    // passed on as available.
    if (std::string reason; ExplainsProperties(reason))
        ExplainUnavailableCommand(kPropertiesCommand, reason.empty(), reason.c_str());
    return editable;
}

bool TDiagramKindView::HasProperties(const TDgmShape &single) const
{
    (void)single;
    return false;
}

bool TDiagramKindView::ExplainsProperties(std::string &reason) const
{
    (void)reason;
    return false;
}

void TDiagramKindView::ShowSelectedEntry()
{
    ShowShapeEntry();
    ShowLastError();
}

bool TDiagramKindView::ParentAttachmentsAvailable() const
{
    return false;
}

bool TDiagramKindView::RunParentAttachments()
{
    return false;
}

bool TDiagramKindView::CollapseAvailable() const
{
    return true;
}

bool TDiagramKindView::RunCollapse()
{
    post(std::make_unique<TDgmCollapseCommand>(kCollapseCommand, this));
    return true;
}

bool TDiagramKindView::ShowDefaultBackground()
{
    return false;
}

// Returns true when the command was dealt with, so a kind can try its own commands on false. The
// edit commands come first, and DoEditCommand finishes a line in progress whatever the number is.
bool TDiagramKindView::DoCommonCommand(CommandNumber number)
{
    if (DoEditCommand(number))
        return true;
    switch (number) {
    case kPropertiesCommand:
        RunPropertiesCommand();
        return true;
    case kShowEntryCommand:
        ShowSelectedEntry();
        return true;
    case kParentAttachmentsCommand:
        return RunParentAttachments();
    case kCollapseCommand:
        return RunCollapse();
    case kDefaultBackgroundCommand:
        // False means the kind showed no background dialog: the command counts as not handled and
        // the redraw is skipped.
        if (!ShowDefaultBackground())
            return false;
        ForceRedraw();
        return true;
    default:
        return false;
    }
}

// Checks the document itself, because SetupEditMenus calls it outside its editable branch. The
// application's clipboard is looked up under clipboardType, the clipboard file under the
// document's own type.
bool TDiagramKindView::PasteAvailable(const std::string &clipboardType)
{
    const TMultiDoc &document = Doc();
    const DgmRec *current = CurrentDiagram();
    if (document.fReadOnly || document.Protected || !current || current->Locked)
        return false;
    // With Control held Paste first reads the kind's clipboard file, so the file counts too.
    return (App && App->GetClipboard(clipboardType)) || platform::clipboardHasBitmap()
           || (EventControlDown && ClipboardDocExists(document.itsFileType));
}

void TDiagramKindView::RunPropertiesCommand()
{
    // The flag is cleared before the command is made, so the dialog sees the shape as one that is
    // no longer new.
    if (TDgmShape *selected = Doc().SelectedShape)
        selected->fFirstTime = false;
    post(MakePlacedShapeProperties());
}

// Runs Cut, Clear, Copy and Paste, and returns true for them even when nothing is posted. An
// unfinished line is completed first, so no command acts on a half-drawn one.
bool TDiagramKindView::DoEditCommand(CommandNumber number)
{
    TMultiDoc &document = Doc();
    if (LineInProgress)
        document.FinishLineDrawing();
    // The Delete key and a command sent past the menu reach here too: a protected document
    // refuses them with its message, as it refuses a press.
    if (document.Protected && (number == kCutCmd || number == kClearCmd || number == kPasteCmd)) {
        LastError = kReadOnlyDocument;
        ShowLastError();
        LastError = 0;
        return true;
    }
    switch (number) {
    case kCutCmd:
        if (!ConfirmDeleteExplosions())
            post(MakeCutCommand());
        return true;
    case kClearCmd:
        if (!ConfirmDeleteExplosions())
            post(document.MakeClipboardCommand(*this, TMultiDoc::ClipboardCommand::Clear, false));
        return true;
    case kCopyCmd:
        post(document.MakeClipboardCommand(*this, TMultiDoc::ClipboardCommand::Copy, false));
        return true;
    case kPasteCmd:
        post(document.MakeClipboardCommand(*this, TMultiDoc::ClipboardCommand::Paste, false));
        return true;
    default:
        return false;
    }
}
