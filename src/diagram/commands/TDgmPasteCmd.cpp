/*
 * Pastes the shapes of the private clipboard document, or else a picture, into the current
 * diagram. PasteFromClipboard clones the shapes into fNewShapes, places them and leaves them
 * pending; Undoit and Redoit switch that pending state, and Commit moves the shapes into the
 * document. Commit gives them new identifiers and records old against new in fIDMap, which must be
 * complete before RemapPastedIDs translates the links between lines and nodes. A refused paste
 * sets fCancelled, which makes the later steps do nothing to the shapes.
 */
#include "diagram/commands/TDgmPasteCmd.h"

#include "app/clipboard/ClipboardDocFiles.h"
#include "app/clipboard/PrivateClipboard.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TView.h"
#include "diagram/commands/CommandView.h"
#include "diagram/commands/PasteNaming.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/ShapeListHelpers.h"
#include "diagram/model/TDgmShapeList.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/TMultiView.h"
#include "platform/Clipboard.h"
#include "runtime/records/IDList.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

#include <QGuiApplication>

#include <algorithm>

// While this is set, a paste goes back to the place it was copied from and keeps names and
// explosions. The constructor copies it into fInternalTransfer, so that part outlasts the flag.
bool DuplicatingDiagram = false;

namespace {

constexpr MessageNumber kOffPaper = 5;
constexpr MessageNumber kTooManyObjects = 36;

TMultiView *multiView(TView *view)
{
    return dynamic_cast<TMultiView *>(view);
}

// True only for a TExplodeNode, which is what lets Undoit and Redoit use static_cast after it. A
// null shape gives false.
bool explodesToChild(const TDgmShape *shape)
{
    const auto *node = dynamic_cast<const TExplodeNode *>(shape);
    return node && node->Typ == kPageShapeType && node->fExplosionType != kNoExplosion && node->fChildDgm != 0;
}

} // namespace

TMultiDoc *PrivateClipboardDocument()
{
    return ClipboardView ? AsMultiDoc(ClipboardView->fDocument) : nullptr;
}

// A null view is accepted and leaves the command without a document.
TDgmPasteCmd::TDgmPasteCmd(TView *view, bool checkSettings)
    : TDgmPasteCmd(view, view ? AsMultiDoc(view->fDocument) : nullptr, checkSettings)
{}

TDgmPasteCmd::TDgmPasteCmd(TView *view, TMultiDoc *document, bool checkSettings)
    : TReplaceCmd(kPasteCmd, view, document)
{
    fInternalTransfer = DuplicatingDiagram;
    fCheckSettings = checkSettings;
    fShape = nullptr;
    // With Ctrl down, the clipboard document for this document's file type is loaded before any
    // paste method looks at it.
    if (EventControlDown && fMultiDoc)
        LoadClipboardDoc(fMultiDoc->itsFileType);
}

TDgmPasteCmd::~TDgmPasteCmd()
{
    SetPasting(false);
}

// CheckPasteFits ignores the returned value and looks at LastError, so a refusal has to be
// reported there.
bool TDgmPasteCmd::CheckPasteCompatible(TMultiDoc &)
{
    return true;
}

// True means the paste was refused and the user has been told; false means it may go on. The
// shapes still have their clipboard coordinates and pastePoint is added to them: a right edge of
// 300 pasted at 500 needs paper reaching at least 800.
bool TDgmPasteCmd::CheckPasteFits(TMultiDoc &clipboardDocument, const TDgmShapeList &shapes, SPoint pastePoint)
{
    LastError = 0;
    CheckPasteCompatible(clipboardDocument);
    if (LastError == 0) {
        int right = 0, bottom = 0;
        for (const std::unique_ptr<TDgmShape> &shape : shapes.Shapes()) {
            const SRect e = shape->GetExtent();
            right = std::max<int>(right, e.Right);
            bottom = std::max<int>(bottom, e.Bottom);
        }
        const SRect paper = PaperRect(*this);
        if (pastePoint.X + right > paper.Right || pastePoint.Y + bottom > paper.Bottom)
            LastError = kOffPaper;
    }
    if (LastError == 0)
        return false;
    ShowLastError();
    return true;
}

