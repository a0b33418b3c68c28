// The Alt Key and Index pages of the SQL table dialog: named groups of columns, kept in the
// dictionary's key-group table while a page is shown and stored in the columns' AltKey or IndexKey
// detail when the page is left.

#include "dictionary/composition/MemberLists.h"
#include "dictionary/composition/PhysicalNames.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/sql/TEnhancedEntityDlog.h"
#include "entrydialogs/sql/TSQLDefnDlg.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <map>

namespace {

// The cap, in code page 1252 bytes, that substr puts on names read back from the page's controls
// before they go into the key-group table.
constexpr std::size_t kGroupNameLength = 201;
constexpr std::size_t kGroupListLength = 250; // what a detail value reads back whole
constexpr MessageNumber kAltKeyDefinitionQuestion = 2727;
// The index question's text as this page asks it (the catalogue holds another text under 2728).
constexpr const char *kIndexDefinitionQuestion =
    "Click YES to enter the complete CREATE INDEX definition yourself or click NO to have a default Index generated "
    "for you.";

// Dictionary text is held in code page 1252 and widgets hold Unicode, so names are converted
// whenever they pass between the two. Lengths and comparisons elsewhere use the dictionary form,
// where one character is one byte.
QString toQ(const std::string &text)
{
    return platform::fromCp1252(text);
}

std::string fromQ(const QString &text)
{
    return platform::toCp1252(text);
}

// The message travels through globals: the text must be in CustomMessage and the code in LastError
// before ShowLastError runs. LastError goes back to 0 afterwards so that later code does not take
// the message for a pending error.
void showText(const std::string &text)
{
    CustomMessage = text;
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}

int fieldOf(bool altKey)
{
    return altKey ? kAltKeyField : kIndexKeyField;
}

} // namespace

