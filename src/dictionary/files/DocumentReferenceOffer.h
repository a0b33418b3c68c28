#pragma once

class TDocument;

// After a document is saved under a new name: when the current dictionary does not reference it
// yet, asks (message 2572) and on Yes adds the file name with the document's type to the
// dictionary's document references, inside the team guard of a team dictionary. Without the
// reference, shapes of the new diagram cannot reach their entries' details.
void OfferDocumentReferences(TDocument &document);
