// The web module: Qt WebEngine behind the platform's web page view, in a library of its own that
// the program loads when it first shows a web page inside a window (see platform/WebPageView.h).
#include "platform/WebPageView.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <utility>

namespace {

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// What the engine shows by itself and never hands on: blank pages, inline data and the page's own
// blobs.
bool isInsideScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("about") || scheme == QLatin1String("data") || scheme == QLatin1String("blob");
}

// A page of a prototype may be anyone's. Left to itself the engine gives an address of a scheme it
// does not know (and with it, by the desktop's reading, a launcher behind "file:") straight to the
// desktop's opener. Here every address that leaves the web goes to the departure instead, and the
// page stays where it is.
class GuardedPage : public QWebEnginePage {
public:
    GuardedPage(platform::WebPageDeparture departure, QWebEngineView *view)
        : QWebEnginePage(static_cast<QObject *>(view)), m_departure(std::move(departure)), m_view(view)
    {
        // Each such address comes here (acceptNavigationRequest), with or without a click, so that
        // none is dropped unjudged and none is opened by the engine.
        settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
        // A new window's address is judged like a link's; its page shows in this view.
        connect(this, &QWebEnginePage::newWindowRequested, this,
                [this](QWebEngineNewWindowRequest &request) { follow(request.requestedUrl()); });
    }

    // The page the program itself shows (a local file among them).
    void show(const QUrl &url)
    {
        m_own = url;
        load(url);
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (isWebScheme(url) || isInsideScheme(url))
            return true;
        // The program's own page, and the pages the history already holds.
        if (type == NavigationTypeBackForward || type == NavigationTypeReload
            || (type == NavigationTypeTyped && url == m_own))
            return true;
        // A local file inside a frame of a local page is shown there, not handed on.
        if (!isMainFrame && url.isLocalFile())
            return true;
        depart(url);
        return false;
    }

    // No window of its own: the request comes as newWindowRequested, which follows it here.
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

private:
    void follow(const QUrl &url)
    {
        if (isWebScheme(url))
            load(url);
        else if (!isInsideScheme(url))
            depart(url);
    }

    // Judged once the engine's call is over: the judge may ask the user, and a question inside the
    // engine's own call would stop the page in the middle of its navigation.
    void depart(const QUrl &url)
    {
        if (!m_departure || !m_view)
            return;
        const QString address = url.toString(QUrl::FullyEncoded);
        QTimer::singleShot(0, m_view.data(), [departure = m_departure, address] { departure(address); });
    }

    platform::WebPageDeparture m_departure;
    QPointer<QWebEngineView> m_view;
    QUrl m_own;
};

} // namespace

extern "C" Q_DECL_EXPORT QWidget *qvMakeGuardedWebView(QWidget *parent, const platform::WebPageDeparture &departure)
{
    auto *view = new QWebEngineView(parent);
    view->setPage(new GuardedPage(departure, view));
    return view;
}

extern "C" Q_DECL_EXPORT void qvLoadWebPage(QWidget *view, const QString &address)
{
    auto *web = qobject_cast<QWebEngineView *>(view);
    auto *page = web ? dynamic_cast<GuardedPage *>(web->page()) : nullptr;
    if (!page)
        return;
    page->show(address.startsWith(QLatin1String("http"), Qt::CaseInsensitive) ? QUrl(address)
                                                                              : QUrl::fromLocalFile(address));
}
