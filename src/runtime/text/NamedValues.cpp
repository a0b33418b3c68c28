/*
 * Holds two lists for the whole run in function-local statics: a table of values found by
 * lower-cased name, and a list of pairs compared by exact name. Reading and storing a value both
 * go through the linear search in findEntry.
 */
#include "runtime/text/NamedValues.h"

#include "runtime/text/TextChars.h"

#include <algorithm>

namespace {

// Built on the first call, so it is usable even from the initialisers of other static objects.
std::vector<NamedValue> &table()
{
    static std::vector<NamedValue> values;
    return values;
}

std::vector<std::pair<std::string, std::string>> &pairs()
{
    static std::vector<std::pair<std::string, std::string>> list;
    return list;
}

// The pointer leads into the vector: adding an entry or clearing the table can invalidate it, so
// use it at once.
NamedValue *findEntry(const std::string &name)
{
    const std::string key = textchars::lowerAscii(name);
    auto it = std::find_if(table().begin(), table().end(), [&](const NamedValue &v) { return v.name == key; });
    return it == table().end() ? nullptr : &*it;
}

} // namespace

void LookupNamedValue(const std::string &name, std::string &value)
{
    const NamedValue *entry = findEntry(name);
    value = entry ? entry->value : std::string();
}

void StoreNamedValue(const std::string &name, const std::string &value)
{
    if (NamedValue *entry = findEntry(name)) {
        // Only the value changes: storing "Foo" and then "FOO" keeps "Foo" as the written name.
        // This also works when the table is full.
        entry->value = value;
        return;
    }
    if (table().size() < kMaxNamedValues)
        table().push_back({textchars::lowerAscii(name), value, name});
}

void ClearNamedValues()
{
    table().clear();
}

const std::vector<NamedValue> &NamedValues()
{
    return table();
}

void RememberNamePair(const std::string &name, const std::string &value)
{
    auto &list = pairs();
    if (std::none_of(list.begin(), list.end(), [&](const auto &pair) { return pair.first == name; }))
        list.emplace_back(name, value);
}

void ClearNamePairs()
{
    pairs().clear();
}

const std::vector<std::pair<std::string, std::string>> &NamePairs()
{
    return pairs();
}
