#pragma once

#include "diagram/commands/TAttrCmd.h"
#include "runtime/records/QvTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QDialog;
class TDgmShape;
class TSTDDoc;
class TSTDView;

// What the state and transition dialogs edit, kept once as the dialog opened and once as accepted.
// A flow chart symbol's colour is its border colour; a state's explosion is an activity
// interaction's reference to a diagram of another document.
struct STDShapeValues : ShapeDialogValues {
    std::string ActionName;
    std::string TerminationName;
    bool LeftJustify = false;
    std::int16_t StateType = 0;
    SRect Extent{};
    std::int16_t EntryType = 0;
    // A transition's raw end heads (first end, second end) and line style.
    std::int16_t Head1 = 1;
    std::int16_t Head2 = 1;
    std::int16_t LineStyle = 0;
    // The wrapping widths of a transition's name and termination name.
    std::int16_t NameWidth = 0;
    std::int16_t TerminationWidth = 0;
    std::uint8_t CausalSequence = 0;
    // A flow chart symbol's fill (a palette index).
    std::int16_t Fill = 0;
    // A PERT task's Days, Start Date, End Date and Person.
    std::array<std::string, 4> PertTexts;
    // A PERT chart's schedule (the document's holidays, people and vacations), which its task
    // dialog edits with the task.
    std::string Schedule;
};

// Which dialog Properties opens for a shape of a state model.
enum class STDPropertiesDialog {
    Shared,             // not a state or transition: the diagram editors' shared dialogs
    State,              // "State Properties" of Mealy, Moore, Shlaer/Mellor and the other plain methods
    HarelState,         // "State Properties" with the Harel kinds and concurrency
    GraphState,         // "State Properties" of state transition graphs: icon and entry type
    Transition,         // "Transition Properties"
    GraphTransition,    // "Transition Properties" of state transition graphs
    ActivityTransition, // "Transition Properties" of activity and use case diagrams
    ActivityState,      // "State Properties" of activity diagrams
    FlowChartState,     // "Flow Chart State Properties"
    UseCaseState,       // "State Properties" of use case diagrams
    CausalState,        // "Causal Loop State"
    CausalTransition,   // "Causal Loop Transition"
    BPMTransition,      // "Business Process Model Connection"
    BPMState,           // "Business Process Model Properties"
    PertState,          // "Pert Chart Properties"
    Unbuilt             // a method whose dialogs this version does not have
};

STDPropertiesDialog ChooseSTDPropertiesDialog(std::int16_t shapeType, std::int16_t method);
// The name of the dialogs a method lacks, for the unavailable-command explanation.
const char *UnbuiltSTDPropertiesName(std::int16_t shapeType, std::int16_t method);

// The action controls a method does not use are hidden before the dialog shows.
struct STDActionControls {
    bool LeftJustify = true;
    bool Action = true;
};
STDActionControls STDShownActionControls(STDPropertiesDialog dialog, std::int16_t method);

// Rows of the "Line Style" lists: head 1 is row 0, head 3 row 2, anything else row 1; back, row 1
// is head 2, row 2 head 3, anything else head 1.
int LineHeadToListIndex(std::int16_t head);
std::int16_t ListIndexToLineHead(int row);

// The Properties command of state models (855). States and transitions get the dialog of the
// document's method; every other shape the shared dialogs. A new shape whose dialog is cancelled is
// marked so that its creator takes it out again.
class TSTDAttrCmd : public TAttrCmd {
public:
    TSTDAttrCmd(CommandNumber number, TSTDView &view);

    void Doit() override;
    void Undoit() override;
    void Redoit() override;
    void Commit() override;
    bool UsesOwnDialog() const override;
    // Undo and redo redraw also when nothing changed; WriteOwnValues writes only after a change.
    bool OwnValuesRestorable() const override { return true; }
    void WriteOwnValues(bool redo) override;

    // The dialogs' side --------------------------------------------------------------------------------
    // The duplicate-name warning and the scope question on New's names: 0 cancelled, 1 this shape,
    // 2 every shape of the name. Also 0 when the last-error word is already set.
    int CheckNames();
    // A changed entry name makes the shape's sequence number and its diagram's work mark stale.
    void MarkRenamed();

    TSTDView &fStateView;
    TSTDDoc &fStateDoc;
    STDShapeValues Old;
    STDShapeValues New;

private:
    void restore(const STDShapeValues &values);
    void restoreChildDiagram(const AttrSet &set);
};

// Reads what the dialogs edit from a state or transition.
STDShapeValues ReadSTDShapeValues(const TDgmShape &shape);

// The dialog of `which` for the command's shape; null for Shared and Unbuilt.
std::unique_ptr<QDialog> MakeSTDPropertiesDialog(STDPropertiesDialog which, TSTDAttrCmd &command);

// The properties command made by the state model view and by the sketch of a new shape.
std::unique_ptr<TSTDAttrCmd> MakeSTDPropertiesCommand(TSTDView &view);

// A shape just placed (a state, subdiagram box, path or symbol) or a transition just finished gets
// its properties at once when the view prompts for them (the document's AttrPrompts, inverted
// while Shift is held) and the method has the dialog. A cancelled dialog marks the shape so that
// the sketch takes it out again.
void PromptForNewShapeProperties(TSTDView &view, TDgmShape &shape);
