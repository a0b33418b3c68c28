/*
 * Carries out the editing commands of data flow diagrams: sketching shapes, cut, copy and paste,
 * collapsing processes into a child diagram, and bringing a parent process's flows into its child.
 * Cut and copy leave an offset in LastDFDCopyOffset that paste reads back. Checks report through
 * LastError, which is set to 0 before a check runs; later steps go on only while it is still 0.
 * Collapse and the parent flows switch the document's CurrentLevel between diagrams, and
 * CurrentDiagramShapes is called after each switch to get the shapes of the diagram then current,
 * so the order of the switches matters.
 */
#include "structured/dfd/DFDCommands.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/options/AppOptions.h"
#include "diagram/commands/CommandCoordinates.h"
#include "diagram/commands/CommandView.h"
#include "diagram/commands/LineAttachment.h"
#include "diagram/commands/TDgmCollapseCommand.h"
#include "diagram/model/ShapeHolds.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TDgmShapeList.h"
#include "runtime/records/IDList.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/records/PointList.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/TCBar.h"
#include "shapes/common/TPath.h"
#include "shapes/common/TUserSymbol.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "shapes/structured/TFlow.h"
#include "shapes/structured/TProcessShape.h"
#include "diagram/commands/ClipboardCopy.h"
#include "structured/dfd/DFDEditRules.h"
#include "structured/dfd/TDFDDoc.h"
#include "structured/dfd/TDFDView.h"
#include "structured/services/DFDCommandHooks.h"

#include <QGuiApplication>
#include <QScopeGuard>

#include <algorithm>
#include <string>

// Written by each cut or copy that gets as far as the clipboard and read by the next paste; it
// stays at 0, 0 until then.
SPoint LastDFDCopyOffset{0, 0};

namespace {

// Values of fExplosionType. A process whose type is 0 explodes to nothing; with the child diagram
// type, fChildDgm holds the level of the diagram below it.
constexpr std::int16_t kChildDiagramExplosion = 1;
constexpr std::int16_t kOtherDocumentExplosion = 11;
constexpr MessageNumber kOffPaper = 5;
constexpr MessageNumber kInvalidProcess = 51;
constexpr MessageNumber kCollapseFlowNotAttached = 182;
constexpr MessageNumber kCollapseTooFew = 183;
constexpr MessageNumber kDuplicateDiagramName = 2093;

// Flows are not among these types, so drawing one does not count as a creation that prompts.
bool promptsOnCreation(std::int16_t type)
{
    return type == kUserSymbolType || type == kProcessType || type == kStoreType || type == kExtEntityType
           || type == kCBarType || type == kPathType;
}

// Runs a command to its end and destroys it on return, so it is not left as a command that could
// be undone later. A null pointer, meaning that no command could be made, is ignored.
void runAtOnce(std::unique_ptr<TCommand> command)
{
    if (!command)
        return;
    command->Doit();
    command->Commit();
}

} // namespace

// The base ------------------------------------------------------------------------------------------

TDFDCommand::TDFDCommand(CommandNumber number, TDFDView &view)
    : TMultiCmd(number, &view), fDFDView(view), fDFDDoc(view.DFDDoc())
{}

// Sketch ----------------------------------------------------------------------------------------------

TDFDSketch::TDFDSketch(TDFDView &view, std::unique_ptr<TDgmShape> newShape)
    : TDgmSketchCmd(view, std::move(newShape), kFlowType, kProcessType, kChildDiagramExplosion), fDFDView(view),
      fDFDDoc(static_cast<TDFDDoc &>(*fMultiDoc))
{}

