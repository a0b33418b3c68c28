#include "runtime/SlabPool.h"

#include "platform/LargePageHeap.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// The header at the start of every slab; the slab of a block is its address rounded down to the
// slab size.
struct SlabPool::Slab {
    Slab *Prev = nullptr;
    Slab *Next = nullptr;
    void *FreeList = nullptr; // freed blocks, linked through their first bytes
    char *Unused = nullptr;   // blocks from here to End were never handed out
    char *End = nullptr;
    // A slab in small pages has its pages made ahead of the blocks cut from it, a run at a time;
    // the blocks up to here lie on pages made so. A slab in large pages starts with this at End.
    char *Made = nullptr;
    std::size_t Live = 0;
    bool Partial = false;
    bool Mapped = false; // a mapping of its own rather than a heap block
};

namespace {

constexpr std::size_t kHeaderBytes = (sizeof(SlabPool *) * 8 + 63) / 64 * 64;

// Runs of pages made at once: the first small, so that a pool used for a few blocks stays small,
// and growing with the slab's use up to the largest.
constexpr std::size_t kFirstRunBytes = std::size_t(16) << 10;
constexpr std::size_t kLargestRunBytes = std::size_t(256) << 10;
constexpr std::size_t kPageBytes = 4096;

} // namespace

void SlabPool::Lock::lock() noexcept
{
    while (fHeld.exchange(true, std::memory_order_acquire)) {
        // Waits without writing, so the holder's line stays where it is.
        while (fHeld.load(std::memory_order_relaxed))
            std::this_thread::yield();
    }
}

SlabPool::SlabPool(std::size_t blockSize, FirstSlab first)
    : fBlockSize(std::max<std::size_t>((blockSize + 15) / 16 * 16, 16)), fFirst(first)
{
    static_assert(sizeof(Slab) <= kHeaderBytes, "the slab header outgrew its room");
    if (blockSize > kMaxBlockBytes)
        throw std::length_error("pool blocks too large");
}

SlabPool::~SlabPool()
{
    // Blocks still in use keep their slabs: the pool lives as long as the program.
    const std::lock_guard<Lock> hold(fLock);
    while (fPartial) {
        Slab *slab = fPartial;
        unlinkPartial(slab);
        if (slab->Live == 0)
            freeSlab(slab);
    }
}

namespace {

#if defined(__linux__)
// A slab-aligned mapping of its own; nullptr when there is none.
void *mapSlab()
{
    constexpr std::size_t span = 2 * SlabPool::kSlabBytes;
    void *raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + SlabPool::kSlabBytes - 1) & ~(SlabPool::kSlabBytes - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    const std::uintptr_t end = aligned + SlabPool::kSlabBytes;
    if (start + span > end)
        munmap(reinterpret_cast<void *>(end), start + span - end);
    return reinterpret_cast<void *>(aligned);
}
#endif

} // namespace

void SlabPool::freeSlab(Slab *slab)
{
    const bool mapped = slab->Mapped;
    slab->~Slab();
#if defined(__linux__)
    if (mapped) {
        munmap(slab, kSlabBytes);
        return;
    }
#else
    (void)mapped;
#endif
    std::free(slab);
}

SlabPool::Slab *SlabPool::newSlab()
{
    void *memory = nullptr;
    bool mapped = false;
#if defined(__linux__)
    if (fSlabs == 0 && fFirst == FirstSlab::OwnMapping) {
        memory = mapSlab();
        mapped = memory != nullptr;
    }
#endif
    if (!memory)
        memory = std::aligned_alloc(kSlabBytes, kSlabBytes);
    if (!memory)
        throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only advice: without large pages the slab is filled page by page as before. The first slab
    // is left in small pages, so that a pool used for a few objects stays small.
    if (fSlabs > 0)
        madvise(memory, kSlabBytes, MADV_HUGEPAGE);
#endif
    auto *slab = new (memory) Slab;
    slab->Mapped = mapped;
    slab->Unused = static_cast<char *>(memory) + kHeaderBytes;
    slab->End = slab->Unused + (kSlabBytes - kHeaderBytes) / fBlockSize * fBlockSize;
    // The first run of pages comes as it is touched, as in any mapping, so that a pool used for a
    // few blocks takes no more; a slab in large pages needs nothing made ahead.
    slab->Made = mapped ? static_cast<char *>(memory) + kFirstRunBytes : slab->End;
    ++fSlabs;
    return slab;
}

