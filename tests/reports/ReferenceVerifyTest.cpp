// Report > Verify > Dictionary References and Requirement References on a data flow diagram:
// each finding under its switch, the accepted forms of a reference and the requirement targets.

#include "platform/FilePath.h"
#include "ReportsTestSupport.h"

#include "diagram/DiagramTestSupport.h"
#include "diagram/view/DiagramCommandNumbers.h"
#include "dictionary/document/TDictDoc.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"
#include "shapes/states/TIsA.h"
#include "reports/verify/ReferenceVerify.h"
#include "requirements/document/TRqtDoc.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace reportstest;

namespace referenceverifytest {

// Being declared in this namespace, it is chosen over any function of that name brought in from
// reportstest. Lines end in a carriage return; those starting with three spaces are findings and
// lose that indent, and an unfinished last line is ignored.
std::vector<std::string> findings(const std::string &report)
{
    std::vector<std::string> out;
    std::string line;
    for (const char c : report) {
        if (c != '\r') {
            line += c;
            continue;
        }
        if (line.rfind("   ", 0) == 0)
            out.push_back(line.substr(3));
        line.clear();
    }
    return out;
}

// Builds a line as findings returns it, without the indent: the message text directly followed by
// the name.
std::string finding(MessageNumber message, const std::string &name)
{
    return ReportMessageText(message) + name;
}

// Tests draw shapes on doc, write matching or faulty records with entry and requirement, and run
// one of the two commands through verify. The document numbers in those records depend on the
// order in which SetUp lists the files.
class ReferenceVerifyTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        make();
        doc->fFilename = platform::FilePath::fromRecorded("/tmp/Flow.dfd");
        doc->UsedDiagram(1)->DiagramTitle = "Context";
        dictionary.SetNewDocumentDefaults();
        // A document's number is its place in this list, so Flow.dfd is 2 in the dictionary. The
        // requirements list it alone, so there it is 1. Records in the tests use these numbers;
        // reordering the lists would break them.
        dictionary.fDocumentReferences.push_back({"Other.dfd", "MDFD"});
        dictionary.fDocumentReferences.push_back({"Flow.dfd", "MDFD"});
        dictionary.DocumentReferencesChanged();
        requirements.fDocumentReferences.push_back({"Flow.dfd", "MDFD"});
        requirements.DocumentReferencesChanged();
        reportRoutines.Replace(RegisterTextReportRoutine, kVerifyReferencesCommand, DoObjectRefVerify);
        reportRoutines.Replace(RegisterTextReportRoutine, kVerifyRequirementReferencesCommand, DoRqtRefVerify);
    }

    // The counter is static and runs on across tests, so process numbers do not repeat within a
    // run, but no test can count on a particular one.
    TDgmShape *process(const std::string &name)
    {
        static std::int16_t number = 1;
        return addProcess(name, number++);
    }

    // An entry with one reference record per (document number, type, target).
    TDDEntry *entry(const std::string &name, const std::vector<entryrefs::EntryReference> &records)
    {
        // The list is created at its full size and then filled by position, counting from 1, hence
        // the i + 1. The true passed here selects lists of entry references; the target lists
        // below pass false.
        TDDEntry *made = dictionary.AddEntry(name);
        made->References = entryrefs::NewList(static_cast<std::int64_t>(records.size()), true);
        for (std::size_t i = 0; i < records.size(); ++i)
            entryrefs::SetEntryReference(made->References, static_cast<std::int64_t>(i + 1), records[i]);
        return made;
    }

    // Parents and children are stored differently: the parent list goes into Composition as raw
    // bytes, the child list into References as a block.
    TDDEntry *requirement(const std::string &name, const std::vector<entryrefs::TargetRef> &parents,
                          const std::vector<entryrefs::TargetRef> &children)
    {
        TDDEntry *made = requirements.AddEntry(name);
        TypedBlock list = entryrefs::NewList(static_cast<std::int64_t>(parents.size()), false);
        for (std::size_t i = 0; i < parents.size(); ++i)
            entryrefs::SetTargetRef(list, static_cast<std::int64_t>(i + 1), parents[i]);
        // The length is given explicitly because the bytes of the list may contain zeros, at which
        // a plain C string would stop.
        made->Composition.assign(reinterpret_cast<const char *>(list.data()),
                                 static_cast<std::size_t>(list.allocatedSize()));
        made->References = entryrefs::NewList(static_cast<std::int64_t>(children.size()), false);
        for (std::size_t i = 0; i < children.size(); ++i)
            entryrefs::SetTargetRef(made->References, static_cast<std::int64_t>(i + 1), children[i]);
        return made;
    }

    // The requirements document is set between the initialisation and Doit, since the requirement
    // command needs it when it runs. The buffer is emptied first so that only this run's findings
    // are returned.
    std::vector<std::string> verify(CommandNumber number)
    {
        FreeReportBuffer();
        TDDTextCom command;
        command.IDDTextCom(&dictionary, nullptr, number, doc.get());
        command.fRqtDoc = &requirements;
        command.Doit();
        EXPECT_TRUE(command.fDoneIt);
        return findings(ReportBuffer);
    }

    TDataDoc dictionary;
    TRqtDoc requirements;
};

