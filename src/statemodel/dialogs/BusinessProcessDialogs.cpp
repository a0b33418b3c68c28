/*
 * Edits a business process connection: its names and the relationship at each end. A relationship
 * is not stored as such; it is worked out from an end's head number and the line's style when the
 * dialog opens, and turned back into two heads and one shared style on OK. OKBtnClick changes the
 * line itself and records the resulting values in the command's New part as it goes.
 */
#include "statemodel/dialogs/BusinessProcessDialogs.h"

#include "diagram/dialogs/PropertyDialogParts.h"
#include "runtime/CodeTables.h"
#include "runtime/NameList.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/states/TTransition.h"
#include "statemodel/dialogs/TSTDAttrCmd.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr std::int16_t kPlainLine = 1511;
constexpr std::int16_t kDottedLine = 1512;
constexpr std::int16_t kDoubleLine = 1513;
constexpr int kMaxTypedName = 255;

// The index is the value of BPMRelationship, so this order, the enum and the button arrays must
// stay in step.
const char *const kCaptions[8] = {"Association",   "Sequence",         "Data Association", "Message Flow",
                                  "Sequence Flow", "Conditional Flow", "Default Flow",     "Conversation Link"};

// Radio buttons exclude each other within one parent, so a group box per end lets the two ends be
// chosen independently. The object names count from 1: LeftChoice1 is index 0.
QGroupBox *relationshipGroup(const QString &caption, const char *prefix, std::array<QRadioButton *, 8> &choices)
{
    auto *group = new QGroupBox(caption);
    auto *column = new QVBoxLayout(group);
    for (int n = 0; n < 8; ++n) {
        auto *radio = new QRadioButton(QString::fromLatin1(kCaptions[n]));
        radio->setObjectName(QString::fromLatin1(prefix) + QString::number(n + 1));
        column->addWidget(radio);
        choices[static_cast<std::size_t>(n)] = radio;
    }
    return group;
}

BPMRelationship checkedChoice(const std::array<QRadioButton *, 8> &choices)
{
    for (std::size_t n = 0; n < choices.size(); ++n)
        if (choices[n]->isChecked())
            return static_cast<BPMRelationship>(n);
    return BPMRelationship::None;
}

void showChoice(std::array<QRadioButton *, 8> &choices, BPMRelationship choice)
{
    // None is 8, one past the last button, so it must not be used as an index; no button is then
    // checked.
    if (choice != BPMRelationship::None)
        choices[static_cast<std::size_t>(choice)]->setChecked(true);
}

std::int16_t widthOf(const SRect &r)
{
    return static_cast<std::int16_t>(r.Right - r.Left);
}

std::string cleaned(const QString &text)
{
    std::string name = FromDisplay(text);
    CleanName(name);
    return name;
}

} // namespace

// The same head stands for different relationships depending on the style: head 1 is Association
// on a dotted line, ConversationLink on a double one and Sequence on other styles.
BPMRelationship BPMHeadToChoice(std::int16_t head, std::int16_t lineStyle)
{
    if (lineStyle == kDottedLine) {
        switch (head) {
        case 1:
            return BPMRelationship::Association;
        case 23:
            return BPMRelationship::MessageFlow;
        case 25:
            return BPMRelationship::DataAssociation;
        default:
            return BPMRelationship::None;
        }
    }
    if (lineStyle == kDoubleLine)
        return head == 1 ? BPMRelationship::ConversationLink : BPMRelationship::None;
    switch (head) {
    case 1:
        return BPMRelationship::Sequence;
    case 2:
        return BPMRelationship::SequenceFlow;
    case 8:
        return BPMRelationship::DefaultFlow;
    case 11:
        return BPMRelationship::ConditionalFlow;
    default:
        return BPMRelationship::None;
    }
}

