#include "codegen/sql/SQLContext.h"

#include "dictionary/composition/CompositionParser.h"
#include "dictionary/composition/ForeignKeyColumns.h"
#include "dictionary/composition/PhysicalNames.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/model/TDDEntry.h"
#include "runtime/text/DelimitedFields.h"
#include "runtime/text/ShortStrings.h"

#include <algorithm>
#include <array>

namespace sqlgen {

// What the database of each dialect takes of the statements written here (s a schema or owner, t
// a table, n a name). Key columns are those of a primary or unique key; constraint names stand
// before the constraint unless the table says after, and never behind a schema (PostgreSQL: syntax
// error at "."; Oracle and DB2 take none either). Column types go out as the dictionary holds them;
// INTEGER, the type a column without one gets, is taken by all seven.
//
// clang-format off
// | dialect    | key columns  | constraint names | CREATE INDEX  | index over a key  | DROP INDEX | longest name | direction    |
// |------------|--------------|------------------|---------------|-------------------|------------|--------------|--------------|
// | SQL-99     | as declared  | before           | n ON s.t (1)  | own name (2)      | s.n        | 128          | per column   |
// | Oracle     | as declared  | before           | s.n ON s.t (3)| left out (4)      | s.n        | 30           | per column   |
// | InterBase  | NOT NULL (5) | before           | n ON t (6)    | own name          | n          | 31           | index (14)   |
// | DB2        | NOT NULL (7) | before           | s.n ON s.t (3)| left out (8)      | s.n        | 128          | per column   |
// | Sybase     | NOT NULL (9) | before           | n ON s.t      | own name (10)     | s.t.n      | 30           | per column   |
// | SQL Server | as declared  | before           | n ON s.t (11) | own name (10)     | n ON s.t   | 128          | per column   |
// | Informix   | as declared  | after (12)       | s.n ON s.t    | left out (13)     | s.n        | 128          | per column   |
// clang-format on
//
// (1) PostgreSQL puts an index in its table's schema and refuses a qualified index name; sqlite3
//     takes the schema on the index, but it is not meant to run schema-qualified scripts.
// (2) PRIMARY KEY and UNIQUE make an index named like the constraint, and PostgreSQL keeps index
//     names beside table names ("relation ... already exists"), so an index named like any of the
//     table's constraints takes "_IX" after its name; a second index over a key is taken.
// (3) An unqualified index lands in the user's (current) schema, not the table's.
// (4) A second index over a key's columns is refused (ORA-01408).
// (5) A primary or unique key over a column that allows nulls is refused. InterBase has no schemas
//     at all, so (6) names are never qualified there, whatever the schema prefix says.
// (7) SQL0542N: a key column must be NOT NULL.
// (8) An index like the key's is not made (SQL0605W), and the next run's DROP INDEX then fails.
// (9) Adaptive Server refuses a nullable primary key column; columns are NOT NULL by default
//     unless the database says otherwise, so writing it is safe.
// (10) A key's index takes the constraint's name, and index names are per table: a second index
//      of that name is refused.
// (11) CREATE INDEX s.n is a syntax error; DROP INDEX takes the table after ON.
// (12) PRIMARY KEY (ID) CONSTRAINT PK_T, and ALTER TABLE ... ADD CONSTRAINT (a plain ADD adds a
//      column).
// (13) A second index over the same columns is refused (-350).
// (14) CREATE [UNIQUE] [ASC[ENDING] | DESC[ENDING]] INDEX n ON t (c, ...): no direction after a
//      column; an index is descending as a whole.
//
// Names the generator builds itself (PK_ and PKINDEX_ with the table's name, an index name moved
// off a constraint's) are cut to the longest name; names from the dictionary go out as written.
constexpr std::array<DialectRules, 7> kDialectRules{{
    {"SQL-99", false, true, false, false, false, false, DropIndexForm::Named, false, 128},
    {"Oracle", false, true, false, false, true, true, DropIndexForm::Named, false, 30},
    {"InterBase", true, false, false, false, false, false, DropIndexForm::Named, true, 31},
    {"DB2", true, true, false, false, true, true, DropIndexForm::Named, false, 128},
    {"Sybase", true, true, false, false, false, false, DropIndexForm::TableDotIndex, false, 30},
    {"SQL Server", false, true, false, false, false, false, DropIndexForm::OnTable, false, 128},
    {"Informix", false, true, true, true, true, true, DropIndexForm::Named, false, 128},
}};

const DialectRules &RulesOf(const TDataDoc &dictionary)
{
    const int dialect = dictionary.fDefaults.SQLDialect;
    return kDialectRules[dialect >= 0 && dialect < static_cast<int>(kDialectRules.size())
                             ? static_cast<std::size_t>(dialect)
                             : 0];
}

namespace {

// A name the generator builds, cut to what the database takes.
std::string builtName(const Context &c, const std::string &name)
{
    return name.substr(0, std::min(name.size(), RulesOf(c.doc).nameLimit));
}

// A constraint's name as it stands in the script: no database takes a schema before it.
std::string constraintName(const Context &c, const std::string &name)
{
    return DelimitSQLIdentifier(c.doc, StripNamespacePrefix(name));
}

// A key or constraint with its name: Informix takes the name after the constraint, the others
// before it.
std::string namedConstraint(const Context &c, const std::string &name, const std::string &clause)
{
    if (!c.doc.fDefaults.SQLPKFKConstraintNames)
        return clause;
    if (RulesOf(c.doc).nameAfterConstraint)
        return clause + " CONSTRAINT " + constraintName(c, name);
    return "CONSTRAINT " + constraintName(c, name) + " " + clause;
}

// The head of a statement that adds a key or constraint to the table; Informix adds constraints
// with ADD CONSTRAINT (a plain ADD adds a column there).
std::string alterAddHead(const Context &c)
{
    return "ALTER TABLE " + c.T() + (RulesOf(c.doc).addConstraint ? " ADD CONSTRAINT" : " ADD");
}

std::string memberOf(const std::string &name)
{
    const std::size_t q = FirstQualifier(name);
    return StripNamespacePrefix(q == std::string::npos ? name : name.substr(q + 1));
}

// The plain column name of a column entry (its Physical when physical names are used), undelimited.
std::string columnPlainName(const TDataDoc &doc, const ColumnInfo &column)
{
    if (doc.fDefaults.SQLUsePhysicalNames && !column.Physical.empty())
        return column.Physical;
    return memberOf(column.Name);
}

bool listNamesCodeWith(Context &c, const std::string &text, const std::string &keyword)
{
    for (const std::string &name : ConstraintNames(c.doc, text)) {
        std::string code;
        ConstraintCodeOf(c.doc, name, code);
        if (Upper(code).find(keyword) != std::string::npos)
            return true;
    }
    return false;
}

// The primary key columns of a composition list: each item after "*", an "@" after it passed over.
std::vector<std::string> primaryKeyItemsOf(const std::vector<std::string> &list)
{
    std::vector<std::string> items;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] != "*")
            continue;
        std::size_t next = i + 1;
        if (next < list.size() && list[next] == "@")
            ++next;
        // A mark with no column after it marks nothing.
        if (next < list.size() && list[next] != "*" && list[next] != "@")
            items.push_back(list[next]);
    }
    return items;
}

