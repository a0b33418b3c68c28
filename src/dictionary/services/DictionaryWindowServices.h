#pragma once

#include "app/services/NotAvailable.h"
#include "runtime/records/QvTypes.h"

#include <string>

class TDataDoc;
class TDictDoc;

// The dictionary window's dialogs and reports, registered by the parts built above the dictionary.
// Calls with no document of the caller's own at hand.
struct DictionaryWindowServices {
    // Opens a text window when none is open and posts the dictionary text report of the menu
    // command (527 "Where Used...", 553 "Entry Details..."). Unregistered: not available.
    ServiceSlot<void(TDictDoc &, CommandNumber)> PostTextReport;
    // The "Size & Location" dialog on the document. Unregistered: not available.
    ServiceSlot<void(TDictDoc &)> ShowSizeAndLocation;
    // The "Dictionary Entries" dialog on a data dictionary, the entry given (if any) chosen at the
    // start: false on Cancel, else the single chosen entry's name (empty when none).
    ServiceSlot<bool(TDataDoc &, const std::string *preselect, std::string &chosen)> ShowEntriesDialog;
};

extern DictionaryWindowServices DictionaryWindowHooks;
