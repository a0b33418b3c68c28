// Scripts that read the report's picture list: the loops over the pictures, the current picture's
// file, anchor and size, and the objects selected when the run started. The documents are built
// in code and the picture list is filled as a run fills it.
#include "platform/FilePath.h"
#include "ScriptRunFixture.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentSlots.h"
#include "diagram/DiagramTestSupport.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "scripting/output/ReportOutput.h"
#include "shapes/nodes/TNode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

namespace picturetagstest {

using diagramtest::TestDiagramDoc;
using scriptrun::RunResult;

class PictureTagsTest : public scriptrun::ScriptRunTest {
protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        SetFactoryDefaults();
        App = &app;
    }
    void TearDown() override
    {
        app.fDocumentList.clear();
        App = nullptr;
        ResetDocumentSlots();
        ScriptRunTest::TearDown();
    }

    // A diagram document with the titled diagrams 1 .. n (an empty title leaves one untitled).
    TestDiagramDoc &document(const std::string &type, const std::string &file, const std::vector<std::string> &titles)
    {
        auto doc = std::make_unique<TestDiagramDoc>(type);
        for (DgmRec &record : doc->DgmArray) {
            record.Used = false;
            record.ShapeList.reset();
        }
        for (std::size_t i = 0; i < titles.size(); ++i) {
            DgmRec &record = doc->DgmArray[i];
            record.Used = true;
            record.ShapeList = std::make_unique<TDgmShapeList>();
            record.DiagramNumber = std::to_string(i + 1);
            record.DiagramTitle = titles[i];
        }
        doc->NumberOfLevels = std::int16_t(titles.size());
        doc->CurrentLevel = 1;
        doc->fFilename = platform::FilePath::fromRecorded("C:\\Model\\" + file);
        TestDiagramDoc &kept = *doc;
        documents.push_back(std::move(doc));
        app.RemoveDocument(&kept);
        app.fDocumentList.push_back(&kept);
        return kept;
    }

    static TExplodeNode &addNode(TMultiDoc &doc, std::int16_t diagram, std::int16_t type, const std::string &entry)
    {
        auto node = std::make_unique<TExplodeNode>();
        node->IExplodeNode(SRect{10, 10, 40, 40});
        node->Typ = type;
        node->SetEntryName(entry);
        TExplodeNode &kept = *node;
        doc.DgmArray[std::size_t(diagram - 1)].ShapeList->Append(std::move(node));
        return kept;
    }

    RunResult runWith(const std::string &script, const std::function<void(ScriptInterpreter &)> &more = {})
    {
        return run(script, [&](ScriptInterpreter &s) {
            s.fImageList = images;
            s.fDirectoryName = platform::FilePath::fromQString(folder.path() + "/");
            if (more)
                more(s);
        });
    }