std::vector<std::string> primaryKeyItems(const Context &c)
{
    return primaryKeyItemsOf(c.composition);
}

// The constraint items of a constraint text, each as written after its separator.
std::vector<std::string> constraintItems(Context &c, const std::string &fullText)
{
    std::vector<std::string> items;
    const DDDefaultsRec &d = c.doc.fDefaults;
    const std::string text = fullText.substr(0, std::min<std::size_t>(fullText.size(), 255));
    if (text.empty())
        return items;
    if (text.find(' ') != std::string::npos) {
        if (d.SQLIncludeConstraints)
            items.push_back(text);
        return items;
    }
    for (const std::string &name : ConstraintNames(c.doc, text)) {
        std::string code;
        ConstraintCodeOf(c.doc, name, code);
        const std::string upper = Upper(code);
        const bool primary = upper.find("PRIMARY KEY") != std::string::npos;
        const bool unique = upper.find("UNIQUE") != std::string::npos;
        if (primary && (!d.SQLIncludePK || d.SQLAlterPK))
            continue;
        if (!primary && unique && (!d.SQLIncludeAK || d.SQLAlterAK))
            continue;
        if (!primary && !unique && !d.SQLIncludeConstraints)
            continue;
        items.push_back(namedConstraint(c, name, code));
    }
    return items;
}

void writeConstraintList(Context &c, const std::string &text, bool leadingComma)
{
    const std::string separator = leadingComma ? std::string(",") + CR + TAB : std::string(1, CR) + TAB;
    for (const std::string &item : constraintItems(c, text))
        c.out += separator + item;
}

