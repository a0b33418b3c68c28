/*
 * Edits a dictionary's glossary terms, which are ordinary entries named with the "Glossary:"
 * prefix and with "$" in place of blanks. Init lists them and looks up a term proposed from the
 * user's selection; after that the fields are tied to row fSelected, or to a term not yet added
 * when it is -1. Changes go straight into the document: leaving a row saves its definition, and
 * NewBtnClick adds or renames depending on fSelected. While code changes the list, fFilling mutes
 * its signal. The document's delete confirmation is off while the dialog works and its selection
 * moves along, so closing has to put things back.
 */
#include "dicttools/glossary/TGlossaryDlg.h"

#include "app/core/ReadOnlyGuard.h"
#include "dicttools/dialogs/TextFieldMenu.h"
#include "app/core/AppGlobals.h"
#include "app/services/NotAvailable.h"
#include "app/services/ToolWindowServices.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/window/DataDocMenus.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/view/TDictView.h"
#include "platform/CodePage.h"
#include "runtime/text/CharClasses.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/text/StringLists.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/EditControls.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

constexpr MessageNumber kInvalidEntryName = 55;
constexpr MessageNumber kDuplicateEntryName = 57;
constexpr MessageNumber kConfirmDelete = 2724;
constexpr std::int16_t kGlossaryReference = 111;
// Tested as a bit mask against an entry's Type when Init collects the terms.
constexpr std::uint32_t kGlossaryKind = 0x40000000;
// Longest entry name in characters, with the prefix counted in.
constexpr std::size_t kNameLength = 200;
constexpr const char *kGlossaryPrefix = "Glossary:";

QString toQ(const std::string &text)
{
    return platform::fromCp1252(text);
}

std::string fromQ(const QString &text)
{
    return platform::toCp1252(text);
}

std::string cut(const std::string &text, std::size_t length)
{
    return text.size() > length ? text.substr(0, length) : text;
}

void showError(MessageNumber number)
{
    // LastError is set only for the display and cleared again, so that later tests of it do not
    // see this message.
    LastError = number;
    ShowLastError();
    LastError = 0;
}

// A term as listed: its entry name without the prefix, "$" shown as blanks.
std::string termOfEntry(const std::string &entryName)
{
    // "Glossary:Credit$Limit" is listed as "Credit Limit"; GlossaryEntryName goes the other way.
    return ReplaceChar(StripNamespacePrefix(entryName), '$', ' ');
}

} // namespace

// Makes a term out of whatever text was selected, or returns an empty string when the text cannot
// be one. Nothing is added here; the result only fills the name field or finds a listed term.
std::string ProposeGlossaryTerm(const std::string &selection)
{
    std::string text = selection;
    // At most one blank is taken off each end.
    if (!text.empty() && text.front() == ' ')
        text.erase(0, 1);
    if (!text.empty() && text.back() == ' ')
        text.pop_back();
    std::string term;
    for (const char c : text) {
        switch (c) {
        // These characters are left out and their neighbours close up: "Net*Price" gives
        // "NetPrice". The continue goes on with the loop over the text, not just the switch.
        case '\0':
        case '\n':
        case '\r':
        case '!':
        case '&':
        case '*':
        case '+':
        case '@':
        case '^':
            continue;
        case ' ':
            term += c;
            continue;
        default:
            // One character outside the name set rejects the whole selection, so a stretch of
            // ordinary prose gives no proposal instead of a mangled one.
            if (!IsNameChar(static_cast<unsigned char>(c)))
                return {};
            term += c;
        }
    }
    // Too long a text is refused and not shortened, as a cut term could match or create the wrong
    // entry.
    if (term.size() > static_cast<std::size_t>(TGlossaryDlg::kTermLength))
        return {};
    return term;
}

