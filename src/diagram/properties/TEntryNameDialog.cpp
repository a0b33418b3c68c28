/*
 * Builds the shared name rows of a property dialog and keeps the displayed name in step with the
 * entry name. The rows must exist before offerEntryNames and showNames run, since both write to
 * those widgets; addNameForm shows the order. Two flags link the handlers: fFollowName says
 * whether the displayed name still tracks the entry name, and fSetting silences EntryNameChange
 * while code writes the boxes. On OK the typed names are read back, and closeAfterOk turns the
 * command's answer into the dialog result.
 */
#include "diagram/properties/TEntryNameDialog.h"

#include "app/core/DocumentHelpers.h"
#include "diagram/properties/DialogNameLists.h"
#include "diagram/properties/PropertyDialogParts.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TEntryNameDialog::TEntryNameDialog(const char *objectName, const QString &title)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(title);
    fLayout = new QVBoxLayout(this);
}

void TEntryNameDialog::addNameForm(TMultiDoc *document, std::uint32_t kindMask, int nameBoxWidth, int displayChars,
                                   const std::string &entryName, const std::string &displayName)
{
    auto *form = new QFormLayout;
    addNameRows(form, nameBoxWidth, displayChars);
    fLayout->addLayout(form);
    offerEntryNames(document, kindMask);
    showNames(entryName, displayName);
}

void TEntryNameDialog::addNameRows(QFormLayout *form, int nameBoxWidth, int displayChars)
{
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(EntryName = new QComboBox, 1);
    EntryName->setObjectName(QStringLiteral("EntryName"));
    EntryName->setEditable(true);
    if (nameBoxWidth > 0)
        EntryName->setMinimumWidth(nameBoxWidth);
    nameRow->addWidget(DDSpeedButton = MakeNamedControl<QPushButton>("DDSpeedButton", QStringLiteral("...")));
    form->addRow(QStringLiteral("Name:"), nameRow);
    form->addRow(QString(), MakeCleanedNameNote(EntryName->lineEdit()));
    form->addRow(QStringLiteral("Displayed As:"), DisplayName = new QLineEdit);
    DisplayName->setObjectName(QStringLiteral("DisplayName"));
    if (displayChars > 0)
        DisplayName->setMaxLength(displayChars);
}

void TEntryNameDialog::offerEntryNames(TMultiDoc *document, std::uint32_t kindMask)
{
    // Kept for documentProtected, which OK asks later; a null document counts as unprotected.
    fNameDocument = document;
    EnableDictionaryButton(DDSpeedButton, document);
    if (kindMask != 0)
        FillEntryNameBox(EntryName, kindMask);
}

bool TEntryNameDialog::documentProtected() const
{
    return fNameDocument && fNameDocument->Protected;
}

void TEntryNameDialog::showNames(const std::string &entryName, const std::string &displayName)
{
    // Decided once, before the boxes are filled: a displayed name that is already there is never
    // overwritten by typing an entry name.
    fFollowName = displayName.empty();
    fSetting = true;
    EntryName->setEditText(ToDisplay(entryName));
    DisplayName->setText(ToDisplay(displayName));
    fSetting = false;
    // Connected after the opening values are in, so filling the boxes triggers nothing. Call
    // showNames once per dialog: a second call would connect every handler twice.
    connect(EntryName, &QComboBox::editTextChanged, this, &TEntryNameDialog::EntryNameChange);
    // textEdited comes from the user's typing and not from setText, so EntryNameChange can write
    // this box without ending the following.
    connect(DisplayName, &QLineEdit::textEdited, this, [this] { fFollowName = false; });
    connect(DDSpeedButton, &QPushButton::clicked, this, &TEntryNameDialog::DDSpeedButtonClick);
    connect(EntryName->lineEdit(), &QLineEdit::returnPressed, this, &TEntryNameDialog::OKBtnClick);
}

void TEntryNameDialog::EntryNameChange()
{
    if (fSetting || !fFollowName)
        return;
    fSetting = true;
    DisplayName->setText(ToDisplay(DisplayNameOf(FromDisplay(EntryName->currentText()))));
    fSetting = false;
}

void TEntryNameDialog::DDSpeedButtonClick()
{
    std::string name;
    if (!PickDictionaryEntry(name))
        return;
    // Without the flag, setEditText would run EntryNameChange in the middle of the update.
    // fFollowName stays as it was, so later typing may still replace the displayed name.
    fSetting = true;
    EntryName->setEditText(ToDisplay(name));
    DisplayName->setText(ToDisplay(name));
    fSetting = false;
}

std::string TEntryNameDialog::typedEntryName() const
{
    std::string name = FromDisplay(EntryName->currentText());
    CleanName(name);
    return name;
}

std::string TEntryNameDialog::typedDisplayName() const
{
    return FromDisplay(DisplayName->text());
}

QDialogButtonBox *TEntryNameDialog::addOkCancel(QBoxLayout *layout, const TAttrCmd &command)
{
    QDialogButtonBox *buttons = AddPropertyButtons(this, layout, command);
    // OK must go through OKBtnClick alone: a direct connection to accept would close the dialog
    // even where OKBtnClick returns early on a protected document.
    disconnect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &TEntryNameDialog::OKBtnClick);
    return buttons;
}

void TEntryNameDialog::closeAfterOk(bool taken)
{
    if (taken)
        accept();
    else
        reject();
}
