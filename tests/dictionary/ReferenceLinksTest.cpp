// Navigation from entry references and the requirement references that follow renamed or deleted
// diagrams and objects.

#include "DictFormTestSupport.h"
#include "DictionaryTestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramLinkServices.h"
#include "dictionary/links/AffectedRqtReferences.h"
#include "dictionary/navigation/ReferenceNavigation.h"
#include "dictionary/services/ReferenceNavigationServices.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "shapes/base/TDgmShape.h"
#include "support/ProgramStarts.h"

#include <QTemporaryDir>

#include <fstream>
#include <gtest/gtest.h>

namespace referencelinkstest {

// A chart document ready for use: the base constructor sets the type, and IMultiDoc has to run
// before shapes are added.
class Chart : public TMultiDoc {
public:
    Chart() : TMultiDoc("DESD") { IMultiDoc(); }
};

// Adds a shape and returns a plain pointer to it. The pointer is taken before ownership moves to
// the document, so it is valid only while the document keeps the shape.
TDgmShape *addShape(TMultiDoc &doc, std::int16_t type, const std::string &name)
{
    auto shape = std::make_unique<TDgmShape>();
    shape->IShape(SRect{10, 10, 30, 30});
    shape->Typ = type;
    shape->SetEntryName(name);
    TDgmShape *raw = shape.get();
    std::unique_ptr<TDgmShape> owned = std::move(shape);
    EXPECT_TRUE(doc.AddShapeToDiagram(owned, true));
    return raw;
}

class ReferenceLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetMessageGlobals();
        CreateAppOptions();
        ResetDocumentSlots();
        // The project folder is global and one test points it at a temporary folder, so the old
        // value is kept for TearDown.
        savedProject = ProjectFolderPath;
    }
    void TearDown() override
    {
        // Assigning a fresh set drops a handler that a test has put in, so it cannot answer in the
        // next one.
        ReferenceNavigationHooks = ReferenceNavigationServices{};
        ResetDocumentSlots();
        ProjectFolderPath = savedProject;
        ResetMessageGlobals();
    }

    platform::FilePath savedProject;
    // Collects the messages that the tested code raises, so a test can count them and read their
    // text.
    ScriptedMessageBoxes boxes;
};

// A target list of the given references (document, diagram, object).
TypedBlock targets(const std::vector<entryrefs::TargetRef> &refs)
{
    // False stands for a list of targets throughout these helpers. Positions in such a list count
    // from 1, hence i + 1 below.
    TypedBlock list = entryrefs::NewList(static_cast<std::int64_t>(refs.size()), false);
    for (std::size_t i = 0; i < refs.size(); ++i)
        entryrefs::SetTargetRef(list, static_cast<std::int64_t>(i + 1), refs[i]);
    return list;
}

// Parents are kept in Composition, which is a string, so the list is copied as raw bytes. The
// length comes from the number of references and is passed explicitly, as a zero byte inside would
// otherwise end the text early.
std::string bytes(const TypedBlock &list)
{
    return std::string(reinterpret_cast<const char *>(list.data()),
                       static_cast<std::size_t>(entryrefs::ListBytes(entryrefs::Count(list, false), false)));
}

std::vector<entryrefs::TargetRef> refsOf(const TypedBlock &list)
{
    std::vector<entryrefs::TargetRef> refs;
    for (std::int64_t i = 1; i <= entryrefs::Count(list, false); ++i)
        refs.push_back(entryrefs::GetTargetRef(list, i));
    return refs;
}

// A requirement document that knows two files. Their order gives the numbers used in the tests: 1
// is Other.sc and 2 is FLOWS.DFD, the file that the changes below concern, spelled there in
// another case.
class RequirementDoc {
public:
    RequirementDoc()
    {
        doc.fFilename = platform::FilePath::fromFileSystem("/work/Needs.rqt");
        doc.fDocumentReferences.push_back({"Other.sc", "DESD"});
        doc.fDocumentReferences.push_back({"FLOWS.DFD", "MDFD"});
    }
    // Adds an entry whose parent references go into Composition as bytes and whose child
    // references go into References as a block. An empty list leaves its field untouched, so "no
    // children" is a null block and not a list of length 0.
    TDDEntry *entry(const std::string &name, const std::vector<entryrefs::TargetRef> &parents,
                    const std::vector<entryrefs::TargetRef> &children)
    {
        TDDEntry *e = doc.AddEntry(name);
        if (!parents.empty())
            e->Composition = bytes(targets(parents));
        if (!children.empty())
            e->References = targets(children);
        return e;
    }
    TDictDoc doc{"MRQT"};
};

