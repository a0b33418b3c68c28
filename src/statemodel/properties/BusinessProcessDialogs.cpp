/*
 * Runs two property dialogs of business process diagrams, one for connections and one for shapes.
 * A connection stores a head number for each end and one line style for both, and three conversion
 * functions translate between these and the relationships shown as buttons. A shape stores a
 * single state type, made of the base number of its kind plus the row in that kind's list. Both
 * constructors load the controls from the shape and the command's Old values, and each OKBtnClick
 * writes the result to the shape and to New together. In the shape dialog, cloning and lane
 * editing can touch the state before OK.
 */
#include "statemodel/properties/BusinessProcessDialogs.h"

#include "diagram/commands/TMultiCmd.h"
#include "diagram/properties/PropertyDialogParts.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/dialogs/DialogButtons.h"
#include "shapes/states/TState.h"
#include "statemodel/properties/FlowChartDialogs.h"
#include "statemodel/document/TSTDDoc.h"
#include "runtime/records/CodeTables.h"
#include "runtime/records/NameList.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/states/TTransition.h"
#include "statemodel/window/TSTDAttrCmd.h"
#include "shapes/storage/XmlLists.h"
#include "diagram/commands/TAttrCmd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <tuple>

namespace {

// The line style decides how a head number is read, so these values and the head numbers in the
// conversions below belong together.
constexpr std::int16_t kPlainLine = 1511;
constexpr std::int16_t kDottedLine = 1512;
constexpr std::int16_t kDoubleLine = 1513;
constexpr int kMaxTypedName = 255;

// The position of a caption is cast to BPMRelationship and back, so the order must match that
// enumeration.
const char *const kCaptions[8] = {"Association",   "Sequence",         "Data Association", "Message Flow",
                                  "Sequence Flow", "Conditional Flow", "Default Flow",     "Conversation Link"};

QGroupBox *relationshipGroup(const QString &caption, const char *prefix, std::array<QRadioButton *, 8> &choices)
{
    auto *group = new QGroupBox(caption);
    auto *column = new QVBoxLayout(group);
    for (int n = 0; n < 8; ++n) {
        auto *radio = new QRadioButton(QString::fromLatin1(kCaptions[n]));
        // Object names count from 1: "Message Flow" at index 3 becomes "LeftChoice4" or
        // "RightChoice4".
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
    // No checked button gives None, which BPMChoiceToHead later stores as head 1.
    return BPMRelationship::None;
}

void showChoice(std::array<QRadioButton *, 8> &choices, BPMRelationship choice)
{
    // None has no button and must not be used as an index; the group is then left as it is, with
    // nothing checked when the dialog opens.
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

// The head alone is ambiguous: head 1 is an Association on a dotted line, a Conversation Link on a
// double line and a Sequence on any other. A head that does not belong to the style, such as 8 on
// a dotted line, gives None, and the dialog then shows no choice for that end.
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

// Association, Sequence, Conversation Link and None all share head 1, so the result can be read
// back just together with the style from BPMLineStyle. A Conversation Link on both ends is stored
// as heads 1 and 1 with style 1513.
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

// Both ends share one style, so the choices are ranked: a Conversation Link at either end makes
// the line double, then a Data Association or Message Flow at either end makes it dotted. An
// Association needs both ends to do so. Message Flow on the left with None on the right gives
// style 1512 and heads 23 and 1, so on reopening the right end shows as Association.
std::int16_t BPMLineStyle(BPMRelationship left, BPMRelationship right)
{
    using R = BPMRelationship;
    if (left == R::ConversationLink || right == R::ConversationLink)
        return kDoubleLine;
    const auto dotted = [](R r) { return r == R::DataAssociation || r == R::MessageFlow; };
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
        // The widths from before any edit are kept, because OKBtnClick hands them to
        // AdjustExtentForText after the texts have changed.
        fNameWidth = widthOf(line.fDisplayNameRect);
        fTerminationWidth = widthOf(line.fTerminationNameRect);
        // Both heads start at 1, the same value BPMChoiceToHead gives when nothing is chosen.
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
    // The edit limits the typed characters to 225, while this limit counts the bytes of the
    // converted string, which can be more.
    if (description.size() > kMaxTypedName)
        description.resize(kMaxTypedName);
    c.New.DisplayName = description;
    c.New.TerminationName = cleaned(TerminationName->text());
    line.SetEntryName(c.New.EntryName);
    line.SetDisplayName(c.New.DisplayName);
    line.SetTerminationName(c.New.TerminationName);
    // The new texts must already be in the line here. New then takes the widths from the
    // rectangles as they stand after this call, and CalcExtent follows once they are settled.
    line.AdjustExtentForText(fNameWidth, fTerminationWidth);
    c.New.NameWidth = widthOf(line.fDisplayNameRect);
    c.New.TerminationWidth = widthOf(line.fTerminationNameRect);
    line.CalcExtent();
    c.New.LineStyle = BPMLineStyle(left, right);
    // The choices are left and right, but New records the heads by node. Setting them through the
    // line and reading back fNode1Head and fNode2Head leaves that mapping to the line.
    line.SetNodeHeads(BPMChoiceToHead(left), BPMChoiceToHead(right));
    c.New.Head1 = line.fNode1Head;
    c.New.Head2 = line.fNode2Head;
    line.fStyle = c.New.LineStyle;
    c.RedrawView();
    c.Changed = true;
}

// Business process shapes --------------------------------------------------------------------------------------

namespace {

// A row's position is part of the stored state type, so moving or inserting a row changes what
// existing shapes mean. "Intermediate" is row 17, which with base 1 is state type 18. The number
// of rows must agree with BPMKinds, which the constructor uses to read this table.
const char *const kEventRows[51] = {"Start",
                                    "Start Catching Message",
                                    "Start Catching Timer",
                                    "Start Catching Error",
                                    "Start Catching Escalation",
                                    "Start Catching Compensation",
                                    "Start Catching Conditional",
                                    "Start Catching Signal",
                                    "Start Catching Multiple",
                                    "Start Catching Parallel Multiple",
                                    "Start Non-Interrupting Message",
                                    "Start Non-Interrupting Timer",
                                    "Start Non-Interrupting Escalation",
                                    "Start Non-Interrupting Conditional",
                                    "Start Non-Interrupting Signal",
                                    "Start Non-Interrupting Multiple",
                                    "Start Non-Interrupting Parallel Multiple",
                                    "Intermediate",
                                    "Intermediate Catching Message",
                                    "Intermediate Catching Timer",
                                    "Intermediate Catching Error",
                                    "Intermediate Catching Escalation",
                                    "Intermediate Catching Cancel",
                                    "Intermediate Catching Compensation",
                                    "Intermediate Catching Conditional",
                                    "Intermediate Catching Link",
                                    "Intermediate Catching Signal",
                                    "Intermediate Catching Multiple",
                                    "Intermediate Catching Parallel Multiple",
                                    "Intermediate Throwing Message",
                                    "Intermediate Throwing Escalation",
                                    "Intermediate Throwing Compensation",
                                    "Intermediate Throwing Link",
                                    "Intermediate Throwing Signal",
                                    "Intermediate Throwing Multiple",
                                    "Intermediate Non-Interrupting Message",
                                    "Intermediate Non-Interrupting Timer",
                                    "Intermediate Non-Interrupting Escalation",
                                    "Intermediate Non-Interrupting Compensation",
                                    "Intermediate Non-Interrupting Signal",
                                    "Intermediate Non-Interrupting Multiple",
                                    "Intermediate Non-Interrupting Parallel Multiple",
                                    "End",
                                    "End Throwing Message",
                                    "End Throwing Error",
                                    "End Throwing Escallation",
                                    "End Throwing Cancel",
                                    "End Throwing Compensation",
                                    "End Throwing Signal",
                                    "End Throwing Terminate",
                                    "End Throwing Multiple"};
// These rows start at state type 60, so "Task" is 60 and "Participant", row 14, is 74. The length
// is repeated in BPMKinds and must be changed there too.
const char *const kActivityRows[] = {"Task",
                                     "Transaction",
                                     "Event Sub Process",
                                     "Call Activity",
                                     "Choreography Task",
                                     "Send",
                                     "Receive",
                                     "User",
                                     "Manual",
                                     "Business Rule",
                                     "Service",
                                     "Script",
                                     "Conversation",
                                     "Call Conversation",
                                     "Participant"};
const char *const kGatewayRows[] = {"Exclusive", "ExclusiveX", "Event-Based", "Parallel Event-Based",
                                    "Inclusive", "Complex",    "Parallel"};
const char *const kDataRows[] = {"Object", "Collection", "Input", "Output", "Store"};
const char *const kMessageRows[] = {"Initiating", "Non-Initiating"};
const char *const kPoolRows[] = {"Horizontal", "Vertical"};
// The position in this list is the marker number that OKBtnClick writes into the entry type:
// "Loop" is stored as 2.
const char *const kMarkers[] = {"None",   "Sub-Process", "Loop", "Parallel Multi-Instance", "Sequential Multi-Instance",
                                "Ad Hoc", "Compensation"};
// This table, the two name tables below and BPMKinds share one order of kinds. kActivityKind and
// kPoolKind are positions in it, so a new kind placed before them shifts both.
const char *const *const kKindRows[6] = {kEventRows, kActivityRows, kGatewayRows, kDataRows, kMessageRows, kPoolRows};
const char *const kRadioNames[6] = {"EventRadio", "ActivityRadio", "GatewayRadio",
                                    "DataRadio",  "MessageRadio",  "PoolRadio"};
const char *const kListNames[6] = {"EventComboBox", "ActivityComboBox", "GatewayComboBox",
                                   "DataComboBox",  "MessageComboBox",  "PoolComboBox"};
constexpr int kActivityKind = 1;
constexpr int kPoolKind = 5;
constexpr std::int16_t kChildDiagramExplosion = 6;
// Smallest height and width of a pool, applied by GrownPoolExtent when the dialog is confirmed.
constexpr int kMinPoolSize = 200;

// The walk goes on to the end of the document, so of several states with the same entry name the
// last one wins. The result is null if no name matches exactly.
TState *lastBPMStateNamed(TMultiDoc &document, const std::string &name)
{
    TState *found = nullptr;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(document, walk, shape))
        if (shape->Typ == kStateType && shape->EntryName() == name)
            found = dynamic_cast<TState *>(shape);
    return found;
}

} // namespace

// Each kind covers the state types from base up to base + rows - 1: 1 to 51, 60 to 74, 80 to 86,
// 90 to 94, 100 to 101 and 110 to 111. The ranges must not overlap, because BPMKindOfType returns
// the first that fits. A kind can grow just as far as the gap before the next base.
const std::array<BPMKind, 6> &BPMKinds()
{
    static const std::array<BPMKind, 6> kinds{{{"Event", 1, 51},
                                               {"Activity", 60, 15},
                                               {"Gateway", 80, 7},
                                               {"Data", 90, 5},
                                               {"Message", 100, 2},
                                               {"Pool", 110, 2}}};
    return kinds;
}

// State type 86 lies in the range from 80 to 86, so it gives kind 2 (Gateway) and row 6
// ("Parallel"). State type 55 falls into the gap between events and activities and gives -1 with
// row 0.
int BPMKindOfType(std::int16_t stateType, int &row)
{
    const auto &kinds = BPMKinds();
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        if (stateType >= kinds[k].base && stateType < kinds[k].base + kinds[k].rows) {
            row = stateType - kinds[k].base;
            return static_cast<int>(k);
        }
    }
    row = 0;
    return -1;
}

// Left and top stay fixed and just the short sides grow. A pool with Top 100, Bottom 180 and a
// width of 350 gets Bottom 300 and keeps its width. The centre moves with it, so the caller has to
// run CalcCenter afterwards.
SRect GrownPoolExtent(const SRect &extent)
{
    SRect grown = extent;
    if (grown.Bottom - grown.Top < kMinPoolSize)
        grown.Bottom = static_cast<std::int16_t>(grown.Top + kMinPoolSize);
    if (grown.Right - grown.Left < kMinPoolSize)
        grown.Right = static_cast<std::int16_t>(grown.Left + kMinPoolSize);
    return grown;
}

TBPMStateDlg::TBPMStateDlg(QWidget *parent)
    : TSTDNameDialog("BPMStateDlg", QStringLiteral("Business Process Model Properties"), true, parent)
{
    auto *pages = new QTabWidget;
    auto *general = new QWidget;
    auto *generalLayout = new QVBoxLayout(general);
    auto *kindsBox = new QGroupBox(QStringLiteral("Type"));
    auto *kindGrid = new QGridLayout(kindsBox);
    const auto &kinds = BPMKinds();
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        KindRadios[k] = MakeNamedControl<QRadioButton>(kRadioNames[k], QString::fromLatin1(kinds[k].caption));
        KindLists[k] = new QComboBox;
        KindLists[k]->setObjectName(QString::fromLatin1(kListNames[k]));
        // The row count comes from BPMKinds and the captions from the kind's own table, so the two
        // must agree.
        for (int r = 0; r < kinds[k].rows; ++r)
            KindLists[k]->addItem(QString::fromLatin1(kKindRows[k][r]));
        kindGrid->addWidget(KindRadios[k], static_cast<int>(k), 0);
        kindGrid->addWidget(KindLists[k], static_cast<int>(k), 1);
    }
    generalLayout->addWidget(kindsBox);
    auto *form = new QFormLayout;
    MarkerComboBox = new QComboBox;
    MarkerComboBox->setObjectName(QStringLiteral("MarkerComboBox"));
    for (const char *marker : kMarkers)
        MarkerComboBox->addItem(QString::fromLatin1(marker));
    form->addRow(QStringLiteral("Activity Marker:"), MarkerComboBox);
    generalLayout->addLayout(form);
    auto *colours = new QHBoxLayout;
    // Each tuple holds the addresses of the member pointers, so one loop can build both colour
    // groups and still assign the members.
    for (const auto &[caption, gridName, sampleName, grid, sample] :
         {std::tuple{"Border", "BorderColorGrid", "BorderColorBtn", &BorderColorGrid, &BorderColorBtn},
          std::tuple{"Fill", "FillColorGrid", "FillColorBtn", &FillColorGrid, &FillColorBtn}}) {
        auto *group = new QGroupBox(QString::fromLatin1(caption));
        auto *row = new QHBoxLayout(group);
        row->addWidget(*grid = MakeColorGrid(gridName));
        row->addWidget(*sample = MakeColorSample(sampleName));
        colours->addWidget(group);
    }
    generalLayout->addLayout(colours);
    auto *lastRow = new QHBoxLayout;
    lastRow->addWidget(
        TransparentCheckBox = MakeNamedControl<QCheckBox>("TransparentCheckBox", QStringLiteral("No Fill")));
    lastRow->addWidget(LaneBtn = MakeNamedControl<QPushButton>("LaneBtn", QStringLiteral("Lanes")));
    CloneListBox = new QComboBox;
    CloneListBox->setObjectName(QStringLiteral("CloneListBox"));
    lastRow->addWidget(CloneListBox, 1);
    generalLayout->addLayout(lastRow);
    pages->addTab(general, QStringLiteral("General"));
    auto *childPage = new QWidget;
    auto *childLayout = new QVBoxLayout(childPage);
    DgmListBox = new QListWidget;
    DgmListBox->setObjectName(QStringLiteral("DgmListBox"));
    childLayout->addWidget(DgmListBox);
    pages->addTab(childPage, QStringLiteral("Child Diagram"));
    Body()->addWidget(pages);
    AddButtons();

