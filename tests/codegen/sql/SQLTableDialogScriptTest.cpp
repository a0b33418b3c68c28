// A table edited in the SQL table dialog, with its keys and indexes, generates the script a
// database accepts: the dialog writes exactly what the generator reads.

#include "SQLTestSupport.h"

#include "app/options/AppOptions.h"
#include "entrydialogs/sql/TEnhancedEntityDlog.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include <memory>

using namespace sqltest;

namespace sqltabledialogscripttest {

class SQLTableDialogScript : public SQLFixture {
protected:
    void SetUp() override
    {
        SQLFixture::SetUp();
        CreateAppOptions();
        if (!qvtest::toolPresent("sqlite3"))
            return;
        DDDefaultsRec &d = doc.fDefaults;
        d.EnhancedDataModel = true;
        d.PreferAttributeEntries = true;
        d.SQLNamesCapitalize = true;
        d.SQLNamesUnderscoreBetweenWords = false;
        d.SQLNamesRemoveVowels = false;
        d.SQLNamesTruncate = 30;
        d.SchemaPrefixOption = 2;
        doc.fState.ConfirmDeletes = false;
        doc.fState.PasteTemplate = false;
        allOff();
        for (bool *flag : {&d.SQLIncludePK, &d.SQLIncludeAK, &d.SQLIncludeConstraints, &d.SQLIndexForAK,
                           &d.SQLIndexForPI, &d.SQLPKFKConstraintNames})
            *flag = true;
        d.SQLAlterPK = d.SQLAlterAK = d.SQLAlterConstraint = false;
        d.SQLDropTables = d.SQLDropIndexes = d.SQLDropViews = false;
    }
    void TearDown() override
    {
        dialog.reset();
        SQLFixture::TearDown();
    }
    void showPage(const char *objectName)
    {
        dialog->PageControl->setCurrentWidget(dialog->findChild<QWidget *>(objectName));
    }
    void group(bool alt, const std::string &name, const std::vector<std::string> &columns)
    {
        TEnhancedEntityDlog::KeyPage &page = dialog->Keys(alt);
        page.GroupList->setCurrentRow(-1); // with a group selected, New would rename it
        page.Edit->setText(QString::fromLatin1(name.c_str()));
        dialog->NewKeyBtnClick(alt);
        page.GroupList->setCurrentRow(page.GroupList->count() - 1);
        dialog->KeyListBoxClick(alt);
        for (const std::string &column : columns) {
            const auto items = page.ColumnList->findItems(QString::fromLatin1(column.c_str()), Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1) << column;
            page.ColumnList->setCurrentItem(items.front());
            dialog->AddToKeyBtnClick(alt);
        }
    }
    std::unique_ptr<TEnhancedEntityDlog> dialog;
};

TEST_F(SQLTableDialogScript, ATableEditedInTheDialogsGeneratesItsScript)
{
    const std::int32_t orders = entry("ORDERS", kEntity);
    section(entry("CK_QTY", kType), "ConstraintCode", "CHECK (QTY >= 0)");
    section(entry("CK_CODE", kType), "ConstraintCode", "CHECK (length(CODE) = 4)");
    dialog = std::make_unique<TEnhancedEntityDlog>();
    dialog->Init(&doc, orders);
    for (const char *column : {"*ORDER_ID", "CODE", "QTY", "SHIP"}) {
        dialog->AttributeEdit->setText(column);
        dialog->NewAttributeBtnClick();
    }
    showPage("AltKeyPage");
    group(true, "", {"CODE"});
    group(true, "", {"SHIP", "QTY"});
    showPage("IndexPage");
    group(false, "IX_QTY", {"QTY"});
    // A name typed by whoever shares the dictionary stays one identifier in the script.
    group(false, "IX\"; DROP TABLE VICTIM; --", {"SHIP"});
    showPage("TablePage");
    dialog->ConstraintEdit->setEditText("CK_QTY,CK_CODE");
    dialog->OKBtnClick();
    dialog.reset();

    const std::string text = script({{orders, {}, {}}});
    const std::string body = unixLines(afterBanner(text));
    EXPECT_NE(body.find("CONSTRAINT PK_ORDERS PRIMARY KEY (ORDER_ID)"), std::string::npos) << body;
    EXPECT_NE(body.find("CONSTRAINT AK1_ORDERS UNIQUE (CODE)"), std::string::npos) << body;
    // A group is stored in its columns, so it reads back in the table's column order.
    EXPECT_NE(body.find("CONSTRAINT AK2_ORDERS UNIQUE (QTY,SHIP)"), std::string::npos) << body;
    EXPECT_NE(body.find("CONSTRAINT CK_QTY CHECK (QTY >= 0)"), std::string::npos) << body;
    EXPECT_NE(body.find("CREATE INDEX IX_QTY ON ORDERS"), std::string::npos) << body;

    const ToolResult result =
        runSQLite("CREATE TABLE VICTIM (A);\n" + text,
                  "INSERT INTO ORDERS (ORDER_ID, CODE, QTY, SHIP) VALUES (1, 'ABCD', 5, 1);\n"
                  "SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master WHERE type = 'index' "
                  "AND sql IS NOT NULL ORDER BY name);\n"
                  "SELECT count(*) FROM VICTIM;\n");
    ASSERT_TRUE(result.ran);
    EXPECT_EQ(result.exitCode, 0) << result.output << "\n" << body;
    // The unique keys' indexes are not named like the keys (PostgreSQL and Oracle refuse that).
    EXPECT_EQ(result.output, "AK1_ORDERS_IX,AK2_ORDERS_IX,IX\"; DROP TABLE VICTIM; --,IX_QTY\n0\n") << body;
    // The keys hold: a second row with the same code is refused.
    const ToolResult duplicate =
        runSQLite(text, "INSERT INTO ORDERS (ORDER_ID, CODE, QTY, SHIP) VALUES (1, 'ABCD', 5, 1);\n"
                        "INSERT INTO ORDERS (ORDER_ID, CODE, QTY, SHIP) VALUES (2, 'ABCD', 6, 2);\n");
    ASSERT_TRUE(duplicate.ran);
    EXPECT_NE(duplicate.output.find("UNIQUE constraint failed"), std::string::npos) << duplicate.output;
}

TEST_F(SQLTableDialogScript, AnOwnIndexDefinitionReplacesTheGeneratedOne)
{
    const std::int32_t orders = entry("ORDERS", kEntity);
    dialog = std::make_unique<TEnhancedEntityDlog>();
    dialog->Init(&doc, orders);
    for (const char *column : {"*ORDER_ID", "QTY"}) {
        dialog->AttributeEdit->setText(column);
        dialog->NewAttributeBtnClick();
    }
    showPage("IndexPage");
    group(false, "", {"QTY"});
    TEnhancedEntityDlog::RunSQLDefinition = [](std::string &text) {
        text = "CREATE UNIQUE INDEX $NAME$ ON $TABLE$ (QTY DESC)";
        return 1;
    };
    dialog->KeyListBoxDblClick(false); // no message handler: the question counts as answered yes
    TEnhancedEntityDlog::RunSQLDefinition = nullptr;
    dialog->OKBtnClick();
    dialog.reset();
    const std::string text = script({{orders, {}, {}}});
    EXPECT_NE(text.find("CREATE UNIQUE INDEX PI1_ORDERS ON ORDERS (QTY DESC)"), std::string::npos) << unixLines(text);
    const ToolResult result = runSQLite(text, "SELECT sql FROM sqlite_master WHERE name = 'PI1_ORDERS';\n");
    ASSERT_TRUE(result.ran);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, "CREATE UNIQUE INDEX PI1_ORDERS ON ORDERS (QTY DESC)\n");
}

