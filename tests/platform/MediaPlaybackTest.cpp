#include "platform/MediaPlayback.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QWidget>

#include <memory>

// The media module is loaded on first use, from this build's modules folder: a panel made through
// it is a real video widget, and a player made for it takes every call without a device playing.
TEST(MediaPlayback, TheModuleLoadsWhenFirstNeededAndItsPlayerTakesEveryCall)
{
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
    player->SetLoopsForever(true);
    player->SetPosition(0);
    player->Stop();
    player.reset();
    delete panel;

    EXPECT_NE(platform::makeMediaPlayer(nullptr), nullptr) << "a player for sound only";
}
