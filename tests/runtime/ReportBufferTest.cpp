/*
 * Covers building a report in the global ReportBuffer and saving a list report to disk.
 * TFastReport collects text between Init and Finish; ReportBufferSize is the reserved room after
 * Init and the length of the text after Finish. The plain append functions work on the same
 * globals, so the buffer is freed around their use. Lines end in CR in memory and in CR LF on
 * disk. The saving tests replace the option queries and the handlers for boxes and dialogs, and
 * put the earlier ones back at the end.
 */
#include "platform/CodePage.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/files/FileBytes.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/services/RuntimeOptionServices.h"
#include "runtime/text/TimeStamp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// What the option queries answer. The lambdas hold a reference to it, so changing a field affects
// the next save without setting the queries again.
struct ListFileOption {
    std::string file;
    int format = 1;
};

} // namespace

TEST(FastReport, BuildsTextWithCRLineEnds)
{
    TFastReport report;
    report.Init();
    // Init reserves one whole step at once; Finish brings the size down to the text, which is 0
    // here.
    EXPECT_EQ(ReportBufferSize, TFastReport::kGrowthStep);
    report.Finish();
    EXPECT_TRUE(ReportBuffer.empty());
    EXPECT_EQ(ReportBufferSize, 0);

    report.Init();
    report.AddShortString("abc");
    // CR LF and a lone LF each become one CR, so this adds "x\ry\rz" without a line end after it.
    // The empty text that follows adds nothing, although a line end is asked for.
    report.AddString(QStringLiteral("x\r\ny\nz"));
    report.AddBytes("", true);
    report.AddBytes("tail", true);
    report.Finish();
    EXPECT_EQ(ReportBuffer, "abcx\ry\rztail\r");
    EXPECT_EQ(ReportBufferSize, static_cast<std::int64_t>(ReportBuffer.size()));

    report.Init();
    const std::string big(static_cast<size_t>(TFastReport::kGrowthStep) * 2 + 5, 'q');
    report.AddShortString(big);
    // Two steps and 5 characters do not fit into two steps, so the capacity goes up to three whole
    // ones.
    EXPECT_EQ(report.fCapacity, 3 * TFastReport::kGrowthStep);
    // Clear drops the long text without a new Init, so only the "z" added afterwards is left.
    report.Clear();
    report.AddShortString("z");
    report.Finish();
    EXPECT_EQ(ReportBuffer, "z");
    FreeReportBuffer();
    EXPECT_EQ(ReportBufferSize, 0);
}

TEST(FastReport, LongTextsBecomeQuotedLinesOf225Characters)
{
    TFastReport report;
    for (size_t length : {0u, 225u, 500u}) {
        report.Init();
        std::string text(length, 'a');
        // Puts in the two characters that need care: the quote becomes an apostrophe, so that it
        // cannot end the quoted line, and the line feed is dropped. That is why cleanLength is one
        // less than length.
        if (length)
            text[1] = '"', text[2] = '\n';
        report.AddTextLines(0, text);
        report.Finish();
        size_t lines = 0;
        for (char c : ReportBuffer)
            lines += c == '\r';
        const size_t cleanLength = length ? length - 1 : 0;
        // Rounds up: 0 characters give no line, 224 give one and 499 give three.
        EXPECT_EQ(lines, (cleanLength + 224) / 225) << length;
        if (length == 500) {
            EXPECT_EQ(ReportBuffer.substr(0, 8), "...  \"a'");
            EXPECT_EQ(ReportBuffer.find('\n'), std::string::npos);
            // Starting at size - 2 skips the CR that ends the report and finds the one before it,
            // so lastLine is where the last line begins.
            const size_t lastLine = ReportBuffer.rfind('\r', ReportBuffer.size() - 2) + 1;
            // The lead of 5 characters, a quote on either side of the text, and the CR.
            EXPECT_EQ(ReportBuffer.size() - lastLine, 5 + 1 + 49 + 1 + 1u); // 49 left after 2 x 225
        }
    }
    FreeReportBuffer();
}

