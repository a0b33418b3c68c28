#include "diagram/commands/TAttrCmd.h"

#include "diagram/commands/ShapeLineRules.h"

#include "app/core/TView.h"
#include "app/documents/DocumentPaths.h"
#include "app/options/AppOptions.h"
#include "diagram/links/ShapeEntries.h"
#include "diagram/model/DocumentImages.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramEditRules.h"
#include "diagram/services/DiagramEditServices.h"
#include "diagram/view/TMultiView.h"
#include "app/services/NotAvailable.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/records/NameList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/EntryShapes.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/TPath.h"
#include "shapes/common/TUserSymbol.h"
#include "shapes/classes/TPageShape.h"
#include "shapes/lines/TLine.h"
#include "shapes/lines/TLineSegment.h"
#include "shapes/nodes/TNode.h"
#include "shapes/objecttask/TTask.h"
#include "shapes/structured/TCouple.h"

#include <QDialog>
#include <QFileInfo>

#include <algorithm>

TAttrCmd *CurrentAttrCmd = nullptr;

namespace {

constexpr MessageNumber kNumbersMustBeUnique = 149;
constexpr MessageNumber kBadDiagramNumber = 150;
constexpr MessageNumber kAutoEntryFailed = 90;
constexpr MessageNumber kRenameEntry = 170;
constexpr MessageNumber kExistingObjects = 171;
constexpr MessageNumber kScopeQuestion = 189;
constexpr MessageNumber kRenameEntryGroup = 2509;
constexpr MessageNumber kEntryNameNotFound = 2606;

bool isEntryShape(const TDgmShape &shape)
{
    const std::int16_t type = shape.GetDictionaryType();
    return IsKnownDictionaryType(type) && IsValidEntryType(type);
}

} // namespace

TAttrCmd::TAttrCmd(CommandNumber number, TView *view) : TMultiCmd(number, view) {}

TAttrCmd::TAttrCmd(CommandNumber number, TView *view, TMultiDoc *document) : TMultiCmd(number, view, document) {}

TAttrCmd::~TAttrCmd()
{
    if (CurrentAttrCmd == this)
        CurrentAttrCmd = nullptr;
}

bool TAttrCmd::SameName(const std::string &a, const std::string &b) const
{
    if (fMultiDoc && fMultiDoc->CaseSensitive)
        return a == b;
    return SameShortString(a, b, false);
}

// Doit ---------------------------------------------------------------------------------------------

void TAttrCmd::Doit()
{
    LastError = 0;
    Changed = false;
    if (!fShape && fMultiDoc && fMultiDoc->SingleSelected)
        fShape = fMultiDoc->SelectedShape;
    if (!fShape || !fMultiDoc) {
        fCanUndo = false;
        return;
    }
    if (const ShapeLineRules *rules = ShapeLineRulesOf(fShape->Typ); rules && rules->properties)
        rules->properties(*this);
    FinishDoit();
}

bool TAttrCmd::StartOwnDialog()
{
    if (!fShape && fMultiDoc && fMultiDoc->SingleSelected)
        fShape = fMultiDoc->SelectedShape;
    if (!fShape || !UsesOwnDialog()) {
        TAttrCmd::Doit();
        return false;
    }
    LastError = 0;
    Changed = false;
    return true;
}

bool TAttrCmd::FinishDoit()
{
    if (fShape && fShape->fFirstTime && !Changed)
        fShape->fCancelNewShape = true;
    RedrawView();
    if (LastError != 0)
        ShowLastError();
    LastError = 0;
    fMultiDoc->UpdateSelectionState();
    if (!Changed)
        return false;
    fMultiDoc->BumpChangeCount();
    if (fMultiDoc->fViewLink)
        fMultiDoc->fViewLink->ShowCurrentDiagramInContents();
    return true;
}

