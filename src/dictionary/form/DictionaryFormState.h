#pragma once

#include <cstdint>
#include <string>

class TDictDoc;

// What the dictionary's commands do to its window around their work: save the entry form's
// pending edits, show an entry again, select one entry alone, redraw the entry list.

// Saves the entry form's unsaved edits (asking first when the document's UnsavedEntryWarning is
// on). True unless the user chose not to go on.
bool SavePendingEntryEdits(TDictDoc &doc);
// Loads the entry of that name into the entry form again (its texts as they are now, no edit
// pending) and selects `selectionName` (or, when it is gone, the entry) alone; a name that no
// longer exists leaves the form empty and nothing loaded.
void ShowEntryAgain(TDictDoc &doc, const std::string &name, const std::string &selectionName);
// Clears the selection chain and selects the entry alone.
void SelectEntryAlone(TDictDoc &doc, std::int32_t entryID);
// Redraws the entry list, when the dictionary has a window: the one notice every command that
// renamed, added or removed entries gives. The rows are counted again first, so that every row
// drawn shows, and a click on it opens, the entry now in its place.
void RedrawDictionaryList(TDictDoc &doc);
