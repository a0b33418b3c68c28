// The media module: Qt Multimedia behind the platform's media player, in a library of its own
// that the program loads when it first plays audio or video (see platform/MediaPlayback.h).
#include "platform/MediaPlayback.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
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
        QObject::connect(&fPlayer, &QMediaPlayer::mediaStatusChanged, &fPlayer,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (status != QMediaPlayer::EndOfMedia || !fEnded)
                                 return;
                             // Not from inside the player's own signal: the handler may start it again.
                             QMetaObject::invokeMethod(
                                 &fPlayer, [ended = fEnded] { ended(); }, Qt::QueuedConnection);
                         });
    }
    ~QtMediaPlayer() override { fPlayer.stop(); }

    void SetSource(const QString &file) override { fPlayer.setSource(QUrl::fromLocalFile(file)); }
    // The player's own endless looping missed the end of a short file now and then and fell
    // silent; the file is started again from its end instead (SetEndedHandler).
    void SetEndedHandler(std::function<void()> ended) override { fEnded = std::move(ended); }
    bool HasSoundOutput() const override { return !QMediaDevices::audioOutputs().isEmpty(); }
    void Play() override { fPlayer.play(); }
    void Pause() override { fPlayer.pause(); }
    void Stop() override { fPlayer.stop(); }
    void SetVolume(float volume) override { fAudio.setVolume(volume); }
    void SetPosition(qint64 milliseconds) override { fPlayer.setPosition(milliseconds); }

private:
    QAudioOutput fAudio; // outlives the player, which plays through it
    QMediaPlayer fPlayer;
    std::function<void()> fEnded;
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