// Sets the size of the shape while it is being placed. Nodes take their fixed size from the
// document's settings, however far the mouse is dragged; a flow instead spans the distance from
// the anchor to the pointer. SetExtentRect is given half sizes, with the half height before the
// half width.
void TDFDSketch::setTrackedExtent(TrackPhase phase, SPoint anchor, SPoint point)
{
    TDgmShape &shape = *fShape;
    const DFDSettingsRec &rec = fDFDDoc.Rec;
    switch (shape.Typ) {
    case kCaptionType:
        shape.SetExtentRect(100, 100);
        break;
    case kProcessType: {
        const std::int16_t side = HalfSize(rec.ProcessShapeDiameter);
        shape.SetExtentRect(side, side);
        // The text rectangle is worked out from the pointer's place, so it has to be set again at
        // each tracking step to stay with the process.
        if (auto *process = dynamic_cast<TProcessShape *>(&shape))
            process->fProcTextRect = ProcessTextRect(point, rec.ProcTextRad);
        break;
    }
    case kStoreType:
        shape.SetExtentRect(HalfSize(rec.StoreHeight), HalfSize(rec.StoreWidth));
        break;
    case kExtEntityType:
        shape.SetExtentRect(HalfSize(rec.ExtEntityHeight), HalfSize(rec.ExtEntityWidth));
        break;
    case kCBarType:
        if (auto *bar = dynamic_cast<TCBar *>(&shape)) {
            // The bar is always 2 wide and 36 high around the pointer: at 100, 200 it reaches from
            // 99 to 101 across and from 182 to 218 down.
            bar->fCBarRect = {NarrowCoordinate(point.X - 1), NarrowCoordinate(point.Y - 18),
                              NarrowCoordinate(point.X + 1), NarrowCoordinate(point.Y + 18)};
            shape.fExtentRect = bar->fCBarRect;
        }
        break;
    case kFlowType:
        shape.fExtentRect = spanned(anchor, point);
        // The default style is set once, at the press that begins a new line. Later phases and
        // presses that continue the line leave its style as it is.
        if (phase == TrackPress && !ContinuesLine) {
            auto &line = static_cast<TLine &>(shape);
            line.fStyle = fDFDDoc.LineStyleDefault;
        }
        break;
    default:
        setSharedExtent(phase, anchor, point);
        break;
    }
}

void TDFDSketch::promptForProperties()
{
    if (!fShape || !fDFDView.PromptForAttributes() || !DFDViewCommandAvailable(kPropertiesCommand))
        return;
    // The command is given only the view and its number, not the new shape, so the document's
    // selection state has to be current before it is made.
    fDFDDoc.UpdateSelectionState();
    runAtOnce(MakeDFDViewCommand(fDFDView, kPropertiesCommand));
}

bool TDFDSketch::promptsOnCreation(std::int16_t type) const
{
    // The leading colons reach the free function above; without them the name would find this
    // method again and it would call itself without end.
    return ::promptsOnCreation(type);
}

std::int16_t TDFDSketch::nextNodeNumber()
{
    return NextProcessNumber(fDFDDoc);
}

// Cut, copy and delete -------------------------------------------------------------------------------

TDFDCutCopyCmd::TDFDCutCopyCmd(CommandNumber number, TDFDView &view)
    : TReplaceCmd(number, &view), fDFDView(view), fDFDDoc(view.DFDDoc())
{}