void writeSQLColumn(Context &c, const std::string &name)
{
    if (c.run.Stopped)
        return;
    const ColumnInfo *found = c.column(name);
    if (!found) {
        c.reportMissing(name);
        return;
    }
    ColumnInfo &column = c.columnCache[found->ID];
    if (column.DataType.empty()) {
        // The dictionary keeps the type the script gives the column.
        column.DataType = "INTEGER";
        ParseEntryDetails(c.doc, column.ID);
        c.doc.SetDetailValue(kDataTypeField, column.DataType);
        WriteEntryDetails(c.doc, column.ID);
    }
    std::string line;
    if (c.firstColumn)
        c.firstColumn = false;
    else
        line = std::string(",") + CR;
    line += TAB + DelimitSQLIdentifier(c.doc, columnPlainName(c.doc, column)) + " "
            + StripNamespacePrefix(column.DataType);
    if (!column.Computed.empty())
        line += (c.doc.fDefaults.SQLDialect == 5 ? " AS " : " COMPUTED BY ") + column.Computed;
    if (!column.Default.empty())
        line += " DEFAULT " + column.Default;
    if (column.NotNull || c.notNullKeyColumns.count(column.ID) != 0)
        line += " NOT NULL";
    c.out += line;
    writeConstraintList(c, column.Constraint, false);
}

void writePrimaryKeyClause(Context &c)
{
    if (c.composition.empty())
        return;
    const DDDefaultsRec &d = c.doc.fDefaults;
    const std::string alterHead = alterAddHead(c);
    // A constraint entry of the table that is the primary key replaces the generated clause.
    std::vector<std::string> keyConstraints;
    for (const std::string &name : ConstraintNames(c.doc, c.constraintText)) {
        std::string code;
        ConstraintCodeOf(c.doc, name, code);
        if (Upper(code).find("PRIMARY KEY") != std::string::npos)
            keyConstraints.push_back(name);
    }
    if (!keyConstraints.empty()) {
        if (!d.SQLAlterPK)
            return;
        for (const std::string &name : keyConstraints) {
            std::string code;
            ConstraintCodeOf(c.doc, name, code);
            c.out += alterHead + CR + TAB + namedConstraint(c, name, code) + c.term;
        }
        return;
    }
    const std::vector<std::string> items = primaryKeyItems(c);
    if (items.empty())
        return;
    if (items.size() == 1) {
        const ColumnInfo *column = c.column(items.front());
        if (column && listNamesCodeWith(c, column->Constraint, "PRIMARY KEY"))
            return;
    }
    std::string key = "PRIMARY KEY (";
    for (std::size_t i = 0; i < items.size(); ++i)
        key += (i ? "," : "") + c.sqlName(items[i], false, true);
    key += ")";
    std::string text = (d.SQLAlterPK ? alterHead : std::string(",")) + CR + TAB
                       + namedConstraint(c, builtName(c, "PK_" + c.tableSQLName), key);
    if (d.SQLAlterPK)
        text += c.term;
    c.out += text;
}

std::string memberSQLName(Context &c, const std::string &member)
{
    return c.sqlName(c.tableName + "'" + member, false, true);
}

void writeUniqueClauses(Context &c)
{
    const DDDefaultsRec &d = c.doc.fDefaults;
    const KeyGroupTable groups = c.keyGroups(kAltKeyField);
    const std::string prefix = (d.SQLAlterAK ? alterAddHead(c) : std::string(",")) + CR + TAB;
    for (int g = 0; g < std::min<int>(groups.Count, KeyGroupTable::kGroups); ++g) {
        const KeyGroupTable::Group &group = groups.Groups[static_cast<std::size_t>(g)];
        bool found = false;
        const std::string section = GetEntrySection(c.doc, c.entryID, group.Name, found);
        if (found) {
            c.out += prefix + namedConstraint(c, group.Name, section);
            if (d.SQLAlterAK)
                c.out += c.term;
            continue;
        }
        std::vector<std::string> members;
        for (const KeyGroupTable::Member &member : group.Members)
            if (!member.Name.empty())
                members.push_back(member.Name);
        if (members.empty())
            continue;
        if (members.size() == 1) {
            const ColumnInfo *column = c.column(c.tableName + "'" + members.front());
            if (column && listNamesCodeWith(c, column->Constraint, "UNIQUE"))
                continue;
        }
        std::string key = "UNIQUE (";
        for (std::size_t i = 0; i < members.size(); ++i)
            key += (i ? "," : "") + memberSQLName(c, members[i]);
        key += ")";
        std::string text = prefix + namedConstraint(c, group.Name, key);
        if (d.SQLAlterAK)
            text += c.term;
        c.out += text;
    }
}

