#include "scripting/datafiles/DataExchange.h"

#include "app/options/DataFile.h"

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
                text += item[v];
            }
            text += '\r';
        }
    } else {
        for (std::size_t line = 0; line < longest; ++line) {
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (i > 0)
                    text += delimiter;
                if (line < items[i].size())
                    text += items[i][line];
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

int ImportDataText(std::vector<std::string> &values, const std::vector<std::string> &lines, char delimiter, bool byRow,
                   const std::array<int, kImportTargets> &targets, bool useDefault, const std::string &defaultText)
{
    int cleaned = 0;
    // Taken out until none is left: removing one may join the pieces of another.
    auto withoutSeparator = [&cleaned](std::string text) {
        const std::string separator = kDataValueSeparator;
        bool changed = false;
        for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator)) {
            text.erase(at, separator.size());
            changed = true;
        }
        cleaned += changed ? 1 : 0;
        return text;
    };
    std::vector<std::vector<std::string>> table;
    table.reserve(lines.size());
    for (const std::string &line : lines)
        table.push_back(splitFields(line, delimiter));
    const std::size_t lineCount = table.size();
    const std::size_t fieldCount = table.empty() ? 0 : table.front().size();
    // A line or column may name an item only by an index the list really holds.
    auto target = [&](std::size_t k) -> std::vector<std::string>::iterator {
        if (k >= targets.size() || targets[k] < 0 || static_cast<std::size_t>(targets[k]) >= values.size())
            return values.end();
        return values.begin() + targets[k];
    };
    auto field = [&](std::size_t line, std::size_t f) {
        return line < table.size() && f < table[line].size() ? table[line][f] : std::string();
    };
    // How many imported values an item takes: never more than it holds.
    auto store = [&](std::string &valueText, std::size_t imported, auto valueAt) {
        std::vector<std::string> item = SplitDataValues(valueText);
        for (std::size_t v = 0; v < item.size(); ++v) {
            if (v < imported)
                item[v] = withoutSeparator(valueAt(v));
            else if (useDefault)
                item[v] = withoutSeparator(defaultText);
        }
        valueText = JoinDataValues(item);
    };
    if (byRow) {
        for (std::size_t r = 0; r < std::min<std::size_t>(lineCount, kImportTargets); ++r) {
            const auto item = target(r);
            if (item != values.end())
                store(*item, fieldCount, [&](std::size_t v) { return field(r, v); });
        }
    } else {
        for (std::size_t c = 0; c < std::min<std::size_t>(fieldCount, kImportTargets); ++c) {
            const auto item = target(c);
            if (item != values.end())
                store(*item, lineCount, [&](std::size_t v) { return field(v, c); });
        }
    }
    return cleaned;
}
