/*
 * Keeps what object diagrams add to a levelled document: the settings record Rec, an
 * activation-bar switch and a timing-event list per diagram, and the upkeep of messages and
 * couples. Binary files carry the record and then a trailer; readers and writers pick lengths and
 * parts by the same FileVersion tests, which must stay in step. An XML load runs the base reader
 * first and then pushes Rec onto the shapes. Shapes hold their own copies of several Rec values
 * and of Smoothing, so a changed setting shows only after it has been copied to them.
 */
#include "objecttask/object/TOBJDoc.h"

#include "app/core/CommandNumbers.h"
#include "diagram/model/StandardTextCanvas.h"
#include "diagram/view/DiagramCommandNumbers.h"
#include "diagram/commands/LevelledDocumentCommands.h"
#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "runtime/services/ServiceSlot.h"
#include "diagram/links/ChildDiagram.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/commands/DiagramReportCommands.h"
#include "diagram/storage/SettingKeysXML.h"
#include "diagram/view/UnavailableCommandHint.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"
#include "objecttask/object/ObjectCommands.h"
#include "objecttask/object/ObjectEditRules.h"
#include "objecttask/object/ObjectWindowDialogs.h"
#include "objecttask/object/TObjAttrCmd.h"
#include "objecttask/object/TObjectDocumentDefaults.h"
#include "objecttask/object/TOBJView.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/ScopedDrawingState.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/records/NameList.h"
#include "runtime/records/PointList.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/objecttask/TObjConnect.h"
#include "shapes/structured/TCouple.h"
#include "diagram/model/NewLineChanges.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <charconv>

