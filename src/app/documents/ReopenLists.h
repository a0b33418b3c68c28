#pragma once

#include "platform/FilePath.h"

#include <string>

// A file on the Reopen list that was used read-only is listed with "[READONLY]" after its path.
// Splits a listed file into its path and whether it was used read-only.
// The entry is the options' record of the path.
platform::FilePath ReopenFilePath(const std::string &entry, bool &readOnly);
