#pragma once

#include "diagram/commands/TMultiCmd.h"
#include "diagram/model/PendingShapeCommand.h"
#include "runtime/dialogs/EditCommandNumbers.h"

#include <QImage>

#include <cstdint>
#include <memory>

class TDgmShapeList;

// The most object identifiers a document may use; a paste that would pass it is refused (36).
constexpr std::int32_t kMaxUsedObjectIDs = 31998;

// The base of every command that takes shapes away from a diagram or adds new ones (each kind's
// Cut/Copy, Clear and Paste). Nothing is deleted or inserted while the command can still be
// undone: taken-away shapes are hidden (the view's cut mark and their fWasSelected), new shapes
// live in fNewShapes and are shown through the document's pending command. Undo and redo only
// flip these marks; Commit frees the hidden shapes (or, for a paste, gives the new shapes their
// identifiers).
//
// A kind's Cut, Copy or Clear Doit: SaveSelectionState; for Cut and Copy copy the selection into
// a clipboard document of the kind (CopyShapeImage for icons and pictures); BeginReplace();
// redraw; for Cut and Clear count a change; CheckRemovedShapeReferences().
class TReplaceCmd : public TMultiCmd, public PendingShapeCommand {
public:
    TReplaceCmd(CommandNumber number, TView *view);
    TReplaceCmd(CommandNumber number, TView *view, TMultiDoc *document);
    // Free: the cut mark goes; new shapes still listed (a paste undone or never committed) go.
    ~TReplaceCmd() override;

    void Undoit() override;
    void Redoit() override;
    // A cut or clear in effect: every hidden shape is detached from the shapes that stay, taken
    // out of the document and freed. Copy commits to nothing.
    void Commit() override;

    const TDgmShapeList *NewShapes() const override { return fNewShapes.get(); }

    // The cut mark and the pending command for a Cut, Copy or Clear: the view hides the selected
    // shapes (not for Copy) and the document recounts its selection.
    void BeginReplace();

    // Brings the icons and pictures that the clipboard shapes use from the clipboard document
    // into this command's document, renumbering the shapes (no duplicates are added). A full
    // table leaves message 420 in the last-error word.
    void AddClipboardIcons(TDgmShapeList &clipShapes, const TMultiDoc &clipboardDocument);
    // Copies the shape's document icon or picture into the target document's slot of the same
    // number when that slot is empty (the kinds' Cut/Copy, into the clipboard document).
    void CopyShapeImage(const TDgmShape &shape, TMultiDoc &targetDocument) const;
    // True when the used identifiers of the document plus the shapes on the clipboard
    // document's current diagram would pass kMaxUsedObjectIDs.
    bool TooManyObjects(TMultiDoc &clipboardDocument) const;
    // While a cut or clear is in effect: offers the requirement references of each removed shape;
    // with Control held, rewrites the kind's clipboard document file.
    void CheckRemovedShapeReferences();
    // Pastes the system clipboard's bitmap (or `image`) as one picture shape centred in the
    // visible part of the window. False (message 2889, nothing pasted) when there is no usable
    // picture: none, empty, or larger than a picture shape can hold.
    bool PastePicture();
    bool PastePicture(const QImage &image);
    // With the grid on, moves the paste offset so that each node in turn lands on the grid (the
    // last one decides): the same spacing and corner rule as dragging shapes.
    void SnapShapesToGrid(SPoint &pastePoint, const TDgmShapeList &shapes) const;

    std::unique_ptr<TDgmShapeList> fNewShapes;
    bool fNoRemap = false;

protected:
    // The view's cut and paste marks (nothing without a diagram view).
    // Without a view the command keeps the cut mark itself.
    void SetReplacing(bool replacing);
    bool Replacing() const;
    void SetPasting(bool pasting);
    void SetPending(bool pending);
    // Puts the new shapes on the current diagram level, selected and visible, and makes the
    // command the pending one: the end of a paste's Doit.
    void ShowNewShapes(SPoint offset);

private:
    bool fCutMark = false;
};

// The used entries of the document's shape table.
std::int32_t CountUsedObjectIDs(const TMultiDoc &document);
