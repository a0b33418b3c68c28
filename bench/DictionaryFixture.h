#pragma once
// A data dictionary as a project fills it, for the benchmarks: entries of several kinds with a
// definition of two lines, a short composition and one reference to the diagram object behind
// them, all in the namespace "Sales:", named out of order.

#include "app/core/DocumentFactory.h"
#include "app/core/TDocument.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/storage/NewDictionaryDefaults.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace dictionarybench {

inline std::unique_ptr<TDataDoc> newDictionary()
{
    std::unique_ptr<TDocument> made = MakeDataDictionary(nullptr, DocumentKind::Dictionary);
    return std::unique_ptr<TDataDoc>(static_cast<TDataDoc *>(made.release()));
}

// The name of the i-th entry of a dictionary of `entries` entries.
inline std::string projectEntryName(int i, int entries)
{
    char name[32];
    std::snprintf(name, sizeof name, "Sales:Entry%06d", int((std::int64_t(i) * 7919) % entries));
    return name;
}

// With `fullTable` the entry table takes every slot a dictionary may have, as a grown one's does;
// otherwise only as many as the entries need, as a small one's.
inline void fillProjectDictionary(TDataDoc &doc, int entries, bool fullTable = true)
{
    doc.GrowEntryTable(fullTable ? kMaxDictionaryEntries - doc.MaxID() : entries);
    doc.fDocumentReferences = {{"model.ERD", "MERD"}};
    for (int i = 0; i < entries; ++i) {
        const std::string name = projectEntryName(i, entries);
        TDDEntry *e = doc.AddEntry(name);
        e->Definition = "The " + name + " as the order process keeps it.\rSee the data model.\r";
        e->Composition = "Customer + Order Date + {Line Item}\r";
        e->Type = 0x1000;
        doc.AddEntryReference(*e, 1, 11, name);
    }
}

} // namespace dictionarybench
