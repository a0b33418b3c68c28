// The operations of a standard-view object are dictionary entries of their own ("Pump.start"): a
// merge files them, and Verify Dictionary References checks them beside the object and counts a
// record of one as referenced.

#include "platform/FilePath.h"
#include "objecttask/ObjectTestSupport.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
#include "reports/kinds/KindReports.h"
#include "reports/merge/DiagramMerge.h"
#include "reports/services/DiagramKindReports.h"
#include "reports/text/TDDTextCom.h"
#include "reports/verify/ReferenceVerify.h"
#include "runtime/messages/MsgB.h"
#include "runtime/services/ServiceTable.h"
#include "runtime/text/ReportBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace objtest;

namespace objectoperationentriestest {

// The ObjectType a merge is expected to write in the reference record of an operation's entry.
constexpr std::int16_t kOperationEntryType = 103;

// Sets up a diagram holding Pump with two operations and a dictionary that lists the diagram's
// file. Tests merge first and then change the diagram, so that verify sees the difference between
// the two.
class ObjectOperationEntries : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        kind.Replacing([] { RegisterObjectReports(); });
        make();
        // The last part of this path has to match the document reference added below, or the
        // dictionary would not list this diagram.
        doc->fFilename = platform::FilePath::fromRecorded("/tmp/Plant.obj");
        doc->UsedDiagram(1)->DiagramTitle = "Main";
        dictionary.SetNewDocumentDefaults();
        dictionary.fDocumentReferences.push_back({"Plant.obj", "MOBJ"});
        dictionary.DocumentReferencesChanged();
        pump = addObject("Pump", {100, 100});
        // Checked here because addOperation dereferences pump without a test.
        ASSERT_NE(pump, nullptr);
        for (const char *name : {"start", "stop"})
            addOperation(name);
    }
    // The report buffer is shared by the whole program, so it is emptied here and does not carry
    // text into the next test.
    void TearDown() override
    {
        FreeReportBuffer();
        ObjectFixture::TearDown();
    }

    // A failed ASSERT leaves only this helper, not the calling test, which goes on after the
    // failure is recorded.
    void addOperation(const char *name)
    {
        ObjOperationRec operation;
        operation.Name = name;
        ASSERT_TRUE(pump->AddOperation(operation));
    }

    // A missing entry and an entry without references both give an empty list; the callers compare
    // with a list of one type, so either would fail. Records are numbered from 1.
    std::vector<std::int16_t> recordTypes(const std::string &name)
    {
        std::vector<std::int16_t> types;
        const TDDEntry *entry = dictionary.EntryAt(dictionary.FindEntryID(name));
        if (!entry)
            return types;
        for (std::int64_t i = 1, n = entryrefs::Count(entry->References, true); i <= n; ++i)
            types.push_back(entryrefs::GetEntryReference(entry->References, i).ObjectType);
        return types;
    }

    // The finding lines of Verify Dictionary References.
    std::vector<std::string> verify()
    {
        // The registration has to be held in a named variable: it lasts until verify returns, and
        // a discarded temporary would end it before Doit.
        const auto routine = ReplaceFor(RegisterTextReportRoutine, kVerifyReferencesCommand, DoObjectRefVerify);
        // Without this, findings of an earlier call in the same test could be read again.
        FreeReportBuffer();
        TDDTextCom command;
        command.IDDTextCom(&dictionary, nullptr, kVerifyReferencesCommand, doc.get());
        command.Doit();
        std::vector<std::string> out;
        std::string line;
        // Report lines end in a carriage return, and text after the last one is dropped. Only
        // lines indented by three spaces count as findings, and they are returned without the
        // indent.
        for (const char c : ReportBuffer) {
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

    ServiceReplacement kind;
    TDataDoc dictionary;
    TObj *pump = nullptr;
};

} // namespace objectoperationentriestest

using namespace objectoperationentriestest;

TEST_F(ObjectOperationEntries, AMergeFilesEachOperationAndVerificationFindsThemReferenced)
{
    DoMergeDocument(dictionary, *doc);
    EXPECT_EQ(recordTypes("Pump.start"), std::vector<std::int16_t>{kOperationEntryType});
    EXPECT_EQ(recordTypes("Pump.stop"), std::vector<std::int16_t>{kOperationEntryType});
    EXPECT_TRUE(verify().empty());

    // An operation added since the merge has no entry yet.
    addOperation("reset");
    const std::vector<std::string> findings = verify();
    // The separator is a global that affects the message text, so it is swapped only while the
    // expected line is built and then put back.
    const std::string separator = std::exchange(MessageSeparator, ".  "); // as the report writes it
    const std::string missingEntry = ReportMessageText(93) + "Pump.reset";
    MessageSeparator = separator;
    EXPECT_EQ(findings, std::vector<std::string>{missingEntry});
}

// Whether the operations are checked is the object kind's own answer, by the diagram's view; a
// kind registered in its place decides instead.
TEST_F(ObjectOperationEntries, TheKindSaysWhetherOperationsAreCheckedAsEntries)
{
    // The merge comes before reset is added, so reset is the one operation without an entry.
    DoMergeDocument(dictionary, *doc);
    addOperation("reset");
    const std::string separator = std::exchange(MessageSeparator, ".  ");
    const std::string missingEntry = ReportMessageText(93) + "Pump.reset";
    MessageSeparator = separator;
    // Looks for the one line only, so other findings a view may produce do not disturb the test.
    const auto operationFound = [&] {
        const std::vector<std::string> findings = verify();
        return std::find(findings.begin(), findings.end(), missingEntry) != findings.end();
    };
    const std::int16_t standard = doc->Method;
    const std::int16_t sequence = 10;
    // If the two views were equal, the change below would prove nothing.
    ASSERT_NE(standard, sequence);

    EXPECT_TRUE(operationFound());
    doc->Method = sequence;
    EXPECT_FALSE(operationFound());
    {
        // Inside this block the replacement answers true for any document, so the finding returns
        // although the view is still the sequence one. When the block ends the former answer
        // applies again.
        const auto everyView = ReplaceFor(RegisterOperationEntriesChecked, std::string("MOBJ"),
                                          OperationEntriesChecked([](const TMultiDoc &) { return true; }));
        EXPECT_TRUE(operationFound());
    }
    EXPECT_FALSE(operationFound());
    doc->Method = standard;
}