// The columns of a relation's detail ("ENTITY(A,B)") as whole column names (ENTITY'A).
std::vector<std::string> relationColumns(const std::string &detail)
{
    std::string entity, arguments;
    SplitNameAndArguments(detail, entity, arguments);
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start < arguments.size()) {
        std::size_t end = arguments.find_first_of(",)", start);
        if (end == std::string::npos)
            end = arguments.size();
        std::string item = arguments.substr(start, end - start);
        const std::size_t b = item.find_first_not_of(' ');
        const std::size_t e = item.find_last_not_of(' ');
        item = b == std::string::npos ? std::string() : item.substr(b, e - b + 1);
        if (!item.empty())
            items.push_back(entity + "'" + item);
        if (end < arguments.size() && arguments[end] == ')')
            break;
        start = end + 1;
    }
    return items;
}

// One foreign key of the table as the script writes it, or why it cannot.
struct ForeignKey {
    std::string name;       // the constraint's name, bare
    std::string referenced; // the referenced table's bare name
    std::string text;       // FOREIGN KEY (...) REFERENCES ..., with its actions
    std::string leftOut;    // why no key can be written; empty when text holds it
};

// The name of the key of a relationship drawn without one: FK_, the table and the referenced
// table, unless the table's other keys take it.
template <typename Positions>
std::string madeKeyName(const Context &c, const Positions &positions, const std::string &referenced)
{
    const TDDEntry *dependent = c.doc.EntryAt(c.entryID);
    const std::string base = "FK_" + (dependent ? StripNamespacePrefix(dependent->Name) : std::string()) + "_"
                             + referenced;
    const auto taken = [&](const std::string &name) {
        if (std::any_of(positions.begin(), positions.end(),
                        [&](const auto &p) { return SameShortString(p.key.name, name, false); }))
            return true;
        return std::any_of(c.relationNames.begin(), c.relationNames.end(),
                           [&](const std::string &other) {
                               return SameShortString(StripNamespacePrefix(other), name, false);
                           })
               || std::any_of(c.relations.begin(), c.relations.end(), [&](std::int32_t relation) {
                      const TDDEntry *entry = relation != 0 ? c.doc.EntryAt(relation) : nullptr;
                      return entry && SameShortString(StripNamespacePrefix(entry->Name), name, false);
                  });
    };
    std::string name = base;
    for (int n = 2; taken(name); ++n)
        name = base + std::to_string(n);
    return name;
}

