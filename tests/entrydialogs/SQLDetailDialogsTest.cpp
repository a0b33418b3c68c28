// The SQL detail dialogs: Trigger Details (the Action items per dialect and the columns kept on the
// table's attributes), SQL Procedure, View Attributes (columns and triggers made at once as
// entries of their own) and Relation Details (the keys of a foreign key).

#include "app/core/AppGlobals.h"
#include "app/documents/DocumentSlots.h"
#include "app/services/NotAvailable.h"
#include "diagram/services/DiagramLinkServices.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/composition/PhysicalNames.h"
#include "dictionary/current/EntryKinds.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/DetailDialogRegistry.h"
#include "entrydialogs/EntryDialogsParts.h"
#include "entrydialogs/sql/TRelationDetails.h"
#include "entrydialogs/sql/TSQLProcedureDlog.h"
#include "entrydialogs/sql/TTriggerDetails.h"
#include "entrydialogs/sql/TViewAttrDlg.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "runtime/services/RuntimeDictionaryServices.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace sql_detail_dialogs_test {

namespace df = detailfield;

// Each byte becomes one character, so the text is not read as UTF-8.
QString q(const std::string &text)
{
    return QString::fromLatin1(text.c_str());
}

std::vector<std::string> listed(const QListWidget *list)
{
    std::vector<std::string> names;
    for (int row = 0; row < list->count(); ++row)
        names.push_back(list->item(row)->text().toStdString());
    return names;
}

// This returns the items of the list only. Text typed into the box is not among them, so tests
// check currentText() separately.
std::vector<std::string> offered(const QComboBox *combo)
{
    std::vector<std::string> names;
    for (int i = 0; i < combo->count(); ++i)
        names.push_back(combo->itemText(i).toStdString());
    return names;
}

// ASSERT needs a function returning void and leaves only this function. After a missing or doubled
// name the caller goes on with the old current item, and the failure is reported under the name.
void select(QListWidget *list, const std::string &name)
{
    const auto found = list->findItems(q(name), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name;
    list->setCurrentItem(found.front());
}

// Each test gets an empty SQL dictionary and builds the entries it needs. The dialogs are created
// but not shown, and the tests call their handlers directly.
class SQLDetailDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedLanguage = CurrentLanguage;
        CurrentLanguage = 8;
        ResetDocumentSlots();
        RegisterDictionaryParts();
        RegisterEntryDialogsParts();
        doc = std::make_unique<TDataDoc>();
        doc->SetNewDocumentDefaults();
        doc->fDefaults.Language = 8;
        doc->fDefaults.EnhancedDataModel = true;
        // The options that shape SQL names are fixed here so that derived physical names do not
        // depend on the defaults of a new document.
        doc->fDefaults.SQLNamesCapitalize = false;
        doc->fDefaults.SQLNamesUnderscoreBetweenWords = false;
        doc->fDefaults.SQLNamesRemoveVowels = false;
        // Deletes run without a question by default. The one test about the question switches this
        // on and supplies the answers.
        doc->fState.ConfirmDeletes = false;
        FindFreeDictionarySlot();
        RegisterDictionarySlot(doc.get(), nullptr);
    }
    void TearDown() override
    {
        // The document goes first and its slots are reset right after, since the slot was
        // registered with a raw pointer to it. The hooks and the language are global and must not
        // reach the next test.
        doc.reset();
        ResetDocumentSlots();
        ResetDictionaryCommandHooks();
        ResetAllHooks();
        RuntimeDictionaryServices::Replace({});
        DiagramLinkHooks = DiagramLinkServices{};
        CurrentLanguage = savedLanguage;
    }

    std::int32_t entry(const std::string &name, const char *kind, const std::string &composition = {},
                       const std::string &definition = {})
    {
        TDDEntry *e = doc->AddEntry(name);
        e->Type = static_cast<std::int32_t>(EntryKindBit(kind));
        e->Composition = composition;
        e->Definition = definition;
        // The composition was written straight into the field, so names taken from the earlier
        // text are dropped and have to be read again.
        e->DropCompositionNames();
        return e->ID;
    }
    // The result is 0 when no entry has the name; the tests use that to check that an entry was
    // removed or never made.
    std::int32_t id(const std::string &name) const { return doc->FindEntryID(name); }
    std::string detail(const std::string &name, int number) { return GetEntryDetailValue(*doc, id(name), number); }
    void setDetail(const std::string &name, int number, const std::string &value)
    {
        SetEntryDetailValue(*doc, id(name), number, value);
    }
    // The text is empty both for an empty section and for a missing one. Pass found where the
    // difference matters; it may be null.
    std::string section(const std::string &name, const char *section, bool *found = nullptr)
    {
        bool present = false;
        std::string text = GetEntrySection(*doc, id(name), section, present);
        if (found)
            *found = present;
        return text;
    }
    // The table ORDERS with columns and triggers (each trigger's Physical its own name).
    void orders(const std::vector<std::string> &columns, const std::vector<std::string> &triggers)
    {
        // Columns are joined with a plus sign and a carriage return between them, while each
        // trigger line ends with its own return. Columns ID and QTY with trigger AUDIT give
        // "ORDERS'ID+\rORDERS'QTY" and "ORDERS-AUDIT\r".
        std::string composition;
        for (const std::string &c : columns)
            composition += (composition.empty() ? "" : "+\r") + std::string("ORDERS'") + c;
        std::string definition;
        for (const std::string &t : triggers)
            definition += "ORDERS-" + t + "\r";
        entry("ORDERS", "ENTITY", composition, definition);
        for (const std::string &c : columns)
            entry("ORDERS'" + c, "ATTRIBUTE");
        for (const std::string &t : triggers) {
            entry("ORDERS-" + t, "EVENT");
            // The table's attributes refer to a trigger by its physical name, so a trigger without
            // one could not hold any columns.
            setDetail("ORDERS-" + t, df::Physical, t);
        }
    }
    // The caller owns the dialog. Letting it go without OKBtnClick() stands for Cancel.
    std::unique_ptr<TTriggerDetails> trigger(const std::string &name)
    {
        auto dialog = std::make_unique<TTriggerDetails>();
        dialog->Init(*doc, id(name));
        return dialog;
    }
    void addColumns(TTriggerDetails &dialog, const std::vector<std::string> &columns)
    {
        for (const std::string &column : columns) {
            // The handler works on the current item, so each column is selected just before it is
            // added. The order given here becomes the order in the trigger's list.
            select(dialog.AttributeEchoListBox, column);
            dialog.AddBtnClick();
        }
    }

    std::int16_t savedLanguage = 1;
    std::unique_ptr<TDataDoc> doc;
};

