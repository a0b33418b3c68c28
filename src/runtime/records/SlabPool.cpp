#include "runtime/records/SlabPool.h"
#include "platform/LargeBlock.h"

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
// slab size, kSlabBytes or, where the header found there is of a small slab, kSmallSlabBytes.
struct SlabPool::Slab {
    Slab *Prev = nullptr;
    Slab *Next = nullptr;
    void *FreeList = nullptr; // freed blocks, linked through their first bytes
    char *Unused = nullptr;   // blocks from here to End were never handed out
    char *End = nullptr;
    std::size_t Live = 0;
    bool Partial = false;
    // A small slab, cut from a mapping that small slabs share. Set when the slab is first cut and
    // never changed after: the mapping's first small slab lies where a slab's header would, and
    // Free reads this there, without a lock, to tell the size of the slab of a block.
    bool Small = false;
    // A slab that is a mapping of its own rather than a block of the C heap.
    bool Mapped = false;
};

namespace {

constexpr std::size_t kHeaderBytes = (sizeof(SlabPool *) * 8 + 63) / 64 * 64;

// The mapping that small slabs are cut from, and those given back, kept for the next pool that
// needs one. A mapping is never given back: its first slab's header serves every block in it.
struct SmallSlabs {
    std::mutex Lock;
    char *Mapping = nullptr;
    std::size_t Cut = 0; // slabs cut from Mapping
    void *Kept = nullptr;
};

SmallSlabs &smallSlabs()
{
    // Made on first use and never destroyed: a pool may be given back by a static object at exit.
    static SmallSlabs *const slabs = new SmallSlabs;
    return *slabs;
}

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
static_assert(SlabPool::kSlabBytes == platform::kLargePageBytes, "a slab is one large page");

// A slab-aligned mapping of its own; nullptr when there is none.
[[maybe_unused]] void *mapSlab()
{
    return platform::MapLargePageAligned(SlabPool::kSlabBytes);
}
#endif

// A whole slab is a mapping of its own where it can be: as a block of the C heap, aligned to its
// size, it left up to 2 MB free before it, inside a large page once the heap is in large pages, and
// a model of a few dozen slabs held megabytes of such pages that nothing used. Under
// AddressSanitizer it stays a heap block, which the leak checker reads for the pointers its blocks
// hold (a mapping it does not read).
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
#if defined(__has_feature)
#if !__has_feature(address_sanitizer)
#define QV_MAPPED_SLABS 1
#endif
#else
#define QV_MAPPED_SLABS 1
#endif
#endif

// A slab-aligned block for small slabs to be cut from; nullptr when there is none. On Linux a mapping
// of its own, so that the heap's bookkeeping touches no page in another 2 MB. Under
// AddressSanitizer it is a heap block, as whole slabs are: the leak checker does not read a
// mapping, and took every block that only a small-slab object pointed to (a shape prototype's
// bitmap) for a leak.
void *mapSmallSlabs()
{
#if defined(QV_MAPPED_SLABS)
    return mapSlab();
#else
    return std::aligned_alloc(SlabPool::kSlabBytes, SlabPool::kSlabBytes);
#endif
}

} // namespace

SlabPool::Slab *SlabPool::takeSmallSlab()
{
    SmallSlabs &slabs = smallSlabs();
    const std::lock_guard<std::mutex> hold(slabs.Lock);
    if (slabs.Kept) {
        auto *slab = static_cast<Slab *>(slabs.Kept);
        slabs.Kept = slab->Next;
        slab->Prev = slab->Next = nullptr;
        slab->FreeList = nullptr;
        slab->Live = 0;
        slab->Partial = false;
        return slab;
    }
    if (!slabs.Mapping || slabs.Cut == kSlabBytes / kSmallSlabBytes) {
        char *mapping = static_cast<char *>(mapSmallSlabs());
        if (!mapping)
            return nullptr;
        slabs.Mapping = mapping;
        slabs.Cut = 0;
    }
    auto *slab = new (slabs.Mapping + slabs.Cut * kSmallSlabBytes) Slab;
    slab->Small = true;
    ++slabs.Cut;
    return slab;
}

void SlabPool::freeSlab(Slab *slab)
{
    if (slab->Small) {
        SmallSlabs &slabs = smallSlabs();
        const std::lock_guard<std::mutex> hold(slabs.Lock);
        slab->Next = static_cast<Slab *>(slabs.Kept);
        slabs.Kept = slab;
        return;
    }
    const bool mapped = slab->Mapped;
    slab->~Slab();
#ifdef QV_MAPPED_SLABS
    if (mapped) {
        munmap(slab, kSlabBytes);
        return;
    }
#endif
    (void)mapped;
    std::free(slab);
}

SlabPool::Slab *SlabPool::newSlab()
{
    Slab *slab = nullptr;
    std::size_t bytes = kSlabBytes;
    if (fSlabs == 0 && fFirst == FirstSlab::OwnMapping) {
        slab = takeSmallSlab();
        bytes = kSmallSlabBytes;
    }
    if (!slab) {
        void *memory = nullptr;
        bool mapped = false;
#ifdef QV_MAPPED_SLABS
        memory = mapSlab();
        mapped = memory != nullptr;
#endif
        if (!memory)
            memory = std::aligned_alloc(kSlabBytes, kSlabBytes);
        if (!memory)
            throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        // Only advice: without large pages the slab is filled page by page as before. The first
        // slab is left in small pages, so that a pool used for a few objects stays small.
        if (fSlabs > 0)
            madvise(memory, kSlabBytes, MADV_HUGEPAGE);
#endif
        slab = new (memory) Slab;
        slab->Mapped = mapped;
        bytes = kSlabBytes;
    }
    slab->Unused = reinterpret_cast<char *>(slab) + kHeaderBytes;
    slab->End = slab->Unused + (bytes - kHeaderBytes) / fBlockSize * fBlockSize;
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
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    auto *slab = reinterpret_cast<Slab *>(address & ~(kSlabBytes - 1));
    if (slab->Small)
        slab = reinterpret_cast<Slab *>(address & ~(kSmallSlabBytes - 1));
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
