#pragma once

#include "diagram/model/DiagramPaneLink.h"
#include "diagram/model/TMultiDoc.h"
#include "structured/dfd/DFDSettingsRec.h"

#include <cstdint>
#include <memory>
#include <string>

class TDFDView;

// Data flow methods (the document's Method).
namespace DFDMethod {
constexpr std::int16_t YourdonDeMarco = 21;
constexpr std::int16_t GaneSarson = 22;
constexpr std::int16_t ActionDFD = 23;
} // namespace DFDMethod

// The document asks its window only for the width of the Table of Contents pane.
using DFDWindowLink = DiagramPaneLink;

// The document of levelled data flow diagrams (process models, "MDFD", ".DFD"): the diagram
// document with the kind's record (DFDSettingsRec), its default colours, process numbering and
// the menu of a data flow window.
class TDFDDoc : public TMultiDoc {
public:
    TDFDDoc();
    ~TDFDDoc() override;

    // The initialiser: command 1009 makes a clipboard document.
    void IDFDDoc(CommandNumber madeBy);
    // A clipboard document of the source's settings (the factory's kind 1009).
    static std::unique_ptr<TDFDDoc> MakeClipboardCopy(const TDFDDoc &source);

    // Files ------------------------------------------------------------------------------------
    void ReadKindRecord(BinaryStream &file) override;
    void WriteKindRecord(BinaryStream &file) override;
    void WriteKindSettingsToXML(TXMLNode &defaults) override;
    bool ReadKindSettingFromXML(const TXMLNode &key) override;
    // Written without a window, the document keeps no pane width of its own.
    void DoWrite() override { WriteKeepingPaneWidth(fWindow, 0); }

    // Menus ------------------------------------------------------------------------------------
    void DoSetupMenus() override;
    void DoMenuCommand(CommandNumber number) override;
    std::unique_ptr<TDFDView> MakeView();
    std::unique_ptr<TView> MakeModelView() override;
    std::unique_ptr<TCommand> MakeClipboardCommand(TView &view, ClipboardCommand which, bool transfer) override;

    // Line drawing ----------------------------------------------------------------------------------
    void FinishLineDrawing() override;

    // Kind hooks -----------------------------------------------------------------------------------
    std::int32_t DictionaryChangeCount() const override;
    std::string KindDiagramNumberPrefix() const override;
    void ApplyKindShapeDefaults(TDgmShape &shape) override;
    DiagramEditRules *EditRules() override;
    ReferenceVerifySwitches ReferenceSwitches() const override { return RecordReferenceSwitches(Rec); }

    // Inverts Smoothing for the document, the flow prototype and every flow.
    void ToggleSmoothing();

    DFDSettingsRec Rec;
    DFDWindowLink *fWindow = nullptr;

private:
    std::unique_ptr<DiagramEditRules> fEditRules;
};

// The data flow document behind a document, or null.
inline TDFDDoc *AsDFDDoc(TDocument *document)
{
    return dynamic_cast<TDFDDoc *>(document);
}

// Process numbering: the number a new process of the current diagram gets (-1 under Action DFD,
// 0 on a context diagram, else the lowest number from 1 that no process of the diagram carries).
std::int16_t NextProcessNumber(TDFDDoc &document);
// Whether a process of the current diagram or of a pending paste, other than the shape of
// identifier `skip`, carries the number (never for -1).
bool ProcessNumberInUse(TDFDDoc &document, const TDgmShape *skip, std::int16_t number);

// Document kind numbers of the factory.
constexpr std::int16_t kDFDClipboardKind = 1009;
