/*
 * Runs a modal editor for SQL elements, which are dictionary entries holding a section of a given
 * kind, with one tab per kind. ShowSQLElements checks that the dictionary may be changed, then
 * Init loads it and fillList lists the matching entries. Edits stay in a tab's boxes until
 * writeBack stores them, which happens on a click on a row, a change of tab or namespace, or
 * Close. Each tab's Selected is the row its boxes belong to, and -1 means that a typed name is a
 * new element. While the dialog is open it holds the document's ConfirmDeletes setting at false
 * and must put it back.
 */
#include "dicttools/sql/TSQLElementDlg.h"

#include "app/core/ReadOnlyGuard.h"
#include "dicttools/dialogs/TextFieldMenu.h"
#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/core/TApp.h"
#include "app/services/NotAvailable.h"
#include "dictionary/commands/DictionaryCommands.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/window/DataDocMenus.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dictionary/view/TDictView.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/text/StringLists.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/EditControls.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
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
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr MessageNumber kInvalidEntryName = 55;
constexpr MessageNumber kDuplicateEntryName = 57;
constexpr MessageNumber kConfirmDelete = 2724;
// One text serves as the combo box row, the stored setting and the value that turns the filter
// off, so all three must stay the same.
constexpr const char *kAllNamespaces = "All Namespaces";
constexpr std::size_t kSQLElementDlgNameLength = 201;
constexpr std::size_t kFilterLength = 20;
constexpr std::size_t kDescriptionLength = 255;
constexpr std::int16_t kTypeReference = 104;
constexpr std::int16_t kModuleReference = 2;

// The write-back of all tabs goes in this order, which is not the order of the tabs.
constexpr std::array<int, TSQLElementDlg::kTabs> kWriteBackOrder = {
    TSQLElementDlg::Domains,    TSQLElementDlg::Constraints,  TSQLElementDlg::Routines,   TSQLElementDlg::CharacterSets,
    TSQLElementDlg::Collations, TSQLElementDlg::Translations, TSQLElementDlg::Assertions, TSQLElementDlg::Privileges,
    TSQLElementDlg::MiscStart,  TSQLElementDlg::MiscEnd};

QString toQ(const std::string &text)
{
    return platform::fromCp1252(text);
}

std::string fromQ(const QString &text)
{
    return platform::toCp1252(text);
}

// Lengths count bytes of Windows-1252 text, where one byte is one character, so a cut cannot split
// a character.
std::string cut(const std::string &text, std::size_t length)
{
    return text.size() > length ? text.substr(0, length) : text;
}

// LastError is shared. It is cleared after showing so that a later test of it, as in NewBtnClick,
// does not take this number for its own failure.
void showError(MessageNumber number)
{
    LastError = number;
    ShowLastError();
    LastError = 0;
}

} // namespace

// Rows are looked up by tab constant and buildTab adds the pages in the same order, so a row's
// place must agree with its constant. The reference kind also decides which type bit fillList
// looks for. A null default code, as in the Routines row, means the dictionary's
// SQLProcedureTemplate is used, while an empty string really is an empty default.
const std::array<TSQLElementDlg::ElementKind, TSQLElementDlg::kTabs> &TSQLElementDlg::Kinds()
{
    static const std::array<ElementKind, kTabs> kinds = {{
        {"Domains", "Domains", "Domain", "DomainCode", kTypeReference, "AS INTEGER"},
        {"Constraints", "Constraints", "Constraint", "ConstraintCode", kTypeReference, ""},
        {"Assertions", "Assertions", "Assertion", "AssertionCode", kTypeReference, ""},
        {"Routines", "Routines", "Procedure", "RoutineCode", kModuleReference, nullptr},
        {"Character Sets", "CharacterSets", "Character", "CharacterCode", kTypeReference, ""},
        {"Collations", "Collations", "Collation", "CollationCode", kTypeReference, ""},
        {"Translations", "Translations", "Translation", "TranslationCode", kTypeReference, ""},
        {"Privileges", "Privileges", "Privilege", "PrivilegeCode", kTypeReference, ""},
        {"Misc Start", "MiscStart", "MiscStart", "MiscStartCode", kTypeReference, ""},
        {"Misc End", "MiscEnd", "MiscEnd", "MiscEndCode", kTypeReference, ""},
    }};
    return kinds;
}

