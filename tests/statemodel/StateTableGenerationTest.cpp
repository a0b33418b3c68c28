// Tables generated from state diagrams: each kind's headings, rows and cells, the actions each
// method gives, namespaces and letter case, transitions through subdiagram boxes, the event list's
// rows, and what happens with transitions that cannot be placed and tables that run full.

#include "StateModelTestSupport.h"

#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/nodes/TNode.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"
#include "statemodel/generate/StateTableGeneration.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace statemodeltest;

namespace statetablegenerationtest {

// Fixture for the tests that draw a small state diagram and generate a table from it. The helpers
// state, box and link put shapes into the diagram that is current at that moment; newTable then
// makes an empty current table, a generator fills it, and cell, shown and extent read it back. A
// test that needs shapes inside a box must switch the current level first and switch back before
// generating. Tests that check LastError rely on newTable having cleared it.
class StateTableGenerationTest : public StateModelFixture {
protected:
    void SetUp() override
    {
        StateModelFixture::SetUp();
        make();
    }

    // Makes a shape of the given type and puts it into the current diagram, with the same text as
    // entry and display name. The plain pointer is taken before the shape is handed over, and it
    // is what the tests go on using, so it must not outlive the document: after another make() the
    // shapes have to be added anew.
    TDgmShape *add(std::int16_t type, const std::string &name)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(type);
        shape->SetEntryName(name);
        shape->SetDisplayName(name);
        TDgmShape *raw = shape.get();
        EXPECT_TRUE(doc->AddShapeToDiagram(shape, true));
        return raw;
    }
    // The action name is set only when one is given, so a state without an action keeps what a
    // newly cloned state has.
    TState *state(const std::string &name, const std::string &action = {})
    {
        auto *made = static_cast<TState *>(add(kStateType, name));
        if (!action.empty())
            made->SetActionName(action);
        return made;
    }
    // A subdiagram box with a new child diagram.
    TDgmShape *box(const std::string &name, std::int16_t &child)
    {
        TDgmShape *made = add(kPageShapeType, name);
        child = doc->AddDiagram(doc->CurrentLevel, name, 1);
        static_cast<TExplodeNode *>(made)->fChildDgm = child;
        return made;
    }
    // A transition from the first end to the second (an arrow head at the second end); a null
    // end is left dangling.
    TTransition *link(TDgmShape *first, TDgmShape *second, const std::string &event, const std::string &action = {},
                      std::int16_t head1 = 1, std::int16_t head2 = 2)
    {
        auto *line = static_cast<TTransition *>(add(kTransitionType, event));
        // The ends refer to shapes by identifier, and 0 means that nothing is attached. Both
        // shapes must already be in the diagram.
        line->fNode1ID = first ? first->fIdentifier : 0;
        line->fNode2ID = second ? second->fIdentifier : 0;
        // A head value of 2 is an arrow head and 1 is none. The defaults 1 and 2 make the line run
        // from first to second; 2 and 1 turn it round, while equal values give no direction at
        // all.
        line->fNode1Head = head1;
        line->fNode2Head = head2;
        if (!action.empty())
            line->SetActionName(action);
        return line;
    }

    // Returns the entry name and the display name, in that order. A place without a cell gives two
    // empty strings, so a check against "" holds for a missing cell as well as for an empty one.
    std::pair<std::string, std::string> cell(int row, int column) const
    {
        const TCell *found = doc->GetTableCell(row, column);
        return found ? std::pair{found->fEntryName, found->fDisplayName} : std::pair<std::string, std::string>{};
    }
    std::string shown(int row, int column) const { return cell(row, column).second; }
    // The last row and the last column of the current table, heading row and label column
    // included.
    std::pair<int, int> extent() const
    {
        const SRect &bounds = doc->CurrentTable().BoundsRectangle;
        return {bounds.Bottom, bounds.Right};
    }

    // A new current table of the layout, as the dialog makes it.
    void newTable(std::int16_t layout)
    {
        // The new table becomes current, so the layout and the generators work on it and tables
        // made earlier in the test stay as they are. LastError is cleared last, so that what a
        // test finds in it afterwards comes from the generation.
        doc->NewStateTable(true);
        doc->SetStateTableLayout(layout);
        LastError = 0;
    }