namespace {

// BuildMessageSignature asks the dictionary for these two detail fields: this one's text goes
// between the parentheses, the next one's after the colon.
constexpr int kArgumentsField = 42;
constexpr int kDataTypeField = 41;
// ApplyObjectDiagramOptions keeps a label width of at least this much and replaces a smaller one
// by kOneLineLabel.
constexpr int kNarrowestLabel = 20;
constexpr std::int16_t kOneLineLabel = 1000;

// The colours of new shapes a new document starts with, by slot: lines, then fills.
constexpr TMultiDoc::SlotColor kLineColors[] = {{2, 0, 0, 255}, {4, 255, 0, 0}, {9, 128, 0, 128},
                                                {6, 0, 0, 255}, {7, 255, 0, 0}, {8, 128, 0, 128}};
constexpr TMultiDoc::SlotColor kFillColors[] = {{2, 255, 255, 225}, {3, 198, 255, 255}, {5, 225, 225, 225}};

// Yields one field more than there are bars, empty ones included: "20|H||1" gives "20", "H", ""
// and "1", and an empty item gives one empty field. The validity tests below count on empty fields
// not being skipped.
std::vector<std::string> splitBars(const std::string &item)
{
    // Starts with one empty field, so that back() is valid for the first character.
    std::vector<std::string> fields(1);
    for (char c : item) {
        if (c == '|')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// The whole text must be one int: "12a" stops before the end and fails, as do an empty text, a
// leading space or plus sign, and a value too large for an int. A minus sign is accepted.
bool isNumber(const std::string &text)
{
    int value = 0;
    const char *end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && at == end;
}

} // namespace

// "20|H||1|500|H||1" passes: eight fields, with numbers in the first and fifth, the positions of
// the two axes. The other fields are not tested, so a reader must cope with any text in them.
bool EventLayoutItemValid(const std::string &item)
{
    const std::vector<std::string> f = splitBars(item);
    return f.size() == 8 && isNumber(f[0]) && isNumber(f[4]);
}

// "Start|10 ms|120" passes; a bar inside the name, as in "A|B|10 ms|120", makes four fields and
// fails.
bool EventItemValid(const std::string &item)
{
    const std::vector<std::string> f = splitBars(item);
    return f.size() == 3 && isNumber(f[2]);
}

TOBJDoc::TOBJDoc() : TMultiDoc("MOBJ")
{
    // The view compares a page's fExplosionType with this same value before a double-click
    // descends into it.
    itsExplosionType = 8;
    // Sized once for all diagrams; the rest of the class only resets or replaces elements, and
    // indexing by diagram - 1 relies on that.
    EventTimeList.resize(kMaxDiagrams);
}

TOBJDoc::~TOBJDoc() = default;

void TOBJDoc::IOBJDoc(CommandNumber madeBy)
{
    fForClipboard = madeBy == kOBJClipboardKind;
    // Reserved is the one field that outlives the reset of the record to its defaults.
    const std::uint8_t reserved = Rec.Reserved;
    Rec = OBJSettingsRec();
    Rec.Reserved = reserved;
    IMultiDoc();
    SetKindColors(kLineColors, kFillColors);
    // Set after IMultiDoc, so that these values stand whatever the base initialiser chose.
    CenterAttachments = false;
    Method = ObjectView::Standard;
    AutoActivationBars.fill(0);
    for (TypedBlock &list : EventTimeList)
        list.reset();
}

std::unique_ptr<TOBJDoc> TOBJDoc::MakeClipboardCopy(const TOBJDoc &source)
{
    auto clip = std::make_unique<TOBJDoc>();
    clip->IOBJDoc(kOBJClipboardKind);
    clip->TakeClipboardSettings(source);
    // Copied last, because IOBJDoc has just put the clipboard document's record back to its
    // defaults. The assignment takes Reserved along as well.
    clip->Rec = source.Rec;
    return clip;
}

// Files ---------------------------------------------------------------------------------------------

void TOBJDoc::ReadKindRecord(BinaryStream &file)
{
    // Files older than kOBJDisplayOptionsVersion hold the shorter record. The length goes on to
    // OBJSettingsFromBytes too, and WriteKindRecord must choose the same one for the same version,
    // or all that follows in the file is read from the wrong place.
    const int length = FileVersion >= kOBJDisplayOptionsVersion ? kOBJSettingsBytes : kOldOBJSettingsBytes;
    OBJSettingsBytes bytes{};
    file.requireBytes(length);
    file.readBytes(bytes.data(), length);
    // A record that cannot be the program's (a size of nothing, a switch that is neither on nor
    // off) means the file is damaged.
    if (!OBJSettingsFromBytes(bytes.data(), length, Rec))
        RaiseMyException("Read Failed");
}

void TOBJDoc::WriteKindRecord(BinaryStream &file)
{
    // The full record is always converted, and only its first length bytes are written: for an
    // older file version the tail is simply left off.
    const OBJSettingsBytes bytes = OBJSettingsToBytes(Rec);
    const int length = FileVersion >= kOBJDisplayOptionsVersion ? kOBJSettingsBytes : kOldOBJSettingsBytes;
    file.writeBytes(bytes.data(), length);
}

// Reads the parts in the order WriteKindTrailer puts them: the switches, then one event list per
// diagram. A file of an older version ends before one or both, and the members then keep the empty
// state set here.
void TOBJDoc::ReadKindTrailer(BinaryStream &file)
{
    AutoActivationBars.fill(0);
    if (FileVersion >= kOBJDisplayOptionsVersion) {
        // Diagram d has its switch at index d, since byte 0 is spare; in EventTimeList the same
        // diagram sits at d - 1. The bytes are checked in this local array before they reach the
        // member.
        std::array<std::uint8_t, kAutoActivationBarBytes> bars{};
        file.requireBytes(kAutoActivationBarBytes);
        file.readBytes(bars.data(), kAutoActivationBarBytes);
        // The two spare bytes are carried as read; a diagram's switch is on or off.
        for (int d = 1; d <= kMaxDiagrams; ++d)
            if (bars[static_cast<std::size_t>(d)] > 1)
                RaiseMyException("Read Failed");
        AutoActivationBars = bars;
    }
    // A zero counts as not set and becomes 5, whatever the file's version.
    if (Rec.ObjectInteractionTop == 0)
        Rec.ObjectInteractionTop = 5;
    // Emptied before the version test, so that a file without event lists does not leave those of
    // an earlier read in place.
    for (TypedBlock &list : EventTimeList)
        list.reset();
    if (FileVersion < kOBJEventListVersion)
        return;
    std::vector<std::int16_t> damaged;
    for (std::int16_t d = 1; d <= kMaxDiagrams; ++d) {
        TypedBlock &list = EventTimeList[static_cast<std::size_t>(d - 1)];
        // A block is read for every diagram, even one without events, because WriteKindTrailer
        // writes them all; skipping one would shift the lists of the diagrams after it.
        ReadTypedBlock(list, kKeyStrlst, file);
        const std::int16_t count = ListNameCount(list);
        // An empty list is stored as null, the state in which EventList reports that the diagram
        // has none.
        if (count == 0) {
            list.reset();
            continue;
        }
        // A "|" inside an event's name or time text would shift the fields after it: such a
        // list is not taken for what it seems. The diagram keeps its shapes and loses only the
        // events that cannot be read, and the user is told which diagrams.
        bool sound = EventLayoutItemValid(GetListName(list, 1));
        // Item 1 is the axis layout and the rest are events. The first unsound item ends the loop,
        // as the whole list is dropped anyway.
        for (std::int16_t n = 2; n <= count && sound; ++n)
            sound = EventItemValid(GetListName(list, n));
        if (!sound) {
            list.reset();
            damaged.push_back(d);
        }
    }
    if (!damaged.empty()) {
        // Diagrams 3 and 17 give "3, 17".
        std::string numbers;
        for (std::int16_t d : damaged)
            numbers += (numbers.empty() ? "" : ", ") + std::to_string(d);
        CustomMessage = "The timing events of diagram " + numbers
                        + " could not be read (a name or time holds \"|\") and were left out.";
        // Shown at once and cleared again, so that the load goes on with no error pending: the
        // rest of the document is sound.
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
    }
}

// The version tests and their order mirror ReadKindTrailer: an old format stops after nothing or
// after the switches.
void TOBJDoc::WriteKindTrailer(BinaryStream &file)
{
    if (FileVersion < kOBJDisplayOptionsVersion)
        return;
    file.writeBytes(AutoActivationBars.data(), kAutoActivationBarBytes);
    if (FileVersion < kOBJEventListVersion)
        return;
    // Null lists are written too, since the reader expects one block per diagram. The first failed
    // write ends the loop.
    for (TypedBlock &list : EventTimeList) {
        if (WriteFailed)
            return;
        WriteTypedBlock(list, kKeyStrlst, file);
    }
}

void TOBJDoc::ReadDefaultsFromXML(TXMLNode &defaults)
{
    // The count must start at zero for each group of defaults; otherwise the first
    // ErrUnnamedObject of a second read would be taken for the check instead of the switch.
    fUnnamedObjectKeysRead = 0;
    TMultiDoc::ReadDefaultsFromXML(defaults);
}

void TOBJDoc::WriteKindSettingsToXML(TXMLNode &defaults)
{
    WriteSettingKeysToXML(defaults, Rec, OBJSettingsKeys());
}

// Returns whether the key belongs to this kind. The names and the Rec members they fill come from
// the table that WriteKindSettingsToXML writes from, so a new setting needs a row there and no
// code here.
bool TOBJDoc::ReadKindSettingFromXML(const TXMLNode &key)
{
    const std::string_view name = key.TagView();
    if (name.empty())
        return false;
    // The unnamed-object check shares its key with ErrUnnamedObject: the first occurrence is
    // that switch, the second the check.
    int occurrence = 0;
    // The first such key gets 0 and the second 1; other names keep 0.
    if (name == "ErrUnnamedObject")
        occurrence = fUnnamedObjectKeysRead++;
    for (const OBJSettingsKey &k : OBJSettingsKeys()) {
        if (name != k.name)
            continue;
        // With occurrence 1 the first row of that name is passed over and the count drops to 0, so
        // the second row is taken.
        if (occurrence-- > 0)
            continue;
        // A row fills either a number or a switch: a null size member means that the flag member
        // is the one to use.
        if (k.size)
            Rec.*k.size = key.GetSmallIntValue();
        else
            Rec.*k.flag = key.GetBoolValue();
        return true;
    }
    // An ErrUnnamedObject beyond the rows of the table changes nothing but is still reported as
    // known.
    return name == "ErrUnnamedObject";
}

void TOBJDoc::ReadFromXML(TXMLNode &group)
{
    TMultiDoc::ReadFromXML(group);
    // Comes after the base reader, as it needs both the shapes and the settings just read.
    ApplyObjectDiagramOptions();
}

// Menus ---------------------------------------------------------------------------------------------

void TOBJDoc::DoSetupMenus()
{
    TMultiDoc::DoSetupMenus();
    EnableSaveCommands(*this);
    EnableDiagramReportCommands(*this, {kVerifyReferencesCommand, cmdMerge},
                                {kVerifyDiagramCommand, kBalanceDiagramCommand, kListDiagramsCommand},
                                "The reports of object diagrams are not available in this version of Quorvane.");
    // The interface specifications come from the entries of the dictionary that lists the document.
    EnableListedReportCommand(
        kInterfaceReportCommand, DiagramReportCommandAvailable(kInterfaceReportCommand), ListedInDictionary,
        DictionaryListingHint(*this),
        "The interface specification report of object diagrams is not available in this version of Quorvane.");
    EnableCommand(kCustomizeReportsCmd, true);
    EnableCommand(kSizeAndLocationCmd, true);
    EnableCommand(kDocumentDefaultsCmd, true);
}

void TOBJDoc::DoMenuCommand(CommandNumber number)
{
    // Each command goes to its first taker: the shared report commands, the shared commands of
    // levelled documents, the cases below, and last the base class.
    if (DoDiagramReportCommand(*this, number,
                               {kVerifyReferencesCommand, cmdMerge, kVerifyDiagramCommand, kBalanceDiagramCommand,
                                kVerifyRequirementReferencesCommand, kListDiagramsCommand, kInterfaceReportCommand})
        || DoLevelledDocumentCommand(*this, number, ParentDiagramShown::WithSelectionCleared))
        return;
    switch (number) {
    case kDocumentDefaultsCmd:
        // The defaults run as a posted command on the view. Without an object view or an
        // application nothing happens, yet the command counts as handled and does not reach the
        // base.
        if (auto *view = dynamic_cast<TOBJView *>(fViewLink); view && App)
            App->PostCommand(MakeObjectDefaultsCommand(*view));
        return;
    case kSizeAndLocationCmd:
        // The last command is settled before the dialog works on the document directly; the
        // customize case does the same.
        if (App)
            App->CommitLastCommand();
        ShowOBJDocSize(*this);
        return;
    case kCustomizeReportsCmd:
        if (App)
            App->CommitLastCommand();
        RunObjectCustomizeVerifyReports(*this);
        return;
    default:
        break;
    }
    TMultiDoc::DoMenuCommand(number);
}

std::unique_ptr<TOBJView> TOBJDoc::MakeView()
{
    return MakeKindView<TOBJView>(*this);
}

std::unique_ptr<TView> TOBJDoc::MakeModelView()
{
    return MakeView();
}

// Returns null for a view of another kind. Cutting is not among the cases: the view makes that
// command itself in MakeCutCommand.
std::unique_ptr<TCommand> TOBJDoc::MakeClipboardCommand(TView &view, ClipboardCommand which, bool transfer)
{
    auto *objView = dynamic_cast<TOBJView *>(&view);
    if (!objView)
        return nullptr;
    switch (which) {
    case ClipboardCommand::Copy:
        return std::make_unique<TObjCutCopyCmd>(kCopyCmd, *objView, transfer);
    case ClipboardCommand::Paste:
        return std::make_unique<TObjPasteCmd>(*objView, transfer);
    case ClipboardCommand::Clear:
        return std::make_unique<TObjClearCmd>(*objView);
    case ClipboardCommand::Delete:
        // Deleting is the cut and copy command run under kClearCmd, while Clear has a class of its
        // own that takes no transfer flag.
        return std::make_unique<TObjCutCopyCmd>(kClearCmd, *objView, transfer);
    }
    return nullptr;
}

// Line drawing ----------------------------------------------------------------------------------------

namespace {

TOBJView *objView(TOBJDoc &document)
{
    return dynamic_cast<TOBJView *>(document.fViewLink);
}

} // namespace

// Ends the drawing of a line and finishes the single selected message: it asks for the properties
// once, takes the message back if that was cancelled, and otherwise lays it out. The view's
// LineShape is remembered before the base call and cleared after it, because the alignment below
// applies only to the line just drawn.
void TOBJDoc::FinishLineDrawing()
{
    CurrentShapeDocumentScope shapesAsk(&ShapeApi());
    TOBJView *view = objView(*this);
    // The line whose drawing ends here (a message merely selected is left as it lies).
    const TLine *drawn = view ? view->LineShape : nullptr;
    TMultiDoc::FinishLineDrawing();
    if (view) {
        view->LineInProgress = false;
        view->LineShape = nullptr;
    }
    // Brings SingleSelected and SelectedShape up to date before the next line reads them.
    UpdateSelectionState();
    auto *connection = dynamic_cast<TObjConnect *>(SingleSelected ? SelectedShape : nullptr);
    if (!connection)
        return;
    if (AttrPrompts && view && !ConnectorPropertiesAsked(connection)) {
        // Noted before the dialog opens, so that another pass over the same message does not ask
        // again.
        NoteConnectorPropertiesAsked(connection);
        TObjAttrCmd properties(kPropertiesCommand, *view);
        // Run directly and not posted, because fCancelNewShape is read right after it.
        properties.Doit();
        properties.RememberConnectionStyle();
    }
    if (connection->fCancelNewShape) {
        // The new message's first dialog was cancelled: it goes again.
        if (view)
            view->DeselectAll();
        // The returned pointer owns the shape until this block ends, which keeps connection valid
        // for TakeBackCancelledNewLine.
        std::unique_ptr<TDgmShape> removed = RemoveShape(connection);
        TakeBackCancelledNewLine(*this, connection);
        UpdateSelectionState();
        if (fViewLink)
            fViewLink->Redraw();
        return;
    }
    // drawn is only compared, never followed, so it does no harm if the base call has removed that
    // line.
    if (connection == drawn) {
        // A new message lies where moving its objects puts it: on the Standard view each end on
        // its operation row's outer edge, clear of the operation names.
        for (const std::int16_t id : {connection->fNode1ID, connection->fNode2ID})
            if (auto *object = id != 0 ? dynamic_cast<TObj *>(ShapeByID(id)) : nullptr)
                AlignMessageOnOperations(*connection, *object);
    }
    connection->CenterName();
    connection->CalcExtent();
    // With smoothing on, only a two-point line gets its arrows here, as it has no bend to smooth.
    if (!Smoothing || connection->CountPoints() == 2)
        connection->CalcArrows(Smoothing);
    UpdateActivationBars();
    if (fViewLink)
        fViewLink->Redraw();
}

std::unique_ptr<TDgmShape> TOBJDoc::RemoveShape(TDgmShape *shape)
{
    if (shape && (shape->Typ == kObjType || shape->Typ == kObjConnectType))
        UpdateActivationBars();
    return TMultiDoc::RemoveShape(shape);
}

// Returns whether anything was amiss. Message lists are mended in place, while a couple whose line
// is gone is only handed back through danglingCouple, so that removing it is left to the caller.
bool TOBJDoc::RepairKindReferences(TDgmShape &shape, TDgmShape *&danglingCouple)
{
    bool repaired = false;
    if (auto *object = dynamic_cast<TObj *>(&shape)) {
        // An operation's message list names only messages that are there.
        const std::int16_t count = object->OperationCount();
        for (std::int16_t n = 1; n <= count; ++n) {
            const TypedBlock *lines = object->OperationLines(n);
            if (!lines)
                continue;
            TypedBlock kept;
            std::int16_t position = 1, id = 0;
            bool dropped = false;
            while (NextIDlstItem(position, *lines, id)) {
                // An ID is dropped when no shape has it and also when its shape is no message: 12,
                // 15, 20 becomes 12, 20 if 15 is now an object.
                if (dynamic_cast<TObjConnect *>(ShapeByID(id)))
                    AddToIDlst(kept, id, true);
                else
                    dropped = true;
            }
            // Written back only if an ID was dropped; an intact list stays untouched.
            if (dropped) {
                object->SetOperationLines(n, std::move(kept));
                repaired = true;
            }
        }
    }
    // A couple with link 0 belongs to no line and is left alone.
    if (auto *couple = dynamic_cast<TCouple *>(&shape);
        couple && couple->fLinkID != 0 && !dynamic_cast<TLine *>(ShapeByID(couple->fLinkID))) {
        danglingCouple = &shape;
        repaired = true;
    }
    return repaired;
}

// Kind hooks ----------------------------------------------------------------------------------------

void TOBJDoc::FillKindDrawingSettings(KindDrawingSettings &settings) const
{
    settings.AppendClassToInstance = Rec.AppendClassToInstance;
}

// Gives one shape the document's settings. ApplyObjectDiagramOptions copies the same display
// options to the shapes already there, so a new option has to be added in both places.
void TOBJDoc::ApplyKindShapeDefaults(TDgmShape &shape)
{
    if (auto *connection = dynamic_cast<TObjConnect *>(&shape)) {
        connection->fSmoothing = Smoothing;
        connection->fShowNameToDescription = Rec.ConnectionNameToDescription;
    } else if (auto *object = dynamic_cast<TObj *>(&shape)) {
        object->fShowStereotype = Rec.ShowStereotype;
        object->fUnderlineName = Rec.UnderlineName;
        object->fSolidBox = Rec.SolidBox;
    } else if (auto *couple = dynamic_cast<TCouple *>(&shape)) {
        // The couples of object diagrams stand for the messages along their connection.
        couple->fDataType = kObjectOperationCarried;
        couple->fShowNameToDescription = Rec.CoupleNameToDescription;
    }
}

DiagramEditRules *TOBJDoc::EditRules()
{
    // Made at the first request and owned by the document, so the pointer handed out must not
    // outlive it.
    if (!fEditRules)
        fEditRules = std::make_unique<ObjectEditRules>(*this);
    return fEditRules.get();
}

// The kind's upkeep ------------------------------------------------------------------------------------

bool TOBJDoc::AutoBarsOn(std::int16_t diagram) const
{
    return diagram >= 1 && diagram <= kMaxDiagrams && AutoActivationBars[static_cast<std::size_t>(diagram)] != 0;
}

void TOBJDoc::SetAutoBars(std::int16_t diagram, bool on)
{
    // Stores exactly 0 or 1, as ReadKindTrailer refuses a larger byte. A diagram number out of
    // range is ignored.
    if (diagram >= 1 && diagram <= kMaxDiagrams)
        AutoActivationBars[static_cast<std::size_t>(diagram)] = on ? 1 : 0;
}

// The pointer leads to the stored list itself, so a later SetEventList for the diagram changes
// what it shows.
const TypedBlock *TOBJDoc::EventList(std::int16_t diagram) const
{
    if (diagram < 1 || diagram > kMaxDiagrams)
        return nullptr;
    const TypedBlock &list = EventTimeList[static_cast<std::size_t>(diagram - 1)];
    return list.isNull() ? nullptr : &list;
}

// Stores the list unchecked and ignores a number out of range; text from outside goes through
// SetTimingEventItems, which tests each item.
void TOBJDoc::SetEventList(std::int16_t diagram, TypedBlock list)
{
    if (diagram >= 1 && diagram <= kMaxDiagrams)
        EventTimeList[static_cast<std::size_t>(diagram - 1)] = std::move(list);
}

std::vector<std::string> TOBJDoc::TimingEventItems(std::int16_t diagram) const
{
    std::vector<std::string> items;
    if (const TypedBlock *list = EventList(diagram))
        for (std::int16_t n = 1; n <= ListNameCount(*list); ++n)
            items.push_back(GetListName(*list, n));
    return items;
}

// All or nothing: the items are tested before any is stored, so false means that the diagram's old
// list is intact. An empty vector passes and replaces the list by an empty one.
bool TOBJDoc::SetTimingEventItems(std::int16_t diagram, const std::vector<std::string> &items)
{
    if (diagram < 1 || diagram > kMaxDiagrams)
        return false;
    // The same test as a file's lists get: a "|" too many would shift every later field.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!(i == 0 ? EventLayoutItemValid(items[i]) : EventItemValid(items[i])))
            return false;
    TypedBlock list;
    for (const std::string &item : items)
        AddListName(list, item);
    SetEventList(diagram, std::move(list));
    return true;
}

void TOBJDoc::ApplyObjectDiagramOptions()
{
    CurrentShapeDocumentScope shapesAsk(&ShapeApi());
    // Measuring may set LastError; the caller's value is put back at the end.
    const MessageNumber kept = LastError;
    // The labels are measured in the document's standard font on a picture like the window's own:
    // a document being read has no window to measure with, and a label measured on no canvas would
    // keep no width at all, so that the next fitting wrapped it one letter to a line.
    // At the window's 100 % zoom, as a label is fitted when it is edited: a document just read has
    // no zoom yet, and text measured at none would lose its padding, a little narrower each time.
    StandardTextCanvas measuring(fDocInfo);
    // A width narrower than a word is a label a damaged fitting left behind: it takes one line again.
    const auto keptWidth = [](const SRect &r) {
        // Computed as int, so that far apart edges cannot overflow: a width of 40000 is cut to
        // 32767, 150 stays 150, and 12 becomes 1000.
        const int width = r.Right - r.Left;
        return static_cast<std::int16_t>(width >= kNarrowestLabel ? std::min(width, 32767) : kOneLineLabel);
    };
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*this, walk, shape)) {
        if (auto *connection = dynamic_cast<TObjConnect *>(shape)) {
            // The signature and the name option are settled before the labels are fitted, so that
            // the fitting sees the text as it will be shown.
            BuildMessageSignature(*connection);
            connection->fShowNameToDescription = Rec.ConnectionNameToDescription;
            connection->AdjustExtentForText(keptWidth(connection->fDisplayNameRect),
                                            keptWidth(connection->fTerminationNameRect));
        } else if (auto *couple = dynamic_cast<TCouple *>(shape)) {
            couple->fShowNameToDescription = Rec.CoupleNameToDescription;
            if (couple->fLinkID != 0)
                PositionCouple(*couple);
        } else if (auto *object = dynamic_cast<TObj *>(shape)) {
            object->fShowStereotype = Rec.ShowStereotype;
            object->fUnderlineName = Rec.UnderlineName;
            object->fSolidBox = Rec.SolidBox;
        }
    }
    measuring.end();
    LastError = kept;
}

