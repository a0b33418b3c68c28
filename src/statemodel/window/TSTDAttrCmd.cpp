/*
 * Edits the properties of states and transitions by way of two value sets, Old and New. Doit
 * chooses the dialog from shape type and method, reads the shape into both sets and runs the
 * dialog. WriteOwnValues later writes Old or New through restore, so undo and redo share one path.
 * Other shapes have no dialog of their own here; only a subdiagram box gets extra care, its child
 * link being put back after the base class's undo or redo. PromptForNewShapeProperties runs the
 * same command at once on a new shape.
 */
#include "statemodel/window/TSTDAttrCmd.h"

#include "app/services/NotAvailable.h"
#include "diagram/model/DgmRec.h"
#include "diagram/model/DiagramViewLink.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/messages/MsgB.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"
#include "shapes/storage/XmlLists.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/dialogs/STDWindowDialogs.h"
#include "statemodel/window/TSTDView.h"

#include <QDialog>

namespace {

// The explosion into a diagram of this document.
constexpr std::int16_t kChildExplosionKind = 6;

std::int16_t widthOf(const SRect &r)
{
    return static_cast<std::int16_t>(r.Right - r.Left);
}

} // namespace

// The shape type decides first, then the method, and a method without a case of its own falls to
// the plain dialog. The two lists differ: kHarelMethod gives HarelState for a state but the plain
// Transition for a transition.
STDPropertiesDialog ChooseSTDPropertiesDialog(std::int16_t shapeType, std::int16_t method)
{
    if (shapeType == kStateType) {
        switch (method) {
        case kHarelMethod:
        case kHarelDictionaryMethod:
            return STDPropertiesDialog::HarelState;
        case kStateTransitionGraphMethod:
            return STDPropertiesDialog::GraphState;
        case kCausalLoopMethod:
            return STDPropertiesDialog::CausalState;
        case kUseCaseMethod:
            return STDPropertiesDialog::UseCaseState;
        case kActivityMethod:
            return STDPropertiesDialog::ActivityState;
        case kFlowChartMethod:
            return STDPropertiesDialog::FlowChartState;
        case kBusinessProcessMethod:
            return STDPropertiesDialog::BPMState;
        case kPertChartMethod:
            return STDPropertiesDialog::PertState;
        default:
            return STDPropertiesDialog::State;
        }
    }
    if (shapeType == kTransitionType) {
        switch (method) {
        case kStateTransitionGraphMethod:
            return STDPropertiesDialog::GraphTransition;
        case kActivityMethod:
        case kUseCaseMethod:
            return STDPropertiesDialog::ActivityTransition;
        case kCausalLoopMethod:
            return STDPropertiesDialog::CausalTransition;
        case kBusinessProcessMethod:
            return STDPropertiesDialog::BPMTransition;
        default:
            return STDPropertiesDialog::Transition;
        }
    }
    return STDPropertiesDialog::Shared;
}

const char *UnbuiltSTDPropertiesName(std::int16_t /*shapeType*/, std::int16_t method)
{
    if (method == kPertChartMethod)
        return "The properties of PERT chart tasks";
    switch (method) {
    default:
        return "These properties";
    }
}

// The first flag is LeftJustify, the second Action. The dictionary variants give {true, false}:
// the justification stays while the action control is hidden. So State shows both for
// kMooreMethod, only the first for kMooreDictionaryMethod and neither for kMealyMethod, whose
// actions sit on the transitions.
STDActionControls STDShownActionControls(STDPropertiesDialog dialog, std::int16_t method)
{
    switch (dialog) {
    case STDPropertiesDialog::State:
        if (method == kMooreMethod)
            return {true, true};
        if (method == kMooreDictionaryMethod || method == kShlaerMellorStateMethod)
            return {true, false};
        return {false, false};
    case STDPropertiesDialog::HarelState:
        return {true, method != kHarelDictionaryMethod};
    case STDPropertiesDialog::Transition:
        if (method == kMealyMethod || method == kHarelMethod)
            return {true, true};
        if (method == kMealyDictionaryMethod || method == kHarelDictionaryMethod)
            return {true, false};
        return {false, false};
    default:
        return {false, false};
    }
}

// Heads 1, 2 and 3 survive the way through the list and back. Any other value, such as 7, shows as
// row 1 and would be read back as 2.
int LineHeadToListIndex(std::int16_t head)
{
    if (head == 1)
        return 0;
    if (head == 3)
        return 2;
    return 1;
}

// A Qt list without a selection reports row -1, which gives head 1 here.
std::int16_t ListIndexToLineHead(int row)
{
    if (row == 1)
        return 2;
    if (row == 2)
        return 3;
    return 1;
}

