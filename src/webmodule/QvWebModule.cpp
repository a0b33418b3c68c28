// The web module: Qt WebEngine behind the platform's web page view, in a library of its own that
// the program loads when it first shows a web page inside a window (see platform/WebPageView.h).
#include "platform/WebPageView.h"

#include <QUrl>
#include <QWebEngineView>

extern "C" Q_DECL_EXPORT QWidget *qvMakeWebView(QWidget *parent)
{
    return new QWebEngineView(parent);
}

extern "C" Q_DECL_EXPORT void qvLoadWebPage(QWidget *view, const QString &address)
{
    auto *web = qobject_cast<QWebEngineView *>(view);
    if (!web)
        return;
    const QUrl url = address.startsWith(QLatin1String("http"), Qt::CaseInsensitive) ? QUrl(address)
                                                                                    : QUrl::fromLocalFile(address);
    web->load(url);
}
