/*
 * Runs three modal pickers: a data type chosen from the dictionary's entries, a stereotype chosen
 * from a list that can also be edited, and a generic parameter list edited as plain text. A free
 * function at the end creates each dialog, fills it, runs it and turns the outcome into its
 * result. The OKBtnClick methods write results and dictionary changes but do not close the dialog;
 * an accept follows them. The data type and stereotype dialogs hold a plain pointer to the
 * dictionary, which must outlive them. Names are CP1252 bytes outside the controls and QString
 * inside.
 */
#include "entrydialogs/pickers/TypePickers.h"

#include "app/services/DictionaryServices.h"
#include "diagram/services/DiagramEditServices.h"
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/document/EntrySections.h"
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
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace {

// Tested as a bit mask against an entry's Type, so an entry that carries other bits as well still
// counts as a type.
constexpr std::uint32_t kTypeKind = 0x400000;
// Handed over with the queued names when OK creates the entries for new stereotypes.
constexpr std::int16_t kTypeEntryCode = 104;
constexpr std::size_t kChosenTypeLength = 201;
constexpr std::size_t kDefinitionLineLength = 200;
constexpr int kStereotypeEditLength = 60;
constexpr MessageNumber kUnsavedEntry = 2609;

// Goes from dictionary bytes to control text; bytes below is the way back. Names read from a
// control must pass through bytes before they are compared with or looked up in the dictionary.
QString text(const std::string &bytes)
{
    return platform::fromCp1252(bytes);
}

std::string bytes(const QString &s)
{
    return platform::toCp1252(s);
}

// The parent owns the button and deletes it, so the pointers the dialogs keep need no clean-up.
QPushButton *button(QWidget *parent, const char *caption, int left, int top, int width = 75)
{
    auto *b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setGeometry(left, top, width, 25);
    return b;
}

// The first line of a text whose lines end in CR, LF or CR LF.
std::string firstLine(const std::string &text)
{
    // With no line end the whole text is the first line; "int\rcomment" gives "int", and an empty
    // text gives an empty string.
    const std::size_t end = text.find_first_of("\r\n");
    return text.substr(0, end == std::string::npos ? text.size() : end);
}

} // namespace

// Select Data Type ------------------------------------------------------------------------------

TDataTypesDlog::TDataTypesDlog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DataTypesDlog"));
    setWindowTitle(QStringLiteral("Select Data Type"));
    setFixedSize(330, 400);
    TypesListBox = new QListWidget(this);
    TypesListBox->setObjectName(QStringLiteral("TypesListBox"));
    TypesListBox->setGeometry(10, 10, 310, 220);
    const char *captions[] = {"Show SQL Domains", "Show Entries With No Namespace", "Show Entries in My Namespace",
                              "Show Entries In All Namespaces", "Show Class Entries As Types"};
    // Pairs with captions by index, so both arrays must keep the same order. The double pointer
    // lets one loop create each box and store it in its member.
    QCheckBox **boxes[] = {&ShowSQLDomainsCheckBox, &ShowTypesNoNamespaceCheckBox, &ShowTypesInMyNamespaceCheckBox,
                           &ShowTypesInAllNamespacesCheckBox, &ShowClassEntriesCheckBox};
    // Rows are 22 apart from 238: the last box, i = 4, has its top at 326 and ends at 346, clear
    // of the buttons at 365. A sixth box would end at 368 and run into them.
    for (int i = 0; i < 5; ++i) {
        *boxes[i] = new QCheckBox(QString::fromLatin1(captions[i]), this);
        (*boxes[i])->setGeometry(10, 238 + i * 22, 310, 20);
        // The clicked signal comes from the user's clicks and not from setChecked, so Init can set
        // the boxes without rebuilding the list for each one.
        connect(*boxes[i], &QCheckBox::clicked, this, [this] { CriteriaChanged(); });
    }
    OKBtn = button(this, "OK", 160, 365);
    OKBtn->setDefault(true);
    CancelBtn = button(this, "Cancel", 245, 365);
    // OKBtnClick must come before accept: SelectDataType reads fDataTypeStr as soon as exec
    // returns.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(TypesListBox, &QListWidget::itemDoubleClicked, this, [this] { TypesListBoxDblClick(); });
}

