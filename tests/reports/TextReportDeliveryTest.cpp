// The text report command's delivery: the shared text window (replacing or appending) or a
// report file (fixed path, save dialog, Append, the question before replacing), the imports'
// report (525), the message separator and the pending message.

#include "ReportsTestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/core/SharedTextWindow.h"
#include "app/core/TCodeDoc.h"
#include "runtime/files/FileBytes.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/services/RuntimeOptionServices.h"

#include <QFile>
#include <QPlainTextEdit>

using namespace reportstest;

namespace deliverytest {

// Checks where a report's text ends up, in the shared text window or in a file, and which boxes
// appear on the way. The fixture registers its own routine under 523, which writes reportLines,
// takes the destination from toDisk, leaves pending in LastError and hands over with AddText.
// Tests set those fields, call listEntries() and then look at memo, the file's bytes, asked and
// done. The import test fills ReportBuffer itself and calls RunTextReport directly.
constexpr CommandNumber kListEntries = 523;

class TextReportDeliveryTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        // The global document pointer and its memo both point into this fixture, so TearDown
        // clears them before the members are destroyed.
        text.fMemo = &memo;
        SharedTextDocument = &text;
        // The handler reads answer at the time of the question, so a test can change the reply
        // between two runs.
        SetMessageBoxHandler([this](const BoxRequest &request) {
            asked.push_back(request);
            return answer;
        });
        reportRoutines.Replace(RegisterTextReportRoutine, kListEntries, [this](TDDTextCom &command) {
            // Recorded while the routine runs, because the separator is back to two CRs once the
            // command returns.
            separatorSeen = MessageSeparator;
            // Has to be set before AddText, which delivers the text.
            ListToDisk = toDisk;
            for (const std::string &line : reportLines)
                AddReportLine(line);
            LastError = pending;
            command.AddText();
            return true;
        });
    }
    void TearDown() override
    {
        SharedTextDocument = nullptr;
        text.fMemo = nullptr;
        SetRuntimeOptionQueries({});
        SetReportSaveDialog(nullptr);
        ReportFixture::TearDown();
    }

    void listEntries()
    {
        TDDTextCom command;
        command.IDDTextCom(nullptr, nullptr, kListEntries, nullptr);
        command.Doit();
        done = command.fDoneIt;
    }
    void fixedReportFile(const std::string &file)
    {
        RuntimeOptionQueries queries;
        // The path is captured by value because the query is called after this function has
        // returned.
        queries.listImportFilePath.Replace([file] { return file; });
        SetRuntimeOptionQueries(queries);
    }
    static std::string fileText(const std::string &file)
    {
        std::string bytes;
        ReadFileBytes(QString::fromStdString(file), bytes);
        return bytes;
    }

    TCodeDoc text{14};
    QPlainTextEdit memo;
    std::vector<BoxRequest> asked;
    BoxAnswer answer = BoxAnswer::Yes;
    std::vector<std::string> reportLines{"Entries"};
    bool toDisk = false;
    MessageNumber pending = 0;
    std::string separatorSeen;
};

TEST_F(TextReportDeliveryTest, WindowTextIsReplacedOrAppendedAndAnEmptyReportLeavesIt)
{
    struct Case {
        bool append;
        std::vector<std::string> lines;
        QString expected;
    };
    // Append matters only when there is text: "Entries" replaces "old" or goes on a new line below
    // it, while an empty report leaves "old" in both modes.
    const Case cases[] = {
        {false, {"Entries"}, QStringLiteral("Entries\n")},
        {true, {"Entries"}, QStringLiteral("old\nEntries\n")},
        {false, {}, QStringLiteral("old")},
        {true, {}, QStringLiteral("old")},
    };
    for (const Case &c : cases) {
        // Each case starts from the same window text, whatever the one before left there.
        memo.setPlainText(QStringLiteral("old"));
        AppendTextToReport = c.append;
        reportLines = c.lines;
        listEntries();
        EXPECT_TRUE(done);
        EXPECT_EQ(memo.toPlainText(), c.expected) << c.append << " " << c.lines.size();
        // Messages read as one line during the report, and the old separator must return even when
        // the report is empty.
        EXPECT_EQ(separatorSeen, ".  ");
        EXPECT_EQ(MessageSeparator, "\r\r");
    }
}

