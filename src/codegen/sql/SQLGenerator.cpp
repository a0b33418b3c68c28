/*
 * Turns dictionary entries into one SQL script. GenerateSQLScript first gives up if a table has
 * duplicate column names, then calls GenerateSQLEntry for the objects in a drop, a create and a
 * completion pass, and finally puts a note about double-quoted names between banner and body.
 * Drops take referencing objects first and the other two passes run in the reverse order, both
 * derived from OrderSQLObjects. Each GenerateSQLEntry call builds a Context whose caches last for
 * that call only, and the statement writers append through it to one shared string. What must
 * outlive a call, such as ScriptStart, BodyStart and Stopped, stands in SQLScriptRun.
 */
#include "codegen/sql/SQLContext.h"
#include "codegen/sql/SQLReservedWords.h"

#include "app/core/AppGlobals.h"
#include "app/options/AppOptions.h"
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/composition/PhysicalNames.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/text/ShortStrings.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace sqlgen {

namespace {

constexpr MessageNumber kNotNullTerm = 2358;
constexpr MessageNumber kDescendingTerm = 2357;
// A description shorter than 80 characters stays on one line; a longer one is cut at the first
// blank from its 70th character on.
constexpr std::size_t kDescriptionLine = 80;
constexpr std::size_t kDescriptionBreak = 70;

std::string commentSafe(const TDataDoc &dictionary, std::string text)
{
    // A comment line stays one line, and a bracketed comment cannot be closed from inside.
    for (char &ch : text)
        if (ch == '\r' || ch == '\n')
            ch = ' ';
    const LanguageSettingsRec &sql = dictionary.fLanguages[7];
    if (sql.KeyPrefix.find("/*") != std::string::npos)
        ReplaceAll(text, "*/", "* /");
    return text;
}

void commentLine(const TDataDoc &dictionary, const std::string &text, std::string &out)
{
    const LanguageSettingsRec &sql = dictionary.fLanguages[7];
    // Script lines end in a bare carriage return, and DoubleQuotedNamesNote splits the body at
    // that character.
    out += sql.KeyPrefix + commentSafe(dictionary, text) + sql.KeySuffix + CR;
}

} // namespace

void WriteCommentLine(const TDataDoc &dictionary, const std::string &text, std::string &out)
{
    commentLine(dictionary, text, out);
}

// Only the letters a to z change, whatever the locale; bytes of accented letters stay as they are,
// so names differing in the case of such a letter still compare as different.
std::string Upper(std::string text)
{
    for (char &ch : text)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return text;
}

void ReplaceAll(std::string &text, const std::string &what, const std::string &with)
{
    // An empty search text is found at every position, so the loop below would never end.
    if (what.empty())
        return;
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// Every form ends with a carriage return, so the next statement starts on a new line. "go" and "/"
// also get one in front, because they must stand on a line of their own.
std::string TerminatorText(const TDataDoc &dictionary)
{
    switch (dictionary.fDefaults.SQLTerminator) {
    case 1:
        return std::string(";") + CR + CR;
    case 2:
        return std::string(1, CR) + "go" + CR + CR;
    default:
        return std::string(1, CR) + "/" + CR;
    }
}

// With the option off every entry passes, and the namespace in the defaults is not looked at.
bool PassesNamespaceFilter(const TDataDoc &dictionary, std::int32_t entryID)
{
    return !dictionary.fDefaults.GenerateCodeByNamespace
           || dictionary.EntryInNamespace(entryID, dictionary.fDefaults.GenCodeForNamespace);
}

// Breaks the text into comment lines at blanks, never inside a word. A text of 120 characters with
// blanks at indexes 66 and 73 is cut at 73: the first line takes 73 characters, and the remaining
// 46 go on a second line.
void WriteDescriptionText(const TDataDoc &dictionary, const std::string &text, std::string &out)
{
    if (!dictionary.fDefaults.SQLIncludeDescriptions || text.empty())
        return;
    std::string rest = text;
    while (true) {
        if (rest.size() < kDescriptionLine) {
            commentLine(dictionary, rest, out);
            return;
        }
        const std::size_t blank = rest.find(' ', kDescriptionBreak - 1);
        // Without a blank far enough along, the whole rest goes on one line, however long it is.
        if (blank == std::string::npos) {
            commentLine(dictionary, rest, out);
            return;
        }
        commentLine(dictionary, rest.substr(0, blank), out);
        const std::size_t next = rest.find_first_not_of(' ', blank + 1);
        // Only blanks were left, which would give an empty comment line.
        if (next == std::string::npos)
            return;
        rest = rest.substr(next);
    }
}

void WriteSQLDescription(TDataDoc &dictionary, std::int32_t entryID, std::string &out)
{
    // Tested here as well as in WriteDescriptionText, so that no detail is fetched for a text that
    // would not be written.
    if (!dictionary.fDefaults.SQLIncludeDescriptions)
        return;
    WriteDescriptionText(dictionary, GetEntryDetailValue(dictionary, entryID, kDescribeField), out);
}

// The result says only that the entry exists: an entry without the section still returns true. For
// an unknown name, code keeps the value the caller gave it.
bool ConstraintCodeOf(TDataDoc &dictionary, const std::string &name, std::string &code)
{
    const std::int32_t id = dictionary.FindEntryID(name);
    if (id == 0)
        return false;
    bool found = false;
    code = GetEntrySection(dictionary, id, "ConstraintCode", found);
    return true;
}

// A text with a blank in it counts as literal constraint text, not as a list. In
// "CK_A,CK_B,XX,CK_C" with no entry XX the result is CK_A and CK_B; CK_C is not reached.
std::vector<std::string> ConstraintNames(TDataDoc &dictionary, const std::string &fullText)
{
    std::vector<std::string> names;
    // Only the first 255 characters are read, so a name that crosses that limit is looked up in
    // its shortened form.
    const std::string text = fullText.substr(0, std::min<std::size_t>(fullText.size(), 255));
    if (text.empty() || text.find(' ') != std::string::npos)
        return names;
    std::size_t start = 0;
    // The start may equal the size after a trailing comma; the name is then empty and ends the
    // list.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string name = text.substr(start, comma - start);
        if (name.empty() || dictionary.FindEntryID(name) == 0)
            break;
        names.push_back(name);
        if (comma == text.size())
            break;
        start = comma + 1;
    }
    return names;
}

std::string Context::T() const
{
    return Q(tableSQLName);
}

std::string Context::Q(const std::string &name) const
{
    return SchemaQualifiedName(doc, tableNamespace, name);
}

// Passes the call's cache of Physical details along, the same one that column and physicalOf fill.
std::string Context::sqlName(const std::string &name, bool withSchema, bool delimit)
{
    return MakeSQLName(doc, name, withSchema, delimit, &physical);
}

// The returned pointer stays valid for the life of the Context: entries are never erased, and an
// unordered_map does not move its elements when it grows.
const ColumnInfo *Context::column(const std::string &name)
{
    const std::int32_t id = doc.FindEntryID(name);
    if (id == 0)
        return nullptr;
    auto known = columnCache.find(id);
    if (known != columnCache.end())
        return &known->second;
    // GetDetailValue and HasQualifier take no entry ID and read what was parsed last. So all
    // fields are copied here before anything else is parsed, and a caller must not expect its own
    // entry's details to be still loaded after a call of column.
    ParseEntryDetails(doc, id);
    ColumnInfo info;
    info.ID = id;
    info.Name = doc.EntryAt(id)->Name;
    info.DataType = doc.GetDetailValue(kDataTypeField);
    info.Computed = doc.GetDetailValue(kComputedField);
    info.Default = doc.GetDetailValue(kDefaultField);
    info.Constraint = doc.GetDetailValue(kConstraintField);
    info.Physical = doc.GetDetailValue(kPhysicalField);
    info.Describe = doc.GetDetailValue(kDescribeField);
    info.AltKey = doc.GetDetailValue(kAltKeyDetail);
    info.IndexKey = doc.GetDetailValue(kIndexKeyDetail);
    info.TrigName = doc.GetDetailValue(kTrigNameDetail);
    info.NotNull = HasQualifier(doc, kNotNullTerm);
    info.Descending = HasQualifier(doc, kDescendingTerm);
    // Lets physicalOf find this detail without parsing the entry again. It must come before the
    // next line, which moves info away.
    physical[id] = info.Physical;
    return &columnCache.emplace(id, std::move(info)).first->second;
}

std::string Context::physicalOf(std::int32_t id)
{
    // The key is looked for, not a value, so an empty Physical detail is remembered too and not
    // parsed a second time.
    const auto known = physical.find(id);
    if (known != physical.end())
        return known->second;
    return physical[id] = GetEntryDetailValue(doc, id, kPhysicalField);
}

KeyGroupTable Context::keyGroups(int field)
{
    // The same table CollectEntityKeyGroups fills, without parsing every column once more per field.
    KeyGroupTable table;
    const TDDEntry *entity = doc.EntryAt(entryID);
    if (!entity)
        return table;
    const std::string composition = entity->Composition;
    const std::string definition = entity->Definition;
    for (const std::string &attribute : ParseAttributeNames(composition, false, true)) {
        const ColumnInfo *info = column(attribute);
        if (!info)
            continue;
        // Any field other than the alternate key and index key details is read as the trigger name
        // detail.
        const std::string &groups = field == kAltKeyDetail     ? info->AltKey
                                    : field == kIndexKeyDetail ? info->IndexKey
                                                               : info->TrigName;
        // The member is stored without its qualifier; a name that has none is stored whole.
        const std::size_t q = FirstQualifier(info->Name);
        const std::string member = q == std::string::npos ? info->Name : info->Name.substr(q + 1);
        std::size_t start = 0;
        // For "AK1,AK2," the first comma at 3 gives AK1, the next at 7 gives AK2, and the start
        // then reaches the size of 8 and ends the loop. Empty parts between two commas add no
        // group.
        while (start < groups.size()) {
            std::size_t comma = groups.find(',', start);
            if (comma == std::string::npos)
                comma = groups.size();
            if (comma > start)
                table.AddMember(table.FindOrAddGroup(groups.substr(start, comma - start)), member, info->ID);
            start = comma + 1;
        }
    }
    if (field != kTrigNameDetail)
        return table;
    // Triggers can also come from the events in the table's definition. An event with an entry
    // gets a group under its SQL name, without members unless a column already named that group.
    for (const std::string &event : ParseEventNames(definition, true))
        if (doc.FindEntryID(event) != 0)
            table.FindOrAddGroup(sqlName(event, false, false));
    return table;
}

// Returns whether the caller may go on. A name is reported once per Context, whatever its
// capitals. If the callback answers false, Stopped is set in the run, which also ends the calls
// for the objects still to come; without a callback the work goes on.
bool Context::reportMissing(const std::string &name)
{
    if (!reported.insert(Upper(name)).second)
        return !run.Stopped;
    if (run.ReportMissingEntry && !run.ReportMissingEntry(name))
        run.Stopped = true;
    return !run.Stopped;
}

namespace {

void writeBanner(Context &c)
{
    const LanguageSettingsRec &sql = c.doc.fLanguages[7];
    // Pads after commentSafe, which can lengthen the text, so the closing marks line up at 40
    // characters. Longer text is not cut.
    auto line = [&](std::string text) {
        text = commentSafe(c.doc, text);
        if (text.size() < 40)
            text.append(40 - text.size(), ' ');
        c.out += sql.KeyPrefix + text + sql.KeySuffix + CR;
    };
    const std::string rule(40, '=');
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    line(rule);
    line(" SQL Script Generated with Quorvane");
    line(" Created By:   " + (AppOptions ? AppOptions->Name : std::string()));
    line(" Organization: " + (AppOptions ? AppOptions->Organization : std::string()));
    line(" Filename:     " + c.fileName);
    line(" Date:         " + locale.toString(now.date(), QLocale::ShortFormat).toStdString());
    line(" Time:         " + locale.toString(now.time(), QLocale::LongFormat).toStdString());
    line(rule);
    c.out += CR;
    c.out += CR;
}

void regeneratePhysicalNames(TDataDoc &doc)
{
    // IDs can have gaps, so entries that are null are passed over.
    for (std::int32_t id = 1; id <= doc.MaxID(); ++id) {
        const TDDEntry *entry = doc.EntryAt(id);
        if (!entry || !PassesNamespaceFilter(doc, id))
            continue;
        // Writing the details back records a change of a team dictionary's entry.
        UpdatePhysicalName(doc, entry->Name, false, true);
    }
}

// Needs entryID set beforehand. The details are read straight after parsing, before the calls that
// fetch sections or build names, because they come from the document's last parsed entry.
void fillContext(Context &c, const TDDEntry &entry)
{
    TDataDoc &doc = c.doc;
    c.tableName = entry.Name;
    ParseEntryDetails(doc, c.entryID);
    c.describe = doc.GetDetailValue(kDescribeField);
    c.qualify = doc.GetDetailValue(kQualifyField);
    c.constraintText = doc.GetDetailValue(kConstraintField);
    bool found = false;
    // This marker means that the detail was not the place for the list: the real text stands in a
    // section of the entry.
    if (c.constraintText == "$$ConstraintList$$")
        c.constraintText = GetEntrySection(doc, c.entryID, "ConstraintList", found);
    c.tableNamespace = NamespacePrefix(entry.Name);
    c.tableCode = GetEntrySection(doc, c.entryID, "TableCode", found);
    // Kept without schema or delimiters; T() puts the schema in front from tableNamespace.
    c.tableSQLName = c.sqlName(entry.Name, false, false);
}

void fillColumns(Context &c, TDDEntry &entry)
{
    c.composition = CachedCompositionNames(c.doc, entry);
    c.columns.clear();
    // composition keeps these four marks in their places, while columns holds only the other
    // items.
    for (const std::string &item : c.composition)
        if (item != "^" && item != "*" && item != "@" && item != "!")
            c.columns.push_back(item);
}

void writeEntryDrops(Context &c, TDDEntry &entry, std::uint32_t kinds)
{
    const DDDefaultsRec &d = c.doc.fDefaults;
    // Not tied to a kind: the trigger drops are tried for every entry, unlike those of views,
    // indexes and tables.
    if (d.SQLDropTriggers)
        DropTriggers(c);
    if ((kinds & kViewKind) && d.SQLDropViews)
        WriteViewDrop(c);
    if (kinds & kEntityKind) {
        // Indexes first: dropping a table takes its indexes with it, and a DROP INDEX after that
        // fails.
        if (d.SQLDropIndexes) {
            // Which key indexes exist depends on the table's keys.
            fillColumns(c, entry);
            WriteDropIndexes(c);
        }
        if (d.SQLDropTables) {
            // The blank belongs to the option, so without one the terminator follows the table
            // name directly.
            std::string option = d.SQLDropTableOption.empty() ? std::string() : " " + d.SQLDropTableOption;
            c.out += "DROP TABLE " + c.sqlName(c.tableName, true, true) + option + c.term;
        }
    }
}

// What the dialect's database needs to read the script's double-quoted names (reserved words,
// names with blanks, or every name under the Delimited Identifiers option) as names rather than
// strings: set by a statement where the database has one, said in a comment where only the
// client's environment can (Informix).
std::string DoubleQuotedNamesNote(const TDataDoc &dictionary, const std::string &body)
{
    // Comment lines (the script's own notes quote marks such as "@") do not count.
    const std::string &prefix = dictionary.fLanguages[7].KeyPrefix;
    bool quoted = false;
    for (std::size_t start = 0; start < body.size() && !quoted;) {
        std::size_t end = body.find(CR, start);
        if (end == std::string::npos)
            end = body.size();
        const std::size_t first = body.find_first_not_of(" \t", start);
        // An empty prefix would match every line and make the whole body count as comment, so it
        // is ruled out first.
        const bool comment = !prefix.empty() && first < end && body.compare(first, prefix.size(), prefix) == 0;
        // When no quote is left, find gives npos, which is never below end. A quote counts
        // anywhere in a line that is not a comment, even inside a string literal.
        quoted = !comment && body.find('"', start) < end;
        start = end + 1;
    }
    if (!quoted)
        return {};
    std::string note;
    const std::string term = TerminatorText(dictionary);
    switch (dictionary.fDefaults.SQLDialect) {
    case 2:
        WriteCommentLine(dictionary,
                         "InterBase reads double-quoted names as names only in SQL dialect 3 (a database made in "
                         "dialect 1 reads them as strings).",
                         note);
        note += "SET SQL DIALECT 3" + term;
        break;
    case 4:
    case 5:
        WriteCommentLine(dictionary,
                         std::string(dictionary.fDefaults.SQLDialect == 4 ? "Sybase" : "SQL Server")
                             + " reads double-quoted names as names only with QUOTED_IDENTIFIER on.",
                         note);
        note += "SET QUOTED_IDENTIFIER ON" + term;
        break;
    case 6:
        WriteCommentLine(dictionary,
                         "Informix reads double-quoted names as names only when the client's environment sets "
                         "DELIMIDENT",
                         note);
        WriteCommentLine(dictionary, "(DELIMIDENT=y); without it they are strings and this script is refused.", note);
        // There is no statement here whose terminator would set the note apart, so an empty line
        // does it.
        note += CR;
        break;
    default:
        break;
    }
    return note;
}

} // namespace

} // namespace sqlgen

