/*
 * Runs a modal dialog that picks the entries a requirement verification covers and how its report
 * is delivered. Init fills the controls from the document's fState, the namespaces of the current
 * dictionary and the two globals ListToDisk and AppendTextToReport; OKBtnClick writes the choices
 * back and accepts. ShowVerifyRqtDialog joins these steps and is what the command hook calls. Init
 * has to come before exec, since OKBtnClick stores nothing without a document.
 */
#include "dicttools/verify/TVerifyRqtDlg.h"

#include "app/dialogs/ReportDialogs.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "platform/CodePage.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/text/StringLists.h"
#include "runtime/dialogs/DialogForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace {

// These values are kept in the document's VerifyRange, so changing one alters how a range already
// stored there is read.
constexpr std::int16_t kAllEntries = 2;
constexpr std::int16_t kSelectedEntries = 3;
constexpr std::int16_t kEntriesInNamespace = 5;

} // namespace

TVerifyRqtDlg::TVerifyRqtDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName("VerifyRqtDlg");
    setWindowTitle("Verify Requirements");
    auto *grid = new QGridLayout(this);
    AllEntriesRadio = new QRadioButton("All Entries", this);
    AllEntriesRadio->setObjectName("AllEntriesRadio");
    SelectedEntriesRadio = new QRadioButton("Selected Entries", this);
    SelectedEntriesRadio->setObjectName("SelectedEntriesRadio");
    EntriesInNamespaceRadio = new QRadioButton("Entries in Namespace", this);
    EntriesInNamespaceRadio->setObjectName("EntriesInNamespaceRadio");
    NamespaceComboBox = new QComboBox(this);
    NamespaceComboBox->setObjectName("NamespaceComboBox");
    NamespaceComboBox->setMinimumWidth(189);
    NamespaceComboBox->setMaxVisibleItems(30);
    ListToDiskCheckBox = new QCheckBox("List To Disk", this);
    ListToDiskCheckBox->setObjectName("ListToDiskCheckBox");
    AppendTextToReportCheckBox = new QCheckBox("Append Text To Report", this);
    AppendTextToReportCheckBox->setObjectName("AppendTextToReportCheckBox");
    Button1 = new QPushButton("OK", this);
    Button1->setObjectName("Button1");
    Button1->setDefault(true);
    Button2 = new QPushButton("Cancel", this);
    Button2->setObjectName("Button2");
    // With autoDefault off, Enter pressed while Cancel has the focus still goes to the default
    // button, OK.
    Button2->setAutoDefault(false);
    grid->addWidget(AllEntriesRadio, 0, 0);
    grid->addWidget(SelectedEntriesRadio, 1, 0);
    grid->addWidget(EntriesInNamespaceRadio, 2, 0);
    grid->addWidget(NamespaceComboBox, 2, 1, 1, 2);
    grid->addWidget(ListToDiskCheckBox, 3, 0);
    grid->addWidget(AppendTextToReportCheckBox, 4, 0);
    grid->addWidget(Button1, 4, 1);
    grid->addWidget(Button2, 4, 2);
    connect(Button1, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // The activated signal comes only from a user's choice, so the setCurrentIndex call in Init
    // does not switch the range to the namespace one.
    connect(NamespaceComboBox, qOverload<int>(&QComboBox::activated), this, [this](int) { NamespaceComboBoxChange(); });
}

