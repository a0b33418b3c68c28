/*
 * Checks the exact text the SQL generator writes for triggers, views, schema elements and columns,
 * and the order in which it takes objects. The tests draw entries in a document, turn on the
 * switches they need and compare the result of one pass or of a whole script, with its raw \r line
 * ends. Settings and entries stay in the document between the steps of a test, so later
 * expectations build on earlier changes. Generating also writes back to the dictionary, such as
 * default view code, a missing data type or rebuilt physical names, and several tests read the
 * entry again afterwards.
 */
#include "SQLTestSupport.h"

#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "dictionary/composition/PhysicalNames.h"

using namespace sqltest;

namespace sqlobjectstest {

class SQLObjects : public SQLFixture {
protected:
    // ORDERS with PRICE and QTY, and the trigger TRG_AUDIT that their updates fire.
    std::int32_t ordersWithTrigger(const std::string &action)
    {
        // Table and trigger are tied twice: the table lists the trigger's entry, and each column
        // names the trigger in its own detail. The column details are the source of OF PRICE, QTY.
        const std::int32_t table = entry("ORDERS", kEntity, "ORDERS'PRICE +\rORDERS'QTY", "ORDERS-TRG_AUDIT\r");
        detail(column("ORDERS", "PRICE", "INT"), kTrigName, "TRG_AUDIT,");
        detail(column("ORDERS", "QTY", "INT"), kTrigName, "TRG_AUDIT,");
        trigger = entry("ORDERS-TRG_AUDIT", kEvent);
        detail(trigger, kPhysical, "TRG_AUDIT");
        // The action is a list of items parted by semicolons, each a keyword and its value, such
        // as FIRING BEFORE.
        detail(trigger, kAction, action);
        section(trigger, "TriggerCode", "BEGIN X; END");
        return table;
    }
    // Set by ordersWithTrigger, so a test must call that before it changes the trigger's details.
    std::int32_t trigger = 0;
};

TEST_F(SQLObjects, TriggerFormOfEachDialect)
{
    allOff();
    doc.fDefaults.SQLIncludeTriggersStyle = true;
    // One set of items serves all dialects, and each writes what it has a place for. STATUS and
    // POSITION 5 are dropped in dialect 0, become ACTIVE and POSITION 5 in dialect 2, and POSITION
    // turns into ORDER 5 in dialect 4.
    const std::int32_t table = ordersWithTrigger("FIRING BEFORE;ON UPDATE;SCOPE ROW;STATUS ACTIVE;POSITION 5");
    detail(trigger, kReference, "OLD AS O");
    // Dialects 2 and 5 write neither this condition nor the REFERENCING clause; the other five
    // write both.
    detail(trigger, kWhen, "O.QTY > 0");
    const struct {
        std::int16_t dialect;
        const char *expected;
    } cases[] = {
        {0, "CREATE TRIGGER TRG_AUDIT BEFORE UPDATE OF PRICE, QTY ON ORDERS\rREFERENCING OLD AS O\rFOR EACH ROW\r"
            "WHEN (O.QTY > 0)\rBEGIN X; END;\r\r"},
        {1, "CREATE OR REPLACE TRIGGER TRG_AUDIT BEFORE UPDATE OF PRICE, QTY ON ORDERS\rREFERENCING OLD AS O\r"
            "FOR EACH ROW\rWHEN (O.QTY > 0)\rBEGIN X; END;\r\r"},
        {2, "SET TERM ^ ;\r\rCREATE TRIGGER TRG_AUDIT FOR ORDERS ACTIVE BEFORE UPDATE POSITION 5\rAS\rBEGIN X; END\r^"
            "\r\rSET TERM ; ^\r\r"},
        {3, "CREATE TRIGGER TRG_AUDIT BEFORE UPDATE OF PRICE, QTY ON ORDERS\rREFERENCING OLD AS O\r"
            "FOR EACH ROW MODE DB2SQL\rWHEN (O.QTY > 0)\rBEGIN X; END;\r\r"},
        {4, "CREATE TRIGGER TRG_AUDIT BEFORE UPDATE OF PRICE, QTY ORDER 5 ON ORDERS\rREFERENCING OLD AS O\r"
            "FOR EACH ROW\rWHEN (O.QTY > 0)\rBEGIN X; END;\r\r"},
        {5, "CREATE TRIGGER TRG_AUDIT ON ORDERS BEFORE UPDATE\rAS\rBEGIN X; END;\r\r"},
        {6, "CREATE TRIGGER TRG_AUDIT UPDATE ON ORDERS\rREFERENCING OLD AS O\rBEFORE\rWHEN (O.QTY > 0)\r"
            "BEGIN X; END;\r\r"},
    };
    // Only dialect 2 frames the trigger with SET TERM here, and it closes the body with ^ instead
    // of a semicolon.
    doc.fDefaults.SQLTriggerTerm = '^';
    for (const auto &c : cases) {
        doc.fDefaults.SQLDialect = c.dialect;
        EXPECT_EQ(pass(table, kSQLCompletionPass), c.expected) << c.dialect;
    }
}

TEST_F(SQLObjects, TriggerScopesPositionsAndMissingParts)
{
    allOff();
    doc.fDefaults.SQLIncludeTriggersStyle = true;
    // The event is written in lower case and comes out as given. Both columns still name the
    // trigger, but the expected text has no OF PRICE, QTY. SCOPE TABLE becomes FOR EACH STATEMENT
    // in dialects 3 and 4 and is left out in dialect 0.
    const std::int32_t table = ordersWithTrigger("FIRING AFTER;ON update;SCOPE TABLE");
    const struct {
        std::int16_t dialect;
        const char *head;
    } cases[] = {
        {0, "CREATE TRIGGER TRG_AUDIT AFTER update ON ORDERS\rBEGIN X; END;\r\r"},
        {3, "CREATE TRIGGER TRG_AUDIT AFTER update ON ORDERS\rFOR EACH STATEMENT MODE DB2SQL\rBEGIN X; END;\r\r"},
        {4, "CREATE TRIGGER TRG_AUDIT AFTER update ON ORDERS\rFOR EACH STATEMENT\rBEGIN X; END;\r\r"},
        // InterBase without POSITION keeps the blank before the line end; without SET TERM one empty line.
        {2, "CREATE TRIGGER TRG_AUDIT FOR ORDERS AFTER update \rAS\rBEGIN X; END\r\r"},
    };
    for (const auto &c : cases) {
        doc.fDefaults.SQLDialect = c.dialect;
        EXPECT_EQ(pass(table, kSQLCompletionPass), c.head) << c.dialect;
    }

    // Code that is a whole CREATE statement is written as it stands, names put in, no terminator.
    doc.fDefaults.SQLDialect = 0;
    section(trigger, "TriggerCode", "Create Trigger $NAME$ after insert on $TABLE$ begin end");
    EXPECT_EQ(pass(table, kSQLCompletionPass), "Create Trigger TRG_AUDIT after insert on ORDERS begin end\r\r");

    // No Action items: empty parts.
    detail(trigger, kAction, "");
    section(trigger, "TriggerCode", "");
    // The three blanks are those around the empty firing time and event. The terminator is written
    // even though there is no code before it.
    EXPECT_EQ(pass(table, kSQLCompletionPass), "CREATE TRIGGER TRG_AUDIT   ON ORDERS\r;\r\r");

    // Drops in every dialect; a trigger without a physical name is neither dropped nor written.
    doc.fDefaults.SQLDropTriggers = true;
    EXPECT_EQ(pass(table, kSQLDropPass), "DROP TRIGGER TRG_AUDIT ON ORDERS;\r\r");
    detail(trigger, kPhysical, "");
    EXPECT_EQ(pass(table, kSQLDropPass), "");
    EXPECT_EQ(pass(table, kSQLCompletionPass), "");
}

TEST_F(SQLObjects, DefaultViewCodeIsBuiltStoredAndWritten)
{
    allOff();
    doc.fDefaults.SchemaPrefixOption = 2;
    doc.fDefaults.SQLIncludeViews = true;
    entry("ORDERS", kEntity);
    entry("CUSTOMERS", kEntity);
    // GONE has no attribute entry. It keeps its place among the view's columns but adds nothing to
    // the SELECT, which therefore has three items for four names.
    const std::int32_t view = entry("V_ORDERS", kView,
                                    "V_ORDERS'GONE +\rV_ORDERS'ORDER_ID +\rV_ORDERS'CUST_NAME "
                                    "+\rV_ORDERS'ORDER_NO");
    detail(entry("V_ORDERS'ORDER_ID", kAttribute), kAlias, "ORDERS'ORDER_ID");
    detail(entry("V_ORDERS'CUST_NAME", kAttribute), kAlias, "CUSTOMERS'NAME");
    // The table is spelled in lower case here. The SELECT keeps that spelling, but FROM lists
    // ORDERS once, so tables are compared without regard to case.
    detail(entry("V_ORDERS'ORDER_NO", kAttribute), kAlias, "orders'NO");
    // NO is a reserved word of SQL-99: delimited, as the table's own CREATE TABLE names it.
    const std::string expected = "CREATE VIEW V_ORDERS (GONE, ORDER_ID, CUST_NAME, ORDER_NO)\r"
                                 "AS SELECT ORDERS.ORDER_ID, CUSTOMERS.NAME, orders.\"NO\"\rFROM ORDERS, CUSTOMERS";
    EXPECT_EQ(pass(view, kSQLCompletionPass), expected + ";\r\r");
    bool found = false;
    // The code is stored without the final semicolon and line ends, which are added each time it
    // is written.
    EXPECT_EQ(GetEntrySection(doc, view, "ViewCode", found), expected);

    // Written code stays, but for $NAME$; regeneration replaces it.
    section(view, "ViewCode", "CREATE VIEW $NAME$ AS SELECT 1");
    EXPECT_EQ(pass(view, kSQLCompletionPass), "CREATE VIEW V_ORDERS AS SELECT 1;\r\r");
    doc.fDefaults.SQLRegenerateDefaultViewSQL = true;
    doc.fDefaults.SQLDialect = 1;
    // rfind with position 0 asks whether the text starts this way. The opening parenthesis shows
    // that the column list is back and the SELECT 1 code is gone.
    EXPECT_EQ(pass(view, kSQLCompletionPass).rfind("CREATE OR REPLACE VIEW V_ORDERS (", 0), 0u);
}

TEST_F(SQLObjects, SchemaElementsInTheHeadAndTheTail)
{
    allOff();
    DDDefaultsRec &d = doc.fDefaults;
    for (bool *flag : {&d.SQLIncludeMiscStart, &d.SQLIncludeDomains, &d.SQLIncludeProcedures, &d.SQLIncludeCharacters,
                       &d.SQLIncludeCollations, &d.SQLIncludeTranslations, &d.SQLIncludeAssertions,
                       &d.SQLIncludePrivileges, &d.SQLIncludeMiscEnd, &d.GenerateCodeByNamespace})
        *flag = true;
    // Limits the script to one namespace: SEQ_B of HR must not appear, and the names that do
    // appear have lost their SALES: prefix.
    d.GenCodeForNamespace = "SALES";
    d.SchemaPrefixOption = 2;
    section(entry("SALES:SEQ_A", kType), "MiscStartCode", "CREATE SEQUENCE A");
    section(entry("HR:SEQ_B", kType), "MiscStartCode", "CREATE SEQUENCE B");
    // Empty code still gives a statement, CREATE DOMAIN with nothing after AS.
    section(entry("SALES:MONEY", kType), "DomainCode", "");
    section(entry("SALES:P_ADD", kModule), "RoutineCode", "CREATE PROCEDURE $NAME$ AS BEGIN END");
    section(entry("SALES:LAT", kType), "CharacterCode", "GET LATIN1");
    section(entry("SALES:COL", kType), "CollationCode", "FOR LAT FROM X");
    section(entry("SALES:TR", kType), "TranslationCode", "FOR A TO B FROM C");
    section(entry("SALES:POS", kType), "AssertionCode", "CHECK (1 > 0)");
    section(entry("SALES:GR", kType), "PrivilegeCode", "GRANT ALL ON T TO PUBLIC");
    section(entry("SALES:END_X", kType), "MiscEndCode", "COMMIT");
    const std::int32_t table = entry("SALES:T", kEntity);
    // With tables off, the create pass of T writes no table, and what remains is the head alone.
    d.SQLIncludeTables = false;
    SQLScriptRun run;
    // The head belongs to the start of a script. The flag is set again before each further head
    // below, and the string is cleared so that the texts do not add up.
    run.ScriptStart = true;
    std::string head;
    GenerateSQLEntry(doc, run, table, kSQLCreatePass, {}, {}, "X.SQL", head);
    EXPECT_EQ(head, "CREATE SEQUENCE A;\r\r"
                    "CREATE DOMAIN MONEY\rAS ;\r\r"
                    "CREATE PROCEDURE P_ADD AS BEGIN END;\r\r"
                    "CREATE CHARACTER SET LAT\rGET LATIN1;\r\r"
                    "CREATE COLLATION COL\rFOR LAT FROM X;\r\r"
                    "CREATE TRANSLATION TR\rFOR A TO B FROM C;\r\r");
    std::string tail;
    // Assertions, privileges and closing statements come after the tables, so they have a call of
    // their own and are absent from the head above.
    AppendSQLScriptTail(doc, tail);
    EXPECT_EQ(tail, "CREATE ASSERTION POS\rCHECK (1 > 0);\r\rGRANT ALL ON T TO PUBLIC;\r\rCOMMIT;\r\r");

    // Sybase domains have no AS; InterBase routines end with an empty line, framed by SET TERM.
    d.SQLIncludeMiscStart = d.SQLIncludeCharacters = d.SQLIncludeCollations = d.SQLIncludeTranslations = false;
    d.SQLDialect = 4;
    d.SQLTriggerTerm = '^';
    run.ScriptStart = true;
    head.clear();
    GenerateSQLEntry(doc, run, table, kSQLCreatePass, {}, {}, "X.SQL", head);
    // A terminator that is set frames the routines in dialect 4 too, not just in dialect 2.
    EXPECT_EQ(head,
              "CREATE DOMAIN MONEY\r;\r\rSET TERM ^ ;\r\rCREATE PROCEDURE P_ADD AS BEGIN END;\r\rSET TERM ; ^\r\r");
    d.SQLDialect = 2;
    run.ScriptStart = true;
    head.clear();
    GenerateSQLEntry(doc, run, table, kSQLCreatePass, {}, {}, "X.SQL", head);
    // Here END has no semicolon, unlike in dialect 4. A search is enough, as the domain in front
    // is not in question.
    EXPECT_NE(head.find("SET TERM ^ ;\r\rCREATE PROCEDURE P_ADD AS BEGIN END\r\rSET TERM ; ^\r\r"), std::string::npos);
}

TEST_F(SQLObjects, AColumnWithoutTypeGetsAndKeepsInteger)
{
    allOff();
    const std::int32_t t = entry("T", kEntity, "T'A");
    const std::int32_t a = column("T", "A", "");
    EXPECT_EQ(pass(t, kSQLCreatePass), "CREATE TABLE T\r(\r\tA INTEGER\r);\r\r");
    // The type is written back to the column's entry, so the dictionary and the script agree
    // afterwards.
    EXPECT_EQ(GetEntryDetailValue(doc, a, kDataType), "INTEGER");
}

TEST_F(SQLObjects, AMissingColumnIsReportedOnceAndNoStopsTheRun)
{
    allOff();
    const std::int32_t t = entry("T", kEntity, "T'A +\rT'GONE +\rT'B");
    column("T", "A", "INT");
    column("T", "B", "INT");
    std::vector<std::string> asked;
    SQLScriptRun run;
    // The answer decides how the run goes on: true skips the missing column and continues, false
    // stops it.
    run.ReportMissingEntry = [&](const std::string &name) {
        asked.push_back(name);
        return true;
    };
    std::string out;
    GenerateSQLEntry(doc, run, t, kSQLCreatePass, {}, {}, "X.SQL", out);
    // A and B are joined by one comma, with no gap where GONE would have stood.
    EXPECT_EQ(out, "CREATE TABLE T\r(\r\tA INT,\r\tB INT\r);\r\r");
    EXPECT_EQ(asked, std::vector<std::string>{"T'GONE"});

    run.ReportMissingEntry = [](const std::string &) { return false; };
    // After a refusal nothing of the script is handed back, and Stopped tells the caller that the
    // empty text is not a result.
    EXPECT_EQ(GenerateSQLScript(doc, run, {{t, {}, {}}}, "X.SQL"), "");
    EXPECT_TRUE(run.Stopped);
}

// Stands in for the team connection and keeps each change record as a pair of code and entry ID,
// in the order of arrival.
class RecordingTeam : public DictionaryTeamApi {
public:
    void AddChangeRec(std::int16_t code, std::int32_t id) override { changes.emplace_back(code, id); }
    void FreezeForOthers() override {}
    std::vector<std::pair<std::int16_t, std::int32_t>> changes;
};

TEST_F(SQLObjects, PhysicalNamesAreRebuiltAtTheStartOfARun)
{
    allOff();
    doc.fDefaults.SQLRegeneratePhysicalNames = true;
    doc.fDefaults.SQLUsePhysicalNames = true;
    doc.fDefaults.SQLNamesUnderscoreBetweenWords = true;
    doc.fDefaults.SQLNamesTruncate = 30;
    const std::int32_t t = entry("OrderLines", kEntity);
    // A stale name that must be replaced: OrderLines is split at the capital and becomes
    // ORDER_LINES in both the entry and the script.
    detail(t, kPhysical, "OLD_NAME");
    const std::string text = script({{t, {}, {}}});
    EXPECT_EQ(GetEntryDetailValue(doc, t, kPhysical), "ORDER_LINES");
    EXPECT_NE(text.find("CREATE TABLE ORDER_LINES"), std::string::npos);
}

TEST_F(SQLObjects, TheDictionaryGetsBareSQLNamesThroughItsHook)
{
    ASSERT_TRUE(DictionaryCodeHooks.MakeSQLName.Available());
    // Identifier delimiting is set, yet the hook has to return names without delimiters.
    doc.fDefaults.SQLDelimitIdentifiers = 3;
    const std::int32_t event = entry("SALES:ORDERS-TRG", kEvent);
    // The namespace before the colon and the table before the hyphen are both cut off. Once a
    // physical name exists, it is returned instead.
    EXPECT_EQ(DictionaryCodeHooks.MakeSQLName(doc, "SALES:ORDERS-TRG"), "TRG");
    detail(event, kPhysical, "TRG_P");
    EXPECT_EQ(DictionaryCodeHooks.MakeSQLName(doc, "SALES:ORDERS-TRG"), "TRG_P");
}

TEST_F(SQLObjects, ReferencingObjectsAreDroppedFirstAndCreatedLast)
{
    // Object 3 refers to 2 and 2 refers to 1. The result 3, 2, 1 is the order for drops; read
    // backwards it is the order for creation, parents first.
    std::vector<SQLScriptObject> objects{{1, {}, {}}, {2, {1}, {0}}, {3, {2}, {0}}};
    std::vector<std::int32_t> order;
    for (const SQLScriptObject &o : OrderSQLObjects(objects))
        order.push_back(o.EntryID);
    EXPECT_EQ(order, (std::vector<std::int32_t>{3, 2, 1}));
    // A cycle ends.
    objects = {{1, {2}, {0}}, {2, {1}, {0}}};
    // 1 and 2 refer to each other, so no order satisfies both. The call has to return, with
    // neither object lost or doubled.
    EXPECT_EQ(OrderSQLObjects(objects).size(), 2u);
}

} // namespace sqlobjectstest