void TAttrCmd::StartSets(const std::string &entryName, const std::string &displayName, bool keepIcon)
{
    Before.EntryName = After.EntryName = entryName;
    Before.DisplayName = After.DisplayName = displayName;
    if (!keepIcon || !fShape)
        return;
    Before.IconNumber = After.IconNumber = fShape->fIconNum;
    OldLargeIcon = NewLargeIcon = fShape->fIsLargeIcon;
}

void TAttrCmd::RunOwnDialog(const std::function<std::unique_ptr<QDialog>()> &make,
                            const std::function<int(QDialog &)> &run)
{
    TAttrCmd *previous = CurrentAttrCmd;
    CurrentAttrCmd = this;
    if (std::unique_ptr<QDialog> dialog = make()) {
        SetUpCreatedDialog(dialog.get());
        run(*dialog);
    }
    CurrentAttrCmd = previous;
}

void TAttrCmd::AcceptName(int scope)
{
    Changed = true;
    SyncDictionaryEntry();
    if (scope == kRenameGlobally)
        RenameSameNamedShapes();
}

void TAttrCmd::RestoreIcon(bool redo)
{
    fShape->fIconNum = redo ? After.IconNumber : Before.IconNumber;
    fShape->fIsLargeIcon = redo ? NewLargeIcon : OldLargeIcon;
}

void TAttrCmd::RememberLineStyle(const TLine &line)
{
    if (!fMultiDoc)
        return;
    fMultiDoc->Head1Default = line.fNode1Head;
    fMultiDoc->Head2Default = line.fNode2Head;
    fMultiDoc->LineStyleDefault = line.fStyle;
}

void ReadShapeDialogValues(const TDgmShape &shape, ShapeDialogValues &v)
{
    v.EntryName = shape.EntryName();
    v.DisplayName = shape.DisplayName();
    v.Color = shape.fColor;
    v.IconNumber = shape.fIconNum;
    v.LargeIcon = shape.fIsLargeIcon;
    if (const auto *node = dynamic_cast<const TExplodeNode *>(&shape)) {
        v.ExplosionType = node->fExplosionType;
        v.ChildDiagram = node->fChildDgm;
        v.FileName = node->FileName();
        v.Key = node->Key();
        v.FileType = node->FileType();
    }
}

// Undo and redo ----------------------------------------------------------------------------------

bool TAttrCmd::RestoreAttributes(const AttrSet &set, bool redo)
{
    const ShapeLineRules *rules = ShapeLineRulesOf(fShape->Typ);
    return rules && rules->restoreProperties && rules->restoreProperties(*this, *fShape, set, redo);
}

void TAttrCmd::RemoveShapeThroughCommand()
{
    if (!fMultiDoc || !fShape || fRemovedShape)
        return;
    fRemovedShape = fMultiDoc->RemoveShape(fShape);
    fMultiDoc->UpdateSelectionState();
}

void TAttrCmd::restoreOwnValues(bool redo)
{
    if (!OwnValuesRestorable())
        return;
    CurrentShapeDocumentScope shapesAsk(&fMultiDoc->ShapeApi());
    WriteOwnValues(redo);
    RedrawView();
    fMultiDoc->UpdateSelectionState();
}

void TAttrCmd::Undoit()
{
    if (fShape && fMultiDoc && UsesOwnDialog()) {
        restoreOwnValues(false);
        return;
    }
    if (Changed && fShape && fMultiDoc && fRemovedShape) {
        // Back under its own identifier, on its own diagram.
        std::unique_ptr<TDgmShape> shape = std::move(fRemovedShape);
        const std::int16_t level = fMultiDoc->CurrentLevel;
        if (fMultiDoc->UsedDiagram(shape->fMyLevel))
            fMultiDoc->CurrentLevel = shape->fMyLevel;
        TDgmShape *raw = shape.get();
        if (fMultiDoc->AddShapeToDiagram(shape, false))
            fMultiDoc->SetShapeTableEntry(raw);
        else
            fRemovedShape = std::move(shape);
        fMultiDoc->CurrentLevel = level;
        fRemovedPending = true;
    }
    if (Changed && fShape && fMultiDoc)
        RestoreAttributes(Before, false);
    RedrawView();
    if (fMultiDoc)
        fMultiDoc->UpdateSelectionState();
}

