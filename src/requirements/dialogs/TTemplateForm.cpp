/*
 * Edits a document's numbered text templates, one tab per slot. ShowSlot moves a template from the
 * document to the widgets and SaveShownSlot moves it back, on a tab change as well as on OK and
 * Apply, so the document changes while the dialog is open. fShownSlot says which slot the widgets
 * hold, 0 for none. Requirements documents also get the builder and the apply dialog, and have
 * their template fields rebuilt once a template is kept. RunTemplateManager is the entry point,
 * placing the dialog between the read-only check and the team session's read and write.
 */
#include "requirements/dialogs/TTemplateForm.h"

#include "app/core/ReadOnlyGuard.h"
#include "app/documents/DocumentPaths.h"
#include "dictionary/DictionaryFormApi.h"
#include "platform/CodePage.h"
#include "requirements/dialogs/TConvertTemplateDlg.h"
#include "requirements/dialogs/TTemplateBuilderDlg.h"
#include "requirements/document/TRqtDoc.h"
#include "requirements/templates/RqtTemplates.h"
#include "runtime/dialogs/DialogForm.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <memory>

namespace {

// Limits both the typing in EditName and the converted name in SaveShownSlot.
constexpr int kTemplateNameChars = 40;

const char *kRequirementNote =
    "Templates add structure to requirement and use case entries.  Templates divide an entry definition into "
    "fields and sections that are edited and viewed through a Definition dialog and the Requirement Matrix.";
const char *kDictionaryNote =
    "Object-oriented class entries store the operation list in the Definition field. To avoid misinterpretion of "
    "template text as operation names, use a \"#\" character as the first character in any templates to be used "
    "in the Definition field.";

} // namespace