// Triggers -------------------------------------------------------------------------------------------

TEST_F(SQLDetailDialogs, TheActionValueRoundTripsUnderEachDialect)
{
    struct Case {
        int dialect;
        const char *stored; // the Action before the dialog opens
        // A null text leaves the box as the dialog opened it, while an empty text clears it. The
        // row for dialect 5 needs null so that its hidden Scope keeps the stored value.
        const char *status, *firing, *on, *scope, *position;
        const char *expected;
        std::vector<const char *> hidden;
        std::vector<const char *> firingOffers;
    };
    // The expected Action lists STATUS, FIRING, ON, SCOPE and POSITION in that order, joined with
    // semicolons, and leaves out the empty ones. Dialect 2 with INACTIVE, AFTER, DELETE, no scope
    // and 3 gives "STATUS INACTIVE;FIRING AFTER;ON DELETE;POSITION 3". The text "UPDATE OF
    // columnname" is stored literally.
    const Case cases[] = {
        {0,
         "",
         "",
         "BEFORE",
         "UPDATE",
         "ROW",
         "",
         "FIRING BEFORE;ON UPDATE;SCOPE ROW",
         {"StatusComboBox", "PositionComboBox"},
         {"BEFORE", "AFTER"}},
        {1,
         "",
         "",
         "INSTEAD OF",
         "INSERT",
         "",
         "",
         "FIRING INSTEAD OF;ON INSERT",
         {"StatusComboBox", "PositionComboBox"},
         {"BEFORE", "AFTER", "INSTEAD OF"}},
        {2,
         "",
         "INACTIVE",
         "AFTER",
         "DELETE",
         "",
         "3",
         "STATUS INACTIVE;FIRING AFTER;ON DELETE;POSITION 3",
         {"ScopeComboBox", "ColumnsInTriggerListBox", "AttributeEchoListBox", "AddBtn", "ReferencingEdit", "WhenEdit"},
         {"BEFORE", "AFTER"}},
        {3,
         "",
         "",
         "NO CASCADE BEFORE",
         "UPDATE",
         "ROW",
         "",
         "FIRING NO CASCADE BEFORE;ON UPDATE;SCOPE ROW",
         {"StatusComboBox", "PositionComboBox"},
         {"NO CASCADE BEFORE", "AFTER"}},
        {4,
         "",
         "",
         "RESOLVE",
         "UPDATE",
         "TABLE",
         "2",
         "FIRING RESOLVE;ON UPDATE;SCOPE TABLE;POSITION 2",
         {"StatusComboBox"},
         {"BEFORE", "AFTER", "RESOLVE"}},
        // A Scope stored under another dialect stays, although SQL Server hides its box.
        {5,
         "FIRING BEFORE;ON UPDATE;SCOPE ROW",
         nullptr,
         "FOR",
         "UPDATE",
         nullptr,
         nullptr,
         "FIRING FOR;ON UPDATE;SCOPE ROW",
         {"StatusComboBox", "PositionComboBox", "ScopeComboBox", "ColumnsInTriggerListBox", "ReferencingEdit"},
         {"FOR", "AFTER", "INSTEAD OF"}},
        {6,
         "",
         "ENABLED",
         "FOR EACH ROW",
         "UPDATE OF columnname",
         "",
         "",
         "STATUS ENABLED;FIRING FOR EACH ROW;ON UPDATE OF columnname",
         {"PositionComboBox", "ScopeComboBox", "ColumnsInTriggerListBox"},
         {"BEFORE", "FOR EACH ROW", "AFTER"}},
    };
    orders({"QTY"}, {"AUDIT"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dialect);
        // The dialect must be set before the dialog is made, because it decides which boxes are
        // hidden and what they offer.
        doc->fDefaults.SQLDialect = static_cast<std::int16_t>(c.dialect);
        // All rows share one trigger, so the Action is set each time, also to empty, or the
        // previous dialect's value would show up in this one.
        setDetail("ORDERS-AUDIT", df::Action, c.stored);
        {
            auto dialog = trigger("ORDERS-AUDIT");
            // The controls are looked up by object name, and findChild() gives null for an unknown
            // one. The names in the table must match the dialog's exactly.
            for (const char *name : c.hidden)
                EXPECT_TRUE(dialog->findChild<QWidget *>(name)->isHidden()) << name;
            EXPECT_FALSE(dialog->OnComboBox->isHidden());
            // The order of the offers is compared too, not just their presence.
            EXPECT_EQ(offered(dialog->FiringComboBox),
                      std::vector<std::string>(c.firingOffers.begin(), c.firingOffers.end()));
            const std::pair<QComboBox *, const char *> typed[] = {{dialog->StatusComboBox, c.status},
                                                                  {dialog->FiringComboBox, c.firing},
                                                                  {dialog->OnComboBox, c.on},
                                                                  {dialog->ScopeComboBox, c.scope},
                                                                  {dialog->PositionComboBox, c.position}};
            for (const auto &[combo, text] : typed)
                if (text)
                    combo->setEditText(text);
            dialog->OKBtnClick();
        }
        EXPECT_EQ(detail("ORDERS-AUDIT", df::Action), c.expected);
        // Read back, each box shows its item again.
        auto again = trigger("ORDERS-AUDIT");
        EXPECT_EQ(again->FiringComboBox->currentText().toStdString(), c.firing);
        EXPECT_EQ(again->OnComboBox->currentText().toStdString(), c.on);
    }
}