// Builds either page from the same layout; page.AltKey must be set beforehand, as it picks the
// captions, the object names and the handlers' argument. The handlers capture that flag by value
// and find the page again through Keys, so they do not hold on to the page reference.
void TEnhancedEntityDlog::buildKeyPage(KeyPage &page)
{
    const bool alt = page.AltKey;
    page.Page = new QWidget(PageControl);
    page.Page->setObjectName(alt ? "AltKeyPage" : "IndexPage");
    auto *grid = new QGridLayout(page.Page);
    page.Edit = new QLineEdit(page.Page);
    page.Edit->setObjectName(alt ? "AltKeyEdit" : "IndexEdit");
    page.Edit->setMaxLength(100);
    grid->addWidget(new QLabel(alt ? "First, click New to add Key." : "First, click New to add Index.", page.Page), 0,
                    0, 1, 2);
    grid->addWidget(page.Edit, 1, 0);
    auto *buttons = new QHBoxLayout;
    page.NewBtn = new QPushButton("New", page.Page);
    page.NewBtn->setObjectName(alt ? "NewAltKeyBtn" : "NewIndexBtn");
    page.DeleteBtn = new QPushButton("Delete", page.Page);
    page.DeleteBtn->setObjectName(alt ? "DeleteAltKeyBtn" : "DeleteIndexBtn");
    if (alt) {
        page.NewBtn->setToolTip("Add an alternate key");
        page.DeleteBtn->setToolTip("Delete selected alternate key");
    }
    buttons->addWidget(page.NewBtn);
    buttons->addWidget(page.DeleteBtn);
    buttons->addStretch(1);
    grid->addLayout(buttons, 1, 1);
    page.GroupList = new QListWidget(page.Page);
    page.GroupList->setObjectName(alt ? "AltKeyListBox" : "IndexListBox");
    grid->addWidget(page.GroupList, 2, 0, 1, 2);
    grid->addWidget(new QLabel(alt ? "Select Key, then add attributes." : "Select Index, then add attributes.",
                               page.Page),
                    3, 0, 1, 2);
    grid->addWidget(new QLabel(alt ? "Attributes In Alternate Key:" : "Attributes In Index:", page.Page), 4, 0);
    grid->addWidget(new QLabel("Attributes In Table:", page.Page), 4, 1);
    page.MemberList = new QListWidget(page.Page);
    page.MemberList->setObjectName(alt ? "AttrsInAltKeyListBox" : "AttrsInIndexListBox");
    page.ColumnList = new QListWidget(page.Page);
    page.ColumnList->setObjectName(alt ? "AttributeEchoListBox" : "AttributeEchoIndexListBox");
    grid->addWidget(page.MemberList, 5, 0);
    grid->addWidget(page.ColumnList, 5, 1);
    auto *moves = new QHBoxLayout;
    page.AddBtn = new QPushButton(alt ? "Add to Key" : "Add to Index", page.Page);
    page.AddBtn->setObjectName(alt ? "AddToKeyBtn" : "AddToIndexBtn");
    page.AddBtn->setToolTip(alt ? "Add attribute to alternate key" : "Add attribute to index");
    page.RemoveBtn = new QPushButton(alt ? "Remove from Key" : "Remove from Index", page.Page);
    page.RemoveBtn->setObjectName(alt ? "RemoveFromKeyBtn" : "RemoveFromIndexBtn");
    if (!alt)
        page.RemoveBtn->setToolTip("Remove attribute from index");
    moves->addWidget(page.RemoveBtn);
    moves->addWidget(page.AddBtn);
    grid->addLayout(moves, 6, 0, 1, 2);
    grid->setRowStretch(5, 1);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the name
    // field would then press one of them.
    for (QPushButton *b : {page.NewBtn, page.DeleteBtn, page.AddBtn, page.RemoveBtn})
        b->setAutoDefault(false);
    PageControl->addTab(page.Page, alt ? "Alt Key" : "Index");
    // Events of the name field pass through the dialog's eventFilter before the field handles
    // them.
    page.Edit->installEventFilter(this);

    connect(page.GroupList, &QListWidget::itemClicked, this, [this, alt](QListWidgetItem *) { KeyListBoxClick(alt); });
    connect(page.GroupList, &QListWidget::itemDoubleClicked, this,
            [this, alt](QListWidgetItem *) { KeyListBoxDblClick(alt); });
    connect(page.MemberList, &QListWidget::itemClicked, this,
            [this, alt](QListWidgetItem *) { UpdateKeyButtons(alt); });
    connect(page.ColumnList, &QListWidget::itemClicked, this,
            [this, alt](QListWidgetItem *) { UpdateKeyButtons(alt); });
    // A double click on a column is a shortcut for the Add button and does nothing while no group
    // is selected.
    connect(page.ColumnList, &QListWidget::itemDoubleClicked, this, [this, alt](QListWidgetItem *) {
        if (selectedGroup(Keys(alt)) >= 0)
            AddToKeyBtnClick(alt);
    });
    connect(page.NewBtn, &QPushButton::clicked, this, [this, alt] { NewKeyBtnClick(alt); });
    connect(page.DeleteBtn, &QPushButton::clicked, this, [this, alt] { DeleteKeyBtnClick(alt); });
    connect(page.AddBtn, &QPushButton::clicked, this, [this, alt] { AddToKeyBtnClick(alt); });
    connect(page.RemoveBtn, &QPushButton::clicked, this, [this, alt] { RemoveFromKeyBtnClick(alt); });
}

// Gives the index in the key-group table of the selected row, or -1. It relies on list rows and
// table groups matching one to one, so whoever adds or deletes a group must change both. The
// selection is tested as well as the current row because a QListWidget can have a current row that
// is not selected. The upper bound keeps the result usable as an index into Groups.
int TEnhancedEntityDlog::selectedGroup(const KeyPage &page) const
{
    const int row = page.GroupList->currentRow();
    if (row < 0 || page.GroupList->selectedItems().isEmpty())
        return -1;
    return row < std::min<int>(fDocument->fKeyGroups.Count, KeyGroupTable::kGroups) ? row : -1;
}

// Fills the page that fAltKeyActive names, so that flag has to be set first. Both pages share the
// one key-group table, so edits to the other page's groups must be stored with StoreKeyGroups
// before this runs.
void TEnhancedEntityDlog::LoadKeyGroups()
{
    KeyPage &page = Keys(fAltKeyActive);
    fKeysChanged = false;
    page.GroupList->clear();
    page.MemberList->clear();
    page.ColumnList->clear();
    page.Edit->clear();
    TDataDoc &doc = *fDocument;
    CollectEntityKeyGroups(doc, fID, fieldOf(fAltKeyActive));
    // From here on the handlers accept edits on this page: they compare fLoadedKeys with their own
    // page and leave the table alone when it belongs to the other one.
    fLoadedKeys = &page;
    if (const TDDEntry *entity = doc.EntryAt(fID)) {
        for (const std::string &column : ParseAttributeNames(entity->Composition, false, true)) {
            // Only columns written as table'column that exist in the dictionary are offered, and
            // the part after the quote is shown: ORDER'CUSTNO has its quote at 5, so the text from
            // 6 on, CUSTNO, goes into the list.
            const std::size_t q = column.find('\'');
            if (q != std::string::npos && doc.FindEntryID(column) != 0)
                page.ColumnList->addItem(toQ(column.substr(q + 1)));
        }
    }
    // Groups are kept in table order; a group with no name (one collected from an empty item) is
    // not listed, and the rows then follow the table one to one.
    const KeyGroupTable &table = doc.fKeyGroups;
    for (int g = 0; g < std::min<int>(table.Count, KeyGroupTable::kGroups); ++g)
        page.GroupList->addItem(toQ(table.Groups[static_cast<std::size_t>(g)].Name));
    UpdateKeyButtons(fAltKeyActive);
}

