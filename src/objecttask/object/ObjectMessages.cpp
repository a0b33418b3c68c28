// The object document's upkeep of its messages: their ends on operation rows, the calls named
// after a renamed object, the entries of operations and the activation bars of the Sequence view.

#include "app/core/AppGlobals.h"
#include "app/documents/DocumentPaths.h"

#include "diagram/model/CouplePlacement.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/services/DiagramEditServices.h"
#include "dictionary/document/TDictDoc.h"
#include "objecttask/object/TOBJDoc.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/records/ObjOperationList.h"
#include "runtime/records/PointList.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/objecttask/TObjConnect.h"
#include "shapes/structured/TCouple.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr MessageNumber kAddOperationEntries = 2508;
constexpr std::int16_t kOperationEntryType = 103;
// Serves both as the smallest height of a bar and as the room a bar keeps below the start of a
// message sent from it.
constexpr std::int16_t kBarMinimumHeight = 18;

// Saturates instead of wrapping: 40000 becomes 32767, so a coordinate near the limit does not jump
// to the opposite side.
std::int16_t clamp16(long v)
{
    return static_cast<std::int16_t>(std::clamp<long>(v, -32768, 32767));
}

// The attach point of a message end on an operation row.
SPoint operationEndPoint(const ObjOperationRec &operation, float relative)
{
    // A non-zero Placement puts the end on the right edge of the row, zero on the left edge.
    const std::int16_t x = operation.Placement ? operation.OperationRect.Right : operation.OperationRect.Left;
    // The relative position is scaled by 12 and truncated: with Top 100 and relative 0.55 the
    // offset 6.6 becomes 6 and Y is 106.
    return {x, clamp16(operation.OperationRect.Top + static_cast<long>(std::trunc(relative * 12.0f)))};
}

// The operation of the object whose ID is given.
bool objectMessagesOperationByID(const TObj &object, std::int16_t id, ObjOperationRec &operation)
{
    // The caller's record is overwritten while searching, so its contents mean something only when
    // the result is true.
    const std::int16_t count = object.OperationCount();
    for (std::int16_t n = 1; n <= count; ++n) {
        GetObjOperation(object.fOperationRecs, n, operation);
        if (operation.ID == id)
            return true;
    }
    return false;
}

// Renames one call: the head of the entry name before its first qualifier, when it names the old
// object, becomes the new name; the operation (".") or event ("-") after it stays.
void renameCall(TDgmShape &shape, const std::string &oldName, const std::string &newName, bool caseSensitive)
{
    // With "Order" renamed to "Invoice", "Order.Open" becomes "Invoice.Open". The head ends at the
    // first of the four characters, so "Order$x.Open" stops at "$" and is left as it is.
    const std::string name = shape.EntryName();
    const std::size_t at = name.find_first_of("$'-.");
    if (at == std::string::npos)
        return;
    std::string head = name.substr(0, at);
    if (!SameShortString(head, oldName, caseSensitive))
        return;
    const char qualifier = name[at];
    if (qualifier != '.' && qualifier != '-')
        return;
    shape.SetEntryName(newName + qualifier + name.substr(at + 1));
}

// 1 or 2: the end of its connection the couple's arrow points to.
std::int16_t coupleArrowSide(TMultiDoc &document, const TCouple &couple)
{
    // Zero matches neither end, so the caller passes over a couple whose link is not a line.
    auto *line = dynamic_cast<TLine *>(document.ShapeByID(couple.fLinkID));
    if (!line)
        return 0;
    CoupleGeometry geometry;
    geometry.RelativeLinkPos = couple.fRelativeLinkPos;
    geometry.Tip = couple.fTip;
    geometry.Pos = couple.fPos;
    // For a smoothed connection the direction is worked out against the generated curve points,
    // otherwise against the plain points.
    return CoupleDirection(line->fSmoothing ? line->GeneratedPoints() : line->Points(), geometry);
}

} // namespace

// Goes through the lines listed under each operation and aligns those that are messages. A message
// listed under two operations is simply aligned again; its points are then already in place.
void TOBJDoc::AlignOperationConnections(TObj &object)
{
    const std::int16_t count = object.OperationCount();
    for (std::int16_t n = 1; n <= count; ++n) {
        const TypedBlock *lines = object.OperationLines(n);
        if (!lines)
            continue;
        std::int16_t position = 1, id = 0;
        while (NextIDlstItem(position, *lines, id))
            if (auto *line = dynamic_cast<TObjConnect *>(ShapeByID(id)))
                AlignMessageOnOperations(*line, object);
    }
}

