#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// A text of bytes held by one pointer, for models that keep hundreds of thousands of texts (a
// dictionary's entries hold four each). The pointer leads to the text's size (four bytes), its
// bytes and a NUL, or is null for the empty text, so data() and c_str() need no branch beyond the
// null check and an empty text takes no memory at all.
//
// A text's bytes live in a heap block of their own, or, when a file is read (assignPacked), in a
// shared 64 KB chunk filled one text after the other. A chunk counts the texts living in it, a text
// finds its chunk by rounding its address down to the chunk size, and the chunk is freed with the
// last of them: a text never depends on the document it was read into (entries are copied, moved
// between documents and kept by undo), and closing a large document frees a few hundred chunks
// instead of a block per text. Copies, and texts assigned or grown later, take a heap block.
//
// Reads like a const std::string (and converts to one and to std::string_view); the few changes
// that call sites make are offered too. Bytes may be anything, NUL included.
class CompactText {
public:
    using value_type = char;
    using traits_type = std::char_traits<char>;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = char &;
    using const_reference = const char &;
    using iterator = char *;
    using const_iterator = const char *;
    static constexpr size_type npos = std::string_view::npos;

    // Chunks are this large and aligned to their size; texts over kMaxPackedBytes never go in one.
    static constexpr std::size_t kChunkBytes = std::size_t(64) << 10;
    static constexpr std::size_t kMaxPackedBytes = std::size_t(4) << 10;
    // Texts are at most this long (a stored length is a signed 32-bit number).
    static constexpr std::size_t kMaxSize = 0x7FFFFFFF;

    CompactText() noexcept = default;
    CompactText(std::string_view text) { assign(text); }
    CompactText(const std::string &text) { assign(std::string_view(text)); }
    CompactText(const char *text) { assign(std::string_view(text)); }
    CompactText(const char *text, size_type size) { assign(std::string_view(text, size)); }
    CompactText(const CompactText &other) { assign(other.view()); }
    CompactText(CompactText &&other) noexcept : fText(other.fText) { other.fText = nullptr; }
    ~CompactText() { release(fText); }

    CompactText &operator=(const CompactText &other) { return assign(other.view()); }
    CompactText &operator=(CompactText &&other) noexcept
    {
        if (this != &other) {
            release(fText);
            fText = other.fText;
            other.fText = nullptr;
        }
        return *this;
    }
    CompactText &operator=(std::string_view text) { return assign(text); }
    CompactText &operator=(const std::string &text) { return assign(std::string_view(text)); }
    CompactText &operator=(const char *text) { return assign(std::string_view(text)); }
    CompactText &operator=(char c) { return assign(std::string_view(&c, 1)); }

    // A heap block of its own (none for the empty text).
    CompactText &assign(std::string_view text);
    CompactText &assign(const char *text, size_type size) { return assign(std::string_view(text, size)); }
    CompactText &assign(size_type count, char c);
    // The bytes go into this thread's fill chunk, for the many texts of a file being read.
    CompactText &assignPacked(std::string_view text);
    // A packed text of `size` bytes whose contents the caller writes next (before any other use).
    char *assignPackedBytes(size_type size);
    void clear() noexcept
    {
        release(fText);
        fText = nullptr;
    }
    void swap(CompactText &other) noexcept
    {
        char *text = fText;
        fText = other.fText;
        other.fText = text;
    }

    size_type size() const noexcept { return fText ? head(fText) & kSizeBits : 0; }
    size_type length() const noexcept { return size(); }
    bool empty() const noexcept { return fText == nullptr; }
    static constexpr size_type max_size() noexcept { return kMaxSize; }
    const char *data() const noexcept { return fText ? fText + kHeadBytes : kEmpty; }
    char *data() noexcept { return fText ? fText + kHeadBytes : kEmpty; }
    const char *c_str() const noexcept { return data(); }
    std::string_view view() const noexcept { return {data(), size()}; }
    std::string str() const { return std::string(data(), size()); }
    operator std::string_view() const noexcept { return view(); }
    operator std::string() const { return str(); }

