#pragma once

#include "runtime/services/ServiceTable.h"

#include <array>
#include <cstddef>
#include <cstdint>

// A registration table keyed by small codes (shape type codes, entry types) for answers asked on
// every draw, drag or report line: besides the table, with its rule that a code takes one entry,
// an array by code is kept, rebuilt whenever the entries change, so that a lookup of a code below
// `IndexedCodes` is an index and reading writes nothing (safe for the report workers). Codes at or
// above it are looked up in the table.
template <typename Value, std::int16_t IndexedCodes>
class CodeIndexedTable {
public:
    CodeIndexedTable()
    {
        fTable.Watch([this] {
            fIndex.fill(nullptr);
            for (const auto &[code, value] : fTable)
                if (code >= 0 && code < IndexedCodes)
                    fIndex[static_cast<std::size_t>(code)] = &value;
        });
    }
    CodeIndexedTable(const CodeIndexedTable &) = delete;
    CodeIndexedTable &operator=(const CodeIndexedTable &) = delete;

    bool Register(std::int16_t code, Value value) { return fTable.Register(code, std::move(value)); }
    void Unregister(std::int16_t code) { fTable.Unregister(code); }

    const Value *Find(std::int16_t code) const
    {
        if (code >= 0 && code < IndexedCodes)
            return fIndex[static_cast<std::size_t>(code)];
        return fTable.Find(code);
    }

private:
    ServiceTable<std::int16_t, Value> fTable;
    std::array<const Value *, IndexedCodes> fIndex{};
};
