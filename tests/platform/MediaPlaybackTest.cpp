#include "platform/MediaPlayback.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProcessEnvironment>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace mediaplaybacktest {

constexpr const char *kMediaChild = "QV_MEDIA_PLAYBACK_CHILD";

// The media back end is a large set of libraries of its own, with threads and thread-local storage
// that stay behind once the module is loaded: each case runs in a child copy of this program, so
// that the rest of the platform's cases (and the leak checker at their end) never share a process
// with it. The child's outcome is the case's. True in the parent, which has nothing more to do.
bool ranInChild()
{
    if (!qEnvironmentVariableIsEmpty(kMediaChild))
        return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kMediaChild), QStringLiteral("1"));
    qvtest::runCurrentTestInChild(environment, QString(), 120000);
    return true;
}

} // namespace mediaplaybacktest

// The media module is loaded on first use, from this build's modules folder: a panel made through
// it is a real video widget, and a player made for it takes every call without a device playing.
TEST(MediaPlayback, TheModuleLoadsWhenFirstNeededAndItsPlayerTakesEveryCall)
{
    if (mediaplaybacktest::ranInChild())
        return;
    QWidget host;
    QWidget *panel = platform::makeVideoPanel(&host);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->inherits("QVideoWidget")) << platform::mediaModuleError().toStdString();
    EXPECT_EQ(panel->parent(), &host);
    EXPECT_TRUE(platform::mediaModuleError().isEmpty());

    QTemporaryDir folder;
    std::unique_ptr<platform::MediaPlayer> player = platform::makeMediaPlayer(panel);
    ASSERT_NE(player, nullptr) << platform::mediaModuleError().toStdString();
    player->SetSource(folder.filePath(QStringLiteral("missing.wav")));
    player->SetVolume(0.5f);
    player->SetEndedHandler([] {});
    (void)player->HasSoundOutput(); // whatever the machine has
    player->SetPosition(0);
    player->Stop();
    player.reset();
    delete panel;

    EXPECT_NE(platform::makeMediaPlayer(nullptr), nullptr) << "a player for sound only";
}

// A video shown inside a scrolling picture that carries transparent overlays, as a screen window in
// browse mode holds it: only the video's own surface becomes a native window. Native ancestors and
// siblings would be opaque windows over the picture that stop its repainting.
TEST(MediaPlayback, AVideoInAScrollingPictureLeavesTheOtherWidgetsDrawnByTheirWindow)
{
    if (mediaplaybacktest::ranInChild())
        return;
    QWidget window;
    window.resize(500, 400);
    auto *scroller = new QScrollArea(&window);
    scroller->setGeometry(0, 0, 500, 400);
    auto *picture = new QWidget;
    picture->resize(800, 600);
    scroller->setWidget(picture);
    auto *handles = new QWidget(picture);
    auto *feedback = new QWidget(picture);
    for (QWidget *overlay : {handles, feedback}) {
        overlay->setAttribute(Qt::WA_TranslucentBackground);
        overlay->setGeometry(picture->rect());
    }
    auto *editor = new QWidget(picture);
    window.show();
    QApplication::processEvents();

    QWidget *panel = platform::makeVideoPanel(picture);
    ASSERT_TRUE(panel->inherits("QVideoWidget")) << platform::mediaModuleError().toStdString();
    panel->setGeometry(20, 20, 200, 150);
    panel->show();
    panel->raise();
    QApplication::processEvents();

    const struct {
        QWidget *widget;
        const char *name;
    } drawn[] = {{handles, "handles overlay"},
                 {feedback, "feedback overlay"},
                 {editor, "in-place editor"},
                 {picture, "picture"},
                 {scroller->viewport(), "scroll viewport"},
                 {scroller, "scroll area"}};
    for (const auto &w : drawn) {
        EXPECT_FALSE(w.widget->testAttribute(Qt::WA_NativeWindow)) << w.name;
        EXPECT_EQ(w.widget->internalWinId(), WId(0)) << w.name;
    }
    delete panel;
}
