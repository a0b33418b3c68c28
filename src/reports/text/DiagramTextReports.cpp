#include "reports/text/DiagramTextReports.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/dialogs/ReportDialogs.h"
#include "app/core/DocumentHelpers.h"
#include "app/core/SharedTextWindow.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/services/ERDCommandHooks.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TDgmShapeList.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/commands/DiagramReportCommands.h"
#include "diagram/commands/ShapeReportRules.h"
#include "diagram/view/DiagramWindowTitle.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "objecttask/object/TOBJDoc.h"
#include "objecttask/task/TTaskDoc.h"
#include "reports/text/ReportWalk.h"
#include "reports/text/TDDTextCom.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/text/TimeStamp.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/objecttask/TObjConnect.h"
#include "shapes/objecttask/TTask.h"
#include "shapes/objecttask/TTaskConnect.h"
#include "shapes/states/TIsA.h"
#include "shapes/structured/TModule.h"
#include "structured/sc/SCImport.h"
#include "structured/sc/TSCDoc.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr CommandNumber kChildList = 502;
constexpr CommandNumber kParentList = 503;
constexpr CommandNumber kModulesByHeader = 510;
constexpr CommandNumber kEntitySpecification = 873;
constexpr CommandNumber kRelationSpecification = 874;
constexpr MessageNumber kReportListName = 510;
constexpr std::size_t kMaxHeadLine = 255;
constexpr std::size_t kLinePiece = 200;
constexpr std::int16_t kStandardObjectView = 9;

std::string text(MessageNumber number)
{
    std::string out;
    GetMessageText(number, out);
    return out;
}

void put(const std::string &piece)
{
    AppendToReportBlock(piece);
}

bool isStructureChart(TMultiDoc &document)
{
    return dynamic_cast<TSCDoc *>(&document) != nullptr;
}

// Gathering -----------------------------------------------------------------------------------------

struct Item {
    std::string key;
    TDgmShape *shape;
};

// The shapes of the chosen diagrams that qualify, in ascending key order (equal keys in the order
// gathered). False when the range was cancelled.
bool gather(TMultiDoc &document, MessageNumber rangeTitle, std::int16_t explosionKind,
            const std::function<bool(const TDgmShape &)> &qualifies,
            const std::function<std::string(const TDgmShape &)> &keyOf, std::vector<Item> &items)
{
    bool toDisk = document.DiagramReportToDisk;
    const int range = AskReportDiagramRange(rangeTitle, toDisk);
    document.DiagramReportToDisk = toDisk;
    ListToDisk = toDisk;
    if (range < 2 || range > 4)
        return false;
    DiagramRangeWalk walk(
        document,
        [&](std::int16_t) {
            const TDgmShapeList *list = document.CurrentShapeList();
            if (!list)
                return;
            for (const std::unique_ptr<TDgmShape> &shape : list->Shapes())
                if (qualifies(*shape))
                    items.push_back({NameKey(keyOf(*shape), document.CaseSensitive), shape.get()});
        },
        [&](std::int16_t d, std::vector<std::int16_t> &children) {
            const DgmRec *record = document.UsedDiagram(d);
            if (!record || !record->ShapeList)
                return;
            for (const std::unique_ptr<TDgmShape> &shape : record->ShapeList->Shapes())
                if (auto *node = dynamic_cast<const TExplodeNode *>(shape.get());
                    node && node->fExplosionType == explosionKind && document.UsedDiagram(node->fChildDgm))
                    children.push_back(node->fChildDgm);
        });
    const bool ran = walk.Run(range);
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) { return a.key < b.key; });
    return ran;
}

std::string entryName(const TDgmShape &shape)
{
    return shape.Name(false);
}

std::string displayedName(const TDgmShape &shape)
{
    return shape.Name(true);
}

bool ofType(const TDgmShape &shape, std::initializer_list<std::int16_t> types)
{
    return std::find(types.begin(), types.end(), shape.Typ) != types.end();
}

// The shape at the other end of a line from `node`; null when that end is free.
TDgmShape *farEnd(TMultiDoc &document, const TLine &line, std::int16_t node)
{
    const std::int16_t other = line.fNode1ID == node ? line.fNode2ID : line.fNode1ID;
    return other != 0 && other != node ? document.ShapeByID(other) : nullptr;
}

std::int16_t headAt(const TLine &line, std::int16_t node)
{
    return line.fNode1ID == node ? line.fNode1Head : line.fNode2Head;
}

