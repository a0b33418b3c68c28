/*
 * Builds and runs the modal dialog in which an SQL view's columns, triggers, name, code, custom
 * fields and notes are edited. Init fills the widgets from the view's entry, and the two list
 * boxes then hold the working order of columns and triggers. Adding, deleting or renaming a member
 * changes its own dictionary entry first, then the list, and then the view's Composition or
 * Definition is rebuilt from that list. Those changes reach the dictionary at once, so Cancel does
 * not take them back; OK stores the remaining fields. Init must run before the handlers do any
 * work, as they return early without a document.
 */
#include "entrydialogs/sql/TViewAttrDlg.h"

#include "app/services/NotAvailable.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/composition/PhysicalNames.h"
#include "dictionary/current/EntryCombos.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/details/KeepDetailBuffers.h"
#include "dictionary/files/EntryFiles.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/window/DataDocMenus.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/view/TDictView.h"
#include "entrydialogs/custom/CustomFieldRows.h"
#include "entrydialogs/members/TMemberDetailDlg.h"
#include "entrydialogs/services/EntryDialogCodeServices.h"
#include "entrydialogs/sql/SQLDetailSupport.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/dialogs/DialogForm.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using namespace sqldetail;

namespace {

// Bounds a full entry name as well as a bare column, trigger or table name, so the view's name and
// the qualifier use up part of the 200 characters.
constexpr std::size_t kNameLength = 200;
constexpr std::size_t kValueLength = 250;
// NewTriggerBtnClick compares this with the rows already listed: with 19 a further trigger is
// made, with 20 it is refused.
constexpr int kTriggerLimit = 20;
constexpr std::int16_t kAttributeObject = 105;
constexpr std::int16_t kEventObject = 19;
constexpr MessageNumber kDuplicateEntryName = 57;
constexpr MessageNumber kTooManyTriggers = 2725;
constexpr MessageNumber kReadOnlyDocument = 2073;

QLabel *caption(QWidget *parent, const char *objectName, const char *text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    return label;
}

// A push button in a QDialog is auto-default unless told otherwise, and would then take the Enter
// key when focused. Turning that off here leaves Enter to OKBtn, which is made without this
// helper.
QPushButton *button(QWidget *parent, const char *objectName, const char *text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}

// Gives an empty string for row -1 and for a row past the end, where QListWidget::item returns
// null. The rename methods rely on this, because they read the old name before they check the
// row's range.
std::string itemText(const QListWidget *list, int row)
{
    const QListWidgetItem *item = row >= 0 ? list->item(row) : nullptr;
    return item ? fromQ(item->text()) : std::string();
}

std::vector<std::string> items(const QListWidget *list)
{
    std::vector<std::string> names;
    for (int row = 0; row < list->count(); ++row)
        names.push_back(itemText(list, row));
    return names;
}

// Whether a line before the first "#" of a Definition names an event (a trigger line).
bool isEventLine(const std::string &line)
{
    const std::vector<std::string> events = ParseEventNames(line, true);
    return !events.empty();
}

} // namespace

TViewAttrDlg::TViewAttrDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName("TViewAttrDlg");
    setWindowTitle("View Attributes");
    setModal(true);
    auto *outer = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    outer->addWidget(PageControl, 1);
    buildAttributePage();
    buildTriggerPage();
    buildViewPage();
    buildCustomAndNotesPages();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = button(this, "CancelBtn", "Cancel");
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    outer->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the pages are built, because adding the first tab already emits
    // currentChanged. PageControlChange and UpdateButtons use widgets of several pages, which
    // would still be missing at that moment.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
    resize(600, 480);
}

TViewAttrDlg::~TViewAttrDlg() = default;

