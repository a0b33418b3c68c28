#pragma once

#include <functional>
#include <string>

class TDDTextCom;
class TDictDoc;

// The entry list (List > Dictionary Entries..., List > Requirements...) and the where-used list
// (List > Where Used...) of dictionaries and requirement documents. The dialogs store the
// choices in the document's settings; the writers read them from there.

// The two program-wide strings of Where Used, kept from one run to the next.
struct WhereUsedStrings {
    std::string Find;
    std::string Following;
};
WhereUsedStrings &CurrentWhereUsedStrings();

// Whether a field's text matches: the following text (when given) is found first and the find
// string must stand after it on the same line; with wholeMatch an occurrence counts only between
// characters that are no name characters.
bool WhereUsedMatches(const std::string &text, const std::string &find, const std::string &following, bool wholeMatch,
                      bool caseSensitive);

// Writes the lists from the document's stored settings (the dialogs' OK). False when a range
// name names no entry (message 81 or 82 is left in the last-error word) and nothing is written.
bool WriteEntryList(TDDTextCom &command, TDictDoc &document);
bool WriteWhereUsed(TDDTextCom &command, TDictDoc &document);

// A team document's common state is read again before a list's dialog (false: refused, no
// dialog) and written back after it, its time stamp bumped only when `bump`.
bool ReadListTeamCommon(TDictDoc &document);
void WriteListTeamCommon(TDictDoc &document, bool bump);

// The routines of commands 523/530 and 527: the team's common state, the dialog, the list.
bool DoListEntries(TDDTextCom &command);
bool DoWhereUsed(TDDTextCom &command);

// Tests answer the dialogs: the asker sets the document's settings (and the strings) and answers
// OK (true) or Cancel. An empty asker restores the dialog.
using ListDialogAsker = std::function<bool(TDictDoc &document)>;
ListDialogAsker SetListEntriesAsker(ListDialogAsker asker);
ListDialogAsker SetWhereUsedAsker(ListDialogAsker asker);
