/*
 * Runs a modal dialog that edits the default settings of one dictionary document. Init copies the
 * document's state into the controls and the two font fields, and the document keeps its old
 * values while the user works. OK writes the controls back, shows at most one message, redraws the
 * entry list and writes the team data; Cancel does only the team write. Both endings share
 * fClosed, so that write is requested once however the dialog is closed.
 */
#include "dicttools/defaults/TRqtDfltsDlg.h"

#include "app/dialogs/TFontDlg.h"
#include "app/services/TeamServices.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/form/DictionaryFormState.h"
#include "dictionary/model/EntryWindowFont.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dicttools/window/EntryTextField.h"
#include "dicttools/window/TDictForm.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// OKBtnClick picks among these: the first for a protected document outside a team, the second for
// a protected team document, the third when status monitoring goes from off to on.
constexpr MessageNumber kReadOnlyDocument = 16;
constexpr MessageNumber kProtectedTeam = 2145;
constexpr MessageNumber kMonitorWarning = 2154;

} // namespace

TRqtDfltsDlg::TRqtDfltsDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RqtDfltsDlg"));
    setWindowTitle(QStringLiteral("Document Defaults"));
    auto *layout = new QVBoxLayout(this);
    // The name doubles as the key in fBoxes. Init and OKBtnClick fetch boxes by the same strings
    // and use the pointer unchecked, so a box renamed here must be renamed there too.
    const auto add = [&](QWidget *parentWidget, QBoxLayout *into, const char *name, const char *caption) {
        auto *box = new QCheckBox(QString::fromLatin1(caption), parentWidget);
        box->setObjectName(QString::fromLatin1(name));
        into->addWidget(box);
        fBoxes[name] = box;
    };
    add(this, layout, "ConfirmDeletesCheckBox", "Confirm Entry Deletions");
    add(this, layout, "UnsavedEntryWarningCheckBox", "Unsaved Entry Warning");
    add(this, layout, "PasteTemplateCheckBox", "Paste 1st Template To New Entries");
    add(this, layout, "CaseSensitiveCheckBox", "Case Sensitive");
    add(this, layout, "NamedSectionDialogCheckBox", "Use Definition Dialog");
    add(this, layout, "ShowRequirementsDialogCheckBox", "Present Show Requirements Dialog");
    add(this, layout, "WarnOfDupTargetReferencesCheckBox", "Warn Of Duplicate Target References");
    auto *style = new QGroupBox(QStringLiteral("Entry List Style"), this);
    auto *styleRow = new QHBoxLayout(style);
    // Radio buttons exclude each other among siblings, so sharing this parent lets Init check one
    // and leave the other clear.
    PercentKeywordBtn = new QRadioButton(QStringLiteral("%KEYWORD"), style);
    PercentKeywordBtn->setObjectName(QStringLiteral("PercentKeywordBtn"));
    ColonKeywordBtn = new QRadioButton(QStringLiteral("KEYWORD:"), style);
    ColonKeywordBtn->setObjectName(QStringLiteral("ColonKeywordBtn"));
    styleRow->addWidget(PercentKeywordBtn);
    styleRow->addWidget(ColonKeywordBtn);
    layout->addWidget(style);
    TeamGroup = new QGroupBox(QStringLiteral("Team Document"), this);
    TeamGroup->setObjectName(QStringLiteral("TeamGroup"));
    auto *teamRow = new QHBoxLayout(TeamGroup);
    add(TeamGroup, teamRow, "SaveHistoryCheckBox", "Save History");
    add(TeamGroup, teamRow, "MonitorStatusCheckBox", "Monitor Status");
    layout->addWidget(TeamGroup);
    auto *buttons = new QHBoxLayout;
    StandardFontBtn = new QPushButton(QStringLiteral("Standard Font"), this);
    StandardFontBtn->setObjectName(QStringLiteral("StandardFontBtn"));
    // Keeps Enter on OK while this button has the focus; an auto-default button would become the
    // default itself.
    StandardFontBtn->setAutoDefault(false);
    buttons->addWidget(StandardFontBtn);
    buttons->addStretch();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(StandardFontBtn, &QPushButton::clicked, this, &TRqtDfltsDlg::StandardFontBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TRqtDfltsDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TRqtDfltsDlg::CancelBtnClick);
}

QCheckBox *TRqtDfltsDlg::Box(const char *name) const
{
    const auto it = fBoxes.find(name);
    return it == fBoxes.end() ? nullptr : it->second;
}

// Must run before exec, because OK does nothing without a document, and the document must outlive
// the dialog. fClosed is not reset here, so one dialog object serves one run.
void TRqtDfltsDlg::Init(TDictDoc &document)
{
    LastError = 0;
    fDocument = &document;
    const DictDocState &state = document.fState;
    Box("ConfirmDeletesCheckBox")->setChecked(state.ConfirmDeletes);
    Box("UnsavedEntryWarningCheckBox")->setChecked(state.UnsavedEntryWarning);
    Box("PasteTemplateCheckBox")->setChecked(state.PasteTemplate);
    Box("CaseSensitiveCheckBox")->setChecked(state.CaseSensitive);
    // The case rule can change only while the dictionary is empty. OKBtnClick reads this enabled
    // state instead of counting the entries again.
    Box("CaseSensitiveCheckBox")->setEnabled(state.NumberOfEntries == 0);
    Box("NamedSectionDialogCheckBox")->setChecked(state.NamedSectionDialog);
    Box("SaveHistoryCheckBox")->setChecked(state.SaveHistory);
    Box("MonitorStatusCheckBox")->setChecked(state.MonitorStatus);
    (state.PercentKeywordStyle ? PercentKeywordBtn : ColonKeywordBtn)->setChecked(true);
    TeamGroup->setVisible(document.itsFileType == "TRQT" || document.IsTeamDocument());
    // Null when the document lacks the requirement switches. The boxes then show fixed values,
    // checked and unchecked, which OK does not store because it repeats this cast.
    const auto *settings = dynamic_cast<const RequirementSettingsApi *>(&document);
    Box("ShowRequirementsDialogCheckBox")->setEnabled(settings != nullptr);
    Box("WarnOfDupTargetReferencesCheckBox")->setEnabled(settings != nullptr);
    Box("ShowRequirementsDialogCheckBox")->setChecked(settings ? settings->ShowRequirementsDialog() : true);
    Box("WarnOfDupTargetReferencesCheckBox")->setChecked(settings && settings->WarnOfDupTargetReferences());
    fTextFont = document.fDocInfo.WindowsStdTextFont;
    fTextSize = document.fDocInfo.WindowsStdTextSize;
}