template <typename Visit>
void eachLine(TMultiDoc &document, const TDgmShape &shape, Visit visit)
{
    const auto *node = dynamic_cast<const TNode *>(&shape);
    if (!node)
        return;
    std::int16_t position = 1, id = 0;
    while (NextIDlstItem(position, node->fLinelst, id))
        if (auto *line = dynamic_cast<TLine *>(document.ShapeByID(id)))
            visit(*line);
}

// Structure charts ----------------------------------------------------------------------------------

bool modules(const TDgmShape &shape)
{
    return shape.Typ == kModuleType;
}

void moduleInterfaces(TMultiDoc &document)
{
    std::vector<Item> items;
    if (!gather(document, 178, 4, modules, entryName, items))
        return;
    put(DiagramReportHead(document, 279));
    for (const Item &item : items) {
        put("\r" + text(460) + entryName(*item.shape) + "\r");
        LoadEntryDetailsText(entryName(*item.shape));
    }
}

// One module a line with the modules of one of its lists; handed over in pieces of about 200
// characters so that a long list never makes one huge piece.
void moduleLists(TMultiDoc &document, bool children)
{
    std::vector<Item> items;
    if (!gather(document, children ? 2022 : 2023, 4, modules, entryName, items))
        return;
    put(text(children ? 280 : 281) + "\r");
    for (const Item &item : items) {
        const auto &module = static_cast<const TModule &>(*item.shape);
        const TypedBlock &list = children ? module.fChldlst : module.fPrntlst;
        std::string line = entryName(module);
        if (IDlstCount(list) > 0) {
            line += text(children ? 277 : 278);
            std::int16_t position = 1, id = 0;
            while (NextIDlstItem(position, list, id)) {
                if (const TDgmShape *other = document.ShapeByID(id))
                    line += " " + entryName(*other);
                if (line.size() > kLinePiece) {
                    put(line);
                    line.clear();
                }
            }
        }
        put(line + "\r");
    }
}

void modulesByHeader(TMultiDoc &document)
{
    std::vector<Item> items;
    auto header = [](const TDgmShape &shape) { return static_cast<const TModule &>(shape).HeadName(); };
    if (!gather(document, 2024, 4, modules, header, items))
        return;
    put(text(282) + "\r");
    for (const Item &item : items) {
        const std::string head = header(*item.shape);
        put((head.empty() ? std::string() : head + "   ") + entryName(*item.shape) + "\r");
    }
}

void unusedModules()
{
    const ChildListImportFindings &found = LastChildListImportFindings();
    put("\r" + text(283) + "\r");
    for (const std::string &name : found.Unused)
        put(name + "\r");
    if (found.Recursive.empty())
        return;
    put("\r\r");
    for (const auto &[caller, called] : found.Recursive)
        put(text(2504) + caller + " and " + called + ".\r");
}

// Key of the selected shape: only with exactly one shape of the kind's reporting types selected.
void selectedKey(TMultiDoc &document, std::initializer_list<std::int16_t> types)
{
    const TDgmShapeList *list = document.CurrentShapeList();
    if (!list)
        return;
    const TDgmShape *chosen = nullptr;
    int count = 0;
    for (const std::unique_ptr<TDgmShape> &shape : list->Shapes())
        if (shape->fIsSelected && ofType(*shape, types)) {
            chosen = shape.get();
            ++count;
        }
    if (count != 1)
        return;
    FreeReportBuffer();
    ListToDisk = false;
    if (const auto *node = dynamic_cast<const TExplodeNode *>(chosen))
        put(node->Key() + "\r");
}

// Task diagrams -------------------------------------------------------------------------------------

std::string resourceTerm(const TDgmShape &shape)
{
    const auto *resource = dynamic_cast<const TResource *>(&shape);
    return resource ? text(ResourceStyleWord(resource->fResourceStyle)) : std::string();
}

std::string timeout(const TLine &line)
{
    const auto *connection = dynamic_cast<const TTaskConnect *>(&line);
    if (!connection || connection->fTimePeriod == 0)
        return {};
    std::string out = std::to_string(connection->fTimePeriod);
    if (!connection->fTimeUnits.empty())
        out += " " + connection->fTimeUnits;
    return out;
}

