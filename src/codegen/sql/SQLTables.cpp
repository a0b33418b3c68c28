#include "codegen/sql/SQLContext.h"

#include "dictionary/composition/PhysicalNames.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/text/DelimitedFields.h"
#include "runtime/text/ShortStrings.h"

namespace sqlgen {

namespace {

constexpr int kOracleDialect = 1;
constexpr int kDB2Dialect = 3;
constexpr int kInformixDialect = 6;

bool informix(const Context &c)
{
    return c.doc.fDefaults.SQLDialect == kInformixDialect;
}

// A key or constraint with its name: Informix takes the name after the constraint, the others
// before it.
std::string namedConstraint(const Context &c, const std::string &name, const std::string &clause)
{
    if (!c.doc.fDefaults.SQLPKFKConstraintNames)
        return clause;
    if (informix(c))
        return clause + " CONSTRAINT " + c.Q(name);
    return "CONSTRAINT " + c.Q(name) + " " + clause;
}

// The head of a statement that adds a key or constraint to the table; Informix adds constraints
// with ADD CONSTRAINT (a plain ADD adds a column there).
std::string alterAddHead(const Context &c)
{
    return "ALTER TABLE " + c.T() + (informix(c) ? " ADD CONSTRAINT" : " ADD");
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

// The primary key columns: each item after "*", an "@" after it passed over.
std::vector<std::string> primaryKeyItems(const Context &c)
{
    std::vector<std::string> items;
    const std::vector<std::string> &list = c.composition;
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
                       + namedConstraint(c, "PK_" + c.tableSQLName, key);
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

// A column list of a relation ("ENTITY(A,B)"): each column named as the table that holds it
// names it, so the key and the reference agree.
std::string relationColumns(Context &c, const std::string &detail)
{
    std::string entity, arguments;
    SplitNameAndArguments(detail, entity, arguments);
    std::string items;
    std::size_t start = 0;
    bool first = true;
    while (start < arguments.size()) {
        std::size_t end = arguments.find_first_of(",)", start);
        if (end == std::string::npos)
            end = arguments.size();
        std::string item = arguments.substr(start, end - start);
        const std::size_t b = item.find_first_not_of(' ');
        const std::size_t e = item.find_last_not_of(' ');
        item = b == std::string::npos ? std::string() : item.substr(b, e - b + 1);
        if (!item.empty()) {
            items += (first ? "" : ",") + c.sqlName(entity + "'" + item, false, true);
            first = false;
        }
        if (end < arguments.size() && arguments[end] == ')')
            break;
        start = end + 1;
    }
    return items;
}

void writeForeignKeys(Context &c)
{
    if (c.composition.empty())
        return;
    const DDDefaultsRec &d = c.doc.fDefaults;
    for (std::size_t i = 0; i < c.referenced.size() && i < c.relations.size(); ++i) {
        const std::int32_t relation = c.relations[i];
        const TDDEntry *relationEntry = c.doc.EntryAt(relation);
        if (relation == 0 || !relationEntry)
            continue;
        const std::string constraintName = StripNamespacePrefix(relationEntry->Name);
        const std::string head = (d.SQLAlterFK ? alterAddHead(c) : std::string(",")) + CR + TAB;
        std::string text = "FOREIGN KEY (";
        std::string target = QualifiedEntrySQLName(c.doc, c.referenced[i], true);
        if (d.SQLUsePhysicalNames) {
            const std::string physical = GetEntryDetailValue(c.doc, c.referenced[i], kPhysicalField);
            if (!physical.empty())
                target = DelimitSQLIdentifier(c.doc, physical);
        }
        ParseEntryDetails(c.doc, relation);
        const std::string parentDetail = c.doc.GetDetailValue(kParentField);
        const std::string childDetail = c.doc.GetDetailValue(kChildField);
        const std::string parent = relationColumns(c, parentDetail);
        const std::string child = relationColumns(c, childDetail);
        text += child + ") REFERENCES " + target;
        if (parent != child)
            text += " (" + parent + ")";
        bool found = false;
        const std::string action = GetEntrySection(c.doc, relation, "ActionCode", found);
        if (!action.empty())
            text += std::string(1, CR) + TAB + action;
        text = head + namedConstraint(c, constraintName, text);
        if (d.SQLAlterFK)
            text += c.term;
        c.out += text;
    }
}

void writePrimaryKeyIndex(Context &c)
{
    if (c.composition.empty())
        return;
    const std::vector<std::string> items = primaryKeyItems(c);
    if (items.empty())
        return;
    std::string text = "CREATE INDEX " + c.Q("PKINDEX_" + c.tableSQLName) + " ON " + c.T() + CR + "(" + CR;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ColumnInfo *column = c.column(items[i]);
        text += (i ? std::string(",") + CR : std::string()) + c.sqlName(items[i], false, true)
                + (column && column->Descending ? " DESC" : " ASC");
    }
    c.out += text + CR + ")" + c.term;
}

void writeIndexes(Context &c, int field)
{
    const KeyGroupTable groups = c.keyGroups(field);
    for (int g = 0; g < std::min<int>(groups.Count, KeyGroupTable::kGroups); ++g) {
        const KeyGroupTable::Group &group = groups.Groups[static_cast<std::size_t>(g)];
        bool found = false;
        std::string section = GetEntrySection(c.doc, c.entryID, group.Name, found);
        if (found) {
            ReplaceAll(section, "$NAME$", c.Q(group.Name));
            ReplaceAll(section, "$TABLE$", c.T());
            c.out += section + c.term;
            continue;
        }
        std::string columns;
        bool first = true;
        for (const KeyGroupTable::Member &member : group.Members) {
            if (member.Name.empty())
                continue;
            const ColumnInfo *column = c.column(c.tableName + "'" + member.Name);
            columns += (first ? std::string() : std::string(",") + CR) + memberSQLName(c, member.Name)
                       + (column && column->Descending ? " DESC" : " ASC");
            first = false;
        }
        if (first)
            continue;
        c.out += "CREATE INDEX " + c.Q(group.Name) + " ON " + c.T() + CR + "(" + CR + columns + CR + ")" + c.term;
    }
}

// DB2 refuses a primary or unique key over a column that allows nulls.
void noteDB2KeyColumns(Context &c)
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

// Oracle indexes every primary and unique key itself and refuses a second index over the same
// columns (ORA-01408), so the generated key indexes are left out there.
bool keyIndexedByOracle(Context &c, bool primary)
{
    const DDDefaultsRec &d = c.doc.fDefaults;
    if (d.SQLDialect != kOracleDialect)
        return false;
    return primary ? d.SQLIncludePK && !primaryKeyItems(c).empty() : d.SQLIncludeAK;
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
    if (d.SQLDialect == kDB2Dialect)
        noteDB2KeyColumns(c);
    for (const std::string &name : c.columns)
        writeSQLColumn(c, name);
    if (d.SQLIncludePK && !d.SQLAlterPK)
        writePrimaryKeyClause(c);
    if (d.SQLIncludeAK && !d.SQLAlterAK)
        writeUniqueClauses(c);
    if (d.SQLIncludeFK && !d.SQLAlterFK)
        writeForeignKeys(c);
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
    if (d.SQLIncludeFK && d.SQLAlterFK)
        writeForeignKeys(c);
    if (d.SQLIncludeConstraints && d.SQLAlterConstraint) {
        // One statement per constraint, and none without one: ALTER TABLE ... ADD takes one.
        for (const std::string &item : constraintItems(c, c.constraintText))
            c.out += alterAddHead(c) + CR + TAB + item + c.term;
    }
    if (d.SQLIndexForPK && !keyIndexedByOracle(c, true))
        writePrimaryKeyIndex(c);
    if (d.SQLIndexForAK && !keyIndexedByOracle(c, false))
        writeIndexes(c, kAltKeyField);
    if (d.SQLIndexForPI)
        writeIndexes(c, kIndexKeyField);
    WriteTriggers(c);
}

void WriteDropIndexes(Context &c)
{
    const DDDefaultsRec &d = c.doc.fDefaults;
    const std::string option = d.SQLDropIndexOption.empty() ? std::string() : " " + d.SQLDropIndexOption;
    if (d.SQLIndexForPK && !keyIndexedByOracle(c, true))
        c.out += "DROP INDEX " + c.Q("PKINDEX_" + c.tableSQLName) + option + c.term;
    const bool akIndexes = d.SQLIndexForAK && !keyIndexedByOracle(c, false);
    for (const auto &[enabled, field] : {std::pair{akIndexes, kAltKeyField}, {d.SQLIndexForPI, kIndexKeyField}}) {
        if (!enabled)
            continue;
        const KeyGroupTable groups = c.keyGroups(field);
        for (int g = 0; g < std::min<int>(groups.Count, KeyGroupTable::kGroups); ++g)
            c.out += "DROP INDEX " + c.Q(groups.Groups[static_cast<std::size_t>(g)].Name) + option + c.term;
    }
}

} // namespace sqlgen
