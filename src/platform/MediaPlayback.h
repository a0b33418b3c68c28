#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class QWidget;

namespace platform {

// A player of one audio or video file. Qt Multimedia, and the sound, codec and network libraries
// it brings, live in a module of their own (qv_media) that is loaded when the first player or
// video panel is made: a start that plays nothing neither loads nor relocates them.
class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;
    virtual void SetSource(const QString &file) = 0;
    // Called, after control has returned to the event loop, each time the file has played to its
    // end; whoever repeats it starts it again from there.
    virtual void SetEndedHandler(std::function<void()> ended) = 0;
    // Called, after control has returned to the event loop, when the file cannot be played: no
    // decoder for its format is installed, or it is damaged. `why` is the backend's own reason.
    virtual void SetFailedHandler(std::function<void(const QString &why)> failed) = 0;
    // False when the desktop has no sound output: the file plays, but nothing is heard.
    virtual bool HasSoundOutput() const = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void SetVolume(float volume) = 0; // 0 to 1
    virtual void SetPosition(qint64 milliseconds) = 0;
};

// A player that shows its video in `videoPanel` (made by makeVideoPanel; null for sound only).
// Null when the media module cannot be loaded: mediaModuleError() says why.
std::unique_ptr<MediaPlayer> makeMediaPlayer(QWidget *videoPanel);
// A panel that shows video, a child of `parent`; a plain panel when the module cannot be loaded.
// Only the panel's own video surface is a native window: its ancestors and their other children
// stay drawn by the window that holds them.
QWidget *makeVideoPanel(QWidget *parent);
// Empty once the module has loaded (or before it was first needed); else why it could not load.
QString mediaModuleError();

} // namespace platform

// The module's entry points, looked up by name.
using QvMakeMediaPlayerFunction = platform::MediaPlayer *(*)(QWidget *videoPanel);
using QvMakeVideoPanelFunction = QWidget *(*)(QWidget *parent);
inline constexpr const char *kQvMakeMediaPlayer = "qvMakeMediaPlayer";
inline constexpr const char *kQvMakeVideoPanel = "qvMakeVideoPanel";