// Association, Sequence, ConversationLink and None all give head 1, so the head tells them apart
// only together with the style from BPMLineStyle.
std::int16_t BPMChoiceToHead(BPMRelationship choice)
{
    switch (choice) {
    case BPMRelationship::DefaultFlow:
        return 8;
    case BPMRelationship::ConditionalFlow:
        return 11;
    case BPMRelationship::SequenceFlow:
        return 2;
    case BPMRelationship::MessageFlow:
        return 23;
    case BPMRelationship::DataAssociation:
        return 25;
    default:
        return 1;
    }
}

std::int16_t BPMLineStyle(BPMRelationship left, BPMRelationship right)
{
    using R = BPMRelationship;
    // Tested first, so a conversation link at one end wins over a message flow at the other.
    if (left == R::ConversationLink || right == R::ConversationLink)
        return kDoubleLine;
    const auto dotted = [](R r) { return r == R::DataAssociation || r == R::MessageFlow; };
    // Association dots the line only when both ends have it: Association with Sequence gives a
    // plain line, on which head 1 at both ends reads back as Sequence.
    if ((left == R::Association && right == R::Association) || dotted(left) || dotted(right))
        return kDottedLine;
    return kPlainLine;
}

TBPMTransition::TBPMTransition(QWidget *parent)
    : TSTDNameDialog("BPMTransition", QStringLiteral("Business Process Model Connection"), false, parent)
{
    fTransition = dynamic_cast<TTransition *>(fShape);
    auto *form = new QFormLayout;
    DescriptionEdit = new QLineEdit;
    DescriptionEdit->setObjectName(QStringLiteral("DescriptionEdit"));
    DescriptionEdit->setMaxLength(225);
    form->addRow(QStringLiteral("Description:"), DescriptionEdit);
    TerminationName = new QLineEdit;
    TerminationName->setObjectName(QStringLiteral("TerminationName"));
    TerminationName->setMaxLength(100);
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
        // Widths before editing; OKBtnClick passes them to AdjustExtentForText once the names have
        // changed.
        fNameWidth = widthOf(line.fDisplayNameRect);
        fTerminationWidth = widthOf(line.fTerminationNameRect);
        std::int16_t left = 1, right = 1;
        line.GetNodeHeads(left, right);
        showChoice(LeftChoices, BPMHeadToChoice(left, line.fStyle));
        showChoice(RightChoices, BPMHeadToChoice(right, line.fStyle));
    }
    OpenNames(ObjectKindFlag(kTransitionType));
}

void TBPMTransition::OKBtnClick()
{
    if (!fCommand || !fTransition)
        return;
    TSTDAttrCmd &c = *fCommand;
    TTransition &line = *fTransition;
    const BPMRelationship left = checkedChoice(LeftChoices), right = checkedChoice(RightChoices);
    c.New.EntryName = TypedEntryName(true);
    std::string description = FromDisplay(DescriptionEdit->text());
    // Limits the converted text, whose size is counted in bytes, unlike the edit's limit of 225
    // characters.
    if (description.size() > kMaxTypedName)
        description.resize(kMaxTypedName);
    c.New.DisplayName = description;
    c.New.TerminationName = cleaned(TerminationName->text());
    line.SetEntryName(c.New.EntryName);
    line.SetDisplayName(c.New.DisplayName);
    line.SetTerminationName(c.New.TerminationName);
    // Needs the new names already set on the line; the widths stored in the command are measured
    // after it.
    line.AdjustExtentForText(fNameWidth, fTerminationWidth);
    c.New.NameWidth = widthOf(line.fDisplayNameRect);
    c.New.TerminationWidth = widthOf(line.fTerminationNameRect);
    line.CalcExtent();
    c.New.LineStyle = BPMLineStyle(left, right);
    line.SetNodeHeads(BPMChoiceToHead(left), BPMChoiceToHead(right));
    // Read back from the line, so the command holds the heads as SetNodeHeads left them.
    c.New.Head1 = line.fNode1Head;
    c.New.Head2 = line.fNode2Head;
    line.fStyle = c.New.LineStyle;
    // Comes after the style and heads are set, so the view can show the new values.
    c.RedrawView();
    c.Changed = true;
}