// "Credit Limit" becomes "Glossary:Credit$Limit". Lookups and changes go through this function so
// that a listed term finds its entry again.
std::string GlossaryEntryName(const std::string &term)
{
    std::string name = ReplaceChar(term, ' ', '$');
    CleanName(name);
    // An empty result means the term is not usable; without this test the bare prefix would pass
    // as a name.
    if (name.empty())
        return {};
    // The prefix takes 9 of the 200 characters, which leaves 191 for the term.
    return cut(kGlossaryPrefix + name, kNameLength);
}

// A null control, or one of another kind, fails all three casts and leaves the text empty, so the
// caller can pass the focus widget unchecked.
std::string SelectedTextOf(const QWidget *control)
{
    QString text;
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        text = edit->selectedText();
    else if (const auto *memo = qobject_cast<const QPlainTextEdit *>(control))
        text = memo->textCursor().selectedText();
    else if (const auto *rich = qobject_cast<const QTextEdit *>(control))
        text = rich->textCursor().selectedText();
    // A text cursor gives its line breaks as paragraph separators.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return fromQ(text);
}

TGlossaryDlg::TGlossaryDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName("GlossaryDlg");
    setWindowTitle("Glossary");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumSize(692, 279);
    auto *layout = new QGridLayout(this);
    ListBox = new QListWidget(this);
    ListBox->setObjectName("ListBox");
    ListBox->setMinimumWidth(249);
    layout->addWidget(ListBox, 0, 0, 4, 1);
    auto *label1 = new QLabel("Name:", this);
    label1->setObjectName("Label1");
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName("NameEdit");
    NameEdit->setMaxLength(kTermLength);
    NewBtn = new QPushButton("New", this);
    NewBtn->setObjectName("NewBtn");
    DeleteBtn = new QPushButton("Delete", this);
    DeleteBtn->setObjectName("DeleteBtn");
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(label1);
    nameRow->addWidget(NameEdit, 1);
    nameRow->addWidget(NewBtn);
    nameRow->addWidget(DeleteBtn);
    layout->addLayout(nameRow, 0, 1);
    auto *label2 = new QLabel("Definition:", this);
    label2->setObjectName("Label2");
    layout->addWidget(label2, 1, 1);
    DefinitionMemo = new QPlainTextEdit(this);
    DefinitionMemo->setObjectName("DefinitionMemo");
    DefinitionMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(DefinitionMemo, 2, 1);
    OKBtn = new QPushButton("Close", this);
    OKBtn->setObjectName("OKBtn");
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(OKBtn);
    layout->addLayout(bottom, 3, 1);
    layout->setColumnStretch(1, 1);
    // Otherwise either button would become the default while focused, and Enter would add or
    // delete; this way it stays with Close.
    for (QPushButton *b : {NewBtn, DeleteBtn})
        b->setAutoDefault(false);
    OKBtn->setDefault(true);

    // Each menu action carries its command number as a tag, which is passed on to the definition
    // field.
    PopupMenu1 = MakeTextFieldMenu(this, false,
                                   [this](int tag) { DoEditCommand(static_cast<CommandNumber>(tag), DefinitionMemo); });
    DefinitionMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DefinitionMemo, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The actions are enabled or disabled just before the menu opens, from the field and
        // clipboard as they are at that moment.
        popupMenu1Popup();
        PopupMenu1->exec(DefinitionMemo->mapToGlobal(at));
    });
    // The dialog sees the keys first: Insert and Delete act on the term wherever the focus is.
    for (QWidget *w :
         {static_cast<QWidget *>(ListBox), static_cast<QWidget *>(NameEdit), static_cast<QWidget *>(DefinitionMemo),
          static_cast<QWidget *>(NewBtn), static_cast<QWidget *>(DeleteBtn), static_cast<QWidget *>(OKBtn)})
        w->installEventFilter(this);

    // The signal also comes when code fills, sorts or clears the list; fFilling lets only the
    // user's own row changes through.
    connect(ListBox, &QListWidget::currentRowChanged, this, [this](int) {
        if (!fFilling)
            ListBoxClick();
    });
    connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    resize(692, 279);
}

