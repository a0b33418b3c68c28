/*
 * Shows and edits an entity: its name, its list of attributes, its description and constraint, and
 * up to ten custom fields. Name and attribute edits go into the dictionary as soon as they are
 * committed, while the Entity and Custom pages are written back when Done is pressed. The buttons,
 * the list picture and the drop-down lead to CommitEdits, which settles the name first and then
 * the attribute field. The fOld... fields hold the selected row and the text last loaded or
 * committed; comparing the field with them decides between doing nothing, adding and renaming.
 * Init must run first, because it supplies the document and the list view that the other methods
 * work on.
 */
#include "entrydialogs/classdialogs/TEditEntityDlog.h"

#include "app/core/AppGlobals.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/window/DataDocMenus.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/view/TDictView.h"
#include "dicttools/members/MemberListViews.h"
#include "entrydialogs/classdialogs/ClassDialogTexts.h"
#include "platform/CodePage.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/text/TextMacros.h"
#include "runtime/dialogs/DialogForm.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace classdialogs;

namespace {

constexpr MessageNumber kInvalidEntryName = 55;
constexpr MessageNumber kReadOnlyDictionary = 2073;
constexpr MessageNumber kInvalidClassName = 2096;
constexpr MessageNumber kDuplicateAttribute = 2107;
constexpr MessageNumber kComplexComposition = 2119;
constexpr MessageNumber kDeleteAttributeEntry = 2607;
constexpr std::size_t kNameLength = 200;
// These numbers pick the values that GetDetailValue reads and SetDetailValue writes, so loading in
// Init and saving in OKBtnClick must use the same ones.
constexpr int kDescribe = 1;
constexpr int kLanguageField = 3;
constexpr int kConstraint = 49;

// Dictionary text is held as Windows-1252 bytes and Qt text as Unicode. Converting with toQ and
// fromQ at the controls keeps one byte per character, so the length limits below count characters
// as well as bytes.
QString toQ(const std::string &text)
{
    return platform::fromCp1252(text);
}

std::string fromQ(const QString &text)
{
    return platform::toCp1252(text);
}

// Names are cut to 200 bytes before they reach entries or compositions; a name of 230 bytes would
// be looked up and stored by its first 200. Lookup, adding and renaming must use the same cut, or
// they would miss each other's entries.
std::string cutName(const std::string &name)
{
    return name.size() > kNameLength ? name.substr(0, kNameLength) : name;
}

// LastError is reset after the message so that a later check of it, such as the one following
// RenameEntry, does not take this message for a new failure.
void showError(MessageNumber number)
{
    LastError = number;
    ShowLastError();
    LastError = 0;
}

// The namespace part of an entity name that the attribute field starts with ("Sales:").
std::string fieldPrefix(const std::string &entityName)
{
    // A name without a colon gives no prefix. "Sales:Order" gives "Sales:", while a namespace part
    // longer than 20 bytes is dropped, so the field then starts empty.
    if (entityName.find(':') == std::string::npos)
        return {};
    const std::string prefix = NamespacePrefix(entityName);
    return prefix.empty() || prefix.size() > 20 ? std::string() : prefix + ":";
}

} // namespace

