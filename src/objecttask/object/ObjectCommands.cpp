/*
 * Carries out the object diagram's editing commands: sketching shapes and messages, dragging,
 * cutting and copying, clearing, pasting, and bringing a parent diagram's connections into its
 * subdiagram. The commands build on shared base classes and add what object diagrams need, chiefly
 * the line lists of operations, the couples of a message and the activation bars, which are
 * recomputed after shapes change. Cutting or copying fills a separate clipboard document and notes
 * its offset in LastObjCopyOffset, which pasting reads later. Refusals travel through the shared
 * LastError, so setting or clearing it affects the steps that follow.
 */
#include "objecttask/object/ObjectCommands.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "diagram/commands/ClipboardCopy.h"
#include "diagram/commands/CommandCoordinates.h"
#include "diagram/commands/CommandView.h"
#include "diagram/view/DiagramPictureSwitches.h"
#include "diagram/commands/LineAttachment.h"
#include "diagram/commands/PasteSizeChecks.h"
#include "diagram/model/ShapeHolds.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TDgmShapeList.h"
#include "objecttask/object/TObjAttrCmd.h"
#include "objecttask/object/TOBJDoc.h"
#include "objecttask/object/TOBJView.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/IDList.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/records/ObjOperationList.h"
#include "runtime/records/PointList.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/TPath.h"
#include "shapes/common/TUserSymbol.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/objecttask/TObjConnect.h"
#include "shapes/structured/TCouple.h"

#include <algorithm>
#include <string>

// Set by the last cut or copy and read by TObjPasteCmd::Doit, so it outlives the command that
// wrote it.
SPoint LastObjCopyOffset{0, 0};

namespace {

constexpr std::int16_t kObjectDiagramExplosion = 8;
// The message numbers that the paste check puts into LastError when it refuses a clipboard.
constexpr MessageNumber kIncompatibleConfine = 205;
constexpr MessageNumber kIncompatibleSmoothing = 112;
constexpr MessageNumber kIncompatibleMethod = 2049;
constexpr MessageNumber kTooManyObjects = 36;
constexpr MessageNumber kObjectsIntoTiming = 2882;

// An ID list with only the IDs of selected shapes.
TypedBlock selectedOnly(TMultiDoc &doc, const TypedBlock &list)
{
    TypedBlock kept;
    // The position is a cursor: it starts at 1 and NextIDlstItem moves it on until the list is
    // used up.
    std::int16_t position = 1, id = 0;
    while (NextIDlstItem(position, list, id))
        if (IsShapeSelected(doc, id))
            AddToIDlst(kept, id, true);
    return kept;
}

// An ID list renumbered for a paste; IDs of shapes that were not pasted go.
template <class Map>
TypedBlock remapped(const TypedBlock &list, Map map)
{
    TypedBlock kept;
    // The map answers 0 for an ID that has no pasted counterpart, and such an entry is not carried
    // over.
    std::int16_t position = 1, id = 0;
    while (NextIDlstItem(position, list, id))
        if (const std::int16_t mapped = map(id))
            AddToIDlst(kept, mapped, true);
    return kept;
}

// The name a connection end that stays behind takes in transfer mode: the operation it sat on
// (Standard view), the object's or module's name.
std::string endNameForTransfer(TMultiDoc &doc, const TObjConnect &line, bool atStart)
{
    // An end whose shape is not found gives an empty name, and the caller then keeps the
    // termination name the line already has.
    TDgmShape *node = doc.ShapeByID(atStart ? line.fNode1ID : line.fNode2ID);
    if (!node)
        return {};
    std::string name;
    if (auto *object = dynamic_cast<TObj *>(node)) {
        const std::int16_t operation = atStart ? line.fNode1OpID : line.fNode2OpID;
        name = object->EntryName();
        // An operation ID of 0 means the line sits on the object itself, so the object's name
        // stands. The line stores the operation's ID and not its place in the list, which is why
        // the records are searched for it.
        if (object->fMethod == ObjectView::Standard && operation != 0) {
            const std::int16_t count = object->OperationCount();
            for (std::int16_t n = 1; n <= count; ++n) {
                ObjOperationRec record;
                GetObjOperation(object->fOperationRecs, n, record);
                if (record.ID == operation)
                    name = object->GetOperationName(n);
            }
        }
    } else if (node->Typ == kSimpleModuleType) {
        name = node->EntryName();
    }
    CleanName(name);
    return name;
}

} // namespace

