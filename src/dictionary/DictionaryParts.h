#pragma once

// Registers what the layers below ask of the data dictionary at start-up: the runtime's
// dictionary services (the current dictionary, entries by name and ID, their texts, namespace
// names, the case rule) and the framework's DictionaryHooks that concern no one document (is a
// dictionary current, is it a team dictionary, does it hold an entry). What is asked of one
// dictionary document goes through the document's own interfaces (TDataDoc answers
// DictionaryApi()). The program's wiring calls this; calling it again changes nothing.
void RegisterDictionaryParts();
