#pragma once

#include "runtime/records/QvTypes.h"
#include "runtime/services/ServiceSlot.h"

#include <cstdint>
#include <string>
#include <vector>

// What the runtime library needs of the data dictionary. The dictionary subsystem registers each
// slot at start-up; until then every call answers "not available": no current dictionary, entry
// ID 0, empty texts and name lists.

class TDataDoc; // the project data dictionary document

namespace RuntimeDictionaryServices {

// Names as the dictionary's member parsers give them, in the order of the class's text. A plain
// vector, not a name list block: the names are read once by the caller and never stored, so the
// block's stored byte form would buy nothing here.
using NameList = std::vector<std::string>;

struct Hooks {
    ServiceSlot<TDataDoc *()> currentDictionary;
    ServiceSlot<std::int32_t(TDataDoc *, const std::string &)> findEntryID;
    ServiceSlot<std::string(TDataDoc *, std::int32_t)> entryName;
    ServiceSlot<CharBlock(TDataDoc *, std::int32_t)> entryComposition;
    ServiceSlot<CharBlock(TDataDoc *, std::int32_t)> entryDefinition;
    // The member parsers; the options are passed as the dictionary's own parsers take them.
    ServiceSlot<NameList(TDataDoc *, const CharBlock &, int, int)> parseAttributeNames;
    ServiceSlot<NameList(TDataDoc *, const CharBlock &, int)> parseOperationNames;
    ServiceSlot<NameList(TDataDoc *, const CharBlock &, int)> parsePropertyNames;
    ServiceSlot<NameList(TDataDoc *, const CharBlock &, int)> parseEventNames;
    ServiceSlot<std::vector<std::string>(TDataDoc *)> namespaceNames;
    ServiceSlot<bool(TDataDoc *)> caseSensitive;
};

// Puts a whole set in place of the registered one and gives that back: for tests that stand in
// for the dictionary.
Hooks Replace(Hooks hooks);

TDataDoc *CurrentDictionary();
std::int32_t FindEntryID(TDataDoc *dictionary, const std::string &name);
std::string EntryName(TDataDoc *dictionary, std::int32_t id);
CharBlock EntryComposition(TDataDoc *dictionary, std::int32_t id);
CharBlock EntryDefinition(TDataDoc *dictionary, std::int32_t id);
NameList ParseAttributeNames(TDataDoc *dictionary, const CharBlock &composition, int first, int second);
NameList ParseOperationNames(TDataDoc *dictionary, const CharBlock &definition, int option);
NameList ParsePropertyNames(TDataDoc *dictionary, const CharBlock &composition, int option);
NameList ParseEventNames(TDataDoc *dictionary, const CharBlock &definition, int option);
std::vector<std::string> NamespaceNames(TDataDoc *dictionary);
bool CaseSensitive(TDataDoc *dictionary);

} // namespace RuntimeDictionaryServices

// The slots the dictionary registers.
extern RuntimeDictionaryServices::Hooks RuntimeDictionaryHooks;
