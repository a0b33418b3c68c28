#pragma once

#include <cstddef>

namespace platform {

// The large page of the systems that have them.
inline constexpr std::size_t kLargePageBytes = std::size_t(2) << 20;

// Address space of `bytes` bytes (a multiple of the large page) starting on a large-page boundary,
// so that every large page of it can be backed by one. Its bytes are zero. Null where no such
// mapping can be had. Given back with UnmapLargePages and the same size.
void *MapLargePageAligned(std::size_t bytes);
// The same, advised to be backed by large pages (only advice: where large pages are not to be had
// it is mapped as usual).
void *MapLargePages(std::size_t bytes);
void UnmapLargePages(void *block, std::size_t bytes);

// A block of memory for a large buffer that is filled whole and soon given back, such as a file's
// bytes being read. A large one lies in memory of its own that the system may map in large pages:
// filling fresh memory one small page at a time cost more than reading a large help document's
// file did. A small one comes from the C heap. Its bytes are not cleared.
class LargeBlock {
public:
    LargeBlock() = default;
    // Null data() when the memory cannot be had.
    explicit LargeBlock(std::size_t bytes);
    ~LargeBlock();
    LargeBlock(LargeBlock &&other) noexcept;
    LargeBlock &operator=(LargeBlock &&other) noexcept;
    LargeBlock(const LargeBlock &) = delete;
    LargeBlock &operator=(const LargeBlock &) = delete;

    char *data() const { return m_data; }
    std::size_t size() const { return m_size; }

private:
    void release();

    char *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_mapped = 0; // the length of its own mapping; 0 for a block of the C heap
};

} // namespace platform
