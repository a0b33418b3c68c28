/*
 * Turns the requirement matrix into comma-delimited, tab-delimited or DIF text, and such text back
 * into Definitions. BuildExportText picks rows and columns from the model and writes them in the
 * chosen format. On the way back ReadImportTable gets cells from ReadDelimitedRows or ReadDifRows,
 * takes the first row as headers and types the columns from the template; DefinitionOfRow then
 * builds a Definition from a row alone, while UpdatedDefinition merges a row into an existing one.
 * The quoting in delimitedCell and ReadDelimitedRows must change together. MatrixPrintLines
 * separately lays out the visible matrix as labelled lines.
 */
#include "requirements/matrix/MatrixExchange.h"

#include "dictionary/document/TDictDoc.h"
#include "requirements/templates/RqtTemplates.h"

#include <algorithm>

namespace rqtmatrix {

namespace {

// fieldOf and RowCell return references, so their empty answer needs an object that outlives the
// call.
const std::string kNoCell;

// Changes a to z alone. Accented Windows-1252 letters keep their case, so two headers that differ
// in the case of such a letter do not match.
std::string upper(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool sameIgnoringCase(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && upper(a) == upper(b);
}

void removeCarriageReturns(std::string &text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
}

std::string doubledQuotes(const std::string &text)
{
    std::string out;
    out.reserve(text.size() + 2);
    for (const char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out;
}

// A cell that begins with a quote, ends with one, and doubles every quote between: it reads back
// as a quoted cell. Its value is given in `value`.
bool wellFormedQuoted(std::string_view cell, std::string *value = nullptr)
{
    if (cell.size() < 2 || cell.front() != '"' || cell.back() != '"')
        return false;
    std::string inner;
    // The loop stops before the closing quote, and a quote inside must have its partner inside
    // too. Thus "a""b" reads as a"b, but "a"" fails, because the partner of its second quote would
    // be the closing one.
    for (std::size_t i = 1; i + 1 < cell.size(); ++i) {
        if (cell[i] == '"') {
            if (i + 2 >= cell.size() || cell[i + 1] != '"')
                return false;
            ++i;
        }
        inner += cell[i];
    }
    if (value)
        *value = std::move(inner);
    return true;
}

// One cell of a comma- or tab-delimited row.
std::string delimitedCell(std::string value, bool &truncated)
{
    // A row ends at a CR, so the cell keeps just the text before its first one: "a\rb" becomes "a"
    // and sets truncated, while "a\r\n" becomes "a" without setting it.
    if (const std::size_t cr = value.find('\r'); cr != std::string::npos) {
        // Only a value with more after its first line loses something: a section's closing line
        // end alone is no reason to warn.
        if (value.find_first_not_of("\r\n", cr) != std::string::npos)
            truncated = true;
        value.resize(cr);
    }
    // A value holding either delimiter is quoted. So is one that would otherwise read back as a
    // quoted cell and lose its quotes ("a" in quotes, say).
    if (value.find_first_of(",\t") != std::string::npos || wellFormedQuoted(value))
        value = '"' + doubledQuotes(value) + '"';
    removeCarriageReturns(value);
    return value;
}

// Positions count from 1; zero, a negative number or one past the entry's slots gives an empty
// cell.
const std::string &fieldOf(const MatrixEntryRec &entry, std::int32_t position)
{
    return position > 0 && std::size_t(position) < entry.Fields.size() ? entry.Fields[std::size_t(position)] : kNoCell;
}

// Lines of a text, each without its line end (CR LF, CR or LF).
std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // CR LF is stepped over as one end, or such a pair would give an extra empty line. A text
        // that closes with a line end gives no empty last line.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

} // namespace

// A format number other than kTabDelimited or kDif counts as comma-delimited, here, in the two
// filters below and in BuildExportText.
const char *TableFileName(std::int16_t format)
{
    return format == kTabDelimited ? "Matrix.txt" : format == kDif ? "Matrix.dif" : "Matrix.csv";
}

const char *TableSaveFilter(std::int16_t format)
{
    return format == kTabDelimited ? "Report (*.txt)|*.txt"
           : format == kDif        ? "Report (*.dif)|*.dif"
                                   : "Report (*.csv)|*.csv";
}

const char *TableOpenFilter(std::int16_t format)
{
    return format == kTabDelimited ? "Tab Delimited Text (*.txt)|*.txt"
           : format == kDif        ? "DIF (*.dif)|*.dif"
                                   : "Comma Delimited (*.csv)|*.csv";
}

ExportText BuildExportText(const MatrixModel &model, bool byQuery, bool byView, std::int16_t format)
{
    std::vector<std::int32_t> rows;
    if (byQuery) {
        // The visible IDs keep the order in which the model lists them. The other branch goes by
        // ID and starts at 1, passing over slot 0.
        rows = model.VisibleEntryIDs;
    } else {
        for (std::size_t id = 1; id < model.Entries.size(); ++id)
            if (model.Entries[id].Used)
                rows.push_back(static_cast<std::int32_t>(id));
    }
    std::vector<std::pair<std::int32_t, std::string>> columns; // field position and header
    if (byView) {
        for (const MatrixColumn &column : model.Columns)
            columns.emplace_back(column.Position, column.Header);
    } else {
        // Field positions count from 1 but FieldNames from 0, hence p - 1. The position stays with
        // its header because the values are looked up by it later.
        for (std::int32_t p = 1; p <= model.Fields.FieldCount && p <= kMaxTemplateFields; ++p)
            columns.emplace_back(p, model.Fields.FieldNames[std::size_t(p - 1)]);
    }

    ExportText out;
    std::string &text = out.Text;
    if (format == kDif) {
        text += "TABLE\r0,1\r\"\"\r";
        text += "VECTORS\r0," + std::to_string(columns.size()) + "\r\"\"\r";
        // VECTORS gives the number of columns and TUPLES the number of rows. The added 1 is the
        // header row, so two entries give "0,3".
        text += "TUPLES\r0," + std::to_string(rows.size() + 1) + "\r\"\"\r";
        text += "DATA\r0,0\r\"\"\r";
        text += "-1,0\rBOT\r";
        for (const auto &column : columns)
            text += "1,0\r\"" + column.second + "\"\r";
        for (const std::int32_t id : rows) {
            text += "-1,0\rBOT\r";
            for (const auto &column : columns) {
                // Values are not cut to their first line here, because ReadDifRows reads a quoted
                // value across line ends. The CRs still go, so "a\r\nb" is written as "a\nb", and
                // Truncated stays false.
                std::string value = doubledQuotes(fieldOf(model.Entries[std::size_t(id)], column.first));
                removeCarriageReturns(value);
                text += "1,0\r\"" + value + "\"\r";
            }
        }
        text += "-1,0\rEOD\r";
        return out;
    }

    const char delimiter = format == kTabDelimited ? '\t' : ',';
    // Headers and entries go through the same quoting. One cut cell is enough to set
    // out.Truncated, which no later cell resets.
    const auto appendRow = [&](const std::vector<std::string> &cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0)
                text += delimiter;
            text += delimitedCell(cells[i], out.Truncated);
        }
        text += '\r';
    };
    std::vector<std::string> cells;
    for (const auto &column : columns)
        cells.push_back(column.second);
    appendRow(cells);
    for (const std::int32_t id : rows) {
        cells.clear();
        for (const auto &column : columns)
            cells.push_back(fieldOf(model.Entries[std::size_t(id)], column.first));
        appendRow(cells);
    }
    return out;
}

std::vector<std::vector<std::string>> ReadDelimitedRows(const std::string &text, char delimiter)
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string_view line : linesOf(text)) {
        // Blank lines make no row, so the first line with text becomes the header row in
        // ReadImportTable.
        if (line.empty())
            continue;
        std::vector<std::string> cells;
        std::size_t at = 0;
        while (at < line.size()) {
            std::size_t end = line.find(delimiter, at);
            if (end == std::string_view::npos)
                end = line.size();
            // Starts as the raw text up to the next delimiter, and is replaced only once the cell
            // proves to be properly quoted.
            std::string value(line.substr(at, end - at));
            if (line[at] == '"') {
                // A quoted cell runs to the quote that a delimiter or the line's end follows, and
                // may hold delimiters and doubled quotes. A cell that only begins with a quote is
                // taken as it stands, as the export writes such a value.
                std::string inner;
                for (std::size_t i = at + 1; i < line.size(); ++i) {
                    if (line[i] != '"') {
                        inner += line[i];
                        continue;
                    }
                    // The doubled quote must be tested before the closing one. With a comma as
                    // delimiter, "a,b""c",d gives the cells a,b"c and d: the pair adds one quote,
                    // and the quote before the last comma closes the cell.
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        inner += '"';
                        ++i;
                        continue;
                    }
                    if (i + 1 == line.size() || line[i + 1] == delimiter) {
                        value = std::move(inner);
                        end = i + 1;
                    }
                    // A single quote followed by anything else ends the attempt. value and end
                    // still hold the unquoted reading, so "a"b,c gives the cells "a"b and c.
                    break;
                }
            }
            cells.push_back(std::move(value));
            at = end + 1; // past the delimiter; one at the line's end gives no further cell
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

std::vector<std::vector<std::string>> ReadDifRows(const std::string &text)
{
    std::vector<std::vector<std::string>> rows;
    std::size_t data = std::string::npos;
    // DATA must stand alone on its line, so the same letters within a title do not start the data.
    // Without such a line the result has no rows.
    for (std::size_t at = text.find("DATA"); at != std::string::npos; at = text.find("DATA", at + 1)) {
        const bool lineStart = at == 0 || text[at - 1] == '\r' || text[at - 1] == '\n';
        const std::size_t after = at + 4;
        const bool lineEnd = after == text.size() || text[after] == '\r' || text[after] == '\n';
        if (lineStart && lineEnd) {
            data = after;
            break;
        }
    }
    if (data == std::string::npos)
        return rows;

    // Null until the first BOT, so the empty string that follows "DATA" and "0,0" is not stored as
    // a cell. Growing rows can move its elements, which is why the pointer is taken again after
    // each emplace_back.
    std::vector<std::string> *row = nullptr;
    std::size_t at = data;
    // A DIF value takes two lines, and this keeps the first to judge the second by. "1,0" and then
    // a quoted Open gives the cell Open; "0,12.5" and then V gives 12.5.
    std::string previousLine;
    while (at < text.size()) {
        // At a line start.
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + at, end - at);
        if (line == "BOT") {
            rows.emplace_back();
            row = &rows.back();
        } else if (line == "EOD") {
            break;
        } else if (!line.empty() && line.front() == '"') {
            // A string value: to the closing quote, across line ends; doubled quotes are one.
            std::string value;
            std::size_t i = at + 1;
            // A line reading BOT or EOD inside the quotes belongs to the value, as this loop runs
            // past it. Without a closing quote the value runs to the end of the text.
            for (; i < text.size(); ++i) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        value += '"';
                        ++i;
                        continue;
                    }
                    break;
                }
                value += text[i];
            }
            if (row && previousLine.rfind("1,", 0) == 0)
                row->push_back(value);
            // end still stands at the end of the value's first line. It moves to the end of the
            // line with the closing quote, so that the main loop goes on after the whole value.
            end = text.find_first_of("\r\n", std::min(i, text.size()));
            if (end == std::string::npos)
                end = text.size();
            line = {};
        } else if (line == "V" && row && previousLine.rfind("0,", 0) == 0) {
            // A number value: "0,<number>" followed by "V".
            row->push_back(previousLine.substr(2));
        }
        previousLine = std::string(line);
        at = end;
        if (at < text.size() && text[at] == '\r')
            ++at;
        if (at < text.size() && text[at] == '\n')
            ++at;
    }
    return rows;
}

