#include "runtime/messages/MsgB.h"

#include "runtime/options/RuntimeOptions.h"

#include <mutex>
#include <utility>

MessageNumber LastError = 0;
std::string CustomMessage;
bool Interactive = true;
std::string MessageSeparator = "\r\r";

namespace {

std::mutex handlerMutex;
MessageBoxHandler boxHandler;

BoxAnswer ask(const BoxRequest &request, BoxAnswer unattended)
{
    MessageBoxHandler handler;
    {
        std::lock_guard lock(handlerMutex);
        handler = boxHandler;
    }
    if (!handler)
        return unattended;
    return handler(request);
}

// A question is shown whole, as every other box is: cut to the 255 bytes of the short string that
// once carried it, it lost its end ("Open the new proje"), and a path in it ran past the limit at
// once, a letter beyond Windows-1252 taking several bytes.
std::string questionText(MessageNumber number)
{
    return MessageTextForBox(number);
}

} // namespace

void ResetMessageGlobals()
{
    LastError = 0;
    CustomMessage.clear();
    Interactive = true;
    MessageSeparator = "\r\r";
}

std::string MessageTextForBox(MessageNumber number)
{
    std::string text;
    if (number == kCustomMessage)
        text = CustomMessage;
    else
        GetMessageText(number, text);
    if (text.empty())
        GetMessageText(20, text);
    return text;
}

BoxAnswer AskThroughSeam(const BoxRequest &request, BoxAnswer withoutHandler)
{
    return ask(request, withoutHandler);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    std::lock_guard lock(handlerMutex);
    return std::exchange(boxHandler, std::move(handler));
}

void ShowLastError()
{
    if (!Interactive || LastError == 0)
        return;
    ask({BoxKind::Warning, {}, MessageTextForBox(LastError)}, BoxAnswer::Ok);
}

void ShowLastInfo()
{
    if (!Interactive || LastError == 0)
        return;
    ask({BoxKind::Information, {}, MessageTextForBox(LastError)}, BoxAnswer::Ok);
    LastError = 0;
}

void ShowDuplicateNameWarning()
{
    const MessageNumber saved = LastError;
    LastError = 8;
    ShowLastError();
    LastError = saved;
}

void ShowCompatibleNameNotice()
{
    if (!NotifySameNameCompatibleTypesOption())
        return;
    // ShowLastInfo clears the word; the notice must not lose the caller's error.
    const MessageNumber saved = LastError;
    LastError = 62;
    ShowLastInfo();
    LastError = saved;
}

bool AskOkCancel(MessageNumber number)
{
    if (!Interactive)
        return true;
    return ask({BoxKind::OkCancel, {}, questionText(number)}, BoxAnswer::Ok) == BoxAnswer::Ok;
}

bool AskYesNo(MessageNumber number)
{
    if (!Interactive)
        return true;
    return ask({BoxKind::YesNo, {}, questionText(number)}, BoxAnswer::Yes) == BoxAnswer::Yes;
}

void AskYesNoCancel(MessageNumber number, bool &yes, bool &cancel)
{
    if (!Interactive) {
        yes = true;
        cancel = false;
        return;
    }
    const BoxAnswer a = ask({BoxKind::YesNoCancel, {}, questionText(number)}, BoxAnswer::Yes);
    yes = a == BoxAnswer::Yes;
    cancel = a == BoxAnswer::Cancel;
}

bool AskYesNoText(const std::string &title, const std::string &text)
{
    return ask({BoxKind::ConfirmationForm, title, text}, BoxAnswer::Ok) == BoxAnswer::Ok;
}
