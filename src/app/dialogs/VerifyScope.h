#pragma once

#include "app/services/EntryDocumentApi.h"

#include <cstdint>
#include <string>
#include <vector>

class TDataDoc;
class TDocument;

// The verification range of dictionary and requirement documents. The "Verify Requirements"
// dialog and the documents belong to the dictionary tools, which answer EntryDocumentApi; for a
// document without it the dialog is reported as not available and no entry is within range.

// Shows "Verify Requirements" for `document`; true for OK.
bool ShowVerifyRqtDialog(TDocument *document);

// True when entry `entry` (from 1) of `document` is within its verification range; namespaces
// are numbered in `dataDictionary`.
bool EntryPassesScope(TDocument *document, TDataDoc *dataDictionary, std::int32_t entry);

// The namespace names of a data dictionary, namespace 1 first (from the runtime's dictionary
// services).
std::vector<std::string> DataDictionaryNamespaces(TDataDoc *dataDictionary);

// The rule itself, on what the documents answer.
bool EntryPassesScope(const VerifyRangeSettings &settings, const std::vector<std::string> &namespaceNames,
                      const VerifyEntryFacts &entry);
