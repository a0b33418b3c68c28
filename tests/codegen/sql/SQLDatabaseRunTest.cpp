// The SQL-99 script of a whole data model runs in the databases it is meant for: PostgreSQL (a
// throwaway cluster of the test's own) and sqlite3, under every switch that changes its statements,
// twice in a row over its own objects, and the foreign keys it writes hold.

#include "SQLTestSupport.h"
#include "ThrowawayPostgres.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <regex>

using namespace sqltest;

namespace sqldatabaseruntest {

// The model of a shop as a new user draws it: CUSTOMER, ORDERS, PRODUCT and ORDER_LINE with their
// keys, defaults and checks, an alternate key AK_EMAIL and an index IX_CUST_NAME; PLACES a named
// connection without an entry, CONTAINS a diamond with its columns and ON DELETE CASCADE, REFERS_TO
// a diamond whose Relation Details name the tables only. Physical names differ from the logical
// ones where that changes the script: two tables, a column, and a foreign key column whose name
// differs from the key it references.
class SQLDatabaseRun : public SQLFixture {
protected:
    // Each entry is drawn the way the dictionary stores it. In an attribute list * marks a primary
    // key column and @ a foreign key column, so *@ORDER_LINE'ORDER_ID is both. The returned
    // objects name their parents and relationships in parallel lists: the parent at one position
    // is reached through the relationship at the same position.
    std::vector<SQLScriptObject> shop()
    {
        const std::int32_t customer = entry("CUSTOMER", kEntity,
                                            "*CUSTOMER'CUST_ID +\rCUSTOMER'NAME +\rCUSTOMER'EMAIL +\rCUSTOMER'CREDIT");
        detail(customer, kPhysical, "CUSTOMERS");
        column("CUSTOMER", "CUST_ID", "INTEGER", "notnull");
        // The logical name NAME and the physical name CUST_NAME differ, so a script with physical
        // names must use CUST_NAME in the table and in the index alike.
        const std::int32_t name = column("CUSTOMER", "NAME", "VARCHAR(40)", "notnull");
        detail(name, kIndexKey, "IX_CUST_NAME,");
        detail(name, kPhysical, "CUST_NAME");
        // EMAIL is left without notnull on purpose of the dialect rules below: dialects 2 and 3
        // have to add NOT NULL to an alternate key column by themselves.
        detail(column("CUSTOMER", "EMAIL", "VARCHAR(80)"), kAltKey, "AK_EMAIL,");
        const std::int32_t credit = column("CUSTOMER", "CREDIT", "DECIMAL(10,2)");
        detail(credit, kDefault, "0");
        detail(credit, kConstraint, "CHECK (CREDIT >= 0)");

        const std::int32_t orders = entry("ORDERS", kEntity,
                                          "*ORDERS'ORDER_ID +\r@ORDERS'CUST_ID +\rORDERS'ORDER_DATE +\rORDERS'STATUS");
        column("ORDERS", "ORDER_ID", "INTEGER", "notnull");
        // The key column is CUSTOMER_ID here and CUST_ID in the parent. The foreign key therefore
        // has to read (CUSTOMER_ID) REFERENCES ... (CUST_ID), which fails if the generator takes
        // one name for both sides.
        detail(column("ORDERS", "CUST_ID", "INTEGER", "notnull"), kPhysical, "CUSTOMER_ID");
        column("ORDERS", "ORDER_DATE", "DATE");
        const std::int32_t status = column("ORDERS", "STATUS", "CHAR(1)");
        detail(status, kDefault, "'N'");
        detail(status, kConstraint, "CHECK (STATUS IN ('N', 'S'))");

        const std::int32_t product = entry("PRODUCT", kEntity, "*PRODUCT'PROD_ID +\rPRODUCT'TITLE +\rPRODUCT'PRICE");
        detail(product, kPhysical, "PRODUCTS");
        // A primary key column without notnull. Dialects 2, 3 and 4 must write NOT NULL for it all
        // the same, and TITLE right after it lets a pattern tell this PROD_ID from the one in
        // ORDER_LINE.
        column("PRODUCT", "PROD_ID", "INTEGER");
        column("PRODUCT", "TITLE", "VARCHAR(60)");
        detail(column("PRODUCT", "PRICE", "DECIMAL(8,2)"), kConstraint, "CHECK (PRICE > 0)");

        // The key is made of ORDER_ID and LINE_NO together, so one order can hold several lines.
        // PROD_ID is a foreign key only.
        const std::int32_t line = entry("ORDER_LINE", kEntity,
                                        "*@ORDER_LINE'ORDER_ID +\r*ORDER_LINE'LINE_NO +\r@ORDER_LINE'PROD_ID +\r"
                                        "ORDER_LINE'QTY");
        column("ORDER_LINE", "ORDER_ID", "INTEGER");
        column("ORDER_LINE", "LINE_NO", "SMALLINT");
        column("ORDER_LINE", "PROD_ID", "INTEGER");
        const std::int32_t qty = column("ORDER_LINE", "QTY", "SMALLINT");
        detail(qty, kDefault, "1");
        detail(qty, kConstraint, "CHECK (QTY > 0)");

        const std::int32_t contains = entry("CONTAINS", kRelation);
        detail(contains, kParent, "ORDERS(ORDER_ID)");
        detail(contains, kChild, "ORDER_LINE(ORDER_ID)");
        // The action follows the REFERENCES clause. The run tests depend on it: deleting order 10
        // has to take its line along.
        section(contains, "ActionCode", "ON DELETE CASCADE");
        const std::int32_t refersTo = entry("REFERS_TO", kRelation);
        // Empty parentheses leave the generator to find the columns itself. If it fails to, the
        // script holds FOREIGN KEY (), which the tests look for.
        detail(refersTo, kParent, "PRODUCT()");
        detail(refersTo, kChild, "ORDER_LINE()");

        // PLACES has no entry of its own, so its relationship ID is 0 and its name comes from the
        // fourth list. The two diamonds below carry real IDs and need no name there.
        SQLScriptObject places{orders, {customer}, {0}, {"PLACES"}};
        return {{line, {orders, product}, {contains, refersTo}, {}},
                places,
                {customer, {}, {}, {}},
                {product, {}, {}, {}}};
    }

