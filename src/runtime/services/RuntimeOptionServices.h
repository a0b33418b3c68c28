#pragma once

#include "platform/FilePath.h"
#include "runtime/services/ServiceSlot.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The few program options that runtime routines read. The options record belongs to the
// application layer, which sits above the runtime, so the application registers readers here at
// start-up; until then every query answers with the option's factory value.

using TabStops = std::array<std::int16_t, 15>;

// One entry of the option Replacements: the character (as a text; only its first character counts)
// and what replaces it in report text.
struct ReplacementRec {
    std::string Ch;
    std::string Text;
    bool operator==(const ReplacementRec &) const = default;
};

struct RuntimeOptionQueries {
    ServiceSlot<bool()> notifySameNameCompatibleTypes;       // factory value: off
    ServiceSlot<bool()> stripNamespaceOnDisplayName;         // factory value: on
    ServiceSlot<TabStops()> tabs;                            // factory value: 2, 4, ..., 30
    ServiceSlot<std::string()> userName;                     // option Name; factory value: empty
    ServiceSlot<bool()> cleanText;                           // factory value: on
    ServiceSlot<bool()> specialSymbols;                      // factory value: on
    ServiceSlot<std::vector<ReplacementRec>()> replacements; // factory value: " & < > as HTML
    ServiceSlot<bool()> useDocumentTemplates;                // factory value: off
    ServiceSlot<std::string()> documentTemplatesPath; // factory value: %%DocumentFolder\Quorvane\Document Templates
    ServiceSlot<bool()> previousNextSave;             // factory value: off
    ServiceSlot<std::string()> customFolder;          // "%%customfolder"; factory value: the user's documents
    ServiceSlot<bool()> openToProjectFolder;          // factory value: off
    ServiceSlot<std::string()> listImportFilePath;    // factory value: empty
    ServiceSlot<int()> listFieldSectionFormat;        // 1 plain text, 2 HTML; factory value: 1
    ServiceSlot<void(bool)> setPreviousNextSave;      // without it the setting lasts for the run
    // Not options, but application state that the runtime reads the same way.
    ServiceSlot<platform::FilePath()> projectFolderPath; // unset: the global ProjectFolderPath
    // A stored folder (option text) as the folder it names; unset: ExpandFolderMacros.
    ServiceSlot<platform::FilePath(const std::string &)> expandFolderMacros;
};

// The readers in use. The queries below copy the set under a lock, so a whole set is put in place
// with SetRuntimeOptionQueries, which takes the same lock.
extern RuntimeOptionQueries RuntimeOptionHooks;
// Installs the readers; a reader left empty answers with the factory value. Returns the previous set.
RuntimeOptionQueries SetRuntimeOptionQueries(RuntimeOptionQueries queries);