// Every column is found again by its name under the table's current name: a rename of the table
// (or of a column) since the groups were collected gives the entries new IDs.
bool TEnhancedEntityDlog::StoreKeyGroups()
{
    // With no page loaded the table holds no groups of this dialog, so there is nothing to write
    // and the call counts as a success.
    if (!fLoadedKeys) {
        fKeysChanged = false;
        return true;
    }
    TDataDoc &doc = *fDocument;
    KeyGroupTable &table = doc.fKeyGroups;
    for (int g = 0; g < std::min<int>(table.Count, KeyGroupTable::kGroups); ++g)
        for (KeyGroupTable::Member &member : table.Groups[static_cast<std::size_t>(g)].Members)
            if (!member.Name.empty())
                member.ID = doc.FindEntryID(fNewName + "'" + member.Name);
    // All lists are measured before any is stored. On false no column detail has been written and
    // fKeysChanged keeps its value, so the groups still count as unsaved.
    for (int g = 0; g < std::min<int>(table.Count, KeyGroupTable::kGroups); ++g) {
        for (const KeyGroupTable::Member &member : table.Groups[static_cast<std::size_t>(g)].Members) {
            if (!member.Name.empty() && groupListLength(member.Name) > kGroupListLength) {
                showText("The key names of the attribute " + member.Name + " would not fit into its "
                         + (fLoadedKeys->AltKey ? "AltKey" : "IndexKey")
                         + " detail (250 characters). Use shorter names or fewer keys for it.");
                return false;
            }
        }
    }
    fKeysChanged = false;
    // The field follows the loaded page rather than fAltKeyActive, which selects the page to load,
    // so the groups go back to the field they were collected from.
    StoreEntityKeyGroups(doc, fID, fieldOf(fLoadedKeys->AltKey));
    return true;
}

// The length of the group list a column's detail would hold: each of its groups and a comma.
std::size_t TEnhancedEntityDlog::groupListLength(const std::string &column) const
{
    const KeyGroupTable &table = fDocument->fKeyGroups;
    std::size_t length = 0;
    for (int g = 0; g < std::min<int>(table.Count, KeyGroupTable::kGroups); ++g) {
        const KeyGroupTable::Group &group = table.Groups[static_cast<std::size_t>(g)];
        if (group.Name.empty())
            continue;
        // Each name costs its length plus one for the comma: a column in AK1_ORDER and AK2_ORDER
        // needs 10 + 10 = 20. Unnamed groups were skipped above and cost nothing.
        for (const KeyGroupTable::Member &member : group.Members)
            if (member.Name == column)
                length += group.Name.size() + 1;
    }
    return length;
}

// Returns true when the change must be refused, after telling the user. The extra argument is the
// number of bytes the pending change would add to the column's list: at 240 used, 10 more still
// fit because exactly 250 is allowed, while 11 are refused.
bool TEnhancedEntityDlog::refuseLongGroupLists(const std::string &column, std::size_t extra) const
{
    if (groupListLength(column) + extra <= kGroupListLength)
        return false;
    showText("The attribute " + column + " is in too many keys: the list of their names would not fit into its "
             + (fLoadedKeys && !fLoadedKeys->AltKey ? "IndexKey" : "AltKey") + " detail (250 characters).");
    return true;
}

// Returns true when the name must be refused, after telling the user.
bool TEnhancedEntityDlog::refuseGroupName(const std::string &name) const
{
    // A comma would split the name into two groups once the columns are read again.
    if (name.find(',') == std::string::npos)
        return false;
    showText("A key or index name cannot hold a comma: " + name);
    return true;
}

