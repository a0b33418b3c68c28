/*
 * Exercises how a diagram document finds shapes by name, judges whether a name clashes, checks
 * diagram titles, recognizes a context diagram and makes up names for lines. Tests build their own
 * TestDiagramDoc, put shapes on whichever diagram is the current level, and usually return to
 * diagram 1 before asking, because the answers depend on the level the question is asked from.
 * CaseSensitive, WholeMatch and Method are switched in the middle of a test, so later expectations
 * rest on the shapes and settings left by earlier lines. Shape types are given as bare numbers.
 * The clash rules are checked twice, once by chosen cases with a description and once by a table
 * of all type pairs.
 */
#include "DiagramTestSupport.h"

#include "app/services/DictionaryServices.h"
#include "shapes/base/ShapeTypes.h"

#include <algorithm>

using namespace diagramtest;

namespace {

// Adds nothing to DiagramFixture; it only gives these tests a suite name of their own, kept local
// to this source by the unnamed namespace.
class NameLookups : public DiagramFixture {};

} // namespace

// The three shapes have entry names that differ only in case, so one search text can match them
// all and the expected pointer shows which one wins. Adding them in another order changes the
// answers.
TEST_F(NameLookups, FindersAnswerTheLastMatchAndFollowCaseSensitive)
{
    TestDiagramDoc doc;
    TDgmShape *first = AddShape(doc, 9, "Order", "Shown");
    TDgmShape *second = AddShape(doc, 10, "ORDER", "shown");
    const std::int16_t other = doc.AddDiagram(0, "Other", 0);
    // AddShape puts shapes on the current level, so the level is moved to fill the second diagram
    // and moved back before the searches. Without the return to 1, the FindShapeBy calls would
    // look at the wrong diagram.
    doc.SetCurrentLevel(other);
    TDgmShape *elsewhere = AddShape(doc, 9, "order");
    doc.SetCurrentLevel(1);

    // Both shapes on diagram 1 match without regard to case, and the one added later is returned.
    EXPECT_EQ(doc.FindShapeByEntryName("order"), second);
    EXPECT_EQ(doc.FindShapeByDisplayName("SHOWN"), second);
    // The document-wide finder goes on past the current diagram, so the shape on the later diagram
    // beats both matches on diagram 1.
    EXPECT_EQ(doc.FindDocumentShapeByEntryName("Order"), elsewhere);
    // The type narrows the match before the last one is chosen: the last "order" in the document
    // has type 9, so asking for type 10 falls back to the second shape. A type that no match has
    // gives a null pointer.
    EXPECT_EQ(doc.FindDocumentShapeOfType("order", 10), second);
    EXPECT_EQ(doc.FindDocumentShapeOfType("order", 13), nullptr);
    EXPECT_EQ(doc.FindShapeByEntryName("Missing"), nullptr);

    doc.CaseSensitive = true;
    // With case counting, the second shape's "ORDER" no longer matches, which leaves the first as
    // the only match on this diagram.
    EXPECT_EQ(doc.FindShapeByEntryName("Order"), first);
    EXPECT_EQ(doc.FindShapeByDisplayName("shown"), second);
    EXPECT_EQ(doc.FindDocumentShapeByEntryName("order"), elsewhere);
    // The exact spelling "order" exists only on the other diagram: the document-wide search one
    // line up finds it, while the search of the current diagram gives null.
    EXPECT_EQ(doc.FindShapeByEntryName("order"), nullptr);
}

TEST_F(NameLookups, FindersCutLongNames)
{
    TestDiagramDoc doc;
    // 200 characters are still stored and compared whole. The search below with one character more
    // must miss, not match on the first 200.
    const std::string name200(200, 'n');
    TDgmShape *shape = AddShape(doc, 9, name200);
    EXPECT_EQ(doc.FindShapeByEntryName(name200), shape);
    // A longer name is cut to 201 characters and so never equals a 200-character one.
    EXPECT_EQ(doc.FindShapeByEntryName(name200 + "x"), nullptr);
}