TEditEntityDlog::TEditEntityDlog(QWidget *parent) : QDialog(parent)
{
    setObjectName("EditEntityDlog");
    setWindowTitle("Entity Attributes");
    auto *layout = new QVBoxLayout(this);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel("Name:", this));
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName("NameEdit");
    NameEdit->setMaxLength(100);
    NameEdit->installEventFilter(this);
    nameRow->addWidget(NameEdit, 1);
    layout->addLayout(nameRow);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    layout->addWidget(PageControl, 1);

    auto *attributes = new QWidget(PageControl);
    attributes->setObjectName("AttributesPage");
    auto *grid = new QGridLayout(attributes);
    AttributeEdit = new QComboBox(attributes);
    AttributeEdit->setObjectName("AttributeEdit");
    AttributeEdit->setEditable(true);
    // Without this policy, pressing Enter in the field would add the typed text to the drop-down
    // list itself. New attributes are meant to go through commitAttribute instead.
    AttributeEdit->setInsertPolicy(QComboBox::NoInsert);
    AttributeEdit->lineEdit()->setMaxLength(100);
    // In an editable drop-down the typing happens in the inner line edit, so the filter is needed
    // on both objects to see the focus changes and the Insert and Delete keys.
    AttributeEdit->installEventFilter(this);
    AttributeEdit->lineEdit()->installEventFilter(this);
    grid->addWidget(AttributeEdit, 0, 0);
    auto *buttons = new QHBoxLayout;
    NewBtn = new QPushButton("New", attributes);
    NewBtn->setObjectName("NewBtn");
    DeleteBtn = new QPushButton("Remove", attributes);
    DeleteBtn->setObjectName("DeleteBtn");
    DetailsBtn = new QPushButton("Details", attributes);
    DetailsBtn->setObjectName("DetailsBtn");
    for (QPushButton *b : {NewBtn, DeleteBtn, DetailsBtn}) {
        // Push buttons in a dialog are auto-default by default and would take over Enter when
        // focused. Turning that off leaves Done as the default button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    grid->addLayout(buttons, 1, 0);
    AttributeBox = new QScrollArea(attributes);
    AttributeImage = new MemberListPicture;
    AttributeImage->setObjectName("AttributeImage");
    AttributeImage->resize(577, TMemberListView::kMinimumHeight);
    AttributeImage->installEventFilter(this);
    AttributeBox->setWidget(AttributeImage);
    grid->addWidget(AttributeBox, 2, 0);
    grid->setRowStretch(2, 1);
    PageControl->addTab(attributes, "Attributes");

    auto *entity = new QWidget(PageControl);
    entity->setObjectName("EntityPage");
    auto *form = new QFormLayout(entity);
    DescriptionEdit = new QLineEdit(entity);
    DescriptionEdit->setObjectName("DescriptionEdit");
    DescriptionEdit->setMaxLength(225);
    ConstraintEdit = new QLineEdit(entity);
    ConstraintEdit->setObjectName("ConstraintEdit");
    ConstraintEdit->setMaxLength(225);
    form->addRow("Description:", DescriptionEdit);
    form->addRow("Constraint:", ConstraintEdit);
    PageControl->addTab(entity, "Entity");

    CustomPage = new QWidget(PageControl);
    CustomPage->setObjectName("CustomPage");
    auto *custom = new QGridLayout(CustomPage);
    for (std::size_t i = 0; i < 10; ++i) {
        FieldLabel[i] = new QLabel(CustomPage);
        FieldLabel[i]->setObjectName(QString("FieldLabel%1").arg(i + 1));
        FieldEdit[i] = new QLineEdit(CustomPage);
        FieldEdit[i]->setObjectName(QString("FieldEdit%1").arg(i + 1));
        custom->addWidget(FieldLabel[i], static_cast<int>(i), 0);
        custom->addWidget(FieldEdit[i], static_cast<int>(i), 1);
    }
    custom->setRowStretch(10, 1);
    PageControl->addTab(CustomPage, "Custom");

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    OKBtn = new QPushButton("Done", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    bottom->addWidget(OKBtn);
    layout->addLayout(bottom);

    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(NewBtn, &QPushButton::clicked, this, [this] { NewAttribute(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] {
        RemoveSelectedAttribute();
        AttributeEdit->setFocus();
    });
    connect(DetailsBtn, &QPushButton::clicked, this, [this] { ShowMemberDetails(); });
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // resetting the index in PickAttribute does not start another pick.
    connect(AttributeEdit, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (index >= 0)
            PickAttribute(fromQ(AttributeEdit->itemText(index)));
    });
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int) {
        // The first custom field is hidden when the entity's template does not define it, and a
        // hidden field must not be given the focus.
        if (PageControl->currentWidget() == CustomPage && FieldEdit[0]->isVisibleTo(this))
            FieldEdit[0]->setFocus();
    });
    AttributeImage->OnSelectionChanged = [this](std::int32_t row) { SelectAttribute(row); };
    setFixedSize(640, 560);
}