TGlossaryDlg::~TGlossaryDlg()
{
    // Covers a dialog destroyed without having been closed; after a normal close this does
    // nothing.
    restoreConfirmDeletes();
}

void TGlossaryDlg::Init(TDataDoc *itsDocument, const std::string &selection)
{
    fDataDoc = itsDocument;
    if (!fDataDoc)
        return;
    TDataDoc &doc = *fDataDoc;
    // An entry edit still open elsewhere is stored first, so the terms and definitions read below
    // are current.
    if (doc.EntryEditPending)
        doc.SavePendingEntryEdit();
    // Remembers the current entry and a single selection by name, because working in this dialog
    // moves the selection; OKBtnClick returns to them.
    fWasLoadName = cut(doc.EntryNameByID(doc.CurrentEntryID), kNameLength);
    fWasSelectedName = doc.SingleSelection ? cut(doc.EntryNameByID(doc.SelectedEntryID), kNameLength) : std::string();
    fWasConfirmDeletes = doc.fState.ConfirmDeletes;
    fConfirmDeletesKept = true;
    // The dictionary's own delete must not ask a second time: this dialog asks its own question.
    doc.fState.ConfirmDeletes = false;

    QStringList terms;
    // Entry numbers start at 1 and MaxID itself is included; numbers without an entry are skipped.
    for (std::int32_t id = 1; id <= doc.MaxID(); ++id) {
        const TDDEntry *entry = doc.EntryAt(id);
        if (!entry || (static_cast<std::uint32_t>(entry->Type) & kGlossaryKind) == 0)
            continue;
        // The type bit alone is not enough: the entry must carry the prefix too, as its listed
        // name is turned back into an entry name with that prefix.
        if (NamespacePrefix(entry->Name) == "Glossary")
            terms << toQ(termOfEntry(entry->Name));
    }
    SortStrings(terms, doc.fState.CaseSensitive);
    fFilling = true;
    ListBox->clear();
    ListBox->addItems(terms);
    ListBox->setCurrentRow(-1);
    fFilling = false;
    fSelected = -1;

    const std::string proposal = ProposeGlossaryTerm(selection);
    if (!proposal.empty()) {
        int match = -1;
        // The search follows the dictionary's case rule. It does not stop at a hit, so the last
        // matching row wins.
        for (int row = 0; row < ListBox->count(); ++row)
            if (SameShortString(rowTerm(row), proposal, doc.fState.CaseSensitive))
                match = row;
        if (match < 0) {
            NameEdit->setText(toQ(proposal));
        } else {
            // The row is set with the signal muted and then loaded by a direct call, so it is
            // loaded exactly once.
            fFilling = true;
            ListBox->setCurrentRow(match);
            fFilling = false;
            ListBoxClick();
        }
    }
    DeleteBtn->setEnabled(ListBox->currentRow() >= 0);
}

std::vector<std::string> TGlossaryDlg::ListedTerms() const
{
    std::vector<std::string> terms;
    for (int i = 0; i < ListBox->count(); ++i)
        terms.push_back(fromQ(ListBox->item(i)->text()));
    return terms;
}

// A row outside the list, including -1, gives an empty term.
std::string TGlossaryDlg::rowTerm(int row) const
{
    if (row < 0 || row >= ListBox->count())
        return {};
    return fromQ(ListBox->item(row)->text());
}

std::string TGlossaryDlg::ValidName(const std::string &name) const
{
    // Unlike GlossaryEntryName, this hands blanks to CleanName as they are, without turning them
    // into "$" first.
    std::string cleaned = name;
    CleanName(cleaned);
    if (cleaned.empty())
        return {};
    return cut(kGlossaryPrefix + cleaned, kNameLength);
}