using namespace sqlgen;

void GenerateSQLEntry(TDataDoc &dictionary, SQLScriptRun &run, std::int32_t entryID, int fragmentType,
                      std::vector<std::int32_t> referenced, std::vector<std::int32_t> relations,
                      const std::string &fileName, std::string &output, std::vector<std::string> relationNames,
                      std::vector<SQLRelationshipLeftOut> leftOut)
{
    TDDEntry *entry = dictionary.EntryAt(entryID);
    // Once a run is stopped, the remaining calls add nothing to the output.
    if (run.Stopped || !entry)
        return;
    const DDDefaultsRec &d = dictionary.fDefaults;
    // Runs once per script, before the Context exists: names read earlier would stay in its caches
    // and in the fields fillContext sets.
    if (fragmentType == kSQLDropPass && run.ScriptStart && d.SQLRegeneratePhysicalNames)
        regeneratePhysicalNames(dictionary);

    Context c(dictionary, run, output);
    c.entryID = entryID;
    c.fragment = fragmentType;
    c.fileName = fileName;
    c.term = TerminatorText(dictionary);
    c.referenced = std::move(referenced);
    c.relations = std::move(relations);
    c.relationNames = std::move(relationNames);
    c.leftOut = std::move(leftOut);
    fillContext(c, *entry);
    auto kinds = static_cast<std::uint32_t>(entry->Type);
    // Lets an entry of another kind be written as a table in this run without changing its type in
    // the dictionary.
    if (run.TakenAsEntities.count(entryID) != 0)
        kinds |= kEntityKind;

    if (fragmentType == kSQLDropPass) {
        if (run.ScriptStart) {
            writeBanner(c);
            // Marks the place behind the banner. GenerateSQLScript inserts its note there and
            // looks from there on to see whether anything was written.
            run.BodyStart = output.size();
            WriteGlobalDrops(c);
        }
        // Noted once per name, so that the caller can tell which objects have no table or view to
        // write.
        if ((kinds & (kEntityKind | kViewKind)) == 0
            && std::find(run.NeitherTableNorView.begin(), run.NeitherTableNorView.end(), entry->Name)
                   == run.NeitherTableNorView.end())
            run.NeitherTableNorView.push_back(entry->Name);
        writeEntryDrops(c, *entry, kinds);
        // Must be cleared before the next test, or the drop pass would write the head meant for
        // the create pass.
        run.ScriptStart = false;
    }
    if (run.ScriptStart) {
        WriteCreateHead(c);
        run.ScriptStart = false;
    }
    if ((kinds & kEntityKind) && fragmentType != kSQLDropPass) {
        fillColumns(c, *entry);
        if (fragmentType == kSQLCreatePass && d.SQLIncludeTables)
            WriteCreateTable(c);
        else if (fragmentType == kSQLCompletionPass)
            WriteTableCompletion(c);
    }
    // Views wait for the completion pass, when the create pass has been through all the objects.
    // Their triggers are written even if the views themselves are left out.
    if ((kinds & kViewKind) && fragmentType == kSQLCompletionPass) {
        if (d.SQLIncludeViews)
            WriteView(c);
        WriteTriggers(c);
    }
}