    void touch(const std::string &name)
    {
        QFile file(folder.filePath(QString::fromStdString(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    bool exists(const std::string &name) const
    {
        return QFileInfo::exists(folder.filePath(QString::fromStdString(name)));
    }

    TApp app;
    std::vector<std::unique_ptr<TestDiagramDoc>> documents;
    ReportImageList images;
    QTemporaryDir folder;
};

// The picture loop walks the pictures of open documents whose diagrams are still included, in the
// order of their names without case; each picture's data is that of its own entry.
TEST_F(PictureTagsTest, TheImageLoopWalksOpenIncludedPicturesByName)
{
    document("MDFD", "Flow.dfd", {"Top", "Detail", ""});
    document("CLAS", "Classes.cls", {"Orders"});
    ASSERT_TRUE(images.Add({"Flow.dfd", 1, "top.gif", 120, 80}));
    ASSERT_TRUE(images.Add({"Flow.dfd", 2, "Detail.gif", 60, 40}));
    ASSERT_TRUE(images.Add({"Flow.dfd", 3, "untitled.gif", 10, 10}));
    ASSERT_TRUE(images.Add({"Classes.cls", 1, "orders.gif", 300, 200}));
    ASSERT_TRUE(images.Add({"Closed.erd", 1, "closed.gif", 5, 5}));
    const std::string body =
        "%%BEGINEACHIMAGE\r\n[%%DOCUMENTTITLE %%IMAGENAME %%IMAGEANCHOR %%IMAGEWIDTH/%%IMAGEHEIGHT]"
        "%%ENDEACH";
    struct Case {
        bool ignoreUntitled;
        const char *expected;
    };
    const Case cases[] = {
        {true, "[Flow.dfd Detail image2 60/40][Classes.cls Orders image4 300/200][Flow.dfd Top image1 120/80]"},
        {false, "[Flow.dfd Detail image2 60/40][Classes.cls Orders image4 300/200][Flow.dfd Top image1 120/80]"
                "[Flow.dfd  image3 10/10]"},
    };
    for (const Case &c : cases) {
        AppOptions->IgnoreUntitledDiagram = c.ignoreUntitled;
        const RunResult result = runWith(body);
        EXPECT_EQ(result.error, 0) << result.message;
        EXPECT_EQ(result.output, c.expected) << c.ignoreUntitled;
    }
}

// Only the pictures the script asks for keep their files: the image-file tag gives a picture its
// own name, and what is left under ".NEW" goes at the end of the run.
TEST_F(PictureTagsTest, TheImageFileTagKeepsOnlyThePicturesItNames)
{
    document("MDFD", "Flow.dfd", {"Top", "Detail"});
    ASSERT_TRUE(images.Add({"Flow.dfd", 1, "top.gif", 1, 1}));
    ASSERT_TRUE(images.Add({"Flow.dfd", 2, "detail.gif", 1, 1}));
    touch("top.NEW");
    touch("detail.NEW");
    const RunResult result = runWith(
        "%%BEGINEACHDFDDOCUMENT%%BEGINEACHDIAGRAM%%CURRENTDIAGRAM\"Top\"<img src=\"%%IMAGEFILE\">%%ENDEACH%%ENDEACH",
        [](ScriptInterpreter &s) { s.SetSelection("UseDFD"); });
    EXPECT_EQ(result.error, 0) << result.message;
    EXPECT_EQ(result.output, "<img src=\"top.gif\"><img src=\"top.gif\">");
    DeleteNewImageFiles(platform::FilePath::fromQString(folder.path()));
    EXPECT_TRUE(exists("top.gif"));
    EXPECT_FALSE(exists("top.NEW"));
    EXPECT_FALSE(exists("detail.NEW"));
    EXPECT_FALSE(exists("detail.gif"));
}

// Outside a picture's context the data tags give nothing (or image0 for an item without a
// picture); the loops that need a diagram stop the run.
TEST_F(PictureTagsTest, PictureTagsOutsideTheirContext)
{
    document("MDFD", "Flow.dfd", {"Top", "Detail"});
    ASSERT_TRUE(images.Add({"Flow.dfd", 1, "top.gif", 7, 9}));
    struct Case {
        std::string script;
        std::string expected;
        MessageNumber error;
    };
    const std::string inDetail = "%%BEGINEACHDFDDOCUMENT%%CURRENTDIAGRAM\"Detail\"";
    const Case cases[] = {
        {"[%%IMAGEFILE][%%IMAGEANCHOR][%%IMAGEWIDTH]", "[][][]", 0},
        {inDetail + "[%%IMAGEFILE][%%IMAGEANCHOR][%%IMAGEWIDTH]%%ENDEACH", "[][image0][]", 0},
        {"%%BEGINEACHREFERENCEDIMAGE x%%ENDEACH", "", 2622},
        {"%%BEGINEACHDIAGRAMINLIST x%%ENDEACH.", ".", 0},
        {"%%BEGINEACHDIAGRAMINLIST\"none\" x%%ENDEACH.", ".", 0},
    };
    for (const Case &c : cases) {
        const RunResult result = runWith(c.script, [](ScriptInterpreter &s) { s.SetSelection("UseDFD"); });
        EXPECT_EQ(result.error, c.error) << c.script;
        if (c.error == 0) {
            EXPECT_EQ(result.output, c.expected) << c.script;
        }
    }
}

// A named list chooses pictures by their names, in the list's order; names that are no pictures
// are passed over.
TEST_F(PictureTagsTest, TheListLoopVisitsThePicturesANamedListNames)
{
    document("MDFD", "Flow.dfd", {"Top", "Detail"});
    ASSERT_TRUE(images.Add({"Flow.dfd", 1, "top.gif", 1, 1}));
    ASSERT_TRUE(images.Add({"Flow.dfd", 2, "detail.gif", 1, 1}));
    const RunResult result = runWith(
        "%%LISTCREATE\"Wanted\"%%LISTADD\"Wanted;'detail.gif'\"%%LISTADD\"Wanted;'nothing.gif'\""
        "%%LISTADD\"Wanted;'top.gif'\"%%BEGINEACHDIAGRAMINLIST\"Wanted\"[%%IMAGENAME]%%ENDEACH");
    EXPECT_EQ(result.error, 0) << result.message;
    EXPECT_EQ(result.output, "[Detail][Top]");
}

// The objects of a diagram lead to the pictures of their child diagrams and, through paths, to
// diagrams of other open documents; each picture once, in the order of the pictures' names.
TEST_F(PictureTagsTest, TheReferencedImageLoopFollowsChildDiagramsAndPaths)
{
    TestDiagramDoc &flow = document("MDFD", "Flow.dfd", {"Top", "Detail", "Zeta"});
    document("MERD", "Data.erd", {"Tables"});
    ASSERT_TRUE(images.Add({"Flow.dfd", 1, "top.gif", 1, 1}));
    ASSERT_TRUE(images.Add({"Flow.dfd", 2, "detail.gif", 1, 1}));
    ASSERT_TRUE(images.Add({"Flow.dfd", 3, "zeta.gif", 1, 1}));
    ASSERT_TRUE(images.Add({"Data.erd", 1, "tables.gif", 1, 1}));
    addNode(flow, 1, 9, "Bubble").fChildDgm = 3;
    addNode(flow, 1, 2, "Module").fChildDgm = 2;
    addNode(flow, 1, 9, "Again").fChildDgm = 2;
    addNode(flow, 1, 13, "Entity").fChildDgm = 2; // the loop does not follow entities
    TExplodeNode &path = addNode(flow, 1, 20, "Bar");
    path.SetFileName("C:\\Elsewhere\\DATA.ERD");
    path.SetFileType("MERD");
    path.SetKey("tables");
    TExplodeNode &wrongType = addNode(flow, 1, 21, "Wrong");
    wrongType.SetFileName("Data.erd");
    wrongType.SetFileType("MDFD");
    wrongType.SetKey("Tables");
    const RunResult result =
        runWith("%%BEGINEACHDFDDOCUMENT%%CURRENTDIAGRAM\"Top\"%%BEGINEACHREFERENCEDIMAGE[%%DOCUMENTTITLE %%IMAGENAME]"
                "%%ENDEACH%%ENDEACH",
                [](ScriptInterpreter &s) { s.SetSelection("UseDFD"); });
    EXPECT_EQ(result.error, 0) << result.message;
    EXPECT_EQ(result.output, "[Flow.dfd Detail][Data.erd Tables][Flow.dfd Zeta]");
}

// The graphs of the root classes the options name are written into the report folder by their
// position; a name that is no class of the dictionary makes none.
TEST_F(PictureTagsTest, InheritanceGraphsAreWrittenForTheChosenRootClasses)
{
    TDataDoc dictionary("MDIC");
    dictionary.SetNewDocumentDefaults();
    app.AddDocument(&dictionary);
    dictionary.AddEntry("Shape")->Type = std::int32_t(entrykind::Class);
    TDDEntry *circle = dictionary.AddEntry("Circle");
    circle->Type = std::int32_t(entrykind::Class);
    circle->Composition = "^Shape";
    AppOptions->InheritanceGraphClasses = {};
    AppOptions->InheritanceGraphClasses[0] = "Nothing";
    AppOptions->InheritanceGraphClasses[1] = "Shape";
    AppOptions->ImageFormat = 3;
    const RunResult result = runWith(
        "%%BUILDINHERITANCEGRAPHS%%BEGINEACHINHERITANCEGRAPH[%%INHERITANCEGRAPHTITLE %%INHERITANCEGRAPHFILE]%%ENDEACH",
        [&](ScriptInterpreter &s) { s.fDataDoc = &dictionary; });
    app.RemoveDocument(&dictionary);
    EXPECT_EQ(result.error, 0) << result.message;
    EXPECT_EQ(result.output, "[Shape graph2.GIF]");
    EXPECT_FALSE(QImage(folder.filePath(QStringLiteral("graph2.GIF"))).isNull());
    EXPECT_FALSE(exists("graph1.GIF"));
}

TEST_F(PictureTagsTest, SelectionTagsGiveWhatWasSelectedWhenTheRunStarted)
{
    const RunResult result = runWith("[%%SELECTEDOBJECTNAME]%%SELECTEDOBJECTS\"picked\"[%%GV\"picked\"]",
                                     [](ScriptInterpreter &s) {
                                         s.fSelectedObjectName = "";
                                         s.fSelectedObjects = "Order;Customer";
                                     });
    EXPECT_EQ(result.error, 0) << result.message;
    EXPECT_EQ(result.output, "[][Order;Customer]");
}

} // namespace picturetagstest