// Each relationship in which the table depends gives a key over the columns its Relation Details
// name. Where they name none, the referenced table's primary key gives them, with the dependent's
// columns that hold them; the columns of all the table's relationships are found together, so that
// two relationships between the same two tables never share a column (MatchTableForeignKeys).
// "FOREIGN KEY () REFERENCES" parses nowhere, so a key whose columns cannot be found is left out
// and said so.
std::vector<ForeignKey> foreignKeys(Context &c)
{
    std::vector<ForeignKey> keys;
    if (c.composition.empty())
        return keys;
    struct Position {
        ForeignKey key;
        TDDEntry *referenced = nullptr;
        std::vector<std::string> parent, child;
        std::string action;
        std::string leftOut; // a many-to-many relationship without a table of its own
    };
    std::vector<Position> positions;
    for (std::size_t i = 0; i < c.referenced.size() && i < c.relations.size(); ++i) {
        const std::int32_t relation = c.relations[i];
        const TDDEntry *relationEntry = relation != 0 ? c.doc.EntryAt(relation) : nullptr;
        Position p;
        p.referenced = c.doc.EntryAt(c.referenced[i]);
        // A name given with the position names the key, also over a relationship's entry (the
        // two sides of a many-to-many relationship).
        if (i < c.relationNames.size() && !c.relationNames[i].empty())
            p.key.name = StripNamespacePrefix(c.relationNames[i]);
        else if (relationEntry)
            p.key.name = StripNamespacePrefix(relationEntry->Name);
        if (!p.referenced)
            continue;
        p.key.referenced = StripNamespacePrefix(p.referenced->Name);
        // A relationship drawn without a name is still a key: it goes by the two tables' names,
        // numbered when the table has more than one such key to the same table.
        if (p.key.name.empty())
            p.key.name = madeKeyName(c, positions, p.key.referenced);
        if (relationEntry && !(i < c.relationNames.size() && !c.relationNames[i].empty())) {
            ParseEntryDetails(c.doc, relation);
            p.parent = relationColumns(c.doc.GetDetailValue(kParentField));
            p.child = relationColumns(c.doc.GetDetailValue(kChildField));
            bool found = false;
            p.action = GetEntrySection(c.doc, relation, "ActionCode", found);
        }
        positions.push_back(std::move(p));
    }
    std::vector<ForeignKeyRequest> requests;
    for (const Position &p : positions) {
        ForeignKeyRequest request;
        request.Referenced = p.referenced;
        request.Relationship = p.key.name;
        request.Parent = p.parent;
        request.Child = p.child;
        requests.push_back(std::move(request));
    }
    TDDEntry *dependentEntry = c.doc.EntryAt(c.entryID);
    const std::vector<ForeignKeyColumns> matched = dependentEntry
                                                       ? MatchTableForeignKeys(c.doc, *dependentEntry, requests)
                                                       : std::vector<ForeignKeyColumns>();
    for (std::size_t n = 0; n < positions.size(); ++n) {
        Position &p = positions[n];
        ForeignKey key = std::move(p.key);
        TDDEntry *referencedEntry = c.doc.EntryAt(c.doc.FindEntryID(p.referenced->Name));
        if (!referencedEntry)
            continue;
        const std::string referencedName = referencedEntry->Name;
        std::vector<std::string> parent = std::move(p.parent), child = std::move(p.child);
        if (child.empty()) {
            const ForeignKeyColumns found = n < matched.size() ? matched[n] : ForeignKeyColumns{};
            if (found.Child.empty()) {
                key.leftOut = (found.Reason.empty() ? key.referenced + " has no primary key" : found.Reason)
                              + ", and the Relation Details name no Referential Attributes";
                keys.push_back(std::move(key));
                continue;
            }
            parent = found.Parent;
            child = found.Child;
        } else if (parent.empty()) {
            parent = primaryKeyItemsOf(CachedCompositionNames(c.doc, *referencedEntry));
        }
        if (parent.empty()) {
            key.leftOut = key.referenced + " has no primary key, and the Relation Details name no Candidate Keys";
            keys.push_back(std::move(key));
            continue;
        }
        if (parent.size() != child.size()) {
            key.leftOut = "its Relation Details name " + std::to_string(parent.size()) + " Candidate Keys and "
                          + std::to_string(child.size()) + " Referential Attributes";
            keys.push_back(std::move(key));
            continue;
        }
        auto sqlList = [&c](const std::vector<std::string> &columns) {
            std::string list;
            for (std::size_t k = 0; k < columns.size(); ++k)
                list += (k ? "," : "") + c.sqlName(columns[k], false, true);
            return list;
        };
        const std::string parentList = sqlList(parent);
        const std::string childList = sqlList(child);
        // The referenced table named exactly as its own CREATE TABLE names it, schema and all.
        key.text = "FOREIGN KEY (" + childList + ") REFERENCES "
                   + SchemaQualifiedName(c.doc, NamespacePrefix(referencedName),
                                         c.sqlName(referencedName, false, false));
        // The referenced columns may go unnamed only when they are the referenced table's primary key.
        if (parentList != childList
            || parentList != sqlList(primaryKeyItemsOf(CachedCompositionNames(c.doc, *referencedEntry))))
            key.text += " (" + parentList + ")";
        if (!p.action.empty())
            key.text += std::string(1, CR) + TAB + p.action;
        keys.push_back(std::move(key));
    }
    // The many-to-many relationships the table takes part in without a table of their own.
    for (const SQLRelationshipLeftOut &left : c.leftOut) {
        ForeignKey key;
        key.name = StripNamespacePrefix(left.Name);
        key.referenced = StripNamespacePrefix(left.Other);
        key.leftOut = left.Reason;
        keys.push_back(std::move(key));
    }
    return keys;
}

// A comment where a key could not be written, and the run's note of it for the user.
void reportKeysLeftOut(Context &c, const std::vector<ForeignKey> &keys)
{
    for (const ForeignKey &key : keys) {
        if (key.leftOut.empty())
            continue;
        WriteCommentLine(c.doc, "Foreign key " + key.name + " left out: " + key.leftOut + ".", c.out);
        const std::string note = key.name + " (" + StripNamespacePrefix(c.tableName) + " to " + key.referenced
                                 + "): " + key.leftOut;
        if (std::find(c.run.ForeignKeysLeftOut.begin(), c.run.ForeignKeysLeftOut.end(), note)
            == c.run.ForeignKeysLeftOut.end())
            c.run.ForeignKeysLeftOut.push_back(note);
    }
}

