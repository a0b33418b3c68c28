/*
 * Edits the properties of one shape through a dialog and undoes or redoes the result. Doit finds
 * the shape, openDialog picks the dialog by shape type and notation, and runDialog shows it while
 * CurrentAttrCmd points to this command. Dialogs of classes, relations, connections and structures
 * keep their values in fHost's Old and New, the others in the base command's Before and After.
 * Undoit and Redoit write the host's values through applyValues or pass to the base command.
 * Commit does what waits until the edit is settled.
 */
#include "classmodel/commands/TERDAttrCmd.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "runtime/services/ServiceSlot.h"
#include "classmodel/dialogs/ClassAttributeDialogs.h"
#include "classmodel/dialogs/ClassValues.h"
#include "classmodel/dialogs/ConnectionDialogBase.h"
#include "classmodel/dialogs/ConnectionDialogs.h"
#include "classmodel/dialogs/StructureAttributes.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/presentation/TClassPresentationDlg.h"
#include "classmodel/view/TERDView.h"
#include "diagram/commands/LineAttachment.h"
#include "diagram/properties/TCaptionAttributes.h"
#include "diagram/links/ShapeEntries.h"
#include "diagram/model/DgmRec.h"
#include "runtime/files/BlockIO.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogForm.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"
#include "shapes/classes/TRelation.h"
#include "shapes/common/TUserSymbol.h"
#include "shapes/states/TIsA.h"

#include <QDialog>

#include <memory>

namespace {

constexpr std::int16_t kUML = 26;

ERDDialogRunner &dialogRunner()
{
    static ERDDialogRunner runner;
    return runner;
}

bool hasStructureDialog(std::int16_t method)
{
    std::span<const StructureChoice> choices;
    return StructureChoicesOf(method, choices);
}

// Sets the width by moving the right edge. The sum is made in long and clamped to 16 bits: Left
// 32000 with width 1000 gives 33000, which becomes 32767, where a plain cast would wrap to a
// negative edge.
void setRightEdge(SRect &r, std::int16_t width)
{
    r.Right = static_cast<std::int16_t>(std::clamp<long>(long(r.Left) + width, -32768, 32767));
}

} // namespace

// An empty runner brings back the modal exec in runDialog.
void SetERDDialogRunner(ERDDialogRunner runner)
{
    dialogRunner() = std::move(runner);
}

TERDAttrCmd::TERDAttrCmd(CommandNumber number, TERDView &view)
    : TAttrCmd(number, &view), fERDView(view), fERDDoc(view.ERDDoc())
{
    // The base host answers for method and protection from this document, so it is set before a
    // dialog can open.
    fHost.Doc = &fERDDoc;
}

TERDAttrCmd::~TERDAttrCmd() = default;

// Takes ownership of the dialog; null is accepted and does nothing. The outcome is left in
// Changed, which is raised here but not lowered.
void TERDAttrCmd::runDialog(QDialog *dialog)
{
    if (!dialog)
        return;
    std::unique_ptr<QDialog> owned(dialog);
    SetUpCreatedDialog(dialog);
    // Restored after the dialog closes, so a command run from within another one leaves the outer
    // one current again.
    TAttrCmd *previous = CurrentAttrCmd;
    CurrentAttrCmd = this;
    if (dialogRunner())
        dialogRunner()(*dialog);
    else
        dialog->exec();
    CurrentAttrCmd = previous;
    if (fHost.Changed)
        Changed = true;
}

// Repeats the choices of openDialog without opening anything, so the two switches must change
// together. A UML class, for example, answers yes to Presentation and Properties and no to other
// numbers, while a class model of another notation answers no to Presentation.
bool ERDPropertiesDialogAvailable(const TERDDoc &document, const TDgmShape &shape, CommandNumber number)
{
    const std::int16_t method = document.Method;
    switch (shape.Typ) {
    case kCaptionType:
    case kUserSymbolType:
    case kLineSegmentType:
    case kPageShapeType:
    case kPathType:
    case kConnectionType:
        return true;
    case kIsAType:
        return hasStructureDialog(method);
    case kEntityType:
        if (number == kPresentationCommand)
            return method == kUML || !document.IsClassModel();
        return method != kUML || number == kPropertiesCommand;
    case kRelationType:
        return true;
    default:
        return false;
    }
}

