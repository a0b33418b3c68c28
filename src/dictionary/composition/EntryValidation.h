#pragma once

#include "runtime/records/QvTypes.h"

#include <string>

class TDataDoc;
struct EntryFormTexts;

// Nesting the composition walk allows; the depth message names one less.
constexpr int kMaxCompositionDepth = 50;

// Checks an entry about to be stored from the given form texts (TDataDoc::ValidateEntry reads them
// from the dictionary window): an empty name is 55; then the References (TextToReferences), the
// walk of the Composition, the Composition itself (offering to create the names that are no
// entries), and for a class that is no table its operation names: a blank between two names is
// 2877, operations that are no entries are offered for creation. The result is left in LastError;
// the warning 89 of the References does not stop the later checks and stays when nothing else is
// found.
void ValidateEntryForm(TDataDoc &dictionary, const std::string &name, const EntryFormTexts &texts);

// The message of the depth error for a walk that started at `startName`.
std::string CompositionDepthMessage(const std::string &startName);