TEST_F(NameLookups, FindersSeePendingShapes)
{
    TestDiagramDoc doc;
    FakePending pending;
    AddShape(doc, 9, "Same");
    // The same name and type stand both in the document and in the pending command, so only the
    // returned pointer tells them apart. The pending shape wins in both finders, as if it had been
    // added last.
    pending.shapes.Append(MakeShape(9, "Same"));
    doc.PendingCommand = &pending;
    EXPECT_EQ(doc.FindShapeByEntryName("Same"), pending.shapes.At(0));
    EXPECT_EQ(doc.FindDocumentShapeByEntryName("Same"), pending.shapes.At(0));
}

// One shape S bearing the name on diagram 1 (or 2), checked against a shape C being named on
// diagram 1, or a new shape of a type about to be made there.
TEST_F(NameLookups, ConflictRulesGAndN)
{
    // Each row gives exactly one of cType and newType a value other than 0: the first means an
    // existing shape is being renamed, the second that a shape is about to be made. The
    // description names that shape first and S second, so "couple like a module" has C of type 4
    // and S of type 2.
    const struct {
        std::int16_t sType;
        bool sOnOtherDiagram;
        std::int16_t cType; // 0: no C yet
        std::int16_t newType;
        bool conflict;
        const char *what;
    } cases[] = {
        // S 2, 18, 33 to 37 with C given.
        {2, false, 2, 0, true, "module like a module on the same diagram"},
        {2, false, 4, 0, false, "couple like a module"},
        {2, true, 2, 0, false, "module like a module elsewhere"},
        {2, true, 30, 0, false, "object like a module elsewhere"},
        {2, true, 13, 0, true, "class like a module elsewhere"},
        {18, true, 37, 0, false, "resource like a state elsewhere"},
        // S 9, 15, 16: always.
        {9, true, 11, 0, true, "entity like a process"},
        {15, true, 0, 1, true, "new caption like a subdiagram"},
        {16, false, 16, 0, true, "connection like a connection"},
        // S 24, 25, 28.
        {24, true, 25, 0, false, "menu like a button elsewhere"},
        {24, false, 25, 0, true, "menu like a button on the same diagram"},
        {28, true, 13, 0, true, "class like an organizer elsewhere"},
        // Rule G by C's type.
        {4, false, 2, 0, false, "module like a couple"},
        {30, true, 2, 0, true, "module like an object"},
        {1, false, 29, 0, true, "task like a caption"},
        {11, true, 10, 0, true, "store like an external entity"},
        {10, false, 10, 0, false, "store like a store"},
        {12, false, 10, 0, false, "store like a flow"},
        {11, false, 11, 0, false, "external entity like an external entity"},
        {13, false, 14, 0, true, "relation like a class"},
        {14, true, 14, 0, false, "relation like a relation"},
        {1, false, 26, 0, false, "text like a caption"},
        // Rule N by the new type.
        {13, false, 0, 2, true, "new module like a class here"},
        {13, true, 0, 2, false, "new module like a class elsewhere"},
        {4, false, 0, 2, false, "new module like a couple here"},
        {1, true, 0, 29, true, "new task like a caption elsewhere"},
        {11, true, 0, 12, true, "new flow like an external entity"},
        {13, true, 0, 12, false, "new flow like a class"},
        {13, true, 0, 14, true, "new relation like a class"},
        {14, true, 0, 14, false, "new relation like a relation"},
        {2, true, 0, 24, false, "new button like a module elsewhere"},
        {2, false, 0, 24, true, "new button like a module here"},
        {13, false, 0, 1, false, "new caption like a class"},
    };
    // A new document for each row keeps the shapes of earlier rows from bearing the name too.
    for (const auto &c : cases) {
        TestDiagramDoc doc;
        const std::int16_t other = doc.AddDiagram(0, "Other", 0);
        // S goes on the other diagram if the row asks for it. The level must be back at 1 before C
        // is added and the question asked, since "here" and "elsewhere" are judged from the
        // current diagram.
        if (c.sOnOtherDiagram)
            doc.SetCurrentLevel(other);
        AddShape(doc, c.sType, "Name");
        doc.SetCurrentLevel(1);
        // One argument carries both kinds of question: a positive value is the identifier of an
        // existing shape, a negative one is a type negated. A new shape of type 29 is asked about
        // as -29. For rows with a cType this gives 0, which the identifier of C then replaces.
        std::int16_t identifier = static_cast<std::int16_t>(-c.newType);
        if (c.cType != 0)
            identifier = AddShape(doc, c.cType, "Other name")->fIdentifier;
        bool found = false;
        // "NAME" is sought while S is called "Name", so the match also relies on case being
        // ignored by default. The first argument 0 compares entry names.
        EXPECT_EQ(doc.FindNameConflict(0, "NAME", found, identifier), c.conflict) << c.what;
        // The flag says that another shape bears the name, whether or not that is a conflict, so
        // it must be true even in rows that expect none. This also proves that a "no conflict"
        // answer came from the rules and not from a failed search.
        EXPECT_TRUE(found) << c.what;
    }
}

