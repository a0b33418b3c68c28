#include "runtime/text/CompactText.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <bit>
#include <cstdlib>
#include <new>
#include <ostream>
#include <stdexcept>

namespace {

// The head of a chunk: the texts living in it, plus, while the chunk is still being filled, a
// bias that the fill gives back when it moves on. The texts it will still make are counted in the
// bias, so a fill counts its texts with plain arithmetic, and only a text's end touches the count.
//
// Chunks are allocated in runs of several at a time, each run one aligned block: the heap leaves up
// to a chunk's size unused before every aligned block, so that chunks taken one by one would hold
// the heap's room twice over. A run goes with the last of its chunks; a run's chunks that no fill
// has opened yet count as living until the thread's fill lets them go.
struct Chunk {
    std::atomic<std::uint32_t> Live;
    // The chunk's place in its run.
    std::uint32_t Place;
    // In a run's first chunk: the run's chunks not yet gone.
    std::atomic<std::uint32_t> RunLive;
};

constexpr std::size_t kChunkHeadBytes = 16;
static_assert(sizeof(Chunk) <= kChunkHeadBytes);
// A thread's runs grow from one chunk to this many, so that a small file takes a single chunk.
constexpr std::uint32_t kMaxRunChunks = 16;
// More than a chunk can hold texts (each takes at least eight bytes).
constexpr std::uint32_t kFillBias = std::uint32_t(1) << 30;
static_assert(CompactText::kChunkBytes / 8 < kFillBias);
static_assert(CompactText::kMaxPackedBytes + 8 <= CompactText::kChunkBytes - kChunkHeadBytes);

std::atomic<std::size_t> chunkCount{0};

Chunk *chunkOf(const char *text)
{
    return reinterpret_cast<Chunk *>(reinterpret_cast<std::uintptr_t>(text) & ~(CompactText::kChunkBytes - 1));
}

// Takes `count` chunks off a run's count (given its first chunk); the run goes when none is left.
void dropFromRun(Chunk *first, std::uint32_t count) noexcept
{
    if (count > 0 && first->RunLive.fetch_sub(count, std::memory_order_acq_rel) == count)
        std::free(first);
}

void freeChunk(Chunk *chunk) noexcept
{
    chunkCount.fetch_sub(1, std::memory_order_relaxed);
    auto *first = reinterpret_cast<Chunk *>(reinterpret_cast<char *>(chunk)
                                            - std::size_t(chunk->Place) * CompactText::kChunkBytes);
    dropFromRun(first, 1);
}

// Takes `count` texts off a chunk's count; the chunk goes when none is left.
void dropFromChunk(Chunk *chunk, std::uint32_t count) noexcept
{
    if (chunk->Live.fetch_sub(count, std::memory_order_acq_rel) == count)
        freeChunk(chunk);
}

// The chunk this thread fills: texts are placed one after the other, each at a four-byte boundary.
// The chunks after the one being filled come from the thread's current run while it has any left.
struct Fill {
    Chunk *chunk = nullptr;
    char *next = nullptr;
    char *end = nullptr;
    std::uint32_t made = 0;
    Chunk *run = nullptr;
    std::uint32_t runChunks = 0;
    std::uint32_t runOpened = 0;
    std::uint32_t nextRunChunks = 1;

    ~Fill()
    {
        close();
        if (run)
            dropFromRun(run, runChunks - runOpened);
    }

    void close() noexcept
    {
        if (!chunk)
            return;
        dropFromChunk(chunk, kFillBias - made);
        chunk = nullptr;
        next = end = nullptr;
        made = 0;
    }

    char *take(std::size_t bytes)
    {
        if (static_cast<std::size_t>(end - next) < bytes)
            open();
        char *at = next;
        next += bytes;
        ++made;
        return at;
    }