TEST(FastReport, PlainAppendsGrowByTheirLength)
{
    // Emptied first, because these functions add to whatever the buffer holds.
    FreeReportBuffer();
    AppendToReportBlock("one");
    AppendBlockToReport("", true);
    AppendBlockToReport("two", true);
    EXPECT_EQ(ReportBuffer, "onetwo\r");
    // 3 + 3 + 1: the size follows the text exactly, without the steps of TFastReport, and the
    // empty text again brings no line end.
    EXPECT_EQ(ReportBufferSize, 7);
    FreeReportBuffer();
}

TEST(ListReport, SavesToTheOptionFileOrTheChosenOne)
{
    QTemporaryDir tmp;
    ListFileOption option;
    RuntimeOptionQueries q;
    q.listImportFilePath.Replace([&option] { return option.file; });
    q.listFieldSectionFormat.Replace([&option] { return option.format; });
    const RuntimeOptionQueries previousQueries = SetRuntimeOptionQueries(q);
    ResetMessageGlobals();
    std::vector<BoxRequest> asked;
    // Each box is recorded and answered with Yes, so a question does not stop the save but can be
    // counted afterwards.
    auto previousBoxes = SetMessageBoxHandler([&](const BoxRequest &r) {
        asked.push_back(r);
        return BoxAnswer::Yes;
    });

    option.file = (tmp.path() + "/list.RP").toStdString();
    CharBlock block = "a\rb\r";
    EXPECT_TRUE(SaveListReport(block, 508));
    // A successful save empties the block, so the caller has to fill it again before the next one.
    EXPECT_TRUE(block.empty());
    EXPECT_EQ(LastListReportFile, platform::FilePath::fromFileSystem(option.file));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(QString::fromStdString(option.file), bytes));
    EXPECT_EQ(bytes, "a\r\nb\r\n");
    EXPECT_TRUE(asked.empty());

    AppendTextToReport = true;
    block = "c\r";
    // The file exists by now, so the save asks first. After the Yes, the flag makes the text
    // follow the old lines instead of replacing them.
    EXPECT_TRUE(SaveListReport(block, 508));
    AppendTextToReport = false;
    ASSERT_TRUE(ReadFileBytes(QString::fromStdString(option.file), bytes));
    EXPECT_EQ(bytes, "a\r\nb\r\nc\r\n");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text.substr(0, 23), "Replace existing file, ");

    // Without a file in the options the save asks the dialog. The handler returns an empty path,
    // which counts as nothing chosen.
    option.file.clear();
    std::string proposed, filter;
    auto previousDialog = SetReportSaveDialog([&](const std::string &p, const std::string &f) {
        proposed = p;
        filter = f;
        return platform::FilePath();
    });
    block = "kept";
    // The proposed name carries the date and time as the report headers show them.
    auto expectedName = [] {
        std::string time, date;
        GetTimeAndDate(time, date);
        std::string name = "List DD " + date + " " + time + ".RP";
        // Time and date may contain ':' and '/', which do not belong in a file name, so a time
        // such as 12:30 becomes 12.30.
        std::replace_if(
            name.begin(), name.end(), [](char c) { return c == ':' || c == '/'; }, '.');
        return name;
    };
    // The name is built both before and after the save, as the clock may move on in between;
    // either one is accepted.
    const std::string before = expectedName();
    EXPECT_FALSE(SaveListReport(block, 508));
    const std::string after = expectedName();
    EXPECT_TRUE(proposed == before || proposed == after) << proposed << " / " << before;
    EXPECT_EQ(block, "kept"); // nothing chosen: the report stays
    EXPECT_EQ(filter, "Report (*.RP)|*.RP");
    EXPECT_EQ(proposed.substr(proposed.size() - 3), ".RP");
    EXPECT_EQ(proposed.find(':'), std::string::npos);
    EXPECT_EQ(proposed.find('/'), std::string::npos);
    option.format = 2;
    // The block still holds its text after the cancelled save, so it can be offered again, now
    // with the filter for format 2.
    EXPECT_FALSE(SaveListReport(block, 542));
    EXPECT_EQ(filter, "HTML (*.HTML)|*.HTML");

    // The handlers and queries refer to locals of this test, so the earlier ones must be back
    // before it returns.
    SetReportSaveDialog(previousDialog);
    SetMessageBoxHandler(previousBoxes);
    SetRuntimeOptionQueries(previousQueries);
}

