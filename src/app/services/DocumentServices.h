#pragma once

#include "app/services/NotAvailable.h"

class TDocument;

// Services of the subsystems above that opening and saving call.
struct DocumentServices {
    // The offer to reference a document saved under a new name from the open dictionary and
    // requirement documents (asks, adds the references within the team guards).
    ServiceSlot<void(TDocument &document)> OfferDocumentReferences;
    // Reads a team template through the team layer (".TDD", ".TRQ" templates).
    ServiceSlot<bool(TDocument &document)> ReadTeamTemplate;
};
extern DocumentServices DocumentHooks;
