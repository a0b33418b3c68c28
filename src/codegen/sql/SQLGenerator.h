#pragma once

#include "codegen/driver/CodeOutput.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class TDataDoc;

// The SQL DDL generator: a script of drop, create and completion statements for the tables and
// views of a data model and the SQL elements of the dictionary, in the dialect of SQLDialect.
// Output lines end with one CR and are indented by tabs.

// Fragment types of the three passes of a script run: the create pass is the table-like entry
// fragment; the completion and drop passes are the driver's own kSQLCompletionPass and kSQLDropPass.
constexpr int kSQLCreatePass = kTableLikeEntry;

// What one script run shares between its calls.
struct SQLScriptRun {
    // Marks the next call as the first of its pass (set before the drop pass and again before the
    // create pass): the first drop call writes the banner and the global drops, the first later
    // call the create-pass head.
    bool ScriptStart = false;
    // Set when the user declines to go on after a missing entry; the caller then discards the
    // script, and the writers do nothing more.
    bool Stopped = false;
    // Asked once per missing name and call; false stops the run. Unset: the run goes on.
    std::function<bool(const std::string &name)> ReportMissingEntry;
    // Entries written as tables although their kinds do not say entity: entries of a data model's
    // entity boxes that earlier versions recorded as classes.
    std::set<std::int32_t> TakenAsEntities;
    // Filled by the run: the objects whose entries are neither tables nor views (each once), and
    // whether the script holds nothing beyond its banner.
    std::vector<std::string> NeitherTableNorView;
    bool WroteNothing = false;
    // Filled by the run: one line per foreign key left out because neither its relationship nor
    // the tables name columns for it (the script holds a comment in its place).
    std::vector<std::string> ForeignKeysLeftOut;
    // Filled by the run: the names that are reserved words of the dialect and were written
    // delimited (the Delimited Identifiers option off), in capitals, each once.
    std::vector<std::string> ReservedNamesDelimited;
    // Filled by GenerateSQLScript before anything is written: per table, the columns that share one
    // name in the script ("ORDERS: NAME (ORDERS'NAME, ORDERS'TITLE)"). Every database refuses such
    // a table, so no script is written then.
    std::vector<std::string> DuplicateColumns;
    // Where the script's statements start (after the banner); set by the first drop call.
    std::size_t BodyStart = std::string::npos;
};

// A relationship of a table that gives no foreign key, with why: the script holds a comment in its
// place and the run's ForeignKeysLeftOut a line (a many-to-many relationship without a table of its
// own that holds both tables' keys).
struct SQLRelationshipLeftOut {
    std::string Name;  // the relationship's
    std::string Other; // the table at its other end
    std::string Reason;
};

// Appends the statements of one table or view for one pass. referenced and relations are
// parallel: per relationship in which this table depends, the referenced table's entry and the
// relationship's entry (0 when it has none). relationNames, when given, names at a position whose
// relation is 0 the relationship drawn without an entry (a named connection): it gives a foreign key
// of that name over the referenced table's primary key.
void GenerateSQLEntry(TDataDoc &dictionary, SQLScriptRun &run, std::int32_t entryID, int fragmentType,
                      std::vector<std::int32_t> referenced, std::vector<std::int32_t> relations,
                      const std::string &fileName, std::string &output, std::vector<std::string> relationNames = {},
                      std::vector<SQLRelationshipLeftOut> leftOut = {});
// Appends the statements that close a script: assertions, privileges and misc end statements.
void AppendSQLScriptTail(TDataDoc &dictionary, std::string &output);

// Builds a view's default code from its columns and stores it as its "ViewCode"; returns it.
std::string MakeDefaultViewCode(TDataDoc &dictionary, std::int32_t viewID);

// One table or view of a diagram with its relationships (as GenerateSQLEntry takes them).
struct SQLScriptObject {
    SQLScriptObject() = default;
    SQLScriptObject(std::int32_t entryID, std::vector<std::int32_t> referenced, std::vector<std::int32_t> relations,
                    std::vector<std::string> relationNames = {})
        : EntryID(entryID), Referenced(std::move(referenced)), Relations(std::move(relations)),
          RelationNames(std::move(relationNames))
    {}
    std::int32_t EntryID = 0;
    std::vector<std::int32_t> Referenced;
    std::vector<std::int32_t> Relations;
    // Parallel to Relations: the name of a relationship without an entry, else empty; a name given
    // at a position with a relationship's entry names the key instead of the entry and the key's
    // columns are found as for a relationship that names none (a side of a many-to-many
    // relationship, written on its table).
    std::vector<std::string> RelationNames;
    // Relationships of the table that give no key, each said in the script where its keys stand.
    std::vector<SQLRelationshipLeftOut> LeftOut;
};

// Plays a whole run over the objects: drop pass with referencing objects first, create and
// completion passes with referenced ones first, then the tail; tabs become two blanks after each
// object's call when ReplaceTabsWithSpaces is on. Empty when the run was stopped.
std::string GenerateSQLScript(TDataDoc &dictionary, SQLScriptRun &run, const std::vector<SQLScriptObject> &objects,
                              const std::string &fileName);

// The dialect's database as the user knows it ("SQL-99", "Oracle", ...).
std::string SQLDialectName(const TDataDoc &dictionary);

// The objects in reference order: an object that references another comes before it, for any
// number of objects. Objects whose references form a cycle end in some order.
std::vector<SQLScriptObject> OrderSQLObjects(std::vector<SQLScriptObject> objects);