// Copies the selection into a new clipboard document, adjusting each copied shape on the way, then
// finishes as a cut or a copy. Any command number other than kCopyCmd is handled as a cut. Without
// an App the command is marked cancelled and the clipboard is not touched.
void TDFDCutCopyCmd::Doit()
{
    const bool copy = fCommandNumber == kCopyCmd;
    fDFDView.SaveSelectionState(!copy);
    if (!App) {
        fCancelled = true;
        return;
    }
    std::unique_ptr<TDFDDoc> clip = TDFDDoc::MakeClipboardCopy(fDFDDoc);
    // Ownership of the clipboard document passes on in the call below, while the view and the
    // callback still need the document, so its address is kept here.
    TDFDDoc *clipDoc = clip.get();
    std::unique_ptr<TDFDView> clipView = clipDoc->MakeView();
    LastDFDCopyOffset = CopySelectionToClipboard(fDFDDoc, fDFDView, std::move(clip), std::move(clipView), "MDFD",
                                                 [this, clipDoc](const TDgmShape &source, TDgmShape &copyOf) {
                                                     switch (copyOf.Typ) {
                                                     case kProcessType:
                                                     case kStoreType:
                                                     case kCBarType:
                                                     case kExtEntityType:
                                                         if (auto *node = dynamic_cast<TNode *>(&copyOf))
                                                             KeepCopiedLines(fDFDDoc, *node);
                                                         // An external entity is handled both as a node with
                                                         // lines and as a shape with an image.
                                                         if (copyOf.Typ == kExtEntityType)
                                                             CopyShapeImage(source, *clipDoc);
                                                         break;
                                                     case kUserSymbolType:
                                                     case kPictType:
                                                         CopyShapeImage(source, *clipDoc);
                                                         break;
                                                     case kFlowType:
                                                         if (auto *flow = dynamic_cast<TLine *>(&copyOf)) {
                                                             // An end whose node is not part of the copy is set
                                                             // free, since the node's ID would mean nothing in
                                                             // the clipboard. With node 4 selected and node 9
                                                             // not, a flow from 4 to 9 keeps 4 as its first node
                                                             // and gets 0 as its second.
                                                             if (!IsShapeSelected(fDFDDoc, flow->fNode1ID))
                                                                 flow->fNode1ID = 0;
                                                             if (!IsShapeSelected(fDFDDoc, flow->fNode2ID))
                                                                 flow->fNode2ID = 0;
                                                         }
                                                         break;
                                                     default:
                                                         break;
                                                     }
                                                 });
    BeginReplace();
    // Both kinds pass through BeginReplace, but only a cut redraws the view here and counts as a
    // change of the document.
    if (!copy) {
        RedrawView();
        fDFDDoc.BumpChangeCount();
    }
    CheckRemovedShapeReferences();
}

TDFDClearCmd::TDFDClearCmd(TDFDView &view) : TDgmClearCmd(view), fDFDView(view) {}

// Paste -------------------------------------------------------------------------------------------------

TDFDPasteCmd::TDFDPasteCmd(TDFDView &view, bool internalTransfer)
    : TDgmPasteCmd(&view, !internalTransfer), fDFDView(view), fDFDDoc(view.DFDDoc())
{
    // The base class may already have marked the transfer as internal, so the flag is only ever
    // added to, not overwritten.
    fInternalTransfer = fInternalTransfer || internalTransfer;
}

// Compares the clipboard's settings with the document's and leaves the reason for a refusal in
// LastError. It does not reset LastError, so the caller must do that first. Internal transfers
// pass without any comparison.
bool TDFDPasteCmd::CheckPasteCompatible(TMultiDoc &clipboardDocument)
{
    if (fInternalTransfer)
        return true;
    auto *clip = dynamic_cast<TDFDDoc *>(&clipboardDocument);
    // A clipboard document of another kind has no data flow settings to compare, so only an error
    // that was already set can refuse it.
    if (!clip)
        return LastError == 0;
    const DFDSettingsRec &c = clip->Rec;
    const DFDSettingsRec &d = fDFDDoc.Rec;
    // Shape sizes matter only when both documents confine their objects. If just one of them does,
    // that difference alone refuses the paste; if neither does, differing sizes are accepted.
    if (clip->ConfineObjects != fDFDDoc.ConfineObjects) {
        LastError = 205;
    } else if (clip->ConfineObjects) {
        // Each difference sets its message; the last one found is the one shown.
        if (clip->Smoothing != fDFDDoc.Smoothing)
            LastError = 112;
        if (c.ProcessShapeDiameter != d.ProcessShapeDiameter)
            LastError = 114;
        if (c.StoreHeight != d.StoreHeight)
            LastError = 115;
        if (c.StoreWidth != d.StoreWidth)
            LastError = 116;
        if (c.ExtEntityWidth != d.ExtEntityWidth)
            LastError = 117;
        if (c.ExtEntityHeight != d.ExtEntityHeight)
            LastError = 2044;
    }
    // The count is tested last and only without an earlier error, so that its message does not
    // replace a more exact one.
    if (LastError == 0 && TooManyObjects(clipboardDocument))
        LastError = 36;
    return LastError == 0;
}

