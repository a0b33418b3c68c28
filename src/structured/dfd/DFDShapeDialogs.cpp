#include "structured/dfd/DFDShapeDialogs.h"

#include "app/documents/DocumentHelpers.h"
#include "diagram/dialogs/DialogNameLists.h"
#include "diagram/dialogs/PropertyDialogParts.h"
#include "runtime/NameList.h"
#include "runtime/NumberConversions.h"
#include "runtime/ShortStrings.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"
#include "structured/dfd/TDFDAttrCmd.h"
#include "structured/dfd/TDFDDoc.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Dictionary entry kinds of the shapes.
constexpr std::uint32_t kProcessEntries = 1048576;
constexpr std::uint32_t kFlowEntries = 1024;
constexpr std::uint32_t kStoreEntries = 512;
constexpr std::uint32_t kExternalEntries = 2;

template <typename Control>
Control *named(const char *name, const QString &caption)
{
    auto *control = new Control(caption);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

} // namespace

std::int16_t ProcessNumberFromText(const std::string &text, std::int16_t oldNumber)
{
    std::int16_t value = oldNumber;
    ParseSmallInt(text, value);
    return value;
}

TDFDShapeAttributes::TDFDShapeAttributes(TDFDAttrCmd &command, const char *objectName, const QString &title,
                                         std::uint32_t kindMask)
    : fCommand(command)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(title);
    fLayout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(EntryName = new QComboBox, 1);
    EntryName->setObjectName(QStringLiteral("EntryName"));
    EntryName->setEditable(true);
    nameRow->addWidget(DDSpeedButton = named<QPushButton>("DDSpeedButton", QStringLiteral("...")));
    form->addRow(QStringLiteral("Name:"), nameRow);
    form->addRow(QStringLiteral("Displayed As:"), DisplayName = new QLineEdit);
    DisplayName->setObjectName(QStringLiteral("DisplayName"));
    fLayout->addLayout(form);

    EnableDictionaryButton(DDSpeedButton, &command.DFDDoc());
    FillEntryNameBox(EntryName, kindMask);
    const DFDShapeValues &old = command.Old;
    fFollowName = old.DisplayName.empty();
    fSetting = true;
    EntryName->setEditText(ToDisplay(old.EntryName));
    DisplayName->setText(ToDisplay(old.DisplayName));
    fSetting = false;
    connect(EntryName, &QComboBox::editTextChanged, this, &TDFDShapeAttributes::EntryNameChange);
    connect(DisplayName, &QLineEdit::textEdited, this, [this] { fFollowName = false; });
    connect(DDSpeedButton, &QPushButton::clicked, this, &TDFDShapeAttributes::DDSpeedButtonClick);
    connect(EntryName->lineEdit(), &QLineEdit::returnPressed, this, &TDFDShapeAttributes::OKBtnClick);
}

void TDFDShapeAttributes::addKindChoice(const QString &title)
{
    auto *box = new QGroupBox(title);
    auto *row = new QHBoxLayout(box);
    row->addWidget(DataRadio = named<QRadioButton>("DataRadio", QStringLiteral("Data")));
    row->addWidget(ControlRadio = named<QRadioButton>("ControlRadio", QStringLiteral("Control")));
    (fCommand.Old.DataControl ? ControlRadio : DataRadio)->setChecked(true);
    fLayout->addWidget(box);
}

void TDFDShapeAttributes::finish()
{
    QDialogButtonBox *buttons = AddPropertyButtons(this, fLayout, fCommand);
    disconnect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &TDFDShapeAttributes::OKBtnClick);
}

void TDFDShapeAttributes::EntryNameChange()
{
    if (fSetting || !fFollowName)
        return;
    fSetting = true;
    DisplayName->setText(ToDisplay(DisplayNameOf(FromDisplay(EntryName->currentText()))));
    fSetting = false;
}

void TDFDShapeAttributes::DDSpeedButtonClick()
{
    std::string name;
    if (!PickDictionaryEntry(name))
        return;
    fSetting = true;
    EntryName->setEditText(ToDisplay(name));
    DisplayName->setText(ToDisplay(name));
    fSetting = false;
}