// Arguments "a, b" and type "int" give "(a, b):int"; a type alone gives ":int".
void TOBJDoc::BuildMessageSignature(TObjConnect &connection)
{
    TDataDoc *dictionary = CurrentDictionary();
    // Leaves before the clearing below: without a dictionary the message keeps the signature it
    // has.
    if (!dictionary)
        return;
    connection.fSignature.clear();
    if (!connection.fShowSignature)
        return;
    const std::int32_t id = dictionary->FindEntryID(connection.EntryName());
    if (id <= 0)
        return;
    const std::string arguments = GetEntryDetailValue(*dictionary, id, kArgumentsField);
    const std::string dataType = GetEntryDetailValue(*dictionary, id, kDataTypeField);
    if (!arguments.empty())
        connection.fSignature = "(" + arguments + ")";
    if (!dataType.empty())
        connection.fSignature += ":" + dataType;
}

void TOBJDoc::EnableViewTools()
{
    if (!fWindow)
        return;
    const bool timing = Method == ObjectView::Timing;
    // Couples can be placed in the Communication, Standard and Uml views. Each tool is set either
    // way, so that a change of view also brings back what the last one had switched off.
    const bool couples = !(Method == ObjectView::None || Method == ObjectView::Sequence
                           || Method == ObjectView::SequenceOld || timing);
    fWindow->EnableTool(ObjectTool::Couple, couples);
    fWindow->EnableTool(ObjectTool::Subdiagram, !timing);
    fWindow->EnableTool(ObjectTool::Connection, !timing);
    fWindow->EnableTool(ObjectTool::Module, !timing);
}

