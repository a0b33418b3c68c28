#pragma once

#include <array>
#include <string>
#include <vector>

// Delimited text export and import of a data file's arrays and lists. Every value text holds its
// values joined by "$|~"; lines are separated by a carriage return and fields by the delimiter.
// A field that holds the delimiter, a double quote or a line break is quoted as spreadsheets do
// ("Nord, Ost", "He said ""hi"""); every other field is written and read as it stands.

// The values of a value text; none for an empty text.
std::vector<std::string> SplitDataValues(const std::string &values);
std::string JoinDataValues(const std::vector<std::string> &values);

// The exported file of the ticked items' value texts (fields quoted where they must be): one line per item (byRow) or
// one line per value position (by column, a missing value an empty field); no line end after the last line.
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

// The records of a delimited text as a spreadsheet writes it: a field that begins with a double
// quote runs to the closing quote (which may lie past delimiters and line ends), a doubled quote
// inside it standing for one; any other field is the text up to the next delimiter, quotes
// included. Carriage return, line feed or both end a record; a line end at the very end of the
// text ends the last record and begins none. An empty text has no records.
std::vector<std::vector<std::string>> ParseDelimitedText(const std::string &text, char delimiter);
// One field as ParseDelimitedText reads it back: quoted when it holds the delimiter, a double
// quote, a carriage return or a line feed.
std::string QuoteDelimitedField(const std::string &field, char delimiter);

// What an import did besides storing: the values the separator was taken out of, the items that
// grew and the values it could not place, each a line for the user.
struct DataImportOutcome {
    int cleaned = 0;
    std::vector<std::string> grown;
    std::vector<std::string> unplaced;
};

// The items (names) that are shorter than the values the table gives them: the question to ask
// before an import that would otherwise leave values out.
std::vector<std::string> ItemsTooShortForImport(const std::vector<std::string> &names,
                                                const std::vector<std::string> &types,
                                                const std::vector<std::string> &values,
                                                const std::vector<std::vector<std::string>> &table, bool byRow,
                                                const std::array<int, kImportTargets> &targets);

// Stores the table into the targets as ImportDataText does. With `grow`, a list or one-dimensional
// array shorter than the values it is given grows to hold them (its type text takes the new length
// or dimension); an array of several dimensions keeps its shape. Whatever is not stored (values
// beyond a target that did not grow, rows or columns beyond the tenth) is listed in the outcome.
DataImportOutcome ImportDataTable(const std::vector<std::string> &names, std::vector<std::string> &types,
                                  std::vector<std::string> &values, const std::vector<std::vector<std::string>> &table,
                                  bool byRow, const std::array<int, kImportTargets> &targets, bool useDefault,
                                  const std::string &defaultText, bool grow);