TEST_F(SQLDetailDialogs, ANewTriggerShowsNoSettingsAndStoresAnEmptyAction)
{
    // No Action is stored for this trigger, and the dialog must not fill in defaults of its own. A
    // trigger made in the view dialog is different: it starts with a complete Action.
    orders({"QTY"}, {"AUDIT"});
    auto dialog = trigger("ORDERS-AUDIT");
    for (QComboBox *combo : {dialog->StatusComboBox, dialog->OnComboBox, dialog->FiringComboBox, dialog->ScopeComboBox,
                             dialog->PositionComboBox})
        EXPECT_TRUE(combo->currentText().isEmpty()) << combo->objectName().toStdString();
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Trigger Details: ORDERS-AUDIT");
    dialog->TriggerCodeMemo->setPlainText("BEGIN\nEND");
    dialog->OKBtnClick();
    EXPECT_EQ(detail("ORDERS-AUDIT", df::Action), "");
    // The memo separates lines with line feeds, the stored section with carriage returns.
    EXPECT_EQ(section("ORDERS-AUDIT", "TriggerCode"), "BEGIN\rEND");
}

TEST_F(SQLDetailDialogs, TriggerColumnsAreKeptOnTheTablesAttributes)
{
    // The table's column order differs from the order in which the columns are added below, so the
    // test can tell the two apart.
    orders({"ID", "CITY", "QTY"}, {"AUDIT", "CHECK"});
    {
        auto dialog = trigger("ORDERS-AUDIT");
        EXPECT_EQ(listed(dialog->AttributeEchoListBox), (std::vector<std::string>{"ID", "CITY", "QTY"}));
        addColumns(*dialog, {"QTY", "CITY", "QTY", "ID"}); // the second QTY is not added again
        EXPECT_EQ(listed(dialog->ColumnsInTriggerListBox), (std::vector<std::string>{"QTY", "CITY", "ID"}));
        // Removing the middle one moves the last up.
        dialog->ColumnsInTriggerListBox->setCurrentRow(1);
        dialog->RemoveBtnClick();
        EXPECT_EQ(listed(dialog->ColumnsInTriggerListBox), (std::vector<std::string>{"QTY", "ID"}));
        dialog->OKBtnClick();
    }
    {
        auto dialog = trigger("ORDERS-CHECK");
        EXPECT_TRUE(listed(dialog->ColumnsInTriggerListBox).empty());
        // QTY already belongs to AUDIT. Adding it here must extend the attribute's list of
        // triggers and not replace it.
        addColumns(*dialog, {"QTY"});
        dialog->OKBtnClick();
    }
    // Two triggers on one column: both names, in the order of their groups.
    EXPECT_EQ(detail("ORDERS'QTY", df::TrigName), "AUDIT,CHECK,");
    // Each name is followed by a comma, the last one included, so a single trigger is stored as
    // "AUDIT,".
    EXPECT_EQ(detail("ORDERS'ID", df::TrigName), "AUDIT,");
    // CITY was added and removed again before OK, so nothing was written to it.
    EXPECT_EQ(detail("ORDERS'CITY", df::TrigName), "");
    // Read back in the table's column order.
    EXPECT_EQ(listed(trigger("ORDERS-AUDIT")->ColumnsInTriggerListBox), (std::vector<std::string>{"ID", "QTY"}));

    // A new Physical Name takes the columns along.
    {
        auto dialog = trigger("ORDERS-AUDIT");
        dialog->TriggerNameEdit->setText("TRG_AUDIT");
        dialog->OKBtnClick();
    }
    // The new name takes the old one's place in the list: "AUDIT,CHECK," becomes
    // "TRG_AUDIT,CHECK,", and the other trigger's name is left alone.
    EXPECT_EQ(detail("ORDERS'QTY", df::TrigName), "TRG_AUDIT,CHECK,");
    EXPECT_EQ(detail("ORDERS'ID", df::TrigName), "TRG_AUDIT,");
    EXPECT_EQ(detail("ORDERS-AUDIT", df::Physical), "TRG_AUDIT");

    // Cancel leaves the attributes as they were.
    {
        // The dialog is destroyed at the end of the block without OK. Adding a column changes only
        // the dialog's list until then.
        auto dialog = trigger("ORDERS-CHECK");
        addColumns(*dialog, {"CITY"});
    }
    EXPECT_EQ(detail("ORDERS'CITY", df::TrigName), "");
}