// Each page of a slab in small pages costs a fault of its own when first touched, and a fault
// costs more than making the page: filling such a slab page by page costs far more than having
// its pages made a run at a time.
void SlabPool::makePagesFor(Slab *slab)
{
    char *const base = reinterpret_cast<char *>(slab);
    while (slab->Unused > slab->Made) {
        const auto madeTo = static_cast<std::size_t>(slab->Made - base);
        const std::size_t from = (madeTo + kPageBytes - 1) / kPageBytes * kPageBytes;
        const std::size_t run = std::clamp(from, kFirstRunBytes, kLargestRunBytes);
        const std::size_t to = std::min(from + run, kSlabBytes);
        if (from >= to || !platform::MakePagesNow(base + from, to - from)) {
            // Refused (an older system, or no memory now): the pages come as they are touched.
            slab->Made = slab->End;
            return;
        }
        slab->Made = to == kSlabBytes ? slab->End : std::min(base + to, slab->End);
    }
}

void SlabPool::linkPartial(Slab *slab)
{
    slab->Prev = nullptr;
    slab->Next = fPartial;
    if (fPartial)
        fPartial->Prev = slab;
    fPartial = slab;
    slab->Partial = true;
}

void SlabPool::unlinkPartial(Slab *slab)
{
    if (slab->Prev)
        slab->Prev->Next = slab->Next;
    else
        fPartial = slab->Next;
    if (slab->Next)
        slab->Next->Prev = slab->Prev;
    slab->Prev = slab->Next = nullptr;
    slab->Partial = false;
}

void *SlabPool::Allocate()
{
    const std::lock_guard<Lock> hold(fLock);
    if (!fPartial)
        linkPartial(newSlab());
    Slab *slab = fPartial;
    void *block = nullptr;
    if (slab->FreeList) {
        block = slab->FreeList;
        slab->FreeList = *static_cast<void **>(block);
    } else {
        block = slab->Unused;
        slab->Unused += fBlockSize;
        if (slab->Unused > slab->Made)
            makePagesFor(slab);
    }
    ++slab->Live;
    ++fInUse;
    if (!slab->FreeList && slab->Unused == slab->End)
        unlinkPartial(slab);
    return block;
}

void SlabPool::Free(void *block)
{
    if (!block)
        return;
    auto *slab = reinterpret_cast<Slab *>(reinterpret_cast<std::uintptr_t>(block) & ~(kSlabBytes - 1));
    const std::lock_guard<Lock> hold(fLock);
    *static_cast<void **>(block) = slab->FreeList;
    slab->FreeList = block;
    --slab->Live;
    --fInUse;
    if (!slab->Partial)
        linkPartial(slab);
    // An empty slab goes back unless it is the only one with room left.
    if (slab->Live == 0 && (slab->Prev || slab->Next)) {
        unlinkPartial(slab);
        freeSlab(slab);
        --fSlabs;
    }
}

std::size_t SlabPool::SlabCount() const
{
    const std::lock_guard<Lock> hold(fLock);
    return fSlabs;
}

std::size_t SlabPool::BlocksInUse() const
{
    const std::lock_guard<Lock> hold(fLock);
    return fInUse;
}

namespace {

constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = SlabPool::kMaxBlockBytes / kClassBytes;

SlabPool &classPool(std::size_t size)
{
    // Made on first use and never destroyed: an object may be freed by a static one at exit.
    static std::array<std::atomic<SlabPool *>, kClasses> pools{};
    static std::mutex making;
    const std::size_t index = (size + kClassBytes - 1) / kClassBytes - 1;
    SlabPool *pool = pools[index].load(std::memory_order_acquire);
    if (!pool) {
        std::lock_guard<std::mutex> lock(making);
        pool = pools[index].load(std::memory_order_relaxed);
        if (!pool) {
            pool = new SlabPool((index + 1) * kClassBytes);
            pools[index].store(pool, std::memory_order_release);
        }
    }
    return *pool;
}

} // namespace

void *AllocatePooled(std::size_t size)
{
    if (size == 0 || size > SlabPool::kMaxBlockBytes)
        return ::operator new(size);
    return classPool(size).Allocate();
}

void FreePooled(void *block, std::size_t size)
{
    if (!block)
        return;
    if (size == 0 || size > SlabPool::kMaxBlockBytes)
        ::operator delete(block);
    else
        classPool(size).Free(block);
}