    // One setting of the four switches that change the statements. The four flags give 16
    // combinations, which variants() filters down to those a database takes.
    struct Variant {
        bool indexes, schema, physical, alter;
        std::string describe() const
        {
            return std::string("indexes ") + (indexes ? "on" : "off") + ", schema prefix " + (schema ? "on" : "off")
                   + ", physical names " + (physical ? "on" : "off") + ", ALTER " + (alter ? "on" : "off");
        }
    };

    // Writes a variant into the document's defaults, where it stays until the next call. The
    // dialect is not touched, so a caller that needs a certain one sets it separately. With drops
    // off the script suits an empty database; with drops on it can run over the tables of an
    // earlier run.
    void set(const Variant &v, bool drops)
    {
        DDDefaultsRec &d = doc.fDefaults;
        d.SQLIndexForPK = d.SQLIndexForAK = d.SQLIndexForPI = v.indexes;
        d.SchemaPrefixOption = v.schema ? 3 : 2;
        // The prefix is filled in even when the option is off, so a script without SALES shows
        // that the option alone decides.
        d.SchemaPrefix = "SALES";
        d.SQLUsePhysicalNames = v.physical;
        d.SQLAlterPK = d.SQLAlterFK = d.SQLAlterAK = d.SQLAlterConstraint = v.alter;
        d.SQLDropTables = d.SQLDropIndexes = drops;
    }

