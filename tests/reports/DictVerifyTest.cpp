// Verify Dictionary: composition findings, the unused entries with the Glossary exception, their
// selection, the kind-mask checks and the report frame.

#include "app/dialogs/ReportDialogs.h"
#include "dictionary/document/TDictDoc.h"
#include "reports/text/TDDTextCom.h"
#include "reports/verify/DictionaryVerify.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/ProgressDlg.h"
#include "reports/text/ReportWalk.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/services/ServiceTable.h"

#include <gtest/gtest.h>

#include <QTextEdit>

#include <algorithm>
#include <string>
#include <vector>

namespace dictverifytest {

// Verifies small dictionaries through the text report command and compares the lines that come
// out. SetUp registers the verify routine under the command number and installs an asker that
// answers in place of the dialog, so a test adds entries, sets switches and answers, and then
// calls verify(). The report buffer, its flags, the asker and the routine table are global, which
// is why SetUp and TearDown put them in a known state.
constexpr CommandNumber kVerifyDictionary = 522;

// Splits at carriage returns and drops empty pieces, so "\rA\r\rB" gives A and B, and a last piece
// without a return is kept. Blank lines in the frame therefore do not shift front() and back().
std::vector<std::string> reportLines(const std::string &report)
{
    std::vector<std::string> out;
    std::string line;
    for (const char c : report) {
        if (c != '\r') {
            line += c;
            continue;
        }
        if (!line.empty())
            out.push_back(line);
        line.clear();
    }
    if (!line.empty())
        out.push_back(line);
    return out;
}

class DictVerifyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reportRoutines.Replace(RegisterTextReportRoutine, kVerifyDictionary, RunVerifyDictionary);
        // The answers are read from the fixture when the command asks, so a test can still change
        // them after SetUp. Because the function captures this, TearDown has to remove it before
        // the fixture goes.
        SetVerifyDictionaryAsker([this](bool &toDisk, bool &selectUnused) {
            ++asked;
            toDisk = false;
            selectUnused = selectUnusedAnswer;
            return answer;
        });
        FreeReportBuffer();
        ListToDisk = false;
        AppendTextToReport = false;
        doc.fDefaults.ErrUnusedEntry = true;
        doc.fDefaults.ErrUndefinedEntryNameInComposition = true;
    }
    void TearDown() override
    {
        SetVerifyDictionaryAsker(nullptr);
        ResetTextReportRoutines();
        FreeReportBuffer();
    }

    // The definition is filled unless a test says otherwise, so ordinary entries do not trip the
    // check for empty definitions.
    TDDEntry *entry(const std::string &name, const std::string &composition = {},
                    const std::string &definition = "Some text")
    {
        TDDEntry *made = doc.AddEntry(name);
        made->Composition = composition;
        made->Definition = definition;
        return made;
    }

    std::vector<std::string> verify()
    {
        // A test may verify twice, and the second call must see its own lines alone.
        FreeReportBuffer();
        TDDTextCom command;
        command.IDDTextCom(&doc, nullptr, kVerifyDictionary, nullptr);
        command.Doit();
        // Copied to the fixture because the command object ends with this call.
        done = command.fDoneIt;
        return reportLines(ReportBuffer);
    }

    static bool has(const std::vector<std::string> &lines, const std::string &line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    TDataDoc doc;
    bool answer = true;
    bool selectUnusedAnswer = false;
    int asked = 0;
    bool done = false;
    ServiceReplacement reportRoutines;
};

TEST_F(DictVerifyTest, UndefinedCompositionNameIsOneLineAndUsedEntriesAreNotUnused)
{
    entry("Order", "Customer + Missing");
    entry("Customer");
    // Nothing refers to Order, so with this switch on it would add an unused line to the report.
    doc.fDefaults.ErrUnusedEntry = false;
    const std::vector<std::string> lines = verify();
    ASSERT_TRUE(done);
    EXPECT_TRUE(has(lines, "Entry: Order  COMPOSITION ERROR.  Undefined entry name referenced... Missing"))
        << ReportBuffer;
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front().rfind("DICTIONARY VERIFICATION REPORT: Untitled  ENTRIES: 2  DATE: ", 0), 0u);
    EXPECT_EQ(lines.back(), "DICTIONARY VERIFICATION REPORT COMPLETE");
    EXPECT_EQ(ReportBuffer.find('\n'), std::string::npos);
}