// False means that this shape, notation or command number has no dialog here; Doit then does not
// take an unchanged new shape for a cancelled one.
bool TERDAttrCmd::openDialog(TDgmShape &shape)
{
    const std::int16_t method = fERDDoc.Method;
    switch (shape.Typ) {
    case kCaptionType: {
        // Made while this command is current, as the dialog takes its command when it is built.
        TAttrCmd *previous = CurrentAttrCmd;
        CurrentAttrCmd = this;
        auto *dialog = new TCaptionAttributes;
        CurrentAttrCmd = previous;
        runDialog(dialog);
        return true;
    }
    case kUserSymbolType:
        EditIcon(true);
        if (auto *symbol = dynamic_cast<TUserSymbol *>(&shape))
            symbol->SetExtent();
        return true;
    case kLineSegmentType:
        ShowShapeProperties();
        return true;
    case kEntityType:
        if (fCommandNumber == kPresentationCommand) {
            // Class models of the older notations have no presentation choices.
            if (method != kUML && fERDDoc.IsClassModel())
                return false;
            if (auto *entity = dynamic_cast<TEntity *>(&shape)) {
                TClassPresentationDlg *dialog = nullptr;
                CreateDialogForm(dialog, fHost, *entity);
                runDialog(dialog);
                return true;
            }
            return false;
        }
        if (method == kUML && fCommandNumber != kPropertiesCommand)
            return false;
        runDialog(MakeClassDialog(fHost, shape, CurrentLanguage));
        return true;
    case kRelationType:
        runDialog(MakeClassDialog(fHost, shape, CurrentLanguage));
        return true;
    case kPageShapeType:
        ShowSubdiagramProperties();
        return true;
    case kConnectionType:
        if (auto *connection = dynamic_cast<TConnection *>(&shape)) {
            runDialog(MakeConnectionDialog(fHost, *connection, CurrentLanguage));
            return true;
        }
        return false;
    case kIsAType:
        if (!hasStructureDialog(method))
            return false;
        // Taken from the shape before the dialog can change it, because applyStructure compares
        // Old with New to decide whether the colour changes too.
        fHost.Old.RelationshipType = fHost.StructureType();
        runDialog(MakeStructureDialog(fHost));
        return true;
    case kPathType:
        ShowPathProperties();
        return true;
    default:
        return false;
    }
}

void TERDAttrCmd::Doit()
{
    // Names and role texts are placed by the document's settings (names cling).
    CurrentShapeDocumentScope shapesAsk(&fERDDoc.ShapeApi());
    LastError = 0;
    Changed = false;
    // SyncDictionaryEntry may set this while the dialog is open, which keeps followRename at the
    // end from repeating the work.
    RenameFollowed = false;
    fHost.Changed = false;
    if (!fShape)
        fShape = fERDDoc.SelectedShape;
    if (!fShape) {
        fCanUndo = false;
        return;
    }
    PresetNamespace();
    const bool shown = openDialog(*fShape);
    // A new shape whose dialog ended without a change counts as cancelled. If no dialog was shown
    // it stays, since the user was not asked.
    if (shown && fShape->fFirstTime && !Changed)
        fShape->fCancelNewShape = true;
    if (fShape->fCancelNewShape && fShape->Typ == kCaptionType)
        dropCancelledCaption();
    RedrawView();
    // Cleared once shown, because applyValues skips connections while an error is pending and a
    // leftover would block their undo.
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
    }
    fERDDoc.UpdateSelectionState();
    // Both tests matter: dropCancelledCaption leaves fShape null. The selection state above is
    // refreshed after a cancelled dialog too.
    if (!Changed || !fShape)
        return;
    fERDDoc.BumpChangeCount();
    fERDView.ShowCurrentDiagramInContents();
    // Classes, relations, connections and structures keep their names in the dialogs' values;
    // the framework's dialogs in the command's own.
    const bool ownValues = fShape->Typ == kEntityType || fShape->Typ == kRelationType || fShape->Typ == kConnectionType
                           || fShape->Typ == kIsAType;
    if (ownValues)
        followRename(fHost.New.EntryName, fHost.Old.EntryName);
    else
        followRename(After.EntryName, Before.EntryName);
}

// Does nothing if the object had no name, kept its name, or was already followed by the dictionary
// synchronisation. The flag is set before the work, so one Doit moves the references once.
void TERDAttrCmd::followRename(const std::string &newName, const std::string &oldName)
{
    if (RenameFollowed || !fShape || oldName.empty() || newName == oldName)
        return;
    RenameFollowed = true;
    const DgmRec *diagram = fERDDoc.UsedDiagram(fShape->fMyLevel);
    const std::string title = diagram ? diagram->DiagramTitle : std::string();
    ShowAffectedRqtReferences(fERDDoc, 2, title, newName, oldName);
    RenamePathReferences(fERDDoc, 2, title, newName, oldName);
}