    // Rows for every table, by position, whatever the columns are called under the variant.
    static std::string rows(const std::string &prefix, bool physical)
    {
        // Only these two tables have a physical name. ORDERS and ORDER_LINE are called the same in
        // each variant. Parents are inserted before the rows that refer to them, since the foreign
        // keys are checked as the rows arrive, and the values meet the checks: credit 5, price
        // 1.5, status N and quantity 2.
        const std::string customer = prefix + (physical ? "CUSTOMERS" : "CUSTOMER");
        const std::string product = prefix + (physical ? "PRODUCTS" : "PRODUCT");
        return "INSERT INTO " + customer + " VALUES (1, 'Ada', 'ada@example.org', 5);\n" + "INSERT INTO " + product
               + " VALUES (7, 'Pen', 1.5);\n" + "INSERT INTO " + prefix + "ORDERS VALUES (10, 1, '2026-01-02', 'N');\n"
               + "INSERT INTO " + prefix + "ORDER_LINE VALUES (10, 1, 7, 2);\n";
    }
    // Inserts each foreign key must refuse: an order of no customer (PLACES), a line of no order
    // (CONTAINS), a line of no product (REFERS_TO).
    static std::vector<std::string> refused(const std::string &prefix)
    {
        // These need the data of rows() in place, so that each insert breaks one key and nothing
        // else. (99, 1, 7, 2) names a product that exists but no order 99; (10, 2, 99, 2) names
        // order 10 but no product 99, and its line number 2 keeps it clear of the primary key (10,
        // 1).
        return {"INSERT INTO " + prefix + "ORDERS VALUES (11, 99, '2026-01-02', 'N');",
                "INSERT INTO " + prefix + "ORDER_LINE VALUES (99, 1, 7, 2);",
                "INSERT INTO " + prefix + "ORDER_LINE VALUES (10, 2, 99, 2);"};
    }

