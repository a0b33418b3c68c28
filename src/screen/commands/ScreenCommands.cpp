/*
 * Carries out the edits of a screen diagram as command objects: sketching a shape with the mouse,
 * cut, copy, clear, paste, and two dialog commands that cannot be undone. A sketch is fed by
 * TrackMouse from press to release and then finished by Doit, while ownership of the new shape
 * passes between the command and the document. Cut and copy fill a clipboard document and leave an
 * offset that a later paste may read. Failures travel through the global LastError, which has to
 * be back at 0 before the next paste.
 */
#include "screen/commands/ScreenCommands.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "diagram/commands/CommandView.h"
#include "diagram/commands/LineAttachment.h"
#include "diagram/model/ShapeHolds.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TDgmShapeList.h"
#include "platform/Clipboard.h"
#include "runtime/InputState.h"
#include "runtime/MsgB.h"
#include "runtime/PointList.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/dialogs/DialogForm.h"
#include "screen/commands/TScreenAttrCmd.h"
#include "screen/dialogs/ScreenWindowDialogs.h"
#include "screen/dialogs/TScreenDocumentDefaults.h"
#include "screen/model/TScreenDoc.h"
#include "screen/view/ScreenOrganizers.h"
#include "screen/view/TScreenView.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/TPath.h"
#include "shapes/lines/TLine.h"
#include "diagram/commands/ClipboardCopy.h"

#include <QGuiApplication>

#include <algorithm>
#include <set>

// Written by each cut or copy and read, negated, by a paste that duplicates or has Shift held.
SPoint LastScreenCopyOffset{0, 0};

