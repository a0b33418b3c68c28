#pragma once

#include "app/core/TDocument.h"

#include <cstdint>
#include <string>

struct TDDEntry;

// A document stored as one binary file with an entry table. The operations do nothing here;
// the dictionary documents give them their behaviour.
class TBinaryDoc : public TDocument {
public:
    using TDocument::TDocument;

    virtual TDDEntry *NewEntry() { return nullptr; }
    virtual bool GrowEntryTable(std::int32_t /*count*/) { return false; }
    virtual std::int32_t AllocateEntryID() { return 0; }
    virtual std::int32_t ReserveEntryID() { return 0; }
};