    auto *state = dynamic_cast<TState *>(fShape);
    if (fCommand && state) {
        const STDShapeValues &old = fCommand->Old;
        // Row 0 is a prompt and not a name, which is why CloneListBoxChange ignores it.
        CloneListBox->addItem(QStringLiteral("Clone..."));
        for (const std::string &name : CloneNames(fCommand->fStateDoc, *state))
            CloneListBox->addItem(ToDisplay(name));
        CloneListBox->setCurrentIndex(0);
        ShowSampleColor(BorderColorBtn, old.Color);
        // Color already holds a system colour, while Fill holds a palette cell number that has to
        // be translated for display.
        ShowSampleColor(FillColorBtn, PaletteSystemColor(old.Fill));
        FillExplosionTargetList(*fCommand, DgmListBox, false, false);
        showKind(old.StateType);
        // The entry type holds the marker together with transparency, so multiples of
        // kTransparentEntryType are removed first. The second addition and remainder keep the
        // result from being negative, and a marker beyond the list falls back to row 0, "None".
        const int marker = (old.EntryType % kTransparentEntryType + kTransparentEntryType) % kTransparentEntryType;
        MarkerComboBox->setCurrentIndex(marker < MarkerComboBox->count() ? marker : 0);
        TransparentCheckBox->setChecked(state->GetTransparent());
    }
    // No signal is connected yet, so the lane button is brought into line with the opening kind by
    // a direct call.
    TypeRadioClick();
    for (std::size_t k = 0; k < KindRadios.size(); ++k) {
        connect(KindRadios[k], &QRadioButton::clicked, this, &TBPMStateDlg::TypeRadioClick);
        // Picking a row in a list also selects its kind. setChecked does not emit clicked, so
        // TypeRadioClick has to be called here. The activated signal comes from the user's choice
        // alone, so showKind can set rows without running this.
        connect(KindLists[k], &QComboBox::activated, this, [this, k] {
            KindRadios[k]->setChecked(true);
            TypeRadioClick();
        });
    }
    connect(BorderColorGrid, &TColorGrid::released, this, &TBPMStateDlg::BorderColorGridMouseUp);
    connect(FillColorGrid, &TColorGrid::released, this, &TBPMStateDlg::FillColorGridMouseUp);
    connect(CloneListBox, &QComboBox::activated, this, &TBPMStateDlg::CloneListBoxChange);
    connect(LaneBtn, &QPushButton::clicked, this, &TBPMStateDlg::LaneBtnClick);
    connect(DgmListBox, &QListWidget::itemClicked, this, &TBPMStateDlg::DgmListBoxClick);
    OpenNames(ObjectKindFlag(kStateType));
}

