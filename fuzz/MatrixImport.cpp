// The requirement matrix's Import reads a spreadsheet's comma-delimited, tab-delimited or DIF
// file, which anyone may have written: any bytes give a table within its limits, and every row
// makes a Definition and updates one without crashing.
//
// Input: a byte that chooses the format and the update, a current Definition and a NUL, then the
// file's bytes.
#include "FuzzSupport.h"

#include "dictionary/document/TDictDoc.h"
#include "requirements/matrix/MatrixExchange.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    if (size < 1)
        return 0;
    using namespace rqtmatrix;
    const std::int16_t format = std::int16_t(1 + data[0] % 3);
    const std::int16_t action = (data[0] & 0x10) ? kUpdateFieldsAndSections : kUpdateFields;
    const std::vector<std::string> parts = fuzz::fields(data + 1, size - 1, 2);

    static const TemplateFieldsType fields = [] {
        TemplateFieldsType table;
        const std::pair<const char *, FieldValueTypes> list[] = {{"Name", IsString},      {"Priority", IsString},
                                                                 {"Effort", IsFloat},     {"Count", IsInteger},
                                                                 {"Date", IsDate},        {"Done", IsBoolean},
                                                                 {"Description", IsMemo}, {"Comments", IsMemo}};
        for (const auto &[name, type] : list) {
            table.FieldNames[std::size_t(table.FieldCount)] = name;
            table.FieldTypes[std::size_t(table.FieldCount)] = type;
            ++table.FieldCount;
        }
        return table;
    }();
    static const std::unique_ptr<TDictDoc> document = std::make_unique<TDictDoc>("MRQT");

    const ImportTable table = ReadImportTable(parts[1], format, fields);
    fuzz::require(table.Columns.size() <= std::size_t(kMaxImportColumns), "more columns than the import keeps");
    fuzz::require(table.NameColumn >= -1 && table.NameColumn < int(table.Columns.size()),
                  "a name column outside the table");
    if (table.NameColumn >= 0)
        fuzz::require(table.Columns[std::size_t(table.NameColumn)].Header == "Name", "a name column not headed Name");
    std::size_t shown = 0;
    for (const std::vector<std::string> &row : table.Rows) {
        fuzz::require(row.size() <= table.Columns.size(), "a row wider than its columns");
        if (++shown > 50)
            break;
        const std::string made = DefinitionOfRow(table, row);
        (void)UpdatedDefinition(*document, made, table, row, action);
        (void)UpdatedDefinition(*document, parts[0], table, row, action);
        (void)RowCell(row, std::size_t(table.Columns.size()));
    }
    return 0;
}
