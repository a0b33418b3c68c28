/*
 * Turns the text of an Ada type definition into an AdaTypeDefinition and back into text.
 * ReadAdaTypeDefinition first takes the leading subtype and private words into Flags, then lets
 * what follows choose the record, array or simple reader, which fills its own page. The readers
 * cut the text from the front; a missing bracket or an overlong value sets Complete to false and
 * keeps the rows read before it. BuildAdaTypeDefinition writes the page named by Page, with
 * separators and line ends that the readers split and trim off again. No state is kept between
 * calls.
 */
#include "entrydialogs/ada/AdaTypeDefinition.h"

#include <array>
#include <cctype>

namespace {

// The leading words the reader knows, in the order it tries them (so "access all" wins over
// "access" and "limited private" over "private").
enum Keyword : int {
    kNone = 0,
    // From here on each value is the word's index in kKeywords plus one (kNew is 1 for index 0,
    // kSubtype 16 for index 15), because matchKeyword casts that sum to a keyword. A word added to
    // one list must go to the same place in the other.
    kNew,
    kAccessAll,
    kAccess,
    kAbstract,
    kTagged,
    kLimitedPrivate,
    kPrivate,
    kDelta,
    kDigits,
    kNull,
    kRange,
    kMod,
    kAliasedWord,
    kRecord,
    kArray,
    kSubtype,
};

// "access all" has to stand before "access": otherwise "access all Item" would match "access" and
// leave "all Item" as the type name.
constexpr std::array<const char *, 16> kKeywords = {
    "new",    "access all", "access", "abstract", "tagged",  "limited private", "private", "delta",
    "digits", "null",       "range",  "mod",      "aliased", "record",          "array",   "subtype"};

bool isBlank(char c)
{
    // The carriage return counts as blank because it is the line end of these definitions;
    // trimming a cell therefore also removes the line breaks the builders put between items.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isWordChar(char c)
{
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold.
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

std::string trimmed(const std::string &text)
{
    std::size_t from = 0;
    std::size_t to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.substr(from, to - from);
}

// Takes the first known word the text begins with (a whole word, same case) off its front,
// together with one white-space character after it.
int matchKeyword(std::string &text)
{
    for (std::size_t i = 0; i < kKeywords.size(); ++i) {
        const std::string word = kKeywords[i];
        // A text shorter than the word compares unequal here, so no length check is needed first.
        if (text.compare(0, word.size(), word) != 0)
            continue;
        // Keeps a longer word from being cut: "newer" does not match "new", since an "r" follows.
        if (text.size() > word.size() && isWordChar(text[word.size()]))
            continue;
        // One blank goes with the word; further ones stay, which is why callers trim before they
        // match again.
        std::size_t cut = word.size();
        if (cut < text.size() && isBlank(text[cut]))
            ++cut;
        text.erase(0, cut);
        return static_cast<int>(i) + 1;
    }
    return kNone;
}

// The position of the ")" that closes the "(" at `open`; npos when the text ends first.
std::size_t closingParenthesis(const std::string &text, std::size_t open)
{
    // Expects "(" at `open`, which raises the depth to 1. For "(a(b))" the ")" at 4 brings the
    // depth from 2 to 1 and the one at 5 brings it to 0, so 5 is returned.
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')' && --depth == 0)
            return i;
    }
    return std::string::npos;
}

// Keeps empty parts and gives at least one part even for an empty text: "a,,b" becomes "a", "" and
// "b". The callers trim the parts and skip the empty ones.
std::vector<std::string> split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return parts;
        from = at + 1;
    }
}

bool tooLong(const std::string &value)
{
    // A value of exactly 255 characters still fits; 256 is too long.
    return value.size() > kAdaCellLimit;
}

