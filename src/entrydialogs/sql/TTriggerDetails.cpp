/*
 * Edits a trigger's name, description, settings, code and columns, with the controls adapted to
 * the document's SQL dialect. Five settings share one Action string, joined by BuildTriggerAction.
 * The columns are held twice: in fColumns, and in a group of the document's fKeyGroups table that
 * fTriggerID points to, counted from 1, with 0 meaning that columns cannot be edited. loadColumns
 * sets this up and needs the trigger name and fClassID first. Adding and removing change both
 * copies, and WriteSections rebuilds the group from fColumns before storing it.
 */
#include "entrydialogs/sql/TTriggerDetails.h"

#include "dictionary/composition/MemberLists.h"
#include "dictionary/composition/PhysicalNames.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/sql/SQLDetailSupport.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

using namespace sqldetail;

namespace {

constexpr std::size_t kValueLength = 250;
constexpr std::size_t kColumnNameLength = 200;
constexpr MessageNumber kTooManyTriggers = 2725;

// What each dialect offers and which controls it hides (SQLDialect 0 to 6).
struct DialectOffers {
    // An empty list leaves the combo without offers, but it still takes typed text.
    std::vector<const char *> status, on, firing;
    // The table below fills these by position, so their order must not change. The third row, for
    // dialect 2, reads false, false, true, true, true, true: status and position are shown, and
    // scope, columns, referencing and when are hidden.
    bool hideStatus, hidePosition, hideScope, hideColumns, hideReferencing, hideWhen;
};

const DialectOffers &offersFor(int dialect)
{
    static const std::vector<const char *> dml = {"INSERT", "DELETE", "UPDATE"};
    // Static, because offersFor returns a reference into it that has to outlive the call.
    static const std::array<DialectOffers, 7> table = {{
        {{}, dml, {"BEFORE", "AFTER"}, true, true, false, false, false, false},
        {{}, dml, {"BEFORE", "AFTER", "INSTEAD OF"}, true, true, false, false, false, false},
        {{"ACTIVE", "INACTIVE"}, dml, {"BEFORE", "AFTER"}, false, false, true, true, true, true},
        {{}, dml, {"NO CASCADE BEFORE", "AFTER"}, true, true, false, false, false, false},
        {{}, dml, {"BEFORE", "AFTER", "RESOLVE"}, true, false, false, false, false, false},
        {{}, dml, {"FOR", "AFTER", "INSTEAD OF"}, true, true, true, true, true, true},
        {{"DISABLED", "ENABLED"},
         {"INSERT", "DELETE", "UPDATE", "UPDATE OF columnname", "SELECT", "SELECT OF columnname"},
         {"BEFORE", "FOR EACH ROW", "AFTER"},
         false,
         true,
         true,
         true,
         false,
         false},
    }};
    // The clamp keeps the index inside the seven rows: a dialect of 9 uses the last row and -1 the
    // first.
    return table[static_cast<std::size_t>(std::clamp(dialect, 0, 6))];
}

void setItems(QComboBox *combo, const std::vector<const char *> &items)
{
    // The text has to be put back at the end, since clear() and the first item added both change
    // what an editable combo shows. It need not be among the new items.
    const QString text = combo->currentText();
    combo->clear();
    for (const char *item : items)
        combo->addItem(item);
    combo->setEditText(text);
}

} // namespace

// Joins the settings that have a value as "NAME value" pairs separated by ";". With an empty
// status, BEFORE, UPDATE, ROW and 0, the result is "FIRING BEFORE;ON UPDATE;SCOPE ROW;POSITION 0".
// A setting left blank is omitted altogether, name included.
std::string BuildTriggerAction(const std::string &status, const std::string &firing, const std::string &on,
                               const std::string &scope, const std::string &position)
{
    std::string action;
    const std::pair<const char *, const std::string *> items[] = {
        {"STATUS", &status}, {"FIRING", &firing}, {"ON", &on}, {"SCOPE", &scope}, {"POSITION", &position}};
    for (const auto &[name, value] : items) {
        if (value->empty())
            continue;
        // Tests the text built so far, not the position in the list, so skipped settings at the
        // start leave no leading ";".
        if (!action.empty())
            action += ';';
        action += std::string(name) + ' ' + *value;
    }
    // Each box alone accepts 250 characters, so the joined text can exceed the limit that applies
    // to the whole detail.
    return cutTo(action, kValueLength);
}

