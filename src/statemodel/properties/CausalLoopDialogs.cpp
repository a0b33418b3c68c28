/*
 * Lets the user edit causal loop states, causal loop links and activity or use case transitions,
 * and maps line heads and styles to relationship radios and back. Each constructor builds its
 * controls, fills them from the command's Old values or the shape, and then calls OpenNames.
 * OKBtnClick runs the other way: controls into the command's New values, New into the shape, then
 * the resulting widths, extents or heads from the shape back into New. The causal loop dialogs let
 * CheckNames cancel or widen a rename; the activity dialog applies its names unchecked. Without a
 * command or a shape of the right class, OKBtnClick changes nothing.
 */
#include "statemodel/properties/CausalLoopDialogs.h"

#include "diagram/properties/PropertyDialogParts.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/records/CodeTables.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"
#include "statemodel/window/TSTDAttrCmd.h"
#include "statemodel/document/TSTDDoc.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kMaxTypedName = 255;
constexpr int kMaxDescription = 225;
constexpr int kMaxTerminationName = 100;
// The two style codes ActivityLineStyle can return. The dotted one is also what tells an Object
// Flow from a Transition when a line is read back, as both use head 25.
constexpr std::int16_t kPlainLine = 1511;
constexpr std::int16_t kDottedLine = 1512;

std::int16_t widthOf(const SRect &r)
{
    return static_cast<std::int16_t>(r.Right - r.Left);
}

// The limit counts chars of the std::string, not letters on screen. The text is taken by value, so
// the caller's string stays whole.
std::string cut(std::string text, std::size_t most)
{
    if (text.size() > most)
        text.resize(most);
    return text;
}

// The edit is created without a parent; it gets one when the layout it is added to becomes part of
// the dialog. The limit counts characters as typed, before FromDisplay converts them.
QLineEdit *namedEdit(const char *name, int maxLength)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    return edit;
}

// CleanName edits its argument in place, hence the local copy between the conversion and the
// return.
std::string cleaned(const QString &text)
{
    std::string name = FromDisplay(text);
    CleanName(name);
    return name;
}

} // namespace

const std::array<const char *, 12> &CausalLinkTypeNames()
{
    // The index is what ties a name to its button: the constructor gives button n the name n, and
    // TypeBtnClick(n) looks up the same entry. The name itself is stored in the link, so rewording
    // an entry leaves existing links with the old text.
    static const std::array<const char *, 12> names{"Simple",
                                                    "Not",
                                                    "Time Delay",
                                                    "Positive Human Intervention",
                                                    "Negative Human Intervention",
                                                    "Open Effect",
                                                    "Flow Control",
                                                    "Same",
                                                    "Opposite",
                                                    "Increasing",
                                                    "Decreasing",
                                                    "Control"};
    return names;
}

// Causal Loop State -----------------------------------------------------------------------------------------

TCausalLoopStateDlg::TCausalLoopStateDlg(QWidget *parent)
    : TSTDNameDialog("CausalLoopStateDlg", QStringLiteral("Causal Loop State"), true, parent)
{
    auto *group = new QGroupBox(QStringLiteral("Type"));
    auto *row = new QHBoxLayout(group);
    row->addWidget(ObjectiveRadio = MakeNamedControl<QRadioButton>("ObjectiveRadio", QStringLiteral("Objective")));
    row->addWidget(SubjectiveRadio = MakeNamedControl<QRadioButton>("SubjectiveRadio", QStringLiteral("Subjective")));
    row->addWidget(UnborderedRadio = MakeNamedControl<QRadioButton>("UnborderedRadio", QStringLiteral("Unbordered")));
    Body()->addWidget(group);
    AddButtons();
    // With no command the dialog still opens, with no kind checked.
    if (fCommand) {
        // A type of another method checks none of them.
        const std::int16_t type = fCommand->Old.StateType;
        ObjectiveRadio->setChecked(type == kObjectiveState);
        SubjectiveRadio->setChecked(type == kSubjectiveState);
        UnborderedRadio->setChecked(type == kUnborderedState);
    }
    OpenNames(ObjectKindFlag(kStateType));
}