// Empties and refills the list, so the current row is lost and fSelected may point to another
// term. NewBtnClick therefore calls resetFields afterwards.
void TGlossaryDlg::sortList()
{
    QStringList terms;
    for (int i = 0; i < ListBox->count(); ++i)
        terms << ListBox->item(i)->text();
    SortStrings(terms, fDataDoc && fDataDoc->fState.CaseSensitive);
    // The flag's earlier value is put back, not simply false, so a caller that has already muted
    // the signal stays muted.
    const bool filling = fFilling;
    fFilling = true;
    ListBox->clear();
    ListBox->addItems(terms);
    fFilling = filling;
}

// Goes back to the state for typing a new term: no row, empty fields, the focus in the name field
// and nothing to delete.
void TGlossaryDlg::resetFields()
{
    const bool filling = fFilling;
    fFilling = true;
    ListBox->clearSelection();
    ListBox->setCurrentRow(-1);
    fFilling = filling;
    fSelected = -1;
    NameEdit->clear();
    DefinitionMemo->clear();
    NameEdit->setFocus();
    DeleteBtn->setEnabled(false);
}

// Makes the entry the document's only selection and shows it; the old chain has to go first, or
// the entry would join it. The caller must have a document.
void TGlossaryDlg::selectAndShow(std::int32_t id)
{
    TDataDoc &doc = *fDataDoc;
    doc.ClearSelectionChain();
    doc.AddToSelection(id);
    doc.UpdateSelectionFlags();
    ShowSelectedEntry(doc);
}

void TGlossaryDlg::ListBoxClick()
{
    const int row = ListBox->currentRow();
    // Must come before the fields are overwritten. With fSelected at 2 and row 5 clicked, the memo
    // still holds row 2's definition; it is saved there, and only then is row 5 loaded.
    SaveDefinition();
    // Adding a typed term first sorts the list again: the row clicked is no longer that row.
    const int now = ListBox->currentRow();
    // If saving added a new term, the row is now -1, nothing is loaded and the fields stay cleared
    // for the next term.
    if (now >= 0 && now == row && fDataDoc) {
        const std::string term = rowTerm(now);
        NameEdit->setText(toQ(term));
        DefinitionMemo->clear();
        const std::int32_t id = fDataDoc->FindEntryID(GlossaryEntryName(term));
        if (const TDDEntry *entry = fDataDoc->EntryAt(id)) {
            // Copied before selectAndShow, so the text shown does not depend on the entry pointer
            // after that call.
            const std::string definition = entry->Definition;
            selectAndShow(id);
            // Entries keep line breaks as carriage returns while the memo uses line feeds;
            // SaveDefinition converts them back.
            DefinitionMemo->setPlainText(toQ(ReplaceChar(definition, '\r', '\n')));
        }
        NameEdit->setFocus();
        fSelected = now;
    }
    DeleteBtn->setEnabled(ListBox->currentRow() >= 0);
}

// Stores the memo in the entry of row fSelected, which may differ from the list's current row.
// With no such row, the fields describe a new term and are passed to NewBtnClick. The two methods
// call each other only for opposite values of fSelected, so they cannot loop.
void TGlossaryDlg::SaveDefinition()
{
    if (!fDataDoc)
        return;
    TDataDoc &doc = *fDataDoc;
    if (fSelected == -1) {
        // A new term is added on this way only when both name and definition are filled in; one
        // alone is not enough.
        if (!NameEdit->text().isEmpty() && !DefinitionMemo->toPlainText().isEmpty())
            NewBtnClick();
        return;
    }
    const std::int32_t id = doc.FindEntryID(GlossaryEntryName(rowTerm(fSelected)));
    TDDEntry *entry = doc.EntryAt(id);
    if (!entry)
        return;
    const std::string text = ReplaceChar(fromQ(DefinitionMemo->toPlainText()), '\n', '\r');
    // Unchanged text does not mark the entry as changed, and a protected document keeps its old
    // definition.
    if (entry->Definition != text && !doc.fState.isProtected) {
        entry->Definition = text;
        doc.MarkEntryChanged(id);
    }
    selectAndShow(id);
}

