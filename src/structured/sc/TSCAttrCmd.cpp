/*
 * Carries out property changes on structure chart shapes, with undo and redo. Doit reads the shape
 * into Old and New and runs the dialog, whose OK calls AcceptModule or AcceptStub to check the
 * input and write it to the shape. WriteOwnValues later puts either set back. Commit then brings
 * the document's stub lists and connections in line with the stub's number. Refusals travel
 * through LastError, which the number check sets and AcceptModule reads.
 */
#include "structured/sc/TSCAttrCmd.h"

#include "app/services/ShapeServices.h"
#include "diagram/commands/ModuleType.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/TCaption.h"
#include "shapes/structured/TModule.h"
#include "shapes/structured/TStub.h"
#include "structured/sc/SCEditRules.h"
#include "structured/sc/SCShapeDialogs.h"
#include "structured/sc/SCWindowDialogs.h"
#include "structured/sc/TSCDoc.h"
#include "structured/sc/TSCView.h"

#include <QDialog>

#include <memory>

namespace {

constexpr MessageNumber kDuplicateObjectNumber = 11;
constexpr MessageNumber kChildLinksOnExplosion = 179;
constexpr MessageNumber kInvalidExplosion = 184;
constexpr MessageNumber kInvalidRename = 186;
constexpr std::int16_t kChildDiagramKind = 4;

// For a shape that is neither module nor stub only the names are read; the other values keep their
// defaults.
SCShapeValues readValues(const TDgmShape &shape)
{
    SCShapeValues v;
    v.EntryName = shape.EntryName();
    v.DisplayName = shape.DisplayName();
    if (const auto *module = dynamic_cast<const TModule *>(&shape)) {
        v.HeadName = module->HeadName();
        v.Number = module->fNumber;
        v.ExplosionType = module->fExplosionType;
        v.ChildDiagram = module->fChildDgm;
        v.ModuleType = module->fModuleType;
    } else if (const auto *stub = dynamic_cast<const TStub *>(&shape)) {
        v.Number = stub->fStubNumber;
    }
    return v;
}

} // namespace

TSCAttrCmd::TSCAttrCmd(CommandNumber number, TSCView &view)
    : TAttrCmd(number, &view), fSCView(view), fSCDoc(view.SCDoc())
{}

// Decides by the type code, while Module() and Stub() go by class, so both must agree for a shape.
bool TSCAttrCmd::OwnsDialog(std::int16_t type)
{
    return type == kModuleType || type == kStubType;
}

TModule *TSCAttrCmd::Module() const
{
    return dynamic_cast<TModule *>(fShape);
}

TStub *TSCAttrCmd::Stub() const
{
    return dynamic_cast<TStub *>(fShape);
}

void TSCAttrCmd::Doit()
{
    CurrentShapeDocumentScope shapesAsk(&fSCDoc.ShapeApi());
    if (!StartOwnDialog())
        return;
    PresetNamespace();
    // Both sets start equal, so a dialog that is cancelled leaves New without a difference from
    // Old.
    Old = New = readValues(*fShape);
    StartSets(Old.EntryName, Old.DisplayName, false);
    // Kept for undo: a change of module type also recolors the module, and the values in Old hold
    // no color.
    fOldColor = fShape->fColor;
    RunOwnDialog([this] { return MakeSCShapeDialog(*this); }, RunSCDialog);
    if (!FinishDoit())
        fCanUndo = false;
}

// Returns the number to store. A number already in use sets LastError, which makes the following
// AcceptModule refuse all the input, not just the number. Without object numbering the old number
// is returned, even if the dialog proposed a free one.
std::int16_t TSCAttrCmd::ModuleNumberFromText(const std::string &text, std::int16_t shownNumber)
{
    std::int16_t typed = shownNumber;
    ParseSmallInt(text, typed);
    const std::int16_t id = fShape ? fShape->fIdentifier : 0;
    if (ModuleNumberUsed(fSCDoc, id, typed)) {
        LastError = kDuplicateObjectNumber;
        return Old.Number;
    }
    if (!fSCDoc.ObjectNumbering)
        return Old.Number;
    if (!CheckModuleNumber(fSCDoc, id, typed))
        return Old.Number;
    return typed;
}