// Every pair of types through both rules: a row per type S holding the name (on the current
// diagram, then on another), its columns the shape C of each type being named on the current
// diagram, then after the bar a new shape of each type; 1 marks a conflict.
TEST_F(NameLookups, ConflictsOfEveryPairOfTypes)
{
    // Columns are counted from type 1 on each side of the bar. In the row "elsewhere 2", column 13
    // before the bar is 1 and column 30 is 0, the same answers as "class like a module elsewhere"
    // and "object like a module elsewhere" in the test above.
    const std::vector<std::string> expected = {
        "here 1 0100000010101110010110011001110011111|0100000010101110010110011001110011111",
        "here 2 1110111111111111111111111111111111111|0100000010101110010110011001110011111",
        "here 3 0100000010101110010110011001110011111|0100000010101110010110011001110011111",
        "here 4 0000000010101110000110011001110000000|0000000010101110000110011001110000000",
        "here 5 0100000010101110010110011001110011111|0100000010101110010110011001110011111",
        "here 6 0100000010101110010110011001110011111|0100000010101110010110011001110011111",
        "here 7 0100000010101110010110011001110011111|0100000010101110010110011001110011111",
        "here 8 0100000010101110010110011001110011111|0100000010101110010110011001110011111",
        "here 9 1111111111111111111111111111111111111|1111111111111111111111111111111111111",
        "here 10 0100000010101110010110011001110011111|0100000010101110010110011001110011111",
        "here 11 0100000011011110010110011001110011111|0100000011011110010110011001110011111",
        "here 12 0100000010101110010110011001110011111|0100000010101110010110011001110011111",
        "here 13 0100000010100110010110011001110011111|0100000010100110010110011001110011111",
        "here 14 0100000010101010010110011001110011111|0100000010101010010110011001110011111",
        "here 15 1111111111111111111111111111111111111|1111111111111111111111111111111111111",
        "here 16 1111111111111111111111111111111111111|1111111111111111111111111111111111111",
        "here 17 0100000010101110010110011001110011111|0100000010101110010110011001110011111",
        "here 18 1110111111111111111111111111111111111|0100000010101110010110011001110011111",
        "here 19 0100000010101110010110011001110011111|0100000010101110010110011001110011111",
        "here 20 0100000010101110010010011001110011111|0100000010101110010010011001110011111",
        "here 21 0100000010101110010100011001110011111|0100000010101110010100011001110011111",
        "here 22 0100000010101110010110011001110011111|0100000010101110010110011001110011111",
        "here 23 0100000010101110010110011001110011111|0100000010101110010110011001110011111",
        "here 24 1111111111111111111111111111111111111|0100000010101110010110011001110011111",
        "here 25 1111111111111111111111111111111111111|0100000010101110010110011001110011111",
        "here 26 0100000010101110010110011001110011111|0100000010101110010110011001110011111",
        "here 27 0100000010101110010110011001110011111|0100000010101110010110011001110011111",
        "here 28 1111111111111111111111111111111111111|0100000010101110010110011001110011111",
        "here 29 0100000010101110010110011001110011111|0100000010101110010110011001110011111",
        "here 30 0100000010101110010110011001100011111|0100000010101110010110011001100011111",
        "here 31 0100000010101110010110011001110011111|0100000010101110010110011001110011111",
        "here 32 0100000010101110010110011001110011111|0100000010101110010110011001110011111",
        "here 33 1110111111111111111111111111111111111|0100000010101110010110011001110011111",
        "here 34 1110111111111111111111111111111111111|0100000010101110010110011001110011111",
        "here 35 1110111111111111111111111111111111111|0100000010101110010110011001110011111",
        "here 36 1110111111111111111111111111111111111|0100000010101110010110011001110011111",
        "here 37 1110111111111111111111111111111111111|0100000010101110010110011001110011111",
        "elsewhere 1 0100000010101110010110011001110011111|0000000010101110000110000000110000000",
        "elsewhere 2 1010111111111111111111111111101100000|0000000010101110000110000000110000000",
        "elsewhere 3 0100000010101110010110011001110011111|0000000010101110000110000000110000000",
        "elsewhere 4 0000000010101110000110011001110000000|0000000010101110000110000000110000000",
        "elsewhere 5 0100000010101110010110011001110011111|0000000010101110000110000000110000000",
        "elsewhere 6 0100000010101110010110011001110011111|0000000010101110000110000000110000000",
        "elsewhere 7 0100000010101110010110011001110011111|0000000010101110000110000000110000000",
        "elsewhere 8 0100000010101110010110011001110011111|0000000010101110000110000000110000000",
        "elsewhere 9 1111111111111111111111111111111111111|1111111111111111111111111111111111111",
        "elsewhere 10 0100000010101110010110011001110011111|0000000010101110000110000000110000000",
        "elsewhere 11 0100000011011110010110011001110011111|0000000011011110000110000000110000000",
        "elsewhere 12 0100000010101110010110011001110011111|0000000010101110000110000000110000000",
        "elsewhere 13 0100000010100110010110011001110011111|0000000010100110000110000000110000000",
        "elsewhere 14 0100000010101010010110011001110011111|0000000010101010000110000000110000000",
        "elsewhere 15 1111111111111111111111111111111111111|1111111111111111111111111111111111111",
        "elsewhere 16 1111111111111111111111111111111111111|1111111111111111111111111111111111111",
        "elsewhere 17 0100000010101110010110011001110011111|0000000010101110000110000000110000000",
        "elsewhere 18 1010111111111111111111111111101100000|0000000010101110000110000000110000000",
        "elsewhere 19 0100000010101110010110011001110011111|0000000010101110000110000000110000000",
        "elsewhere 20 0100000010101110010010011001110011111|0000000010101110000010000000110000000",
        "elsewhere 21 0100000010101110010100011001110011111|0000000010101110000100000000110000000",
        "elsewhere 22 0100000010101110010110011001110011111|0000000010101110000110000000110000000",
        "elsewhere 23 0100000010101110010110011001110011111|0000000010101110000110000000110000000",
        "elsewhere 24 1111111111111111111111100110111111111|0000000010101110000110000000110000000",
        "elsewhere 25 1111111111111111111111100110111111111|0000000010101110000110000000110000000",
        "elsewhere 26 0100000010101110010110011001110011111|0000000010101110000110000000110000000",
        "elsewhere 27 0100000010101110010110011001110011111|0000000010101110000110000000110000000",
        "elsewhere 28 1111111111111111111111100110111111111|0000000010101110000110000000110000000",
        "elsewhere 29 0100000010101110010110011001110011111|0000000010101110000110000000110000000",
        "elsewhere 30 0100000010101110010110011001100011111|0000000010101110000110000000100000000",
        "elsewhere 31 0100000010101110010110011001110011111|0000000010101110000110000000110000000",
        "elsewhere 32 0100000010101110010110011001110011111|0000000010101110000110000000110000000",
        "elsewhere 33 1010111111111111111111111111101100000|0000000010101110000110000000110000000",
        "elsewhere 34 1010111111111111111111111111101100000|0000000010101110000110000000110000000",
        "elsewhere 35 1010111111111111111111111111101100000|0000000010101110000110000000110000000",
        "elsewhere 36 1010111111111111111111111111101100000|0000000010101110000110000000110000000",
        "elsewhere 37 1010111111111111111111111111101100000|0000000010101110000110000000110000000",
    };
    std::vector<std::string> actual;
    // Rows are compared by position, so this loop order, all the "here" rows by type and then all
    // the "elsewhere" rows, must stay that of the expected table.
    for (const bool elsewhere : {false, true}) {
        for (std::int16_t s = kFirstShapeType; s <= kLastShapeTypeCode; ++s) {
            TestDiagramDoc doc;
            const std::int16_t other = doc.AddDiagram(0, "Other", 0);
            if (elsewhere)
                doc.SetCurrentLevel(other);
            AddShape(doc, s, "Name");
            // S is already placed; from here on the questions are asked from diagram 1, where the
            // shapes C are added as well.
            doc.SetCurrentLevel(1);
            std::string row = (elsewhere ? "elsewhere " : "here ") + std::to_string(s) + " ";
            for (std::int16_t c = kFirstShapeType; c <= kLastShapeTypeCode; ++c) {
                bool found = false;
                // The shapes C pile up in this one document, which does not disturb later columns
                // because they are called "Other name" and S remains the only bearer of the name
                // sought.
                const bool conflict = doc.FindNameConflict(0, "NAME", found,
                                                           AddShape(doc, c, "Other name")->fIdentifier);
                EXPECT_TRUE(found) << row << c;
                row += conflict ? '1' : '0';
            }
            row += '|';
            // After the bar no shape is created: the negated type alone stands for the shape to be
            // made.
            for (std::int16_t p = kFirstShapeType; p <= kLastShapeTypeCode; ++p) {
                bool found = false;
                row += doc.FindNameConflict(0, "NAME", found, static_cast<std::int16_t>(-p)) ? '1' : '0';
            }
            actual.push_back(row);
        }
    }
    // Builds the actual rows in the quoted and indented form of the table above, so that a failure
    // prints text that can be compared with it or put in its place after an intended rule change.
    std::string listing;
    for (const std::string &row : actual)
        listing += "        \"" + row + "\",\n";
    EXPECT_EQ(actual, expected) << listing;
}

