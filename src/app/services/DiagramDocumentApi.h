#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QPainter;
namespace platform {
class Printer;
}
class QWidget;
class TCommand;
class TView;

// A diagram (or, of a state model, a state table) that Print Diagrams and Tables offers.
struct PrintableItem {
    std::string name;     // the diagram's or table's name
    std::string kindText; // the document's model title and notation, or the table's kind
    bool isTable = false;
};

// A merged job that the caller has begun: the item prints its pages here, on the page the caller
// has started (further pages of its own with printer->newPage()), and neither begins nor ends
// the job.
struct MergedPrintJob {
    platform::Printer *printer = nullptr;
    QPainter *painter = nullptr;
};

// The diagram settings a generated document gets from the New Project dialog's choices, named
// by their XML keys; a setting left unset keeps the document's own value.
struct GeneratedDocumentSettings {
    std::int16_t Method = 0; // 0: keep
    std::vector<std::pair<std::string, int>> Settings;
};

// A diagram of a diagram document: its number (1-based), title and page count.
struct DiagramPlace {
    std::int16_t number = 0;
    std::string title;
    std::int16_t pagesAcross = 1;
    std::int16_t pagesDown = 1;
};

// What the framework asks of a diagram document. Every diagram kind implements it and answers it
// from TDocument::DiagramApi(); a document that answers none is no diagram, and a command that
// needs one is disabled or says it is not available.
class DiagramDocumentApi {
public:
    virtual ~DiagramDocumentApi() = default;

    // The diagram part of a language change: the document's default language follows
    // CurrentLanguage and its class shapes are refreshed from the dictionary at the next drawing.
    virtual void ApplyCurrentLanguage() = 0;
    // Sets the document's two reference flags (referenced by the current dictionary, by the
    // current requirement document), which its menus enable the reference commands by.
    virtual void SetReferenceFlags(bool byDictionary, bool byRqtDoc) = 0;

    // The private clipboard's picture: the drawing's clipping size in drawing units, the scale
    // setting (4 = 100 %), and the change to 100 % that applies the current diagram's page counts
    // again (which sets the zoom state from the new scale).
    virtual SPoint ClipSize() = 0;
    virtual std::int16_t ScaleFactor() = 0;
    virtual void SetScaleTo100() = 0;
    // A document read without a window: makes its hidden image (owned by `frame`) and its view
    // (whoever frees the document frees the view and its image with it), and applies the kind's
    // display settings (table grid, object and data model options).
    virtual void ReadyHiddenModel(QWidget *frame) = 0;

    // The clipboard document files. The current diagram; the first diagram's number and title;
    // the page count (SetPageCount, clamped by the kind); a setting of the document record by its
    // XML key, as text (empty for a key the kind does not have).
    virtual DiagramPlace CurrentDiagram() = 0;
    virtual void SetFirstDiagram(std::int16_t number, const std::string &title) = 0;
    virtual void SetPageCount(std::int16_t across, std::int16_t down) = 0;
    virtual std::string GetSetting(const std::string &key) = 0;
    virtual void SetSetting(const std::string &key, const std::string &value) = 0;
    // The kind's command for the document's view: 104 copies the selection to the private
    // clipboard, 105 pastes the private clipboard's shapes where they lie (structure charts: paste
    // mode 0).
    virtual std::unique_ptr<TCommand> MakeClipboardCommand(TView &view, CommandNumber number) = 0;
    // The union of the current diagram's shape extents (GetSelectionExtent of all shapes), and
    // selecting all of them in the view.
    virtual SRect AllShapesExtent() = 0;
    virtual void SelectAll(TView &view) = 0;

    // Links to diagrams. The diagram and (state models only) state table of a name, 0 for none;
    // making a diagram current (SetCurrentLevel).
    virtual std::pair<std::int16_t, std::int16_t> FindDiagramOrTableByName(const std::string &name) = 0;
    virtual void SetCurrentLevel(std::int16_t number) = 0;
    // State models: the table window, the arrangement of the two windows after the arrangement
    // choice was set to 0, and making a state table current. Other kinds: none, nothing.
    virtual QWidget *StateTableWindow() = 0;
    virtual void ArrangeStateModelWindows() = 0;
    virtual void SelectStateTable(std::int16_t table) = 0;

    // Printing. The named diagrams (and, for a state model, state tables) in use; printing one
    // (makes it current, shows its window and prints it; without a merged job it begins and ends
    // its own, showing the print dialog when asked: RunPrintDialog); the page orientation (true:
    // portrait) and the page set-up from the paper size.
    virtual std::vector<PrintableItem> ListPrintableItems() = 0;
    virtual void PrintItem(const PrintableItem &item, bool showDialog, MergedPrintJob *merged) = 0;
    virtual bool PageOrientation() = 0;
    virtual void SetPageOrientation(bool portrait) = 0;
    virtual void SetupPrinterPage() = 0;

    // New Project: the case rule of names and the settings a generated document gets.
    virtual void SetCaseSensitive(bool caseSensitive) = 0;
    virtual void ApplyDocumentSettings(const GeneratedDocumentSettings &settings) = 0;
};

// Page margins (left, top, right, bottom) of new diagram documents; set by the start-up.
extern SRect DefaultPageMargins;
