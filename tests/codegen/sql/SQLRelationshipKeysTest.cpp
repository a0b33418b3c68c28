// Foreign keys of relationships whose Relation Details name no columns, when every table names its
// key alike (ID): the dependent's column is found by its "@" mark and the referenced table's name,
// never its own key; and each dialect's script held against its database's grammar for indexes,
// NOT NULL and reserved words.

#include "SQLTestSupport.h"

#include "dictionary/composition/ForeignKeyColumns.h"

#include <regex>
#include <set>
#include <sstream>

using namespace sqltest;

namespace sqlrelationshipkeystest {

// The tests here work at two levels. Some build tables with table() and call the matcher directly;
// the others use the fixture's own doc and helpers and read the generated script, so a wrong match
// can be told apart from a wrong clause.
class SQLRelationshipKeys : public SQLFixture {
protected:
    // Takes the dictionary as a parameter so that a case can fill one of its own instead of the
    // fixture's doc. In a composition " +\r" joins the elements, "*" marks a key column and "@" a
    // column that refers to another table; a column may carry both, as in *@ORDER_LINE'ORDER_ID. A
    // direct write to Composition is followed by DropCompositionNames() in these tests, so keep
    // the two together.
    static TDDEntry &table(TDataDoc &dictionary, const std::string &name, const std::string &composition)
    {
        TDDEntry *e = dictionary.AddEntry(name);
        e->Type = kEntity;
        e->Composition = composition;
        e->DropCompositionNames();
        return *e;
    }
};

TEST_F(SQLRelationshipKeys, TheDependentsColumnIsFoundByItsMarkAndTheReferencedTablesName)
{
    struct Case {
        const char *what;
        const char *referenced, *referencedComposition;
        const char *dependent, *dependentComposition;
        std::vector<std::string> child; // empty: none found
    };
    // A composite key is matched as a whole and in the order of the referenced key: LINE_NOTE
    // lists LINE_NO before ORDER_ID, yet the result is ORDER_ID, LINE_NO, as in ORDER_LINE. With
    // only ORDER_ID present the result is empty, not half a key. ORDERS'CUST_NO is not taken for
    // CUSTOMER's ID, since it has neither the mark nor a matching name.
    const Case cases[] = {
        {"every key named ID: the column named after the table",
         "CUSTOMER",
         "*CUSTOMER'ID +\rCUSTOMER'NAME",
         "ORDERS",
         "*ORDERS'ID +\r@ORDERS'CUSTOMER_ID",
         {"ORDERS'CUSTOMER_ID"}},
        {"the table's name run together with the key",
         "CUSTOMER",
         "*CUSTOMER'ID",
         "ORDERS",
         "*ORDERS'ID +\r@ORDERS'CUSTOMERID",
         {"ORDERS'CUSTOMERID"}},
        {"a table named in the plural",
         "ORDERS",
         "*ORDERS'ID",
         "ORDER_LINE",
         "*@ORDER_LINE'ORDER_ID +\r*ORDER_LINE'LINE_NO",
         {"ORDER_LINE'ORDER_ID"}},
        {"a key named alike in both, marked",
         "CUSTOMER",
         "*CUSTOMER'CUST_ID",
         "ORDERS",
         "*ORDERS'ORDER_ID +\r@ORDERS'CUST_ID",
         {"ORDERS'CUST_ID"}},
        {"a key named alike in both, unmarked outside the key",
         "CUSTOMER",
         "*CUSTOMER'CUST_ID",
         "ORDERS",
         "*ORDERS'ORDER_ID +\rORDERS'CUST_ID",
         {"ORDERS'CUST_ID"}},
        {"the dependent's own key is never taken unmarked",
         "CUSTOMER",
         "*CUSTOMER'ID",
         "ORDERS",
         "*ORDERS'ID +\rORDERS'CUST_NO",
         {}},
        {"the mark wins over the plain name",
         "CUSTOMER",
         "*CUSTOMER'ID",
         "ORDERS",
         "*ORDERS'ID +\rORDERS'CUSTOMER_ID +\r@ORDERS'CUSTOMERID",
         {"ORDERS'CUSTOMERID"}},
        {"a composite key, column by column",
         "ORDER_LINE",
         "*ORDER_LINE'ORDER_ID +\r*ORDER_LINE'LINE_NO",
         "LINE_NOTE",
         "*LINE_NOTE'ID +\r@LINE_NOTE'LINE_NO +\r@LINE_NOTE'ORDER_ID",
         {"LINE_NOTE'ORDER_ID", "LINE_NOTE'LINE_NO"}},
        {"a composite key one column short",
         "ORDER_LINE",
         "*ORDER_LINE'ORDER_ID +\r*ORDER_LINE'LINE_NO",
         "LINE_NOTE",
         "*LINE_NOTE'ID +\r@LINE_NOTE'ORDER_ID",
         {}},
        {"the associative table of a many-to-many",
         "SUPPLIER",
         "*SUPPLIER'ID",
         "PRODUCT_SUPPLIER",
         "*@PRODUCT_SUPPLIER'PRODUCT_ID +\r*@PRODUCT_SUPPLIER'SUPPLIER_ID",
         {"PRODUCT_SUPPLIER'SUPPLIER_ID"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new dictionary, because names such as CUSTOMER and ORDERS come back
        // with other compositions.
        TDataDoc dictionary;
        dictionary.SetNewDocumentDefaults();
        TDDEntry &referenced = table(dictionary, c.referenced, c.referencedComposition);
        TDDEntry &dependent = table(dictionary, c.dependent, c.dependentComposition);
        const ForeignKeyColumns found = MatchForeignKeyColumns(dictionary, referenced, dependent);
        EXPECT_EQ(found.Child, c.child);
        // Columns and reason exclude each other: a match leaves Reason empty, and a failed match
        // must say why.
        EXPECT_EQ(found.Reason.empty(), !c.child.empty()) << found.Reason;
    }
}

// MANAGER_ID does not contain the name EMPLOYEE, so being the one marked column is what selects
// it. As soon as a second marked column makes that ambiguous, nothing is chosen.
TEST_F(SQLRelationshipKeys, ATableReferencingItselfTakesItsOneMarkedColumnNeverItsKey)
{
    TDDEntry &employee = table(doc, "EMPLOYEE", "*EMPLOYEE'ID +\rEMPLOYEE'NAME +\r@EMPLOYEE'MANAGER_ID");
    ForeignKeyColumns found = MatchForeignKeyColumns(doc, employee, employee);
    EXPECT_EQ(found.Parent, std::vector<std::string>{"EMPLOYEE'ID"});
    EXPECT_EQ(found.Child, std::vector<std::string>{"EMPLOYEE'MANAGER_ID"});
    // Two marked columns: which one is meant only the Relation Details can say.
    employee.Composition += " +\r@EMPLOYEE'MENTOR_ID";
    // Composition was changed in place after it had already been matched, so its names are dropped
    // before the second match has to see MENTOR_ID.
    employee.DropCompositionNames();
    found = MatchForeignKeyColumns(doc, employee, employee);
    EXPECT_TRUE(found.Child.empty());
    EXPECT_NE(found.Reason.find("EMPLOYEE has no column for EMPLOYEE's key column ID"), std::string::npos)
        << found.Reason;
}

// All the relationships of a table together: two between the same two tables never get one
// column, a relationship's own name outranks the table's, and a column another relationship's
// Relation Details name is not given again.
TEST_F(SQLRelationshipKeys, TheRelationshipsOfATableGetAColumnEachNeverOneTwice)
{
    // One relationship to be matched. The requests of a case go to the matcher together, because
    // the column given to one decides what is left for the others.
    struct Request {
        const char *referenced, *relationship;
        std::vector<std::string> child; // named in its Relation Details
    };
    struct Case {
        const char *what;
        const char *dependent, *composition;
        std::vector<Request> requests;
        std::vector<std::vector<std::string>> found; // per request; empty: left out
    };
    // SHIPS_TO gets SHIP_TO_ID even when it comes first and CUSTOMER_ID is still free, so the
    // result does not hang on the order of the requests. A column named in the request comes back
    // as it was written, CUSTOMER_ID, while a column that was searched for comes back with its
    // table, ORDERS'BILL_ID.
    const Case cases[] = {
        {"placed by one customer and shipped to another, in either order",
         "ORDERS",
         "*ORDERS'ID +\r@ORDERS'CUSTOMER_ID +\r@ORDERS'SHIP_TO_ID",
         {{"CUSTOMER", "PLACES", {}}, {"CUSTOMER", "SHIPS_TO", {}}},
         {{"ORDERS'CUSTOMER_ID"}, {"ORDERS'SHIP_TO_ID"}}},
        {"the second relationship first",
         "ORDERS",
         "*ORDERS'ID +\r@ORDERS'CUSTOMER_ID +\r@ORDERS'SHIP_TO_ID",
         {{"CUSTOMER", "SHIPS_TO", {}}, {"CUSTOMER", "PLACES", {}}},
         {{"ORDERS'SHIP_TO_ID"}, {"ORDERS'CUSTOMER_ID"}}},
        {"the column another relationship names is not proposed again; the one left is",
         "ORDERS",
         "*ORDERS'ID +\r@ORDERS'CUSTOMER_ID +\r@ORDERS'BILL_ID",
         {{"CUSTOMER", "PLACES", {"CUSTOMER_ID"}}, {"CUSTOMER", "BILLED_TO", {}}},
         {{"CUSTOMER_ID"}, {"ORDERS'BILL_ID"}}},
        {"two relationships and only one column: the second is left out",
         "ORDERS",
         "*ORDERS'ID +\r@ORDERS'CUSTOMER_ID",
         {{"CUSTOMER", "PLACES", {}}, {"CUSTOMER", "SHIPS_TO", {}}},
         {{"ORDERS'CUSTOMER_ID"}, {}}},
        {"a table's own key named after the referenced table is a copy of it",
         "ORDER_LINE",
         "*ORDER_LINE'ORDER_ID +\r*ORDER_LINE'LINE_NO",
         {{"ORDERS", "CONTAINS", {}}},
         {{"ORDER_LINE'ORDER_ID"}}},
        {"a table's own key ID is never another table's ID",
         "CUSTOMER_NOTE",
         "*CUSTOMER_NOTE'ID +\rCUSTOMER_NOTE'TEXT",
         {{"CUSTOMER", "ABOUT", {}}},
         {{}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TDataDoc dictionary;
        dictionary.SetNewDocumentDefaults();
        table(dictionary, "CUSTOMER", "*CUSTOMER'ID +\rCUSTOMER'NAME");
        // ORDERS is the referenced table of the ORDER_LINE case. Where it is the dependent, the
        // next statement adds it with the composition of the case, so it must not be entered here
        // with another key first.
        if (std::string(c.dependent) != "ORDERS")
            table(dictionary, "ORDERS", "*ORDERS'ORDER_ID");
        TDDEntry &dependent = table(dictionary, c.dependent, c.composition);
        const std::int32_t dependentID = dependent.ID;
        std::vector<ForeignKeyRequest> requests;
        for (const Request &r : c.requests) {
            ForeignKeyRequest request;
            // The request holds a pointer to an entry of this dictionary, so the dictionary has to
            // outlive the requests.
            request.Referenced = dictionary.EntryAt(dictionary.FindEntryID(r.referenced));
            request.Relationship = r.relationship;
            request.Child = r.child;
            requests.push_back(request);
        }
        const std::vector<ForeignKeyColumns> found = MatchTableForeignKeys(dictionary, *dictionary.EntryAt(dependentID),
                                                                           requests);
        // This has to be an ASSERT, since the loop below uses one index for the results, the
        // expectations and the requests.
        ASSERT_EQ(found.size(), c.found.size());
        for (std::size_t k = 0; k < found.size(); ++k) {
            EXPECT_EQ(found[k].Child, c.found[k]) << c.requests[k].relationship;
            EXPECT_EQ(found[k].Reason.empty(), !c.found[k].empty()) << found[k].Reason;
        }
    }
}

// CUSTOMER *ID and ORDERS *ID, @CUSTOMER_ID joined by PLACES without columns: the key is ORDERS'
// CUSTOMER_ID over CUSTOMER's ID, not ORDERS' own ID; where nothing matches, the key is left out
// with a comment and the run's note.
TEST_F(SQLRelationshipKeys, AKeyOverTheReferencedPrimaryKeyTakesTheMarkedColumnNotTheOwnKey)
{
    allOff();
    doc.fDefaults.SQLIncludeFK = true;
    doc.fDefaults.SQLPKFKConstraintNames = true;
    const std::int32_t customer = entry("CUSTOMER", kEntity, "*CUSTOMER'ID +\rCUSTOMER'NAME");
    column("CUSTOMER", "ID", "INTEGER");
    column("CUSTOMER", "NAME", "VARCHAR(40)");
    const std::int32_t orders = entry("ORDERS", kEntity, "*ORDERS'ID +\r@ORDERS'CUSTOMER_ID");
    column("ORDERS", "ID", "INTEGER");
    column("ORDERS", "CUSTOMER_ID", "INTEGER");
    SQLScriptRun run;
    std::string out;
    // The referenced tables and the relations are parallel lists. A relation of 0 stands for a
    // relationship without an entry: there are no Relation Details to read, and the constraint
    // takes its name from the last argument, PLACES.
    GenerateSQLEntry(doc, run, orders, kSQLCreatePass, {customer}, {0}, "TEST.SQL", out, {"PLACES"});
    EXPECT_NE(out.find("CONSTRAINT PLACES FOREIGN KEY (CUSTOMER_ID) REFERENCES CUSTOMER (ID)"), std::string::npos)
        << unixLines(out);
    // Both tables name their key ID, so a match by equal names alone would have joined the two
    // primary keys.
    EXPECT_EQ(out.find("FOREIGN KEY (ID)"), std::string::npos) << unixLines(out);
    EXPECT_TRUE(run.ForeignKeysLeftOut.empty());

    // Without a column for it the key is left out and said so.
    const std::int32_t invoice = entry("INVOICE", kEntity, "*INVOICE'ID +\rINVOICE'AMOUNT");
    column("INVOICE", "ID", "INTEGER");
    column("INVOICE", "AMOUNT", "INTEGER");
    // GenerateSQLEntry appends to out, so without this the FOREIGN KEY of ORDERS would still be
    // found below. The run is kept on purpose: its list of keys left out was empty up to here, so
    // the one entry expected next belongs to INVOICE.
    out.clear();
    GenerateSQLEntry(doc, run, invoice, kSQLCreatePass, {customer}, {0}, "TEST.SQL", out, {"BILLS"});
    EXPECT_EQ(out.find("FOREIGN KEY"), std::string::npos) << unixLines(out);
    EXPECT_NE(out.find("-- Foreign key BILLS left out: INVOICE has no column for CUSTOMER's key column ID"),
              std::string::npos)
        << unixLines(out);
    // Stops the test when the list is empty, because front() needs an element.
    ASSERT_EQ(run.ForeignKeysLeftOut.size(), 1u);
    EXPECT_NE(run.ForeignKeysLeftOut.front().find("BILLS (INVOICE to CUSTOMER)"), std::string::npos);

    // Candidate keys that are not the primary key are named after REFERENCES, even when the
    // dependent's columns are named alike.
    entry("CUSTOMER'CODE", kAttribute);
    doc.EntryAt(customer)->Composition += " +\rCUSTOMER'CODE";
    doc.EntryAt(customer)->DropCompositionNames();
    doc.EntryAt(orders)->Composition += " +\rORDERS'CODE";
    doc.EntryAt(orders)->DropCompositionNames();
    column("ORDERS", "CODE", "INTEGER");
    // This relation names the columns of both sides, so nothing is searched for. A bare REFERENCES
    // CUSTOMER would mean the primary key ID, which is why the list (CODE) must be written
    // although the column is called CODE in both tables.
    const std::int32_t byCode = entry("BY_CODE", kRelation);
    detail(byCode, kParent, "CUSTOMER(CODE)");
    detail(byCode, kChild, "ORDERS(CODE)");
    out.clear();
    GenerateSQLEntry(doc, run, orders, kSQLCreatePass, {customer}, {byCode}, "TEST.SQL", out);
    EXPECT_NE(out.find("CONSTRAINT BY_CODE FOREIGN KEY (CODE) REFERENCES CUSTOMER (CODE)"), std::string::npos)
        << unixLines(out);
}

// The words each database reserves, from its own reference: a list per dialect, the test's own.
struct DialectGrammar {
    // The value written to SQLDialect; the number of indexes expected from a script also depends
    // on it.
    std::int16_t dialect;
    const char *name;
    // Held in upper case, because names are looked up exactly as the script writes them.
    std::set<std::string> reserved;
    bool directionOnIndex;  // CREATE [ASC|DESC] INDEX with no direction after a column
    bool keyColumnsNotNull; // the database refuses a key over a nullable column
    // One character each, since bare() compares them with the first and the last character of a
    // name.
    const char *open, *close;
};

const std::vector<DialectGrammar> &dialectGrammars()
{
    static const std::vector<DialectGrammar> grammars{
        {0, "SQL-99", {"DATE", "ORDER", "USER", "VALUE", "TIME", "LEVEL"}, false, false, "\"", "\""},
        {1, "Oracle", {"DATE", "LEVEL", "SIZE", "NUMBER", "COMMENT", "ORDER", "USER"}, false, false, "\"", "\""},
        {2, "InterBase", {"DATE", "TIME", "LEVEL", "TYPE", "POSITION", "VALUE"}, true, true, "\"", "\""},
        {3, "DB2", {"CONTAINS", "DATA", "KEY", "TYPE", "ORDER", "USER"}, false, true, "\"", "\""},
        {4, "Sybase", {"LEVEL", "KEY", "USER", "ORDER", "TRAN"}, false, true, "[", "]"},
        {5, "SQL Server", {"CONTAINS", "KEY", "FILE", "ORDER", "USER", "PERCENT"}, false, false, "[", "]"},
        {6, "Informix", {"ORDER", "TABLE", "SELECT", "KEY"}, false, false, "\"", "\""},
    };
    return grammars;
}

// Cuts a script at each ";" that ends a line. "A;\n\nB;\n\n" gives "A" and "B": the empty line
// left over from the first terminator is skipped when B is read. Text after the last terminator is
// not returned, so the script must be written with the ";" terminator.
std::vector<std::string> statementsOf(const std::string &script)
{
    std::vector<std::string> statements;
    const std::string text = unixLines(afterBanner(script));
    std::size_t start = 0;
    for (std::size_t end = text.find(";\n", start); end != std::string::npos; end = text.find(";\n", start)) {
        std::stringstream lines(text.substr(start, end - start));
        std::string line, statement;
        // Empty lines and comment lines before a statement are not part of it.
        while (std::getline(lines, line))
            if (!statement.empty() || (!line.empty() && line.rfind("--", 0) != 0))
                statement += (statement.empty() ? "" : "\n") + line;
        statements.push_back(statement);
        // Steps over both characters of the terminator, the ";" and the line end.
        start = end + 2;
    }
    return statements;
}

// The names a statement gives tables, columns, constraints and indexes, as written.
std::vector<std::string> namesIn(const std::string &statement)
{
    std::vector<std::string> names;
    // Takes the word after each keyword up to a blank, "(" or ",", so "INDEX IX_STATUS ON ORDERS"
    // gives IX_STATUS and ORDERS. An "ON DELETE" would add DELETE as well, which does no harm as
    // long as no list of reserved words holds it.
    static const std::regex named(R"((?:TABLE|CONSTRAINT|INDEX|REFERENCES|ON)\s+([^\s(,]+))");
    for (auto it = std::sregex_iterator(statement.begin(), statement.end(), named); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    // Matches innermost parentheses and keeps the first word of each item, so the ASC in an index
    // list is dropped. A table body that contains CHAR(1) or a key list is not matched as a whole,
    // which is why column definitions are read separately below. The 1 of CHAR(1) is also
    // collected, but it equals no reserved word.
    static const std::regex listed(R"(\(([^()]*)\))");
    for (auto it = std::sregex_iterator(statement.begin(), statement.end(), listed); it != std::sregex_iterator();
         ++it) {
        std::stringstream items((*it)[1].str());
        std::string item;
        while (std::getline(items, item, ',')) {
            std::stringstream words(item);
            std::string word;
            if (words >> word)
                names.push_back(word);
        }
    }
    // Column definitions: the first word of each line inside CREATE TABLE.
    if (statement.rfind("CREATE TABLE", 0) == 0) {
        std::stringstream lines(statement);
        std::string line;
        while (std::getline(lines, line))
            if (!line.empty() && line[0] == '\t') {
                std::stringstream words(line);
                std::string word;
                words >> word;
                // These words open a clause of the table and not a column definition. The names
                // inside such clauses were already collected by the two expressions above.
                if (word != "CONSTRAINT" && word != "PRIMARY" && word != "UNIQUE" && word != "FOREIGN"
                    && word != "CHECK" && word != "ON")
                    names.push_back(word);
            }
    }
    return names;
}

// Gives the part after the last "." if it is written without delimiters, and an empty string if it
// is delimited, which no list of reserved words contains. For DB2, "KEY" in double quotes gives an
// empty string and DW.KEY gives KEY, which would fail the check.
std::string bare(const std::string &name, const DialectGrammar &g)
{
    std::string last = name.substr(name.rfind('.') == std::string::npos ? 0 : name.rfind('.') + 1);
    if (last.size() >= 2 && last.substr(0, 1) == g.open && last.substr(last.size() - 1) == g.close)
        return {};
    return last;
}

// One model over the seven dialects: every key named ID, a column DATE and a column LEVEL, a key
// CONTAINS, an index over a descending column and one over an ascending one, a column with a
// default and NOT NULL. Each statement is held against its dialect's rules.
TEST_F(SQLRelationshipKeys, EachDialectsStatementsFollowItsGrammarForIndexesNotNullAndReservedWords)
{
    DDDefaultsRec &d = doc.fDefaults;
    // Terminator 1 is the ";" at which statementsOf() cuts, and the column checks look for a
    // leading tab, so tabs must stay. Schema prefixes and the delimiting option are off, so a
    // delimited name in the script comes from the treatment of reserved words.
    d.SQLTerminator = 1;
    d.ReplaceTabsWithSpaces = false;
    d.SQLIndexForPK = d.SQLIndexForAK = d.SQLIndexForPI = true;
    d.SQLDropTables = d.SQLDropIndexes = true;
    d.SchemaPrefixOption = 2;
    d.SQLDelimitIdentifiers = 0;
    const std::int32_t orders = entry("ORDERS", kEntity, "*ORDERS'ID +\rORDERS'DATE +\rORDERS'STATUS");
    // ID is declared without "notnull", as are ORDER_ID and LINE_NO below. A NOT NULL on them
    // therefore comes from the generator's handling of key columns and not from the model.
    column("ORDERS", "ID", "INTEGER");
    detail(column("ORDERS", "DATE", "DATE", "notnull,descending"), kIndexKey, "IX_ORDER_DATE,");
    const std::int32_t status = column("ORDERS", "STATUS", "CHAR(1)", "notnull");
    detail(status, kDefault, "'N'");
    detail(status, kIndexKey, "IX_STATUS,");
    const std::int32_t line = entry("ORDER_LINE", kEntity,
                                    "*@ORDER_LINE'ORDER_ID +\r*ORDER_LINE'LINE_NO +\rORDER_LINE'LEVEL");
    column("ORDER_LINE", "ORDER_ID", "INTEGER");
    column("ORDER_LINE", "LINE_NO", "SMALLINT");
    detail(column("ORDER_LINE", "LEVEL", "SMALLINT"), kAltKey, "AK_LEVEL,");
    // The relation has no details, so its column must be found by the mark on ORDER_LINE'ORDER_ID.
    // Its name becomes the name of the constraint, and DB2 and SQL Server have that word in their
    // lists.
    const std::int32_t contains = entry("CONTAINS", kRelation);
    const std::vector<SQLScriptObject> objects{{line, {orders}, {contains}}, {orders, {}, {}}};

    // Group 1 is the name, group 2 the type and group 3 the NOT NULL, which must come after a
    // DEFAULT, as in "STATUS CHAR(1) DEFAULT 'N' NOT NULL". A line with anything else in it fails
    // to match.
    static const std::regex columnLine(R"(^\t(\S+) ([A-Z]+(?:\([0-9,]+\))?)(?: DEFAULT [^ ,]+)?( NOT NULL)?$)");
    for (const bool alter : {false, true}) {
        d.SQLAlterPK = d.SQLAlterFK = d.SQLAlterAK = alter;
        for (const DialectGrammar &g : dialectGrammars()) {
            d.SQLDialect = g.dialect;
            // A new run for each script, so that ReservedNamesDelimited holds the words of this
            // dialect alone.
            SQLScriptRun run;
            const std::string text = GenerateSQLScript(doc, run, objects, "TEST.SQL");
            SCOPED_TRACE(std::string(g.name) + (alter ? ", keys by ALTER" : ", keys inside") + "\n" + unixLines(text));
            EXPECT_NE(text.find("FOREIGN KEY (ORDER_ID) REFERENCES ORDERS (ID)"), std::string::npos);
            // The model asks for five indexes: two for the primary keys, one for AK_LEVEL, and
            // IX_ORDER_DATE and IX_STATUS. Where the database makes the three key indexes itself,
            // two remain.
            int indexes = 0;
            for (const std::string &statement : statementsOf(text)) {
                if (std::regex_search(statement, std::regex("^CREATE (\\w+ )?INDEX"))) {
                    ++indexes;
                    const std::regex grammar =
                        g.directionOnIndex ? std::regex(
                            R"(^CREATE (UNIQUE )?((ASC|ASCENDING|DESC|DESCENDING) )?INDEX \S+ ON \S+\n\(\n[^()]*\n\)$)")
                                           : std::regex(R"(^CREATE (UNIQUE )?INDEX \S+ ON \S+\n\(\n[^()]*\n\)$)");
                    EXPECT_TRUE(std::regex_match(statement, grammar)) << statement;
                    const bool directionAfterColumn = std::regex_search(statement, std::regex(" (ASC|DESC)(,|\n)"));
                    // The direction stands in one place or the other. Dialects without a direction
                    // before INDEX must write ASC or DESC after the column, even for an ascending
                    // one.
                    EXPECT_EQ(directionAfterColumn, !g.directionOnIndex) << statement;
                }
                if (statement.rfind("CREATE TABLE", 0) == 0) {
                    std::stringstream lines(statement);
                    std::string columnText;
                    while (std::getline(lines, columnText)) {
                        // Skips the lines that are no column definitions: the head, the
                        // parentheses, the key clauses and the actions of a foreign key.
                        if (columnText.empty() || columnText[0] != '\t' || columnText.find("\tCONSTRAINT") == 0
                            || columnText.find("\tPRIMARY") == 0 || columnText.find("\tUNIQUE") == 0
                            || columnText.find("\tFOREIGN") == 0 || columnText.find("\tON ") == 0)
                            continue;
                        // The last column may have no comma, and the expression is anchored at the
                        // end of the line, so the comma is cut first.
                        if (columnText.back() == ',')
                            columnText.pop_back();
                        std::smatch parts;
                        ASSERT_TRUE(std::regex_match(columnText, parts, columnLine)) << columnText;
                        // Key columns are NOT NULL where the database refuses a nullable key.
                        const std::string column = parts[1];
                        const bool key = column == "ID" || column == "ORDER_ID" || column == "LINE_NO";
                        // Checked in one direction only: a dialect that accepts a nullable key may
                        // write NOT NULL or leave it out. LEVEL, the alternate key, is not part of
                        // this check.
                        if (g.keyColumnsNotNull && key) {
                            EXPECT_TRUE(parts[3].matched) << columnText;
                        }
                    }
                }
                for (const std::string &name : namesIn(statement)) {
                    const std::string word = bare(name, g);
                    EXPECT_EQ(g.reserved.count(word), 0u) << word << " bare in\n" << statement;
                }
            }
            // Oracle, DB2 and Informix make a key's index themselves and refuse a second one.
            EXPECT_EQ(indexes, g.dialect == 1 || g.dialect == 3 || g.dialect == 6 ? 2 : 5);
            // The reserved names written delimited are named to the user.
            for (const char *word : {"DATE", "LEVEL", "CONTAINS"}) {
                // A word is expected in the user's note only where this dialect's list has it; for
                // Informix none of the three is.
                if (g.reserved.count(word) != 0) {
                    EXPECT_NE(std::find(run.ReservedNamesDelimited.begin(), run.ReservedNamesDelimited.end(), word),
                              run.ReservedNamesDelimited.end())
                        << word;
                }
            }
        }
    }
    // InterBase writes an index over descending columns as a descending index.
    d.SQLDialect = 2;
    const std::string interbase = unixLines(script(objects));
    EXPECT_NE(interbase.find("CREATE DESCENDING INDEX IX_ORDER_DATE ON ORDERS\n(\n\"DATE\"\n)"), std::string::npos)
        << interbase;
    // The option delimits every name alike; nothing is delimited twice.
    d.SQLDelimitIdentifiers = 2;
    // CONTAINS is in SQL Server's list, and its own delimiters are brackets. With option 2 the
    // double quotes of the option must take their place, not surround them.
    d.SQLDialect = 5;
    const std::string delimited = unixLines(script(objects));
    EXPECT_NE(delimited.find("\"CONTAINS\""), std::string::npos) << delimited;
    EXPECT_EQ(delimited.find("[CONTAINS]"), std::string::npos) << delimited;
}

} // namespace sqlrelationshipkeystest