// Describes a change in Flows.dfd. No new name means a deletion. The tests pass mode 1 for a
// change to a diagram, with the title as the old name, and mode 2 for one to an object on the
// diagram.
AffectedRqtChange change(std::optional<std::string> newName, const std::string &oldName, const std::string &title,
                         std::int16_t mode)
{
    AffectedRqtChange c;
    c.fileName = "Flows.dfd";
    c.fileType = "MDFD";
    c.newName = std::move(newName);
    c.oldName = oldName;
    c.diagramTitle = title;
    c.mode = mode;
    return c;
}

} // namespace referencelinkstest

using namespace referencelinkstest;

// Navigation ------------------------------------------------------------------------------------------------

TEST_F(ReferenceLinks, AStructureChartReferenceSelectsTheNamedObject)
{
    Chart chart;
    addShape(chart, 2, "Read");
    TDgmShape *write = addShape(chart, 2, "Write");
    // The shapes have type 2, yet a search for kind 33 must find them. Only "write" is selected,
    // not the first shape of that type.
    SelectShapesNamed(chart, "write", 33); // a design module is looked for as a module, any case
    ASSERT_NE(chart.SelectedShape, nullptr);
    EXPECT_EQ(chart.SelectedShape, write);
    EXPECT_EQ(boxes.count(), 0u);

    // Kind 9 does not fit a shape of type 2, so the right name alone is not enough.
    SelectShapesNamed(chart, "Write", 9); // another kind
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Object not found.");
    EXPECT_EQ(chart.SelectedShape, write); // the selection stays
}

TEST_F(ReferenceLinks, MessagesForTargetsThatCannotBeReached)
{
    TDataDoc dictionary;
    dictionary.fDocumentReferences.push_back({"Other.dd", "MDIC"});
    struct Case {
        std::int32_t number;
        const char *expected;
    };
    // The number decides the path taken. A positive one is a place in the document list, here 1
    // for Other.dd, whose name has to appear in the message. The two negative ones name no
    // document and lead to messages of their own.
    const Case cases[] = {
        {-26, "DICTIONARY NOT OPEN"},
        {1, "A dictionary entry alias refers to a dictionary that is not currently open: Other.dd"},
        {-5, "Double-clicking to this type of target is not supported."},
    };
    for (const Case &c : cases) {
        // Cleared in each round, so that the count of 1 below belongs to this case alone.
        boxes.clear();
        ParsedEntryReference reference;
        reference.number = c.number;
        reference.target = "Order";
        OpenParsedReference(dictionary, reference);
        ASSERT_EQ(boxes.count(), 1u) << c.number;
        EXPECT_NE(boxes.last().text.find(c.expected), std::string::npos) << boxes.last().text;
        EXPECT_EQ(LastError, 0);
    }
}

TEST_F(ReferenceLinks, ACustomApplicationGetsAFileOfTheProjectFolderOrNothingIsRun)
{
    QTemporaryDir project;
    ProjectFolderPath = platform::FilePath::fromQString(project.path());
    // The temporary stream is closed at the end of the statement, so the file is on disk before
    // the reference is opened.
    std::ofstream(project.filePath(QStringLiteral("layout.txt")).toStdString()) << "x";
    Options().CustomApp[1].Path = "/bin/true";
    TDataDoc dictionary;
    ParsedEntryReference reference;
    // This number leads to CustomApp[1], the entry set above.
    reference.number = -102;
    reference.target = "layout.txt";
    // Must be in place before the first call, so that the program start is recorded and can be
    // checked.
    qvtest::RecordedProgramStarts starts;
    OpenParsedReference(dictionary, reference);
    EXPECT_EQ(boxes.count(), 0u);
    ASSERT_EQ(starts.starts().size(), 1u);
    EXPECT_EQ(starts.starts()[0].program, QStringLiteral("/bin/true"));
    // The target holds a bare file name; the program receives the full path within the project
    // folder.
    EXPECT_EQ(starts.starts()[0].arguments, QStringList{project.filePath(QStringLiteral("layout.txt"))});

    reference.target = "missing.txt";
    // The file is looked for before the program is started, so a missing one gives a message and
    // the number of starts stays at 1.
    OpenParsedReference(dictionary, reference);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("TARGET NOT FOUND"), std::string::npos);
    EXPECT_EQ(starts.starts().size(), 1u); // nothing more is run
}

