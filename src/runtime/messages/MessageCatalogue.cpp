#include "runtime/messages/MsgB.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The numbered catalogue of every text the system shows. The rows live in MessageCatalogueData.inc;
// this file only routes a number to its row. Titled entries are assembled on every lookup because
// the separator changes while a text report is being written.

namespace {

struct CatalogueRow {
    int number;
    const char *title; // null for a single entry
    const char *text;  // '\001' marks a second separator
};

// Read at compile time only: what the program keeps is kTexts and kPacked below.
constexpr CatalogueRow kRows[] = {
#include "runtime/messages/MessageCatalogueData.inc"
};

constexpr std::size_t kRowCount = std::size(kRows);

// The texts are packed at compile time into one array, with each row holding offsets into it: a
// table of pointers to the texts would need a relocation for each, and its pages copying, at every
// start of the program.
constexpr std::uint32_t kNoTitle = 0xFFFFFFFF;

struct PackedRow {
    std::uint32_t title; // kNoTitle for a single entry
    std::uint32_t text;
};

constexpr std::size_t lengthOf(const char *text)
{
    std::size_t length = 0;
    while (text[length] != '\0')
        ++length;
    return length;
}

// Every text with its terminating null; a title only where the row has one.
constexpr std::size_t packedBytes()
{
    std::size_t bytes = 0;
    for (const CatalogueRow &row : kRows) {
        if (row.title)
            bytes += lengthOf(row.title) + 1;
        bytes += lengthOf(row.text) + 1;
    }
    return bytes;
}

constexpr std::size_t kPackedBytes = packedBytes();
static_assert(kPackedBytes < kNoTitle, "the catalogue's texts outgrew their offsets");

struct PackedCatalogue {
    std::array<char, kPackedBytes> texts{};
    std::array<PackedRow, kRowCount> rows{};
};

constexpr PackedCatalogue pack()
{
    PackedCatalogue packed{};
    std::size_t at = 0;
    const auto copy = [&](const char *text) {
        const auto offset = std::uint32_t(at);
        for (const char *p = text; *p != '\0'; ++p)
            packed.texts[at++] = *p;
        packed.texts[at++] = '\0';
        return offset;
    };
    for (std::size_t i = 0; i < kRowCount; ++i) {
        packed.rows[i].title = kRows[i].title ? copy(kRows[i].title) : kNoTitle;
        packed.rows[i].text = copy(kRows[i].text);
    }
    return packed;
}

constexpr PackedCatalogue kPacked = pack();

constexpr char kSecondSeparator = '\001';

// The banks split the numbers into ranges; a number outside every range has no entry. The ranges
// also decide which numbers a row may use, so a row outside them can never be reached.
struct Bank {
    int first;
    unsigned lastOffset;
};

constexpr std::array<Bank, 7> kBanks{
    {{0, 498}, {500, 499}, {1000, 377}, {2000, 199}, {2200, 169}, {2500, 199}, {2700, 192}}};

constexpr int kHighestNumber = 2892;
constexpr std::uint16_t kNoRow = 0xFFFF;

// Dense number -> row table, built at compile time so a lookup is one index.
constexpr std::array<std::uint16_t, kHighestNumber + 1> buildIndex()
{
    std::array<std::uint16_t, kHighestNumber + 1> index{};
    for (auto &slot : index)
        slot = kNoRow;
    for (std::size_t i = 0; i < kRowCount; ++i)
        index[std::size_t(kRows[i].number)] = std::uint16_t(i);
    return index;
}

constexpr auto kIndex = buildIndex();

constexpr bool rowsAreSortedAndUnique()
{
    for (std::size_t i = 1; i < std::size(kRows); ++i)
        if (kRows[i - 1].number >= kRows[i].number)
            return false;
    return kRows[0].number >= 1 && kRows[std::size(kRows) - 1].number <= kHighestNumber;
}
static_assert(rowsAreSortedAndUnique(), "catalogue rows must be sorted by number, without repeats");

// Bank choice follows signed comparisons, so a negative number goes to the first bank and then
// falls out of its range as a huge unsigned offset.
const Bank &bankFor(int number)
{
    if (number < 500)
        return kBanks[0];
    if (number < 1000)
        return kBanks[1];
    if (number < 2000)
        return kBanks[2];
    if (number < 2200)
        return kBanks[3];
    if (number < 2500)
        return kBanks[4];
    if (number >= 2700)
        return kBanks[6];
    return kBanks[5];
}

void appendText(std::string &out, const char *text)
{
    for (const char *p = text; *p; ++p) {
        if (*p == kSecondSeparator)
            out += MessageSeparator;
        else
            out += *p;
    }
}

} // namespace

void GetMessageText(MessageNumber number, std::string &text)
{
    const Bank &bank = bankFor(number);
    const unsigned offset = unsigned(int(number) - bank.first);
    if (offset > bank.lastOffset)
        return;
    const std::uint16_t row = kIndex[std::size_t(bank.first) + offset];
    if (row == kNoRow)
        return;
    const PackedRow &entry = kPacked.rows[row];
    std::string assembled;
    if (entry.title != kNoTitle) {
        assembled = kPacked.texts.data() + entry.title;
        assembled += MessageSeparator;
    }
    appendText(assembled, kPacked.texts.data() + entry.text);
    text = std::move(assembled);
}
