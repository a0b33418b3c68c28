/*
 * Builds the property dialogs for the shapes of a task diagram and carries their values between
 * the controls and a TTaskAttrCmd. Each constructor fills the controls from the command's Old
 * values, and confirming writes the edited ones to New. The node dialogs share one base, whose
 * collect stores the border choice and then calls collectShape for what a subclass adds. The
 * connection dialog stands outside that base and does the same work in its own OK handler.
 * MakeTaskShapeDialog picks the class by the shape's type.
 */
#include "objecttask/task/TaskShapeDialogs.h"

#include "diagram/properties/PropertyDialogParts.h"
#include "runtime/dialogs/DialogButtons.h"
#include "objecttask/task/TTaskAttrCmd.h"
#include "objecttask/task/TTaskDoc.h"
#include "runtime/records/NameList.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/nodes/TNode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Dictionary entry kinds of the shapes.
constexpr std::uint32_t kTaskEntries = 128;
// Each kind is a single distinct bit (131072 is 2 to the 17th), since the name form takes them as
// a mask.
constexpr std::uint32_t kISREntries = 131072;
constexpr std::uint32_t kDeviceEntries = 32768;
constexpr std::uint32_t kProcessorEntries = 65536;
constexpr std::uint32_t kResourceEntries = 262144;

constexpr int kDisplayNameChars = 225;

// Both list boxes are filled from this one table, and TaskHeadRow and TaskHeadOfRow convert
// through it too, so the row order here must stay the order on screen.
constexpr LineEndItem kHeadRows[] = {
    {"---------", "---------", 1}, {"<-------", "-------->", 2}, {"P-------", "-------P", 14},
    {"T-------", "-------T", 15},  {"A-------", "-------A", 16},
};

// Position i stands for the stored style i + 1, so "Event Flag" is 1 and "Interface" is 9.
// Reordering the captions would change the meaning of stored styles, and kStyleNames must keep the
// same order.
constexpr const char *kStyleCaptions[] = {"Event Flag",  "Semaphore",         "Queue", "Mailbox",  "Input Port",
                                          "Output Port", "Input/Output Port", "Lock",  "Interface"};
constexpr const char *kStyleNames[] = {"EventFlagRadioButton",       "SemaphoreRadioButton", "QueueRadioButton",
                                       "MailboxRadioButton",         "InputPortRadioButton", "OutputPortRadioButton",
                                       "InputOutputPortRadioButton", "LockRadioButton",      "InterfaceRadioButton"};

} // namespace

int TaskHeadRow(std::int16_t kind)
{
    return LineEndRow(kHeadRows, kind, 1);
}

std::int16_t TaskHeadOfRow(int row)
{
    return LineEndOfRow(kHeadRows, row);
}

// The shared name dialog -----------------------------------------------------------------------------

TTaskNameAttributes::TTaskNameAttributes(TTaskAttrCmd &command, const char *objectName, const QString &title,
                                         std::uint32_t kindMask)
    : TEntryNameDialogOver(command, objectName, title)
{
    setMinimumWidth(380);
    // The form is not finished here: a subclass first adds its own controls to fLayout and calls
    // finish as its last step.
    addNameForm(&command.TaskDoc(), kindMask, 0, kDisplayNameChars, command.Old.EntryName, command.Old.DisplayName);
}

// fBorder stays null in dialogs that do not call this. collect tests for that, but
// UMLNodeCheckBoxClick does not, so the processor dialog has to call it before anything else can
// reach that handler.
void TTaskNameAttributes::addIconControls()
{
    auto *row = new QHBoxLayout;
    row->addWidget(fBorder = MakeNamedControl<QCheckBox>("BorderCheckbox", QStringLiteral("Border Icon")));
    fBorder->setChecked(fCommand.Old.Border);
    auto *icon = MakeNamedControl<QPushButton>("IconBtn", QStringLiteral("Icon"));
    row->addWidget(icon);
    fLayout->addLayout(row);
    // The Icon Manager stores its choice in the shape and the command at once.
    connect(icon, &QPushButton::clicked, this, [this] { fCommand.EditIcon(true); });
}

void TTaskNameAttributes::collect()
{
    // Without a border box New.Border is left untouched.
    if (fBorder)
        fCommand.New.Border = fBorder->isChecked();
    collectShape();
}

TTaskAttributes::TTaskAttributes(TTaskAttrCmd &command)
    : TTaskNameAttributes(command, "TaskAttributes", QStringLiteral("Task Properties"), kTaskEntries)
{
    finish();
}

TISRAttributes::TISRAttributes(TTaskAttrCmd &command)
    : TTaskNameAttributes(command, "ISRAttributes", QStringLiteral("ISR Properties"), kISREntries)
{
    finish();
}