    const char &operator[](size_type i) const noexcept { return data()[i]; }
    char &operator[](size_type i) noexcept { return data()[i]; }
    const char &at(size_type i) const;
    char &at(size_type i);
    const char &front() const noexcept { return data()[0]; }
    const char &back() const noexcept { return data()[size() - 1]; }
    const_iterator begin() const noexcept { return data(); }
    const_iterator end() const noexcept { return data() + size(); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }
    iterator begin() noexcept { return data(); }
    iterator end() noexcept { return data() + size(); }

    size_type find(std::string_view s, size_type pos = 0) const noexcept { return view().find(s, pos); }
    size_type find(char c, size_type pos = 0) const noexcept { return view().find(c, pos); }
    size_type find(const char *s, size_type pos, size_type n) const { return view().find(s, pos, n); }
    size_type rfind(std::string_view s, size_type pos = npos) const noexcept { return view().rfind(s, pos); }
    size_type rfind(char c, size_type pos = npos) const noexcept { return view().rfind(c, pos); }
    size_type find_first_of(std::string_view s, size_type pos = 0) const noexcept
    {
        return view().find_first_of(s, pos);
    }
    size_type find_first_of(char c, size_type pos = 0) const noexcept { return view().find_first_of(c, pos); }
    size_type find_last_of(std::string_view s, size_type pos = npos) const noexcept
    {
        return view().find_last_of(s, pos);
    }
    size_type find_last_of(char c, size_type pos = npos) const noexcept { return view().find_last_of(c, pos); }
    size_type find_first_not_of(std::string_view s, size_type pos = 0) const noexcept
    {
        return view().find_first_not_of(s, pos);
    }
    size_type find_first_not_of(char c, size_type pos = 0) const noexcept { return view().find_first_not_of(c, pos); }
    size_type find_last_not_of(std::string_view s, size_type pos = npos) const noexcept
    {
        return view().find_last_not_of(s, pos);
    }
    size_type find_last_not_of(char c, size_type pos = npos) const noexcept { return view().find_last_not_of(c, pos); }
    bool starts_with(std::string_view s) const noexcept { return view().starts_with(s); }
    bool starts_with(char c) const noexcept { return view().starts_with(c); }
    bool ends_with(std::string_view s) const noexcept { return view().ends_with(s); }
    bool ends_with(char c) const noexcept { return view().ends_with(c); }
    bool contains(std::string_view s) const noexcept { return view().find(s) != npos; }
    bool contains(char c) const noexcept { return view().find(c) != npos; }

    // As std::string: std::out_of_range when pos passes the end.
    std::string substr(size_type pos = 0, size_type count = npos) const;
    int compare(std::string_view s) const noexcept { return view().compare(s); }
    int compare(size_type pos, size_type count, std::string_view s) const { return view().compare(pos, count, s); }
    int compare(size_type pos, size_type count, std::string_view s, size_type pos2, size_type count2 = npos) const
    {
        return view().compare(pos, count, s, pos2, count2);
    }

    // Changes: a packed text that grows moves to a heap block; a heap block grows in steps, so
    // appending one character at a time costs amortised constant time.
    CompactText &replace(size_type pos, size_type count, std::string_view s);
    CompactText &append(std::string_view s) { return replace(size(), 0, s); }
    CompactText &append(size_type count, char c);
    CompactText &append(const char *s, size_type n) { return append(std::string_view(s, n)); }
    CompactText &insert(size_type pos, std::string_view s) { return replace(pos, 0, s); }
    CompactText &insert(size_type pos, size_type count, char c);
    CompactText &erase(size_type pos = 0, size_type count = npos);
    void push_back(char c) { append(std::string_view(&c, 1)); }
    void pop_back() { erase(size() - 1, 1); }
    void resize(size_type size, char c = '\0');
    // Lets a routine that changes a std::string change this text: it changes a copy, which is
    // assigned back only where it differs, so a text left as it was keeps its place. Returns what
    // the routine returns.
    template <class Change>
    auto edit(Change &&change)
    {
        std::string copy = str();
        if constexpr (std::is_void_v<std::invoke_result_t<Change, std::string &>>) {
            std::forward<Change>(change)(copy);
            assignIfChanged(copy);
        } else {
            auto result = std::forward<Change>(change)(copy);
            assignIfChanged(copy);
            return result;
        }
    }
    void assignIfChanged(std::string_view text)
    {
        if (view() != text)
            assign(text);
    }