// Fills the values common to all shapes first, then those of the actual class; the fields of the
// other class keep their defaults. Schedule stays empty because it belongs to the document, so
// Doit adds it.
STDShapeValues ReadSTDShapeValues(const TDgmShape &shape)
{
    STDShapeValues v;
    ReadShapeDialogValues(shape, v);
    v.Extent = shape.fExtentRect;
    v.Fill = shape.fFill;
    if (const auto *state = dynamic_cast<const TState *>(&shape)) {
        v.ActionName = state->ActionName();
        v.LeftJustify = state->fLeftJustifyActions;
        v.StateType = state->fStateType;
        v.EntryType = state->fEntryType;
        // The array counts from 0 but the sections from 1: PertTexts[0] is section 1. restore uses
        // the same shift.
        for (int n = 0; n < 4; ++n)
            v.PertTexts[static_cast<std::size_t>(n)] = state->SectionName(n + 1);
    } else if (const auto *transition = dynamic_cast<const TTransition *>(&shape)) {
        v.ActionName = transition->ActionName();
        v.LeftJustify = transition->fLeftJustifyActions;
        v.TerminationName = transition->TerminationName();
        v.Head1 = transition->fNode1Head;
        v.Head2 = transition->fNode2Head;
        v.LineStyle = transition->fStyle;
        // The present width of each text rectangle serves as its wrapping width, which restore
        // hands to AdjustExtentForText.
        v.NameWidth = widthOf(transition->fTransitionRect);
        v.TerminationWidth = widthOf(transition->fTerminationNameRect);
        v.CausalSequence = transition->fCausalSequence;
    }
    return v;
}

TSTDAttrCmd::TSTDAttrCmd(CommandNumber number, TSTDView &view)
    : TAttrCmd(number, &view), fStateView(view), fStateDoc(view.StateDoc())
{}

std::unique_ptr<TSTDAttrCmd> MakeSTDPropertiesCommand(TSTDView &view)
{
    return std::make_unique<TSTDAttrCmd>(kPropertiesCommand, view);
}

void TSTDAttrCmd::Doit()
{
    // Stays in force until Doit returns, so reading the shape, the dialog and FinishDoit all run
    // inside it.
    CurrentShapeDocumentScope shapesAsk(&fStateDoc.ShapeApi());
    if (!StartOwnDialog())
        return;
    const STDPropertiesDialog which = ChooseSTDPropertiesDialog(fShape->Typ, fStateDoc.Method);
    if (which == STDPropertiesDialog::Unbuilt) {
        fCanUndo = false;
        ReportNotAvailable(UnbuiltSTDPropertiesName(fShape->Typ, fStateDoc.Method), FeatureCount::Several);
        return;
    }
    PresetNamespace();
    // Both sets start equal, so a later difference between Old and New, as tested by MarkRenamed
    // and restore, comes from the dialog's edits.
    Old = New = ReadSTDShapeValues(*fShape);
    Old.Schedule = New.Schedule = fStateDoc.SimulationData;
    StartSets(Old.EntryName, Old.DisplayName, true);
    RunOwnDialog([this, which] { return MakeSTDPropertiesDialog(which, *this); }, RunSTDDialog);
    if (!FinishDoit())
        fCanUndo = false;
}

// The names are copied into After because CheckNameAndScope takes no arguments and the base class
// knows nothing of New.
int TSTDAttrCmd::CheckNames()
{
    if (LastError != 0)
        return kRenameCancelled;
    After.EntryName = New.EntryName;
    After.DisplayName = New.DisplayName;
    return CheckNameAndScope();
}

// Only the entry name counts; a new display name alone leaves both marks as they are.
void TSTDAttrCmd::MarkRenamed()
{
    if (!fShape || New.EntryName == Old.EntryName)
        return;
    fShape->fSequenceNumber = -1;
    if (DgmRec *record = fStateDoc.UsedDiagram(fShape->fMyLevel))
        record->WorkMark = -1;
}

