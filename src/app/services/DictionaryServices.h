#pragma once

#include "app/services/ServiceSlot.h"

#include <cstdint>
#include <string>
#include <vector>

class TDocument;

// The verification range of a dictionary or requirement document (VerifyRange: 2 all entries,
// 3 selected entries, 5 entries in namespace VerifyNamespace) and its case rule for names.
struct VerifyRangeSettings {
    std::int16_t VerifyRange = 0;
    std::int16_t VerifyNamespace = 0;
    bool CaseSensitive = false;
};

// Entry n of a dictionary or requirement document as the verification range sees it.
struct VerifyEntryFacts {
    bool exists = false;
    bool selected = false;
    std::string name; // Namespace:Name
};

// What the framework needs of the data dictionary: whether one is current, and the few questions
// the menus and the Xojo language command ask of it.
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
    // The "Verify Requirements" dialog on a dictionary or requirement document; true for OK.
    ServiceSlot<bool(TDocument *document)> ShowVerifyRqtDialog;
    ServiceSlot<VerifyRangeSettings(TDocument *document)> VerifyRangeOf;
    ServiceSlot<VerifyEntryFacts(TDocument *document, std::int32_t entry)> VerifyEntryOf;
};

extern DictionaryServices DictionaryHooks;