// The lowest number that no group of the page uses yet, so that a deleted group's number is taken
// again before a number that another group still has.
std::string TEnhancedEntityDlog::generatedGroupName(bool altKey) const
{
    const KeyGroupTable &table = fDocument->fKeyGroups;
    const std::string tail = "_" + StripNamespacePrefix(fNewName);
    for (int n = 1;; ++n) {
        // The candidate is compared in the form GetPhysicalName gives it, since that is the form a
        // generated name is stored in. For a table ORDER whose groups are AK1_ORDER and AK3_ORDER,
        // and if the conversion leaves such names as they are, n = 2 is the first free number and
        // the result is AK2_ORDER.
        const std::string name = GetPhysicalName(*fDocument, (altKey ? "AK" : "PI") + std::to_string(n) + tail);
        bool used = false;
        for (int g = 0; g < std::min<int>(table.Count, KeyGroupTable::kGroups) && !used; ++g)
            used = table.Groups[static_cast<std::size_t>(g)].Name == name;
        // A full table of 20 groups can block at most 20 different names, so a free one normally
        // turns up by n = 21. The second test ends the loop at n = 22 even if the conversion makes
        // several numbers yield the same name.
        if (!used || n > KeyGroupTable::kGroups + 1)
            return name;
    }
}

void TEnhancedEntityDlog::showGroupMembers(KeyPage &page)
{
    // Cleared before the selection is looked at, so that with no group selected the list stays
    // empty.
    page.MemberList->clear();
    const int g = selectedGroup(page);
    if (g < 0)
        return;
    const KeyGroupTable::Group &group = fDocument->fKeyGroups.Groups[static_cast<std::size_t>(g)];
    // Empty slots are left out, so a row here counts used slots only; RemoveFromKeyBtnClick maps
    // the row back on that basis.
    for (const KeyGroupTable::Member &member : group.Members)
        if (!member.Name.empty())
            page.MemberList->addItem(toQ(member.Name));
    // The group's name goes into the field for editing: while the group stays selected, New takes
    // the field's text as its new name.
    page.Edit->setText(toQ(group.Name));
    page.Edit->setFocus();
}

void TEnhancedEntityDlog::KeyListBoxClick(bool altKey)
{
    KeyPage &page = Keys(altKey);
    showGroupMembers(page);
    UpdateKeyButtons(altKey);
}

// Does two jobs: with no group selected it appends a new one, with a group selected it renames
// that one. An empty field means a generated name in both cases.
void TEnhancedEntityDlog::NewKeyBtnClick(bool altKey)
{
    KeyPage &page = Keys(altKey);
    // The table holds the other page's groups, or none, unless this page is the loaded one;
    // editing it then would change the wrong keys.
    if (fLoadedKeys != &page)
        return;
    KeyGroupTable &table = fDocument->fKeyGroups;
    std::string name = fromQ(page.Edit->text()).substr(0, kGroupNameLength);
    if (name.empty())
        name = generatedGroupName(altKey);
    const int g = selectedGroup(page);
    if (refuseGroupName(name))
        return;
    if (g < 0) {
        if (table.Count >= KeyGroupTable::kGroups) {
            showText(std::string("A table holds at most 20 ") + (altKey ? "alternate keys." : "indexes.")
                     + " Delete one before adding another.");
            return;
        }
        fKeysChanged = true;
        KeyGroupTable::Group &group = table.Groups[static_cast<std::size_t>(table.Count)];
        // The slot is reset first so that a new group starts without members, whatever the slot
        // held before.
        group = KeyGroupTable::Group();
        group.Name = name;
        ++table.Count;
        page.GroupList->addItem(toQ(name));
    } else {
        KeyGroupTable::Group &group = table.Groups[static_cast<std::size_t>(g)];
        // Only growth counts, because the lists already contain the old name: AK1 to AK_MAIN adds
        // 7 - 3 = 4 to each member's list. A shorter name gives 0; the plain unsigned difference
        // would wrap round to a huge number.
        const std::size_t longer = name.size() > group.Name.size() ? name.size() - group.Name.size() : 0;
        // Every member is checked before anything is changed, so a refused rename leaves the group
        // and its definition as they were.
        for (const KeyGroupTable::Member &member : group.Members)
            if (!member.Name.empty() && refuseLongGroupLists(member.Name, longer))
                return;
        fKeysChanged = true;
        bool found = false;
        // A definition typed by the user is kept in the entity's entry as a section under the
        // group's name. It has to be renamed along with the group, and before group.Name is
        // overwritten, or KeyListBoxDblClick would no longer find it.
        GetEntrySection(*fDocument, fID, group.Name, found);
        if (found && group.Name != name)
            RenameEntrySection(*fDocument, fID, group.Name, name);
        group.Name = name;
        page.GroupList->item(g)->setText(toQ(name));
    }
    // With the selection gone, the next press of New adds another group instead of renaming this
    // one.
    page.GroupList->clearSelection();
    page.GroupList->setCurrentRow(-1);
    page.MemberList->clear();
    page.Edit->clear();
    page.Edit->setFocus();
    UpdateKeyButtons(altKey);
}