// Reads "name : type := default" parts separated by ";" into rows; false at a value that no cell
// holds (the rows before it stay).
bool readRows(const std::string &text, std::vector<AdaRecordRow> &rows)
{
    for (const std::string &raw : split(text, ';')) {
        const std::string part = trimmed(raw);
        // The empty part comes from the ";" after the last row, and "null" is what buildRecord
        // writes for a record without components; neither may become a row.
        if (part.empty() || part == "null")
            continue;
        AdaRecordRow row;
        std::string rest = part;
        const std::size_t colon = part.find(':');
        // A first colon that belongs to ":=" means the part has no name: "Integer := 5" gives the
        // type "Integer" and the default "5" with an empty Name.
        if (colon != std::string::npos && part.compare(colon, 2, ":=") != 0) {
            row.Name = trimmed(part.substr(0, colon));
            rest = part.substr(colon + 1);
        }
        // "X : Integer := 0" arrives here as " Integer := 0" and yields "Integer" and "0". Without
        // ":=" the npos length takes the whole rest as the type.
        const std::size_t assign = rest.find(":=");
        row.DataType = trimmed(rest.substr(0, assign));
        if (assign != std::string::npos)
            row.Default = trimmed(rest.substr(assign + 2));
        if (tooLong(row.Name) || tooLong(row.DataType) || tooLong(row.Default))
            return false;
        rows.push_back(std::move(row));
    }
    return true;
}

// The declaration words seen so far. More than one may be set; privacyOf and readSimple decide
// which one wins.
struct Flags {
    bool subtype = false;
    bool privateType = false;
    bool limitedPrivate = false;
};

// Matches leading words while they are "subtype", "private" or "limited private"; gives the first
// other match (already taken off the text) or kNone.
int matchDeclarationWords(std::string &text, Flags &flags)
{
    // Ends because each further pass has taken a word off the text. "private new Integer" sets
    // privateType, then returns kNew with "Integer" left in `text`.
    for (;;) {
        text = trimmed(text);
        const int match = matchKeyword(text);
        if (match == kSubtype)
            flags.subtype = true;
        else if (match == kPrivate)
            flags.privateType = true;
        else if (match == kLimitedPrivate)
            flags.limitedPrivate = true;
        else
            return match;
    }
}

AdaPrivacy privacyOf(const Flags &flags, bool isPublic)
{
    // Outside the public part the private words are still taken off the text but have no effect on
    // the result.
    if (!isPublic)
        return AdaPrivacy::None;
    if (flags.limitedPrivate)
        return AdaPrivacy::LimitedPrivate;
    if (flags.privateType)
        return AdaPrivacy::Private;
    return AdaPrivacy::None;
}

// Reads a record that begins with its discriminants, such as "(D : Integer) is private record X :
// Float; end record". Privacy words may stand before the "(" or after "is", so the outer flags are
// copied and added to.
void readRecord(std::string text, const Flags &outer, bool isPublic, AdaTypeDefinition &definition)
{
    Flags flags = outer;
    text = trimmed(text);
    if (!text.empty() && text[0] == '(') {
        const std::size_t close = closingParenthesis(text, 0);
        if (close == std::string::npos) {
            // Without the closing bracket the whole rest is read as discriminants, and there is
            // nothing left to look for components in.
            readRows(text.substr(1), definition.Discriminants);
            definition.Complete = false;
            definition.RecordPrivacy = privacyOf(flags, isPublic);
            return;
        }
        if (!readRows(text.substr(1, close - 1), definition.Discriminants)) {
            definition.Complete = false;
            return;
        }
        text = trimmed(text.substr(close + 1));
        if (text.compare(0, 3, "is ") == 0)
            text.erase(0, 3);
        // The returned word is not needed: for text from buildRecord it is "record", and the call
        // has already taken it off, which leaves `text` at the first component.
        matchDeclarationWords(text, flags);
    }
    definition.RecordPrivacy = privacyOf(flags, isPublic);
    // When "end record" is missing, npos makes the substr below take the whole rest, so the
    // components are still read although Complete is false.
    const std::size_t end = text.find("end record");
    if (end == std::string::npos)
        definition.Complete = false;
    if (!readRows(text.substr(0, end), definition.Components))
        definition.Complete = false;
}

