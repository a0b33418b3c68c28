#pragma once

#include "diagram/model/DiagramPaneLink.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/files/TypedBlock.h"
#include "structured/sc/SCSettingsRec.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class TModule;
class TSCView;

// The document asks its window only for the width of the Table of Contents pane.
using SCWindowLink = DiagramPaneLink;

// The stubs of one diagram by stub number: slot n - 1 holds the IDs of its stubs numbered n.
using SCStubTable = std::array<TypedBlock, kMaxStubNumber>;

// The document of structure charts ("DESD", ".SC"): the diagram document with the kind's record
// (SCSettingsRec), per diagram the lists that tie stubs of one number together, and the menu of a
// structure chart window.
class TSCDoc : public TMultiDoc {
public:
    TSCDoc();
    ~TSCDoc() override;

    // The initialiser: command 1008 makes a clipboard document.
    void ISCDoc(CommandNumber madeBy);
    // A clipboard document of the source's settings (the factory's kind 1008).
    static std::unique_ptr<TSCDoc> MakeClipboardCopy(const TSCDoc &source);

    // A link whose drawing the user ends gets its arrow head as one that ends on its module.
    void FinishLineDrawing() override;

    // Diagrams ---------------------------------------------------------------------------------
    void ClearDiagramRecord(std::int16_t diagram) override;
    // The stub lists of diagram d, made empty when the diagram has none yet; null for a number
    // outside 1..1000.
    SCStubTable *StubTable(std::int16_t d);
    // Stub list n (1..50) of diagram d; null when the number is outside the table.
    TypedBlock *StubList(std::int16_t d, std::int16_t n);

    // Files ------------------------------------------------------------------------------------
    void ReadKindRecord(BinaryStream &file) override;
    void WriteKindRecord(BinaryStream &file) override;
    void ReadDiagramPrefix(BinaryStream &file, std::int16_t diagram) override;
    void WriteDiagramPrefix(BinaryStream &file, std::int16_t diagram) override;
    void WriteKindSettingsToXML(TXMLNode &defaults) override;
    bool ReadKindSettingFromXML(const TXMLNode &key) override;
    void WriteKindDiagramXML(TXMLNode &diagram, std::int16_t d, DiagramXmlPlace place) override;
    bool ReadKindDiagramXML(const TXMLNode &element, std::int16_t d) override;
    void DoWrite() override { WriteKeepingPaneWidth(fWindow); }

    // Menus ------------------------------------------------------------------------------------
    void DoSetupMenus() override;
    void DoMenuCommand(CommandNumber number) override;
    std::unique_ptr<TSCView> MakeView();
    std::unique_ptr<TView> MakeModelView() override;
    // Delete removes the selection as Clear does; a transfer's paste checks no settings and
    // renames nothing.
    std::unique_ptr<TCommand> MakeClipboardCommand(TView &view, ClipboardCommand which, bool transfer) override;

    // Kind hooks -------------------------------------------------------------------------------
    std::int32_t DictionaryChangeCount() const override;
    bool KindShowLibLinks() const override { return Rec.ShowLibLinks; }
    std::int16_t DefaultModuleHeadType() const override { return Rec.HeaderType ? 1 : 0; }
    void ApplyKindShapeDefaults(TDgmShape &shape) override;
    // Enters the numbered stubs of an imported diagram in their stub lists and makes the calls
    // through them.
    void KindDiagramImported(std::int16_t diagram) override;
    DiagramEditRules *EditRules() override;
    ReferenceVerifySwitches ReferenceSwitches() const override { return RecordReferenceSwitches(Rec); }

    SCSettingsRec Rec;
    SCWindowLink *fWindow = nullptr;
    // The connections (calling, called module) a pending paste would make through stubs.
    std::vector<std::pair<std::int16_t, std::int16_t>> fConnectionPairs;

private:
    std::map<std::int16_t, SCStubTable> fStubTables;
    std::unique_ptr<DiagramEditRules> fEditRules;
};

// The structure chart behind a document, or null.
inline TSCDoc *AsSCDoc(TDocument *document)
{
    return dynamic_cast<TSCDoc *>(document);
}

// The first stub number 1..49 the current diagram does not use, raising LastStub to it; with all
// 49 used, message 37 is shown and the answer is 50 while no stub has that number, else 0 (none).
std::int16_t NextFreeStubNumber(TSCDoc &document);
// The smallest number from 1 that no module of the current diagram (a pending paste included)
// carries.
std::int16_t NextFreeModuleNumber(TSCDoc &document);
// Whether a module of the current diagram or of a pending paste, other than the shape of
// identifier `exceptID`, carries the number (never for 0).
bool ModuleNumberUsed(TSCDoc &document, std::int16_t exceptID, std::int16_t number);
// The module dialog's check: LastError 149 when another module shown on the current diagram
// carries the number, 9 when it is outside -1..999 (the range test wins). True when accepted.
bool CheckModuleNumber(TSCDoc &document, std::int16_t editedID, std::int16_t number);
// Centres the module in the grid cell holding the point and sizes it from the document's record.
void SnapModuleToGrid(TSCDoc &document, TModule &module, SPoint point);
// Display Headers: flips HeaderType and with it every module's head band; a module's extent
// reaches up over its head band while headers show.
void ToggleModuleHeaders(TSCDoc &document);
// Display Numbers: flips ObjectNumbering and with it whether every module shows its number.
void ToggleModuleNumbering(TSCDoc &document);

// Document kind numbers of the factory.
constexpr std::int16_t kSCClipboardKind = 1008;
