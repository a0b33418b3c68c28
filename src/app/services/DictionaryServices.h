#pragma once

#include "app/services/ServiceSlot.h"

#include <cstdint>
#include <string>
#include <vector>

class TDocument;

// An entry as its expansion into primitives sees it: not defined; an alias to an entry of
// another dictionary (open, or not: then `aliasName` is the name the alias gives); or an entry
// whose composition uses `names` (none: a primitive).
struct EntryMakeup {
    enum class Kind { Undefined, Alias, Entry } kind = Kind::Undefined;
    TDocument *aliasDictionary = nullptr; // nil: the other dictionary is not open
    std::string aliasName;
    std::vector<std::string> names;
};

// What the framework needs of the data dictionary that concerns no one document: whether one is
// current, and the few questions the menus and the Xojo language command ask of it. What it asks
// of a dictionary document is DictionaryDocumentApi (and EntryDocumentApi).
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

    // The "Dictionary Entries" dialog on a dictionary, with `preselect` selected first when given
    // (the name as the dictionary's case rule stores it); true for OK, `chosen` then holds the
    // entry current in the dictionary (empty for none). The dictionary's view is redrawn after.
    ServiceSlot<bool(TDocument &dictionary, const std::string *preselect, std::string &chosen)> ShowEntriesDialog;
    // The detail fields of an entry, as lines of label, ": " and value (the custom detail template
    // that applies to it); empty when the entry is not defined.
    ServiceSlot<std::string(TDocument &dictionary, const std::string &name)> EntryDetailsText;
    // What an entry is made of, for expanding it into primitives (see EntryMakeup).
    ServiceSlot<EntryMakeup(TDocument &dictionary, const std::string &name)> EntryMakeupOf;
};

extern DictionaryServices DictionaryHooks;
