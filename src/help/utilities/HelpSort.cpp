#include "help/utilities/HelpSort.h"

#include "platform/CodePage.h"
#include "runtime/ExchangeSort.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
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

// Exact mode: texts that compare equal are the same text, so their order among themselves cannot
// be seen and any sort gives the exchange sort's order.
//
// Each text gets a byte key whose order is the order of its UTF-16 code units one by one: a unit is
// written as UTF-8 writes a character of that number (one byte for ASCII). All keys lie in one
// buffer, and the sort moves small records holding a key's first eight bytes as a number and the
// text's place, so that nearly every comparison is one integer comparison and the sort walks its
// own array instead of jumping to a key or a text in scattered memory. A text with a surrogate unit
// gets no key; it is compared as a text.
void sortExactly(QStringList &list)
{
    constexpr std::uint32_t kNoKey = 0xFFFFFFFFu;
    struct Item {
        std::uint64_t prefix = 0; // the key's first eight bytes, big-endian, zero-padded
        std::uint32_t index = 0;
        std::uint32_t length = kNoKey;
    };
    const auto count = static_cast<std::uint32_t>(list.size());
    std::size_t units = 0;
    for (const QString &text : std::as_const(list))
        units += std::size_t(text.size());
    std::string keys;
    keys.reserve(units + units / 4 + 8);
    std::vector<std::size_t> starts(count);
    std::vector<Item> items(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t start = keys.size();
        starts[i] = start;
        items[i].index = i;
        bool keyed = true;
        for (const QChar c : list.at(qsizetype(i))) {
            const char16_t unit = c.unicode();
            if (unit < 0x80) {
                keys += char(unit);
            } else if (c.isSurrogate()) {
                keyed = false;
                break;
            } else if (unit < 0x800) {
                const char two[2] = {char(0xC0 | (unit >> 6)), char(0x80 | (unit & 0x3F))};
                keys.append(two, 2);
            } else {
                const char three[3] = {char(0xE0 | (unit >> 12)), char(0x80 | ((unit >> 6) & 0x3F)),
                                       char(0x80 | (unit & 0x3F))};
                keys.append(three, 3);
            }
        }
        if (!keyed) {
            keys.resize(start);
            continue;
        }
        const std::size_t length = keys.size() - start;
        items[i].length = static_cast<std::uint32_t>(length);
        std::uint64_t prefix = 0;
        for (std::size_t k = 0; k < 8; ++k)
            prefix = prefix << 8 | (k < length ? static_cast<unsigned char>(keys[start + k]) : 0u);
        items[i].prefix = prefix;
    }
    const char *const base = keys.data();
    std::sort(items.begin(), items.end(), [&](const Item &a, const Item &b) {
        if (a.length != kNoKey && b.length != kNoKey) {
            if (a.prefix != b.prefix)
                return a.prefix < b.prefix;
            // Equal first bytes (a zero byte of the padding can stand for a NUL unit): the whole
            // keys decide, a prefix first.
            return std::string_view(base + starts[a.index], a.length)
                   < std::string_view(base + starts[b.index], b.length);
        }
        return list.at(qsizetype(a.index)).compare(list.at(qsizetype(b.index))) < 0;
    });
    // The texts are moved into their places, not copied: a copy would touch every text's shared
    // data once more, all over memory.
    QStringList sorted;
    sorted.reserve(list.size());
    for (const Item &item : items)
        sorted.append(std::move(list[qsizetype(item.index)]));
    list = std::move(sorted);
}

} // namespace

void SortHelpStrings(QStringList &list, bool exact)
{
    const auto count = static_cast<std::uint32_t>(list.size());
    if (count < 2)
        return;
    if (exact) {
        sortExactly(list);
        return;
    }
    std::vector<std::string> keys;
    keys.reserve(count);
    for (const QString &text : std::as_const(list))
        keys.push_back(foldedKey(text));
    const std::vector<std::uint32_t> order = ExchangeSortOrder(count, [&](std::uint32_t a, std::uint32_t b) {
        return compareBytes(keys[a], keys[b]);
    });
    QStringList sorted;
    sorted.reserve(list.size());
    for (std::uint32_t index : order)
        sorted.append(list[qsizetype(index)]);
    list = std::move(sorted);
}
