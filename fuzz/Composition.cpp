// The Composition notation and the member lists read from it. Whatever parses must, written again
// one member line at a time with its marks, parse to the same names; the member readers and the
// complexity test take any text.
#include "FuzzSupport.h"

#include "dictionary/composition/CompositionParser.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/model/TDDEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const std::string text(reinterpret_cast<const char *>(data), size);
    CompositionLists lists;
    const MessageNumber error = CheckComposition(nullptr, text, true, false, lists);

    TDDEntry entry;
    entry.Composition = text;
    (void)IsComplexComposition(entry);
    (void)ParseAttributeNames(text, true, true);
    (void)ParsePropertyNames(text, false);
    (void)ParseOperationNames(text, true);
    (void)ParseEventNames(text, false);
    (void)SplitNameList(text);
    if (error != 0)
        return 0;

    TDDEntry written;
    std::string marks;
    for (const std::string &item : lists.Names) {
        if (item == "*" || item == "@" || item == "^" || item == "!" || item == "&") {
            marks += item;
            continue;
        }
        AppendCompositionLine(written, marks, item);
        marks.clear();
    }
    if (!marks.empty()) {
        std::fprintf(stderr, "a mark item stands after the last name\n");
        std::abort();
    }
    CompositionLists again;
    if (CheckComposition(nullptr, written.Composition, true, false, again) != 0 || again.Names != lists.Names
        || again.Inherited != lists.Inherited || again.Implemented != lists.Implemented
        || again.Related != lists.Related) {
        std::fprintf(stderr, "a written Composition does not parse back to its names\n");
        std::abort();
    }
    return 0;
}