void writeForeignKeys(Context &c, const std::vector<ForeignKey> &keys)
{
    const DDDefaultsRec &d = c.doc.fDefaults;
    for (const ForeignKey &key : keys) {
        if (!key.leftOut.empty())
            continue;
        std::string text = (d.SQLAlterFK ? alterAddHead(c) : std::string(",")) + CR + TAB
                           + namedConstraint(c, key.name, key.text);
        if (d.SQLAlterFK)
            text += c.term;
        c.out += text;
    }
}

// The names the table's keys and constraints carry in the script: PostgreSQL, Oracle, SQL Server
// and Sybase give a primary or unique key's index the key's name, and PostgreSQL keeps index names
// beside table names, so no index of the table may take one of them (compared in capitals, as the
// databases fold unquoted names).
std::set<std::string> constraintNames(Context &c)
{
    std::set<std::string> names;
    const DDDefaultsRec &d = c.doc.fDefaults;
    if (!d.SQLPKFKConstraintNames)
        return names;
    if (d.SQLIncludePK)
        names.insert(Upper(builtName(c, "PK_" + c.tableSQLName)));
    if (d.SQLIncludeAK) {
        const KeyGroupTable groups = c.keyGroups(kAltKeyField);
        for (int g = 0; g < std::min<int>(groups.Count, KeyGroupTable::kGroups); ++g)
            names.insert(Upper(groups.Groups[static_cast<std::size_t>(g)].Name));
    }
    if (d.SQLIncludeFK)
        for (const ForeignKey &key : foreignKeys(c))
            names.insert(Upper(key.name));
    std::vector<std::string> lists{c.constraintText};
    for (const std::string &name : c.columns)
        if (const ColumnInfo *column = c.column(name))
            lists.push_back(column->Constraint);
    for (const std::string &list : lists)
        for (const std::string &name : ConstraintNames(c.doc, list))
            names.insert(Upper(StripNamespacePrefix(name)));
    return names;
}

// The bare name of an index: its own, unless a constraint of the table has it; then the name with
// "_IX" after it (cut so that the whole fits the longest name).
std::string indexName(Context &c, const std::set<std::string> &taken, const std::string &name)
{
    const std::string bare = builtName(c, name);
    if (taken.count(Upper(bare)) == 0)
        return bare;
    const std::size_t limit = RulesOf(c.doc).nameLimit;
    std::string moved = name.substr(0, std::min(name.size(), limit - 3)) + "_IX";
    for (int n = 2; taken.count(Upper(moved)) != 0 && n < 100; ++n) {
        const std::string suffix = "_IX" + std::to_string(n);
        moved = name.substr(0, std::min(name.size(), limit - suffix.size())) + suffix;
    }
    return moved;
}

// The index's name as CREATE INDEX takes it.
std::string createIndexName(const Context &c, const std::string &bare)
{
    return RulesOf(c.doc).qualifiedIndexName ? c.Q(bare) : DelimitSQLIdentifier(c.doc, bare);
}

std::string dropIndexStatement(const Context &c, const std::string &bare, const std::string &option)
{
    switch (RulesOf(c.doc).dropIndex) {
    case DropIndexForm::OnTable:
        return "DROP INDEX " + DelimitSQLIdentifier(c.doc, bare) + " ON " + c.T() + option + c.term;
    case DropIndexForm::TableDotIndex:
        return "DROP INDEX " + c.T() + "." + DelimitSQLIdentifier(c.doc, bare) + option + c.term;
    case DropIndexForm::Named:
        break;
    }
    return "DROP INDEX " + c.Q(bare) + option + c.term;
}

// Whether the table's key already gives the index the database would refuse to make twice.
bool keyIndexRefused(Context &c, bool primary)
{
    const DDDefaultsRec &d = c.doc.fDefaults;
    if (!RulesOf(c.doc).keyIndexRefused)
        return false;
    return primary ? d.SQLIncludePK && !primaryKeyItems(c).empty() : d.SQLIncludeAK;
}

// One CREATE INDEX in the dialect's grammar over (column, descending) pairs.
std::string createIndexStatement(Context &c, const std::string &name,
                                 const std::vector<std::pair<std::string, bool>> &columns)
{
    const bool wholeIndex = RulesOf(c.doc).directionBeforeIndex;
    bool allDescending = !columns.empty(), anyDescending = false;
    for (const auto &column : columns) {
        allDescending = allDescending && column.second;
        anyDescending = anyDescending || column.second;
    }
    std::string text;
    if (wholeIndex && anyDescending && !allDescending)
        WriteCommentLine(c.doc,
                         "Index " + name + " is ascending: " + RulesOf(c.doc).database
                             + " takes one direction for all columns of an index.",
                         text);
    text += std::string("CREATE ") + (wholeIndex && allDescending ? "DESCENDING " : "") + "INDEX " + name + " ON "
            + c.T() + CR + "(" + CR;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        text += (i ? std::string(",") + CR : std::string()) + columns[i].first;
        if (!wholeIndex)
            text += columns[i].second ? " DESC" : " ASC";
    }
    return text + CR + ")" + c.term;
}