void TBPMStateDlg::showKind(std::int16_t stateType)
{
    // Each list goes back to its first row, so a kind the user switches to later starts there and
    // not at a row left over from an earlier shape.
    for (QComboBox *list : KindLists)
        list->setCurrentIndex(0);
    int row = 0;
    int kind = BPMKindOfType(stateType, row);
    if (kind < 0) {
        kind = 0; // a type of none of the kinds keeps the "Event" default
        row = 0;
    }
    KindRadios[static_cast<std::size_t>(kind)]->setChecked(true);
    KindLists[static_cast<std::size_t>(kind)]->setCurrentIndex(row);
}

int TBPMStateDlg::checkedKind() const
{
    for (std::size_t k = 0; k < KindRadios.size(); ++k)
        if (KindRadios[k]->isChecked())
            return static_cast<int>(k);
    // Nothing checked counts as kind 0, "Event", so the result can be used as an index without a
    // test.
    return 0;
}

// Just activities and pools can edit sections, which are called participants for the one and lanes
// for the other. For other kinds the button is disabled but keeps its last caption. The caption is
// more than decoration: LaneBtnClick passes it on, and OKBtnClick reads it to name the first
// sections.
void TBPMStateDlg::TypeRadioClick()
{
    const int kind = checkedKind();
    LaneBtn->setEnabled(kind == kActivityKind || kind == kPoolKind);
    if (kind == kActivityKind)
        LaneBtn->setText(QStringLiteral("Participants"));
    else if (kind == kPoolKind)
        LaneBtn->setText(QStringLiteral("Lanes"));
}