    void open()
    {
        if (runOpened == runChunks) {
            // The run is all opened (and may be gone with its texts): a new one.
            const std::uint32_t chunks = nextRunChunks;
            void *memory = std::aligned_alloc(CompactText::kChunkBytes, chunks * CompactText::kChunkBytes);
            if (!memory)
                throw std::bad_alloc();
            run = new (memory) Chunk{0, 0, chunks};
            runChunks = chunks;
            runOpened = 0;
            nextRunChunks = std::min(chunks * 2, kMaxRunChunks);
        }
        close();
        char *memory = reinterpret_cast<char *>(run) + std::size_t(runOpened) * CompactText::kChunkBytes;
        if (runOpened == 0)
            run->Live.store(kFillBias, std::memory_order_relaxed);
        else
            new (memory) Chunk{kFillBias, runOpened, 0};
        chunk = reinterpret_cast<Chunk *>(memory);
        ++runOpened;
        chunkCount.fetch_add(1, std::memory_order_relaxed);
        next = static_cast<char *>(memory) + kChunkHeadBytes;
        end = static_cast<char *>(memory) + CompactText::kChunkBytes;
    }
};

thread_local Fill fill;

constexpr std::size_t kHead = 4;

// The bytes of a heap block for a text of `size` bytes: a function of the size alone, so that a
// text knows its room without storing it. Steps of 16 bytes up to 128, then of a quarter of the
// power of two below, so that a text grown a character at a time is copied seldom and at most a
// fifth of a block lies unused.
std::size_t heapBytes(std::size_t size)
{
    const std::size_t need = size + kHead + 1;
    if (need <= 128)
        return (need + 15) & ~std::size_t(15);
    const std::size_t quarter = std::bit_floor(need) / 4;
    return (need + quarter - 1) / quarter * quarter;
}

void putHead(char *text, std::uint32_t word)
{
    std::memcpy(text, &word, sizeof word);
}

bool overlaps(std::string_view s, const char *from, std::size_t size)
{
    return !s.empty() && size > 0 && std::less_equal<>()(from, s.data()) && std::less<>()(s.data(), from + size);
}

} // namespace

char *CompactText::newHeapText(std::size_t size)
{
    if (size > kMaxSize)
        throw std::length_error("text too long");
    auto *text = static_cast<char *>(std::malloc(heapBytes(size)));
    if (!text)
        throw std::bad_alloc();
    putHead(text, static_cast<std::uint32_t>(size));
    text[kHead + size] = '\0';
    return text;
}

void CompactText::releaseBytes(char *text) noexcept
{
    if (head(text) & kPackedBit)
        dropFromChunk(chunkOf(text), 1);
    else
        std::free(text);
}

CompactText &CompactText::assign(std::string_view text)
{
    if (text.empty()) {
        clear();
        return *this;
    }
    if (fText && !isPacked() && heapBytes(text.size()) == heapBytes(size())) {
        // The block has room: a text assigned part of itself is moved within it.
        std::memmove(fText + kHead, text.data(), text.size());
        putHead(fText, static_cast<std::uint32_t>(text.size()));
        fText[kHead + text.size()] = '\0';
        return *this;
    }
    char *made = newHeapText(text.size());
    std::memcpy(made + kHead, text.data(), text.size());
    release(fText);
    fText = made;
    return *this;
}

CompactText &CompactText::assign(size_type count, char c)
{
    clear();
    return append(count, c);
}

char *CompactText::assignPackedBytes(size_type size)
{
    if (size == 0) {
        clear();
        return kEmpty;
    }
    if (size > kMaxPackedBytes) {
        char *made = newHeapText(size);
        release(fText);
        fText = made;
        return made + kHead;
    }
    char *made = fill.take((kHead + size + 1 + 3) & ~std::size_t(3));
    putHead(made, static_cast<std::uint32_t>(size) | kPackedBit);
    made[kHead + size] = '\0';
    release(fText);
    fText = made;
    return made + kHead;
}

CompactText &CompactText::assignPacked(std::string_view text)
{
    if (text.size() > kMaxPackedBytes)
        return assign(text);
    // A text assigned part of itself: its old bytes are given back only after the copy.
    char *old = fText;
    fText = nullptr;
    try {
        char *bytes = assignPackedBytes(text.size());
        if (!text.empty())
            std::memcpy(bytes, text.data(), text.size());
    } catch (...) {
        fText = old;
        throw;
    }
    release(old);
    return *this;
}

