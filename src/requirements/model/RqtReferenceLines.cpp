/*
 * Translates between stored references and their text lines. Reading runs from TextToReferences
 * through parseLine, which splits a line into keyword and values, resolves the keyword to a
 * document type or a code, and checks document names against the requirement document's reference
 * table. Writing runs from ReferencesToText through ReferenceLine. Both directions take their
 * words from the message table and the application names passed in, so the same names should be
 * given to both. Failures are reported through LastError, with CustomMessage holding the composed
 * texts.
 */
#include "requirements/model/RqtReferenceLines.h"

#include "app/options/AppOptions.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace rqtrefs {

namespace {

constexpr MessageNumber kUnknownKeyword = 365;
constexpr MessageNumber kNoTarget = 366;
constexpr MessageNumber kTrailingText = 2122;
constexpr MessageNumber kUndefinedEmptyName = 2112;
constexpr MessageNumber kUndefinedName = 85;
constexpr MessageNumber kMismatchingType = 84;

// Changes only the ASCII letters a to z, whatever the locale; other bytes stay as they are, so
// accented letters still compare by case.
std::string upper(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string messageText(MessageNumber number)
{
    std::string text;
    GetMessageText(number, text);
    return text;
}

// The keywords a line may begin with, tried in this order; the first match wins.
struct KeywordRow {
    MessageNumber word;
    const char *type;  // a document type, or null for a code
    std::int16_t code; // when no type
};
// The type TEXT has two rows, 2085 and 521, so either word can name it. If two messages had the
// same text, the earlier row would decide the meaning.
constexpr KeywordRow kKeywords[] = {
    {1129, "MDFD", 0},         {1128, "DESD", 0},         {1130, "MERD", 0},        {1265, "CLAS", 0},
    {2085, "TEXT", 0},         {2083, "CODE", 0},         {2084, "BROW", 0},        {522, "SPEC", 0},
    {541, "TEST", 0},          {521, "TEXT", 0},          {540, "HTML", 0},         {1131, "MSTD", 0},
    {523, "MRQT", 0},          {1174, "MFRM", 0},         {1133, "MTSK", 0},        {1134, "MOBJ", 0},
    {2747, nullptr, kInherit}, {2748, nullptr, kInclude}, {2749, nullptr, kExtend}, {546, nullptr, kDictionaryEntry},
};

// What a keyword stands for: a document type, or a code (type empty); false when unknown.
bool lookUpKeyword(const std::string &keyword, const ApplicationNames &applications, std::string &type,
                   std::int16_t &code)
{
    const std::string wanted = upper(keyword);
    for (const KeywordRow &row : kKeywords) {
        // The words are fetched from the message table at each lookup, so the accepted keywords
        // follow whatever texts it holds.
        if (upper(messageText(row.word)) != wanted)
            continue;
        type = row.type ? row.type : "";
        code = row.code;
        return true;
    }
    // Applications come after the table, so one named like a built-in keyword cannot take that
    // keyword over. The numbered spelling is accepted even when the application has its own name.
    for (int i = 1; i <= 4; ++i) {
        if (wanted == upper(ApplicationKeyword(applications, i)) || wanted == "APPLICATION" + std::to_string(i)) {
            type.clear();
            // Codes count downwards: application 3 gives -101 - 2 = -103.
            code = static_cast<std::int16_t>(kFirstApplication - (i - 1));
            return true;
        }
    }
    return false;
}

bool isTextTarget(const std::string &type)
{
    // Documents of these types may be referenced as a whole; parseLine demands a target for the
    // others.
    return type == "TEXT" || type == "SPEC" || type == "TEST" || type == "CODE" || type == "BROW" || type == "HTML";
}

bool isRequirementType(const std::string &type)
{
    return type == "MRQT" || type == "TRQT";
}

bool isDictionaryType(const std::string &type)
{
    return type == "MDIC" || type == "TDIC";
}

// The keyword "RQT" is written for own and team requirement documents alike, so it reads back as
// either.
bool sameDocumentType(const std::string &keywordType, const std::string &listed)
{
    return keywordType == listed || (isRequirementType(keywordType) && isRequirementType(listed));
}

void customError(MessageNumber base, const std::string &name)
{
    // The name is appended to the message text, and the custom code in LastError tells the caller
    // to look in CustomMessage.
    CustomMessage = messageText(base) + name;
    LastError = kCustomMessage;
}

// A value longer than its slot is refused rather than cut.
bool fits(const std::string &value, std::size_t limit, const char *what)
{
    if (value.size() <= limit)
        return true;
    // Only the first 60 characters of the value are quoted, which keeps the message short however
    // long the line is.
    CustomMessage = "REFERENCE ERROR" + MessageSeparator + "The " + what + " of a reference is longer than "
                    + std::to_string(limit) + " characters: " + value.substr(0, 60) + "...";
    LastError = kCustomMessage;
    return false;
}

bool blankOnly(const std::string &text)
{
    for (const char c : text)
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

// Takes the next quoted value off `rest` without cutting it (an unclosed value runs to the end).
std::string takeValue(std::string &rest)
{
    // Either kind of quote opens a value, and anything before it is skipped. From ` "Doc" 'a"b'`
    // the first call returns Doc and the second a"b.
    const std::size_t open = rest.find_first_of("\"'");
    if (open == std::string::npos) {
        rest.clear();
        return {};
    }
    // Only the quote that opened the value closes it, so the other kind may stand inside.
    const std::size_t close = rest.find(rest[open], open + 1);
    if (close == std::string::npos) {
        std::string value = rest.substr(open + 1);
        rest.clear();
        return value;
    }
    std::string value = rest.substr(open + 1, close - open - 1);
    rest.erase(0, close + 1);
    return value;
}

// Writes a value in quotes: double quotes unless it holds one; a value with both kinds of quote
// cannot be quoted whole, and its double quotes become single ones (as they always have).
std::string quoted(const std::string &value)
{
    // The choice of quote lets takeValue read the value back: 5" pipe is written as '5" pipe',
    // while a value holding both kinds comes back with its double quotes changed to single ones.
    const bool hasDouble = value.find('"') != std::string::npos;
    if (!hasDouble)
        return '"' + value + '"';
    if (value.find('\'') == std::string::npos)
        return '\'' + value + '\'';
    std::string t = value;
    for (char &c : t)
        if (c == '"')
            c = '\'';
    return '"' + t + '"';
}

// Position (0: none) and type of the listed document of that name, compared ignoring case: the
// document's own reference table answers at once, so a line costs the same however many
// documents the requirement document lists.
std::int32_t findDocument(const TDictDoc &requirements, const std::string &name, std::string &type)
{
    const std::size_t place = requirements.fDocumentReferences.Find(name);
    if (place == DocumentReferenceTable::npos)
        return 0;
    type = requirements.fDocumentReferences[place].FileType;
    // Positions start at 1 because 0 means not found, and 0 is also the code of a marker.
    return static_cast<std::int32_t>(place + 1);
}

bool parseLine(const TDictDoc &requirements, const std::string &line, entryrefs::TargetRef &reference,
               const ApplicationNames &applications)
{
    // Clearing first means a caller's reused reference keeps no old values, even when parsing
    // fails.
    reference = {};
    std::size_t start = 0;
    while (start < line.size() && line[start] == ' ')
        ++start;
    const std::size_t blank = line.find(' ', start);
    const std::string keyword = line.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
    // The keyword ends at the first blank, so a quote written directly against it belongs to the
    // keyword. Missing values come out empty, and what remains after three is checked below.
    std::string rest = blank == std::string::npos ? std::string() : line.substr(blank);
    const std::string first = takeValue(rest);
    const std::string second = takeValue(rest);
    const std::string third = takeValue(rest);

    std::string type;
    std::int16_t code = 0;
    if (!lookUpKeyword(keyword, applications, type, code)) {
        // Notes are tried only after the keyword lookup fails, and a lone "^" or "!" is an unknown
        // keyword.
        if (keyword.size() >= 2 && (keyword[0] == '^' || keyword[0] == '!')) {
            if (!fits(keyword, kTargetLength, "note"))
                return false;
            reference.DocRefID = kMarker;
            reference.TargetStr = keyword;
            return true;
        }
        LastError = kUnknownKeyword;
        return false;
    }
    // Blanks and tabs may follow the third value; a fourth value or stray text rejects the line.
    if (!blankOnly(rest)) {
        LastError = kTrailingText;
        return false;
    }
    // "DICTIONARY" names a dictionary entry, unless it names a listed dictionary document with a
    // target: that is how a reference to a dictionary document is written.
    if (code == kDictionaryEntry && (!second.empty() || !third.empty())) {
        std::string listedType;
        if (findDocument(requirements, first, listedType) != 0 && isDictionaryType(listedType)) {
            // Switching to the listed type sends the line down the document branch below. With a
            // listed dictionary document "Main", the values "Main" "Customer" give Main's position
            // and the target Customer; with "Main" alone the line stays an entry reference.
            type = listedType;
            code = 0;
        }
    }
    if (!type.empty()) {
        // The checks stop at the first value that is too long, so the message names that one.
        if (!fits(first, kDocumentNameLength, "document name") || !fits(second, kTargetLength, "target")
            || !fits(third, kNameLength, "object name"))
            return false;
        std::string listedType;
        const std::int32_t number = findDocument(requirements, first, listedType);
        if (number == 0) {
            if (first.empty())
                LastError = kUndefinedEmptyName;
            else
                customError(kUndefinedName, first);
            return false;
        }
        // The listed type must agree with the keyword; only the two requirement types are
        // interchangeable.
        if (!sameDocumentType(type, listedType)) {
            customError(kMismatchingType, first);
            return false;
        }
        if (second.empty() && !isTextTarget(listedType)) {
            LastError = kNoTarget;
            return false;
        }
        // The position in the reference table is stored, not the document's name, so the number
        // has meaning only together with that table.
        reference.DocRefID = static_cast<std::int16_t>(number);
        reference.TargetStr = second;
        reference.Name = third;
        return true;
    }
    // This range takes the codes -26 and -13 to -11, which keep one value. Application codes start
    // at -101 and fall through to the file and section case.
    if (code >= kDictionaryEntry && code <= kInherit) {
        if (!fits(first, kTargetLength, "entry name"))
            return false;
        reference.DocRefID = code;
        reference.TargetStr = first;
        return true;
    }
    if (!fits(first, kTargetLength, "file name") || !fits(second, kNameLength, "section"))
        return false;
    reference.DocRefID = code;
    reference.TargetStr = first;
    reference.Name = second;
    return true;
}

} // namespace

ApplicationNames CurrentApplicationNames()
{
    ApplicationNames names;
    // Without options all four names stay empty, and ApplicationKeyword then supplies
    // "Application1" to "Application4".
    if (AppOptions)
        for (std::size_t i = 0; i < names.size(); ++i)
            names[i] = AppOptions->CustomApp[i].Name;
    return names;
}

std::string ApplicationKeyword(const ApplicationNames &applications, int number)
{
    // The number is 1-based while the array starts at 0, so an out-of-range number returns an
    // empty keyword before indexing.
    if (number < 1 || number > 4)
        return {};
    const std::string &name = applications[static_cast<std::size_t>(number - 1)];
    return name.empty() ? "Application" + std::to_string(number) : name;
}

std::string QuotedLine(const std::string &keyword, const std::string &first, const std::string &second,
                       const std::string &third)
{
    // Empty values are still written as "", which keeps each later value in its place when the
    // line is read.
    return keyword + ' ' + quoted(first) + ' ' + quoted(second) + ' ' + quoted(third);
}

std::string ReferenceLine(const TDictDoc &requirements, const entryrefs::TargetRef &reference,
                          const ApplicationNames &applications)
{
    const std::int16_t code = reference.DocRefID;
    // A marker holds its whole text in the target, so it is written without keyword or quotes.
    if (code == kMarker)
        return reference.TargetStr;
    if (code == kDictionaryEntry || (code >= kExtend && code <= kInherit)) {
        // These are the same message numbers as in kKeywords; they must change together or written
        // lines no longer read back.
        const MessageNumber word = code == kDictionaryEntry ? 546
                                   : code == kInherit       ? 2747
                                   : code == kInclude       ? 2748
                                                            : 2749;
        return QuotedLine(messageText(word), reference.TargetStr, {}, {});
    }
    // Reverses the numbering of lookUpKeyword: -103 gives -101 + 103 + 1 = 3.
    if (code <= kFirstApplication && code >= kLastApplication)
        return QuotedLine(ApplicationKeyword(applications, kFirstApplication - code + 1), reference.TargetStr,
                          reference.Name, {});
    // The remaining codes are taken as table positions, which supply the document's name and the
    // type that selects the keyword.
    std::string name;
    std::string type;
    requirements.GetDocumentReference(code, name, type);
    return QuotedLine(DocTypeTermText(type), name, reference.TargetStr, reference.Name);
}

std::string ReferencesToText(const TDictDoc &requirements, const TypedBlock &list, const ApplicationNames &applications)
{
    std::string text;
    if (list.isNull())
        return text;
    // List items are numbered from 1 to the count inclusive.
    for (std::int64_t i = 1, n = entryrefs::Count(list, false); i <= n; ++i) {
        text += ReferenceLine(requirements, entryrefs::GetTargetRef(list, i), applications);
        text += '\r';
    }
    return text;
}

bool ParseReferenceLine(const TDictDoc &requirements, const std::string &line, entryrefs::TargetRef &reference,
                        const ApplicationNames &applications)
{
    return parseLine(requirements, line, reference, applications);
}

TypedBlock TextToReferences(const TDictDoc &requirements, const std::string &text, const ApplicationNames &applications)
{
    // parseLine sets LastError only on failure and does not clear it, so an old error left here
    // would stop the loop before its first character.
    LastError = 0;
    std::vector<entryrefs::TargetRef> found;
    std::string line;
    auto endLine = [&]() {
        // Empty lines are skipped without an error, and so are lines of blanks, because leading
        // blanks are not collected.
        if (!line.empty()) {
            entryrefs::TargetRef reference;
            if (parseLine(requirements, line, reference, applications))
                found.push_back(std::move(reference));
        }
        line.clear();
    };
    for (std::size_t i = 0; i < text.size() && LastError == 0; ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            endLine();
            // The LF of a CR LF pair is skipped here so that the pair ends one line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == ' ' && line.empty()) {
            continue;
        } else {
            line += c;
        }
    }
    // The last line may lack a line end. After an error it is not parsed, so the first error
    // remains the one reported.
    if (LastError == 0)
        endLine();
    if (LastError != 0 || found.empty())
        return {};
    // The limit is checked before a list is created, so an overlong field yields no list instead
    // of a shortened one.
    if (static_cast<std::int64_t>(found.size()) > kMaxReferences) {
        CustomMessage = "REFERENCE ERROR" + MessageSeparator + "A reference field holds more than "
                        + std::to_string(kMaxReferences) + " references.";
        LastError = kCustomMessage;
        return {};
    }
    TypedBlock list = entryrefs::NewList(static_cast<std::int64_t>(found.size()), false);
    for (std::size_t i = 0; i < found.size(); ++i)
        entryrefs::SetTargetRef(list, static_cast<std::int64_t>(i + 1), found[i]);
    // The code is a warning here: unlike the errors above, it accompanies a usable list, so
    // callers must not treat every nonzero LastError as failure.
    if (HasDuplicateTargets(list))
        LastError = kDuplicateTarget;
    return list;
}

std::string KnownReferenceKeywords()
{
    std::string words;
    for (const KeywordRow &row : kKeywords) {
        const std::string word = messageText(row.word);
        if (words.find(word + ",") == std::string::npos && words.find(", " + word) == std::string::npos)
            words += (words.empty() ? "" : ", ") + word;
    }
    return words;
}

bool HasDuplicateTargets(const TypedBlock &list)
{
    // One group collects the names seen for one code and target, so each reference is compared
    // with its group instead of with all earlier references.
    struct Group {
        bool anyEmptyName = false;
        std::unordered_set<std::string> names;
    };
    std::unordered_map<std::string, Group> groups;
    const std::int64_t count = entryrefs::Count(list, false);
    groups.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 1; i <= count; ++i) {
        const entryrefs::TargetRef ref = entryrefs::GetTargetRef(list, i);
        std::string key = std::to_string(ref.DocRefID);
        // The zero byte separates code from target: code 1 with target "2A" and code 12 with
        // target "A" would otherwise share the key "12A".
        key += '\0';
        key += ref.TargetStr;
        auto [group, fresh] = groups.try_emplace(std::move(key));
        // An empty name clashes with anything in its group. For one target, "x" then "y" is no
        // duplicate, but "x" then an empty name is, in either order.
        if (!fresh && (group->second.anyEmptyName || ref.Name.empty() || group->second.names.count(ref.Name)))
            return true;
        if (ref.Name.empty())
            group->second.anyEmptyName = true;
        else
            group->second.names.insert(ref.Name);
    }
    return false;
}

} // namespace rqtrefs