void TBPMStateDlg::BorderColorGridMouseUp(int x, int y)
{
    if (!fCommand)
        return;
    // New.Color stores the system colour of the cell, whereas the fill handler below stores the
    // cell number itself. Neither reaches the state before OKBtnClick.
    fCommand->New.Color = PaletteSystemColor(PaletteCellAt(x, y));
    ShowSampleColor(BorderColorBtn, fCommand->New.Color);
}

void TBPMStateDlg::FillColorGridMouseUp(int x, int y)
{
    if (!fCommand)
        return;
    fCommand->New.Fill = static_cast<std::int16_t>(PaletteCellAt(x, y));
    ShowSampleColor(FillColorBtn, PaletteSystemColor(fCommand->New.Fill));
}

// Takes over the look of another state of the same document. The extent and the lanes go into the
// state at once, while colours, kind and transparency are put in New or the controls and wait for
// OKBtnClick.
void TBPMStateDlg::CloneListBoxChange(int row)
{
    auto *state = dynamic_cast<TState *>(fShape);
    if (row <= 0 || !fCommand || !state)
        return;
    TSTDAttrCmd &c = *fCommand;
    TState *source = lastBPMStateNamed(c.fStateDoc, FromDisplay(CloneListBox->itemText(row)));
    // The name may lead back to the edited state itself, and then there is nothing to copy.
    if (!source || source == state)
        return;
    // The state takes the size of the source but stays centred where it is. With Left 100 and
    // Right 200 the centre is 150, and a source 80 wide gives 110 to 190. The halves are rounded
    // down, so an odd width comes out one smaller.
    const SRect &own = c.New.Extent;
    const int cx = (own.Left + own.Right) / 2, cy = (own.Top + own.Bottom) / 2;
    const int halfWidth = (source->fExtentRect.Right - source->fExtentRect.Left) / 2;
    const int halfHeight = (source->fExtentRect.Bottom - source->fExtentRect.Top) / 2;
    c.New.Extent = SRect{static_cast<std::int16_t>(cx - halfWidth), static_cast<std::int16_t>(cy - halfHeight),
                         static_cast<std::int16_t>(cx + halfWidth), static_cast<std::int16_t>(cy + halfHeight)};
    state->fExtentRect = c.New.Extent;
    state->CalcCenter();
    c.New.Color = source->fColor;
    c.New.Fill = source->fFill;
    ShowSampleColor(BorderColorBtn, c.New.Color);
    ShowSampleColor(FillColorBtn, PaletteSystemColor(c.New.Fill));
    showKind(source->fStateType);
    // Setting the kind in code emits neither clicked nor activated, so the lane button is updated
    // by hand.
    TypeRadioClick();
    int sourceRow = 0;
    // Lanes are copied from a pool alone. The state's own sections are created first, then ten
    // slots take the source's names, cut to 40 characters, while the positions remain those of the
    // edited state. An empty source name is written too, so it replaces a name the state had.
    if (BPMKindOfType(source->fStateType, sourceRow) == kPoolKind) {
        state->CreateConcurrencySections();
        for (int slot = 1; slot <= 10; ++slot)
            SetConcurrencySection(state->fConcurrency, slot, source->SectionName(slot).substr(0, 40),
                                  state->SectionPosition(slot));
    }
    TransparentCheckBox->setChecked(source->GetTransparent());
}

