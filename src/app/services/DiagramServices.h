#pragma once

#include "app/services/ServiceSlot.h"
#include "runtime/QvTypes.h"

#include <memory>
#include <string>
#include <utility>

class QWidget;
class TCommand;
class TDocument;
class TView;

// A diagram of a diagram document: its number (1-based), title and page count.
struct DiagramPlace {
    std::int16_t number = 0;
    std::string title;
    std::int16_t pagesAcross = 1;
    std::int16_t pagesDown = 1;
};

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
    // view (whoever frees the document frees the view and its image with it), and applies the
    // kind's display settings (table grid, object and data model options).
    ServiceSlot<void(TDocument &, QWidget *frame)> ReadyHiddenModel;

    // The clipboard document files. The current diagram; the first diagram's number and title;
    // the page count (SetPageCount, clamped by the kind); a setting of the document record by its
    // XML key, as text (empty for a key the kind does not have).
    ServiceSlot<DiagramPlace(TDocument &)> CurrentDiagram;
    ServiceSlot<void(TDocument &, std::int16_t number, const std::string &title)> SetFirstDiagram;
    ServiceSlot<void(TDocument &, std::int16_t across, std::int16_t down)> SetPageCount;
    ServiceSlot<std::string(TDocument &, const std::string &key)> GetSetting;
    ServiceSlot<void(TDocument &, const std::string &key, const std::string &value)> SetSetting;
    // The kind's command for the view: 104 copies the selection to the private clipboard, 105
    // pastes the private clipboard's shapes where they lie (structure charts: paste mode 0).
    ServiceSlot<std::unique_ptr<TCommand>(TView &, CommandNumber)> MakeClipboardCommand;
    // The union of the current diagram's shape extents (GetSelectionExtent of all shapes), and
    // selecting all of them.
    ServiceSlot<SRect(TDocument &)> AllShapesExtent;
    ServiceSlot<void(TView &)> SelectAll;

    // Links to diagrams. The diagram and (state models only) state table of a name, 0 for none;
    // making a diagram current (SetCurrentLevel).
    ServiceSlot<std::pair<std::int16_t, std::int16_t>(TDocument &, const std::string &name)> FindDiagramOrTableByName;
    ServiceSlot<void(TDocument &, std::int16_t number)> SetCurrentLevel;
    // State models: the table window, the arrangement of the two windows after the arrangement
    // choice was set to 0, and making a state table current.
    ServiceSlot<QWidget *(TDocument &)> StateTableWindow;
    ServiceSlot<void(TDocument &)> ArrangeStateModelWindows;
    ServiceSlot<void(TDocument &, std::int16_t table)> SelectStateTable;
};

extern DiagramServices DiagramHooks;

// Page margins (left, top, right, bottom) of new diagram documents.
extern SRect DefaultPageMargins;