// Runs every check before the module is really changed, then applies New. False means refused, or
// that the explosion failed after the other values were written.
bool TSCAttrCmd::AcceptModule()
{
    TModule *module = Module();
    if (!module)
        return false;
    const bool renamed = !SameName(New.EntryName, Old.EntryName);
    // A module exploding to a child diagram names it: two such modules may not share a name.
    if (LastError == 0 && module->fExplosionType == kChildDiagramKind && renamed && !New.EntryName.empty()) {
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDocumentShapeDo(fSCDoc, walk, shape)) {
            const auto *other = dynamic_cast<const TModule *>(shape);
            if (other && other != module && other->fExplosionType == kChildDiagramKind
                && SameName(other->EntryName(), New.EntryName))
                LastError = kInvalidRename;
        }
    }
    if (LastError == 0 && New.ExplosionType == kChildDiagramKind && module->fExplosionType != kChildDiagramKind) {
        // A module that still has child links in the chart cannot take a child diagram as well.
        if (IDlstCount(module->fChldlst) > 0) {
            LastError = kChildLinksOnExplosion;
        } else {
            // Under its new name: a same-named module may already explode to this very diagram.
            const std::string kept = module->EntryName();
            // The check reads the name from the module, so the new one is set just for this call
            // and then put back; the real rename follows only after all checks.
            module->SetEntryName(New.EntryName);
            if (fSCDoc.ShareExplosionWithSameNamed(2, *module))
                LastError = kInvalidExplosion;
            module->SetEntryName(kept);
        }
    }
    // CheckNameAndScope takes the wanted names from After, so they must be there before the call.
    After.EntryName = New.EntryName;
    After.DisplayName = New.DisplayName;
    const int scope = CheckNameAndScope();
    if (LastError != 0 || (scope != kRenameLocally && scope != kRenameGlobally))
        return false;

    applyModule(New, true);
    if (LastError != 0) {
        // The child diagram could not be made: the rest stays, the explosion as it was.
        New.ExplosionType = module->fExplosionType;
        New.ChildDiagram = module->fChildDgm;
        return false;
    }
    // Takes over what the module really got, so that redo repeats the outcome and not the request;
    // a requested -1 is replaced by the resulting diagram.
    New.ExplosionType = module->fExplosionType;
    New.ChildDiagram = module->fChildDgm;
    AcceptName(scope);
    return true;
}

// Writes one full set of values, for OK and redo as well as for undo. The redo flag only decides
// the color after a type change: default colors going forward, the saved color going back.
void TSCAttrCmd::applyModule(const SCShapeValues &v, bool redo)
{
    TModule *module = Module();
    if (!module)
        return;
    module->SetEntryName(v.EntryName);
    module->SetDisplayName(v.DisplayName);
    module->SetHeadName(v.HeadName);
    module->fNumber = v.Number;
    // Skipped when nothing differs, so a mere rename does not touch the explosion.
    if (v.ExplosionType != module->fExplosionType || v.ChildDiagram != module->fChildDgm) {
        SetNodeExplosion(*this, v.ExplosionType, v.ChildDiagram);
        // A description explosion: the framework let go of a child diagram; the kind is kept here.
        if (v.ExplosionType != kChildDiagramKind && v.ExplosionType != 0 && LastError == 0) {
            module->fExplosionType = v.ExplosionType;
            module->fChildDgm = 0;
        }
    }
    // Has to follow SetNodeExplosion, which may have changed fChildDgm; only a positive value
    // names a diagram.
    if (module->fExplosionType == kChildDiagramKind && module->fChildDgm > 0)
        fSCDoc.GetDiagramNumberText(module->fChildDgm, module->fNumber);
    if (module->fModuleType != v.ModuleType) {
        SetModuleType(*this, *module, v.ModuleType);
        if (redo)
            fSCDoc.SetDefaultColors(*module);
        else
            module->fColor = fOldColor;
    }
    // Comes last, so the extent is computed from the final names, number and type.
    module->CalcExtent();
}

