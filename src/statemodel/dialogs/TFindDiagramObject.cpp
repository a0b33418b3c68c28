/*
 * Builds the search dialog in code and carries its settings between the controls and their owner.
 * FindDiagramObjectDialog runs it for a document: Init loads the controls, RunSTDDialog shows the
 * dialog, and OKBtnClick writes the results back after a result of 1. FindCellDialog runs the same
 * form without a document, so fDocument is null and just the text goes in and out. The object type
 * is kept in fShapeType in its stored form and translated to and from the type dialog's codes
 * around TypeBtnClick.
 */
#include "statemodel/dialogs/TFindDiagramObject.h"

#include "diagram/model/TMultiDoc.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/DialogForm.h"
#include "shapes/base/ShapeTypes.h"
#include "statemodel/dialogs/TShapeTypeDlog.h"
#include "statemodel/dialogs/STDWindowDialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Limits both the typing in the field and the code page text that OKBtnClick stores.
constexpr int kFindTextLength = 255;

} // namespace

TFindDiagramObject::TFindDiagramObject(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindDiagramObject"));
    setWindowTitle(QStringLiteral("Find Diagram Object"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Edit = new QLineEdit);
    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->setMaxLength(kFindTextLength);
    layout->addWidget(new QLabel(QStringLiteral(
        "Wildcards: % = match any 1 character                              * = match 0 or more characters.")));

    auto *groups = new QHBoxLayout;
    auto *field = new QGroupBox(QStringLiteral("Field"));
    auto *fieldLayout = new QVBoxLayout(field);
    fieldLayout->addWidget(NameRadioButton = MakeNamedControl<QRadioButton>("NameRadioButton", "Name"));
    fieldLayout->addWidget(
        DisplayedRadioButton = MakeNamedControl<QRadioButton>("DisplayedRadioButton", "Displayed As"));
    groups->addWidget(field);
    auto *match = new QGroupBox(QStringLiteral("Match"));
    auto *matchLayout = new QVBoxLayout(match);
    matchLayout->addWidget(WholeRadioButton = MakeNamedControl<QRadioButton>("WholeRadioButton", "Whole"));
    matchLayout->addWidget(PartialRadioButton = MakeNamedControl<QRadioButton>("PartialRadioButton", "Partial"));
    groups->addWidget(match);
    layout->addLayout(groups);
    // The two pairs of radio buttons sit in separate group boxes, so Qt keeps them exclusive
    // within each box and both of these defaults can stay checked.
    NameRadioButton->setChecked(true);
    PartialRadioButton->setChecked(true);

    QHBoxLayout *buttons = AddOkCancelButtonRow(*this, *layout, OKBtn, CancelBtn);
    TypeBtn = MakeNamedControl<QPushButton>("TypeBtn", "Object Type");
    // Without this, Enter in the text field could press the type button, which is placed first in
    // the row, instead of OK.
    TypeBtn->setAutoDefault(false);
    buttons->insertWidget(0, TypeBtn);
    connect(TypeBtn, &QPushButton::clicked, this, &TFindDiagramObject::TypeBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TFindDiagramObject::Init(TMultiDoc &document, const std::string &lastFindText)
{
    // The pointer is kept for TypeBtnClick and OKBtnClick, so the document must outlive the
    // dialog's use.
    fDocument = &document;
    Edit->setText(platform::fromCp1252(lastFindText));
    (document.GotoType ? DisplayedRadioButton : NameRadioButton)->setChecked(true);
    (document.WholeMatch ? WholeRadioButton : PartialRadioButton)->setChecked(true);
    fShapeType = document.GotoShapeType;
}

void TFindDiagramObject::UseForCells(const std::string &lastFindText)
{
    fDocument = nullptr;
    setWindowTitle(QStringLiteral("Find Cell"));
    TypeBtn->hide();
    Edit->setText(platform::fromCp1252(lastFindText));
}

// Folds the stored variants into the general code the type dialog offers; kTaskConnectType and
// kObjConnectType both become kConnectionType, and other codes pass through.
std::int16_t TFindDiagramObject::ShapeTypeShown(std::int16_t code)
{
    switch (code) {
    case kSimpleModuleType:
        return kModuleType;
    case kTaskConnectType:
    case kObjConnectType:
        return kConnectionType;
    default:
        return code;
    }
}

// Turns the general choice back into the variant for the file type: kConnectionType becomes
// kTaskConnectType in "MTSK", kObjConnectType in "MOBJ", and stays as it is elsewhere. An empty
// file type counts as not "DESD", so a module choice then gives kSimpleModuleType.
std::int16_t TFindDiagramObject::ShapeTypeStored(std::int16_t choice, const std::string &fileType)
{
    if (choice == kModuleType && fileType != "DESD")
        return kSimpleModuleType;
    if (choice == kConnectionType && fileType == "MTSK")
        return kTaskConnectType;
    if (choice == kConnectionType && fileType == "MOBJ")
        return kObjConnectType;
    return choice;
}

void TFindDiagramObject::TypeBtnClick()
{
    TShapeTypeDlog *raw = nullptr;
    std::unique_ptr<TShapeTypeDlog> dialog(CreateDialogForm(raw, this));
    dialog->Init(ShapeTypeShown(fShapeType));
    // Leaving the type dialog without OK keeps the earlier fShapeType.
    if (RunSTDDialog(*dialog) != 1)
        return;
    dialog->OKBtnClick();
    fShapeType = ShapeTypeStored(dialog->fShapeType, fDocument ? fDocument->itsFileType : std::string());
}

void TFindDiagramObject::OKBtnClick(std::string &lastFindText)
{
    lastFindText = platform::toCp1252(Edit->text()).substr(0, kFindTextLength);
    // "Find Cell" ends here, as there is no document to hold the match settings or type.
    if (!fDocument)
        return;
    fDocument->GotoType = DisplayedRadioButton->isChecked();
    fDocument->WholeMatch = WholeRadioButton->isChecked();
    fDocument->GotoShapeType = fShapeType;
}

bool FindDiagramObjectDialog(TMultiDoc &document, std::string &lastFindText)
{
    TFindDiagramObject *raw = nullptr;
    std::unique_ptr<TFindDiagramObject> dialog(CreateDialogForm(raw, document.fMainForm));
    dialog->Init(document, lastFindText);
    if (RunSTDDialog(*dialog) != 1)
        return false;
    dialog->OKBtnClick(lastFindText);
    return true;
}

bool FindCellDialog(std::string &lastFindText)
{
    TFindDiagramObject *raw = nullptr;
    std::unique_ptr<TFindDiagramObject> dialog(CreateDialogForm(raw));
    dialog->UseForCells(lastFindText);
    const bool ok = RunSTDDialog(*dialog) == 1;
    // Runs before the result is returned, while the dialog still exists, because the text is read
    // from its field.
    dialog->OKBtnClick(lastFindText);
    return ok;
}