TEST_F(ReferenceLinks, AStateCellNeedsTheStateModels)
{
    Chart chart;
    // With no handler put in yet, the call ends in a message. With one that returns false, a
    // message follows as well, this time that the name was not found.
    SelectCellsNamed(chart, "Idle");
    ASSERT_EQ(boxes.count(), 1u);
    ReferenceNavigationHooks.SelectStateCellNamed.Replace([](TDocument &, const std::string &) { return false; });
    SelectCellsNamed(chart, "Idle");
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_NE(boxes.last().text.find("Specified entry name not found."), std::string::npos);
}

// Affected requirement references ---------------------------------------------------------------------------------

TEST_F(ReferenceLinks, RenamingADiagramRenamesTheCheckedReferences)
{
    RequirementDoc rqt;
    // The first two entries point to diagram Main in document 2, one as a parent and one as a
    // child, so both storage forms are covered.
    TDDEntry *parent = rqt.entry("Fast", {{2, "Main", ""}}, {});
    TDDEntry *child = rqt.entry("Safe", {}, {{2, "Main", "Pay"}, {1, "Main", ""}});
    rqt.entry("Other", {{1, "Main", ""}}, {}); // another document's diagram of the same name
    std::vector<std::string> offered;
    // The chooser gets the affected entries by reference. Those it leaves in the list are changed,
    // and its return value says whether to go on at all.
    auto chooseAll = [&](const std::string &file, std::vector<std::string> &entries, const AffectedRqtChange &) {
        offered = entries;
        offered.insert(offered.begin(), file);
        return true;
    };

    EXPECT_TRUE(UpdateAffectedRqtReferencesIn(rqt.doc, change(std::string("Top"), "Main", "Main", 1), chooseAll));
    // "Other" is not offered: its diagram has the same title but lies in document 1.
    EXPECT_EQ(offered, (std::vector<std::string>{"Needs.rqt", "Fast", "Safe"}));
    TypedBlock parents;
    // Composition holds the list as text, so its bytes are copied into a block before refsOf can
    // read them.
    AllocBlock(parents, static_cast<std::int64_t>(parent->Composition.size()));
    parents.writeBytes(0, parent->Composition.data(), static_cast<std::int64_t>(parent->Composition.size()));
    EXPECT_EQ(refsOf(parents)[0].TargetStr, "Top");
    EXPECT_EQ(refsOf(child->References)[0].TargetStr, "Top");
    // The reference goes to an object on the diagram. Renaming the diagram changes TargetStr and
    // leaves the object's name alone.
    EXPECT_EQ(refsOf(child->References)[0].Name, "Pay");
    EXPECT_EQ(refsOf(child->References)[1].TargetStr, "Main"); // the other document's

    // One unchecked stays as it was.
    auto chooseSafe = [](const std::string &, std::vector<std::string> &entries, const AffectedRqtChange &) {
        // Shortening the list stands for unchecking "Fast", which must then keep "Top" while
        // "Safe" gets "Root".
        entries = {"Safe"};
        return true;
    };
    UpdateAffectedRqtReferencesIn(rqt.doc, change(std::string("Root"), "Top", "Top", 1), chooseSafe);
    EXPECT_EQ(refsOf(child->References)[0].TargetStr, "Root");
    // The block is a copy made before the second change, so it has to be filled again to show the
    // present state.
    AllocBlock(parents, static_cast<std::int64_t>(parent->Composition.size()));
    parents.writeBytes(0, parent->Composition.data(), static_cast<std::int64_t>(parent->Composition.size()));
    EXPECT_EQ(refsOf(parents)[0].TargetStr, "Top");

    // Cancel changes nothing.
    auto cancel = [](const std::string &, std::vector<std::string> &, const AffectedRqtChange &) { return false; };
    // The references do match here, so it is the chooser's false alone that prevents the change to
    // "X".
    UpdateAffectedRqtReferencesIn(rqt.doc, change(std::string("X"), "Root", "Root", 1), cancel);
    EXPECT_EQ(refsOf(child->References)[0].TargetStr, "Root");
}

