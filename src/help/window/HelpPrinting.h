#pragma once

#include <QString>

#include <functional>

class QPrinter;
struct TopicPage;

// Printing from the reading pages. The print dialog goes through a seam of the help program's own,
// so tests and batch runs answer it (for example by pointing the printer at a PDF file).

// Answers the print dialog for the printer; false for Cancel.
using HelpPrintDialogHandler = std::function<bool(QPrinter &)>;
// Installs a handler (empty: the real dialog again) and hands back the one it replaces.
HelpPrintDialogHandler SetHelpPrintDialogHandler(HelpPrintDialogHandler handler);
// The print dialog on the printer, or the installed handler; false when cancelled.
bool RunHelpPrintDialog(QPrinter &printer);

// Prints the page's whole topic as one page under the job title `title`: the topic's picture
// stretched over the whole printable page, its proportions not kept. False when the printer could
// not be opened.
bool PrintTopicPicture(QPrinter &printer, const TopicPage &page, const QString &title);