void TViewAttrDlg::buildAttributePage()
{
    // Made without a parent: addTab below hands the page to the tab widget, which owns it from
    // then on. The other pages are made the same way.
    AttributePage = new QWidget;
    AttributePage->setObjectName("AttributePage");
    auto *grid = new QGridLayout(AttributePage);
    grid->addWidget(caption(AttributePage, "Step1Label", "Step 1: Select a base table from lower right pull-down."), 0,
                    0, 1, 3);
    grid->addWidget(caption(AttributePage, "Step2Label", "Step 2: Doubleclick base table attributes to add to view."),
                    1, 0, 1, 3);
    grid->addWidget(caption(AttributePage, "AttributeListLabel", "View Attributes:"), 2, 0);
    grid->addWidget(caption(AttributePage, "BaseTableAttributesLabel", "Base Table Attributes:"), 2, 2);
    AttributeListBox = new QListWidget(AttributePage);
    AttributeListBox->setObjectName("AttributeListBox");
    BaseTableAttributesListBox = new QListWidget(AttributePage);
    BaseTableAttributesListBox->setObjectName("BaseTableAttributesListBox");
    AddAttributeBtn = button(AttributePage, "AddAttributeBtn", "<");
    AddAttributeBtn->setToolTip("Add selected base table attribute to view");
    DeleteAttributeBtn = button(AttributePage, "DeleteAttributeBtn", ">");
    DeleteAttributeBtn->setToolTip("Delete selected attribute from view");
    auto *arrows = new QVBoxLayout;
    arrows->addStretch(1);
    arrows->addWidget(AddAttributeBtn);
    arrows->addWidget(DeleteAttributeBtn);
    arrows->addStretch(1);
    grid->addWidget(AttributeListBox, 3, 0);
    grid->addLayout(arrows, 3, 1);
    grid->addWidget(BaseTableAttributesListBox, 3, 2);
    grid->addWidget(caption(AttributePage, "AttributeEditLabel", "View Attribute Name:"), 4, 0);
    AttributeEdit = new QLineEdit(AttributePage);
    AttributeEdit->setObjectName("AttributeEdit");
    AttributeEdit->setMaxLength(int(kNameLength));
    grid->addWidget(AttributeEdit, 5, 0);
    BaseTableComboBox = new QComboBox(AttributePage);
    BaseTableComboBox->setObjectName("BaseTableComboBox");
    BaseTableComboBox->setEditable(true);
    // The user may type a table name as well as pick one, and NoInsert keeps typed text from
    // joining the list of tables that Init filled from the dictionary.
    BaseTableComboBox->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(BaseTableComboBox, 5, 2);
    grid->addWidget(caption(AttributePage, "BaseTableAttributeLabel", "Base Table Attribute:"), 6, 0);
    BaseTableAttributeEdit = new QLineEdit(AttributePage);
    BaseTableAttributeEdit->setObjectName("BaseTableAttributeEdit");
    BaseTableAttributeEdit->setReadOnly(true);
    grid->addWidget(BaseTableAttributeEdit, 7, 0);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    PageControl->addTab(AttributePage, "Attribute");

    // Lets eventFilter see Insert and Delete before the line edit does, so they can add or delete
    // a column instead of editing text.
    AttributeEdit->installEventFilter(this);
    // itemClicked reports the user's clicks and not setCurrentRow calls, so the handlers can reset
    // the current row without starting a rename. By the time it arrives the list's current row is
    // already the new one, which is why the row being edited is kept apart in fSelectedAttribute.
    connect(AttributeListBox, &QListWidget::itemClicked, this, [this] { AttributeListBoxClick(); });
    connect(AttributeListBox, &QListWidget::itemDoubleClicked, this, [this] { AttributeListBoxDblClick(); });
    connect(BaseTableAttributesListBox, &QListWidget::itemClicked, this, [this] { UpdateButtons(); });
    connect(BaseTableAttributesListBox, &QListWidget::itemDoubleClicked, this, [this] { AddAttributeBtnClick(); });
    connect(AddAttributeBtn, &QPushButton::clicked, this, [this] { AddAttributeBtnClick(); });
    connect(DeleteAttributeBtn, &QPushButton::clicked, this, [this] { DeleteAttributeBtnClick(); });
    connect(BaseTableComboBox, &QComboBox::currentTextChanged, this, [this] { BaseTableComboBoxChange(); });
}

void TViewAttrDlg::buildTriggerPage()
{
    TriggerPage = new QWidget;
    TriggerPage->setObjectName("TriggerPage");
    auto *grid = new QGridLayout(TriggerPage);
    TriggerListBox = new QListWidget(TriggerPage);
    TriggerListBox->setObjectName("TriggerListBox");
    TriggerEdit = new QLineEdit(TriggerPage);
    TriggerEdit->setObjectName("TriggerEdit");
    TriggerEdit->setMaxLength(int(kNameLength));
    NewTriggerBtn = button(TriggerPage, "NewTriggerBtn", "&New");
    DeleteTriggerBtn = button(TriggerPage, "DeleteTriggerBtn", "Delete");
    DetailsTriggerBtn = button(TriggerPage, "DetailsTriggerBtn", "Details");
    grid->addWidget(TriggerEdit, 0, 0);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(NewTriggerBtn);
    buttons->addWidget(DeleteTriggerBtn);
    buttons->addWidget(DetailsTriggerBtn);
    buttons->addStretch(1);
    grid->addWidget(TriggerListBox, 1, 0);
    grid->addLayout(buttons, 0, 1, 2, 1);
    PageControl->addTab(TriggerPage, "Trigger");

    TriggerEdit->installEventFilter(this);
    connect(TriggerListBox, &QListWidget::itemClicked, this, [this] { TriggerListBoxClick(); });
    connect(TriggerListBox, &QListWidget::itemDoubleClicked, this, [this] { TriggerListBoxDblClick(); });
    connect(NewTriggerBtn, &QPushButton::clicked, this, [this] { NewTriggerBtnClick(); });
    connect(DeleteTriggerBtn, &QPushButton::clicked, this, [this] { DeleteTriggerBtnClick(); });
    connect(DetailsTriggerBtn, &QPushButton::clicked, this, [this] { DetailsTriggerBtnClick(); });
}

