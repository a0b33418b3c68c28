#include "dictionary/composition/ForeignKeyColumns.h"

#include "dictionary/composition/CompositionParser.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/model/TDDEntry.h"
#include "runtime/text/ShortStrings.h"

#include <algorithm>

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

// The names a column holding the table's key column may have besides the key column's own.
std::vector<std::string> namesAfterTable(const std::string &table, const std::string &key)
{
    std::vector<std::string> names{table + "_" + key, table + key};
    if (table.size() > 1 && (table.back() == 'S' || table.back() == 's')) {
        const std::string singular = table.substr(0, table.size() - 1);
        names.push_back(singular + "_" + key);
        names.push_back(singular + key);
    }
    return names;
}

} // namespace foreignkeycolumns

std::string ForeignKeyColumnMember(const std::string &name)
{
    const std::size_t q = FirstQualifier(name);
    return StripNamespacePrefix(q == std::string::npos ? name : name.substr(q + 1));
}

ForeignKeyColumns MatchForeignKeyColumns(TDataDoc &dictionary, TDDEntry &referenced, TDDEntry &dependent,
                                         const std::vector<std::string> &parent)
{
    using namespace foreignkeycolumns;
    ForeignKeyColumns result;
    const bool exact = dictionary.fState.CaseSensitive;
    const bool self = &referenced == &dependent;
    const std::string referencedName = StripNamespacePrefix(referenced.Name);
    const std::string dependentName = StripNamespacePrefix(dependent.Name);
    // Copies: the second parse may replace the first entry's cached list when both are one.
    const std::vector<MarkedColumn> keyColumns = markedColumns(CachedCompositionNames(dictionary, referenced));
    const std::vector<MarkedColumn> own = markedColumns(CachedCompositionNames(dictionary, dependent));
    result.Parent = parent;
    if (parent.empty())
        for (const MarkedColumn &column : keyColumns)
            if (column.Key)
                result.Parent.push_back(column.Name);
    if (result.Parent.empty()) {
        result.Reason = referencedName + " has no primary key";
        return result;
    }
    std::vector<bool> taken(own.size(), false);
    const auto find = [&](const std::string &parentColumn, const std::vector<std::string> &names, bool foreign) {
        for (std::size_t k = 0; k < own.size(); ++k) {
            const MarkedColumn &column = own[k];
            if (taken[k] || (self && SameShortString(column.Name, parentColumn, exact)))
                continue;
            if (foreign ? !column.Foreign : (column.Foreign || column.Key))
                continue;
            const std::string member = ForeignKeyColumnMember(column.Name);
            for (const std::string &name : names)
                if (SameShortString(member, name, exact))
                    return k;
        }
        return own.size();
    };
    for (const std::string &parentColumn : result.Parent) {
        const std::string key = ForeignKeyColumnMember(parentColumn);
        const std::vector<std::string> afterTable = namesAfterTable(referencedName, key);
        std::size_t match = find(parentColumn, {key}, true);
        if (match == own.size())
            match = find(parentColumn, afterTable, true);
        if (match == own.size()) {
            std::vector<std::string> either = afterTable;
            either.insert(either.begin(), key);
            match = find(parentColumn, either, false);
        }
        if (match == own.size() && self && result.Parent.size() == 1) {
            std::size_t only = own.size();
            std::size_t count = 0;
            for (std::size_t k = 0; k < own.size(); ++k)
                if (own[k].Foreign && !own[k].Key) {
                    only = k;
                    ++count;
                }
            if (count == 1)
                match = only;
        }
        if (match == own.size()) {
            result.Child.clear();
            result.Reason = dependentName + " has no column for " + referencedName + "'s key column " + key
                            + " (one marked \"@\" named " + key + " or " + afterTable.front() + ")";
            return result;
        }
        taken[match] = true;
        result.Child.push_back(own[match].Name);
    }
    return result;
}