// The verb of a line-end kind at the resource, and whether the timeout follows the object.
bool taskVerb(std::int16_t head, bool usage, std::string &verb, bool &withTimeout)
{
    withTimeout = false;
    switch (head) {
    case 1:
        verb = usage ? "Inquired on by " : "Inquires on ";
        return true;
    case 2:
        verb = usage ? "Posted to by " : "Posts to ";
        return true;
    case 14:
        verb = usage ? "Pended on by " : "Pends on ";
        return true;
    case 15:
        verb = usage ? "Pended on by " : "Pends on ";
        withTimeout = true;
        return true;
    case 16:
        verb = usage ? "Accepted from by " : "Accepts from ";
        return true;
    default:
        return false;
    }
}

void taskCommunication(TMultiDoc &document)
{
    std::vector<Item> items;
    auto qualifies = [](const TDgmShape &shape) {
        return ofType(shape, {kPageShapeType, kTaskType, kSimpleModuleType, kDeviceType, kProcessorType, kISRType});
    };
    if (!gather(document, 537, 7, qualifies, entryName, items))
        return;
    put(DiagramReportHead(document, 535));
    for (const Item &item : items) {
        const TDgmShape &shape = *item.shape;
        if (shape.Typ == kPageShapeType)
            continue;
        put("\r" + text(ReportKindTerm(shape.Typ)) + ": " + entryName(shape) + "\r");
        eachLine(document, shape, [&](const TLine &line) {
            const TDgmShape *other = farEnd(document, line, shape.fIdentifier);
            if (!other)
                return;
            if (other->Typ != kResourceType) {
                put("..." + text(2031) + displayedName(*other) + "\r");
                return;
            }
            std::string verb;
            bool withTimeout = false;
            if (!taskVerb(headAt(line, other->fIdentifier), false, verb, withTimeout))
                return;
            put("..." + verb + resourceTerm(*other) + " " + displayedName(*other)
                + (withTimeout ? " with timeout of " + timeout(line) : std::string()) + "\r");
        });
    }
}

void resourceUsage(TMultiDoc &document)
{
    std::vector<Item> items;
    auto qualifies = [](const TDgmShape &shape) { return shape.Typ == kResourceType; };
    if (!gather(document, 538, 7, qualifies, entryName, items))
        return;
    put(DiagramReportHead(document, 536));
    for (const Item &item : items) {
        const TDgmShape &resource = *item.shape;
        put("\r" + resourceTerm(resource) + ": " + entryName(resource) + "\r");
        eachLine(document, resource, [&](const TLine &line) {
            const TDgmShape *other = farEnd(document, line, resource.fIdentifier);
            std::string verb;
            bool withTimeout = false;
            if (!other || !taskVerb(headAt(line, resource.fIdentifier), true, verb, withTimeout))
                return;
            const MessageNumber term = ReportKindTerm(other->Typ);
            put("..." + verb + (term ? text(term) : std::string()) + " " + displayedName(*other)
                + (withTimeout ? " with timeout of " + timeout(line) : std::string()) + "\r");
        });
    }
}

// Object diagrams -----------------------------------------------------------------------------------

void objectInterfaces(TMultiDoc &document)
{
    const bool standard = document.Method == kStandardObjectView;
    std::vector<Item> items;
    auto qualifies = [standard](const TDgmShape &shape) {
        if (ofType(shape, {kSimpleModuleType, kModuleType, kObjType}))
            return true;
        return !standard && shape.Typ == kObjConnectType;
    };
    if (!gather(document, 178, 8, qualifies, entryName, items))
        return;
    put(DiagramReportHead(document, 279));
    for (const Item &item : items) {
        const TDgmShape &shape = *item.shape;
        const std::string name = entryName(shape);
        if (const auto *object = dynamic_cast<const TObj *>(&shape)) {
            put("\r" + text(461) + name + "\r");
            LoadEntryDetailsText(name);
            for (std::int16_t n = 1; n <= object->OperationCount(); ++n) {
                const std::string full = object->GetOperationName(n);
                put("\r" + text(462) + full.substr(full.find('.') + 1) + "\r");
                LoadEntryDetailsText(full);
            }
        } else if (const auto *connection = dynamic_cast<const TObjConnect *>(&shape)) {
            if (connection->fEntryType == 0)
                continue;
            const std::string label = connection->fEntryType == 19    ? text(2560)
                                      : connection->fEntryType == 103 ? text(462)
                                                                      : std::string("Entry: ");
            put("\r" + label + name + "\r");
            LoadEntryDetailsText(name);
        } else {
            put("\r" + text(460) + name + "\r");
            LoadEntryDetailsText(name);
        }
    }
}

// Class and data models -----------------------------------------------------------------------------

