#pragma once

#include "app/services/NotAvailable.h"

#include <cstdint>
#include <string>
#include <vector>

class TMultiDoc;

// What the diagram window's commands need of subsystems above the diagram framework. Each slot is
// registered by its subsystem at start-up; until then the command that needs it is disabled or
// says it is not available.

// The files an entry of the dictionary keeps (code, specification, test, HTML) and its notes.
enum class EntryFileKind { Code, Specification, Test, HTML, Notes };

struct DiagramWindowServices {
    // Dictionary: opens (creating when missing) the file or notes of the current dictionary's
    // entry of that name; false when the dictionary has no such entry.
    ServiceSlot<bool(const std::string &entryName, EntryFileKind kind)> OpenEntryFile;
    // Dictionary: whether the entry of that name exists (`found`) and has a specification file.
    ServiceSlot<bool(const std::string &entryName, bool &found)> EntryHasSpecification;
    // Dictionary windows: the "Apply Namespace" dialog. False on Cancel; otherwise the chosen
    // namespace ("<< No Namespace >>" for none) and whether it applies to the whole document.
    ServiceSlot<bool(std::string &nameSpace, bool &wholeDocument)> AskApplyNamespace;

    // Requirements: the "Show Requirements" command on a diagram document.
    ServiceSlot<void(TMultiDoc &document)> ShowRequirements;
    // Requirements: the "Remove Requirement Reference" dialog on a diagram document.
    ServiceSlot<void(TMultiDoc &document)> RemoveRequirementReferences;
    // Requirements: the current requirement document has an entry loaded in its window.
    ServiceSlot<bool()> RequirementEntryLoaded;
    // Requirements: the identifiers of the entries selected in the current requirement document's
    // list, in name order.
    ServiceSlot<std::vector<std::int32_t>()> SelectedRequirementEntries;
    // Requirements: the type (four characters) the current requirement document records for a
    // referenced document of that file name; empty when none.
    ServiceSlot<std::string(const std::string &documentFileName)> RequirementsFileType;
    // Requirements: loads the entry, appends one reference line (ending in a carriage return) to
    // its Parent (870) or Child (871) field and saves it; a reference that would make the text too
    // long is not appended.
    ServiceSlot<void(std::int16_t command, std::int32_t entry, const std::string &reference)>
        AppendRequirementReference;
    // Requirements: selects the entries again and brings the requirement window forward.
    ServiceSlot<void(const std::vector<std::int32_t> &entries)> ReselectRequirementEntries;
};

extern DiagramWindowServices DiagramWindowHooks;
