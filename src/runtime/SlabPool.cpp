#include "runtime/SlabPool.h"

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
    std::size_t Live = 0;
    bool Partial = false;
    bool Mapped = false; // a mapping of its own rather than a heap block
};

namespace {

constexpr std::size_t kHeaderBytes = (sizeof(SlabPool *) * 8 + 63) / 64 * 64;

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
    ++fSlabs;
    return slab;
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
            // Of most sizes a program makes a few objects only (the shape kinds' prototypes, made
            // at start): each pool's first slab is a mapping of its own, of which a few objects
            // take one page, where a slab from the heap takes the heap's bookkeeping pages too.
            pool = new SlabPool((index + 1) * kClassBytes, SlabPool::FirstSlab::OwnMapping);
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