void memberSection(TMultiDoc &document, TDictDoc &dictionary, const std::string &entity, MessageNumber heading,
                   const std::vector<std::string> &members, char separator)
{
    if (members.empty())
        return;
    put(text(heading) + "\r\r");
    const bool plainNames = document.itsFileType == "MERD"
                            && !(dynamic_cast<TERDDoc *>(&document)
                                 && static_cast<TERDDoc &>(document).EnhancedDataModel());
    std::string marks;
    for (const std::string &member : members) {
        if (member == "*" || member == "@") {
            marks += member;
            continue;
        }
        put("..." + marks + member);
        marks.clear();
        const std::string full = plainNames ? member : entity + separator + member;
        std::string found = full;
        std::int32_t id = dictionary.FindEntryID(full);
        if (id == 0) {
            found = member;
            id = dictionary.FindEntryID(member);
        }
        if (const TDDEntry *entry = id != 0 ? dictionary.EntryAt(id) : nullptr) {
            put("\r");
            if (!entry->Definition.empty())
                LoadEntryDetailsText(found);
        }
        put("\r");
    }
}

void entitySpecification(TMultiDoc &document)
{
    std::vector<Item> items;
    auto qualifies = [](const TDgmShape &shape) { return shape.Typ == kEntityType; };
    if (!gather(document, 502, 5, qualifies, entryName, items))
        return;
    put(DiagramReportHead(document, 470));
    TDictDoc *dictionary = CurrentDictionary();
    for (const Item &item : items) {
        const std::string name = entryName(*item.shape);
        put("\r" + std::string(50, '*') + "\r\r" + text(472) + name + "\r\r");
        const std::int32_t id = dictionary ? dictionary->FindEntryID(name) : 0;
        const TDDEntry *entry = id != 0 ? dictionary->EntryAt(id) : nullptr;
        if (!entry)
            continue;
        const std::size_t hash = entry->Definition.find('#');
        if (hash != std::string::npos && hash + 1 < entry->Definition.size())
            LoadEntryDetailsText(name);
        if (!entry->Composition.empty()) {
            memberSection(document, *dictionary, name, 473, ParseAttributeNames(entry->Composition, true, false), '\'');
            memberSection(document, *dictionary, name, 2699, ParsePropertyNames(entry->Composition, false), '$');
        }
        if (!entry->Definition.empty()) {
            memberSection(document, *dictionary, name, 479, ParseOperationNames(entry->Definition, false), '.');
            memberSection(document, *dictionary, name, 2700, ParseEventNames(entry->Definition, false), '-');
        }
    }
}

// The name a class connection gives the shape at one end; false when the connection is left out
// (an end at a relation or structure).
bool connectionEndName(TMultiDoc &document, std::int16_t id, std::string &name)
{
    const TDgmShape *shape = id != 0 ? document.ShapeByID(id) : nullptr;
    if (!shape) {
        name = "parent diagram";
        return true;
    }
    if (shape->Typ == kRelationType || shape->Typ == kIsAType)
        return false;
    name = shape->Typ == kPageShapeType ? "subdiagram " + entryName(*shape) : entryName(*shape);
    return true;
}

bool notationWritesConnections(std::int16_t notation)
{
    for (const std::int16_t n : {1, 4, 5, 6, 7, 11, 12, 26})
        if (n == notation)
            return true;
    return false;
}

