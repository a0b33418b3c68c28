#pragma once

#include "app/services/ServiceSlot.h"
#include "runtime/QvTypes.h"

class TDocument;

// What the framework needs of the diagram editing framework.
struct DiagramServices {
    // The diagram part of a language change: the document's default language follows
    // CurrentLanguage and its class shapes are refreshed from the dictionary at the next drawing.
    ServiceSlot<void(TDocument &)> ApplyCurrentLanguage;
    // Sets the diagram document's two reference flags (referenced by the current dictionary, by
    // the current requirement document), which its menus enable the reference commands by.
    ServiceSlot<void(TDocument &, bool byDictionary, bool byRqtDoc)> SetReferenceFlags;
};

extern DiagramServices DiagramHooks;

// Page margins (left, top, right, bottom) of new diagram documents.
extern SRect DefaultPageMargins;
