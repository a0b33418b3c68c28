#pragma once

#include <functional>

class TDocument;

// Services of the subsystems above that opening and saving call.
struct DocumentServices {
    // The offer to reference a document saved under a new name from the open dictionary and
    // requirement documents (asks, adds the references within the team guards).
    std::function<void(TDocument &document)> OfferDocumentReferences;
    // Reads a team template through the team layer (".TDD", ".TRQ" templates).
    std::function<bool(TDocument &document)> ReadTeamTemplate;
};
extern DocumentServices DocumentHooks;
