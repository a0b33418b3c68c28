// List Entries: the range (From after To, names that are no entry), "Selected" with nothing
// selected, entries written once when the referenced ones come along, requirement documents.

#include "app/dialogs/ReportDialogs.h"
#include "dictionary/document/TDictDoc.h"
#include "reports/lists/EntryLists.h"
#include "reports/text/TDDTextCom.h"
#include "requirements/document/TRqtDoc.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/services/ServiceTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace entrylisttest {

constexpr CommandNumber kListEntries = 523;
constexpr CommandNumber kListRequirements = 530;

// Each name runs from just past the seven characters of "\r%NAME " to the next carriage return, so
// "\r%NAME Alpha\r" yields "Alpha". That closing return is not consumed, because it may also open
// the next block's marker. A name with no return after it runs to the end of the report.
std::vector<std::string> blockNames(const std::string &report)
{
    std::vector<std::string> names;
    std::size_t at = 0;
    while ((at = report.find("\r%NAME ", at)) != std::string::npos) {
        at += 7;
        names.push_back(report.substr(at, report.find('\r', at) - at));
    }
    return names;
}

class EntryListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both command numbers lead to the same routine, so the tests for dictionaries and
        // requirements exercise one implementation.
        reportRoutines.Replace(RegisterTextReportRoutine, kListEntries, DoListEntries);
        reportRoutines.Replace(RegisterTextReportRoutine, kListRequirements, DoListEntries);
        // The lambda reads the member when it is called, so a test can still change the answer
        // after SetUp.
        SetListEntriesAsker([this](TDictDoc &) { return answer; });
        SetMessageBoxHandler([this](const BoxRequest &request) {
            boxes.push_back(request);
            return BoxAnswer::Ok;
        });
        // The report buffer and these flags are globals, so they are reset here to keep one test's
        // state out of the next.
        FreeReportBuffer();
        ListToDisk = false;
        AppendTextToReport = false;
        for (const char *name : {"Alpha", "Bravo", "Charlie", "Delta"})
            doc.AddEntry(name)->Definition = "text";
        doc.fState.ListDocRefs = false;
        doc.fState.ListTextTemplates = false;
    }
    void TearDown() override
    {
        // Both handlers capture this fixture, which is destroyed after the test; left installed,
        // they would point at a dead object.
        SetListEntriesAsker(nullptr);
        SetMessageBoxHandler(nullptr);
        ResetTextReportRoutines();
        FreeReportBuffer();
        LastError = 0;
    }

    // Runs the command on an emptied buffer, so the names returned come from this call alone.
    // Whether the command completed is left in done, and the full text stays in ReportBuffer for
    // further checks.
    std::vector<std::string> list(TDictDoc &document, CommandNumber number = kListEntries)
    {
        FreeReportBuffer();
        TDDTextCom command;
        command.IDDTextCom(&document, nullptr, number, nullptr);
        command.Doit();
        done = command.fDoneIt;
        return blockNames(ReportBuffer);
    }

    TDataDoc doc;
    bool answer = true;
    bool done = false;
    std::vector<BoxRequest> boxes;
    ServiceReplacement reportRoutines;
};

TEST_F(EntryListTest, RangesSelectionAndAllPickTheirEntries)
{
    struct Case {
        std::int16_t range;
        const char *from;
        const char *to;
        std::vector<std::string> names;
    };
    // Range 2 takes all entries, 4 goes from one name to another, and 3 takes the selection.
    // "bravo" must find Bravo despite its case, and Delta to Alpha gives an empty list, not an
    // error.
    const Case cases[] = {
        {2, "", "", {"Alpha", "Bravo", "Charlie", "Delta"}},
        {4, "bravo", "Charlie", {"Bravo", "Charlie"}},
        {4, "Delta", "Alpha", {}},
        {3, "", "", {}},
    };
    for (const Case &c : cases) {
        doc.fState.ListRange = c.range;
        doc.fState.ListFrom = c.from;
        doc.fState.ListTo = c.to;
        EXPECT_EQ(list(doc), c.names) << c.range << " " << c.from << " " << c.to;
        EXPECT_TRUE(done);
        // Position 0 means the head opens the report. It counts the document's 4 entries even when
        // the range picks two or none.
        EXPECT_EQ(ReportBuffer.find("\rDICTIONARY: Untitled  ENTRIES: 4  DATE: "), 0u) << ReportBuffer;
    }
    // Selecting must wait until after the loop, whose last row relies on an empty selection.
    doc.AddToSelection(doc.FindEntryID("Charlie"));
    doc.fState.ListRange = 3;
    EXPECT_EQ(list(doc), std::vector<std::string>{"Charlie"});
}

TEST_F(EntryListTest, RangeNamesThatAreNoEntryWriteNothingAndSayWhich)
{
    doc.fState.ListRange = 4;
    const struct {
        const char *from;
        const char *to;
        const char *message;
    } cases[] = {{"Nobody", "Delta", "FROM"}, {"Alpha", "Nobody", "TO"}};
    for (const auto &c : cases) {
        boxes.clear();
        doc.fState.ListFrom = c.from;
        doc.fState.ListTo = c.to;
        list(doc);
        EXPECT_FALSE(done);
        EXPECT_TRUE(ReportBuffer.empty());
        // This has to be an ASSERT, since boxes[0] is read next.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(c.message), std::string::npos) << boxes[0].text;
    }
}

TEST_F(EntryListTest, ReferencedEntriesAreWrittenOnce)
{
    doc.fDefaults.ListEntriesInComposition = true;
    // Delta and Bravo are both referenced by Alpha and inside the full range, so writing them
    // twice would give more than four names. Only the first position is checked.
    doc.EntryAt(doc.FindEntryID("Alpha"))->Composition = "Delta + Bravo";
    doc.fState.ListRange = 2;
    const std::vector<std::string> names = list(doc);
    ASSERT_EQ(names.size(), 4u) << ReportBuffer;
    EXPECT_EQ(names.front(), "Alpha");
}

TEST_F(EntryListTest, RequirementDocumentsListUnderTheirOwnHead)
{
    TRqtDoc requirements;
    requirements.AddEntry("R1")->Definition = "A need";
    requirements.fState.ListRange = 2;
    requirements.fState.ListDocRefs = false;
    requirements.fState.ListTextTemplates = false;
    requirements.fState.ListByType = true;
    EXPECT_EQ(list(requirements, kListRequirements), std::vector<std::string>{"R1"});
    EXPECT_EQ(ReportBuffer.find("\rREQUIREMENTS: Untitled  ENTRIES: 1  DATE: "), 0u) << ReportBuffer;
}

TEST_F(EntryListTest, CancelledDialogWritesNothing)
{
    answer = false;
    list(doc);
    EXPECT_FALSE(done);
    EXPECT_TRUE(ReportBuffer.empty());
}

} // namespace entrylisttest
