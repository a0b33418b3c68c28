#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MergedPrintJob;

// What the diagram document model needs of subsystems above it.
//
// - The state model document (file type "MSTD") keeps state tables whose names share the name
//   space of its diagrams: the kind answers StateTables() of TMultiDoc with its tables. Any other
//   document, and a state document before that subsystem is built, has none.
// - Whether the current dictionary holds an entry of a name (the automatic names of class
//   connections and transitions) is asked through DictionaryHooks.CurrentDictionaryHasEntry
//   (app/services/DictionaryServices.h); unregistered, there is no current dictionary.

class StateTableNames {
public:
    virtual ~StateTableNames() = default;
    // Tables 1 to StateTableCount(); an unused table has no name and is passed over.
    virtual std::int16_t StateTableCount() const = 0;
    virtual bool StateTableUsed(std::int16_t table) const = 0;
    virtual std::string StateTableName(std::int16_t table) const = 0;
    // The table's kind as Print Diagrams and Tables lists it ("Decision Table" ...).
    virtual std::string StateTableKindText(std::int16_t) const { return {}; }
    // Prints the table (in a merged job when one is given); false when nothing was printed.
    virtual bool PrintStateTable(std::int16_t, bool, MergedPrintJob *) { return false; }
    // The table's existing cells, column by column and within a column row by row: where each
    // stands, its text and, when it stands for a dictionary entry by the table's layout, the
    // entry's name and type (the reference checks, merging and the listing read them).
    struct TableCellFacts {
        std::int32_t Row = 0;
        std::int32_t Column = 0;
        std::string Text;    // the name typed into the cell
        std::string Display; // the name the cell shows ("|" breaks lines)
        bool NamesEntry = false;
        std::string EntryName;
        std::int16_t EntryType = 0;
    };
    virtual std::vector<TableCellFacts> StateTableCells(std::int16_t) const { return {}; }
    // Writes the table's block of the diagram listing (its header, column markers, column widths,
    // row heights and cells in the diagram import language) to the report being written.
    virtual void ListStateTable(std::int16_t) {}
    // The table the document's table window shows (0 for none).
    virtual std::int16_t CurrentStateTable() const { return 0; }
    // The table's kind (0 to 6) and its size in columns and rows, for Verify Table.
    struct TableLayoutFacts {
        std::int16_t Kind = 0;
        std::int32_t Columns = 0;
        std::int32_t Rows = 0;
    };
    virtual TableLayoutFacts StateTableLayout(std::int16_t) const { return {}; }
    // Whether the place of the table stands for a dictionary entry by the table's layout.
    virtual bool PlaceNamesEntry(std::int16_t, std::int32_t, std::int32_t) const { return false; }
    // The document's List To Disk setting of Verify Table (null when it keeps none).
    virtual bool *TableVerifyToDiskSetting() { return nullptr; }
};