namespace {

// Whether an object references one at an earlier position (other than itself).
bool referencesEarlierObject(const std::vector<SQLScriptObject> &objects)
{
    for (std::size_t k = 0; k < objects.size(); ++k)
        for (std::size_t p = 0; p < k; ++p)
            if (objects[p].EntryID != objects[k].EntryID
                && std::find(objects[k].Referenced.begin(), objects[k].Referenced.end(), objects[p].EntryID)
                       != objects[k].Referenced.end())
                return true;
    return false;
}

// Referencing objects before the objects they reference, keeping the given order wherever the
// references leave a choice; objects in a cycle of references keep their given order among
// themselves.
std::vector<SQLScriptObject> referenceOrder(const std::vector<SQLScriptObject> &objects)
{
    const std::size_t n = objects.size();
    // referencedBy[i]: how many unplaced objects reference object i.
    std::vector<std::size_t> referencedBy(n, 0);
    auto references = [&](std::size_t from, std::size_t to) {
        return from != to && objects[from].EntryID != objects[to].EntryID
               && std::find(objects[from].Referenced.begin(), objects[from].Referenced.end(), objects[to].EntryID)
                      != objects[from].Referenced.end();
    };
    // With A, B and C, where B references A and C references B, the counts are 1, 1 and 0. C is
    // placed first, which brings B to 0, and B then frees A: the order is C, B, A.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (references(j, i))
                ++referencedBy[i];
    std::vector<bool> placed(n, false);
    std::vector<SQLScriptObject> ordered;
    ordered.reserve(n);
    while (ordered.size() < n) {
        std::size_t next = n;
        // Taking the lowest free index is what keeps the given order among objects that do not
        // depend on each other.
        for (std::size_t i = 0; i < n && next == n; ++i)
            if (!placed[i] && referencedBy[i] == 0)
                next = i;
        if (next == n) { // only cycles are left: the first unplaced object breaks them
            for (std::size_t i = 0; i < n && next == n; ++i)
                if (!placed[i])
                    next = i;
        }
        placed[next] = true;
        ordered.push_back(objects[next]);
        // The placed object's references no longer hold anything back. In a cycle this is what
        // frees the other members after one was placed by force.
        for (std::size_t i = 0; i < n; ++i)
            if (!placed[i] && references(next, i) && referencedBy[i] > 0)
                --referencedBy[i];
    }
    return ordered;
}

} // namespace