// Puts square brackets round a guard that has none, leaving a leading asterisk outside them. The
// two ends are tested separately, and other bracket kinds count as well: "x>0" becomes "[x>0]",
// "*i<n" becomes "*[i<n]", and "(a)" stays as it is.
std::string BracketGuardCondition(const std::string &text)
{
    // Texts of fewer than two characters come back unchanged. This also keeps the index below
    // valid, since a lone "*" would leave nothing after it to look at.
    if (text.size() < 2)
        return text;
    std::string result = text;
    const std::size_t first = result[0] == '*' ? 1 : 0;
    const auto opens = [](char c) { return c == '(' || c == '<' || c == '[' || c == '{'; };
    const auto closes = [](char c) { return c == ')' || c == '>' || c == ']' || c == '}'; };
    if (!opens(result[first]))
        result.insert(first, 1, '[');
    if (!closes(result.back()))
        result += ']';
    return result;
}

// The base ------------------------------------------------------------------------------------------

TObjCommand::TObjCommand(CommandNumber number, TOBJView &view)
    : TMultiCmd(number, &view), fOBJView(view), fOBJDoc(view.OBJDoc())
{}

// Sketch ----------------------------------------------------------------------------------------------

TObjSketch::TObjSketch(TOBJView &view, std::unique_ptr<TDgmShape> newShape)
    : TDgmSketchCmd(view, std::move(newShape), kObjConnectType, kPageShapeType, kObjectDiagramExplosion),
      fOBJView(view), fOBJDoc(view.OBJDoc())
{}

// Gives the shape being sketched its extent. Subdiagrams, objects and modules take their size from
// the document's settings, whatever distance the mouse has covered; only lines and the remaining
// shapes follow the two tracked points.
void TObjSketch::setTrackedExtent(TrackPhase phase, SPoint anchor, SPoint point)
{
    TDgmShape &shape = *fShape;
    const OBJSettingsRec &rec = fOBJDoc.Rec;
    const bool sequence = fOBJDoc.Method == ObjectView::Sequence;
    const bool timing = fOBJDoc.Method == ObjectView::Timing;
    const std::int16_t top = rec.ObjectInteractionTop;
    switch (shape.Typ) {
    case kPageShapeType:
        // In Sequence view the shape's height on the page is fixed, not taken from the mouse. With
        // the default top of 50 and height of 54 the position is 50 + 27 = 77, so the upper edge
        // falls on 50.
        if (sequence)
            shape.fPos.Y = NarrowCoordinate(top + rec.SubdiagramHeight / 2);
        shape.SetExtentRect(HalfSize(rec.SubdiagramHeight), HalfSize(rec.SubdiagramWidth));
        break;
    case kObjType:
        // The default object height of 36 gives 50 + 18 = 68 here, which lines objects up with
        // modules and subdiagrams by their upper edges and not by their centres.
        if (sequence)
            shape.fPos.Y = NarrowCoordinate(top + rec.ObjectHeight / 2);
        // Timing view uses the same setting crosswise: it fixes the object's X and leaves Y to the
        // mouse.
        if (timing)
            shape.fPos.X = top;
        shape.SetExtentRect(HalfSize(rec.ObjectHeight), HalfSize(rec.ObjectWidth));
        // The body is kept apart from the extent, so it has to be set again whenever the extent
        // is.
        if (auto *object = dynamic_cast<TObj *>(&shape))
            object->fBodyRect = object->fExtentRect;
        break;
    case kSimpleModuleType:
        if (sequence)
            shape.fPos.Y = NarrowCoordinate(top + rec.ModuleHeight / 2);
        shape.SetExtentRect(HalfSize(rec.ModuleHeight), HalfSize(rec.ModuleWidth));
        break;
    case kObjConnectType:
        // A Sequence message keeps the ends it was made with.
        if (sequence)
            shape.fExtentRect = spanned(anchor, point);
        else
            setSharedExtent(phase, anchor, point);
        break;
    default:
        setSharedExtent(phase, anchor, point);
        break;
    }
}

