#pragma once

#include <QString>

class QWidget;

namespace platform {

// A view that shows one web page inside a window. Qt WebEngine, and the Chromium it brings, live
// in a module of their own (qv_web) that is loaded when the first view is made: a start that shows
// no page neither loads nor relocates them.

// To be called before the QApplication is made: the engine, loaded later as a plugin, draws
// through OpenGL contexts shared from the start (setting that up costs nothing until a view exists).
void prepareWebPageViews();

// A web view, a child of `parent`; null when the module cannot be loaded (webModuleError() says
// why).
QWidget *makeWebPageView(QWidget *parent);
// Shows the page: an address beginning with "http" as it is, anything else as a local file.
void loadWebPage(QWidget *view, const QString &address);
// Empty once the module has loaded (or before it was first needed); else why it could not load.
QString webModuleError();

} // namespace platform

// The module's entry points, looked up by name.
using QvMakeWebViewFunction = QWidget *(*)(QWidget *parent);
using QvLoadWebPageFunction = void (*)(QWidget *view, const QString &address);
inline constexpr const char *kQvMakeWebView = "qvMakeWebView";
inline constexpr const char *kQvLoadWebPage = "qvLoadWebPage";