    // Passing false leaves out the variants with that switch on. Both true gives all 16; both
    // false gives 4, the index switch times the physical name switch.
    static std::vector<Variant> variants(bool schemas, bool alter)
    {
        std::vector<Variant> all;
        for (const bool indexes : {false, true})
            for (const bool schema : {false, true})
                for (const bool physical : {false, true})
                    for (const bool alterKeys : {false, true})
                        if ((schemas || !schema) && (alter || !alterKeys))
                            all.push_back({indexes, schema, physical, alterKeys});
        return all;
    }
};

// One server serves the whole test, and each variant gets a database of its own, so tables left by
// one variant cannot collide with or hide a fault in the next.
TEST_F(SQLDatabaseRun, TheShopRunsInPostgreSQLUnderEverySwitchTwiceAndItsForeignKeysHold)
{
    const std::vector<SQLScriptObject> objects = shop();
    ThrowawayPostgres server;
    // An empty string means the server is up; otherwise it holds the reason, and the test is
    // skipped rather than failed.
    const std::string why = server.start();
    if (!why.empty())
        GTEST_SKIP() << "PostgreSQL cannot be started here (scripts/setup.sh installs it): " << why;

    int number = 0;
    for (const Variant &v : variants(true, true)) {
        SCOPED_TRACE(v.describe());
        const std::string database = "shop" + std::to_string(++number);
        // CREATE DATABASE has to be sent over a connection to a database that exists already,
        // hence postgres. The new ones are shop1 to shop16.
        ToolResult made = server.sql("postgres", "CREATE DATABASE " + database + ";");
        ASSERT_EQ(made.exitCode, 0) << made.output;
        if (v.schema) {
            // The scripts write SALES. before their tables but do not create the schema, so it
            // must be there before the first one runs.
            made = server.sql(database, "CREATE SCHEMA SALES;");
            ASSERT_EQ(made.exitCode, 0) << made.output;
        }
        set(v, false);
        const std::string createOnly = script(objects);
        set(v, true);
        const std::string full = script(objects);
        // An empty column list means that the columns of REFERS_TO were not found. PostgreSQL
        // would reject such a script, so the variant stops here with the text at hand.
        ASSERT_EQ(full.find("FOREIGN KEY ()"), std::string::npos) << unixLines(full);
        // No constraint name behind a schema, and every REFERENCES names its table as the table's
        // CREATE TABLE does.
        EXPECT_FALSE(std::regex_search(unixLines(full), std::regex("CONSTRAINT [A-Z_]+\\."))) << unixLines(full);
        const std::string prefix = v.schema ? "SALES." : "";
        EXPECT_NE(full.find("REFERENCES " + prefix + (v.physical ? "CUSTOMERS" : "CUSTOMER")), std::string::npos)
            << unixLines(full);
        EXPECT_NE(full.find("CREATE TABLE " + prefix + (v.physical ? "CUSTOMERS" : "CUSTOMER")), std::string::npos)
            << unixLines(full);

        // The order matters. The database starts empty, so the script without drops goes first;
        // the first full script then drops what that one made, and the second drops what the first
        // full one made. The last run proves that the script can follow itself.
        for (const std::string &text : {createOnly, full, full}) {
            const ToolResult result = server.sql(database, text);
            ASSERT_TRUE(result.ran);
            ASSERT_EQ(result.exitCode, 0) << result.output << "\n" << unixLines(text);
        }
        // Order 10 has one line, so the count falls from 1 to 0 only through the cascade. ORDER_ID
        // has no physical name, which makes the condition valid in each variant. The words before
        // the count give the search below something that a bare 0 in the output could not match.
        const ToolResult filled = server.sql(database, rows(prefix, v.physical) + "DELETE FROM " + prefix
                                                           + "ORDERS WHERE ORDER_ID = 10;\n"
                                                             "SELECT 'lines left: ' || count(*) FROM "
                                                           + prefix + "ORDER_LINE;");
        // The exit code matters as much as the count: had the line never been inserted, the count
        // would be 0 as well.
        EXPECT_EQ(filled.exitCode, 0) << filled.output << "\n" << unixLines(full);
        EXPECT_NE(filled.output.find("lines left: 0"), std::string::npos) << filled.output;
        // Puts back the order just deleted. Without it the line of the missing product would also
        // lack its order, and its refusal would no longer speak for REFERS_TO.
        server.sql(database, "INSERT INTO " + prefix + "ORDERS VALUES (10, 1, '2026-01-02', 'N');");
        for (const std::string &insert : refused(prefix)) {
            const ToolResult bad = server.sql(database, insert);
            EXPECT_NE(bad.exitCode, 0) << insert;
            // A nonzero exit code could also come from a wrong table name or a failed check, so
            // the message has to name the foreign key as the cause.
            EXPECT_NE(bad.output.find("violates foreign key constraint"), std::string::npos) << insert << "\n"
                                                                                             << bad.output;
        }
    }
}

// sqlite3 has no schemas in REFERENCES (a schema is an attached database there) and no ALTER TABLE
// ... ADD CONSTRAINT, so its variants keep the tables unqualified and the keys inside them.
TEST_F(SQLDatabaseRun, TheShopRunsInSQLiteUnderEverySwitchItTakesTwiceAndItsForeignKeysHold)
{
    const std::vector<SQLScriptObject> objects = shop();
    if (!qvtest::toolPresent("sqlite3"))
        return;
    // Four variants: indexes off and on, each with logical and with physical names.
    for (const Variant &v : variants(false, false)) {
        SCOPED_TRACE(v.describe());
        set(v, false);
        const std::string createOnly = script(objects);
        set(v, true);
        const std::string full = script(objects);
        const ToolResult result = runSQLite("PRAGMA foreign_keys=ON;\n" + createOnly + full + full,
                                            rows("", v.physical)
                                                + "DELETE FROM ORDERS WHERE ORDER_ID = 10;\n"
                                                  "SELECT 'lines left: ' || count(*) FROM ORDER_LINE;");
        ASSERT_TRUE(result.ran);
        EXPECT_EQ(result.exitCode, 0) << result.output << "\n" << unixLines(full);
        EXPECT_NE(result.output.find("lines left: 0"), std::string::npos) << result.output;
        for (const std::string &insert : refused("")) {
            // The script has no drops and the rows reuse the same keys, so each call has to begin
            // with an empty database. Order 10 is still there in this run, as nothing deletes it.
            const ToolResult bad = runSQLite("PRAGMA foreign_keys=ON;\n" + createOnly, rows("", v.physical) + insert);
            EXPECT_NE(bad.exitCode, 0) << insert;
            // SQLite's message does not say which key failed. That each insert breaks a single key
            // is what ties the refusal to one relationship.
            EXPECT_NE(bad.output.find("FOREIGN KEY constraint failed"), std::string::npos) << insert << "\n"
                                                                                           << bad.output;
        }
    }
}

// Each dialect's script of the same model, with the schema prefix, physical names, every index
// and the drops on, held statement kind by statement kind against the rules of its database.
TEST_F(SQLDatabaseRun, EachDialectWritesEveryStatementKindItsDatabaseTakes)
{
    const std::vector<SQLScriptObject> objects = shop();
    // The patterns below look for a tab before a column name, which spaces would not match.
    doc.fDefaults.ReplaceTabsWithSpaces = false;
    // Both lists hold regular expressions searched for anywhere in the script, so dots and
    // parentheses that belong to the SQL are escaped.
    struct Rules {
        std::int16_t dialect;
        std::vector<const char *> needed, refused;
    };
    const char *const everywhereRefused[] = {"FOREIGN KEY \\(\\)", "CONSTRAINT SALES\\.", "CREATE OR REPLACE TABLE"};
    // Dialects 0, 2, 4 and 5 get a separate index AK_EMAIL_IX beside the constraint AK_EMAIL; 1, 3
    // and 6 must write no index for a key. The schema stands before the index name in CREATE INDEX
    // for 1, 3 and 6 only, and dialect 2 has no schema at all. DROP INDEX names the table too in 4
    // and 5, each in its own form. Dialect 6 puts the constraint name after the constraint instead
    // of before it.
    const Rules rules[] = {
        {0,
         {"CREATE TABLE SALES\\.CUSTOMERS\n", "CONSTRAINT AK_EMAIL UNIQUE \\(EMAIL\\)",
          "CREATE INDEX AK_EMAIL_IX ON SALES\\.CUSTOMERS\n", "DROP INDEX SALES\\.AK_EMAIL_IX;",
          "CREATE INDEX IX_CUST_NAME ON SALES\\.CUSTOMERS\n", "CREATE INDEX PKINDEX_CUSTOMERS ON SALES\\.CUSTOMERS",
          "CONSTRAINT PLACES FOREIGN KEY \\(CUSTOMER_ID\\) REFERENCES SALES\\.CUSTOMERS \\(CUST_ID\\)",
          "CONSTRAINT REFERS_TO FOREIGN KEY \\(PROD_ID\\) REFERENCES SALES\\.PRODUCTS",
          "CONSTRAINT CONTAINS FOREIGN KEY \\(ORDER_ID\\) REFERENCES SALES\\.ORDERS\n\tON DELETE CASCADE"},
         {"CREATE INDEX SALES\\.", "INDEX AK_EMAIL ON"}},
        {1,
         {"CREATE TABLE SALES\\.CUSTOMERS\n", "CREATE INDEX SALES\\.IX_CUST_NAME ON SALES\\.CUSTOMERS\n",
          "DROP INDEX SALES\\.IX_CUST_NAME;", "REFERENCES SALES\\.PRODUCTS"},
         {"INDEX (SALES\\.)?PKINDEX_", "INDEX (SALES\\.)?AK_EMAIL"}},
        {2,
         {"CREATE TABLE CUSTOMERS\n", "\tCUST_ID INTEGER NOT NULL,", "\tEMAIL VARCHAR\\(80\\) NOT NULL,",
          "\tPROD_ID INTEGER NOT NULL,\n\tTITLE", "\tLINE_NO SMALLINT NOT NULL,",
          "CREATE INDEX AK_EMAIL_IX ON CUSTOMERS\n", "DROP INDEX AK_EMAIL_IX;", "REFERENCES CUSTOMERS \\(CUST_ID\\)"},
         {"SALES\\.", "\tEMAIL VARCHAR\\(80\\),"}},
        {3,
         {"\tEMAIL VARCHAR\\(80\\) NOT NULL,", "\tPROD_ID INTEGER NOT NULL,\n\tTITLE",
          "CREATE INDEX SALES\\.IX_CUST_NAME ON SALES\\.CUSTOMERS\n", "DROP INDEX SALES\\.IX_CUST_NAME;"},
         {"INDEX (SALES\\.)?PKINDEX_", "INDEX (SALES\\.)?AK_EMAIL"}},
        {4,
         {"\tPROD_ID INTEGER NOT NULL,\n\tTITLE", "CREATE INDEX AK_EMAIL_IX ON SALES\\.CUSTOMERS\n",
          "DROP INDEX SALES\\.CUSTOMERS\\.AK_EMAIL_IX;", "DROP INDEX SALES\\.CUSTOMERS\\.IX_CUST_NAME;"},
         {"CREATE INDEX SALES\\.", "INDEX AK_EMAIL ON", "DROP INDEX SALES\\.[A-Z_]+;"}},
        {5,
         {"CREATE INDEX AK_EMAIL_IX ON SALES\\.CUSTOMERS\n", "DROP INDEX AK_EMAIL_IX ON SALES\\.CUSTOMERS;",
          "DROP INDEX PKINDEX_CUSTOMERS ON SALES\\.CUSTOMERS;"},
         {"CREATE INDEX SALES\\.", "DROP INDEX SALES\\.", "INDEX AK_EMAIL ON"}},
        {6,
         {"PRIMARY KEY \\(CUST_ID\\) CONSTRAINT PK_CUSTOMERS",
          "FOREIGN KEY \\(CUSTOMER_ID\\) REFERENCES SALES\\.CUSTOMERS \\(CUST_ID\\) CONSTRAINT PLACES",
          "CREATE INDEX SALES\\.IX_CUST_NAME ON SALES\\.CUSTOMERS\n"},
         {"CONSTRAINT [A-Z_]+ (PRIMARY|UNIQUE|FOREIGN|CHECK)", "INDEX (SALES\\.)?PKINDEX_",
          "INDEX (SALES\\.)?AK_EMAIL"}},
    };
    // The same patterns must hold with keys written inside CREATE TABLE and with keys added by
    // ALTER, which makes 14 scripts for the 7 dialects.
    for (const bool alter : {false, true}) {
        set({true, true, true, alter}, true);
        for (const Rules &r : rules) {
            doc.fDefaults.SQLDialect = r.dialect;
            // The generator ends lines with a carriage return; the patterns expect \n, so the text
            // is converted first.
            const std::string text = unixLines(script(objects));
            SCOPED_TRACE(std::string(r.dialect == 0 ? "SQL-99" : "dialect ") + std::to_string(r.dialect) + " ALTER "
                         + (alter ? "on" : "off") + "\n" + text);
            for (const char *needed : r.needed)
                EXPECT_TRUE(std::regex_search(text, std::regex(needed))) << needed;
            for (const char *refused : r.refused)
                EXPECT_FALSE(std::regex_search(text, std::regex(refused))) << refused;
            for (const char *refused : everywhereRefused)
                EXPECT_FALSE(std::regex_search(text, std::regex(refused))) << refused;
        }
    }

    // Names the generator builds are cut to what the database takes: Oracle's 30 characters.
    const std::string longName = "ORDER_LINE_HISTORY_ARCHIVE_2026";
    // The name has 31 characters, so PK_ in front makes 34. Cut to 30, the constraint is
    // PK_ORDER_LINE_HISTORY_ARCHIVE_, with 2026 gone.
    const std::int32_t archive = entry(longName, kEntity, "*" + longName + "'ID");
    column(longName, "ID", "INTEGER");
    set({false, false, false, false}, false);
    // The loop above leaves its last dialect in the defaults, so it is set again here.
    doc.fDefaults.SQLDialect = 1;
    EXPECT_NE(pass(archive, kSQLCreatePass).find("CONSTRAINT " + ("PK_" + longName).substr(0, 30) + " PRIMARY KEY"),
              std::string::npos)
        << pass(archive, kSQLCreatePass);
}

} // namespace sqldatabaseruntest
