/*
 * Edits a module shape's entry name, displayed name and two flags through the command in
 * CurrentAttrCmd. FormCreate loads the shape into Before, After and the controls; OKBtnClick
 * gathers the controls into After, has the command check the name, and then updates the shape. In
 * between, the displayed name follows the entry name as long as it was blank at the start and the
 * user has not typed in it. The two checkboxes decide which names the entry list is filled with.
 */
#include "diagram/properties/TSimpleModuleAttributes.h"

#include "app/core/DocumentHelpers.h"
#include "diagram/commands/TAttrCmd.h"
#include "diagram/properties/DialogNameLists.h"
#include "diagram/properties/PropertyDialogParts.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/records/CodeTables.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/objecttask/TTask.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr std::int16_t kModuleKind = 2;
constexpr std::int16_t kObjectKind = 30;
constexpr int kMaxDisplayName = 225;

template <class Control>
Control *named(const char *name, const QString &caption)
{
    auto *control = new Control(caption);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

} // namespace

TSimpleModuleAttributes::TSimpleModuleAttributes(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SimpleModuleAttributes"));
    setWindowTitle(QStringLiteral("Module Properties"));
    fCommand = CurrentAttrCmd;
    // Kept as the general shape type: names are edited on whatever shape the command holds, the
    // two flags just on a TSimpleModule.
    fModule = fCommand ? fCommand->fShape : nullptr;

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    auto *nameRow = new QHBoxLayout;
    EntryName = new QComboBox;
    EntryName->setObjectName(QStringLiteral("EntryName"));
    EntryName->setEditable(true);
    nameRow->addWidget(EntryName, 1);
    nameRow->addWidget(DDSpeedButton = named<QPushButton>("DDSpeedButton", QStringLiteral("...")));
    form->addRow(QStringLiteral("Name:"), nameRow);
    DisplayName = new QLineEdit;
    DisplayName->setObjectName(QStringLiteral("DisplayName"));
    DisplayName->setMaxLength(kMaxDisplayName);
    form->addRow(QStringLiteral("Displayed As:"), DisplayName);
    layout->addLayout(form);
    layout->addWidget(LocalProcedureCheckBox = named<QCheckBox>("LocalProcedureCheckBox", QStringLiteral("Local")));
    layout->addWidget(
        ObjectInstanceCheckBox = named<QCheckBox>("ObjectInstanceCheckBox", QStringLiteral("Object Instance")));
    if (fCommand) {
        QDialogButtonBox *buttons = AddPropertyButtons(this, layout, *fCommand);
        // Cuts a direct link from accepted to accept, so that OKBtnClick has stored the values by
        // the time the dialog closes.
        disconnect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            OKBtnClick();
            accept();
        });
    }
    connect(EntryName, &QComboBox::editTextChanged, this, &TSimpleModuleAttributes::EntryNameChange);
    connect(DisplayName, &QLineEdit::textEdited, this, &TSimpleModuleAttributes::DisplayNameKeyPress);
    connect(LocalProcedureCheckBox, &QCheckBox::clicked, this, &TSimpleModuleAttributes::CheckBoxClick);
    connect(ObjectInstanceCheckBox, &QCheckBox::clicked, this, &TSimpleModuleAttributes::CheckBoxClick);
    connect(DDSpeedButton, &QPushButton::clicked, this, &TSimpleModuleAttributes::DDSpeedButtonClick);
    connect(EntryName->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        OKBtnClick();
        accept();
    });
    // The signals are already connected here, so setting the entry text in FormCreate also runs
    // EntryNameChange.
    FormCreate();
}

// "Local" takes precedence: when it is ticked the mask stays 0 and "Object Instance" is not looked
// at. Otherwise the mask holds the flag of one kind, object or module.
void TSimpleModuleAttributes::fillNames()
{
    std::uint32_t mask = 0;
    if (!LocalProcedureCheckBox->isChecked())
        mask = ObjectKindFlag(ObjectInstanceCheckBox->isChecked() ? kObjectKind : kModuleKind);
    FillEntryNameBox(EntryName, mask);
}