void TAttrCmd::Redoit()
{
    if (fShape && fMultiDoc && UsesOwnDialog()) {
        restoreOwnValues(true);
        return;
    }
    if (Changed && fShape && fMultiDoc) {
        RestoreAttributes(After, true);
        if (TMultiView *view = dynamic_cast<TMultiView *>(fView))
            view->MoveShapeIntoView(*fShape);
        if (fRemovedPending) {
            fRemovedPending = false;
            RemoveShapeThroughCommand();
        }
    }
    RedrawView();
    if (fMultiDoc)
        fMultiDoc->UpdateSelectionState();
}

void TAttrCmd::Commit()
{
    if (Changed && fShape && fShape->Typ == kLineSegmentType && fShape->GetPolygonType() != 0) {
        if (auto *segment = dynamic_cast<TLineSegment *>(fShape)) {
            segment->fPointlst.reset();
            segment->fGeneratedLst.reset();
        }
    }
    TMultiCmd::Commit();
}

// Helpers --------------------------------------------------------------------------------------------

void TAttrCmd::PresetNamespace()
{
    if (!fShape || !fMultiDoc || !fShape->EntryName().empty() || !isEntryShape(*fShape))
        return;
    const DgmRec *record = fMultiDoc->UsedDiagram(fMultiDoc->CurrentLevel);
    std::string prefix = record ? NamespacePrefix(record->DiagramTitle) : std::string();
    if (prefix.empty())
        prefix = Options().DefaultNamespace;
    if (prefix.empty())
        return;
    fShape->SetEntryName(prefix + ":");
}

std::string TAttrCmd::ChooseStereotype()
{
    if (!DiagramEditHooks.SelectStereotype.Available()) {
        ReportNotAvailable("Select Stereotype");
        return After.Stereotype;
    }
    if (std::optional<std::string> chosen = DiagramEditHooks.SelectStereotype(After.Stereotype)) {
        std::string text = *chosen;
        ClipToNameLength(text);
        After.Stereotype = text;
    }
    return After.Stereotype;
}

bool ValidateSubdiagramNumber(TMultiDoc &document, const TDgmShape *shape, std::int16_t number)
{
    LastError = 0;
    if (number != 0 && document.CurrentShapeList()) {
        ShapeWalk walk;
        TDgmShape *other = nullptr;
        while (EachDiagramShapeDo(document, walk, other))
            if (const ShapeLineRules *rules = ShapeLineRulesOf(other->Typ);
                other != shape && rules && rules->pageNumbered && other->GetNumber() == number)
                LastError = kNumbersMustBeUnique;
    }
    if (number < 0 || number > 99)
        LastError = kBadDiagramNumber;
    return LastError == 0;
}

// The name protocol ----------------------------------------------------------------------------------

bool TAttrCmd::NameInUse(const std::string &name)
{
    if (!fMultiDoc || !fShape || name.empty())
        return false;
    bool found = false;
    fMultiDoc->FindNameConflict(0, name, found, fShape->fIdentifier);
    return found;
}

int TAttrCmd::CheckNameAndScope()
{
    if (!fMultiDoc || !fShape)
        return kRenameCancelled;
    const MessageNumber kept = LastError;
    bool newInUse = false;
    if (!After.EntryName.empty()) {
        const bool conflict = fMultiDoc->FindNameConflict(0, After.EntryName, newInUse, fShape->fIdentifier);
        if (newInUse && !SameName(After.EntryName, Before.EntryName)) {
            if (conflict)
                ShowDuplicateNameWarning();
            else
                ShowCompatibleNameNotice();
        }
    }
    LastError = kept;
    if (LastError != 0)
        return kRenameLocally;
    return AskRenameScope(newInUse, NameInUse(Before.EntryName));
}