// The result is an offset to add to the shapes' coordinates, not a position. With 0 to 1000
// visible and shapes from 100 to 300, it is (1000 - 200) / 2 - 100 = 300, which moves them to 400
// to 600. With only 0 to 100 visible, the -150 is raised to -100, so the left edge lands on 0.
// Without a TMultiView the whole paper is used.
SPoint TDgmPasteCmd::CentredPastePoint(const SRect &extent) const
{
    SRect visible = PaperRect(*this);
    if (TMultiView *view = multiView(fView))
        visible = view->GetVisibleRect();
    const int x = (visible.Left + visible.Right - (extent.Right - extent.Left)) / 2 - extent.Left;
    const int y = (visible.Top + visible.Bottom - (extent.Bottom - extent.Top)) / 2 - extent.Top;
    // Never above or left of the paper.
    return {static_cast<std::int16_t>(std::max(x, -static_cast<int>(extent.Left))),
            static_cast<std::int16_t>(std::max(y, -static_cast<int>(extent.Top)))};
}

// The old selection is saved and dropped first, so it is gone even when the paste is then refused.
// A given pastePoint is used as the offset; without one the shapes are centred. On false
// fCancelled is set and no clones are kept.
bool TDgmPasteCmd::PasteFromClipboard(TMultiDoc &clipboardDocument, std::optional<SPoint> pastePoint)
{
    TMultiView *view = multiView(fView);
    if (view) {
        view->SaveSelectionState(false);
        view->DeselectAll();
    }
    const TDgmShapeList *clip = clipboardDocument.CurrentShapeList();
    if (!fMultiDoc || !clip || !fMultiDoc->CurrentShapeList()) {
        fCancelled = true;
        return false;
    }
    if (fCheckObjectLimit && TooManyObjects(clipboardDocument)) {
        LastError = kTooManyObjects;
        ShowLastError();
        fCancelled = true;
        SetPending(false);
        return false;
    }
    // Clones, owned by this command until Commit, leave the clipboard's own shapes in place for
    // another paste.
    fNewShapes = CloneShapeList(*clip);
    SPoint point = pastePoint ? *pastePoint : SPoint{0, 0};
    if (!pastePoint) {
        SRect extent{0, 0, 0, 0};
        // The extent starts from the first shape rather than from the zero rectangle, which would
        // otherwise stretch it to the origin and spoil the centring.
        bool first = true;
        for (const std::unique_ptr<TDgmShape> &shape : fNewShapes->Shapes()) {
            const SRect e = shape->GetExtent();
            if (first) {
                extent = e;
                first = false;
            } else {
                extent.Left = std::min(extent.Left, e.Left);
                extent.Top = std::min(extent.Top, e.Top);
                extent.Right = std::max(extent.Right, e.Right);
                extent.Bottom = std::max(extent.Bottom, e.Bottom);
            }
        }
        point = CentredPastePoint(extent);
    }
    // Snapping goes before the fit test, so the test judges the placement that will really be
    // used.
    SnapShapesToGrid(point, *fNewShapes);
    if (CheckPasteFits(clipboardDocument, *fNewShapes, point)) {
        fCancelled = true;
        SetPending(false);
        fNewShapes.reset();
        return false;
    }
    AddClipboardIcons(*fNewShapes, clipboardDocument);
    ShowNewShapes(point);
    fMultiDoc->UpdateSelectionState();
    fMultiDoc->BumpChangeCount();
    return true;
}

// Shapes go first, provided the clipboard document is another document of the same file type; a
// bitmap is the second choice. With neither, the command is cancelled without a message.
bool TDgmPasteCmd::PasteClipboardOrPicture(std::optional<SPoint> pastePoint)
{
    TMultiDoc *clip = PrivateClipboardDocument();
    if (clip && fMultiDoc && clip != fMultiDoc && clip->itsFileType == fMultiDoc->itsFileType)
        return PasteFromClipboard(*clip, pastePoint);
    if (platform::clipboardHasBitmap()) {
        const bool pasted = PastePicture();
        if (!pasted)
            ShowLastError();
        if (pasted && fMultiDoc) {
            fMultiDoc->UpdateSelectionState();
            fMultiDoc->BumpChangeCount();
        }
        return pasted;
    }
    fCancelled = true;
    return false;
}

