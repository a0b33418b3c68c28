/*
 * Covers item styles stored as text, pictures made of a text, pictures, charts and diagrams loaded
 * from disk, and the export of a picture. The loaders answer the failures tried here with a
 * picture of a message, not with null, so a failure is checked by drawing that message anew and
 * comparing the images. The chart and export tests put their own functions into the global
 * PictureHooks. They copy it first and assign the copy back at the end, so that later tests meet
 * the hooks as they were.
 */
#include "runtime/draw/Pictures.h"
#include "runtime/services/PictureServices.h"
#include "runtime/draw/PictureFile.h"
#include "runtime/messages/MsgB.h"

#include <QDateTime>
#include <QFileInfo>
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// True when the picture is one of the text pictures showing `text` (compared by drawing it anew).
bool isTextPicture(const std::unique_ptr<TMyBitmap> &bitmap, const std::string &text)
{
    // A null picture gives false here, so a loader that returned nothing fails the check instead
    // of crashing the test.
    return bitmap && bitmap->image() == MakeTextBitmap(text)->image();
}

QImage redSquare()
{
    QImage image(12, 9, QImage::Format_RGB32);
    image.fill(QColor(200, 0, 0));
    return image;
}

TEST(Pictures, ItemStyleTextFormRoundTrips)
{
    ItemStyle title;
    title.Text = "Title";
    title.Bold = true;
    std::string text;
    FormatItemStyle(title, text);
    // Each of the twelve fields is followed by "$|~", the last one too. Booleans are written as 1
    // or 0, and an empty name leaves nothing between two separators.
    EXPECT_EQ(text, "Title$|~1$|~0$|~0$|~0$|~0$|~$|~0$|~$|~0$|~$|~0$|~");
    ItemStyle back;
    // Set beforehand so that the comparison also shows that parsing overwrites a true flag with
    // the 0 in the text.
    back.Wrap = true;
    ParseItemStyle(text, back);
    EXPECT_EQ(back, title);

    ItemStyle full{"Axis", false, true, true, -2, 17, "Geneva", 9, "Arial", 10, "Sans", 11};
    FormatItemStyle(full, text);
    ParseItemStyle(text, back);
    EXPECT_EQ(back, full);

    // Fewer fields, a boolean other than "1" and a bad number.
    ParseItemStyle("Short$|~yes$|~1$|~$|~x12$|~", back);
    // "yes" gives false, "1" gives true, the empty flag false and "x12" 0. The fields the text
    // does not reach become 0 or empty; they do not keep 17, "Geneva" and the others that the
    // parse before left in back.
    EXPECT_EQ(back, (ItemStyle{"Short", false, true, false, 0, 0, "", 0, "", 0, "", 0}));
}

TEST(Pictures, TextPictureSizes)
{
    // The limit lies between 39 and 40 characters: 39 still get the fixed 200 by 30 picture, 40 do
    // not. A carriage return takes even a short text out of the fixed size.
    EXPECT_EQ(MakeTextBitmap(std::string(39, 'x'))->image().size(), QSize(200, 30));
    for (const std::string &text : {std::string(40, 'x'), std::string("Model\rNot Available")}) {
        const auto wrapped = MakeTextBitmap(text);
        EXPECT_GE(wrapped->width(), 20 + 1) << text;
        EXPECT_GT(wrapped->height(), 40) << text;
        EXPECT_NE(wrapped->image().size(), QSize(200, 30)) << text;
    }
}