// Lets callers index a short row by column without a check. The reference is good only as long as
// the row itself is unchanged.
const std::string &RowCell(const std::vector<std::string> &row, std::size_t column)
{
    return column < row.size() ? row[column] : kNoCell;
}

ImportTable ReadImportTable(const std::string &bytes, std::int16_t format, const TemplateFieldsType &fields)
{
    std::vector<std::vector<std::string>> rows = format == kDif
                                                     ? ReadDifRows(bytes)
                                                     : ReadDelimitedRows(bytes, format == kTabDelimited ? '\t' : ',');
    ImportTable table;
    // The header row is taken with front() below, which needs at least one row. Text without rows
    // gives a table without columns and NameColumn at -1.
    if (rows.empty())
        return table;
    std::vector<std::string> &header = rows.front();
    if (header.size() > std::size_t(kMaxImportColumns))
        header.resize(std::size_t(kMaxImportColumns));
    for (std::size_t c = 0; c < header.size(); ++c) {
        ImportColumn column{header[c], IsString};
        for (int f = 0; f < fields.FieldCount && f < kMaxTemplateFields; ++f)
            if (sameIgnoringCase(fields.FieldNames[std::size_t(f)], column.Header))
                column.Type = fields.FieldTypes[std::size_t(f)];
        // Case counts here: a column headed "NAME" does not set NameColumn, though
        // UpdatedDefinition still leaves it out as a name.
        if (column.Header == "Name")
            table.NameColumn = static_cast<int>(c);
        table.Columns.push_back(std::move(column));
    }
    for (std::size_t r = 1; r < rows.size(); ++r) {
        // Longer rows are cut, but shorter ones are not filled up; RowCell supplies their missing
        // cells.
        if (rows[r].size() > table.Columns.size())
            rows[r].resize(table.Columns.size());
        table.Rows.push_back(std::move(rows[r]));
    }
    return table;
}

