#pragma once

// Registers what the diagram windows ask of the dictionary's commands: opening an entry's files
// and notes, whether an entry has a specification, and the replace across entries that renames a
// class or object with its entry group. RegisterDictionaryParts calls it.
void RegisterDictionaryCommandParts();