// Returns true when the paste is refused, after showing the message, and false when nothing stands
// in its way. The settings are checked first; the paper and the context diagram are looked at only
// when those agree.
bool TDFDPasteCmd::CheckPasteFits(TMultiDoc &clipboardDocument, const TDgmShapeList &shapes, SPoint pastePoint)
{
    LastError = 0;
    CheckPasteCompatible(clipboardDocument);
    if (LastError == 0) {
        // The far edges of the pasted shapes are added to the paste point and compared with the
        // whole paper. With 2 pages of 800 across, shapes reaching to 200 and pasted at 1500 would
        // end at 1700, past 1600, and are refused.
        int right = 0, bottom = 0;
        bool holdsProcess = false;
        for (const std::unique_ptr<TDgmShape> &shape : shapes.Shapes()) {
            const SRect e = shape->GetExtent();
            right = std::max<int>(right, e.Right);
            bottom = std::max<int>(bottom, e.Bottom);
            holdsProcess = holdsProcess || shape->Typ == kProcessType;
        }
        if (const DgmRec *current = fDFDDoc.UsedDiagram(fDFDDoc.CurrentLevel)) {
            const int wide = current->HPages * fDFDDoc.PageWide;
            const int high = current->VPages * fDFDDoc.PageHigh;
            if (pastePoint.X + right > wide || pastePoint.Y + bottom > high)
                LastError = kOffPaper;
            // A context diagram holds its one process.
            if (current->ParentDiagramID == 0 && holdsProcess) {
                // A diagram without a parent counts as a context diagram only when one of its
                // processes has number 0. If so, a pasted process is refused, and this message
                // replaces the one about the paper.
                bool context = false;
                int processes = 0;
                for (TDgmShape *shape : CurrentDiagramShapes(fDFDDoc)) {
                    if (shape->Typ != kProcessType)
                        continue;
                    ++processes;
                    context = context || shape->GetNumber() == 0;
                }
                if (processes > 0 && context)
                    LastError = kInvalidProcess;
            }
        }
    }
    if (LastError == 0)
        return false;
    ShowLastError();
    return true;
}

// Makes a pasted shape fit its new diagram: a process gets names and a number that do not clash,
// and loses links that belong to the process it was copied from.
void TDFDPasteCmd::fixUpPastedShape(TDgmShape &shape)
{
    shape.fFirstTime = false;
    auto *node = dynamic_cast<TExplodeNode *>(&shape);
    // A pasted process must not share a child diagram with its original, so the link is cleared.
    // Links to other documents stay, and so do all links while a whole diagram is being
    // duplicated.
    if (node && shape.Typ == kProcessType && node->fExplosionType != kOtherDocumentExplosion && !DuplicatingDiagram) {
        node->fExplosionType = 0;
        node->fChildDgm = 0;
    }
    if (shape.Typ == kProcessType && node) {
        // The name is read before the renaming because the description key is built from the name
        // the process came with. A process that came as Pay, with the prefix P- and no suffix,
        // gets the key P-Pay even when it is renamed.
        const std::string cameAs = shape.EntryName();
        RenamePastedName(shape, 0, kProcessType);
        RenamePastedName(shape, 1, kProcessType);
        if (node->fExplosionType == kDescriptionExplosion && !node->Key().empty()) {
            const AppOptionsRecType &options = Options();
            node->SetKey(options.KeyPrefix + cameAs + options.KeySuffix);
        }
        const std::int16_t number = node->fNumber;
        // A number that is still unused is kept; 0 and a number already in use are replaced by the
        // next one.
        if (number == 0 || ProcessNumberInUse(fDFDDoc, &shape, number))
            node->fNumber = NextProcessNumber(fDFDDoc);
    }
    shape.AlignText();
}

void TDFDPasteCmd::Doit()
{
    // The tag and the offset are the ones the cut and copy command uses, so both places have to
    // change together.
    PasteKindDocument("MDFD", LastDFDCopyOffset, false, [this](TDgmShape &shape) { fixUpPastedShape(shape); });
}

// Collapse ----------------------------------------------------------------------------------------------

TDFDCollapseCommand::TDFDCollapseCommand(TDFDView &view) : TDFDCommand(kCollapseCommand, view)
{
    fCanUndo = false;
}

