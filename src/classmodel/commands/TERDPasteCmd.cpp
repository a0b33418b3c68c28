/*
 * Pastes shapes from the private clipboard document into a class or data model, or a system
 * clipboard picture when there is no private one of this kind. Doit picks the path; on the private
 * one it chooses a position, hands the shapes to PasteFromClipboard and then settles the name,
 * number and child diagram of each new shape in placePastedShape. CheckPasteCompatible refuses a
 * clipboard whose notation or display settings differ, and reports the reason through the shared
 * LastError.
 */
#include "classmodel/commands/TERDPasteCmd.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "diagram/model/TDgmShapeList.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/nodes/TNode.h"

#include <functional>
#include <string>

// Zero at first, so a paste in place before any Cut or Copy asks for no move.
SPoint LastERDCopyOffset{0, 0};

namespace {

constexpr std::int16_t kUML = 26;
constexpr std::int16_t kInfoEngineering = 7;
constexpr std::int16_t kChildDiagramExplosion = 5;

} // namespace

TERDPasteCmd::TERDPasteCmd(TERDView &view, bool internalTransfer)
    : TDgmPasteCmd(&view, !internalTransfer), fERDView(view), fERDDoc(view.ERDDoc())
{
    fInternalTransfer = fInternalTransfer || internalTransfer;
    fERDDoc.ResetDiagramMarks();
}

// Nothing here clears LastError, so a code already set on entry also makes the check fail. Later
// tests overwrite earlier codes: a clipboard that differs in both Smoothing and Method ends with
// 2049, not 112.
bool TERDPasteCmd::CheckPasteCompatible(TMultiDoc &clipboardDocument)
{
    auto *clip = dynamic_cast<TERDDoc *>(&clipboardDocument);
    if (!clip)
        return LastError == 0;
    const ERDDocRec &c = clip->Rec;
    const ERDDocRec &t = fERDDoc.Rec;
    if (clip->Method == kUML
        && (c.ShowClassStereotype != t.ShowClassStereotype
            || c.ShowConnectionRoleCardinality != t.ShowConnectionRoleCardinality
            || c.ShowConnectionRoleExportControl != t.ShowConnectionRoleExportControl
            || c.ShowConnectionRoleName != t.ShowConnectionRoleName
            || c.ShowConnectionRoleConstraint != t.ShowConnectionRoleConstraint
            || c.ShowConnectionRoleQualifier != t.ShowConnectionRoleQualifier
            || c.ShowConnectionStereotype != t.ShowConnectionStereotype
            || c.ShowNamespaceOnLollipops != t.ShowNamespaceOnLollipops))
        LastError = 2610;
    if (clip->Method == kInfoEngineering && c.SQLKeyNotation != t.SQLKeyNotation)
        LastError = 2722;
    if (c.ShowAttributes != t.ShowAttributes || c.ShowOperations != t.ShowOperations
        || c.ShowProperties != t.ShowProperties || c.ShowEvents != t.ShowEvents
        || c.ShowClassAttrDetails != t.ShowClassAttrDetails || c.ShowClassOperDetails != t.ShowClassOperDetails
        || c.ShowClassPropertyDetails != t.ShowClassPropertyDetails
        || c.ShowClassEventDetails != t.ShowClassEventDetails || c.ShowAttributeDataType != t.ShowAttributeDataType
        || c.ShowOperationSignature != t.ShowOperationSignature || c.ShowPropertyDataType != t.ShowPropertyDataType
        || c.ShowEventDataType != t.ShowEventDataType)
        LastError = 2863;
    if (c.ShowClassLeftJustified != t.ShowClassLeftJustified)
        LastError = 2864;
    if (c.DisplayInverseRelations != t.DisplayInverseRelations)
        LastError = 203;
    if (c.ConfineRelations != t.ConfineRelations)
        LastError = 204;
    if (clip->ConfineObjects != fERDDoc.ConfineObjects)
        LastError = 205;
    if (clip->Smoothing != fERDDoc.Smoothing)
        LastError = 112;
    // Default sizes matter only when objects are confined to them. With LastError still 0, the
    // tests above have shown that both documents agree on ConfineObjects. In this chain the first
    // difference wins, unlike in the tests above.
    if (LastError == 0 && clip->ConfineObjects) {
        if (c.EntityHeight != t.EntityHeight)
            LastError = 151;
        else if (c.EntityWidth != t.EntityWidth)
            LastError = 152;
        else if (c.RelationHeight != t.RelationHeight)
            LastError = 153;
        else if (c.RelationWidth != t.RelationWidth)
            LastError = 154;
        else if (c.SubdiagramHeight != t.SubdiagramHeight)
            LastError = 155;
        else if (c.SubdiagramWidth != t.SubdiagramWidth)
            LastError = 156;
    }
    if (clip->Method != fERDDoc.Method)
        LastError = 2049;
    // Counted only when the settings agree, so 36 does not replace the message about a setting.
    if (LastError == 0 && TooManyObjects(clipboardDocument))
        LastError = 36;
    return LastError == 0;
}

void TERDPasteCmd::placePastedShape(TDgmShape &shape)
{
    shape.fFirstTime = false;
    auto *node = dynamic_cast<TExplodeNode *>(&shape);
    if (shape.Typ == kPageShapeType || shape.Typ == kEntityType)
        ForgetPastedExplosion(shape);
    if (shape.Typ == kPageShapeType)
        RenamePastedName(shape, 0, kPageShapeType);
    if (shape.Typ == kIsAType)
        shape.SetEntryName(std::to_string(fERDDoc.NextStructureNumber()));
    // Comes after ForgetPastedExplosion, so that the new child diagram's link is not the one
    // forgotten. An error from SetNodeExplosion is dropped by clearing LastError, and the pasted
    // shape stays.
    if (shape.Typ == kPageShapeType && !fInternalTransfer && node) {
        fShape = node;
        SetNodeExplosion(*this, kChildDiagramExplosion, -1);
        LastError = 0;
    }
    // Comes last because the name may have changed above.
    shape.AlignText();
}

void TERDPasteCmd::Doit()
{
    TMultiDoc *clip = PrivateClipboardDocument();
    if (clip && App && App->GetClipboard("MERD")) {
        std::optional<SPoint> point;
        // The offset is negated to undo the move made by the copy: an offset of (-40, -25) gives
        // the point (40, 25). Without a point the choice of place is left to PasteFromClipboard.
        if (DuplicatingDiagram || fInternalTransfer || EventShiftDown)
            point = SPoint{static_cast<std::int16_t>(-LastERDCopyOffset.X),
                           static_cast<std::int16_t>(-LastERDCopyOffset.Y)};
        if (!PasteFromClipboard(*clip, point)) {
            fERDDoc.PendingCommand = nullptr;
            return;
        }
        if (fNewShapes)
            for (const std::unique_ptr<TDgmShape> &shape : fNewShapes->Shapes())
                placePastedShape(*shape);
        RedrawView();
        return;
    }
    if (!PastePicture())
        fCancelled = true;
    fERDDoc.UpdateSelectionState();
    RedrawView();
}
