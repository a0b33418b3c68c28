/*
 * Walks the entries from the document's start entry and gathers the distinct first name parts of
 * one namespace, so a caller can offer them as choices.
 */
#include "requirements/model/EntryNameGroups.h"

#include "dictionary/document/TDictDoc.h"
#include "runtime/text/ShortStrings.h"

#include <algorithm>

std::vector<std::string> GroupNamesInNamespace(const TDictDoc &document, const std::string &nameSpace)
{
    const std::string wanted = nameSpace == "<< No Namespace >>" ? std::string() : nameSpace;
    std::vector<std::string> groups;
    EntryWalk walk;
    TDDEntry *entry = nullptr;
    while (document.BinaryEach(walk, document.fState.StartID, entry)) {
        const std::size_t dot = entry->Name.find('.');
        if (dot == std::string::npos)
            continue;
        const std::string part = entry->Name.substr(0, dot);
        // Only the part before the first "." is searched for ":", so "A.b:c" counts as having no
        // prefix.
        const bool hasPrefix = part.find(':') != std::string::npos;
        // Entries with a prefix must match it exactly; those without one pass only when no
        // namespace is wanted.
        if (hasPrefix ? NamespacePrefix(part) != wanted : !wanted.empty())
            continue;
        const std::string group = hasPrefix ? StripNamespacePrefix(part) : part;
        if (std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    }
    return groups;
}
