/*
 * Turns the transitions drawn in the current diagram into table contents of the document, in one
 * of four layouts. A shared walk settles the direction of each transition from its arrowheads,
 * follows those touching a subdiagram box into the child diagram, and hands each result to a
 * subclass that builds records or event rows. Three generators take the finished records and write
 * them through a table builder, which finds or appends rows and columns; the event list writes its
 * rows during the walk itself. Resizing comes last, when the counts are final. Problems are left
 * in LastError and do not stop the work.
 */
#include "statemodel/generate/StateTableGeneration.h"

#include "diagram/model/ShapeIterators.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/nodes/TNode.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/tables/StateTableRec.h"

#include <algorithm>

namespace {

constexpr MessageNumber kExceededTableLimits = 2552;
// Set when a top-level transition lacks a shape at one end, or joins a pair other than two states
// or a state and a box.
constexpr MessageNumber kPartialStateModel = 2553;
// Set when a transition joins two states but does not have an arrowhead at exactly one end.
constexpr MessageNumber kAmbiguousTransition = 2554;

constexpr std::size_t kRecordNameLength = 200;
constexpr std::size_t kRecordActionLength = 255;
// A head value above this counts as an arrowhead. State-to-state placement needs one end equal to
// it and the other above it, so a value below 1 at either end makes the transition ambiguous.
constexpr std::int16_t kNoHead = 1;
const std::string kDictionaryPrefix = "DD:";

// Decides two things in the walk: only Top transitions report failures, and only Top transitions
// are followed through boxes.
enum class Level { Top, Nested };

// Folds only the ASCII letters a to z; other bytes, accented letters included, stay as they are.
std::string upper(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

bool isState(const TDgmShape *shape)
{
    return shape && shape->Typ == kStateType;
}

bool isBox(const TDgmShape *shape)
{
    return shape && shape->Typ == kPageShapeType;
}

// 0 stands both for a shape that cannot have a child diagram and for one that has none, so callers
// need a single test.
std::int16_t childDiagramOf(const TDgmShape &box)
{
    const auto *node = dynamic_cast<const TExplodeNode *>(&box);
    return node ? node->fChildDgm : 0;
}

// The shapes of diagram d in drawing order. The walk needs the diagram current; it is made so
// only while the shapes are listed, so nothing of the window follows it.
std::vector<TDgmShape *> shapesOfDiagram(TSTDDoc &document, std::int16_t d)
{
    std::vector<TDgmShape *> shapes;
    if (!document.UsedDiagram(d))
        return shapes;
    // The list is complete before the former level is put back, so callers may list another
    // diagram while looping over this result.
    const std::int16_t former = document.CurrentLevel;
    document.CurrentLevel = d;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(document, walk, shape))
        shapes.push_back(shape);
    document.CurrentLevel = former;
    return shapes;
}

// Copies the names in list order and keeps duplicates; the position counts from 1.
std::vector<std::string> actionList(const TypedBlock &list)
{
    std::vector<std::string> names;
    std::int16_t position = 1;
    std::string name;
    while (NextListName(position, list, name))
        names.push_back(name);
    return names;
}

// The walk of the current diagram's transitions shared by the four generators: each transition
// that can be placed is handed to `place` with its source and destination (the outside state
// standing for a subdiagram box).
class TransitionWalk {
public:
    TransitionWalk(TSTDDoc &document, bool includeSubdiagrams) : fDoc(document), fIncludeSubdiagrams(includeSubdiagrams)
    {}
    virtual ~TransitionWalk() = default;

