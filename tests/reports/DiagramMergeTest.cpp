// Report > Merge on a data flow diagram: entries and references made for the objects, stale
// references dropped with their kinds kept by records of document 0, and the choice of documents.

#include "platform/FilePath.h"
#include "ReportsTestSupport.h"

#include "diagram/DiagramTestSupport.h"

#include "app/core/CommandNumbers.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
#include "reports/merge/DiagramMerge.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"
#include "shapes/states/TTransition.h"

#include <string>
#include <vector>

using namespace reportstest;

namespace diagrammergetest {

// Runs the merge command on a diagram and a dictionary held in memory and checks which entries,
// references and stored choices it leaves. SetUp names the diagram's file and lists that same name
// in the dictionary, which is what lets the two meet. A test puts shapes on the diagram, calls
// merge(), then reads the outcome back by entry name through records(). The scope dialog and the
// message box are replaced by callbacks that capture test locals, so they have to be taken out
// again before those locals go.
class DiagramMergeTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        make();
        doc->fFilename = platform::FilePath::fromRecorded("/tmp/Flow.dfd");
        doc->UsedDiagram(1)->DiagramTitle = "Context";
        dictionary.SetNewDocumentDefaults();
        // The name equals the last part of the path given to the diagram above. It is the
        // dictionary's one reference, which is why the scope dialog offers just this name and the
        // records expected below carry ReferenceID 1.
        dictionary.fDocumentReferences.push_back({"Flow.dfd", "MDFD"});
        dictionary.DocumentReferencesChanged();
        // merge() starts a command that carries just the number cmdMerge, so RunMerge has to be
        // bound to that number first.
        reportRoutines.Replace(RegisterTextReportRoutine, cmdMerge, RunMerge);
    }
    void TearDown() override
    {
        // The asker may still hold references to locals of the finished test.
        SetMergeScopeAsker(nullptr);
        LastError = 0;
        ReportFixture::TearDown();
    }

    TDgmShape *process(const std::string &name)
    {
        // Static, so the number goes on rising from one test to the next, and two processes of the
        // same name still differ in number.
        static std::int16_t number = 1;
        return addProcess(name, number++);
    }

    // Looks the entry up by name and copies out its references; a name without an entry gives an
    // empty list, the same as an entry without references.
    std::vector<entryrefs::EntryReference> records(const std::string &name)
    {
        std::vector<entryrefs::EntryReference> out;
        const TDDEntry *entry = dictionary.EntryAt(dictionary.FindEntryID(name));
        if (!entry)
            return out;
        // References are numbered from 1, so the loop includes n itself.
        for (std::int64_t i = 1, n = entryrefs::Count(entry->References, true); i <= n; ++i)
            out.push_back(entryrefs::GetEntryReference(entry->References, i));
        return out;
    }

    void merge()
    {
        TDDTextCom command;
        command.IDDTextCom(&dictionary, nullptr, cmdMerge, doc.get());
        command.Doit();
        EXPECT_FALSE(command.fDoneIt); // Merge shows no text and cannot be undone
    }

    TDataDoc dictionary;
};

TEST_F(DiagramMergeTest, ObjectsGetEntriesAndRenamedObjectsLoseTheirReferences)
{
    // Kept to compare with the ObjectType of the records, first for Order and, after the renaming,
    // for Ship.
    const std::int16_t processType = process("Order")->GetDictionaryType();
    process("Order"); // a second object of the name adds nothing
    process("Ship");
    merge();
    ASSERT_EQ(records("Order").size(), 1u);
    EXPECT_EQ(records("Order")[0].ReferenceID, 1);
    EXPECT_EQ(records("Order")[0].ObjectType, processType);
    // The target is the title SetUp gave to diagram 1.
    EXPECT_EQ(records("Order")[0].TargetString, "Context");
    ASSERT_EQ(records("Ship").size(), 1u);
    const std::int32_t shipType = dictionary.EntryAt(dictionary.FindEntryID("Ship"))->Type;
    EXPECT_NE(shipType, 0);

    // Ship is renamed on the diagram: its entry keeps the kind through a record of document 0.
    for (TDgmShape *shape : doc->ShapeTable())
        if (shape && shape->EntryName() == "Ship")
            shape->SetEntryName("Deliver");
    // This time no shape is called Ship. Its record for document 1 gives way to one with
    // ReferenceID 0, the same ObjectType and no target, while Deliver gets a record of its own.
    merge();
    ASSERT_EQ(records("Ship").size(), 1u);
    EXPECT_EQ(records("Ship")[0].ReferenceID, 0);
    EXPECT_EQ(records("Ship")[0].ObjectType, processType);
    EXPECT_TRUE(records("Ship")[0].TargetString.empty());
    EXPECT_EQ(dictionary.EntryAt(dictionary.FindEntryID("Ship"))->Type, shipType);
    EXPECT_EQ(records("Deliver").size(), 1u);
    // References to other documents are never touched.
    EXPECT_EQ(records("Order").size(), 1u);
    EXPECT_EQ(LastError, 0); // no dialogs: no completion message
}

