#pragma once

#include "runtime/records/QvTypes.h"

#include <functional>
#include <string>

class TDictDoc;
struct TDDEntry;

// The entry commands behind the dictionary window's entry form and buttons.
constexpr CommandNumber kEntryNewCommand = 2000;
constexpr CommandNumber kEntryLoadCommand = 2001;
constexpr CommandNumber kEntrySaveCommand = 2002;
constexpr CommandNumber kEntryDeleteCommand = 2003;

// Runs command 2000 (New), 2001 (load the selected entry), 2002 (Save) or 2003 (Delete); other
// numbers do nothing. New and Save need the window's entry form: without one they say that the
// dictionary window is not available.
void DoEntryCommand(TDictDoc &document, CommandNumber command);
// Empties the form for a new entry (the first text template in the Definition when asked).
void ClearEntryForm(TDictDoc &document);
// Loads the single selected entry into the form.
void ShowSelectedEntry(TDictDoc &document);
// Deletes the selected entries (and, with removeMembers, their names from their classes' texts).
bool DeleteSelectedEntries(TDictDoc &document, bool removeMembers);
// Replaces the old name by the new one in every entry's Composition (data dictionaries) and
// Definition; an Ada member entry's code sections after its first "#" are left alone.
void ReplaceNameInEntries(TDictDoc &document, const std::string &oldName, const std::string &newName, bool wholeWord,
                          bool everywhere);
bool IsAdaMemberEntry(const TDictDoc &document, const TDDEntry &entry);
// Shows the entry of the name, looking in the current data dictionary for a requirement document
// it references, and offering to create a missing entry there. fromInheritanceWindow brings the
// dictionary's window to the front.
void GotoOrCreateEntry(TDictDoc &document, const std::string &name, bool fromInheritanceWindow = false);
// The name in a field's selected text: blanks, line ends and the notation marks skipped; false
// when another character stands in it (the name so far is still given).
bool GetSelectedName(const std::string &selectedText, std::string &name);

// The Scope question of a rename (2 globally, 1 locally, 0 cancelled). The program asks with the
// Scope dialog; tests answer it.
using EntryScopeAsker = std::function<int(MessageNumber)>;
EntryScopeAsker SetEntryScopeAsker(EntryScopeAsker asker);