TEST_F(NameLookups, ConflictFoundFlagNamesAndCase)
{
    TestDiagramDoc doc;
    TDgmShape *store = AddShape(doc, 10, "Orders", "Order list");
    // Starts as true to show that the call itself resets the flag: an empty name matches nothing
    // and leaves it false.
    bool found = true;
    EXPECT_FALSE(doc.FindNameConflict(0, "", found, -10));
    EXPECT_FALSE(found);
    // The shape being named does not clash with itself.
    EXPECT_FALSE(doc.FindNameConflict(0, "Orders", found, store->fIdentifier));
    EXPECT_FALSE(found);
    // A new store may share a store's name, so there is no conflict, yet the flag reports that the
    // name is in use.
    EXPECT_FALSE(doc.FindNameConflict(0, "orders", found, -10));
    EXPECT_TRUE(found);
    // The first argument 1 compares display names instead of entry names. Here a new external
    // entity meets a store, a pair that does conflict.
    EXPECT_TRUE(doc.FindNameConflict(1, "ORDER LIST", found, -11));
    EXPECT_TRUE(found);
    doc.CaseSensitive = true;
    // Once case counts, "ORDER LIST" no longer equals "Order list", so the flag turns false as
    // well; the exact spelling below conflicts again.
    EXPECT_FALSE(doc.FindNameConflict(1, "ORDER LIST", found, -11));
    EXPECT_FALSE(found);
    EXPECT_TRUE(doc.FindNameConflict(1, "Order list", found, -11));
}