void readArray(std::string text, const Flags &flags, bool isPublic, AdaTypeDefinition &definition)
{
    // The privacy words stand before "array", so the flags are final by now.
    definition.ArrayPrivacy = privacyOf(flags, isPublic);
    const std::size_t open = text.find('(');
    // An array without index rows is built with its ")" alone: no "(" is no fault.
    if (open != std::string::npos) {
        const std::size_t close = closingParenthesis(text, open);
        const std::string indexPart = text.substr(open + 1,
                                                  close == std::string::npos ? std::string::npos : close - open - 1);
        for (const std::string &raw : split(indexPart, ',')) {
            const std::string part = trimmed(raw);
            if (part.empty())
                continue;
            AdaIndexRow row;
            // "Integer range 1 .. 10" fills both cells, "range 1 .. 10" and "1 .. 10" fill Range
            // alone, and "Color" fills IndexType alone. The 5 below is the length of "range".
            const std::size_t range = part.find("range");
            if (range != std::string::npos) {
                row.IndexType = trimmed(part.substr(0, range));
                row.Range = trimmed(part.substr(range + 5));
            } else if (part.find("..") != std::string::npos) {
                row.Range = part;
            } else {
                row.IndexType = part;
            }
            if (tooLong(row.IndexType) || tooLong(row.Range)) {
                definition.Complete = false;
                return;
            }
            definition.Indexes.push_back(std::move(row));
        }
        // The index rows read so far stay, but no text is left that could hold the element type.
        if (close == std::string::npos) {
            definition.Complete = false;
            return;
        }
        text = text.substr(close + 1);
    }
    // Skips what stands between the index list and the element type. With no "(" the text is still
    // whole here, and ")\rof Float" is cut to "Float".
    const std::size_t of = text.find("of ");
    if (of != std::string::npos)
        text = text.substr(of + 3);
    const std::size_t aliased = text.find("aliased");
    if (aliased != std::string::npos) {
        definition.Aliased = true;
        text = text.substr(aliased + 7);
    }
    definition.ElementType = trimmed(text);
    if (tooLong(definition.ElementType)) {
        definition.ElementType.clear();
        definition.Complete = false;
    }
}

bool isValueWord(int keyword)
{
    return keyword == kDelta || keyword == kDigits || keyword == kRange || keyword == kMod;
}

// Where the next value word followed by a blank begins; npos when none does.
std::size_t nextValueWord(const std::string &text)
{
    // npos is the largest size_t, so the comparison below both accepts the first hit and ignores
    // words that are not found.
    std::size_t first = std::string::npos;
    for (const char *word : {"delta ", "digits ", "range ", "mod "}) {
        const std::size_t at = text.find(word);
        if (at < first)
            first = at;
    }
    return first;
}

// Reads the value of the value word just taken off the text; false when it is too long.
bool readValue(int keyword, std::string &text, AdaTypeDefinition &definition)
{
    // The value runs up to the next value word, and that word stays at the front of `text` for the
    // caller. After "delta", the text "0.1 range 0.0 .. 1.0" gives Delta "0.1" and leaves "range
    // 0.0 .. 1.0".
    const std::size_t end = nextValueWord(text);
    const std::string value = trimmed(text.substr(0, end));
    text = end == std::string::npos ? std::string() : text.substr(end);
    if (tooLong(value))
        return false;
    switch (keyword) {
    case kDelta:
        definition.Delta = value;
        break;
    case kDigits:
        definition.Digits = value;
        break;
    case kRange:
        definition.Range = value;
        break;
    // Stands for kMod: both calls are made only after isValueWord accepted the keyword.
    default:
        definition.Mod = value;
        break;
    }
    return true;
}

