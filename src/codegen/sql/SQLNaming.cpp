/*
 * Builds the identifiers and string literals that go into SQL scripts. A dictionary name loses its
 * namespace and, in MakeSQLName, its qualifier; a physical name may then replace it, it is
 * delimited, and a schema may be put in front. Schema and name are delimited separately and joined
 * by a bare dot, because a dot inside the delimiters would make one identifier of both. The
 * settings are read from the dictionary on each call, so names that must match within a script
 * need the same settings throughout.
 */
#include "codegen/sql/SQLNaming.h"

#include "codegen/sql/SQLContext.h"
#include "codegen/sql/SQLReservedWords.h"

#include "dictionary/details/EntryDetails.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/text/ShortStrings.h"

namespace {

constexpr int kNamingPhysicalField = 51;

// Takes an unsigned char so that bytes from 0x80 up compare as large values; as a signed char they
// would be negative and fail the test.
bool plainIdentifierChar(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$'
           || c == '#' || c == '@' || c == '.' || c >= 0x80;
}

// An empty name counts as plain, and so does one that starts with a digit.
bool isPlainIdentifier(const std::string &name)
{
    for (const char c : name)
        if (!plainIdentifierChar(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// open + body (close doubled) + close, the body shortened so that the whole fits the name limit
// without splitting a doubled delimiter.
std::string frame(const std::string &name, char open, char close)
{
    std::string body;
    body.reserve(name.size() + 2);
    for (const char c : name) {
        body += c;
        // Only the closing delimiter needs doubling: with brackets, A]B becomes [A]]B].
        if (c == close)
            body += c;
    }
    if (body.size() + 2 > kSQLNameMax) {
        body.resize(kSQLNameMax - 2);
        // An odd run of closing delimiters at the cut means half a pair was left, which would end
        // the identifier early. With 198 letters and one "]", the body is 200 long, is cut to 199
        // and ends in a single "]", which is dropped.
        std::size_t run = 0;
        while (run < body.size() && body[body.size() - 1 - run] == close)
            ++run;
        if (run % 2 == 1)
            body.pop_back();
    }
    return std::string(1, open) + body + close;
}

std::string memberPart(const std::string &name)
{
    const std::size_t q = FirstQualifier(name);
    return StripNamespacePrefix(q == std::string::npos ? name : name.substr(q + 1));
}

// A name in the delimiters of the setting; without delimiters, a reserved word of the dialect
// is delimited all the same (a bare one is refused).
std::string delimitedName(const TDataDoc &dictionary, const std::string &name, int delimiters)
{
    // Settings 1 to 3 frame every name anyway, so the word list matters only for 0.
    if (delimiters == 0 && IsSQLReservedWord(dictionary, name))
        return DelimitReservedSQLWord(dictionary, name);
    return DelimitSQLIdentifierAs(name, delimiters);
}

// The schema a name stands in under SchemaPrefixOption, undelimited; empty for none, and always in
// a dialect whose database has no schemas (a qualified name would not parse there).
std::string schemaOf(const TDataDoc &dictionary, const std::string &prefix)
{
    const DDDefaultsRec &d = dictionary.fDefaults;
    if (!sqlgen::RulesOf(dictionary).schemas)
        return {};
    if (d.SchemaPrefixOption == 1)
        return prefix;
    if (d.SchemaPrefixOption == 3)
        return d.SchemaPrefix;
    return {};
}

// The schema qualification shared by the naming routines: B already delimited.
std::string withSchemaPrefix(const TDataDoc &dictionary, const std::string &prefix, const std::string &b,
                             int delimiters)
{
    const std::string schema = schemaOf(dictionary, prefix);
    // The schema goes through the same delimiting as the name, so a reserved word used as a schema
    // is delimited too.
    return schema.empty() ? b : delimitedName(dictionary, schema, delimiters) + "." + b;
}

std::string elementName(TDataDoc &dictionary, std::int32_t entryID, bool delimit, bool afterUnderscore)
{
    const TDDEntry *entry = dictionary.EntryAt(entryID);
    if (!entry)
        return {};
    // -1 marks a bare name here; 0 would not do, since it still quotes reserved words and names
    // that are not plain.
    const int delimiters = delimit ? dictionary.fDefaults.SQLDelimitIdentifiers : -1;
    // The namespace goes first, so that an underscore in it is not taken for the one that ends the
    // leading part.
    std::string base = StripNamespacePrefix(entry->Name);
    if (afterUnderscore) {
        const std::size_t underscore = base.find('_');
        if (underscore != std::string::npos)
            base = base.substr(underscore + 1);
    }
    const std::string b = delimiters < 0 ? base : delimitedName(dictionary, base, delimiters);
    const std::string prefix = NamespacePrefix(entry->Name);
    // Joined by hand because withSchemaPrefix would delimit the schema.
    if (delimiters < 0) {
        const std::string schema = schemaOf(dictionary, prefix);
        return schema.empty() ? b : schema + "." + b;
    }
    return withSchemaPrefix(dictionary, prefix, b, delimiters);
}

} // namespace

std::string SafeSQLIdentifier(const std::string &name)
{
    if (isPlainIdentifier(name))
        return name.substr(0, std::min(name.size(), kSQLNameMax));
    return frame(name, '"', '"');
}

std::string DelimitSQLIdentifierAs(const std::string &name, int delimiters)
{
    switch (delimiters) {
    case 1:
        return frame(name, '\'', '\'');
    case 2:
        return frame(name, '"', '"');
    case 3:
        return frame(name, '[', ']');
    default:
        return SafeSQLIdentifier(name);
    }
}

std::string DelimitSQLIdentifier(const TDataDoc &dictionary, const std::string &name)
{
    return delimitedName(dictionary, name, dictionary.fDefaults.SQLDelimitIdentifiers);
}

std::string SchemaQualifiedName(const TDataDoc &dictionary, const std::string &prefix, const std::string &name)
{
    // The schema comes from prefix alone; a namespace within name is dropped. This lets a caller
    // pass a physical name with the namespace of the logical one.
    const int delimiters = dictionary.fDefaults.SQLDelimitIdentifiers;
    return withSchemaPrefix(dictionary, prefix, delimitedName(dictionary, StripNamespacePrefix(name), delimiters),
                            delimiters);
}

std::string MakeSQLName(TDataDoc &dictionary, const std::string &name, bool withSchema, bool delimit,
                        SQLPhysicalCache *cache)
{
    std::string b = memberPart(name);
    const std::string prefix = NamespacePrefix(name);
    if (dictionary.fDefaults.SQLUsePhysicalNames) {
        // The lookup needs the full dictionary name, not the shortened b.
        const std::int32_t id = dictionary.FindEntryID(name);
        if (id != 0) {
            std::string physical;
            // Without a cache the iterator is a placeholder, and the test of cache below keeps it
            // from being compared.
            const auto known = cache ? cache->find(id) : SQLPhysicalCache::iterator();
            if (cache && known != cache->end()) {
                physical = known->second;
            } else {
                // GetDetailValue takes no entry, so it reads what was parsed last; this call
                // replaces any details a caller had parsed before. An empty result is cached as
                // well, which spares entries without a physical name a second parse.
                ParseEntryDetails(dictionary, id);
                physical = dictionary.GetDetailValue(kNamingPhysicalField);
                if (cache)
                    (*cache)[id] = physical;
            }
            if (!physical.empty())
                b = physical;
        }
    }
    // Without delimiters the caller gets the bare name, for comparing and for building other
    // names; every writer quotes what it finally puts into the script.
    if (!delimit) {
        if (!withSchema)
            return b.substr(0, std::min(b.size(), kSQLNameMax));
        // Here the limit covers schema and name together, while the delimited form below limits
        // each part by itself.
        const std::string schema = schemaOf(dictionary, prefix);
        const std::string full = schema.empty() ? b : schema + "." + b;
        return full.substr(0, std::min(full.size(), kSQLNameMax));
    }
    const int delimiters = dictionary.fDefaults.SQLDelimitIdentifiers;
    b = delimitedName(dictionary, b, delimiters);
    return withSchema ? withSchemaPrefix(dictionary, prefix, b, delimiters) : b;
}

std::string QualifiedEntrySQLName(TDataDoc &dictionary, std::int32_t entryID, bool delimit)
{
    return elementName(dictionary, entryID, delimit, false);
}

std::string MiscElementSQLName(TDataDoc &dictionary, std::int32_t entryID, bool delimit)
{
    return elementName(dictionary, entryID, delimit, true);
}

std::string SQLStringLiteral(const std::string &text)
{
    // Text is never shortened, and empty text gives two quotes.
    std::string out = "'";
    for (const char c : text) {
        out += c;
        if (c == '\'')
            out += c;
    }
    return out + "'";
}
