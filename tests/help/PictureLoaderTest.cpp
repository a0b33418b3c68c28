#include "help/model/HelpDocument.h"
#include "help/storage/HelpPictureLoader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace pictureloadertest {

using namespace std::chrono_literals;

// Handles the window thread's events until the condition holds; false after 20 s. (A guard against
// a hang, not a measure of speed.)
bool waitUntil(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// A pause no test could sit out: a loader that slept through it would hang the test.
constexpr std::chrono::milliseconds kEndlessPause = 10min;

struct Recorder {
    std::vector<int> loaded;
    std::vector<int> damaged;
    bool finished = false;

    void watch(HelpPictureLoader &loader)
    {
        QObject::connect(&loader, &HelpPictureLoader::pictureLoaded, [this](int n) { loaded.push_back(n); });
        QObject::connect(&loader, &HelpPictureLoader::pictureDamaged,
                         [this](int n, const QString &) { damaged.push_back(n); });
        QObject::connect(&loader, &HelpPictureLoader::finished, [this] { finished = true; });
    }
};

void addPicture(HelpDocument &doc, int n, int width, int height, std::string pixels, bool background)
{
    doc.ImagePixelStringArray[n] = std::move(pixels);
    doc.ImageWidths[n] = width;
    doc.ImageHeights[n] = height;
    doc.ImageBackgroundLoad[n] = background;
    doc.ImageCount = std::max(doc.ImageCount, n);
}

TEST(PictureLoader, EndsAtOnceForADocumentWithoutBackgroundPictures)
{
    auto doc = std::make_unique<HelpDocument>();
    addPicture(*doc, 1, 1, 1, "FFFFFF", false);
    HelpPictureLoader loader;
    Recorder recorder;
    recorder.watch(loader);
    loader.start(*doc, kEndlessPause);
    ASSERT_TRUE(waitUntil([&] { return recorder.finished; })) << "the loader paused with nothing to load";
    EXPECT_FALSE(loader.running());
    EXPECT_TRUE(recorder.loaded.empty());
    EXPECT_TRUE(doc->ImageBitmaps[1].isNull()) << "pictures read at once are not the loader's";
}

TEST(PictureLoader, DecodesTheMarkedPicturesAndHandsThemToTheWindowThread)
{
    auto doc = std::make_unique<HelpDocument>();
    addPicture(*doc, 2, 2, 1, "FF0000F[6]", true);
    addPicture(*doc, 5, 2, 1, "F[13]", true); // damaged
    addPicture(*doc, 7, 1, 2, "0[12]", true);
    addPicture(*doc, 9, 1, 1, "00FF00", true); // changed by the image library while loading
    addPicture(*doc, 11, 1, 1, "0000FF", true);
    QImage yellow(4, 4, QImage::Format_RGB32); // set meanwhile by the window
    yellow.fill(Qt::yellow);

    HelpPictureLoader loader;
    Recorder recorder;
    recorder.watch(loader);
    loader.start(*doc, 1ms);
    doc->ImagePixelStringArray[9] = "123456";
    doc->ImageBitmaps[11] = yellow;
    // Until the window's thread takes a result, the slot is empty and the drawing shows the placeholder.
    EXPECT_EQ(PictureToDraw(*doc, 2), PictureLoadingPlaceholder());

    ASSERT_TRUE(waitUntil([&] { return recorder.finished; }));
    EXPECT_EQ(recorder.loaded, std::vector<int>({2, 7}));
    EXPECT_EQ(recorder.damaged, std::vector<int>({5}));
    ASSERT_FALSE(doc->ImageBitmaps[2].isNull());
    EXPECT_EQ(doc->ImageBitmaps[2].pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(doc->ImagePixelStringArray[2], "FF0000FFFFFF") << "kept unpacked once decoded";
    EXPECT_EQ(doc->ImageBitmaps[7].size(), QSize(1, 2));
    EXPECT_TRUE(doc->ImageBitmaps[5].isNull());
    EXPECT_TRUE(doc->ImageDamaged[5]);
    EXPECT_EQ(doc->ImagePixelStringArray[5], "F[13]");
    EXPECT_EQ(PictureToDraw(*doc, 5), NoPicturePlaceholder());
    EXPECT_TRUE(doc->ReadInPart);
    EXPECT_TRUE(doc->ReadInPartMessage.contains(QStringLiteral("Picture 5")));
    EXPECT_TRUE(doc->ImageBitmaps[9].isNull()) << "a picture changed meanwhile is not overwritten";
    EXPECT_EQ(doc->ImagePixelStringArray[9], "123456");
    EXPECT_EQ(doc->ImageBitmaps[11], yellow) << "a slot is set only while it is empty";
}

TEST(PictureLoader, TerminatingWakesItFromItsPause)
{
    auto doc = std::make_unique<HelpDocument>();
    addPicture(*doc, 3, 1, 1, "FFFFFF", true);
    HelpPictureLoader loader;
    Recorder recorder;
    recorder.watch(loader);
    loader.start(*doc, kEndlessPause);
    EXPECT_TRUE(loader.running());
    loader.terminateAndWait(); // hangs the test if the pause were a sleep
    EXPECT_FALSE(loader.running());
    EXPECT_EQ(loader.currentNumber(), 0) << "told to end before its first picture";
    QCoreApplication::processEvents();
    EXPECT_TRUE(doc->ImageBitmaps[3].isNull());
    EXPECT_FALSE(recorder.finished) << "an ended loader does not report having gone through every picture";

    // Started again (another document read), it works as new; closing the window ends it the same way.
    loader.start(*doc, 1ms);
    ASSERT_TRUE(waitUntil([&] { return recorder.finished; }));
    EXPECT_EQ(recorder.loaded, std::vector<int>({3}));
    auto closing = std::make_unique<HelpPictureLoader>();
    doc->ImageBitmaps[3] = QImage();
    closing->start(*doc, kEndlessPause);
    closing.reset();
}

TEST(PictureLoader, ResultsOfAnEndedRunAreDropped)
{
    auto first = std::make_unique<HelpDocument>();
    addPicture(*first, 4, 1, 1, "FFFFFF", true);
    HelpPictureLoader loader;
    Recorder recorder;
    recorder.watch(loader);
    loader.start(*first, 0ms);
    // Let the thread hand its result over without the window thread taking it, then end the run.
    QElapsedTimer timer;
    timer.start();
    while (loader.running() && timer.elapsed() < 20000)
        QThread::msleep(1);
    ASSERT_FALSE(loader.running());
    loader.terminateAndWait();
    QCoreApplication::processEvents();
    EXPECT_TRUE(first->ImageBitmaps[4].isNull()) << "a result for a run that was ended belongs to no document";
    EXPECT_TRUE(recorder.loaded.empty());
}

} // namespace pictureloadertest