void readSimple(std::string text, int match, const Flags &flags, bool isPublic, AdaTypeDefinition &definition)
{
    // Later assignments win, so a subtype flag outranks the private ones, and a "new" or "access"
    // matched in the loop below outranks the flags.
    definition.Kind = AdaSimpleKind::None;
    if (isPublic && flags.privateType)
        definition.Kind = AdaSimpleKind::Private;
    if (isPublic && flags.limitedPrivate)
        definition.Kind = AdaSimpleKind::LimitedPrivate;
    if (flags.subtype)
        definition.Kind = AdaSimpleKind::Subtype;
    for (;;) {
        if (match == kNew)
            definition.Kind = AdaSimpleKind::New;
        else if (match == kAccessAll)
            definition.Kind = AdaSimpleKind::AccessAll;
        else if (match == kAccess)
            definition.Kind = AdaSimpleKind::Access;
        else if (match == kLimitedPrivate || match == kPrivate) {
            if (isPublic)
                definition.Kind = match == kPrivate ? AdaSimpleKind::Private : AdaSimpleKind::LimitedPrivate;
        } else
            break;
        text = trimmed(text);
        match = matchKeyword(text);
    }
    if (isValueWord(match)) {
        if (!readValue(match, text, definition)) {
            definition.Complete = false;
            return;
        }
    } else if (match != kNone) {
        // "tagged", "abstract", "null" and the like have no place on the Simple page.
        definition.Complete = false;
        return;
    } else {
        // Here the text starts with a type name or an enumeration. "Integer range 1 .. 5" is cut
        // at 8: SubType becomes "Integer", and "range 1 .. 5" goes to the loop at the end.
        const std::size_t end = nextValueWord(text);
        const std::string name = trimmed(text.substr(0, end));
        text = end == std::string::npos ? std::string() : text.substr(end);
        if (!name.empty() && name.front() == '(') {
            const std::size_t close = closingParenthesis(name, 0);
            const std::string inside = name.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            for (const std::string &item : split(inside, ',')) {
                const std::string value = trimmed(item);
                if (tooLong(value)) {
                    definition.Complete = false;
                    return;
                }
                if (!value.empty())
                    definition.Enumeration.push_back(value);
            }
            if (close == std::string::npos) {
                definition.Complete = false;
                return;
            }
        } else if (tooLong(name)) {
            definition.Complete = false;
            return;
        } else {
            definition.SubType = name;
        }
    }
    // `text` is now empty or begins with a value word, and readValue leaves it that way, so the
    // loop ends when the text is used up or a value is too long.
    for (;;) {
        text = trimmed(text);
        std::string probe = text;
        const int word = matchKeyword(probe);
        if (!isValueWord(word))
            return;
        text = probe;
        if (!readValue(word, text, definition)) {
            definition.Complete = false;
            return;
        }
    }
}

const char *privacyWords(AdaPrivacy privacy)
{
    // The words carry their trailing blank so that "record" or "array" can be appended directly.
    switch (privacy) {
    case AdaPrivacy::Private:
        return "private ";
    case AdaPrivacy::LimitedPrivate:
        return "limited private ";
    default:
        return "";
    }
}

std::string rowText(const AdaRecordRow &row)
{
    std::string item = row.Name + " : " + row.DataType;
    if (!row.Default.empty())
        item += " := " + row.Default;
    return item;
}

// Each piece is added with a blank in front, and the last line drops the first one: kind New,
// SubType "Integer" and Range "1 .. 5" give "new Integer range 1 .. 5". The order of the pieces is
// fixed, whatever order they were read in.
std::string buildSimple(const AdaTypeDefinition &d)
{
    std::string text;
    switch (d.Kind) {
    case AdaSimpleKind::Subtype:
        text += " subtype";
        break;
    case AdaSimpleKind::New:
        text += " new";
        break;
    case AdaSimpleKind::Access:
        text += " access";
        break;
    case AdaSimpleKind::AccessAll:
        text += " access all";
        break;
    case AdaSimpleKind::Private:
        text += " private";
        break;
    case AdaSimpleKind::LimitedPrivate:
        text += " limited private";
        break;
    case AdaSimpleKind::None:
        break;
    }
    std::string items;
    for (const std::string &cell : d.Enumeration) {
        if (cell.empty())
            continue;
        if (!items.empty())
            items += ",\r";
        items += cell;
    }
    if (!items.empty())
        text += " (" + items + ")";
    if (!d.SubType.empty())
        text += " " + d.SubType;
    const std::pair<const char *, const std::string *> values[] = {{" delta ", &d.Delta},
                                                                   {" digits ", &d.Digits},
                                                                   {" range ", &d.Range},
                                                                   {" mod ", &d.Mod}};
    for (const auto &[word, value] : values)
        if (!value->empty())
            text += word + *value;
    // The empty case needs its own branch because substr(1) throws on an empty string.
    return text.empty() ? text : text.substr(1);
}