TEST_F(SQLDetailDialogs, ATriggerWithoutPhysicalNameStoresNoColumns)
{
    orders({"ID", "QTY"}, {"AUDIT", "CHECK"});
    // QTY is given to the other trigger beforehand, to show that saving a trigger with no name
    // does not clear a neighbour's columns.
    setDetail("ORDERS'QTY", df::TrigName, "CHECK,");
    auto dialog = trigger("ORDERS-AUDIT");
    // Columns are recorded under the physical name. With that field empty there is no name to
    // write on the chosen column, so ID stays without a trigger.
    dialog->TriggerNameEdit->clear();
    addColumns(*dialog, {"ID"});
    dialog->OKBtnClick();
    EXPECT_EQ(detail("ORDERS'ID", df::TrigName), "");
    EXPECT_EQ(detail("ORDERS'QTY", df::TrigName), "CHECK,") << "another trigger's columns stay";
}

TEST_F(SQLDetailDialogs, AnEleventhColumnIsRefusedWithAMessage)
{
    std::vector<std::string> columns;
    for (int n = 1; n <= 11; ++n)
        columns.push_back("C" + std::to_string(n));
    orders(columns, {"AUDIT"});
    // The scripted boxes must exist before the action that shows a message; they record its text
    // for the checks below.
    ScriptedMessageBoxes boxes;
    auto dialog = trigger("ORDERS-AUDIT");
    // The first ten columns are accepted and the eleventh brings the one message.
    addColumns(*dialog, columns);
    // This has to stop the test, because last() is read next and there must be a message to read.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("at most 10 columns"), std::string::npos) << boxes.last().text;
    EXPECT_EQ(dialog->ColumnsInTriggerListBox->count(), 10);
    dialog->OKBtnClick();
    // C10 and C11 are the two sides of the limit: the tenth column is stored and the eleventh is
    // not.
    EXPECT_EQ(detail("ORDERS'C10", df::TrigName), "AUDIT,");
    EXPECT_EQ(detail("ORDERS'C11", df::TrigName), "");
}

TEST_F(SQLDetailDialogs, ATwentyFirstTriggerGroupIsRefusedAndNothingIsWrittenPastTheTable)
{
    std::vector<std::string> triggers;
    for (int n = 1; n <= 21; ++n)
        triggers.push_back("T" + std::to_string(n));
    // T21 is the last of the 21 triggers, so the 20 groups are used up by those before it.
    orders({"QTY", "CITY"}, triggers);
    // QTY belongs to the first and the last group that still fit. If saving T21 disturbed either
    // end, this value would change.
    setDetail("ORDERS'QTY", df::TrigName, "T1,T20,");
    ScriptedMessageBoxes boxes;
    auto dialog = trigger("ORDERS-T21");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("A maximum of 20 triggers"), std::string::npos) << boxes.last().text;
    // An id of 0 means that the trigger got no group, and every column action has to respect that.
    EXPECT_EQ(dialog->TriggerID(), 0);
    select(dialog->AttributeEchoListBox, "CITY");
    EXPECT_FALSE(dialog->AddBtn->isEnabled());
    // The handler is called although its button is disabled, because it must refuse by itself and
    // not count on the button.
    dialog->AddBtnClick();
    EXPECT_EQ(dialog->ColumnsInTriggerListBox->count(), 0);
    dialog->WhenEdit->setText("NEW.QTY > 0");
    dialog->OKBtnClick();
    EXPECT_EQ(detail("ORDERS-T21", df::When), "NEW.QTY > 0") << "the trigger's own values are still saved";
    EXPECT_EQ(detail("ORDERS'QTY", df::TrigName), "T1,T20,");
    EXPECT_EQ(detail("ORDERS'CITY", df::TrigName), "");
}

// SQL Procedure ----------------------------------------------------------------------------------------

TEST_F(SQLDetailDialogs, OnlyAModuleKeepsWhatTheProcedureDialogEdits)
{
    // The module is the case that can be stored. The operation carries a Notes section, so any
    // write to it would show in the comparison at the end.
    entry("GET_TOTAL", "MODULE");
    entry("ORDERS.RECALC", "OPERATION", {}, "#Notes\rkeep me\r##");
    {
        TSQLProcedureDlog dialog;
        dialog.Init(*doc, id("GET_TOTAL"));
        EXPECT_TRUE(dialog.Storable());
        EXPECT_TRUE(dialog.OKBtn->isEnabled());
        EXPECT_TRUE(dialog.NotStoredLabel->isHidden());
        EXPECT_TRUE(dialog.ProcedureCodeMemo->toPlainText().isEmpty());
        dialog.ProcedureDescriptionMemo->setPlainText("Sums the\norder lines");
        dialog.OKBtnClick(); // code left empty
    }
    // The returned text is empty either way, so only the flag shows that the section was created.
    bool found = false;
    EXPECT_EQ(section("GET_TOTAL", "RoutineCode", &found), "");
    EXPECT_TRUE(found) << "an empty routine code section is still created";
    // A detail is one line, so the line break typed in the memo becomes a blank: "Sums the\norder
    // lines" is stored as "Sums the order lines".
    EXPECT_EQ(detail("GET_TOTAL", df::Describe), "Sums the order lines");
    EXPECT_EQ(detail("GET_TOTAL", df::Language), "SQL");

    // The whole definition is kept for comparison, so that a change in any section is noticed and
    // not just one in the fields of this dialog.
    const std::string before = doc->EntryAt(id("ORDERS.RECALC"))->Definition;
    TSQLProcedureDlog dialog;
    dialog.Init(*doc, id("ORDERS.RECALC"));
    EXPECT_FALSE(dialog.Storable());
    EXPECT_FALSE(dialog.OKBtn->isEnabled()) << "OK would close as if it had saved";
    EXPECT_FALSE(dialog.NotStoredLabel->isHidden());
    EXPECT_NE(dialog.NotStoredLabel->text().indexOf("nothing entered here can be stored"), -1);
    dialog.Memo->setPlainText("changed");
    // The handler is called past the disabled button; it must leave the entry unchanged on its
    // own.
    dialog.OKBtnClick();
    EXPECT_EQ(doc->EntryAt(id("ORDERS.RECALC"))->Definition, before);
}

