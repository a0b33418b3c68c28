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
constexpr std::size_t kLargePage = std::size_t(2) << 20;

} // namespace

LargeBlock::LargeBlock(std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kLargeBytes && bytes <= SIZE_MAX - 2 * kLargePage) {
        // Address space starting on a large-page boundary, so that every large page of the block
        // can be backed by one; what lies before the boundary and after the block is given back.
        const std::size_t length = (bytes + kLargePage - 1) & ~(kLargePage - 1);
        const std::size_t span = length + kLargePage;
        void *raw = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED)
            return;
        const auto start = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t aligned = (start + kLargePage - 1) & ~(kLargePage - 1);
        if (aligned > start)
            ::munmap(raw, aligned - start);
        const std::uintptr_t end = start + span;
        if (end > aligned + length)
            ::munmap(reinterpret_cast<void *>(aligned + length), end - (aligned + length));
        // Only a hint: where large pages are not to be had the memory is mapped as usual.
        ::madvise(reinterpret_cast<void *>(aligned), length, MADV_HUGEPAGE);
        m_data = reinterpret_cast<char *>(aligned);
        m_size = bytes;
        m_mapped = length;
        return;
    }
#endif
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
#if defined(__linux__)
    if (m_mapped > 0)
        ::munmap(m_data, m_mapped);
    else
        std::free(m_data);
#else
    std::free(m_data);
#endif
    m_data = nullptr;
    m_size = m_mapped = 0;
}

} // namespace platform
