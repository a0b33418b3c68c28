#include "help/utilities/HelpSort.h"

#include "platform/CodePage.h"
#include "runtime/records/ExchangeSort.h"

#include <algorithm>
#include <cstdint>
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

// A text's UTF-16 code units as bytes whose order is the units' order one by one: each unit is
// written as UTF-8 writes a character of that number (one byte for ASCII, so most keys stay inside
// the string and the sort reads one array rather than every text). A text with a surrogate unit
// gets no key; it is compared as a text.
bool exactKey(const QString &text, std::string &key)
{
    key.clear();
    key.reserve(std::size_t(text.size()));
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (c.isSurrogate())
            return false;
        if (unit < 0x80) {
            key += char(unit);
        } else if (unit < 0x800) {
            key += char(0xC0 | (unit >> 6));
            key += char(0x80 | (unit & 0x3F));
        } else {
            key += char(0xE0 | (unit >> 12));
            key += char(0x80 | ((unit >> 6) & 0x3F));
            key += char(0x80 | (unit & 0x3F));
        }
    }
    return true;
}

// Exact mode: texts that compare equal are the same text, so their order among themselves cannot
// be seen and any sort gives the exchange sort's order. The keys are sorted where they lie, with
// the texts' places, so the sort walks its array in order instead of jumping to every key.
void sortExactly(QStringList &list)
{
    struct Item {
        std::string key;
        std::uint32_t index = 0;
        bool keyed = false;
    };
    const auto count = static_cast<std::uint32_t>(list.size());
    std::vector<Item> items(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        items[i].index = i;
        items[i].keyed = exactKey(list.at(qsizetype(i)), items[i].key);
    }
    std::sort(items.begin(), items.end(), [&list](const Item &a, const Item &b) {
        if (a.keyed && b.keyed)
            return a.key < b.key;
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