TSQLElementDlg::TSQLElementDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName("SQLElementDlg");
    setWindowTitle("SQL Elements");
    auto *layout = new QVBoxLayout(this);
    TabbedNotebook = new QTabWidget(this);
    TabbedNotebook->setObjectName("TabbedNotebook");
    layout->addWidget(TabbedNotebook, 1);
    for (int tab = 0; tab < kTabs; ++tab)
        buildTab(tab);

    auto *bottom = new QHBoxLayout;
    NamespaceLabel = new QLabel("Namespace:", this);
    NamespaceLabel->setObjectName("NamespaceLabel");
    ShowNamespaceComboBox = new QComboBox(this);
    ShowNamespaceComboBox->setObjectName("ShowNamespaceComboBox");
    ShowNamespaceComboBox->setMinimumWidth(180);
    OKBtn = new QPushButton("Close", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    bottom->addWidget(NamespaceLabel);
    bottom->addWidget(ShowNamespaceComboBox);
    bottom->addStretch(1);
    bottom->addWidget(OKBtn);
    layout->addLayout(bottom);

    PopupMenu1 = MakeTextFieldMenu(this, true, [this](int tag) { CmdClick(tag); });
    // The Routines code box exists only once the loop above has built the tabs, so this must come
    // after it.
    QPlainTextEdit *routine = fTabs[Routines].CodeMemo;
    routine->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(routine, &QWidget::customContextMenuRequested, this, [this, routine](const QPoint &at) {
        popupMenu1Popup();
        PopupMenu1->exec(routine->mapToGlobal(at));
    });

    // Connected after the tabs are built, since adding the first page to a QTabWidget already
    // emits currentChanged.
    connect(TabbedNotebook, &QTabWidget::currentChanged, this, [this](int) { TabbedNotebookChange(); });
    // The activated signal comes from a user's choice only, so setting the index in Init does not
    // start a save and refill.
    connect(ShowNamespaceComboBox, qOverload<int>(&QComboBox::activated), this,
            [this](int) { ShowNamespaceComboBoxChange(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    resize(800, 520);
}

// Covers a dialog destroyed without passing through done(). The document given to Init must
// therefore outlive the dialog.
TSQLElementDlg::~TSQLElementDlg()
{
    restoreConfirmDeletes();
}

void TSQLElementDlg::buildTab(int tab)
{
    const ElementKind &kind = Kinds()[static_cast<std::size_t>(tab)];
    ElementTab &t = fTabs[static_cast<std::size_t>(tab)];
    const QString stem = kind.Prefix;
    t.Sheet = new QWidget(TabbedNotebook);
    t.Sheet->setObjectName(kind.Sheet);
    auto *grid = new QGridLayout(t.Sheet);
    t.List = new QListWidget(t.Sheet);
    t.List->setObjectName(stem + "ListBox");
    grid->addWidget(t.List, 0, 0, 6, 1);
    grid->addWidget(new QLabel("Name:", t.Sheet), 0, 1);
    t.NameEdit = new QLineEdit(t.Sheet);
    t.NameEdit->setObjectName(stem + "Edit");
    t.NameEdit->setMaxLength(99);
    grid->addWidget(t.NameEdit, 0, 2);
    auto *buttons = new QHBoxLayout;
    t.NewBtn = new QPushButton("New", t.Sheet);
    t.NewBtn->setObjectName("New" + stem + "Btn");
    t.DeleteBtn = new QPushButton("Delete", t.Sheet);
    t.DeleteBtn->setObjectName("Delete" + stem + "Btn");
    for (QPushButton *b : {t.NewBtn, t.DeleteBtn}) {
        // Push buttons in a QDialog are auto-default, so without this New or Delete could take the
        // Enter key from Close.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    grid->addLayout(buttons, 1, 2);
    grid->addWidget(new QLabel("Description:", t.Sheet), 2, 1);
    t.DescriptionMemo = new QLineEdit(t.Sheet);
    t.DescriptionMemo->setObjectName(stem + "DescriptionMemo");
    t.DescriptionMemo->setMaxLength(225);
    grid->addWidget(t.DescriptionMemo, 2, 2);
    grid->addWidget(new QLabel("Code:", t.Sheet), 3, 1);
    t.CodeMemo = new QPlainTextEdit(t.Sheet);
    t.CodeMemo->setObjectName(stem + "CodeMemo");
    t.CodeMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    t.CodeMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t.CodeMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->addWidget(t.CodeMemo, 4, 1, 2, 2);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(2, 1);
    TabbedNotebook->addTab(t.Sheet, kind.Caption);
    // The three edit boxes send their events through eventFilter first, which gives Insert and
    // Delete their meaning for the element. Another edit box would need both this filter and an
    // entry in tabOfControl.
    for (QWidget *w : {static_cast<QWidget *>(t.NameEdit), static_cast<QWidget *>(t.DescriptionMemo),
                       static_cast<QWidget *>(t.CodeMemo)})
        w->installEventFilter(this);
    connect(t.List, &QListWidget::itemClicked, this, [this, tab](QListWidgetItem *) { ListClick(tab); });
    connect(t.NewBtn, &QPushButton::clicked, this, [this, tab] { NewBtnClick(tab); });
    connect(t.DeleteBtn, &QPushButton::clicked, this, [this, tab] { DeleteBtnClick(tab); });
}

bool TSQLElementDlg::namespacesDefined() const
{
    return fDataDoc && fDataDoc->NumberOfCodeFolders() > 0;
}

// Call it once, before exec(). A second call while the dialog is in use would save the
// ConfirmDeletes value that the first call had already set to false, and the user's own setting
// would be lost. With a null document the dialog stays empty and its handlers do nothing to any
// dictionary.
void TSQLElementDlg::Init(TDataDoc *itsDocument)
{
    fDataDoc = itsDocument;
    if (!fDataDoc)
        return;
    TDataDoc &doc = *fDataDoc;
    // The current and the singly selected entry are remembered by name, and OKBtnClick hands both
    // names to GotoEntryByName to return there. With several entries selected, the second name
    // stays empty.
    fWasLoadName = cut(doc.EntryNameByID(doc.CurrentEntryID), kSQLElementDlgNameLength);
    fWasSelectedName = doc.SingleSelection ? cut(doc.EntryNameByID(doc.SelectedEntryID), kSQLElementDlgNameLength)
                                           : std::string();
    fWasConfirmDeletes = doc.fState.ConfirmDeletes;
    fConfirmDeletesKept = true;
    // The dictionary's own delete must not ask a second time: this dialog asks its own question.
    doc.fState.ConfirmDeletes = false;

    // Selecting a row or a tab below can emit signals. While fFilling is set, TabbedNotebookChange
    // ignores them and does not save half-built tabs.
    fFilling = true;
    ShowNamespaceComboBox->clear();
    if (!namespacesDefined()) {
        doc.fDefaults.SQLElementShowNamespace = kAllNamespaces;
        NamespaceLabel->hide();
        ShowNamespaceComboBox->hide();
    } else {
        QStringList names;
        // The count itself is included: with 2 folders, entries 0, 1 and 2 are read. The vector's
        // size is a second bound in case it holds fewer.
        const std::int32_t last = doc.NumberOfCodeFolders();
        for (std::int32_t i = 0; i <= last && i < static_cast<std::int32_t>(doc.fNamespaces.size()); ++i)
            names << toQ(doc.fNamespaces[static_cast<std::size_t>(i)].Name);
        SortStrings(names, doc.fState.CaseSensitive);
        // Added after sorting so that it stays at row 0, which the fallback below relies on.
        names.prepend(kAllNamespaces);
        ShowNamespaceComboBox->addItems(names);
        // The stored namespace may no longer exist in this dictionary. The setting and the shown
        // row then both go back to all namespaces.
        int at = ShowNamespaceComboBox->findText(toQ(doc.fDefaults.SQLElementShowNamespace), Qt::MatchExactly);
        if (at < 0) {
            doc.fDefaults.SQLElementShowNamespace = kAllNamespaces;
            at = 0;
        }
        ShowNamespaceComboBox->setCurrentIndex(at);
    }
    TabbedNotebook->setCurrentIndex(Domains);
    fShownTab = Domains;
    fFilling = false;
    fillList(Domains);
    updateDeleteButtons();
}

int TSQLElementDlg::ActiveTab() const
{
    return TabbedNotebook->currentIndex();
}

std::vector<std::string> TSQLElementDlg::ListedNames(int tab) const
{
    std::vector<std::string> names;
    const QListWidget *list = fTabs[static_cast<std::size_t>(tab)].List;
    for (int i = 0; i < list->count(); ++i)
        names.push_back(fromQ(list->item(i)->text()));
    return names;
}

// The items are rebuilt from their texts, so selection, current row and row numbers are lost.
// Callers must reset Selected, or writeBack would store the boxes under whichever element now has
// that row.
void TSQLElementDlg::sortList(QListWidget *list) const
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    SortStrings(names, fDataDoc && fDataDoc->fState.CaseSensitive);
    list->clear();
    list->addItems(names);
}

// An empty name with Selected at -1 is the state in which writeBack does nothing. Both are reset
// on every tab, because a name left behind would be created as a new element by the next saveAll.
void TSQLElementDlg::clearSelections()
{
    for (ElementTab &t : fTabs) {
        t.Selected = -1;
        t.NameEdit->clear();
    }
}

void TSQLElementDlg::resetTab(int tab)
{
    ElementTab &t = fTabs[static_cast<std::size_t>(tab)];
    t.List->clearSelection();
    t.List->setCurrentRow(-1);
    t.Selected = -1;
    t.NameEdit->clear();
    t.DescriptionMemo->clear();
    t.CodeMemo->clear();
}

// Goes through the IDs from 1 to MaxID and keeps an entry that passes three tests: the type bit
// for the tab's reference kind, the chosen namespace, and the presence of the tab's section.
// Unused IDs give a null entry and are skipped. An entry with sections of two kinds can appear on
// both tabs.
void TSQLElementDlg::fillList(int tab)
{
    ElementTab &t = fTabs[static_cast<std::size_t>(tab)];
    t.List->clear();
    t.NameEdit->clear();
    t.DescriptionMemo->clear();
    t.CodeMemo->clear();
    clearSelections();
    if (!fDataDoc)
        return;
    TDataDoc &doc = *fDataDoc;
    const ElementKind &kind = Kinds()[static_cast<std::size_t>(tab)];
    const std::uint32_t typeBit = kind.ReferenceKind == kModuleReference ? 0x1u : 0x400000u;
    const std::string filter = fromQ(ShowNamespaceComboBox->currentText());
    for (std::int32_t id = 1; id <= doc.MaxID(); ++id) {
        const TDDEntry *entry = doc.EntryAt(id);
        if (!entry || (static_cast<std::uint32_t>(entry->Type) & typeBit) == 0)
            continue;
        if (namespacesDefined() && !doc.EntryInNamespace(id, filter))
            continue;
        bool found = false;
        GetEntrySection(doc, id, kind.Section, found);
        if (found)
            t.List->addItem(toQ(entry->Name));
    }
    sortList(t.List);
    // Init fills Domains before the dialog is shown, and focus is not set then.
    if (tab != Domains || isVisible())
        t.NameEdit->setFocus();
}

void TSQLElementDlg::updateDeleteButtons()
{
    for (ElementTab &t : fTabs)
        t.DeleteBtn->setEnabled(false);
    const int active = ActiveTab();
    if (active >= 0 && active < kTabs) {
        ElementTab &t = fTabs[static_cast<std::size_t>(active)];
        // A list can have a current row that is not selected, so both are tested, just as
        // DeleteBtnClick does.
        t.DeleteBtn->setEnabled(t.List->currentRow() >= 0 && !t.List->selectedItems().isEmpty());
    }
}

// When the click arrives, the list has already moved to the new row while Selected still names the
// old one. With Selected 2 and a click on row 5, writeBack stores the boxes into the element of
// row 2. Then row 5 is loaded and Selected becomes 5. Loading first would overwrite the edits
// before they were stored.
void TSQLElementDlg::ListClick(int tab)
{
    ElementTab &t = fTabs[static_cast<std::size_t>(tab)];
    const bool wasSelected = t.List->currentRow() >= 0 && !t.List->selectedItems().isEmpty();
    writeBack(tab);
    // Creating the typed element first empties the list's selection: the click shows nothing.
    const int now = t.List->currentRow();
    if (wasSelected && now >= 0 && !t.List->selectedItems().isEmpty() && fDataDoc) {
        TDataDoc &doc = *fDataDoc;
        t.DescriptionMemo->clear();
        t.CodeMemo->clear();
        const std::string name = fromQ(t.List->item(now)->text());
        t.NameEdit->setText(toQ(name));
        const std::int32_t id = doc.FindEntryID(name);
        if (id != 0) {
            t.DescriptionMemo->setText(toQ(GetEntryDetailValue(doc, id, detailfield::Describe)));
            bool found = false;
            const std::string code = GetEntrySection(doc, id, Kinds()[static_cast<std::size_t>(tab)].Section, found);
            // Sections use CR line ends and the Qt text box uses LF, so each load and save swaps
            // them.
            t.CodeMemo->setPlainText(toQ(ReplaceChar(code, '\r', '\n')));
        }
        t.NameEdit->setFocus();
        t.Selected = now;
    }
    updateDeleteButtons();
}

// Puts a name into the chosen namespace, replacing one it already has: with "SALES" chosen, "Pay"
// and "STOCK:Pay" both become "SALES:Pay". If the dictionary ignores case, "sales:Pay" already
// fits and is left as typed. Nothing changes without namespaces or with all of them shown.
std::string TSQLElementDlg::applyNamespaceFilter(const std::string &name) const
{
    if (!namespacesDefined())
        return name;
    const std::string filter = fromQ(ShowNamespaceComboBox->currentText());
    if (filter.empty() || filter == kAllNamespaces)
        return name;
    const bool exact = fDataDoc->fState.CaseSensitive;
    const std::string prefix = NamespacePrefix(name);
    const bool same = exact ? prefix == filter : MakeEntryKey(prefix, false) == MakeEntryKey(filter, false);
    if (same)
        return name;
    return cut(filter + ":" + StripNamespacePrefix(name), kSQLElementDlgNameLength);
}

// Serves two purposes, chosen by Selected: a rename of the shown element, or the creation of a new
// one when it is -1. It calls writeBack only in the rename case, and writeBack calls it only at
// -1, so the two cannot call each other endlessly. Once there is a document, every outcome,
// including a refused name, ends with the tab's boxes emptied.
void TSQLElementDlg::NewBtnClick(int tab)
{
    if (!fDataDoc)
        return;
    TDataDoc &doc = *fDataDoc;
    ElementTab &t = fTabs[static_cast<std::size_t>(tab)];
    const ElementKind &kind = Kinds()[static_cast<std::size_t>(tab)];
    std::string name = cut(fromQ(t.NameEdit->text()), kSQLElementDlgNameLength);
    CleanName(name);
    name = applyNamespaceFilter(name);
    // The part after the namespace is tested, because with "SALES" chosen an empty box has already
    // become "SALES:", which is not an empty string.
    if (StripNamespacePrefix(name).empty()) {
        showError(kInvalidEntryName);
    } else if (t.Selected != -1) {
        // A rename of the shown element.
        const int row = t.Selected;
        const std::string oldName = row < t.List->count() ? fromQ(t.List->item(row)->text()) : std::string();
        // The boxes are stored while the entry still has its old name, since writeBack finds it
        // through the list's text.
        writeBack(tab);
        if (!oldName.empty() && name != oldName) {
            // In a dictionary that ignores case, a name that differs only in case finds the
            // element itself, and counts as taken too.
            if (doc.FindEntryID(name) != 0) {
                showError(kDuplicateEntryName);
            } else {
                ReplaceNameInEntries(doc, oldName, name, false, false);
                // Cleared first, so that a number found after a failed rename comes from
                // RenameEntry. A failure that sets no number shows no message.
                LastError = 0;
                if (RenameEntry(doc, name, oldName)) {
                    if (TDictView *view = doc.DictView())
                        view->Draw();
                    if (row < t.List->count())
                        t.List->item(row)->setText(toQ(name));
                } else if (LastError != 0) {
                    ShowLastError();
                }
                LastError = 0;
            }
        }
    } else if (doc.FindEntryID(name) != 0) {
        showError(kDuplicateEntryName);
    } else {
        // Typed text is kept before the list is touched: the tab's boxes are emptied below.
        const std::string description = fromQ(t.DescriptionMemo->text());
        const std::string code = ReplaceChar(fromQ(t.CodeMemo->toPlainText()), '\n', '\r');
        LastError = 0;
        TDDEntry *made = doc.AddEntry(name);
        if (!made) {
            // A failure without a number of its own is reported as a duplicate name, so the user
            // gets a message either way.
            if (LastError == 0)
                LastError = kDuplicateEntryName;
            ShowLastError();
            LastError = 0;
        } else {
            const std::string defaultCode = kind.DefaultCode ? std::string(kind.DefaultCode)
                                                             : doc.fDefaults.SQLProcedureTemplate;
            // The definition starts as one section: "#", the section name, a CR, the escaped body
            // and "##". The default body remains only if the Code box was empty, because typed
            // code is set into the same section further down.
            made->Definition = std::string("#") + kind.Section + '\r' + EscapeSectionBody(defaultCode) + "##";
            doc.AddEntryReference(*made, 0, kind.ReferenceKind, {});
            // fillList selects entries by their type bits, so Type has to be worked out again
            // after the reference is added and before the list is next filled.
            made->Type = static_cast<std::int32_t>(CalculateType(made->References));
            doc.UpdateEntryVisibility(made->ID);
            if (TDictView *view = doc.DictView()) {
                view->UpdateScrollRange();
                view->Draw();
            }
            doc.NoteEntryAddedForTeam(made->ID);
            doc.BumpChangeCount();
            t.List->addItem(toQ(name));
            sortList(t.List);
            SetEntryDetailValue(doc, made->ID, detailfield::Describe, cut(description, kDescriptionLength));
            if (!code.empty())
                SetEntrySection(doc, made->ID, kind.Section, code, true);
        }
    }
    // Adding and sorting has changed the row numbers, so the old selection can no longer be used.
    t.List->clearSelection();
    t.List->setCurrentRow(-1);
    t.Selected = -1;
    t.NameEdit->clear();
    t.DescriptionMemo->clear();
    t.CodeMemo->clear();
    // During saveAll this may run for a tab that is not in front, which must not take the focus.
    if (ActiveTab() == tab)
        t.NameEdit->setFocus();
    updateDeleteButtons();
}

void TSQLElementDlg::DeleteBtnClick(int tab)
{
    if (!fDataDoc)
        return;
    TDataDoc &doc = *fDataDoc;
    ElementTab &t = fTabs[static_cast<std::size_t>(tab)];
    const int row = t.List->currentRow();
    if (row < 0 || t.List->selectedItems().isEmpty())
        return;
    // Asks according to the saved setting, since the document's own ConfirmDeletes is false while
    // the dialog is open.
    if (fWasConfirmDeletes && !AskYesNo(kConfirmDelete))
        return;
    const std::string name = fromQ(t.List->item(row)->text());
    const std::int32_t id = doc.FindEntryID(name);
    if (id != 0) {
        // DeleteSelectedEntries works on the document's selection. The chain is emptied first, so
        // that entries the user had selected in the dictionary window are not deleted with this
        // one.
        doc.ClearSelectionChain();
        doc.AddToSelection(id);
        doc.UpdateSelectionFlags();
        DeleteSelectedEntries(doc, false);
    }
    // takeItem hands the item over to the caller, so it is deleted here. The row goes even when no
    // entry of that name was found.
    delete t.List->takeItem(row);
    // Must follow the deletion: with the old name still in the box, the next writeBack would store
    // or create an element again.
    resetTab(tab);
    updateDeleteButtons();
}

// Needs a document, which writeBack has checked. The entry is found by name, and one that no
// longer exists is passed over without a message.
void TSQLElementDlg::saveElement(const std::string &name, int tab)
{
    TDataDoc &doc = *fDataDoc;
    const ElementTab &t = fTabs[static_cast<std::size_t>(tab)];
    const std::int32_t id = doc.FindEntryID(name);
    if (id == 0)
        return;
    SetEntryDetailValue(doc, id, detailfield::Describe, cut(fromQ(t.DescriptionMemo->text()), kDescriptionLength));
    SetEntrySection(doc, id, Kinds()[static_cast<std::size_t>(tab)].Section,
                    ReplaceChar(fromQ(t.CodeMemo->toPlainText()), '\n', '\r'), true);
}

// With no row shown, a typed name creates an element and an empty box means there is nothing to
// do. With a row shown, description and code are saved under the name in the list. A changed name
// in the box is not applied here, because a rename happens only through New or the Insert key.
void TSQLElementDlg::writeBack(int tab)
{
    if (!fDataDoc)
        return;
    ElementTab &t = fTabs[static_cast<std::size_t>(tab)];
    if (t.Selected == -1) {
        if (!t.NameEdit->text().isEmpty())
            NewBtnClick(tab);
        return;
    }
    if (t.Selected < t.List->count())
        saveElement(fromQ(t.List->item(t.Selected)->text()), tab);
}

// Filling a tab clears the names and selections of all the others, so normally only the tab used
// since the last fill has something to store.
void TSQLElementDlg::saveAll()
{
    for (int tab : kWriteBackOrder)
        writeBack(tab);
}

// The order matters: saveAll reads the boxes and selections that fillList then clears. ActiveTab()
// is already the new tab here, which is why all tabs are saved and not just the active one.
void TSQLElementDlg::TabbedNotebookChange()
{
    if (fFilling || !fDataDoc)
        return;
    // The tab that was left keeps its selection until it is written back.
    saveAll();
    fShownTab = ActiveTab();
    fillList(fShownTab);
    updateDeleteButtons();
}

// The combo box already shows the new choice here, so a typed name not yet saved is created in the
// newly chosen namespace.
void TSQLElementDlg::ShowNamespaceComboBoxChange()
{
    TabbedNotebookChange();
}

// Close is the path that stores the last edits, as leaving with Esc goes to done() without a
// writeBack. Saving the active tab is enough, because each change of tab has saved the others. The
// return to the earlier entry comes after that, so the view is redrawn with the final contents and
// position.
void TSQLElementDlg::OKBtnClick()
{
    if (fDataDoc) {
        TDataDoc &doc = *fDataDoc;
        if (namespacesDefined())
            doc.fDefaults.SQLElementShowNamespace = cut(fromQ(ShowNamespaceComboBox->currentText()), kFilterLength);
        writeBack(ActiveTab());
        if (!fWasLoadName.empty() || !fWasSelectedName.empty())
            doc.GotoEntryByName(fWasLoadName, fWasSelectedName);
        restoreConfirmDeletes();
        if (TDictView *view = doc.DictView()) {
            view->UpdateScrollRange();
            view->Draw();
        }
        doc.BumpChangeCount();
    }
    accept();
}

// The flag lets the setting be put back only once. Close, done() and the destructor can all call
// this, and a later call must not overwrite a value changed in the meantime.
void TSQLElementDlg::restoreConfirmDeletes()
{
    if (fDataDoc && fConfirmDeletesKept)
        fDataDoc->fState.ConfirmDeletes = fWasConfirmDeletes;
    fConfirmDeletesKept = false;
}

// QDialog sends both accept and reject through done(), so this covers Close, Esc and the window's
// close button.
void TSQLElementDlg::done(int result)
{
    restoreConfirmDeletes();
    QDialog::done(result);
}

int TSQLElementDlg::tabOfControl(QObject *control) const
{
    for (int tab = 0; tab < kTabs; ++tab) {
        const ElementTab &t = fTabs[static_cast<std::size_t>(tab)];
        if (control == t.NameEdit || control == t.DescriptionMemo || control == t.CodeMemo)
            return tab;
    }
    // For any other control the result is -1, and eventFilter leaves the event to QDialog.
    return -1;
}

bool TSQLElementDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int tab = tabOfControl(watched);
        if (tab >= 0 && (key == Qt::Key_Insert || key == Qt::Key_Delete)) {
            // Both keys act on the element, never on the text.
            if (event->type() == QEvent::ShortcutOverride) {
                // Accepting the override tells Qt not to use the key as a shortcut. It then
                // arrives as an ordinary KeyPress, and the action below runs once, on that second
                // event.
                event->accept();
                return true;
            }
            if (key == Qt::Key_Insert)
                NewBtnClick(tab);
            else
                DeleteBtnClick(tab);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Sets the menu items to match the text box just before the menu opens. Cut and Copy need a
// selection, and Paste needs text on the clipboard, whose data may be null. Items not named here,
// such as Undo, keep their state.
void TSQLElementDlg::popupMenu1Popup()
{
    QPlainTextEdit *code = fTabs[Routines].CodeMemo;
    const bool selection = code->textCursor().hasSelection();
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    for (QAction *action : PopupMenu1->actions()) {
        switch (action->data().toInt()) {
        case kCutCmd:
        case kCopyCmd:
            action->setEnabled(selection);
            break;
        case kPasteCmd:
            action->setEnabled(clip && clip->hasText());
            break;
        case kSelectAllCmd:
        case 857:
            action->setEnabled(true);
            break;
        default:
            break;
        }
    }
}

void TSQLElementDlg::CmdClick(int tag)
{
    QPlainTextEdit *code = fTabs[Routines].CodeMemo;
    switch (tag) {
    case kUndoCmd:
    case kCutCmd:
    case kCopyCmd:
    case kPasteCmd:
    case kSelectAllCmd:
        DoEditCommand(static_cast<CommandNumber>(tag), code);
        break;
    case 857: {
        std::string text;
        // Template text goes in at the cursor and replaces a selection. The box is left alone when
        // no template is chosen.
        if (fDataDoc && ChooseTemplate(*fDataDoc, text))
            code->insertPlainText(toQ(ReplaceChar(text, '\r', '\n')));
        break;
    }
    default:
        break;
    }
}

// The checks run before the dialog is built: an open dictionary, permission to change it and, for
// a team document, a successful read of the shared state. If one fails, nothing is opened or
// written.
void ShowSQLElements()
{
    TDataDoc *dictionary = CurrentDictionary();
    if (!dictionary) {
        ReportNotAvailable("SQL Elements without an open dictionary");
        return;
    }
    TDataDoc &doc = *dictionary;
    // The dialog writes what it shows back to the dictionary as its tabs change and at OK.
    if (RefuseChangeToReadOnly(&doc))
        return;
    const bool team = doc.IsTeamDocument();
    if (team) {
        if (!DictionaryCommandHooks.ReadTeamCommon.Available()) {
            ReportNotAvailable("Sharing a team dictionary");
            return;
        }
        if (!DictionaryCommandHooks.ReadTeamCommon(doc))
            return;
    }
    TSQLElementDlg *dialog = nullptr;
    // CreateDialogForm sets the typed pointer as well as returning the object. The unique_ptr is
    // the owner, and the plain pointer must not be used after the reset below.
    std::unique_ptr<TSQLElementDlg> owner(CreateDialogForm(dialog));
    dialog->Init(&doc);
    dialog->exec();
    // The dialog is destroyed first, so that it has finished with the document and ConfirmDeletes
    // is restored before the team data is written.
    owner.reset();
    // Written whatever exec() returned, because edits reach the dictionary while the dialog is
    // still open.
    if (team && DictionaryCommandHooks.WriteTeamCommon.Available())
        DictionaryCommandHooks.WriteTeamCommon(doc);
    if (App)
        App->DoSetupMenus();
}

// The condition holds only with a dictionary open. ShowSQLElements tests this again, so it can
// also be called directly.
void RegisterSQLElementsCommand(TApp &app)
{
    app.RegisterCommand(cmdSQLElements, ShowSQLElements, [] { return CurrentDictionary() != nullptr; });
}
