#pragma once

#include "app/services/NotAvailable.h"

#include <string>
#include <vector>

// What Print Diagrams and Tables needs that concerns no one document; what it asks of a diagram
// document is DiagramDocumentApi (ListPrintableItems, PrintItem, the page orientation and set-up).
struct PrintServices {
    // The current dictionary's namespaces and its remembered print namespace.
    ServiceSlot<std::vector<std::string>()> DictionaryNamespaces;
    ServiceSlot<std::string()> PrintNamespace;
    ServiceSlot<void(const std::string &)> SetPrintNamespace;
};

extern PrintServices PrintHooks;