TTemplateForm::TTemplateForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TemplateForm"));
    setWindowTitle(QStringLiteral("Template Manager"));
    resize(620, 460);
    auto *layout = new QVBoxLayout(this);
    TabSet = new QTabBar(this);
    TabSet->setObjectName(QStringLiteral("TabSet"));
    TabSet->setUsesScrollButtons(true);
    TabSet->setExpanding(false);
    for (int i = 1; i <= kTextTemplateCount; ++i)
        TabSet->addTab(QString::number(i));
    layout->addWidget(TabSet);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Name:"), this));
    EditName = new QLineEdit(this);
    EditName->setObjectName(QStringLiteral("EditName"));
    EditName->setMaxLength(kTemplateNameChars);
    nameRow->addWidget(EditName, 1);
    layout->addLayout(nameRow);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(Memo, 1);
    NoteLabel = new QLabel(this);
    NoteLabel->setObjectName(QStringLiteral("NoteLabel"));
    NoteLabel->setWordWrap(true);
    layout->addWidget(NoteLabel);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn = buttons->button(QDialogButtonBox::Cancel);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    BuildTemplateBtn = buttons->addButton(QStringLiteral("Build Template"), QDialogButtonBox::ActionRole);
    BuildTemplateBtn->setObjectName(QStringLiteral("BuildTemplateBtn"));
    ApplyTemplateBtn = buttons->addButton(QStringLiteral("Apply Template"), QDialogButtonBox::ActionRole);
    ApplyTemplateBtn->setObjectName(QStringLiteral("ApplyTemplateBtn"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OKBtnClick(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(BuildTemplateBtn, &QPushButton::clicked, this, [this] { BuildTemplateBtnClick(); });
    connect(ApplyTemplateBtn, &QPushButton::clicked, this, [this] { ApplyTemplateBtnClick(); });
    // Connected after the tabs are added, since adding the first tab makes it current and emits
    // currentChanged.
    connect(TabSet, &QTabBar::currentChanged, this, [this](int index) {
        if (!fSwitching)
            ShowSlot(index + 1);
    });
}

void TTemplateForm::Init(TDictDoc &document)
{
    fDocument = &document;
    // Null for a document of another kind; the other methods test this pointer before doing
    // requirements work.
    fRequirements = dynamic_cast<TRqtDoc *>(&document);
    setWindowTitle(QStringLiteral("Template Manager: ") + DocumentFileName(document.fFilename).toQString());
    NoteLabel->setText(QString::fromLatin1(fRequirements ? kRequirementNote : kDictionaryNote));
    BuildTemplateBtn->setVisible(fRequirements != nullptr);
    ApplyTemplateBtn->setVisible(fRequirements != nullptr);
    // Tells ShowSlot that the widgets hold no slot yet, so it does not save their contents into
    // this document.
    fShownSlot = 0;
    ShowSlot(1);
}

void TTemplateForm::ShowSlot(int slot)
{
    if (!fDocument || slot < 1 || slot > kTextTemplateCount)
        return;
    // Saves under the old slot number, so this must precede the assignment to fShownSlot.
    if (fShownSlot != 0)
        SaveShownSlot();
    fShownSlot = slot;
    // setCurrentIndex() emits currentChanged at once. Without the flag a nested ShowSlot would
    // save the old slot's text, still in the widgets, into the new slot.
    fSwitching = true;
    TabSet->setCurrentIndex(slot - 1);
    fSwitching = false;
    EditName->setText(platform::fromCp1252(fDocument->fState.TextTemplate[static_cast<std::size_t>(slot - 1)].Name));
    // The text box works with LF alone: a stored "a", CR, "b" gets CRLF first and then LF.
    // SaveShownSlot turns the line ends back to CR.
    Memo->setPlainText(platform::fromCp1252(rqttemplates::WithCRLFLineEnds(fDocument->TextTemplateText(slot)))
                           .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EditName->setFocus();
}

void TTemplateForm::SaveShownSlot()
{
    if (!fDocument || fShownSlot < 1)
        return;
    const std::string name = platform::toCp1252(EditName->text()).substr(0, kTemplateNameChars);
    const std::string text = rqttemplates::WithCRLineEnds(platform::toCp1252(Memo->toPlainText()));
    fDocument->SetTextTemplate(fShownSlot, name, text);
}

// Follows SaveShownSlot, so that the rebuild sees the stored text. Cancel is disabled because the
// templates have already been kept.
void TTemplateForm::afterKeepingForRequirements()
{
    if (!fRequirements)
        return;
    fRequirements->RebuildTemplateFields();
    CancelBtn->setEnabled(false);
}

void TTemplateForm::OKBtnClick()
{
    SaveShownSlot();
    afterKeepingForRequirements();
    if (fRequirements) {
        // Only OK empties these two; Apply shares the save and the rebuild but leaves them.
        fRequirements->fRqtDefaults.VerifyTemplates.clear();
        fRequirements->fRqtDefaults.VerifyFields.clear();
    }
    accept();
}

void TTemplateForm::BuildTemplateBtnClick()
{
    if (!fRequirements)
        return;
    TemplateFieldsType fields;
    // Reads the fields from the text as it stands in the box, including changes not yet saved to
    // the slot.
    CollectTemplateFields(*fRequirements, std::string(), fields, false,
                          rqttemplates::WithCRLineEnds(platform::toCp1252(Memo->toPlainText())));
    TTemplateBuilderDlg *builder = nullptr;
    // The owner deletes the builder on return, so EditedTemplate(), a reference into it, must be
    // used before then.
    std::unique_ptr<TTemplateBuilderDlg> owner(CreateDialogForm(builder, this));
    builder->Init(fields);
    if (builder->exec() != QDialog::Accepted)
        return;
    // An unnamed slot 3 becomes "Template 3"; a name already typed is kept.
    if (EditName->text().isEmpty())
        EditName->setText(QStringLiteral("Template ") + QString::number(fShownSlot));
    // Goes to the text box only; the document gets it at the next SaveShownSlot.
    Memo->setPlainText(platform::fromCp1252(rqttemplates::BuildTemplateText(builder->EditedTemplate()))
                           .replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void TTemplateForm::ApplyTemplateBtnClick()
{
    if (!fRequirements)
        return;
    // The apply dialog receives the document and a template name, not the text, so the shown slot
    // has to be stored first.
    SaveShownSlot();
    afterKeepingForRequirements();
    TApplyTemplateDlg *dialog = nullptr;
    std::unique_ptr<TApplyTemplateDlg> owner(CreateDialogForm(dialog, this));
    dialog->Init(*fRequirements, platform::toCp1252(EditName->text()));
    dialog->exec();
}

void RunTemplateManager(TDictDoc &document)
{
    // The manager edits the templates as the tabs are switched: a read-only document refuses it.
    if (RefuseChangeToReadOnly(&document))
        return;
    // The common data is read before Init shows the templates; if that fails, the dialog does not
    // open.
    DictionaryTeamSessionApi *team = document.IsTeamDocument() ? document.TeamSession() : nullptr;
    if (team && !team->ReadCommon())
        return;
    TTemplateForm *form = nullptr;
    std::unique_ptr<TTemplateForm> owner(CreateDialogForm(form));
    form->Init(document);
    const bool ok = form->exec() == QDialog::Accepted;
    if (ok && !document.IsTeamDocument())
        document.BumpChangeCount();
    // Called after Cancel too, with ok giving the outcome, so a successful ReadCommon is followed
    // by WriteCommon either way.
    if (team)
        team->WriteCommon(ok);
}