    // Google Test builds a new fixture for each test, so changes to the options last until the end
    // of one test and no longer.
    StateTableGenerationOptions options;
};

using Names = std::pair<std::string, std::string>;

// The entry name is what the cell refers to, the display name is the action and the next state.
// The Mealy methods take the action from the transition ("Ring") and the Moore methods from the
// state it leads to ("Beep"). The dictionary methods show a DD: name instead, made from the event
// for Mealy and from the next state for Moore. The transition graph method shows no action.
TEST_F(StateTableGenerationTest, MatrixCellsCarryTheActionOfEachMethod)
{
    struct Case {
        std::int16_t method;
        Names cell;
    };
    for (const Case &c :
         {Case{kMealyMethod, {"B", "Ring/B"}}, Case{kMealyDictionaryMethod, {"DD:Go", "DD:Go/B"}},
          Case{kMooreMethod, {"B", "Beep/B"}}, Case{kMooreDictionaryMethod, {"DD:B", "DD:B/B"}},
          Case{kShlaerMellorStateMethod, {"DD:B", "DD:B/B"}}, Case{kStateTransitionGraphMethod, {"B", "B"}}}) {
        make();
        doc->Method = c.method;
        TState *a = state("A");
        TState *b = state("B", "Beep");
        link(a, b, "Go", "Ring");
        // With 0 as the last argument of the generator the states stand in column 1 from row 2
        // down and the events in row 1 from column 2 on.
        newTable(2);
        GenerateStateTransitionMatrix(*doc, options, 0);
        EXPECT_EQ(LastError, 0) << c.method;
        EXPECT_EQ(shown(1, 1), "STATE\\EVENT");
        EXPECT_EQ(cell(1, 2), (Names{"Go", "Go"})) << c.method;
        EXPECT_EQ(cell(2, 1), (Names{"A", "A"})) << c.method;
        EXPECT_EQ(cell(3, 1), (Names{"B", "B"})) << c.method;
        EXPECT_EQ(cell(2, 2), c.cell) << c.method;
        // Two states below the heading row and one event beside the label column make 3 rows and 2
        // columns.
        EXPECT_EQ(extent(), (std::pair{3, 2})) << "the table shrinks to what was generated";
    }
}

// A matrix has one place for a state and an event, so the second Go from A replaces the first. The
// transition table has a row for each transition and keeps both.
TEST_F(StateTableGenerationTest, RepeatedSourceAndEventKeepTheLaterCellButEveryTableRow)
{
    TState *a = state("A");
    TState *b = state("B");
    TState *c = state("C");
    link(a, b, "Go", "First");
    link(a, c, "Go", "Second");
    // A transition drawn backwards: its head at the first end, so it runs from A to C.
    link(c, a, "Back", "", 2, 1);
    newTable(2);
    GenerateStateTransitionMatrix(*doc, options, 0);
    // Both transitions meet in row A, column Go. The one drawn later decides both the next state
    // and the action.
    EXPECT_EQ(cell(2, 2), (Names{"C", "Second/C"}));
    EXPECT_EQ(shown(1, 3), "Back");
    EXPECT_EQ(shown(2, 1), "A");
    EXPECT_EQ(shown(3, 1), "B");
    EXPECT_EQ(shown(4, 1), "C");
    EXPECT_EQ(shown(2, 3), "C") << "the line drawn from C runs from A, its end without a head";
    EXPECT_EQ(shown(4, 3), "");
    // The heading and the three states make 4 rows, the label column and the two events 3 columns,
    // although there are three transitions.
    EXPECT_EQ(extent(), (std::pair{4, 3}));

    newTable(3);
    GenerateStateTransitionTable(*doc, options);
    const std::vector<std::vector<std::string>> rows{{"STATE", "EVENT", "ACTION", "NEXT STATE"},
                                                     {"A", "Go", "First", "B"},
                                                     {"A", "Go", "Second", "C"},
                                                     {"A", "Back", "", "C"}};
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t col = 0; col < 4; ++col)
            EXPECT_EQ(shown(int(r + 1), int(col + 1)), rows[r][col]) << r << "," << col;
    // Here the 4 rows are the heading and the three transitions, and the 4 columns are fixed by
    // the kind of table.
    EXPECT_EQ(extent(), (std::pair{4, 4}));
}

