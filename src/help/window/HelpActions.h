#pragma once

#include <QPoint>
#include <QString>

#include <string>

class QWidget;
class THelpForm;
class TPopupMessageDlg;

// Running the actions of a help document: the Windows kind and texts of an action decide what it
// does, so documents behave as they do in copies of the program on Windows. Programs start with
// their parameter as one argument and no shell; a shared library's procedure is called with the
// one C calling form `extern "C" void procedure(void)` or `extern "C" void procedure(const
// char16_t *)`; movies and addresses open through the desktop. Failures show the numbered
// messages 34 to 37 (or a custom one) in the Information window, and the program carries on.

// The Windows kinds.
enum HelpActionKind : int {
    kActionNone = 0,
    kActionExecutable = 1,
    kActionMessage = 2,
    kActionAppleEvent = 3,
    kActionComMethod = 4,
    kActionAppleScript = 5,
    kActionMovie = 6,
    kActionTopic = 7,
    kActionClipboard = 8,
    kActionURL = 9,
};

// Runs the action; a number outside 1 to the action count, or of an action without a title, does
// nothing. Every text the action uses has its "$$" parameter words replaced first.
void RunAction(THelpForm &form, int number);

// Starts the program `path` with `parameter` (none when empty), or, for a shared library, calls
// its procedure `parameter`, with `argument` when that is not empty. Texts in the system code page.
void RunExternalTarget(const std::string &path, const std::string &parameter, const std::string &argument);
// A shared library as above with the procedure `name` and the argument `parameter`. Any other
// path names a COM class: with the method "TobrinelCommand" that says COM automation is not
// available here; with any other method nothing happens.
void RunExternalTargetEx(const std::string &path, const std::string &name, const std::string &parameter);

// The popup of a Message action.
struct PopupMessageLayout {
    QString text;    // the "|"-separated lines joined with line ends
    int width = 0;   // the given width, or the default for the longest line
    int height = 0;  // the given height; 0: by the memo's lines
    QString failure; // a width or height that is not a number: nothing is shown
};
// Without a given width: 400 when the longest line is longer than 140 characters, 200 when
// longer than 50, 60 when shorter than 9, else 120.
int PopupDefaultWidth(int longestLine);
// `sizeText` of exactly two ","-separated fields gives the width and height; each below 22 or
// above 1000 becomes 22. Any other size text leaves both to the rules.
PopupMessageLayout LayoutPopupMessage(const QString &barText, const QString &sizeText);
// Shows the owner's one popup with the message centred on `mouse`; null (after the conversion
// message) when the size text holds something that is not a number.
TPopupMessageDlg *ShowPopupMessage(QWidget *owner, const QString &barText, const QString &sizeText, QPoint mouse);
