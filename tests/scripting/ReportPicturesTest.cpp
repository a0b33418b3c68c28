// Report runs over a small class model: the pictures the run makes of its diagrams, which of them
// stay, and what the user had on the clipboards and selected before the run.
#include "platform/FilePath.h"
#include "platform/CodePage.h"
#include "classmodel/ClassFrameSupport.h"

#include "app/clipboard/PrivateClipboard.h"
#include "app/clipboard/TClipboardForm.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/options/AppOptions.h"
#include "dictionary/document/TDictDoc.h"
#include "app/services/ToolWindowServices.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/messages/MsgB.h"
#include "runtime/files/TMyFileStream.h"
#include "runtime/draw/Pictures.h"
#include "runtime/services/PictureServices.h"
#include "scripting/output/DiagramPictures.h"
#include "scripting/run/ReportRun.h"
#include "shapes/base/ShapeTypes.h"

#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace reportpicturestest {

std::string readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<missing>");
}

int inkPixels(const QImage &picture)
{
    int ink = 0;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (qGray(rgb.pixel(x, y)) < 128)
                ++ink;
    return ink;
}

class ReportPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = classframetest::StartClassModelFrame();
        AppOptionsRecType &o = Options();
        o.ClipboardDPI = std::int16_t(ScreenPixelsPerInch > 0 ? ScreenPixelsPerInch : 96);
        o.ClipboardInBlack = false;
        o.ClipboardAt100Scale = true;
        o.ShowReport = false;
        o.ReportName = "Project Report";
        o.HTMLExt = ".HTML";
        o.ImageFormat = 3;
        o.ScriptPath = (root.path() + "/Scripts").toStdString();
        QDir().mkpath(root.path() + "/Scripts");
        CopyPictureToClipboard = true;
        PaperSizedPicture = false;
        PictureMargin = SPoint{8, 8};
        form = new TClipboardForm;
        ClipboardWindow = form;
        previousBoxes = SetMessageBoxHandler([this](const BoxRequest &request) {
            boxes.push_back(request);
            return request.kind == BoxKind::ConfirmationForm ? BoxAnswer::Ok : BoxAnswer::Yes;
        });
        classframetest::MakeUMLClassModel(doc, view);
        doc->fFilename = platform::FilePath::fromQString(root.path() + "/Orders.cls");
        doc->DgmArray[std::size_t(doc->CurrentLevel - 1)].DiagramTitle = "Order Model/Main";
        if (App
            && std::find(App->fDocumentList.begin(), App->fDocumentList.end(), doc.get()) == App->fDocumentList.end())
            App->AddDocument(doc.get());
        customer = classframetest::AddNamedShape(*doc, *view, kEntityType, "Customer", SRect{100, 100, 200, 160});
        ASSERT_NE(customer, nullptr);
        ASSERT_NE(classframetest::AddNamedShape(*doc, *view, kEntityType, "Order", SRect{300, 250, 400, 310}), nullptr);
    }
    void TearDown() override
    {
        ActiveDocument = nullptr;
        if (App)
            App->RemoveDocument(doc.get());
        SetMessageBoxHandler(previousBoxes);
        DropPrivateClipboard();
        delete form;
        ClipboardWindow = nullptr;
        view.reset();
        doc.reset();
        ResetERDCommandHooks();
        frame.reset();
        apptest::ResetFramework();
        LastError = 0;
    }

    // Runs `script` as the dialog does, into the report folder.
    std::string run(const std::string &script)
    {
        QFile file(root.path() + "/Scripts/Pictures.HS");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.data(), qint64(script.size()));
        file.close();
        Options().DefaultScriptName = "Pictures";
        Options().DirectoryName.clear();
        ReportRun runner;
        runner.InitStructures(nullptr);
        runner.fReportFolderBox = platform::FilePath::fromQString(root.path() + "/Report");
        runner.GenerateReport();
        return readText(root.path() + "/Report/project report.html");
    }

    QStringList reportFiles() const
    {
        return QDir(root.path() + "/Report").entryList(QDir::Files | QDir::NoDotAndDotDot);
    }

    QTemporaryDir root;
    std::unique_ptr<TFrameForm> frame;
    TClipboardForm *form = nullptr;
    std::unique_ptr<TERDDoc> doc;
    std::unique_ptr<TERDView> view;
    TDgmShape *customer = nullptr;
    std::vector<BoxRequest> boxes;
    MessageBoxHandler previousBoxes;
};