void TViewAttrDlg::buildViewPage()
{
    ViewPage = new QWidget;
    ViewPage->setObjectName("ViewPage");
    auto *grid = new QGridLayout(ViewPage);
    grid->addWidget(caption(ViewPage, "ViewNameLabel", "View Name:"), 0, 0);
    ViewNameEdit = new QLineEdit(ViewPage);
    ViewNameEdit->setObjectName("ViewNameEdit");
    ViewNameEdit->setMaxLength(int(kValueLength));
    grid->addWidget(ViewNameEdit, 0, 1);
    grid->addWidget(caption(ViewPage, "DescriptionLabel", "Description:"), 1, 0);
    DescriptionEdit = new QPlainTextEdit(ViewPage);
    DescriptionEdit->setObjectName("DescriptionEdit");
    DescriptionEdit->setFixedHeight(50);
    grid->addWidget(DescriptionEdit, 1, 1);
    grid->addWidget(caption(ViewPage, "CodeLabel", "SQL Code:"), 2, 0);
    DefaultCodeBtn = button(ViewPage, "DefaultCodeBtn", "Default Code");
    grid->addWidget(DefaultCodeBtn, 2, 1, Qt::AlignRight);
    CodeMemo = new QPlainTextEdit(ViewPage);
    CodeMemo->setObjectName("CodeMemo");
    grid->addWidget(CodeMemo, 3, 0, 1, 2);
    grid->setRowStretch(3, 1);
    AttachEditMenu(CodeMemo, "CodePopupMenu", true);
    PageControl->addTab(ViewPage, "View");
    connect(DefaultCodeBtn, &QPushButton::clicked, this, [this] { DefaultCodeBtnClick(); });
}

void TViewAttrDlg::buildCustomAndNotesPages()
{
    Custom = new QWidget;
    Custom->setObjectName("Custom");
    auto *grid = new QGridLayout(Custom);
    for (std::size_t n = 0; n < FieldLabel.size(); ++n) {
        FieldLabel[n] = new QLabel("Field:", Custom);
        FieldLabel[n]->setObjectName(QString("FieldLabel%1").arg(n + 1));
        FieldEdit[n] = new QLineEdit(Custom);
        FieldEdit[n]->setObjectName(QString("FieldEdit%1").arg(n + 1));
        grid->addWidget(FieldLabel[n], int(n), 0);
        grid->addWidget(FieldEdit[n], int(n), 1);
    }
    grid->setRowStretch(int(FieldLabel.size()), 1);
    PageControl->addTab(Custom, "Custom");
    Notes = new QWidget;
    Notes->setObjectName("Notes");
    auto *notes = new QVBoxLayout(Notes);
    Memo = new QPlainTextEdit(Notes);
    Memo->setObjectName("Memo");
    notes->addWidget(Memo);
    AttachEditMenu(Memo, "PopupMenu1", true);
    PageControl->addTab(Notes, "Notes");
}

// Joins the view's name, the qualifier and the member: for a view ORDERS, column ID gives
// ORDERS'ID and trigger T1 gives ORDERS-T1. Lookups, new entries, renames and the rebuilt text go
// through here, so they agree on the same cut at 200 characters. The view's name is the one Init
// read.
std::string TViewAttrDlg::fullName(char qualifier, const std::string &member) const
{
    return cutTo(fOldName + qualifier + member, kNameLength);
}

