// Reports that loop over the project scrapbook, write its pictures and insert chart pictures.
#include "platform/FilePath.h"
#include "ScriptRunFixture.h"

#include "runtime/files/FileBytes.h"
#include "runtime/files/Folders.h"
#include "scripting/scrapbook/ProjectScrapbook.h"
#include "scripting/tags/ScrapbookTags.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <string>

namespace scrapbooktagstest {

using scriptrun::RunResult;

// Runs short report scripts against a scrapbook saved in a temporary project folder, then compares
// the output text and the picture files left behind. A test fills a ScrapbookContents, saves it
// through writeScrapbook and calls runReport, which points the interpreter at a second temporary
// folder so that report pictures stay apart from project files. The project folder and image
// options are globals, so SetUp aims them at the temporary project before a script runs, and
// TearDown puts the old project path back. The paper layout is checked directly on PictureOnPaper,
// without a script.
class ScrapbookTags : public scriptrun::ScriptRunTest {
protected:
    void SetUp() override
    {
        // The base goes first so that the option values set below are the ones in force when a
        // test starts.
        ScriptRunTest::SetUp();
        savedProject = ProjectFolderPath;
        ProjectFolderPath = platform::FilePath::fromQString(project.path());
        AppOptions->ImageFormat = 1;
        AppOptions->MakeImagePaperSize = false;
        AppOptions->CenterImageOnPaper = false;
        AppOptions->SimulationFolder = project.path().toStdString();
    }
    void TearDown() override
    {
        ProjectFolderPath = savedProject;
        ScriptRunTest::TearDown();
    }

    void writeScrapbook(const ScrapbookContents &contents)
    {
        ASSERT_TRUE(WriteScrapbookFile(ScrapbookFileName(ProjectFolderPath), contents));
    }
    std::string picture(const char *name, int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = QDir(project.path()).filePath(QString::fromLatin1(name));
        // The fatal ASSERT form needs a function returning void, and this one returns the path, so
        // a failed save is recorded and the test goes on.
        EXPECT_TRUE(image.save(path, "BMP"));
        return path.toStdString();
    }
    RunResult runReport(const std::string &script)
    {
        return run(script,
                   [this](ScriptInterpreter &s) { s.fDirectoryName = platform::FilePath::fromQString(report.path()); });
    }