// Adds a point to the message being drawn, with two special cases for Sequence view: the first
// stretch is held level, and a message returning to its sender is completed at once as a loop.
// Otherwise the point goes to the general AddConnectorPoint.
void TObjSketch::AddConnectionPoint(SPoint point)
{
    auto *line = dynamic_cast<TObjConnect *>(fShape);
    if (!line)
        return;
    TypedBlock &list = line->fPointlst;
    const bool sequence = fOBJDoc.Method == ObjectView::Sequence;
    // Counted before the new point is added, so the tests below speak of the points already in the
    // list.
    const std::int16_t n = line->CountPoints();
    if (sequence && n >= 1) {
        // A Sequence message runs level from its sender.
        if (n <= 2)
            point.Y = pointListItem(list, 1).Y;
        // The loop needs a message that is attached at its start; without the test for 0, an
        // unattached start could be compared with a node.
        TDgmShape *node = nullptr;
        if (n == 2 && line->fNode1ID != 0 && FindNodeAtPoint(*this, point, node) && node->fIdentifier == line->fNode1ID
            && node->Typ != kLineSegmentType) {
            // A message back to its sender is a loop beside the lifeline.
            const SPoint start = pointListItem(list, 1);
            // The loop is 18 wide and 9 high. A start at (100, 200) gives the points (100, 200),
            // (118, 200), (118, 209) and (100, 209), so the message ends just below where it
            // began.
            SPoint end{start.X, NarrowCoordinate(start.Y + 9)};
            line->SetPoints({start, SPoint{NarrowCoordinate(start.X + 18), start.Y},
                             SPoint{NarrowCoordinate(start.X + 18), NarrowCoordinate(start.Y + 9)}, end});
            LastError = 0;
            AttachLine(*this, *line, *node, false, end);
            // The fourth point is written again from end, so that the line finishes at the value
            // end holds once the attachment is done.
            SetPointlstItem(list, end, 4);
            EndLineDrawing(*this);
            // An error left by attaching both ends to one node must not survive, as
            // acceptsNewShape drops a message when it finds kInvalidConnection.
            LastError = 0;
            return;
        }
    }
    AddConnectorPoint(*this, list, point);
}

void TObjSketch::addConnectorPoint(TypedBlock &list, SPoint point)
{
    (void)list; // the message's own point list
    AddConnectionPoint(point);
}

SPoint TObjSketch::followingPoint(const TLine &line, SPoint point)
{
    // A Sequence message runs level from its sender while its second point is placed.
    if (line.Typ == kObjConnectType && fOBJDoc.Method == ObjectView::Sequence && line.CountPoints() <= 2)
        point.Y = pointListItem(line.fPointlst, 1).Y;
    return point;
}

// The body takes the extent as sketched first; CalcExtent then works the extent out anew and may
// give a different one, which the body should not inherit.
void TObjSketch::prepareNewNode(TDgmShape &shape)
{
    if (auto *object = dynamic_cast<TObj *>(&shape)) {
        object->fBodyRect = object->fExtentRect;
        object->CalcExtent();
    }
}

// Returns false only when a finished new message was refused; it has then already been dropped and
// the error cleared. A line still in progress, or one that continues an existing line, is kept
// whatever LastError says.
bool TObjSketch::acceptsNewShape(std::int16_t type)
{
    // A message whose last end was refused (the same operation at both ends) is dropped.
    if (ContinuesLine || type != kObjConnectType || LastError != kInvalidConnection || fOBJView.LineInProgress)
        return true;
    LastError = 0;
    DropNewShape();
    fOBJDoc.UpdateSelectionState();
    RedrawView();
    return false;
}

// Of the new shapes only a message leads to new activation bars here.
void TObjSketch::newShapeAdded(TDgmShape &shape)
{
    if (shape.Typ == kObjConnectType)
        fOBJDoc.UpdateActivationBars();
}

bool TObjSketch::promptsOnCreation(std::int16_t type) const
{
    return type == kUserSymbolType || type == kPageShapeType || type == kPathType || type == kObjType
           || type == kSimpleModuleType;
}

std::int16_t TObjSketch::nextNodeNumber()
{
    return fOBJDoc.NextPageNumber();
}

void TObjSketch::shapesChanged()
{
    fOBJDoc.UpdateActivationBars();
}

// Offers the properties of the shape just made, if the view is set to ask. The command is a local
// object run in place, so it does not live on as an undo step of its own.
void TObjSketch::promptForProperties()
{
    if (!fShape || !fOBJView.PromptForAttributes())
        return;
    fOBJDoc.UpdateSelectionState();
    TObjAttrCmd properties(kPropertiesCommand, fOBJView);
    properties.Doit();
    properties.RememberConnectionStyle();
}