TEditEntityDlog::~TEditEntityDlog()
{
    // The picture is a child widget that outlives this destructor's body, while the view belongs
    // to the dialog. Detaching first keeps the picture from holding a pointer to a destroyed view.
    AttributeImage->SetView(nullptr);
    fEditAttributeView.reset();
}

void TEditEntityDlog::Init(TDataDoc *itsDocument, std::int32_t ID)
{
    fDocument = itsDocument;
    fID = ID;
    TDDEntry *entry = fDocument ? fDocument->EntryAt(ID) : nullptr;
    if (!entry)
        return;
    TDataDoc &doc = *fDocument;
    // Parsing fills the document's shared detail buffers. It has to come before the custom fields,
    // description and constraint are read, since all of them are taken from those buffers.
    ParseEntryDetails(doc, ID);
    // Template numbers start at 1, so template 1 is DetailTemplate[0]. A number outside 1 to
    // kDetailTemplateCount hides all ten custom rows.
    fWhichTemplate = MatchDetailTemplate(doc, *entry);
    for (std::size_t i = 0; i < 10; ++i) {
        bool shown = false;
        if (fWhichTemplate >= 1 && fWhichTemplate <= kDetailTemplateCount) {
            const DetailTemplateField &field =
                doc.fState.DetailTemplate[static_cast<std::size_t>(fWhichTemplate - 1)].Fields[i];
            if (!field.FieldName.empty()) {
                shown = true;
                FieldLabel[i]->setText(toQ(field.FieldName + ":"));
                // The template's size limits the input but is held between 1 and 225: a size of 0
                // allows one character and a size of 300 allows 225. The buffer is one-based, so
                // row i = 0 shows Custom[1].
                FieldEdit[i]->setMaxLength(std::clamp<int>(field.Size, 1, 225));
                FieldEdit[i]->setText(toQ(doc.fDetailBuffers.Custom[i + 1]));
            }
        }
        FieldLabel[i]->setVisible(shown);
        FieldEdit[i]->setVisible(shown);
    }
    PageControl->setCurrentIndex(0);
    DescriptionEdit->setText(toQ(doc.GetDetailValue(kDescribe)));
    ConstraintEdit->setText(toQ(doc.GetDetailValue(kConstraint)));

    fEditAttributeView = std::make_unique<TEditCompositionMemberView>(fDocument, AttributeImage);
    fEditAttributeView->fClassPrefix = false;
    fEditAttributeView->Init(fDocument, ID, kAttributeKind);
    AttributeImage->SetView(fEditAttributeView.get());
    AttributeImage->resize(577, fEditAttributeView->PictureHeight());

    fOldName = entry->Name;
    fNewName = fOldName;
    NameEdit->setText(toQ(fOldName));
    clearSelection(true);
    prefillField();

    // The existing attribute entries that are not class members.
    AttributeEdit->blockSignals(true);
    // The drop-down offers attribute entries from the whole dictionary. Names containing one of '
    // . $ - are left out, so "Order.Total" would not be listed.
    std::vector<std::string> names;
    for (std::int32_t id = 1; id <= doc.MaxID(); ++id) {
        const TDDEntry *e = doc.EntryAt(id);
        if (e && (static_cast<std::uint32_t>(e->Type) & entrykind::Attribute) != 0
            && e->Name.find_first_of("'.$-") == std::string::npos)
            names.push_back(e->Name);
    }
    // Sorting uses the same entry key that isDuplicate compares when the dictionary is not
    // case-sensitive.
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        return MakeEntryKey(a, false) < MakeEntryKey(b, false);
    });
    for (const std::string &name : names)
        AttributeEdit->addItem(toQ(name));
    // Adding the first item to an empty drop-down makes it current and copies its text into the
    // field. Clearing the index empties the field again, so the namespace prefix has to be put
    // back afterwards.
    AttributeEdit->setCurrentIndex(-1);
    prefillField();
    AttributeEdit->blockSignals(false);
    fActiveEditControl = AttributeEdit;
    updateButtons();
}