    CompactText &operator+=(std::string_view s) { return append(s); }
    CompactText &operator+=(const CompactText &s) { return append(s.view()); }
    CompactText &operator+=(const std::string &s) { return append(std::string_view(s)); }
    CompactText &operator+=(const char *s) { return append(std::string_view(s)); }
    CompactText &operator+=(char c) { return append(std::string_view(&c, 1)); }

    friend bool operator==(const CompactText &a, const CompactText &b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const CompactText &a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const CompactText &a, const std::string &b) noexcept { return a.view() == b; }
    friend bool operator==(const CompactText &a, const char *b) noexcept { return a.view() == b; }
    friend std::strong_ordering operator<=>(const CompactText &a, const CompactText &b) noexcept
    {
        return a.view() <=> b.view();
    }
    friend std::strong_ordering operator<=>(const CompactText &a, std::string_view b) noexcept
    {
        return a.view() <=> b;
    }
    friend std::strong_ordering operator<=>(const CompactText &a, const std::string &b) noexcept
    {
        return a.view() <=> std::string_view(b);
    }
    friend std::strong_ordering operator<=>(const CompactText &a, const char *b) noexcept
    {
        return a.view() <=> std::string_view(b);
    }

    // For tests: chunks held now (by texts or by a fill under way), over all threads.
    static std::size_t ChunksInUse() noexcept;
    // For tests: whether the bytes live in a chunk, and ends this thread's fill chunk, so that the
    // next packed text starts a new one.
    bool isPacked() const noexcept { return fText && (head(fText) & kPackedBit) != 0; }
    static void EndFillChunk() noexcept;

private:
    static constexpr std::size_t kHeadBytes = 4;
    static constexpr std::uint32_t kPackedBit = 0x80000000u;
    static constexpr std::uint32_t kSizeBits = 0x7FFFFFFFu;
    static inline char kEmpty[1] = {};

    static std::uint32_t head(const char *text) noexcept
    {
        std::uint32_t word;
        std::memcpy(&word, text, sizeof word);
        return word;
    }
    // Gives a text's bytes back: to the heap, or to its chunk's count.
    static void release(char *text) noexcept
    {
        if (text)
            releaseBytes(text);
    }
    static void releaseBytes(char *text) noexcept;
    // A heap block for a text of `size` bytes, its head and NUL written.
    static char *newHeapText(std::size_t size);

    char *fText = nullptr;
};

inline void swap(CompactText &a, CompactText &b) noexcept
{
    a.swap(b);
}

std::string operator+(const CompactText &a, const CompactText &b);
std::string operator+(const CompactText &a, std::string_view b);
std::string operator+(const CompactText &a, const std::string &b);
std::string operator+(const CompactText &a, const char *b);
std::string operator+(const CompactText &a, char b);
std::string operator+(std::string_view a, const CompactText &b);
std::string operator+(const std::string &a, const CompactText &b);
std::string operator+(std::string &&a, const CompactText &b);
std::string operator+(const char *a, const CompactText &b);
std::string operator+(char a, const CompactText &b);

std::ostream &operator<<(std::ostream &out, const CompactText &text);
// Test failures show the text as a string.
void PrintTo(const CompactText &text, std::ostream *out);

template <>
struct std::hash<CompactText> {
    std::size_t operator()(const CompactText &text) const noexcept { return std::hash<std::string_view>{}(text); }
};