void writePrimaryKeyIndex(Context &c, const std::set<std::string> &taken)
{
    if (c.composition.empty())
        return;
    const std::vector<std::string> items = primaryKeyItems(c);
    if (items.empty())
        return;
    std::vector<std::pair<std::string, bool>> columns;
    for (const std::string &item : items) {
        const ColumnInfo *column = c.column(item);
        columns.emplace_back(c.sqlName(item, false, true), column && column->Descending);
    }
    c.out += createIndexStatement(c, createIndexName(c, indexName(c, taken, "PKINDEX_" + c.tableSQLName)), columns);
}

void writeIndexes(Context &c, int field, const std::set<std::string> &taken)
{
    const KeyGroupTable groups = c.keyGroups(field);
    for (int g = 0; g < std::min<int>(groups.Count, KeyGroupTable::kGroups); ++g) {
        const KeyGroupTable::Group &group = groups.Groups[static_cast<std::size_t>(g)];
        const std::string name = createIndexName(c, indexName(c, taken, group.Name));
        bool found = false;
        std::string section = GetEntrySection(c.doc, c.entryID, group.Name, found);
        if (found) {
            ReplaceAll(section, "$NAME$", name);
            ReplaceAll(section, "$TABLE$", c.T());
            c.out += section + c.term;
            continue;
        }
        std::vector<std::pair<std::string, bool>> columns;
        for (const KeyGroupTable::Member &member : group.Members) {
            if (member.Name.empty())
                continue;
            const ColumnInfo *column = c.column(c.tableName + "'" + member.Name);
            columns.emplace_back(memberSQLName(c, member.Name), column && column->Descending);
        }
        if (columns.empty())
            continue;
        c.out += createIndexStatement(c, name, columns);
    }
}

// The columns of the table's primary and unique keys, for databases that refuse a key over a
// column that allows nulls.
void noteKeyColumnsNotNull(Context &c)
{
    const DDDefaultsRec &d = c.doc.fDefaults;
    if (d.SQLIncludePK)
        for (const std::string &item : primaryKeyItems(c))
            if (const ColumnInfo *column = c.column(item))
                c.notNullKeyColumns.insert(column->ID);
    if (!d.SQLIncludeAK)
        return;
    const KeyGroupTable groups = c.keyGroups(kAltKeyField);
    for (int g = 0; g < std::min<int>(groups.Count, KeyGroupTable::kGroups); ++g)
        for (const KeyGroupTable::Member &member : groups.Groups[static_cast<std::size_t>(g)].Members)
            if (!member.Name.empty())
                if (const ColumnInfo *column = c.column(c.tableName + "'" + member.Name))
                    c.notNullKeyColumns.insert(column->ID);
}

} // namespace

void WriteCreateTable(Context &c)
{
    const DDDefaultsRec &d = c.doc.fDefaults;
    WriteDescriptionText(c.doc, c.describe, c.out);
    if (Upper(c.tableCode).rfind("CREATE", 0) == 0) {
        std::string code = c.tableCode;
        ReplaceAll(code, "$NAME$", SafeSQLIdentifier(c.tableSQLName));
        c.out += code + c.term;
        return;
    }
    const bool keysInside = d.SQLIncludeFK && !d.SQLAlterFK;
    const std::vector<ForeignKey> keys = keysInside ? foreignKeys(c) : std::vector<ForeignKey>();
    reportKeysLeftOut(c, keys);
    // Oracle replaces views and triggers, but has no CREATE OR REPLACE TABLE.
    std::string head = "CREATE ";
    if (c.qualify.find("EXTERNAL FILE") != std::string::npos)
        head += "TABLE " + c.T() + " " + c.qualify;
    else if (!c.qualify.empty())
        head += c.qualify + " TABLE " + c.T();
    else
        head += "TABLE " + c.T();
    c.out += head + CR + "(" + CR;
    c.firstColumn = true;
    c.notNullKeyColumns.clear();
    if (RulesOf(c.doc).keyColumnsNotNull)
        noteKeyColumnsNotNull(c);
    for (const std::string &name : c.columns)
        writeSQLColumn(c, name);
    if (d.SQLIncludePK && !d.SQLAlterPK)
        writePrimaryKeyClause(c);
    if (d.SQLIncludeAK && !d.SQLAlterAK)
        writeUniqueClauses(c);
    if (keysInside)
        writeForeignKeys(c, keys);
    if (d.SQLIncludeConstraints && !d.SQLAlterConstraint)
        writeConstraintList(c, c.constraintText, true);
    if (c.tableCode.empty())
        c.out += std::string(1, CR) + ")" + c.term;
    else
        c.out += std::string(1, CR) + ")" + CR + c.tableCode + c.term;
}