TEST_F(NameLookups, DiagramNameUniqueCountsCaseWhereAddDiagramDoesNot)
{
    TestDiagramDoc doc("MSTD");
    // Table names take part in the uniqueness check too, which is why a diagram titled "Idle"
    // fails below although no other diagram has that title.
    doc.tables = {"Idle"};
    doc.Diagram(1)->DiagramTitle = "Main";
    const std::int16_t lower = doc.AddDiagram(0, "main", 0);
    EXPECT_EQ(doc.Diagram(lower)->DiagramTitle, "main1"); // equal for AddDiagram
    doc.Diagram(lower)->DiagramTitle = "main";            // as a file or rename may leave it
    EXPECT_TRUE(doc.IsDiagramNameUnique(lower));
    EXPECT_TRUE(doc.IsDiagramNameUnique(1));
    // Now both titles are spelled alike, and only now does the check fail. The "idle" case further
    // down shows the same exact comparison against the table names.
    doc.Diagram(lower)->DiagramTitle = "Main";
    EXPECT_FALSE(doc.IsDiagramNameUnique(lower));
    doc.Diagram(lower)->DiagramTitle = "Idle";
    EXPECT_FALSE(doc.IsDiagramNameUnique(lower));
    doc.Diagram(lower)->DiagramTitle = "idle";
    EXPECT_TRUE(doc.IsDiagramNameUnique(lower));
    // An empty title is not unique, even though no other diagram here has one.
    doc.Diagram(lower)->DiagramTitle.clear();
    EXPECT_FALSE(doc.IsDiagramNameUnique(lower));
    // Indexes without a diagram behind them do not all answer alike: 0 counts as unique, 1001 does
    // not.
    EXPECT_TRUE(doc.IsDiagramNameUnique(0));
    EXPECT_FALSE(doc.IsDiagramNameUnique(1001));
}

