#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace platform {

// A view that shows one web page inside a window. Qt WebEngine, and the Chromium it brings, live
// in a module of their own (qv_web) that is loaded when the first view is made: a start that shows
// no page neither loads nor relocates them.

// To be called before the QApplication is made: the engine, loaded later as a plugin, draws
// through OpenGL contexts shared from the start (setting that up costs nothing until a view exists).
void prepareWebPageViews();

// Where a page would go beyond the web: an address that is neither http nor https (another
// scheme, a "file:" address, whatever the link, a new window or a redirect names). The view never
// hands such an address to the desktop itself; `departure` gets it, once the page's own work is
// done, and decides.
using WebPageDeparture = std::function<void(const QString &address)>;

// A web view, a child of `parent`; null when the module cannot be loaded (webModuleError() says
// why). Links to http and https pages open in the view, a new window's page too.
QWidget *makeWebPageView(QWidget *parent, WebPageDeparture departure);
// Shows the page: an address beginning with "http" as it is, anything else as a local file.
void loadWebPage(QWidget *view, const QString &address);
// Empty once the module has loaded (or before it was first needed); else why it could not load.
QString webModuleError();

} // namespace platform

// The module's entry points, looked up by name.
using QvMakeWebViewFunction = QWidget *(*)(QWidget *parent, const platform::WebPageDeparture &departure);
using QvLoadWebPageFunction = void (*)(QWidget *view, const QString &address);
// Named anew when its arguments change: a module of another build is then refused, not called.
inline constexpr const char *kQvMakeWebView = "qvMakeGuardedWebView";
inline constexpr const char *kQvLoadWebPage = "qvLoadWebPage";
