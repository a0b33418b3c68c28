#pragma once

#include "dictionary/templates/TemplateFields.h"
#include "requirements/matrix/MatrixModel.h"

#include <cstdint>
#include <string>
#include <vector>

// The requirement matrix as table text for spreadsheets, and back: comma-delimited, tab-delimited
// and DIF files in Windows-1252. Written rows end with a carriage return alone; read rows end at a
// carriage return with or without a line feed.
namespace rqtmatrix {

enum TableFormat : std::int16_t { kCommaDelimited = 1, kTabDelimited = 2, kDif = 3 };

// The import's choices, as the settings file keeps them.
enum ImportAction : std::int16_t {
    kAddNew = 1,
    kReplaceFieldsAndSections = 2,
    kDeleteOthers = 3,
    kUpdateFields = 4,
    kUpdateFieldsAndSections = 5,
    kIgnore = 6,
};

// The import keeps this many columns of a row; the rest are dropped.
constexpr int kMaxImportColumns = 100;

// The default file name and the save or open filter of a format.
const char *TableFileName(std::int16_t format);
const char *TableSaveFilter(std::int16_t format);
const char *TableOpenFilter(std::int16_t format);

struct ExportText {
    std::string Text;
    // A value of more than one line was cut to its first (comma- and tab-delimited only).
    bool Truncated = false;
};

// The table text of the matrix: the header row, then the rows shown (byQuery) or every used entry
// by ID, with the shown columns (byView) or every template field.
ExportText BuildExportText(const MatrixModel &model, bool byQuery, bool byView, std::int16_t format);

// The rows of a file's text, each a list of cells. Carriage returns without a line feed are taken
// as line ends too.
std::vector<std::vector<std::string>> ReadDelimitedRows(const std::string &text, char delimiter);
std::vector<std::vector<std::string>> ReadDifRows(const std::string &text);

struct ImportColumn {
    std::string Header;
    FieldValueTypes Type = IsString;
};

struct ImportTable {
    std::vector<ImportColumn> Columns;
    // The column headed exactly "Name" (the last when several); -1 when none.
    int NameColumn = -1;
    // The data rows (the header row excluded), each cut to the columns.
    std::vector<std::vector<std::string>> Rows;
};

// The table of a file's bytes in the format: the first row names the columns, whose types come
// from the template fields of the same name (ignoring case; the last such field).
ImportTable ReadImportTable(const std::string &bytes, std::int16_t format, const TemplateFieldsType &fields);

// A cell of a row (empty beyond its end).
const std::string &RowCell(const std::vector<std::string> &row, std::size_t column);

// The Definition made from a row alone (new entries and "Replace Fields & Sections"), with
// carriage returns: "#Details" and the field lines, then each memo column as its own section.
std::string DefinitionOfRow(const ImportTable &table, const std::vector<std::string> &row);

// The Definition `current` with the row's values put into its fields ("Update Fields" or "Update
// Fields & Sections"), rebuilt with CR LF line ends. `caseSensitive` is the document's name rule
// for reading section names.
std::string UpdatedDefinition(const TDictDoc &document, const std::string &current, const ImportTable &table,
                              const std::vector<std::string> &row, std::int16_t action);

// The printed matrix: lines of runs, each label in bold followed by ": ", each value in the normal
// style followed by two blanks. A value keeps its line breaks (carriage returns).
struct PrintRun {
    std::string Text;
    bool Bold = false;
};
using PrintLine = std::vector<PrintRun>;
struct PrintHeading {
    std::string Requirements; // the document's file name without folder
    std::string View;         // the active view's name or "All Data"
    std::string Query;        // the active query's name or "All Requirements"
    std::string User;
    std::string Organization;
    std::string Date; // today's date and the time
};
std::vector<PrintLine> MatrixPrintLines(const MatrixModel &model, const PrintHeading &heading);

} // namespace rqtmatrix