// View Attributes ------------------------------------------------------------------------------------------

class ViewDialog : public SQLDetailDialogs {
protected:
    void SetUp() override
    {
        // The base class creates the document, which entry() needs, so its SetUp must run first.
        SQLDetailDialogs::SetUp();
        entry("CUSTOMERS", "ENTITY", "CUSTOMERS'ID+\rCUSTOMERS'CITY");
        entry("CUSTOMERS'ID", "ATTRIBUTE");
        entry("CUSTOMERS'CITY", "ATTRIBUTE");
        // Only CITY has a data type. ID stays without one, so a test can check both a copied type
        // and an empty one.
        setDetail("CUSTOMERS'CITY", df::DataType, "VARCHAR(40)");
    }
    std::unique_ptr<TViewAttrDlg> open(const std::string &view)
    {
        auto dialog = std::make_unique<TViewAttrDlg>();
        dialog->Init(*doc, id(view));
        // The base table is chosen after Init(). From then on the list of base columns must show
        // this table, since addBase() selects its columns by name.
        dialog->BaseTableComboBox->setCurrentText("CUSTOMERS");
        return dialog;
    }
    void addBase(TViewAttrDlg &dialog, const std::string &column)
    {
        select(dialog.BaseTableAttributesListBox, column);
        dialog.AddAttributeBtnClick();
    }
    // An empty text leaves the naming to the dialog.
    void newTrigger(TViewAttrDlg &dialog, const std::string &typed)
    {
        dialog.TriggerEdit->setText(q(typed));
        dialog.NewTriggerBtnClick();
    }
    std::string composition(const std::string &name) { return doc->EntryAt(id(name))->Composition; }
    std::string definition(const std::string &name) { return doc->EntryAt(id(name))->Definition; }
};

TEST_F(ViewDialog, BaseColumnsAreNumberedAndMadeEntriesThatCancelKeeps)
{
    entry("V", "VIEW");
    {
        auto dialog = open("V");
        // The same base column is added three times. The first keeps its name and the later ones
        // are numbered from 1, giving CITY, CITY1 and CITY2.
        for (int i = 0; i < 3; ++i)
            addBase(*dialog, "CITY");
        addBase(*dialog, "ID");
        EXPECT_EQ(dialog->ViewColumns(), (std::vector<std::string>{"CITY", "CITY1", "CITY2", "ID"}));
        // Each column became an entry as soon as it was added, so Cancel has nothing left to hold
        // back, and the composition below lists all four.
        dialog->reject(); // Cancel
    }
    EXPECT_EQ(composition("V"), "V'CITY+\rV'CITY1+\rV'CITY2+\rV'ID");
    EXPECT_EQ(detail("V'CITY1", df::DataType), "VARCHAR(40)");
    // The alias names the base column in full, so the numbered copy still leads back to
    // CUSTOMERS'CITY.
    EXPECT_EQ(detail("V'CITY1", df::Alias), "CUSTOMERS'CITY");
    // The physical name is made from the column's short name, without the view's name in front.
    EXPECT_EQ(detail("V'CITY1", df::Physical), GetPhysicalName(*doc, "CITY1"));
    EXPECT_EQ(detail("V'ID", df::DataType), "");
    // Type is a set of bits, so the test looks for the one bit and does not compare the whole
    // value. The cast to unsigned matches the mask's type.
    EXPECT_NE(static_cast<std::uint32_t>(doc->EntryAt(id("V'CITY2"))->Type) & EntryKindBit("ATTRIBUTE"), 0u);
    // Opened again, the columns are listed and show their base column.
    auto dialog = open("V");
    // Setting the current row does not count as a click, so the click handler is called separately
    // to load the fields.
    dialog->AttributeListBox->setCurrentRow(1);
    dialog->AttributeListBoxClick();
    EXPECT_EQ(dialog->AttributeEdit->text().toStdString(), "CITY1");
    EXPECT_EQ(dialog->BaseTableAttributeEdit->text().toStdString(), "CUSTOMERS'CITY");
}