std::string DefinitionOfRow(const ImportTable &table, const std::vector<std::string> &row)
{
    std::string details;
    std::string sections;
    for (std::size_t c = 0; c < table.Columns.size(); ++c) {
        const ImportColumn &column = table.Columns[c];
        // The cell stands directly before "##", so no line end is added to the section's body.
        // With Status as a string column and Notes as a memo, the cells Open and abc give
        // "#Details\rStatus: Open\r##\r#Notes\rabc##\r".
        if (column.Type == IsMemo)
            sections += "#" + column.Header + "\r" + RowCell(row, c) + "##\r";
        else if (upper(column.Header) != "NAME")
            details += column.Header + ": " + RowCell(row, c) + "\r";
    }
    return (details.empty() ? std::string() : "#Details\r" + details + "##\r") + sections;
}

std::string UpdatedDefinition(const TDictDoc &document, const std::string &current, const ImportTable &table,
                              const std::vector<std::string> &row, std::int16_t action)
{
    rqttemplates::DefinitionFields parsed = rqttemplates::ReadDefinitionFields(document, current);
    TemplateFieldsType &fields = parsed.fields;
    for (std::size_t c = 0; c < table.Columns.size(); ++c) {
        const ImportColumn &column = table.Columns[c];
        // The entry's name is kept outside its Definition, so it is not written as a field. Under
        // kUpdateFields the memo columns are passed over as well, which leaves the values read
        // from the current sections in place.
        if (upper(column.Header) == "NAME" || (action == kUpdateFields && column.Type == IsMemo))
            continue;
        bool found = false;
        for (int f = 0; f < fields.FieldCount && f < kMaxTemplateFields; ++f) {
            if (sameIgnoringCase(fields.FieldNames[std::size_t(f)], column.Header)) {
                // An empty cell, or one that a short row lacks, clears the field; it does not mean
                // that the current value is kept. The search goes on, so every field of this name
                // gets the value.
                fields.FieldValues[std::size_t(f)] = RowCell(row, c);
                found = true;
            }
        }
        // A column that the Definition lacks becomes a new field at the end. Once
        // kMaxTemplateFields is reached, its value is dropped.
        if (!found && fields.FieldCount < kMaxTemplateFields) {
            const std::size_t slot = std::size_t(fields.FieldCount++);
            fields.FieldNames[slot] = column.Header;
            fields.FieldValues[slot] = RowCell(row, c);
            fields.FieldTypes[slot] = action == kUpdateFields ? IsString : column.Type;
        }
    }
    std::string details;
    std::string sections;
    for (int f = 0; f < fields.FieldCount && f < kMaxTemplateFields; ++f) {
        const std::size_t slot = std::size_t(f);
        // For a field that was already there, the type read with the Definition decides, not the
        // column's. Field lines are gathered before the sections, whatever the order of the
        // fields.
        if (fields.FieldTypes[slot] == IsMemo)
            sections += "#" + fields.FieldNames[slot] + "\r" + fields.FieldValues[slot] + "##\r";
        else
            details += fields.FieldNames[slot] + ": " + fields.FieldValues[slot] + "\r";
    }
    std::string text = (details.empty() ? std::string() : "#Details\r" + details + "##\r") + sections;
    // A Definition of plain text has no fields to update: its text is kept after the new fields
    // rather than lost.
    if (parsed.withoutTemplate)
        text += parsed.plainText;
    return rqttemplates::WithCRLFLineEnds(text);
}