void relationSpecification(TMultiDoc &document)
{
    std::vector<Item> items;
    auto qualifies = [](const TDgmShape &shape) { return ofType(shape, {kRelationType, kConnectionType, kIsAType}); };
    if (!gather(document, 503, 5, qualifies, entryName, items))
        return;
    put(DiagramReportHead(document, 471));
    TDictDoc *dictionary = CurrentDictionary();
    for (const Item &item : items) {
        const TDgmShape &shape = *item.shape;
        if (shape.Typ == kRelationType) {
            put("\r" + text(476) + entryName(shape) + "\r");
            std::string ends;
            eachLine(document, shape, [&](const TLine &line) {
                if (const TDgmShape *other = farEnd(document, line, shape.fIdentifier))
                    ends += (ends.empty() ? "" : ", ") + entryName(*other);
            });
            put(ends + "\r");
            const std::int32_t id = dictionary ? dictionary->FindEntryID(entryName(shape)) : 0;
            if (const TDDEntry *entry = id != 0 ? dictionary->EntryAt(id) : nullptr;
                entry && !entry->Definition.empty())
                put(text(474) + " \r" + entry->Definition + "\r");
        } else if (const auto *line = dynamic_cast<const TLine *>(&shape)) {
            std::string one, two;
            if (!notationWritesConnections(document.Method) || !connectionEndName(document, line->fNode1ID, one)
                || !connectionEndName(document, line->fNode2ID, two))
                continue;
            const MessageNumber forward = ConnectionPhrase(document.Method, line->fNode1Head, line->fNode2Head,
                                                           line->fStyle, true);
            const MessageNumber back = ConnectionPhrase(document.Method, line->fNode1Head, line->fNode2Head,
                                                        line->fStyle, false);
            put("\r" + one + text(forward) + two + ".\r");
            put(two + text(back) + one + ".\r");
        } else if (const auto *structure = dynamic_cast<const TIsA *>(&shape)) {
            std::vector<std::string> below, above;
            eachLine(document, shape, [&](const TLine &line) {
                const TDgmShape *other = farEnd(document, line, shape.fIdentifier);
                if (!other)
                    return;
                const std::vector<SPoint> points = line.Points();
                if (points.empty())
                    return;
                const SPoint meets = line.fNode1ID == shape.fIdentifier ? points.front() : points.back();
                (meets.Y > shape.fPos.Y ? below : above).push_back(entryName(*other));
            });
            if (below.empty() && above.empty())
                continue;
            auto joined = [](const std::vector<std::string> &names) {
                std::string out;
                for (const std::string &name : names)
                    out += (out.empty() ? "" : ", ") + name;
                return out;
            };
            put("\r" + joined(below) + text(StructurePhrase(structure->fRelationshipType, below.size() > 1))
                + joined(above) + ".\r");
        }
    }
}

// The command ---------------------------------------------------------------------------------------

// Runs the report of a number over the document; false when it wrote nothing to hand over.
bool runReport(TMultiDoc &document, CommandNumber number)
{
    const bool chart = isStructureChart(document);
    const bool task = dynamic_cast<TTaskDoc *>(&document) != nullptr;
    const bool model = dynamic_cast<TERDDoc *>(&document) != nullptr;
    switch (number) {
    case kInterfaceReportCommand:
        if (chart)
            moduleInterfaces(document);
        else
            objectInterfaces(document);
        return true;
    case kChildList:
    case kParentList:
        moduleLists(document, number == kChildList);
        return true;
    case kModulesByHeader:
        modulesByHeader(document);
        return true;
    case kUnusedModuleReport:
        ListToDisk = false;
        unusedModules();
        return true;
    case kKeyFromEntryCommand:
        if (chart)
            selectedKey(document, {kModuleType});
        else if (task)
            selectedKey(document, {kTaskType, kISRType, kSimpleModuleType});
        else if (model)
            selectedKey(document, {kEntityType});
        return true;
    case kEntitySpecification:
        entitySpecification(document);
        return true;
    case kRelationSpecification:
        relationSpecification(document);
        return true;
    case kTaskCommunicationCommand:
        taskCommunication(document);
        return true;
    case kResourceUsageCommand:
        resourceUsage(document);
        return true;
    default:
        return false;
    }
}

void startReport(TMultiDoc &document, CommandNumber number)
{
    SharedTextWindow(true);
    FreeReportBuffer();
    auto command = std::make_unique<TMultiTextCom>(document, number);
    if (App && number != kUnusedModuleReport) {
        App->CommitLastCommand();
        App->PostCommand(std::move(command));
        return;
    }
    // The import's report is made, performed and committed inside the import itself.
    RunCommandAtOnce(std::move(command));
}

} // namespace

TMultiTextCom::TMultiTextCom(TMultiDoc &document, CommandNumber number) : TCommand(number, nullptr), fMultiDoc(document)
{
    fCanUndo = false;
    ListToDisk = false;
}

void TMultiTextCom::Doit()
{
    FreeReportBuffer();
    if (runReport(fMultiDoc, fCommandNumber))
        AddText();
}

void TMultiTextCom::AddText()
{
    if (ReportBuffer.empty())
        return;
    if (ListToDisk) {
        CharBlock block = ReportBuffer;
        SaveListReport(block, kReportListName);
        return;
    }
    // The import's list goes after the window's text: that text may be the child list just
    // imported, typed there and saved nowhere else.
    const bool append = AppendTextToReport || fCommandNumber == kUnusedModuleReport;
    PutTextInSharedTextWindow(ReportBuffer,
                              append ? SharedTextPlacement::AppendAfterLineBreak : SharedTextPlacement::Replace);
    BringSharedTextWindowToFront();
}

