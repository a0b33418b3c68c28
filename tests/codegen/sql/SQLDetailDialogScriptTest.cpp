// A trigger and a view edited in their detail dialogs generate the script a database accepts and
// runs: the dialogs write exactly what the generator reads.

#include "SQLTestSupport.h"

#include "app/options/AppOptions.h"
#include "dictionary/current/EntryKinds.h"
#include "entrydialogs/sql/TTriggerDetails.h"
#include "entrydialogs/sql/TViewAttrDlg.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include <memory>

using namespace sqltest;

namespace sqldetaildialogscripttest {

class SQLDetailDialogScript : public SQLFixture {
protected:
    // The base class goes first, since the settings below are written into the document it
    // provides.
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
        d.SQLDialect = 0;
        doc.fState.ConfirmDeletes = false;
        // Clears the switches for the parts of a script, so those this test needs have to be
        // turned on after it, not before.
        allOff();
        d.SQLIncludePK = true;
        d.SQLIncludeTriggersStyle = true;
        d.SQLIncludeViews = true;
        d.SQLUsePhysicalNames = true;
        // With regeneration on, the generator would build the view's code anew and the text made
        // in the dialog would never reach the script.
        d.SQLRegenerateDefaultViewSQL = false;
        d.SQLAlterPK = false;
        d.SQLDropTables = d.SQLDropIndexes = d.SQLDropViews = false;
    }
    // The name must match exactly one item. A failed ASSERT leaves only this helper, not the test
    // that called it, so later steps still run after a failure here.
    static void select(QListWidget *list, const char *name)
    {
        const auto found = list->findItems(QString::fromLatin1(name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        list->setCurrentItem(found.front());
    }
};

TEST_F(SQLDetailDialogScript, ATriggerAndAViewEditedInTheDialogsGenerateTheirDDL)
{
    // The last argument ties the trigger to the table; the trigger's own entry is added below
    // under the same name.
    const std::int32_t orders = entry("ORDERS", kEntity, "*ORDERS'ORDER_ID+\rORDERS'QTY+\rORDERS'CITY",
                                      "ORDERS-Audit\r");
    column("ORDERS", "ORDER_ID", "INTEGER");
    column("ORDERS", "QTY", "INTEGER");
    column("ORDERS", "CITY", "VARCHAR(40)");
    entry("ORDERS-Audit", kEvent);

    {
        TTriggerDetails dialog;
        dialog.Init(doc, doc.FindEntryID("ORDERS-Audit"));
        dialog.TriggerNameEdit->setText("TRG_QTY");
        dialog.FiringComboBox->setEditText("BEFORE");
        dialog.OnComboBox->setEditText("UPDATE");
        dialog.ScopeComboBox->setEditText("ROW");
        dialog.WhenEdit->setText("NEW.QTY < 0");
        // Naming a column turns the event into UPDATE OF QTY. CITY and ORDER_ID stay out, so
        // changes to them do not fire the trigger.
        select(dialog.AttributeEchoListBox, "QTY");
        dialog.AddBtnClick();
        // RAISE(ABORT) is SQLite's way for a trigger to stop the statement that fired it. The code
        // has no final semicolon, because the generator adds it.
        dialog.TriggerCodeMemo->setPlainText("BEGIN SELECT RAISE(ABORT, 'negative quantity'); END");
        // The edits are in the dialog's fields until OK; the script further down reads them from
        // the document.
        dialog.OKBtnClick();
    }
    const std::int32_t view = entry("OrderCities", kView);
    {
        TViewAttrDlg dialog;
        dialog.Init(doc, view);
        dialog.BaseTableComboBox->setCurrentText("ORDERS");
        // The order of adding is the order of the view's columns. QTY is left out, so the row read
        // back shows whether the view limits the columns.
        for (const char *name : {"ORDER_ID", "CITY"}) {
            select(dialog.BaseTableAttributesListBox, name);
            dialog.AddAttributeBtnClick();
        }
        // The default code names the view as the View Name field does.
        dialog.ViewNameEdit->setText("ORDER_CITIES");
        dialog.DefaultCodeBtnClick();
        EXPECT_TRUE(dialog.CodeMemo->toPlainText().startsWith("CREATE VIEW ORDER_CITIES (ORDER_ID, CITY)"))
            << dialog.CodeMemo->toPlainText().toStdString();
        dialog.OKBtnClick();
    }

    const std::string text = script({{orders, {}, {}}, {view, {}, {}}});
    const std::string body = unixLines(afterBanner(text));
    // The condition was typed without parentheses and the generator puts them round it.
    EXPECT_NE(body.find("CREATE TRIGGER TRG_QTY BEFORE UPDATE OF QTY ON ORDERS\n"
                        "FOR EACH ROW\n"
                        "WHEN (NEW.QTY < 0)\n"
                        "BEGIN SELECT RAISE(ABORT, 'negative quantity'); END;"),
              std::string::npos)
        << body;
    // The entry is called OrderCities, yet the script uses the name given in the dialog.
    EXPECT_NE(body.find("CREATE VIEW ORDER_CITIES (ORDER_ID, CITY)\n"
                        "AS SELECT ORDERS.ORDER_ID, ORDERS.CITY\n"
                        "FROM ORDERS;"),
              std::string::npos)
        << body;

    // The update to 6 does not meet NEW.QTY < 0 and has to pass, so the trigger is shown to let
    // valid changes through.
    const ToolResult rows = runSQLite(text, "INSERT INTO ORDERS (ORDER_ID, QTY, CITY) VALUES (1, 5, 'Oslo');\n"
                                            "UPDATE ORDERS SET QTY = 6;\n"
                                            "SELECT * FROM ORDER_CITIES;\n");
    ASSERT_TRUE(rows.ran);
    EXPECT_EQ(rows.exitCode, 0) << rows.output << "\n" << body;
    // Equality, not a search: the script itself must print nothing, and the row holds the two view
    // columns with SQLite's default separator.
    EXPECT_EQ(rows.output, "1|Oslo\n");
    // The trigger fires on the column it names.
    const ToolResult refused = runSQLite(text, "INSERT INTO ORDERS (ORDER_ID, QTY, CITY) VALUES (1, 5, 'Oslo');\n"
                                               "UPDATE ORDERS SET QTY = -1;\n");
    ASSERT_TRUE(refused.ran);
    // -1 meets the condition, so the text given to RAISE comes back as the error.
    EXPECT_NE(refused.output.find("negative quantity"), std::string::npos) << refused.output;
}

} // namespace sqldetaildialogscripttest