// Moves the ends of a message that sit on operations of this object to their rows. Both ends are
// tested separately, so a message from the object to itself has both corrected in one call, and an
// end on another object stays untouched.
void TOBJDoc::AlignMessageOnOperations(TObjConnect &message, const TObj &object)
{
    // The end index is the point count, so a message without points has to leave before it is used
    // as an index.
    const std::int16_t last = message.CountPoints();
    if (last == 0)
        return;
    bool onObject = false;
    for (const bool atStart : {true, false}) {
        const std::int16_t operationID = atStart ? message.fNode1OpID : message.fNode2OpID;
        if ((atStart ? message.fNode1ID : message.fNode2ID) != object.fIdentifier || operationID == 0)
            continue;
        ObjOperationRec operation;
        if (!objectMessagesOperationByID(object, operationID, operation))
            continue;
        // Set even if the point proves to be in place, so arrows, extent and couples are refreshed
        // whenever an end lies on a known operation.
        onObject = true;
        const SPoint end = operationEndPoint(operation,
                                             atStart ? message.fNode1RelativePos : message.fNode2RelativePos);
        const std::int16_t at = atStart ? 1 : last;
        // Smooth points are derived from the plain ones, so they are dropped only when an end
        // really moves.
        if (pointListItem(message.fPointlst, at) != end) {
            SetPointlstItem(message.fPointlst, end, at);
            message.DropSmoothPoints();
        }
    }
    if (!onObject)
        return;
    message.CalcArrows(message.fSmoothing);
    message.CalcExtent();
    RepositionConnectionCouples(message);
}

void TOBJDoc::RenameOperationCalls(TObj &object, const std::string &oldName, const std::string &newName)
{
    // Only the views that name calls after their receiving object have anything to rename.
    if (object.fMethod == ObjectView::Standard || object.fMethod == ObjectView::None)
        return;
    const bool couples = object.fMethod == ObjectView::Communication || object.fMethod == ObjectView::Uml;
    std::int16_t position = 1, id = 0;
    while (NextIDlstItem(position, object.fLinelst, id)) {
        auto *line = dynamic_cast<TObjConnect *>(ShapeByID(id));
        if (!line)
            continue;
        if (couples) {
            // The messages along a connection are its couples; which of them call this object
            // follows their arrows, which are placed with the couples.
            const std::int16_t wanted = line->fNode1ID == object.fIdentifier ? 1 : 2;
            // A couple counts as a call to this object when its arrow points to the object's own
            // end: if the object is node 2, only couples with arrow side 2 are renamed.
            std::int16_t at = 1, coupleID = 0;
            while (NextIDlstItem(at, line->fCoupleLst, coupleID)) {
                auto *couple = dynamic_cast<TCouple *>(ShapeByID(coupleID));
                if (couple && couple->fDataType == 4 && coupleArrowSide(*this, *couple) == wanted)
                    renameCall(*couple, oldName, newName, CaseSensitive);
            }
        } else if (line->fNode2ID == object.fIdentifier) {
            // In the remaining views the message itself carries the call name and node 2 receives
            // it. Messages the object sends name some other object and keep their names.
            renameCall(*line, oldName, newName, CaseSensitive);
        }
    }
}

