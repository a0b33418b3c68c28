/*
 * Builds template field tables for the matrix tests directly, without parsing a template text.
 */
#pragma once

#include "dictionary/templates/TemplateFields.h"

#include <string>
#include <utility>
#include <vector>

namespace matrixtest {

// A field table: "Name" first, then the given fields with their types.
inline TemplateFieldsType fieldTable(const std::vector<std::pair<std::string, FieldValueTypes>> &fields)
{
    TemplateFieldsType table;
    table.FieldNames[0] = "Name";
    table.FieldTypes[0] = IsString;
    table.FieldCount = 1;
    // FieldCount is also the next free slot: after "Name" it is 1, so the first given field goes
    // to slot 1, and three given fields end with a count of 4.
    for (const auto &[name, type] : fields) {
        table.FieldNames[std::size_t(table.FieldCount)] = name;
        table.FieldTypes[std::size_t(table.FieldCount)] = type;
        ++table.FieldCount;
    }
    return table;
}

// The fields of the standard requirement template.
inline TemplateFieldsType standardFields()
{
    // Ten fields are listed and fieldTable puts "Name" before them, giving a count of 11 with
    // Priority in slot 1 and Comments in slot 10.
    return fieldTable({{"Priority", IsString},
                       {"Status", IsString},
                       {"Author", IsString},
                       {"Assigned", IsString},
                       {"Category", IsString},
                       {"Effort", IsFloat},
                       {"Date", IsDate},
                       {"Summary", IsString},
                       {"Description", IsMemo},
                       {"Comments", IsMemo}});
}

} // namespace matrixtest