std::string DiagramReportHead(const TMultiDoc &document, MessageNumber title)
{
    std::string time, date;
    GetTimeAndDate(time, date);
    std::string line = text(305) + MakeWindowTitle(document, false) + text(276) + date + "   " + time;
    if (line.size() > kMaxHeadLine)
        line.resize(kMaxHeadLine);
    return "\r" + text(title) + "\r" + line + "\r";
}

MessageNumber ConnectionPhrase(std::int16_t notation, std::int16_t head1, std::int16_t head2, std::int16_t style,
                               bool forward)
{
    // Sentence 1 reads from end 1 to end 2, sentence 2 back; `near` is the end the rule looks at first.
    const std::int16_t near = forward ? head1 : head2;
    const std::int16_t far = forward ? head2 : head1;
    switch (notation) {
    case 5: // Booch: by the near end's kind alone
        switch (near) {
        case 2:
            return style == 1516 ? 2540 : style == 1512 ? 2541 : 2536;
        case 9:
            return 2537;
        case 10:
            return 2538;
        case 14:
            return 2546;
        case 16:
            return 2547;
        default:
            return 2527;
        }
    case 26: { // UML: the near end's whole-part and inheritance marks, then the far end's
        MessageNumber phrase = 2527;
        const std::int16_t first = head1;
        const std::int16_t second = head2;
        if (forward) {
            phrase = first == 11 ? 2537 : first == 23 ? 2536 : first == 24 ? 2538 : phrase;
            phrase = second == 11 ? 2612 : second == 24 ? 2533 : (second == 25 || second == 27) ? 2611 : phrase;
        } else {
            phrase = first == 11 ? 2612 : first == 24 ? 2533 : (first == 25 || first == 27) ? 2611 : phrase;
            phrase = second == 11 ? 2537 : second == 23 ? 2536 : second == 24 ? 2538 : phrase;
        }
        return phrase;
    }
    case 12: // Jacobson
        return 2527;
    default:
        break;
    }
    MessageNumber phrase = 0;
    switch (far) {
    case 1:
        phrase = 2527;
        break;
    case 2:
        phrase = 2528;
        break;
    case 3:
    case 6:
        phrase = 2532;
        break;
    case 4:
        phrase = 2530;
        break;
    case 5:
        phrase = 2531;
        break;
    case 7:
        phrase = 2529;
        break;
    default:
        break;
    }
    if (notation == 4) {
        switch (far) {
        case 1:
            phrase = 2528;
            break;
        case 2:
            phrase = 2539;
            break;
        case 9:
            phrase = 2530;
            break;
        case 10:
            phrase = 2532;
            break;
        case 11:
            phrase = 2533;
            break;
        case 12:
            phrase = 2534;
            break;
        case 13:
            phrase = 2535;
            break;
        default:
            break;
        }
    }
    // A kind the notation names no phrase for reads as the plain association.
    return phrase != 0 ? phrase : 2527;
}

MessageNumber StructurePhrase(std::int16_t relationshipType, bool plural)
{
    switch (relationshipType) {
    case 1:
        return plural ? 478 : 477;
    case 2:
    case 10:
    case 15:
    case 18:
        return plural ? 482 : 481;
    case 3:
    case 4:
    case 9:
        return plural ? 484 : 483;
    case 5:
        return plural ? 486 : 485;
    case 6:
        return plural ? 488 : 487;
    case 7:
        return plural ? 490 : 489;
    case 8:
        return plural ? 492 : 491;
    case 11:
    case 19:
        return plural ? 494 : 493;
    case 12:
        return 2050;
    case 13:
        return 2051;
    case 14:
        return 2052;
    case 16:
        return 2520;
    case 17:
        return 2521;
    default:
        return plural ? 2613 : 2527;
    }
}

void RegisterDiagramTextReports()
{
    for (const CommandNumber number :
         {kInterfaceReportCommand, kChildList, kParentList, kModulesByHeader, kKeyFromEntryCommand, kUnusedModuleReport,
          kTaskCommunicationCommand, kResourceUsageCommand})
        RegisterDiagramReportCommand(number, startReport);
    for (const CommandNumber number : {kEntitySpecification, kRelationSpecification, kKeyFromEntryCommand})
        RegisterERDDocumentCommand(number, [](TERDDoc &document, CommandNumber n) { startReport(document, n); });
}