// The Caption tool puts a new caption into the diagram before asking for its text, and no placing
// command is there to take it out again: left behind, it would be invisible yet saved with the file.
void TERDAttrCmd::dropCancelledCaption()
{
    // The selection is cleared first so that nothing there still points to the caption.
    // RemoveShape hands over ownership and the caption is deleted when this method ends, hence the
    // null fShape. With Changed false, Doit stops before it counts a change.
    fERDView.DeselectAll();
    if (fERDDoc.SelectedShape == fShape)
        fERDDoc.SelectedShape = nullptr;
    fERDDoc.SingleSelected = false;
    std::unique_ptr<TDgmShape> removed = fERDDoc.RemoveShape(fShape);
    fShape = nullptr;
    fCanUndo = false;
    Changed = false;
}

// Writes one value set, Old for undo or New for redo. CalcExtent comes last so that it sees the
// texts, widths and arrows just written.
void TERDAttrCmd::applyConnection(TConnection &c, const ERDAttrValues &v)
{
    const std::int16_t method = fERDDoc.Method;
    c.SetEntryName(v.EntryName);
    c.SetDisplayName(v.DisplayName);
    c.SetTerminationName(v.TerminationName);
    c.fNode1Head = v.Node1Head;
    c.fNode2Head = v.Node2Head;
    if (method != kUML) {
        c.SetSecondCardinality(v.Cardinality2);
        // The parameters are the widths of display name, second cardinality and termination name,
        // as detachUncopiedEnds also passes them. TextWidths keeps the termination name at 1 and
        // the cardinality at 2, hence the order 0, 2, 1.
        c.AdjustExtentForText(v.TextWidths[0], v.TextWidths[2], v.TextWidths[1]);
    }
    c.fStyle = v.LineStyle;
    c.CalcArrows(c.fSmoothing);
    if (method == 5 || method == 12 || method == kUML) {
        c.fNode1ExportControl = v.Node1ExportControl;
        c.fNode2ExportControl = v.Node2ExportControl;
        c.fNode1Property = v.Node1Property;
        c.fNode2Property = v.Node2Property;
    }
    if (method == kUML) {
        AssignStrBlock(c.fRole1Name, v.RoleName[0]);
        AssignStrBlock(c.fRole2Name, v.RoleName[1]);
        AssignStrBlock(c.fRole1Cardinality, v.RoleCardinality[0]);
        AssignStrBlock(c.fRole2Cardinality, v.RoleCardinality[1]);
        AssignStrBlock(c.fRole1Constraint, v.RoleConstraint[0]);
        AssignStrBlock(c.fRole2Constraint, v.RoleConstraint[1]);
        AssignStrBlock(c.fRole1Qualifier, v.RoleQualifier[0]);
        AssignStrBlock(c.fRole2Qualifier, v.RoleQualifier[1]);
        c.SetStereoType(v.Stereotype);
        // RoleWidths holds the role names at 0 and 1, the qualifiers at 2 and 3 and the stereotype
        // at 4. The widths are set before PlaceRoleTexts places the texts.
        setRightEdge(c.fRole1NameRect, v.RoleWidths[0]);
        setRightEdge(c.fRole2NameRect, v.RoleWidths[1]);
        setRightEdge(c.fRole1QualifierRect, v.RoleWidths[2]);
        setRightEdge(c.fRole2QualifierRect, v.RoleWidths[3]);
        setRightEdge(c.fStereoTypeRect, v.RoleWidths[4]);
        fERDDoc.PlaceRoleTexts(c);
    }
    c.CalcExtent();
}

// Ignores a shape that is not a TIsA. The colour changes only if the edit changed the type: redo
// takes the default colours after the new type is set, and undo returns to the colour that
// WriteStructure saved in fOldColor.
void TERDAttrCmd::applyStructure(TDgmShape &shape, const ERDAttrValues &values, bool redo)
{
    auto *structure = dynamic_cast<TIsA *>(&shape);
    if (!structure)
        return;
    structure->SetEntryName(values.EntryName);
    structure->fRelationshipType = values.RelationshipType;
    structure->CalcExtent();
    if (fHost.Old.RelationshipType != fHost.New.RelationshipType) {
        if (redo)
            fERDDoc.SetDefaultColors(*structure);
        else
            structure->fColor = structure->fOldColor;
    }
}