// Offers to define dictionary entries named "object.operation" for the object's operations. It
// asks at most once for the whole set, and does nothing without a dictionary or when the object
// itself has no entry there.
void TOBJDoc::AddObjectOperationEntries(TObj &object)
{
    TDataDoc *dictionary = CurrentDictionary();
    if (!dictionary)
        return;
    std::string objectName = object.EntryName().substr(0, 201);
    if (dictionary->FindEntryID(objectName) <= 0)
        return;
    std::vector<std::string> names;
    bool missing = false;
    const std::int16_t count = object.OperationCount();
    for (std::int16_t n = 1; n <= count; ++n) {
        ObjOperationRec operation;
        GetObjOperation(object.fOperationRecs, n, operation);
        if (operation.Name.empty())
            continue;
        std::string name = objectName + "." + operation.Name;
        // Cleaned before the lookup, so that the name searched for is the same one that is defined
        // later.
        CleanName(name);
        missing = missing || dictionary->FindEntryID(name) <= 0;
        names.push_back(name);
    }
    // One missing name is enough to ask, but a yes passes every collected name to the definition
    // hook, including those that already exist. AutoEntry answers yes without asking.
    if (missing) {
        std::string question;
        GetMessageText(kAddOperationEntries, question);
        question += objectName;
        CustomMessage = question;
        const bool yes = AutoEntry || AskYesNo(kCustomMessage);
        if (yes && DiagramEditHooks.DefineObjectEntry.Available()) {
            const std::string file = RecordedDocumentName(fFilename);
            const DgmRec *diagram = UsedDiagram(object.fMyLevel);
            const std::string title = diagram ? diagram->DiagramTitle.substr(0, 220) : std::string();
            for (const std::string &name : names) {
                // Cleared before each definition so an error from one name is not carried into the
                // next.
                LastError = 0;
                DiagramEditHooks.DefineObjectEntry(name, kOperationEntryType, file, title);
            }
        }
    }
    // Reached after a no as well, and when nothing was missing.
    if (DiagramEditHooks.SelectAndShowEntry.Available())
        DiagramEditHooks.SelectAndShowEntry(objectName);
}

// Activation bars ------------------------------------------------------------------------------------------

