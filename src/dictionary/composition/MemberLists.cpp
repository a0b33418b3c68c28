#include "dictionary/composition/MemberLists.h"

#include "dictionary/composition/CompositionToken.h"
#include "dictionary/model/TDDEntry.h"
#include "runtime/text/CharBlockOps.h"
#include "runtime/text/CharClasses.h"

namespace {

constexpr std::size_t kMarksMax = 201;
constexpr char kLineSeparator = '\r';

std::string plainOrQualified(const std::string &name, bool keepQualifiers)
{
    if (keepQualifiers)
        return name;
    const std::size_t q = FirstQualifier(name);
    return q == std::string::npos ? name : name.substr(q + 1);
}

bool isClassMark(std::int16_t code)
{
    return code == comptoken::Inherited || code == comptoken::Implemented || code == comptoken::Related;
}

// The attribute-like names of a Composition: wantProperties picks the names with "$".
std::vector<std::string> compositionMembers(std::string_view text, bool wantProperties, bool keepMarks,
                                            bool keepQualifiers)
{
    std::vector<std::string> names;
    if (text.size() < 2)
        return names;
    CompositionToken token(text);
    while (!token.Exhausted()) {
        GetCompositionToken(token, false);
        token.Error = 0;
        if (token.Code == comptoken::Name) {
            if ((token.Name.find('$') != std::string::npos) == wantProperties)
                names.push_back(plainOrQualified(token.Name, keepQualifiers));
        } else if (token.Code == comptoken::Identifier || token.Code == comptoken::Referential) {
            if (keepMarks)
                names.emplace_back(token.Code == comptoken::Identifier ? "*" : "@");
        } else if (isClassMark(token.Code) && !token.Exhausted()) {
            GetCompositionToken(token, false);
            token.Error = 0;
        }
    }
    return names;
}

// The operation-like names of a Definition: wantEvents picks the names with "-".
std::vector<std::string> definitionMembers(std::string_view text, bool wantEvents, bool keepQualifiers)
{
    std::vector<std::string> names;
    if (text.size() < 2)
        return names;
    CompositionToken token(text);
    bool badSinceLastName = false;
    while (!token.Exhausted()) {
        GetCompositionToken(token, true);
        if (token.Error != 0) {
            badSinceLastName = true;
            token.Error = 0;
        }
        if (token.Code == comptoken::Name) {
            if (badSinceLastName) {
                names.emplace_back(kBadMemberName);
                badSinceLastName = false;
            } else if ((token.Name.find('-') != std::string::npos) == wantEvents) {
                names.push_back(plainOrQualified(token.Name, keepQualifiers));
            }
        } else if (token.Code == comptoken::OpenOption) {
            const std::size_t lineEnd = text.find_first_of("\r\n", static_cast<std::size_t>(token.Position - 1));
            token.Position = lineEnd == std::string_view::npos ? static_cast<std::int64_t>(text.size()) + 1
                                                               : static_cast<std::int64_t>(lineEnd) + 2;
        } else if (token.Code == comptoken::EndMark) {
            break;
        }
    }
    return names;
}

} // namespace

std::vector<std::string> ParseAttributeNames(std::string_view composition, bool keepMarks, bool keepQualifiers)
{
    return compositionMembers(composition, false, keepMarks, keepQualifiers);
}

std::vector<std::string> ParsePropertyNames(std::string_view composition, bool keepQualifiers)
{
    return compositionMembers(composition, true, false, keepQualifiers);
}

std::vector<std::string> ParseOperationNames(std::string_view definition, bool keepQualifiers)
{
    return definitionMembers(definition, false, keepQualifiers);
}

std::vector<std::string> ParseEventNames(std::string_view definition, bool keepQualifiers)
{
    return definitionMembers(definition, true, keepQualifiers);
}

std::vector<std::string> SplitNameList(std::string_view text)
{
    std::vector<std::string> names;
    const std::size_t hash = text.find('#');
    if (hash != std::string_view::npos)
        text = text.substr(0, hash);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            names.emplace_back(text.substr(start, std::min(end - start, kCompositionNameMax)));
        start = end + 1;
    }
    return names;
}

void AppendCompositionLine(TDDEntry &entry, const std::string &mark, const std::string &name)
{
    if (!entry.Composition.empty()) {
        entry.Composition += " +";
        entry.Composition += kLineSeparator;
    }
    entry.Composition += mark;
    entry.Composition += name;
    entry.DropCompositionNames();
}

void AddMemberToComposition(TDDEntry &entry, const std::string &mark, const std::string &name)
{
    const std::vector<std::string> properties = ParsePropertyNames(entry.Composition, true);
    if (!properties.empty()) {
        const std::size_t at = entry.Composition.find(properties.front());
        if (at != std::string::npos) {
            entry.Composition.insert(at, mark + name + " +" + kLineSeparator);
            entry.DropCompositionNames();
            return;
        }
    }
    AppendCompositionLine(entry, mark, name);
}

bool RemoveNameFromComposition(TDDEntry &entry, const std::string &name, const std::string &marks, bool testOnly,
                               bool caseSensitive, const std::string &replacement)
{
    if (name.empty())
        return false;
    const std::string head = marks.substr(0, std::min(marks.size(), kMarksMax));
    const bool found = entry.Composition.edit([&](std::string &text) {
        return RemoveWordFromTextBlock(text, name, head, replacement, caseSensitive, testOnly);
    });
    if (found && !testOnly)
        entry.DropCompositionNames();
    return found;
}

bool RemoveItemFromEntryText(TDDEntry &entry, bool inDefinition, const std::string &word, bool testOnly,
                             bool caseSensitive)
{
    if (word.empty())
        return false;
    CompactText &text = inDefinition ? entry.Definition : entry.Composition;
    const bool found = text.edit(
        [&](std::string &bytes) { return RemoveItemFromTextBlock(bytes, word, caseSensitive, testOnly); });
    if (found && !testOnly && !inDefinition)
        entry.DropCompositionNames();
    return found;
}

bool IsComplexComposition(const TDDEntry &entry)
{
    const std::string &text = entry.Composition;
    bool nameOpen = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '(':
        case ')':
        case ',':
        case '<':
        case '>':
        case '[':
        case ']':
        case '{':
        case '|':
            return true;
        case '+':
            nameOpen = false;
            break;
        case kLineSeparator:
            // A line end that only trailing line ends and blanks follow is the end of the list.
            if (nameOpen && text.find_first_not_of(" \r\n", i + 1) != std::string::npos)
                return true;
            nameOpen = false;
            break;
        default:
            if (IsNameChar(c))
                nameOpen = true;
            break;
        }
    }
    return false;
}
