#pragma once

#include <cstdint>
#include <string>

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
};