    QTemporaryDir project, report;
    platform::FilePath savedProject;
};

// Four leading spaces make one outline level: eight give 2, while three give 0 and are still
// trimmed from the title. Outside the loop there is no current item, so the tags in the outer
// brackets yield empty text.
TEST_F(ScrapbookTags, TheLoopGivesEachItemsFieldsAndOutlineLevel)
{
    ScrapbookContents contents;
    contents.Items.push_back({"Plans", "Note", "first", "", "", "", ""});
    contents.Items.push_back({"        Deep", "Model", "", "", "ctx.dfd", "", "Context"});
    contents.Items.push_back({"   Three", "Chart", "", "", "c.chrt", "", ""});
    writeScrapbook(contents);
    const RunResult result = runReport("[%%ScrapbookTitle]%%BeginEachScrapbook\r\n"
                                       "%%ScrapbookIndentation|%%ScrapbookTitle|%%ScrapbookType|%%ScrapbookComments|"
                                       "%%ScrapbookFileName|%%ScrapbookDiagram;%%EndEach[%%ScrapbookType]");
    EXPECT_EQ(result.error, 0) << result.message;
    EXPECT_EQ(result.output, "[]0|Plans|Note|first||;2|Deep|Model||ctx.dfd|Context;0|Three|Chart||c.chrt|;[]");
}

TEST_F(ScrapbookTags, WithoutAScrapbookTheBodyIsSkippedAndABrokenOneIsReported)
{
    // No scrapbook file exists yet, which counts as nothing to loop over, not as an error. The
    // line breaks right after the loop tags are swallowed, so a and b meet.
    RunResult result = runReport("a%%BeginEachScrapbook\r\nbody%%EndEach\r\nb");
    EXPECT_EQ(result.error, 0) << result.message;
    EXPECT_EQ(result.output, "ab");

    QFile file(ScrapbookFileName(ProjectFolderPath).toQString());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The XML is well formed but has a foreign root element, so the file can be opened and must
    // still be rejected.
    file.write("<Other/>");
    file.close();
    result = runReport("a%%BeginEachScrapbook\r\nbody%%EndEach\r\nb");
    EXPECT_EQ(result.error, kCustomMessage);
    EXPECT_NE(result.message.find("SCRAPBOOK ERROR"), std::string::npos);
}

TEST_F(ScrapbookTags, PictureFilesAreNumberedAcrossTheRun)
{
    picture("one.bmp", 20, 10);
    ScrapbookContents contents;
    // A bare file name is found in the project folder; a note has no picture.
    contents.Items.push_back({"One", "Bitmap", "", "", "one.bmp", "", ""});
    contents.Items.push_back({"Words", "Note", "", "", "", "", ""});
    // Numbers follow the pictures written, not their sources: one.bmp used twice becomes picture1
    // and picture2, the note takes no number, the missing file takes 3 and the chart 4. An absent
    // chart gives empty text.
    contents.Items.push_back({"Two", "Bitmap", "", "", "one.bmp", "", ""});
    contents.Items.push_back({"Missing", "Bitmap", "", "", "gone.bmp", "", ""});
    writeScrapbook(contents);
    QFile chart(QDir(project.path()).filePath("sales.chrt"));
    ASSERT_TRUE(chart.open(QIODevice::WriteOnly));
    chart.write("<Chart/>");
    chart.close();
    const RunResult result = runReport("%%BeginEachScrapbook\r\n[%%ScrapbookImageFile]%%EndEach\r\n"
                                       "%%ChartFile\"'sales.chrt'\"|[%%ChartFile\"'none.chrt'\"]");
    EXPECT_EQ(result.error, 0) << result.message;
    const std::string folder = report.path().toStdString() + "/";
    // A missing picture still gives a picture that says so.
    EXPECT_EQ(result.output,
              "[" + folder + "picture1.jpg][][" + folder + "picture2.jpg][" + folder + "picture3.jpg]picture4.jpg|[]");
    for (const char *name : {"picture1.jpg", "picture2.jpg", "picture3.jpg", "picture4.jpg"})
        EXPECT_FALSE(QImage(QDir(report.path()).filePath(QString::fromLatin1(name))).isNull()) << name;
}

TEST_F(ScrapbookTags, PaperSizedPicturesStandAtTheTopLeftOrCentred)
{
    const struct {
        const char *what;
        int width, height;
        bool centre;
        QSize size;
        QPoint at; // where the picture's top left lands
    } cases[] = {
        {"small, top left", 100, 100, false, {577, 737}, {0, 0}},
        {"small, centred on the canvas", 100, 100, true, {577, 737}, {238, 318}},
        {"tall, centred keeps its bottom rows", 100, 730, true, {577, 737}, {238, 3}},
        {"taller than the paper", 100, 900, true, {577, 900}, {238, 0}},
        {"wide", 700, 100, true, {700, 737}, {0, 318}},
        {"paper-sized already", 600, 800, true, {600, 800}, {0, 0}},
    };
    for (const auto &c : cases) {
        QImage picture(c.width, c.height, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // The canvas is at least 577 by 737 and grows with a larger picture. Centring halves the
        // spare room and drops the fraction: (577 - 100) / 2 gives 238 and (737 - 730) / 2 gives
        // 3.
        const QImage paper = PictureOnPaper(picture, c.centre);
        EXPECT_EQ(paper.size(), c.size) << c.what;
        EXPECT_EQ(paper.pixelColor(c.at), QColor(Qt::blue)) << c.what;
        const QPoint bottomRight = c.at + QPoint(c.width - 1, c.height - 1);
        EXPECT_EQ(paper.pixelColor(bottomRight), QColor(Qt::blue)) << c.what << ": the last row and column are kept";
        if (c.at != QPoint(0, 0)) {
            // Steps back one pixel on an axis that has a margin and stays put on the other, which
            // keeps the coordinate inside the image: (238, 0) becomes (237, 0).
            const QPoint before = c.at - QPoint(c.at.x() ? 1 : 0, c.at.y() ? 1 : 0);
            EXPECT_EQ(paper.pixelColor(before), QColor(Qt::white)) << c.what;
        }
    }
}

TEST_F(ScrapbookTags, PaperSizeIsAppliedWhenTheReportAsksForIt)
{
    picture("one.bmp", 20, 10);
    ScrapbookContents contents;
    contents.Items.push_back({"One", "Bitmap", "", "", "one.bmp", "", ""});
    writeScrapbook(contents);
    AppOptions->MakeImagePaperSize = true;
    // Format 2 yields a .bmp name where the fixture's 1 yields .jpg.
    AppOptions->ImageFormat = 2;
    const RunResult result = runReport("%%BeginEachScrapbook\r\n%%ScrapbookImageFile%%EndEach");
    EXPECT_EQ(result.error, 0) << result.message;
    EXPECT_EQ(result.output, report.path().toStdString() + "/picture1.bmp");
    EXPECT_EQ(QImage(QString::fromStdString(result.output)).size(), QSize(577, 737));
}

} // namespace scrapbooktagstest
