/*
 * Lists a dictionary's data types, or its stereotypes, and edits the chosen one on tabbed pages.
 * fSelectedName is the row being edited, or -1, and fShownPage is the page whose text is loaded;
 * only that page is read and saved. So SaveDataTypeItem has to run before the row, the page or the
 * namespace filter changes, and a refused save stops the change. fFilling is set while code
 * changes the widgets, so that their signals are not taken for the user's clicks. The document's
 * own delete question is switched off while the dialog is in use and restored when it ends.
 */
#include "dicttools/types/TTypesDlg.h"

#include "app/core/ReadOnlyGuard.h"
#include "dicttools/dialogs/TextFieldMenu.h"
#include "app/core/AppGlobals.h"
#include "app/services/NotAvailable.h"
#include "app/services/ToolWindowServices.h"
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/model/DetailBuffers.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/window/DataDocMenus.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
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

#include <algorithm>
#include <memory>

namespace {

constexpr MessageNumber kInvalidEntryName = 55;
constexpr MessageNumber kDuplicateEntryName = 57;
constexpr MessageNumber kConfirmDelete = 2724;
constexpr const char *kAllNamespaces = "All Namespaces";
// Lengths here are counted in code page bytes, because cut() works on the converted text.
constexpr std::size_t kNameLength = 200;
constexpr std::size_t kFilterLength = 20;
constexpr std::int16_t kTypeReference = 104;
// The bit in an entry's Type that puts it in the list; the same bit picks the detail template for
// the Custom page.
constexpr std::uint32_t kTypeKind = 0x400000;
constexpr const char *kNotesSection = "Notes";
constexpr const char *kCodeSection = "DataTypeCode";

QString toQ(const std::string &text)
{
    return platform::fromCp1252(text);
}

std::string fromQ(const QString &text)
{
    return platform::toCp1252(text);
}

// Stored texts end their lines with CR; the edits show them as lines.
QString storedToEdit(const std::string &text)
{
    std::string lines = ReplaceChar(text, '\r', '\n');
    return toQ(lines);
}

// The reverse of storedToEdit: toPlainText() separates lines with LF, so "a", LF, "b" is stored as
// "a", CR, "b".
std::string editToStored(const QPlainTextEdit *edit)
{
    return ReplaceChar(fromQ(edit->toPlainText()), '\n', '\r');
}

std::string cut(const std::string &text, std::size_t length)
{
    return text.size() > length ? text.substr(0, length) : text;
}

// The number is cleared after it is shown, so that a later test of LastError does not take it for
// a new failure.
void showError(MessageNumber number)
{
    LastError = number;
    ShowLastError();
    LastError = 0;
}

// The replacement text: the Definition before its first "#", without the line end before it.
std::string replacementOf(const std::string &definition)
{
    const std::size_t hash = definition.find('#');
    if (hash == std::string::npos)
        return definition;
    std::string text = definition.substr(0, hash);
    // The CR LF pair is tested first so that it goes as one line end. Only one is removed:
    // "CHAR(40)", CR, CR, "#x" keeps its first CR.
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        text.resize(text.size() - 2);
    else if (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

QPlainTextEdit *makeMemo(QWidget *page, const char *name, bool code)
{
    auto *memo = new QPlainTextEdit(page);
    memo->setObjectName(name);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (code) {
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        // The Tab key types a tab into the text instead of moving to the next control.
        memo->setTabChangesFocus(false);
    }
    return memo;
}

} // namespace

TTypesDlg::TTypesDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName("TypesDlg");
    setWindowTitle("Data Types");
    auto *layout = new QGridLayout(this);

    Label1 = new QLabel("Names:", this);
    Label1->setObjectName("Label1");
    layout->addWidget(Label1, 0, 0);
    DataTypeListBox = new QListWidget(this);
    DataTypeListBox->setObjectName("DataTypeListBox");
    DataTypeListBox->setMinimumWidth(249);
    layout->addWidget(DataTypeListBox, 1, 0);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    PageControl->setMinimumSize(509, 281);
    // A tab's index comes from the order of these calls. PageControlChange stores that index in
    // fShownPage, which the switches compare with the Page values, so the order has to match them.
    auto page = [this](const char *name, const char *caption) {
        auto *w = new QWidget(PageControl);
        w->setObjectName(name);
        PageControl->addTab(w, caption);
        return w;
    };
    QWidget *composition = page("Composition", "Composition");
    CompositionMemo = makeMemo(composition, "CompositionMemo", false);
    (new QVBoxLayout(composition))->addWidget(CompositionMemo);
    QWidget *notes = page("Notes", "Notes");
    NotesMemo = makeMemo(notes, "NotesMemo", false);
    ApplyNotesOptions(NotesMemo);
    (new QVBoxLayout(notes))->addWidget(NotesMemo);
    QWidget *code = page("Code", "Code");
    DataTypeCodeMemo = makeMemo(code, "DataTypeCodeMemo", true);
    (new QVBoxLayout(code))->addWidget(DataTypeCodeMemo);
    QWidget *replacement = page("Replacement", "Replacement");
    ReplacementMemo = makeMemo(replacement, "ReplacementMemo", true);
    RichEdit1 = new QLabel(replacement);
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setWordWrap(false);
    RichEdit1->setText(
        "This field is used for the special case of creating a data type that contains characters or spaces that \n"
        "aren't allowed in a dictionary entry name.  If the entry name begins with $, then this replacement text \n"
        "is used instead of the entry name when selecting this data type in the Select Data Types dialog.  \n"
        "For example, in SQL the dictionary entry named $CHAR40 of type TYPE can be replaced with text \n"
        "CHARACTER(40) since the open and close paren characters aren't allowed in the entry name.");
    auto *replacementLayout = new QVBoxLayout(replacement);
    replacementLayout->addWidget(ReplacementMemo, 1);
    replacementLayout->addWidget(RichEdit1);
    QWidget *custom = page("Custom", "Custom");
    auto *customLayout = new QGridLayout(custom);
    for (int i = 0; i < kCustomFields; ++i) {
        auto *label = new QLabel("Field:", custom);
        label->setObjectName(QString("FieldLabel%1").arg(i + 1));
        auto *edit = new QLineEdit(custom);
        edit->setObjectName(QString("FieldEdit%1").arg(i + 1));
        customLayout->addWidget(label, i, 0);
        customLayout->addWidget(edit, i, 1);
        FieldLabels[static_cast<std::size_t>(i)] = label;
        FieldEdits[static_cast<std::size_t>(i)] = edit;
    }
    customLayout->setRowStretch(kCustomFields, 1);
    layout->addWidget(PageControl, 1, 1, 1, 5);
    UnselectedLabel = new QLabel("To edit an entry, first select its name in the left listbox.", this);
    UnselectedLabel->setObjectName("UnselectedLabel");
    UnselectedLabel->setAlignment(Qt::AlignCenter);
    // Put in the same grid cells as the pages; BtnEnable shows one of the two at a time.
    layout->addWidget(UnselectedLabel, 1, 1, 1, 5);

    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName("NameEdit");
    NameEdit->setMaxLength(static_cast<int>(kNameLength));
    layout->addWidget(NameEdit, 2, 0);
    NewTypeBtn = new QPushButton("New", this);
    NewTypeBtn->setObjectName("NewTypeBtn");
    DeleteTypeBtn = new QPushButton("Delete", this);
    DeleteTypeBtn->setObjectName("DeleteTypeBtn");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(NewTypeBtn);
    buttons->addWidget(DeleteTypeBtn);
    layout->addLayout(buttons, 2, 1);
    NamespaceLabel = new QLabel("Namespace:", this);
    NamespaceLabel->setObjectName("NamespaceLabel");
    layout->addWidget(NamespaceLabel, 2, 2);
    ShowNamespaceComboBox = new QComboBox(this);
    ShowNamespaceComboBox->setObjectName("ShowNamespaceComboBox");
    ShowNamespaceComboBox->setMinimumWidth(145);
    ShowNamespaceComboBox->setMaxVisibleItems(30);
    layout->addWidget(ShowNamespaceComboBox, 2, 3);
    OKBtn = new QPushButton("Close", this);
    OKBtn->setObjectName("OKBtn");
    layout->addWidget(OKBtn, 2, 5);
    layout->setColumnStretch(4, 1);
    // Without this a focused New or Delete button would take over the Enter key from Close.
    for (QPushButton *b : {NewTypeBtn, DeleteTypeBtn})
        b->setAutoDefault(false);
    OKBtn->setDefault(true);

    // One menu serves the four text boxes; popupMenu1Popup sets its items for the shown page each
    // time before it opens.
    PopupMenu1 = MakeTextFieldMenu(this, false, [this](int tag) { CmdClick(tag); });
    for (QPlainTextEdit *memo : {CompositionMemo, NotesMemo, DataTypeCodeMemo, ReplacementMemo}) {
        memo->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(memo, &QWidget::customContextMenuRequested, this, [this, memo](const QPoint &at) {
            popupMenu1Popup();
            PopupMenu1->exec(memo->mapToGlobal(at));
        });
    }
    // The keys act on the type wherever they are pressed.
    NameEdit->installEventFilter(this);
    for (QPlainTextEdit *memo : {CompositionMemo, NotesMemo, DataTypeCodeMemo, ReplacementMemo})
        memo->installEventFilter(this);
    for (QLineEdit *edit : FieldEdits)
        edit->installEventFilter(this);

    // The signal also comes when code clears, sorts or refills the list, and those changes must
    // not save or load a type.
    connect(DataTypeListBox, &QListWidget::currentRowChanged, this, [this](int) {
        if (!fFilling)
            DataTypeListBoxClick();
    });
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) { PageControlChange(index); });
    // activated comes only from the user's choice, so filling the box in Init does not start a
    // save or a new read.
    connect(ShowNamespaceComboBox, qOverload<int>(&QComboBox::activated), this,
            [this](int) { ShowNamespaceComboBoxChange(); });
    connect(NewTypeBtn, &QPushButton::clicked, this, [this] { NewTypeBtnClick(); });
    connect(DeleteTypeBtn, &QPushButton::clicked, this, [this] { DeleteTypeBtnClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    resize(787, 347);
}

TTypesDlg::~TTypesDlg()
{
    // Covers a dialog that is destroyed without having been closed; after done() has run this does
    // nothing.
    restoreConfirmDeletes();
}

bool TTypesDlg::namespacesShown() const
{
    // isHidden() tells whether the box was hidden on purpose. isVisible() would also be false
    // before the dialog is on screen, which is when Init calls ReadDataTypes.
    return !ShowNamespaceComboBox->isHidden();
}

// Has to run before the dialog is shown. The settings that the later steps read come first: the
// filter is settled before ReadDataTypes uses it, and the template number before InitCustomFields.
void TTypesDlg::Init(TDataDoc *itsDocument, bool ShowStereotypes)
{
    LastError = 0;
    fDataDoc = itsDocument;
    fShowStereotypes = ShowStereotypes;
    if (!fDataDoc)
        return;
    TDataDoc &doc = *fDataDoc;
    fFilling = true;
    if (fShowStereotypes) {
        setWindowTitle("Stereotypes");
        // A hidden tab keeps its index, so the Page values hold in both modes.
        for (Page hidden : {ReplacementPage, CodePage, CompositionPage})
            PageControl->setTabVisible(hidden, false);
    }
    // The Custom page is shown in both modes, so it is the one to start on. fFilling is still set,
    // so fShownPage has to be set by hand.
    PageControl->setCurrentIndex(CustomPage);
    fShownPage = CustomPage;

    // Kept as names, which OKBtnClick uses to go back to the place where the user was.
    fWasLoadName = cut(doc.EntryNameByID(doc.CurrentEntryID), kNameLength);
    fWasSelectedName = doc.SingleSelection ? cut(doc.EntryNameByID(doc.SelectedEntryID), kNameLength) : std::string();
    // The user's setting is kept here for two uses: DeleteTypeBtnClick asks by it, and
    // restoreConfirmDeletes puts it back.
    fWasConfirmDeletes = doc.fState.ConfirmDeletes;
    fConfirmDeletesKept = true;
    // The dictionary's own delete must not ask a second time: this dialog asks its own question.
    doc.fState.ConfirmDeletes = false;

    ShowNamespaceComboBox->clear();
    // With nothing to choose from, the filter is set to all namespaces and the box is hidden,
    // which is also what namespacesShown() goes by.
    if (doc.NumberOfCodeFolders() == 0 || fShowStereotypes) {
        doc.fDefaults.DataTypeShowNamespace = kAllNamespaces;
        ShowNamespaceComboBox->hide();
        NamespaceLabel->hide();
    } else {
        QStringList names;
        const std::int32_t last = doc.NumberOfCodeFolders();
        // The upper end is included: with 3 code folders, elements 0 to 3 are listed, four names,
        // as far as the array reaches.
        for (std::int32_t i = 0; i <= last && i < static_cast<std::int32_t>(doc.fNamespaces.size()); ++i)
            names << toQ(doc.fNamespaces[static_cast<std::size_t>(i)].Name);
        SortStrings(names, doc.fState.CaseSensitive);
        // Added after the sort so that it stays at the top.
        names.prepend(kAllNamespaces);
        ShowNamespaceComboBox->addItems(names);
        int at = ShowNamespaceComboBox->findText(toQ(doc.fDefaults.DataTypeShowNamespace), Qt::MatchExactly);
        // A remembered namespace that is not in the list falls back to the first row, all
        // namespaces.
        if (at < 0) {
            doc.fDefaults.DataTypeShowNamespace = kAllNamespaces;
            at = 0;
        }
        ShowNamespaceComboBox->setCurrentIndex(at);
    }
    fWhichTemplate = static_cast<std::int16_t>(doc.MatchTemplateByType(kTypeKind));
    fFilling = false;
    InitCustomFields();
    ReadDataTypes();
    BtnEnable();
}

// Turns typed text into the name an entry would get. A leading underscore marks a stereotype:
// "Key" becomes "_Key" in that mode, while "_Key" becomes "Key" for data types. The result can be
// empty, or a prefix with nothing after it, so NewTypeBtnClick checks it.
std::string TTypesDlg::ValidName(const std::string &typed) const
{
    std::string name = typed;
    CleanName(name);
    if (fShowStereotypes) {
        if (!name.empty() && name.front() != '_')
            name = cut("_" + name, kNameLength);
    } else if (!name.empty() && name.front() == '_') {
        name.erase(0, 1);
    }
    if (!fDataDoc || !namespacesShown() || name.empty())
        return name;
    const std::string filter = fromQ(ShowNamespaceComboBox->currentText());
    if (filter.empty() || filter == kAllNamespaces)
        return name;
    if (SameShortString(NamespacePrefix(name), filter, fDataDoc->fState.CaseSensitive))
        return name;
    // A name from another namespace is moved into the shown one: with the filter "Sales", both
    // "CHAR40" and "Other:CHAR40" become "Sales:CHAR40". Otherwise the new type would not belong
    // to the list on screen.
    return cut(filter + ":" + StripNamespacePrefix(name), kNameLength);
}

std::vector<std::string> TTypesDlg::ListedNames() const
{
    std::vector<std::string> names;
    for (int i = 0; i < DataTypeListBox->count(); ++i)
        names.push_back(fromQ(DataTypeListBox->item(i)->text()));
    return names;
}

// A row outside the list, such as -1 for no selection, gives an empty name.
std::string TTypesDlg::rowName(int row) const
{
    if (row < 0 || row >= DataTypeListBox->count())
        return {};
    return fromQ(DataTypeListBox->item(row)->text());
}

// Rebuilds the list in order, which drops the current row and can move every name to another row.
// fSelectedName is not adjusted, so callers follow this with resetFields.
void TTypesDlg::sortList()
{
    QStringList names;
    for (int i = 0; i < DataTypeListBox->count(); ++i)
        names << DataTypeListBox->item(i)->text();
    SortStrings(names, fDataDoc && fDataDoc->fState.CaseSensitive);
    // The earlier value is put back rather than false, so that this also works when the caller has
    // already set fFilling.
    const bool filling = fFilling;
    fFilling = true;
    DataTypeListBox->clear();
    DataTypeListBox->addItems(names);
    fFilling = filling;
}

void TTypesDlg::clearPages()
{
    for (QPlainTextEdit *memo : {CompositionMemo, NotesMemo, DataTypeCodeMemo, ReplacementMemo}) {
        memo->clear();
        // SaveDataTypeItem writes only a modified text; without this an emptied page could be
        // stored over the type's real text.
        memo->document()->setModified(false);
    }
    for (QLineEdit *edit : FieldEdits)
        edit->clear();
}

// Returns to the state with no type selected, in which NewTypeBtnClick adds a type instead of
// renaming one.
void TTypesDlg::resetFields()
{
    const bool filling = fFilling;
    fFilling = true;
    DataTypeListBox->clearSelection();
    DataTypeListBox->setCurrentRow(-1);
    fFilling = filling;
    fSelectedName = -1;
    NameEdit->clear();
    clearPages();
}

// Builds the list afresh from the dictionary and drops the selection, so edits have to be saved
// before the call.
void TTypesDlg::ReadDataTypes()
{
    const bool filling = fFilling;
    fFilling = true;
    DataTypeListBox->clear();
    fFilling = filling;
    NameEdit->clear();
    clearPages();
    fSelectedName = -1;
    if (!fDataDoc)
        return;
    TDataDoc &doc = *fDataDoc;
    const std::string filter = namespacesShown() ? fromQ(ShowNamespaceComboBox->currentText()) : kAllNamespaces;
    QStringList names;
    // IDs start at 1, and one without an entry is skipped.
    for (std::int32_t id = 1; id <= doc.MaxID(); ++id) {
        const TDDEntry *entry = doc.EntryAt(id);
        if (!entry || (static_cast<std::uint32_t>(entry->Type) & kTypeKind) == 0)
            continue;
        // An entry that has an SQL code section is left out even though it carries the type bit.
        if (doc.HasSQLCodeSection(id) || !doc.EntryInNamespace(id, filter))
            continue;
        // The leading underscore alone separates the two modes, so an entry appears in just one of
        // them.
        const bool stereotype = !entry->Name.empty() && entry->Name.front() == '_';
        if (stereotype == fShowStereotypes)
            names << toQ(entry->Name);
    }
    SortStrings(names, doc.fState.CaseSensitive);
    fFilling = true;
    DataTypeListBox->addItems(names);
    DataTypeListBox->setCurrentRow(-1);
    fFilling = filling;
    NameEdit->setFocus();
}

// Must follow each change of fSelectedName. New is left enabled throughout, since with a selection
// it renames and without one it adds.
void TTypesDlg::BtnEnable()
{
    const bool selected = fSelectedName >= 0;
    DeleteTypeBtn->setEnabled(selected);
    for (QPlainTextEdit *memo : {CompositionMemo, NotesMemo, DataTypeCodeMemo})
        memo->setReadOnly(!selected);
    PageControl->setVisible(selected);
    UnselectedLabel->setVisible(!selected);
}

// Shows one row for each named field of the template. A template number outside the range, or a
// field without a name, hides the row, and LoadCustomFields and SaveCustomFields then skip it.
void TTypesDlg::InitCustomFields()
{
    for (std::size_t i = 0; i < FieldEdits.size(); ++i) {
        const DetailTemplateField *field = nullptr;
        if (fDataDoc && fWhichTemplate >= 1 && fWhichTemplate <= kDetailTemplateCount) {
            const DetailTemplateField &f =
                fDataDoc->fState.DetailTemplate[static_cast<std::size_t>(fWhichTemplate - 1)].Fields[i];
            if (!f.FieldName.empty())
                field = &f;
        }
        FieldEdits[i]->clear();
        FieldEdits[i]->setReadOnly(true);
        if (field) {
            FieldLabels[i]->setText(toQ(field->FieldName + ":"));
            // The size becomes the typing limit, kept between 1 and the longest detail value, so a
            // size of 0 still allows one character.
            FieldEdits[i]->setMaxLength(std::clamp<int>(field->Size, 1, static_cast<int>(kDetailValueLength)));
        }
        FieldLabels[i]->setVisible(field != nullptr);
        FieldEdits[i]->setVisible(field != nullptr);
    }
}

void TTypesDlg::LoadCustomFields(std::int32_t id)
{
    if (!fDataDoc)
        return;
    // Fills the document's shared detail buffers from this entry; the edits are then set from
    // them.
    ParseEntryDetails(*fDataDoc, id);
    for (std::size_t i = 0; i < FieldEdits.size(); ++i) {
        if (FieldEdits[i]->isHidden())
            continue;
        FieldEdits[i]->setReadOnly(false);
        // The Custom buffers are counted from 1: the first edit uses Custom[1].
        FieldEdits[i]->setText(toQ(fDataDoc->fDetailBuffers.Custom[i + 1]));
        FieldEdits[i]->setModified(false);
    }
}

void TTypesDlg::SaveCustomFields(std::int32_t id)
{
    if (!fDataDoc)
        return;
    // The buffers belong to the document and may hold another entry's details by now. They are
    // read again, so that the write below puts back this entry's other details along with the
    // edited ones.
    ParseEntryDetails(*fDataDoc, id);
    bool modified = false;
    for (std::size_t i = 0; i < FieldEdits.size(); ++i) {
        if (FieldEdits[i]->isHidden())
            continue;
        fDataDoc->fDetailBuffers.Custom[i + 1] = cut(fromQ(FieldEdits[i]->text()), kDetailValueLength);
        // Each visible value goes into the buffers, but the entry is written only when the user
        // changed at least one of them.
        modified = modified || FieldEdits[i]->isModified();
        FieldEdits[i]->setModified(false);
    }
    if (modified && WriteEntryDetails(*fDataDoc, id) == DetailWrite::Refused)
        ShowLastError();
}

// Moves from the old type to the clicked one. The old one is saved first, and if that is refused
// the list goes back to its row, which fSelectedName still holds.
void TTypesDlg::DataTypeListBoxClick()
{
    const int row = DataTypeListBox->currentRow();
    if (!SaveDataTypeItem()) {
        const bool filling = fFilling;
        fFilling = true;
        DataTypeListBox->setCurrentRow(fSelectedName);
        fFilling = filling;
        return;
    }
    // Adding a typed type first sorts the list again: the row clicked is no longer that row.
    const int now = DataTypeListBox->currentRow();
    // After a type was added there is no current row, so now is -1 and nothing is loaded; the user
    // has to click again.
    if (now >= 0 && now == row && fDataDoc) {
        clearPages();
        NameEdit->setText(toQ(rowName(now)));
        NameEdit->setFocus();
        // Set before the read, because ReadDataTypeItem finds the entry through this row.
        fSelectedName = now;
        ReadDataTypeItem();
    }
    BtnEnable();
}

// Loads only the shown page. The others stay empty until PageControlChange shows them and calls
// this again.
void TTypesDlg::ReadDataTypeItem()
{
    if (!fDataDoc || fSelectedName < 0)
        return;
    TDataDoc &doc = *fDataDoc;
    const std::int32_t id = doc.FindEntryID(rowName(fSelectedName));
    const TDDEntry *entry = doc.EntryAt(id);
    if (!entry)
        return;
    bool found = false;
    QPlainTextEdit *memo = nullptr;
    switch (fShownPage) {
    case CompositionPage:
        memo = CompositionMemo;
        memo->setPlainText(storedToEdit(entry->Composition));
        break;
    case NotesPage:
        memo = NotesMemo;
        memo->setPlainText(storedToEdit(GetEntrySection(doc, id, kNotesSection, found)));
        break;
    case CodePage:
        memo = DataTypeCodeMemo;
        memo->setPlainText(storedToEdit(GetEntrySection(doc, id, kCodeSection, found)));
        break;
    case ReplacementPage:
        memo = ReplacementMemo;
        memo->setPlainText(storedToEdit(replacementOf(entry->Definition)));
        break;
    case CustomPage:
        LoadCustomFields(id);
        break;
    default:
        break;
    }
    if (memo) {
        // Loading is not an edit; only what the user types from here on makes the page count as
        // modified.
        memo->document()->setModified(false);
        if (PageControl->isVisible())
            memo->setFocus();
    }
}

// Stores the shown page of the selected type. False comes only from a Composition that is refused,
// and the caller must then leave row, page and dialog as they are. True does not mean that
// something was written: a read-only dictionary, no selection or an entry not found also give
// true.
bool TTypesDlg::SaveDataTypeItem()
{
    // A read-only dictionary's types are shown, not kept: New and Delete say why.
    if (!fDataDoc || fDataDoc->fReadOnly)
        return true;
    TDataDoc &doc = *fDataDoc;
    if (fSelectedName < 0) {
        // A name typed without a selection is added as a new type. This does not go round in
        // circles, because NewTypeBtnClick calls back here only when a row is selected.
        if (!NameEdit->text().isEmpty())
            NewTypeBtnClick();
        return true;
    }
    const std::int32_t id = doc.FindEntryID(rowName(fSelectedName));
    TDDEntry *entry = doc.EntryAt(id);
    if (!entry)
        return true;
    switch (fShownPage) {
    case CompositionPage: {
        const std::string text = editToStored(CompositionMemo);
        LastError = 0;
        // The text is read and walked before the user is offered entries for its undefined
        // names, so that a Composition that is refused leaves no new entries behind.
        ParseComposition(&doc, text, nullptr, false, 0);
        // Skipped for an empty text, which has nothing to walk, and after a failed parse, so that
        // the first error is the one shown.
        if (LastError == 0 && !text.empty())
            doc.WalkComposition(-1, entry->Name, false, entry->References, text);
        // The same parse again, now with the flag that lets it offer entries for undefined names;
        // it can fail too, and is then refused below.
        if (LastError == 0)
            ParseComposition(&doc, text, nullptr, true, 0);
        if (LastError != 0) {
            ShowLastError();
            LastError = 0;
            // The text box is not touched, so the user can correct the refused text.
            return false;
        }
        // Answering the question may have made entries: look the type up again.
        entry = doc.EntryAt(doc.FindEntryID(rowName(fSelectedName)));
        // The checks above run even for an unchanged text, but only a modified one is stored, and
        // not in a protected dictionary.
        if (entry && CompositionMemo->document()->isModified() && !doc.fState.isProtected) {
            doc.NoteEntryChangedForTeam(entry->ID);
            entry->Composition = text;
            entry->DropCompositionNames();
            CompositionMemo->document()->setModified(false);
        }
        break;
    }
    case NotesPage:
        if (NotesMemo->document()->isModified()) {
            SetEntrySection(doc, id, kNotesSection, editToStored(NotesMemo), false);
            NotesMemo->document()->setModified(false);
        }
        break;
    case CodePage:
        if (DataTypeCodeMemo->document()->isModified()) {
            SetEntrySection(doc, id, kCodeSection, editToStored(DataTypeCodeMemo), true);
            DataTypeCodeMemo->document()->setModified(false);
        }
        break;
    case ReplacementPage:
        if (ReplacementMemo->document()->isModified() && !doc.fState.isProtected) {
            doc.NoteEntryChangedForTeam(id);
            // Only the part before the first "#" is replaced; the rest of the Definition is put
            // back behind a CR. With "CHAR(40)", CR, "#x" and the new text "CHAR(50)", the result
            // is "CHAR(50)", CR, "#x".
            const std::size_t hash = entry->Definition.find('#');
            std::string definition = editToStored(ReplacementMemo);
            if (hash != std::string::npos)
                definition += "\r" + entry->Definition.substr(hash);
            entry->Definition = std::move(definition);
            ReplacementMemo->document()->setModified(false);
        }
        break;
    case CustomPage:
        SaveCustomFields(id);
        break;
    default:
        break;
    }
    doc.BumpChangeCount();
    return true;
}

// Does one of three things. With a row selected it saves the pages and then renames the type, or
// just ends the edit if the name is unchanged. With no row selected it adds a type of the typed
// name.
void TTypesDlg::NewTypeBtnClick()
{
    if (!fDataDoc)
        return;
    if (RefuseChangeToReadOnly(fDataDoc))
        return;
    TDataDoc &doc = *fDataDoc;
    const std::string name = ValidName(cut(fromQ(NameEdit->text()), kNameLength));
    // The prefix is taken off for this test, so a namespace with no name after it is refused like
    // an empty one.
    if (StripNamespacePrefix(name).empty()) {
        showError(kInvalidEntryName);
    } else if (fSelectedName >= 0) {
        const std::string oldName = rowName(fSelectedName);
        // The pages are saved before the rename, because the save finds the entry by the old name
        // in the list. A refused save also stops the rename.
        if (SaveDataTypeItem()) {
            if (name == oldName) {
                // Ends the edit, so the next name typed is added as a new type.
                resetFields();
            } else if (const std::int32_t other = doc.FindEntryID(name);
                       other != 0 && other != doc.FindEntryID(oldName)) {
                // A name that differs only in letter case finds the type itself in a dictionary
                // that ignores case: that is a rename, not a duplicate.
                showError(kDuplicateEntryName);
            } else {
                // The name is first replaced where other entries use it, then the entry itself is
                // renamed.
                ReplaceNameInEntries(doc, oldName, name, false, false);
                // Cleared so that the message below can come only from RenameEntry.
                LastError = 0;
                if (RenameEntry(doc, name, oldName)) {
                    if (TDictView *view = doc.DictView())
                        view->Draw();
                    // The row is changed before the sort, as fSelectedName points to it only until
                    // then.
                    if (QListWidgetItem *item = DataTypeListBox->item(fSelectedName))
                        item->setText(toQ(name));
                    sortList();
                    doc.BumpChangeCount();
                } else if (LastError != 0) {
                    ShowLastError();
                }
                LastError = 0;
                resetFields();
            }
        }
    } else if (!name.empty()) {
        // Looks through the whole dictionary, not just this list, so a name taken by another kind
        // of entry is refused as well.
        if (doc.FindEntryID(name) != 0) {
            showError(kDuplicateEntryName);
        } else {
            LastError = 0;
            TDDEntry *made = doc.AddEntry(name);
            if (!made) {
                // AddEntry can fail without giving a number; this one is then used so that the
                // user still gets a message.
                if (LastError == 0)
                    LastError = kDuplicateEntryName;
                ShowLastError();
                LastError = 0;
            } else {
                // Type is calculated from the references, so the reference has to be added first.
                // Without it the new entry would not be a data type.
                doc.AddEntryReference(*made, 0, kTypeReference, {});
                made->Type = static_cast<std::int32_t>(CalculateType(made->References));
                doc.UpdateEntryVisibility(made->ID);
                if (TDictView *view = doc.DictView()) {
                    view->UpdateScrollRange();
                    view->Draw();
                }
                // Reported once the entry has its type, so that the team layer does not see it
                // half made.
                doc.NoteEntryAddedForTeam(made->ID);
                const bool filling = fFilling;
                fFilling = true;
                DataTypeListBox->addItem(toQ(name));
                fFilling = filling;
                sortList();
                resetFields();
                doc.BumpChangeCount();
            }
        }
    }
    NameEdit->setFocus();
    BtnEnable();
}

// Deletes the selected type without saving its pages. Nothing is asked when the user had delete
// questions switched off before the dialog opened.
void TTypesDlg::DeleteTypeBtnClick()
{
    if (!fDataDoc || fSelectedName < 0 || fSelectedName >= DataTypeListBox->count())
        return;
    if (RefuseChangeToReadOnly(fDataDoc))
        return;
    TDataDoc &doc = *fDataDoc;
    if (fWasConfirmDeletes && !AskYesNo(kConfirmDelete))
        return;
    const std::int32_t id = doc.FindEntryID(rowName(fSelectedName));
    if (id != 0) {
        // DeleteSelectedEntries works on the document's selection, so that is first cut down to
        // this one entry. The user's own selection is lost here, and OKBtnClick goes back to it by
        // name.
        doc.ClearSelectionChain();
        doc.AddToSelection(id);
        doc.UpdateSelectionFlags();
        DeleteSelectedEntries(doc, false);
        doc.BumpChangeCount();
    }
    const bool filling = fFilling;
    // Taking out the current row makes the list choose another one. Without the flag that would
    // run DataTypeListBoxClick and save to a row number that now means another type.
    fFilling = true;
    // takeItem() hands the item to the caller, so it has to be deleted here.
    delete DataTypeListBox->takeItem(fSelectedName);
    fFilling = filling;
    resetFields();
    // Empties the custom fields and makes them read-only again until another type is loaded.
    InitCustomFields();
    BtnEnable();
}

void TTypesDlg::PageControlChange(int index)
{
    if (fFilling || index == fShownPage)
        return;
    // The page that is left keeps the dialog until its edits are stored.
    if (!SaveDataTypeItem()) {
        const bool filling = fFilling;
        fFilling = true;
        PageControl->setCurrentIndex(fShownPage);
        fFilling = filling;
        return;
    }
    // Changed only after the save, because SaveDataTypeItem goes by fShownPage to know which page
    // to store.
    fShownPage = index;
    ReadDataTypeItem();
}

void TTypesDlg::ShowNamespaceComboBoxChange()
{
    if (!fDataDoc)
        return;
    if (!SaveDataTypeItem())
        return;
    // Kept in the document's defaults, where Init finds it the next time the dialog opens.
    fDataDoc->fDefaults.DataTypeShowNamespace = cut(fromQ(ShowNamespaceComboBox->currentText()), kFilterLength);
    ReadDataTypes();
    BtnEnable();
}

void TTypesDlg::OKBtnClick()
{
    if (fDataDoc) {
        TDataDoc &doc = *fDataDoc;
        // A refused Composition keeps the dialog open, with the text still there to correct.
        if (!SaveDataTypeItem())
            return;
        // Deleting a type changes the document's selection, so the entries that were current and
        // selected at the start are looked up again by name.
        if (!fWasLoadName.empty() || !fWasSelectedName.empty())
            doc.GotoEntryByName(fWasLoadName, fWasSelectedName);
        restoreConfirmDeletes();
        if (TDictView *view = doc.DictView()) {
            view->UpdateScrollRange();
            view->Draw();
        }
    }
    accept();
}

// Puts the setting back once. Closing the dialog and destroying it both come here, and the cleared
// flag keeps the second call from overwriting a later change.
void TTypesDlg::restoreConfirmDeletes()
{
    if (fDataDoc && fConfirmDeletesKept)
        fDataDoc->fState.ConfirmDeletes = fWasConfirmDeletes;
    fConfirmDeletesKept = false;
}

// accept(), reject() and the window's close button all end in done(), so the setting is restored
// even when OKBtnClick did not run.
void TTypesDlg::done(int result)
{
    restoreConfirmDeletes();
    QDialog::done(result);
}

bool TTypesDlg::eventFilter(QObject *watched, QEvent *event)
{
    // True stops a handled key here, so it does not also act on the text in the edit.
    if (HandleInsertDeleteKeys(
            event, [this] { NewTypeBtnClick(); }, [this] { DeleteTypeBtnClick(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Null on the Custom page, whose values are in line edits; callers have to test for it.
QPlainTextEdit *TTypesDlg::activeMemo() const
{
    switch (fShownPage) {
    case CompositionPage:
        return CompositionMemo;
    case NotesPage:
        return NotesMemo;
    case CodePage:
        return DataTypeCodeMemo;
    case ReplacementPage:
        return ReplacementMemo;
    default:
        return nullptr;
    }
}

// Enables each item by what the shown text box can do at this moment: Undo needs a history, Cut
// and Copy a selection, and Paste text on the clipboard. Without a text box these are all
// disabled.
void TTypesDlg::popupMenu1Popup()
{
    QPlainTextEdit *memo = activeMemo();
    const bool selection = memo && memo->textCursor().hasSelection();
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    for (QAction *action : PopupMenu1->actions()) {
        switch (action->data().toInt()) {
        case kUndoCmd:
            action->setEnabled(memo && memo->document()->isUndoAvailable());
            break;
        case kCutCmd:
        case kCopyCmd:
            action->setEnabled(selection);
            break;
        case kPasteCmd:
            action->setEnabled(memo && clip && clip->hasText());
            break;
        case kSelectAllCmd:
            action->setEnabled(memo != nullptr);
            break;
        default:
            break;
        }
    }
}

void TTypesDlg::CmdClick(int tag)
{
    // The Custom page has no text box of its own: the menu does nothing there.
    if (QPlainTextEdit *memo = activeMemo())
        DoEditCommand(static_cast<CommandNumber>(tag), memo);
}

// Kind 1 opens the stereotypes; any other value opens the data types.
void ShowTypesDialog(std::int16_t kind)
{
    TDataDoc *dictionary = CurrentDictionary();
    if (!dictionary) {
        ReportNotAvailable(kind == 1 ? "Stereotypes without an open dictionary"
                                     : "Data Types without an open dictionary");
        return;
    }
    TTypesDlg *dialog = nullptr;
    // The unique_ptr deletes the dialog on return, and the destructor then makes a last check that
    // the delete setting was restored.
    std::unique_ptr<TTypesDlg> owner(CreateDialogForm(dialog));
    dialog->Init(dictionary, kind == 1);
    dialog->exec();
}

void RegisterTypesDialog()
{
    ToolWindowHooks.ShowTypesDialog.Register(ShowTypesDialog);
}