// A discriminant D and a component X give "\t(D : Integer)\ris record\r\tX : Float;\rend record".
std::string buildRecord(const AdaTypeDefinition &d)
{
    std::string text;
    // Tells whether a row has been written, not whether the loop is at its first one, so skipped
    // nameless rows cause no stray separator.
    bool first = true;
    for (const AdaRecordRow &row : d.Discriminants) {
        if (row.Name.empty())
            continue;
        text += first ? "\t(" : ";\r\t";
        text += rowText(row);
        first = false;
    }
    if (!first)
        text += ")\ris ";
    text += privacyWords(d.RecordPrivacy);
    text += "record\r";
    first = true;
    for (const AdaRecordRow &row : d.Components) {
        if (row.Name.empty())
            continue;
        text += first ? "\t" : ";\r\t";
        text += rowText(row);
        first = false;
    }
    // Without a written component the body becomes "null;", which readRows turns back into no
    // rows.
    text += first ? "null;" : ";";
    text += "\rend record";
    return text;
}

std::string buildArray(const AdaTypeDefinition &d)
{
    std::string text = privacyWords(d.ArrayPrivacy);
    text += "array\r";
    bool first = true;
    for (const AdaIndexRow &row : d.Indexes) {
        if (row.IndexType.empty() && row.Range.empty())
            continue;
        text += first ? "\t(" : ", \r\t";
        // A row with a range alone needs the word "range" in front; readArray then finds that word
        // and leaves IndexType empty again.
        if (row.IndexType.empty())
            text += "range " + row.Range;
        else
            text += row.IndexType + (row.Range.empty() ? std::string() : " range " + row.Range);
        first = false;
    }
    text += ")\rof ";
    if (d.Aliased)
        text += "aliased ";
    text += d.ElementType;
    return text;
}

} // namespace

AdaTypeDefinition ReadAdaTypeDefinition(const std::string &text, bool isPublic)
{
    AdaTypeDefinition definition;
    std::string rest = text;
    Flags flags;
    const int match = matchDeclarationWords(rest, flags);
    // A leading "(" can open discriminants or an enumeration. The word "record" further on
    // decides: "(Red, Green)" goes to the simple reader.
    if (match == kRecord || (!rest.empty() && rest[0] == '(' && rest.find("record") != std::string::npos)) {
        definition.Page = AdaTypePage::Record;
        if (match == kRecord) {
            Flags inner = flags;
            // "record" already went with the declaration words.
            definition.RecordPrivacy = privacyOf(inner, isPublic);
            const std::size_t end = rest.find("end record");
            if (end == std::string::npos)
                definition.Complete = false;
            if (!readRows(rest.substr(0, end), definition.Components))
                definition.Complete = false;
        } else {
            readRecord(rest, flags, isPublic, definition);
        }
    } else if (match == kArray) {
        definition.Page = AdaTypePage::Array;
        readArray(rest, flags, isPublic, definition);
    } else {
        // Takes the remaining cases, an empty text included: that gives kind None, empty fields
        // and Complete still true.
        definition.Page = AdaTypePage::Simple;
        readSimple(rest, match, flags, isPublic, definition);
    }
    return definition;
}

std::string BuildAdaTypeDefinition(const AdaTypeDefinition &definition)
{
    // The other two pages may hold data as well, since the dialog collects them together; they are
    // ignored here.
    switch (definition.Page) {
    case AdaTypePage::Record:
        return buildRecord(definition);
    case AdaTypePage::Array:
        return buildArray(definition);
    default:
        return buildSimple(definition);
    }
}