TTriggerDetails::TTriggerDetails(QWidget *parent) : TMemberDetailDlg(parent)
{
    setObjectName("TTriggerDetails");
    Setup setup;
    setup.captionPrefix = "Trigger Details: ";
    setup.notes = kOperationNotes;
    setup.markOwner = false;
    setup.stereotype = false;
    setup.dataType = false;
    setup.description = false;
    setup.templateReplacesAll = false;
    setup.focusOnGeneral = false;
    Configure(setup);
    // The frame's one-line description is not this dialog's: the trigger's is a memo of that name.
    DescriptionEdit->setObjectName("FrameDescriptionEdit");
    setWindowTitle("Trigger Details");

    QGridLayout *grid = GeneralGrid();
    TriggerNameEdit = AddLineField("TriggerNameEdit", "Physical Name:", int(kValueLength));
    if (QLabel *label = General->findChild<QLabel *>("TriggerNameLabel"))
        label->setText("Physical Name:");

    int row = NextGeneralRow();
    auto *describeLabel = new QLabel("Description:", General);
    describeLabel->setObjectName("DescriptionLabel");
    TriggerDescriptionEdit = new QPlainTextEdit(General);
    TriggerDescriptionEdit->setObjectName("DescriptionEdit");
    TriggerDescriptionEdit->setFixedHeight(44);
    grid->addWidget(describeLabel, row, 0);
    grid->addWidget(TriggerDescriptionEdit, row, 1, 1, 2);

    row = NextGeneralRow();
    auto *settings = new QGridLayout;
    grid->addLayout(settings, row, 0, 1, 3);
    StatusComboBox = addCombo(settings, "StatusComboBox", "Status:", 0, 0);
    OnComboBox = addCombo(settings, "OnComboBox", "On:", 0, 2);
    FiringComboBox = addCombo(settings, "FiringComboBox", "Firing:", 1, 0);
    ScopeComboBox = addCombo(settings, "ScopeComboBox", "Scope:", 1, 2);
    PositionComboBox = addCombo(settings, "PositionComboBox", "Position:", 2, 0);
    ScopeComboBox->addItems({"TABLE", "ROW"});
    for (int p = 0; p <= 5; ++p)
        PositionComboBox->addItem(QString::number(p));
    StatusComboBox->setEditText("ACTIVE");
    OnComboBox->setEditText("UPDATE");
    FiringComboBox->setEditText("BEFORE");
    ScopeComboBox->setEditText("TABLE");
    PositionComboBox->setEditText("0");
    // Each addCombo call takes two grid columns, caption and then combo, so the combos stand in
    // columns 1 and 3 and share the spare width.
    settings->setColumnStretch(1, 1);
    settings->setColumnStretch(3, 1);

    ReferencingEdit = AddLineField("ReferencingEdit", "Referencing:", int(kValueLength));
    WhenEdit = AddLineField("WhenEdit", "When:", int(kValueLength));

    row = NextGeneralRow();
    auto *columns = new QGridLayout;
    grid->addLayout(columns, row, 0, 1, 3);
    auto *inTrigger = new QLabel("Columns to Update:", General);
    inTrigger->setObjectName("ColumnsInTriggerLabel");
    auto *inTable = new QLabel("Columns in Table:", General);
    inTable->setObjectName("AttributeEchoLabel");
    ColumnsInTriggerListBox = new QListWidget(General);
    ColumnsInTriggerListBox->setObjectName("ColumnsInTriggerListBox");
    AttributeEchoListBox = new QListWidget(General);
    AttributeEchoListBox->setObjectName("AttributeEchoListBox");
    for (QListWidget *list : {ColumnsInTriggerListBox, AttributeEchoListBox})
        list->setFixedHeight(90);
    AddBtn = new QPushButton("<", General);
    AddBtn->setObjectName("AddBtn");
    AddBtn->setToolTip("Add column to trigger");
    RemoveBtn = new QPushButton(">", General);
    RemoveBtn->setObjectName("RemoveBtn");
    RemoveBtn->setToolTip("Remove column from trigger");
    for (QPushButton *b : {AddBtn, RemoveBtn}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in one of
        // the edit boxes could then press one of these instead of OK.
        b->setAutoDefault(false);
        b->setFixedWidth(32);
    }
    auto *buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AddBtn);
    buttons->addWidget(RemoveBtn);
    buttons->addStretch(1);
    columns->addWidget(inTrigger, 0, 0);
    columns->addWidget(inTable, 0, 2);
    columns->addWidget(ColumnsInTriggerListBox, 1, 0);
    columns->addLayout(buttons, 1, 1);
    columns->addWidget(AttributeEchoListBox, 1, 2);

    row = NextGeneralRow();
    auto *codeLabel = new QLabel("Trigger Code:", General);
    codeLabel->setObjectName("TriggerCodeLabel");
    grid->addWidget(codeLabel, row, 0, 1, 3);
    row = NextGeneralRow();
    TriggerCodeMemo = new QPlainTextEdit(General);
    TriggerCodeMemo->setObjectName("TriggerCodeMemo");
    TriggerCodeMemo->setMinimumHeight(100);
    grid->addWidget(TriggerCodeMemo, row, 0, 1, 3);
    // The frame's notes menu is this form's second one, without Undo; the first serves the code.
    AttachEditMenu(TriggerCodeMemo, "PopupMenu1", true);
    PopupMenu1->setObjectName("PopupMenu2");
    for (QAction *action : PopupMenu1->actions())
        if (action->objectName() == "UndoCmd")
            action->setVisible(false);

    connect(AddBtn, &QPushButton::clicked, this, &TTriggerDetails::AddBtnClick);
    connect(RemoveBtn, &QPushButton::clicked, this, &TTriggerDetails::RemoveBtnClick);
    // The double click has already selected the item, which is where AddBtnClick looks for the
    // column; the lambda only drops the item argument.
    connect(AttributeEchoListBox, &QListWidget::itemDoubleClicked, this, [this] { AddBtnClick(); });
    connect(AttributeEchoListBox, &QListWidget::itemSelectionChanged, this, &TTriggerDetails::UpdateColumnButtons);
    connect(ColumnsInTriggerListBox, &QListWidget::itemSelectionChanged, this, &TTriggerDetails::UpdateColumnButtons);
    resize(560, 680);
}