void TBPMStateDlg::LaneBtnClick()
{
    // The caption tells the section dialog whether it deals with lanes or participants. Once it
    // returns true, Cancel is hidden, and no code here shows it again.
    if (fCommand && ShowConcurrentSections(*fCommand, LaneBtn->text()))
        CancelBtn->hide();
    OKBtn->setFocus();
}

void TBPMStateDlg::DgmListBoxClick()
{
    if (!fCommand)
        return;
    const int row = DgmListBox->currentRow();
    // The first two rows have fixed meanings: row 0, or no current row, stores 0 for no child
    // diagram, and row 1 stores -1. From row 2 on the text is a name to look up, so these handlers
    // depend on the order in which FillExplosionTargetList fills the list.
    if (row <= 0) {
        fCommand->New.ChildDiagram = 0;
    } else if (row == 1) {
        fCommand->New.ChildDiagram = -1;
    } else {
        std::int16_t diagram = 0, table = 0;
        // The lookup can report a diagram or a table, but just the diagram number is used here. It
        // starts at 0, the value that means no child diagram.
        fCommand->fStateDoc.FindDiagramOrTableByName(FromDisplay(DgmListBox->item(row)->text()), diagram, table);
        fCommand->New.ChildDiagram = diagram;
    }
}

void TBPMStateDlg::OKBtnClick()
{
    auto *state = dynamic_cast<TState *>(fShape);
    if (!fCommand || !state)
        return;
    TSTDAttrCmd &c = *fCommand;
    // The old extent is taken before a pool may grow below, so Old and New hold the sizes before
    // and after the growth.
    c.Old.Extent = state->fExtentRect;
    const int kind = checkedKind();
    // Reverses BPMKindOfType: Gateway with row 4, "Inclusive", gives 80 + 4 = 84. A list without a
    // current row reports -1, which max turns into the first row.
    c.New.StateType = static_cast<std::int16_t>(
        BPMKinds()[static_cast<std::size_t>(kind)].base
        + std::max(0, KindLists[static_cast<std::size_t>(kind)]->currentIndex()));
    // The symbol's own geometry follows its type, so the type goes in before a pool grows.
    state->fStateType = c.New.StateType;
    if (kind == kPoolKind) {
        state->fExtentRect = GrownPoolExtent(state->fExtentRect);
        state->CalcCenter();
    }
    c.New.Extent = state->fExtentRect;
    state->fColor = c.New.Color;
    state->fFill = c.New.Fill;
    c.New.EntryName = TypedEntryName(true);
    c.New.DisplayName = TypedDisplayName();
    state->SetEntryName(c.New.EntryName);
    state->SetDisplayName(c.New.DisplayName);
    // Any child value other than 0, including -1, counts as an explosion. New is then read back
    // from the state, so the command records what SetNodeExplosion really stored.
    SetNodeExplosion(c, c.New.ChildDiagram != 0 ? kChildDiagramExplosion : std::int16_t(0), c.New.ChildDiagram);
    c.New.ExplosionType = state->fExplosionType;
    c.New.ChildDiagram = state->fChildDgm;
    // The assignment replaces the whole entry type, including the part that marks transparency.
    // SetTransparent must therefore come after it, and New.EntryType is read last so that it holds
    // both.
    state->fEntryType = static_cast<std::int16_t>(std::max(0, MarkerComboBox->currentIndex()));
    state->SetTransparent(TransparentCheckBox->isChecked());
    c.New.EntryType = state->fEntryType;
    // The lines are reattached after type and extent are final, since both can change the outline
    // they meet.
    c.ReattachLinesOfNode(*state, false, true);
    // A new shape starts with two named lanes (or participants).
    state->CreateConcurrencySections();
    // Applies to a state whose display name was blank on opening and which uses fewer than two
    // sections. Names already given stay: with slot 1 called "Sales" and slot 2 empty, just slot 2
    // is filled, as "Lane2" or "Participant2" depending on the button's caption.
    if (fBlankDisplayName && state->UsedSectionCount() < 2) {
        const bool participants = LaneBtn->text() == QStringLiteral("Participants");
        for (int slot = 1; slot <= 2; ++slot)
            if (state->SectionName(slot).empty())
                SetConcurrencySection(state->fConcurrency, slot,
                                      (participants ? "Participant" : "Lane") + std::to_string(slot),
                                      state->SectionPosition(slot));
    }
    c.Changed = true;
    c.SyncDictionaryEntry();
}