// With fSelected at -1 this adds the typed term; otherwise it saves the selected term and renames
// it if the name differs. Once past the two guards, each path ends in resetFields, so the typed
// text is cleared after an error message too.
void TGlossaryDlg::NewBtnClick()
{
    if (!fDataDoc)
        return;
    if (RefuseChangeToReadOnly(fDataDoc))
        return;
    TDataDoc &doc = *fDataDoc;
    const std::string typed = cut(fromQ(NameEdit->text()), kTermLength);
    const std::string name = GlossaryEntryName(typed);
    // Taken back from the finished entry name, so it has the cleaned spelling the list would show
    // and can be compared with a listed term.
    const std::string term = termOfEntry(name);
    if (name.empty()) {
        showError(kInvalidEntryName);
    } else if (fSelected == -1) {
        if (doc.FindEntryID(name) != 0) {
            showError(kDuplicateEntryName);
        } else {
            const std::string definition = ReplaceChar(fromQ(DefinitionMemo->toPlainText()), '\n', '\r');
            // Cleared so that a value found after a failed AddEntry comes from that call. If it
            // failed without setting one, the failure is reported as a duplicate name.
            LastError = 0;
            TDDEntry *made = doc.AddEntry(name);
            if (!made) {
                if (LastError == 0)
                    LastError = kDuplicateEntryName;
                ShowLastError();
                LastError = 0;
            } else {
                made->Definition = definition;
                // The reference has to be there before the type, which is calculated from the
                // entry's references; visibility is updated once the type is set.
                doc.AddEntryReference(*made, 0, kGlossaryReference, {});
                made->Type = static_cast<std::int32_t>(CalculateType(made->References));
                doc.UpdateEntryVisibility(made->ID);
                if (TDictView *view = doc.DictView()) {
                    view->UpdateScrollRange();
                    view->Draw();
                }
                doc.NoteEntryAddedForTeam(made->ID);
                const bool filling = fFilling;
                fFilling = true;
                ListBox->addItem(toQ(termOfEntry(name)));
                fFilling = filling;
                sortList();
                doc.BumpChangeCount();
            }
        }
    } else {
        // Stored while the row still leads to the entry's old name; the rename below changes that.
        SaveDefinition();
        const std::string oldTerm = rowTerm(fSelected);
        // With the name unchanged, the button only saves the definition and clears the fields for
        // the next term.
        if (term != oldTerm) {
            const std::string oldName = GlossaryEntryName(oldTerm);
            // Finding the entry itself is no conflict: where the lookup ignores case, changing
            // "credit" to "Credit" finds the same entry and must be allowed.
            if (const std::int32_t other = doc.FindEntryID(name); other != 0 && other != doc.FindEntryID(oldName)) {
                showError(kDuplicateEntryName);
            } else {
                ReplaceNameInEntries(doc, oldName, name, false, false);
                LastError = 0;
                // The new name comes first here, whereas ReplaceNameInEntries above takes the old
                // one first.
                if (RenameEntry(doc, name, oldName)) {
                    if (TDictView *view = doc.DictView())
                        view->Draw();
                    if (QListWidgetItem *item = ListBox->item(fSelected))
                        item->setText(toQ(termOfEntry(name)));
                    sortList();
                    doc.BumpChangeCount();
                } else if (LastError != 0) {
                    ShowLastError();
                }
                LastError = 0;
            }
        }
    }
    resetFields();
}

