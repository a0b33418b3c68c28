#include "help/utilities/HelpSort.h"

#include "platform/CodePage.h"
#include "runtime/ExchangeSort.h"

#include <string>
#include <vector>

namespace {

std::string foldedKey(const QString &text)
{
    std::string key = platform::toCp1252(text);
    for (char &c : key)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return key;
}

int compareBytes(const std::string &a, const std::string &b)
{
    // Unsigned bytes, a prefix first, as the 8-bit comparison of the texts did.
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace

void SortHelpStrings(QStringList &list, bool exact)
{
    const auto count = static_cast<std::uint32_t>(list.size());
    if (count < 2)
        return;
    std::vector<std::uint32_t> order;
    if (exact) {
        order = ExchangeSortOrder(count, [&](std::uint32_t a, std::uint32_t b) {
            return list[qsizetype(a)].compare(list[qsizetype(b)]);
        });
    } else {
        std::vector<std::string> keys;
        keys.reserve(count);
        for (const QString &text : std::as_const(list))
            keys.push_back(foldedKey(text));
        order = ExchangeSortOrder(count,
                                  [&](std::uint32_t a, std::uint32_t b) { return compareBytes(keys[a], keys[b]); });
    }
    QStringList sorted;
    sorted.reserve(list.size());
    for (std::uint32_t index : order)
        sorted.append(list[qsizetype(index)]);
    list = std::move(sorted);
}
