/*
 * Fills small data dictionaries in a test document, has a script generated from them, and checks
 * what that script does. Most of the tests hand the script to SQLite with a few queries and
 * compare the printed rows, so a script must run and not just look right. Where SQLite cannot
 * judge, as with COMMENT ON or doubled brackets, the text itself is compared or split into tokens.
 * The options in doc.fDefaults stay set between scripts of one test, so the loops set again what
 * each round depends on. Entries have to be in the dictionary before script() receives their ids.
 */
#include "SQLTestSupport.h"
#include "support/TestSupport.h"

#include <cctype>

using namespace sqltest;

// Scripts run by the database tools Debian packages: what is meant to run must run, and what a
// dictionary names cannot change what it does.
namespace sqltoolstest {

class SQLTools : public SQLFixture {
protected:
    void SetUp() override
    {
        SQLFixture::SetUp();
        if (!qvtest::toolPresent("sqlite3"))
            return;
    }

    // CUSTOMERS and ORDERS with keys, a unique key, an index, a check, a trigger and a view.
    std::vector<SQLScriptObject> model()
    {
        // In the contents text a star marks the key, plus signs join the members, and each member
        // is the table's name, an apostrophe and the column.
        const std::int32_t customers = entry("SALES:CUSTOMERS", kEntity,
                                             "*SALES:CUSTOMERS'CUST_ID +\r"
                                             "SALES:CUSTOMERS'NAME");
        // The first word alone is 75 characters, so a description wrapped near position seventy
        // finds no blank to break at before that limit.
        detail(customers, kDescribe, std::string(75, 'c') + " and more words after the seventieth position");
        column("SALES:CUSTOMERS", "CUST_ID", "INTEGER", "notnull");
        const std::int32_t name = column("SALES:CUSTOMERS", "NAME", "VARCHAR(40)");
        // The first test inserts a customer without a NAME and expects to read this default back
        // through the view.
        detail(name, kDefault, "'none'");
        const std::int32_t orders = entry("SALES:ORDERS", kEntity,
                                          "*SALES:ORDERS'ORDER_ID +\r@SALES:ORDERS'CUST_ID +\rSALES:ORDERS'CODE +\r"
                                          "SALES:ORDERS'QTY +\rSALES:ORDERS'TOTAL",
                                          "SALES:ORDERS-TRG_QTY\r");
        column("SALES:ORDERS", "ORDER_ID", "INTEGER", "notnull,descending");
        column("SALES:ORDERS", "CUST_ID", "INTEGER");
        detail(column("SALES:ORDERS", "CODE", "CHAR(4)"), kAltKey, "AK_CODE,");
        const std::int32_t qty = column("SALES:ORDERS", "QTY", "INTEGER");
        // ORDERS gets its checks in two ways: this one is written out on the column, while CK_CODE
        // below is an entry of its own that the table refers to by name.
        detail(qty, kConstraint, "CHECK (QTY >= 0)");
        detail(qty, kIndexKey, "IX_QTY,");
        detail(qty, kTrigName, "TRG_QTY,");
        section(entry("CK_CODE", kType), "ConstraintCode", "CHECK (length(CODE) = 4)");
        detail(orders, kConstraint, "CK_CODE");
        // The type is left empty on purpose of the case: SQLite accepts a column without a type,
        // so the script has to stay valid with nothing after the name.
        column("SALES:ORDERS", "TOTAL", "");
        const std::int32_t trigger = entry("SALES:ORDERS-TRG_QTY", kEvent);
        detail(trigger, kPhysical, "TRG_QTY");
        detail(trigger, kAction, "FIRING AFTER;ON UPDATE;SCOPE ROW");
        // The condition and the body work on different columns, so the trigger's effect can be
        // seen: an update to a QTY above 100 sets TOTAL, which is otherwise null, to 0.
        detail(trigger, kWhen, "NEW.QTY > 100");
        section(trigger, "TriggerCode", "BEGIN UPDATE ORDERS SET TOTAL = 0 WHERE ORDER_ID = NEW.ORDER_ID; END");
        const std::int32_t rel = entry("FK_ORDERS_CUST", kRelation);
        detail(rel, kParent, "SALES:CUSTOMERS(CUST_ID)");
        detail(rel, kChild, "SALES:ORDERS(CUST_ID)");
        section(rel, "ActionCode", "ON DELETE CASCADE");
        // The view has no columns of its own. Each attribute is an alias of a table's column, one
        // from ORDERS and one from CUSTOMERS, so its SELECT has to draw on both tables.
        const std::int32_t view = entry("SALES:V_ORDERS", kView, "SALES:V_ORDERS'ORDER_ID +\rSALES:V_ORDERS'NAME");
        detail(entry("SALES:V_ORDERS'ORDER_ID", kAttribute), kAlias, "SALES:ORDERS'ORDER_ID");
        detail(entry("SALES:V_ORDERS'NAME", kAttribute), kAlias, "SALES:CUSTOMERS'NAME");
        // ORDERS carries its parent table and the relationship entry beside its own id, which is
        // where its foreign key comes from. CUSTOMERS comes first, so the parent exists before the
        // table that refers to it.
        return {{customers, {}, {}}, {orders, {customers}, {rel}}, {view, {}, {}}};
    }

