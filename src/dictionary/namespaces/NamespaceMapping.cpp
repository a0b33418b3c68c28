/*
 * Rewrites namespace prefixes in names and texts according to the document's paired import lists.
 * MapNamespace holds the rules for a single name; the text functions find names, pass each to it
 * and splice the result back. After a splice they continue behind the new name, so no name is
 * mapped twice even when the lists swap two namespaces. An entry's references are turned into
 * text, mapped there and parsed back.
 */
#include "dictionary/namespaces/NamespaceMapping.h"

#include "dictionary/document/TDictDoc.h"
#include "runtime/text/CharClasses.h"
#include "runtime/messages/MsgB.h"

#include <vector>

const char *const kNoNamespaceName = "<< No Namespace >>";
const char *const kAnyNamespaceName = "<< Any Namespace >>";

namespace {

constexpr std::size_t kNamespaceLength = 20;

// Empty items are kept, because the two lists are matched by position: "A||C" gives three items
// with an empty middle one, "A|" gives two, and an empty list gives one empty item.
std::vector<std::string> splitBars(const std::string &list)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t bar = list.find('|', start);
        if (bar == std::string::npos)
            bar = list.size();
        items.push_back(list.substr(start, bar - start));
        start = bar + 1;
    }
    return items;
}

// Folds ASCII letters only and keeps the length, so offsets found in the folded copy also hold in
// the original.
std::string upper(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Index of `name` in the list (ignoring case); -1 when absent.
int indexOf(const std::vector<std::string> &list, const std::string &name)
{
    const std::string key = upper(name);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (upper(list[i]) == key)
            return static_cast<int>(i);
    return -1;
}

// An index of -1 or a second list that is too short gives an empty target, which the callers take
// as "leave the name alone".
std::string targetAt(const std::vector<std::string> &to, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= to.size())
        return {};
    return to[static_cast<std::size_t>(index)];
}

// Puts `target` in place of the namespace that the first `prefixLength` characters (and the joining
// character after them) hold. True when the name changed.
bool applyTarget(std::string &name, std::size_t prefixLength, char join, const std::string &target)
{
    if (target.empty())
        return false;
    // Skips the prefix and its joining character. For dbo.Order the prefix length is 3, so Order
    // remains, and the target Sales with the join "." gives Sales.Order.
    const std::string bare = name.substr(prefixLength + 1);
    const std::string mapped = target == kNoNamespaceName ? bare : target.substr(0, kNamespaceLength) + join + bare;
    if (mapped == name)
        return false;
    name = mapped;
    return true;
}

bool isNameByte(char c)
{
    return IsNameChar(static_cast<unsigned char>(c));
}

} // namespace

bool MapNamespace(const TDictDoc &document, std::string &name)
{
    const std::vector<std::string> from = splitBars(document.fState.ImportNamespaceFrom);
    const std::vector<std::string> to = splitBars(document.fState.ImportNamespaceTo);
    char join = ':';
    std::size_t colon = name.find(':');
    // A colon takes precedence; a dot is considered only without one and only when the setting
    // allows it. The dot is then kept as the joining character. A dot in first place does not mark
    // a namespace.
    if (colon == std::string::npos && document.fState.MapSQLSchemaNames) {
        const std::size_t dot = name.find('.');
        if (dot != std::string::npos && dot > 0) {
            colon = dot;
            join = '.';
        }
    }
    // Names without a namespace are matched by the "no namespace" item alone; the "any namespace"
    // item does not reach them.
    if (colon == std::string::npos || colon == 0) {
        const std::string target = targetAt(to, indexOf(from, kNoNamespaceName));
        if (target.empty() || target == kNoNamespaceName)
            return false;
        name = target.substr(0, kNamespaceLength) + ':' + name;
        return true;
    }
    // The prefix is shortened to 20 characters for the lookup only. The full colon position is
    // passed on, so a longer prefix is still removed whole.
    const std::string nameSpace = name.substr(0, std::min(colon, kNamespaceLength));
    const int listed = indexOf(from, nameSpace);
    // A listed namespace is settled here even if its target is empty: it then stays unchanged and
    // does not fall through to the "any namespace" item.
    if (listed >= 0)
        return applyTarget(name, colon, join, targetAt(to, listed));
    return applyTarget(name, colon, join, targetAt(to, indexOf(from, kAnyNamespaceName)));
}

void MapNamespacesInText(const TDictDoc &document, CompactText &text)
{
    if (text.size() >= 2)
        text.edit([&](std::string &bytes) { MapNamespacesInText(document, bytes); });
}

void MapNamespacesInText(const TDictDoc &document, std::string &text)
{
    if (text.size() < 2)
        return;
    std::size_t position = 0;
    while (position < text.size()) {
        if (!isNameByte(text[position])) {
            ++position;
            continue;
        }
        std::size_t end = position;
        while (end < text.size() && isNameByte(text[end]))
            ++end;
        std::string word = text.substr(position, end - position);
        if (MapNamespace(document, word)) {
            text.replace(position, end - position, word);
            end = position + word.size();
        }
        // Moves past the word at its new length. With the lists A|B and B|A, a name just moved
        // from A to B is therefore not moved back.
        position = end;
    }
}

void MapNamespacesInReferenceText(const TDictDoc &document, std::string &text)
{
    static const char *const kForms[] = {"INHERIT \"", "INCLUDE \"", "EXTEND \""};
    std::size_t position = 0;
    for (;;) {
        // Folded again on each round, because a replacement may have changed the text and shifted
        // its offsets.
        const std::string scan = upper(text);
        std::size_t found = std::string::npos;
        std::size_t formLength = 0;
        // The nearest form wins: taking INHERIT before an earlier INCLUDE would pass that one by.
        for (const char *form : kForms) {
            const std::size_t at = scan.find(form, position);
            // npos is the largest value of its type, so a form that is not found never passes this
            // test and the first one found always does.
            if (at < found) {
                found = at;
                formLength = std::char_traits<char>::length(form);
            }
        }
        if (found == std::string::npos)
            return;
        const std::size_t start = found + formLength;
        const std::size_t close = text.find('"', start);
        // Without a closing quote the end of the name is unknown, so the rest of the text is left
        // as it is.
        if (close == std::string::npos)
            return;
        std::string name = text.substr(start, close - start);
        std::size_t after = close + 1;
        if (MapNamespace(document, name)) {
            text.replace(start, close - start, name);
            // Points just behind the closing quote. In INCLUDE "A:X" the name starts at 9; mapped
            // to Sales:X it is 7 long, so the search goes on at 17.
            after = start + name.size() + 1;
        }
        position = after;
    }
}

void MapNamespacesInReferences(const TDataDoc &document, TDDEntry &entry)
{
    std::string text = document.ReferencesToText(entry.References, false);
    const std::string before = text;
    MapNamespacesInReferenceText(document, text);
    // Unchanged text is not parsed back, so an entry without mapped names keeps its reference list
    // untouched.
    if (text == before)
        return;
    // Parsing reports through the global LastError, so the caller's value is put aside and
    // restored. With any result other than the two accepted ones, the entry keeps its old list.
    const MessageNumber kept = LastError;
    TypedBlock list = document.TextToReferences(text, true);
    if (LastError == 0 || LastError == 89)
        entry.References = std::move(list);
    LastError = kept;
}
