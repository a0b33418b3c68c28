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
std::string ListImportFilePathOption();
int ListFieldSectionFormatOption();
void SetPreviousNextSaveOption(bool on);
std::string ProjectFolderPathValue();
std::string ExpandFolderMacrosHook(const std::string &folder);
