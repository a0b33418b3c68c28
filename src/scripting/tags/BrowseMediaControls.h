#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace platform {
class MediaPlayer;
}

// The media player a browse-mode script plays audio and video with: one at a time on the screen
// window, kept from tag to tag until a stop tag forgets it. It lives on the window's media host as
// the child "MediaPlayer1"; video shows in the host's panel "Panel1".
class BrowseMediaPlayer : public QObject {
    Q_OBJECT
public:
    BrowseMediaPlayer(QWidget *host, bool video);
    // Off, players keep their state but open no audio or video device (tests and batch runs).
    static bool DevicesOn;
    // When set, players are made by it instead of the media module (tests).
    static std::function<std::unique_ptr<platform::MediaPlayer>(QWidget *videoPanel)> MakePlayer;
    // Whether this run has said that there is no sound device (it is said once a run).
    static bool NoSoundDeviceSaid;
    ~BrowseMediaPlayer() override;

    // The current player of the host; null when none or a stop tag forgot it.
    static BrowseMediaPlayer *Current(QWidget *host);

    const QString &File() const { return fFile; }
    void SetFile(const QString &file);
    // Places the video panel inside `organizer` (2 pixels in, the player's buttons below it).
    void PlaceVideo(const QRect &organizer);
    // Plays from the current position; with repeat the item starts again whenever it ends.
    void Play(bool repeat);
    void Stop();
    // Stops and puts the player away: the panel shrinks to nothing and the next play makes a new one.
    void Forget();
    // The device's volume, 0 to 1000.
    void SetVolume(int volume);
    int Volume() const { return fVolume; }
    void SetPosition(qint64 milliseconds);
    bool Playing() const { return fPlaying; }
    bool Repeating() const { return fRepeat; }
    bool IsVideo() const { return fVideo; }
    // How often a repeated item has been started again from its end.
    int Restarts() const { return fRestarts; }
    // The video panel (a video widget of the media module, or a plain panel without it).
    QWidget *Panel() const { return fPanel; }

private:
    void ended();
    void failed(const QString &why);

    QWidget *fHost;
    bool fVideo;
    QWidget *fPanel = nullptr;
    std::unique_ptr<platform::MediaPlayer> fPlayer;
    QWidget *fButtons = nullptr;
    QString fFile;
    int fVolume = 1000;
    bool fPlaying = false;
    bool fRepeat = false;
    int fRestarts = 0;
    bool fSoundMissing = false;
    bool fFailureSaid = false;
};

// The web page of an internet organizer, laid over the organizer (2 pixels in) as the host's child
// "WebBrowser1" (its property "address" holds what it shows): a web view of the web module,
// loaded at the first page. Without the module, or with web views off, the address is shown as a
// link that opens the desktop's web browser. An address beginning with "http" is shown as it is,
// anything else is a local file.
// What the page would leave the web for (another scheme, a local file) is judged and asked about
// for the document at `documentPath` (OpenPageDeparture); an empty path keeps the one given before.
QWidget *ShowBrowseWebPage(QWidget *host, const QRect &organizer, const QString &address,
                           const QString &documentPath = QString());
void HideBrowseWebPage(QWidget *host);
// Off, pages show as the link (tests that must not reach the network).
extern bool BrowseWebViewsOn;

// Whether a file of this name can be played as audio or as video (the extension, in any case).
bool BrowseMediaSupported(const QString &file, bool video);
