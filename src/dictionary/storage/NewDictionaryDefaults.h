#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TDocument;

// The document factory's maker of data dictionaries: kind 13 (own, "MDIC") and 73 (team, "TDIC").
// The dictionary gets its factory values (TDataDoc::SetNewDocumentDefaults); a team dictionary
// also its team object, when the team layer has registered one.
std::unique_ptr<TDocument> MakeDataDictionary(TDocument *source, std::int16_t kind);

// The root code folder of a new dictionary: "MyProject" in the program's folder, lower-cased.
std::string DefaultRootCodeFolder();
