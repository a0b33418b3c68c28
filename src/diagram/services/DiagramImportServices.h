#pragma once

#include "app/services/NotAvailable.h"
#include "runtime/records/QvTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TDgmShape;
class TMultiDoc;
struct ImportValues;

// What the diagram import needs of subsystems above the diagram framework. Each slot is
// registered at start-up by the subsystem that owns it; until then the import reports the groups
// that need it as errors of their group ("not available"), never drops them silently.

// The header of one state table in the import text.
struct ImportedTableHeader {
    std::string Title;  // without its namespace, at most 200 characters
    std::string Number; // the number text
    std::int16_t Kind = 0;
    std::array<std::int16_t, 10> ColumnMarkers{};
    std::vector<std::int16_t> CellWidths;  // one per column, at most 250
    std::vector<std::int16_t> CellHeights; // one per row, at most 250
};

struct DiagramImportServices {
    // State models: the document's state table of that name (0 for none).
    ServiceSlot<std::int16_t(TMultiDoc &document, const std::string &title)> FindStateTable;
    // State models: deletes the table of that number (when there is one), makes a new state table
    // from the header and makes it current. Answers its number, 0 when it could not be made.
    ServiceSlot<std::int16_t(TMultiDoc &document, std::int16_t replaced, const ImportedTableHeader &header)>
        NewStateTable;
    // State models: makes the table current (reference pass); false when it is gone.
    ServiceSlot<bool(TMultiDoc &document, std::int16_t table)> SelectStateTable;
    // State models: puts a cell into the current table at column and row (from 1). Answers 0, or
    // 2011 when the position lies outside the table.
    ServiceSlot<MessageNumber(TMultiDoc &document, std::int16_t column, std::int16_t row, const std::string &name,
                              const std::string &displayed, RGBColor colour)>
        PutTableCell;
    // Reports: the text-report command (525) that appends the report buffer to the shared text
    // window. Unregistered, the import appends the report to the text window itself.
    ServiceSlot<void(TMultiDoc &document)> AppendReportToTextWindow;
};

extern DiagramImportServices DiagramImportHooks;
