#include "help/utilities/HelpSort.h"

#include "platform/CodePage.h"
#include "runtime/records/ExchangeSort.h"

#include <algorithm>
#include <array>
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
// buffer. The sort moves small records holding eight of a key's bytes as a number and the text's
// place, and orders them by those numbers with a radix sort, eight bytes at a time: its work grows
// with the list and the bytes that tell keys apart, not with the list times its logarithm, and it
// walks its own arrays instead of jumping to keys or texts in scattered memory. A text with a
// surrogate unit gets no key; those are sorted as texts and merged in.
class ExactSort {
public:
    struct Item {
        std::uint64_t bytes = 0; // eight of the key's bytes from the current depth, big-endian, zero-padded
        std::uint32_t index = 0;
        std::uint32_t length = 0;
    };

    explicit ExactSort(const QStringList &list) : fList(list) {}

    // The texts' places in sorted order.
    std::vector<Item> order()
    {
        const auto count = static_cast<std::uint32_t>(fList.size());
        std::size_t units = 0;
        for (const QString &text : fList)
            units += std::size_t(text.size());
        fKeys.reserve(units + units / 4 + 8);
        fStarts.resize(count);
        std::vector<Item> keyed, unkeyed;
        keyed.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            Item item;
            item.index = i;
            if (makeKey(fList.at(qsizetype(i)), i, item.length)) {
                item.bytes = bytesAt(item, 0);
                keyed.push_back(item);
            } else {
                item.length = kNoKey;
                unkeyed.push_back(item);
            }
        }
        fBuffer.resize(keyed.size());
        sortKeyed(keyed.data(), keyed.data() + keyed.size(), 0);
        if (unkeyed.empty())
            return keyed;
        std::sort(unkeyed.begin(), unkeyed.end(), [this](const Item &a, const Item &b) { return textLess(a, b); });
        std::vector<Item> merged(count);
        std::merge(keyed.begin(), keyed.end(), unkeyed.begin(), unkeyed.end(), merged.begin(),
                   [this](const Item &a, const Item &b) { return textLess(a, b); });
        return merged;
    }

private:
    static constexpr std::ptrdiff_t kSmallRange = 48;

    bool makeKey(const QString &text, std::uint32_t i, std::uint32_t &length)
    {
        const std::size_t start = fKeys.size();
        fStarts[i] = start;
        for (const QChar c : text) {
            const char16_t unit = c.unicode();
            if (unit < 0x80) {
                fKeys += char(unit);
            } else if (c.isSurrogate()) {
                fKeys.resize(start);
                return false;
            } else if (unit < 0x800) {
                const char two[2] = {char(0xC0 | (unit >> 6)), char(0x80 | (unit & 0x3F))};
                fKeys.append(two, 2);
            } else {
                const char three[3] = {char(0xE0 | (unit >> 12)), char(0x80 | ((unit >> 6) & 0x3F)),
                                       char(0x80 | (unit & 0x3F))};
                fKeys.append(three, 3);
            }
        }
        length = static_cast<std::uint32_t>(fKeys.size() - start);
        return true;
    }

    std::string_view key(const Item &item) const { return {fKeys.data() + fStarts[item.index], item.length}; }

    std::uint64_t bytesAt(const Item &item, std::size_t depth) const
    {
        const char *k = fKeys.data() + fStarts[item.index];
        std::uint64_t bytes = 0;
        for (std::size_t b = depth; b < depth + 8; ++b)
            bytes = bytes << 8 | (b < item.length ? static_cast<unsigned char>(k[b]) : 0u);
        return bytes;
    }

    // Keys in the order of their code units; a text without a key by the text itself. The two
    // agree wherever both exist.
    bool textLess(const Item &a, const Item &b) const
    {
        if (a.length != kNoKey && b.length != kNoKey)
            return key(a) < key(b);
        return fList.at(qsizetype(a.index)).compare(fList.at(qsizetype(b.index))) < 0;
    }

    // Stable counting sort by `bytes`, one byte at a time from the lowest; a byte every record
    // shares is skipped.
    void radixByBytes(Item *first, Item *last)
    {
        const auto n = static_cast<std::size_t>(last - first);
        std::array<std::array<std::uint32_t, 256>, 8> counts{};
        for (const Item *it = first; it != last; ++it)
            for (std::size_t b = 0; b < 8; ++b)
                ++counts[b][(it->bytes >> (8 * b)) & 0xFF];
        Item *from = first;
        Item *to = fBuffer.data();
        for (std::size_t b = 0; b < 8; ++b) {
            std::array<std::uint32_t, 256> &at = counts[b];
            if (at[(first->bytes >> (8 * b)) & 0xFF] == n)
                continue;
            std::uint32_t sum = 0;
            for (std::uint32_t &c : at) {
                const std::uint32_t here = c;
                c = sum;
                sum += here;
            }
            for (const Item *it = from; it != from + n; ++it)
                to[at[(it->bytes >> (8 * b)) & 0xFF]++] = *it;
            std::swap(from, to);
        }
        if (from != first)
            std::copy(from, from + n, first);
    }

    // Sorts records whose keys agree in their first `depth` bytes, `bytes` holding the next eight.
    void sortKeyed(Item *first, Item *last, std::size_t depth)
    {
        const auto wholeKeys = [this](const Item &a, const Item &b) { return key(a) < key(b); };
        if (last - first < kSmallRange) {
            std::sort(first, last, wholeKeys);
            return;
        }
        radixByBytes(first, last);
        for (Item *run = first; run != last;) {
            Item *end = run + 1;
            bool goesOn = run->length > depth + 8;
            while (end != last && end->bytes == run->bytes) {
                goesOn = goesOn || end->length > depth + 8;
                ++end;
            }
            // Equal bytes here: the keys that go on are told apart further in; where all end
            // within these bytes, a zero of the padding may stand for a NUL, and whole keys decide.
            if (end - run > 1) {
                if (goesOn) {
                    for (Item *it = run; it != end; ++it)
                        it->bytes = bytesAt(*it, depth + 8);
                    sortKeyed(run, end, depth + 8);
                } else {
                    std::sort(run, end, wholeKeys);
                }
            }
            run = end;
        }
    }

    static constexpr std::uint32_t kNoKey = 0xFFFFFFFFu;
    const QStringList &fList;
    std::string fKeys;
    std::vector<std::size_t> fStarts;
    std::vector<Item> fBuffer;
};

void sortExactly(QStringList &list)
{
    const std::vector<ExactSort::Item> order = ExactSort(list).order();
    // The texts are moved into their places, not copied: a copy would touch every text's shared
    // data once more, all over memory.
    QStringList sorted;
    sorted.reserve(list.size());
    for (const ExactSort::Item &item : order)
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
