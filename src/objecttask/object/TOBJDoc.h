#pragma once

#include "diagram/model/DiagramPaneLink.h"
#include "diagram/model/KindFileTrailer.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/SequenceBarSwitches.h"
#include "diagram/services/TimingEventLists.h"
#include "objecttask/object/OBJSettingsRec.h"
#include "runtime/files/TypedBlock.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TOBJView;
class TObj;
class TObjConnect;

// The four views of an object document (its Method).
namespace ObjectView {
constexpr std::int16_t None = 1;
constexpr std::int16_t Communication = 5;
constexpr std::int16_t Standard = 9;
constexpr std::int16_t Sequence = 10;
constexpr std::int16_t SequenceOld = 11;
constexpr std::int16_t Uml = 26;
constexpr std::int16_t Timing = 30;
} // namespace ObjectView

// Document kind numbers of the factory.
constexpr std::int16_t kOBJDocumentKind = 70;
constexpr std::int16_t kOBJClipboardKind = 1027;
// The activation-bar switches are stored as one byte per diagram, with a spare byte each side.
constexpr int kAutoActivationBarBytes = 1002;

// What the document asks of its window: the width of the Table of Contents pane and the tools
// each view allows.
class OBJWindowLink : public DiagramPaneLink {
public:
    virtual void EnableTool(std::uint16_t tool, bool enabled) = 0;
};

// The document of levelled object diagrams ("MOBJ", ".OBJ"): the diagram document with the kind's
// record (OBJSettingsRec), a switch per diagram for automatic activation bars, per diagram the
// events of the timing view, and the upkeep of messages on operation rows and lifelines.
class TOBJDoc : public TMultiDoc, public KindFileTrailer, public SequenceBarSwitches, public TimingEventLists {
public:
    TOBJDoc();
    ~TOBJDoc() override;

    // The initialiser: command 1027 makes a clipboard document.
    void IOBJDoc(CommandNumber madeBy);
    // A clipboard document of the source's settings (the factory's kind 1027): the record is
    // copied, the activation-bar switches and events are not.
    static std::unique_ptr<TOBJDoc> MakeClipboardCopy(const TOBJDoc &source);

    // Files ------------------------------------------------------------------------------------
    void ReadKindRecord(BinaryStream &file) override;
    void WriteKindRecord(BinaryStream &file) override;
    void ReadKindTrailer(BinaryStream &file) override;
    void WriteKindTrailer(BinaryStream &file) override;
    void ReadDefaultsFromXML(TXMLNode &defaults) override;
    void WriteKindSettingsToXML(TXMLNode &defaults) override;
    bool ReadKindSettingFromXML(const TXMLNode &key) override;
    void ReadFromXML(TXMLNode &group) override;
    void DoWrite() override { WriteKeepingPaneWidth(fWindow); }

    // Menus ------------------------------------------------------------------------------------
    void DoSetupMenus() override;
    void DoMenuCommand(CommandNumber number) override;
    std::unique_ptr<TOBJView> MakeView();
    std::unique_ptr<TView> MakeModelView() override;
    std::unique_ptr<TCommand> MakeClipboardCommand(TView &view, ClipboardCommand which, bool transfer) override;

    // Removal and line drawing ------------------------------------------------------------------
    void FinishLineDrawing() override;
    std::unique_ptr<TDgmShape> RemoveShape(TDgmShape *shape) override;
    bool RepairKindReferences(TDgmShape &shape, TDgmShape *&danglingCouple) override;

    // Kind hooks -----------------------------------------------------------------------------------
    void FillKindDrawingSettings(KindDrawingSettings &settings) const override;
    bool KindAppendClassToInstance() const override { return Rec.AppendClassToInstance; }
    void ApplyKindShapeDefaults(TDgmShape &shape) override;
    DiagramEditRules *EditRules() override;
    ReferenceVerifySwitches ReferenceSwitches() const override { return RecordReferenceSwitches(Rec); }

    // The kind's upkeep ------------------------------------------------------------------------------
    // Whether the diagram computes its activation bars (false outside 1..1000).
    bool AutoBarsOn(std::int16_t diagram) const override;
    void SetAutoBars(std::int16_t diagram, bool on) override;
    // The diagram's timing events (null when it has none or the number is outside 1..1000).
    const TypedBlock *EventList(std::int16_t diagram) const;
    void SetEventList(std::int16_t diagram, TypedBlock list);
    std::vector<std::string> TimingEventItems(std::int16_t diagram) const override;
    bool SetTimingEventItems(std::int16_t diagram, const std::vector<std::string> &items) override;

    // Pushes the display options onto connections, couples and objects.
    void ApplyObjectDiagramOptions();
    // The message's signature "(Arguments):DataType" from its dictionary entry.
    void BuildMessageSignature(TObjConnect &connection);
    // Enables the palette tools the view allows.
    void EnableViewTools();
    // Inverts Smoothing for the document, the connection prototype and every connection.
    void ToggleConnectionSmoothing();
    // Puts every couple of the connection back on it.
    void RepositionConnectionCouples(TObjConnect &connection);
    // A routed Communication-view connection takes its messages along, clear of its name and of
    // one another.
    void PlaceOrganizedLineTexts(TDgmShape &line) override;
    // Moves the message ends that sit on the object's operation rows back onto them.
    void AlignOperationConnections(TObj &object);
    // Puts the ends of the message that sit on the object's operation rows on them (each on its
    // row's outer edge, at the height kept on the row) and recomputes the message's arrows, extent
    // and couples. A moved object's messages and a message just drawn are laid out by it.
    void AlignMessageOnOperations(TObjConnect &message, const TObj &object);
    // Renames the calls of the messages into a renamed object (Sequence and Communication views).
    void RenameOperationCalls(TObj &object, const std::string &oldName, const std::string &newName);
    // Offers to define the missing entries of the object's operations.
    void AddObjectOperationEntries(TObj &object);
    // Recomputes the activation bars of the current diagram (Sequence view, automatic bars on).
    void UpdateActivationBars() override;

    OBJSettingsRec Rec;
    std::array<std::uint8_t, kAutoActivationBarBytes> AutoActivationBars{};
    std::vector<TypedBlock> EventTimeList; // diagrams 1..1000 at 0..999
    OBJWindowLink *fWindow = nullptr;

private:
    std::unique_ptr<DiagramEditRules> fEditRules;
    int fUnnamedObjectKeysRead = 0;
};

// The object document behind a document, or null.
inline TOBJDoc *AsOBJDoc(TDocument *document)
{
    return dynamic_cast<TOBJDoc *>(document);
}

// Whether an item of a timing event list splits into its fields: the axis layout (item 1) into
// eight, an event into its name, time text and a numeric position. A "|" inside a name or time
// text would shift every later field.
bool EventLayoutItemValid(const std::string &item);
bool EventItemValid(const std::string &item);