// A page that names its diagram's picture keeps it, and the picture shows the classes; a picture
// no page names is gone after the run.
TEST_F(ReportPictures, ThePictureAPageUsesIsKeptAndShowsTheDiagram)
{
    const std::string loop = "%%NoDictionaryNeeded%%BEGINEACHCLASSDOCUMENT%%BEGINEACHDIAGRAM";
    const std::string used = run(loop
                                 + "<img src=\"%%IMAGEFILE\" width=%%IMAGEWIDTH height=%%IMAGEHEIGHT>"
                                   "%%ENDEACH%%ENDEACH");
    ASSERT_TRUE(boxes.empty()) << boxes.front().text;
    const QString picturePath = root.path() + "/Report/order_model_main.gif";
    const QImage picture(picturePath);
    ASSERT_FALSE(picture.isNull()) << reportFiles().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(used, "<img src=\"order_model_main.gif\" width=" + std::to_string(picture.width())
                        + " height=" + std::to_string(picture.height()) + ">");
    EXPECT_GT(inkPixels(picture), 200) << "the classes' frames and names are drawn";
    EXPECT_EQ(reportFiles().filter(QStringLiteral(".NEW")).size(), 0);

    const std::string unused = run(loop + "[%%IMAGENAME]%%ENDEACH%%ENDEACH");
    EXPECT_EQ(unused, "[Order Model/Main]");
    EXPECT_FALSE(QFileInfo::exists(picturePath));
    EXPECT_EQ(reportFiles(), QStringList{QStringLiteral("project report.html")});
}

// A report into a folder tree named in Cyrillic, under a report name with Cyrillic and Latin-1 letters
// and a diagram titled in Cyrillic and CJK: the page and its picture land in that very folder under
// real names, and nothing is named after character references (the run once made a "&#1044;..."
// tree, named pictures from reference digits and could not write the page).
TEST_F(ReportPictures, AReportGoesIntoAFolderOfAnyScriptUnderRealNames)
{
    const QString folder = root.path()
                           + QStringLiteral("/\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u0438/"
                                            "\u041a\u0438\u0457\u0432/\u0417\u0432\u0456\u0442\u0438");
    Options().ReportName = platform::toCp1252(QStringLiteral("\u0417\u0432\u0456\u0442 Caf\u00e9"));
    doc->DgmArray[std::size_t(doc->CurrentLevel - 1)].DiagramTitle = platform::toCp1252(
        QStringLiteral("\u041c\u043e\u0434\u0435\u043b\u044c \u6771\u4eac"));
    const std::string script = "%%NoDictionaryNeeded%%BEGINEACHCLASSDOCUMENT%%BEGINEACHDIAGRAM"
                               "<img src=\"%%IMAGEFILE\">%%ENDEACH%%ENDEACH";
    QFile file(root.path() + "/Scripts/Pictures.HS");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script.data(), qint64(script.size()));
    file.close();
    Options().DefaultScriptName = "Pictures";
    Options().DirectoryName.clear();
    ReportRun runner;
    runner.InitStructures(nullptr);
    runner.fReportFolderBox = platform::FilePath::fromQString(folder);
    runner.GenerateReport();
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    const QString page = folder + QStringLiteral("/\u0417\u0432\u0456\u0442 caf\u00e9.html");
    EXPECT_EQ(readText(page), "<img src=\"_________.gif\">")
        << QDir(folder).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(QImage(folder + QStringLiteral("/_________.gif")).isNull());
    QDirIterator all(root.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (all.hasNext()) {
        const QString entry = all.next();
        EXPECT_FALSE(entry.contains(QStringLiteral("&#"))) << entry.toStdString();
    }
}

// With relocatable anchors a quoted reference to a picture's anchor gains the name of the file
// that defines it; the definition itself stays as written.
TEST_F(ReportPictures, RelocatableAnchorsNameTheFileThatDefinesThem)
{
    const std::string report = run("%%NoDictionaryNeeded%%RelocateableAnchors%%BEGINEACHIMAGE<a name=\"%%IMAGEANCHOR\">"
                                   "%%ENDEACH<a href=\"#image1\"><a href=\"#image12\"><a href=\"#%%BEGINEACHIMAGE"
                                   "%%IMAGEANCHOR%%ENDEACH\">");
    EXPECT_EQ(report, "<a name=\"image1\"><a href=\"project report.html#image1\"><a href=\"#image12\">"
                      "<a href=\"project report.html#image1\">");
}