// Listings to disk under a folder named in any script: the shared file dialog is asked, and the file
// lands under its own name in that folder (the dialog once handed back reference text, and "Unable
// to write file" followed). A list file the options name as text ("&#1050;") is that file.
TEST(ListReport, SavesUnderFoldersOfAnyScript)
{
    QTemporaryDir tmp;
    ListFileOption option;
    RuntimeOptionQueries q;
    q.listImportFilePath.Replace([&option] { return option.file; });
    q.listFieldSectionFormat.Replace([&option] { return option.format; });
    const RuntimeOptionQueries previousQueries = SetRuntimeOptionQueries(q);
    ResetMessageGlobals();
    std::vector<BoxRequest> asked;
    auto previousBoxes = SetMessageBoxHandler([&](const BoxRequest &r) {
        asked.push_back(r);
        return BoxAnswer::Yes;
    });
    const QString folder = tmp.filePath(QStringLiteral("\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u0438/"
                                                       "\u041a\u0438\u0457\u0432"));
    ASSERT_TRUE(QDir().mkpath(folder));
    std::vector<FileDialogRequest> requests;
    QString answer;
    // Here the shared file dialog is replaced, not the report's own save dialog as in the test
    // before, so the way from one to the other is run as well.
    const FileDialogHandler previousFiles = SetFileDialogHandler([&](const FileDialogRequest &r) {
        requests.push_back(r);
        return QStringList{answer};
    });
    for (const QString &name : {QStringLiteral("list.RP"), QStringLiteral("\u6771\u4eac \u03b1.RP")}) {
        SCOPED_TRACE(name.toStdString());
        answer = folder + QLatin1Char('/') + name;
        // Filled anew in each round, since a successful save empties it.
        CharBlock block = "a\r";
        EXPECT_TRUE(SaveListReport(block, 508));
        // The text is streamed only when the check fails, so asked[0] exists whenever it is read.
        EXPECT_TRUE(asked.empty()) << asked[0].text;
        EXPECT_EQ(LastListReportFile, platform::FilePath::fromQString(answer));
        std::string bytes;
        EXPECT_TRUE(ReadFileBytes(answer, bytes));
        EXPECT_EQ(bytes, "a\r\n");
    }
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].mode, FileDialogMode::SaveFile);
    EXPECT_EQ(requests[0].filter, QStringLiteral("Report (*.RP)|*.RP"));

    // The list file of the options, kept as text with its letters as references.
    option.file = platform::toCp1252(folder + QStringLiteral("/\u0441\u043f\u0438\u0441\u043e\u043a.RP"));
    CharBlock block = "b\r";
    EXPECT_TRUE(SaveListReport(block, 508));
    std::string bytes;
    // Read under the real letters, so this succeeds only if the references in the option were
    // turned back into them.
    EXPECT_TRUE(ReadFileBytes(folder + QStringLiteral("/\u0441\u043f\u0438\u0441\u043e\u043a.RP"), bytes));
    EXPECT_EQ(bytes, "b\r\n");
    // 1044 is U+0414, the first letter of the folder's name. An entry with this name would mean
    // that reference text had been used as a path.
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("&#1044;"))));
    for (const QString &entry : QDir(folder).entryList(QDir::Files))
        EXPECT_FALSE(entry.contains(QStringLiteral("&#"))) << entry.toStdString();

    SetFileDialogHandler(previousFiles);
    SetMessageBoxHandler(previousBoxes);
    SetRuntimeOptionQueries(previousQueries);
}
