#pragma once

#include "dictionary/document/TDictDoc.h"

#include <utility>

// Keeps the detail buffers of the entry a dialog has open while a helper parses the details of
// other entries, and puts them back when it goes. Unlike SaveDetailBuffers, which has one backup
// slot, these nest.
class KeepDetailBuffers {
public:
    explicit KeepDetailBuffers(TDataDoc &dictionary) : fDictionary(dictionary), fKept(dictionary.fDetailBuffers) {}
    ~KeepDetailBuffers() { fDictionary.fDetailBuffers = std::move(fKept); }
    KeepDetailBuffers(const KeepDetailBuffers &) = delete;
    KeepDetailBuffers &operator=(const KeepDetailBuffers &) = delete;

private:
    TDataDoc &fDictionary;
    DetailBuffers fKept;
};