// The typed values go into New first, and the state is touched after CheckNames has agreed. With
// no kind checked, New.StateType keeps the value it had, so a type from another method survives
// OK.
void TCausalLoopStateDlg::OKBtnClick()
{
    auto *state = dynamic_cast<TState *>(fShape);
    if (!fCommand || !state)
        return;
    TSTDAttrCmd &c = *fCommand;
    c.New.EntryName = TypedEntryName(true);
    c.New.DisplayName = TypedDisplayName();
    if (ObjectiveRadio->isChecked())
        c.New.StateType = kObjectiveState;
    else if (SubjectiveRadio->isChecked())
        c.New.StateType = kSubjectiveState;
    else if (UnborderedRadio->isChecked())
        c.New.StateType = kUnborderedState;
    // CheckNames takes no arguments, so the typed names must already be in New when it is called.
    // A cancelled rename skips the whole block, the new kind included.
    const int scope = c.CheckNames();
    if (scope != kRenameCancelled) {
        state->SetEntryName(c.New.EntryName);
        state->SetDisplayName(c.New.DisplayName);
        state->fStateType = c.New.StateType;
        c.Changed = true;
        c.SyncDictionaryEntry();
        if (scope == kRenameGlobally)
            c.RenameSameNamedShapes();
    }
    // This runs after a cancelled rename too, so New.Extent matches the state's rectangle on both
    // paths.
    state->CalcExtent();
    c.New.Extent = state->fExtentRect;
}

// Causal Loop Transition ------------------------------------------------------------------------------------