bool TSCAttrCmd::AcceptStub(std::int16_t number)
{
    TStub *stub = Stub();
    if (!stub)
        return false;
    // Tells Commit to enter the stub in the lists again. It is set before the check, so this also
    // happens after a refusal, with the number the stub still has.
    CommitMode = 1;
    // True means the number was refused; New then takes the stub's present number so that redo
    // cannot bring in the refused one.
    if (CheckStubNumber(fSCDoc, *stub, number)) {
        New.Number = stub->fStubNumber;
        return false;
    }
    New.Number = number;
    stub->fStubNumber = number;
    Changed = true;
    return true;
}

std::int16_t TSCAttrCmd::NextFreeStub()
{
    CommitMode = 1;
    return NextFreeStubNumber(fSCDoc);
}

bool TSCAttrCmd::UsesOwnDialog() const
{
    return OwnsDialog(fShape->Typ);
}

void TSCAttrCmd::WriteOwnValues(bool redo)
{
    if (TStub *stub = Stub())
        stub->fStubNumber = redo ? New.Number : Old.Number;
    else
        applyModule(redo ? New : Old, redo);
}

// Moves the stub from the list of its old number to that of its new one. Going from 3 to 5, it
// leaves list 3 of its level and enters list 5. The number 0 has no list, so numbering a stub for
// the first time only adds, and clearing its number only removes.
void TSCAttrCmd::Commit()
{
    // A changed caption passes its style on as the default.
    if (fShape && Changed && fShape->Typ == kCaptionType)
        if (const auto *caption = dynamic_cast<const TCaption *>(fShape))
            DefaultCaptionStyle = caption->fStyle;
    TStub *stub = Stub();
    if (stub && CommitMode == 1) {
        const std::int16_t before = Old.Number;
        const std::int16_t after = stub->fStubNumber;
        if (before != 0) {
            UpdateStubConnections(fSCDoc, false, before, 0, stub->fIdentifier);
            if (TypedBlock *list = fSCDoc.StubList(stub->fMyLevel, before))
                RemoveOnceFromIDlst(*list, stub->fIdentifier);
        }
        if (after != 0) {
            if (TypedBlock *list = fSCDoc.StubList(stub->fMyLevel, after))
                AddToIDlst(*list, stub->fIdentifier, true);
            UpdateStubConnections(fSCDoc, true, after, 0, stub->fIdentifier);
            // LastStub only rises here: from 7, a stub 9 makes it 9, while a stub 3 leaves it at
            // 7.
            if (fSCDoc.Rec.LastStub < after)
                fSCDoc.Rec.LastStub = after;
        }
        // Keeps a second Commit from entering the stub again.
        CommitMode = 0;
    }
    TAttrCmd::Commit();
}

// Covers more than OwnsDialog: user symbols and paths also prompt, though they have no dialog in
// MakeSCShapeDialog.
bool PromptsOnPlacement(std::int16_t type)
{
    return type == kModuleType || type == kStubType || type == kUserSymbolType || type == kPathType;
}

// Runs the command for a shape just placed and commits at once. The command is local and gone on
// return, so it leaves no undo step of its own. False tells the caller that the new shape was
// cancelled.
bool RunNewShapeProperties(TSCView &view, TDgmShape &shape)
{
    TSCAttrCmd command(kPropertiesCommand, view);
    command.fShape = &shape;
    command.Doit();
    command.Commit();
    return !shape.fCancelNewShape;
}
