#pragma once

#include "runtime/records/QvTypes.h"

#include <functional>
#include <string>

class TDDTextCom;
class TDataDoc;
class TDictDoc;

// Verification of the entries of a data dictionary and of a requirement document.

// Verifies every entry of the command's dictionary; with selectUnused the unused entries end up
// selected in its window. Writes the report and hands it to the text window or a file.
bool DoVerifyDict(TDDTextCom &command, TDataDoc &dictionary, bool selectUnused);
// Verifies the entries of the requirement document within its verification scope.
bool DoVerifyRqts(TDDTextCom &command, TDictDoc &requirements);

// The dialogs before the runs: "List To Disk" with "Select Unused Entries" for the dictionary
// (false on Cancel), "Verify Requirements" for the requirement document. Tests answer them here
// (an empty asker restores the dialog).
using VerifyDictionaryAsker = std::function<bool(bool &toDisk, bool &selectUnused)>;
VerifyDictionaryAsker SetVerifyDictionaryAsker(VerifyDictionaryAsker asker);
using VerifyRequirementsAsker = std::function<bool(TDictDoc &requirements)>;
VerifyRequirementsAsker SetVerifyRequirementsAsker(VerifyRequirementsAsker asker);

// The routines of commands 522 and 529 as the text-report command runs them.
bool RunVerifyDictionary(TDDTextCom &command);
bool RunVerifyRequirements(TDDTextCom &command);
