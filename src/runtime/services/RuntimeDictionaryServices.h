#pragma once

#include "runtime/QvTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the runtime library needs of the data dictionary. The dictionary subsystem registers the
// implementation at start-up; until then every call answers "not available": no current
// dictionary, entry ID 0, empty texts and name lists.

class TDataDoc; // the project data dictionary document

namespace RuntimeDictionaryServices {

// Names as the dictionary's member parsers give them, in the order of the class's text.
// TODO(merge): becomes the name list block (KeyStrlst) once the list unit is on main.
using NameList = std::vector<std::string>;

struct Hooks {
    std::function<TDataDoc *()> currentDictionary;
    std::function<std::int32_t(TDataDoc *, const std::string &)> findEntryID;
    std::function<std::string(TDataDoc *, std::int32_t)> entryName;
    std::function<CharBlock(TDataDoc *, std::int32_t)> entryComposition;
    std::function<CharBlock(TDataDoc *, std::int32_t)> entryDefinition;
    // The member parsers; the options are passed as the dictionary's own parsers take them.
    std::function<NameList(TDataDoc *, const CharBlock &, int, int)> parseAttributeNames;
    std::function<NameList(TDataDoc *, const CharBlock &, int)> parseOperationNames;
    std::function<NameList(TDataDoc *, const CharBlock &, int)> parsePropertyNames;
    std::function<NameList(TDataDoc *, const CharBlock &, int)> parseEventNames;
    std::function<std::vector<std::string>(TDataDoc *)> namespaceNames;
    std::function<bool(TDataDoc *)> caseSensitive;
};

// Installs the hooks (replacing any before) and returns the ones replaced.
Hooks Register(Hooks hooks);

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
