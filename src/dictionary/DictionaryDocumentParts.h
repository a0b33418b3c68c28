#pragma once

// Registers what the dictionary document offers the rest of the program: the factory's
// dictionary kinds (13 dictionary, 73 team dictionary) and the diagram editors' dictionary hooks
// (defining an object's entry, the document-reference test, the case rule, the entry test and
// the saving of the loaded entry's edits). Called by RegisterDictionaryParts().
void RegisterDictionaryDocumentParts();
