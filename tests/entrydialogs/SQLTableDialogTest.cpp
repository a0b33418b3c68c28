// The SQL table dialog of an enhanced data model: columns and triggers reach the dictionary when
// their field is committed, the key pages store their groups in the columns, OK writes the table.

#include "app/core/AppGlobals.h"
#include "app/options/AppOptions.h"
#include "runtime/services/ServiceSlot.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dicttools/members/MemberListViews.h"
#include "entrydialogs/sql/TEnhancedEntityDlog.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>

#include <memory>

namespace sql_table_dialog_test {

// Type bits that the tests give to the entries they add. A column made by the dialog is expected
// to carry the 0x800000 bit too, and the test for it masks that bit instead of comparing the whole
// value.
constexpr std::int32_t kEntity = 0x1000;
constexpr std::int32_t kAttribute = 0x800000;

// Each test gets a fresh document and opens dialogs on it by entry name. The helpers fill the
// dialog's own widgets and then call its handlers directly, so a test runs the code behind a
// button without needing a visible window. Results are read back from the document through entry,
// detail and section, and message boxes through a ScriptedMessageBoxes that the test puts on its
// stack.
class SQLTableDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The options are created before the document, and the old language is saved before it is
        // overwritten, so that TearDown can put it back for tests that follow in the same process.
        CreateAppOptions();
        LastError = 0;
        savedLanguage = CurrentLanguage;
        CurrentLanguage = 8;
        doc = std::make_unique<TDataDoc>("MDIC");
        doc->SetNewDocumentDefaults();
        doc->fDefaults.Language = 8;
        // The values from here on are fixed because the expected texts depend on them:
        // capitalizing turns the column Amount into "Physical: AMOUNT", and the trigger template's
        // two lines reappear inside the TriggerCode section of a new trigger.
        doc->fDefaults.EnhancedDataModel = true;
        doc->fDefaults.PreferAttributeEntries = true;
        doc->fDefaults.SQLNamesCapitalize = true;
        doc->fDefaults.SQLNamesUnderscoreBetweenWords = false;
        doc->fDefaults.SQLNamesRemoveVowels = false;
        doc->fDefaults.SQLNamesTruncate = 30;
        doc->fDefaults.SQLTriggerTemplate = "BEGIN\rEND";
        // Deletes run without a question unless a test turns this on, as the Delete key test for
        // columns does.
        doc->fState.ConfirmDeletes = false;
        doc->fState.PasteTemplate = false;
    }
    void TearDown() override
    {
        // The dialog goes first because it was given a plain pointer to the document in open.
        dialog.reset();
        doc.reset();
        CurrentLanguage = savedLanguage;
        // These hooks are static and would outlive the test. One of them captures a local variable
        // by reference, so it must not remain set once that test has returned.
        TEnhancedEntityDlog::RunConstraintList = nullptr;
        TEnhancedEntityDlog::RunSQLDefinition = nullptr;
        ResetDictionaryCommandHooks();
        LastError = 0;
    }
    TDDEntry *add(const std::string &name, std::int32_t type, const std::string &composition = {},
                  const std::string &definition = {})
    {
        TDDEntry *e = doc->AddEntry(name);
        e->Type = type;
        e->Composition = composition;
        e->Definition = definition;
        return e;
    }
    // ORDERS with the column entries ID, CODE and QTY.
    void orders()
    {
        // Rows in a composition are joined with " +\r", and the leading * marks ID as the primary
        // key, so the dialog lists the columns as "*ID", "CODE" and "QTY".
        add("ORDERS", kEntity, "*ORDERS'ID +\rORDERS'CODE +\rORDERS'QTY");
        for (const char *c : {"ID", "CODE", "QTY"})
            add(std::string("ORDERS'") + c, kAttribute, {}, "#SQLDetails\rDataType: INTEGER\r##");
    }
    // Opening again destroys the dialog that was open, so a reference returned by an earlier call
    // must not be used afterwards. The entry has to exist already, with its composition and
    // definition complete, as the dialog is initialized from its ID here.
    TEnhancedEntityDlog &open(const std::string &name)
    {
        dialog = std::make_unique<TEnhancedEntityDlog>();
        dialog->Init(doc.get(), doc->FindEntryID(name));
        return *dialog;
    }
    // FindEntryID gives 0 for an unknown name, and the tests rely on this lookup then giving a
    // null pointer, as for ORDERS'Amount when no entry is made for a column.
    const TDDEntry *entry(const std::string &name) const { return doc->EntryAt(doc->FindEntryID(name)); }
    TDDEntry *changeable(const std::string &name) { return doc->EntryAt(doc->FindEntryID(name)); }
    std::string detail(const std::string &name, int number) const
    {
        return GetEntryDetailValue(*doc, doc->FindEntryID(name), number);
    }
    std::string section(const std::string &name, const std::string &section) const
    {
        // The marker "(none)" keeps a section that is absent apart from one that is present but
        // empty, which a plain empty string could not do.
        bool found = false;
        const std::string text = GetEntrySection(*doc, doc->FindEntryID(name), section, found);
        return found ? text : "(none)";
    }
    static bool asked(const ScriptedMessageBoxes &boxes, MessageNumber number)
    {
        // Only the start of the box text has to match, so a box may go on after the standard
        // message. For words from the middle of a text use told, which searches the whole of it.
        const std::string text = MessageTextForBox(number);
        for (const BoxRequest &r : boxes.requests())
            if (r.text.rfind(text, 0) == 0)
                return true;
        return false;
    }
    static bool told(const ScriptedMessageBoxes &boxes, const std::string &words)
    {
        for (const BoxRequest &r : boxes.requests())
            if (r.text.find(words) != std::string::npos)
                return true;
        return false;
    }
    void addColumn(const std::string &text)
    {
        dialog->AttributeEdit->setText(QString::fromLatin1(text.c_str()));
        dialog->NewAttributeBtnClick();
    }
    void addTrigger(const std::string &text)
    {
        dialog->TriggerEdit->setText(QString::fromLatin1(text.c_str()));
        dialog->NewTriggerBtnClick();
    }
    // Rows count from 1, as SelectAttribute expects, and 0 means not found. Leading * and @ marks
    // are skipped before comparing, so "Ref" finds the row "@Ref". The comparison is case
    // sensitive, unlike the dialog's own check for duplicates.
    std::int32_t rowOf(const std::string &name) const
    {
        const std::vector<std::string> rows = dialog->AttributeRows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].substr(rows[i].find_first_not_of("*@")) == name)
                return static_cast<std::int32_t>(i + 1);
        return 0;
    }
    void showPage(const char *objectName)
    {
        // Tests change pages through the real tab control because leaving a key page is what
        // stores its groups in the columns.
        dialog->PageControl->setCurrentWidget(dialog->findChild<QWidget *>(objectName));
    }
    // Key page helpers.
    // New with no group selected (with one selected, New renames it).
    void newGroup(bool alt, const std::string &name = {})
    {
        dialog->Keys(alt).GroupList->setCurrentRow(-1);
        dialog->Keys(alt).Edit->setText(QString::fromLatin1(name.c_str()));
        dialog->NewKeyBtnClick(alt);
    }
    void selectGroup(bool alt, const std::string &name)
    {
        QListWidget *list = dialog->Keys(alt).GroupList;
        const auto items = list->findItems(QString::fromLatin1(name.c_str()), Qt::MatchExactly);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on with whatever was selected before.
        ASSERT_EQ(items.size(), 1) << name;
        list->setCurrentItem(items.front());
        // Setting the current item from code is not a click in Qt, so the click handler is called
        // here to make the dialog take up the selection.
        dialog->KeyListBoxClick(alt);
    }
    // A group must be selected first, since the column goes into the group that is current in the
    // same page's list.
    void addToGroup(bool alt, const std::string &column)
    {
        QListWidget *columns = dialog->Keys(alt).ColumnList;
        const auto items = columns->findItems(QString::fromLatin1(column.c_str()), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << column;
        columns->setCurrentItem(items.front());
        dialog->AddToKeyBtnClick(alt);
    }
    std::vector<std::string> groups(bool alt) const
    {
        std::vector<std::string> names;
        QListWidget *list = dialog->Keys(alt).GroupList;
        for (int i = 0; i < list->count(); ++i)
            names.push_back(list->item(i)->text().toStdString());
        return names;
    }
    void key(QWidget *target, int k)
    {
        // The event is delivered straight to the widget and handled before sendEvent returns, so
        // the field needs neither focus nor a shown window.
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }

    // The document is declared before the dialog, so the dialog is also destroyed first if the
    // members are torn down without TearDown.
    std::unique_ptr<TDataDoc> doc;
    std::unique_ptr<TEnhancedEntityDlog> dialog;
    std::int16_t savedLanguage = 1;
};

