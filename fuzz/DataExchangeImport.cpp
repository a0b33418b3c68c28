// Import Data File reads a delimited text that anyone may have written into the arrays and lists
// of a data file: any text, any choice of layout and targets, stores values without crashing and
// never grows or shrinks an item.
//
// Input: a byte of choices (layout, delimiter, default), ten target bytes, the default text and a
// NUL, then the file's text.
#include "FuzzSupport.h"

#include "scripting/datafiles/DataExchange.h"

#include <array>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    if (size < 1 + kImportTargets)
        return 0;
    const std::uint8_t choices = data[0];
    std::array<int, kImportTargets> targets{};
    for (int k = 0; k < kImportTargets; ++k)
        targets[std::size_t(k)] = int(data[1 + k] % 8) - 1; // -1 "Unused Data", or one of six items (and one past them)
    const std::vector<std::string> parts = fuzz::fields(data + 1 + kImportTargets, size - 1 - kImportTargets, 2);

    std::vector<std::string> values{"",
                                    "1",
                                    JoinDataValues({"a", "b", "c"}),
                                    JoinDataValues({"", "", "", ""}),
                                    JoinDataValues({"x", "y"}),
                                    JoinDataValues(std::vector<std::string>(12, "z"))};
    std::vector<std::size_t> counts;
    for (const std::string &v : values)
        counts.push_back(SplitDataValues(v).size());

    const char delimiter = (choices & 1) ? ',' : '\t';
    const bool byRow = (choices & 2) != 0;
    const bool useDefault = (choices & 4) != 0;
    const std::vector<std::string> lines = SplitImportLines(parts[1]);
    fuzz::require(!lines.empty(), "a text of no lines");
    ImportDataText(values, lines, delimiter, byRow, targets, useDefault, parts[0]);
    fuzz::require(values.size() == counts.size(), "an import changed the number of items");
    // (A value text of one empty value is the empty text, which splits into none: for an item of
    // one value the two are the same.)
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t now = SplitDataValues(values[i]).size();
        fuzz::require(now == counts[i] || (counts[i] == 1 && values[i].empty()), "an import grew or shrank an item");
    }

    // The values as stored are exported again as Export Data File would.
    const std::string exported = ExportDataText(values, delimiter, byRow);
    (void)ExportDimensionsText(values, byRow);
    (void)SplitImportLines(exported);
    return 0;
}