// Making the pictures once replaced what the user had on the system clipboard, the copied
// diagram objects waiting to be pasted, and the selection of the active diagram.
TEST_F(ReportPictures, ARunLeavesTheClipboardsAndTheSelectionAsTheUserHadThem)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's own text"));
    ActiveDocument = doc.get();
    customer->fIsSelected = true;
    doc->UpdateSelectionState();
    const TView *privateCopy = ClipboardView;

    const std::string report = run(
        "%%NoDictionaryNeeded[%%SELECTEDOBJECTNAME]%%SELECTEDOBJECTS\"all\"[%%GV\"all\"]%%BEGINEACHIMAGE"
        "[%%IMAGEFILE]%%ENDEACH");
    EXPECT_EQ(report, "[Customer][Customer][order_model_main.gif]");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's own text"));
    EXPECT_EQ(ClipboardView, privateCopy);
    EXPECT_TRUE(CopyPictureToClipboard);
    EXPECT_TRUE(customer->fIsSelected) << "the selection is back after the pictures";
}

// Pictures of diagrams of other model files (scrapbook items) open the model hidden and read-only:
// the picture shows the diagram, and nothing joins the open documents.
TEST_F(ReportPictures, ADiagramOfAModelFileIsPicturedWithoutOpeningAWindow)
{
    const std::string file = (root.path() + "/Saved.cls").toStdString();
    WriteFailed = false;
    doc->fFile = std::make_unique<TMyFileStream>(QString::fromStdString(file), kFileModeCreate);
    doc->DoWrite();
    ASSERT_TRUE(!WriteFailed && doc->fFile->commit());
    doc->fFile.reset();

    RegisterDiagramPictureService();
    ASSERT_TRUE(PictureHooks.diagramPicture.Available());
    const std::size_t open = App ? App->fDocumentList.size() : 0;
    const std::unique_ptr<TMyBitmap> picture = PictureHooks.diagramPicture(platform::FilePath::fromFileSystem(file),
                                                                           "order model/main");
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(inkPixels(picture->image()), 200);
    EXPECT_EQ(PictureHooks.diagramPicture(platform::FilePath::fromFileSystem(file), "No Such Diagram"), nullptr);
    EXPECT_EQ(PictureHooks.diagramPicture(platform::FilePath::fromQString(root.path() + "/missing.cls"), "Main"),
              nullptr);
    EXPECT_EQ(App ? App->fDocumentList.size() : 0, open);
    PictureHooks.diagramPicture.Unregister();
}

// Before a run the documents the dictionary references are opened: a class model found in the
// project folder opens in its window, one that is missing asks whether to go on without it.
TEST_F(ReportPictures, ReferencedDocumentsOpenBeforeTheRunAndAMissingOneAsks)
{
    const QString project = root.path() + "/Project";
    QDir().mkpath(project);
    const platform::FilePath saved = ProjectFolderPath;
    ProjectFolderPath = platform::FilePath::fromQString(project);
    WriteFailed = false;
    doc->fFile = std::make_unique<TMyFileStream>(project + "/Stock.cls", kFileModeCreate);
    doc->DoWrite();
    ASSERT_TRUE(!WriteFailed && doc->fFile->commit());
    doc->fFile.reset();

    TDataDoc dictionary("MDIC");
    dictionary.SetNewDocumentDefaults();
    dictionary.fDocumentReferences = {{"Stock.cls", "CLAS"},
                                      {"Gone.cls", "CLAS"},
                                      {"../Elsewhere.cls", "CLAS"},
                                      {"Notes.c", "CODE"}};
    ReportRun runner;
    runner.InitStructures(&dictionary);
    const std::size_t open = App->fDocumentList.size();
    EXPECT_TRUE(runner.OpenDocumentReferences());
    EXPECT_EQ(App->fDocumentList.size(), open + 1) << "the class model in the project folder opened";
    ASSERT_EQ(boxes.size(), 2u) << "the missing model and the name leading out of the project ask";
    EXPECT_EQ(boxes[0].kind, BoxKind::YesNo);
    EXPECT_EQ(boxes[0].text, "DOCUMENT UNAVAILABLE\r\rThis document was not found or is locked in your Project or "
                             "Namespace Folders.  Continue without document Gone.cls?");

    boxes.clear();
    SetMessageBoxHandler([this](const BoxRequest &request) {
        boxes.push_back(request);
        return BoxAnswer::No;
    });
    EXPECT_FALSE(runner.OpenDocumentReferences()) << "No at a missing document stops before the run";
    EXPECT_EQ(boxes.size(), 1u);
    ProjectFolderPath = saved;
}

} // namespace reportpicturestest