void TEnhancedEntityDlog::DeleteKeyBtnClick(bool altKey)
{
    KeyPage &page = Keys(altKey);
    const int g = fLoadedKeys == &page ? selectedGroup(page) : -1;
    if (g < 0)
        return;
    fKeysChanged = true;
    TDataDoc &doc = *fDocument;
    KeyGroupTable &table = doc.fKeyGroups;
    if (TDDEntry *entity = doc.EntryAt(fID)) {
        bool found = false;
        // The section is looked up and removed while slot g still holds the doomed group; once the
        // groups have moved down, the same index names its successor.
        GetEntrySection(doc, fID, table.Groups[static_cast<std::size_t>(g)].Name, found);
        if (found) {
            entity->Definition.edit(
                [&](std::string &text) { RemoveSection(text, table.Groups[static_cast<std::size_t>(g)].Name); });
            doc.MarkEntryChanged(fID);
        }
    }
    const int count = std::min<int>(table.Count, KeyGroupTable::kGroups);
    // Closing the gap keeps table and list rows in step. With 4 groups and g = 1, groups 2 and 3
    // move to 1 and 2, slot 3 is emptied and Count becomes 3. The count is at least 1 here because
    // selectedGroup returned a valid index.
    for (int i = g; i + 1 < count; ++i)
        table.Groups[static_cast<std::size_t>(i)] = table.Groups[static_cast<std::size_t>(i + 1)];
    table.Groups[static_cast<std::size_t>(count - 1)] = KeyGroupTable::Group();
    table.Count = static_cast<std::int16_t>(count - 1);
    page.MemberList->clear();
    // takeItem only detaches the item and hands its ownership to the caller, hence the delete.
    delete page.GroupList->takeItem(g);
    page.GroupList->clearSelection();
    page.GroupList->setCurrentRow(-1);
    page.Edit->clear();
    UpdateKeyButtons(altKey);
}

void TEnhancedEntityDlog::AddToKeyBtnClick(bool altKey)
{
    KeyPage &page = Keys(altKey);
    const int g = fLoadedKeys == &page ? selectedGroup(page) : -1;
    const int row = page.ColumnList->currentRow();
    if (g < 0 || row < 0)
        return;
    fKeysChanged = true;
    const std::string column = fromQ(page.ColumnList->item(row)->text()).substr(0, kGroupNameLength);
    KeyGroupTable::Group &group = fDocument->fKeyGroups.Groups[static_cast<std::size_t>(g)];
    int last = -1;
    // One pass both looks for the column, which may be in a group only once, and finds the last
    // used slot. A new member goes behind that slot, so the columns keep the order in which they
    // were added.
    for (int m = 0; m < KeyGroupTable::kMembers; ++m) {
        const std::string &name = group.Members[static_cast<std::size_t>(m)].Name;
        if (name == column)
            return;
        if (!name.empty())
            last = m;
    }
    // The slot after the last used one must exist: with slots 0 to 9 in use, last is 9 and the
    // group is full.
    if (last + 1 >= KeyGroupTable::kMembers) {
        showText(std::string("A key or index holds at most 10 attributes: ") + group.Name + " is full.");
        return;
    }
    // Joining the group adds its name and a comma to the column's list, hence the + 1.
    if (refuseLongGroupLists(column, group.Name.size() + 1))
        return;
    KeyGroupTable::Member &slot = group.Members[static_cast<std::size_t>(last + 1)];
    slot.Name = column;
    // The ID belongs to the table's present name; StoreKeyGroups looks it up again before writing,
    // in case of a rename in between.
    slot.ID = fDocument->FindEntryID(fNewName + "'" + column);
    page.MemberList->addItem(toQ(column));
    UpdateKeyButtons(altKey);
}