TDeviceAttributes::TDeviceAttributes(TTaskAttrCmd &command)
    : TTaskNameAttributes(command, "DeviceAttributes", QStringLiteral("Device Properties"), kDeviceEntries)
{
    addIconControls();
    finish();
}

// The border has already been stored by collect and the icon by its own button, so nothing is left
// to gather.
void TDeviceAttributes::collectShape() {}

TProcessorAttributes::TProcessorAttributes(TTaskAttrCmd &command)
    : TTaskNameAttributes(command, "ProcessorAttributes", QStringLiteral("Processor Properties"), kProcessorEntries)
{
    addIconControls();
    fLayout->addWidget(UMLNodeCheckBox = MakeNamedControl<QCheckBox>("UMLNodeCheckBox", QStringLiteral("UML Node")));
    UMLNodeCheckBox->setChecked(command.Old.UMLNode);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Child Diagram:"), DgmListBox = new QListWidget);
    DgmListBox->setObjectName(QStringLiteral("DgmListBox"));
    fLayout->addLayout(form);
    FillExplosionTargetList(command, DgmListBox, false, false);
    // Set after the list is filled but before its signals are connected, so filling cannot alter
    // it. If no signal arrives afterwards, collectShape hands back the stored child.
    fChild = command.Old.ChildDiagram;
    connect(UMLNodeCheckBox, &QCheckBox::toggled, this, &TProcessorAttributes::UMLNodeCheckBoxClick);
    connect(DgmListBox, &QListWidget::itemClicked, this, &TProcessorAttributes::DgmListBoxClick);
    // itemClicked also reports a click on the row that is already current, while this signal
    // covers moves by keyboard. A click may raise both, which does no harm because the handler
    // just reads the current item again.
    connect(DgmListBox, &QListWidget::currentRowChanged, this, &TProcessorAttributes::DgmListBoxClick);
    // The box was checked before its signal was connected, so the border box has to be brought
    // into step by hand once.
    UMLNodeCheckBoxClick();
    finish();
}

// Disabling the border box does not clear it: collect still reads its check mark, so the choice
// survives while the node is a UML node.
void TProcessorAttributes::UMLNodeCheckBoxClick()
{
    // A UML node is drawn without its icon; the border choice waits until it is a plain box again.
    fBorder->setEnabled(!UMLNodeCheckBox->isChecked());
}

// Turns the current row into fChild: a positive diagram number, -1 for a diagram still to be made,
// or 0 for none.
void TProcessorAttributes::DgmListBoxClick()
{
    const QListWidgetItem *item = DgmListBox->currentItem();
    if (!item) {
        fChild = 0;
        return;
    }
    const std::string chosen = FromDisplay(item->text());
    std::int16_t diagram = 0, table = 0;
    // The lookup comes before the test for "New Diagram", so an existing diagram of that name is
    // chosen as itself. The table result is not used.
    fCommand.TaskDoc().FindDiagramOrTableByName(chosen, diagram, table);
    if (diagram > 0)
        fChild = diagram;
    else if (chosen == "New Diagram")
        fChild = -1;
    else
        fChild = 0;
}

void TProcessorAttributes::collectShape()
{
    TaskShapeValues &v = fCommand.New;
    v.UMLNode = UMLNodeCheckBox->isChecked();
    v.ChildDiagram = fChild;
    // The kind follows the child: -1 and any diagram number both give kTaskExplosion, and 0 clears
    // it, so the two values never disagree.
    v.ExplosionKind = fChild != 0 ? std::int16_t(kTaskExplosion) : std::int16_t(0);
}

TResourceAttributes::TResourceAttributes(TTaskAttrCmd &command)
    : TTaskNameAttributes(command, "ResourceAttributes", QStringLiteral("Resource Properties"), kResourceEntries)
{
    auto *box = new QGroupBox(QStringLiteral("Resource Type"));
    auto *grid = new QGridLayout(box);
    for (std::size_t i = 0; i < Styles.size(); ++i) {
        Styles[i] = MakeNamedControl<QRadioButton>(kStyleNames[i], QString::fromLatin1(kStyleCaptions[i]));
        // Five buttons to a column: index 4 is the last of the first column, and index 7 ("Lock")
        // goes to row 2 of the second.
        grid->addWidget(Styles[i], static_cast<int>(i % 5), static_cast<int>(i / 5));
    }
    // A stored style outside 1 to 9 checks no button, and collectShape then leaves
    // New.ResourceStyle alone instead of inventing a style.
    const std::int16_t style = command.Old.ResourceStyle;
    if (style >= 1 && style <= static_cast<std::int16_t>(Styles.size()))
        Styles[static_cast<std::size_t>(style - 1)]->setChecked(true);
    fLayout->addWidget(box);
    finish();
}

void TResourceAttributes::collectShape()
{
    for (std::size_t i = 0; i < Styles.size(); ++i)
        if (Styles[i]->isChecked())
            fCommand.New.ResourceStyle = static_cast<std::int16_t>(i + 1);
}