void TRqtDfltsDlg::StandardFontBtnClick()
{
    // Edits copies, so a cancelled font dialog leaves the earlier choice; the document gets the
    // font only on OK.
    std::int16_t size = fTextSize;
    std::string name = fTextFont;
    if (AskDefaultFont(size, name)) {
        fTextSize = size;
        fTextFont = name;
    }
}

// Does nothing outside a team. An open team session takes precedence over the hook, and only the
// session receives the flag, which is true from OK and false from Cancel.
void TRqtDfltsDlg::writeTeam(bool bumpTimeStamp)
{
    if (!fDocument || !fDocument->IsTeamDocument())
        return;
    if (DictionaryTeamSessionApi *session = fDocument->TeamSession())
        session->WriteCommon(bumpTimeStamp);
    else if (DictionaryCommandHooks.WriteTeamCommon.Available())
        DictionaryCommandHooks.WriteTeamCommon(*fDocument);
}

void TRqtDfltsDlg::OKBtnClick()
{
    // A second click, or a click before Init, must not store or write anything.
    if (!fDocument || fClosed)
        return;
    fClosed = true;
    TDictDoc &doc = *fDocument;
    DictDocState &state = doc.fState;
    const bool team = doc.IsTeamDocument();
    MessageNumber pending = 0;
    if (!team)
        doc.BumpChangeCount();
    // A protected document takes none of the dialog's values; the user gets a message instead, and
    // for a team document the flag is cleared as well.
    if (state.isProtected) {
        if (team) {
            state.isProtected = false;
            pending = kProtectedTeam;
        } else {
            pending = kReadOnlyDocument;
        }
    } else {
        state.UnsavedEntryWarning = Box("UnsavedEntryWarningCheckBox")->isChecked();
        state.ConfirmDeletes = Box("ConfirmDeletesCheckBox")->isChecked();
        state.PercentKeywordStyle = PercentKeywordBtn->isChecked();
        state.PasteTemplate = Box("PasteTemplateCheckBox")->isChecked();
        if (Box("CaseSensitiveCheckBox")->isEnabled())
            state.CaseSensitive = Box("CaseSensitiveCheckBox")->isChecked();
        // A size of zero or less means there is no usable font to apply.
        if (fTextSize > 0)
            SetEntryWindowFont(doc, fTextFont, fTextSize);
        state.SaveHistory = Box("SaveHistoryCheckBox")->isChecked();
        // Has to be stored before the form is updated, since the read-only switch is read back
        // from state.
        state.NamedSectionDialog = Box("NamedSectionDialogCheckBox")->isChecked();
        // The Definition is edited through the definition dialog while that is on.
        if (auto *form = dynamic_cast<TDictForm *>(doc.WindowApi()); form && form->DefinitionMemo)
            form->SetDefinitionReadOnly(state.NamedSectionDialog);
        if (auto *settings = dynamic_cast<RequirementSettingsApi *>(&doc)) {
            settings->SetShowRequirementsDialog(Box("ShowRequirementsDialogCheckBox")->isChecked());
            settings->SetWarnOfDupTargetReferences(Box("WarnOfDupTargetReferencesCheckBox")->isChecked());
        }
        if (team) {
            const bool monitor = Box("MonitorStatusCheckBox")->isChecked();
            // Compare before storing, or the change is lost: off to on gives message 2154, while
            // on to on gives none.
            if (!state.MonitorStatus && monitor)
                pending = kMonitorWarning;
            state.MonitorStatus = monitor;
            if (!monitor && TeamHooks.RefreshTeamWindow.Available())
                TeamHooks.RefreshTeamWindow();
        }
    }
    // The message waits until the settings are stored. LastError carries the number to
    // ShowLastError and is cleared so that it does not linger as an error.
    if (pending != 0) {
        LastError = pending;
        ShowLastError();
        LastError = 0;
    }
    // The list is redrawn and the team data written only after the state has its final values.
    RedrawDictionaryList(doc);
    writeTeam(true);
    accept();
}

void TRqtDfltsDlg::CancelBtnClick()
{
    // The guard covers only the team write; reject runs every time, so calling this again after
    // the dialog has closed does no second write.
    if (fDocument && !fClosed) {
        fClosed = true;
        writeTeam(false);
    }
    reject();
}

void ShowRequirementDefaults(TDictDoc &document)
{
    TRqtDfltsDlg *dialog = nullptr;
    std::unique_ptr<TRqtDfltsDlg> owner(CreateDialogForm(dialog));
    dialog->Init(document);
    // Escape and the window's close button reject the dialog without passing through
    // CancelBtnClick, so it is called here. After a real Cancel click, fClosed is already set and
    // the team write is skipped.
    if (dialog->exec() != QDialog::Accepted)
        dialog->CancelBtnClick();
}