// The names come in row order without their marks, so element i belongs to row i + 1. isDuplicate
// relies on this. Before Init has made the view the list is empty.
std::vector<std::string> TEditEntityDlog::AttributeNames() const
{
    std::vector<std::string> names;
    if (fEditAttributeView)
        for (const MarkedRow &row : MarkedRows(fEditAttributeView->fMemberList))
            names.push_back(row.name);
    return names;
}

std::string TEditEntityDlog::fieldText() const
{
    return fromQ(AttributeEdit->currentText());
}

void TEditEntityDlog::setFieldText(const std::string &text)
{
    AttributeEdit->setEditText(toQ(text));
}

// The prefix is also stored as the last known text, so a commit with nothing typed after it sees
// no change and adds nothing.
void TEditEntityDlog::prefillField()
{
    const std::string prefix = fieldPrefix(fOldName);
    setFieldText(prefix);
    fOldAttribute = prefix;
}

void TEditEntityDlog::clearSelection(bool clearField)
{
    // Rows count from 1 and 0 means that none is selected. That 0 is also what makes the next
    // commit add an attribute instead of changing one.
    fOldAttributeIndex = 0;
    fOldAttributeName.clear();
    fOldLeaderStr.clear();
    if (fEditAttributeView) {
        fEditAttributeView->fSelectionIndex = 0;
        fEditAttributeView->Draw();
    }
    // When the field is kept, fOldAttribute is kept with it, so text that has already been
    // committed still counts as unchanged. Emptying one without the other would make the next
    // commit see an edit that nobody made.
    if (clearField) {
        setFieldText({});
        fOldAttribute.clear();
    }
}

void TEditEntityDlog::updateButtons()
{
    // The last active field is used here, not the widget with the focus, because clicking Remove
    // or Details moves the focus to the button itself. Both buttons need a selected row as well.
    const bool on = fActiveEditControl == AttributeEdit && fOldAttributeIndex > 0;
    DeleteBtn->setEnabled(on);
    DetailsBtn->setEnabled(on);
}

// Returns true after showing the message, and callers must then leave the dictionary alone. Both
// the protected state and a document opened read-only count.
bool TEditEntityDlog::refuseWhenProtected() const
{
    if (!fDocument->fState.isProtected && !fDocument->fReadOnly)
        return false;
    showError(kReadOnlyDictionary);
    return true;
}

bool TEditEntityDlog::isDuplicate(const std::string &name) const
{
    const bool exact = fDocument->fState.CaseSensitive;
    const std::vector<std::string> names = AttributeNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The row being edited may keep its own name: with row 2 selected, i = 1 is skipped. With
        // no selection the index is 0, nothing is skipped, and a new name is checked against every
        // row.
        if (static_cast<std::int32_t>(i + 1) == fOldAttributeIndex)
            continue;
        if (exact ? names[i] == name : MakeEntryKey(names[i], false) == MakeEntryKey(name, false))
            return true;
    }
    return false;
}

// Settles pending edits, name before attribute, because the attribute step finds the entity
// through fNewName. A call that arrives while a commit is running is ignored, so the same edit is
// not applied twice. Passing NameEdit as the sender leaves the name uncommitted.
void TEditEntityDlog::CommitEdits(QObject *sender)
{
    if (!fDocument || fCommitting)
        return;
    fCommitting = true;
    if (sender != NameEdit)
        commitName();
    commitAttribute();
    fCommitting = false;
}

