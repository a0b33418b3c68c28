#pragma once

#include "dictionary/details/DetailFields.h"
#include "codegen/sql/SQLGenerator.h"
#include "codegen/sql/SQLNaming.h"
#include "dictionary/model/KeyGroupTable.h"

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class TDataDoc;

namespace sqlgen {

// Detail fields the generator reads.
constexpr int kDescribeField = detailfield::Describe;
constexpr int kDataTypeField = detailfield::DataType;
constexpr int kQualifyField = detailfield::Qualify;
constexpr int kDefaultField = detailfield::Default;
constexpr int kConstraintField = detailfield::Constraint;
constexpr int kPhysicalField = detailfield::Physical;
constexpr int kAltKeyDetail = detailfield::AltKey;
constexpr int kIndexKeyDetail = detailfield::IndexKey;
constexpr int kActionField = detailfield::Action;
constexpr int kTrigNameDetail = detailfield::TrigName;
constexpr int kAliasField = detailfield::Alias;
constexpr int kParentField = detailfield::Parent;
constexpr int kChildField = detailfield::Child;
constexpr int kComputedField = detailfield::Computed;
constexpr int kReferenceField = detailfield::Reference;
constexpr int kWhenField = detailfield::When;

// Entry kind bits.
constexpr std::uint32_t kModuleKind = 0x1;
constexpr std::uint32_t kEventKind = 0x10;
constexpr std::uint32_t kEntityKind = 0x1000;
constexpr std::uint32_t kTypeKind = 0x400000;
constexpr std::uint32_t kViewKind = 0x20000000;

constexpr char CR = '\r';
constexpr char TAB = '\t';

// How the database of a dialect takes the statements the table writers build; the table of what
// each database takes, and why, stands beside the table writers (SQLTables.cpp).
enum class DropIndexForm {
    Named,        // DROP INDEX schema.index
    OnTable,      // DROP INDEX index ON schema.table
    TableDotIndex // DROP INDEX schema.table.index
};

struct DialectRules {
    const char *database;
    // Primary and unique key columns must be declared NOT NULL.
    bool keyColumnsNotNull;
    // Tables may stand in a schema (or an owner's name) written before them.
    bool schemas;
    // A constraint's name follows the constraint (PRIMARY KEY (ID) CONSTRAINT PK_T).
    bool nameAfterConstraint;
    // ALTER TABLE adds a key with ADD CONSTRAINT (a plain ADD adds a column).
    bool addConstraint;
    // The database refuses a second index over a key's columns, or makes none and then fails the
    // script's own DROP INDEX: the key's index is its constraint's.
    bool keyIndexRefused;
    // CREATE INDEX takes the schema on the index's name; elsewhere the index goes into its
    // table's schema and a qualified name is refused.
    bool qualifiedIndexName;
    DropIndexForm dropIndex;
    // An index has one direction, written before INDEX (CREATE DESCENDING INDEX n ON t (c)); the
    // others take ASC or DESC after each column.
    bool directionBeforeIndex;
    // The longest identifier; the names the generator builds itself are cut to it.
    std::size_t nameLimit;
};

// The rules of the dictionary's SQLDialect (those of SQL-99 for an unknown one).
const DialectRules &RulesOf(const TDataDoc &dictionary);

// The details of a column entry, parsed once per call.
struct ColumnInfo {
    std::int32_t ID = 0;
    std::string Name;
    std::string DataType, Computed, Default, Constraint, Physical, Describe;
    std::string AltKey, IndexKey, TrigName; // the key groups it belongs to, each followed by ","
    bool NotNull = false;
    bool Descending = false;
};

// The state of one call of GenerateSQLEntry, shared by its statement writers.
struct Context {
    Context(TDataDoc &d, SQLScriptRun &r, std::string &o) : doc(d), run(r), out(o) {}
    TDataDoc &doc;
    SQLScriptRun &run;
    std::string &out;
    std::int32_t entryID = 0;
    int fragment = 0;
    std::string fileName;
    std::string term;
    std::string tableName; // the entry's name
    std::string tableSQLName;
    std::string tableNamespace;
    std::string describe, qualify, tableCode, constraintText;
    std::vector<std::string> composition;
    std::vector<std::string> columns;
    bool firstColumn = true;
    // Key columns written NOT NULL whatever their qualifiers say (DB2 refuses nullable ones).
    std::set<std::int32_t> notNullKeyColumns;
    std::vector<std::int32_t> referenced, relations;
    // The names of relationships drawn without an entry of their own (named connections), at the
    // positions whose relation is 0.
    std::vector<std::string> relationNames;
    std::vector<SQLRelationshipLeftOut> leftOut;
    std::set<std::string> reported;
    SQLPhysicalCache physical;
    std::unordered_map<std::int32_t, ColumnInfo> columnCache;

    // T: the table's name behind its schema.
    std::string T() const;
    // Q(x): a name behind the table's schema.
    std::string Q(const std::string &name) const;
    std::string sqlName(const std::string &name, bool withSchema, bool delimit);
    // The column entry of a whole name, parsed once; null when there is none.
    const ColumnInfo *column(const std::string &name);
    bool reportMissing(const std::string &name);
    // The Physical detail of any entry, parsed once.
    std::string physicalOf(std::int32_t id);
    // The table's key groups of a field (AltKey, IndexKey or TrigName), as the dictionary's
    // key-group table holds them, from the column details parsed for this call.
    KeyGroupTable keyGroups(int field);
};

std::string TerminatorText(const TDataDoc &dictionary);
bool PassesNamespaceFilter(const TDataDoc &dictionary, std::int32_t entryID);
std::string Upper(std::string text);
void ReplaceAll(std::string &text, const std::string &what, const std::string &with);
void WriteSQLDescription(TDataDoc &dictionary, std::int32_t entryID, std::string &out);
void WriteDescriptionText(const TDataDoc &dictionary, const std::string &text, std::string &out);
// One comment line in the SQL language's comment frame.
void WriteCommentLine(const TDataDoc &dictionary, const std::string &text, std::string &out);
// The code of a constraint entry (empty when it has none) and whether it exists.
bool ConstraintCodeOf(TDataDoc &dictionary, const std::string &name, std::string &code);
// The names of a constraint list up to the first that has no entry (empty for a literal text).
std::vector<std::string> ConstraintNames(TDataDoc &dictionary, const std::string &text);

// Tables (create and completion passes).
void WriteCreateTable(Context &c);
void WriteTableCompletion(Context &c);
void WriteDropIndexes(Context &c);
// The table's columns that share one name in the script, compared as the databases compare
// undelimited names (in capitals): "NAME (ORDERS'NAME, ORDERS'TITLE)" per name.
std::vector<std::string> DuplicateColumnNames(Context &c);

// Triggers.
void WriteTriggers(Context &c);
void DropTriggers(Context &c);
void WriteSetTerm(const TDataDoc &dictionary, std::string &out);
void WriteResetTerm(const TDataDoc &dictionary, std::string &out);

// Views and SQL elements.
void WriteView(Context &c);
void WriteCreateHead(Context &c);
void WriteGlobalDrops(Context &c);
void WriteViewDrop(Context &c);

} // namespace sqlgen