std::vector<SQLScriptObject> OrderSQLObjects(std::vector<SQLScriptObject> objects)
{
    // Passes over the positions: each object's referenced objects found before it are taken out
    // and put at its place, until a pass moves nothing. A cycle of references never settles, so
    // the passes are bounded by the number of objects; when they have not settled by then, the
    // order comes from the references themselves, which holds for any number of objects.
    const std::size_t n = objects.size();
    bool moved = true;
    for (std::size_t pass = 0; moved && pass <= n; ++pass) {
        moved = false;
        for (std::size_t k = 0; k < objects.size(); ++k) {
            const std::int32_t self = objects[k].EntryID;
            // A copy, because the erase and insert below shift the elements and a reference to
            // position k would soon show another object.
            const std::vector<std::int32_t> referenced = objects[k].Referenced;
            std::size_t at = k; // where the referencing object stands while tables move behind it
            // After a move p stays, since the next object has slid into its place. For A, B, C
            // with C referencing both, A moves first and gives B, C, A; then B moves and gives C,
            // A, B. The moved objects keep their order.
            for (std::size_t p = 0; p < at;) {
                if (objects[p].EntryID == self
                    || std::find(referenced.begin(), referenced.end(), objects[p].EntryID) == referenced.end()) {
                    ++p;
                    continue;
                }
                SQLScriptObject referencedObject = std::move(objects[p]);
                objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(p));
                objects.insert(objects.begin() + static_cast<std::ptrdiff_t>(k), std::move(referencedObject));
                moved = true;
                --at;
            }
        }
    }
    // The last pass allowed may have moved something and still left a good order, so the result is
    // checked before it is given up.
    if (moved && referencesEarlierObject(objects))
        return referenceOrder(objects);
    return objects;
}

