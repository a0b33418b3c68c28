// The report pages of the files that entries link to: how a page is built from a file's text, and
// which files of a dictionary's references get a page in a run.
#include "platform/FilePath.h"
#include "app/core/AppGlobals.h"
#include "app/options/AppOptions.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"
#include "scripting/output/TextPages.h"
#include "scripting/run/ReportRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace reporttextpagestest {

// Parent folders are made first, because QFile does not create them. Without the Text flag the
// bytes reach the disk unchanged, so a "\r\n" stays as written. A failed ASSERT_TRUE ends only
// this helper; the calling test goes on and fails later at its own checks.
void writeFile(const QString &path, const std::string &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), qint64(text.size()));
}

// A file that cannot be opened reads as "<missing>", which keeps it distinct from an empty file
// and shows up plainly in a failed comparison.
std::string readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<missing>");
}

// The title is fixed to a.c, so this text matches only pages built under that name. Pages are
// compared whole, down to each "\r\n".
const std::string kHead = "<HTML>\r\n<Head><Title>a.c</Title></Head>\r\n<Body Background=\"\" BGColor=#FFFFFF "
                          "Text=#000000 Link=#0000FF VLink=#800080 ALink=#FF0000>\r\n";

TEST(ReportTextPages, PagesFrameTheTextAndMarkTheEntriesItNames)
{
    TextPageSettings code;
    code.header = "[head]";
    code.footer = "[foot]";
    code.keyPrefix = "/*{";
    code.keySuffix = "}*/";
    code.tabStops = {4, 8};
    TextPageSettings ruled = code;
    ruled.horizontalRules = true;
    TextPageSettings spec = code;
    spec.keyPrefix = "<<";
    spec.keySuffix = ">>";
    TextPageSettings specLines = spec;
    specLines.lineBreaks = true;
    TextPageSettings specPre = spec;
    specPre.preformatted = true;
    const std::string heading = "<A NAME=\"order\"></A><BR><H3>Order</H3>";
    const std::string rule = "<HR Width=80% Align=Center>\r\n";
    struct Case {
        const char *kind;
        const TextPageSettings *settings;
        std::string text;
        std::string body; // between the file heading and the footer
    };
    // CODE and SPEC start from the same flags, yet only CODE gets a PRE block, so the kind decides
    // there; TEST gets its block from the preformatted flag. Inside PRE the leading tab becomes
    // four blanks (first stop 4), while plain SPEC text keeps its tab. With lineBreaks,
    // "<<Order>>\r\nline\r\n" gets a BR between the two lines but none for the final line end. The
    // rule of the BROW case stands before the heading.
    const Case cases[] = {
        {"CODE", &code, "\tx/*{Order}*/", "<PRE>\r\n    x" + heading + "</PRE>\r\n"},
        {"BROW", &ruled, "/*{Order}*/", "<PRE>\r\n" + rule + heading + "</PRE>\r\n"},
        {"SPEC", &spec, "<<Order>>\ttext\r\n\r\n", heading + "\ttext\r\n\r\n"},
        {"SPEC", &specLines, "<<Order>>\r\nline\r\n", heading + "<BR>\r\nline"},
        {"TEST", &specPre, "\tt<<Order>>", "<PRE>\r\n    t" + heading + "</PRE>\r\n"},
    };
    for (const Case &c : cases) {
        const std::string page = BuildTextPage("a.c", c.kind, c.text, *c.settings);
        EXPECT_EQ(page, kHead + "[head]<H1>File: a.c</H1>\r\n" + c.body + "\r\n[foot]</Body>\r\n</HTML>") << c.kind;
    }
    // HTML text comes back untouched: no head, header or footer, although the settings passed in
    // have both.
    EXPECT_EQ(BuildTextPage("a.htm", "HTML", "<p>as it is</p>", code), "<p>as it is</p>");
}

TEST(ReportTextPages, TabsGoToTheNextStopAndPastTheLastOneBlank)
{
    // Only two of the fifteen stops are given; the rest are zero and must not count as stops.
    const std::array<std::int16_t, 15> stops{4, 8};
    // After "a" the column is 1, so three blanks reach stop 4. The line end starts the column
    // count again, so the second tab gives four blanks.
    EXPECT_EQ(ExpandTabs("a\tb\r\n\tc", stops), "a   b\r\n    c");
    // Eight characters already stand at the last stop, 8, so the tab becomes a single blank.
    EXPECT_EQ(ExpandTabs("12345678\tx", stops), "12345678 x");
    EXPECT_EQ(ExpandTabs("no tabs", stops), "no tabs");
}

class ReportTextPagesRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateAppOptions();
        SetFactoryDefaults();
        // These values go in after SetFactoryDefaults, so that the defaults do not overwrite them.
        // Code pages are on and spec pages off, which the run below depends on.
        AppOptionsRecType &o = Options();
        o.ShowReport = false;
        o.ScriptPath = (root.path() + "/Scripts").toStdString();
        o.ReportName = "Project Report";
        o.HTMLExt = ".HTML";
        o.HTMLforCode = true;
        o.HTMLforSpec = false;
        o.CleanText = true;
        savedProject = ProjectFolderPath;
        ProjectFolderPath = platform::FilePath::fromQString(root.path() + "/Project");
        QDir().mkpath(root.path() + "/Project");
        ResetMessageGlobals();
        // The handler captures this fixture, so TearDown has to put the previous one back before
        // the fixture is destroyed. Answering Yes keeps a run from waiting for a user.
        previousBoxes = SetMessageBoxHandler([this](const BoxRequest &request) {
            boxes.push_back(request);
            return BoxAnswer::Yes;
        });
        dictionary = std::make_unique<TDataDoc>("MDIC");
        dictionary->SetNewDocumentDefaults();
    }
    void TearDown() override
    {
        SetMessageBoxHandler(previousBoxes);
        ResetMessageGlobals();
        ProjectFolderPath = savedProject;
    }

    // The name goes into the list as given, without a check, so missing files and "../" names
    // reach the run itself.
    void reference(const std::string &name, const std::string &type)
    {
        dictionary->fDocumentReferences.push_back({name, type});
    }

    QTemporaryDir root;
    platform::FilePath savedProject;
    std::unique_ptr<TDataDoc> dictionary;
    std::vector<BoxRequest> boxes;
    MessageBoxHandler previousBoxes;
};

// Linked files of the kinds the selections ask for get their pages, named after the file; the
// script and header texts come from the script folder; nothing is ever run, and a name that
// would lead out of the project folder gets no page.
TEST_F(ReportTextPagesRun, ARunWritesThePagesOfTheLinkedFilesItsSelectionsAskFor)
{
    writeFile(root.path() + "/Project/Orders.v2.c", "int x;");
    writeFile(root.path() + "/Project/Orders.spc", "spec");
    // This file really exists, so its lack of a page comes from its name and not from a failed
    // read.
    writeFile(root.path() + "/Outside.c", "secret");
    writeFile(root.path() + "/Scripts/head.txt", "HEADER");
    writeFile(root.path() + "/Scripts/Pages.HS", "%%CodeFileHeader\"head.txt\"report");
    reference("Orders.v2.c", "CODE");
    reference("Orders.spc", "SPEC");
    reference("Missing.c", "CODE");
    reference("../Outside.c", "CODE");
    Options().DefaultScriptName = "Pages";
    Options().DirectoryName.clear();
    ReportRun runner;
    runner.InitStructures(dictionary.get());
    // GenerateReport writes into this folder, so it is set before that call.
    runner.fReportFolderBox = platform::FilePath::fromQString(root.path() + "/Report");
    runner.GenerateReport();
    EXPECT_TRUE(boxes.empty());
    const QString report = root.path() + "/Report/";
    EXPECT_EQ(readFile(report + "project report.html"), "report");
    // Dots in the linked name become underscores and the letters lower case: Orders.v2.c gives
    // orders_v2_c plus the extension. The main report keeps its blank, as "project report.html"
    // shows.
    const std::string page = readFile(report + "orders_v2_c.html");
    EXPECT_NE(page.find("HEADER<H1>File: Orders.v2.c</H1>"), std::string::npos) << page;
    EXPECT_NE(page.find("<PRE>\r\nint x;</PRE>"), std::string::npos) << page;
    EXPECT_EQ(QDir(report).entryList(QDir::Files).filter(QStringLiteral("spc")).size(), 0);
    EXPECT_EQ(QDir(report).entryList(QDir::Files).filter(QStringLiteral("outside")).size(), 0);
    // Joined unchecked to the report folder, "../" would put the page one level up, directly in
    // root, where the listing above would not see it.
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/outside_c.html"));
}

} // namespace reporttextpagestest
