#pragma once

#include "runtime/records/QvTypes.h"

#include <cstddef>
#include <functional>
#include <string>

// Numbered messages, the last-error word and the message boxes.
//
// A routine that fails sets LastError to a message number (or fills CustomMessage and sets
// kCustomMessage) and returns; the level that talks to the user shows it. Every box and question
// goes through one seam (SetMessageBoxHandler), so tests and batch runs can answer them.

constexpr MessageNumber kCustomMessage = 30000;

// Every box shows its whole text; a question that lists names keeps its list to about this size.
constexpr std::size_t kQuestionTextLimit = 255;

extern MessageNumber LastError;
extern std::string CustomMessage; // Windows-1252 bytes
extern bool Interactive;
extern std::string MessageSeparator; // two carriage returns, or ".  " while a text report is written

// Resets the four globals to their start-up values.
void ResetMessageGlobals();

// Sets `text` to the assembled catalogue entry of `number`; leaves it untouched when the number
// has no entry.
void GetMessageText(MessageNumber number, std::string &text);

// The text a box shows for `number`: CustomMessage for 30000, the catalogue entry otherwise, and
// message 20 when that is empty.
std::string MessageTextForBox(MessageNumber number);

// Warning box with the message of LastError; LastError keeps its value.
void ShowLastError();
// Information box with the message of LastError; LastError becomes 0 once the box was shown.
void ShowLastInfo();
// Message 8 as a warning; LastError is unchanged afterwards.
void ShowDuplicateNameWarning();
// Message 62 as information when the option NotifySameNameCompatibleTypes is on (read through
// RuntimeOptions.h); LastError is unchanged afterwards.
void ShowCompatibleNameNotice();
// The questions: while Interactive is off they answer yes without asking.
bool AskOkCancel(MessageNumber number);
bool AskYesNo(MessageNumber number);
void AskYesNoCancel(MessageNumber number, bool &yes, bool &cancel);
// The "Confirmation" form; shown whatever Interactive says, the text uncut.
bool AskYesNoText(const std::string &title, const std::string &text);

// The seam behind every box. The program installs one that shows Qt dialogs; tests install one
// that records what was asked and answers from a script.
enum class BoxKind { Warning, Information, OkCancel, YesNo, YesNoCancel, ConfirmationForm };
enum class BoxAnswer { Ok, Cancel, Yes, No };

struct BoxRequest {
    BoxKind kind;
    std::string title; // only for the Confirmation form
    std::string text;  // Windows-1252 bytes
    // The same text as UTF-8, from callers whose texts are Unicode (the help program). When set,
    // a box shows it in place of `text`, which then holds the nearest Windows-1252 form for
    // handlers that only read that.
    std::string utf8Text{};
    // A question that a reflexive Enter must not answer Yes (a document asking to start a
    // program): No is the default button.
    bool noByDefault = false;
};

using MessageBoxHandler = std::function<BoxAnswer(const BoxRequest &)>;

// Puts the request to the handler as it is (no catalogue, no cut, whatever Interactive says);
// `withoutHandler` when none is installed. For questions whose text is made on the spot.
BoxAnswer AskThroughSeam(const BoxRequest &request, BoxAnswer withoutHandler);

// Installs the handler and returns the one it replaces. With no handler installed boxes are
// skipped and questions answer Yes/OK. The handler may be called from any thread; the Qt one
// (InstallQtMessageBoxes) hands the box to the UI thread and waits for the answer.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