    // Handles the whole top level before the inner diagrams, so the top-level transitions come
    // first in the results. The descent is one level deep: a box found inside a child diagram is
    // not opened. Even without subdiagrams, top-level transitions that touch a box are matched to
    // stubs in its child diagram.
    void Run()
    {
        const std::int16_t current = fDoc.CurrentLevel;
        const std::vector<TDgmShape *> top = shapesOfDiagram(fDoc, current);
        for (TDgmShape *shape : top)
            collect(*shape, Level::Top);
        if (!fIncludeSubdiagrams)
            return;
        for (TDgmShape *shape : top) {
            if (!isBox(shape) || childDiagramOf(*shape) == 0)
                continue;
            for (TDgmShape *inner : shapesOfDiagram(fDoc, childDiagramOf(*shape)))
                collect(*inner, Level::Nested);
        }
    }

protected:
    // A transition between two states, its direction settled. False when it cannot be placed.
    virtual bool Place(const TTransition &transition, const TDgmShape &source, const TDgmShape &target) = 0;
    // A transition through a subdiagram box, matched to an inner stub: `outside` is the state
    // beyond the box, `source` and `target` the record's ends.
    virtual void PlaceThroughBox(const TTransition &transition, const TDgmShape &outside, const TDgmShape &source,
                                 const TDgmShape &target) = 0;

    TSTDDoc &fDoc;

private:
    void collect(TDgmShape &shape, Level level)
    {
        auto *transition = dynamic_cast<TTransition *>(&shape);
        if (!transition || shape.Typ != kTransitionType)
            return;
        // An identifier of 0 marks a loose end and is not looked up. In a child diagram a loose
        // end is the normal form of a stub, which is why the failure below counts only at the top
        // level.
        TDgmShape *first = transition->fNode1ID ? fDoc.ShapeByID(transition->fNode1ID) : nullptr;
        TDgmShape *second = transition->fNode2ID ? fDoc.ShapeByID(transition->fNode2ID) : nullptr;
        if (!first || !second) {
            fail(level, kPartialStateModel);
            return;
        }
        // A nested transition between a box and a state is dropped without a message, since boxes
        // are resolved from the top level only.
        if (isBox(first) && isState(second)) {
            if (level == Level::Top)
                resolveThroughBox(*transition, *first, *second);
        } else if (isState(first) && isBox(second)) {
            if (level == Level::Top)
                resolveThroughBox(*transition, *second, *first);
        } else if (isState(first) && isState(second)) {
            bool placed = false;
            // The transition runs towards the end with the arrowhead. Heads 1 and 2 give first to
            // second, 2 and 1 give second to first; 1 and 1 or 2 and 2 match neither test and are
            // reported as ambiguous.
            if (transition->fNode1Head == kNoHead && transition->fNode2Head > kNoHead)
                placed = Place(*transition, *first, *second);
            else if (transition->fNode1Head > kNoHead && transition->fNode2Head == kNoHead)
                placed = Place(*transition, *second, *first);
            if (!placed)
                fail(level, kAmbiguousTransition);
        } else {
            fail(level, kPartialStateModel);
        }
    }

    // Keeps only the latest message: a later failure replaces an earlier one, and the walk goes on
    // either way.
    static void fail(Level level, MessageNumber message)
    {
        // Transitions inside child diagrams never count against the model.
        if (level == Level::Top)
            LastError = message;
    }

    // Form of a name used for comparison only; the records keep the name as drawn.
    std::string key(const std::string &name) const { return fDoc.CaseSensitive ? name : upper(name); }