TEST_F(NameLookups, ContextDiagramHasOneUnnumberedProcess)
{
    TestDiagramDoc doc("MDFD");
    // The external entity shows that other shapes do not count: the diagram qualifies with one
    // process beside it, and stops qualifying when a second process is added.
    AddShape(doc, 11, "Customer");
    AddShape(doc, 9, "System");
    EXPECT_TRUE(doc.IsContextDiagram(1));
    AddShape(doc, 9, "Second");
    EXPECT_FALSE(doc.IsContextDiagram(1));
    const std::int16_t child = doc.AddDiagram(1, "Child", 1);
    doc.SetCurrentLevel(child);
    // The child holds a single process, so the number of processes cannot be the reason for the
    // answer below.
    AddShape(doc, 9, "Only");
    EXPECT_FALSE(doc.IsContextDiagram(child)); // it has a parent
    doc.Method = 23;
    EXPECT_FALSE(doc.IsContextDiagram(1));
    // One process on a diagram without a parent would qualify in the first document; here the kind
    // of document given to the constructor rules it out. Index 0 is answered with false as well.
    TestDiagramDoc classes("MERD");
    AddShape(classes, 9, "System");
    EXPECT_FALSE(classes.IsContextDiagram(1));
    EXPECT_FALSE(classes.IsContextDiagram(0));
}