// Connections -----------------------------------------------------------------------------------------

TTaskConnectAttributes::TTaskConnectAttributes(TTaskAttrCmd &command) : fCommand(command)
{
    setObjectName(QStringLiteral("TaskConnectAttributes"));
    setWindowTitle(QStringLiteral("Connection Properties"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Name:"), NameEdit = new QLineEdit);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    NameEdit->setMaxLength(kDisplayNameChars);
    form->addRow(QStringLiteral("Termination Name:"), TerminationName = new QLineEdit);
    TerminationName->setObjectName(QStringLiteral("TerminationName"));
    TerminationName->setMaxLength(100);
    layout->addLayout(form);

    // Creates the two list boxes and sets both members, so it must run before the heights and
    // current rows are set.
    QGroupBox *style = MakeLineEndLists(kHeadRows, LeftListBox, RightListBox);
    // Five rows each, no more.
    for (QListWidget *list : {LeftListBox, RightListBox})
        list->setFixedHeight(list->sizeHintForRow(0) * static_cast<int>(std::size(kHeadRows)) + 2 * list->frameWidth()
                             + 4);
    layout->addWidget(style);

    auto *time = new QGroupBox(QStringLiteral("Time"));
    auto *timeForm = new QFormLayout(time);
    timeForm->addRow(QStringLiteral("Period:"), PeriodSpinEdit = new QSpinBox);
    PeriodSpinEdit->setObjectName(QStringLiteral("PeriodSpinEdit"));
    PeriodSpinEdit->setRange(0, 9999);
    timeForm->addRow(QStringLiteral("Units:"), UnitsEdit = new QLineEdit);
    UnitsEdit->setObjectName(QStringLiteral("UnitsEdit"));
    UnitsEdit->setMaxLength(10);
    layout->addWidget(time);

    const TaskShapeValues &old = command.Old;
    NameEdit->setText(ToDisplay(old.EntryName));
    TerminationName->setText(ToDisplay(old.TerminationName));
    LeftListBox->setCurrentRow(TaskHeadRow(old.Head1));
    RightListBox->setCurrentRow(TaskHeadRow(old.Head2));
    // A stored period outside the range shows as the nearest limit, -5 as 0 for example, and OK
    // then stores the value shown. The upper limit also fits the 16-bit field that OKBtnClick
    // casts to.
    PeriodSpinEdit->setValue(std::clamp<int>(old.TimePeriod, 0, 9999));
    UnitsEdit->setText(ToDisplay(old.TimeUnits));

    QDialogButtonBox *buttons = AddPropertyButtons(this, layout, command);
    // OK must not close the dialog directly: OKBtnClick first fills New and then accepts or
    // rejects by the command's answer.
    disconnect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &TTaskConnectAttributes::OKBtnClick);
}

void TTaskConnectAttributes::OKBtnClick()
{
    // On a protected document the dialog stays open and New is not written.
    if (fCommand.TaskDoc().Protected)
        return;
    TaskShapeValues &v = fCommand.New;
    // Starting from a full copy of Old keeps the values this dialog has no control for, such as
    // the border and the resource style.
    v = fCommand.Old;
    v.EntryName = FromDisplay(NameEdit->text());
    v.TerminationName = FromDisplay(TerminationName->text());
    // Only the termination name is cleaned; the connection's name is passed on as converted from
    // the field.
    CleanName(v.TerminationName);
    v.Head1 = TaskHeadOfRow(SelectedListRow(LeftListBox));
    v.Head2 = TaskHeadOfRow(SelectedListRow(RightListBox));
    v.TimePeriod = static_cast<std::int16_t>(PeriodSpinEdit->value());
    v.TimeUnits = FromDisplay(UnitsEdit->text()).substr(0, 10);
    // If the command refuses, the dialog ends with the result of a cancel, although New has been
    // filled by then.
    if (fCommand.Accept())
        accept();
    else
        reject();
}

// The caller owns the dialog and must check for null, which also comes back when the command has
// no shape. The dialog works on the command itself, so the command must outlive it.
std::unique_ptr<QDialog> MakeTaskShapeDialog(TTaskAttrCmd &command)
{
    if (!command.fShape)
        return nullptr;
    switch (command.fShape->Typ) {
    case kTaskType:
        return std::make_unique<TTaskAttributes>(command);
    case kISRType:
        return std::make_unique<TISRAttributes>(command);
    case kDeviceType:
        return std::make_unique<TDeviceAttributes>(command);
    case kProcessorType:
        return std::make_unique<TProcessorAttributes>(command);
    case kResourceType:
        return std::make_unique<TResourceAttributes>(command);
    case kTaskConnectType:
        return std::make_unique<TTaskConnectAttributes>(command);
    default:
        return nullptr;
    }
}
