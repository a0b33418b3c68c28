// Date texts from files and fields, and stored time stamps: every reader, any text.
//
// Input: date text, holidays, vacations, then four bytes of time stamp and one of work days.
#include "FuzzSupport.h"

#include "runtime/messages/MyException.h"
#include "runtime/text/TimeStamp.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const auto f = fuzz::fields(data, size, 4);
    const std::string &text = f[0], &holidays = f[1], &vacations = f[2];
    std::uint32_t stamp = 0;
    std::memcpy(&stamp, f[3].data(), std::min<std::size_t>(f[3].size(), 4));
    const int days = f[3].size() > 4 ? static_cast<signed char>(f[3][4]) : 1;

    QDateTime date = QDateTime::currentDateTime();
    try {
        date = ParseIsoDate(text);
        // Years before 1000 are written with fewer digits, as the format asks.
        if (text.size() == 10 && date.isValid() && date.date().year() >= 1000)
            fuzz::require(FormatIsoDate(date) == text, "a date read is written otherwise");
    } catch (const MyException &) {
    }
    try {
        (void)DateToSeconds1904Text(text);
    } catch (const MyException &) {
    }
    if (date.isValid())
        AddWorkDays(date, days, days & 1, holidays, vacations);

    std::string line;
    (void)TimeStampToDateTime(stamp);
    TimeStampDateText(stamp, line);
    TimeStampTimeText(stamp, line);
    return 0;
}
