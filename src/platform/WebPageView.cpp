#include "platform/WebPageView.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>
#include <QWidget>

#include <unistd.h>

namespace platform {

namespace {

struct WebModule {
    QvMakeWebViewFunction makeView = nullptr;
    QvLoadWebPageFunction load = nullptr;
    QString error;
    bool tried = false;
};

WebModule &webModule()
{
    static WebModule module;
    return module;
}

// Loads the module once: beside the program (an installation), in the library folder beside the
// program's folder, then where this build put it (the build tree's programs and tests).
const WebModule &loadedWebModule()
{
    WebModule &module = webModule();
    if (module.tried)
        return module;
    module.tried = true;
    // Chromium refuses to start its sandbox for the superuser; such a session (a container, a
    // test machine) shows pages without it rather than not at all.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QStringList folders;
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (!programFolder.isEmpty())
        folders << programFolder << programFolder + QStringLiteral("/../lib/quorvane");
#ifdef QV_WEB_MODULE_DIR
    folders << QStringLiteral(QV_WEB_MODULE_DIR);
#endif
    // Kept for the life of the process: the views run the module's code until the end.
    static QLibrary library;
    library.setLoadHints(QLibrary::PreventUnloadHint);
    QStringList errors;
    for (const QString &folder : folders) {
        library.setFileName(folder + QStringLiteral("/qv_web"));
        if (!library.load()) {
            errors << library.errorString();
            continue;
        }
        module.makeView = reinterpret_cast<QvMakeWebViewFunction>(library.resolve(kQvMakeWebView));
        module.load = reinterpret_cast<QvLoadWebPageFunction>(library.resolve(kQvLoadWebPage));
        if (module.makeView && module.load)
            return module;
        module.makeView = nullptr;
        module.load = nullptr;
        errors << QStringLiteral("%1 lacks the web view's entry points").arg(library.fileName());
    }
    module.error = QStringLiteral(
                       "Web pages cannot be shown in the window: the web module (qv_web) could not be loaded. %1")
                       .arg(errors.join(QStringLiteral("; ")));
    return module;
}

} // namespace

void prepareWebPageViews()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

QWidget *makeWebPageView(QWidget *parent, WebPageDeparture departure)
{
    const WebModule &module = loadedWebModule();
    return module.makeView ? module.makeView(parent, departure) : nullptr;
}

void loadWebPage(QWidget *view, const QString &address)
{
    const WebModule &module = loadedWebModule();
    if (module.load && view)
        module.load(view, address);
}

QString webModuleError()
{
    return webModule().error;
}

} // namespace platform
