/*
 * Compares, quotes, splits and joins short names held as byte strings. Most routines are pure
 * functions that cut their result to a length limit; those taking a non-const reference change the
 * caller's text instead. The qualifier routines share one character list, whose order defines the
 * kind numbers, so a name can be split into head, kind and tail and joined again. The quoting
 * routines likewise pair up: what QuoteShortString encloses, ExtractQuotedString can take out.
 */
#include "runtime/text/ShortStrings.h"

#include "runtime/text/CharClasses.h"
#include "runtime/options/RuntimeOptions.h"

#include <QComboBox>

#include <cstring>

namespace {

std::string cut(std::string text, std::size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

// Without c, find gives npos and substr returns the whole text, so callers get the full name and
// not an empty one.
std::string before(const std::string &text, char c)
{
    return text.substr(0, text.find(c));
}

// The order must follow the constants kQuoteQualifier to kHyphenQualifier: QualifierKind and
// JoinQualifiedName convert between kind and position by adding or subtracting 2.
constexpr char kQualifierChars[] = "'.$-";

std::size_t firstQualifier(const std::string &name)
{
    return name.find_first_of(kQualifierChars);
}

// Bytes outside a-z, accented letters included, come back unchanged, whatever the locale.
unsigned char upperAZ(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

} // namespace

void CopyShortString(const std::string *source, std::string &destination)
{
    destination = source ? *source : std::string();
}

bool SameShortString(const std::string &a, const std::string &b, bool exact)
{
    if (exact || a == b)
        return a == b;
    if (a.size() != b.size())
        return false;
    // Unlike MatchesUpperName, this folds both sides, so neither needs to be in capitals.
    return LowerCaseText(a) == LowerCaseText(b);
}

// A key holding a small a-z letter cannot match without exact, because only the name is raised.
bool MatchesUpperName(const std::string &key, const std::string &name, bool exact)
{
    if (exact)
        return key == name;
    if (key.size() != name.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (upperAZ(static_cast<unsigned char>(name[i])) != static_cast<unsigned char>(key[i]))
            return false;
    return true;
}

void UpperShortString(std::string &text)
{
    for (char &c : text)
        c = static_cast<char>(upperAZ(static_cast<unsigned char>(c)));
}

bool HasNonBlankChar(const std::string &text)
{
    return text.find_first_not_of(' ') != std::string::npos;
}

// The enclosing mark never occurs inside the result, so the closing one is unambiguous. Text with
// only double quotes is put in single ones; with both kinds, the double ones turn into single: say
// "it's" becomes "say 'it's'". That last case does not read back unchanged.
std::string QuoteShortString(const std::string &text)
{
    // 250 characters plus two quotes stay below the limit of 255.
    std::string t = cut(text, 250);
    const bool hasDouble = t.find('"') != std::string::npos;
    const bool hasSingle = t.find('\'') != std::string::npos;
    if (!hasDouble)
        return '"' + t + '"';
    if (hasSingle) {
        for (char &c : t)
            if (c == '"')
                c = '\'';
        return '"' + t + '"';
    }
    return '\'' + t + '\'';
}

void ExtractQuotedString(std::string &text, std::string &result)
{
    const std::size_t open = text.find_first_of("\"'");
    if (open == std::string::npos) {
        result.clear();
        text.clear();
        return;
    }
    // Only the mark that opened the part closes it, so the other kind inside is plain text. From a
    // 'b' c the result is b, and the text left starts with the blank before c.
    const std::size_t close = text.find(text[open], open + 1);
    // An unterminated part runs to the end of the text and leaves nothing behind.
    if (close == std::string::npos) {
        result = cut(text.substr(open + 1), kShortStringMax);
        text.clear();
        return;
    }
    result = cut(text.substr(open + 1, close - open - 1), kShortStringMax);
    text.erase(0, close + 1);
}

// From "ab",x the result is ab and the line becomes x. Here the closing quote is at position 4 and
// the rest starts at 6. A line without a double quote gives an empty result and is emptied too.
void TakeQuotedText(std::string &line, std::string &result)
{
    // Positions are 1-based as in the stored form; the last character is never collected, so an
    // unterminated field ends there.
    const std::size_t n = line.size();
    auto at = [&](std::size_t pos) { return pos >= 1 && pos <= n ? line[pos - 1] : '\0'; };
    result.clear();
    std::size_t p = 1;
    while (p < n && at(p) != '"')
        ++p;
    std::size_t i = p + 1;
    while (i < n && at(i) != '"') {
        result += at(i);
        // A doubled quote is looked for only behind a collected character, so "" at the start of a
        // field reads as an empty field. In "a""b" the pair after a adds one quote and the scan
        // goes on at b.
        if (i + 2 <= n && at(i + 1) == '"' && at(i + 2) == '"') {
            result += '"';
            i += 3;
        } else {
            ++i;
        }
    }
    // Drop the closing quote and the one separator after it.
    const std::size_t restStart = i + 2; // 1-based
    line = restStart <= n ? line.substr(restStart - 1) : std::string();
}

std::string NamespacePrefix(const std::string &name)
{
    const std::size_t colon = name.find(':');
    if (colon == std::string::npos)
        return {};
    return cut(name.substr(0, colon), kPrefixMax);
}

std::string StripNamespacePrefix(const std::string &name)
{
    const std::size_t p = NamespacePrefix(name).size();
    // An empty prefix means no colon or a leading one; both leave the name whole. "xs:date" gives
    // "date".
    return p == 0 ? name : name.substr(p + 1);
}

std::string DisplayNameOf(const std::string &name)
{
    return StripNamespaceOnDisplayNameOption() ? StripNamespacePrefix(name) : name;
}

std::string DotPrefix(const std::string &name)
{
    const std::size_t dot = name.find('.');
    // A dot at the very end separates nothing, so "a." has no prefix and StripDotPrefix returns it
    // unchanged.
    if (dot == std::string::npos || dot + 1 == name.size())
        return {};
    return cut(name.substr(0, dot), kPrefixMax);
}

std::string StripDotPrefix(const std::string &name)
{
    const std::size_t p = DotPrefix(name).size();
    return p == 0 ? name : name.substr(p + 1);
}

// Splits at the last dot where StripDotPrefix uses the first: "a.b.c" gives "c" here and "b.c"
// there.
String200 UnqualifiedName(const std::string &name)
{
    const std::size_t dot = name.rfind('.');
    return cut(dot == std::string::npos ? name : name.substr(dot + 1), kNameMax);
}

String200 TextBeforeUnderscore(const String200 &name)
{
    return before(name, '_');
}

// "a_b_c" gives "b_c". Without an underscore this and TextBeforeUnderscore both return the whole
// name.
String200 TextAfterUnderscore(const String200 &name)
{
    const std::size_t u = name.find('_');
    return u == std::string::npos ? name : name.substr(u + 1);
}

std::string TextBeforeTilde(const std::string &text)
{
    return before(text, '~');
}

std::string HeadBeforeDollar(const std::string &text)
{
    return before(text, '$');
}

bool ContainsDollar(const String200 &name)
{
    return name.find('$') != std::string::npos;
}

bool ContainsHyphen(const String200 &name)
{
    return name.find('-') != std::string::npos;
}

void StripVisibilityMark(QComboBox *box)
{
    if (!box)
        return;
    const QString text = box->currentText();
    // Just one mark is removed, so "+-x" becomes "-x".
    if (text.isEmpty() || !QStringLiteral("#+-=").contains(text.front()))
        return;
    const QString stripped = text.mid(1);
    // An editable box has its own edit text, which can differ from the list entry, so only that is
    // changed; otherwise the current entry itself is rewritten.
    if (box->isEditable())
        box->setEditText(stripped);
    else
        box->setItemText(box->currentIndex(), stripped);
}

std::int16_t QualifierKind(const String200 &name)
{
    const std::size_t q = firstQualifier(name);
    if (q == std::string::npos)
        return kNoQualifier;
    // In "a.b-c" the dot comes first and stands at index 1 of the list, giving 2 + 1 = 3,
    // kDotQualifier.
    return std::int16_t(kQuoteQualifier + (std::strchr(kQualifierChars, name[q]) - kQualifierChars));
}

// Splits at the first qualifier only: "a.b-c" becomes "b-c" with kind 3. A name without one stays
// whole, with kNoQualifier.
void StripQualifierHead(String200 &name, std::int16_t &kind)
{
    kind = QualifierKind(name);
    const std::size_t q = firstQualifier(name);
    if (q != std::string::npos)
        name.erase(0, q + 1);
}

String200 QualifiedTail(const String200 &name)
{
    String200 tail = name;
    std::int16_t kind = kNoQualifier;
    StripQualifierHead(tail, kind);
    return cut(tail, kNameMax);
}

void StripQualifierTail(String200 &name)
{
    const std::size_t q = firstQualifier(name);
    if (q != std::string::npos)
        name.resize(q);
}

String200 QualifiedHead(const String200 &name)
{
    String200 head = name;
    StripQualifierTail(head);
    return cut(head, kNameMax);
}

// Head "a", kind 3 and tail "b-c" give "a.b-c" again. For a name without qualifier, QualifiedHead
// and QualifiedTail both return all of it, so joining those would double the name; test the kind
// first.
String200 JoinQualifiedName(const String200 &head, const String200 &tail, std::int16_t kind)
{
    std::string joined = head;
    if (kind >= kQuoteQualifier && kind <= kHyphenQualifier)
        joined += kQualifierChars[kind - kQuoteQualifier];
    joined += tail;
    return cut(joined, kNameMax);
}

bool IsCaretOrBangMark(const std::string &text)
{
    return text == "^" || text == "!";
}

bool IsAmpersandMark(const std::string &text)
{
    return text == "&";
}

// True for any other text, the empty one included.
bool IsNotPointerMark(const std::string &text)
{
    return text != "@" && text != "*" && text != "^" && text != "!" && text != "&";
}

int NthPlainNameIndex(const std::vector<std::string> &names, std::int16_t n)
{
    int plain = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == "*" || names[i] == "@")
            continue;
        // Counting starts at 1, so n of 0 or less finds nothing. In "*", "A", "@", "B" the second
        // plain name is at position 4.
        if (++plain == n)
            return int(i + 1);
    }
    return 0;
}