// Drag ---------------------------------------------------------------------------------------------------

TObjDragger::TObjDragger(TOBJView &view) : TDgmShapeDragger(&view), fOBJDoc(view.OBJDoc())
{
    fCommandNumber = kDragCommand;
}

// Brings selected Timing objects back to their fixed X after a drag, or takes that correction
// back. With the fixed X at 50, an object dragged to 80 is moved by -30 and that is recorded;
// backwards it is moved by 30 to 80 again, where the shared drag left it.
void TObjDragger::pinTimingObjects(bool forward)
{
    if (forward) {
        // Emptied before the view is tested, so corrections from an earlier run cannot be applied
        // in a view that needs none.
        fPinned.clear();
        if (fOBJDoc.Method != ObjectView::Timing)
            return;
        for (TDgmShape *shape : CurrentDiagramShapes(fOBJDoc)) {
            auto *object = dynamic_cast<TObj *>(shape);
            if (!object || !object->fIsSelected || object->fMethod != ObjectView::Timing)
                continue;
            const auto dx = NarrowCoordinate(fOBJDoc.Rec.ObjectInteractionTop - object->fPos.X);
            if (dx == 0)
                continue;
            object->Move({dx, 0});
            // The list keeps plain pointers to the objects, which must therefore stay alive as
            // long as the drag can be undone or redone.
            fPinned.emplace_back(object, dx);
        }
    } else {
        for (auto &[object, dx] : fPinned)
            object->Move({static_cast<std::int16_t>(-dx), 0});
    }
}

// The order matters: objects are pinned after the shared drag has moved them, and connections are
// aligned only when the objects stand at their final places.
void TObjDragger::Doit()
{
    TDgmShapeDragger::Doit();
    pinTimingObjects(true);
    for (TDgmShape *shape : CurrentDiagramShapes(fOBJDoc))
        if (auto *object = dynamic_cast<TObj *>(shape); object && object->fIsSelected)
            fOBJDoc.AlignOperationConnections(*object);
    fOBJDoc.UpdateActivationBars();
    RedrawView();
}

// Steps are taken back in reverse. The correction goes first, since the shared undo expects the
// shapes where the shared drag left them.
void TObjDragger::Undoit()
{
    pinTimingObjects(false);
    TDgmShapeDragger::Undoit();
    fOBJDoc.UpdateActivationBars();
    RedrawView();
}

// Applies the recorded corrections instead of calling pinTimingObjects again, which would start
// from the selection at that moment and overwrite the list.
void TObjDragger::Redoit()
{
    TDgmShapeDragger::Redoit();
    for (auto &[object, dx] : fPinned)
        object->Move({dx, 0});
    fOBJDoc.UpdateActivationBars();
    RedrawView();
}

// Cut, copy and delete -------------------------------------------------------------------------------

TObjCutCopyCmd::TObjCutCopyCmd(CommandNumber number, TOBJView &view, bool transferMode)
    : TReplaceCmd(number, &view), fOBJView(view), fOBJDoc(view.OBJDoc()), fTransferMode(transferMode)
{}

// Cuts the references of a cloned message to nodes that are not in the selection, so the clipboard
// holds no ends pointing at absent shapes. The clone's IDs are still those of the source document,
// which is why they are looked up there.
void TObjCutCopyCmd::detachUncopiedEnds(TObjConnect &line) const
{
    for (bool atStart : {true, false}) {
        std::int16_t &end = atStart ? line.fNode1ID : line.fNode2ID;
        if (end == 0 || IsShapeSelected(fOBJDoc, end))
            continue;
        // The name has to be fetched before the IDs below are cleared, because it is found through
        // them. An empty name leaves the termination name alone.
        if (fTransferMode) {
            const std::string name = endNameForTransfer(fOBJDoc, line, atStart);
            if (!name.empty())
                AssignStrBlock(line.fTerminationName, name);
        }
        end = 0;
        (atStart ? line.fNode1OpID : line.fNode2OpID) = 0;
    }
    // Couples that are not selected leave the list as well, and the extent is worked out last,
    // when ends, name and couples are settled.
    line.fCoupleLst = selectedOnly(fOBJDoc, line.fCoupleLst);
    line.CalcExtent();
}