void TDataTypesDlog::Init(TDataDoc &dictionary, const std::string &myNamespace)
{
    fDocument = &dictionary;
    // Keeps at most the first 20 bytes; a shorter namespace is taken whole.
    fMyNamespace = myNamespace.substr(0, std::min<std::size_t>(myNamespace.size(), 20));
    const DDDefaultsRec &d = dictionary.fDefaults;
    ShowSQLDomainsCheckBox->setChecked(d.SQLShowDomainsInDataType);
    ShowTypesNoNamespaceCheckBox->setChecked(d.ShowDataTypesNoNamespace);
    ShowTypesInMyNamespaceCheckBox->setChecked(d.ShowDataTypesMyNamespace);
    ShowTypesInAllNamespacesCheckBox->setChecked(d.ShowDataTypesAllNamespace);
    ShowClassEntriesCheckBox->setChecked(d.ShowClassEntriesAsTypes);
    // Needed here because setting the boxes above did not run CriteriaChanged; by now all five
    // hold their stored state.
    BuildList();
}

// Rebuilds the list from the boxes' present state. Lines appear in the order of the dictionary
// walk, as nothing sorts them here, and a selection made before the rebuild is lost.
void TDataTypesDlog::BuildList()
{
    TypesListBox->clear();
    if (!fDocument)
        return;
    TDataDoc &dd = *fDocument;
    const bool classes = ShowClassEntriesCheckBox->isChecked();
    const bool domains = ShowSQLDomainsCheckBox->isChecked();
    const bool all = ShowTypesInAllNamespacesCheckBox->isChecked();
    const bool none = ShowTypesNoNamespaceCheckBox->isChecked();
    const bool mine = ShowTypesInMyNamespaceCheckBox->isChecked();
    // The namespace filters add up, and the one for all namespaces overrides the other two. With
    // all three off nothing is admitted and the list stays empty. With only the no-namespace box
    // on, an entry passes just when its name has no namespace prefix.
    auto admitted = [&](const TDDEntry &e) {
        if (all)
            return true;
        if (none && NamespacePrefix(e.Name).empty())
            return true;
        return mine && dd.EntryInNamespace(e.ID, fMyNamespace);
    };
    EntryWalk walk;
    TDDEntry *e = nullptr;
    while (dd.BinaryEach(walk, dd.fState.StartID, e)) {
        const auto kinds = static_cast<std::uint32_t>(e->Type);
        // Type entries are candidates at any setting; class-like entries only while their box is
        // checked. Either kind must still pass the namespace filters.
        const bool candidate = (kinds & kTypeKind) != 0 || (classes && (kinds & entrykind::ClassLike) != 0);
        if (!candidate || !admitted(*e))
            continue;
        // An entry with an SQL code section is listed only if it also has a DomainCode section and
        // the domains box is checked. Entries without SQL code skip this test, so the box does not
        // affect them.
        if (dd.HasSQLCodeSection(e->ID)) {
            bool hasDomain = false;
            GetEntrySection(dd, e->ID, "DomainCode", hasDomain);
            if (!domains || !hasDomain)
                continue;
        }
        auto *line = new QListWidgetItem(text(StripNamespacePrefix(e->Name)), TypesListBox);
        // The shown name has lost its namespace prefix, so two lines can read the same. The ID
        // kept with the line tells OKBtnClick which entry was meant.
        line->setData(Qt::UserRole, e->ID);
    }
}