namespace {

// A dictionary that holds the names it is given, registered for the test's lifetime.
class FakeDictionary {
public:
    // The names are stored before the hook is set, so the hook can use them from its first call.
    // It captures this, so the object must stay where it was built for as long as the hook is
    // registered. Names are compared exactly, case included.
    explicit FakeDictionary(std::vector<std::string> names) : fNames(std::move(names))
    {
        DictionaryHooks.CurrentDictionaryHasEntry.Replace([this](const std::string &name) {
            asked.push_back(name);
            return std::find(fNames.begin(), fNames.end(), name) != fNames.end();
        });
    }
    // Runs before the members are destroyed, so the hook is gone before the lists it reads.
    ~FakeDictionary() { DictionaryHooks.CurrentDictionaryHasEntry.Unregister(); }

    // Every name asked for, in order, including those answered with no; a test can see from it
    // which candidates reached the dictionary at all.
    std::vector<std::string> asked;

private:
    std::vector<std::string> fNames;
};

} // namespace

// Both lines are made loose and never added to the document, so they have no end nodes to be named
// after and their own names cannot take a number. What remains is a word for the type and the
// first free number.
TEST_F(NameLookups, AutomaticLineNamesWithoutEndNodes)
{
    TestDiagramDoc doc("MERD");
    std::unique_ptr<TDgmShape> connection = MakeShape(16);
    std::unique_ptr<TDgmShape> transition = MakeShape(19);
    std::string name = "old";

    // The old text must be emptied, not left standing, when the notation gives no name.
    doc.Method = 5; // a notation without automatic names
    doc.MakeLineEntryName(*connection, name);
    EXPECT_EQ(name, "");

    doc.Method = 26;
    doc.MakeLineEntryName(*connection, name);
    EXPECT_EQ(name, "Relation1");
    doc.MakeLineEntryName(*transition, name);
    EXPECT_EQ(name, "Transition1");

    // Taken names are passed over: by a shape (whole name or, without WholeMatch, a part) and by
    // the current dictionary.
    AddShape(doc, 16, "Relation1");
    doc.WholeMatch = true;
    doc.MakeLineEntryName(*connection, name);
    EXPECT_EQ(name, "Relation2");
    // Contains "Relation2" as a part only. With WholeMatch on, that number stays free; with it
    // off, the same shape blocks it and the result moves on to "Relation3".
    AddShape(doc, 13, "MyRelation2Class");
    doc.MakeLineEntryName(*connection, name);
    EXPECT_EQ(name, "Relation2");
    doc.WholeMatch = false;
    doc.MakeLineEntryName(*connection, name);
    EXPECT_EQ(name, "Relation3");
    {
        // The inner block limits the dictionary's life: its hook is unregistered at the closing
        // brace, which makes "Relation3" free again for the checks that follow.
        FakeDictionary dictionary({"Relation3", "Relation4"});
        doc.MakeLineEntryName(*connection, name);
        EXPECT_EQ(name, "Relation5");
        // "Relation1" and "Relation2" are missing from the list because shapes had already taken
        // them: the dictionary is asked only about candidates that no shape blocks, and the search
        // ends at the first it does not hold.
        EXPECT_EQ(dictionary.asked, (std::vector<std::string>{"Relation3", "Relation4", "Relation5"}));
    }
    // Case follows the document's setting.
    doc.CaseSensitive = true;
    // Differs from the candidate only in case, so with CaseSensitive on it does not block
    // "Relation3", while "Relation1" and the part "Relation2" still match exactly and are skipped.
    AddShape(doc, 13, "RELATION3");
    doc.MakeLineEntryName(*connection, name);
    EXPECT_EQ(name, "Relation3");

    // The option DefaultNamespace is put in front as it stands.
    doc.CaseSensitive = false;
    // The colon belongs to the option's value; no separator is added between prefix and name.
    Options().DefaultNamespace = "sales:";
    doc.MakeLineEntryName(*transition, name);
    EXPECT_EQ(name, "sales:Transition1");
    // The option is not part of the document and would not go away with it, so it is emptied here.
    // The check above does not end the test when it fails, so this line is still reached.
    Options().DefaultNamespace.clear();
}