// Builds a clipboard document from the selected shapes, hands it to the application and then runs
// the replace step. The kCopyCmd number alone marks a plain copy; other numbers are treated as
// removing the shapes.
void TObjCutCopyCmd::Doit()
{
    const bool copy = fCommandNumber == kCopyCmd;
    fOBJView.SaveObjSelectionState(!copy);
    // Without an application there is nobody to take the clipboard, so the command is cancelled
    // before anything is cloned or removed.
    if (!App) {
        fCancelled = true;
        return;
    }
    // A named local, so that it lasts until Doit returns and covers the cloning and the clipboard
    // picture.
    const CopyPictureSwitches switches;
    std::unique_ptr<TOBJDoc> clip = TOBJDoc::MakeClipboardCopy(fOBJDoc);
    std::int16_t count = 0;
    SRect extent{};
    fOBJDoc.GetSelectionExtent(true, count, extent);
    const bool timing = fOBJDoc.Method == ObjectView::Timing;
    if (timing) {
        // A Timing diagram is not complete without its events, so the whole list goes along as
        // that of the clipboard's diagram 1, whatever level it came from.
        if (const TypedBlock *events = fOBJDoc.EventList(fOBJDoc.CurrentLevel)) {
            clip->SetEventList(1, CopyTypedBlock(*events, kKeyStrlst));
            const std::string layout = GetListName(*events, 1);
            // Checked before the numbers are read, since std::stoi throws on text that is not a
            // number.
            if (EventLayoutItemValid(layout)) {
                const int eventAxis = std::stoi(layout.substr(0, layout.find('|')));
                std::size_t at = 0;
                // Skipping four bars leads to the fifth field. For "40|1|2|3|300" the event axis
                // is 40 and the time axis 300, so the extent is stretched to reach at least from
                // 40 down to 372.
                for (int bar = 0; bar < 4; ++bar)
                    at = layout.find('|', at) + 1;
                const int timeAxis = std::stoi(layout.substr(at, layout.find('|', at) - at));
                extent.Top = std::min(extent.Top, NarrowCoordinate(eventAxis));
                extent.Bottom = std::max(extent.Bottom, NarrowCoordinate(timeAxis + 72));
            }
        }
    }
    std::unique_ptr<TOBJView> clipView = clip->MakeView();
    if (const auto [from, target] = CopyDiagramHeading(fOBJDoc, *clip); target)
        target->Comment = from->Comment;
    SPoint origin{0, 0};
    // Timing shapes keep their coordinates, with an origin of zero, unless a diagram is being
    // duplicated. In the other views the origin follows from the selection's extent, which is why
    // the extent is settled first.
    if (!(timing && !DuplicatingDiagram))
        origin = ClipboardOrigin(*clipView, extent);
    if (SPoint paper; ImageCmdMakePaperSize && CopyPaperSize(fOBJDoc, paper))
        clip->ClipSize = paper;
    LastObjCopyOffset = origin;
    // The clones' lists still refer to shapes by their source IDs, so the table is made large
    // enough for the highest of them.
    clip->SetShapeTableSize(fOBJDoc.MaxID);

    std::vector<TDgmShape *> chosen;
    for (TDgmShape *shape : CurrentDiagramShapes(fOBJDoc)) {
        // A couple that is no longer selected still counts in a cut or delete if it was selected
        // before; a copy takes only what is selected now.
        if (!shape->fIsSelected && !(shape->Typ == kCoupleType && shape->fWasSelected && !copy))
            continue;
        // A couple goes along only with its connection.
        if (auto *couple = dynamic_cast<TCouple *>(shape);
            couple && !IsShapeSelected(fOBJDoc, couple->fLinkID) && !(!copy && couple->fWasSelected))
            continue;
        chosen.push_back(shape);
    }
    TOBJDoc &clipDoc = *clip;
    // Called for a clone with its source beside it. Line lists, including those held per
    // operation, are reduced to selected shapes, so that no clone names a line that stayed behind.
    CloneIntoClipboard(chosen, clipDoc, origin, [&](const TDgmShape &source, TDgmShape &copyOf) {
        if (auto *object = dynamic_cast<TObj *>(&copyOf)) {
            object->fLinelst = selectedOnly(fOBJDoc, object->fLinelst);
            const std::int16_t operations = object->OperationCount();
            for (std::int16_t n = 1; n <= operations; ++n)
                if (const TypedBlock *lines = object->OperationLines(n))
                    object->SetOperationLines(n, selectedOnly(fOBJDoc, *lines));
        } else if (auto *node = dynamic_cast<TNode *>(&copyOf)) {
            node->fLinelst = selectedOnly(fOBJDoc, node->fLinelst);
            if (copyOf.Typ == kUserSymbolType)
                CopyShapeImage(source, clipDoc);
        } else if (auto *line = dynamic_cast<TObjConnect *>(&copyOf)) {
            detachUncopiedEnds(*line);
        }
        if (copyOf.Typ == kPictType)
            CopyShapeImage(source, clipDoc);
    });
    if (clip->Method == ObjectView::Sequence && fOBJDoc.AutoBarsOn(fOBJDoc.CurrentLevel)) {
        // The switch is set before the update, so that the bars are computed under the same
        // setting as in the source.
        clip->SetAutoBars(clip->CurrentLevel, true);
        clip->UpdateActivationBars();
    }
    SizeClipboardToContents(*clip);
    // Ownership of document and view passes on here; clip, clipView and clipDoc must not be used
    // after this line.
    HandClipboardToApp(std::move(clip), std::move(clipView), fOBJView, "MOBJ");
    BeginReplace();
    // A plain copy leaves the drawing, the change count and the activation bars as they were.
    if (!copy) {
        RedrawView();
        fOBJDoc.BumpChangeCount();
        fOBJDoc.UpdateActivationBars();
    }
    CheckRemovedShapeReferences();
}