// Presentation writes its own values and stops; the rest belongs to the other class edits. Both
// paths mark the shape for rebuilding before calculating its extent.
void TERDAttrCmd::applyClass(TEntity &entity, const ERDAttrValues &values)
{
    if (fCommandNumber == kPresentationCommand) {
        WritePresentationValues(entity, values);
        MarkShapeForRebuild(&fERDDoc, entity);
        entity.CalcExtent();
        return;
    }
    WriteClassValues(entity, values);
    entity.fClassPresentation = values.ClassPresentation;
    if (entity.fExplosionType != values.ExplosionKind || entity.fChildDgm != values.ExplosionTarget)
        SetNodeExplosion(*this, values.ExplosionKind, values.ExplosionTarget);
    if (values.Interfaces && entity.fMethod == kUML)
        entity.SetInterfaceRec(*values.Interfaces);
    MarkShapeForRebuild(&fERDDoc, entity);
    entity.CalcExtent();
    // Both sides are tested because undo and redo share this code: a change from or to a
    // parameterized class reattaches the lines in either direction, one between two other types
    // does not.
    if (fHost.Old.ClassType == kParameterizedClass || fHost.New.ClassType == kParameterizedClass)
        ReattachLinesOfNode(entity, false, true);
}

// True means that the type keeps its values in fHost, even if nothing was written. False sends the
// caller to the base command, which handles the remaining types.
bool TERDAttrCmd::applyValues(bool redo)
{
    const ERDAttrValues &values = redo ? fHost.New : fHost.Old;
    switch (fShape->Typ) {
    case kEntityType:
        if (auto *entity = dynamic_cast<TEntity *>(fShape))
            applyClass(*entity, values);
        return true;
    case kRelationType:
        if (auto *relation = dynamic_cast<TRelation *>(fShape))
            WriteRelationValues(*relation, values, fERDDoc.Rec.ConfineRelations);
        return true;
    case kConnectionType:
        // With an error pending the connection stays as it is, yet the case answers true, so the
        // base command does not step in.
        if (LastError == 0)
            if (auto *connection = dynamic_cast<TConnection *>(fShape))
                applyConnection(*connection, values);
        return true;
    case kIsAType:
        applyStructure(*fShape, values, redo);
        return true;
    default:
        return false;
    }
}

// The base command's undo returns early, so the selection update and redraw at the end serve the
// types applyValues handles. Redoit has the same shape and should stay in step.
void TERDAttrCmd::Undoit()
{
    if (!Changed || !fShape)
        return;
    // Names and role texts are placed by the document's settings (names cling).
    CurrentShapeDocumentScope shapesAsk(&fERDDoc.ShapeApi());
    if (!applyValues(false)) {
        TAttrCmd::Undoit();
        return;
    }
    fERDDoc.UpdateSelectionState();
    RedrawView();
}

void TERDAttrCmd::Redoit()
{
    if (!Changed || !fShape)
        return;
    // Names and role texts are placed by the document's settings (names cling).
    CurrentShapeDocumentScope shapesAsk(&fERDDoc.ShapeApi());
    if (!applyValues(true)) {
        TAttrCmd::Redoit();
        return;
    }
    fERDDoc.UpdateSelectionState();
    RedrawView();
}

void TERDAttrCmd::Commit()
{
    // The next connection drawn starts like the last one edited.
    if (fShape && fShape->Typ == kConnectionType)
        if (const auto *line = dynamic_cast<const TLine *>(fShape))
            RememberLineStyle(*line);
    // The line ends listed by the dialog leave the class only now, so Undoit and Redoit have no
    // detached ends to handle.
    if (fShape && fShape->Typ == kEntityType && fShape->fMethod == kUML && fCommandNumber == kPropertiesCommand) {
        for (std::int16_t i = 0; i < Detach.Count(); ++i) {
            const DetachItem &item = Detach.At(i);
            // The list holds IDs, not pointers, so an entry whose ID no longer gives a line is
            // skipped.
            auto *line = dynamic_cast<TLine *>(fERDDoc.ShapeByID(item.LineID));
            if (!line)
                continue;
            TDgmShape *node = nullptr;
            SPoint point = item.EndPoint;
            DetachLineEnd(*this, *line, node, item.AtStart, point);
        }
        Detach.Clear();
    }
    TAttrCmd::Commit();
}