// Deletes the entry of row fSelected and then its line, and leaves the fields empty. The
// definition shown is not saved first.
void TGlossaryDlg::DeleteBtnClick()
{
    if (!fDataDoc || fSelected < 0 || fSelected >= ListBox->count())
        return;
    if (RefuseChangeToReadOnly(fDataDoc))
        return;
    TDataDoc &doc = *fDataDoc;
    // Asks according to the user's own setting as Init found it, since the document's flag is
    // switched off meanwhile.
    if (fWasConfirmDeletes && !AskYesNo(kConfirmDelete))
        return;
    const std::int32_t id = doc.FindEntryID(GlossaryEntryName(rowTerm(fSelected)));
    // If the entry is no longer found, only its line disappears from the list.
    if (id != 0) {
        doc.ClearSelectionChain();
        doc.AddToSelection(id);
        doc.UpdateSelectionFlags();
        DeleteSelectedEntries(doc, false);
        doc.BumpChangeCount();
    }
    const bool filling = fFilling;
    // Removing the current row changes the current row, and the signal would start a save and load
    // in the middle of the deletion.
    fFilling = true;
    // takeItem hands the item over to the caller, which has to delete it.
    delete ListBox->takeItem(fSelected);
    fFilling = filling;
    resetFields();
}

void TGlossaryDlg::OKBtnClick()
{
    if (fDataDoc) {
        TDataDoc &doc = *fDataDoc;
        // Saving selects the edited entry in the document, so it comes before the return to the
        // entry and selection from before the dialog.
        SaveDefinition();
        doc.GotoEntryByName(fWasLoadName, fWasSelectedName);
        restoreConfirmDeletes();
        if (TDictView *view = doc.DictView()) {
            view->UpdateScrollRange();
            view->Draw();
        }
    }
    accept();
}

// Works once: OKBtnClick, done and the destructor may each call it, but after the first call the
// flag is down and the document is no longer touched, so a later change of the setting is not
// overwritten.
void TGlossaryDlg::restoreConfirmDeletes()
{
    if (fDataDoc && fConfirmDeletesKept)
        fDataDoc->fState.ConfirmDeletes = fWasConfirmDeletes;
    fConfirmDeletesKept = false;
}

// Both accept and reject end here, so Escape restores the setting too. Only OKBtnClick saves a
// definition still being edited.
void TGlossaryDlg::done(int result)
{
    restoreConfirmDeletes();
    QDialog::done(result);
}

bool TGlossaryDlg::eventFilter(QObject *watched, QEvent *event)
{
    // True means the key has been used for the term, and returning true keeps it from also
    // reaching the focused control.
    if (HandleInsertDeleteKeys(
            event, [this] { NewBtnClick(); }, [this] { DeleteBtnClick(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TGlossaryDlg::popupMenu1Popup()
{
    const bool selection = DefinitionMemo->textCursor().hasSelection();
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    for (QAction *action : PopupMenu1->actions()) {
        switch (action->data().toInt()) {
        case kUndoCmd:
            action->setEnabled(DefinitionMemo->document()->isUndoAvailable());
            break;
        case kCutCmd:
        case kCopyCmd:
            action->setEnabled(selection);
            break;
        case kPasteCmd:
            // The clipboard may give no data object at all, so the pointer is tested before its
            // content.
            action->setEnabled(clip && clip->hasText());
            break;
        case kSelectAllCmd:
            action->setEnabled(true);
            break;
        default:
            break;
        }
    }
}

// Creates and fills the dialog without showing it; the caller gets a null pointer, after a
// message, when no dictionary is open.
QDialog *MakeGlossaryDialog()
{
    TDataDoc *dictionary = CurrentDictionary();
    if (!dictionary) {
        ReportNotAvailable("The Glossary without an open dictionary");
        return nullptr;
    }
    // The proposal comes from where the user was before the dialog takes the focus.
    const std::string selection = SelectedTextOf(QApplication::focusWidget());
    TGlossaryDlg *dialog = nullptr;
    CreateDialogForm(dialog);
    dialog->Init(dictionary, selection);
    return dialog;
}

// Puts the maker into the hook through which the dialog is requested, so it has to run before the
// first request.
void RegisterGlossaryDialog()
{
    ToolWindowHooks.MakeGlossaryDialog.Register(MakeGlossaryDialog);
}
