/*
 * Builds the property dialogs for a structure chart's modules and stubs, and the list in which
 * root modules are checked. The two property dialogs show the command's Old values and hold a
 * reference to that command, so it must outlive them. On OK they pass the input to the command's
 * Accept methods, which check and apply it, and the answer decides how the dialog closes. The root
 * list works without a command: its caller fills it with SetRoots and reads the result with
 * CheckedRows.
 */
#include "structured/sc/SCShapeDialogs.h"

#include "diagram/properties/PropertyDialogParts.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/structured/TModule.h"
#include "shapes/structured/TStub.h"
#include "structured/sc/SCSettingsRec.h"
#include "structured/sc/TSCAttrCmd.h"
#include "structured/sc/TSCDoc.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The entry kind passed to offerEntryNames for the names a module may take.
constexpr std::uint32_t kModuleEntries = 1;
constexpr std::int16_t kChildDiagramKind = 4;
// Wide enough for a long entry name with its namespace.
constexpr int kNameBoxWidth = 320;

// The order matters: a module type is the row in this list plus one, so row 0 is type 1 and row 11
// is type 12.
const char *const kModuleTypes[] = {"Function", "Library",      "Class",         "Subsystem", "Global Data",
                                    "ISR",      "Main Program", "Specification", "Body",      "Body & Specification",
                                    "Loop",     "Decision"};

// Creates a control without a parent, which it gets once its layout belongs to the dialog. The
// object name allows it to be found with findChild.
template <typename Control>
Control *named(const char *name)
{
    auto *control = new Control;
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// Removes the direct path from OK to accept(), so that the dialog's own OK handler alone decides
// whether it ends accepted or rejected.
QDialogButtonBox *okCancel(QDialog *dialog, QVBoxLayout *layout, const TSCAttrCmd &command)
{
    QDialogButtonBox *buttons = AddPropertyButtons(dialog, layout, command);
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    return buttons;
}

} // namespace

// Module Properties ---------------------------------------------------------------------------------

TModuleAttributes::TModuleAttributes(TSCAttrCmd &command)
    : TEntryNameDialog("ModuleAttributes", QStringLiteral("Module Properties")), fCommand(command)
{
    auto *form = new QFormLayout;
    addNameRows(form, kNameBoxWidth, 0);
    form->addRow(QStringLiteral("Header:"), ModuleHeaderName = named<QLineEdit>("ModuleHeaderName"));
    form->addRow(QStringLiteral("Number:"), Number = named<QLineEdit>("Number"));
    fLayout->addLayout(form);
    auto *lists = new QHBoxLayout;
    auto *typeColumn = new QVBoxLayout;
    typeColumn->addWidget(new QLabel(QStringLiteral("Type:")));
    typeColumn->addWidget(ModuleTypeListBox = named<QListWidget>("ModuleTypeListBox"));
    auto *childColumn = new QVBoxLayout;
    childColumn->addWidget(new QLabel(QStringLiteral("Child Diagram:")));
    childColumn->addWidget(DgmListBox = named<QListWidget>("DgmListBox"));
    lists->addLayout(typeColumn);
    lists->addLayout(childColumn);
    fLayout->addLayout(lists);
    addOkCancel(fLayout, command);

    const SCShapeValues &old = command.Old;
    TSCDoc &doc = command.SCDoc();
    offerEntryNames(&doc, kModuleEntries);
    for (const char *type : kModuleTypes)
        ModuleTypeListBox->addItem(QString::fromLatin1(type));
    // Type 7 selects row 6, "Main Program". A type outside 1 to 12 selects nothing, and OKBtnClick
    // then leaves the type alone.
    ModuleTypeListBox->setCurrentRow(old.ModuleType >= 1 && old.ModuleType <= 12 ? old.ModuleType - 1 : -1);
    FillExplosionTargetList(command, DgmListBox, false, false);
    // ChildDiagram counts only while the explosion kind is the child diagram one; with another
    // kind the dialog starts with no child chosen.
    fChosenChild = old.ExplosionType == kChildDiagramKind ? old.ChildDiagram : 0;
    fShownNumber = old.Number;
    // Only an unnumbered module gets a proposal. It is kept in fShownNumber as well, because
    // OKBtnClick passes it on as the number that was shown.
    if (doc.AutoNumbering && old.Number == 0)
        fShownNumber = NextFreeModuleNumber(doc);
    Number->setText(QString::number(fShownNumber));
    // Without object numbering the number keeps its value whatever is typed.
    Number->setEnabled(doc.ObjectNumbering);
    ModuleHeaderName->setText(ToDisplay(old.HeadName));
    showNames(old.EntryName, old.DisplayName);
    connect(DgmListBox, &QListWidget::itemClicked, this, &TModuleAttributes::DgmListBoxClick);
}