    void everything()
    {
        DDDefaultsRec &d = doc.fDefaults;
        d.SchemaPrefixOption = 2; // one database, no schemas
        for (bool *flag :
             {&d.SQLIncludeDescriptions, &d.SQLIndexForPK, &d.SQLIndexForAK, &d.SQLIndexForPI,
              &d.SQLIncludeTriggersStyle, &d.SQLIncludeViews, &d.SQLDropViews, &d.SQLDropTables, &d.SQLDropIndexes})
            *flag = true;
    }
};

TEST_F(SQLTools, AWholeScriptRunsAndRunsAgainOverItsOwnObjects)
{
    everything();
    const std::vector<SQLScriptObject> objects = model();
    for (const std::int16_t delimiters : {0, 2, 3}) {
        doc.fDefaults.SQLDelimitIdentifiers = delimiters;
        // Set in each round because the view's stored code was written with the previous round's
        // delimiters.
        doc.fDefaults.SQLRegenerateDefaultViewSQL = true;
        // The database starts empty, so the first script must not drop anything. The second is
        // generated with the drops on and runs straight after it, over the objects the first one
        // made.
        doc.fDefaults.SQLDropViews = doc.fDefaults.SQLDropTables = doc.fDefaults.SQLDropIndexes = false;
        const std::string createOnly = script(objects);
        doc.fDefaults.SQLDropViews = doc.fDefaults.SQLDropTables = doc.fDefaults.SQLDropIndexes = true;
        // The first run stored the view's default code, so this one drops the view too.
        const std::string full = script(objects);
        EXPECT_NE(full.find("CREATE TRIGGER"), std::string::npos);
        EXPECT_NE(full.find("REFERENCES"), std::string::npos);
        EXPECT_NE(full.find("DROP VIEW"), std::string::npos);
        const ToolResult result = runSQLite(
            createOnly + full, "PRAGMA foreign_keys = ON;\n"
                               "INSERT INTO CUSTOMERS (CUST_ID) VALUES (1);\n"
                               "INSERT INTO ORDERS (ORDER_ID, CUST_ID, CODE, QTY) VALUES (7, 1, 'ABCD', 500);\n"
                               "SELECT count(*), max(NAME) FROM V_ORDERS;\n"
                               "UPDATE ORDERS SET QTY = 500;\n"
                               "SELECT TOTAL FROM ORDERS;\n"
                               "SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master ORDER BY name);\n");
        ASSERT_TRUE(result.ran);
        EXPECT_EQ(result.exitCode, 0) << result.output << "\n" << unixLines(full);
        // The unique key AK_CODE has its own index; the one written for it takes a name of its own.
        EXPECT_EQ(result.output, "1|none\n0\nAK_CODE_IX,CUSTOMERS,IX_QTY,ORDERS,PKINDEX_CUSTOMERS,PKINDEX_ORDERS,"
                                 "TRG_QTY,V_ORDERS,sqlite_autoindex_ORDERS_1\n")
            << delimiters;
    }
}

TEST_F(SQLTools, NamesAndTextsOfTheDictionaryCannotChangeWhatTheScriptDoes)
{
    everything();
    doc.fDefaults.SQLDropTables = doc.fDefaults.SQLDropIndexes = doc.fDefaults.SQLDropViews = false;
    doc.fDefaults.SQLPKFKConstraintNames = true;
    // Each text tries to end a different surrounding: a double-quoted name, a bracketed name, a
    // string inside parentheses and a block comment. The last one also opens a new comment, so
    // that the original closing mark would not give it away as a syntax error.
    const std::string hostile[] = {"X\"; DROP TABLE VICTIM; --", "Y]; DROP TABLE VICTIM; --",
                                   "Z'); DROP TABLE VICTIM; --", "W */ DROP TABLE VICTIM; /*"};
    std::vector<SQLScriptObject> objects;
    for (std::size_t i = 0; i < std::size(hostile); ++i) {
        const std::string table = "T" + std::to_string(i);
        const std::int32_t id = entry(table, kEntity, "*" + table + "'K +\r" + table + "'V");
        detail(id, kPhysical, hostile[i]);
        detail(id, kDescribe, hostile[i]);
        const std::int32_t k = column(table, "K", "INTEGER");
        detail(k, kPhysical, hostile[i] + " key");
        // SQLite keeps tables and indexes in one namespace, so the added AK here and IX below keep
        // these names apart from the table's, which is the same hostile text.
        detail(k, kAltKey, hostile[i] + "AK,");
        detail(k, kIndexKey, "IX" + hostile[i] + ",");
        detail(column(table, "V", "TEXT"), kDescribe, hostile[i]);
        objects.push_back({id, {}, {}});
    }
    const std::int32_t view = entry("V_H", kView, "V_H'" + std::string("K"));
    detail(entry("V_H'K", kAttribute), kAlias, "T0'K");
    objects.push_back({view, {}, {}});
    // With block comment marks around the texts, the fourth hostile string has a comment it could
    // close.
    doc.fLanguages[7].KeyPrefix = "/* ";
    doc.fLanguages[7].KeySuffix = " */";
    // SQLite reads no "]" inside brackets (SQL Server reads it doubled), so brackets are left to
    // the unit tests of the naming.
    for (const std::int16_t delimiters : {0, 2}) {
        doc.fDefaults.SQLDelimitIdentifiers = delimiters;
        doc.fDefaults.SQLRegenerateDefaultViewSQL = true;
        const std::string text = script(objects);
        // VICTIM is created ahead of the script, so a DROP that escaped its quotes would really
        // remove it: the table count would fall from 5 to 4 and the last query would fail. The
        // index count leaves out rows without sql, which are the indexes SQLite makes itself for
        // unique keys, and so comes to 4 * 3 = 12.
        const ToolResult result =
            runSQLite("CREATE TABLE VICTIM (A);\n" + text,
                      "SELECT count(*) FROM sqlite_master WHERE type = 'table';\n"
                      "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL;\n"
                      "SELECT count(*) FROM VICTIM;\n");
        ASSERT_TRUE(result.ran);
        EXPECT_EQ(result.exitCode, 0) << result.output << "\n" << unixLines(text);
        // VICTIM and the four tables; per table its key index, unique index and plain index.
        EXPECT_EQ(result.output, "5\n12\n0\n") << delimiters << "\n" << unixLines(text);
    }
}

TEST_F(SQLTools, LongLinesStayWhole)
{
    const std::int32_t t = entry("T", kEntity, "T'A");
    const std::int32_t a = column("T", "A", "VARCHAR(250)");
    // The name of 190 characters and the default of 200 push the column's line far beyond usual
    // lengths, and NOT NULL comes after them, so a cut line would lose it.
    detail(a, kPhysical, std::string(190, 'N'));
    detail(a, kDefault, "'" + std::string(200, 'd') + "'");
    detail(a, kQualify, "notnull");
    const std::string text = script({{t, {}, {}}});
    EXPECT_NE(text.find(" NOT NULL"), std::string::npos);
    // The row is made of defaults alone, so a length of 200 shows that the literal was neither
    // shortened nor broken by a line end. The query spells out all 190 characters of the name and
    // fails if the created column has fewer.
    const ToolResult result = runSQLite(text, "INSERT INTO T DEFAULT VALUES;\nSELECT length(" + std::string(190, 'N')
                                                  + ") FROM T;\n");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, "200\n");
}

