#pragma once

#include "diagram/commands/TReplaceCmd.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

// The base of every diagram kind's Paste. The pasted shapes are clones of the clipboard
// document's shapes; they stay in fNewShapes (shown through the document's pending command)
// until the command is committed, which gives each its identifier, adds it to the diagram and
// renumbers the references between pasted shapes.
//
// A kind's Doit: PasteFromClipboard(clipboard document, paste point) with the point it computes
// (CentredPastePoint for the user's Paste, the shapes' own places for internal transfers and with
// Shift), or PastePicture when the clipboard holds no document of the kind; then its own steps.
class TDgmPasteCmd : public TReplaceCmd {
public:
    // IDgmPasteCmd (command 105). The user's Paste passes checkSettings true; the document's
    // internal paste false, and then sets fInternalTransfer. With Control held the kind's
    // clipboard document file is read into the private clipboard first.
    TDgmPasteCmd(TView *view, bool checkSettings);
    TDgmPasteCmd(TView *view, TMultiDoc *document, bool checkSettings);

    // Free: the paste mark goes, then what a TReplaceCmd frees.
    ~TDgmPasteCmd() override;

    void Doit() override {}
    void Undoit() override;
    void Redoit() override;
    void Commit() override;

    // 1. True when the clipboard document suits this document; false with the reason in the
    // last-error word.
    virtual bool CheckPasteCompatible(TMultiDoc &clipboardDocument);
    // 2. Rewrites the identifiers the pasted shapes refer to (MapPastedID); the base does a
    // node's line list and a line's two ends.
    virtual void RemapPastedIDs();
    // 3. Kind-specific repair after the remap. The base gives each pasted subdiagram shape a child
    // diagram of its own where the kind names one (fPastedSubdiagramExplosion), not in transfers.
    virtual void FixupPastedShapes();
    // 4. True when the paste is refused (shown): incompatible, or beyond the paper (message 5).
    virtual bool CheckPasteFits(TMultiDoc &clipboardDocument, const TDgmShapeList &shapes, SPoint pastePoint);

    // The shared part of a kind's Doit: saves and clears the selection, clones the clipboard
    // document's current diagram, snaps to the grid, checks the object limit (36) and the fit,
    // brings the icons along and shows the new shapes selected; then recounts the selection,
    // redraws and counts a change. False (fCancelled, nothing pasted) when refused. Without a
    // point the clipboard's extent is centred in the visible part of the window.
    bool PasteFromClipboard(TMultiDoc &clipboardDocument, std::optional<SPoint> pastePoint = std::nullopt);
    // The whole of a usual Paste: the private clipboard when it holds a document of this kind,
    // else a bitmap on the system clipboard as a picture shape; false when there is nothing to
    // paste (fCancelled).
    bool PasteClipboardOrPicture(std::optional<SPoint> pastePoint = std::nullopt);
    // The usual Paste of a levelled kind: the private clipboard's document when it is one of
    // fileType, at the places it was copied from when a diagram is being duplicated, in an internal
    // transfer, with Shift held or atCopyPlace (lastCopyOffset back), else centred; each pasted
    // shape through fixUp, then afterPaste. Without such a document, a picture from the system
    // clipboard (fCancelled when there is none). True when the kind's document was pasted.
    bool PasteKindDocument(const char *fileType, SPoint lastCopyOffset, bool atCopyPlace,
                           const std::function<void(TDgmShape &shape)> &fixUp,
                           const std::function<void()> &afterPaste = {});
    // The fix-ups the kinds give their pasted shapes (PasteKindDocument's fixUp) ---------------------
    // A pasted node leaves its explosion with the shape it was copied from, unless a diagram is
    // being duplicated.
    void ForgetPastedExplosion(TDgmShape &shape) const;
    // Unless this paste is a transfer, a pasted shape whose name (`which`: 0 the entry name, 1 the
    // display name) a shape of `type` already bears becomes "Copy<n>of<name>" (CopyOfName; an
    // entry name is cleaned).
    void RenamePastedName(TDgmShape &shape, std::int16_t which, std::int16_t type) const;
    // The whole fix-up of the kinds whose subdiagram shapes are the only shapes they rename: the
    // shape is no longer new, a node of `explodingTypes` forgets its explosion, a subdiagram shape
    // is renamed, and the texts are aligned again.
    void FixUpPastedSubdiagram(TDgmShape &shape, std::initializer_list<std::int16_t> explodingTypes) const;

    // The offset that centres `extent` in the visible part of the window.
    SPoint CentredPastePoint(const SRect &extent) const;

    // The new identifier of a shape the clipboard document knew as `oldID`; 0 for an identifier
    // that is not one of this paste's shapes (or outside the table).
    std::int16_t MapPastedID(std::int16_t oldID) const;
    // The pasted shapes, once committed (in their diagram by then).
    const std::vector<TDgmShape *> &PastedShapes() const { return fPasted; }

    bool fInternalTransfer = false;
    bool fCheckSettings = true;
    // Kinds whose internal transfers move objects within the document (the moved objects are
    // still counted until the commit) leave the object limit to the Paste command.
    bool fCheckObjectLimit = true;
    // The explosion kind of the child diagram a pasted subdiagram shape gets once the paste is
    // kept (an undone paste leaves no diagram behind); 0 for the kinds that make none then.
    std::int16_t fPastedSubdiagramExplosion = 0;

protected:
    // Old identifier -> new identifier for this paste only; reset by every commit.
    std::vector<std::int16_t> fIDMap;
    std::vector<TDgmShape *> fPasted;
};

// Set while a diagram is being duplicated (its shapes copied and pasted into a new diagram): a
// paste made meanwhile is an internal transfer.
extern bool DuplicatingDiagram;

// The document behind the private clipboard, or null (no cut or copy yet, or not a diagram).
TMultiDoc *PrivateClipboardDocument();
