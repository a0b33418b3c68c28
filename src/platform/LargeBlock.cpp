/*
 * Takes large buffers straight from the system on a large-page boundary and small ones from the C
 * heap, and gives them back the way they came. The free functions map and unmap address space; a
 * LargeBlock owns one block, and its mapped length tells the two kinds of memory apart on release.
 * Moving a block empties its source, so the memory is freed once.
 */
#include "platform/LargeBlock.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

namespace {

// Below this a block comes from the C heap: large pages pay off only over many small ones.
constexpr std::size_t kLargeBytes = std::size_t(4) << 20;

} // namespace

void *MapLargePageAligned(std::size_t bytes)
{
#if defined(__linux__)
    if (bytes > SIZE_MAX - kLargePageBytes)
        return nullptr;
    // What lies before the boundary and after the block is given back.
    const std::size_t span = bytes + kLargePageBytes;
    void *raw = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    // Rounds up to the next boundary: a mapping starting at 3 MB gives 4 MB, so 1 MB is unmapped
    // in front and the other 1 MB of the spare 2 MB behind.
    const std::uintptr_t aligned = (start + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
    if (aligned > start)
        ::munmap(raw, aligned - start);
    const std::uintptr_t end = start + span;
    if (end > aligned + bytes)
        ::munmap(reinterpret_cast<void *>(aligned + bytes), end - (aligned + bytes));
    return reinterpret_cast<void *>(aligned);
#else
    (void)bytes;
    return nullptr;
#endif
}

void *MapLargePages(std::size_t bytes)
{
    void *block = MapLargePageAligned(bytes);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (block)
        ::madvise(block, bytes, MADV_HUGEPAGE);
#endif
    return block;
}

void UnmapLargePages(void *block, std::size_t bytes)
{
#if defined(__linux__)
    if (block)
        ::munmap(block, bytes);
#else
    (void)block;
    (void)bytes;
#endif
}

LargeBlock::LargeBlock(std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Two large pages of headroom: rounding up can add almost one, and the mapping adds another
    // for alignment.
    if (bytes >= kLargeBytes && bytes <= SIZE_MAX - 2 * kLargePageBytes) {
        const std::size_t length = (bytes + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
        m_data = static_cast<char *>(MapLargePages(length));
        if (!m_data)
            return;
        // For 5 MB asked, m_size is 5 MB and m_mapped 6 MB; unmapping needs the latter.
        m_size = bytes;
        m_mapped = length;
        return;
    }
#endif
    // malloc(0) may return null, which would read as failure.
    m_data = static_cast<char *>(std::malloc(bytes > 0 ? bytes : 1));
    m_size = m_data ? bytes : 0;
}

LargeBlock::~LargeBlock()
{
    release();
}

LargeBlock::LargeBlock(LargeBlock &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_mapped(std::exchange(other.m_mapped, 0))
{}

LargeBlock &LargeBlock::operator=(LargeBlock &&other) noexcept
{
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, 0);
    }
    return *this;
}

void LargeBlock::release()
{
    if (!m_data)
        return;
    if (m_mapped > 0)
        UnmapLargePages(m_data, m_mapped);
    else
        std::free(m_data);
    m_data = nullptr;
    m_size = m_mapped = 0;
}

} // namespace platform