// A column renamed in the dialog takes the physical name of its new name (one the user wrote
// stays), so a new column of the old name is a column of its own; two columns that still share a
// name stop the script before anything is written.
TEST_F(SQLTableDialogScript, ARenamedColumnLeavesItsOldNameFreeAndTwoColumnsOfOneNameWriteNoScript)
{
    doc.fDefaults.SQLUsePhysicalNames = true;
    const std::int32_t customer = entry("CUSTOMER", kEntity);
    dialog = std::make_unique<TEnhancedEntityDlog>();
    dialog->Init(&doc, customer);
    for (const char *column : {"*ID", "NAME", "CITY"}) {
        dialog->AttributeEdit->setText(column);
        dialog->NewAttributeBtnClick();
    }
    detail(doc.FindEntryID("CUSTOMER'CITY"), kPhysical, "TOWN");
    for (const auto &[row, name] : {std::pair{2, "FULL_NAME"}, {3, "PLACE"}}) {
        dialog->SelectAttribute(row);
        dialog->AttributeEdit->setText(name);
        dialog->NewAttributeBtnClick();
    }
    dialog->AttributeEdit->setText("NAME");
    dialog->NewAttributeBtnClick();
    dialog->OKBtnClick();
    dialog.reset();
    EXPECT_EQ(GetEntryDetailValue(doc, doc.FindEntryID("CUSTOMER'FULL_NAME"), kPhysical), "FULL_NAME");
    EXPECT_EQ(GetEntryDetailValue(doc, doc.FindEntryID("CUSTOMER'PLACE"), kPhysical), "TOWN");

    const std::string text = script({{customer, {}, {}}});
    const ToolResult result = runSQLite(text,
                                        "INSERT INTO CUSTOMER (ID, FULL_NAME, TOWN, NAME) VALUES (1, 'a', 'b', 'c');");
    ASSERT_TRUE(result.ran);
    EXPECT_EQ(result.exitCode, 0) << result.output << "\n" << unixLines(text);

    // A physical name written alike: the table is named with its two columns, and no script.
    detail(doc.FindEntryID("CUSTOMER'PLACE"), kPhysical, "name");
    SQLScriptRun run;
    EXPECT_EQ(GenerateSQLScript(doc, run, {{customer, {}, {}}}, "TEST.SQL"), "");
    EXPECT_EQ(run.DuplicateColumns, (std::vector<std::string>{"CUSTOMER: NAME (CUSTOMER'PLACE, CUSTOMER'NAME)"}));
}

} // namespace sqltabledialogscripttest