void TOBJDoc::ToggleConnectionSmoothing()
{
    Smoothing = !Smoothing;
    // The prototype follows along with the document, so that it does not keep the old setting.
    if (auto *prototype = dynamic_cast<TObjConnect *>(ShapePrototype(kObjConnectType)))
        prototype->fSmoothing = Smoothing;
    CurrentShapeDocumentScope shapesAsk(&ShapeApi());
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*this, walk, shape)) {
        if (auto *connection = dynamic_cast<TObjConnect *>(shape)) {
            connection->fSmoothing = Smoothing;
            // With smoothing just switched on, a bent message is passed over here; a straight one
            // has its arrows computed either way.
            if (!Smoothing || IsStraightPointList(connection->fPointlst))
                connection->CalcArrows(Smoothing);
            // Smoothing changes the path the couples sit on, so they are placed again.
            RepositionConnectionCouples(*connection);
        }
    }
}

void TOBJDoc::RepositionConnectionCouples(TObjConnect &connection)
{
    // Leaving early also saves a redraw for a message without couples.
    if (IDlstCount(connection.fCoupleLst) == 0)
        return;
    std::int16_t position = 1, id = 0;
    while (NextIDlstItem(position, connection.fCoupleLst, id))
        if (TDgmShape *couple = ShapeByID(id))
            PositionCouple(*couple);
    if (fViewLink)
        fViewLink->Redraw();
}
