#pragma once

#include "app/services/DiagramDocumentApi.h"

class TMultiDoc;

// The diagram document as the framework asks it: the clipboard picture's size and scale, the
// clipboard document files, printing, links to diagrams and what New Project sets. The
// document's settings carry the names of several questions (ClipSize, ScaleFactor,
// PageOrientation), so the answers live in this small object that each document owns. A kind
// with more to answer (the state models' table window) derives its own.
class MultiDocDiagramApi : public DiagramDocumentApi {
public:
    explicit MultiDocDiagramApi(TMultiDoc &document) : fDocument(document) {}

    void ApplyCurrentLanguage() override;
    void SetReferenceFlags(bool byDictionary, bool byRqtDoc) override;

    SPoint ClipSize() override;
    std::int16_t ScaleFactor() override;
    void SetScaleTo100() override;
    void ReadyHiddenModel(QWidget *frame) override;

    DiagramPlace CurrentDiagram() override;
    void SetFirstDiagram(std::int16_t number, const std::string &title) override;
    void SetPageCount(std::int16_t across, std::int16_t down) override;
    std::string GetSetting(const std::string &key) override;
    void SetSetting(const std::string &key, const std::string &value) override;
    std::unique_ptr<TCommand> MakeClipboardCommand(TView &view, CommandNumber number) override;
    SRect AllShapesExtent() override;
    void SelectAll(TView &view) override;

    std::pair<std::int16_t, std::int16_t> FindDiagramOrTableByName(const std::string &name) override;
    void SetCurrentLevel(std::int16_t number) override;
    QWidget *StateTableWindow() override { return nullptr; }
    void ArrangeStateModelWindows() override {}
    void SelectStateTable(std::int16_t) override {}

    std::vector<PrintableItem> ListPrintableItems() override;
    void PrintItem(const PrintableItem &item, bool showDialog, MergedPrintJob *merged) override;
    bool PageOrientation() override;
    void SetPageOrientation(bool portrait) override;
    void SetupPrinterPage() override;

    void SetCaseSensitive(bool caseSensitive) override;
    void ApplyDocumentSettings(const GeneratedDocumentSettings &settings) override;

private:
    TMultiDoc &fDocument;
};
