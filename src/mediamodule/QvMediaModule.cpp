// The media module: Qt Multimedia behind the platform's media player, in a library of its own
// that the program loads when it first plays audio or video (see platform/MediaPlayback.h).
#include "platform/MediaPlayback.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>

namespace {

class QtMediaPlayer final : public platform::MediaPlayer {
public:
    explicit QtMediaPlayer(QWidget *videoPanel)
    {
        fPlayer.setAudioOutput(&fAudio);
        if (auto *video = qobject_cast<QVideoWidget *>(videoPanel))
            fPlayer.setVideoOutput(video);
    }
    ~QtMediaPlayer() override { fPlayer.stop(); }

    void SetSource(const QString &file) override { fPlayer.setSource(QUrl::fromLocalFile(file)); }
    void SetLoopsForever(bool endless) override
    {
        fPlayer.setLoops(endless ? QMediaPlayer::Infinite : QMediaPlayer::Once);
    }
    void Play() override { fPlayer.play(); }
    void Pause() override { fPlayer.pause(); }
    void Stop() override { fPlayer.stop(); }
    void SetVolume(float volume) override { fAudio.setVolume(volume); }
    void SetPosition(qint64 milliseconds) override { fPlayer.setPosition(milliseconds); }

private:
    QAudioOutput fAudio; // outlives the player, which plays through it
    QMediaPlayer fPlayer;
};

} // namespace

extern "C" Q_DECL_EXPORT platform::MediaPlayer *qvMakeMediaPlayer(QWidget *videoPanel)
{
    return new QtMediaPlayer(videoPanel);
}

extern "C" Q_DECL_EXPORT QWidget *qvMakeVideoPanel(QWidget *parent)
{
    return new QVideoWidget(parent);
}