TCausalLoopTransitionDlg::TCausalLoopTransitionDlg(QWidget *parent)
    : TSTDNameDialog("CausalLoopTransitionDlg", QStringLiteral("Causal Loop Transition"), true, parent)
{
    // This is null when the edited shape is not a transition; the fields then stay unfilled and
    // OKBtnClick returns at once.
    fTransition = dynamic_cast<TTransition *>(fShape);
    auto *form = new QFormLayout;
    TerminationName = namedEdit("TerminationName", kMaxTerminationName);
    form->addRow(QStringLiteral("Termination:"), TerminationName);
    Body()->addLayout(form);

    auto *direction = new QGroupBox(QStringLiteral("Direction"));
    auto *directionRow = new QHBoxLayout(direction);
    directionRow->addWidget(LeftRadio = MakeNamedControl<QRadioButton>("LeftRadio", QStringLiteral("<---")));
    directionRow->addWidget(RightRadio = MakeNamedControl<QRadioButton>("RightRadio", QStringLiteral("--->")));
    Body()->addWidget(direction);

    auto *types = new QGroupBox(QStringLiteral("Type"));
    auto *grid = new QGridLayout(types);
    const auto &names = CausalLinkTypeNames();
    // Twelve buttons in three columns fill rows 0 to 3, which is why the label below them sits in
    // row 4. Button n = 7, "Same", lands in row 2, column 1 and is named TypeBtn8.
    for (int n = 0; n < static_cast<int>(names.size()); ++n) {
        auto *button = new QToolButton;
        button->setObjectName(QStringLiteral("TypeBtn%1").arg(n + 1));
        button->setText(QString::fromLatin1(names[static_cast<std::size_t>(n)]));
        button->setToolTip(button->text());
        grid->addWidget(button, n / 3, n % 3);
        TypeButtons[static_cast<std::size_t>(n)] = button;
        // The buttons hold no checked state. A click just rewrites TypeLabel, and n is captured by
        // value because the loop variable is gone by then.
        connect(button, &QToolButton::clicked, this, [this, n] { TypeBtnClick(n); });
    }
    TypeLabel = new QLabel;
    TypeLabel->setObjectName(QStringLiteral("TypeLabel"));
    grid->addWidget(TypeLabel, 4, 0, 1, 3);
    Body()->addWidget(types);

    auto *sequenceRow = new QFormLayout;
    SequenceEdit = new QSpinBox;
    SequenceEdit->setObjectName(QStringLiteral("SequenceEdit"));
    // The upper bound keeps the value within the 8 bits it is narrowed to on OK. Zero doubles as
    // "not yet numbered", so a link left at 0 has its box placed again the next time the dialog
    // opens.
    SequenceEdit->setRange(0, 99);
    sequenceRow->addRow(QStringLiteral("Sequence:"), SequenceEdit);
    Body()->addLayout(sequenceRow);
    AddButtons();

    if (fCommand && fTransition) {
        TSTDAttrCmd &c = *fCommand;
        TTransition &line = *fTransition;
        // A link not yet numbered has its polarity box put above its middle, to stay.
        if (line.fCausalSequence == 0) {
            // The box is 16 by 16 around the middle before it is moved up: a centre of (100, 100)
            // gives 92 to 108 both ways. It is written straight into the line while the dialog
            // opens, not on OK.
            const SPoint centre = line.CenterPointOfLine();
            SetRectLTRB(line.fActionNameRect, static_cast<std::int16_t>(centre.X - 8),
                        static_cast<std::int16_t>(centre.Y - 8), static_cast<std::int16_t>(centre.X + 8),
                        static_cast<std::int16_t>(centre.Y + 8));
            MoveRectZoomed(line.fActionNameRect, 0, -20);
        }
        // Old is given the default as well as New, so the two agree on the type until the user
        // picks another one.
        if (c.Old.ActionName.empty())
            c.Old.ActionName = "Simple";
        c.New.ActionName = c.Old.ActionName;
        // Head 2 at the left end means the link points left. Every other combination shows as
        // pointing right, so a line with no head 2 at either end gets one at the right when OK is
        // accepted.
        std::int16_t left = 1, right = 1;
        line.GetNodeHeads(left, right);
        LeftRadio->setChecked(left == 2);
        RightRadio->setChecked(left != 2);
        TerminationName->setText(ToDisplay(c.Old.TerminationName));
        TypeLabel->setText(ToDisplay(c.Old.ActionName));
        SequenceEdit->setValue(c.Old.CausalSequence);
    }
    OpenNames(ObjectKindFlag(kTransitionType));
    // The prefix is stripped first, so an entry name made of nothing but a namespace prefix also
    // counts as no name. The offer follows OpenNames, which has by then set up the name fields.
    if (fCommand && fTransition && StripNamespacePrefix(fCommand->Old.EntryName).empty()) {
        // A link without a name is offered the one made of its ends; it is taken only on OK.
        std::string automatic;
        fCommand->fStateDoc.MakeLineEntryName(*fTransition, automatic);
        ShowEntryName(automatic);
    }
}

// The label is the dialog's record of the chosen type: OKBtnClick reads its text back. An index
// outside the table is ignored and leaves the previous choice.
void TCausalLoopTransitionDlg::TypeBtnClick(int type)
{
    if (type >= 0 && type < static_cast<int>(CausalLinkTypeNames().size()))
        TypeLabel->setText(QString::fromLatin1(CausalLinkTypeNames()[static_cast<std::size_t>(type)]));
}

