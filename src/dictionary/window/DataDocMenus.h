#pragma once

#include "runtime/records/QvTypes.h"

#include <string>

class TDataDoc;

// The data dictionary's own menu commands (text reports, verify reports, code generation
// settings, show entry, details, notes, the entry's files, default colours); false for a number
// it leaves to the dictionary document.
bool DataDocMenuCommand(TDataDoc &dictionary, CommandNumber number);
// Enables those commands: each only while what it needs is there.
void DataDocSetupMenus(TDataDoc &dictionary);
// Whether the data dictionary would run the command now (the menu's enabling).
bool DataDocCommandEnabled(TDataDoc &dictionary, CommandNumber number);

// Renames an entry by re-creating it under the new name (a new ID), unless only the letter case
// changes (the entry keeps its ID). A name that is no entry creates one only when the dictionary
// prefers attribute entries. Another entry of the new name: 57 with the name in LastError, nothing
// renamed. True when something was renamed or created.
bool RenameEntry(TDataDoc &dictionary, const std::string &newName, const std::string &oldName);

// A data dictionary is going away: every code window forgets it (those of other open dictionaries
// bind again at once), its slot is emptied, and the current requirement document's list is
// recomputed.
void ReleaseDataDictionary(TDataDoc &dictionary);
