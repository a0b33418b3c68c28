#pragma once

#include <string>
#include <utility>
#include <vector>

// The custom data table of the report-script interpreter (names kept lower-cased, at most 1000
// entries, for the whole run) and the list of screen-browse globals (name-value pairs).

constexpr std::size_t kMaxNamedValues = 1000;

struct NamedValue {
    std::string name; // lower-cased (a to z): what names are matched by
    std::string value;
    std::string written; // the name as it was first stored, for showing it to the user
};

// The value stored under the name, compared lower-cased; empty when there is none.
void LookupNamedValue(const std::string &name, std::string &value);
// Sets or adds the entry; a new name is ignored once the table holds 1000 entries.
void StoreNamedValue(const std::string &name, const std::string &value);
// Empties the table (at start-up).
void ClearNamedValues();
// The table as the script debugger lists it.
const std::vector<NamedValue> &NamedValues();

// Adds the pair unless a pair of exactly that name is listed already (its value then stays).
void RememberNamePair(const std::string &name, const std::string &value);
void ClearNamePairs();
const std::vector<std::pair<std::string, std::string>> &NamePairs();
