#include "scripting/datafiles/DataExchange.h"

#include "app/options/DataFile.h"
#include "runtime/text/DelimitedFields.h"

#include <algorithm>
#include <cstddef>

namespace {

std::vector<std::string> splitFields(const std::string &line, char delimiter)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(delimiter, start);
        fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return fields;
        start = end + 1;
    }
}

} // namespace

std::vector<std::string> SplitDataValues(const std::string &values)
{
    std::vector<std::string> result;
    if (values.empty())
        return result;
    const std::string separator = kDataValueSeparator;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = values.find(separator, start);
        result.push_back(values.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return result;
        start = end + separator.size();
    }
}

std::string JoinDataValues(const std::vector<std::string> &values)
{
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += kDataValueSeparator;
        text += values[i];
    }
    return text;
}

std::string ExportDataText(const std::vector<std::string> &tickedValues, char delimiter, bool byRow)
{
    std::vector<std::vector<std::string>> items;
    std::size_t longest = 0;
    for (const std::string &values : tickedValues) {
        items.push_back(SplitDataValues(values));
        longest = std::max(longest, items.back().size());
    }
    std::string text;
    if (byRow) {
        for (const auto &item : items) {
            for (std::size_t v = 0; v < item.size(); ++v) {
                if (v > 0)
                    text += delimiter;
                text += QuoteDelimitedField(item[v], delimiter);
            }
            text += '\r';
        }
    } else {
        for (std::size_t line = 0; line < longest; ++line) {
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (i > 0)
                    text += delimiter;
                if (line < items[i].size())
                    text += QuoteDelimitedField(items[i][line], delimiter);
            }
            text += '\r';
        }
    }
    if (!text.empty())
        text.pop_back();
    return text;
}

std::string ExportDimensionsText(const std::vector<std::string> &tickedValues, bool byRow)
{
    std::size_t longest = 0;
    for (const std::string &values : tickedValues)
        longest = std::max(longest, SplitDataValues(values).size());
    const std::size_t items = tickedValues.size();
    const std::size_t columns = byRow ? longest : items, rows = byRow ? items : longest;
    return "Output: " + std::to_string(columns) + " column(s) by " + std::to_string(rows) + " row(s).";
}

std::vector<std::string> SplitImportLines(const std::string &text)
{
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

namespace {

using ImportTable = std::vector<std::vector<std::string>>;

// The dimension field of an array's type as the editor reads it: blanks, tabs and line breaks
// ignored, one trailing comma dropped.
std::string cleanDimension(const std::string &type)
{
    std::string dimension;
    for (char c : GetDelimitedField(type, "#", 3))
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            dimension += c;
    if (!dimension.empty() && dimension.back() == ',')
        dimension.pop_back();
    return dimension;
}

// A list, or an array of one dimension, can take more values by a longer length or dimension.
bool canGrow(const std::string &type)
{
    const std::string kind = GetDelimitedField(type, "#", 1);
    return kind == "list" || (kind == "array" && cleanDimension(type).find(',') == std::string::npos);
}

std::string grownType(const std::string &type, std::size_t count)
{
    return GetDelimitedField(type, "#", 1) + "#" + GetDelimitedField(type, "#", 2) + "#" + std::to_string(count);
}

std::size_t widest(const ImportTable &table)
{
    std::size_t most = 0;
    for (const auto &record : table)
        most = std::max(most, record.size());
    return most;
}

// How many values the table gives target k: a row all its fields (never fewer than the first
// line has), a column one per record.
std::size_t suppliedCount(const ImportTable &table, bool byRow, std::size_t k)
{
    if (!byRow)
        return table.size();
    const std::size_t first = table.empty() ? 0 : table.front().size();
    return k < table.size() ? std::max(first, table[k].size()) : 0;
}

// How many rows or columns the table has that could name a target.
std::size_t sourceCount(const ImportTable &table, bool byRow)
{
    return byRow ? table.size() : widest(table);
}

// The Part of the old unquoted reader: the first line's fields decide the columns.
std::size_t firstLineColumns(const ImportTable &table)
{
    return table.empty() ? 0 : table.front().size();
}

DataImportOutcome importTable(const std::vector<std::string> *names, std::vector<std::string> *types,
                              std::vector<std::string> &values, const ImportTable &table, bool byRow,
                              const std::array<int, kImportTargets> &targets, bool useDefault,
                              const std::string &defaultText, bool grow, std::size_t sources)
{
    DataImportOutcome outcome;
    // Taken out until none is left: removing one may join the pieces of another.
    auto withoutSeparator = [&outcome](std::string text) {
        const std::string separator = kDataValueSeparator;
        bool changed = false;
        for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator)) {
            text.erase(at, separator.size());
            changed = true;
        }
        outcome.cleaned += changed ? 1 : 0;
        return text;
    };
    // A line or column may name an item only by an index the list really holds.
    auto target = [&](std::size_t k) -> std::ptrdiff_t {
        if (k >= targets.size() || targets[k] < 0 || static_cast<std::size_t>(targets[k]) >= values.size())
            return -1;
        return targets[k];
    };
    auto field = [&](std::size_t line, std::size_t f) {
        return line < table.size() && f < table[line].size() ? table[line][f] : std::string();
    };
    auto nameOf = [&](std::size_t i) { return names && i < names->size() ? (*names)[i] : std::string(); };
    const std::string source = byRow ? "Row " : "Column ";
    for (std::size_t k = 0; k < std::min<std::size_t>(sources, kImportTargets); ++k) {
        const std::ptrdiff_t at = target(k);
        if (at < 0)
            continue;
        const auto i = static_cast<std::size_t>(at);
        const std::size_t supplied = suppliedCount(table, byRow, k);
        std::vector<std::string> item = SplitDataValues(values[i]);
        if (supplied > item.size()) {
            if (grow && types && i < types->size() && canGrow((*types)[i])) {
                item.resize(supplied);
                (*types)[i] = grownType((*types)[i], supplied);
                outcome.grown.push_back(nameOf(i) + " now holds " + std::to_string(supplied) + " values");
            } else {
                outcome.unplaced.push_back(source + std::to_string(k + 1) + ": "
                                           + std::to_string(supplied - item.size()) + " value(s) beyond the "
                                           + std::to_string(item.size()) + " that " + nameOf(i) + " holds");
            }
        }
        for (std::size_t v = 0; v < item.size(); ++v) {
            if (v < supplied)
                item[v] = withoutSeparator(byRow ? field(k, v) : field(v, k));
            else if (useDefault)
                item[v] = withoutSeparator(defaultText);
        }
        values[i] = JoinDataValues(item);
    }
    if (sources > kImportTargets)
        outcome.unplaced.push_back(std::to_string(sources - kImportTargets) + (byRow ? " row(s)" : " column(s)")
                                   + " beyond the tenth");
    return outcome;
}

} // namespace