std::string GenerateSQLScript(TDataDoc &dictionary, SQLScriptRun &run, const std::vector<SQLScriptObject> &objects,
                              const std::string &fileName)
{
    std::string script;
    auto call = [&](const SQLScriptObject &object, int fragment) {
        const std::size_t start = script.size();
        GenerateSQLEntry(dictionary, run, object.EntryID, fragment, object.Referenced, object.Relations, fileName,
                         script, object.RelationNames, object.LeftOut);
        // Converts only what this call appended, so earlier text is not scanned again for each
        // object.
        if (dictionary.fDefaults.ReplaceTabsWithSpaces) {
            std::string tail = script.substr(start);
            ReplaceAll(tail, "\t", "  ");
            script.resize(start);
            script += tail;
        }
    };
    run.BodyStart = std::string::npos;
    run.DuplicateColumns.clear();
    for (const SQLScriptObject &object : objects) {
        TDDEntry *entry = dictionary.EntryAt(object.EntryID);
        if (!entry
            || ((static_cast<std::uint32_t>(entry->Type) & kEntityKind) == 0
                && run.TakenAsEntities.count(object.EntryID) == 0))
            continue;
        // The check needs a filled Context but must write nothing, so its output goes to a string
        // that is dropped.
        std::string unused;
        Context c(dictionary, run, unused);
        c.entryID = object.EntryID;
        fillContext(c, *entry);
        fillColumns(c, *entry);
        for (const std::string &duplicate : DuplicateColumnNames(c))
            run.DuplicateColumns.push_back(StripNamespacePrefix(entry->Name) + ": " + duplicate);
    }
    // One table with duplicates is enough to give no script at all; the names in the run tell the
    // caller why the result is empty.
    if (!run.DuplicateColumns.empty())
        return {};
    run.NeitherTableNorView.clear();
    run.ForeignKeysLeftOut.clear();
    run.ReservedNamesDelimited.clear();
    // Held in a named variable so that it lives until this function returns, across all three
    // passes.
    const SQLReservedNamesNote reservedNames(run.ReservedNamesDelimited);
    run.WroteNothing = false;
    run.ScriptStart = true;
    const std::vector<SQLScriptObject> dropOrder = OrderSQLObjects(objects);
    for (const SQLScriptObject &object : dropOrder)
        call(object, kSQLDropPass);
    // The first drop call cleared the flag; setting it again makes the first create call write the
    // create head.
    run.ScriptStart = true;
    std::vector<SQLScriptObject> createOrder = OrderSQLObjects(objects);
    // Reversed, so that a referenced table is created before the tables that reference it.
    std::reverse(createOrder.begin(), createOrder.end());
    for (const SQLScriptObject &object : createOrder)
        call(object, kSQLCreatePass);
    // Starts only after the create pass has been through every object, so statements here can name
    // tables from anywhere in the order, including those in a cycle of references.
    for (const SQLScriptObject &object : createOrder)
        call(object, kSQLCompletionPass);
    AppendSQLScriptTail(dictionary, script);
    // A stopped run gives an empty result, not the part written so far.
    if (run.Stopped)
        return {};
    // BodyStart is still npos if no call got as far as the banner; the whole script then counts as
    // body. The minimum keeps substr and insert inside the string, as both throw beyond its end.
    const std::size_t body = run.BodyStart == std::string::npos ? 0 : std::min(run.BodyStart, script.size());
    run.WroteNothing = script.find_first_not_of(" \t\r\n", body) == std::string::npos;
    // Whether the note is needed shows only once the whole body is there, so it is inserted
    // afterwards, ahead of the first statement that could hold a quoted name.
    if (!run.WroteNothing)
        script.insert(body, DoubleQuotedNamesNote(dictionary, script.substr(body)));
    return script;
}

std::string SQLDialectName(const TDataDoc &dictionary)
{
    return RulesOf(dictionary).database;
}