    // Joins an outer transition to the stubs of the child diagram whose termination name equals
    // the name of the outside state. Say A points to the box, and a stub named for A has a loose
    // first end and a head at inner state B: the result is A to B. Each matching stub is placed
    // separately, so one outer transition may give several results or none, and no message is set
    // when nothing matches.
    void resolveThroughBox(const TTransition &transition, const TDgmShape &box, const TDgmShape &outside)
    {
        const std::int16_t child = childDiagramOf(box);
        if (child == 0)
            return;
        // The caller passes the box first whichever end it is on, so the node order must be
        // recovered here to read the right heads.
        const bool boxFirst = transition.fNode1ID == box.fIdentifier;
        const std::int16_t boxHead = boxFirst ? transition.fNode1Head : transition.fNode2Head;
        const std::int16_t outsideHead = boxFirst ? transition.fNode2Head : transition.fNode1Head;
        // Both flags may be true. Unlike a transition between two states, one with heads at both
        // ends is then tried in each direction instead of being called ambiguous.
        const bool into = boxHead > kNoHead;
        const bool outOf = outsideHead > kNoHead;
        const std::string wanted = key(outside.Name(false));
        for (TDgmShape *shape : shapesOfDiagram(fDoc, child)) {
            const auto *stub = dynamic_cast<const TTransition *>(shape);
            // A stub loose at both ends has no inner shape to connect. One attached at both ends
            // gets past this test but fits none of the four cases below, as each needs an
            // identifier of 0.
            if (!stub || shape->Typ != kTransitionType || (stub->fNode1ID == 0 && stub->fNode2ID == 0))
                continue;
            if (key(stub->TerminationName()) != wanted)
                continue;
            const TDgmShape *firstEnd = stub->fNode1ID ? fDoc.ShapeByID(stub->fNode1ID) : nullptr;
            const TDgmShape *secondEnd = stub->fNode2ID ? fDoc.ShapeByID(stub->fNode2ID) : nullptr;
            // Going in, the stub's head must be at its attached end, and that inner shape becomes
            // the target. The lookup may still have returned null, hence the last test.
            if (into && stub->fNode1ID == 0 && stub->fNode2Head > kNoHead && secondEnd)
                PlaceThroughBox(transition, outside, outside, *secondEnd);
            if (into && stub->fNode2ID == 0 && stub->fNode1Head > kNoHead && firstEnd)
                PlaceThroughBox(transition, outside, outside, *firstEnd);
            // Going out, the head must be at the loose end, which stands for the outside state,
            // and the inner shape becomes the source.
            if (outOf && stub->fNode1ID == 0 && stub->fNode1Head > kNoHead && secondEnd)
                PlaceThroughBox(transition, outside, *secondEnd, outside);
            if (outOf && stub->fNode2ID == 0 && stub->fNode2Head > kNoHead && firstEnd)
                PlaceThroughBox(transition, outside, *firstEnd, outside);
        }
    }

    bool fIncludeSubdiagrams;
};

// The action a record carries by the document's method; `actionState` is the state whose action
// a Moore or Shlaer/Mellor model names.
std::string recordAction(std::int16_t method, const TTransition &transition, const TDgmShape &actionState)
{
    switch (method) {
    case kMealyMethod:
        return transition.ActionName();
    case kMealyDictionaryMethod:
        // Only a reference is stored, not the action text: a transition named Tick gives
        // "DD:Tick".
        return kDictionaryPrefix + transition.Name(false);
    case kMooreMethod:
        // A destination that is not a TState has no action to give, so the record's action stays
        // empty.
        if (const auto *state = dynamic_cast<const TState *>(&actionState))
            return state->ActionName();
        return {};
    case kMooreDictionaryMethod:
    case kShlaerMellorStateMethod:
        return kDictionaryPrefix + actionState.Name(false);
    default:
        return {};
    }
}

// Keeps one record for each placement in walk order, without removing duplicates.
class RecordCollector : public TransitionWalk {
public:
    using TransitionWalk::TransitionWalk;
    std::vector<TransitionRec> fRecords;

protected:
    bool Place(const TTransition &transition, const TDgmShape &source, const TDgmShape &target) override
    {
        // The target is passed twice because Moore and Shlaer/Mellor actions belong to the state
        // being entered.
        add(transition, source, target, target);
        return true;
    }
    void PlaceThroughBox(const TTransition &transition, const TDgmShape &outside, const TDgmShape &source,
                         const TDgmShape &target) override
    {
        // The state beyond the box supplies the action in both directions, so for a transition
        // into the box it is not the record's ToState.
        add(transition, source, target, outside);
    }

private:
    void add(const TTransition &transition, const TDgmShape &source, const TDgmShape &target,
             const TDgmShape &actionState)
    {
        TransitionRec record;
        // Names are cut before the tables look them up, so two states that agree in their first
        // 200 characters share one row.
        record.FromState = source.Name(false).substr(0, kRecordNameLength);
        record.Event = transition.Name(false).substr(0, kRecordNameLength);
        record.Action = recordAction(fDoc.Method, transition, actionState).substr(0, kRecordActionLength);
        record.ToState = target.Name(false).substr(0, kRecordNameLength);
        fRecords.push_back(std::move(record));
    }
};

// Rows and columns of the table being generated, with their counts.
class TableBuilder {
public:
    // The counts passed in cover the rows and columns already taken by headings; new ones are
    // added after them.
    TableBuilder(TSTDDoc &document, const StateTableGenerationOptions &options, std::int16_t rows, std::int16_t columns)
        : fDoc(document), fStrip(options.StripNamespace), fRows(rows), fColumns(columns)
    {}