// Host ---------------------------------------------------------------------------------------------

bool TERDAttrCmd::Host::ChooseStereotype(std::string &stereotype)
{
    const std::string before = New.Stereotype;
    // The framework's chooser works on the command's After set, so the dialog's text is lent to it
    // and New's stereotype put back afterwards. An unchanged choice answers false and leaves the
    // caller's string alone.
    fCommand.After.Stereotype = stereotype;
    const std::string chosen = fCommand.TAttrCmd::ChooseStereotype();
    fCommand.After.Stereotype = New.Stereotype;
    if (chosen == stereotype)
        return false;
    stereotype = chosen;
    (void)before;
    return true;
}

void TERDAttrCmd::Host::PlaceRoleTexts(TConnection &connection)
{
    fCommand.fERDDoc.PlaceRoleTexts(connection);
}

void TERDAttrCmd::Host::SyncDictionaryEntry()
{
    // The framework's synchronisation takes the references along when the name changed.
    if (!Old.EntryName.empty() && New.EntryName != Old.EntryName)
        fCommand.RenameFollowed = true;
    fCommand.ForceEntrySync = TypeChanged;
    // Must precede the base call, which reads the names from Before and After, not from the host.
    shareNames();
    fCommand.TAttrCmd::SyncDictionaryEntry();
}

std::int16_t TERDAttrCmd::Host::AskRenameScope(bool newNameUsed, bool oldNameUsed)
{
    shareNames();
    return static_cast<std::int16_t>(fCommand.TAttrCmd::AskRenameScope(newNameUsed, oldNameUsed));
}

// The framework's name protocol reads the names and stereotypes from the command's own sets.
void TERDAttrCmd::Host::shareNames()
{
    const auto take = [](AttrSet &set, const ERDAttrValues &values) {
        set.Stereotype = values.Stereotype;
        set.EntryName = values.EntryName;
        set.DisplayName = values.DisplayName;
    };
    take(fCommand.Before, Old);
    take(fCommand.After, New);
}

void TERDAttrCmd::Host::RenameSameNamedShapes()
{
    fCommand.TAttrCmd::RenameSameNamedShapes();
}

void TERDAttrCmd::Host::Redraw()
{
    fCommand.RedrawView();
}

std::int16_t TERDAttrCmd::Host::NextStructureNumber()
{
    return fCommand.fERDDoc.NextStructureNumber();
}

// Records the choice in New for redo, then writes it to the shape. False means the command's shape
// is not a structure; New is set even then.
bool TERDAttrCmd::Host::WriteStructure(const std::string &name, std::int16_t type, bool typeChanged)
{
    New.EntryName = name;
    New.RelationshipType = type;
    auto *structure = dynamic_cast<TIsA *>(fCommand.fShape);
    if (!structure)
        return false;
    structure->fRelationshipType = type;
    structure->SetEntryName(name);
    if (typeChanged) {
        // Saved before the default colours replace it, so that undo can give it back.
        structure->fOldColor = structure->fColor;
        fCommand.fERDDoc.SetDefaultColors(*structure);
    }
    structure->CalcExtent();
    if (typeChanged)
        ReattachAllNodeLines(fCommand, false);
    return true;
}

std::int16_t TERDAttrCmd::Host::StructureType() const
{
    const auto *structure = dynamic_cast<const TIsA *>(fCommand.fShape);
    return structure ? structure->fRelationshipType : Old.RelationshipType;
}

std::string TERDAttrCmd::Host::StructureName() const
{
    return fCommand.fShape ? fCommand.fShape->EntryName() : std::string();
}

void TERDAttrCmd::Host::ReattachLines(TDgmShape &node)
{
    fCommand.ReattachLinesOfNode(node, false, true);
}

// Another node than the command's shape is ignored, since SetNodeExplosion is given no node, just
// the command.
void TERDAttrCmd::Host::SetExplosion(TDgmShape &node, std::int16_t kind, std::int16_t target)
{
    if (&node == fCommand.fShape)
        SetNodeExplosion(fCommand, kind, target);
}

// Raises a flag on the view instead of opening a second dialog from within this one.
void TERDAttrCmd::Host::RequestDetails()
{
    fCommand.fERDView.fOpenDetailsPending = true;
}

void TERDAttrCmd::Host::RequestPresentation()
{
    fCommand.fERDView.fOpenPresentationPending = true;
}

void TERDAttrCmd::Host::RefreshClassMembers()
{
    fCommand.fERDView.UpdateClassMembers();
}
