#pragma once

#include "diagram/model/DiagramPaneLink.h"
#include "diagram/model/TMultiDoc.h"
#include "objecttask/task/TaskSettingsRec.h"

#include <cstdint>
#include <memory>

class TTaskView;

// The document asks its window only for the width of the Table of Contents pane.
using TaskWindowLink = DiagramPaneLink;

// The document of levelled task diagrams (task models, "MTSK", ".TSK"): the diagram document with
// the kind's record (TaskSettingsRec), its default colours and the menu of a task window.
class TTaskDoc : public TMultiDoc {
public:
    TTaskDoc();
    ~TTaskDoc() override;

    // The initialiser: command 1026 makes a clipboard document.
    void ITaskDoc(CommandNumber madeBy);
    // A clipboard document of the source's settings (the factory's kind 1026).
    static std::unique_ptr<TTaskDoc> MakeClipboardCopy(const TTaskDoc &source);

    // Files ------------------------------------------------------------------------------------
    void ReadKindRecord(BinaryStream &file) override;
    void WriteKindRecord(BinaryStream &file) override;
    void WriteKindSettingsToXML(TXMLNode &defaults) override;
    bool ReadKindSettingFromXML(const TXMLNode &key) override;
    void DoWrite() override { WriteKeepingPaneWidth(fWindow); }

    // Menus ------------------------------------------------------------------------------------
    void DoSetupMenus() override;
    void DoMenuCommand(CommandNumber number) override;
    std::unique_ptr<TTaskView> MakeView();
    std::unique_ptr<TView> MakeModelView() override;
    std::unique_ptr<TCommand> MakeClipboardCommand(TView &view, ClipboardCommand which, bool transfer) override;

    // Line drawing ----------------------------------------------------------------------------------
    void FinishLineDrawing() override;

    // Kind hooks -----------------------------------------------------------------------------------
    std::int32_t DictionaryChangeCount() const override;
    void ApplyKindShapeDefaults(TDgmShape &shape) override;
    DiagramEditRules *EditRules() override;
    ReferenceVerifySwitches ReferenceSwitches() const override { return RecordReferenceSwitches(Rec); }

    // Inverts Smoothing for the document, the connection prototype and every task connection.
    void ToggleTaskConnectionSmoothing();

    TaskSettingsRec Rec;
    TaskWindowLink *fWindow = nullptr;

private:
    std::unique_ptr<DiagramEditRules> fEditRules;
};

// The task document behind a document, or null.
inline TTaskDoc *AsTaskDoc(TDocument *document)
{
    return dynamic_cast<TTaskDoc *>(document);
}

// Document kind numbers of the factory.
constexpr std::int16_t kTaskDocumentKind = 19;
constexpr std::int16_t kTaskClipboardKind = 1026;
