/*
 * Turns dictionary entries into SQL text for triggers, views and stand-alone schema elements, in
 * both CREATE and DROP form. Switches in the dictionary's fDefaults choose what is written, and
 * SQLDialect shapes the syntax. Triggers start from the table's key groups, which are matched to
 * event entries and then written in the dialect's clause order. Stand-alone elements share one
 * walk over the dictionary that picks entries by kind, namespace filter and the presence of a
 * named code section. Views use their stored ViewCode section, which can be generated and saved
 * back into the dictionary first. Output is appended to the caller's string, so the call order is
 * the script order.
 */
#include "codegen/sql/SQLContext.h"

#include "dictionary/composition/MemberLists.h"
#include "dictionary/composition/PhysicalNames.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/text/ShortStrings.h"

namespace sqlgen {

namespace {

// Texts for one trigger, placed in the statement as they stand. An empty Position, Reference, When
// or Status drops its clause. Code holds either the trigger body alone or a whole CREATE
// statement; writeTrigger tells them apart by the first word.
struct TriggerInfo {
    std::int32_t ID = 0;
    std::string Name;
    std::string Firing, On, Scope, Status, Position, Reference, When, Code;
};

// The event entry of the table whose Physical is the group's name (the last of several).
std::int32_t findTriggerEntry(Context &c, const std::vector<std::int32_t> &events, const std::string &group)
{
    // Zero means no match, which works because entry IDs start at 1.
    std::int32_t found = 0;
    for (const std::int32_t id : events)
        if (c.physicalOf(id) == group)
            found = id;
    return found;
}

std::vector<std::int32_t> tableEvents(Context &c)
{
    std::vector<std::int32_t> events;
    const TDDEntry *table = c.doc.EntryAt(c.entryID);
    if (!table)
        return events;
    // Event names with no entry of their own are dropped here, so each ID returned can be passed
    // to EntryAt by readTrigger.
    for (const std::string &name : ParseEventNames(table->Definition, true))
        if (const std::int32_t id = c.doc.FindEntryID(name))
            events.push_back(id);
    return events;
}

// The ID must belong to an existing entry, since the result of EntryAt is used without a check.
// WriteTriggers meets this by passing only nonzero results of findTriggerEntry.
TriggerInfo readTrigger(Context &c, std::int32_t id)
{
    TriggerInfo t;
    t.ID = id;
    t.Name = c.doc.EntryAt(id)->Name;
    // Must run before the setting and detail reads below: they take no ID and work on the details
    // last parsed into the document. Parsing another entry in between would mix two triggers.
    ParseEntryDetails(c.doc, id);
    t.Firing = GetActionSetting(c.doc, "FIRING");
    t.On = GetActionSetting(c.doc, "ON");
    t.Scope = GetActionSetting(c.doc, "SCOPE");
    t.Status = GetActionSetting(c.doc, "STATUS");
    t.Position = GetActionSetting(c.doc, "POSITION");
    t.Reference = c.doc.GetDetailValue(kReferenceField);
    t.When = c.doc.GetDetailValue(kWhenField);
    bool found = false;
    // The found flag is not used, so a trigger without this section is still written, with
    // whatever text the call returned.
    t.Code = GetEntrySection(c.doc, id, "TriggerCode", found);
    return t;
}

// Builds the column list of an update trigger from the group's members. Members A, an empty name
// and B give " OF A, B". With another event, or no named members, the result is empty and the
// trigger is not limited to columns.
std::string updateColumns(Context &c, const TriggerInfo &t, const KeyGroupTable::Group &group)
{
    if (t.On != "UPDATE")
        return {};
    std::string list;
    // A flag rather than the loop index decides the separator, because unnamed members are skipped
    // and the first written column need not be the first member.
    bool first = true;
    for (const KeyGroupTable::Member &member : group.Members) {
        if (member.Name.empty())
            continue;
        list += (first ? " OF " : ", ") + c.sqlName(c.tableName + "'" + member.Name, false, true);
        first = false;
    }
    return list;
}

void writeTrigger(Context &c, const TriggerInfo &t, const KeyGroupTable::Group &group)
{
    const int dialect = c.doc.fDefaults.SQLDialect;
    const std::string n = c.sqlName(t.Name, true, true);
    const std::string table = c.T();
    // rfind with position 0 tests only the start of the text, so this is a prefix check that
    // ignores case. Code that begins with CREATE is taken as a full statement: only its
    // placeholders are filled in, and the dialect, the column list and c.term play no part.
    if (Upper(t.Code).rfind("CREATE", 0) == 0) {
        WriteDescriptionText(c.doc, c.describe, c.out);
        std::string code = t.Code;
        ReplaceAll(code, "$NAME$", n);
        ReplaceAll(code, "$TABLE$", table);
        c.out += code + CR + CR;
        return;
    }
    WriteSQLDescription(c.doc, t.ID, c.out);
    std::string &o = c.out;
    const std::string reference = t.Reference.empty() ? std::string() : "REFERENCING " + t.Reference + CR;
    const std::string when = t.When.empty() ? std::string() : "WHEN (" + t.When + ")" + CR;
    switch (dialect) {
    case 0:
    case 1:
    case 3:
        // With firing AFTER, event UPDATE and columns A and B, this gives "AFTER UPDATE OF A, B
        // ON" followed by the table. Dialect 1 differs only in the OR REPLACE form.
        o += (dialect == 1 ? "CREATE OR REPLACE TRIGGER " : "CREATE TRIGGER ") + n + " " + t.Firing + " " + t.On
             + updateColumns(c, t, group) + " ON " + table + CR + reference;
        // Dialect 3 always spells out the granularity with its mode. The other two name it only
        // for ROW, as a trigger without the clause is statement level.
        if (dialect == 3)
            o += (t.Scope == "ROW" ? "FOR EACH ROW MODE DB2SQL" : "FOR EACH STATEMENT MODE DB2SQL")
                 + std::string(1, CR);
        else if (t.Scope == "ROW")
            o += std::string("FOR EACH ROW") + CR;
        o += when + t.Code + c.term;
        break;
    case 4:
        o += "CREATE TRIGGER " + n + " " + t.Firing + " " + t.On + updateColumns(c, t, group)
             + (t.Position.empty() ? std::string() : " ORDER " + t.Position) + " ON " + table + CR + reference
             + (t.Scope == "ROW" ? "FOR EACH ROW" : "FOR EACH STATEMENT") + CR + when + t.Code + c.term;
        break;
    // This form puts the table before the firing time and event, and uses neither Scope, Reference
    // nor When.
    case 5:
        o += "CREATE TRIGGER " + n + " ON " + table + " " + t.Firing + " " + t.On + CR + "AS" + CR + t.Code + c.term;
        break;
    // Here the event comes first and the firing time follows the REFERENCING line, directly before
    // WHEN and the body.
    case 6:
        o += "CREATE TRIGGER " + n + " " + t.On + " ON " + table + CR + reference + t.Firing + CR + when + t.Code
             + c.term;
        break;
    case 2: {
        o += "CREATE TRIGGER " + n + " FOR " + table + " " + (t.Status.empty() ? std::string() : t.Status + " ")
             + t.Firing + " " + t.On + " " + (t.Position.empty() ? std::string() : "POSITION " + t.Position) + CR + "AS"
             + CR + t.Code;
        const std::int16_t term = c.doc.fDefaults.SQLTriggerTerm;
        // The body may contain semicolons, so it ends with the character announced by WriteSetTerm
        // instead of c.term. Starting from std::string(1, CR) keeps the additions on strings;
        // adding two chars would sum their codes.
        if (term != 0)
            o += std::string(1, CR) + static_cast<char>(term) + CR + CR;
        else
            o += std::string(1, CR) + CR;
        break;
    }
    default:
        break;
    }
}

bool hasSection(TDataDoc &doc, std::int32_t id, const char *section, std::string &code)
{
    bool found = false;
    code = GetEntrySection(doc, id, section, found);
    return found;
}

// Every entry in ID order of the kind that passes the namespace filter and holds the section.
template <typename Fn>
void eachElement(TDataDoc &doc, std::uint32_t kind, const char *section, Fn fn)
{
    // Kind is a bit mask tested against the entry type, so one call could cover several kinds. IDs
    // without an entry are passed over.
    for (std::int32_t id = 1; id <= doc.MaxID(); ++id) {
        const TDDEntry *entry = doc.EntryAt(id);
        if (!entry || (static_cast<std::uint32_t>(entry->Type) & kind) == 0 || !PassesNamespaceFilter(doc, id))
            continue;
        std::string code;
        if (hasSection(doc, id, section, code))
            fn(id, code);
    }
}

// An empty keyword means the section already holds a complete statement, which is written
// unchanged. Otherwise the section holds only what follows the name: "CREATE DOMAIN " with prefix
// "AS " gives the keyword and name on one line, then "AS " and the code on the next.
void writeElements(Context &c, const char *section, const std::string &keyword, const std::string &codePrefix = {})
{
    eachElement(c.doc, kTypeKind, section, [&](std::int32_t id, const std::string &code) {
        WriteSQLDescription(c.doc, id, c.out);
        if (keyword.empty())
            c.out += code + c.term;
        else
            c.out += keyword + QualifiedEntrySQLName(c.doc, id, true) + CR + codePrefix + code + c.term;
    });
}

void writeRoutines(Context &c)
{
    bool any = false;
    // A first pass only finds out whether there is a routine to write, so that the SET TERM pair
    // is not put around nothing.
    eachElement(c.doc, kModuleKind, "RoutineCode", [&](std::int32_t, const std::string &) { any = true; });
    if (!any)
        return;
    WriteSetTerm(c.doc, c.out);
    // The code is taken by value because the placeholder is replaced in it; the stored section
    // keeps $NAME$.
    eachElement(c.doc, kModuleKind, "RoutineCode", [&](std::int32_t id, std::string code) {
        ReplaceAll(code, "$NAME$", QualifiedEntrySQLName(c.doc, id, true));
        WriteSQLDescription(c.doc, id, c.out);
        c.out += code;
        // Dialect 2 gets only line ends here, so any terminator has to be part of the routine's
        // own text.
        if (c.doc.fDefaults.SQLDialect == 2)
            c.out += std::string(1, CR) + CR;
        else
            c.out += c.term;
    });
    WriteResetTerm(c.doc, c.out);
}

// Supplies the separating space only when there is an option, so callers can append the result
// directly after a name.
std::string withOption(const std::string &option)
{
    return option.empty() ? std::string() : " " + option;
}

// Finds a DROP template for free-form code by searching it for each row's keywords. Code that
// matches no row produces no statement.
void writeMiscDrops(Context &c, const char *section)
{
    eachElement(c.doc, kTypeKind, section, [&](std::int32_t id, const std::string &code) {
        const std::string upper = Upper(code);
        for (const SQLDropRec &row : c.doc.fSQLDrops) {
            // An empty keyword field marks the end of the table; rows after it are not looked at.
            if (row.MatchKeywords.empty())
                break;
            // The code is upper-cased but the keywords are not, so keywords must be stored in
            // upper case to match. The first matching row wins, which means a longer phrase must
            // stand before a shorter one it contains.
            if (upper.find(row.MatchKeywords) == std::string::npos)
                continue;
            std::string statement = row.DropStatement;
            ReplaceAll(statement, "$NAME$", MiscElementSQLName(c.doc, id, true));
            c.out += statement + c.term;
            break;
        }
    });
}

void writeTail(TDataDoc &doc, std::string &out, const std::string &term)
{
    const DDDefaultsRec &d = doc.fDefaults;
    // The tail is not tied to a table, so it gets a fresh run and context. The element writer
    // needs only the document, the output and the terminator, which is why the terminator is set
    // by hand here.
    SQLScriptRun run;
    Context c(doc, run, out);
    c.term = term;
    if (d.SQLIncludeAssertions)
        writeElements(c, "AssertionCode", "CREATE ASSERTION ");
    if (d.SQLIncludePrivileges)
        writeElements(c, "PrivilegeCode", {});
    if (d.SQLIncludeMiscEnd)
        writeElements(c, "MiscEndCode", {});
}

} // namespace

// Announces the trigger terminator; a setting of 94, the code of '^', gives "SET TERM ^ ;". Zero
// means no special terminator, and nothing is written.
void WriteSetTerm(const TDataDoc &dictionary, std::string &out)
{
    const std::int16_t term = dictionary.fDefaults.SQLTriggerTerm;
    if (term != 0)
        out += std::string("SET TERM ") + static_cast<char>(term) + " ;" + CR + CR;
}

// Undoes WriteSetTerm, with the new terminator first and the current one closing the statement:
// "SET TERM ; ^". Both functions must test the same condition, or a script would be left with the
// wrong terminator.
void WriteResetTerm(const TDataDoc &dictionary, std::string &out)
{
    const std::int16_t term = dictionary.fDefaults.SQLTriggerTerm;
    if (term != 0)
        out += std::string("SET TERM ; ") + static_cast<char>(term) + CR + CR;
}

void WriteTriggers(Context &c)
{
    // The accepted range 0 to 6 matches the cases in writeTrigger, so a new dialect has to be
    // added in both places.
    if (!c.doc.fDefaults.SQLIncludeTriggersStyle || c.doc.fDefaults.SQLDialect < 0 || c.doc.fDefaults.SQLDialect > 6)
        return;
    const KeyGroupTable groups = c.keyGroups(kTriggerNameField);
    const std::vector<std::int32_t> events = tableEvents(c);
    const bool interBase = c.doc.fDefaults.SQLDialect == 2;
    // Count is capped at kGroups so that the loop cannot index beyond the group table.
    const int count = std::min<int>(groups.Count, KeyGroupTable::kGroups);
    if (interBase && count > 0)
        WriteSetTerm(c.doc, c.out);
    for (int g = 0; g < count; ++g) {
        const KeyGroupTable::Group &group = groups.Groups[static_cast<std::size_t>(g)];
        // Groups are linked to events by physical name. A group with no matching event entry is
        // skipped.
        const std::int32_t id = findTriggerEntry(c, events, group.Name);
        if (id != 0)
            writeTrigger(c, readTrigger(c, id), group);
    }
    if (interBase && count > 0)
        WriteResetTerm(c.doc, c.out);
}

// Resolves groups just as WriteTriggers does, so a group without an event entry gets no DROP
// either. No include switch or dialect is checked here.
void DropTriggers(Context &c)
{
    const KeyGroupTable groups = c.keyGroups(kTriggerNameField);
    const std::vector<std::int32_t> events = tableEvents(c);
    for (int g = 0; g < std::min<int>(groups.Count, KeyGroupTable::kGroups); ++g) {
        const std::string &name = groups.Groups[static_cast<std::size_t>(g)].Name;
        if (findTriggerEntry(c, events, name) != 0)
            c.out += "DROP TRIGGER " + c.Q(name) + " ON " + c.T() + c.term;
    }
}

void WriteViewDrop(Context &c)
{
    std::string code;
    if (!hasSection(c.doc, c.entryID, "ViewCode", code))
        return;
    const std::string upper = Upper(code);
    std::string head = "DROP VIEW ";
    // The LOG forms must be tested before the plain ones, because "CREATE MATERIALIZED VIEW LOG
    // ON" also contains "CREATE MATERIALIZED VIEW"; the snapshot pair has the same overlap. Text
    // that matches none of them keeps the plain DROP VIEW.
    if (upper.find("CREATE MATERIALIZED VIEW LOG ON") != std::string::npos)
        head = "DROP MATERIALIZED VIEW LOG ON ";
    else if (upper.find("CREATE MATERIALIZED VIEW") != std::string::npos)
        head = "DROP MATERIALIZED VIEW ";
    else if (upper.find("CREATE SNAPSHOT LOG ON ") != std::string::npos)
        head = "DROP SNAPSHOT LOG ON ";
    else if (upper.find("CREATE SNAPSHOT") != std::string::npos)
        head = "DROP SNAPSHOT ";
    c.out += head + c.sqlName(c.tableName, true, true) + withOption(c.doc.fDefaults.SQLDropViewOption) + c.term;
}

// Writes the view from its stored code, generating that code first when it is empty or when
// regeneration is switched on. Regeneration replaces the stored section, so writing a script can
// change the dictionary.
void WriteView(Context &c)
{
    const DDDefaultsRec &d = c.doc.fDefaults;
    std::string code;
    bool present = hasSection(c.doc, c.entryID, "ViewCode", code);
    if (code.empty() || d.SQLRegenerateDefaultViewSQL) {
        MakeDefaultViewCode(c.doc, c.entryID);
        // Read again from the dictionary, since the generator saves its result there. This also
        // refreshes the presence flag for a view that had no section before.
        present = hasSection(c.doc, c.entryID, "ViewCode", code);
    }
    if (!present)
        return;
    ReplaceAll(code, "$NAME$", c.T());
    WriteDescriptionText(c.doc, c.describe, c.out);
    c.out += code + c.term;
}

void WriteCreateHead(Context &c)
{
    const DDDefaultsRec &d = c.doc.fDefaults;
    if (d.SQLIncludeMiscStart)
        writeElements(c, "MiscStartCode", {});
    // Dialect 4 takes the domain definition without the word AS, so its prefix is empty.
    if (d.SQLIncludeDomains)
        writeElements(c, "DomainCode", "CREATE DOMAIN ", d.SQLDialect == 4 ? std::string() : std::string("AS "));
    if (d.SQLIncludeProcedures)
        writeRoutines(c);
    if (d.SQLIncludeCharacters)
        writeElements(c, "CharacterCode", "CREATE CHARACTER SET ");
    if (d.SQLIncludeCollations)
        writeElements(c, "CollationCode", "CREATE COLLATION ");
    if (d.SQLIncludeTranslations)
        writeElements(c, "TranslationCode", "CREATE TRANSLATION ");
}

void WriteGlobalDrops(Context &c)
{
    const DDDefaultsRec &d = c.doc.fDefaults;
    TDataDoc &doc = c.doc;
    if (d.SQLDropProcedures) {
        eachElement(doc, kModuleKind, "RoutineCode", [&](std::int32_t id, const std::string &code) {
            // Only the first 50 characters are searched, which keeps words deep in the body from
            // deciding the kind. The tests run in order and the first hit wins; a routine with
            // none of the four words gets no DROP.
            const std::string head = Upper(code.substr(0, std::min<std::size_t>(code.size(), 50)));
            std::string drop;
            if (head.find("PROCEDURE") != std::string::npos)
                drop = "DROP PROCEDURE ";
            else if (head.find("FUNCTION") != std::string::npos)
                drop = "DROP FUNCTION ";
            else if (head.find("METHOD") != std::string::npos)
                drop = "DROP METHOD ";
            else if (head.find("PACKAGE") != std::string::npos)
                drop = "DROP PACKAGE ";
            if (!drop.empty())
                c.out += drop + QualifiedEntrySQLName(doc, id, true) + withOption(d.SQLDropRoutineOption) + c.term;
        });
    }
    if (d.SQLDropPrivileges) {
        eachElement(doc, kTypeKind, "PrivilegeCode", [&](std::int32_t id, const std::string &code) {
            const std::string head = Upper(code.substr(0, std::min<std::size_t>(code.size(), 50)));
            // Only roles and users are dropped. Other privilege code, such as a GRANT, produces
            // nothing here.
            if (head.find("CREATE ROLE") != std::string::npos)
                c.out += "DROP ROLE " + MiscElementSQLName(doc, id, true) + c.term;
            else if (head.find("CREATE USER") != std::string::npos)
                c.out += "DROP USER " + MiscElementSQLName(doc, id, true) + c.term;
        });
    }
    // One row for each element kind whose DROP needs nothing but a name. A null option means the
    // statement takes no trailing option; the other pointers refer to strings in fDefaults, read
    // when the row is processed.
    struct Simple {
        bool on;
        const char *section;
        const char *drop;
        const std::string *option;
    };
    const Simple simple[] = {{d.SQLDropAssertions, "AssertionCode", "DROP ASSERTION ", nullptr},
                             {d.SQLDropDomains, "DomainCode", "DROP DOMAIN ", &d.SQLDropDomainOption},
                             {d.SQLDropCharacters, "CharacterCode", "DROP CHARACTER SET ", nullptr},
                             {d.SQLDropCollations, "CollationCode", "DROP COLLATION ", &d.SQLDropCollationOption},
                             {d.SQLDropTranslations, "TranslationCode", "DROP TRANSLATION ", nullptr}};
    for (const Simple &s : simple) {
        if (!s.on)
            continue;
        eachElement(doc, kTypeKind, s.section, [&](std::int32_t id, const std::string &) {
            c.out += s.drop + QualifiedEntrySQLName(doc, id, true) + (s.option ? withOption(*s.option) : std::string())
                     + c.term;
        });
    }
    if (d.SQLDropMiscStarts)
        writeMiscDrops(c, "MiscStartCode");
    if (d.SQLDropMiscEnds)
        writeMiscDrops(c, "MiscEndCode");
}

} // namespace sqlgen

