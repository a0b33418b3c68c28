/*
 * Shows team messages through the program's error boxes by lending them the global error word and
 * custom text for one call, and turns time stamps into text. Now consults a replaceable function
 * pointer on each call before it falls back to the program's clock.
 */
#include "dicttools/team/TeamMessages.h"

#include "runtime/text/TimeStamp.h"

namespace teammsg {

void ShowText(const std::string &text, bool warning)
{
    const MessageNumber wasError = LastError;
    const std::string wasText = CustomMessage;
    CustomMessage = text;
    LastError = kCustomMessage;
    if (warning)
        ShowLastError();
    else
        ShowLastInfo();
    // Both globals go back after the box, so the caller still finds its own error.
    LastError = wasError;
    CustomMessage = wasText;
}

std::string Text(MessageNumber number)
{
    std::string text;
    GetMessageText(number, text);
    return text;
}

void ShowNumbered(MessageNumber number, bool warning)
{
    ShowText(Text(number), warning);
}

namespace {
std::int32_t (*testClock)() = nullptr;
}

void SetClock(std::int32_t (*clock)())
{
    testClock = clock;
}

std::int32_t Now()
{
    if (testClock)
        return testClock();
    std::uint32_t stamp = 0;
    CurrentTimeStamp(stamp);
    return static_cast<std::int32_t>(stamp);
}

std::string StampText(std::int32_t stamp)
{
    if (stamp == 0)
        return {};
    std::string date, time;
    TimeStampDateText(static_cast<std::uint32_t>(stamp), date);
    TimeStampTimeText(static_cast<std::uint32_t>(stamp), time);
    return date + " " + time;
}

} // namespace teammsg