void TSimpleModuleAttributes::FormCreate()
{
    if (!fCommand || !fModule)
        return;
    TAttrCmd &c = *fCommand;
    EnableDictionaryButton(DDSpeedButton, c.fMultiDoc);
    c.Before.EntryName = fModule->EntryName();
    c.Before.DisplayName = fModule->DisplayName();
    // For a shape of another class the flags in Before stay as the command had them.
    if (const auto *module = dynamic_cast<const TSimpleModule *>(fModule)) {
        c.Before.LocalProcedure = module->fLocalprocedure;
        c.Before.ObjectInstance = module->fObjectInstance;
    }
    LocalProcedureCheckBox->setChecked(c.Before.LocalProcedure);
    ObjectInstanceCheckBox->setChecked(c.Before.ObjectInstance);
    c.After = c.Before;
    // Both flags must be set before the entry text is, because EntryNameChange reads them. A
    // module with a blank displayed name can thus get one suggested as the dialog opens.
    fFirstTimeEdit = true;
    fBlankDisplayName = c.Before.DisplayName.empty();
    fSettingDisplayName = true;
    DisplayName->setText(ToDisplay(c.Before.DisplayName));
    fSettingDisplayName = false;
    // setChecked does not emit clicked, so CheckBoxClick has not run and the list is filled here.
    // The entry text follows afterwards, so that it replaces whatever filling the list left in the
    // edit line.
    fillNames();
    EntryName->setEditText(ToDisplay(c.Before.EntryName));
}

// Derives the displayed name from the entry name on each change, but stops for good once the user
// has typed a displayed name, and never starts if the shape came with one.
void TSimpleModuleAttributes::EntryNameChange()
{
    if (!fBlankDisplayName || !fFirstTimeEdit)
        return;
    fSettingDisplayName = true;
    DisplayName->setText(ToDisplay(DisplayNameOf(FromDisplay(EntryName->currentText()))));
    fSettingDisplayName = false;
}

// Connected to textEdited, which Qt emits for the user's typing and not for setText, so suggested
// names do not end the following.
void TSimpleModuleAttributes::DisplayNameKeyPress()
{
    if (!fSettingDisplayName)
        fFirstTimeEdit = false;
}

void TSimpleModuleAttributes::CheckBoxClick()
{
    fillNames();
}

void TSimpleModuleAttributes::DDSpeedButtonClick()
{
    std::string name;
    if (!PickDictionaryEntry(name))
        return;
    // Changing the entry text may run EntryNameChange, which sets a derived displayed name. The
    // displayed name is therefore set after it, and the picked name stands in full.
    EntryName->setEditText(ToDisplay(name));
    fSettingDisplayName = true;
    DisplayName->setText(ToDisplay(name));
    fSettingDisplayName = false;
}

// Fills After completely before the check, since CheckNameAndScope is given nothing but the
// command itself. The shape is not touched until the check has passed.
void TSimpleModuleAttributes::OKBtnClick()
{
    if (!fCommand || !fModule)
        return;
    TAttrCmd &c = *fCommand;
    std::string name = FromDisplay(EntryName->currentText());
    // Just the entry name is cleaned; the displayed name is stored as typed.
    CleanName(name);
    c.After.EntryName = name;
    c.After.DisplayName = FromDisplay(DisplayName->text());
    c.After.LocalProcedure = LocalProcedureCheckBox->isChecked();
    c.After.ObjectInstance = ObjectInstanceCheckBox->isChecked();
    const int scope = c.CheckNameAndScope();
    // A cancelled rename leaves the shape's names and flags as they were and does not set Changed.
    if (scope == kRenameCancelled)
        return;
    fModule->SetEntryName(c.After.EntryName);
    fModule->SetDisplayName(c.After.DisplayName);
    if (auto *module = dynamic_cast<TSimpleModule *>(fModule)) {
        module->fLocalprocedure = c.After.LocalProcedure;
        module->fObjectInstance = c.After.ObjectInstance;
    }
    c.Changed = true;
    // Runs once the shape carries its new names. Other shapes of the same name are renamed last,
    // and just when the check returned the global scope.
    c.SyncDictionaryEntry();
    if (scope == kRenameGlobally)
        c.RenameSameNamedShapes();
}