QComboBox *TTriggerDetails::addCombo(QGridLayout *grid, const char *objectName, const char *label, int row, int column)
{
    auto *caption = new QLabel(label, General);
    // Turns "StatusComboBox" into "StatusLabel", the name by which labelOf later finds the
    // caption. Both places must use the same rule.
    caption->setObjectName(QString(objectName).replace("ComboBox", "Label"));
    auto *combo = new QComboBox(General);
    combo->setObjectName(objectName);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(int(kValueLength));
    grid->addWidget(caption, row, column);
    grid->addWidget(combo, row, column + 1);
    return combo;
}

// Finds a control's caption by name: "WhenEdit" leads to "WhenLabel". The two list boxes do not
// follow that pattern and are mapped by hand. For the "<" and ">" buttons the name stays
// unchanged, no label bears it, and the result is null, so callers have to test it.
QLabel *TTriggerDetails::labelOf(const QWidget *control) const
{
    QString name = control->objectName();
    name.replace("ComboBox", "Label").replace("Edit", "Label");
    if (control == ColumnsInTriggerListBox)
        name = "ColumnsInTriggerLabel";
    else if (control == AttributeEchoListBox)
        name = "AttributeEchoLabel";
    return General->findChild<QLabel *>(name);
}

void TTriggerDetails::applyDialect(int dialect)
{
    const DialectOffers &offers = offersFor(dialect);
    setItems(StatusComboBox, offers.status);
    setItems(OnComboBox, offers.on);
    setItems(FiringComboBox, offers.firing);
    // Sets the state both ways, so a control hidden under one dialect comes back when an entry is
    // loaded under another. Hiding leaves the text in place, which StoreGeneral depends on.
    const auto show = [this](QWidget *control, bool hidden) {
        control->setHidden(hidden);
        if (QLabel *label = labelOf(control))
            label->setHidden(hidden);
    };
    show(StatusComboBox, offers.hideStatus);
    show(PositionComboBox, offers.hidePosition);
    show(ScopeComboBox, offers.hideScope);
    show(ReferencingEdit, offers.hideReferencing);
    show(WhenEdit, offers.hideWhen);
    // The casts give the braced list a single element type, without which the loop does not
    // compile.
    for (QWidget *control :
         {static_cast<QWidget *>(ColumnsInTriggerListBox), static_cast<QWidget *>(AttributeEchoListBox),
          static_cast<QWidget *>(AddBtn), static_cast<QWidget *>(RemoveBtn)})
        show(control, offers.hideColumns);
}

