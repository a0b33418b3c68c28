/*
 * Compares the SQL text generated from small dictionaries with the expected text, mostly byte for
 * byte: names, drop, create and completion statements, banners and comments. A test builds entries
 * with entry(), column(), detail() and section(), sets options in doc.fDefaults, and then writes
 * either one pass of one entry with pass() or a whole run with script(). Options and entries last
 * until the end of a test, so later steps build on what earlier ones set or cleared. Generated
 * lines end in "\r"; unixLines() is applied where an expression looks for "\n". The last test also
 * feeds the SQL-99 script to sqlite3 to see its foreign key enforced.
 */
#include "SQLTestSupport.h"

#include "app/options/AppOptions.h"
#include "runtime/messages/MsgB.h"
#include "codegen/driver/GenerateEntryCode.h"
#include "dictionary/composition/PhysicalNames.h"
#include "runtime/messages/MsgB.h"

#include <regex>

using namespace sqltest;

namespace sqlscripttest {

class SQLScript : public SQLFixture {
protected:
    // ORDERS with ORDER_ID (primary key, not null) and CUST_ID.
    std::int32_t orders()
    {
        const std::int32_t id = entry("ORDERS", kEntity, "*ORDERS'ORDER_ID +\rORDERS'CUST_ID");
        column("ORDERS", "ORDER_ID", "INTEGER", "notnull");
        column("ORDERS", "CUST_ID", "INTEGER");
        return id;
    }
};

TEST_F(SQLScript, TableOfANewDictionaryIsWrittenByteForByte)
{
    const std::int32_t id = orders();
    // A single pass keeps the tabs whatever ReplaceTabsWithSpaces says; the replacement belongs to
    // the run and to the entry code call.
    EXPECT_EQ(pass(id, kSQLCreatePass), "CREATE TABLE ORDERS\r(\r\tORDER_ID INTEGER NOT NULL,\r\tCUST_ID INTEGER,\r"
                                        "\tCONSTRAINT PK_ORDERS PRIMARY KEY (ORDER_ID)\r);\r\r");

    // Through a run, tabs become two blanks (ReplaceTabsWithSpaces is on in a new dictionary).
    const std::string text = afterBanner(script({{id, {}, {}}}));
    EXPECT_EQ(text, "CREATE TABLE ORDERS\r(\r  ORDER_ID INTEGER NOT NULL,\r  CUST_ID INTEGER,\r"
                    "  CONSTRAINT PK_ORDERS PRIMARY KEY (ORDER_ID)\r);\r\r");
    doc.fDefaults.ReplaceTabsWithSpaces = false;
    // The head "CREATE TABLE ORDERS" has 19 characters, and "\r(\r" adds three more, so the tab of
    // the first column stands at offset 22.
    EXPECT_EQ(afterBanner(script({{id, {}, {}}})).find("\tORDER_ID INTEGER NOT NULL,"), 22u);
}

// The entry code call answers for SQL as for the other languages: the passes of one table one by
// one (here the create pass after the drop pass), with the tabs as two blanks, and no banner or
// head of a whole script.
TEST_F(SQLScript, TheEntryCodeCallWritesOnePassOfATable)
{
    orders();
    CharBlock drop;
    CharBlock create;
    GenerateEntryCode(doc, "ORDERS", kSQLDropPass, 0, 0, platform::FilePath::fromFileSystem("TEST.SQL"), drop);
    GenerateEntryCode(doc, "ORDERS", kSQLCreatePass, 0, 0, platform::FilePath::fromFileSystem("TEST.SQL"), create);
    RegisterLanguageGenerator(codelanguage::SQL, nullptr);
    EXPECT_EQ(create, "CREATE TABLE ORDERS\r(\r  ORDER_ID INTEGER NOT NULL,\r  CUST_ID INTEGER,\r"
                      "  CONSTRAINT PK_ORDERS PRIMARY KEY (ORDER_ID)\r);\r\r");
    // "Generated" is a word of the banner, so its absence shows that a single pass was written
    // without one.
    EXPECT_EQ(drop.find("Generated"), std::string::npos) << drop;
    EXPECT_EQ(LastError, 0);
}

// Setting 1 ends a statement with ";" and an empty line, 2 with "go" on a line of its own and an
// empty line, and 3 with "/" on a line of its own and no empty line after it. Values outside 1 to
// 3, here 0 and 9, fall back to the "/" form.
TEST_F(SQLScript, TerminatorForms)
{
    const std::int32_t id = entry("T", kEntity);
    allOff();
    const struct {
        std::int16_t setting;
        const char *expected;
    } cases[] = {{1, "CREATE TABLE T\r(\r\r);\r\r"},
                 {2, "CREATE TABLE T\r(\r\r)\rgo\r\r"},
                 {3, "CREATE TABLE T\r(\r\r)\r/\r"},
                 {0, "CREATE TABLE T\r(\r\r)\r/\r"},
                 {9, "CREATE TABLE T\r(\r\r)\r/\r"}};
    for (const auto &c : cases) {
        doc.fDefaults.SQLTerminator = c.setting;
        EXPECT_EQ(pass(id, kSQLCreatePass), c.expected) << c.setting;
    }
}

TEST_F(SQLScript, BannerLinesArePaddedAndOnlyARunWithObjectsHasOne)
{
    // AppOptions is global, so it is moved aside and put back below. The checks in between are
    // EXPECTs, because a failing ASSERT would leave the test before the old options return.
    std::unique_ptr<AppOptionsRecType> saved = std::move(AppOptions);
    AppOptions = std::make_unique<AppOptionsRecType>();
    AppOptions->Name = "Ann";
    AppOptions->Organization = "A very long organization name that passes forty";
    const std::int32_t id = entry("T", kEntity);
    const std::string text = script({{id, {}, {}}});
    // Fills a line up to 40 characters but does not cut a longer one. " Created By:   Ann" has 18
    // characters and gets 22 blanks, while the organization line passes 40 and stays whole. The
    // "-- " in front is not counted.
    auto padded = [](std::string text) {
        if (text.size() < 40)
            text.append(40 - text.size(), ' ');
        return "--" + std::string(" ") + text + "\r";
    };
    const std::vector<std::string> expectedStarts = {
        padded(std::string(40, '=')), padded(" SQL Script Generated with Quorvane"), padded(" Created By:   Ann"),
        padded(" Organization: A very long organization name that passes forty"), padded(" Filename:     TEST.SQL")};
    std::size_t at = 0;
    for (const std::string &line : expectedStarts) {
        EXPECT_EQ(text.compare(at, line.size(), line), 0) << line;
        // Moves on to the character after the next line end instead of adding a fixed length,
        // because the organization line is longer than the others.
        at = text.find('\r', at) + 1;
    }
    // Date and time lines, the closing rule, then two empty lines.
    at = text.find('\r', text.find('\r', at) + 1) + 1;
    // 46 is the "-- " with 3 characters, the rule with 40 and three line ends: the rule's own and
    // those of the two empty lines.
    EXPECT_EQ(text.substr(at, 46), "-- ========================================\r\r\r");
    AppOptions = std::move(saved);

    // No object: no banner and no head, but the tail.
    doc.fDefaults.SQLIncludeMiscStart = true;
    doc.fDefaults.SQLIncludeMiscEnd = true;
    const std::int32_t start = entry("SEQ_A", kType);
    section(start, "MiscStartCode", "CREATE SEQUENCE A");
    const std::int32_t end = entry("GRANTS", kType);
    section(end, "MiscEndCode", "GRANT SELECT ON T TO PUBLIC");
    // Both options are on and both entries have code, yet CREATE SEQUENCE A is not written: the
    // head depends on there being an object, the tail does not.
    EXPECT_EQ(script({}), "GRANT SELECT ON T TO PUBLIC;\r\r");
}

TEST_F(SQLScript, NamingUnderDelimitersSchemaOptionsAndPhysicalNames)
{
    const std::int32_t table = entry("SALES:ORDERS", kEntity);
    entry("SALES:ORDERS'CUST_ID", kAttribute);
    doc.fDefaults.SchemaPrefix = "DW";
    // Schema option 1 takes the part of the entry's name before ":", 2 writes no schema and 3
    // takes SchemaPrefix. Each part is delimited by itself, so the dot stays outside the
    // delimiters. A column's name gets the schema but not its table: SALES:ORDERS'CUST_ID becomes
    // SALES.CUST_ID.
    const struct {
        std::int16_t delimiters, schema;
        const char *table, *column;
    } cases[] = {
        {0, 1, "SALES.ORDERS", "SALES.CUST_ID"},
        {0, 2, "ORDERS", "CUST_ID"},
        {0, 3, "DW.ORDERS", "DW.CUST_ID"},
        {1, 1, "'SALES'.'ORDERS'", "'SALES'.'CUST_ID'"},
        {1, 2, "'ORDERS'", "'CUST_ID'"},
        {2, 1, "\"SALES\".\"ORDERS\"", "\"SALES\".\"CUST_ID\""},
        {2, 3, "\"DW\".\"ORDERS\"", "\"DW\".\"CUST_ID\""},
        {3, 1, "[SALES].[ORDERS]", "[SALES].[CUST_ID]"},
        {3, 2, "[ORDERS]", "[CUST_ID]"},
        {3, 3, "[DW].[ORDERS]", "[DW].[CUST_ID]"},
    };
    for (const auto &c : cases) {
        doc.fDefaults.SQLDelimitIdentifiers = c.delimiters;
        doc.fDefaults.SchemaPrefixOption = c.schema;
        EXPECT_EQ(MakeSQLName(doc, "SALES:ORDERS", true, true), c.table) << c.delimiters << "/" << c.schema;
        EXPECT_EQ(MakeSQLName(doc, "SALES:ORDERS'CUST_ID", true, true), c.column) << c.delimiters << "/" << c.schema;
        // Without delimiters and schema the bare name, whatever the settings.
        EXPECT_EQ(MakeSQLName(doc, "SALES:ORDERS", false, false), "ORDERS");
    }
    // Option 3 without a SchemaPrefix, and physical names on and off.
    doc.fDefaults.SQLDelimitIdentifiers = 0;
    doc.fDefaults.SchemaPrefix.clear();
    // Schema option 3 is still set from the last case of the loop. With an empty prefix the dot
    // disappears along with the schema.
    EXPECT_EQ(MakeSQLName(doc, "SALES:ORDERS", true, true), "ORDERS");
    detail(table, kPhysical, "ORD_T");
    EXPECT_EQ(MakeSQLName(doc, "SALES:ORDERS", false, true), "ORD_T");
    doc.fDefaults.SQLUsePhysicalNames = false;
    EXPECT_EQ(MakeSQLName(doc, "SALES:ORDERS", false, true), "ORDERS");

    // Element names use the logical name; misc names the part after the first "_".
    doc.fDefaults.SchemaPrefixOption = 1;
    doc.fDefaults.SQLDelimitIdentifiers = 3;
    const std::int32_t misc = entry("SALES:SEQUENCE_ORDER_NO", kType);
    const std::int32_t plain = entry("AUDIT", kType);
    // Only the first "_" separates: SEQUENCE_ORDER_NO gives ORDER_NO and not NO. AUDIT has none
    // and is used whole. QualifiedEntrySQLName keeps the full name, and its last argument decides
    // about the delimiters, not about the schema.
    EXPECT_EQ(MiscElementSQLName(doc, misc, true), "[SALES].[ORDER_NO]");
    EXPECT_EQ(MiscElementSQLName(doc, plain, true), "[AUDIT]");
    EXPECT_EQ(QualifiedEntrySQLName(doc, misc, true), "[SALES].[SEQUENCE_ORDER_NO]");
    EXPECT_EQ(QualifiedEntrySQLName(doc, misc, false), "SALES.SEQUENCE_ORDER_NO");
}

TEST_F(SQLScript, IdentifiersAndLiteralsHoldTheirQuotes)
{
    // Setting 0 leaves a plain name alone and puts any of the other names here in double quotes.
    // Only the closing delimiter is doubled inside a name: O'Brien keeps its single quote within
    // double quotes, and in A]B[ the "]" is doubled but the "[" is not. An empty name stays empty
    // instead of becoming a pair of delimiters.
    const struct {
        std::int16_t delimiters;
        const char *name, *expected;
    } cases[] = {
        {0, "PLAIN_Name$1", "PLAIN_Name$1"},
        {0, "X; DROP TABLE Y", "\"X; DROP TABLE Y\""},
        {0, "A\"B", "\"A\"\"B\""},
        {0, "O'Brien", "\"O'Brien\""},
        {1, "O'Brien", "'O''Brien'"},
        {2, "A\"B", "\"A\"\"B\""},
        {3, "A]B[", "[A]]B[]"},
        {0, "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DelimitSQLIdentifierAs(c.name, c.delimiters), c.expected) << c.name;
    // The limit keeps the closing delimiter and never splits a doubled one.
    const std::string cut = DelimitSQLIdentifierAs(std::string(195, 'A') + "]]]", 3);
    // The opening bracket, 195 letters, two doubled brackets and the closing one make 201
    // characters. The third "]" would need two more and is dropped whole.
    EXPECT_EQ(cut, "[" + std::string(195, 'A') + "]]]]]");
    // After 198 letters the name has 200 characters with both delimiters. A doubled bracket would
    // bring it to 202, so the name ends one short of the limit of 201 instead of holding half a
    // pair.
    EXPECT_EQ(DelimitSQLIdentifierAs(std::string(198, 'A') + "]]]", 3), "[" + std::string(198, 'A') + "]");
    EXPECT_EQ(DelimitSQLIdentifierAs(std::string(300, 'B'), 2).size(), kSQLNameMax);
    EXPECT_EQ(SQLStringLiteral("it's"), "'it''s'");
}

TEST_F(SQLScript, DropStatementsOfEachKind)
{
    allOff();
    DDDefaultsRec &d = doc.fDefaults;
    // The three index options belong to this list, because the drop pass names the indexes that
    // the create side would make: without SQLIndexForPK there would be no PKINDEX_T to drop.
    for (bool *flag :
         {&d.SQLDropProcedures, &d.SQLDropPrivileges, &d.SQLDropAssertions, &d.SQLDropDomains, &d.SQLDropCharacters,
          &d.SQLDropCollations, &d.SQLDropTranslations, &d.SQLDropMiscStarts, &d.SQLDropMiscEnds, &d.SQLDropViews,
          &d.SQLDropTables, &d.SQLDropIndexes, &d.SQLIndexForPK, &d.SQLIndexForAK, &d.SQLIndexForPI})
        *flag = true;
    d.SQLDropRoutineOption = "RESTRICT";
    d.SQLDropDomainOption = "CASCADE";
    d.SQLDropCollationOption = "CASCADE";
    d.SQLDropTableOption = "CASCADE CONSTRAINTS";
    d.SQLDropIndexOption = "ONLINE";
    d.SQLDropViewOption = "CASCADE";
    // The kind of routine is read from its code in upper or lower case. Q_X, whose code creates
    // nothing, and GRANT_X, which is neither a role nor a user, get no statement. Routine names
    // are used whole, whereas ROLE_CLERK and USER_BOB are dropped under the part after the "_".
    section(entry("P_ADD", kModule), "RoutineCode", "create procedure $NAME$ as begin end");
    section(entry("F_GET", kModule), "RoutineCode", "CREATE FUNCTION F_GET RETURNS INT");
    section(entry("M_X", kModule), "RoutineCode", "CREATE METHOD M_X");
    section(entry("K_X", kModule), "RoutineCode", "CREATE PACKAGE K_X");
    section(entry("Q_X", kModule), "RoutineCode", "SELECT 1");
    section(entry("ROLE_CLERK", kType), "PrivilegeCode", "CREATE ROLE CLERK");
    section(entry("USER_BOB", kType), "PrivilegeCode", "CREATE USER BOB");
    section(entry("GRANT_X", kType), "PrivilegeCode", "GRANT SELECT ON T TO BOB");
    section(entry("POSITIVE", kType), "AssertionCode", "CHECK (1 > 0)");
    section(entry("MONEY", kType), "DomainCode", "DECIMAL(10,2)");
    section(entry("LATIN", kType), "CharacterCode", "GET LATIN1");
    section(entry("NOCASE", kType), "CollationCode", "FOR LATIN FROM X");
    section(entry("TR", kType), "TranslationCode", "FOR A TO B FROM C");
    section(entry("CLUSTER_ORD", kType), "MiscStartCode", "create cluster ORD (ID INT)");
    section(entry("NOMATCH", kType), "MiscEndCode", "CREATE NOTHING");
    const std::int32_t table = entry("T", kEntity, "*T'ID +\rT'CODE");
    // The index key is declared before the alternate key, but the drops come in a fixed order:
    // primary key index, alternate key index, then the plain one.
    detail(column("T", "ID", "INTEGER"), kIndexKey, "IX_ID,");
    detail(column("T", "CODE", "CHAR(2)"), kAltKey, "AK_CODE,");
    const std::int32_t view = entry("V_MAT", kView);
    section(view, "ViewCode", "create materialized view $NAME$ as select 1");

    SQLScriptRun run;
    // With ScriptStart set, the first entry is preceded by the drops of what belongs to no table:
    // routines, privileges, domains and the like. The call clears the flag, so the view written
    // next into the same text does not repeat them.
    run.ScriptStart = true;
    std::string out;
    GenerateSQLEntry(doc, run, table, kSQLDropPass, {}, {}, "X.SQL", out);
    GenerateSQLEntry(doc, run, view, kSQLDropPass, {}, {}, "X.SQL", out);
    EXPECT_FALSE(run.ScriptStart);
    EXPECT_EQ(afterBanner(out), "DROP PROCEDURE P_ADD RESTRICT;\r\r"
                                "DROP FUNCTION F_GET RESTRICT;\r\r"
                                "DROP METHOD M_X RESTRICT;\r\r"
                                "DROP PACKAGE K_X RESTRICT;\r\r"
                                "DROP ROLE CLERK;\r\r"
                                "DROP USER BOB;\r\r"
                                "DROP ASSERTION POSITIVE;\r\r"
                                "DROP DOMAIN MONEY CASCADE;\r\r"
                                "DROP CHARACTER SET LATIN;\r\r"
                                "DROP COLLATION NOCASE CASCADE;\r\r"
                                "DROP TRANSLATION TR;\r\r"
                                "DROP CLUSTER ORD INCLUDING TABLES;\r\r"
                                "DROP INDEX PKINDEX_T ONLINE;\r\r"
                                "DROP INDEX AK_CODE ONLINE;\r\r"
                                "DROP INDEX IX_ID ONLINE;\r\r"
                                "DROP TABLE T CASCADE CONSTRAINTS;\r\r"
                                "DROP MATERIALIZED VIEW V_MAT CASCADE;\r\r");

    // The other view forms, and no statement for a view without code.
    const struct {
        const char *code, *drop;
    } views[] = {{"CREATE MATERIALIZED VIEW LOG ON T", "DROP MATERIALIZED VIEW LOG ON V_MAT CASCADE;\r\r"},
                 {"CREATE SNAPSHOT LOG ON T", "DROP SNAPSHOT LOG ON V_MAT CASCADE;\r\r"},
                 {"Create Snapshot $NAME$", "DROP SNAPSHOT V_MAT CASCADE;\r\r"},
                 {"CREATE VIEW $NAME$ AS SELECT 1", "DROP VIEW V_MAT CASCADE;\r\r"}};
    // The statement is chosen by the opening words of the view's code, with LOG told apart from
    // the plain form. The name comes from the entry: the log is created on T in the code but
    // dropped on V_MAT.
    for (const auto &v : views) {
        section(view, "ViewCode", v.code);
        EXPECT_EQ(pass(view, kSQLDropPass), v.drop) << v.code;
    }
    const std::int32_t bare = entry("V_NONE", kView);
    EXPECT_EQ(pass(bare, kSQLDropPass), "");
}

TEST_F(SQLScript, MiscDropRowsAreTriedInOrderUntilAnEmptyRow)
{
    allOff();
    doc.fDefaults.SQLDropMiscStarts = true;
    // The rows of a new dictionary are cleared first, so that only the three set below can match.
    for (SQLDropRec &row : doc.fSQLDrops)
        row = {};
    // The code of SEQUENCE_ORDER_NO matches rows 0 and 1, and the first one supplies the
    // statement, with $NAME$ filled by ORDER_NO. Row 2 is left empty and ends the search, so row 3
    // is not tried for SPACE_MAIN, which gets no statement.
    doc.fSQLDrops[0] = {"CREATE SEQUENCE", "DROP SEQUENCE $NAME$"};
    doc.fSQLDrops[1] = {"SEQUENCE", "DROP OTHER $NAME$"};
    doc.fSQLDrops[3] = {"CREATE TABLESPACE", "DROP TABLESPACE $NAME$"};
    const std::int32_t seq = entry("SEQUENCE_ORDER_NO", kType);
    section(seq, "MiscStartCode", "create sequence ORDER_NO");
    const std::int32_t space = entry("SPACE_MAIN", kType);
    section(space, "MiscStartCode", "CREATE TABLESPACE MAIN");
    const std::int32_t table = entry("T", kEntity);
    SQLScriptRun run;
    run.ScriptStart = true;
    std::string out;
    GenerateSQLEntry(doc, run, table, kSQLDropPass, {}, {}, "X.SQL", out);
    // The earlier matching row wins; the row after the empty one is never reached.
    EXPECT_EQ(afterBanner(out), "DROP SEQUENCE ORDER_NO;\r\r");
}

TEST_F(SQLScript, CreateTableEdgeCases)
{
    allOff();
    doc.fDefaults.SQLIncludeConstraints = true;
    const std::int32_t empty = entry("EMPTY", kEntity);
    EXPECT_EQ(pass(empty, kSQLCreatePass), "CREATE TABLE EMPTY\r(\r\r);\r\r");

    const std::int32_t t = entry("T", kEntity, "T'A");
    column("T", "A", "INT");
    // InterBase, dialect 2, takes the qualifier after the table's name; the other dialects here
    // put it between CREATE and TABLE. An empty qualifier leaves no extra blank.
    const struct {
        std::int16_t dialect;
        const char *qualify, *head;
    } kinds[] = {{0, "GLOBAL TEMPORARY", "CREATE GLOBAL TEMPORARY TABLE T\r"},
                 {2, "EXTERNAL FILE 'f.dat'", "CREATE TABLE T EXTERNAL FILE 'f.dat'\r"},
                 {1, "", "CREATE TABLE T\r"},
                 {6, "RAW", "CREATE RAW TABLE T\r"}};
    for (const auto &k : kinds) {
        doc.fDefaults.SQLDialect = k.dialect;
        detail(t, kQualify, k.qualify);
        EXPECT_EQ(pass(t, kSQLCreatePass).rfind(k.head, 0), 0u) << k.qualify;
    }
    // The dialect and the qualifier are put back, because the checks below compare whole
    // statements.
    doc.fDefaults.SQLDialect = 0;
    detail(t, kQualify, "");

    // Table code: a whole statement replaces the generated one, anything else follows it.
    section(t, "TableCode", "create table $NAME$ (X INT)");
    // The code counts as a whole statement although it is written in lower case. $NAME$ is filled
    // in and the terminator is added.
    EXPECT_EQ(pass(t, kSQLCreatePass), "create table T (X INT);\r\r");
    section(t, "TableCode", "TABLESPACE USERS");
    EXPECT_EQ(pass(t, kSQLCreatePass), "CREATE TABLE T\r(\r\tA INT\r)\rTABLESPACE USERS;\r\r");
    section(t, "TableCode", "");

    // A literal constraint (with a blank) is written whole, commas and all; a list names entries
    // and ends at the first name without one.
    detail(t, kConstraint, "CHECK (A IN (1, 2))");
    EXPECT_EQ(pass(t, kSQLCreatePass), "CREATE TABLE T\r(\r\tA INT,\r\tCHECK (A IN (1, 2))\r);\r\r");
    section(entry("CK_A", kType), "ConstraintCode", "CHECK (A > 0)");
    section(entry("CK_B", kType), "ConstraintCode", "CHECK (A < 9)");
    // NOPE has no entry and ends the list, so CK_B is not written although it exists.
    detail(t, kConstraint, "CK_A,NOPE,CK_B");
    doc.fDefaults.SQLPKFKConstraintNames = true;
    EXPECT_EQ(pass(t, kSQLCreatePass), "CREATE TABLE T\r(\r\tA INT,\r\tCONSTRAINT CK_A CHECK (A > 0)\r);\r\r");
    // The name between the "$$" marks is that of a section of the same table, and the list of
    // constraints is read from there.
    detail(t, kConstraint, "$$ConstraintList$$");
    section(t, "ConstraintList", "CK_A,CK_B");
    EXPECT_EQ(pass(t, kSQLCreatePass), "CREATE TABLE T\r(\r\tA INT,\r\tCONSTRAINT CK_A CHECK (A > 0),\r"
                                       "\tCONSTRAINT CK_B CHECK (A < 9)\r);\r\r");
    // As ALTER statements: one per constraint.
    doc.fDefaults.SQLAlterConstraint = true;
    EXPECT_EQ(pass(t, kSQLCreatePass), "CREATE TABLE T\r(\r\tA INT\r);\r\r");
    EXPECT_EQ(pass(t, kSQLCompletionPass), "ALTER TABLE T ADD\r\tCONSTRAINT CK_A CHECK (A > 0);\r\r"
                                           "ALTER TABLE T ADD\r\tCONSTRAINT CK_B CHECK (A < 9);\r\r");
    detail(t, kConstraint, "");
    // Without a constraint the completion pass writes nothing, not even the head of an ALTER
    // TABLE.
    EXPECT_EQ(pass(t, kSQLCompletionPass), "");
}

TEST_F(SQLScript, KeysInsideTheTableAndAsAlterStatements)
{
    allOff();
    DDDefaultsRec &d = doc.fDefaults;
    d.SQLIncludePK = d.SQLIncludeAK = d.SQLIncludeFK = d.SQLPKFKConstraintNames = true;
    const std::int32_t customers = entry("CUSTOMERS", kEntity, "*CUSTOMERS'CUST_ID");
    column("CUSTOMERS", "CUST_ID", "INTEGER");
    const std::int32_t orders = entry("ORDERS", kEntity, "*ORDERS'ORDER_ID +\r@ORDERS'CUST_ID +\rORDERS'CODE");
    column("ORDERS", "ORDER_ID", "INTEGER");
    column("ORDERS", "CUST_ID", "INTEGER");
    detail(column("ORDERS", "CODE", "CHAR(4)"), kAltKey, "AK_CODE,");
    const std::int32_t rel = entry("FK_ORD_CUST", kRelation);
    detail(rel, kParent, "CUSTOMERS(CUST_ID)");
    detail(rel, kChild, "ORDERS(CUST_ID)");
    // The action code is written on a line of its own after the REFERENCES clause, both inside the
    // table and in the ALTER statement.
    section(rel, "ActionCode", "ON DELETE CASCADE");
    // An ID of 0 means that the relationship has no entry. It still takes a place in the list of
    // relations, beside the second CUSTOMERS in the list of referenced tables.
    const std::int32_t unnamed = 0;

    // The relationship without a name or entry is a key of its own too; with no column left for
    // it, it is left out and said so under a name made of the two tables.
    EXPECT_EQ(pass(orders, kSQLCreatePass, {customers, customers}, {rel, unnamed}),
              "-- Foreign key FK_ORDERS_CUSTOMERS left out: ORDERS has no column for CUSTOMERS's key column "
              "CUST_ID that no other relationship between the two tables takes (one marked \"@\" named "
              "CUSTOMERS_CUST_ID), and the Relation Details name no Referential Attributes.\r"
              "CREATE TABLE ORDERS\r(\r\tORDER_ID INTEGER,\r\tCUST_ID INTEGER,\r\tCODE CHAR(4),\r"
              "\tCONSTRAINT PK_ORDERS PRIMARY KEY (ORDER_ID),\r"
              "\tCONSTRAINT AK_CODE UNIQUE (CODE),\r"
              "\tCONSTRAINT FK_ORD_CUST FOREIGN KEY (CUST_ID) REFERENCES CUSTOMERS\r\tON DELETE CASCADE\r);\r\r");

    // Different column lists name the referenced columns.
    detail(rel, kChild, "ORDERS(CODE)");
    // In the text above, REFERENCES CUSTOMERS stands without columns, because CUST_ID is the
    // primary key and is named alike in both tables. Here CODE refers to CUST_ID, so the list must
    // be written out.
    EXPECT_NE(
        pass(orders, kSQLCreatePass, {customers}, {rel}).find("FOREIGN KEY (CODE) REFERENCES CUSTOMERS (CUST_ID)"),
        std::string::npos);
    detail(rel, kChild, "ORDERS(CUST_ID)");

    // The keys move from the create pass to the completion pass, in the order primary, alternate,
    // foreign key, and each gets a statement of its own. The column definitions stay as they were.
    d.SQLAlterPK = d.SQLAlterAK = d.SQLAlterFK = true;
    EXPECT_EQ(pass(orders, kSQLCreatePass, {customers}, {rel}),
              "CREATE TABLE ORDERS\r(\r\tORDER_ID INTEGER,\r\tCUST_ID INTEGER,\r\tCODE CHAR(4)\r);\r\r");
    EXPECT_EQ(pass(orders, kSQLCompletionPass, {customers}, {rel}),
              "ALTER TABLE ORDERS ADD\r\tCONSTRAINT PK_ORDERS PRIMARY KEY (ORDER_ID);\r\r"
              "ALTER TABLE ORDERS ADD\r\tCONSTRAINT AK_CODE UNIQUE (CODE);\r\r"
              "ALTER TABLE ORDERS ADD\r\tCONSTRAINT FK_ORD_CUST FOREIGN KEY (CUST_ID) REFERENCES CUSTOMERS\r"
              "\tON DELETE CASCADE;\r\r");
    EXPECT_EQ(pass(customers, kSQLCreatePass), "CREATE TABLE CUSTOMERS\r(\r\tCUST_ID INTEGER\r);\r\r");
}

TEST_F(SQLScript, KeyGroupMembersWithoutEntriesAndPrimaryKeysOfConstraints)
{
    allOff();
    DDDefaultsRec &d = doc.fDefaults;
    d.SQLIncludePK = d.SQLIncludeConstraints = d.SQLIndexForAK = true;
    const std::int32_t t = entry("T", kEntity, "*T'A +\rT'B");
    detail(column("T", "A", "INT"), kAltKey, "AK1,");
    column("T", "B", "INT");
    // A section named like the group is the index.
    section(t, "AK1", "CREATE UNIQUE INDEX $NAME$ ON $TABLE$ (A)");
    // The section's text is used as the index statement, with $NAME$ filled by the group and
    // $TABLE$ by the table.
    EXPECT_EQ(pass(t, kSQLCompletionPass), "CREATE UNIQUE INDEX AK1 ON T (A);\r\r");
    section(t, "AK1", "");
    // The section is emptied and renamed, so none is left under the group's name and the index is
    // generated from the key columns again.
    RenameEntrySection(doc, t, "AK1", "UNUSED");
    EXPECT_EQ(pass(t, kSQLCompletionPass), "CREATE INDEX AK1 ON T\r(\rA ASC\r);\r\r");

    // A primary key constraint entry replaces the generated key clause.
    section(entry("PK_T", kType), "ConstraintCode", "PRIMARY KEY (A)");
    detail(t, kConstraint, "PK_T");
    // A table can have only one primary key, so SQLIncludePK must not add its clause beside the
    // one from PK_T. Constraint names are off here, which is why PK_T itself does not appear.
    EXPECT_EQ(pass(t, kSQLCreatePass), "CREATE TABLE T\r(\r\tA INT,\r\tB INT,\r\tPRIMARY KEY (A)\r);\r\r");
}

} // namespace sqlscripttest

namespace sqlscripttest {

// A text of 80 characters without a blank stays on one line, since there is no place to cut it.
// With 69 letters and then a blank, the cut falls at offset 69. With 71 characters before the
// blanks it falls there, and all three blanks are dropped. If only blanks remain after the cut, no
// second line is written.
TEST_F(SQLScript, DescriptionsAreCutIntoCommentLinesAtABlankFromPositionSeventy)
{
    allOff();
    doc.fDefaults.SQLIncludeDescriptions = true;
    const std::int32_t t = entry("T", kEntity);
    const std::string sixtyNine(69, 'a');
    const struct {
        std::string text, comment;
    } cases[] = {
        {std::string(79, 'x'), "-- " + std::string(79, 'x') + "\r"},
        {std::string(80, 'x'), "-- " + std::string(80, 'x') + "\r"},
        {sixtyNine + " word  " + std::string(20, 'b'), "-- " + sixtyNine + "\r-- word  " + std::string(20, 'b') + "\r"},
        {sixtyNine + "ab   " + std::string(20, 'b'), "-- " + sixtyNine + "ab\r-- " + std::string(20, 'b') + "\r"},
        {sixtyNine + "b" + std::string(12, ' '), "-- " + sixtyNine + "b\r"},
        {"", ""},
    };
    for (const auto &c : cases) {
        detail(t, kDescribe, c.text);
        EXPECT_EQ(pass(t, kSQLCreatePass), c.comment + "CREATE TABLE T\r(\r\r);\r\r") << c.text;
    }
}

// Each dialect's script against the rules of its database: what the database refuses must not be
// there, what it needs must. The SQL-99 script also runs in sqlite3 with its keys enforced.
TEST_F(SQLScript, EachDialectWritesKeysAndIndexesItsDatabaseAccepts)
{
    DDDefaultsRec &d = doc.fDefaults;
    // The expressions below look for "\t" in front of columns and clauses, so the tabs must not
    // become blanks.
    d.ReplaceTabsWithSpaces = false;
    d.SQLIndexForPK = d.SQLIndexForAK = d.SQLIndexForPI = true;
    const std::int32_t customers = entry("CUSTOMERS", kEntity, "*CUSTOMERS'CUST_ID +\rCUSTOMERS'CODE");
    column("CUSTOMERS", "CUST_ID", "INTEGER");
    detail(column("CUSTOMERS", "CODE", "CHAR(4)"), kAltKey, "AK_CODE,");
    const std::int32_t orders = entry("ORDERS", kEntity, "*ORDERS'ORDER_ID +\r@ORDERS'CUST_ID +\rORDERS'REGION");
    column("ORDERS", "ORDER_ID", "INTEGER");
    column("ORDERS", "CUST_ID", "INTEGER");
    detail(column("ORDERS", "REGION", "INTEGER"), kIndexKey, "IX_REGION,");
    section(entry("CK_ORDER", kType), "ConstraintCode", "CHECK (ORDER_ID > 0)");
    detail(orders, kConstraint, "CK_ORDER");
    const std::int32_t rel = entry("FK_ORD_CUST", kRelation);
    detail(rel, kParent, "CUSTOMERS(CUST_ID)");
    detail(rel, kChild, "ORDERS(CUST_ID)");
    section(rel, "ActionCode", "ON DELETE CASCADE");
    const std::vector<SQLScriptObject> objects{{orders, {customers}, {rel}}, {customers, {}, {}}};

    struct Rules {
        std::int16_t dialect;
        std::vector<const char *> refused, needed;
    };
    // Oracle must show no index for the two keys, neither created nor dropped. Informix wants the
    // constraint's name after its definition, so the name in front is refused. For DB2 the columns
    // of the primary and the alternate key must be NOT NULL, while ORDERS'CUST_ID, only a foreign
    // key, stays nullable.
    const Rules rules[] = {
        {1,
         {"CREATE OR REPLACE TABLE", "INDEX PKINDEX_", "INDEX AK_CODE"},
         {"CREATE TABLE CUSTOMERS", "CREATE INDEX IX_REGION ON ORDERS"}},
        {6,
         {"CONSTRAINT [A-Z_]+ (PRIMARY KEY|UNIQUE|FOREIGN KEY|CHECK)", "ADD\n\t(PRIMARY|UNIQUE|FOREIGN|CHECK)"},
         {"PRIMARY KEY \\(ORDER_ID\\) CONSTRAINT PK_ORDERS", "UNIQUE \\(CODE\\) CONSTRAINT AK_CODE",
          "ON DELETE CASCADE CONSTRAINT FK_ORD_CUST", "CHECK \\(ORDER_ID > 0\\) CONSTRAINT CK_ORDER"}},
        {3,
         {},
         {"\tCUST_ID INTEGER NOT NULL,\n\tCODE CHAR\\(4\\) NOT NULL",
          "\tORDER_ID INTEGER NOT NULL,\n\tCUST_ID INTEGER,"}},
    };
    for (const bool alter : {false, true}) {
        d.SQLAlterPK = d.SQLAlterAK = d.SQLAlterFK = d.SQLAlterConstraint = alter;
        // The drop statements are switched on as well, so a refused index name is also caught in a
        // DROP INDEX.
        d.SQLDropTables = d.SQLDropIndexes = true;
        for (const Rules &r : rules) {
            d.SQLDialect = r.dialect;
            // ORDERS is listed before the CUSTOMERS it refers to, so the rules are checked with
            // the dependent table first in the list.
            const std::string text = unixLines(script(objects));
            for (const char *refused : r.refused)
                EXPECT_FALSE(std::regex_search(text, std::regex(refused)))
                    << "dialect " << r.dialect << " alter " << alter << ": " << refused << "\n"
                    << text;
            for (const char *needed : r.needed)
                EXPECT_TRUE(std::regex_search(text, std::regex(needed)))
                    << "dialect " << r.dialect << " alter " << alter << ": " << needed << "\n"
                    << text;
        }
    }

    // SQL-99 as sqlite3 takes it: keys inside the tables (it has no ALTER TABLE ... ADD
    // CONSTRAINT), a fresh database (nothing to drop).
    d.SQLDialect = 0;
    d.SQLAlterPK = d.SQLAlterAK = d.SQLAlterFK = d.SQLAlterConstraint = false;
    d.SQLDropTables = d.SQLDropIndexes = false;
    const ToolResult result = runSQLite("PRAGMA foreign_keys=ON;\n" + script(objects),
                                        "INSERT INTO CUSTOMERS VALUES (1, 'AB');\n"
                                        "INSERT INTO ORDERS VALUES (5, 1, 7);\n"
                                        "INSERT INTO ORDERS VALUES (6, 2, 7);");
    if (!result.ran)
        GTEST_SKIP() << "sqlite3 is not installed (scripts/setup.sh installs it)";
    EXPECT_NE(result.exitCode, 0);
    // A script that sqlite3 could not read would also end with an exit code other than zero. The
    // message shows that the tables were created and that the foreign key refused the row.
    EXPECT_NE(result.output.find("FOREIGN KEY constraint failed"), std::string::npos) << result.output;
}

} // namespace sqlscripttest