TEST_F(DictVerifyTest, UnusedEntriesSpareTheGlossaryAndFollowTheirSwitch)
{
    entry("Order", "Customer");
    entry("Customer");
    entry("Lonely");
    entry("Glossary:Term");
    std::vector<std::string> lines = verify();
    // Order is unused even though it refers to Customer. What counts is being named in the
    // composition of an entry, which holds for Customer alone.
    EXPECT_TRUE(has(lines, "Entry: Order  Unused entry ")) << ReportBuffer;
    EXPECT_TRUE(has(lines, "Entry: Lonely  Unused entry "));
    EXPECT_FALSE(has(lines, "Entry: Customer  Unused entry "));
    EXPECT_FALSE(has(lines, "Entry: Glossary:Term  Unused entry "));

    doc.fDefaults.ErrUnusedEntry = false;
    lines = verify();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string &line) { return line.find("Unused entry") != std::string::npos; }),
              0);
}

TEST_F(DictVerifyTest, SelectUnusedSelectsThemEvenWithTheMessageOff)
{
    entry("Order", "Customer");
    entry("Customer");
    const std::int32_t lonely = entry("Lonely")->ID;
    entry("Glossary:Term");
    // Customer is selected beforehand to show that the run replaces the selection: the expected
    // set is Order and Lonely, without Customer.
    doc.AddToSelection(doc.FindEntryID("Customer"));
    doc.fDefaults.ErrUnusedEntry = false;
    selectUnusedAnswer = true;
    verify();
    std::vector<std::int32_t> selected = doc.SelectedIDs();
    // Both lists are sorted, so the order in which the entries were selected plays no part.
    std::sort(selected.begin(), selected.end());
    std::vector<std::int32_t> expected{doc.FindEntryID("Order"), lonely};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(selected, expected);
    EXPECT_TRUE(doc.HasSelection);
}

TEST_F(DictVerifyTest, KindMaskedChecksApplyOnlyToQualifyingKinds)
{
    doc.fDefaults.ErrUnusedEntry = false;
    doc.fDefaults.ErrEmptyDefinitionField = true;
    doc.fDefaults.ErrEntryNoCode = true;
    // The value is a bit mask over the Type of an entry. Mask 1 takes in Routine with type 1 and
    // leaves out Element with type 2, since 2 & 1 is 0.
    doc.fDefaults.ErrCodeTypes = 1;
    entry("Routine", {}, "")->Type = 1;
    entry("Element", {}, "text")->Type = 2;
    const std::vector<std::string> lines = verify();
    EXPECT_TRUE(has(lines, "Entry: Routine  Empty definition field in entry.")) << ReportBuffer;
    EXPECT_TRUE(has(lines, "Entry: Routine  NO CODE.  Entry found without reference to Browse or Code document."));
    EXPECT_FALSE(has(lines, "Entry: Element  NO CODE.  Entry found without reference to Browse or Code document."));
}

// The Please Wait note says what the report is doing while it checks the entries.
TEST_F(DictVerifyTest, ThePleaseWaitNoteSaysVerifyingEntries)
{
    entry("One");
    entry("Two");
    QString shown;
    // The cancel check is called while the report is running, which makes it a place to look at
    // the progress note. It keeps the first text it finds and answers false so that the report
    // goes on.
    const ReportCancelCheck kept = SetReportCancelCheck([&shown] {
        if (ProgressDlg && shown.isEmpty())
            shown = ProgressDlg->Memo->toPlainText();
        return false;
    });
    verify();
    // Restored right after the run, as the function refers to the local variable shown.
    SetReportCancelCheck(kept);
    EXPECT_TRUE(done);
    EXPECT_EQ(shown, QStringLiteral("Verifying Entries"));
    EXPECT_EQ(ProgressDlg, nullptr);
}

TEST_F(DictVerifyTest, CancelledDialogWritesNothing)
{
    entry("Lonely");
    answer = false;
    const std::vector<std::string> lines = verify();
    EXPECT_FALSE(done);
    EXPECT_TRUE(lines.empty());
    // Shows that the dialog was reached, so the empty report comes from its answer and not from a
    // command that did nothing.
    EXPECT_EQ(asked, 1);
}

} // namespace dictverifytest