void TTriggerDetails::LoadGeneral()
{
    TDataDoc &doc = *fDocument;
    // Comes before the texts are filled in: setItems restores whatever the combos showed until
    // now, and the SetText calls below then replace it with this trigger's settings.
    applyDialect(doc.fDefaults.SQLDialect);
    SetText(TriggerNameEdit, Detail(detailfield::Physical));
    SetBoxText(TriggerDescriptionEdit, Detail(detailfield::Describe));
    SetText(ReferencingEdit, Detail(detailfield::Reference));
    SetText(WhenEdit, Detail(detailfield::When));
    // A trigger without a stored setting shows it empty, not the form's design text.
    SetText(StatusComboBox, GetActionSetting(doc, "STATUS"));
    // GetActionSetting gets no entry ID, so the result depends on what the document holds at the
    // time. Keep these reads ahead of loadColumns, which turns to other entries.
    SetText(OnComboBox, GetActionSetting(doc, "ON"));
    SetText(FiringComboBox, GetActionSetting(doc, "FIRING"));
    SetText(ScopeComboBox, GetActionSetting(doc, "SCOPE"));
    SetText(PositionComboBox, GetActionSetting(doc, "POSITION"));
    bool found = false;
    SetBoxText(TriggerCodeMemo, GetEntrySection(doc, fID, "TriggerCode", found));
    // The part before the first qualifier names the table: if it stands at index 6, substr(0, 6)
    // of a name starting with ORDERS gives "ORDERS". Without a qualifier the whole name is taken.
    const std::size_t q = FirstQualifier(fEntryName);
    fClassName = q == std::string::npos ? fEntryName : fEntryName.substr(0, q);
    fClassID = doc.FindEntryID(fClassName);
    loadColumns();
}

