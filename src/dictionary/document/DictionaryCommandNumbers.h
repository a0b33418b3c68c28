#pragma once

#include "runtime/records/QvTypes.h"

// The numbers of the dictionary menu's commands that the dictionary windows and the layers above
// them (requirements, reports) name in more than one file, one name each, so that a menu item, its
// enabling and its handler agree. A number named in one file only stays there.

// The Report menu's dictionary lists, run by the reports layer's text report routines.
inline constexpr CommandNumber kVerifyDictionaryCommand = 522;
inline constexpr CommandNumber kListEntriesCommand = 523;
inline constexpr CommandNumber kWhereUsedCommand = 527;
inline constexpr CommandNumber kEntryDetailsCommand = 553;

// Importing into the dictionary, and the namespace tree.
inline constexpr CommandNumber kImportDictionaryCommand = 524;
inline constexpr CommandNumber kImportRequirementsCommand = 531;
inline constexpr CommandNumber kNamespaceVisibilityCommand = 1863;

// The dictionary's list of the documents it references.
inline constexpr CommandNumber kDocumentReferencesCommand = 863;

// The template managers: the dictionary's, registered by the requirements layer, and the
// requirement document's.
inline constexpr CommandNumber kDictionaryTemplateManagerCommand = 2604;
inline constexpr CommandNumber kRequirementTemplateManagerCommand = 2633;