void TEditEntityDlog::commitName()
{
    std::string name = fromQ(NameEdit->text());
    CleanName(name);
    if (name == fOldName)
        return;
    // fNewName holds the candidate only during this method. Each failing path sets it back to
    // fOldName, because addAttribute and modifyAttribute look up the entity by fNewName and would
    // not find a name that was refused.
    fNewName = name;
    MessageNumber error = 0;
    if (name.find_first_of("'.$-") != std::string::npos)
        error = kInvalidClassName;
    else if (name.empty())
        error = kInvalidEntryName;
    if (error != 0) {
        showError(error);
        fNewName = fOldName;
        return;
    }
    if (refuseWhenProtected()) {
        NameEdit->setText(toQ(fOldName));
        fNewName = fOldName;
        return;
    }
    // RenameEntry reports failure through LastError, so it is cleared first; an older error would
    // otherwise look like a failed rename and undo the edit in the field.
    LastError = 0;
    RenameEntry(*fDocument, fNewName, fOldName);
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
        NameEdit->setText(toQ(fOldName));
        fNewName = fOldName;
        return;
    }
    // Mentions of the entity in other entries are changed only after the rename has succeeded. The
    // ID is then looked up again by the new name and passed to the view, so that dialog and view
    // refer to the same entry.
    ReplaceNameInEntries(*fDocument, fOldName, fNewName, false, false);
    fOldName = fNewName;
    fID = fDocument->FindEntryID(fNewName);
    if (fEditAttributeView)
        fEditAttributeView->fClassID = fID;
}

void TEditEntityDlog::commitAttribute()
{
    const std::string text = fieldText();
    // Unchanged text ends the commit here, which makes repeated calls harmless. With "Qty" just
    // added, a second commit of "Qty" does nothing, although no row is selected.
    if (text == fOldAttribute || !fEditAttributeView)
        return;
    std::string marks;
    std::string name;
    SplitMarks(text, marks, name);
    if (fOldAttributeIndex == 0) {
        // A lone namespace prefix is not an attribute: with "Sales:" in the field the rest is
        // empty and nothing is added.
        if (!StripNamespacePrefix(name).empty())
            addAttribute(text, marks, name);
        return;
    }
    if (!name.empty()) {
        // A selected row takes the new text. An emptied field is refused and gets its old text
        // back, so clearing the field does not remove an attribute; RemoveSelectedAttribute does
        // that.
        modifyAttribute(text, marks, name);
    } else if (!fEditAttributeView->fMemberList.empty()) {
        showError(kInvalidEntryName);
        setFieldText(fOldAttribute);
    }
}

void TEditEntityDlog::addAttribute(const std::string &text, const std::string &marks, const std::string &name)
{
    TDataDoc &doc = *fDocument;
    if (refuseWhenProtected())
        return;
    if (isDuplicate(name)) {
        showError(kDuplicateAttribute);
        return;
    }
    // The list is unpacked into rows, changed and packed again, and the picture is then resized to
    // fit. The new row is not selected, so different text committed next adds another attribute
    // and does not rename this one.
    std::vector<MarkedRow> rows = MarkedRows(fEditAttributeView->fMemberList);
    rows.push_back({marks, name});
    fEditAttributeView->fMemberList = MarkedItems(rows);
    fEditAttributeView->AdjustFrame();
    AttributeImage->resize(AttributeImage->width(), fEditAttributeView->PictureHeight());
    fEditAttributeView->Draw();
    fOldAttribute = text;
    fOldAttributeName = name;
    fOldLeaderStr = marks;

    const std::string entryName = cutName(name);
    // An existing entry of this name is reused. A new one is made only if the defaults ask for
    // attribute entries; without it the entity still lists the name in its composition.
    if (doc.FindEntryID(entryName) == 0 && doc.fDefaults.PreferAttributeEntries) {
        if (TDDEntry *made = doc.AddEntry(entryName)) {
            if (doc.fState.PasteTemplate) {
                made->Definition = doc.TextTemplateText(1);
                made->Definition.edit([](std::string &text) { ExpandBlockMacros(text); });
            }
            // The separator is added only after template text, so that the details block starts on
            // a line of its own without leaving an empty line in front of a blank definition.
            if (!made->Definition.empty())
                made->Definition += '\r';
            // An attribute of a data model is a column whatever language the classes are in.
            made->Definition += "#SQLDetails\rDataType: INTEGER\r##";
            // The type is calculated from the references, so the attribute reference must be added
            // first. Visibility is updated once the type is known.
            doc.AddEntryReference(*made, 0, kAttributeKind, {});
            made->Type = static_cast<std::int32_t>(CalculateType(made->References));
            doc.UpdateEntryVisibility(made->ID);
            doc.NoteEntryAddedForTeam(made->ID);
            if (TDictView *view = doc.DictView()) {
                view->UpdateScrollRange();
                view->Draw();
            }
        }
    }
    if (TDDEntry *owner = doc.EntryAt(doc.FindEntryID(fNewName))) {
        doc.MarkEntryChanged(owner->ID);
        AddMemberToComposition(*owner, marks, entryName);
        owner->DropCompositionNames();
    }
    doc.BumpChangeCount();
}