// Everything typed is collected into New before CheckNames runs, and a cancelled rename returns
// before the line is touched. An accepted one updates the line, then the view, then the
// dictionary, and last the shapes of the same name if the rename is global.
void TCausalLoopTransitionDlg::OKBtnClick()
{
    if (!fCommand || !fTransition)
        return;
    TSTDAttrCmd &c = *fCommand;
    TTransition &line = *fTransition;
    c.New.EntryName = TypedEntryName(true);
    c.New.DisplayName = TypedDisplayName();
    c.New.ActionName = FromDisplay(TypeLabel->text());
    c.New.TerminationName = cleaned(TerminationName->text());
    // The spin box's range of 0 to 99 makes this narrowing lossless.
    c.New.CausalSequence = static_cast<std::uint8_t>(SequenceEdit->value());
    const bool towardsLeft = LeftRadio->isChecked();
    const int scope = c.CheckNames();
    if (scope == kRenameCancelled)
        return;
    c.MarkRenamed();
    line.fCausalSequence = c.New.CausalSequence;
    line.SetEntryName(c.New.EntryName);
    line.SetDisplayName(c.New.DisplayName);
    line.SetActionName(c.New.ActionName);
    line.SetTerminationName(c.New.TerminationName);
    // The order matters: the new texts are already in the line, the widths passed here are the old
    // ones, and the widths kept in New are measured from the rectangles afterwards.
    line.AdjustExtentForText(c.Old.NameWidth, c.Old.TerminationWidth);
    c.New.NameWidth = widthOf(line.fDisplayNameRect);
    c.New.TerminationWidth = widthOf(line.fTerminationNameRect);
    line.CalcExtent();
    line.CenterName();
    line.DropSmoothPoints();
    // The dialog thinks in left and right ends, while the command keeps heads by node.
    // SetNodeHeads does the assignment, so Head1 and Head2 are read back from the line rather than
    // worked out here.
    line.SetNodeHeads(towardsLeft ? 2 : 1, towardsLeft ? 1 : 2);
    c.New.Head1 = line.fNode1Head;
    c.New.Head2 = line.fNode2Head;
    c.RedrawView();
    c.Changed = true;
    c.SyncDictionaryEntry();
    if (scope == kRenameGlobally)
        c.RenameSameNamedShapes();
}

// Activity and use case transitions ---------------------------------------------------------------------------

ActivityRelationship ActivityHeadToChoice(std::int16_t head, std::int16_t lineStyle)
{
    // Head 25 stands for two relationships, and the line style decides: with 1512 it is an Object
    // Flow, with any other style a Transition. A head not listed shows as Association, which OK
    // then writes back as head 1.
    switch (head) {
    case 23:
        return ActivityRelationship::Generalization;
    case 24:
        return ActivityRelationship::Aggregation;
    case 25:
        return lineStyle == kDottedLine ? ActivityRelationship::ObjectFlow : ActivityRelationship::Transition;
    default:
        return ActivityRelationship::Association;
    }
}

// Transition and Object Flow both give 25, so the head alone cannot bring the choice back;
// ActivityLineStyle has to be stored along with it.
std::int16_t ActivityChoiceToHead(ActivityRelationship choice)
{
    switch (choice) {
    case ActivityRelationship::Generalization:
        return 23;
    case ActivityRelationship::Aggregation:
        return 24;
    case ActivityRelationship::Transition:
    case ActivityRelationship::ObjectFlow:
        return 25;
    default:
        return 1;
    }
}

std::int16_t ActivityLineStyle(ActivityRelationship left, ActivityRelationship right)
{
    std::int16_t style = kPlainLine;
    // The right end is visited last and so overrides the left. Object Flow on the left with
    // Association on the right stays at 1512, but with Transition on the right it ends at 1511.
    // Both ends then have head 25 on a plain line and reopen as Transition.
    for (const ActivityRelationship choice : {left, right}) {
        if (choice == ActivityRelationship::Transition)
            style = kPlainLine;
        else if (choice == ActivityRelationship::ObjectFlow)
            style = kDottedLine;
    }
    return style;
}

namespace {

// The order must follow ActivityRelationship: checkedChoice casts a radio's index to the enum, and
// the constructor uses the enum value as an index.
const char *const kRelationshipCaptions[5] = {"Association", "Generalization", "Transition", "Object Flow",
                                              "Aggregation"};

// Radios exclude each other within their parent, so giving each end its own group box keeps the
// left and right choices independent.
QGroupBox *relationshipGroup(const QString &caption, const char *prefix, std::array<QRadioButton *, 5> &choices)
{
    auto *group = new QGroupBox(caption);
    auto *column = new QVBoxLayout(group);
    for (int n = 0; n < 5; ++n) {
        auto *radio = new QRadioButton(QString::fromLatin1(kRelationshipCaptions[n]));
        radio->setObjectName(QString::fromLatin1(prefix) + QString::number(n + 1));
        column->addWidget(radio);
        choices[static_cast<std::size_t>(n)] = radio;
    }
    return group;
}

// Association is the answer when no radio is checked.
ActivityRelationship checkedChoice(const std::array<QRadioButton *, 5> &choices)
{
    for (std::size_t n = 0; n < choices.size(); ++n)
        if (choices[n]->isChecked())
            return static_cast<ActivityRelationship>(n);
    return ActivityRelationship::Association;
}

} // namespace