TEST_F(ViewDialog, NewTriggersAreNamedAndTheTwentyFirstIsRefused)
{
    entry("V", "VIEW");
    ScriptedMessageBoxes boxes;
    auto dialog = open("V");
    newTrigger(*dialog, "");
    newTrigger(*dialog, "");
    newTrigger(*dialog, "AUDIT");
    newTrigger(*dialog, "AUDIT"); // a typed name that is taken takes the next free "Trigger" number
    EXPECT_EQ(dialog->ViewTriggers(), (std::vector<std::string>{"Trigger", "Trigger1", "AUDIT", "Trigger2"}));
    EXPECT_EQ(definition("V"), "V-Trigger\rV-Trigger1\rV-AUDIT\rV-Trigger2\r");
    // A trigger made here starts with a complete Action, and with an empty TriggerCode section as
    // well.
    EXPECT_EQ(detail("V-AUDIT", df::Action), "FIRING BEFORE;ON UPDATE;SCOPE TABLE");
    EXPECT_EQ(detail("V-AUDIT", df::Physical), "AUDIT");
    EXPECT_NE(static_cast<std::uint32_t>(doc->EntryAt(id("V-AUDIT"))->Type) & EntryKindBit("EVENT"), 0u);
    bool found = false;
    section("V-AUDIT", "TriggerCode", &found);
    EXPECT_TRUE(found);
    // Four triggers exist already, and T5 to T20 add 16, which makes exactly 20. No message may
    // appear up to this point.
    for (int n = 5; n <= 20; ++n)
        newTrigger(*dialog, "T" + std::to_string(n));
    EXPECT_EQ(boxes.count(), 0u);
    newTrigger(*dialog, "T21");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("A maximum of 20 triggers"), std::string::npos);
    EXPECT_EQ(dialog->ViewTriggers().size(), 20u);
    // The refusal must come before the entry is made, or an entry would remain that the view does
    // not list.
    EXPECT_EQ(id("V-T21"), 0);
}

TEST_F(ViewDialog, ARenameOntoATakenNameIsRefusedAndTheOldNameKept)
{
    entry("V", "VIEW", "V'CITY+\rV'ID", "V-AUDIT\rV-CHECK\r");
    // The view's name is a single letter, so the character at index 1 is the separator: an
    // apostrophe marks a column, a hyphen a trigger.
    for (const char *name : {"V'CITY", "V'ID", "V-AUDIT", "V-CHECK"})
        entry(name, name[1] == '\'' ? "ATTRIBUTE" : "EVENT");
    ScriptedMessageBoxes boxes;
    auto dialog = open("V");
    // A column renamed onto the other column's name.
    dialog->AttributeListBox->setCurrentRow(0);
    dialog->AttributeListBoxClick();
    // Typing alone renames nothing. The new name is applied when another row is clicked, which is
    // why row 1 is selected next.
    dialog->AttributeEdit->setText("ID");
    dialog->AttributeListBox->setCurrentRow(1);
    dialog->AttributeListBoxClick();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("DUPLICATE ENTRY NAME"), std::string::npos) << boxes.last().text;
    EXPECT_NE(boxes.last().text.find("V'ID"), std::string::npos);
    // A refused rename must leave the list, the view's composition and the entry all with the old
    // name; these checks cover each of them.
    EXPECT_EQ(dialog->ViewColumns(), (std::vector<std::string>{"CITY", "ID"}));
    EXPECT_EQ(composition("V"), "V'CITY+\rV'ID");
    EXPECT_NE(id("V'CITY"), 0);

    // A trigger renamed onto another trigger's name, then a rename that goes through.
    dialog->TriggerListBox->setCurrentRow(0);
    dialog->TriggerListBoxClick();
    dialog->TriggerEdit->setText("CHECK");
    dialog->TriggerListBox->setCurrentRow(1);
    dialog->TriggerListBoxClick();
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(dialog->ViewTriggers(), (std::vector<std::string>{"AUDIT", "CHECK"}));
    EXPECT_EQ(definition("V"), "V-AUDIT\rV-CHECK\r");
    // The trigger shown is now CHECK, in row 1, so this renames CHECK. The move to row 0 applies
    // it to the list, the definition and the entry together.
    dialog->TriggerEdit->setText("VERIFY");
    dialog->TriggerListBox->setCurrentRow(0);
    dialog->TriggerListBoxClick();
    EXPECT_EQ(dialog->ViewTriggers(), (std::vector<std::string>{"AUDIT", "VERIFY"}));
    EXPECT_EQ(definition("V"), "V-AUDIT\rV-VERIFY\r");
    EXPECT_NE(id("V-VERIFY"), 0);
    EXPECT_EQ(id("V-CHECK"), 0);
    // A trigger name typed and followed by OK is not applied.
    dialog->TriggerEdit->setText("LATE");
    dialog->OKBtnClick();
    EXPECT_EQ(id("V-LATE"), 0);
}