void WriteTableCompletion(Context &c)
{
    const DDDefaultsRec &d = c.doc.fDefaults;
    if (d.SQLCommentOnTable)
        c.out += "COMMENT ON TABLE " + c.T() + " IS " + SQLStringLiteral(c.describe) + c.term;
    if (d.SQLCommentOnColumn) {
        for (const std::string &name : c.columns) {
            const ColumnInfo *column = c.column(name);
            if (!column)
                continue;
            // Delimited as in CREATE TABLE: a database that keeps the case of delimited names
            // finds the column only under the same form.
            c.out += "COMMENT ON COLUMN " + c.T() + "." + DelimitSQLIdentifier(c.doc, columnPlainName(c.doc, *column))
                     + " IS " + SQLStringLiteral(column->Describe) + c.term;
        }
    }
    if (d.SQLIncludePK && d.SQLAlterPK)
        writePrimaryKeyClause(c);
    if (d.SQLIncludeAK && d.SQLAlterAK)
        writeUniqueClauses(c);
    if (d.SQLIncludeFK && d.SQLAlterFK) {
        const std::vector<ForeignKey> keys = foreignKeys(c);
        reportKeysLeftOut(c, keys);
        writeForeignKeys(c, keys);
    }
    if (d.SQLIncludeConstraints && d.SQLAlterConstraint) {
        // One statement per constraint, and none without one: ALTER TABLE ... ADD takes one.
        for (const std::string &item : constraintItems(c, c.constraintText))
            c.out += alterAddHead(c) + CR + TAB + item + c.term;
    }
    if (d.SQLIndexForPK || d.SQLIndexForAK || d.SQLIndexForPI) {
        const std::set<std::string> taken = constraintNames(c);
        if (d.SQLIndexForPK && !keyIndexRefused(c, true))
            writePrimaryKeyIndex(c, taken);
        if (d.SQLIndexForAK && !keyIndexRefused(c, false))
            writeIndexes(c, kAltKeyField, taken);
        if (d.SQLIndexForPI)
            writeIndexes(c, kIndexKeyField, taken);
    }
    WriteTriggers(c);
}

void WriteDropIndexes(Context &c)
{
    const DDDefaultsRec &d = c.doc.fDefaults;
    const std::string option = d.SQLDropIndexOption.empty() ? std::string() : " " + d.SQLDropIndexOption;
    const std::set<std::string> taken = constraintNames(c);
    if (d.SQLIndexForPK && !keyIndexRefused(c, true) && !primaryKeyItems(c).empty())
        c.out += dropIndexStatement(c, indexName(c, taken, "PKINDEX_" + c.tableSQLName), option);
    const bool akIndexes = d.SQLIndexForAK && !keyIndexRefused(c, false);
    for (const auto &[enabled, field] : {std::pair{akIndexes, kAltKeyField}, {d.SQLIndexForPI, kIndexKeyField}}) {
        if (!enabled)
            continue;
        const KeyGroupTable groups = c.keyGroups(field);
        for (int g = 0; g < std::min<int>(groups.Count, KeyGroupTable::kGroups); ++g)
            c.out += dropIndexStatement(c, indexName(c, taken, groups.Groups[static_cast<std::size_t>(g)].Name),
                                        option);
    }
}

std::vector<std::string> DuplicateColumnNames(Context &c)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> byName;
    for (const std::string &name : c.columns) {
        const ColumnInfo *column = c.column(name);
        const std::string plain = Upper(column ? columnPlainName(c.doc, *column) : memberOf(name));
        auto at = std::find_if(byName.begin(), byName.end(), [&](const auto &known) { return known.first == plain; });
        if (at == byName.end())
            byName.push_back({plain, {name}});
        else
            at->second.push_back(name);
    }
    std::vector<std::string> duplicates;
    for (const auto &[plain, names] : byName) {
        if (names.size() < 2)
            continue;
        std::string text = plain + " (";
        for (std::size_t k = 0; k < names.size(); ++k)
            text += (k ? ", " : "") + names[k];
        duplicates.push_back(text + ")");
    }
    return duplicates;
}

} // namespace sqlgen