TActivityTransitionAttributes::TActivityTransitionAttributes(QWidget *parent)
    : TSTDNameDialog("ActivityTransitionAttributes", QStringLiteral("Transition Properties"), false, parent)
{
    fTransition = dynamic_cast<TTransition *>(fShape);
    auto *form = new QFormLayout;
    DescriptionEdit = namedEdit("DescriptionEdit", kMaxDescription);
    form->addRow(QStringLiteral("Description:"), DescriptionEdit);
    TerminationName = namedEdit("TerminationName", kMaxTerminationName);
    form->addRow(QStringLiteral("Termination:"), TerminationName);
    Body()->addLayout(form);
    auto *groups = new QHBoxLayout;
    groups->addWidget(relationshipGroup(QStringLiteral("Left Relationship"), "LeftChoice", LeftChoices));
    groups->addWidget(relationshipGroup(QStringLiteral("Right Relationship"), "RightChoice", RightChoices));
    Body()->addLayout(groups);
    AddButtons();
    if (fCommand && fTransition) {
        TTransition &line = *fTransition;
        DescriptionEdit->setText(ToDisplay(line.DisplayName()));
        TerminationName->setText(ToDisplay(fCommand->Old.TerminationName));
        // The widths are taken while the line still carries its old texts, because
        // AdjustExtentForText needs them on OK, after the texts have been replaced.
        fNameWidth = widthOf(line.fDisplayNameRect);
        fTerminationWidth = widthOf(line.fTerminationNameRect);
        std::int16_t left = 1, right = 1;
        line.GetNodeHeads(left, right);
        // Both ends are decoded with the line's one style, so on a dotted line each end with head
        // 25 shows as Object Flow.
        LeftChoices[static_cast<std::size_t>(ActivityHeadToChoice(left, line.fStyle))]->setChecked(true);
        RightChoices[static_cast<std::size_t>(ActivityHeadToChoice(right, line.fStyle))]->setChecked(true);
    }
    OpenNames(ObjectKindFlag(kTransitionType));
}

void TActivityTransitionAttributes::OKBtnClick()
{
    if (!fCommand || !fTransition)
        return;
    TSTDAttrCmd &c = *fCommand;
    TTransition &line = *fTransition;
    const ActivityRelationship left = checkedChoice(LeftChoices), right = checkedChoice(RightChoices);
    c.New.EntryName = TypedEntryName(true);
    // The edit limits the typed characters, while this cut limits the converted string, which can
    // be longer. Unlike the termination name, the description does not pass through CleanName.
    c.New.DisplayName = cut(FromDisplay(DescriptionEdit->text()), kMaxTypedName);
    c.New.TerminationName = cleaned(TerminationName->text());
    c.New.LineStyle = ActivityLineStyle(left, right);
    line.SetEntryName(c.New.EntryName);
    line.SetDisplayName(c.New.DisplayName);
    line.SetTerminationName(c.New.TerminationName);
    line.AdjustExtentForText(fNameWidth, fTerminationWidth);
    c.New.NameWidth = widthOf(line.fDisplayNameRect);
    c.New.TerminationWidth = widthOf(line.fTerminationNameRect);
    line.CalcExtent();
    // The heads are set before they are copied into New, and the style is set before the redraw,
    // so the view shows the finished line.
    line.SetNodeHeads(ActivityChoiceToHead(left), ActivityChoiceToHead(right));
    c.New.Head1 = line.fNode1Head;
    c.New.Head2 = line.fNode2Head;
    line.fStyle = c.New.LineStyle;
    c.RedrawView();
    c.Changed = true;
}