void TEditEntityDlog::modifyAttribute(const std::string &text, const std::string &marks, const std::string &name)
{
    TDataDoc &doc = *fDocument;
    // refuseWhenProtected has already shown its own message, so the duplicate message is limited
    // to a writable dictionary; otherwise the user would get two messages for one edit.
    if (refuseWhenProtected() || isDuplicate(name)) {
        if (!fDocument->fState.isProtected && !fDocument->fReadOnly)
            showError(kDuplicateAttribute);
        setFieldText(fOldAttribute);
        return;
    }
    const std::string oldName = cutName(fOldAttributeName);
    const std::string newName = cutName(name);
    // Changing the name renames the attribute's dictionary entry, not just this row. A change of
    // marks alone skips this step but still updates the composition below.
    if (oldName != newName) {
        LastError = 0;
        RenameEntry(doc, newName, oldName);
        if (LastError != 0) {
            // The entry kept its name, so the entity keeps naming it.
            ShowLastError();
            LastError = 0;
            setFieldText(fOldAttribute);
            return;
        }
    }
    TDDEntry *owner = doc.EntryAt(doc.FindEntryID(fNewName));
    if (owner && !oldName.empty() && (oldName != newName || marks != fOldLeaderStr)) {
        doc.MarkEntryChanged(owner->ID);
        // Passing the new name replaces the old one in the entity's composition: "Qty" becomes
        // "Amount" with the current marks. RemoveSelectedAttribute passes an empty name here to
        // take the attribute out.
        RemoveNameFromComposition(*owner, oldName, marks, false, doc.fState.CaseSensitive, newName);
        owner->DropCompositionNames();
    }
    std::vector<MarkedRow> rows = MarkedRows(fEditAttributeView->fMemberList);
    if (fOldAttributeIndex >= 1 && fOldAttributeIndex <= static_cast<std::int32_t>(rows.size()))
        rows[static_cast<std::size_t>(fOldAttributeIndex - 1)] = {marks, name};
    fEditAttributeView->fMemberList = MarkedItems(rows);
    fEditAttributeView->Draw();
    fOldAttribute = text;
    fOldAttributeName = name;
    fOldLeaderStr = marks;
    doc.BumpChangeCount();
}

void TEditEntityDlog::NewAttribute()
{
    // Pending text must be committed before the selection is cleared, because clearing empties the
    // field and would lose it.
    CommitEdits(NewBtn);
    clearSelection(true);
    prefillField();
    fActiveEditControl = AttributeEdit;
    AttributeEdit->setFocus();
    updateButtons();
}

