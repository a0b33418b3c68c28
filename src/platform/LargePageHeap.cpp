#include "platform/LargePageHeap.h"

#include <cstdint>
#include <fstream>
#include <string>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define QV_LARGE_PAGE_HEAP 1
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#undef QV_LARGE_PAGE_HEAP
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#undef QV_LARGE_PAGE_HEAP
#endif
#endif

namespace platform {

#ifdef QV_LARGE_PAGE_HEAP

namespace {

// The size of a large page on x86-64 and the common ARM kernels.
constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
// MADV_COLLAPSE (Linux 6.1), which the C library's headers may not name yet.
constexpr int kCollapse = 25;

// "always [madvise] never": the hint counts unless large pages are switched off.
bool largePagesAvailable()
{
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    return std::getline(setting, line) && line.find("[never]") == std::string::npos;
}

} // namespace

bool PreferLargePagesForHeap(std::size_t reserve)
{
    static bool given = false;
    if (given || reserve == 0 || !largePagesAvailable())
        return given;
    const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // Blocks up to a few megabytes come from the heap too (by default the library maps each block
    // over 128 KB on its own, in small pages); the largest, pictures above all, map their own.
    ::mallopt(M_MMAP_THRESHOLD, 4 << 20);
    // The heap grows by the reserve at the next step, and keeps it: a trim would shrink the
    // marked area, and what grows after it again is not marked.
    ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(reserve + (std::size_t(64) << 20)));
    ::mallopt(M_TOP_PAD, static_cast<int>(reserve));
    // The heap's new part begins at a large-page boundary: what lay between the break and the
    // next boundary could only ever be had in small pages. The library takes a break moved by
    // someone else as a new, separate part of its heap; the skipped addresses are never touched.
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    const std::uintptr_t skip = (kLargePage - start % kLargePage) % kLargePage;
    if (skip > 0)
        ::sbrk(static_cast<std::intptr_t>(skip));
    auto *const before = static_cast<char *>(::sbrk(0));
    // Small blocks until the break moves: the library then takes the reserve with them.
    void *probe[64] = {};
    int taken = 0;
    while (taken < 64 && static_cast<char *>(::sbrk(0)) == before) {
        probe[taken] = ::malloc(60 << 10);
        if (!probe[taken])
            break;
        ++taken;
    }
    auto *const after = static_cast<char *>(::sbrk(0));
    for (int i = 0; i < taken; ++i)
        ::free(probe[i]);
    // Later growth steps are the library's usual ones.
    ::mallopt(M_TOP_PAD, 128 << 10);
    if (after <= before)
        return false;
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(before) + pageSize - 1) & ~(pageSize - 1);
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(after) & ~(pageSize - 1);
    if (to <= from)
        return false;
    given = ::madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE) == 0;
    // The library wrote the first block's head before the area could be marked, so its first
    // large page went to small pages, and so would everything placed there (the model's first
    // two megabytes). The kernel is asked to make it one large page now; kernels before 6.1 do
    // not know the request, and the page stays as it is.
    if (given && to - from >= kLargePage)
        ::madvise(reinterpret_cast<void *>(from), kLargePage, kCollapse);
    return given;
}

#else

bool PreferLargePagesForHeap(std::size_t)
{
    return false;
}

#endif

#if defined(__linux__)

bool MakePagesNow(void *block, std::size_t bytes)
{
    // MADV_POPULATE_WRITE (Linux 5.14), which the C library's headers may not name yet.
    constexpr int kPopulateWrite = 23;
    const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t from = (start + pageSize - 1) & ~(pageSize - 1);
    const std::uintptr_t to = (start + bytes) & ~(pageSize - 1);
    if (block == nullptr || to <= from)
        return false;
    return ::madvise(reinterpret_cast<void *>(from), to - from, kPopulateWrite) == 0;
}

#else

bool MakePagesNow(void *, std::size_t)
{
    return false;
}

#endif

} // namespace platform