// Checks that the selection can be collapsed, and also extends it: a flow touching a selected
// shape becomes selected itself. With processes 3 and 5 selected, an unselected flow from 5 to 8
// joins them. The result depends on LastError, which Doit sets to 0 beforehand.
bool TDFDCollapseCommand::checkSelection()
{
    int processes = 0;
    for (TDgmShape *shape : CurrentDiagramShapes(fDFDDoc)) {
        if (shape->Typ == kProcessType && shape->fIsSelected)
            ++processes;
        auto *flow = dynamic_cast<TLine *>(shape);
        if (!flow || shape->Typ != kFlowType)
            continue;
        const bool n1 = IsShapeSelected(fDFDDoc, flow->fNode1ID);
        const bool n2 = IsShapeSelected(fDFDDoc, flow->fNode2ID);
        if (!flow->fIsSelected) {
            // A flow the user selected is refused when both of its ends are attached to existing
            // shapes and neither is selected, because it has no link to what is being collapsed. A
            // flow with a free end is accepted.
            if (n1 || n2)
                flow->fIsSelected = true;
        } else if (fDFDDoc.ShapeByID(flow->fNode1ID) && fDFDDoc.ShapeByID(flow->fNode2ID) && !n1 && !n2) {
            LastError = kCollapseFlowNotAttached;
        }
    }
    if (LastError == 0 && processes < 2)
        LastError = kCollapseTooFew;
    return LastError == 0;
}

// Puts the process that will stand for the collapsed ones into the current diagram and lets the
// user name it. False without an error in LastError means a quiet stop, as after a cancelled
// dialog: Doit then changes no diagram and shows no message.
bool TDFDCollapseCommand::makeNewProcess()
{
    std::int16_t count = 0;
    SRect e{};
    fDFDDoc.GetSelectionExtent(true, count, e);
    std::unique_ptr<TDgmShape> made = CloneShapeOfType(kProcessType);
    auto *process = dynamic_cast<TProcessShape *>(made.get());
    if (!process)
        return false;
    process->fDataControl = false;
    process->fMethod = fDFDDoc.Method;
    // The process goes to the middle of the selection's extent: from 100 to 300 across and 50 to
    // 150 down gives 200, 100.
    process->fPos = {NarrowCoordinate((e.Left + e.Right) / 2), NarrowCoordinate((e.Top + e.Bottom) / 2)};
    const std::int16_t side = HalfSize(fDFDDoc.Rec.ProcessShapeDiameter);
    process->SetExtentRect(side, side);
    process->fProcTextRect = ProcessTextRect(process->fPos, fDFDDoc.Rec.ProcTextRad);
    fDFDDoc.SetDefaultColors(*process);
    // The new process must stay out of the selection, or it would be copied into its own child
    // diagram and deleted with the collapsed shapes.
    process->fIsSelected = false;
    TDgmShape *raw = process;
    if (!fDFDDoc.AddShapeToDiagram(made, true))
        return false;
    fNewProcess = raw;
    if (fDFDDoc.AutoNumbering)
        process->fNumber = NextProcessNumber(fDFDDoc);
    // This comes after the automatic numbering because -1 has to win for this method even when
    // numbering is on.
    if (fDFDDoc.Method == DFDMethod::ActionDFD)
        process->fNumber = -1;
    process->fFirstTime = false;
    fShape = process;
    // The new process is named in its dialog when that is built; without it, it stays unnamed.
    if (std::unique_ptr<TCommand> properties = MakeDFDViewCommand(fDFDView, kCollapsePropertiesCommand)) {
        properties->Doit();
        // The flag is read before Commit, so the decision rests on what the dialog left behind.
        const bool cancelled = process->fCancelNewShape;
        properties->Commit();
        if (cancelled) {
            // Removing the process leaves both pointers without a shape, so they are cleared; Doit
            // tests fNewProcess before it opens the child diagram.
            fDFDDoc.RemoveShape(process);
            fNewProcess = nullptr;
            fShape = nullptr;
            RedrawView();
            return false;
        }
    }
    return true;
}

