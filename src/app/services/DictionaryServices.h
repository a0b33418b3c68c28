#pragma once

#include "app/services/NotAvailable.h"

#include <cstdint>
#include <string>
#include <vector>

// What the framework needs of the data dictionary that concerns no one document: whether one is
// current, and the few questions the menus and the Xojo language command ask of it. What it asks
// of a dictionary document (the entries dialog, entry details and makeup) is DictionaryDocumentApi
// (and EntryDocumentApi).
struct DictionaryServices {
    ServiceSlot<bool()> DictionaryIsCurrent;
    ServiceSlot<bool()> CurrentDictionaryIsTeam;
    ServiceSlot<bool(const std::string &name)> CurrentDictionaryHasEntry;
    // Creates the named entries of the type, then refreshes the entry list and its window.
    ServiceSlot<void(const std::vector<std::string> &names, std::int16_t entryType)> CreateUndefinedEntries;
    // The first free inheritance-window slot of the current dictionary, 0 when all are used.
    ServiceSlot<std::int16_t()> FreeInheritanceSlot;
    // The current dictionary's "CodeBtnBatch" setting for a language code.
    ServiceSlot<bool(std::int16_t language)> CodeBtnBatch;
};

extern DictionaryServices DictionaryHooks;