// Meant to run once per dialog: addItems appends, so a second call would list the namespaces
// twice. Both pointers are kept for OKBtnClick and must outlive the dialog.
void TVerifyRqtDlg::Init(TDictDoc *DictDoc, TDataDoc *dataDoc)
{
    fDictDoc = DictDoc;
    fDataDoc = dataDoc;
    if (!fDictDoc)
        return;
    DictDocState &state = fDictDoc->fState;
    const std::int32_t count = fDataDoc ? fDataDoc->NumberOfCodeFolders() : 0;
    // This goes into the document's state at once, so the fallback stays even if the dialog is
    // cancelled.
    if (!fDataDoc && state.VerifyRange == kEntriesInNamespace)
        state.VerifyRange = kAllEntries;
    // The count is 0 both without a dictionary and for one without namespaces; either way there is
    // nothing to choose from.
    if (count == 0) {
        EntriesInNamespaceRadio->hide();
        NamespaceComboBox->hide();
    } else {
        QStringList names;
        // Slot 0 of the table is left out, and the loop is held by both the count and the table's
        // size, so a count beyond the table reads nothing past its end.
        for (std::int32_t i = 1; i <= count && i < static_cast<std::int32_t>(fDataDoc->fNamespaces.size()); ++i)
            names << platform::fromCp1252(fDataDoc->fNamespaces[static_cast<std::size_t>(i)].Name);
        SortStrings(names, fDataDoc->fState.CaseSensitive);
        NamespaceComboBox->addItems(names);
        int row = 0;
        const std::int32_t stored = state.VerifyNamespace;
        // The stored number is a table index, not a list row, because the list is sorted. With
        // "Zeta" in slot 1 and "Alpha" in slot 2, a stored 2 finds "Alpha" and selects row 0.
        if (stored >= 1 && stored <= count && stored < static_cast<std::int32_t>(fDataDoc->fNamespaces.size())) {
            // Past the table or the list, the first row stands.
            const int at = NamespaceComboBox->findText(
                platform::fromCp1252(fDataDoc->fNamespaces[static_cast<std::size_t>(stored)].Name), Qt::MatchExactly);
            row = at < 0 ? 0 : at;
        }
        NamespaceComboBox->setCurrentIndex(row);
    }
    ListToDiskCheckBox->setChecked(ListToDisk);
    AppendTextToReportCheckBox->setChecked(AppendTextToReport);
    // A range whose control is hidden falls back to all entries.
    if (state.VerifyRange == kSelectedEntries)
        SelectedEntriesRadio->setChecked(true);
    else if (state.VerifyRange == kEntriesInNamespace && !EntriesInNamespaceRadio->isHidden())
        EntriesInNamespaceRadio->setChecked(true);
    else
        AllEntriesRadio->setChecked(true);
}

void TVerifyRqtDlg::NamespaceComboBoxChange()
{
    EntriesInNamespaceRadio->setChecked(true);
}

void TVerifyRqtDlg::OKBtnClick()
{
    if (fDictDoc) {
        DictDocState &state = fDictDoc->fState;
        ListToDisk = ListToDiskCheckBox->isChecked();
        AppendTextToReport = AppendTextToReportCheckBox->isChecked();
        // The radio buttons share one parent, so Qt keeps at most one checked, and the order of
        // these tests does not matter.
        state.VerifyRange = SelectedEntriesRadio->isChecked()      ? kSelectedEntries
                            : EntriesInNamespaceRadio->isChecked() ? kEntriesInNamespace
                                                                   : kAllEntries;
        // The chosen name is turned back into a table index, whichever range is checked. When the
        // list is hidden, the stored namespace stays as it was. isHidden reports an explicit hide,
        // so it also works before the dialog is on screen.
        if (!NamespaceComboBox->isHidden() && fDataDoc)
            state.VerifyNamespace = static_cast<std::int16_t>(
                fDataDoc->NamespaceIndexOf(platform::toCp1252(NamespaceComboBox->currentText())));
    }
    accept();
}

bool ShowVerifyRqtDialog(TDictDoc &document)
{
    TVerifyRqtDlg *dialog = nullptr;
    // The owner deletes the dialog on return, after exec has ended and OKBtnClick has stored the
    // choices.
    std::unique_ptr<TVerifyRqtDlg> owner(CreateDialogForm(dialog));
    dialog->Init(&document, CurrentDictionary());
    return dialog->exec() == QDialog::Accepted;
}

void RegisterVerifyRqtDialog()
{
    DictionaryCommandHooks.ShowVerifyRqtDialog.Register(ShowVerifyRqtDialog);
}