// Takes the selected attribute out of the entity and, if the user agrees, deletes its dictionary
// entry as well. The name comes from the list row, so uncommitted text in the field has no effect.
void TEditEntityDlog::RemoveSelectedAttribute()
{
    if (fOldAttributeIndex > 0 && fEditAttributeView) {
        TDataDoc &doc = *fDocument;
        if (refuseWhenProtected())
            return;
        std::vector<MarkedRow> rows = MarkedRows(fEditAttributeView->fMemberList);
        if (fOldAttributeIndex > static_cast<std::int32_t>(rows.size()))
            return;
        std::string name = rows[static_cast<std::size_t>(fOldAttributeIndex - 1)].name;
        CleanName(name);
        const std::int32_t attributeID = doc.FindEntryID(name);
        TDDEntry *owner = doc.EntryAt(doc.FindEntryID(fOldName));
        if (attributeID != 0) {
            // A complex composition is refused before anything has been changed, so the list, the
            // entry and the composition still agree on return.
            if (owner && IsComplexComposition(*owner)) {
                showError(kComplexComposition);
                return;
            }
            doc.ClearSelectionChain();
            doc.AddToSelection(attributeID);
            doc.UpdateSelectionFlags();
            if (AskYesNo(kDeleteAttributeEntry)) {
                // The user has just answered the question, so the document's own confirmation is
                // switched off for this one deletion and then put back to whatever it was.
                const bool confirm = doc.fState.ConfirmDeletes;
                doc.fState.ConfirmDeletes = false;
                DeleteSelectedEntries(doc, false);
                doc.fState.ConfirmDeletes = confirm;
            } else {
                doc.ClearSelectionChain();
            }
            // The owner is looked up again by name because the deletion above changes the
            // dictionary, and a pointer taken before it should not be relied on.
            owner = doc.EntryAt(doc.FindEntryID(fOldName));
        }
        if (owner && RemoveNameFromComposition(*owner, name, {}, false, doc.fState.CaseSensitive, {})) {
            owner->DropCompositionNames();
            doc.MarkEntryChanged(owner->ID);
        }
        rows.erase(rows.begin() + (fOldAttributeIndex - 1));
        fEditAttributeView->fMemberList = MarkedItems(rows);
        fEditAttributeView->AdjustFrame();
        doc.BumpChangeCount();
        // This sets the index to 0, so the block below replaces the removed name in the field with
        // the prefix. Without that the name would stay there as if ready for editing.
        clearSelection(false);
    }
    if (fOldAttributeIndex == 0) {
        prefillField();
        if (fEditAttributeView)
            fEditAttributeView->Draw();
    }
    fActiveEditControl = AttributeEdit;
    updateButtons();
}

// Loads a row, counted from 1, into the field. A row outside the list clears the selection but
// leaves the field's text. A pending edit has been committed by then, since eventFilter sees the
// mouse press before the picture does.
void TEditEntityDlog::SelectAttribute(std::int32_t row)
{
    const std::vector<MarkedRow> rows = fEditAttributeView ? MarkedRows(fEditAttributeView->fMemberList)
                                                           : std::vector<MarkedRow>{};
    if (row < 1 || row > static_cast<std::int32_t>(rows.size())) {
        clearSelection(false);
        updateButtons();
        return;
    }
    fOldAttributeIndex = row;
    fEditAttributeView->fSelectionIndex = row;
    const MarkedRow &selected = rows[static_cast<std::size_t>(row - 1)];
    fOldAttributeName = selected.name;
    fOldLeaderStr = selected.marks;
    // Stored in the same form as the field shows it, marks followed by name, so that selecting a
    // row does not count as an edit.
    fOldAttribute = selected.marks + selected.name;
    setFieldText(fOldAttribute);
    fEditAttributeView->Draw();
    fActiveEditControl = AttributeEdit;
    AttributeEdit->setFocus();
    updateButtons();
}

void TEditEntityDlog::PickAttribute(const std::string &name)
{
    CommitEdits(NewBtn);
    // With the selection cleared, the index is 0 and the old text is empty, so the commit below
    // takes the path that adds the picked name and does not rename a row.
    clearSelection(true);
    setFieldText(name);
    CommitEdits(NewBtn);
    clearSelection(true);
    prefillField();
    // Resetting the index lets the same item be picked again later, but it also empties the field,
    // which is why the prefix is filled in once more.
    AttributeEdit->setCurrentIndex(-1);
    prefillField();
}