void TDFDShapeAttributes::OKBtnClick()
{
    if (fCommand.DFDDoc().Protected)
        return;
    DFDShapeValues &v = fCommand.New;
    v = fCommand.Old;
    v.EntryName = FromDisplay(EntryName->currentText());
    CleanName(v.EntryName);
    v.DisplayName = FromDisplay(DisplayName->text());
    if (ControlRadio)
        v.DataControl = ControlRadio->isChecked();
    collect();
    if (fCommand.Accept())
        accept();
    else
        reject();
}

TProcessAttributes::TProcessAttributes(TDFDAttrCmd &command)
    : TDFDShapeAttributes(command, "ProcessAttributes", QStringLiteral("Process Properties"), kProcessEntries)
{
    addKindChoice(QStringLiteral("Process Type"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Number:"), Number = new QLineEdit(QString::number(command.Old.Number)));
    Number->setObjectName(QStringLiteral("Number"));
    fLayout->addLayout(form);
    finish();
}

void TProcessAttributes::collect()
{
    fCommand.New.Number = ProcessNumberFromText(FromDisplay(Number->text()), fCommand.Old.Number);
}

TStoreAttributes::TStoreAttributes(TDFDAttrCmd &command)
    : TDFDShapeAttributes(command, "StoreAttributes", QStringLiteral("Store Properties"), kStoreEntries)
{
    addKindChoice(QStringLiteral("Store Type"));
    auto *box = new QGroupBox(QStringLiteral("Border"));
    auto *row = new QHBoxLayout(box);
    for (std::size_t i = 0; i < Borders.size(); ++i) {
        const QString caption = i == 0 ? QStringLiteral("Default") : QString::number(i);
        Borders[i] = new QRadioButton(caption);
        Borders[i]->setObjectName(QStringLiteral("S%1").arg(i));
        row->addWidget(Borders[i]);
    }
    Borders[command.Old.BorderType < Borders.size() ? command.Old.BorderType : 0]->setChecked(true);
    fLayout->addWidget(box);
    finish();
}

void TStoreAttributes::collect()
{
    for (std::size_t i = 0; i < Borders.size(); ++i)
        if (Borders[i]->isChecked())
            fCommand.New.BorderType = static_cast<std::uint8_t>(i);
}

TExtEntityAttributes::TExtEntityAttributes(TDFDAttrCmd &command)
    : TDFDShapeAttributes(command, "ExtEntityAttributes", QStringLiteral("External Entity Properties"),
                          kExternalEntries)
{
    fLayout->addWidget(BorderCheckbox = named<QCheckBox>("BorderCheckbox", QStringLiteral("Border Icon")));
    BorderCheckbox->setChecked(command.Old.Border);
    finish();
}

void TExtEntityAttributes::collect()
{
    fCommand.New.Border = BorderCheckbox->isChecked();
}

TFlowAttributes::TFlowAttributes(TDFDAttrCmd &command)
    : TDFDShapeAttributes(command, "FlowAttributes", QStringLiteral("Flow Properties"), kFlowEntries)
{
    addKindChoice(QStringLiteral("Flow Type"));
    fLayout->addWidget(VisibleName = named<QCheckBox>("VisibleName", QStringLiteral("Visible Name")));
    VisibleName->setChecked(command.Old.VisibleName);
    finish();
}

void TFlowAttributes::collect()
{
    fCommand.New.VisibleName = VisibleName->isChecked();
}

std::unique_ptr<QDialog> MakeDFDShapeDialog(TDFDAttrCmd &command)
{
    if (!command.fShape)
        return nullptr;
    switch (command.fShape->Typ) {
    case kProcessType:
        return std::make_unique<TProcessAttributes>(command);
    case kStoreType:
        return std::make_unique<TStoreAttributes>(command);
    case kExtEntityType:
        return std::make_unique<TExtEntityAttributes>(command);
    case kFlowType:
        return std::make_unique<TFlowAttributes>(command);
    default:
        return nullptr;
    }
}