class SQLComments : public SQLFixture {};

TEST_F(SQLComments, TextsDoubleTheirQuotesAndColumnsAreNamedAsCreated)
{
    doc.fDefaults.SQLCommentOnTable = doc.fDefaults.SQLCommentOnColumn = true;
    const std::int32_t t = entry("T", kEntity, "T'A");
    detail(t, kDescribe, "Bob's table'); DROP TABLE X; --");
    detail(column("T", "A", "INT"), kDescribe, "it's");
    // The apostrophe after "table" is doubled like the one in "Bob's", so the DROP stays part of
    // the string. The expected text uses bare carriage returns as line ends.
    EXPECT_EQ(pass(t, kSQLCompletionPass), "COMMENT ON TABLE T IS 'Bob''s table''); DROP TABLE X; --';\r\r"
                                           "COMMENT ON COLUMN T.A IS 'it''s';\r\r");
    doc.fDefaults.SQLDelimitIdentifiers = 2;
    EXPECT_NE(pass(t, kSQLCompletionPass).find("COMMENT ON COLUMN \"T\".\"A\" IS"), std::string::npos);
}

} // namespace sqltoolstest

namespace sqltoolstest {

// A small SQL tokenizer: words, quoted strings and identifiers of the four quote forms (the closing
// character doubled inside), comments and single characters. False when a quote or comment is
// left open.
struct SQLToken {
    char kind; // 'w' word, 'q' quoted, 'p' punctuation
    // A quoted token keeps its quotes, so a name "VICTIM" in quotes differs from the bare word
    // VICTIM.
    std::string text;
};

// Tokens are appended to the caller's list, and those found before an open quote or comment remain
// there when the result is false. Comments and blanks leave no token.
bool tokenizeSQL(const std::string &text, std::vector<SQLToken> &tokens)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (text.compare(i, 2, "--") == 0) {
            // Either line end closes the comment, since scripts use carriage returns. A comment on
            // the last line may have none and then runs to the end of the text.
            i = text.find_first_of("\r\n", i);
            if (i == std::string::npos)
                i = text.size();
        } else if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", i + 2);
            if (end == std::string::npos)
                return false;
            i = end + 2;
        } else if (c == '\'' || c == '"' || c == '[') {
            const char close = c == '[' ? ']' : c;
            std::size_t j = i + 1;
            while (true) {
                if (j >= text.size())
                    return false;
                if (text[j] == close) {
                    // A doubled closing character is content. In 'it''s' the quotes at 3 and 4 are
                    // skipped together and the one at 6 ends the token, giving one token of seven
                    // characters instead of two.
                    if (j + 1 < text.size() && text[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            tokens.push_back({'q', text.substr(i, j + 1 - i)});
            i = j + 1;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            // The cast matters because isalnum is undefined for negative char values, which bytes
            // above 127 can be.
            std::size_t j = i;
            while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_'))
                ++j;
            tokens.push_back({'w', text.substr(i, j - i)});
            i = j;
        } else {
            tokens.push_back({'p', std::string(1, c)});
            ++i;
        }
    }
    return true;
}

class SQLTokens : public SQLFixture {};

TEST_F(SQLTokens, HostileNamesStayInsideTheirQuotesUnderEveryDelimiter)
{
    // No database runs these scripts, so names may carry schemas, repeat each other and use every
    // delimiter, brackets included.
    doc.fDefaults.SchemaPrefixOption = 1;
    DDDefaultsRec &d = doc.fDefaults;
    for (bool *flag :
         {&d.SQLIncludeDescriptions, &d.SQLIndexForPK, &d.SQLIndexForAK, &d.SQLIncludeTriggersStyle, &d.SQLDropTables,
          &d.SQLDropIndexes, &d.SQLDropTriggers, &d.SQLCommentOnTable, &d.SQLCommentOnColumn})
        *flag = true;
    const std::string hostile[] = {"A'); DROP TABLE VICTIM; --", "B]; DROP TABLE VICTIM; --",
                                   "C\"; DROP TABLE VICTIM; --", "D */ DROP TABLE VICTIM /*"};
    std::vector<SQLScriptObject> objects;
    for (std::size_t i = 0; i < std::size(hostile); ++i) {
        const std::string table = "S" + std::to_string(i) + ":T" + std::to_string(i);
        const std::int32_t id = entry(table, kEntity, "*" + table + "'K", table + "-TRG\r");
        detail(id, kPhysical, hostile[i]);
        detail(id, kDescribe, hostile[i]);
        const std::int32_t k = column(table, "K", "INTEGER");
        detail(k, kPhysical, hostile[i]);
        detail(k, kDescribe, hostile[i]);
        detail(k, kAltKey, hostile[i] + ",");
        const std::int32_t trigger = entry(table + "-TRG", kEvent);
        detail(trigger, kPhysical, hostile[i]);
        detail(trigger, kAction, "FIRING AFTER;ON UPDATE;SCOPE ROW");
        // The body has no semicolon, so the trigger adds one statement to the count below and not
        // more.
        section(trigger, "TriggerCode", "BEGIN END");
        detail(k, kTrigName, hostile[i] + ",");
        objects.push_back({id, {}, {}});
    }
    doc.fLanguages[7].KeyPrefix = "/* ";
    doc.fLanguages[7].KeySuffix = " */";
    for (const std::int16_t delimiters : {0, 1, 2, 3}) {
        doc.fDefaults.SQLDelimitIdentifiers = delimiters;
        const std::string text = script(objects);
        std::vector<SQLToken> tokens;
        ASSERT_TRUE(tokenizeSQL(text, tokens)) << delimiters << "\n" << unixLines(text);
        int statements = 0;
        for (const SQLToken &token : tokens) {
            // Text inside quotes arrives as one token and comments as none, so a bare VICTIM or an
            // additional semicolon can only come from a name or description that broke out. With
            // four tables the count must be 10 * 4 = 40.
            EXPECT_NE(token.text, "VICTIM") << delimiters << "\n" << unixLines(text);
            statements += token.text == ";" ? 1 : 0;
        }
        // Per table: DROP TRIGGER, DROP INDEX twice, DROP TABLE, CREATE TABLE, two COMMENT ON,
        // two CREATE INDEX and the trigger.
        EXPECT_EQ(statements, 10 * static_cast<int>(std::size(hostile))) << delimiters << "\n" << unixLines(text);
    }
}

} // namespace sqltoolstest