const char &CompactText::at(size_type i) const
{
    if (i >= size())
        throw std::out_of_range("CompactText::at");
    return data()[i];
}

char &CompactText::at(size_type i)
{
    if (i >= size())
        throw std::out_of_range("CompactText::at");
    return data()[i];
}

std::string CompactText::substr(size_type pos, size_type count) const
{
    return std::string(view().substr(pos, count));
}

CompactText &CompactText::replace(size_type pos, size_type count, std::string_view s)
{
    const size_type old = size();
    if (pos > old)
        throw std::out_of_range("CompactText::replace");
    count = std::min(count, old - pos);
    if (s.size() > kMaxSize - (old - count))
        throw std::length_error("text too long");
    const size_type n = old - count + s.size();
    if (n == 0) {
        clear();
        return *this;
    }
    const size_type tail = old - pos - count;
    const bool packed = isPacked();
    if (fText && !overlaps(s, data(), old)) {
        if (!packed && heapBytes(n) != heapBytes(old)) {
            auto *grown = static_cast<char *>(std::realloc(fText, heapBytes(n)));
            if (!grown)
                throw std::bad_alloc();
            fText = grown;
        }
        if (!packed || n <= old) {
            char *bytes = fText + kHead;
            std::memmove(bytes + pos + s.size(), bytes + pos + count, tail);
            if (!s.empty())
                std::memcpy(bytes + pos, s.data(), s.size());
            putHead(fText, static_cast<std::uint32_t>(n) | (packed ? kPackedBit : 0));
            bytes[n] = '\0';
            return *this;
        }
    }
    char *made = newHeapText(n);
    const char *from = data();
    std::memcpy(made + kHead, from, pos);
    if (!s.empty())
        std::memcpy(made + kHead + pos, s.data(), s.size());
    std::memcpy(made + kHead + pos + s.size(), from + pos + count, tail);
    release(fText);
    fText = made;
    return *this;
}

CompactText &CompactText::append(size_type count, char c)
{
    return insert(size(), count, c);
}

CompactText &CompactText::insert(size_type pos, size_type count, char c)
{
    return replace(pos, 0, std::string(count, c));
}

CompactText &CompactText::erase(size_type pos, size_type count)
{
    return replace(pos, count, {});
}

void CompactText::resize(size_type size, char c)
{
    const size_type old = this->size();
    if (size < old)
        erase(size);
    else if (size > old)
        append(size - old, c);
}

std::size_t CompactText::ChunksInUse() noexcept
{
    return chunkCount.load(std::memory_order_relaxed);
}

void CompactText::EndFillChunk() noexcept
{
    fill.close();
}

namespace {

std::string joined(std::string_view a, std::string_view b)
{
    std::string out;
    out.reserve(a.size() + b.size());
    out.append(a);
    out.append(b);
    return out;
}

} // namespace

std::string operator+(const CompactText &a, const CompactText &b)
{
    return joined(a, b);
}

std::string operator+(const CompactText &a, std::string_view b)
{
    return joined(a, b);
}

std::string operator+(const CompactText &a, const std::string &b)
{
    return joined(a, b);
}

std::string operator+(const CompactText &a, const char *b)
{
    return joined(a, b);
}

std::string operator+(const CompactText &a, char b)
{
    return joined(a, std::string_view(&b, 1));
}

std::string operator+(std::string_view a, const CompactText &b)
{
    return joined(a, b);
}

std::string operator+(const std::string &a, const CompactText &b)
{
    return joined(a, b);
}

std::string operator+(std::string &&a, const CompactText &b)
{
    a.append(b.view());
    return std::move(a);
}

std::string operator+(const char *a, const CompactText &b)
{
    return joined(a, b);
}

std::string operator+(char a, const CompactText &b)
{
    return joined(std::string_view(&a, 1), b);
}

std::ostream &operator<<(std::ostream &out, const CompactText &text)
{
    return out << text.view();
}

void PrintTo(const CompactText &text, std::ostream *out)
{
    *out << '"' << text.view() << '"';
}