TEST(SQLTableQualifiers, EachDialectOffersItsOwnQualifiers)
{
    const struct {
        std::int16_t dialect;
        std::vector<std::string> items;
    } cases[] = {
        {0, {"GLOBAL TEMPORARY", "LOCAL TEMPORARY"}},
        {1, {"GLOBAL TEMPORARY"}},
        {2, {"EXTERNAL FILE 'filespec'"}},
        {3, {"SUMMARY"}},
        {4, {"GLOBAL TEMPORARY", "EXISTING"}},
        {5, {"GLOBAL TEMPORARY"}},
        {6, {"EXTERNAL", "RAW", "STATIC", "OPERATIONAL", "STANDARD", "TEMP", "SCRATCH"}},
        {7, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TableQualifierItems(c.dialect), c.items) << c.dialect;
}

TEST_F(SQLTableDialogTest, NewColumnsGetTheirEntryOnlyWhenAttributeEntriesArePreferred)
{
    // This is the text template for the case with PasteTemplate on. It is expected ahead of the
    // SQLDetails section, while the other case with an entry starts directly with that section.
    doc->SetTextTemplate(1, "Column", "Purpose:");
    const struct {
        bool prefer;
        bool pasteTemplate;
        const char *definition; // null: no entry
    } cases[] = {
        {true, false, "#SQLDetails\rDataType: INTEGER\rPhysical: AMOUNT\r##"},
        {true, true, "Purpose:\r#SQLDetails\rDataType: INTEGER\rPhysical: AMOUNT\r##"},
        {false, false, nullptr},
    };
    for (const auto &c : cases) {
        doc->fDefaults.PreferAttributeEntries = c.prefer;
        doc->fState.PasteTemplate = c.pasteTemplate;
        add("ORDERS", kEntity);
        // The three cases share one document, so the defaults are changed before the dialog opens
        // and the entries are removed again at the end of each round.
        open("ORDERS");
        addColumn("Amount");
        // The composition gets the column in both settings; PreferAttributeEntries decides only
        // whether ORDERS'Amount also becomes an entry of its own.
        EXPECT_EQ(entry("ORDERS")->Composition, "ORDERS'Amount");
        EXPECT_EQ(dialog->AttributeRows(), std::vector<std::string>{"Amount"});
        const TDDEntry *column = entry("ORDERS'Amount");
        if (!c.definition) {
            EXPECT_EQ(column, nullptr);
        } else {
            ASSERT_NE(column, nullptr);
            EXPECT_EQ(column->Definition, c.definition);
            EXPECT_NE(static_cast<std::uint32_t>(column->Type) & 0x800000u, 0u);
        }
        // The dialog is closed and the selection chain cleared before the entries they may refer
        // to are removed. In the last case ORDERS'Amount has no entry, so the ID 0 skips it.
        dialog.reset();
        doc->ClearSelectionChain();
        for (const char *name : {"ORDERS'Amount", "ORDERS"})
            if (const std::int32_t id = doc->FindEntryID(name))
                doc->RemoveEntry(doc->EntryAt(id)->Name);
    }
}

TEST_F(SQLTableDialogTest, MarksTypedBeforeTheNameAndThePrimaryKeyToggle)
{
    add("ORDERS", kEntity);
    TEnhancedEntityDlog &d = open("ORDERS");
    // Marks typed before the name end up before the table prefix: "*@Id" is stored as
    // "*@ORDERS'Id", not as "ORDERS'*@Id".
    addColumn("*@Id");
    addColumn("@Ref");
    EXPECT_EQ(entry("ORDERS")->Composition, "*@ORDERS'Id +\r@ORDERS'Ref");
    d.SelectAttribute(rowOf("Ref"));
    EXPECT_EQ(d.AttributeEdit->text(), "@Ref");
    EXPECT_TRUE(d.PKBtn->isEnabled());
    d.PKBtnClick();
    EXPECT_EQ(entry("ORDERS")->Composition, "*@ORDERS'Id +\r*@ORDERS'Ref");
    d.PKBtnClick(); // again: the primary key mark goes, the foreign key mark stays
    EXPECT_EQ(entry("ORDERS")->Composition, "*@ORDERS'Id +\r@ORDERS'Ref");
    // The foreign key button works on the same selected row and toggles its mark too:
    // "@ORDERS'Ref" becomes "ORDERS'Ref", and the first column keeps both of its marks.
    d.FKBtnClick();
    EXPECT_EQ(entry("ORDERS")->Composition, "*@ORDERS'Id +\rORDERS'Ref");
    EXPECT_EQ(d.AttributeRows(), (std::vector<std::string>{"*@Id", "Ref"}));
}

TEST_F(SQLTableDialogTest, DuplicateColumnsAreRefusedAndInheritedNamesOnlyWarn)
{
    // BASE and ORDERS inherit from each other: the walk stops instead of looping.
    add("BASE", kEntity, "^ORDERS +\rBASE'Code");
    // The walk from ORDERS goes to BASE, which names ORDERS again. The inherited list therefore
    // holds BASE'Code once and leaves out ORDERS'Id, which is the table's own column.
    add("ORDERS", kEntity, "^BASE +\rORDERS'Id");
    TEnhancedEntityDlog &d = open("ORDERS");
    EXPECT_EQ(d.InheritedAttributes(), std::vector<std::string>{"BASE'Code"});
    {
        ScriptedMessageBoxes boxes;
        // Names are compared without regard to case, so "id" collides with the stored Id and the
        // composition stays as it was.
        addColumn("id");
        EXPECT_TRUE(asked(boxes, 2107));
        EXPECT_EQ(entry("ORDERS")->Composition, "^BASE +\rORDERS'Id");
    }
    {
        ScriptedMessageBoxes boxes;
        // Code exists only in BASE. Message 2126 is just a warning, so the column is still added,
        // as ORDERS'Code.
        addColumn("Code");
        EXPECT_TRUE(asked(boxes, 2126));
        EXPECT_FALSE(asked(boxes, 2107));
        EXPECT_EQ(entry("ORDERS")->Composition, "^BASE +\rORDERS'Id +\rORDERS'Code");
    }
    // Renaming a column to another column's name is refused the same way, the field put back.
    {
        ScriptedMessageBoxes boxes;
        d.SelectAttribute(rowOf("Code"));
        // With a row selected, New renames that column instead of adding one. "ID" matches Id
        // apart from case, so Code must keep its entry.
        d.AttributeEdit->setText("ID");
        d.NewAttributeBtnClick();
        EXPECT_TRUE(asked(boxes, 2107));
        EXPECT_NE(doc->FindEntryID("ORDERS'Code"), 0);
    }
}

// A column selected in the list (its name in the field, unchanged) is no duplicate of itself:
// leaving for the key pages or OK, as the user does it with the window shown and the focus moving,
// warns of nothing and changes nothing.
// A column typed as two words loses the blank (names hold none), and the user is told, not left
// to find ORDERDATE in the script.
TEST_F(SQLTableDialogTest, AColumnTypedWithABlankIsNamedWithoutItAndTheUserIsTold)
{
    orders();
    TEnhancedEntityDlog &d = open("ORDERS");
    ScriptedMessageBoxes boxes;
    // The @ belongs to the mark and not to the name, so the message quotes "ORDER DATE" without it
    // while the row shows "@ORDERDATE". The blank at the end is trimmed and must not count as a
    // change worth telling.
    addColumn("@ORDER DATE ");
    addColumn("NOTE ");
    EXPECT_TRUE(told(boxes, "the column \"ORDER DATE\" is named ORDERDATE"));
    EXPECT_EQ(boxes.count(), 1u) << "a trailing blank is no word of the name";
    EXPECT_EQ(d.AttributeRows(), (std::vector<std::string>{"*ID", "CODE", "QTY", "@ORDERDATE", "NOTE"}));
}

TEST_F(SQLTableDialogTest, ASelectedColumnLeftUnchangedIsNoDuplicateOfItself)
{
    orders();
    // Four ways of leaving the column field are tried, each with a new dialog on the same
    // document. This also shows that the previous round changed nothing, because the rows are
    // compared with the same list each time.
    for (const char *leave : {"AltKeyPage", "IndexPage", "OK", "NameEdit"}) {
        SCOPED_TRACE(leave);
        TEnhancedEntityDlog &d = open("ORDERS");
        // Qt moves the keyboard focus only within an active window, so the window is shown and
        // activated and its events are processed before the focus steps below can take effect.
        d.show();
        d.activateWindow();
        QApplication::processEvents();
        ScriptedMessageBoxes boxes;
        // A click on the row: Qt gives the click focus to the list's scroll box, then the dialog
        // handles the press and the list selects the row on release.
        d.AttributeScrollBox->setFocus(Qt::MouseFocusReason);
        // Rows are 16 pixels high and the point aims at the middle of one: CODE is row 2, so y is
        // 16 * 2 - 8 = 24, between 16 and 32.
        const QPoint row(20, 16 * rowOf("CODE") - 8);
        QMouseEvent press(QEvent::MouseButtonPress, row, d.AttributeImage->mapToGlobal(row), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(d.AttributeImage, &press);
        // On a release the pressed button is named as the cause but is no longer among the buttons
        // held, hence LeftButton followed by NoButton.
        QMouseEvent release(QEvent::MouseButtonRelease, row, d.AttributeImage->mapToGlobal(row), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(d.AttributeImage, &release);
        QApplication::processEvents();
        ASSERT_EQ(d.AttributeEdit->text(), "CODE");
        if (std::string(leave) == "OK") {
            d.OKBtn->setFocus(Qt::MouseFocusReason);
            d.OKBtn->click();
        } else if (std::string(leave) == "NameEdit") {
            // A click into the table's name leaves the column, field and all; OK then adds nothing.
            QMouseEvent click(QEvent::MouseButtonPress, QPoint(5, 5), d.NameEdit->mapToGlobal(QPoint(5, 5)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(d.NameEdit, &click);
            EXPECT_TRUE(d.AttributeEdit->text().isEmpty());
            d.OKBtn->click();
        } else {
            showPage(leave);
            QApplication::processEvents();
            // Coming back to the column page and leaving it a second time checks that the return
            // does not leave the field in a state that then counts as a new column.
            showPage("AttributePage");
            showPage(leave);
        }
        QApplication::processEvents();
        EXPECT_FALSE(asked(boxes, 2107));
        EXPECT_EQ(d.AttributeRows(), (std::vector<std::string>{"*ID", "CODE", "QTY"}));
        dialog.reset();
    }
}

TEST_F(SQLTableDialogTest, RenamingTheTableRenamesItsColumnsTriggersAndOtherTexts)
{
    orders();
    add("ORDERS-AUDIT", 0x10, {}, "#TriggerCode\rBEGIN END##");
    // A table's triggers are found through the names listed in its definition. The prefix
    // "ORDERS-" is cut from the row, which leaves AUDIT.
    changeable("ORDERS")->Definition = "ORDERS-AUDIT\r";
    // REPORT is no part of the table and only mentions one of its columns, so it shows that the
    // rename reaches the texts of other entries.
    add("REPORT", 0, "ORDERS'QTY");
    TEnhancedEntityDlog &d = open("ORDERS");
    EXPECT_EQ(d.TriggerRows(), std::vector<std::string>{"AUDIT"});
    d.NameEdit->setText("SALES");
    // Setting the text from code commits nothing by itself; OK performs the rename. OldName must
    // then follow to SALES, as it is the name the dialog takes the entry to have.
    d.OKBtnClick();
    EXPECT_EQ(d.OldName(), "SALES");
    for (const char *gone : {"ORDERS", "ORDERS'ID", "ORDERS'CODE", "ORDERS'QTY", "ORDERS-AUDIT"})
        EXPECT_EQ(doc->FindEntryID(gone), 0) << gone;
    for (const char *made : {"SALES", "SALES'ID", "SALES'CODE", "SALES'QTY", "SALES-AUDIT"})
        EXPECT_NE(doc->FindEntryID(made), 0) << made;
    EXPECT_EQ(entry("SALES")->Composition, "*SALES'ID +\rSALES'CODE +\rSALES'QTY");
    EXPECT_EQ(entry("REPORT")->Composition, "SALES'QTY");
}

TEST_F(SQLTableDialogTest, BadTableNamesAreRefusedAndTheStoredNameComesBack)
{
    orders();
    add("SALES'ID", kAttribute); // the rename would give ORDERS'ID this name
    add("OTHER", kEntity);
    const struct {
        const char *name;
        MessageNumber message;
    } cases[] = {{"OR'DERS", 2096}, {"", 55}, {"OTHER", 57}, {"SALES", 57}};
    for (const auto &c : cases) {
        ScriptedMessageBoxes boxes;
        TEnhancedEntityDlog &d = open("ORDERS");
        d.NameEdit->setText(c.name);
        d.OKBtnClick();
        EXPECT_TRUE(asked(boxes, c.message)) << c.name;
        EXPECT_EQ(d.NameEdit->text(), "ORDERS") << c.name;
        EXPECT_NE(doc->FindEntryID("ORDERS'ID"), 0) << c.name;
    }
}

TEST_F(SQLTableDialogTest, TriggersAreEntriesWithTheirTemplateAndRefuseDuplicates)
{
    add("ORDERS", kEntity);
    TEnhancedEntityDlog &d = open("ORDERS");
    addTrigger("Audit");
    // The template goes into TriggerCode with the closing ## directly after it. The physical name
    // is the capitalized trigger name, and the entry keeps the spelling Audit as typed.
    EXPECT_EQ(entry("ORDERS-Audit")->Definition, "#TriggerCode\rBEGIN\rEND##\r#SQLDetails\rPhysical: AUDIT\r"
                                                 "Action: FIRING BEFORE;ON UPDATE;SCOPE TABLE\r##");
    EXPECT_NE(entry("ORDERS")->Definition.find("ORDERS-Audit"), std::string::npos);
    ScriptedMessageBoxes boxes;
    // AUDIT differs from Audit only in case and still counts as the same trigger.
    addTrigger("AUDIT");
    EXPECT_TRUE(asked(boxes, 2717));
    EXPECT_EQ(d.TriggerRows(), std::vector<std::string>{"Audit"});
    // The Delete key in the field deletes the selected trigger and keeps the field's characters.
    d.SelectTrigger(1);
    // With the cursor at the start, an ordinary line edit would answer this key by removing the
    // first character, so the dialog has to take the key before the field does.
    d.TriggerEdit->setCursorPosition(0);
    key(d.TriggerEdit, Qt::Key_Delete);
    EXPECT_EQ(doc->FindEntryID("ORDERS-Audit"), 0);
    EXPECT_TRUE(d.TriggerRows().empty());
    // The reference in the table's definition must go together with the trigger's entry, or the
    // table would go on listing a trigger that does not exist.
    EXPECT_EQ(entry("ORDERS")->Definition.find("ORDERS-Audit"), std::string::npos);
}

TEST_F(SQLTableDialogTest, TheDeleteKeyDeletesTheSelectedColumnAfterTheQuestionAndARefusalKeepsIt)
{
    orders();
    doc->fState.ConfirmDeletes = true;
    TEnhancedEntityDlog &d = open("ORDERS");
    d.SelectAttribute(rowOf("CODE"));
    {
        ScriptedMessageBoxes boxes({BoxAnswer::No});
        d.AttributeEdit->setCursorPosition(0);
        key(d.AttributeEdit, Qt::Key_Delete);
        EXPECT_TRUE(asked(boxes, 59));
        EXPECT_NE(doc->FindEntryID("ORDERS'CODE"), 0);
        EXPECT_EQ(d.AttributeRows(), (std::vector<std::string>{"*ID", "CODE", "QTY"}));
        // The refused delete leaves the row selected, so the second press below needs no new
        // selection.
        EXPECT_EQ(d.AttributeEdit->text(), "CODE");
    }
    {
        ScriptedMessageBoxes boxes({BoxAnswer::Yes});
        key(d.AttributeEdit, Qt::Key_Delete);
        EXPECT_EQ(doc->FindEntryID("ORDERS'CODE"), 0);
        EXPECT_EQ(d.AttributeRows(), (std::vector<std::string>{"*ID", "QTY"}));
        // The " +\r" between rows goes with the deleted row, leaving exactly one separator between
        // ID and QTY.
        EXPECT_EQ(entry("ORDERS")->Composition, "*ORDERS'ID +\rORDERS'QTY");
    }
}

TEST_F(SQLTableDialogTest, OKWritesTheTablePageAndDropsDetailsItDoesNotShow)
{
    orders();
    // This page has no field for DataType, so the old value LOST must disappear when OK writes the
    // SQLDetails section anew. Physical is shown and can be edited.
    changeable("ORDERS")->Definition =
        "#SQLDetails\rDataType: LOST\rPhysical: OLD_NAME\r##\r#C++Details\rAccess: x\r##";
    // The dialect is set before the dialog opens; the two qualifiers counted below are GLOBAL
    // TEMPORARY and LOCAL TEMPORARY of dialect 0.
    doc->fDefaults.SQLDialect = 0;
    TEnhancedEntityDlog &d = open("ORDERS");
    EXPECT_EQ(d.TableNameEdit->text(), "OLD_NAME");
    EXPECT_EQ(d.QualifierComboBox->count(), 2);
    d.QualifierComboBox->setEditText("GLOBAL TEMPORARY");
    d.DescriptionEdit->setText("the orders");
    d.TableNameEdit->setText("ORD");
    d.CodeMemo->setPlainText("WITHOUT ROWID");
    d.Memo->setPlainText("kept\nnotes");
    d.OKBtnClick();
    EXPECT_EQ(detail("ORDERS", detailfield::Qualify), "GLOBAL TEMPORARY");
    EXPECT_EQ(detail("ORDERS", detailfield::Describe), "the orders");
    EXPECT_EQ(detail("ORDERS", detailfield::Physical), "ORD");
    EXPECT_EQ(detail("ORDERS", detailfield::DataType), "");
    EXPECT_EQ(section("ORDERS", "TableCode"), "WITHOUT ROWID");
    // Line ends in the memo are \n while stored texts use \r, so "kept\nnotes" is written as
    // "kept\rnotes".
    EXPECT_EQ(section("ORDERS", "Notes"), "kept\rnotes");
    // Another language's section is not this dialog's to drop.
    EXPECT_NE(entry("ORDERS")->Definition.find("#C++Details\rAccess: x\r##"), std::string::npos);
}

TEST_F(SQLTableDialogTest, AConstraintListWithCommasIsKeptAsItsOwnSection)
{
    orders();
    add("CK_QTY", 0x400000, {}, "#ConstraintCode\rCHECK (QTY > 0)##");
    add("OTHER:CK_X", 0x400000, {}, "#ConstraintCode\rCHECK (1)##");
    TEnhancedEntityDlog &d = open("ORDERS");
    d.ConstraintEdit->setEditText("CK_QTY");
    d.ConstraintEdit->showPopup(); // the list is made when the user first reaches it
    d.ConstraintEdit->hidePopup();
    EXPECT_EQ(d.ConstraintEdit->count(), 2); // a table without a namespace is offered all of them
    EXPECT_EQ(d.ConstraintEdit->currentText(), "CK_QTY") << "making the list keeps the text shown";
    // The hook stands in for the list window: it gets the current constraints as rows, and true
    // accepts the changed ones. Empty rows are dropped, so the four rows come back as
    // "CK_QTY,CK_CODE". CK_CODE needs no entry of its own.
    TEnhancedEntityDlog::RunConstraintList = [](std::vector<std::string> &rows) {
        EXPECT_EQ(rows, std::vector<std::string>{"CK_QTY"});
        rows = {"CK_QTY", "", "CK_CODE", ""};
        return true;
    };
    d.ConstraintEdit->setEditText("CK_QTY");
    d.ConstraintListBtnClick();
    EXPECT_EQ(d.ConstraintEdit->currentText(), "CK_QTY,CK_CODE");
    d.OKBtnClick();
    // The detail field holds only a marker when there is a list, and the names themselves are in
    // the ConstraintList section. Opening the table again must turn the marker back into the
    // names.
    EXPECT_EQ(detail("ORDERS", detailfield::Constraint), "$$ConstraintList$$");
    EXPECT_EQ(section("ORDERS", "ConstraintList"), "CK_QTY,CK_CODE");
    TEnhancedEntityDlog &again = open("ORDERS");
    EXPECT_EQ(again.ConstraintEdit->currentText(), "CK_QTY,CK_CODE");
}

TEST_F(SQLTableDialogTest, PasteTemplateOnTheTablePageGoesIntoTheCodeBox)
{
    orders();
    doc->SetTextTemplate(5, "Storage", "TABLESPACE T1");
    // This hook answers the choice of a template with number 5, set just above, and true means
    // that one was chosen. TearDown resets the hooks.
    DictionaryCommandHooks.SelectTemplate.Replace([](TDictDoc &, int &number) {
        number = 5;
        return true;
    });
    TEnhancedEntityDlog &d = open("ORDERS");
    d.Memo->setPlainText("notes");
    showPage("TablePage");
    // The same command number is sent on both pages, and the page shown decides which box receives
    // the text.
    d.CmdClick(857);
    EXPECT_EQ(d.CodeMemo->toPlainText(), "TABLESPACE T1");
    EXPECT_EQ(d.Memo->toPlainText(), "notes");
    showPage("NotesPage");
    d.CmdClick(857);
    // After setPlainText the cursor is at the start of the memo, so the template lands before
    // "notes".
    EXPECT_EQ(d.Memo->toPlainText(), "TABLESPACE T1notes");
}

TEST_F(SQLTableDialogTest, CloseBoxKeepsMemberEditsAndDropsTheRest)
{
    orders();
    TEnhancedEntityDlog &d = open("ORDERS");
    addColumn("Extra");
    showPage("AltKeyPage");
    newGroup(true);
    selectGroup(true, "AK1_ORDERS");
    addToGroup(true, "CODE");
    d.DescriptionEdit->setText("dropped");
    // The dialog is closed while the alternate key page is still showing. The new column was
    // written when it was added, but CODE's membership in AK1_ORDERS is only stored on leaving the
    // page or with OK, so it is lost along with the description.
    d.reject();
    EXPECT_NE(entry("ORDERS")->Composition.find("ORDERS'Extra"), std::string::npos);
    EXPECT_EQ(detail("ORDERS", detailfield::Describe), "");
    EXPECT_EQ(detail("ORDERS'CODE", detailfield::AltKey), "");
}

// Alternate keys and indexes -----------------------------------------------------------------------

TEST_F(SQLTableDialogTest, GroupsGetTheLowestFreeGeneratedNameAndAreStoredInTheirColumns)
{
    orders();
    TEnhancedEntityDlog &d = open("ORDERS");
    showPage("AltKeyPage");
    EXPECT_EQ(d.Keys(true).ColumnList->count(), 3);
    newGroup(true);
    newGroup(true);
    EXPECT_EQ(groups(true), (std::vector<std::string>{"AK1_ORDERS", "AK2_ORDERS"}));
    for (const char *group : {"AK1_ORDERS", "AK2_ORDERS"}) {
        selectGroup(true, group);
        // One column may belong to several groups. Its AltKey detail then lists them with a comma
        // after each name, the last one included, which gives "AK1_ORDERS,AK2_ORDERS," below.
        addToGroup(true, "CODE");
        addToGroup(true, "CODE"); // a second time: once only
    }
    EXPECT_EQ(d.Keys(true).MemberList->count(), 1);
    showPage("IndexPage"); // leaving the page stores the alternate keys
    EXPECT_EQ(detail("ORDERS'CODE", detailfield::AltKey), "AK1_ORDERS,AK2_ORDERS,");
    newGroup(false);
    EXPECT_EQ(groups(false), std::vector<std::string>{"PI1_ORDERS"});
    selectGroup(false, "PI1_ORDERS");
    addToGroup(false, "QTY");
    d.OKBtnClick(); // OK stores the page it ends on
    EXPECT_EQ(detail("ORDERS'QTY", detailfield::IndexKey), "PI1_ORDERS,");
    // OK ended on the index page, and storing the indexes must not disturb the alternate keys
    // stored earlier.
    EXPECT_EQ(detail("ORDERS'CODE", detailfield::AltKey), "AK1_ORDERS,AK2_ORDERS,");
}

TEST_F(SQLTableDialogTest, DeletingAGroupKeepsTheOthersAndItsNumberIsTakenAgain)
{
    orders();
    SetEntrySection(*doc, doc->FindEntryID("ORDERS"), "AK1_ORDERS", "UNIQUE (CODE)", true);
    SetEntrySection(*doc, doc->FindEntryID("ORDERS"), "AK2_ORDERS", "UNIQUE (QTY)", true);
    SetEntryDetailValue(*doc, doc->FindEntryID("ORDERS'CODE"), detailfield::AltKey, "AK1_ORDERS,AK3_ORDERS,");
    SetEntryDetailValue(*doc, doc->FindEntryID("ORDERS'QTY"), detailfield::AltKey, "AK2_ORDERS,");
    SetEntryDetailValue(*doc, doc->FindEntryID("ORDERS'ID"), detailfield::AltKey, "AK3_ORDERS,");
    TEnhancedEntityDlog &d = open("ORDERS");
    showPage("AltKeyPage");
    // The order follows the columns and not the numbers: ID brings AK3_ORDERS, CODE adds
    // AK1_ORDERS and repeats AK3_ORDERS, and QTY adds AK2_ORDERS.
    EXPECT_EQ(groups(true), (std::vector<std::string>{"AK3_ORDERS", "AK1_ORDERS", "AK2_ORDERS"}));
    selectGroup(true, "AK1_ORDERS");
    d.DeleteKeyBtnClick(true);
    // A group's own SQL definition is a section of the table entry named after the group, so
    // deleting the group removes that section and no other.
    EXPECT_EQ(section("ORDERS", "AK1_ORDERS"), "(none)");
    EXPECT_EQ(section("ORDERS", "AK2_ORDERS"), "UNIQUE (QTY)");
    // The new key takes number 1 again rather than joining AK3_ORDERS by the count plus one.
    newGroup(true);
    EXPECT_EQ(groups(true), (std::vector<std::string>{"AK3_ORDERS", "AK2_ORDERS", "AK1_ORDERS"}));
    d.OKBtnClick();
    // The new AK1_ORDERS never got a column. Groups are stored only as names in their columns, so
    // CODE keeps just AK3_ORDERS.
    EXPECT_EQ(detail("ORDERS'CODE", detailfield::AltKey), "AK3_ORDERS,");
    EXPECT_EQ(detail("ORDERS'ID", detailfield::AltKey), "AK3_ORDERS,");
    EXPECT_EQ(detail("ORDERS'QTY", detailfield::AltKey), "AK2_ORDERS,");
}

TEST_F(SQLTableDialogTest, RenamingRemovingAndEmptyingGroups)
{
    orders();
    SetEntrySection(*doc, doc->FindEntryID("ORDERS"), "AK1_ORDERS", "UNIQUE (CODE)", true);
    SetEntryDetailValue(*doc, doc->FindEntryID("ORDERS'CODE"), detailfield::AltKey, "AK1_ORDERS,");
    SetEntryDetailValue(*doc, doc->FindEntryID("ORDERS'QTY"), detailfield::AltKey, "AK1_ORDERS,AK2_ORDERS,");
    TEnhancedEntityDlog &d = open("ORDERS");
    showPage("AltKeyPage");
    selectGroup(true, "AK1_ORDERS");
    d.Keys(true).Edit->setText("UQ_CODE");
    // The rename reaches both columns of the group, CODE and QTY, as QTY's detail shows after the
    // page is left.
    d.NewKeyBtnClick(true); // with a group selected, New renames it and its definition
    EXPECT_EQ(section("ORDERS", "UQ_CODE"), "UNIQUE (CODE)");
    EXPECT_EQ(section("ORDERS", "AK1_ORDERS"), "(none)");
    // AK2_ORDERS loses its only column.
    selectGroup(true, "AK2_ORDERS");
    d.Keys(true).MemberList->setCurrentRow(0);
    d.RemoveFromKeyBtnClick(true);
    showPage("TablePage");
    EXPECT_EQ(detail("ORDERS'QTY", detailfield::AltKey), "UQ_CODE,");
    showPage("AltKeyPage");
    // AK2_ORDERS has no column left to carry its name, so it is gone once the page is filled from
    // the columns again.
    EXPECT_EQ(groups(true), std::vector<std::string>{"UQ_CODE"});
    // A comma would split a name into two groups: refused, nothing changes.
    ScriptedMessageBoxes boxes;
    newGroup(true, "A,B");
    EXPECT_TRUE(told(boxes, "comma"));
    EXPECT_EQ(groups(true), std::vector<std::string>{"UQ_CODE"});
}

TEST_F(SQLTableDialogTest, DefinitionsAreAskedForAndWrittenOrDeleted)
{
    orders();
    TEnhancedEntityDlog &d = open("ORDERS");
    showPage("IndexPage");
    newGroup(false);
    selectGroup(false, "PI1_ORDERS");
    int shown = 0;
    // The hook's result tells the dialog what to do with the text: 1 writes it as the group's
    // section, and 3, used further down, deletes that section.
    TEnhancedEntityDlog::RunSQLDefinition = [&shown](std::string &text) {
        ++shown;
        EXPECT_TRUE(text.empty());
        text = "CREATE UNIQUE INDEX $NAME$ ON $TABLE$ (QTY)";
        return 1;
    };
    {
        ScriptedMessageBoxes boxes({BoxAnswer::No});
        d.KeyListBoxDblClick(false);
        EXPECT_TRUE(told(boxes, "complete CREATE INDEX definition"));
        // Answering No must stop before the definition window opens, so the counter stays at 0 and
        // no section is made.
        EXPECT_EQ(shown, 0);
        EXPECT_EQ(section("ORDERS", "PI1_ORDERS"), "(none)");
    }
    {
        ScriptedMessageBoxes boxes({BoxAnswer::Yes});
        d.KeyListBoxDblClick(false);
        EXPECT_EQ(shown, 1);
        // The placeholders $NAME$ and $TABLE$ are stored as typed and not replaced at this point.
        EXPECT_EQ(section("ORDERS", "PI1_ORDERS"), "CREATE UNIQUE INDEX $NAME$ ON $TABLE$ (QTY)");
    }
    // With a definition nothing is asked; Delete removes it.
    ScriptedMessageBoxes boxes;
    TEnhancedEntityDlog::RunSQLDefinition = [](std::string &text) {
        EXPECT_EQ(text, "CREATE UNIQUE INDEX $NAME$ ON $TABLE$ (QTY)");
        return 3;
    };
    d.KeyListBoxDblClick(false);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(section("ORDERS", "PI1_ORDERS"), "(none)");
}

TEST_F(SQLTableDialogTest, TheTableHoldsTwentyGroupsOfTenColumnsAndNoMore)
{
    std::string composition;
    add("T", kEntity);
    for (int i = 1; i <= 11; ++i) {
        const std::string column = "C" + std::to_string(i);
        composition += (i > 1 ? " +\r" : "") + std::string("T'") + column;
        add("T'" + column, kAttribute, {}, "#SQLDetails\rDataType: INTEGER\r##");
    }
    // The composition must be complete before the dialog opens. It reads "T'C1 +\rT'C2" and so on
    // up to C11, one column more than a group may hold.
    changeable("T")->Composition = composition;
    TEnhancedEntityDlog &d = open("T");
    showPage("AltKeyPage");
    for (int i = 0; i < 20; ++i)
        newGroup(true);
    ASSERT_EQ(groups(true).size(), 20u);
    {
        ScriptedMessageBoxes boxes;
        newGroup(true, "ONE_TOO_MANY");
        EXPECT_TRUE(told(boxes, "at most 20"));
        EXPECT_EQ(groups(true).size(), 20u);
        // The groups being edited are counted in the document itself, so the refusal has to leave
        // this count at 20 as well as the visible list.
        EXPECT_EQ(doc->fKeyGroups.Count, 20);
    }
    selectGroup(true, "AK1_T");
    for (int i = 1; i <= 10; ++i)
        addToGroup(true, "C" + std::to_string(i));
    {
        ScriptedMessageBoxes boxes;
        addToGroup(true, "C11");
        EXPECT_TRUE(told(boxes, "at most 10"));
        EXPECT_EQ(d.Keys(true).MemberList->count(), 10);
    }
    d.OKBtnClick();
    EXPECT_EQ(detail("T'C10", detailfield::AltKey), "AK1_T,");
    // The refused eleventh column must not have been given the group's name either.
    EXPECT_EQ(detail("T'C11", detailfield::AltKey), "");
}

TEST_F(SQLTableDialogTest, AGroupListThatWouldNotReadBackWholeIsRefused)
{
    orders();
    TEnhancedEntityDlog &d = open("ORDERS");
    showPage("AltKeyPage");
    // Each name is 60 letters and one digit, and its comma makes 62 characters. A fifth name in
    // CODE's list would need 310, over the limit of 250, so adding CODE to the fifth group is
    // refused although the group itself can be created.
    const std::string longName(60, 'K');
    int added = 0;
    for (int i = 0; i < 5; ++i) {
        ScriptedMessageBoxes boxes;
        const std::string name = longName + std::to_string(i);
        newGroup(true, name);
        selectGroup(true, name);
        addToGroup(true, "CODE");
        if (boxes.count() == 0)
            ++added;
        else
            EXPECT_TRUE(told(boxes, "250 characters"));
    }
    EXPECT_EQ(added, 4); // four names of 62 characters fill 248 of the 250
    d.OKBtnClick();
    const std::string stored = detail("ORDERS'CODE", detailfield::AltKey);
    // The stored length includes the four commas: 4 * 61 + 4 = 248.
    EXPECT_EQ(stored.size(), 248u);
    // Read back whole: the page shows the same four keys holding CODE.
    TEnhancedEntityDlog &again = open("ORDERS");
    (void)again;
    showPage("AltKeyPage");
    for (int i = 0; i < 4; ++i) {
        selectGroup(true, longName + std::to_string(i));
        EXPECT_EQ(dialog->Keys(true).MemberList->count(), 1) << i;
    }
}

TEST_F(SQLTableDialogTest, ATableRenamedWithGroupChangesPendingStoresThemInTheRenamedColumns)
{
    orders();
    TEnhancedEntityDlog &d = open("ORDERS");
    showPage("AltKeyPage");
    newGroup(true);
    selectGroup(true, "AK1_ORDERS");
    addToGroup(true, "CODE");
    d.NameEdit->setText("SALES");
    // OK has two jobs here, the rename and storing the pending groups, and the groups must end up
    // in SALES'CODE, not under the column's former name. The group itself keeps the name
    // AK1_ORDERS, since renaming the table does not rename its keys.
    d.OKBtnClick();
    EXPECT_EQ(doc->FindEntryID("ORDERS'CODE"), 0);
    EXPECT_EQ(detail("SALES'CODE", detailfield::AltKey), "AK1_ORDERS,");
}

TEST_F(SQLTableDialogTest, InsertAndDeleteKeysInTheKeyNameFieldRunNewAndDelete)
{
    orders();
    TEnhancedEntityDlog &d = open("ORDERS");
    showPage("AltKeyPage");
    QLineEdit *field = d.Keys(true).Edit;
    // The field is empty and no group is selected, so Insert acts like New without a name and
    // creates the first generated one.
    key(field, Qt::Key_Insert);
    EXPECT_EQ(groups(true), std::vector<std::string>{"AK1_ORDERS"});
    selectGroup(true, "AK1_ORDERS");
    EXPECT_EQ(field->text(), "AK1_ORDERS");
    // As in the trigger field, the cursor stands where Delete would otherwise remove a character;
    // the key must delete the selected group instead.
    field->setCursorPosition(0);
    key(field, Qt::Key_Delete);
    EXPECT_TRUE(groups(true).empty());
}

} // namespace sql_table_dialog_test
