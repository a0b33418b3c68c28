#pragma once

#include "app/services/ServiceSlot.h"

#include <string>
#include <vector>

class QPainter;
class QPrinter;
class TDocument;

// What printing several diagrams needs of the diagram documents and state models.
struct PrintableItem {
    std::string name;     // the diagram's or table's name
    std::string kindText; // the document's model title and notation, or the table's kind
    bool isTable = false;
};

// A merged job that the caller has begun: the item prints its pages here, on the page the caller
// has started (further pages of its own with printer->newPage()), and neither begins nor ends
// the job.
struct MergedPrintJob {
    QPrinter *printer = nullptr;
    QPainter *painter = nullptr;
};

struct PrintServices {
    // The named diagrams (and, for a state model, state tables) in use of a diagram document.
    ServiceSlot<std::vector<PrintableItem>(TDocument &)> ListPrintableItems;
    // Makes the item current, shows its window and prints it. Without a merged job it begins and
    // ends its own, showing the print dialog when asked (RunPrintDialog).
    ServiceSlot<void(TDocument &, const PrintableItem &, bool showDialog, MergedPrintJob *merged)> PrintItem;
    // The document's page orientation (true: portrait) and its page set-up from the paper size.
    ServiceSlot<bool(TDocument &)> PageOrientation;
    ServiceSlot<void(TDocument &, bool portrait)> SetPageOrientation;
    ServiceSlot<void(TDocument &)> SetupPrinterPage;
    // The current dictionary's namespaces and its remembered print namespace.
    ServiceSlot<std::vector<std::string>()> DictionaryNamespaces;
    ServiceSlot<std::string()> PrintNamespace;
    ServiceSlot<void(const std::string &)> SetPrintNamespace;
};

extern PrintServices PrintHooks;