TEST_F(ReferenceVerifyTest, ObjectsAndEntriesAreCheckedUnderTheirSwitches)
{
    // The type is taken from a drawn process, so the records below agree with what the shape
    // itself reports.
    const std::int16_t processType = process("Order")->GetDictionaryType();
    process("Ghost");
    process("Lonely");
    process("Typed");
    process("Anywhere");
    process("Joker");
    entry("Order", {{2, processType, "Context"}});
    entry("Lonely", {{1, processType, "Context"}}); // references another document only
    // The diagram is right but 33 is not the type of a process, which tests the type check apart
    // from the check of the title.
    entry("Typed", {{2, 33, "Context"}});
    entry("Anywhere", {{2, processType, ""}}); // any diagram of the document
    entry("Joker", {{2, 99, "Context"}});
    entry("Stale", {{2, processType, "Context"}}); // no such shape any more
    // The title names no diagram of this document, and no shape of this name is drawn either, so
    // the record cannot be matched.
    entry("Elsewhere", {{2, processType, "Missing Diagram"}});

    // Findings on shapes come first, in the order they were drawn (Ghost, Lonely, Typed), followed
    // by those on entries (Typed, Stale, Elsewhere). Order, Anywhere and Joker are accepted and
    // leave no line.
    const std::vector<std::string> all = verify(kVerifyReferencesCommand);
    // Typed's record names no process, so the entry check finds it invalid as well; a record of
    // type 99 stands for any object of its name.
    const std::vector<std::string> expected{
        finding(93, "Ghost"), finding(94, "Lonely"), finding(89, "Typed"),
        finding(95, "Typed"), finding(95, "Stale"),  finding(95, "Elsewhere"),
    };
    EXPECT_EQ(all, expected);
    EXPECT_NE(ReportBuffer.find(ReportMessageText(304)), std::string::npos);
    EXPECT_NE(ReportBuffer.find(ReportMessageText(306)), std::string::npos);

    // The switches stay off from here on. With these three off only Ghost's missing entry remains,
    // and turning off the fourth leaves nothing.
    doc->Rec.ErrMissingReference = false;
    doc->Rec.ErrMismatchingObjectType = false;
    doc->Rec.ErrInvalidObjectReference = false;
    EXPECT_EQ(verify(kVerifyReferencesCommand), std::vector<std::string>{finding(93, "Ghost")});
    doc->Rec.ErrMissingEntry = false;
    EXPECT_TRUE(verify(kVerifyReferencesCommand).empty());
}

