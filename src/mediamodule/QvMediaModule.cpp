// The media module: Qt Multimedia behind the platform's media player, in a library of its own
// that the program loads when it first plays audio or video (see platform/MediaPlayback.h).
#include "platform/MediaPlayback.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>

namespace {

bool ffmpegBackendInstalled()
{
    for (const QString &folder : QCoreApplication::libraryPaths()) {
        const QStringList plugins = QDir(folder + QStringLiteral("/multimedia"))
                                        .entryList({QStringLiteral("*ffmpegmediaplugin*")}, QDir::Files);
        if (!plugins.isEmpty())
            return true;
    }
    return false;
}

// Qt Multimedia's GStreamer backend, the default of Qt 6.4, stalls a file that is started again from
// its end when it plays on a sound output: PulseAudio's sink holds back the last milliseconds of
// the second or a later play and the end never comes, so a repeated sound falls silent and a
// repeated video freezes. Its FFmpeg backend repeats them, but ends the program when there is no
// sound output at all, where the GStreamer backend repeats them too. The backend is fixed when the
// first player or video panel is made, so it is chosen before that, unless the user has chosen
// one (QT_MEDIA_BACKEND).
void chooseMediaBackend()
{
    static bool chosen = false;
    if (chosen)
        return;
    chosen = true;
    if (qEnvironmentVariableIsSet("QT_MEDIA_BACKEND") || !ffmpegBackendInstalled())
        return;
    // The list of devices comes from the sound service, not from a backend: asking does not fix one.
    if (!QMediaDevices::audioOutputs().isEmpty())
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

class QtMediaPlayer final : public platform::MediaPlayer {
public:
    explicit QtMediaPlayer(QWidget *videoPanel)
    {
        // Without a sound output a video's sound goes nowhere: left to look for a device, the
        // GStreamer backend tries every kind and the video with a sound track does not play on.
        // A sound alone keeps its output, which times it.
        if (!videoPanel || !QMediaDevices::audioOutputs().isEmpty())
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
        // A format without a decoder is only written to the error output by the backend; the
        // player is told, so that the user hears why nothing plays.
        QObject::connect(&fPlayer, &QMediaPlayer::errorOccurred, &fPlayer,
                         [this](QMediaPlayer::Error error, const QString &why) {
                             if (error == QMediaPlayer::NoError || !fFailed)
                                 return;
                             QMetaObject::invokeMethod(
                                 &fPlayer, [failed = fFailed, why] { failed(why); }, Qt::QueuedConnection);
                         });
    }
    ~QtMediaPlayer() override { fPlayer.stop(); }

    void SetSource(const QString &file) override { fPlayer.setSource(QUrl::fromLocalFile(file)); }
    // The player's own endless looping missed the end of a short file now and then and fell
    // silent; the file is started again from its end instead (SetEndedHandler).
    void SetEndedHandler(std::function<void()> ended) override { fEnded = std::move(ended); }
    void SetFailedHandler(std::function<void(const QString &why)> failed) override { fFailed = std::move(failed); }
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
    std::function<void(const QString &why)> fFailed;
};

} // namespace

extern "C" Q_DECL_EXPORT platform::MediaPlayer *qvMakeMediaPlayer(QWidget *videoPanel)
{
    chooseMediaBackend();
    return new QtMediaPlayer(videoPanel);
}

extern "C" Q_DECL_EXPORT QWidget *qvMakeVideoPanel(QWidget *parent)
{
    chooseMediaBackend();
    return new QVideoWidget(parent);
}