TEST_F(ReferenceLinks, DeletingTheOnlyChildReferenceLeavesNoChildList)
{
    RequirementDoc rqt;
    TDDEntry *only = rqt.entry("Only", {}, {{2, "Main", "Pay"}});
    TDDEntry *mixed = rqt.entry("Mixed", {}, {{2, "Main", "Pay"}, {2, "Main", "Bill"}});
    // Returning true without touching the list accepts the entries as offered.
    auto chooseAll = [](const std::string &, std::vector<std::string> &, const AffectedRqtChange &) { return true; };
    UpdateAffectedRqtReferencesIn(rqt.doc, change(std::nullopt, "Pay", "Main", 2), chooseAll);
    // When the last child goes, the block itself is released to null and not kept as a list of
    // length 0. "Mixed" still has "Bill" and keeps its list.
    EXPECT_TRUE(only->References.isNull());
    ASSERT_EQ(refsOf(mixed->References).size(), 1u);
    EXPECT_EQ(refsOf(mixed->References)[0].Name, "Bill");
}

TEST_F(ReferenceLinks, ARequirementDocumentThatDoesNotKnowTheFileOffersNothing)
{
    RequirementDoc rqt;
    // This takes FLOWS.DFD off the list. The entry still says document 2, but the changed file has
    // no number here, so the chooser is not even asked and the result is false.
    rqt.doc.fDocumentReferences.pop_back();
    rqt.entry("Fast", {}, {{2, "Main", ""}});
    bool asked = false;
    auto choose = [&](const std::string &, std::vector<std::string> &, const AffectedRqtChange &) {
        asked = true;
        return true;
    };
    EXPECT_FALSE(UpdateAffectedRqtReferencesIn(rqt.doc, change(std::string("Top"), "Main", "Main", 1), choose));
    EXPECT_FALSE(asked);
}

// Going to an entry through the dictionary window's form ----------------------------------------------------

namespace referencelinkstest {
class ReferenceJumps : public dictformtest::DictFormFixture {};
} // namespace referencelinkstest

TEST_F(ReferenceJumps, GoingToAnEntrySavesPendingEditsWithoutAskingAndShowsItAlone)
{
    add("Order", 0, "What is asked for");
    TDDEntry *item = add("Item", 0, "One line");
    // With this warning on, leaving an edited entry would normally bring up a question, so the
    // empty list of boxes below proves that the jump skips it.
    doc->fState.UnsavedEntryWarning = true; // the jump saves without the question
    load("Item");
    form.type("Item", "One line of an order");
    // Marks the form as holding text that the entry does not have yet. The jump must store it in
    // Item before Order is loaded, or the form would be overwritten and the text lost.
    doc->EntryEditPending = true;
    boxes.clear();

    GotoEntryInDictionary(*doc, "order");

    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(item->Definition, "One line of an order");
    const std::int32_t order = doc->FindEntryID("Order");
    EXPECT_EQ(doc->CurrentEntryID, order);
    // The selection is replaced, not extended: Order is the one entry in it.
    EXPECT_EQ(doc->SelectedIDs(), std::vector<std::int32_t>{order});
    EXPECT_EQ(form.name, "Order");
    EXPECT_FALSE(doc->EntryEditPending);

    // The current entry stays as it is, unlike GotoEntryByName, which turns to a new entry for an
    // unknown name.
    GotoEntryInDictionary(*doc, "Nothing"); // nothing happens for a missing name
    EXPECT_EQ(doc->CurrentEntryID, order);
}
