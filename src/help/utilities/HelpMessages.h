#pragma once

#include <QString>

#include <cstdint>

// The help program's numbered messages and its questions.
//
// A routine that fails sets HelpError to a message number (or fills HelpCustomMessage and sets
// kHelpCustomMessage) and returns; the level that talks to the user shows it. The texts are
// Unicode; every box goes through the runtime's one message seam, so tests can answer them.

constexpr std::int32_t kHelpCustomMessage = -1;
// Questions cut their text to this many characters.
constexpr int kHelpQuestionLimit = 255;

extern std::int32_t HelpError;
extern QString HelpCustomMessage;

// The table entry of `number`; the empty text for a number without one.
QString GetHelpMessageText(std::int32_t number);

// The modal "Information" window with `text`.
void ShowInformation(const QString &text);
// Shows the text of HelpError (the custom message for -1, message 3 when empty) when it is not 0;
// the Once form then clears HelpError.
void ShowHelpError();
void ShowHelpErrorOnce();
// Yes/No and Yes/No/Cancel questions on the text of `number` (the custom message for -1, message 3
// when empty); true for Yes.
bool AskHelpYesNo(std::int32_t number);
void AskHelpYesNoCancel(std::int32_t number, bool &yes, bool &cancel);
