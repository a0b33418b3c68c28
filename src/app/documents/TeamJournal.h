#pragma once

#include "platform/FilePath.h"

#include <string>

// The journal of a shared document's unfinished change (runtime/files/RegionJournal.h), beside
// the document and named like its lock file ("Shared_tdd.JN" for "Shared.tdd"). Whoever takes the
// document's lock finishes the change the journal holds before anything of the file is read.
platform::FilePath JournalFileName(const platform::FilePath &documentPath);
