#pragma once

#include "runtime/services/RuntimeOptionServices.h"

#include <cstdint>
#include <string>
#include <vector>

// The options that runtime routines read, each answered by its registered reader or, while none is
// registered, by the option's factory value.

bool NotifySameNameCompatibleTypesOption();
bool StripNamespaceOnDisplayNameOption();
TabStops TabsOption();
std::string UserNameOption();
bool CleanTextOption();
bool SpecialSymbolsOption();
std::vector<ReplacementRec> ReplacementsOption();
bool UseDocumentTemplatesOption();
std::string DocumentTemplatesPathOption();
bool PreviousNextSaveOption();
std::string CustomFolderOption();
bool OpenToProjectFolderOption();
// The list file the option names (its text decoded, its folder macro expanded); empty for none.
platform::FilePath ListImportFilePathOption();
int ListFieldSectionFormatOption();
void SetPreviousNextSaveOption(bool on);
platform::FilePath ProjectFolderPathValue();
platform::FilePath ExpandFolderMacrosHook(const std::string &storedFolder);