void TObjCutCopyCmd::Undoit()
{
    TReplaceCmd::Undoit();
    // The shared undo runs first, so the bars are computed from the shapes as they stand
    // afterwards.
    fOBJDoc.UpdateActivationBars();
}

void TObjCutCopyCmd::Redoit()
{
    TReplaceCmd::Redoit();
    fOBJDoc.UpdateActivationBars();
}

TObjClearCmd::TObjClearCmd(TOBJView &view) : TReplaceCmd(kClearCmd, &view), fOBJView(view) {}

// Removes the selection without touching the clipboard, so an earlier copy can still be pasted.
void TObjClearCmd::Doit()
{
    fOBJView.SaveObjSelectionState(true);
    BeginReplace();
    if (auto *doc = AsOBJDoc(fMultiDoc)) {
        // With the selected shapes gone, the document's selection flags are reset before the
        // redraw.
        doc->AnySelected = doc->SingleSelected = false;
        doc->UpdateActivationBars();
        RedrawView();
        doc->BumpChangeCount();
    }
    CheckRemovedShapeReferences();
}

void TObjClearCmd::Undoit()
{
    TReplaceCmd::Undoit();
    if (auto *doc = AsOBJDoc(fMultiDoc))
        doc->UpdateActivationBars();
}

void TObjClearCmd::Redoit()
{
    TReplaceCmd::Redoit();
    if (auto *doc = AsOBJDoc(fMultiDoc))
        doc->UpdateActivationBars();
}

// Paste -------------------------------------------------------------------------------------------------

TObjPasteCmd::TObjPasteCmd(TOBJView &view, bool internalTransfer)
    : TDgmPasteCmd(&view, !internalTransfer), fOBJView(view), fOBJDoc(view.OBJDoc())
{
    // The base may have set the flag already; the argument can add to it but not take it away.
    fInternalTransfer = fInternalTransfer || internalTransfer;
}

