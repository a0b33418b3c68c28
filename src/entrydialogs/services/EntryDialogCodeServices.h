#pragma once

#include "app/services/NotAvailable.h"
#include "platform/FilePath.h"

#include <cstdint>
#include <string>

class TDataDoc;

// What the entry dialogs, the code settings dialogs and the file windows ask of code generation,
// which is built above them: its settings, its Customize dialogs and the code it writes for them.
// Code generation registers each slot at start-up; until then the button or command it serves is
// unavailable and says so.
struct EntryDialogCodeServices {
    // Builds a view's default SQL code from its columns, stores it as the view's "ViewCode" and
    // returns it.
    ServiceSlot<std::string(TDataDoc &, std::int32_t viewID)> MakeDefaultViewCode;
    // The report tools' "Data File Editor" on a data file (its full local path); the editor saves
    // the file itself. Registered by the report scripting subsystem; until then the causal state
    // dialog only creates empty data files and says the editor is not available.
    // The data file by the file system's bytes of its path.
    ServiceSlot<void(const platform::FilePath &dataFile)> EditDataFile;
    // The report tools' "File Name" dialog, captioned by the caller, for the name of a new data
    // file; false on Cancel. Until it is registered a plain name question stands in.
    ServiceSlot<bool(const std::string &caption, std::string &name)> AskDataFileName;
};

extern EntryDialogCodeServices EntryDialogCodeHooks;

// Puts the slots back to unregistered (tests).
void ResetEntryDialogCodeHooks();
