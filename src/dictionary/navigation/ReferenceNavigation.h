#pragma once

#include <cstdint>
#include <string>

class TDictDoc;
class TDataDoc;
class TDocument;
class TMultiDoc;

// Navigation from the References of an entry: a double-clicked reference line opens what it
// names (a diagram object, a state table cell, a code or text file, an entry of this or another
// open dictionary, or a file handed to one of the user's custom applications).

// A reference as its line parses: the document reference number (or one of the pseudo-numbers
// -11 to -13 this dictionary, -26 the current data dictionary, -101 to -104 custom application 1
// to 4), the object kind, the target text and the object name.
struct ParsedEntryReference {
    std::int32_t number = 0;
    std::int16_t kind = 0;
    std::string target;
    std::string objectName;
};

// Acts on one parsed reference of the loaded entry of a dictionary or requirement document.
void OpenParsedReference(TDictDoc &document, const ParsedEntryReference &reference);
// Acts on one line of an entry's reference field (a dictionary's References, a requirement's
// Parent or Child), parsed in the document's own reference language; an empty or unparsable line
// does nothing.
void OpenReferencedDocument(TDictDoc &document, const std::string &line);

// Selects and shows the first object of the current diagram carrying the name and kind (0: any).
// Message 2589 when there is none.
void SelectShapesNamed(TMultiDoc &diagram, const std::string &name, std::int16_t kind);
// Selects the first cell of the state model's current table with that name (2606 when none).
void SelectCellsNamed(TDocument &stateModel, const std::string &name);
// Shows the entry selected alone in its dictionary, saving pending edits first; nothing for a
// name the dictionary lacks.
void GotoEntryInDictionary(TDictDoc &dictionary, const std::string &name);
// The same in the open dictionary of that file name (message 157 when none is open).
void GotoEntryInOtherDictionary(const std::string &name, const std::string &dictionaryFileName);
