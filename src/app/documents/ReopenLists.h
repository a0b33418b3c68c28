#pragma once

#include <string>

// A file on the Reopen list that was used read-only is listed with "[READONLY]" after its path.
// Splits a listed file into its path and whether it was used read-only.
std::string ReopenFilePath(const std::string &entry, bool &readOnly);
