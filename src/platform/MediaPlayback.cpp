#include "platform/MediaPlayback.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>
#include <QWidget>

namespace platform {

namespace {

struct MediaModule {
    QvMakeMediaPlayerFunction makePlayer = nullptr;
    QvMakeVideoPanelFunction makePanel = nullptr;
    QString error;
    bool tried = false;
};

MediaModule &mediaModule()
{
    static MediaModule module;
    return module;
}

// Loads the module once: beside the program (an installation), in the library folder beside the
// program's folder, then where this build put it (the build tree's programs and tests).
const MediaModule &loadedMediaModule()
{
    MediaModule &module = mediaModule();
    if (module.tried)
        return module;
    module.tried = true;
    QStringList folders;
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (!programFolder.isEmpty())
        folders << programFolder << programFolder + QStringLiteral("/../lib/quorvane");
#ifdef QV_MEDIA_MODULE_DIR
    folders << QStringLiteral(QV_MEDIA_MODULE_DIR);
#endif
    // Kept for the life of the process: players and panels run the module's code until the end.
    static QLibrary library;
    library.setLoadHints(QLibrary::PreventUnloadHint);
    QStringList errors;
    for (const QString &folder : folders) {
        library.setFileName(folder + QStringLiteral("/qv_media"));
        if (!library.load()) {
            errors << library.errorString();
            continue;
        }
        module.makePlayer = reinterpret_cast<QvMakeMediaPlayerFunction>(library.resolve(kQvMakeMediaPlayer));
        module.makePanel = reinterpret_cast<QvMakeVideoPanelFunction>(library.resolve(kQvMakeVideoPanel));
        if (module.makePlayer && module.makePanel)
            return module;
        module.makePlayer = nullptr;
        module.makePanel = nullptr;
        errors << QStringLiteral("%1 lacks the media player's entry points").arg(library.fileName());
    }
    module.error = QStringLiteral("Audio and video cannot be played: the media module (qv_media) could not be "
                                  "loaded. %1")
                       .arg(errors.join(QStringLiteral("; ")));
    return module;
}

} // namespace

std::unique_ptr<MediaPlayer> makeMediaPlayer(QWidget *videoPanel)
{
    const MediaModule &module = loadedMediaModule();
    if (!module.makePlayer)
        return nullptr;
    return std::unique_ptr<MediaPlayer>(module.makePlayer(videoPanel));
}

QWidget *makeVideoPanel(QWidget *parent)
{
    const MediaModule &module = loadedMediaModule();
    if (!module.makePanel)
        return new QWidget(parent);
    // The video shows through a native window of its own. Left to itself, Qt makes every ancestor
    // of a native widget native too (a video inside a scroll area asks for that), and every
    // sibling of each: the whole window, transparent overlays included, would become native
    // windows that cover and no longer repaint one another. The video's surface stays its own.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QWidget *panel = module.makePanel(parent);
    panel->setAttribute(Qt::WA_DontCreateNativeAncestors);
    for (QWidget *part : panel->findChildren<QWidget *>())
        part->setAttribute(Qt::WA_DontCreateNativeAncestors);
    return panel;
}

QString mediaModuleError()
{
    return mediaModule().error;
}

} // namespace platform