bool TAttrCmd::OccurrencesDiffer(const std::string &name)
{
    if (!fMultiDoc || !fShape || name.empty())
        return false;
    const std::int16_t type = fShape->Typ;
    const ShapeLineRules *rules = ShapeLineRulesOf(type);
    const NamesakeCheck check = rules ? rules->namesakes : NamesakeCheck::Nothing;
    if (check == NamesakeCheck::Nothing)
        return false;
    bool differs = false;
    ShapeWalk walk;
    TDgmShape *other = nullptr;
    while (EachDocumentShapeDo(*fMultiDoc, walk, other)) {
        if (other == fShape || other->Typ != type || !SameName(other->EntryName(), name))
            continue;
        const bool display = other->DisplayName() != After.DisplayName;
        switch (check) {
        case NamesakeCheck::ShownName:
            differs = differs || display;
            break;
        case NamesakeCheck::ShownNameAndIcon:
            differs = differs || display || other->fIconNum != After.IconNumber;
            break;
        case NamesakeCheck::ShownNameUnlessDictionary:
            differs = differs || (!FlowFromDictionary && display);
            break;
        case NamesakeCheck::ShownNameAndStereotype:
            differs = differs || display || other->StereoTypeText() != After.Stereotype;
            break;
        case NamesakeCheck::Nothing:
            break;
        }
    }
    return differs;
}

int TAttrCmd::AskRenameScope(bool newNameInUse, bool oldNameInUse)
{
    if (!fMultiDoc || !fShape || !fMultiDoc->PromptGlobalRename)
        return kRenameLocally;
    bool changed = false;
    const bool nameChanged = !Before.EntryName.empty() && !SameName(Before.EntryName, After.EntryName);
    if (isEntryShape(*fShape)) {
        const ShapeLineRules *rules = ShapeLineRulesOf(fShape->Typ);
        const bool displayCompared = !(rules && rules->renameIgnoresShownName)
                                     && !(rules && rules->namesakes == NamesakeCheck::ShownNameUnlessDictionary
                                          && FlowFromDictionary);
        changed = nameChanged
                  || (displayCompared && !Before.DisplayName.empty() && Before.DisplayName != After.DisplayName);
    }
    if (!changed) {
        if (oldNameInUse && OccurrencesDiffer(Before.EntryName))
            changed = true;
        if (newNameInUse && OccurrencesDiffer(After.EntryName))
            changed = true;
    }
    if (fShape->fFirstTime)
        return kRenameLocally;
    if (!(newNameInUse || oldNameInUse) || !changed)
        return kRenameLocally;
    // "Scope": Yes applies globally, No locally.
    bool yes = false, cancel = false;
    AskYesNoCancel(kScopeQuestion, yes, cancel);
    if (cancel)
        return kRenameCancelled;
    if (yes)
        return kRenameGlobally;
    if (nameChanged && newNameInUse && !AskYesNo(kExistingObjects))
        return kRenameCancelled;
    return kRenameLocally;
}