// Decides whether the clipboard may be pasted, leaving the reason for a refusal in LastError. The
// result is simply whether LastError is 0, so an error already there on entry also refuses the
// paste.
bool TObjPasteCmd::CheckPasteCompatible(TMultiDoc &clipboardDocument)
{
    auto *clip = dynamic_cast<TOBJDoc *>(&clipboardDocument);
    if (!clip)
        return LastError == 0;
    const OBJSettingsRec &c = clip->Rec;
    const OBJSettingsRec &d = fOBJDoc.Rec;
    // Transfers within the program skip the comparison of settings and view, but not the checks on
    // the number of objects and on Timing objects below.
    if (!fInternalTransfer) {
        if (clip->ConfineObjects != fOBJDoc.ConfineObjects)
            LastError = kIncompatibleConfine;
        else if (clip->Smoothing != fOBJDoc.Smoothing)
            LastError = kIncompatibleSmoothing;
        // Sizes matter only where objects are confined to them, and by now both documents are
        // known to agree on that setting.
        if (LastError == 0 && clip->ConfineObjects) {
            using R = OBJSettingsRec;
            // Pairs a size with the message to give when the two documents differ in it. A result
            // of 0 means that the sizes match.
            static constexpr PasteSizeCheck<R> kChecks[] = {
                {&R::ObjectHeight, 430}, {&R::ObjectWidth, 431},      {&R::ModuleHeight, 28},
                {&R::ModuleWidth, 27},   {&R::SubdiagramHeight, 155}, {&R::SubdiagramWidth, 156},
            };
            if (const MessageNumber mismatch = SizeMismatchMessage(c, d, kChecks))
                LastError = mismatch;
        }
        // Tested regardless of earlier findings, so a difference in view replaces a message about
        // settings or sizes.
        if (clip->Method != fOBJDoc.Method)
            LastError = kIncompatibleMethod;
    }
    if (LastError == 0 && TooManyObjects(clipboardDocument))
        LastError = kTooManyObjects;
    if (LastError == 0 && fOBJDoc.Method == ObjectView::Timing)
        if (const DgmRec *held = clip->UsedDiagram(clip->CurrentLevel); held && held->ShapeList)
            for (const std::unique_ptr<TDgmShape> &shape : held->ShapeList->Shapes())
                if (shape->Typ == kObjType)
                    LastError = kObjectsIntoTiming;
    return LastError == 0;
}

// The shared step comes first; then the references known only to object diagrams follow: the lines
// of operations, the couples of a message and the link of a couple. An operation's list left with
// source IDs would point at unrelated shapes.
void TObjPasteCmd::RemapPastedIDs()
{
    TDgmPasteCmd::RemapPastedIDs();
    const auto map = [this](std::int16_t id) { return MapPastedID(id); };
    for (TDgmShape *shape : fPasted) {
        if (auto *object = dynamic_cast<TObj *>(shape)) {
            const std::int16_t operations = object->OperationCount();
            for (std::int16_t n = 1; n <= operations; ++n)
                if (const TypedBlock *lines = object->OperationLines(n))
                    object->SetOperationLines(n, remapped(*lines, map));
        } else if (auto *line = dynamic_cast<TObjConnect *>(shape)) {
            line->fCoupleLst = remapped(line->fCoupleLst, map);
        } else if (auto *couple = dynamic_cast<TCouple *>(shape)) {
            couple->fLinkID = MapPastedID(couple->fLinkID);
        }
    }
}

void TObjPasteCmd::Doit()
{
    // A duplicate of a Sequence diagram looks like its original: its activation bars are computed
    // as the original's were (the copy carries the original's switch).
    if (const auto *clip = dynamic_cast<const TOBJDoc *>(PrivateClipboardDocument());
        clip && DuplicatingDiagram && fOBJDoc.Method == ObjectView::Sequence)
        fOBJDoc.SetAutoBars(fOBJDoc.CurrentLevel, clip->AutoBarsOn(clip->CurrentLevel));
    // A sequence diagram's shapes go back to the places they were copied from.
    PasteKindDocument(
        "MOBJ", LastObjCopyOffset, fOBJDoc.Method == ObjectView::Sequence,
        [this](TDgmShape &shape) { FixUpPastedSubdiagram(shape, {kPageShapeType}); },
        [this] { fOBJDoc.UpdateActivationBars(); });
}

// Bars depend on the shapes present, so they are computed after the pasted ones have been handled.
void TObjPasteCmd::Undoit()
{
    TDgmPasteCmd::Undoit();
    fOBJDoc.UpdateActivationBars();
}

void TObjPasteCmd::Redoit()
{
    TDgmPasteCmd::Redoit();
    fOBJDoc.UpdateActivationBars();
}

// Parent attachments ----------------------------------------------------------------------------------

TObjConnectsFromParent::TObjConnectsFromParent(TOBJView &view) : TObjCommand(kParentAttachmentsCommand, view)
{
    // The copies this command adds cannot be taken back through undo.
    fCanUndo = false;
}