    // Strips the namespace for display only. Lookups compare the full entry name, so states that
    // differ only in their namespace keep separate rows.
    std::string shown(const std::string &name) const { return fStrip ? StripNamespacePrefix(name) : name; }

    // Cuts both texts to the cell's limit, and writes nothing when no cell can be had.
    void setCell(std::int32_t row, std::int32_t column, const std::string &entry, const std::string &display)
    {
        if (TCell *cell = fDoc.GetOrMakeTableCell(row, column)) {
            cell->fEntryName = entry.substr(0, kCellTextLength);
            cell->fDisplayName = display.substr(0, kCellTextLength);
        }
    }

    bool same(const std::string &a, const std::string &b) const { return SameShortString(a, b, fDoc.CaseSensitive); }

    // The last of rows 1..fRows whose cell in the column names the entry; 0 for none. Each place
    // looked at gets a cell.
    std::int16_t findStateRow(std::int16_t column, const std::string &name)
    {
        std::int16_t found = 0;
        for (std::int16_t row = 1; row <= fRows; ++row)
            if (const TCell *cell = fDoc.GetOrMakeTableCell(row, column); cell && same(cell->fEntryName, name))
                found = row;
        return found;
    }

    // Searches the headings in row 1 and, like the state search, returns the last match, or 0 for
    // none.
    std::int16_t findEventColumn(const std::string &name)
    {
        std::int16_t found = 0;
        for (std::int16_t column = 1; column <= fColumns; ++column)
            if (const TCell *cell = fDoc.GetOrMakeTableCell(1, column); cell && same(cell->fEntryName, name))
                found = column;
        return found;
    }

    // The row of the state in the column, added below the others when missing; 0 when the table
    // has no room (message 2552).
    std::int16_t stateRow(std::int16_t column, const std::string &state)
    {
        if (const std::int16_t row = findStateRow(column, state))
            return row;
        if (fRows >= kMaxTableRows) {
            LastError = kExceededTableLimits;
            return 0;
        }
        // The count is also the index of the last row, so it is raised first and then used as the
        // place to write.
        ++fRows;
        setCell(fRows, column, state, shown(state));
        return fRows;
    }

    // Column counterpart of stateRow: a full table sets the message and gives 0, which callers
    // must test before writing a cell.
    std::int16_t eventColumn(const std::string &event)
    {
        if (const std::int16_t column = findEventColumn(event))
            return column;
        if (fColumns >= kMaxTableColumns) {
            LastError = kExceededTableLimits;
            return 0;
        }
        ++fColumns;
        setCell(1, fColumns, event, shown(event));
        return fColumns;
    }

    // Call it once the rows and columns are all added, since it passes on the counts as they stand
    // at that moment.
    void resize()
    {
        const SRect &bounds = fDoc.CurrentTable().BoundsRectangle;
        fDoc.ResizeStateTable(CellKey(fRows, fColumns), CellKey(bounds.Bottom, bounds.Right));
    }

    TSTDDoc &fDoc;
    bool fStrip;
    std::int16_t fRows;
    std::int16_t fColumns;
};

// Needs at least one character after the prefix: "DD:Tick" qualifies, while a bare "DD:" from an
// unnamed transition or state does not.
bool namesDictionaryEntry(const std::string &action)
{
    return action.size() > kDictionaryPrefix.size()
           && action.compare(0, kDictionaryPrefix.size(), kDictionaryPrefix) == 0;
}

// The event list: the events named in the actions of each transition placed.
class EventRowCollector : public TransitionWalk {
public:
    // Subdiagrams are walked whatever the options say. The table starts with one heading row and
    // five columns.
    EventRowCollector(TSTDDoc &document, const StateTableGenerationOptions &options)
        : TransitionWalk(document, true), fTable(document, options, 1, 5)
    {}