void TAttrCmd::SyncDictionaryEntry()
{
    if (!fMultiDoc || !fShape)
        return;
    // Requirement references and path links to the object follow its new name.
    if (!Before.EntryName.empty() && After.EntryName != Before.EntryName) {
        const DgmRec *diagram = fMultiDoc->UsedDiagram(fShape->fMyLevel);
        const std::string title = diagram ? diagram->DiagramTitle : std::string();
        ShowAffectedRqtReferences(*fMultiDoc, 2, title, After.EntryName, Before.EntryName);
        RenamePathReferences(*fMultiDoc, 2, title, After.EntryName, Before.EntryName);
    }
    DiagramEditServices &dictionary = DiagramEditHooks;
    // The reference records the name as the dictionary's list does.
    const std::string fileName = RecordedDocumentName(fMultiDoc->fFilename);
    if (!CurrentDictionaryReferences(*fMultiDoc)) {
        if (fMultiDoc->AutoEntry)
            LastError = kAutoEntryFailed;
        return;
    }
    const std::string &oldName = Before.EntryName;
    const std::string &newName = After.EntryName;
    if (newName.empty() || (newName == oldName && !ForceEntrySync))
        return;
    static const ShapeLineRules none;
    const ShapeLineRules *found = ShapeLineRulesOf(fShape->Typ);
    const ShapeLineRules &entryRules = found ? *found : none;

    // ConfirmEntryRename.
    const bool caseSensitive = dictionary.DictionaryCaseSensitive();
    const bool equal = caseSensitive ? oldName == newName : SameShortString(oldName, newName, false);
    bool rename = false;
    if (!oldName.empty() && !equal && CurrentDictionaryHasEntryNamed(oldName)) {
        if (dictionary.AutoRenameEntries()) {
            rename = true;
        } else {
            const bool group = entryRules.entryHeadsGroup;
            std::string text;
            GetMessageText(group ? kRenameEntryGroup : kRenameEntry, text);
            CustomMessage = text + " " + oldName + " to... " + newName + "?";
            rename = AskYesNo(kCustomMessage);
        }
    }
    if (!rename && !fMultiDoc->AutoEntry)
        return;
    // A dictionary is open, but the part that changes its entries is not in this build.
    const bool renamesGroup = entryRules.entryHeadsGroup;
    const bool renameAvailable = renamesGroup ? dictionary.ReplaceTextInEntries.Available()
                                              : dictionary.RenameEntry.Available();
    if ((rename && !renameAvailable) || (fMultiDoc->AutoEntry && !dictionary.DefineObjectEntry.Available())) {
        ReportNotAvailable("Updating dictionary entries from diagrams");
        return;
    }
    dictionary.SaveLoadedEntryEdits();
    if (rename) {
        if (renamesGroup) {
            if (!dictionary.ReplaceTextInEntries(newName, oldName))
                LastError = kEntryNameNotFound;
        } else {
            // The old entry stays while another shape still bears the old name: its texts and
            // references are still in use.
            bool otherUsesOld = false;
            ShapeWalk walk;
            TDgmShape *other = nullptr;
            while (EachDocumentShapeDo(*fMultiDoc, walk, other))
                if (other != fShape && SameName(other->EntryName(), oldName))
                    otherUsesOld = true;
            dictionary.RenameEntry(oldName, newName, otherUsesOld);
        }
    }
    if (fMultiDoc->AutoEntry) {
        const DgmRec *record = fMultiDoc->UsedDiagram(fMultiDoc->CurrentLevel);
        if (dictionary.DefineObjectEntry(newName, ShapeEntryKind(*fMultiDoc, *fShape), fileName,
                                         record ? record->DiagramTitle : std::string())) {
            if (entryRules.entryListsOperations)
                dictionary.AddObjectOperationEntries(*fMultiDoc, *fShape);
            dictionary.SelectAndShowEntry(newName);
        }
    }
}

void TAttrCmd::ApplyToSameNamed(TDgmShape &other)
{
    other.SetEntryName(After.EntryName);
    other.SetDisplayName(After.DisplayName);
    if (const ShapeLineRules *rules = ShapeLineRulesOf(other.Typ); rules && rules->followRename)
        rules->followRename(*this, other);
}

void TAttrCmd::RenameSameNamedShapes()
{
    fCanUndo = false;
    if (!fMultiDoc || !fShape)
        return;
    const std::string oldName = Before.EntryName, newName = After.EntryName;
    std::vector<TDgmShape *> alike;
    ShapeWalk walk;
    TDgmShape *other = nullptr;
    while (EachDocumentShapeDo(*fMultiDoc, walk, other)) {
        if (other == fShape || other->Typ != fShape->Typ)
            continue;
        const std::string name = other->EntryName();
        if (!name.empty() && ((!oldName.empty() && SameName(name, oldName)) || SameName(name, newName)))
            alike.push_back(other);
    }
    for (TDgmShape *shape : alike)
        ApplyToSameNamed(*shape);
}
