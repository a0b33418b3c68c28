#pragma once

#include "app/services/NotAvailable.h"

#include <string>

class TMultiDoc;

// What the diagram document's files need of subsystems above it, with no document of theirs at
// hand: the "Document To XML" dialog belongs to the dictionary windows and tools. It is shown on
// the document with a proposed file name and answers the file to write, or the empty text when
// the user cancelled (or the export for the other edition was refused). Unregistered, the export
// that has to ask for its file says it is not available.
struct DiagramFileServices {
    ServiceSlot<std::string(TMultiDoc &document, const std::string &proposedName)> AskDocumentToXML;
};

extern DiagramFileServices DiagramFileHooks;