void TDataTypesDlog::OKBtnClick()
{
    if (!fDocument)
        return;
    TDataDoc &dd = *fDocument;
    // The current item can be unselected, so both are checked. Without a selection fDataTypeStr
    // keeps its value, but the filters below are still stored.
    if (QListWidgetItem *item = TypesListBox->currentItem(); item && item->isSelected()) {
        std::string chosen = bytes(item->text());
        // The min makes resize only ever shorten; a plain resize would pad short names with null
        // characters.
        chosen.resize(std::min(chosen.size(), kChosenTypeLength));
        fDataTypeStr = chosen;
        // A name that starts with $ stands for its definition: for $Money with the Definition
        // "DECIMAL(10,2)\rnotes" the result is DECIMAL(10,2). If the entry is not found or its
        // Definition is empty, the name itself stays as the result.
        if (!chosen.empty() && chosen.front() == '$') {
            // The line's own entry: a name shown without its namespace may not find it.
            const TDDEntry *entry = dd.EntryAt(item->data(Qt::UserRole).toInt());
            if (!entry)
                entry = dd.EntryAt(dd.FindEntryID(chosen));
            if (entry && !entry->Definition.empty()) {
                std::string line = firstLine(entry->Definition);
                line.resize(std::min(line.size(), kDefinitionLineLength));
                fDataTypeStr = line;
            }
        }
    }
    // The filters are saved in the dictionary's defaults, where the next Init reads them. Cancel
    // does not come through here, so it leaves them as they were.
    DDDefaultsRec &d = dd.fDefaults;
    d.SQLShowDomainsInDataType = ShowSQLDomainsCheckBox->isChecked();
    d.ShowDataTypesNoNamespace = ShowTypesNoNamespaceCheckBox->isChecked();
    d.ShowDataTypesMyNamespace = ShowTypesInMyNamespaceCheckBox->isChecked();
    d.ShowDataTypesAllNamespace = ShowTypesInAllNamespacesCheckBox->isChecked();
    d.ShowClassEntriesAsTypes = ShowClassEntriesCheckBox->isChecked();
}

void TDataTypesDlog::TypesListBoxDblClick()
{
    OKBtnClick();
    accept();
}

void TDataTypesDlog::CriteriaChanged()
{
    BuildList();
}

std::vector<std::string> TDataTypesDlog::ListedNames() const
{
    std::vector<std::string> names;
    for (int i = 0; i < TypesListBox->count(); ++i)
        names.push_back(bytes(TypesListBox->item(i)->text()));
    return names;
}

// Select Stereotype -----------------------------------------------------------------------------

TStereotypesDlg::TStereotypesDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("StereotypesDlg"));
    setWindowTitle(QStringLiteral("Select Stereotype"));
    setFixedSize(330, 330);
    Edit = new QLineEdit(this);
    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->setMaxLength(kStereotypeEditLength);
    Edit->setGeometry(10, 10, 225, 24);
    // Sends the edit's key presses through eventFilter first, which is how Insert and Delete act
    // on the list while the focus is in the edit.
    Edit->installEventFilter(this);
    StereotypesListBox = new QListWidget(this);
    StereotypesListBox->setObjectName(QStringLiteral("StereotypesListBox"));
    StereotypesListBox->setGeometry(10, 42, 225, 278);
    AddBtn = button(this, "Add", 245, 10);
    DeleteBtn = button(this, "Delete", 245, 42);
    NewBtn = button(this, "None", 245, 74);
    OKBtn = button(this, "OK", 245, 263);
    OKBtn->setDefault(true);
    CancelBtn = button(this, "Cancel", 245, 295);
    connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        CancelBtnClick();
        reject();
    });
    connect(StereotypesListBox, &QListWidget::itemClicked, this, [this] { StereotypesListBoxClick(); });
    connect(StereotypesListBox, &QListWidget::itemDoubleClicked, this, [this] { StereotypesListBoxDblClick(); });
    // Has to come last, since it fills StereotypesListBox, which must exist by then.
    FormCreate();
}

bool TStereotypesDlg::caseSensitive() const
{
    return fDocument && fDocument->fState.CaseSensitive;
}

bool TStereotypesDlg::sameName(const std::string &a, const std::string &b) const
{
    return SameShortString(a, b, caseSensitive());
}

// Copies the lines out, sorts them and refills the list. Clearing deletes the old items, so item
// pointers and the current row do not survive; a caller that wants a row selected must look it up
// again afterwards.
void TStereotypesDlg::sortList()
{
    QStringList lines;
    for (int i = 0; i < StereotypesListBox->count(); ++i)
        lines.push_back(StereotypesListBox->item(i)->text());
    SortStrings(lines, caseSensitive());
    StereotypesListBox->clear();
    StereotypesListBox->addItems(lines);
}