// Moves one end of a flow to the new process, the first point when atStart is set and otherwise
// the last. Flows with fewer than two points have no ends to move and are left alone.
void TDFDCollapseCommand::reattachEnd(TDgmShape &shape, bool atStart)
{
    auto *flow = dynamic_cast<TLine *>(&shape);
    if (!flow || !fNewProcess)
        return;
    const std::vector<SPoint> points = flow->Points();
    if (points.size() < 2)
        return;
    // A flow ends at the height of the process's text, above or below its centre.
    ReattachCollapsedEnd(*this, *flow, *fNewProcess, atStart, atStart ? points.front() : points.back(),
                         fDFDDoc.Rec.ProcTextRad, true);
}

// Moves the selected shapes into a child diagram and leaves one new process in their place. The
// shapes are copied and pasted into the child first, then the explosions and flows are passed on,
// and only then are the originals deleted, since both of those steps read them.
void TDFDCollapseCommand::Doit()
{
    if (!fDFDDoc.CurrentShapeList())
        return;
    TDFDDoc &doc = fDFDDoc;
    LastError = 0;
    // The application's last command is taken out while the collapse runs its own commands, and
    // the guard puts it back on every way out from here.
    std::unique_ptr<TCommand> keptLast = App ? std::move(App->fLastCommand) : nullptr;
    const auto restoreLast = qScopeGuard([&] {
        if (App && keptLast)
            App->fLastCommand = std::move(keptLast);
    });
    const std::int16_t source = doc.CurrentLevel;
    std::int16_t child = 0;
    if (checkSelection() && makeNewProcess()) {
        auto *process = static_cast<TExplodeNode *>(fNewProcess);
        doc.CopySelectedShapes();
        // The selection is noted in fWasSelected because pasting and changing the level can
        // disturb it; it is restored from there once the source diagram is current again.
        for (TDgmShape *shape : CurrentDiagramShapes(doc))
            shape->fWasSelected = shape->fIsSelected;
        if (LastError == 0) {
            // The new process may already explode to a diagram in use, which is then filled
            // instead of adding another. Otherwise a diagram is added with the process's name and
            // number.
            if (process->fExplosionType == kChildDiagramExplosion && doc.UsedDiagram(process->fChildDgm))
                child = process->fChildDgm;
            else
                child = doc.AddDiagram(source, process->EntryName(), process->fNumber);
        }
        if (LastError == 0) {
            // PasteShapes works on the current diagram, so the child has to be current, and sized,
            // before the call.
            doc.CurrentLevel = child;
            process->fExplosionType = kChildDiagramExplosion;
            process->fChildDgm = child;
            SizeCollapsedChild(doc, *doc.UsedDiagram(child));
            doc.PasteShapes();
        }
        if (LastError == 0) {
            doc.SetCurrentLevel(source);
            std::vector<TDgmShape *> parentShapes = CurrentDiagramShapes(doc);
            for (TDgmShape *shape : parentShapes)
                shape->fIsSelected = shape->fWasSelected;
            // Processes moved down keep the explosions of the processes they were.
            if (const DgmRec *childRecord = doc.UsedDiagram(child); childRecord && childRecord->ShapeList)
                for (const std::unique_ptr<TDgmShape> &moved : childRecord->ShapeList->Shapes()) {
                    // Copies are matched to their originals by entry name, and the first selected
                    // process with that name is taken. If Pay in diagram 1 explodes to diagram 4
                    // and moves down to diagram 7, its copy explodes to 4 and the parent of 4
                    // changes from 1 to 7.
                    auto *copy = dynamic_cast<TExplodeNode *>(moved.get());
                    if (!copy || moved->Typ != kProcessType)
                        continue;
                    for (TDgmShape *shape : parentShapes) {
                        auto *original = dynamic_cast<TExplodeNode *>(shape);
                        if (!original || shape == fNewProcess || shape->Typ != kProcessType || !shape->fIsSelected
                            || shape->EntryName() != moved->EntryName())
                            continue;
                        copy->fExplosionType = original->fExplosionType;
                        copy->fChildDgm = original->fChildDgm;
                        if (original->fExplosionType == kChildDiagramExplosion)
                            if (DgmRec *grandChild = doc.UsedDiagram(original->fChildDgm))
                                grandChild->ParentDiagramID = child;
                        break;
                    }
                }
            // This pass clears the explosions of the originals, so it must come after the loop
            // above, which still reads them.
            for (TDgmShape *shape : parentShapes) {
                if (!shape->fIsSelected)
                    continue;
                if (auto *node = dynamic_cast<TExplodeNode *>(shape);
                    node && shape != fNewProcess && shape->Typ == kProcessType
                    && node->fExplosionType == kChildDiagramExplosion) {
                    node->fExplosionType = 0; // its child diagram now belongs to the copy
                    continue;
                }
                auto *flow = dynamic_cast<TLine *>(shape);
                if (!flow || shape->Typ != kFlowType)
                    continue;
                // Only the end that lay on a collapsed shape moves. A flow from selected 3 to
                // unselected 8, or from 3 to nowhere, gets its start on the new process. A flow
                // between two selected shapes matches no case, as it now lives in the child
                // diagram.
                const bool s1 = IsShapeSelected(doc, flow->fNode1ID);
                const bool s2 = IsShapeSelected(doc, flow->fNode2ID);
                const bool free1 = flow->fNode1ID == 0;
                const bool free2 = flow->fNode2ID == 0;
                if (free2 && s1)
                    reattachEnd(*flow, true);
                else if (free1 && s2)
                    reattachEnd(*flow, false);
                else if (s1 && !s2)
                    reattachEnd(*flow, true);
                else if (s2 && !s1)
                    reattachEnd(*flow, false);
            }
            for (TDgmShape *shape : CurrentDiagramShapes(doc))
                shape->fWasSelected = false;
            doc.UpdateSelectionState();
            // The originals go last, after their copies have taken over the explosions and the
            // crossing flows have been moved to the new process.
            doc.DeleteSelectedShapes();
            doc.SetCurrentLevel(child);
            // This runs with the child as the current diagram, although the process itself lies in
            // the source diagram, so the level is switched before and after it.
            ReattachLinesOfNode(*fNewProcess, false, true);
            doc.SetCurrentLevel(source);
        }
    }
    // An error from any step above ends here. Success opens the child diagram; a cancelled dialog,
    // which leaves no new process, does neither.
    if (LastError != 0) {
        RefuseCollapse(doc);
    } else if (fNewProcess && child != 0) {
        doc.BumpChangeCount();
        doc.SetCurrentLevel(child);
        // The new diagram is named after its process, which may share its name or have none.
        if (!doc.IsDiagramNameUnique(child)) {
            LastError = kDuplicateDiagramName;
            ShowLastError();
        }
    }
    RedrawView();
}

