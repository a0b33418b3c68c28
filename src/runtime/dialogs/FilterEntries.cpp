/*
 * Finds entries of a "Name|patterns" filter by name or by position counted from 1. Both lookups
 * split the filter afresh on each call and see the same cleaned names, so a name taken from one
 * filter can find its entry in another where positions differ. Of entries with equal names, the
 * first is found.
 */
#include "runtime/dialogs/FilterEntries.h"

#include <algorithm>
#include <vector>

namespace {

std::string upperCase(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string shownFilterName(std::string name)
{
    // "All Files (*.*)" is shown and chosen as "All Files".
    if (!name.empty() && name.back() == ')') {
        // A name that is nothing but a bracketed part stays whole, since cutting at position 0
        // would leave it empty.
        const auto open = name.rfind('(');
        if (open != std::string::npos && open > 0)
            name.erase(open);
    }
    const auto first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> filterEntryNames(const std::string &filter)
{
    std::vector<std::string> names;
    std::size_t at = 0;
    bool isName = true;
    while (at <= filter.size()) {
        // With no bar left, the field ends at the filter's end and the next start lies past it,
        // ending the loop.
        const std::size_t bar = std::min(filter.find('|', at), filter.size());
        if (isName)
            names.push_back(shownFilterName(filter.substr(at, bar - at)));
        isName = !isName;
        at = bar + 1;
    }
    // A name without its patterns is no entry.
    if (!isName && !names.empty())
        names.pop_back();
    return names;
}

} // namespace

int FilterEntryNamed(const std::string &filter, const std::string &name)
{
    const std::string wanted = upperCase(shownFilterName(name));
    if (wanted.empty())
        return 0;
    const std::vector<std::string> names = filterEntryNames(filter);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (upperCase(names[i]) == wanted)
            return int(i) + 1;
    return 0;
}

std::string FilterEntryName(const std::string &filter, int entry)
{
    const std::vector<std::string> names = filterEntryNames(filter);
    return entry >= 1 && entry <= int(names.size()) ? names[std::size_t(entry - 1)] : std::string();
}