TEST(Pictures, PictureFilesByExtensionAndTheirFailures)
{
    QTemporaryDir dir;
    const QString jpg = dir.filePath("photo.JPG");
    ASSERT_TRUE(WritePictureFile(redSquare(), PictureFileFormat::JPEG, jpg, 100));
    // The .jpeg and .png copies hold the same bytes that load well as photo.JPG, so the failures
    // expected of them below come from their names alone.
    ASSERT_TRUE(QFile::copy(jpg, dir.filePath("photo.jpeg")));
    ASSERT_TRUE(WritePictureFile(redSquare(), PictureFileFormat::GIF, dir.filePath("a.gif"), 0));
    ASSERT_TRUE(WritePictureFile(redSquare(), PictureFileFormat::BMP, dir.filePath("a.Bmp"), 0));
    ASSERT_TRUE(redSquare().save(dir.filePath("shot.PNG"), "PNG"));
    ASSERT_TRUE(QFile::copy(jpg, dir.filePath("photo.png")));
    {
        // The inner block destroys the QFile, which closes it, so the bytes are on disk before the
        // loader opens the file.
        QFile broken(dir.filePath("broken.gif"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        // Little more than the signature: the file is found and its extension is accepted, but
        // there is no picture to read.
        broken.write("GIF89a\x01");
    }
    auto path = [&](const char *name) { return platform::FilePath::fromQString(dir.filePath(name)); };

    const auto photo = LoadPictureFile(path("photo.JPG"));
    // JPEG may alter colours, so only the size is compared. The other formats keep a plain red
    // exactly, and one pixel is enough for them.
    EXPECT_EQ(photo->image().size(), QSize(12, 9));
    EXPECT_EQ(LoadPictureFile(path("a.gif"))->image().pixel(3, 3), redSquare().pixel(3, 3));
    EXPECT_EQ(LoadPictureFile(path("a.Bmp"))->image().pixel(3, 3), redSquare().pixel(3, 3));
    EXPECT_EQ(LoadPictureFile(path("shot.PNG"))->image().pixel(3, 3), redSquare().pixel(3, 3));
    EXPECT_TRUE(isTextPicture(LoadPictureFile(path("photo.png")), "Picture Not Readable")) << "a JPEG named .png";
    EXPECT_TRUE(isTextPicture(LoadPictureFile(path("photo.jpeg")), "Format Not Supported"));
    EXPECT_TRUE(isTextPicture(LoadPictureFile(path("missing.gif")), "Picture Not Found"));
    EXPECT_TRUE(isTextPicture(LoadPictureFile(path("broken.gif")), "Picture Not Readable"));
}

TEST(Pictures, ChartsAndModelsWithoutTheirSourcesGiveTextPictures)
{
    QTemporaryDir dir;
    const platform::FilePath chartPath = platform::FilePath::fromQString(dir.filePath("sales.chrt"));
    // Opening for writing creates an empty file. That is enough here, because the contents of the
    // chart come from the readDataFile hook set below.
    QFile(chartPath.toQString()).open(QIODevice::WriteOnly);
    const platform::FilePath dataPath = platform::FilePath::fromQString(dir.filePath("sales.data"));
    QFile(dataPath.toQString()).open(QIODevice::WriteOnly);

    PictureServices &services = PictureHooks;
    const PictureServices saved = services;
    // These two checks need the hooks as they were found, so they have to stay above the Replace
    // calls.
    EXPECT_TRUE(isTextPicture(LoadPictureFile(chartPath), "Incomplete Chart")) << "no chart builder";
    EXPECT_TRUE(isTextPicture(GetDiagramPicture(chartPath, "Level 1"), "Model Not Available"));

    // The hook below holds a reference to this vector, so assigning to it changes the data file
    // the chart names without replacing the hook again.
    std::vector<std::string> dataFileNames;
    services.simulationFolder.Replace([&] { return platform::FilePath::fromQString(dir.path()); });
    services.readDataFile.Replace([&](const platform::FilePath &path, DataFileLists &lists) {
        // The comma joins both assignments into one statement under the if. For another path the
        // lists stay as they came in, and the read still counts as successful.
        if (path == chartPath)
            lists.names = {"Title", "DataFile"},
            lists.values = {"Sales", dataFileNames.empty() ? "" : dataFileNames[0]};
        return true;
    });
    // The size of 7 by 5 marks the hook's own picture, so the size check further down proves that
    // the hook was reached.
    services.drawChart.Replace([](const DataFileLists &, const DataFileLists &) { return CreateSizedBitmap(7, 5); });
    EXPECT_TRUE(isTextPicture(LoadChartPicture(chartPath), "Incomplete Chart")) << "empty DataFile";
    dataFileNames = {"other.data"};
    EXPECT_TRUE(isTextPicture(LoadChartPicture(chartPath), "Incomplete Chart")) << "missing data file";
    // Of the names tried, this is the one that exists in the folder simulationFolder gives, and
    // only now is the chart drawn.
    dataFileNames = {"sales.data"};
    EXPECT_EQ(LoadChartPicture(chartPath)->image().size(), QSize(7, 5));

    services.diagramPicture.Replace([](const platform::FilePath &, const std::string &name) {
        return name == "Level 1" ? CreateSizedBitmap(3, 4) : nullptr;
    });
    EXPECT_EQ(GetDiagramPicture(chartPath, "Level 1")->image().size(), QSize(3, 4));
    EXPECT_TRUE(isTextPicture(GetDiagramPicture(chartPath, "Level 9"), "Model Not Available"));
    // The hook would give a picture for "Level 1" whatever the path, so the message here shows
    // that a missing file is refused regardless of the hook.
    EXPECT_TRUE(isTextPicture(GetDiagramPicture(platform::FilePath::fromQString(dir.filePath("none.dfd")), "Level 1"),
                              "Model Not Available"));
    services = saved;
}

} // namespace

TEST(Pictures, ExportChecksTheExtensionKeepsTheChoiceAndAsksBeforeReplacing)
{
    QTemporaryDir dir;
    TMyBitmap picture(QImage(40, 30, QImage::Format_RGB32));
    picture.image().fill(Qt::red);
    PictureServices &services = PictureHooks;
    const PictureServices kept = services;
    std::vector<std::string> boxes;
    // Answers for the boxes to come, used from the front. With none queued a box gets Ok, so plain
    // notices need no entry.
    std::deque<BoxAnswer> answers;
    SetMessageBoxHandler([&](const BoxRequest &r) {
        boxes.push_back(r.text);
        if (answers.empty())
            return BoxAnswer::Ok;
        const BoxAnswer a = answers.front();
        answers.pop_front();
        return a;
    });

    // Without the dialog: said to be unavailable, nothing written.
    services = PictureServices{};
    EXPECT_FALSE(ExportPicture(&picture));
    // ASSERT rather than EXPECT, because the next line reads boxes[0], which does not exist if no
    // box came up.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("not available"), std::string::npos) << boxes[0];

    // The hooks below refer to these three variables: stored is the remembered choice, answer is
    // what the dialog hands back, and ok tells whether the dialog was accepted. Each step only
    // changes them.
    PictureExportChoice stored{platform::FilePath(), 1};
    PictureExportChoice answer;
    bool ok = true;
    services.exportChoice.Replace([&] { return stored; });
    services.storeExportChoice.Replace([&](const PictureExportChoice &c) { stored = c; });
    services.askExportPicture.Replace([&](PictureExportChoice &c) {
        c = answer;
        return ok;
    });
    const platform::FilePath jpeg = platform::FilePath::fromQString(dir.filePath("photo.jpeg"));
    const platform::FilePath jpg = platform::FilePath::fromQString(dir.filePath("photo.JPG"));

    boxes.clear();
    answer = {jpeg, 3};
    // Format 3 goes with .jpg but not with .jpeg. The result is true although no file is written,
    // so true means that the dialog was accepted, not that a picture was saved.
    EXPECT_TRUE(ExportPicture(&picture));
    EXPECT_FALSE(QFile::exists(jpeg.toQString()));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("MISMATCHING FORMAT"), std::string::npos) << boxes[0];
    EXPECT_EQ(stored.path, jpeg) << "the choice is kept";
    EXPECT_EQ(stored.format, 3);

    boxes.clear();
    answer = {jpg, 3};
    EXPECT_TRUE(ExportPicture(&picture));
    EXPECT_EQ(QImage(jpg.toQString()).size(), QSize(40, 30));
    EXPECT_TRUE(boxes.empty());

    // An existing file: replaced only after a Yes.
    answer = {jpg, 3};
    answers = {BoxAnswer::No};
    // Taken before the refused export, so that an equal time afterwards shows the file was not
    // written again.
    const qint64 before = QFileInfo(jpg.toQString()).lastModified().toMSecsSinceEpoch();
    picture.image().fill(Qt::blue);
    EXPECT_TRUE(ExportPicture(&picture));
    // The export before this one left boxes empty, so the single entry must be the question about
    // replacing.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Replace existing file, photo.JPG?"), std::string::npos);
    EXPECT_EQ(QFileInfo(jpg.toQString()).lastModified().toMSecsSinceEpoch(), before);

    ok = false;
    // A dialog that is not accepted gives false, and so does a null picture, unlike the refused
    // replacement above, which still gives true.
    EXPECT_FALSE(ExportPicture(&picture));
    EXPECT_FALSE(ExportPicture(nullptr));
    EXPECT_EQ(PictureExportExtension(2), ".gif");
    EXPECT_EQ(PictureExportExtension(7), ".bmp");
    // The hooks and the box handler refer to locals of this test, so both have to be replaced
    // before it returns.
    services = kept;
    SetMessageBoxHandler({});
}