    TableBuilder fTable;

protected:
    bool Place(const TTransition &transition, const TDgmShape &, const TDgmShape &target) override
    {
        addRows(transition, target);
        return true;
    }
    void PlaceThroughBox(const TTransition &transition, const TDgmShape &outside, const TDgmShape &,
                         const TDgmShape &) override
    {
        addRows(transition, outside);
    }

private:
    // One transition may add several rows. Unlike the records, which carry a "DD:" reference for
    // the dictionary methods, this reads the separate action texts, because the events are named
    // inside them.
    void addRows(const TTransition &transition, const TDgmShape &destination)
    {
        const auto *state = dynamic_cast<const TState *>(&destination);
        std::vector<std::string> texts;
        switch (fDoc.Method) {
        case kMealyMethod:
            texts.push_back(transition.ActionName());
            break;
        case kMealyDictionaryMethod:
            texts = actionList(transition.fActionStrs);
            break;
        case kMooreMethod:
            if (state)
                texts.push_back(state->ActionName());
            break;
        case kMooreDictionaryMethod:
        case kShlaerMellorStateMethod:
            if (state)
                texts = actionList(state->fActionStrs);
            break;
        default:
            break;
        }
        // Action texts that name no event are passed over silently.
        for (const std::string &text : texts)
            if (std::string eventText; EventTextOfAction(text, eventText))
                addRow(eventText);
    }

    void addRow(const std::string &text)
    {
        if (fTable.fRows >= kMaxTableRows) {
            LastError = kExceededTableLimits;
            return;
        }
        const EventListText parts = SplitEventListText(text);
        // Events are told apart by label alone, so the first one met keeps its meaning and data,
        // and later ones with that label add nothing.
        if (fTable.findStateRow(1, parts.Label) != 0)
            return;
        const std::int16_t row = ++fTable.fRows;
        fTable.setCell(row, 1, parts.Label, fTable.shown(parts.Label));
        fTable.setCell(row, 2, parts.Meaning, parts.Meaning);
        fTable.setCell(row, 3, parts.Data, parts.Data);
    }
};

} // namespace

// Looks at the first capital E only, which must be directly followed by a colon. "E:V1: Open"
// gives "V1: Open", and "E:" alone succeeds with an empty text. On false, eventText is left
// unchanged.
bool EventTextOfAction(const std::string &action, std::string &eventText)
{
    const std::size_t e = action.find('E');
    if (e == std::string::npos || e + 1 >= action.size() || action[e + 1] != ':')
        return false;
    eventText = action.substr(e + 2);
    return true;
}

// Splits text of the form label, colon, meaning, data in parentheses. For "V1: Open(x)" the colon
// is at 2 and the parenthesis at 8, giving "V1", "Open" and "x". Without a colon the whole text is
// the label and the other parts stay empty.
EventListText SplitEventListText(const std::string &text)
{
    EventListText parts;
    const std::size_t colon = text.find(':');
    parts.Label = text.substr(0, colon);
    if (colon == std::string::npos)
        return parts;
    std::size_t from = colon + 1;
    while (from < text.size() && text[from] == ' ')
        ++from;
    const std::size_t open = text.find('(', from);
    // Only spaces before the meaning are skipped; those between it and the parenthesis are kept.
    parts.Meaning = text.substr(from, open == std::string::npos ? std::string::npos : open - from);
    if (open != std::string::npos) {
        const std::size_t close = text.find(')', open + 1);
        // With no closing parenthesis the data runs to the end of the text.
        parts.Data = text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    }
    return parts;
}

std::vector<TransitionRec> CollectTransitions(TSTDDoc &document, const StateTableGenerationOptions &options)
{
    RecordCollector collector(document, options.IncludeSubdiagrams);
    collector.Run();
    // A member of a local object is not moved implicitly on return, so the explicit move avoids
    // copying the records.
    return std::move(collector.fRecords);
}