int ImportDataText(std::vector<std::string> &values, const std::vector<std::string> &lines, char delimiter, bool byRow,
                   const std::array<int, kImportTargets> &targets, bool useDefault, const std::string &defaultText)
{
    ImportTable table;
    table.reserve(lines.size());
    for (const std::string &line : lines)
        table.push_back(splitFields(line, delimiter));
    const std::size_t sources = byRow ? table.size() : firstLineColumns(table);
    return importTable(nullptr, nullptr, values, table, byRow, targets, useDefault, defaultText, false, sources)
        .cleaned;
}

std::vector<std::vector<std::string>> ParseDelimitedText(const std::string &text, char delimiter)
{
    ImportTable records;
    if (text.empty())
        return records;
    std::vector<std::string> record;
    std::string field;
    bool fieldStart = true;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const char c = text[i];
        if (fieldStart && c == '"') {
            // A quoted field; what follows its closing quote up to the delimiter is kept as it stands.
            for (++i; i < n; ++i) {
                if (text[i] != '"') {
                    field += text[i];
                } else if (i + 1 < n && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
            fieldStart = false;
            continue;
        }
        fieldStart = false;
        if (c == delimiter) {
            record.push_back(std::move(field));
            field.clear();
            fieldStart = true;
            ++i;
        } else if (c == '\r' || c == '\n') {
            record.push_back(std::move(field));
            field.clear();
            records.push_back(std::move(record));
            record.clear();
            fieldStart = true;
            i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
            if (i >= n)
                return records;
        } else {
            field += c;
            ++i;
        }
    }
    record.push_back(std::move(field));
    records.push_back(std::move(record));
    return records;
}

std::string QuoteDelimitedField(const std::string &field, char delimiter)
{
    if (field.find_first_of(std::string{delimiter, '"', '\r', '\n'}) == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::vector<std::string> ItemsTooShortForImport(const std::vector<std::string> &names,
                                                const std::vector<std::string> &types,
                                                const std::vector<std::string> &values,
                                                const std::vector<std::vector<std::string>> &table, bool byRow,
                                                const std::array<int, kImportTargets> &targets)
{
    std::vector<std::string> found;
    const std::size_t sources = sourceCount(table, byRow);
    for (std::size_t k = 0; k < std::min<std::size_t>(sources, kImportTargets); ++k) {
        if (targets[k] < 0)
            continue;
        const auto i = static_cast<std::size_t>(targets[k]);
        if (i >= values.size() || i >= types.size() || i >= names.size() || !canGrow(types[i]))
            continue;
        const std::size_t held = SplitDataValues(values[i]).size(), supplied = suppliedCount(table, byRow, k);
        if (supplied > held)
            found.push_back(names[i] + ": " + std::to_string(held) + " to " + std::to_string(supplied) + " values");
    }
    return found;
}

DataImportOutcome ImportDataTable(const std::vector<std::string> &names, std::vector<std::string> &types,
                                  std::vector<std::string> &values, const std::vector<std::vector<std::string>> &table,
                                  bool byRow, const std::array<int, kImportTargets> &targets, bool useDefault,
                                  const std::string &defaultText, bool grow)
{
    return importTable(&names, &types, values, table, byRow, targets, useDefault, defaultText, grow,
                       sourceCount(table, byRow));
}
