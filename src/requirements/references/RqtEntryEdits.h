#pragma once

#include "diagram/view/DiagramCommandNumbers.h"
#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>

class TRqtDoc;

// Edits of the entry loaded in a requirement document's window that other windows ask for.

// Adds one reference line (ending in CR) to the loaded entry of the current requirement document
// as a parent (870) or child (871) reference and saves it; pending edits of the entry are saved
// first. A line that would make the field longer than 32766 characters is not added.
void AppendRqtReferenceToLoadedEntry(CommandNumber command, const std::string &reference);
// Loads the entry first.
void AppendRqtReferenceToEntry(CommandNumber command, std::int32_t entry, const std::string &reference);

// A form text with CR line ends (the form may give CR LF or LF).
std::string WithCRLineEnds(const std::string &text);

// The open requirement document whose file name (without folder) is exactly `name`; the only
// open one when `name` is empty.
TRqtDoc *OpenRequirementDocument(const std::string &name);
// Brings the document's window forward, selects the entry of that name alone and loads it.
void GotoRequirementEntry(TRqtDoc &document, const std::string &entryName);
