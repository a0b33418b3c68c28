#include "classmodel/dialogs/ConnectionDialogBase.h"

#include "classmodel/dialogs/ERDAttrValues.h"
#include "classmodel/dialogs/ERDPropertyHost.h"
#include "diagram/model/TMultiDoc.h"
#include "dictionary/current/EntryCombos.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/classes/TConnection.h"
#include "runtime/dialogs/DialogButtons.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dictionary entries of relations (the kind mask of RELATION).
constexpr std::uint32_t kConnectionDialogBaseRelationKinds = 4;

} // namespace

ConnectionDialogBase::ConnectionDialogBase(ERDPropertyHost &host, TConnection &connection, const QString &caption,
                                           QWidget *parent)
    : QDialog(parent), Host(host), Connection(connection)
{
    setWindowTitle(caption);
    setModal(true);
    fBody = new QVBoxLayout(this);
}

void ConnectionDialogBase::AddNameRow(QFormLayout *form)
{
    NameEdit = new QComboBox(this);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    NameEdit->setEditable(true);
    NameEdit->setInsertPolicy(QComboBox::NoInsert);
    NameEdit->lineEdit()->installEventFilter(this);
    form->addRow(QStringLiteral("Name:"), NameEdit);
}

QLineEdit *ConnectionDialogBase::AddEditRow(QFormLayout *form, const char *name, const QString &label, int maxLength)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    form->addRow(label, edit);
    return edit;
}

void ConnectionDialogBase::FinishForm()
{
    AddOkCancelButtonRow(*this, *fBody, OKBtn, CancelBtn);
    OKBtn->setEnabled(!Host.Protected());
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void ConnectionDialogBase::done(int result)
{
    if (result == QDialog::Rejected)
        Host.New = Host.Old;
    QDialog::done(result);
}

bool ConnectionDialogBase::eventFilter(QObject *watched, QEvent *event)
{
    if (NameEdit && watched == NameEdit->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (OKBtn && OKBtn->isEnabled())
                OKBtn->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ConnectionDialogBase::ShowEntryName(bool automaticName)
{
    std::string name = Connection.EntryName();
    if (automaticName && StripNamespacePrefix(name).empty() && Host.Doc)
        Host.Doc->MakeLineEntryName(Connection, name);
    NameEdit->setEditText(platform::fromCp1252(name));
}

void ConnectionDialogBase::FillNameList()
{
    const QString text = NameEdit->currentText();
    FillEntryNameList(kConnectionDialogBaseRelationKinds, NameEdit);
    NameEdit->setEditText(text);
}

std::string ConnectionDialogBase::TakeCleanedName()
{
    std::string name = platform::toCp1252(NameEdit->currentText());
    CleanName(name);
    Host.New.EntryName = KeptText(name);
    return Host.New.EntryName;
}

void ConnectionDialogBase::WarnOfDuplicateName(const std::string &name)
{
    if (!Host.Doc || name.empty())
        return;
    bool found = false;
    if (Host.Doc->FindNameConflict(0, name, found, Connection.fIdentifier))
        ShowDuplicateNameWarning();
    else if (found)
        ShowCompatibleNameNotice();
}

void ConnectionDialogBase::FollowNameInDisplay(QLineEdit *display, bool blankAtOpening, bool untouched)
{
    if (blankAtOpening && untouched)
        display->setText(platform::fromCp1252(KeptText(DisplayNameOf(platform::toCp1252(NameEdit->currentText())))));
}

void ConnectionDialogBase::PickStereotype(QLabel *label)
{
    std::string stereotype = Host.New.Stereotype;
    if (Host.ChooseStereotype(stereotype))
        Host.New.Stereotype = KeptText(stereotype);
    label->setText(platform::fromCp1252(Host.New.Stereotype));
    OKBtn->setFocus();
}

std::string ConnectionDialogBase::EditText(const QLineEdit *edit)
{
    return KeptText(platform::toCp1252(edit->text()));
}

void ConnectionDialogBase::SetEditText(QLineEdit *edit, const std::string &text)
{
    edit->setText(platform::fromCp1252(text));
}