// Merges three times under one asker, changing its answers in between: cancelled, accepted with
// nothing checked, accepted for all documents.
TEST_F(DiagramMergeTest, TheScopeDialogChoosesAndRemembersAllOrSelected)
{
    process("Order");
    dictionary.fState.MergeDialogs = true;
    dictionary.fState.MergeAllDocuments = true;
    std::vector<std::string> offered;
    std::vector<bool> storedChoice;
    bool answerAll = false;
    bool accept = false;
    SetMergeScopeAsker([&](const std::vector<std::string> &names, std::size_t started, MergeScopeAnswer &answer) {
        offered = names;
        EXPECT_EQ(started, 0u);
        storedChoice.push_back(answer.all); // the dialog starts from the stored choice
        answer.all = answerAll;
        // Nothing is ever checked, so `all` alone decides whether Flow.dfd is merged.
        answer.checked.assign(names.size(), false);
        return accept;
    });

    merge(); // cancelled: nothing merged, nothing stored
    EXPECT_EQ(offered, std::vector<std::string>{"Flow.dfd"});
    EXPECT_EQ(dictionary.FindEntryID("Order"), 0);
    EXPECT_TRUE(dictionary.fState.MergeAllDocuments);

    accept = true; // Selected with nothing checked: the choice is kept, nothing merged
    // Storing the new choice must count as a change to the dictionary even though no entry is
    // made.
    const auto changes = dictionary.fChangeCount;
    merge();
    EXPECT_FALSE(dictionary.fState.MergeAllDocuments);
    EXPECT_GT(dictionary.fChangeCount, changes);
    EXPECT_EQ(dictionary.FindEntryID("Order"), 0);

    answerAll = true;
    std::vector<std::string> shown;
    const MessageBoxHandler previous = SetMessageBoxHandler([&](const BoxRequest &request) {
        shown.push_back(request.text);
        return BoxAnswer::Ok;
    });
    merge();
    // Put back before the ASSERT below, which would leave the test at once and keep a handler that
    // refers to the dead `shown`.
    SetMessageBoxHandler(previous);
    EXPECT_NE(dictionary.FindEntryID("Order"), 0);
    ASSERT_EQ(shown.size(), 1u); // the completion is said after the command
    EXPECT_NE(shown[0].find("MERGE COMPLETED"), std::string::npos);
    // The first merge was cancelled and stored nothing, so the second still starts from true; the
    // second stored false, which the third is offered.
    EXPECT_EQ(storedChoice, (std::vector<bool>{true, true, false}));
}

// The path now ends in Elsewhere.dfd, which the dictionary's references do not contain, so merging
// makes no entry.
TEST_F(DiagramMergeTest, AnUnlistedDocumentIsNotMerged)
{
    process("Order");
    doc->fFilename = platform::FilePath::fromRecorded("/tmp/Elsewhere.dfd");
    merge();
    EXPECT_EQ(dictionary.FindEntryID("Order"), 0);
}

// An unnamed class connection between two classes of a namespace merges under its automatic name
// in that namespace and keeps the name; an unnamed line of another type stays unnamed.
TEST_F(DiagramMergeTest, AnUnnamedClassConnectionMergesUnderItsAutomaticName)
{
    diagramtest::TestDiagramDoc model("CLAS");
    model.Method = 26;
    model.fFilename = platform::FilePath::fromRecorded("/tmp/Model.cls");
    model.UsedDiagram(1)->DiagramTitle = "Main";
    dictionary.fDocumentReferences.push_back({"Model.cls", "CLAS"});
    dictionary.DocumentReferencesChanged();
    std::vector<std::int16_t> boxes;
    for (const char *name : {"Shop:Order", "Shop:Item"}) {
        auto box = std::make_unique<TEntity>();
        box->IEntity(SRect{0, 0, 100, 60});
        box->Typ = kEntityType;
        box->fMethod = model.Method;
        box->SetEntryName(name);
        // The plain pointer is taken before ownership moves on; through it the identifier is read
        // once the shape has been added.
        const TEntity *raw = box.get();
        std::unique_ptr<TDgmShape> shape = std::move(box);
        ASSERT_TRUE(model.AddShapeToDiagram(shape, true));
        boxes.push_back(raw->fIdentifier);
    }
    // Joins the two boxes by their identifiers, so both must be in the document already. It uses
    // EXPECT because an ASSERT cannot return from a lambda that yields a value.
    const auto addLine = [&](std::unique_ptr<TLine> line, std::int16_t type) {
        line->Typ = type;
        line->fMethod = model.Method;
        line->SetPoints({SPoint{100, 100}, SPoint{300, 100}});
        line->fNode1ID = boxes[0];
        line->fNode2ID = boxes[1];
        line->CalcExtent();
        TLine *raw = line.get();
        std::unique_ptr<TDgmShape> shape = std::move(line);
        EXPECT_TRUE(model.AddShapeToDiagram(shape, true));
        return raw;
    };
    auto connection = std::make_unique<TConnection>();
    connection->IConnection(SRect{0, 0, 10, 10});
    TLine *relation = addLine(std::move(connection), kConnectionType);
    // The transition joins the same two boxes as the connection, which leaves the type of line as
    // the difference between them.
    auto transition = std::make_unique<TTransition>();
    transition->ITransition(SRect{0, 0, 10, 10});
    TLine *other = addLine(std::move(transition), kTransitionType);

    DoMergeDocument(dictionary, model);
    // The name is made of the shared namespace Shop, then Relation, then the end names Order and
    // Item without their namespace, then 1.
    EXPECT_EQ(relation->EntryName(), "Shop:RelationOrderItem1");
    EXPECT_EQ(records("Shop:RelationOrderItem1").size(), 1u);
    EXPECT_TRUE(other->EntryName().empty());
}

} // namespace diagrammergetest
