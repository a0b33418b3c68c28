#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// A pool of equal-sized blocks for objects that a document makes by the hundred thousand (its
// entries, its shapes). Blocks are cut from 2 MB slabs (the first one smaller for some pools, see
// FirstSlab), and from the second slab on the system may back them with large pages, so filling a
// big document takes a few page faults instead of one per 4 KB while a small one costs no more
// memory than before. A freed block is reused first; a slab
// whose blocks are all free is given back, except the last one, which is kept for the next fill.
//
// Safe to use from several threads. A block must go back to the pool it came from.
class SlabPool {
    // Held for a few instructions of bookkeeping at a time, and nearly always by one thread: a
    // system mutex cost more than the whole of making or freeing a block. A waiter yields.
    class Lock {
    public:
        void lock() noexcept;
        void unlock() noexcept { fHeld.store(false, std::memory_order_release); }

    private:
        std::atomic<bool> fHeld{false};
    };

public:
    // Where the first slab comes from. A slab of its own (on Linux a mapping, see newSlab) suits a
    // pool that fills many slabs, but it costs its whole 2 MB at its first block once large pages
    // are advised for it (from a pool's second slab on). A pool of which a program may use a few blocks only (one size
    // class of many) has a small first slab (kSmallSlabBytes) instead, in one mapping that the first slabs of such
    // pools share, in small pages, each taken when touched: every 2 MB touched costs the system a page table, which on
    // a virtual machine costs as much as several pages.
    enum class FirstSlab { Heap, OwnMapping };

    // Blocks of `blockSize` bytes (rounded up to 16); std::length_error beyond kMaxBlockBytes.
    explicit SlabPool(std::size_t blockSize, FirstSlab first = FirstSlab::Heap);
    ~SlabPool();
    SlabPool(const SlabPool &) = delete;
    SlabPool &operator=(const SlabPool &) = delete;

    static constexpr std::size_t kSlabBytes = std::size_t(2) << 20;
    static constexpr std::size_t kSmallSlabBytes = std::size_t(64) << 10;
    static constexpr std::size_t kMaxBlockBytes = 4096;

    std::size_t BlockSize() const { return fBlockSize; }
    // A block of BlockSize() bytes, aligned to 16; throws std::bad_alloc when memory runs out.
    void *Allocate();
    void Free(void *block);

    // For tests: slabs held now, and blocks handed out and not yet freed.
    std::size_t SlabCount() const;
    std::size_t BlocksInUse() const;

private:
    struct Slab;
    Slab *newSlab();
    static Slab *takeSmallSlab(); // nullptr when no memory can be mapped for one
    void linkPartial(Slab *slab);
    void unlinkPartial(Slab *slab);

    static void freeSlab(Slab *slab);

    const std::size_t fBlockSize;
    const FirstSlab fFirst;
    mutable Lock fLock;
    Slab *fPartial = nullptr; // slabs with a free block, the one to cut from first
    std::size_t fSlabs = 0;
    std::size_t fInUse = 0;
};

// Blocks of any size from shared pools of 64-byte size classes, for class-specific operator new
// and delete of objects of many sizes; sizes above SlabPool::kMaxBlockBytes go to the ordinary
// heap. FreePooled must be given the size that AllocatePooled was given.
void *AllocatePooled(std::size_t size);
void FreePooled(void *block, std::size_t size);
