#include "classmodel/dialogs/ClassDialogBase.h"

#include "classmodel/dialogs/ClassValues.h"
#include "classmodel/dialogs/ERDAttrValues.h"
#include "classmodel/dialogs/ERDPropertyHost.h"
#include "diagram/model/TMultiDoc.h"
#include "dictionary/current/EntryCombos.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/NameRefusal.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/base/TDgmShape.h"
#include "runtime/dialogs/DialogButtons.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

ClassDialogBase::ClassDialogBase(ERDPropertyHost &host, TDgmShape &shape, const QString &caption, QWidget *parent)
    : QDialog(parent), Host(host), Shape(shape)
{
    setWindowTitle(caption);
    setModal(true);
    fBody = new QVBoxLayout(this);
}

void ClassDialogBase::AddNameRows(QFormLayout *form, int nameLength)
{
    EntryName = new QComboBox(this);
    EntryName->setObjectName(QStringLiteral("EntryName"));
    EntryName->setEditable(true);
    EntryName->setInsertPolicy(QComboBox::NoInsert);
    EntryName->lineEdit()->setMaxLength(nameLength);
    EntryName->lineEdit()->installEventFilter(this);
    EntryName->setMinimumWidth(260);
    DDSpeedButton = new QToolButton(this);
    DDSpeedButton->setObjectName(QStringLiteral("DDSpeedButton"));
    DDSpeedButton->setText(QStringLiteral("..."));
    DDSpeedButton->setToolTip(QStringLiteral("Dictionary Entries"));
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(EntryName, 1);
    nameRow->addWidget(DDSpeedButton);
    form->addRow(QStringLiteral("Name:"), nameRow);

    DisplayName = new QLineEdit(this);
    DisplayName->setObjectName(QStringLiteral("DisplayName"));
    DisplayName->setMaxLength(225);
    DisplayName->installEventFilter(this);
    form->addRow(QStringLiteral("Displayed As:"), DisplayName);

    connect(EntryName, &QComboBox::editTextChanged, this, [this] { EntryNameChange(); });
    connect(DDSpeedButton, &QToolButton::clicked, this, [this] { DDSpeedButtonClick(); });
}

QHBoxLayout *ClassDialogBase::FinishForm()
{
    QHBoxLayout *buttons = AddOkCancelButtonRow(*this, *fBody, OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (RefuseTypedName())
            return;
        OKBtnClick();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    return buttons;
}

void ClassDialogBase::OpenNames()
{
    OKBtn->setEnabled(!Host.Protected());
    DDSpeedButton->setEnabled(Host.DictionaryOpen());
    Host.Old.EntryName = KeptText(Shape.EntryName());
    Host.Old.DisplayName = KeptText(Shape.DisplayName());
    // The box text is set before the display name so that its change does not copy into it.
    fFirstTimeEdit = false;
    EntryName->setEditText(platform::fromCp1252(Host.Old.EntryName));
    SetEditText(DisplayName, Host.Old.DisplayName);
}

void ClassDialogBase::FinishOpening()
{
    Host.New = Host.Old;
    Host.TypeChanged = false;
    fFirstTimeEdit = true;
    fBlankDisplayName = Host.Old.DisplayName.empty();
    FillNameList();
    EntryName->setFocus();
}

void ClassDialogBase::FillNames(std::uint32_t kinds)
{
    const QString text = EntryName->currentText();
    const bool kept = fFirstTimeEdit;
    fFirstTimeEdit = false;
    EntryName->clear();
    FillEntryNameList(kinds, EntryName);
    EntryName->setEditText(text);
    fFirstTimeEdit = kept;
}

std::string ClassDialogBase::BoxName() const
{
    return platform::toCp1252(EntryName->currentText());
}

std::string ClassDialogBase::TakeName()
{
    std::string name = BoxName();
    CleanName(name);
    return KeptText(name);
}

void ClassDialogBase::EntryNameChange()
{
    if (fBlankDisplayName && fFirstTimeEdit)
        SetEditText(DisplayName, KeptText(DisplayNameOf(BoxName())));
}

void ClassDialogBase::DDSpeedButtonClick()
{
    std::string name;
    if (!Host.PickEntry(name) || name.empty())
        return;
    EntryName->setEditText(platform::fromCp1252(name));
    SetEditText(DisplayName, StripPickedPrefix() ? StripNamespacePrefix(name) : name);
}

bool ClassDialogBase::RefuseTypedName()
{
    return RefuseNameBeyondCodePage(EntryName->currentText(), NameSubject(),
                                    "Nothing was changed; change the name to keep it.");
}

bool ClassDialogBase::OKBtnClick()
{
    if (RefuseTypedName())
        return false;
    Host.New.EntryName = TakeName();
    Host.New.DisplayName = EditText(DisplayName);
    ReadFields();
    const std::string &name = Host.New.EntryName;

    bool newInUse = false;
    if (Host.Doc && !name.empty()) {
        const MessageNumber kept = LastError;
        if (Host.Doc->FindNameConflict(0, name, newInUse, Shape.fIdentifier))
            ShowDuplicateNameWarning();
        else if (newInUse)
            ShowCompatibleNameNotice();
        LastError = kept;
    }
    if (LastError != 0)
        return false;

    bool oldInUse = false;
    if (Host.Doc && !Host.Old.EntryName.empty())
        Host.Doc->FindNameConflict(0, Host.Old.EntryName, oldInUse, Shape.fIdentifier);
    const std::int16_t scope = Host.AskRenameScope(newInUse, oldInUse);
    if (scope == 0)
        return false;

    if (name != Host.Old.EntryName)
        MarkShapeForRebuild(Host.Doc, Shape);
    WriteFields();
    Host.Changed = true;
    Host.SyncDictionaryEntry();
    AfterWrite();
    if (scope == 2)
        Host.RenameSameNamedShapes();
    Host.Redraw();
    return true;
}

void ClassDialogBase::done(int result)
{
    if (result == QDialog::Rejected) {
        Host.New = Host.Old;
        Host.TypeChanged = false;
    }
    QDialog::done(result);
}

bool ClassDialogBase::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        if (watched == DisplayName)
            fFirstTimeEdit = false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (EntryName && watched == EntryName->lineEdit() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (OKBtn && OKBtn->isEnabled())
                OKBtn->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::string ClassDialogBase::EditText(const QLineEdit *edit)
{
    return KeptText(platform::toCp1252(edit->text()));
}

void ClassDialogBase::SetEditText(QLineEdit *edit, const std::string &text)
{
    edit->setText(platform::fromCp1252(text));
}
