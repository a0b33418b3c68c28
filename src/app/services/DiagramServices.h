#pragma once

#include "app/services/ServiceSlot.h"
#include "runtime/QvTypes.h"

class QWidget;
class TDocument;

// What the framework needs of the diagram editing framework.
struct DiagramServices {
    // The diagram part of a language change: the document's default language follows
    // CurrentLanguage and its class shapes are refreshed from the dictionary at the next drawing.
    ServiceSlot<void(TDocument &)> ApplyCurrentLanguage;
    // Sets the diagram document's two reference flags (referenced by the current dictionary, by
    // the current requirement document), which its menus enable the reference commands by.
    ServiceSlot<void(TDocument &, bool byDictionary, bool byRqtDoc)> SetReferenceFlags;
    // The private clipboard's picture: the drawing's clipping size in drawing units, the scale
    // setting (4 = 100 %), and the change to 100 % that applies the current diagram's page counts
    // again (which sets the zoom state from the new scale).
    ServiceSlot<SPoint(TDocument &)> ClipSize;
    ServiceSlot<std::int16_t(TDocument &)> ScaleFactor;
    ServiceSlot<void(TDocument &)> SetScaleTo100;
    // A diagram document read without a window: makes its hidden image (owned by `frame`) and its
    // view, and applies the kind's display settings (table grid, object and data model options).
    ServiceSlot<void(TDocument &, QWidget *frame)> ReadyHiddenModel;
};

extern DiagramServices DiagramHooks;

// Page margins (left, top, right, bottom) of new diagram documents.
extern SRect DefaultPageMargins;