TEST_F(ViewDialog, DeletingAColumnOrTriggerAsksWhenTheDictionaryConfirms)
{
    // The trigger line stands in front of a details section. Deleting the trigger must remove the
    // line and leave the section as it is.
    entry("V", "VIEW", "V'CITY+\rV'ID", "V-AUDIT\r#SQLDetails\rPhysical: VW\r##");
    for (const char *name : {"V'CITY", "V'ID", "V-AUDIT"})
        entry(name, name[1] == '\'' ? "ATTRIBUTE" : "EVENT");
    doc->fState.ConfirmDeletes = true;
    // The answers are used in order: No for the column, Yes for the Delete key, and Yes for the
    // trigger.
    ScriptedMessageBoxes boxes({BoxAnswer::No, BoxAnswer::Yes, BoxAnswer::Yes});
    auto dialog = open("V");
    dialog->AttributeListBox->setCurrentRow(0);
    dialog->AttributeListBoxClick();
    dialog->DeleteAttributeBtnClick(); // answered No
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("OK to delete"), std::string::npos) << boxes.last().text;
    EXPECT_NE(id("V'CITY"), 0);
    EXPECT_EQ(dialog->ViewColumns(), (std::vector<std::string>{"CITY", "ID"}));

    // The Delete key in the name field deletes the shown column, not a character of its name.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // With the cursor at the start, an ordinary Delete would remove the C of CITY. The field has
    // to catch the key before that happens.
    dialog->AttributeEdit->setCursorPosition(0);
    QCoreApplication::sendEvent(dialog->AttributeEdit, &press);
    EXPECT_EQ(boxes.count(), 2u);
    EXPECT_EQ(id("V'CITY"), 0);
    EXPECT_EQ(dialog->ViewColumns(), (std::vector<std::string>{"ID"}));
    EXPECT_TRUE(dialog->AttributeEdit->text().isEmpty());
    // The separator goes with the column: "V'CITY+\rV'ID" becomes "V'ID".
    EXPECT_EQ(composition("V"), "V'ID");

    dialog->TriggerListBox->setCurrentRow(0);
    dialog->TriggerListBoxClick();
    dialog->DeleteTriggerBtnClick();
    EXPECT_EQ(boxes.count(), 3u);
    EXPECT_EQ(id("V-AUDIT"), 0);
    EXPECT_EQ(definition("V"), "#SQLDetails\rPhysical: VW\r##");
}

TEST_F(ViewDialog, ADefinitionWithoutDetailSectionsIsRebuiltWithoutStaleLines)
{
    // The last line has no carriage return. The rebuilt text adds it, so deleting the first
    // trigger leaves "V-OLD2\r", and a new trigger is appended as a line of its own.
    entry("V", "VIEW", {}, "V-OLD1\rV-OLD2");
    entry("V-OLD1", "EVENT");
    entry("V-OLD2", "EVENT");
    auto dialog = open("V");
    dialog->TriggerListBox->setCurrentRow(0);
    dialog->TriggerListBoxClick();
    dialog->DeleteTriggerBtnClick();
    EXPECT_EQ(definition("V"), "V-OLD2\r");
    newTrigger(*dialog, "NEW");
    EXPECT_EQ(definition("V"), "V-OLD2\rV-NEW\r");
}

TEST_F(ViewDialog, LongTextsOfANewColumnKeepTheirSectionEnd)
{
    // The lengths are chosen to exceed short buffers. The base column's full name has 150 + 1 + 45
    // = 196 characters and the type 14 + 230 = 244, and both go into the new column's details.
    const std::string table(150, 'T');
    const std::string column(45, 'C');
    entry(table, "ENTITY", table + "'" + column);
    entry(table + "'" + column, "ATTRIBUTE");
    const std::string type = "NUMERIC(10,2) " + std::string(230, 'X');
    setDetail(table + "'" + column, df::DataType, type);
    entry("V", "VIEW");
    auto dialog = open("V");
    // open() has chosen CUSTOMERS, so the long table is selected here before its column is added.
    dialog->BaseTableComboBox->setCurrentText(q(table));
    addBase(*dialog, column);
    const std::string text = definition("V'" + column);
    // This guards the next line, where size() - 2 would wrap around on a shorter text.
    ASSERT_GE(text.size(), 2u);
    // The ## ends the details section. If a long value cut it off, the section would have no end
    // and could not be read back properly.
    EXPECT_EQ(text.substr(text.size() - 2), "##");
    EXPECT_EQ(detail("V'" + column, df::Alias), table + "'" + column);
    EXPECT_EQ(detail("V'" + column, df::DataType), type);
}

TEST_F(ViewDialog, OKStoresTheViewsNameDescriptionCodeAndAnEmptyNotesSection)
{
    entry("Sales View", "VIEW");
    auto dialog = open("Sales View");
    // A view without a stored physical name opens with the one derived from its entry name.
    EXPECT_EQ(dialog->ViewNameEdit->text().toStdString(), GetPhysicalName(*doc, "Sales View"));
    dialog->ViewNameEdit->setText("SALES_V");
    dialog->DescriptionEdit->setPlainText("Sales by city");
    dialog->CodeMemo->setPlainText("CREATE VIEW $NAME$ AS\nSELECT 1");
    dialog->Memo->clear();
    dialog->OKBtnClick();
    EXPECT_EQ(detail("Sales View", df::Physical), "SALES_V");
    EXPECT_EQ(detail("Sales View", df::Describe), "Sales by city");
    // $NAME$ is stored as typed and not replaced, and the line feed becomes a carriage return.
    EXPECT_EQ(section("Sales View", "ViewCode"), "CREATE VIEW $NAME$ AS\rSELECT 1");
    bool found = false;
    // The memo was cleared, so the text says nothing; the flag shows that the section exists.
    section("Sales View", "Notes", &found);
    EXPECT_TRUE(found);
}

// Relation Details ------------------------------------------------------------------------------------------

