/*
 * Carries out the screen editor's sketch, cut, copy, delete, paste and two dialog commands on a
 * view and its document. Cut and Copy build a separate clipboard document and record the offset it
 * was moved by; Paste looks for that document first and falls back to a bitmap. Organizer
 * membership runs through all of this: members are selected with their organizer before removal or
 * copying, and identifiers are remapped on paste. The commands that edit objects end by refreshing
 * the selection or view, and count a change where the document was altered.
 */
#include "screen/view/ScreenCommands.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "diagram/commands/CommandView.h"
#include "diagram/commands/LineAttachment.h"
#include "diagram/model/ShapeHolds.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TDgmShapeList.h"
#include "platform/Clipboard.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/PointList.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/dialogs/DialogForm.h"
#include "screen/view/TScreenAttrCmd.h"
#include "screen/dialogs/ScreenWindowDialogs.h"
#include "screen/dialogs/TScreenDocumentDefaults.h"
#include "screen/document/TScreenDoc.h"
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

// Shared between commands: TScreenCutCopyCmd::Doit writes it, and TScreenPasteCmd::Doit negates it
// for a paste in place.
SPoint LastScreenCopyOffset{0, 0};

namespace {

constexpr std::int16_t kLargeIconsFrom = 11000;

// Objects whose properties are asked for as they are made.
bool promptsOnCreation(std::int16_t type)
{
    // A type not listed here is added without a dialog, so a new type that needs its properties
    // asked for must be added to the list.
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
    // Either source is enough: the recorded event state, or the keyboard as it is at this moment.
    return EventShiftDown || QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

// Null unless the private clipboard document is a screen and the application also reports "MFRM"
// on the clipboard; another kind of document fails the cast.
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
    : TDgmSketchCmd(view, std::move(newShape), 0), fScreenView(view), fScreenDoc(view.ScreenDoc())
{}

// Sizes are half extents, height first: 14 and 60 give an object 28 high and 120 wide. The fixed
// types ignore the drag points; the rest use the shared tracking.
void TScreenSketch::setTrackedExtent(TrackPhase phase, SPoint anchor, SPoint point)
{
    (void)phase;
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
        // Both conditions are needed for the 64 square outline; a large icon numbered 10999 still
        // gets half 16, so 32 square.
        const std::int16_t half = shape.fIsLargeIcon && shape.fIconNum >= kLargeIconsFrom ? 32 : 16;
        shape.SetExtentRect(half, half);
        break;
    }
    default:
        setSharedExtent(phase, anchor, point);
        break;
    }
}

void TScreenSketch::Doit()
{
    // Named so that it lasts until Doit returns, covering the nested properties command as well.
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
    // addNewShape can end with no shape or with the command cancelled, so both are tested before
    // the shape is used again. LastError is cleared once shown, so that it isn't reported a second
    // time.
    if (!fShape || fCancelled) {
        if (LastError != 0) {
            ShowLastError();
            LastError = 0;
        }
        return;
    }
    if (!line)
        fScreenView.MoveShapeIntoView(*fShape);
    // The properties command is given only the view, not the new shape, so the selection state has
    // to be current before it is made.
    if (::promptsOnCreation(type)) {
        fScreenDoc.UpdateSelectionState();
        TScreenAttrCmd properties(fScreenView);
        properties.Doit();
    }
    // Done after the dialog, so the organizer is chosen from the shape as its properties left it.
    fScreenView.AssignParentOrganizer(*fShape);
    fScreenDoc.UpdateSelectionState();
    if (fShape->fCancelNewShape) {
        fCanUndo = false;
        fScreenDoc.ClearSelectedShapes();
        fScreenDoc.UpdateSelectionState();
        fShape = nullptr;
        RedrawView();
    } else if (!ContinuesLine) {
        // A press that continues a line counts no change here.
        fScreenDoc.BumpChangeCount();
    }
    fScreenView.SetHighlight(hlOff, hlOn);
}

// Cut, copy and delete -------------------------------------------------------------------------------

TScreenCutCopyCmd::TScreenCutCopyCmd(CommandNumber number, TScreenView &view)
    : TReplaceCmd(number, &view), fScreenView(view), fScreenDoc(view.ScreenDoc())
{}