void TStereotypesDlg::FormCreate()
{
    // Without a current dictionary the list stays empty, and the add, delete and OK handlers check
    // for that null themselves.
    fDocument = CurrentDictionary();
    fAddList.clear();
    fDeleteList.clear();
    if (!fDocument)
        return;
    TDataDoc &dd = *fDocument;
    // IDs run from 1 to MaxID inclusive, and an ID may have no entry, hence the null check. The
    // empty test must precede front, which is undefined on an empty string.
    for (std::int32_t id = 1; id <= dd.MaxID(); ++id) {
        const TDDEntry *e = dd.EntryAt(id);
        if (e && (static_cast<std::uint32_t>(e->Type) & kTypeKind) != 0 && !e->Name.empty() && e->Name.front() == '_')
            StereotypesListBox->addItem(text(e->Name));
    }
    sortList();
    if (dd.EntryEditPending && !dd.fState.UnsavedEntryWarning) {
        LastError = kUnsavedEntry;
        ShowLastInfo();
    }
}

// The edit, not the list, holds the answer that SelectStereotype reads, so a click has to copy the
// line there.
void TStereotypesDlg::StereotypesListBoxClick()
{
    if (QListWidgetItem *item = StereotypesListBox->currentItem())
        Edit->setText(item->text());
    Edit->setFocus();
}

void TStereotypesDlg::StereotypesListBoxDblClick()
{
    StereotypesListBoxClick();
    OKBtnClick();
    accept();
}

int TStereotypesDlg::HasStrAt(const std::string &name) const
{
    int found = -1;
    for (int i = 0; i < StereotypesListBox->count(); ++i) {
        if (sameName(bytes(StereotypesListBox->item(i)->text()), name))
            found = i;
    }
    return found;
}

namespace {

// Finds the first match and writes its index to at; without a match at is left untouched.
bool listHas(const std::vector<std::string> &list, const std::string &name, bool exact, std::size_t *at = nullptr)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (SameShortString(list[i], name, exact)) {
            if (at)
                *at = i;
            return true;
        }
    }
    return false;
}

// Searches again from the start after each erase, because erasing shifts the later indexes. With
// exact false, dropping _a from _a, _b, _A leaves only _b.
void dropName(std::vector<std::string> &list, const std::string &name, bool exact)
{
    std::size_t at = 0;
    while (listHas(list, name, exact, &at))
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
}

} // namespace

// Queues a new stereotype, or takes back a pending delete. The dictionary itself is not changed
// until OKBtnClick.
void TStereotypesDlg::AddBtnClick()
{
    std::string name = bytes(Edit->text());
    // Typing abc gives _abc, while _abc stays as it is. An empty edit gets no underscore, so it is
    // still seen as empty below.
    if (!name.empty() && name.front() != '_')
        name.insert(name.begin(), '_');
    CleanName(name);
    // Shows the cleaned name, since that is the one listed and queued, and the one
    // SelectStereotype returns.
    Edit->setText(text(name));
    if (name.empty() || !fDocument)
        return;
    const bool exact = caseSensitive();
    if (HasStrAt(name) < 0) {
        StereotypesListBox->addItem(text(name));
        sortList();
        // The row is looked up after sorting because sortList rebuilt the items and the new line
        // may have moved.
        StereotypesListBox->setCurrentRow(HasStrAt(name));
        // A name the dictionary still has needs no creating. For example, deleting the existing _x
        // and adding it again puts the line back, skips fAddList and, below, drops _x from
        // fDeleteList, so OK does nothing for it.
        if (fDocument->FindEntryID(name) == 0 && !listHas(fAddList, name, exact))
            fAddList.push_back(name);
    }
    // Runs for names already listed too, so no name that was just added stays queued for deletion.
    dropName(fDeleteList, name, exact);
}