// Turns the clicked row into fChosenChild. Rows 0 and 1 are fixed choices giving 0 (no child) and
// -1, and only rows from 2 on are looked up by name. A name that yields no diagram gives 0 as
// well.
void TModuleAttributes::DgmListBoxClick()
{
    const QListWidgetItem *item = DgmListBox->currentItem();
    const std::string text = item ? FromDisplay(item->text()) : std::string();
    std::int16_t diagram = 0, table = 0;
    if (DgmListBox->currentRow() > 1)
        fCommand.SCDoc().FindDiagramOrTableByName(text, diagram, table);
    if (diagram != 0)
        fChosenChild = diagram;
    else if (DgmListBox->currentRow() == 1)
        fChosenChild = -1;
    else
        fChosenChild = 0;
}

// Collects the input into the command's New values and lets AcceptModule check and apply them. In
// a protected document it returns at once, leaving the dialog open and the module untouched.
void TModuleAttributes::OKBtnClick()
{
    if (fCommand.SCDoc().Protected)
        return;
    // Must be cleared before the number is read: ModuleNumberFromText may set it, and AcceptModule
    // refuses the values when it is not zero.
    LastError = 0;
    SCShapeValues &v = fCommand.New;
    // Starting from Old keeps whatever the dialog does not set, such as the type when no row is
    // selected.
    v = fCommand.Old;
    v.EntryName = typedEntryName();
    v.DisplayName = typedDisplayName();
    v.HeadName = FromDisplay(ModuleHeaderName->text());
    if (ModuleTypeListBox->currentRow() >= 0)
        v.ModuleType = static_cast<std::int16_t>(ModuleTypeListBox->currentRow() + 1);
    v.Number = fCommand.ModuleNumberFromText(FromDisplay(Number->text()), fShownNumber);
    v.ChildDiagram = fChosenChild;
    // Without a child diagram a module keeps any other explosion it has (its description).
    const std::int16_t other = fCommand.Old.ExplosionType == kChildDiagramKind ? 0 : fCommand.Old.ExplosionType;
    // A choice of -1 is not zero either, so it also asks for the child diagram kind. With 0, an
    // old child diagram explosion becomes 0, while any other old kind stays.
    v.ExplosionType = fChosenChild != 0 ? kChildDiagramKind : other;
    closeAfterOk(fCommand.AcceptModule());
}

// Stub Properties -----------------------------------------------------------------------------------

