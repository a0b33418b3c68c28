// Report > Verify > Dictionary References and Requirement References on a data flow diagram:
// each finding under its switch, the accepted forms of a reference and the requirement targets.

#include "ReportsTestSupport.h"

#include "dictionary/model/TDictDoc.h"
#include "reports/verify/ReferenceVerify.h"
#include "requirements/model/TRqtDoc.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace reportstest;

namespace referenceverifytest {

constexpr CommandNumber kVerifyReferences = 518;
constexpr CommandNumber kVerifyRequirementReferences = 532;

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

std::string finding(MessageNumber message, const std::string &name)
{
    return ReportMessageText(message) + name;
}

class ReferenceVerifyTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        make();
        doc->fFilename = "/tmp/Flow.dfd";
        doc->UsedDiagram(1)->DiagramTitle = "Context";
        dictionary.SetNewDocumentDefaults();
        dictionary.fDocumentReferences.push_back({"Other.dfd", "MDFD"});
        dictionary.fDocumentReferences.push_back({"Flow.dfd", "MDFD"});
        dictionary.DocumentReferencesChanged();
        requirements.fDocumentReferences.push_back({"Flow.dfd", "MDFD"});
        requirements.DocumentReferencesChanged();
        RegisterTextReportRoutine(kVerifyReferences, DoObjectRefVerify);
        RegisterTextReportRoutine(kVerifyRequirementReferences, DoRqtRefVerify);
    }

    TDgmShape *process(const std::string &name)
    {
        static std::int16_t number = 1;
        return addProcess(name, number++);
    }

    // An entry with one reference record per (document number, type, target).
    TDDEntry *entry(const std::string &name, const std::vector<entryrefs::EntryReference> &records)
    {
        TDDEntry *made = dictionary.AddEntry(name);
        made->References = entryrefs::NewList(static_cast<std::int64_t>(records.size()), true);
        for (std::size_t i = 0; i < records.size(); ++i)
            entryrefs::SetEntryReference(made->References, static_cast<std::int64_t>(i + 1), records[i]);
        return made;
    }

    TDDEntry *requirement(const std::string &name, const std::vector<entryrefs::TargetRef> &parents,
                          const std::vector<entryrefs::TargetRef> &children)
    {
        TDDEntry *made = requirements.AddEntry(name);
        TypedBlock list = entryrefs::NewList(static_cast<std::int64_t>(parents.size()), false);
        for (std::size_t i = 0; i < parents.size(); ++i)
            entryrefs::SetTargetRef(list, static_cast<std::int64_t>(i + 1), parents[i]);
        made->Composition.assign(reinterpret_cast<const char *>(list.data()),
                                 static_cast<std::size_t>(list.allocatedSize()));
        made->References = entryrefs::NewList(static_cast<std::int64_t>(children.size()), false);
        for (std::size_t i = 0; i < children.size(); ++i)
            entryrefs::SetTargetRef(made->References, static_cast<std::int64_t>(i + 1), children[i]);
        return made;
    }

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
    const std::int16_t processType = process("Order")->GetDictionaryType();
    process("Ghost");
    process("Lonely");
    process("Typed");
    process("Anywhere");
    process("Joker");
    entry("Order", {{2, processType, "Context"}});
    entry("Lonely", {{1, processType, "Context"}}); // references another document only
    entry("Typed", {{2, 33, "Context"}});
    entry("Anywhere", {{2, processType, ""}}); // any diagram of the document
    entry("Joker", {{2, 99, "Context"}});
    entry("Stale", {{2, processType, "Context"}}); // no such shape any more
    entry("Elsewhere", {{2, processType, "Missing Diagram"}});

    const std::vector<std::string> all = verify(kVerifyReferences);
    // Typed's record names no process, so the entry check finds it invalid as well; a record of
    // type 99 stands for any object of its name.
    const std::vector<std::string> expected{
        finding(93, "Ghost"), finding(94, "Lonely"), finding(89, "Typed"),
        finding(95, "Typed"), finding(95, "Stale"),  finding(95, "Elsewhere"),
    };
    EXPECT_EQ(all, expected);
    EXPECT_NE(ReportBuffer.find(ReportMessageText(304)), std::string::npos);
    EXPECT_NE(ReportBuffer.find(ReportMessageText(306)), std::string::npos);

    doc->Rec.ErrMissingReference = false;
    doc->Rec.ErrMismatchingObjectType = false;
    doc->Rec.ErrInvalidObjectReference = false;
    EXPECT_EQ(verify(kVerifyReferences), std::vector<std::string>{finding(93, "Ghost")});
    doc->Rec.ErrMissingEntry = false;
    EXPECT_TRUE(verify(kVerifyReferences).empty());
}

TEST_F(ReferenceVerifyTest, UndefinedNamespacesAndUnlistedDocuments)
{
    const std::int16_t processType = process("Sales:Order")->GetDictionaryType();
    entry("Sales:Order", {{2, processType, "Context"}});
    EXPECT_EQ(verify(kVerifyReferences), std::vector<std::string>{finding(2732, "Sales:Order")});
    doc->ErrUndefinedNamespace = false;
    EXPECT_TRUE(verify(kVerifyReferences).empty());

    // A document the dictionary does not list is number 0: only records of number 0 match.
    doc->fFilename = "/tmp/Unlisted.dfd";
    EXPECT_EQ(verify(kVerifyReferences), std::vector<std::string>{finding(94, "Sales:Order")});
}

TEST_F(ReferenceVerifyTest, RequirementTargetsAndObjects)
{
    process("Order");
    const std::int16_t child = doc->AddDiagram(1, "Detail", 1);
    ASSERT_GT(child, 0);
    requirement("R1", {}, {{1, "Context", ""}});
    requirement("R2", {{1, "context", "Order"}}, {});
    requirement("R3", {{1, "Context", "Order"}}, {{1, "Context", "Nobody"}}); // a missing object
    requirement("R4", {}, {{1, "Gone", ""}});                                 // a missing diagram
    requirement("R5", {{2, "Gone", "x"}}, {});                                // another document

    const std::vector<std::string> all = verify(kVerifyRequirementReferences);
    const std::vector<std::string> expected{finding(388, "Detail"), finding(387, "R3"), finding(387, "R4")};
    EXPECT_EQ(all, expected);
    EXPECT_NE(ReportBuffer.find(ReportMessageText(385)), std::string::npos);

    doc->Rec.ErrUnallocatedTarget = false;
    doc->Rec.ErrInvalidRequirementReference = false;
    EXPECT_TRUE(verify(kVerifyRequirementReferences).empty());
}

} // namespace referenceverifytest