void TStereotypesDlg::DeleteBtnClick()
{
    QListWidgetItem *item = StereotypesListBox->currentItem();
    if (!item || !item->isSelected() || !fDocument)
        return;
    // Copied now, because the item is deleted further down while the name is still in use.
    const std::string name = bytes(item->text());
    const bool exact = caseSensitive();
    // Only a name the dictionary holds needs a delete at OK. One added in this session just leaves
    // fAddList, so adding _y and deleting it again leaves both queues without it.
    if (fDocument->FindEntryID(name) != 0 && !listHas(fDeleteList, name, exact))
        fDeleteList.push_back(name);
    dropName(fAddList, name, exact);
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete StereotypesListBox->takeItem(StereotypesListBox->row(item));
    // Removing a line can make a neighbour current. Clearing the row and the selection keeps a
    // second press of Delete from removing that one too.
    StereotypesListBox->setCurrentRow(-1);
    StereotypesListBox->clearSelection();
    Edit->clear();
}

// An empty edit is a valid answer: OK then makes SelectStereotype return true with an empty name,
// which differs from Cancel.
void TStereotypesDlg::NewBtnClick()
{
    StereotypesListBox->setCurrentRow(-1);
    StereotypesListBox->clearSelection();
    Edit->clear();
    Edit->setFocus();
}

void TStereotypesDlg::OKBtnClick()
{
    if (!fDocument) {
        fAddList.clear();
        fDeleteList.clear();
        return;
    }
    TDataDoc &dd = *fDocument;
    if (!fAddList.empty()) {
        // The slot is given no dictionary, so it is used only when this dialog's dictionary is the
        // current one. Otherwise the direct call names the dictionary itself.
        if (DictionaryHooks.CreateUndefinedEntries.Available() && CurrentDictionary() == &dd)
            DictionaryHooks.CreateUndefinedEntries(fAddList, kTypeEntryCode);
        else
            CreateUndefinedEntries(dd, fAddList, kTypeEntryCode);
        fAddList.clear();
    }
    for (const std::string &name : fDeleteList) {
        // IDs are looked up now rather than when Delete was pressed, and a name that no longer has
        // an entry is skipped.
        const std::int32_t id = dd.FindEntryID(name);
        if (id == 0)
            continue;
        // DeleteSelectedEntries works on the selection, so it is first cut down to this one entry.
        // Whatever was selected before is not restored.
        dd.ClearSelectionChain();
        dd.AddToSelection(id);
        dd.UpdateSelectionFlags();
        // Confirmation is switched off for this call only and the user's setting is put back after
        // it. A return added between these lines would leave it off.
        const bool confirm = dd.fState.ConfirmDeletes;
        dd.fState.ConfirmDeletes = false;
        DeleteSelectedEntries(dd, false);
        dd.fState.ConfirmDeletes = confirm;
    }
    fDeleteList.clear();
}

void TStereotypesDlg::CancelBtnClick()
{
    fAddList.clear();
    fDeleteList.clear();
}

std::vector<std::string> TStereotypesDlg::ListedNames() const
{
    std::vector<std::string> names;
    for (int i = 0; i < StereotypesListBox->count(); ++i)
        names.push_back(bytes(StereotypesListBox->item(i)->text()));
    return names;
}

bool TStereotypesDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Insert adds and Delete deletes; neither reaches the edit box.
    if (watched == Edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Insert) {
            AddBtnClick();
            return true;
        }
        if (key == Qt::Key_Delete) {
            DeleteBtnClick();
            return true;
        }
    }
    // Other keys and other events take the normal path, so typing in the edit still works.
    return QDialog::eventFilter(watched, event);
}

// Generic Parameters --------------------------------------------------------------------------