// Puts the states in one column and the events in row 1 to its right, leaving `inputs` columns
// free on the left. With inputs 2, the states stand in column 3 from row 3 on, and the first event
// goes to column 4; with inputs 0, the first state goes to row 2 and the first event to column 2.
void GenerateStateTransitionMatrix(TSTDDoc &document, const StateTableGenerationOptions &options, std::int16_t inputs)
{
    // Leaves at least one column for the states. At the upper limit that column is the last one,
    // so no new event column can be added.
    inputs = std::clamp<std::int16_t>(inputs, 0, kMaxTableColumns - 1);
    const std::vector<TransitionRec> records = CollectTransitions(document, options);
    const std::int16_t stateColumn = std::int16_t(inputs + 1);
    TableBuilder table(document, options, inputs == 0 ? 1 : 2, stateColumn);
    for (const TransitionRec &record : records) {
        const std::int16_t row = table.stateRow(stateColumn, record.FromState);
        const std::int16_t column = table.eventColumn(record.Event);
        // A row or column of 0 means the table was full, and the record then gets no cell.
        if (row && column) {
            const std::string next = table.shown(record.ToState);
            // The entry is the dictionary reference if there is one, otherwise the next state; the
            // display shows both. Action "beep" with next state Idle gives entry "Idle" and
            // display "beep/Idle". A later record with the same state and event overwrites the
            // cell.
            table.setCell(row, column, namesDictionaryEntry(record.Action) ? record.Action : record.ToState,
                          record.Action.empty() ? next : record.Action + "/" + next);
        }
        // Gives the destination a row even when no transition leaves it.
        table.stateRow(stateColumn, record.ToState);
    }
    table.resize();
}

// Writes one row for each record in walk order, so repeated transitions appear repeatedly.
void GenerateStateTransitionTable(TSTDDoc &document, const StateTableGenerationOptions &options)
{
    const std::vector<TransitionRec> records = CollectTransitions(document, options);
    TableBuilder table(document, options, 1, 4);
    for (const TransitionRec &record : records) {
        if (table.fRows >= kMaxTableRows) {
            LastError = kExceededTableLimits;
            // The rows already written are kept and the table is still resized; the remaining
            // records are left out.
            continue;
        }
        const std::int16_t row = ++table.fRows;
        table.setCell(row, 1, record.FromState, table.shown(record.FromState));
        table.setCell(row, 2, record.Event, table.shown(record.Event));
        table.setCell(row, 3, record.Action, record.Action);
        table.setCell(row, 4, record.ToState, table.shown(record.ToState));
    }
    table.resize();
}

// Works in two passes: the first stores next states by name while rows are still being added, the
// second replaces the names with numbers.
void GenerateSMStateTransitionTable(TSTDDoc &document, const StateTableGenerationOptions &options)
{
    const std::vector<TransitionRec> records = CollectTransitions(document, options);
    TableBuilder table(document, options, 1, 1);
    for (const TransitionRec &record : records) {
        const std::int16_t row = table.stateRow(1, record.FromState);
        const std::int16_t column = table.eventColumn(record.Event);
        // The full name is stored, not the stripped one, because the second pass looks it up among
        // the entry names of column 1.
        if (row && column)
            table.setCell(row, column, record.ToState, record.ToState);
        table.stateRow(1, record.ToState);
    }
    // Each next state becomes the number the table gives its state: its row less the heading. A
    // place without a next state stays empty, even where an unnamed state (an initial
    // pseudo-state, say) has a row whose name an empty cell would match.
    for (std::int16_t row = 2; row <= table.fRows; ++row) {
        // Starts beyond the state names in column 1. The lookup reads only that column, so numbers
        // already written here cannot disturb it.
        for (std::int16_t column = 2; column <= table.fColumns; ++column) {
            TCell *cell = document.GetOrMakeTableCell(row, column);
            if (!cell || cell->fEntryName.empty())
                continue;
            // A state in row 3 becomes "2". If the full table left the state without a row, the
            // cell keeps the name.
            if (const std::int16_t stateRow = table.findStateRow(1, cell->fEntryName)) {
                cell->fEntryName = std::to_string(stateRow - 1);
                cell->fDisplayName = cell->fEntryName;
            }
        }
    }
    table.resize();
}

void GenerateEventList(TSTDDoc &document, const StateTableGenerationOptions &options)
{
    EventRowCollector collector(document, options);
    collector.Run();
    // Rows are the only count the walk changes; it fills the first three columns, and the table is
    // sized to five.
    collector.fTable.fColumns = 5;
    collector.fTable.resize();
}
