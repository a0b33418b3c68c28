#pragma once

#include "app/services/ServiceSlot.h"
#include "runtime/QvTypes.h"

class TDocument;

// What the framework needs of the diagram editing framework.
struct DiagramServices {
    // The diagram part of a language change: the document's default language follows
    // CurrentLanguage and its class shapes are refreshed from the dictionary at the next drawing.
    ServiceSlot<void(TDocument &)> ApplyCurrentLanguage;
    // The private clipboard's picture: the drawing's clipping size in drawing units, the scale
    // setting (4 = 100 %), and the change to 100 % that applies the current diagram's page counts
    // again (which sets the zoom state from the new scale).
    ServiceSlot<SPoint(TDocument &)> ClipSize;
    ServiceSlot<std::int16_t(TDocument &)> ScaleFactor;
    ServiceSlot<void(TDocument &)> SetScaleTo100;
};

extern DiagramServices DiagramHooks;

// Page margins (left, top, right, bottom) of new diagram documents.
extern SRect DefaultPageMargins;