// False does not mean that nothing was pasted: it also follows a picture pasted for want of a
// matching clipboard document. The two callbacks run only after shapes were pasted.
bool TDgmPasteCmd::PasteKindDocument(const char *fileType, SPoint lastCopyOffset, bool atCopyPlace,
                                     const std::function<void(TDgmShape &shape)> &fixUp,
                                     const std::function<void()> &afterPaste)
{
    TMultiDoc *clip = PrivateClipboardDocument();
    if (clip && App && App->GetClipboard(fileType) && clip->itsFileType == fileType) {
        std::optional<SPoint> point;
        // Paste comes from the menu and the keyboard as often as from a press: the key is read as it
        // is now, beside the modifiers of the last mouse event.
        const bool shift = EventShiftDown || QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
        // Negating the copy offset undoes the shift made in copying: (-120, -80) gives (120, 80),
        // so the shapes return to their old place. Otherwise the point stays empty and the paste
        // is centred.
        if (DuplicatingDiagram || fInternalTransfer || shift || atCopyPlace)
            point = SPoint{static_cast<std::int16_t>(-lastCopyOffset.X), static_cast<std::int16_t>(-lastCopyOffset.Y)};
        if (!PasteFromClipboard(*clip, point)) {
            // The refused command must not stay behind as the document's pending one.
            fMultiDoc->PendingCommand = nullptr;
            return false;
        }
        // Runs while the shapes are still in fNewShapes, before Commit adds them to the document.
        if (fNewShapes && fixUp)
            for (const std::unique_ptr<TDgmShape> &shape : fNewShapes->Shapes())
                fixUp(*shape);
        if (afterPaste)
            afterPaste();
        RedrawView();
        return true;
    }
    if (!PastePicture())
        fCancelled = true;
    fMultiDoc->UpdateSelectionState();
    RedrawView();
    return false;
}

// The child diagram of a pasted subdiagram goes too. The node keeps its old child number, by which
// Redoit recognises that a child has to be made again.
void TDgmPasteCmd::Undoit()
{
    if (fMultiDoc && explodesToChild(fShape))
        fMultiDoc->ClearDiagramRecord(static_cast<TExplodeNode *>(fShape)->fChildDgm);
    SetPending(false);
    if (!fCancelled)
        TReplaceCmd::Undoit();
}

void TDgmPasteCmd::Redoit()
{
    if (fCancelled) {
        SetPending(false);
        return;
    }
    if (fMultiDoc && explodesToChild(fShape)) {
        auto *node = static_cast<TExplodeNode *>(fShape);
        // If the node's own diagram is no longer in use, the child is added under the current one.
        const std::int16_t level = fMultiDoc->UsedDiagram(node->fMyLevel) ? node->fMyLevel : fMultiDoc->CurrentLevel;
        const std::int16_t made = fMultiDoc->AddDiagram(level, node->EntryName(), node->fNumber);
        // The new child may get another number than the one cleared by Undoit. If it can't be
        // made, the shape stays but loses its explosion, and the error is cleared without being
        // shown.
        node->fChildDgm = LastError == 0 ? made : 0;
        if (node->fChildDgm == 0)
            node->fExplosionType = kNoExplosion;
        LastError = 0;
    }
    if (TMultiView *view = multiView(fView))
        view->DeselectAll();
    if (fNewShapes && !fNewShapes->IsEmpty()) {
        for (const std::unique_ptr<TDgmShape> &shape : fNewShapes->Shapes())
            shape->fIsSelected = true;
        RedrawView();
    }
    SetPending(true);
    if (fMultiDoc)
        fMultiDoc->UpdateSelectionState();
}

void TDgmPasteCmd::Commit()
{
    // Indexed by the old identifier, so it needs one entry more than the highest; 0 stands for a
    // shape that was not pasted.
    fIDMap.assign(static_cast<std::size_t>(kMaxShapeID) + 1, 0);
    fPasted.clear();
    if (!fCancelled && fNewShapes && fMultiDoc) {
        std::vector<std::unique_ptr<TDgmShape>> shapes = fNewShapes->TakeAll();
        fPasted.reserve(shapes.size());
        for (std::unique_ptr<TDgmShape> &shape : shapes) {
            // Under fNoRemap the old identifier counts as 0, so the map stays empty and the
            // remapping below is left out.
            const std::int16_t oldID = fNoRemap ? 0 : shape->fIdentifier;
            // The plain pointer still reaches the shape after the unique_ptr has handed it over.
            TDgmShape *raw = shape.get();
            shape->fIdentifier = 0;
            if (!fMultiDoc->AddShapeToDiagram(shape, true)) {
                // Refused (the table is full): the shape goes, and references to it become 0.
                shape.reset();
                continue;
            }
            if (oldID > 0 && oldID <= kMaxShapeID)
                fIDMap[static_cast<std::size_t>(oldID)] = raw->fIdentifier;
            raw->fWasSelected = false;
            raw->fSequenceNumber = -1;
            if (DgmRec *record = fMultiDoc->UsedDiagram(raw->fMyLevel))
                record->WorkMark = -1;
            fPasted.push_back(raw);
        }
        // Done only after every shape has been added, because a line may come before its node in
        // the list. If old 4 and 7 became 52 and 53, a line from 7 to 4 now joins 53 and 52.
        if (!fNoRemap) {
            RemapPastedIDs();
            FixupPastedShapes();
        }
    }
    SetPending(false);
}