void TEnhancedEntityDlog::RemoveFromKeyBtnClick(bool altKey)
{
    KeyPage &page = Keys(altKey);
    const int g = fLoadedKeys == &page ? selectedGroup(page) : -1;
    const int row = page.MemberList->currentRow();
    if (g < 0 || row < 0 || page.MemberList->selectedItems().isEmpty())
        return;
    fKeysChanged = true;
    KeyGroupTable::Group &group = fDocument->fKeyGroups.Groups[static_cast<std::size_t>(g)];
    // The list shows the used slots in order: its row is the row-th used slot.
    int used = -1;
    int slot = -1;
    // The counter moves only on used slots. With slots 0 and 2 in use and row 1 selected, slot 0
    // gives 0, slot 1 is passed over and slot 2 gives 1, so slot 2 is the one removed.
    for (int m = 0; m < KeyGroupTable::kMembers && slot < 0; ++m)
        if (!group.Members[static_cast<std::size_t>(m)].Name.empty() && ++used == row)
            slot = m;
    if (slot < 0)
        return;
    // Later members move down one slot, which keeps their order, and the last slot is emptied
    // because its content has been copied down.
    for (int m = slot; m + 1 < KeyGroupTable::kMembers; ++m)
        group.Members[static_cast<std::size_t>(m)] = group.Members[static_cast<std::size_t>(m + 1)];
    group.Members[KeyGroupTable::kMembers - 1] = KeyGroupTable::Member();
    delete page.MemberList->takeItem(row);
    page.MemberList->clearSelection();
    page.MemberList->setCurrentRow(-1);
    UpdateKeyButtons(altKey);
}

// Opens the SQL text kept for the group, a section of the entity's definition that carries the
// group's name. This changes the entry at once and does not wait for StoreKeyGroups.
void TEnhancedEntityDlog::KeyListBoxDblClick(bool altKey)
{
    KeyPage &page = Keys(altKey);
    const int g = fLoadedKeys == &page ? selectedGroup(page) : -1;
    if (g < 0)
        return;
    TDataDoc &doc = *fDocument;
    const std::string name = doc.fKeyGroups.Groups[static_cast<std::size_t>(g)].Name;
    bool found = false;
    std::string text = GetEntrySection(doc, fID, name, found);
    // An existing text opens straight away. Without one the user is asked first, and No leaves the
    // entry without a section, so the default definition applies.
    if (!found) {
        bool yes = false;
        if (altKey) {
            yes = AskYesNo(kAltKeyDefinitionQuestion);
        } else {
            CustomMessage = kIndexDefinitionQuestion;
            yes = AskYesNo(kCustomMessage);
        }
        if (!yes)
            return;
        text.clear();
    }
    // RunSQLDefinition, when set, replaces the real dialog and must answer with the same codes.
    // Any result other than OK or Delete leaves the entry untouched.
    const int result = RunSQLDefinition ? RunSQLDefinition(text) : TSQLDefnDlg::Edit(text);
    if (result == TSQLDefnDlg::kOK) {
        SetEntrySection(doc, fID, name, text, true);
    } else if (result == TSQLDefnDlg::kDelete) {
        if (TDDEntry *entity = doc.EntryAt(fID)) {
            // Inside the lambda, text is the entity's whole definition and hides the outer
            // variable of that name, which holds only this group's SQL.
            entity->Definition.edit([&](std::string &text) { RemoveSection(text, name); });
            doc.MarkEntryChanged(fID);
        }
    }
}

// Has to run after each change of selection or list content, since the buttons do not follow the
// lists by themselves. New is not touched because it works with and without a selected group.
void TEnhancedEntityDlog::UpdateKeyButtons(bool altKey)
{
    KeyPage &page = Keys(altKey);
    // The order of the tests matters: selectedGroup reads the document's table, so fDocument must
    // be known to be set, and a row means something only when this page's groups are the ones
    // loaded.
    const bool group = fDocument && fLoadedKeys == &page && selectedGroup(page) >= 0;
    const bool column = page.ColumnList->currentRow() >= 0 && !page.ColumnList->selectedItems().isEmpty();
    const bool member = page.MemberList->currentRow() >= 0 && !page.MemberList->selectedItems().isEmpty();
    page.AddBtn->setEnabled(group && column);
    page.RemoveBtn->setEnabled(group && member);
    page.DeleteBtn->setEnabled(group);
}