namespace sqlobjectstest {

// Uses a document of its own instead of the fixture's, because it has to be attached to a team.
TEST(SQLTeamDictionary, RebuiltPhysicalNamesAreRecordedAsChanges)
{
    CurrentLanguage = 8;
    TDataDoc team("TDIC");
    team.SetNewDocumentDefaults();
    team.fDefaults.Language = 8;
    team.fDefaults.SQLRegeneratePhysicalNames = true;
    team.fDefaults.SQLNamesUnderscoreBetweenWords = true;
    team.fDefaults.SQLNamesTruncate = 30;
    RecordingTeam recorder;
    team.SetTeamApi(&recorder);
    TDDEntry *changed = team.AddEntry("OrderLines");
    changed->Type = kEntity;
    const std::int32_t changedID = changed->ID;
    SetEntryDetailValue(team, changedID, kPhysical, "OLD_NAME");
    // Other already has the physical name OTHER that the rules would give it, so it must leave no
    // change record.
    TDDEntry *kept = team.AddEntry("Other");
    kept->Type = kEntity;
    SetEntryDetailValue(team, kept->ID, kPhysical, "OTHER");
    // Drops whatever was recorded while the entries were set up, so that only the changes made by
    // the run are compared.
    recorder.changes.clear();
    SQLScriptRun run;
    GenerateSQLScript(team, run, {{changedID, {}, {}}}, "X.SQL");
    const std::vector<std::pair<std::int16_t, std::int32_t>> expected{{DictionaryTeamApi::kChanged, changedID}};
    EXPECT_EQ(recorder.changes, expected);
    // The document holds a pointer to a local object that is destroyed before it, being declared
    // later, so the link is cut first.
    team.SetTeamApi(nullptr);
}

} // namespace sqlobjectstest