void TEditEntityDlog::ShowMemberDetails()
{
    if (fOldAttributeIndex == 0 || fActiveEditControl != AttributeEdit || !fDocument)
        return;
    TDataDoc &doc = *fDocument;
    // The loaded and selected entries are remembered by name and shown again after the details
    // dialog. If neither had a name, the document is left where it is.
    const std::string loaded = doc.EntryNameByID(doc.CurrentEntryID);
    const std::string selected = doc.SingleSelection ? doc.EntryNameByID(doc.SelectedEntryID) : std::string();
    std::string name = fOldAttributeName;
    CleanName(name);
    ShowAttributeDetails(doc, name);
    if (!loaded.empty() || !selected.empty())
        doc.GotoEntryByName(loaded, selected);
    AttributeEdit->setFocus();
}

void TEditEntityDlog::OKBtnClick()
{
    if (!fDocument) {
        accept();
        return;
    }
    // The commit comes before the details are parsed because a rename can change fID, which the
    // parse and the write below both use.
    CommitEdits(OKBtn);
    TDataDoc &doc = *fDocument;
    // A protected or read-only dictionary gets the message and the dialog closes without writing
    // the Entity and Custom pages.
    if (doc.fState.isProtected || doc.fReadOnly) {
        showError(kReadOnlyDictionary);
        accept();
        return;
    }
    // The entity's other details stay as they are: a detail dialog opened meanwhile parsed
    // another entry into the buffers.
    ParseEntryDetails(doc, fID);
    doc.SetDetailValue(kDescribe, fromQ(DescriptionEdit->text()));
    doc.SetDetailValue(kConstraint, fromQ(ConstraintEdit->text()));
    doc.SetDetailValue(kLanguageField, LanguageName(CurrentLanguage));
    // Only fields that the template names are stored, under the same one-based numbers as in Init.
    // Hidden rows leave their buffer values as they were parsed.
    if (fWhichTemplate >= 1 && fWhichTemplate <= kDetailTemplateCount)
        for (std::size_t i = 0; i < 10; ++i)
            if (!doc.fState.DetailTemplate[static_cast<std::size_t>(fWhichTemplate - 1)].Fields[i].FieldName.empty())
                doc.fDetailBuffers.Custom[i + 1] = fromQ(FieldEdit[i]->text()).substr(0, kDetailValueLength);
    WriteEntryDetails(doc, fID);
    LastError = 0;
    doc.BumpChangeCount();
    accept();
}

bool TEditEntityDlog::eventFilter(QObject *watched, QEvent *event)
{
    const bool attributeField = watched == AttributeEdit || watched == AttributeEdit->lineEdit();
    if (event->type() == QEvent::MouseButtonPress && watched == AttributeImage) {
        // The filter runs before the picture handles the press, so the typed text is committed
        // while the old row is still selected and is applied to that row.
        CommitEdits(AttributeImage);
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == AttributeImage) {
        if (fOldAttributeIndex > 0)
            ShowMemberDetails();
    } else if (event->type() == QEvent::FocusIn && watched == NameEdit) {
        // Entering the name field drops the row selection, which also disables Remove and Details.
        clearSelection(false);
        fActiveEditControl = NameEdit;
        updateButtons();
    } else if (event->type() == QEvent::FocusIn && attributeField) {
        fActiveEditControl = AttributeEdit;
        updateButtons();
    } else if (event->type() == QEvent::KeyPress && attributeField) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Insert) {
            NewAttribute();
            return true;
        }
        // Without a selected row, Delete goes on to the field and erases a character as usual.
        // With one, it removes the attribute and the key is consumed.
        if (key == Qt::Key_Delete && fOldAttributeIndex > 0) {
            RemoveSelectedAttribute();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

DetailDialogResult ShowEditEntityDialog(TDataDoc &dictionary, const DetailDialogRequest &request)
{
    TEditEntityDlog *dialog = nullptr;
    CreateDialogForm(dialog);
    dialog->Init(&dictionary, request.EntryID);
    dialog->exec();
    DetailDialogResult result;
    // The result counts as accepted however the dialog was closed, since name and attribute edits
    // may already be in the dictionary. OldName then carries the entity's current name, including
    // a rename made here.
    result.Accepted = true;
    result.OldName = dialog->OldName();
    delete dialog;
    return result;
}