void TScreenCutCopyCmd::Doit()
{
    const bool copy = fCommandNumber == kCopyCmd;
    // Members of selected panel organizers go along.
    SelectOrganizerContents(fScreenDoc);
    // Saved after the organizer contents are selected, so the members are part of what the command
    // holds. The flag is true for everything but Copy.
    fScreenView.SaveSelectionState(!copy);
    if (!App) {
        fCancelled = true;
        return;
    }
    // Identifiers of everything being copied, members included, so that the callback can tell
    // whether a member's organizer comes along.
    std::set<std::int16_t> chosen;
    for (TDgmShape *shape : fScreenView.SelectedShapes())
        chosen.insert(shape->fIdentifier);
    std::unique_ptr<TScreenDoc> clip = TScreenDoc::MakeClipboardCopy(fScreenDoc);
    // Taken before the document is moved into the call below, because the callback still needs to
    // reach it.
    TScreenDoc *clipDoc = clip.get();
    std::unique_ptr<TScreenView> clipView = clipDoc->MakeView();
    LastScreenCopyOffset = CopySelectionToClipboard(
        fScreenDoc, fScreenView, std::move(clip), std::move(clipView), "MFRM",
        [this, clipDoc, &chosen](const TDgmShape &source, TDgmShape &copyOf) {
            if (copyOf.Typ == kUserSymbolType || copyOf.Typ == kPictType)
                CopyShapeImage(source, *clipDoc);
            // A member copied without its organizer is on no panel in the copy.
            if (copyOf.fParentOrganizerID != 0 && chosen.count(copyOf.fParentOrganizerID) == 0) {
                // The three fields are cleared together. A member of organizer 7 keeps them if 7
                // is in the chosen set, and otherwise ends with organizer 0, panel 0 and visible.
                copyOf.fParentOrganizerID = 0;
                copyOf.fParentOrganizerPanel = 0;
                copyOf.fParentOrganizerPanelInvisible = false;
            }
        });
    // Comes after the clipboard copy, which needs the selected objects still in place.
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
    // Must precede saving the selection, or the members of a selected organizer would be left
    // behind.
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
    // An internal transfer set by the base is kept; leaving out the count check also makes the
    // paste one.
    fInternalTransfer = fInternalTransfer || !checkObjectCount;
    fCheckObjectLimit = checkObjectCount;
}

bool TScreenPasteCmd::CheckPasteCompatible(TMultiDoc &clipboardDocument)
{
    // Screens compare no settings; only the Paste command minds the object count.
    if (fCheckObjectCount && TooManyObjects(clipboardDocument))
        LastError = 36;
    // Tests LastError itself, so an error already set before this call refuses the paste too.
    return LastError == 0;
}

void TScreenPasteCmd::FixupPastedShapes()
{
    TDgmPasteCmd::FixupPastedShapes();
    for (TDgmShape *shape : PastedShapes()) {
        // If organizer 7 was pasted as 31, its members now point to 31. A result of 0 falls
        // through to the next test, together with shapes that had no organizer, and the parent is
        // then found from the view.
        if (shape->fParentOrganizerID != 0)
            shape->fParentOrganizerID = MapPastedID(shape->fParentOrganizerID);
        if (shape->fParentOrganizerID == 0) {
            shape->fParentOrganizerPanel = 0;
            fScreenView.AssignParentOrganizer(*shape);
        }
    }
}

void TScreenPasteCmd::Doit()
{
    if (TScreenDoc *clip = clipboardScreen()) {
        // Left empty for an ordinary paste. With a copy offset of (10, 20), a paste in place
        // passes (-10, -20).
        std::optional<SPoint> point;
        if (DuplicatingDiagram || shiftHeld())
            point = SPoint{static_cast<std::int16_t>(-LastScreenCopyOffset.X),
                           static_cast<std::int16_t>(-LastScreenCopyOffset.Y)};
        if (!PasteFromClipboard(*clip, point)) {
            // A refused paste drops the document's pending command and leaves without a redraw.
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
    // Reached only when there is no clipboard screen; the selection and view are refreshed even if
    // no picture was pasted.
    if (!PastePicture())
        fCancelled = true;
    fScreenDoc.UpdateSelectionState();
    RedrawView();
}

// Document Defaults, Customize Verify Reports -------------------------------------------------------------

TScreenDefaults::TScreenDefaults(TScreenView &view) : TScreenCommand(kDocumentDefaultsCmd, view)
{
    fCanUndo = false;
}

void TScreenDefaults::Doit()
{
    TScreenDocumentDefaults *dialog = nullptr;
    CreateDialogForm(dialog, fScreenDoc.fMainForm);
    dialog->Init(fScreenDoc, this);
    // The dialog's OK handler runs only on result 1, after the dialog has closed but before it is
    // deleted; any other result applies nothing here.
    if (RunScreenDialog(*dialog) == 1)
        dialog->OKBtnClick();
    delete dialog;
}

TScreenErrDlog::TScreenErrDlog(TScreenView &view) : TScreenCommand(kCustomizeReportsCmd, view)
{
    fCanUndo = false;
}

void TScreenErrDlog::Doit()
{
    RunScreenCustomizeVerifyReports(fScreenDoc);
}