// Compares exactly, letter case included, whatever the dictionary's own case rule is;
// refuseDuplicate is the check that follows that rule.
bool TViewAttrDlg::inList(const QListWidget *list, const std::string &name) const
{
    const std::vector<std::string> names = items(list);
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<std::string> TViewAttrDlg::ViewColumns() const
{
    return items(AttributeListBox);
}

std::vector<std::string> TViewAttrDlg::ViewTriggers() const
{
    return items(TriggerListBox);
}

// Returns true after telling the user that the document is protected, and the caller must then
// leave without changing anything. Without a document it returns false, so callers test fDocument
// themselves.
bool TViewAttrDlg::refuseWhenProtected() const
{
    if (!fDocument || !fDocument->fState.isProtected)
        return false;
    ShowMessage(kReadOnlyDocument);
    return true;
}

void TViewAttrDlg::refreshDictionaryList()
{
    // The list's length changes with the entries made here: its scroll range (which also tells a
    // click which row it hit) follows before it is drawn again.
    if (TDictView *view = fDocument->DictView()) {
        view->UpdateScrollRange();
        view->Draw();
    }
}

// Loads the dialog for one view and resets what an earlier use left behind. When the ID has no
// entry, the name and both lists stay empty and the template number is 0. The selection numbers go
// back to 0 first, so that text left in the edit fields cannot be taken for a rename.
void TViewAttrDlg::Init(TDataDoc &itsDocument, std::int32_t ID)
{
    fSelectedAttribute = 0;
    fSelectedTrigger = 0;
    fDocument = &itsDocument;
    fID = ID;
    TDataDoc &doc = itsDocument;
    const TDDEntry *view = doc.EntryAt(ID);
    fOldName = view ? view->Name.str() : std::string();
    AttributeListBox->clear();
    TriggerListBox->clear();
    if (view) {
        const std::string composition = view->Composition;
        const std::string definition = view->Definition;
        for (const std::string &column : ParseAttributeNames(composition, false, false))
            AttributeListBox->addItem(toQ(column));
        for (const std::string &trigger : ParseEventNames(definition, false))
            TriggerListBox->addItem(toQ(trigger));
    }
    // Must come before the GetDetailValue calls below: they name a field but no entry, and so read
    // what was parsed into the document last.
    ParseEntryDetails(doc, ID);
    // Kept until OK, so that KeepCustomFieldRows reads the rows under the same template that
    // ShowCustomFieldRows laid them out for.
    fWhichTemplate = view ? MatchDetailTemplate(doc, *view) : 0;
    ShowCustomFieldRows(doc, fWhichTemplate, FieldLabel, FieldEdit);
    PageControl->setCurrentWidget(AttributePage);
    SetBoxText(DescriptionEdit, doc.GetDetailValue(detailfield::Describe));
    // A stored SQL name wins; without one the field shows the name derived from the view's own
    // name. OK stores whatever the field then holds, so a derived name becomes a stored one.
    std::string physical = doc.GetDetailValue(detailfield::Physical);
    if (physical.empty())
        physical = GetPhysicalName(doc, fOldName);
    ViewNameEdit->setText(toQ(physical));
    bool found = false;
    SetBoxText(CodeMemo, GetEntrySection(doc, ID, "ViewCode", found));

    // Filling an empty combo box selects its first item and would already emit currentTextChanged.
    // With signals blocked the column list is not loaded halfway through; the direct call after
    // unblocking loads it once, also when there is no table and the index is -1.
    BaseTableComboBox->blockSignals(true);
    BaseTableComboBox->clear();
    for (const std::string &name : EntryNamesOfKinds(doc, entrykind::TableLike))
        BaseTableComboBox->addItem(toQ(name));
    BaseTableComboBox->setCurrentIndex(BaseTableComboBox->count() > 0 ? 0 : -1);
    BaseTableComboBox->blockSignals(false);
    BaseTableComboBoxChange();

    std::string notes = GetEntrySection(doc, ID, "Notes", found);
    // Notes already stored are shown as they are. Without any, the language settings may name a
    // text template for class notes; number 0 means there is none and the memo stays empty.
    if (notes.empty()) {
        const LanguageSettingsRec *settings = doc.CurrentLanguageSettings();
        const int number = settings ? TMemberDetailDlg::NotesTemplateNumber(settings->NotesTemplates,
                                                                            TMemberDetailDlg::kClassNotes)
                                    : 0;
        if (number != 0)
            notes = doc.TextTemplateText(number);
    }
    SetBoxText(Memo, notes);
    AttributeEdit->clear();
    BaseTableAttributeEdit->clear();
    TriggerEdit->clear();
    UpdateButtons();
}

// Refills the right-hand list with the columns of the table named in the combo box. The list is
// cleared first, so a name that finds no entry leaves it empty, and UpdateButtons then disables
// the add button because the old selection is gone.
void TViewAttrDlg::BaseTableComboBoxChange()
{
    BaseTableAttributesListBox->clear();
    if (!fDocument)
        return;
    const std::string name = cutTo(fromQ(BaseTableComboBox->currentText()), kNameLength);
    if (const TDDEntry *table = fDocument->EntryAt(fDocument->FindEntryID(name)))
        for (const std::string &column : ParseAttributeNames(table->Composition, false, false))
            BaseTableAttributesListBox->addItem(toQ(column));
    UpdateButtons();
}

// Enables the buttons by what is selected, not by the current row, since a list can have a current
// row with nothing selected. It also puts the focus into the page's name field, so after a click
// in a list the Insert and Delete keys reach eventFilter.
void TViewAttrDlg::UpdateButtons()
{
    QWidget *page = PageControl->currentWidget();
    AddAttributeBtn->setEnabled(!BaseTableAttributesListBox->selectedItems().isEmpty());
    DeleteAttributeBtn->setEnabled(!AttributeListBox->selectedItems().isEmpty());
    NewTriggerBtn->setEnabled(true);
    const bool trigger = !TriggerListBox->selectedItems().isEmpty();
    DeleteTriggerBtn->setEnabled(trigger);
    DetailsTriggerBtn->setEnabled(trigger);
    if (page == AttributePage)
        AttributeEdit->setFocus();
    else if (page == TriggerPage)
        TriggerEdit->setFocus();
}

// Tells whether a new name for the given row is already in use, and shows the message if so. The
// other rows are checked first, then the dictionary, as an entry can exist without being listed.
// Where case does not count, renaming Id to ID skips the dictionary lookup, which would find the
// very entry being renamed; renaming Id to Total does the lookup.
bool TViewAttrDlg::refuseDuplicate(const QListWidget *list, int row, const std::string &name, char qualifier)
{
    TDataDoc &doc = *fDocument;
    const std::string oldName = itemText(list, row);
    const auto same = [&doc](const std::string &a, const std::string &b) {
        return doc.fState.CaseSensitive ? a == b : MakeEntryKey(a, false) == MakeEntryKey(b, false);
    };
    bool taken = false;
    for (int other = 0; other < list->count() && !taken; ++other)
        taken = other != row && same(itemText(list, other), name);
    // Only the letter case changing keeps the same entry; any other name must be free.
    if (!taken && !same(oldName, name))
        taken = doc.FindEntryID(fullName(qualifier, name)) != 0;
    if (!taken)
        return false;
    GetMessageText(kDuplicateEntryName, CustomMessage);
    CustomMessage += " " + fullName(qualifier, name);
    ShowMessage(kCustomMessage);
    return true;
}

// Applies the text of AttributeEdit to the column last clicked, which may no longer be the list's
// current row. Returns false when the name was refused and the old one put back, and true when it
// was applied or there was nothing to change. The dictionary entry is renamed before the list and
// the Composition, so a failed rename leaves those two as they were.
bool TViewAttrDlg::applyColumnRename()
{
    if (fSelectedAttribute == 0 || !fDocument)
        return true;
    const int row = fSelectedAttribute - 1;
    const std::string oldName = itemText(AttributeListBox, row);
    std::string name = cutTo(fromQ(AttributeEdit->text()), kNameLength);
    CleanName(name);
    if (name.empty()) {
        // A name cleaned to nothing names no column: the column keeps its name.
        AttributeEdit->setText(toQ(oldName));
        return false;
    }
    AttributeEdit->setText(toQ(name));
    if (name == oldName || row < 0 || row >= AttributeListBox->count())
        return true;
    if (refuseWhenProtected()) {
        AttributeEdit->setText(toQ(oldName));
        return false;
    }
    if (refuseDuplicate(AttributeListBox, row, name, '\'')) {
        AttributeEdit->setText(toQ(oldName));
        return false;
    }
    TDataDoc &doc = *fDocument;
    // RenameEntry reports failure through this global, so it is cleared first; otherwise an older
    // error would look like a failed rename.
    LastError = 0;
    // A listed column need not have an entry of its own. Then just the list and the Composition
    // take the new name.
    if (doc.FindEntryID(fullName('\'', oldName)) != 0) {
        // The new name comes first and the old name second.
        RenameEntry(doc, fullName('\'', name), fullName('\'', oldName));
        if (LastError != 0) {
            ShowLastError();
            LastError = 0;
            AttributeEdit->setText(toQ(oldName));
            return false;
        }
    }
    // The row must change before rewriteComposition, which reads the column names back from the
    // list.
    AttributeListBox->item(row)->setText(toQ(name));
    rewriteComposition();
    refreshDictionaryList();
    return true;
}

// The trigger counterpart of applyColumnRename, run when the trigger list is clicked. It has no
// result to report: a refused name is replaced by the old one, and an empty one ends the method
// with the trigger unchanged. The list row is again changed before the trigger lines are rebuilt
// from it.
void TViewAttrDlg::applyTriggerRename()
{
    if (fSelectedTrigger == 0 || !fDocument)
        return;
    const int row = fSelectedTrigger - 1;
    const std::string oldName = itemText(TriggerListBox, row);
    std::string name = cutTo(fromQ(TriggerEdit->text()), kNameLength);
    CleanName(name);
    TriggerEdit->setText(toQ(name));
    if (name.empty() || name == oldName || row < 0 || row >= TriggerListBox->count())
        return;
    if (refuseWhenProtected()) {
        TriggerEdit->setText(toQ(oldName));
        return;
    }
    if (refuseDuplicate(TriggerListBox, row, name, '-')) {
        TriggerEdit->setText(toQ(oldName));
        return;
    }
    TDataDoc &doc = *fDocument;
    LastError = 0;
    if (doc.FindEntryID(fullName('-', oldName)) != 0) {
        RenameEntry(doc, fullName('-', name), fullName('-', oldName));
        if (LastError != 0) {
            ShowLastError();
            LastError = 0;
            TriggerEdit->setText(toQ(oldName));
            return;
        }
    }
    TriggerListBox->item(row)->setText(toQ(name));
    rewriteTriggerLines();
    refreshDictionaryList();
}

// Replaces the whole Composition with the listed columns in list order. For view V with columns A
// and B the text becomes V'A, then a plus sign and a carriage return, then V'B; an empty list
// gives an empty Composition. The separator goes in front of each name but the first, so none
// trails at the end.
void TViewAttrDlg::rewriteComposition()
{
    TDDEntry *view = fDocument->EntryAt(fID);
    if (!view)
        return;
    std::string composition;
    for (const std::string &column : ViewColumns()) {
        if (!composition.empty())
            composition += "+\r";
        composition += fullName('\'', column);
    }
    view->Composition = composition;
    view->DropCompositionNames();
    fDocument->MarkEntryChanged(fID);
}

// Rebuilds the part of the Definition before the first "#" and keeps the rest untouched. With T1
// and T2 listed for view V, a head of V-T1 and a remark line becomes V-T1, V-T2 and the remark,
// each ended by a carriage return. The trigger lines thus come first and the kept lines follow in
// their old order.
void TViewAttrDlg::rewriteTriggerLines()
{
    TDDEntry *view = fDocument->EntryAt(fID);
    if (!view)
        return;
    const std::string &definition = view->Definition;
    const std::size_t hash = definition.find('#');
    // Without a "#" the find gives npos, so the whole Definition counts as head and rest is empty.
    // Both are copies, which lets the Definition be replaced at the end.
    const std::string head = definition.substr(0, std::min(hash, definition.size()));
    const std::string rest = hash == std::string::npos ? std::string() : definition.substr(hash);
    std::string lines;
    for (const std::string &trigger : ViewTriggers())
        lines += fullName('-', trigger) + "\r";
    // Whatever stood before the detail sections besides the old trigger lines stays; the old
    // trigger lines go, also from a Definition that has no detail sections yet.
    std::size_t start = 0;
    while (start < head.size()) {
        std::size_t end = head.find('\r', start);
        if (end == std::string::npos)
            end = head.size();
        const std::string line = head.substr(start, end - start);
        // Lines made up of blanks, tabs, line feeds or plus signs are dropped as well, so leftover
        // separators do not pile up with repeated rewrites.
        if (line.find_first_not_of(" \t\n+") != std::string::npos && !isEventLine(line))
            lines += line + "\r";
        // Steps over the carriage return. After a last line without one, start lies beyond the end
        // of head and the loop stops.
        start = end + 1;
    }
    view->Definition = lines + rest;
    fDocument->MarkEntryChanged(fID);
}

// Gives a new column entry its SQL details, taking the data type from the base column. If that has
// no entry, the DataType line is written with an empty value. For column ID of table CUSTOMER the
// Alias line reads CUSTOMER'ID, which AttributeListBoxClick later shows as the base table
// attribute.
void TViewAttrDlg::fillNewColumn(std::int32_t entryID, const std::string &column, const std::string &baseTable,
                                 const std::string &baseColumn)
{
    TDataDoc &doc = *fDocument;
    std::string dataType;
    {
        // The inner block limits this guard to the base column's lookup, so it is released before
        // the new entry is changed.
        KeepDetailBuffers keep(doc);
        const std::int32_t base = doc.FindEntryID(cutTo(baseTable + "'" + baseColumn, kNameLength));
        if (base != 0)
            dataType = GetEntryDetailValue(doc, base, detailfield::DataType);
    }
    TDDEntry *entry = doc.EntryAt(entryID);
    if (!entry)
        return;
    // Appended whole: a long data type or name must never cut off the section's end mark.
    entry->Definition += "#SQLDetails\rDataType: " + cutTo(dataType, kValueLength)
                         + "\rPhysical: " + GetPhysicalName(doc, column)
                         + "\rAlias: " + cutTo(baseTable + "'" + baseColumn, kValueLength) + "\r##";
    // The reference has to be added before Type is worked out, because CalculateType reads the
    // entry's References; the visibility update comes last, once the type is set.
    doc.AddEntryReference(*entry, 0, kAttributeObject, {});
    entry->Type = static_cast<std::int32_t>(CalculateType(entry->References));
    doc.UpdateEntryVisibility(entryID);
}

void TViewAttrDlg::fillNewTrigger(std::int32_t entryID, const std::string &trigger)
{
    TDataDoc &doc = *fDocument;
    TDDEntry *entry = doc.EntryAt(entryID);
    if (!entry)
        return;
    // The template text is escaped because it is placed between a "#" section header and the "##"
    // end mark. The starting Action sets firing, event and scope and leaves out STATUS and
    // POSITION, as BuildTriggerAction does with empty settings.
    entry->Definition += "#TriggerCode\r" + EscapeSectionBody(doc.fDefaults.SQLTriggerTemplate) + "##\r#SQLDetails\r"
                         + "Physical: " + GetPhysicalName(doc, trigger)
                         + "\rAction: FIRING BEFORE;ON UPDATE;SCOPE TABLE\r##";
    doc.AddEntryReference(*entry, 0, kEventObject, {});
    entry->Type = static_cast<std::int32_t>(CalculateType(entry->References));
    doc.UpdateEntryVisibility(entryID);
}

// Adds the selected base column to the view under a name that is still free in the list. If
// AddEntry fails, the error is shown and neither the list nor the Composition changes.
void TViewAttrDlg::AddAttributeBtnClick()
{
    if (!fDocument || refuseWhenProtected())
        return;
    TDataDoc &doc = *fDocument;
    const QList<QListWidgetItem *> selected = BaseTableAttributesListBox->selectedItems();
    if (selected.isEmpty())
        return;
    // A name still being edited is applied first, so the search for a free name below sees the
    // list as it will stay.
    applyColumnRename();
    const std::string baseColumn = cutTo(fromQ(selected.front()->text()), kNameLength);
    const std::string baseTable = cutTo(fromQ(BaseTableComboBox->currentText()), kNameLength);
    std::string name = baseColumn;
    // The number is added to the base name and not to the previous try: with ID and ID1 listed,
    // the loop tests ID, ID1 and ID2 and takes ID2.
    for (int n = 1; inList(AttributeListBox, name); ++n)
        name = cutTo(baseColumn + std::to_string(n), kNameLength);
    const std::string full = fullName('\'', name);
    // An entry that already has this full name is taken over with its details unchanged; only a
    // newly made one is filled and noted for the team.
    if (doc.FindEntryID(full) == 0) {
        LastError = 0;
        TDDEntry *made = doc.AddEntry(full);
        if (!made) {
            ShowLastError();
            LastError = 0;
            return;
        }
        fillNewColumn(made->ID, name, baseTable, baseColumn);
        doc.NoteEntryAddedForTeam(made->ID);
    }
    AttributeListBox->addItem(toQ(name));
    refreshDictionaryList();
    rewriteComposition();
    UpdateButtons();
}

// Returns true when the member's entry is gone or never existed, and false when the delete did not
// go through, in which case the caller must keep the row. The delete works on the dictionary's
// selection, so whatever was selected there before is replaced by this one entry.
bool TViewAttrDlg::deleteMemberEntry(const std::string &name)
{
    TDataDoc &doc = *fDocument;
    const std::int32_t id = doc.FindEntryID(name);
    if (id == 0)
        return true;
    doc.ClearSelectionChain();
    doc.AddToSelection(id);
    doc.UpdateSelectionFlags();
    // Asks first when the dictionary confirms deletes, as every other delete does.
    return DeleteSelectedEntries(doc, false);
}

void TViewAttrDlg::DeleteAttributeBtnClick()
{
    if (!fDocument || refuseWhenProtected())
        return;
    const int row = AttributeListBox->currentRow();
    if (row < 0 || AttributeListBox->selectedItems().isEmpty())
        return;
    if (!deleteMemberEntry(fullName('\'', itemText(AttributeListBox, row))))
        return;
    // takeItem removes the row but does not free it; the caller owns the item from then on.
    delete AttributeListBox->takeItem(row);
    AttributeListBox->clearSelection();
    AttributeListBox->setCurrentRow(-1);
    AttributeEdit->clear();
    BaseTableAttributeEdit->clear();
    // The row numbers behind the deleted one have shifted, so the remembered row is dropped;
    // otherwise the next click could rename a neighbouring column.
    fSelectedAttribute = 0;
    rewriteComposition();
    UpdateButtons();
}

// Finishes the rename of the column clicked before, then shows the new one. fSelectedAttribute
// must move last, as applyColumnRename still needs the earlier row. A refused rename does not stop
// the move to the new column.
void TViewAttrDlg::AttributeListBoxClick()
{
    if (!fDocument)
        return;
    applyColumnRename();
    const int row = AttributeListBox->currentRow();
    if (row < 0)
        return;
    const std::string name = itemText(AttributeListBox, row);
    AttributeEdit->setText(toQ(name));
    std::string alias;
    if (const std::int32_t id = fDocument->FindEntryID(fullName('\'', name))) {
        KeepDetailBuffers keep(*fDocument);
        alias = GetEntryDetailValue(*fDocument, id, detailfield::Alias);
    }
    BaseTableAttributeEdit->setText(toQ(alias));
    // Counted from 1 so that 0 can mean no column: a click on the third row, row 2, stores 3.
    fSelectedAttribute = row + 1;
    UpdateButtons();
}

void TViewAttrDlg::AttributeListBoxDblClick()
{
    if (!fDocument)
        return;
    // The first click of a double click has already run AttributeListBoxClick, so the edit field
    // holds the name of the column that was hit.
    std::string name = fromQ(AttributeEdit->text());
    CleanName(name);
    ShowAttributeDetails(*fDocument, fullName('\'', name));
}

void TViewAttrDlg::TriggerListBoxClick()
{
    if (!fDocument)
        return;
    // Uses the earlier fSelectedTrigger, so it must run before the field and that number change to
    // the newly clicked trigger.
    applyTriggerRename();
    const int row = TriggerListBox->currentRow();
    if (row < 0)
        return;
    TriggerEdit->setText(toQ(itemText(TriggerListBox, row)));
    fSelectedTrigger = row + 1;
    UpdateButtons();
}

void TViewAttrDlg::TriggerListBoxDblClick()
{
    if (!fDocument)
        return;
    std::string name = fromQ(TriggerEdit->text());
    CleanName(name);
    ShowEventDetails(*fDocument, fullName('-', name));
}

// Makes a trigger from the typed name, or from "Trigger" when the field is empty. A name already
// listed is not extended but replaced by Trigger1, Trigger2 and so on, which also happens when the
// field still shows the selected trigger.
void TViewAttrDlg::NewTriggerBtnClick()
{
    if (!fDocument || refuseWhenProtected())
        return;
    TDataDoc &doc = *fDocument;
    std::string name = cutTo(fromQ(TriggerEdit->text()), kNameLength);
    CleanName(name);
    if (name.empty())
        name = "Trigger";
    for (int n = 1; inList(TriggerListBox, name); ++n)
        name = "Trigger" + std::to_string(n);
    // Tested before AddEntry, so a refused trigger leaves no entry behind in the dictionary.
    if (TriggerListBox->count() >= kTriggerLimit) {
        ShowMessage(kTooManyTriggers);
        return;
    }
    const std::string full = fullName('-', name);
    if (doc.FindEntryID(full) == 0) {
        LastError = 0;
        TDDEntry *made = doc.AddEntry(full);
        if (!made) {
            ShowLastError();
            LastError = 0;
            return;
        }
        fillNewTrigger(made->ID, name);
        doc.NoteEntryAddedForTeam(made->ID);
    }
    TriggerListBox->addItem(toQ(name));
    refreshDictionaryList();
    rewriteTriggerLines();
    TriggerListBox->clearSelection();
    // The new trigger is left unselected. With no current row, an empty field and fSelectedTrigger
    // at 0, the next click renames nothing.
    TriggerListBox->setCurrentRow(-1);
    TriggerEdit->clear();
    fSelectedTrigger = 0;
    UpdateButtons();
}

void TViewAttrDlg::DeleteTriggerBtnClick()
{
    if (!fDocument || refuseWhenProtected())
        return;
    const int row = TriggerListBox->currentRow();
    if (row < 0 || TriggerListBox->selectedItems().isEmpty())
        return;
    // The row stays when the entry was not deleted, for instance when the user declines the
    // question. A listed trigger without an entry is simply taken off the list.
    if (!deleteMemberEntry(fullName('-', itemText(TriggerListBox, row))))
        return;
    delete TriggerListBox->takeItem(row);
    TriggerListBox->clearSelection();
    TriggerListBox->setCurrentRow(-1);
    TriggerEdit->clear();
    fSelectedTrigger = 0;
    rewriteTriggerLines();
    UpdateButtons();
}

void TViewAttrDlg::DetailsTriggerBtnClick()
{
    if (!fDocument || TriggerListBox->selectedItems().isEmpty())
        return;
    TDataDoc &doc = *fDocument;
    // The loaded entry and the single selected one are noted by name before the trigger's details
    // are shown, and GotoEntryByName returns to them afterwards. An empty string stands for none,
    // and if both are empty there is nothing to return to.
    const std::string loaded = doc.CurrentEntryID != 0 ? EntryDisplayName(doc, doc.CurrentEntryID) : std::string();
    const std::string selected = doc.SingleSelection && doc.SelectedEntryID != 0
                                     ? EntryDisplayName(doc, doc.SelectedEntryID)
                                     : std::string();
    std::string name = fromQ(TriggerEdit->text());
    CleanName(name);
    ShowEventDetails(doc, fullName('-', name));
    if (!loaded.empty() || !selected.empty())
        doc.GotoEntryByName(loaded, selected);
    UpdateButtons();
}

void TViewAttrDlg::DefaultCodeBtnClick()
{
    if (!fDocument)
        return;
    if (!EntryDialogCodeHooks.MakeDefaultViewCode.Available()) {
        ReportNotAvailable("Default view code");
        return;
    }
    // The code names the view by its SQL name: the one the View Name field shows, which OK would
    // store, so it is stored first; otherwise the code would name the view differently from the
    // script's other statements about it.
    const std::string physical = cutTo(fromQ(ViewNameEdit->text()), kValueLength);
    // In a protected document the message appears and the name is not stored, yet the code is
    // still generated from what the entry holds.
    if (GetEntryDetailValue(*fDocument, fID, detailfield::Physical) != physical && !refuseWhenProtected())
        SetEntryDetailValue(*fDocument, fID, detailfield::Physical, physical);
    EntryDialogCodeHooks.MakeDefaultViewCode(*fDocument, fID);
    // The result is read back from the view's ViewCode section, and it replaces whatever the memo
    // held, including text not yet saved.
    bool found = false;
    SetBoxText(CodeMemo, GetEntrySection(*fDocument, fID, "ViewCode", found));
}

void TViewAttrDlg::PageControlChange()
{
    QWidget *page = PageControl->currentWidget();
    if (page == AttributePage)
        AttributeEdit->setFocus();
    else if (page == TriggerPage)
        TriggerEdit->setFocus();
    else if (page == ViewPage)
        ViewNameEdit->setFocus();
    else if (page == Custom && !FieldEdit[0]->isHidden())
        FieldEdit[0]->setFocus();
    UpdateButtons();
}

// Stores what the single actions have not yet written: description, SQL name, custom fields, code
// and notes. A pending column rename goes first, since it changes the entries themselves.
void TViewAttrDlg::OKBtnClick()
{
    if (!fDocument)
        return;
    TDataDoc &doc = *fDocument;
    applyColumnRename();
    // Parsed again because work done since Init may have loaded another entry's details into the
    // document. The fields are then changed on top of the view's current details and written back
    // together.
    ParseEntryDetails(doc, fID);
    doc.SetDetailValue(detailfield::Describe, cutTo(BoxLine(DescriptionEdit), kValueLength));
    doc.SetDetailValue(detailfield::Physical, cutTo(fromQ(ViewNameEdit->text()), kValueLength));
    KeepCustomFieldRows(doc, fWhichTemplate, FieldEdit);
    // A refused write ends here, so the code and notes sections are not stored either.
    if (WriteEntryDetails(doc, fID) == DetailWrite::Refused)
        return;
    SetEntrySection(doc, fID, "ViewCode", BoxText(CodeMemo), true);
    SetEntrySection(doc, fID, "Notes", BoxText(Memo), true);
}

// Turns Insert and Delete in the two name fields into adding and deleting a column or trigger;
// other keys and events go on to QDialog.
bool TViewAttrDlg::eventFilter(QObject *watched, QEvent *event)
{
    const bool field = watched == AttributeEdit || watched == TriggerEdit;
    if (field && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Insert || key == Qt::Key_Delete) {
            // Both keys act on the shown column or trigger, never on the text.
            event->accept();
            // Qt sends ShortcutOverride ahead of the key press. Accepting it makes the key arrive
            // as a normal KeyPress instead of firing a shortcut, and returning here keeps one key
            // stroke from acting twice.
            if (event->type() == QEvent::ShortcutOverride)
                return true;
            const bool insert = key == Qt::Key_Insert;
            if (watched == AttributeEdit) {
                if (insert && !BaseTableAttributesListBox->selectedItems().isEmpty())
                    AddAttributeBtnClick();
                else if (!insert && !AttributeListBox->selectedItems().isEmpty())
                    DeleteAttributeBtnClick();
            } else {
                // No selection test is needed here: DeleteTriggerBtnClick makes its own, and a new
                // trigger needs no selection.
                insert ? NewTriggerBtnClick() : DeleteTriggerBtnClick();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Runs the dialog for one view and waits until it closes; the unique_ptr then frees it. Accepted
// is false after Cancel even though columns or triggers may have been changed by then.
DetailDialogResult ShowViewAttributesDialog(TDataDoc &dictionary, const DetailDialogRequest &request)
{
    TViewAttrDlg *dialog = nullptr;
    std::unique_ptr<TViewAttrDlg> owner(CreateDialogForm(dialog));
    dialog->Init(dictionary, request.EntryID);
    DetailDialogResult result;
    result.Accepted = dialog->exec() == QDialog::Accepted;
    result.OldName = dialog->OldName();
    return result;
}
