#include "dictionary/composition/ForeignKeyColumns.h"

#include "dictionary/composition/CompositionParser.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/model/TDDEntry.h"
#include "runtime/text/ShortStrings.h"

#include <algorithm>
#include <cctype>

namespace foreignkeycolumns {

// A column of a Composition with the marks before it.
struct MarkedColumn {
    std::string Name;
    bool Key = false;     // "*"
    bool Foreign = false; // "@"
};

std::vector<MarkedColumn> markedColumns(const std::vector<std::string> &items)
{
    std::vector<MarkedColumn> columns;
    bool key = false, foreign = false, notColumn = false;
    for (const std::string &item : items) {
        if (item == "*") {
            key = true;
        } else if (item == "@") {
            foreign = true;
        } else if (item == "^" || item == "!" || item == "&") {
            notColumn = true; // the class a class inherits from or uses
        } else {
            if (!notColumn)
                columns.push_back({item, key, foreign});
            key = foreign = notColumn = false;
        }
    }
    return columns;
}

// The forms of a relationship's name a column may carry: the name, and the name with the plural
// "S" of one of its words dropped (SHIPS_TO gives SHIP_TO; MENTORS gives MENTOR).
std::vector<std::string> relationshipForms(const std::string &relationship)
{
    std::vector<std::string> forms;
    if (relationship.empty())
        return forms;
    forms.push_back(relationship);
    std::size_t start = 0;
    while (start < relationship.size()) {
        std::size_t end = relationship.find('_', start);
        if (end == std::string::npos)
            end = relationship.size();
        if (end - start > 2 && (relationship[end - 1] == 'S' || relationship[end - 1] == 's'))
            forms.push_back(relationship.substr(0, end - 1) + relationship.substr(end));
        start = end + 1;
    }
    return forms;
}

std::string trimmed(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Whether a key column's name carries its table's name (ORDER_ID of ORDERS, CUSTOMER_ID of
// CUSTOMER), so that a column of that name in another table's own key is a copy of it, not that
// table's own identity (ID).
bool namesTable(const std::string &key, const std::string &table)
{
    std::string name = StripNamespacePrefix(table);
    const auto upper = [](std::string text) {
        for (char &ch : text)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return text;
    };
    std::string k = upper(key);
    name = upper(name);
    if (name.size() > 1 && name.back() == 'S')
        name.pop_back();
    return !name.empty() && k.find(name) != std::string::npos;
}

} // namespace foreignkeycolumns

std::string ForeignKeyColumnMember(const std::string &name)
{
    const std::size_t q = FirstQualifier(name);
    return StripNamespacePrefix(q == std::string::npos ? name : name.substr(q + 1));
}

std::vector<std::string> ForeignKeyNamesAfterTable(const std::string &table, const std::string &key)
{
    std::vector<std::string> names{table + "_" + key, table + key};
    if (table.size() > 1 && (table.back() == 'S' || table.back() == 's')) {
        const std::string singular = table.substr(0, table.size() - 1);
        names.push_back(singular + "_" + key);
        names.push_back(singular + key);
    }
    return names;
}

std::vector<ForeignKeyColumns> MatchTableForeignKeys(TDataDoc &dictionary, TDDEntry &dependent,
                                                     const std::vector<ForeignKeyRequest> &requests)
{
    using namespace foreignkeycolumns;
    const bool exact = dictionary.fState.CaseSensitive;
    const std::string dependentName = StripNamespacePrefix(dependent.Name);
    // A copy: parsing a referenced table may replace the dependent's cached list when both are one.
    const std::vector<MarkedColumn> own = markedColumns(CachedCompositionNames(dictionary, dependent));
    const auto columnOf = [&](const std::string &name) {
        const std::string member = ForeignKeyColumnMember(name);
        for (std::size_t k = 0; k < own.size(); ++k)
            if (SameShortString(ForeignKeyColumnMember(own[k].Name), member, exact))
                return k;
        return own.size();
    };

    const auto ownKeyColumns = std::count_if(own.begin(), own.end(), [](const MarkedColumn &c) { return c.Key; });
    std::vector<ForeignKeyColumns> results(requests.size());
    // Per request: the dependent's columns it takes (own.size() where a named column is none of them).
    std::vector<std::vector<std::size_t>> takes(requests.size());
    std::vector<bool> pending(requests.size(), false);
    for (std::size_t r = 0; r < requests.size(); ++r) {
        const ForeignKeyRequest &request = requests[r];
        ForeignKeyColumns &result = results[r];
        result.Parent = request.Parent;
        if (!request.Child.empty()) {
            result.Child = request.Child;
            for (const std::string &child : request.Child)
                takes[r].push_back(columnOf(child));
            continue;
        }
        if (!request.Referenced) {
            result.Reason = "the referenced table has no entry";
            continue;
        }
        if (result.Parent.empty())
            for (const MarkedColumn &column : markedColumns(CachedCompositionNames(dictionary, *request.Referenced)))
                if (column.Key)
                    result.Parent.push_back(column.Name);
        if (result.Parent.empty()) {
            result.Reason = StripNamespacePrefix(request.Referenced->Name) + " has no primary key";
            continue;
        }
        pending[r] = true;
    }
    // Whether another relationship between the same two tables already takes the column.
    const auto takenByPair = [&](std::size_t r, std::size_t column) {
        for (std::size_t o = 0; o < requests.size(); ++o)
            if (o != r && requests[o].Referenced == requests[r].Referenced
                && std::find(takes[o].begin(), takes[o].end(), column) != takes[o].end())
                return true;
        return false;
    };
    const auto takenByAny = [&](std::size_t r, std::size_t column) {
        for (std::size_t o = 0; o < requests.size(); ++o)
            if (o != r && std::find(takes[o].begin(), takes[o].end(), column) != takes[o].end())
                return true;
        return false;
    };
    enum class Rule { Relationship, KeyName, AfterTable, Unmarked, OwnKey, LeftOver };
    // The column rule gives for one key column of request r, or own.size().
    const auto find = [&](std::size_t r, const std::string &parentColumn, Rule rule) {
        const ForeignKeyRequest &request = requests[r];
        const bool self = request.Referenced == &dependent;
        const std::string key = ForeignKeyColumnMember(parentColumn);
        std::vector<std::string> names;
        if (rule == Rule::Relationship) {
            for (const std::string &form : relationshipForms(StripNamespacePrefix(request.Relationship))) {
                names.push_back(form + "_" + key);
                names.push_back(form + key);
                names.push_back(form);
            }
        } else if (rule == Rule::KeyName) {
            names.push_back(key);
        } else if (rule == Rule::AfterTable) {
            names = ForeignKeyNamesAfterTable(StripNamespacePrefix(request.Referenced->Name), key);
        } else if (rule == Rule::Unmarked) {
            names = ForeignKeyNamesAfterTable(StripNamespacePrefix(request.Referenced->Name), key);
            names.insert(names.begin(), key);
        } else if (rule == Rule::OwnKey && (ownKeyColumns > 1 || namesTable(key, request.Referenced->Name))) {
            names.push_back(key);
        }
        std::size_t only = own.size(), count = 0;
        for (std::size_t k = 0; k < own.size(); ++k) {
            const MarkedColumn &column = own[k];
            if (takenByPair(r, k) || std::find(takes[r].begin(), takes[r].end(), k) != takes[r].end())
                continue;
            if (self && SameShortString(ForeignKeyColumnMember(column.Name), key, exact))
                continue;
            if (rule == Rule::LeftOver) {
                if (column.Foreign && !column.Key && !takenByAny(r, k)) {
                    only = k;
                    ++count;
                }
                continue;
            }
            if (rule == Rule::OwnKey     ? (column.Foreign || !column.Key)
                : rule == Rule::Unmarked ? (column.Foreign || column.Key)
                                         : !column.Foreign)
                continue;
            const std::string member = ForeignKeyColumnMember(column.Name);
            for (const std::string &name : names)
                if (SameShortString(member, name, exact))
                    return k;
        }
        return count == 1 ? only : own.size();
    };
    // Rule by rule over all the relationships, so that a relationship's own name outranks another
    // one's claim on the column named after the table.
    for (const Rule rule :
         {Rule::Relationship, Rule::KeyName, Rule::AfterTable, Rule::Unmarked, Rule::OwnKey, Rule::LeftOver}) {
        for (std::size_t r = 0; r < requests.size(); ++r) {
            if (!pending[r] || (rule == Rule::LeftOver && results[r].Parent.size() != 1))
                continue;
            // A key of several columns is taken by one rule as a whole, each column once.
            takes[r].clear();
            for (const std::string &parentColumn : results[r].Parent) {
                const std::size_t k = find(r, parentColumn, rule);
                if (k == own.size())
                    break;
                takes[r].push_back(k);
            }
            if (takes[r].size() != results[r].Parent.size()) {
                takes[r].clear();
                continue;
            }
            pending[r] = false;
            for (const std::size_t k : takes[r])
                results[r].Child.push_back(own[k].Name);
        }
    }
    for (std::size_t r = 0; r < requests.size(); ++r) {
        if (!pending[r])
            continue;
        const std::string referencedName = StripNamespacePrefix(requests[r].Referenced->Name);
        const std::string key = ForeignKeyColumnMember(results[r].Parent.front());
        // The names proposed are never one of the table's own columns (its own key ID).
        std::vector<std::string> proposed;
        for (const std::string &name : {key, ForeignKeyNamesAfterTable(referencedName, key).front()})
            if (std::none_of(own.begin(), own.end(),
                             [&](const MarkedColumn &c) {
                                 return SameShortString(ForeignKeyColumnMember(c.Name), name, exact);
                             })
                && std::find(proposed.begin(), proposed.end(), name) == proposed.end())
                proposed.push_back(name);
        std::string named;
        for (std::size_t n = 0; n < proposed.size(); ++n)
            named += (n == 0 ? "" : " or ") + proposed[n];
        results[r].Reason = dependentName + " has no column for " + referencedName + "'s key column " + key
                            + " that no other relationship between the two tables takes"
                            + (named.empty() ? std::string() : " (one marked \"@\" named " + named + ")");
    }
    return results;
}

ForeignKeyColumns MatchForeignKeyColumns(TDataDoc &dictionary, TDDEntry &referenced, TDDEntry &dependent,
                                         const std::vector<std::string> &parent)
{
    ForeignKeyRequest request;
    request.Referenced = &referenced;
    request.Parent = parent;
    return MatchTableForeignKeys(dictionary, dependent, {request}).front();
}

std::vector<std::string> KeyMappingNames(const std::string &text)
{
    std::vector<std::string> names;
    const std::size_t open = text.find('(');
    if (open == std::string::npos)
        return names;
    std::size_t close = text.find(')', open + 1);
    if (close == std::string::npos)
        close = text.size();
    const std::string inside = text.substr(open + 1, close - open - 1);
    std::size_t start = 0;
    while (start <= inside.size()) {
        const std::size_t comma = inside.find(',', start);
        const std::string name = foreignkeycolumns::trimmed(
            inside.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!name.empty())
            names.push_back(name);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return names;
}
