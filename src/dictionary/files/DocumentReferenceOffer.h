#pragma once

#include "platform/FilePath.h"

#include <string>

class TDocument;

// The file name (without folder) of the document at `path` as a document reference list records it:
// Windows-1252, a letter beyond it as its reference, at most 225 bytes. When the name cannot be
// recorded so, the user is told which list refuses which file and the answer is false: a name cut
// short would name another file.
bool RecordReferenceName(const platform::FilePath &path, const std::string &list, std::string &recorded);

// After a document is saved under a new name: when the current dictionary does not reference it
// yet, asks (message 2572) and on Yes adds the file name with the document's type to the
// dictionary's document references, inside the team guard of a team dictionary. Without the
// reference, shapes of the new diagram cannot reach their entries' details.
void OfferDocumentReferences(TDocument &document);