void TDgmPasteCmd::FixupPastedShapes()
{
    if (fPastedSubdiagramExplosion == 0 || fInternalTransfer || DuplicatingDiagram)
        return;
    // SetNodeExplosion gets the command, so fShape is pointed at each subdiagram in turn. It is
    // put back afterwards because Undoit and Redoit rely on it.
    TDgmShape *const kept = fShape;
    for (TDgmShape *shape : PastedShapes()) {
        if (shape->Typ != kPageShapeType)
            continue;
        fShape = shape;
        SetNodeExplosion(*this, fPastedSubdiagramExplosion, -1);
    }
    fShape = kept;
}

// The copied child number belongs to the diagram the shape came from, so the pasted shape must not
// go on using it. Nodes that can't explode are left alone.
void TDgmPasteCmd::ForgetPastedExplosion(TDgmShape &shape) const
{
    auto *node = dynamic_cast<TExplodeNode *>(&shape);
    if (!node || DuplicatingDiagram)
        return;
    node->fExplosionType = kNoExplosion;
    node->fChildDgm = 0;
}

// Only a nonempty name already in use is changed. CopyOfName gets the same test, so its candidates
// can be checked against the document. `which` is 0 for the entry name; another value takes the
// display name.
void TDgmPasteCmd::RenamePastedName(TDgmShape &shape, std::int16_t which, std::int16_t type) const
{
    if (fInternalTransfer || !fMultiDoc)
        return;
    const std::string name = which == 0 ? shape.EntryName() : shape.DisplayName();
    const auto inUse = [this, which, type](const std::string &candidate) {
        bool found = false;
        fMultiDoc->FindNameConflict(which, candidate, found, static_cast<std::int16_t>(-type));
        return found;
    };
    if (name.empty() || !inUse(name))
        return;
    if (which == 0)
        shape.SetEntryName(CopyOfName(name, true, inUse));
    else
        shape.SetDisplayName(CopyOfName(name, false, inUse));
}

void TDgmPasteCmd::FixUpPastedSubdiagram(TDgmShape &shape, std::initializer_list<std::int16_t> explodingTypes) const
{
    shape.fFirstTime = false;
    if (std::find(explodingTypes.begin(), explodingTypes.end(), shape.Typ) != explodingTypes.end())
        ForgetPastedExplosion(shape);
    if (shape.Typ == kPageShapeType)
        RenamePastedName(shape, 0, kPageShapeType);
    // Comes last, since the renaming above may have changed the text.
    shape.AlignText();
}

// Gives 0 for an identifier out of range, for a shape not among the pasted ones and for one the
// document refused, so callers can treat 0 as no link.
std::int16_t TDgmPasteCmd::MapPastedID(std::int16_t oldID) const
{
    if (oldID <= 0 || static_cast<std::size_t>(oldID) >= fIDMap.size())
        return 0;
    return fIDMap[static_cast<std::size_t>(oldID)];
}

void TDgmPasteCmd::RemapPastedIDs()
{
    for (TDgmShape *shape : fPasted) {
        if (auto *node = dynamic_cast<TNode *>(shape); node && !node->fLinelst.isNull()) {
            std::vector<std::int16_t> ids;
            std::int16_t position = 1, id = 0;
            while (NextIDlstItem(position, node->fLinelst, id))
                ids.push_back(id);
            node->fLinelst.reset();
            // Lines that were not pasted with the node are no longer attached to it.
            for (std::int16_t old : ids)
                if (const std::int16_t mapped = MapPastedID(old))
                    AddToIDlst(node->fLinelst, mapped, true);
        }
        if (auto *line = dynamic_cast<TLine *>(shape)) {
            // An end whose node was not pasted becomes 0, leaving the line unattached there
            // instead of pointing at an unrelated shape with the same identifier.
            line->fNode1ID = MapPastedID(line->fNode1ID);
            line->fNode2ID = MapPastedID(line->fNode2ID);
        }
    }
}