// A class box must show no superclass that its entry does not mark: each notation's superclass
// lines read as this report reads them (Jacobson's inheritance is a plain line with the arrow at
// the superclass, as Booch's; OMT's hierarchy node counts, Information Engineering draws none).
TEST_F(ReferenceVerifyTest, InheritanceIsReadByEachNotationsLines)
{
    // The head applies only to a direct line from Sub to Base; rows that go through a node pass 0
    // for both lines. The style applies either way.
    struct Case {
        std::int16_t method;
        bool throughNode;
        std::int16_t style, head;
        bool reported;
    };
    // Rows work in contrasts: for method 12 a plain line with head 2 is reported and the same line
    // dashed is not, and likewise for method 26 with head 23.
    const Case cases[] = {
        {12, false, kStylePlain, 2, true},  {12, false, kStyleDash, 2, false},  {5, false, kStylePlain, 2, true},
        {26, false, kStylePlain, 23, true}, {26, false, kStyleDash, 23, false}, {26, true, kStylePlain, 0, true},
        {4, true, kStylePlain, 0, true},    {7, true, kStylePlain, 0, false},
    };
    // Added after the two files of SetUp, so Model.cls is document 3, the number used in both
    // entries. Neither entry marks a superclass, so a superclass line that is recognised must be
    // reported.
    dictionary.fDocumentReferences.push_back({"Model.cls", "CLAS"});
    dictionary.DocumentReferencesChanged();
    entry("Sub", {{3, 99, "Classes"}});
    entry("Base", {{3, 99, "Classes"}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        diagramtest::TestDiagramDoc model("CLAS");
        model.Method = c.method;
        model.fFilename = platform::FilePath::fromRecorded("/tmp/Model.cls");
        model.UsedDiagram(1)->DiagramTitle = "Classes";
        // The raw pointer is taken before the shape is handed over, because the unique_ptr may no
        // longer hold it afterwards. A refused shape gives null, which the assertions below catch.
        const auto put = [&model](std::unique_ptr<TDgmShape> shape) {
            TDgmShape *raw = shape.get();
            return model.AddShapeToDiagram(shape, true) ? raw : nullptr;
        };
        // Boxes run from x 100 to 200 and are 60 high. Base at 20 therefore ends at y 80, and Sub
        // at 320 starts there, so lines between {150, 80} and {150, 320} meet the middle of the
        // facing edges.
        const auto box = [&](const std::string &name, std::int16_t y) {
            auto made = std::make_unique<TEntity>();
            made->IEntity(SRect{100, y, 200, static_cast<std::int16_t>(y + 60)});
            made->Typ = kEntityType;
            made->fMethod = c.method;
            made->CalcCenter();
            made->SetEntryName(name);
            return put(std::move(made));
        };
        // Node 1 always has a plain end and the given head goes to node 2, so the order of the
        // arguments decides which box the line points at.
        const auto line = [&](TDgmShape &from, TDgmShape &to, SPoint a, SPoint b, std::int16_t head) {
            auto made = std::make_unique<TConnection>();
            made->IConnection(SRect{0, 0, 10, 10});
            made->Typ = kConnectionType;
            made->fMethod = c.method;
            made->SetPoints({a, b});
            made->fNode1ID = from.fIdentifier;
            made->fNode2ID = to.fIdentifier;
            made->fNode1Head = 0;
            made->fNode2Head = head;
            made->fStyle = c.style;
            made->CalcExtent();
            return put(std::move(made));
        };
        TDgmShape *base = box("Base", 20);
        TDgmShape *sub = box("Sub", 320);
        ASSERT_TRUE(base && sub);
        // The node spans y 190 to 210. Sub's line reaches it from below at 210 and Base's from
        // above at 190, and these sides are what tell the subclass from the superclass.
        if (c.throughNode) {
            auto made = std::make_unique<TIsA>();
            made->IIsA(SRect{140, 190, 160, 210});
            made->Typ = kIsAType;
            made->fPos = {150, 200};
            made->fRelationshipType = c.method == 26 ? 22 : 1;
            TDgmShape *node = put(std::move(made));
            ASSERT_NE(node, nullptr);
            ASSERT_TRUE(line(*sub, *node, {150, 320}, {150, 210}, 0));
            ASSERT_TRUE(line(*base, *node, {150, 80}, {150, 190}, 0));
        } else {
            // Sub comes first and Base second, which puts the head at the superclass.
            ASSERT_TRUE(line(*sub, *base, {150, 320}, {150, 80}, c.head));
        }
        FreeReportBuffer();
        TDDTextCom command;
        command.IDDTextCom(&dictionary, nullptr, kVerifyReferencesCommand, &model);
        command.Doit();
        const std::vector<std::string> found = findings(ReportBuffer);
        // Only the superclass finding is counted, so other findings do not matter. Base must never
        // be reported, as that would mean the line had been read backwards.
        EXPECT_EQ(std::count(found.begin(), found.end(), finding(2115, "Sub")), c.reported ? 1 : 0) << ReportBuffer;
        EXPECT_EQ(std::count(found.begin(), found.end(), finding(2115, "Base")), 0);
    }
}

// The record matches the shape in number, type and title, so the undefined namespace is the only
// thing left to report.
TEST_F(ReferenceVerifyTest, UndefinedNamespacesAndUnlistedDocuments)
{
    const std::int16_t processType = process("Sales:Order")->GetDictionaryType();
    entry("Sales:Order", {{2, processType, "Context"}});
    EXPECT_EQ(verify(kVerifyReferencesCommand), std::vector<std::string>{finding(2732, "Sales:Order")});
    // This switch is a member of the document itself, not of its Rec like the others.
    doc->ErrUndefinedNamespace = false;
    EXPECT_TRUE(verify(kVerifyReferencesCommand).empty());

    // A document the dictionary does not list is number 0: only records of number 0 match.
    doc->fFilename = platform::FilePath::fromRecorded("/tmp/Unlisted.dfd");
    // The record still says 2 while the document now counts as 0, so the entry exists but has no
    // reference to this document. The namespace finding stays away because its switch is still
    // off.
    EXPECT_EQ(verify(kVerifyReferencesCommand), std::vector<std::string>{finding(94, "Sales:Order")});
}

TEST_F(ReferenceVerifyTest, RequirementTargetsAndObjects)
{
    process("Order");
    // No requirement below names this diagram, so it must turn up as an unallocated target.
    const std::int16_t child = doc->AddDiagram(1, "Detail", 1);
    ASSERT_GT(child, 0);
    // An empty object name refers to the diagram as a whole, which is enough to allocate Context.
    // R2 below writes the title in lower case and is accepted too.
    requirement("R1", {}, {{1, "Context", ""}});
    requirement("R2", {{1, "context", "Order"}}, {});
    // The parent is valid and only the child is wrong; one bad target in either list is enough to
    // report R3.
    requirement("R3", {{1, "Context", "Order"}}, {{1, "Context", "Nobody"}}); // a missing object
    requirement("R4", {}, {{1, "Gone", ""}});                                 // a missing diagram
    // Flow.dfd is document 1 here, so a target in document 2 is not looked up in this diagram and
    // gives no finding, although it names nothing that exists.
    requirement("R5", {{2, "Gone", "x"}}, {});                                // another document

    // The unallocated diagram comes first and the faulty requirements follow in the order they
    // were added. R1, R2 and R5 leave no line.
    const std::vector<std::string> all = verify(kVerifyRequirementReferencesCommand);
    const std::vector<std::string> expected{finding(388, "Detail"), finding(387, "R3"), finding(387, "R4")};
    EXPECT_EQ(all, expected);
    EXPECT_NE(ReportBuffer.find(ReportMessageText(385)), std::string::npos);

    // Each of the two kinds of finding has its own switch; with both off the same faulty records
    // are passed over.
    doc->Rec.ErrUnallocatedTarget = false;
    doc->Rec.ErrInvalidRequirementReference = false;
    EXPECT_TRUE(verify(kVerifyRequirementReferencesCommand).empty());
}

} // namespace referenceverifytest