std::vector<PrintLine> MatrixPrintLines(const MatrixModel &model, const PrintHeading &heading)
{
    const auto labelled = [](PrintLine &line, const std::string &label, const std::string &value) {
        // Three labels share a heading line, and the two blanks after each value keep them apart.
        // The cell lines below stand alone and go without them.
        line.push_back({label + ": ", true});
        line.push_back({value + "  ", false});
    };
    // Two heading lines and two blank ones. Each visible entry then adds a line per column and a
    // blank line, so 2 entries with 3 columns give 4 + 2 * 4 = 12 lines.
    std::vector<PrintLine> lines(4);
    labelled(lines[0], "Requirements", heading.Requirements);
    labelled(lines[0], "View", heading.View);
    labelled(lines[0], "Query", heading.Query);
    labelled(lines[1], "User", heading.User);
    labelled(lines[1], "Organization", heading.Organization);
    labelled(lines[1], "Date", heading.Date);
    for (std::size_t row = 0; row < model.VisibleEntryIDs.size(); ++row) {
        for (std::size_t column = 0; column < model.Columns.size(); ++column) {
            PrintLine line;
            line.push_back({model.Columns[column].Header + ": ", true});
            // Cell is given indexes into the shown rows and columns, not an entry ID or a field
            // position.
            line.push_back({model.Cell(static_cast<int>(row), static_cast<int>(column)), false});
            lines.push_back(std::move(line));
        }
        lines.emplace_back();
    }
    return lines;
}

} // namespace rqtmatrix
