#pragma once

#include <QString>

#include <string>

class TMultiDoc;

// The caption of a diagram document's window: the kind's name, " : " and the file name (the full
// path with `fullPath`), then " : " and the current diagram's number and " : " and its title
// when it has them (a top diagram's number loses a trailing point), and "[READONLY]" for a
// read-only document; at most 255 characters. Page titles and print jobs use the short form.
std::string MakeWindowTitle(const TMultiDoc &document, bool fullPath);
// The same for the window's caption on the screen: the file name as the file system names it,
// in whatever script (the title above, in Windows-1252, shows "?" for what the code page lacks).
QString MakeWindowCaption(const TMultiDoc &document, bool fullPath);
