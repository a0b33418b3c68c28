// Delimited texts and parameter lists as they come from files: every field routine, any delimiter.
//
// Input: text, delimiter, value, then one byte for the field number, separated by NULs.
#include "FuzzSupport.h"

#include "platform/CodePage.h"
#include "runtime/text/DelimitedFields.h"
#include "runtime/text/StringLists.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const auto f = fuzz::fields(data, size, 4);
    const std::string &text = f[0], &delimiter = f[1], &value = f[2];
    const int n = f[3].empty() ? 1 : static_cast<signed char>(f[3][0]);

    const int count = CountDelimitedFields(text, delimiter);
    const auto split = SplitDelimitedFields(text, delimiter);
    for (int k = 1; k <= count && k <= 64; ++k)
        (void)GetDelimitedField(text, delimiter, k);
    (void)GetDelimitedField(text, delimiter, n);
    const std::string set = SetDelimitedField(text, delimiter, n, value);
    // A value that shares no character with the delimiter cannot make or break one; it reads back
    // as the same text (a value ending in an open reference, "&#3838", gets its "&" escaped so that
    // the delimiter after it stays one).
    if (n >= 1 && n <= count && !delimiter.empty() && value.find_first_of(delimiter) == std::string::npos) {
        const std::string back = GetDelimitedField(set, delimiter, n);
        fuzz::require(platform::fromCp1252(back) == platform::fromCp1252(value), "a field set does not read back");
        fuzz::require(CountDelimitedFields(set, delimiter) == count, "a field set makes or breaks a delimiter");
    }
    (void)FindDelimitedField(text, delimiter, value);
    (void)DeleteDelimitedField(text, delimiter, n);
    std::string appended = AppendDelimitedField(text, delimiter, value);
    AppendWithSeparator(appended, delimiter, value);
    (void)PosFrom(value, text, n);
    (void)InDelimitedList(value, text, n & 1);
    (void)SplitToStringList(text, delimiter);

    std::string rest = text, item;
    for (int k = 0; k < 64 && !rest.empty(); ++k) {
        const std::size_t before = rest.size();
        TakeListItem(rest, item);
        if (rest.size() >= before)
            break;
    }
    std::vector<std::string> table;
    std::int16_t names = 0;
    ParseParameterNames(text, table, names);
    fuzz::require(names >= 0 && std::size_t(names) == table.size(), "parameter count and table differ");
    std::string name, arguments;
    SplitNameAndArguments(text, name, arguments);
    (void)ParameterNamesOnly(text);
    return 0;
}
