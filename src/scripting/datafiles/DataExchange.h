#pragma once

#include <array>
#include <string>
#include <vector>

// Delimited text export and import of a data file's arrays and lists. Every value text holds its
// values joined by "$|~"; lines are separated by a carriage return and fields by the delimiter,
// without quoting.

// The values of a value text; none for an empty text.
std::vector<std::string> SplitDataValues(const std::string &values);
std::string JoinDataValues(const std::vector<std::string> &values);

// The exported file of the ticked items' value texts: one line per item (byRow) or one line per
// value position (by column, a missing value an empty field); no line end after the last line.
std::string ExportDataText(const std::vector<std::string> &tickedValues, char delimiter, bool byRow);
// "Output: <columns> column(s) by <rows> row(s)." for the same choice.
std::string ExportDimensionsText(const std::vector<std::string> &tickedValues, bool byRow);

// The lines of an imported text: carriage return, line feed or both end a line, and a final line
// end counts one more, empty line. An empty text is one empty line.
std::vector<std::string> SplitImportLines(const std::string &text);

inline constexpr int kImportTargets = 10;
// Stores the imported lines into the targets' value texts. targets[k] is the index in `values` of
// the item that takes column k+1 (by column) or line k+1 (by row), or -1 for "Unused Data".
// Only existing values are replaced: an import never grows or shrinks an item, and a text with
// more lines or fields than an item holds leaves the rest unstored. With `useDefault`, an item's
// values beyond the imported ones become `defaultText`. A value can never hold the separator of
// values ("$|~"): it is taken out of every imported value (and of the default text), so that an
// item never gains values; the answer is how many values it was taken out of.
int ImportDataText(std::vector<std::string> &values, const std::vector<std::string> &lines, char delimiter, bool byRow,
                   const std::array<int, kImportTargets> &targets, bool useDefault, const std::string &defaultText);