TEST_F(StateTableGenerationTest, NamespacesAreStrippedFromShownNamesAndCaseDecidesWhichRowsMeet)
{
    // The first two names differ in case alone. Whether they count as one state depends on the
    // document's CaseSensitive.
    TState *idle = state("Ns:Idle");
    TState *lower = state("ns:idle");
    TState *busy = state("Ns:Busy");
    link(idle, busy, "Ns:Go");
    link(lower, busy, "Stop");
    struct Case {
        bool caseSensitive;
        bool strip;
        int rows;
        Names idleRow;
        Names goCell;
    };
    for (const Case &c : {Case{false, true, 3, {"Ns:Idle", "Idle"}, {"Ns:Busy", "Busy"}},
                          Case{false, false, 3, {"Ns:Idle", "Ns:Idle"}, {"Ns:Busy", "Ns:Busy"}},
                          Case{true, true, 4, {"Ns:Idle", "Idle"}, {"Ns:Busy", "Busy"}}}) {
        doc->CaseSensitive = c.caseSensitive;
        options.StripNamespace = c.strip;
        newTable(2);
        GenerateStateTransitionMatrix(*doc, options, 0);
        // Without case the two idle states share row 2 and Busy has row 3; with case there is one
        // row more. The shared row carries the spelling that was met first, "Ns:Idle".
        EXPECT_EQ(extent().first, c.rows) << c.caseSensitive;
        // Stripping changes the display name alone. The entry name keeps its namespace, so the
        // cell still refers to the full name.
        EXPECT_EQ(cell(2, 1), c.idleRow) << c.strip;
        EXPECT_EQ(cell(1, 2), (Names{"Ns:Go", c.strip ? "Go" : "Ns:Go"}));
        EXPECT_EQ(cell(2, 2), c.goCell);
        // Stop starts from the lower-case state. Its next state appears in row 2 only if that
        // state was merged with the first one, so there is nothing to check here when case counts.
        if (!c.caseSensitive) {
            EXPECT_EQ(shown(2, 3), c.goCell.second) << "idle and Idle share a row";
        }
    }

    newTable(3);
    options.StripNamespace = true;
    GenerateStateTransitionTable(*doc, options);
    EXPECT_EQ(cell(2, 1), (Names{"Ns:Idle", "Idle"}));
    EXPECT_EQ(cell(2, 2), (Names{"Ns:Go", "Go"}));
    EXPECT_EQ(cell(2, 4), (Names{"Ns:Busy", "Busy"}));
}

// A cell in this table holds the number of the next state, which is its place in the list of
// states and so its row less one. B stands in row 3 and is therefore shown as 2.
TEST_F(StateTableGenerationTest, ShlaerMellorCellsNumberTheirNextStates)
{
    doc->Method = kShlaerMellorStateMethod;
    TState *a = state("A");
    TState *b = state("B");
    link(a, b, "Go");
    link(b, a, "Back");
    newTable(4);
    GenerateSMStateTransitionTable(*doc, options);
    EXPECT_EQ(shown(1, 1), "STATE\\EVENT");
    EXPECT_EQ(shown(2, 1), "A");
    EXPECT_EQ(shown(3, 1), "B");
    EXPECT_EQ(cell(2, 2), (Names{"2", "2"})) << "B is the table's second state";
    EXPECT_EQ(cell(3, 3), (Names{"1", "1"}));
    EXPECT_EQ(shown(2, 3), "");
    EXPECT_EQ(extent(), (std::pair{3, 3}));

    // An unnamed initial state gets a row of its own; the places without a transition stay empty
    // rather than taking its number.
    TState *initial = state("");
    // The unnamed state is the third state, in row 4, and Start is the third event, in column 4.
    // Because its name is empty, a place without a transition could be mistaken for one that leads
    // to it and show 3; the checks below expect such places to stay empty.
    link(initial, a, "Start");
    newTable(4);
    GenerateSMStateTransitionTable(*doc, options);
    EXPECT_EQ(shown(4, 4), "1") << "the unnamed state starts A";
    for (const auto &[row, column] : {std::pair{2, 3}, std::pair{2, 4}, std::pair{3, 2}, std::pair{4, 2}})
        EXPECT_EQ(shown(row, column), "") << row << "," << column;
}