using namespace sqlgen;

void AppendSQLScriptTail(TDataDoc &dictionary, std::string &output)
{
    writeTail(dictionary, output, TerminatorText(dictionary));
}

// Builds a SELECT over the columns' source tables, stores it as the view's ViewCode and returns
// it. The text has no terminator; WriteView adds that. An unknown view ID returns an empty string
// and stores nothing.
std::string MakeDefaultViewCode(TDataDoc &dictionary, std::int32_t viewID)
{
    const TDDEntry *view = dictionary.EntryAt(viewID);
    if (!view)
        return {};
    const std::string viewName = view->Name;
    const std::vector<std::string> names = ParseAttributeNames(view->Composition, false, false);
    std::string code = dictionary.fDefaults.SQLDialect == 1 ? "CREATE OR REPLACE VIEW " : "CREATE VIEW ";
    code += MakeSQLName(dictionary, viewName, true, true) + " (";
    for (std::size_t i = 0; i < names.size(); ++i)
        code += (i ? ", " : "") + MakeSQLName(dictionary, viewName + "'" + names[i], false, true);
    code += std::string(")") + CR + "AS SELECT ";
    // Source tables by their bare SQL name (for the one-entry-per-table rule), with the name the
    // FROM list gives them.
    std::vector<std::pair<std::string, std::string>> sources;
    bool first = true;
    for (const std::string &name : names) {
        const std::int32_t column = dictionary.FindEntryID(viewName + "'" + name);
        if (column == 0)
            continue;
        std::string alias = GetEntryDetailValue(dictionary, column, kAliasField);
        alias = alias.substr(0, std::min(alias.size(), kSQLNameMax));
        const std::size_t q = FirstQualifier(alias);
        // The part before the first qualifier names the source table: for ORDERS'ID with the
        // qualifier at index 6, the base is ORDERS. Without a qualifier the whole alias serves as
        // the base.
        const std::string base = q == std::string::npos ? alias : alias.substr(0, q);
        std::string item = ".";
        if (!alias.empty()) {
            const std::string bt = MakeSQLName(dictionary, base, true, false);
            // The key follows the dictionary's case setting, so two columns from ORDERS add that
            // table to FROM only once. Sources keep the order in which the columns first mention
            // them.
            const std::string key = MakeEntryKey(bt, dictionary.fState.CaseSensitive);
            bool known = false;
            for (const auto &source : sources)
                known = known || source.first == key;
            if (!known)
                sources.emplace_back(key, MakeSQLName(dictionary, base, true, true));
            // The table part is the table's own name without its schema, taken whole: a physical
            // name may itself hold qualifier characters.
            item = MakeSQLName(dictionary, base, false, true) + "." + MakeSQLName(dictionary, alias, false, true);
        }
        code += (first ? "" : ", ") + item;
        first = false;
    }
    code += std::string(1, CR) + "FROM ";
    for (std::size_t i = 0; i < sources.size(); ++i)
        code += (i ? ", " : "") + sources[i].second;
    // Saving the text is what lets WriteView pick it up when it reads the section again.
    SetEntrySection(dictionary, viewID, "ViewCode", code, true);
    return code;
}