void TTriggerDetails::loadColumns()
{
    TDataDoc &doc = *fDocument;
    AttributeEchoListBox->clear();
    ColumnsInTriggerListBox->clear();
    fColumns.clear();
    // Reset before the early returns below, so that each of them leaves the columns locked and not
    // tied to the group of the trigger shown before.
    fTriggerID = 0;
    if (fClassID == 0) {
        UpdateColumnButtons();
        return;
    }
    if (const TDDEntry *table = doc.EntryAt(fClassID)) {
        const std::string composition = table->Composition;
        // Only columns with an entry of their own are listed, by their bare member name;
        // AddBtnClick puts the table name back in front to find the ID.
        for (const std::string &column : ParseAttributeNames(composition, false, true))
            if (doc.FindEntryID(column) != 0)
                AttributeEchoListBox->addItem(toQ(MemberOf(column)));
    }
    // The collection keeps the trigger's parsed details as they are.
    CollectEntityKeyGroups(doc, fClassID, kTriggerNameField);
    KeyGroupTable &table = doc.fKeyGroups;
    // The edit box accepts 250 characters but group names are cut to 200, so the comparison has to
    // use the same cut as WriteSections.
    const std::string name = cutTo(Text(TriggerNameEdit), kColumnNameLength);
    // Count comes from the document; the clamp keeps the loop and the indexes below within the
    // array.
    const int count = std::clamp<int>(table.Count, 0, KeyGroupTable::kGroups);
    // The search goes on after a match, so of two groups with the same name the later one is used.
    for (int g = 0; g < count; ++g)
        if (table.Groups[std::size_t(g)].Name == name)
            fTriggerID = g + 1;
    if (fTriggerID == 0) {
        if (count >= KeyGroupTable::kGroups) {
            // No room for one more group: the columns cannot be kept, so none are offered.
            ShowMessage(kTooManyTriggers);
            UpdateColumnButtons();
            return;
        }
        // Claims the first free place for a trigger that has no group yet. With a count of 3 it
        // clears and names Groups[3], raises Count to 4 and sets fTriggerID to 4. This changes the
        // table in memory; StoreEntityKeyGroups is called later, from WriteSections.
        table.Groups[std::size_t(count)] = KeyGroupTable::Group();
        table.Groups[std::size_t(count)].Name = name;
        table.Count = static_cast<std::int16_t>(count + 1);
        fTriggerID = count + 1;
    } else {
        for (const KeyGroupTable::Member &member : table.Groups[std::size_t(fTriggerID - 1)].Members) {
            if (member.Name.empty())
                continue;
            // Both lists grow together and in the same order, so a row in the list box is also the
            // index into fColumns. RemoveBtnClick relies on this.
            fColumns.emplace_back(member.Name, member.ID);
            ColumnsInTriggerListBox->addItem(toQ(member.Name));
        }
    }
    UpdateColumnButtons();
}

void TTriggerDetails::UpdateColumnButtons()
{
    // Without a group there is nowhere to keep a change, so both buttons stay disabled whatever is
    // selected.
    const bool usable = fTriggerID != 0;
    AddBtn->setEnabled(usable && !AttributeEchoListBox->selectedItems().isEmpty());
    RemoveBtn->setEnabled(usable && !ColumnsInTriggerListBox->selectedItems().isEmpty());
}

void TTriggerDetails::AddBtnClick()
{
    if (!fDocument || fTriggerID == 0)
        return;
    // A QListWidget allows one selected row unless set otherwise, so the first item is the whole
    // selection.
    const QList<QListWidgetItem *> selected = AttributeEchoListBox->selectedItems();
    if (selected.isEmpty())
        return;
    const std::string column = cutTo(fromQ(selected.front()->text()), kColumnNameLength);
    // A column already in the trigger is passed over without a message.
    if (std::any_of(fColumns.begin(), fColumns.end(), [&](const auto &c) { return c.first == column; }))
        return;
    // Must precede the insertion: the new member's slot is the old size of fColumns, and at
    // kMembers that would lie past the end of the group's array.
    if (fColumns.size() >= std::size_t(KeyGroupTable::kMembers)) {
        ShowText("A trigger fires on at most " + std::to_string(KeyGroupTable::kMembers)
                 + " columns: remove one before adding " + column + ".");
        return;
    }
    const std::int32_t id = fDocument->FindEntryID(fClassName + "'" + column);
    fColumns.emplace_back(column, id);
    KeyGroupTable::Group &group = fDocument->fKeyGroups.Groups[std::size_t(fTriggerID - 1)];
    // fColumns has already grown, so size() - 1 is the new column's slot: with two columns
    // present, the third goes to Members[2].
    group.Members[fColumns.size() - 1] = {column, id};
    ColumnsInTriggerListBox->addItem(toQ(column));
    UpdateColumnButtons();
}