// The last argument moves the states 2 columns to the right, to column 3, and the events start in
// column 4. Rows begin at 3 instead of 2, so the extent is 2 + 2 rows and 3 + 1 columns.
TEST_F(StateTableGenerationTest, MultipleMatrixPutsStatesAfterTheInputColumns)
{
    TState *a = state("A");
    TState *b = state("B");
    link(a, b, "Go", "Ring");
    newTable(6);
    GenerateStateTransitionMatrix(*doc, options, 2);
    EXPECT_EQ(cell(3, 3), (Names{"A", "A"})) << "rows start below the second heading row";
    EXPECT_EQ(cell(4, 3), (Names{"B", "B"}));
    EXPECT_EQ(cell(1, 4), (Names{"Go", "Go"}));
    EXPECT_EQ(shown(3, 4), "Ring/B");
    EXPECT_EQ(extent(), (std::pair{4, 4}));
}

// A transition needs exactly one arrow head and a state at both ends. Message 2554 stands for
// heads that give no direction, 2553 for an end that isn't on a state. In either case that
// transition is left out and the others are still generated.
TEST_F(StateTableGenerationTest, TransitionsThatCannotBePlacedAreReportedAndTheRestGenerated)
{
    struct Case {
        const char *what;
        std::int16_t head1, head2;
        bool dangling, toCaption;
        MessageNumber message;
    };
    for (const Case &c :
         {Case{"heads at both ends", 2, 2, false, false, 2554}, Case{"heads at neither end", 1, 1, false, false, 2554},
          Case{"a dangling end", 1, 2, true, false, 2553}, Case{"a caption at one end", 1, 2, false, true, 2553}}) {
        make();
        TState *a = state("A");
        TState *b = state("B");
        TDgmShape *caption = add(kCaptionType, "Note");
        link(a, b, "Go");
        // The transition that can't be placed stands between two good ones, so the checks also
        // show that the generator goes on after it.
        link(a, c.dangling ? nullptr : c.toCaption ? caption : b, "Odd", "", c.head1, c.head2);
        link(b, a, "Back");
        newTable(3);
        GenerateStateTransitionTable(*doc, options);
        EXPECT_EQ(LastError, c.message) << c.what;
        // The heading, Go and Back make 3 rows; Odd has none.
        EXPECT_EQ(extent().first, 3) << c.what;
        EXPECT_EQ(shown(2, 2), "Go") << c.what;
        EXPECT_EQ(shown(3, 2), "Back") << c.what;
    }

    // The same transitions inside a child diagram are taken without a word.
    make();
    std::int16_t child = 0;
    box("Inner", child);
    // Shapes are added to the current diagram, so the level is changed to put X, Y and their
    // transitions inside the box and is set back to 1 before the table is generated.
    doc->SetCurrentLevel(child);
    TState *x = state("X");
    TState *y = state("Y");
    link(x, y, "Inside");
    link(x, y, "Both", "", 2, 2);
    link(x, nullptr, "Loose");
    doc->SetCurrentLevel(1);
    newTable(3);
    GenerateStateTransitionTable(*doc, options);
    EXPECT_EQ(LastError, 0);
    // Both and Loose would each give a message in the top diagram. Here they are left out
    // silently, and the heading and Inside make 2 rows.
    EXPECT_EQ(extent().first, 2);
    EXPECT_EQ(shown(2, 2), "Inside");
    // The top diagram holds nothing but the box, so without subdiagrams no transition is left to
    // collect.
    options.IncludeSubdiagrams = false;
    EXPECT_TRUE(CollectTransitions(*doc, options).empty());
}