TEST_F(TextReportDeliveryTest, ReportFileIsTheFixedPathWithAppendAndTheQuestion)
{
    const std::string file = path("list.rp");
    fixedReportFile(file);
    toDisk = true;
    memo.setPlainText(QStringLiteral("old"));

    listEntries();
    EXPECT_EQ(fileText(file), "Entries\r\n");
    EXPECT_TRUE(asked.empty()) << "a new file needs no question";
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("old"));

    // The existing file raises the question even with Append on; after Yes, the new line is added
    // behind the old one instead of replacing it.
    AppendTextToReport = true;
    reportLines = {"More"};
    listEntries();
    EXPECT_EQ(fileText(file), "Entries\r\nMore\r\n");
    // Stops the test here if no box was asked, since asked[0] would then read past the end of an
    // empty vector.
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].kind, BoxKind::YesNo);
    EXPECT_NE(asked[0].text.find("Replace existing file, list.rp?"), std::string::npos) << asked[0].text;

    answer = BoxAnswer::No;
    AppendTextToReport = false;
    reportLines = {"Lost"};
    listEntries();
    EXPECT_EQ(fileText(file), "Entries\r\nMore\r\n") << "No keeps the file";
}

TEST_F(TextReportDeliveryTest, SaveDialogProposesANameWithoutColonsOrSlashesAndMayBeCancelled)
{
    toDisk = true;
    std::string proposed;
    std::string filter;
    SetReportSaveDialog([&](const std::string &name, const std::string &kinds) {
        proposed = name;
        filter = kinds;
        // The empty path stands for a cancelled dialog, after which no question about replacing
        // may follow.
        return platform::FilePath();
    });
    listEntries();
    EXPECT_EQ(proposed.rfind("List DD ", 0), 0U) << proposed;
    EXPECT_EQ(proposed.find_first_of(":/"), std::string::npos) << proposed;
    EXPECT_EQ(proposed.substr(proposed.size() - 3), ".RP");
    EXPECT_EQ(filter, "Report (*.RP)|*.RP");
    EXPECT_TRUE(asked.empty());
}

TEST_F(TextReportDeliveryTest, ImportReportIsAddedAfterTheImportedText)
{
    // The text window holds the text just imported; the report never takes its place.
    memo.setPlainText(QStringLiteral("DIAGRAM Main"));
    // With Append off, report 523 replaces the window's text; report 525 must still go below it.
    AppendTextToReport = false;
    ReportBuffer = "Line 1: unknown keyword\r";
    RunTextReport(nullptr, 525, nullptr);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("DIAGRAM Main\nLine 1: unknown keyword\n"));
    EXPECT_EQ(MessageSeparator, "\r\r");
}

TEST_F(TextReportDeliveryTest, PendingMessageIsShownOnceAfterTheReport)
{
    // The routine leaves this number in LastError. It must come up in a single warning box, and
    // LastError must be 0 afterwards so that it is not shown again.
    pending = 81;
    listEntries();
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].kind, BoxKind::Warning);
    EXPECT_EQ(asked[0].text, MessageTextForBox(81));
    EXPECT_EQ(LastError, 0);
}

TEST_F(TextReportDeliveryTest, UnknownNumberRunsNothing)
{
    memo.setPlainText(QStringLiteral("old"));
    // No routine is registered under 4711, so the command must report itself as not done and leave
    // the window alone.
    TDDTextCom command;
    command.IDDTextCom(nullptr, nullptr, 4711, nullptr);
    command.Doit();
    EXPECT_FALSE(command.fDoneIt);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("old"));
}

} // namespace deliverytest
