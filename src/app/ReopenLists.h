#pragma once

#include <string>

// The recent projects and files of File > Reopen, kept in the options (entry 1 the most recent,
// at most 100 each). A file used read-only is listed with "[READONLY]" after its path.
// TODO(merge): these belong with the document base class's opening; keep one definition.
void AddReopenFile(const std::string &path, bool readOnly);
void AddReopenProject(const std::string &path);

// Splits a listed file into its path and whether it was used read-only.
std::string ReopenFilePath(const std::string &entry, bool &readOnly);
