// The tokenizer of the diagram import language, given any text.
//
// Input: the text. Reading runs to the end; every token must move on, stay inside the text and
// keep the limits of its kind, and peeking must give what the next read gives.
#include "FuzzSupport.h"

#include "shapes/importlang/TDgmParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    // The text is copied into a block of exactly its size, so reading past it is a sanitizer report.
    std::vector<char> text(reinterpret_cast<const char *>(data), reinterpret_cast<const char *>(data) + size);
    TDgmParser parser(text.data(), static_cast<std::int32_t>(text.size()));
    for (;;) {
        const std::int32_t before = parser.fIndex;
        const std::int16_t peeked = parser.PeekNextToken();
        fuzz::require(parser.fIndex == before, "peeking moved the reader");
        const std::int16_t token = parser.GetToken();
        fuzz::require(token == peeked, "peek and read disagree");
        fuzz::require(parser.fIndex <= parser.fLen + 1, "the reader went past the text");
        fuzz::require(parser.fString.size() <= 255 && parser.fSymbol.size() <= 200, "a value outgrew its limit");
        if (token == kTokenEnd)
            break;
        fuzz::require(parser.fIndex > before, "a token did not move the reader on");
    }
    return 0;
}