// Finds the subdiagram shape in the parent diagram that opens the current one, and copies the
// lines attached to it into the current diagram. It does nothing if there is no parent in use or
// no such shape.
void TObjConnectsFromParent::Doit()
{
    const DgmRec *current = fOBJDoc.UsedDiagram(fOBJDoc.CurrentLevel);
    if (!current || !fOBJDoc.UsedDiagram(current->ParentDiagramID))
        return;
    const std::int16_t child = fOBJDoc.CurrentLevel;
    TExplodeNode *subdiagram = nullptr;
    {
        const std::int16_t kept = fOBJDoc.CurrentLevel;
        // CurrentDiagramShapes goes by CurrentLevel, so the level is switched to the parent for
        // the search. It must be restored before the copies are added, or they would land in the
        // parent diagram.
        fOBJDoc.CurrentLevel = current->ParentDiagramID;
        for (TDgmShape *shape : CurrentDiagramShapes(fOBJDoc))
            if (auto *page = dynamic_cast<TExplodeNode *>(shape);
                page && shape->Typ == kPageShapeType && page->fChildDgm == child)
                subdiagram = page;
        fOBJDoc.CurrentLevel = kept;
    }
    if (!subdiagram)
        return;
    // The IDs are gathered before copying starts, so that adding shapes cannot disturb the walk
    // through the list.
    std::vector<std::int16_t> lines;
    std::int16_t position = 1, id = 0;
    while (NextIDlstItem(position, subdiagram->fLinelst, id))
        lines.push_back(id);
    std::int16_t y = 20;
    for (std::int16_t lineID : lines) {
        if (TDgmShape *line = fOBJDoc.ShapeByID(lineID))
            CopyParentConnection(*line, subdiagram->fIdentifier, y);
        // The step is taken even when nothing was copied: three lines get heights 20, 40 and 60,
        // and if the second is not found its place stays empty.
        y = NarrowCoordinate(y + 20);
    }
    RedrawView();
}

// Adds a free-standing copy of a parent line at the given height: a level stroke with no
// attachments, labelled with the name of the node at the far end. Shapes that are not lines are
// ignored.
void TObjConnectsFromParent::CopyParentConnection(TDgmShape &source, std::int16_t subdiagramID, std::int16_t y)
{
    auto *parentLine = dynamic_cast<TLine *>(&source);
    if (!parentLine)
        return;
    std::unique_ptr<TDgmShape> copyOf = source.CloneShape();
    auto *line = dynamic_cast<TLine *>(copyOf.get());
    if (!line)
        return;
    copyOf->fIsSelected = copyOf->fWasSelected = false;
    line->SetPoints({SPoint{100, y}, SPoint{280, y}});
    // The nodes belong to the parent diagram, so the copy must not refer to them; the same goes
    // for operations and couples below.
    line->fNode1ID = line->fNode2ID = 0;
    if (auto *message = dynamic_cast<TObjConnect *>(line)) {
        message->fNode1OpID = message->fNode2OpID = 0;
        message->fCoupleLst.reset();
    }
    for (bool atStart : {true, false}) {
        const std::int16_t end = atStart ? parentLine->fNode1ID : parentLine->fNode2ID;
        // The end at the subdiagram itself is passed over, as is an unattached one, so the
        // termination name comes from the node outside.
        TDgmShape *node = end != 0 && end != subdiagramID ? fOBJDoc.ShapeByID(end) : nullptr;
        if (node && (node->Typ == kPageShapeType || node->Typ == kObjType || node->Typ == kSimpleModuleType))
            if (auto *named = dynamic_cast<TLineWithTermination *>(line))
                AssignStrBlock(named->fTerminationName, node->EntryName());
    }
    // Lines that start at the subdiagram have the outside node at their second end, so their heads
    // change places.
    if (parentLine->fNode1ID == subdiagramID)
        line->SwitchNodeHeads();
    // The middle of the stroke: (100 + 280) / 2 = 190.
    line->fPos = {190, y};
    if (!fOBJDoc.Smoothing || line->CountPoints() == 2)
        line->CalcArrows(fOBJDoc.Smoothing);
    line->DropSmoothPoints();
    line->CenterName();
    line->CalcExtent();
    // The copy must not go in under the parent line's ID, so the ID is cleared before the shape is
    // added.
    copyOf->fIdentifier = 0;
    fOBJDoc.AddShapeToDiagram(copyOf, true);
}