void TOBJDoc::UpdateActivationBars()
{
    // Rebuilds all activation bars from the messages and stores the bar numbers in them:
    // fNode2Group is the bar a message opens on its receiver, fNode1Group the bar it is sent from.
    // Both count from 1, with 0 for no bar. The numbered steps depend on their order, since each
    // reads the groups or rectangles left by the ones before.
    if (Method != ObjectView::Sequence || !AutoBarsOn(CurrentLevel) || !CurrentShapeList())
        return;
    CurrentShapeDocumentScope shapesAsk(&ShapeApi());
    // The shapes as shown: a pending cut or clear hides what it took, and a pending paste adds
    // what it brings. Messages are looked up among these, never in the identifier table: a
    // clipboard copy keeps no table, and a paste's shapes are not in it yet.
    std::vector<TObj *> objects;
    std::vector<TObjConnect *> messages;
    {
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(*this, walk, shape)) {
            if (auto *object = dynamic_cast<TObj *>(shape))
                objects.push_back(object);
            else if (auto *message = dynamic_cast<TObjConnect *>(shape))
                messages.push_back(message);
        }
    }
    // Sizes the lookup tables by the largest identifier: identifiers 3, 12 and 7 give 13 slots,
    // with slot 0 unused. Messages count too, because both tables share the size.
    std::int16_t highestID = 0;
    for (const TObj *object : objects)
        highestID = std::max(highestID, object->fIdentifier);
    for (const TObjConnect *message : messages)
        highestID = std::max(highestID, message->fIdentifier);
    // Maps an identifier to its position in objects, with -1 for none; bars and calls use that
    // same position.
    std::vector<std::int32_t> objectIndex(static_cast<std::size_t>(highestID) + 1, -1);
    std::vector<TObjConnect *> shown(static_cast<std::size_t>(highestID) + 1, nullptr);
    for (std::size_t o = 0; o < objects.size(); ++o)
        if (objects[o]->fIdentifier > 0)
            objectIndex[static_cast<std::size_t>(objects[o]->fIdentifier)] = static_cast<std::int32_t>(o);
    for (TObjConnect *message : messages)
        if (message->fIdentifier > 0)
            shown[static_cast<std::size_t>(message->fIdentifier)] = message;
    // A message can name an end that is 0 or not among the shown shapes; both give null instead of
    // an index outside the table.
    auto objectOf = [&](std::int16_t id) -> TObj * {
        if (id <= 0 || static_cast<std::size_t>(id) >= objectIndex.size() || objectIndex[std::size_t(id)] < 0)
            return nullptr;
        return objects[static_cast<std::size_t>(objectIndex[std::size_t(id)])];
    };
    auto shownMessage = [&](std::int16_t id) -> TObjConnect * {
        if (id <= 0 || static_cast<std::size_t>(id) >= shown.size())
            return nullptr;
        return shown[std::size_t(id)];
    };
    // The match is exact: a message end one unit beside the lifeline opens no bar.
    auto onLifeline = [](const TObj &object, SPoint p) { return p.X == object.fPos.X; };

    // 1. Number the incoming messages, bar by bar.
    for (TObjConnect *message : messages)
        message->fNode2Group = 0;
    std::vector<std::vector<SRect>> bars(objects.size());
    for (std::size_t o = 0; o < objects.size(); ++o) {
        TObj &object = *objects[o];
        // Bars are numbered in the order of the object's line list, not by height on the diagram,
        // and numbering stops at kMaxTimeBars.
        std::int16_t count = 0;
        std::int16_t position = 1, id = 0;
        while (NextIDlstItem(position, object.fLinelst, id) && count < kMaxTimeBars) {
            TObjConnect *message = shownMessage(id);
            if (!message || message->CountPoints() == 0 || message->fNode2Group != 0)
                continue;
            const SPoint last = pointListItem(message->fPointlst, message->CountPoints());
            // Only a message from another object opens a bar; one the object sends itself, or one
            // without a sender, does not.
            if (message->fNode2ID == object.fIdentifier && message->fNode1ID != 0
                && message->fNode1ID != object.fIdentifier && onLifeline(object, last))
                message->fNode2Group = ++count;
        }
        bars[o].assign(static_cast<std::size_t>(count), SRect{});
    }
    // 2. Place the bars where their messages arrive.
    for (TObjConnect *message : messages) {
        TObj *receiver = objectOf(message->fNode2ID);
        if (!receiver || message->fNode2Group == 0 || message->CountPoints() == 0)
            continue;
        const SPoint last = pointListItem(message->fPointlst, message->CountPoints());
        std::vector<SRect> &list = bars[static_cast<std::size_t>(objectIndex[std::size_t(receiver->fIdentifier)])];
        if (!onLifeline(*receiver, last) || message->fNode2Group > static_cast<std::int16_t>(list.size()))
            continue;
        // The bar starts four units wide and without height: an arrival at (200, 150) gives left
        // 198, right 202 and both top and bottom 150. Later steps only move the bottom.
        list[static_cast<std::size_t>(message->fNode2Group - 1)] = {clamp16(last.X - 2), last.Y, clamp16(last.X + 2),
                                                                    last.Y};
    }
    // 3. Hang every outgoing message on the last bar of its sender that starts above it.
    for (TObjConnect *message : messages) {
        message->fNode1Group = 0;
        TObj *sender = objectOf(message->fNode1ID);
        if (!sender || message->CountPoints() == 0)
            continue;
        std::vector<SRect> &list = bars[static_cast<std::size_t>(objectIndex[std::size_t(sender->fIdentifier)])];
        // The margin lets a bar that begins slightly below the message still take it. A message
        // starting at 100 gives y 118, so bars with tops 60 and 110 both qualify and the later one
        // in the list wins.
        const std::int16_t y = clamp16(pointListItem(message->fPointlst, 1).Y + kBarMinimumHeight);
        std::int16_t chosen = 0;
        for (std::size_t b = 0; b < list.size(); ++b)
            if (list[b].Top <= y)
                chosen = static_cast<std::int16_t>(b + 1);
        // With no qualifying bar the message keeps sender group 0, and step 5 then leaves it out
        // of the calls.
        if (chosen > 0) {
            SRect &bar = list[static_cast<std::size_t>(chosen - 1)];
            bar.Bottom = std::max(bar.Bottom, y);
        }
        message->fNode1Group = chosen;
    }
    // 4. Every bar is at least as high as a call takes.
    for (std::vector<SRect> &list : bars)
        for (SRect &bar : list)
            if (bar.Bottom <= bar.Top + kBarMinimumHeight)
                bar.Bottom = clamp16(bar.Top + kBarMinimumHeight);
    // 5. A bar lasts until the calls made from it return: follow the messages sent from it to the
    // bars they open, each object once per top-level bar, so that a cycle of calls ends.
    struct Call {
        std::size_t bar;      // index of the sending bar in its object's list
        std::size_t receiver; // index of the receiving object
        std::int16_t receiverBar;
    };
    // Calls are grouped by sending object, with all its bars mixed; the walk picks out those of
    // the bar it is on.
    std::vector<std::vector<Call>> calls(objects.size());
    for (std::size_t o = 0; o < objects.size(); ++o) {
        TObj &object = *objects[o];
        std::int16_t position = 1, id = 0;
        while (NextIDlstItem(position, object.fLinelst, id)) {
            TObjConnect *message = shownMessage(id);
            if (!message || message->fNode1ID != object.fIdentifier || message->fNode1Group <= 0)
                continue;
            TObj *receiver = objectOf(message->fNode2ID);
            // A message to the object itself cannot lengthen its bar through another one, so it is
            // no call here.
            if (!receiver || receiver == &object)
                continue;
            // The sending bar becomes a zero-based index, while the receiving bar stays one-based
            // so that 0 can still mean that the call opens no bar.
            calls[o].push_back({static_cast<std::size_t>(message->fNode1Group - 1),
                                static_cast<std::size_t>(objectIndex[std::size_t(receiver->fIdentifier)]),
                                message->fNode2Group});
        }
    }
    // An object counts as visited when its mark equals the current walk number. Numbers start at
    // 1, so the initial zeros match no walk and the marks never need clearing between walks.
    std::vector<std::uint32_t> visitedMark(objects.size(), 0);
    std::uint32_t walkNumber = 0;
    // Iterative depth-first walk: (object, bar) frames, raising each bar to the depth of the bars
    // its calls open once those are done.
    struct Frame {
        std::size_t object;
        std::size_t bar;
        std::size_t next = 0; // the next call of the object to look at
    };
    std::vector<Frame> stack;
    for (std::size_t o = 0; o < objects.size(); ++o) {
        for (std::size_t b = 0; b < bars[o].size(); ++b) {
            // Each bar starts a walk of its own. Bottoms raised by earlier walks are kept, since
            // every update takes the larger value.
            ++walkNumber;
            stack.clear();
            // The starting object is not marked, so a chain A to B to A may enter A once more
            // before the marks stop it.
            stack.push_back({o, b});
            while (!stack.empty()) {
                // This reference is invalid once push_back grows the stack, so the inner loop
                // breaks right after pushing and the next round fetches the top again.
                Frame &top = stack.back();
                const std::vector<Call> &out = calls[top.object];
                bool descended = false;
                while (top.next < out.size()) {
                    // The position advances before descending, so when the frame is on top again
                    // it resumes with the following call.
                    const Call &call = out[top.next++];
                    if (call.bar != top.bar || visitedMark[call.receiver] == walkNumber)
                        continue;
                    visitedMark[call.receiver] = walkNumber;
                    if (call.receiverBar > 0
                        && static_cast<std::size_t>(call.receiverBar) <= bars[call.receiver].size()) {
                        stack.push_back({call.receiver, static_cast<std::size_t>(call.receiverBar - 1)});
                        descended = true;
                        break;
                    }
                }
                if (descended)
                    continue;
                // Copied because pop_back destroys the frame whose result is still needed below.
                const Frame done = stack.back();
                stack.pop_back();
                if (!stack.empty()) {
                    SRect &caller = bars[stack.back().object][stack.back().bar];
                    // The called bar is finished by now, so its bottom is passed one level up: a
                    // caller ending at 118 whose call ends at 200 is stretched to 200, and its own
                    // caller receives that value in turn.
                    caller.Bottom = std::max(caller.Bottom, bars[done.object][done.bar].Bottom);
                }
            }
        }
    }
    for (std::size_t o = 0; o < objects.size(); ++o) {
        TObj &object = *objects[o];
        // The old bars go first, and the new ones are added from 1 upwards so that their positions
        // agree with the group numbers stored in the messages. An object without incoming calls
        // ends up with none.
        object.fTimeRects.reset();
        for (std::size_t b = 0; b < bars[o].size(); ++b)
            object.AddTimeBarAt(static_cast<std::int16_t>(b + 1), bars[o][b]);
        // Recalculated after the bars are in, since they may reach further down than before.
        object.CalcExtent();
    }
    // A clipboard document, or one without a view link, gets its bars but no redraw.
    if (!fForClipboard && fViewLink)
        fViewLink->Redraw();
}