// Flows from the parent -----------------------------------------------------------------------------------

TFlowsFromParent::TFlowsFromParent(TDFDView &view) : TDFDCommand(kParentAttachmentsCommand, view)
{
    fCanUndo = false;
}

// Finds the process in the parent diagram that explodes to the current diagram and copies each of
// its flows here as a short stub with free ends. A diagram without a parent is only redrawn.
void TFlowsFromParent::Doit()
{
    TDFDDoc &doc = fDFDDoc;
    const std::int16_t childLevel = doc.CurrentLevel;
    const DgmRec *child = doc.UsedDiagram(childLevel);
    if (!child || !doc.UsedDiagram(child->ParentDiagramID)) {
        RedrawView();
        return;
    }
    // The level is switched only to list the parent's shapes, and must be back at the child before
    // CopyParentFlow runs, which adds its stubs to the current diagram.
    doc.CurrentLevel = child->ParentDiagramID;
    TExplodeNode *parentProcess = nullptr;
    for (TDgmShape *shape : CurrentDiagramShapes(doc))
        if (auto *node = dynamic_cast<TExplodeNode *>(shape);
            node && shape->Typ == kProcessType && node->fChildDgm == childLevel)
            parentProcess = node;
    doc.CurrentLevel = childLevel;
    if (parentProcess) {
        std::vector<std::int16_t> lines;
        std::int16_t position = 1, id = 0;
        while (NextIDlstItem(position, parentProcess->fLinelst, id))
            lines.push_back(id);
        // One row per parent flow, in the order of the process's lines, so that a later run puts a
        // new copy on its own row. A row is high enough for the tallest name above its line: rows
        // closer than that laid the stubs' names over each other's lines.
        int tallest = 0;
        for (std::int16_t lineID : lines)
            if (auto *flow = dynamic_cast<TFlow *>(doc.ShapeByID(lineID)))
                tallest = std::max(tallest, int(flow->fTextRect.Bottom) - int(flow->fTextRect.Top));
        // Rows are 20 higher than the tallest name, within 40 to 200: a name 12 high gives 40, one
        // 50 high gives 70.
        const int pitch = std::clamp(tallest + 20, 40, 200);
        int y = pitch;
        for (std::int16_t lineID : lines) {
            if (TDgmShape *line = doc.ShapeByID(lineID))
                CopyParentFlow(*line, parentProcess->fIdentifier, NarrowCoordinate(y));
            // The row is used up even when its line is missing or already copied, which keeps the
            // other flows on their own rows.
            y += pitch;
        }
    }
    RedrawView();
}