TEST_F(SQLDetailDialogs, CandidateKeysAreThePrimaryAndAlternateKeyColumns)
{
    // The asterisk marks the primary key columns, with or without the @ after it. CUSTOMER has no
    // mark and must not be offered, while CODE qualifies only through the alternate key set below.
    entry("ORDERS", "ENTITY", "*ORDERS'ORDER_ID+\r*@ORDERS'LINE_NO+\rORDERS'CUSTOMER+\rORDERS'CODE");
    for (const char *c : {"ORDERS'ORDER_ID", "ORDERS'LINE_NO", "ORDERS'CUSTOMER", "ORDERS'CODE"})
        entry(c, "ATTRIBUTE");
    setDetail("ORDERS'CODE", df::AltKey, "AK1,");
    // No column of LINES is marked as a key, which the second half of the test uses. Its columns
    // have no entries of their own, yet they are still offered as referential attributes.
    entry("LINES", "ENTITY", "LINES'ORDER_REF+\rLINES'QTY");
    entry("R1", "RELATION");
    // A stored value holds the entity and its keys together; the dialog splits "ORDERS(ORDER_ID)"
    // into ORDERS and ORDER_ID.
    setDetail("R1", df::Parent, "ORDERS(ORDER_ID)");
    setDetail("R1", df::Child, "LINES(ORDER_REF)");
    TRelationDetails dialog;
    dialog.Init(*doc, id("R1"));
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Relation Details: R1");
    EXPECT_TRUE(dialog.UpBtn->isHidden());
    EXPECT_EQ(dialog.ReferencedEntityEdit->text().toStdString(), "ORDERS");
    EXPECT_EQ(dialog.CandidateKeysComboBox->currentText().toStdString(), "ORDER_ID");
    EXPECT_EQ(offered(dialog.CandidateKeysComboBox), (std::vector<std::string>{"ORDER_ID", "LINE_NO", "CODE"}));
    EXPECT_EQ(offered(dialog.ReferentialAttributesComboBox), (std::vector<std::string>{"ORDER_REF", "QTY"}));
    // Another entity typed refills the offers at once and keeps the typed keys.
    dialog.ReferencedEntityEdit->setText("LINES");
    dialog.ReferencedEntityEditChange();
    // LINES exists but has no key column, so the offers become empty. NOBODY below has no entry at
    // all and must end the same way.
    EXPECT_TRUE(offered(dialog.CandidateKeysComboBox).empty());
    EXPECT_EQ(dialog.CandidateKeysComboBox->currentText().toStdString(), "ORDER_ID");
    dialog.ReferencedEntityEdit->setText("NOBODY");
    dialog.ReferencedEntityEditChange();
    EXPECT_TRUE(offered(dialog.CandidateKeysComboBox).empty());
}

TEST_F(SQLDetailDialogs, RelationKeysAreStoredWithoutBlanksAndEmptyFieldsAsParentheses)
{
    struct Case {
        const char *entity, *keys, *child, *refs;
        const char *parent, *childValue;
    };
    // Commas separate the keys and stay, while blanks, tabs, semicolons and parentheses are
    // dropped. "ORDER_ID;) DROP" therefore ends as ORDER_IDDROP within a single pair of
    // parentheses. Empty fields still give "()".
    const Case cases[] = {
        {"ORDERS", "ORDER_ID, LINE_NO", "LINES", " ORDER_REF , LINE ", "ORDERS(ORDER_ID,LINE_NO)",
         "LINES(ORDER_REF,LINE)"},
        {"", "", "", "", "()", "()"},
        {"ORDERS", "ORDER_ID;) DROP", "LINES", "A\tB", "ORDERS(ORDER_IDDROP)", "LINES(AB)"},
    };
    entry("R1", "RELATION");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.parent);
        TRelationDetails dialog;
        // All rows use the same relation, so the dialog opens with the previous row's values. Each
        // row sets every field, also to empty, so none of them carries over.
        dialog.Init(*doc, id("R1"));
        dialog.ReferencedEntityEdit->setText(c.entity);
        dialog.CandidateKeysComboBox->setEditText(c.keys);
        dialog.DependentEntityEdit->setText(c.child);
        dialog.ReferentialAttributesComboBox->setEditText(c.refs);
        dialog.CodeMemo->setPlainText("ON DELETE CASCADE");
        dialog.OKBtnClick();
        EXPECT_EQ(detail("R1", df::Parent), c.parent);
        EXPECT_EQ(detail("R1", df::Child), c.childValue);
        EXPECT_EQ(section("R1", "ActionCode"), "ON DELETE CASCADE");
    }
    // A stored Parent without parentheses opens with both fields empty.
    setDetail("R1", df::Parent, "ORDERS");
    TRelationDetails dialog;
    dialog.Init(*doc, id("R1"));
    EXPECT_TRUE(dialog.ReferencedEntityEdit->text().isEmpty());
    EXPECT_TRUE(dialog.CandidateKeysComboBox->currentText().isEmpty());
}

// Reaching the dialogs ------------------------------------------------------------------------------------------

TEST_F(SQLDetailDialogs, TheDispatcherHasTheFourSQLDetailDialogs)
{
    // A stored routine's Details is offered in the dictionary window, so SQL Procedure is reachable.
    doc->CurrentEntryID = entry("GET_TOTAL", "MODULE");
    // The question is asked about the current entry, so the module was made current first.
    EXPECT_TRUE(CanShowEntryDetails(*doc, 886));
    // The registration happens in SetUp through RegisterEntryDialogsParts(). A dialog missing
    // there would be reported here by its title.
    for (const DetailDialog d :
         {DetailDialog::Trigger, DetailDialog::SQLProcedure, DetailDialog::ViewAttributes, DetailDialog::Relation})
        EXPECT_TRUE(DetailDialogRegistered(d)) << DetailDialogTitle(d);
}

} // namespace sql_detail_dialogs_test