namespace {

constexpr CommandNumber kSketchCommand = 1010;
constexpr CommandNumber kDefaultsCommand = 854;
constexpr CommandNumber kCustomizeCommand = 538;
constexpr std::int16_t kLargeIconsFrom = 11000;

// Orders the corners so that a drag in any direction gives a proper rectangle: (50, 40) and (20,
// 90) become 20, 40, 50, 90.
SRect spanned(SPoint a, SPoint b)
{
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// Objects whose properties are asked for as they are made.
bool promptsOnCreation(std::int16_t type)
{
    switch (type) {
    case kUserSymbolType:
    case kPathType:
    case kFieldType:
    case kButtonType:
    case kMenuType:
    case kTableType:
        return true;
    default:
        return false;
    }
}

bool shiftHeld()
{
    return EventShiftDown || QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

// Null unless the private clipboard document is a screen and the application clipboard also offers
// "MFRM". The paste command then turns to a picture instead.
TScreenDoc *clipboardScreen()
{
    auto *clip = dynamic_cast<TScreenDoc *>(PrivateClipboardDocument());
    return clip && App && App->GetClipboard("MFRM") ? clip : nullptr;
}

} // namespace

bool ScreenPasteAvailable()
{
    return clipboardScreen() != nullptr || platform::clipboardHasBitmap();
}

// The base ------------------------------------------------------------------------------------------

TScreenCommand::TScreenCommand(CommandNumber number, TScreenView &view)
    : TMultiCmd(number, &view), fScreenView(view), fScreenDoc(view.ScreenDoc())
{}

// Sketch ----------------------------------------------------------------------------------------------

TScreenSketch::TScreenSketch(TScreenView &view, std::unique_ptr<TDgmShape> newShape)
    : TScreenCommand(kSketchCommand, view)
{
    // Has to be read before LineInProgress is set below, or the first segment of a line would
    // count as a continuation.
    ContinuesLine = view.LineInProgress;
    if (newShape) {
        fNewShape = std::move(newShape);
        // fShape only points; fNewShape owns until the document takes the shape over. The pointer
        // stays good across that move.
        fShape = fNewShape.get();
        fShape->fFirstTime = true;
    } else if (ContinuesLine) {
        fShape = view.LineShape;
    }
    fConstrainsMouse = true;
    if (!fShape)
        return;
    fScreenDoc.SelectedShape = fShape;
    fScreenDoc.AnySelected = fScreenDoc.SingleSelected = true;
    if (isLine()) {
        // The document may take the line out while this command still knows it (a drawing ended
        // with too few points): the hold clears fShape then.
        HoldShape(fScreenDoc, &fShape);
        auto *line = static_cast<TLine *>(fShape);
        view.LineInProgress = true;
        view.LineShape = line;
        line->fLineDrawing = true;
        fCanUndo = false;
    }
}

// The hold works on the address of fShape, so it must end before the member does.
TScreenSketch::~TScreenSketch()
{
    ReleaseShapeHold(&fShape);
}

bool TScreenSketch::isLine() const
{
    return fShape && fShape->Typ == kLineSegmentType && fShape->GetPolygonType() == 0;
}

// Works in unzoomed coordinates. The outline is a toggle: the old one is taken away before the
// shape's geometry changes and a new one is put up afterwards, except on release, which leaves
// none. Without a shape it answers null and nothing is tracked.
TCommand *TScreenSketch::TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove)
{
    TMultiCmd::TrackMouse(phase, anchor, previous, next, mouseDidMove);
    if (!fShape)
        return nullptr;
    UnzoomPoint(anchor);
    UnzoomPoint(next);
    if (phase != TrackPress && fOutlineShown)
        toggleOutline();
    const SPoint point = phase == TrackPress ? anchor : next;
    fShape->fPos = point;
    setTrackedExtent(anchor, point);
    if (isLine())
        trackLinePoints(phase, anchor, point);
    // Tested again because the hold clears fShape if the document drops the line.
    if (phase != TrackRelease && fShape)
        toggleOutline();
    return this;
}

// Tables, fields, buttons, menus, icons and paths get a fixed extent however far the pointer is
// dragged, so the drag only places them. Lines and the remaining types span from the anchor to the
// pointer.
void TScreenSketch::setTrackedExtent(SPoint anchor, SPoint point)
{
    TDgmShape &shape = *fShape;
    switch (shape.Typ) {
    case kTableType:
        shape.SetExtentRect(100, 100);
        break;
    case kFieldType:
    case kButtonType:
    case kMenuType:
        shape.SetExtentRect(14, 60);
        break;
    case kUserSymbolType: {
        // Both conditions count: a large icon numbered 10999 still gets 16, and one numbered 11000
        // gets 32.
        const std::int16_t half = shape.fIsLargeIcon && shape.fIconNum >= kLargeIconsFrom ? 32 : 16;
        shape.SetExtentRect(half, half);
        break;
    }
    case kPathType:
        shape.SetExtentRect(9, 9);
        // The path keeps its own copy of the rectangle, which must follow the extent just set.
        if (auto *path = dynamic_cast<TPath *>(&shape))
            path->fPathRect = shape.fExtentRect;
        break;
    case kLineSegmentType:
        shape.fExtentRect = spanned(anchor, point);
        static_cast<TLine &>(shape).fStyle = fScreenDoc.LineStyleDefault;
        break;
    default:
        shape.fExtentRect = spanned(anchor, point);
        break;
    }
}

// A fresh line dragged from (10, 10) to (50, 30) gets no points on press or move; the release adds
// both ends. A continued line gets its next point on press, the moves drag that point along, and
// the release adds nothing.
void TScreenSketch::trackLinePoints(TrackPhase phase, SPoint anchor, SPoint point)
{
    auto *line = static_cast<TLine *>(fShape);
    TypedBlock &list = line->fPointlst;
    switch (phase) {
    case TrackPress:
        if (ContinuesLine)
            AddSketchPoint(*this, list, anchor);
        break;
    case TrackMove:
        // Items count from 1, so CountPoints() is the index of the last point.
        if (fScreenView.LineInProgress && line->CountPoints() > 0)
            SetPointlstItem(list, point, line->CountPoints());
        break;
    case TrackRelease:
        if (!ContinuesLine) {
            AddSketchPoint(*this, list, anchor);
            AddSketchPoint(*this, list, point);
        }
        break;
    }
}

// The geometry is captured only when the outline goes up. Taking it down repeats the captured
// values, so it matches what was drawn even if the shape has changed since. An empty point list
// means the rectangle is used.
void TScreenSketch::toggleOutline()
{
    if (!fOutlineShown) {
        fOutlinePoints.clear();
        if (isLine()) {
            fOutlinePoints = static_cast<const TLine *>(fShape)->Points();
            if (fOutlinePoints.empty())
                fOutlinePoints = {SPoint{fShape->fExtentRect.Left, fShape->fExtentRect.Top},
                                  SPoint{fShape->fExtentRect.Right, fShape->fExtentRect.Bottom}};
        } else {
            fOutlineRect = fShape->GetExtent();
        }
    }
    if (fOutlinePoints.empty())
        ToggleFeedbackRect(*this, fOutlineRect);
    else
        ToggleFeedbackPolyline(*this, fOutlinePoints);
    fOutlineShown = !fOutlineShown;
}

// Serves both Doit and Redoit, and does nothing when the command owns no shape.
void TScreenSketch::addNewShape()
{
    if (!fNewShape)
        return;
    TDgmShape *shape = fNewShape.get();
    std::unique_ptr<TDgmShape> owned = std::move(fNewShape);
    const bool added = fScreenDoc.AddShapeToDiagram(owned, true);
    fShape = shape;
    if (!added) {
        // The document did not take the shape, so it goes back to the command before being
        // dropped.
        fNewShape = std::move(owned);
        DropNewShape();
        return;
    }
    if (LastError != 0) {
        DropNewShape();
        return;
    }
    if (!isLine()) {
        fScreenView.SelectShape(*shape, true);
        fScreenDoc.SelectedShape = shape;
    }
    RedrawView();
}

void TScreenSketch::Doit()
{
    CurrentShapeDocumentScope shapesAsk(&fScreenDoc.ShapeApi());
    if (!fShape)
        return;
    const std::int16_t type = fShape->Typ;
    const bool line = isLine();
    if (line)
        fShape->CalcExtent();
    if (ContinuesLine)
        RedrawView();
    else
        addNewShape();
    // addNewShape reports failure only through these two members and LastError.
    if (!fShape || fCancelled) {
        if (LastError != 0) {
            ShowLastError();
            // Left standing, the error would make CheckPasteCompatible refuse the next paste.
            LastError = 0;
        }
        return;
    }
    if (!line)
        fScreenView.MoveShapeIntoView(*fShape);
    if (promptsOnCreation(type)) {
        // The properties command is given the view and not the shape, so the selection must be up
        // to date first.
        fScreenDoc.UpdateSelectionState();
        TScreenAttrCmd properties(fScreenView);
        properties.Doit();
    }
    fScreenView.AssignParentOrganizer(*fShape);
    fScreenDoc.UpdateSelectionState();
    // The creation was called off: the selected shape is cleared away, no change is counted, and a
    // null fShape makes Undoit and Redoit return at once.
    if (fShape->fCancelNewShape) {
        fCanUndo = false;
        fScreenDoc.ClearSelectedShapes();
        fScreenDoc.UpdateSelectionState();
        fShape = nullptr;
        RedrawView();
    } else if (!ContinuesLine) {
        fScreenDoc.BumpChangeCount();
    }
    fScreenView.SetHighlight(hlOff, hlOn);
}

// The removed shape comes back into fNewShape, which lets Redoit insert the very same object.
// Segments that continue a line are left alone.
void TScreenSketch::Undoit()
{
    if (fCancelled || !fShape || ContinuesLine)
        return;
    fScreenView.DeselectAll();
    fNewShape = RemoveShapeAndRedraw();
    fScreenDoc.UpdateSelectionState();
}

void TScreenSketch::Redoit()
{
    if (fCancelled || !fShape || ContinuesLine)
        return;
    fScreenView.DeselectAll();
    addNewShape();
    fScreenDoc.UpdateSelectionState();
}

// Cut, copy and delete -------------------------------------------------------------------------------

TScreenCutCopyCmd::TScreenCutCopyCmd(CommandNumber number, TScreenView &view)
    : TReplaceCmd(number, &view), fScreenView(view), fScreenDoc(view.ScreenDoc())
{}

// The selection is widened first, then copied, and only then handed to BeginReplace, so the copy
// is made while the originals are still in place. A plain copy counts no change to the document.
void TScreenCutCopyCmd::Doit()
{
    const bool copy = fCommandNumber == kCopyCmd;
    // Members of selected panel organizers go along.
    SelectOrganizerContents(fScreenDoc);
    fScreenView.SaveSelectionState(!copy);
    if (!App) {
        fCancelled = true;
        return;
    }
    // Collected after the organizer contents were added, so members that go along find their
    // organizer here.
    std::set<std::int16_t> chosen;
    for (TDgmShape *shape : fScreenView.SelectedShapes())
        chosen.insert(shape->fIdentifier);
    std::unique_ptr<TScreenDoc> clip = TScreenDoc::MakeClipboardCopy(fScreenDoc);
    // Taken before ownership moves into the call below, because the callback still needs the
    // document.
    TScreenDoc *clipDoc = clip.get();
    std::unique_ptr<TScreenView> clipView = clipDoc->MakeView();
    LastScreenCopyOffset = CopySelectionToClipboard(
        fScreenDoc, fScreenView, std::move(clip), std::move(clipView), "MFRM",
        [this, clipDoc, &chosen](const TDgmShape &source, TDgmShape &copyOf) {
            if (copyOf.Typ == kUserSymbolType || copyOf.Typ == kPictType)
                CopyShapeImage(source, *clipDoc);
            // A member copied without its organizer is on no panel in the copy.
            if (copyOf.fParentOrganizerID != 0 && chosen.count(copyOf.fParentOrganizerID) == 0) {
                copyOf.fParentOrganizerID = 0;
                copyOf.fParentOrganizerPanel = 0;
                copyOf.fParentOrganizerPanelInvisible = false;
            }
        });
    BeginReplace();
    fScreenDoc.UpdateSelectionState();
    if (!copy) {
        RedrawView();
        fScreenDoc.BumpChangeCount();
    }
    CheckRemovedShapeReferences();
}

TScreenClearCmd::TScreenClearCmd(TScreenView &view)
    : TReplaceCmd(kClearCmd, &view), fScreenView(view), fScreenDoc(view.ScreenDoc())
{}

void TScreenClearCmd::Doit()
{
    SelectOrganizerContents(fScreenDoc);
    fScreenView.SaveSelectionState(true);
    BeginReplace();
    fScreenDoc.AnySelected = fScreenDoc.SingleSelected = false;
    RedrawView();
    fScreenDoc.BumpChangeCount();
    CheckRemovedShapeReferences();
}

// Paste -------------------------------------------------------------------------------------------------

TScreenPasteCmd::TScreenPasteCmd(TScreenView &view, bool checkObjectCount)
    : TDgmPasteCmd(&view, checkObjectCount), fScreenView(view), fScreenDoc(view.ScreenDoc()),
      fCheckObjectCount(checkObjectCount)
{
    // A paste that skips the object count is treated as an internal transfer; a value the base
    // already set to true is kept.
    fInternalTransfer = fInternalTransfer || !checkObjectCount;
    fCheckObjectLimit = checkObjectCount;
}

// An error already standing in LastError refuses the paste too, even when objects are not counted.
bool TScreenPasteCmd::CheckPasteCompatible(TMultiDoc &clipboardDocument)
{
    // Screens compare no settings; only the Paste command minds the object count.
    if (fCheckObjectCount && TooManyObjects(clipboardDocument))
        LastError = 36;
    return LastError == 0;
}

// Parent numbers still refer to the clipboard document, so they are mapped to the pasted ones: if
// organizer 7 was pasted as 31, its members change from 7 to 31. A shape left with 0 loses its
// panel and is assigned an organizer in this view.
void TScreenPasteCmd::FixupPastedShapes()
{
    TDgmPasteCmd::FixupPastedShapes();
    for (TDgmShape *shape : PastedShapes()) {
        if (shape->fParentOrganizerID != 0)
            shape->fParentOrganizerID = MapPastedID(shape->fParentOrganizerID);
        if (shape->fParentOrganizerID == 0) {
            shape->fParentOrganizerPanel = 0;
            fScreenView.AssignParentOrganizer(*shape);
        }
    }
}

// Screen shapes on the clipboard take precedence; a picture is tried only when there are none, and
// the command counts as cancelled if that fails too.
void TScreenPasteCmd::Doit()
{
    if (TScreenDoc *clip = clipboardScreen()) {
        std::optional<SPoint> point;
        // A stored offset of (30, 20) is passed as (-30, -20). Otherwise the point stays empty and
        // the base class decides.
        if (DuplicatingDiagram || shiftHeld())
            point = SPoint{static_cast<std::int16_t>(-LastScreenCopyOffset.X),
                           static_cast<std::int16_t>(-LastScreenCopyOffset.Y)};
        if (!PasteFromClipboard(*clip, point)) {
            fRefused = true;
            fScreenDoc.PendingCommand = nullptr;
            return;
        }
        if (fNewShapes)
            for (const std::unique_ptr<TDgmShape> &shape : fNewShapes->Shapes()) {
                shape->fFirstTime = false;
                shape->AlignText();
            }
        RedrawView();
        return;
    }
    if (!PastePicture())
        fCancelled = true;
    fScreenDoc.UpdateSelectionState();
    RedrawView();
}

// Document Defaults, Customize Verify Reports -------------------------------------------------------------

TScreenDefaults::TScreenDefaults(TScreenView &view) : TScreenCommand(kDefaultsCommand, view)
{
    fCanUndo = false;
}

// The settings are applied only when the dialog answers 1; the form is deleted here either way.
void TScreenDefaults::Doit()
{
    TScreenDocumentDefaults *dialog = nullptr;
    CreateDialogForm(dialog, fScreenDoc.fMainForm);
    dialog->Init(fScreenDoc, this);
    if (RunScreenDialog(*dialog) == 1)
        dialog->OKBtnClick();
    delete dialog;
}

TScreenErrDlog::TScreenErrDlog(TScreenView &view) : TScreenCommand(kCustomizeCommand, view)
{
    fCanUndo = false;
}

void TScreenErrDlog::Doit()
{
    RunScreenCustomizeVerifyReports(fScreenDoc);
}