void TTriggerDetails::RemoveBtnClick()
{
    if (!fDocument || fTriggerID == 0)
        return;
    const int row = ColumnsInTriggerListBox->currentRow();
    // The current row and the selection are separate in Qt, and a row can be current without being
    // selected. Both are required, so that nothing is removed that the user does not see marked.
    if (row < 0 || std::size_t(row) >= fColumns.size() || ColumnsInTriggerListBox->selectedItems().isEmpty())
        return;
    fColumns.erase(fColumns.begin() + row);
    KeyGroupTable::Group &group = fDocument->fKeyGroups.Groups[std::size_t(fTriggerID - 1)];
    // Rewrites each slot so that the members stay without gaps. Removing row 1 from A, B, C leaves
    // A and C in slots 0 and 1 and blanks slot 2 and those after it.
    for (std::size_t m = 0; m < group.Members.size(); ++m)
        group.Members[m] = m < fColumns.size() ? KeyGroupTable::Member{fColumns[m].first, fColumns[m].second}
                                               : KeyGroupTable::Member();
    // takeItem only detaches the item and passes its ownership to the caller, hence the delete.
    delete ColumnsInTriggerListBox->takeItem(row);
    // Qt may make a neighbouring row current after the removal. Clearing this means a second click
    // on the button does not remove another column unasked.
    ColumnsInTriggerListBox->clearSelection();
    ColumnsInTriggerListBox->setCurrentRow(-1);
    UpdateColumnButtons();
}

void TTriggerDetails::StoreGeneral()
{
    // Stored at the full length of the box, while the name of the column group is cut to 200
    // characters.
    SetDetail(detailfield::Physical, Text(TriggerNameEdit));
    SetDetail(detailfield::Describe, BoxLine(TriggerDescriptionEdit));
    SetDetail(detailfield::Reference, Text(ReferencingEdit));
    SetDetail(detailfield::When, Text(WhenEdit));
    // Hidden settings keep what they loaded: a Scope stored under another dialect stays.
    SetDetail(detailfield::Action, BuildTriggerAction(Text(StatusComboBox), Text(FiringComboBox), Text(OnComboBox),
                                                      Text(ScopeComboBox), Text(PositionComboBox)));
}

void TTriggerDetails::WriteSections(TDataDoc &document)
{
    // The code is written before the test below, so it is kept even when the table is unknown or
    // no group was free.
    SetEntrySection(document, fID, "TriggerCode", BoxText(TriggerCodeMemo), true);
    if (fClassID == 0 || fTriggerID == 0)
        return;
    KeyGroupTable &table = document.fKeyGroups;
    // The group is taken from the document passed in and built anew from fColumns and the name
    // box. A name changed since loading therefore replaces the old one in the same group, and no
    // second group arises.
    KeyGroupTable::Group &group = table.Groups[std::size_t(fTriggerID - 1)];
    group = KeyGroupTable::Group();
    group.Name = cutTo(Text(TriggerNameEdit), kColumnNameLength);
    for (std::size_t m = 0; m < fColumns.size() && m < group.Members.size(); ++m)
        group.Members[m] = {fColumns[m].first, fColumns[m].second};
    // Raises the count only if the group lies beyond it: a count of 3 with fTriggerID 4 becomes 4,
    // while a count of 6 stays 6 and keeps the later groups.
    table.Count = static_cast<std::int16_t>(std::max<int>(table.Count, fTriggerID));
    // Takes the table's ID and no group number, so the count and the groups must be complete
    // before this call.
    StoreEntityKeyGroups(document, fClassID, kTriggerNameField);
}