// A transition drawn to a box is joined with a stub in the box's diagram, a transition with one
// dangling end whose termination name is that of the outside state. The record then runs between
// the two real states and carries the outer transition's event.
TEST_F(StateTableGenerationTest, TransitionsThroughABoxMeetTheStubsInsideIt)
{
    doc->Method = kMooreMethod;
    TState *s = state("S", "Outside action");
    std::int16_t child = 0;
    TDgmShape *b = box("Box", child);
    // For a stub to match, its arrow must go the same way through the border: In needs one that
    // points at an inner state, Out one that points at its own dangling end.
    link(s, b, "In");
    link(b, s, "Out");
    // Both ways at once, and a box without a child diagram that gives nothing.
    link(s, b, "Either", "", 2, 2);
    TDgmShape *empty = add(kPageShapeType, "Empty");
    link(s, empty, "Nowhere");

    doc->SetCurrentLevel(child);
    TState *i = state("I", "Inner action");
    TState *j = state("J");
    // A stub pointing at an inner state carries transitions into the box ...
    link(nullptr, i, "Enter")->SetTerminationName("s");
    // ... and one pointing at its dangling end carries them out of it.
    link(j, nullptr, "Leave")->SetTerminationName("S");
    // A stub for another state is not matched.
    link(nullptr, j, "Other")->SetTerminationName("T");
    doc->SetCurrentLevel(1);

    // Looking for stubs doesn't depend on this option. With it off, the transitions of the child
    // diagram aren't collected for themselves, so the records are those of the outer transitions
    // alone.
    options.IncludeSubdiagrams = false;
    const std::vector<TransitionRec> records = CollectTransitions(*doc, options);
    std::vector<std::vector<std::string>> found;
    for (const TransitionRec &r : records)
        found.push_back({r.FromState, r.Event, r.Action, r.ToState});
    const std::vector<std::vector<std::string>> expected{
        {"S", "In", "Outside action", "I"},
        {"J", "Out", "Outside action", "S"},
        {"S", "Either", "Outside action", "I"},
        {"J", "Either", "Outside action", "S"},
    };
    EXPECT_EQ(found, expected);
    EXPECT_EQ(LastError, 0);

    // With the document's case setting on, "s" no longer names S.
    doc->CaseSensitive = true;
    // Enter names "s" and no longer matches, so In and the inward half of Either are lost. Out and
    // the outward half of Either remain, because Leave names "S".
    EXPECT_EQ(CollectTransitions(*doc, options).size(), 2u);
}

// An action names an event by "E:" followed by the event's text, and that text is split into
// label, meaning and data for the columns of the list. The two steps are tested by themselves
// first and then through the generator.
TEST_F(StateTableGenerationTest, EventListRowsComeFromTheEventsNamedInActions)
{
    struct Split {
        const char *text;
        EventListText parts;
    };
    for (const Split &c : {Split{"E7: Door opened (door number)", {"E7", "Door opened ", "door number"}},
                           Split{"E8:Closed", {"E8", "Closed", ""}}, Split{"Alone", {"Alone", "", ""}},
                           Split{"E9:  Timer (seconds", {"E9", "Timer ", "seconds"}}}) {
        // The label ends at the first colon and the blanks after that colon are skipped. The
        // meaning runs up to the opening parenthesis and keeps the blank in front of it. The data
        // ends at the closing parenthesis or, as in the Timer case, at the end of the text.
        const EventListText parts = SplitEventListText(c.text);
        EXPECT_EQ(parts.Label, c.parts.Label) << c.text;
        EXPECT_EQ(parts.Meaning, c.parts.Meaning) << c.text;
        EXPECT_EQ(parts.Data, c.parts.Data) << c.text;
    }
    std::string text;
    // The first capital E in the action must be followed by a colon. In "Every E:E1: x" that first
    // E belongs to "Every", and in "e:E1" it is the one before the 1, so neither names an event.
    EXPECT_TRUE(EventTextOfAction("Raise E:E7: Door", text));
    EXPECT_EQ(text, "E7: Door");
    EXPECT_FALSE(EventTextOfAction("Every E:E1: x", text)) << "the first E decides";
    EXPECT_FALSE(EventTextOfAction("e:E1", text));

    TState *a = state("A");
    TState *b = state("B");
    link(a, b, "Go", "E:E7: Door opened (door number)");
    link(b, a, "Back", "E:E7: Door again");
    link(b, a, "Quiet", "Ring the bell");
    newTable(5);
    GenerateEventList(*doc, options);
    EXPECT_EQ(shown(1, 1), "LABEL");
    EXPECT_EQ(cell(2, 1), (Names{"E7", "E7"}));
    EXPECT_EQ(cell(2, 2), (Names{"Door opened ", "Door opened "}));
    EXPECT_EQ(cell(2, 3), (Names{"door number", "door number"}));
    // Back has the label E7 again and adds no row, so the meaning from Go stays. Quiet names no
    // event. That leaves the heading and one row.
    EXPECT_EQ(extent(), (std::pair{2, 5})) << "a label already listed adds nothing";

    // Dictionary methods read the action lists; Harel documents have no actions to read.
    doc->Method = kMooreDictionaryMethod;
    // After "E:" is taken off, the rest is split at its first colon. With a namespace in front the
    // label is therefore "Ns" and the meaning "E1: Started".
    AddListName(b->fActionStrs, "E:Ns:E1: Started");
    AddListName(b->fActionStrs, "Plain");
    AddListName(b->fActionStrs, "E:E2: Stopped (why)");
    newTable(5);
    GenerateEventList(*doc, options);
    EXPECT_EQ(cell(2, 1), (Names{"Ns", "Ns"}));
    EXPECT_EQ(shown(2, 2), "E1: Started");
    EXPECT_EQ(cell(3, 1), (Names{"E2", "E2"}));
    // The heading, Ns and E2 make 3 rows. The E7 actions on the transitions are not read under
    // this method, and "Plain" names no event.
    EXPECT_EQ(extent(), (std::pair{3, 5}));

    doc->Method = kHarelMethod;
    newTable(5);
    GenerateEventList(*doc, options);
    // The table still gets its headings when there is no row to put below them.
    EXPECT_EQ(extent(), (std::pair{1, 5}));
    EXPECT_EQ(shown(1, 5), "DESTINATION");
}