TGenericParametersDlg::TGenericParametersDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GenericParametersDlg"));
    setWindowTitle(QStringLiteral("Generic Parameters"));
    setFixedSize(420, 300);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setGeometry(10, 10, 400, 240);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab types a tab character into the memo instead of moving the focus to a button.
    Memo->setTabChangesFocus(false);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Turns off the memo's built-in menu and emits the signal connected below, which opens
    // PopupMenu1 instead.
    Memo->setContextMenuPolicy(Qt::CustomContextMenu);
    OKBtn = button(this, "OK", 250, 262);
    CancelBtn = button(this, "Cancel", 335, 262);
    // Push buttons in a QDialog are auto-default unless told otherwise; with this off, neither one
    // becomes the default button that Enter presses.
    OKBtn->setAutoDefault(false);
    CancelBtn->setAutoDefault(false);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    PopupMenu1 = new QMenu(this);
    // The tag is the command number itself. CmdClick casts it back, so a new item needs only a
    // caption and its command.
    auto item = [this](const char *caption, int tag) {
        QAction *a = PopupMenu1->addAction(QString::fromLatin1(caption));
        connect(a, &QAction::triggered, this, [this, tag] { CmdClick(tag); });
        return a;
    };
    UndoCmd = item("Undo", kUndoCmd);
    CutCmd = item("Cu&t", kCutCmd);
    CopyCmd = item("&Copy", kCopyCmd);
    PasteCmd = item("&Paste", kPasteCmd);
    PopupMenu1->addSeparator();
    SelectAllCmd = item("Select &All", kSelectAllCmd);
    // The enabling is refreshed just before the menu opens, as the selection and the clipboard may
    // have changed since last time.
    connect(Memo, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupMenu1Popup();
        PopupMenu1->popup(Memo->mapToGlobal(at));
    });
    Memo->setFocus();
}

void TGenericParametersDlg::PopupMenu1Popup()
{
    const bool selection = Memo->textCursor().hasSelection();
    SelectAllCmd->setEnabled(true);
    CutCmd->setEnabled(selection);
    CopyCmd->setEnabled(selection);
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    // mimeData can be null, hence the check before hasText.
    PasteCmd->setEnabled(clip && clip->hasText());
}

void TGenericParametersDlg::CmdClick(int tag)
{
    DoEditCommand(static_cast<CommandNumber>(tag), Memo);
}

// The slots ---------------------------------------------------------------------------------------

std::string SelectDataType(TDataDoc &dictionary, const std::string &myNamespace)
{
    TDataTypesDlog *dlg = nullptr;
    // CreateDialogForm sets dlg and returns the owning pointer, so the dialog is deleted on every
    // way out. The returned string is copied before that happens.
    std::unique_ptr<TDataTypesDlog> owner(CreateDialogForm(dlg));
    dlg->Init(dictionary, myNamespace);
    if (dlg->exec() != QDialog::Accepted)
        return {};
    return dlg->fDataTypeStr;
}

bool SelectStereotype(std::string &name)
{
    TStereotypesDlg *dlg = nullptr;
    std::unique_ptr<TStereotypesDlg> owner(CreateDialogForm(dlg));
    dlg->Edit->setText(text(name));
    // A name not in the list gives -1, which leaves no row current; the edit still shows the name.
    dlg->StereotypesListBox->setCurrentRow(dlg->HasStrAt(name));
    dlg->Edit->setFocus();
    if (dlg->exec() != QDialog::Accepted)
        return false;
    std::string chosen = bytes(dlg->Edit->text());
    chosen.resize(std::min(chosen.size(), kChosenTypeLength));
    name = chosen;
    return true;
}

std::optional<std::string> EditGenericParameters(const std::string &parameters)
{
    TGenericParametersDlg *dlg = nullptr;
    std::unique_ptr<TGenericParametersDlg> owner(CreateDialogForm(dlg));
    // Stored texts end their lines with CR; the memo shows them as lines.
    QString shown = text(parameters);
    // CR LF must be replaced first, or its CR would become a second line break. "A\r\nB\rC" is
    // shown as three lines and comes back on OK as "A\rB\rC".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    dlg->Memo->setPlainText(shown);
    if (dlg->exec() != QDialog::Accepted)
        return std::nullopt;
    QString edited = dlg->Memo->toPlainText();
    edited.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    // An emptied memo returns an empty string, which a caller can tell apart from the nullopt of
    // Cancel.
    return bytes(edited);
}

void RegisterTypePickers()
{
    DictionaryCommandHooks.SelectDataType.Register(SelectDataType);
    DictionaryCommandHooks.SelectStereotype.Register(SelectStereotype);
    // This slot passes the current name in and expects an optional back, so the lambda lets
    // SelectStereotype change a copy and turns false into nullopt.
    DiagramEditHooks.SelectStereotype.Register([](const std::string &current) -> std::optional<std::string> {
        std::string name = current;
        if (!SelectStereotype(name))
            return std::nullopt;
        return name;
    });
}