// Writes a whole value set into the shape, Old for undo and New for redo. Tests that ask what the
// edit changed compare Old with New instead of looking at v, so they come out the same in both
// directions.
void TSTDAttrCmd::restore(const STDShapeValues &v)
{
    TDgmShape &shape = *fShape;
    if (auto *state = dynamic_cast<TState *>(&shape)) {
        // Going from one state type to another must reattach the lines on undo just as on redo,
        // hence no use of v here.
        const bool relink = Old.StateType != New.StateType || Old.LargeIcon != New.LargeIcon;
        state->SetEntryName(v.EntryName);
        state->SetDisplayName(v.DisplayName);
        state->SetActionName(v.ActionName);
        state->fLeftJustifyActions = v.LeftJustify;
        state->fStateType = v.StateType;
        state->fExtentRect = v.Extent;
        const std::int16_t method = fStateDoc.Method;
        if (method == kStateTransitionGraphMethod || method == kActivityMethod || method == kUseCaseMethod
            || method == kFlowChartMethod) {
            state->fIconNum = v.IconNumber;
            state->fEntryType = v.EntryType;
        }
        if (method == kPertChartMethod && v.StateType == kPertTask) {
            // The sections have to exist before their texts can be set.
            state->CreateConcurrencySections();
            for (int n = 0; n < 4; ++n)
                SetConcurrencySection(state->fConcurrency, n + 1, v.PertTexts[static_cast<std::size_t>(n)],
                                      state->SectionPosition(n + 1));
            state->fFill = v.Fill;
        }
        // The schedule is the document's, so it goes back for every state of a PERT chart, not
        // just for tasks.
        if (method == kPertChartMethod)
            fStateDoc.SimulationData = v.Schedule;
        if (method == kFlowChartMethod || method == kBusinessProcessMethod) {
            state->fColor = v.Color;
            state->fFill = v.Fill;
        }
        state->SetFileName(v.FileName);
        state->SetKey(v.Key);
        state->SetFileType(v.FileType);
        // A link to a child diagram has two ends, so it goes through SetNodeExplosion if either
        // side of the edit has it. With 6 before and 0 after, undo and redo both take this branch;
        // the bare field is enough only when neither is 6.
        if (Old.ExplosionType == kChildExplosionKind || New.ExplosionType == kChildExplosionKind)
            SetNodeExplosion(*this, v.ExplosionType, v.ChildDiagram);
        else
            state->fExplosionType = v.ExplosionType;
        state->fIsLargeIcon = v.LargeIcon;
        // The centre follows from the extent written above and must be current before the lines
        // are reattached.
        state->CalcCenter();
        if (relink)
            ReattachLinesOfNode(*state, false, true);
    } else if (auto *transition = dynamic_cast<TTransition *>(&shape)) {
        transition->SetEntryName(v.EntryName);
        transition->SetDisplayName(v.DisplayName);
        transition->SetActionName(v.ActionName);
        transition->SetTerminationName(v.TerminationName);
        transition->fLeftJustifyActions = v.LeftJustify;
        // Comes after the names, since it fits the extent to their text. CalcExtent and CalcArrows
        // follow once the heads and the style are set.
        transition->AdjustExtentForText(v.NameWidth, v.TerminationWidth);
        transition->fNode1Head = v.Head1;
        transition->fNode2Head = v.Head2;
        transition->fStyle = v.LineStyle;
        transition->fCausalSequence = v.CausalSequence;
        transition->CalcExtent();
        transition->CalcArrows(fStateDoc.Smoothing);
    }
    shape.fSequenceNumber = -1;
    if (DgmRec *record = fStateDoc.UsedDiagram(shape.fMyLevel))
        record->WorkMark = -1;
}

void TSTDAttrCmd::restoreChildDiagram(const AttrSet &set)
{
    // A subdiagram box's link to its child diagram, and the number the child shows, follow the
    // box back and forth.
    if (!Changed || !fShape || fShape->Typ != kPageShapeType)
        return;
    // Undo and redo run outside Doit, whose own scope has ended by then.
    CurrentShapeDocumentScope shapesAsk(&fStateDoc.ShapeApi());
    // The child recorded in the set may have gone since. If it is 4 and diagram 4 is no longer in
    // use, child becomes 0 and the box is left with no explosion.
    const std::int16_t child = set.ChildDiagram > 0 && fStateDoc.UsedDiagram(set.ChildDiagram) ? set.ChildDiagram : 0;
    SetNodeExplosion(*this, child != 0 ? kChildExplosionKind : 0, child);
    if (child != 0)
        fStateDoc.GetDiagramNumberText(child, set.Number);
}

// Makes the same choice as Doit, so the two agree on which shapes have their own dialog. fShape
// must be set.
bool TSTDAttrCmd::UsesOwnDialog() const
{
    return ChooseSTDPropertiesDialog(fShape->Typ, fStateDoc.Method) != STDPropertiesDialog::Shared;
}

void TSTDAttrCmd::WriteOwnValues(bool redo)
{
    if (Changed)
        restore(redo ? New : Old);
}

// A subdiagram box has the shared dialog; its child diagram follows it.
void TSTDAttrCmd::Undoit()
{
    TAttrCmd::Undoit();
    restoreChildDiagram(Before);
}

void TSTDAttrCmd::Redoit()
{
    TAttrCmd::Redoit();
    restoreChildDiagram(After);
}

void TSTDAttrCmd::Commit()
{
    // The next transition drawn looks like the last one edited.
    if (Changed && fShape && fShape->Typ == kTransitionType)
        if (const auto *line = dynamic_cast<const TTransition *>(fShape))
            RememberLineStyle(*line);
    // The base class commits last, after the line style has been read through fShape.
    TAttrCmd::Commit();
}

void PromptForNewShapeProperties(TSTDView &view, TDgmShape &shape)
{
    const STDPropertiesDialog which = ChooseSTDPropertiesDialog(shape.Typ, view.StateDoc().Method);
    if (which == STDPropertiesDialog::Unbuilt || !view.PromptForAttributes())
        return;
    if (view.StateDoc().fPromptedNewShape == shape.fIdentifier)
        return;
    // Noted before the dialog runs, so a second call for the same shape, even one made while the
    // dialog is open, returns above.
    view.StateDoc().fPromptedNewShape = shape.fIdentifier;
    // The command is local and never posted: it gets its shape directly, runs and is committed
    // here, so it leaves no undo step of its own.
    TSTDAttrCmd command(kPropertiesCommand, view);
    command.fShape = &shape;
    command.Doit();
    command.Commit();
}
