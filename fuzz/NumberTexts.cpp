// Number texts from files and fields: every conversion, any text.
//
// Input: the text, a NUL, then a second text (array dimensions or a range).
#include "FuzzSupport.h"

#include "runtime/messages/MyException.h"
#include "runtime/text/NumberConversions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const auto f = fuzz::fields(data, size, 2);
    const std::string &text = f[0], &other = f[1];

    const std::int32_t number = SafeAnsiStrToInt(text);
    (void)IsIntegerText(text);
    (void)SafeStrToInt(QString::fromLatin1(text.data(), qsizetype(text.size())));
    (void)SafeAnsiStrToIntInRange(text, -100, 100);
    try {
        (void)AnsiStrToFloatOrZero(text);
    } catch (const MyException &) {
    }
    (void)IsNumberText(text);
    std::int16_t small = 0;
    if (ParseSmallInt(text, small))
        fuzz::require(small >= -32766 && small <= 32766, "a small number out of its range");
    bool changed = false;
    (void)CheckRangeValue(1, small, -5, changed, 2000, 5);
    (void)ClampedRatio(small, std::int16_t(number));
    (void)ParseVersionNumber(text);
    (void)ColumnLetters(small);

    const std::int32_t product = DimensionProduct(other);
    (void)IndexToSubscripts(number, other);
    if (product > 0)
        (void)IndexToSubscripts(product, other);
    return 0;
}