// Adds one stub, unless the current diagram already has a flow of that name, so running the
// command again adds only what is new. Parent flows that share a name, or have none, therefore
// yield a single stub between them.
void TFlowsFromParent::CopyParentFlow(TDgmShape &line, std::int16_t processID, std::int16_t y)
{
    TDFDDoc &doc = fDFDDoc;
    auto comparable = [&doc](std::string name) {
        // Names are compared in upper case unless the document is case sensitive. The cast to
        // unsigned char is needed because toupper is undefined for negative values.
        if (!doc.CaseSensitive)
            for (char &c : name)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return name;
    };
    const std::string name = comparable(line.EntryName());
    for (TDgmShape *shape : CurrentDiagramShapes(doc))
        if (shape->Typ == kFlowType && comparable(shape->EntryName()) == name)
            return;
    std::unique_ptr<TDgmShape> made = line.CloneShape();
    auto *copy = dynamic_cast<TFlow *>(made.get());
    if (!copy)
        return;
    TDgmShape *raw = copy;
    if (!doc.AddShapeToDiagram(made, true))
        return;
    // The parent's course is replaced by a level line from 10 to 190, whose middle at 100 is used
    // below for the name and the position.
    copy->fPointlst = NewPointlstPair(SPoint{10, y}, SPoint{190, y});
    copy->fVisibleName = true;
    copy->fMyLevel = doc.CurrentLevel;
    // Despite its name this holds a shape ID, not a yes or no. It is saved before both ends are
    // set free, because the test for the flow's direction below needs it.
    const std::int16_t startedAtProcess = copy->fNode1ID;
    copy->fNode1ID = 0;
    copy->fNode2ID = 0;
    // The name is centred over the stub and stands just above it, clear of the line.
    const SRect t = copy->fTextRect;
    // For a name from 40 to 80 across with its bottom at 30 and a row at 40, dx is 100 - 40 - 20 =
    // 40, which centres it on 100, and dy is 40 - 3 - 30 = 7, which leaves 3 above the line.
    const int dx = 100 - t.Left - (t.Right - t.Left) / 2;
    const int dy = y - 3 - t.Bottom;
    MoveRectZoomed(copy->fTextRect, NarrowCoordinate(dx), NarrowCoordinate(dy));
    // A flow that left the parent process has its heads switched, so that outgoing and incoming
    // flows differ although every stub is drawn from left to right.
    if (startedAtProcess == processID)
        copy->SwitchNodeHeads();
    SPoint position{100, y};
    UnzoomPoint(position);
    copy->fPos = position;
    copy->fIsSelected = copy->fWasSelected = false;
    copy->CalcExtent();
    if (!doc.Smoothing || copy->CountPoints() == 2)
        copy->CalcArrows(doc.Smoothing);
    // The stub has a new course, so any smooth points of the old one no longer fit it.
    copy->DropSmoothPoints();
    (void)raw;
}