TEST_F(StateTableGenerationTest, EventListLooksInChildDiagramsWhateverTheOption)
{
    std::int16_t child = 0;
    box("Inner", child);
    doc->SetCurrentLevel(child);
    TState *x = state("X");
    TState *y = state("Y");
    link(x, y, "Inside", "E:E3: Deep");
    doc->SetCurrentLevel(1);
    // The other generators leave out child diagrams with this setting, while the event list must
    // still find E3 inside the box.
    options.IncludeSubdiagrams = false;
    newTable(5);
    GenerateEventList(*doc, options);
    EXPECT_EQ(shown(2, 1), "E3");
}

TEST_F(StateTableGenerationTest, GenerationStopsAtTheTableLimitsAndKeepsWhatFits)
{
    // 251 states in a chain: the last one finds no row.
    std::vector<TState *> chain;
    for (int n = 1; n <= 251; ++n)
        chain.push_back(state("S" + std::to_string(n)));
    // Links each state to the one after it, which gives 250 transitions for 251 states. The
    // condition adds 1 to n instead of taking 1 from the size, which would wrap round for an empty
    // list.
    for (std::size_t n = 0; n + 1 < chain.size(); ++n)
        link(chain[n], chain[n + 1], "Next");
    newTable(2);
    GenerateStateTransitionMatrix(*doc, options, 0);
    EXPECT_EQ(LastError, 2552);
    // Row 1 is the heading and state n stands in row n + 1, so row 250 holds S249. All transitions
    // share the event Next, which leaves 2 columns.
    EXPECT_EQ(extent(), (std::pair{250, 2}));
    EXPECT_EQ(shown(250, 1), "S249");
    // Row 249 belongs to S248, whose transition leads to S249.
    EXPECT_EQ(shown(249, 2), "S249") << "the cells of states that fit are kept";

    std::string text;
    GetMessageText(2552, text);
    EXPECT_NE(text.find("25x25"), std::string::npos) << "the message keeps its words";

    // The table keeps 249 transitions below its heading.
    newTable(3);
    GenerateStateTransitionTable(*doc, options);
    EXPECT_EQ(LastError, 2552);
    // 249 of the 250 transitions fit below the heading. The last row holds the one that starts at
    // S249.
    EXPECT_EQ(extent(), (std::pair{250, 4}));
    EXPECT_EQ(shown(250, 1), "S249");

    // Events run out of columns the same way.
    make();
    TState *a = state("A");
    TState *b = state("B");
    for (int n = 1; n <= 250; ++n)
        link(a, b, "E" + std::to_string(n));
    newTable(2);
    GenerateStateTransitionMatrix(*doc, options, 0);
    EXPECT_EQ(LastError, 2552);
    // The labels take column 1 and event n stands in column n + 1, so E249 is in column 250 and
    // E250 has no place. The 3 rows are the heading, A and B.
    EXPECT_EQ(extent(), (std::pair{3, 250}));
    EXPECT_EQ(shown(1, 250), "E249");
}

} // namespace statetablegenerationtest
