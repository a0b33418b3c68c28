#pragma once

#include "runtime/options/OptionRecords.h"

#include <array>
#include <cstdint>
#include <string>

// The program options that the runtime's dialogs, pickers and text controls read. The options record
// itself belongs to the application framework, which the runtime may not include; the framework
// registers DialogHooks.fillDialogOptions, which copies the fields below in, and
// storeDialogOptions, which copies back the few that the runtime changes (the code filters, the
// Insert Tag dialog's place); StoreDialogOptions() calls it.
//
// Until the framework has filled it, `present` is false and every routine that needs the options
// behaves as it does before the option file has been read.

struct DialogOptions {
    bool present = false;

    // Dialog creation.
    std::int16_t DialogPosition = 1;
    bool ScriptDialogControl = false;
    std::array<ToolsRec, 99> Tools{}; // tools 1 to 99 at [0] to [98]

    // Notes text controls (tab stops come from TabsOption()).
    bool NotesLineWrapping = true;
    bool NotesAllowTabs = false;
    std::int16_t NotesTextSize = 10;
    std::string NotesTextFont = "Courier New";

    // Insert Tag dialog place; a height of 0 means never stored.
    std::int16_t ScriptInsertHeight = 0;
    std::int16_t ScriptInsertWidth = 0;
    std::int16_t ScriptInsertTop = 0;
    std::int16_t ScriptInsertLeft = 0;

    // Document kinds offered by the open dialogs.
    bool ShowTest = true;
    bool ShowSpecification = true;
    bool ShowTeamDocuments = true;
    bool ShowRequirements = true;
    bool ShowProcessModels = true;
    bool ShowStructureModels = true;
    bool ShowClassModels = true;
    bool ShowDataModels = true;
    bool ShowObjectModels = true;
    bool ShowTaskModels = true;
    bool ShowScreenModels = true;
    bool ShowStateModels = true;
    bool ShowHTML = true;
    bool CustomTestEditor = false;
    std::string TestExtension;
    bool CustomSpecEditor = false;
    std::string SpecExtension;

    // Folders and files the pickers look in.
    std::string ScriptPath;
    std::string ScrapbookFolder;
    std::string SimulationFolder;
    std::array<LanguageSpecificPrefs, 4> LangPrefs{};
};

// The one record the runtime reads. With fillDialogOptions registered, the record is refilled on
// every call, so the runtime never works from options older than the framework's.
DialogOptions &RuntimeDialogOptions();

// Hands `changed` (after the runtime changed a field above that belongs in the option file) to the
// framework's storeDialogOptions; nothing when none is registered.
void StoreDialogOptions(const DialogOptions &changed);

// Puts the factory values back, unregisters the fill and the store and marks the record absent
// (start-up and tests).
void ResetRuntimeDialogOptions();