TStubAttributes::TStubAttributes(TSCAttrCmd &command) : fCommand(command)
{
    setObjectName(QStringLiteral("StubAttributes"));
    setWindowTitle(QStringLiteral("Stub Properties"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Stub Number:")));
    row->addWidget(StubEdit = named<QSpinBox>("StubEdit"));
    // The spin box itself holds input to 0 through 50, the stub numbers the settings record
    // accepts; 0 stands for an unnumbered stub.
    StubEdit->setRange(0, kMaxStubNumber);
    StubEdit->setValue(command.Old.Number);
    row->addWidget(NextFreeButton = named<QPushButton>("NextFreeButton"));
    NextFreeButton->setText(QStringLiteral("Next Free"));
    layout->addLayout(row);
    QDialogButtonBox *buttons = okCancel(this, layout, command);
    connect(buttons, &QDialogButtonBox::accepted, this, &TStubAttributes::OKBtnClick);
    connect(NextFreeButton, &QPushButton::clicked, this, &TStubAttributes::NextFreeButtonClick);
}

// A number the command refuses closes the dialog too, but as rejected, so the caller sees the same
// result as for Cancel.
void TStubAttributes::OKBtnClick()
{
    if (fCommand.SCDoc().Protected)
        return;
    LastError = 0;
    if (fCommand.AcceptStub(static_cast<std::int16_t>(StubEdit->value())))
        accept();
    else
        reject();
}

void TStubAttributes::NextFreeButtonClick()
{
    // Only proposes the number in the box; the stub itself changes on OK.
    StubEdit->setValue(fCommand.NextFreeStub());
}

// Select Root Module ---------------------------------------------------------------------------------

TSelectRootModuleDlg::TSelectRootModuleDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectRootModuleDlg"));
    setWindowTitle(QStringLiteral("Select Root Module"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Root Module Name = Number of Child Modules  (check one or more root names)")));
    layout->addWidget(RootModuleCheckListBox = named<QListWidget>("RootModuleCheckListBox"));
    auto *row = new QHBoxLayout;
    auto *selectAll = new QPushButton(QStringLiteral("Select All"));
    selectAll->setObjectName(QStringLiteral("SelectAllBtn"));
    auto *deselectAll = new QPushButton(QStringLiteral("Deselect All"));
    deselectAll->setObjectName(QStringLiteral("DeselectAllBtn"));
    row->addWidget(selectAll);
    row->addWidget(deselectAll);
    layout->addLayout(row);
    layout->addWidget(Memo = named<QPlainTextEdit>("Memo"));
    Memo->setReadOnly(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(selectAll, &QPushButton::clicked, this, &TSelectRootModuleDlg::SelectAllBtnClick);
    connect(deselectAll, &QPushButton::clicked, this, &TSelectRootModuleDlg::DeselectAllBtnClick);
    // itemPressed does not carry the modifier keys, so the state of Shift is asked for at the
    // moment of the press.
    connect(RootModuleCheckListBox, &QListWidget::itemPressed, this, [this](QListWidgetItem *item) {
        RootModuleCheckListBoxMouseDown(RootModuleCheckListBox->row(item),
                                        QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
    });
}

// Replaces the whole list with unchecked rows. The row order is kept, so the indexes from
// CheckedRows refer to the same positions in the caller's vector.
void TSelectRootModuleDlg::SetRoots(const std::vector<std::string> &rows)
{
    RootModuleCheckListBox->clear();
    for (const std::string &text : rows) {
        auto *item = new QListWidgetItem(ToDisplay(text), RootModuleCheckListBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // The remembered row belonged to the old list; without the reset a first Shift press would
    // check a range from it.
    fSelectedIndex = -1;
}

std::vector<int> TSelectRootModuleDlg::CheckedRows() const
{
    std::vector<int> rows;
    for (int i = 0; i < RootModuleCheckListBox->count(); ++i)
        if (RootModuleCheckListBox->item(i)->checkState() == Qt::Checked)
            rows.push_back(i);
    return rows;
}

void TSelectRootModuleDlg::SelectAllBtnClick()
{
    for (int i = 0; i < RootModuleCheckListBox->count(); ++i)
        RootModuleCheckListBox->item(i)->setCheckState(Qt::Checked);
}

void TSelectRootModuleDlg::DeselectAllBtnClick()
{
    for (int i = 0; i < RootModuleCheckListBox->count(); ++i)
        RootModuleCheckListBox->item(i)->setCheckState(Qt::Unchecked);
}

// Keeps the last pressed row as the start of a Shift range. After a press on row 5, Shift on row 2
// checks rows 2 to 5, and row 2 becomes the next start. The range is only ever checked, not
// unchecked.
void TSelectRootModuleDlg::RootModuleCheckListBoxMouseDown(int row, bool shift)
{
    const int count = RootModuleCheckListBox->count();
    if (row < 0 || row >= count)
        return;
    // Without an earlier press there is no start for a range, so Shift then only records the row.
    if (shift && fSelectedIndex >= 0 && fSelectedIndex < count) {
        const int first = std::min(fSelectedIndex, row);
        const int last = std::max(fSelectedIndex, row);
        for (int i = first; i <= last; ++i)
            RootModuleCheckListBox->item(i)->setCheckState(Qt::Checked);
    }
    fSelectedIndex = row;
}

// Goes by the class of the command's shape. The dialog keeps a reference to the command and must
// be destroyed before it.
std::unique_ptr<QDialog> MakeSCShapeDialog(TSCAttrCmd &command)
{
    if (command.Module())
        return std::make_unique<TModuleAttributes>(command);
    if (command.Stub())
        return std::make_unique<TStubAttributes>(command);
    return nullptr;
}
