#include "runtime/files/TypedBlock.h"
#include "platform/LargeBlock.h"

#include "runtime/messages/MsgB.h"
#include "runtime/records/SlabPool.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

// How each kind's size follows from its counts: size = count × itemBytes + headBytes, the count
// being `countBytes` wide at `countOffset` (1 = the unsigned length byte of a string); kinds
// without a count have a fixed size.
struct KindSizeRule {
    int countBytes;
    int countOffset;
    std::int64_t itemBytes;
    std::int64_t headBytes;
};

constexpr KindSizeRule kNoSize{0, 0, 0, 0};

constexpr KindSizeRule kSizeRules[] = {
    kNoSize,        // 0
    {1, 0, 1, 1},   // 1 string: length byte + characters
    {2, 0, 4, 2},   // 2 Pointlst
    {2, 0, 202, 2}, // 3 KeyStrlst
    {0, 0, 0, 440}, // 4 ConcurrencyArray
    {2, 0, 422, 2}, // 5 ObjOperationLst
    {2, 0, 8, 2},   // 6 RectsRec
    {2, 0, 2, 2},   // 7 IDlst
    {2, 0, 862, 2}, // 8 TransitionRecList
    {0, 0, 0, 128}, // 9 IconType
    {2, 0, 226, 2}, // 10 EntryReferenceList
    {2, 4, 230, 6}, // 11 DocumentReferenceList
    {2, 0, 426, 2}, // 12 TargetRefList
    {4, 0, 1, 10},  // 13 TeamContentRecord
    {4, 0, 128, 4}, // 14 FileChangeRecords
    {2, 0, 256, 2}, // 15 Str255lst
    {4, 0, 4, 4},   // 16 LongIDlst
    kNoSize,        // 17 OldObjOperationLst: freed by its reader with its read length
    {4, 0, 202, 8}, // 18 LongKeyStrlst
    {2, 0, 102, 2}, // 19 OldKeyStrlst
};

// The low-memory reserve (ReserveBlock): given back at the first allocation that fails.
std::vector<std::uint8_t> reserveBlock;

BlockAllocFaultHook allocFaultHook;

// One heap request, of fresh zeros or of a copy of `source`; false when it failed (or the test
// hook made it fail).
template <typename Bytes>
[[gnu::always_inline]] inline bool requestBytes(Bytes &bytes, std::int64_t size, const std::uint8_t *source = nullptr)
{
    if (allocFaultHook && allocFaultHook(size))
        return false;
    try {
        if constexpr (std::is_same_v<Bytes, BlockBytes>) {
            if (source) {
                bytes.assignCopy(source, static_cast<std::size_t>(size));
                return true;
            }
        }
        bytes.resize(static_cast<std::size_t>(size));
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    } catch (const std::length_error &) {
        return false;
    }
}

// After a failed request: give the reserve back, retry once, and tell the user at once how it
// went. Giving the reserve back is all the recovery there is; compacting the heap is the C++
// allocator's business.
[[gnu::noinline]] bool retryWithReserve(BlockBytes &bytes, std::int64_t size, const std::uint8_t *source)
{
    std::vector<std::uint8_t>().swap(reserveBlock);
    const bool ok = requestBytes(bytes, size, source);
    LastError = ok ? 2706 : 2708;
    ShowLastError();
    return ok;
}

// The low-memory recovery shared by every allocation. The request itself is made in place: a
// dictionary's reference lists make 200,000 of them on opening.
bool requestWithRecovery(BlockBytes &bytes, std::int64_t size, const std::uint8_t *source = nullptr)
{
    return requestBytes(bytes, size, source) || retryWithReserve(bytes, size, source);
}

} // namespace

namespace {

// A block this large (a long name list of half a million names is about 100 MB) lives in a mapping
// of its own instead of the C heap, backed by large pages where the system gives them: filling it
// then takes one page fault per 2 MB instead of one per 4 KB. It grows by moving its page tables
// (mremap), never by copying its bytes into fresh pages. The C heap cannot do either for it: its
// large-page advice splits the mapping, after which realloc falls back to allocate, copy and free,
// and the copy touches every page of the new mapping as a small page.
using platform::kLargePageBytes;
constexpr std::size_t kLargeBlockBytes = 4 * kLargePageBytes;

#if defined(__linux__) && defined(MREMAP_MAYMOVE) && defined(MREMAP_FIXED)
#define QV_MAPPED_BLOCKS 1

std::size_t mappedBytesFor(std::size_t size)
{
    return (size + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
}

void adviseLargePages(void *data, std::size_t bytes)
{
#if defined(MADV_HUGEPAGE)
    madvise(data, bytes, MADV_HUGEPAGE); // advice only: small pages serve as well
#else
    (void)data;
    (void)bytes;
#endif
}

// The last large block given back is kept for the next one, as the C heap keeps smaller blocks:
// a list that is built, used and freed again and again then reuses pages it has already touched.
// Its pages are marked free-when-needed, so the system takes them back under memory pressure
// (reading them then gives zeros) instead of the program holding on to them. Reused bytes are
// not zero: the block's owner zeroes what it hands out.
struct SpareMapping {
    std::mutex lock;
    std::uint8_t *block = nullptr;
    std::size_t bytes = 0;
};

SpareMapping &spareMapping()
{
    static SpareMapping *spare = new SpareMapping; // never destroyed: blocks may die after it
    return *spare;
}

// No single spare mapping is kept beyond this.
constexpr std::size_t kLargestSpareBytes = std::size_t(512) << 20;

void unmapBlock(std::uint8_t *block, std::size_t bytes)
{
#if defined(MADV_FREE)
    if (bytes <= kLargestSpareBytes && madvise(block, bytes, MADV_FREE) == 0) {
        SpareMapping &spare = spareMapping();
        std::uint8_t *dropped = nullptr;
        std::size_t droppedBytes = 0;
        {
            const std::lock_guard<std::mutex> hold(spare.lock);
            dropped = std::exchange(spare.block, block);
            droppedBytes = std::exchange(spare.bytes, bytes);
        }
        if (dropped)
            munmap(dropped, droppedBytes);
        return;
    }
#endif
    munmap(block, bytes);
}

// The spare mapping, if there is one (its bytes are not zero).
std::uint8_t *takeSpareMapping(std::size_t &bytes)
{
    SpareMapping &spare = spareMapping();
    const std::lock_guard<std::mutex> hold(spare.lock);
    bytes = std::exchange(spare.bytes, 0);
    return std::exchange(spare.block, nullptr);
}

// A fresh zero-filled mapping of `bytes`; nullptr when there is no memory.
std::uint8_t *mapBlock(std::size_t bytes)
{
    return static_cast<std::uint8_t *>(platform::MapLargePages(bytes));
}

// The mapping grown to `newBytes`, its bytes kept and the new ones zero: in place when the
// address space after it is free, else its pages are moved to an aligned place. nullptr (the
// old mapping untouched) when there is no room.
std::uint8_t *growMappedBlock(std::uint8_t *block, std::size_t oldBytes, std::size_t newBytes)
{
    if (mremap(block, oldBytes, newBytes, 0) != MAP_FAILED)
        return block;
    void *target = platform::MapLargePageAligned(newBytes);
    if (!target)
        return nullptr;
    void *moved = mremap(block, oldBytes, newBytes, MREMAP_MAYMOVE | MREMAP_FIXED, target);
    if (moved == MAP_FAILED) {
        munmap(target, newBytes);
        return nullptr;
    }
    adviseLargePages(moved, newBytes);
    return static_cast<std::uint8_t *>(moved);
}
#endif

} // namespace

namespace {

// Small blocks come from pools of 16-byte classes rather than the C heap: a dictionary holds one in
// each of its up to 200,000 entries (its reference list as read), all made on opening and freed on
// closing, and the heap's bookkeeping for each cost several times the copying of its bytes. A block
// on the heap is always larger than this, so its room tells which of the two holds it.
constexpr std::size_t kPoolClassBytes = 16;
constexpr std::size_t kPooledBlockBytes = 128;
constexpr std::size_t kPoolClasses = kPooledBlockBytes / kPoolClassBytes;

// Under AddressSanitizer every block comes from the C heap, so that a read or write past a small
// block's end is reported rather than landing in its pooled neighbour.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolSmallBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolSmallBlocks = false;
#else
constexpr bool kPoolSmallBlocks = true;
#endif
#else
constexpr bool kPoolSmallBlocks = true;
#endif

bool isPooled(std::size_t capacity)
{
    return kPoolSmallBlocks && capacity <= kPooledBlockBytes;
}

// The room of a pooled block for `size` bytes (a class of its own even for none).
std::size_t pooledRoom(std::size_t size)
{
    return std::max<std::size_t>((size + kPoolClassBytes - 1) / kPoolClassBytes, 1) * kPoolClassBytes;
}

[[gnu::always_inline]] inline SlabPool &poolOfRoom(std::size_t room)
{
    // Made at first use and never destroyed: a block may be freed by a static object at exit.
    static SlabPool *const *const pools = [] {
        auto **made = new SlabPool *[kPoolClasses];
        for (std::size_t i = 0; i < kPoolClasses; ++i)
            made[i] = new SlabPool((i + 1) * kPoolClassBytes, SlabPool::FirstSlab::OwnMapping);
        return made;
    }();
    return *pools[room / kPoolClassBytes - 1];
}

// A block with room for `size` bytes (their values unset): pooled when small, from the heap
// otherwise. `room` is set to what it holds. Throws std::bad_alloc.
[[gnu::always_inline]] inline std::uint8_t *takeHeld(std::size_t size, std::size_t &room)
{
    if (isPooled(size)) {
        room = pooledRoom(size);
        return static_cast<std::uint8_t *>(poolOfRoom(room).Allocate());
    }
    auto *block = static_cast<std::uint8_t *>(std::malloc(size));
    if (!block)
        throw std::bad_alloc();
    room = size;
    return block;
}

[[gnu::always_inline]] inline void giveBackHeld(std::uint8_t *block, std::size_t room)
{
    if (!block)
        return;
    if (isPooled(room))
        poolOfRoom(room).Free(block);
    else
        std::free(block);
}

} // namespace

#if defined(__GNUC__) && defined(__x86_64__)
// A dictionary keeps one block in each of its up to 200,000 entries: the flags and the zero tail's
// count sit in the room the bytes' own fields leave.
static_assert(sizeof(TypedBlock) == sizeof(BlockBytes));
#endif

BlockBytes::BlockBytes(BlockBytes &&other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)), mapped_(std::exchange(other.mapped_, false))
{}

BlockBytes &BlockBytes::operator=(BlockBytes &&other) noexcept
{
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}

BlockBytes::~BlockBytes()
{
    release();
}

void BlockBytes::resize(std::size_t size)
{
    if (size > static_cast<std::size_t>(PTRDIFF_MAX))
        throw std::length_error("block too large");
    if (size <= capacity_) {
        if (size > size_)
            std::memset(data_ + size_, 0, size - size_);
        size_ = size;
        return;
    }
    const std::size_t room = !data_
                                 ? size
                                 : std::max(size, capacity_ <= static_cast<std::size_t>(PTRDIFF_MAX) / 2 ? capacity_ * 2
                                                                                                         : size);
#if defined(QV_MAPPED_BLOCKS)
    if (room >= kLargeBlockBytes) {
        const std::size_t bytes = mappedBytesFor(room);
        std::uint8_t *grown = nullptr;
        std::size_t grownBytes = bytes;
        // Where the new bytes are known to be zero already (fresh pages), up to the new size.
        std::size_t zeroFrom = size;
        if (mapped_) {
            grown = growMappedBlock(data_, capacity_, bytes);
            zeroFrom = capacity_; // the old room past the old size may hold what a shrink left
        } else {
            std::size_t spareBytes = 0;
            grown = takeSpareMapping(spareBytes);
            if (grown && spareBytes < bytes) {
                std::uint8_t *spareGrown = growMappedBlock(grown, spareBytes, bytes);
                if (!spareGrown)
                    munmap(grown, spareBytes);
                grown = spareGrown;
                zeroFrom = spareBytes;
            } else if (grown) {
                grownBytes = spareBytes;
            }
            if (!grown) {
                grown = mapBlock(bytes);
                zeroFrom = 0;
            }
            if (grown && data_) {
                std::memcpy(grown, data_, size_);
                giveBackHeld(data_, capacity_);
            }
        }
        if (!grown)
            throw std::bad_alloc();
        if (zeroFrom > size_)
            std::memset(grown + size_, 0, std::min(zeroFrom, size) - size_);
        data_ = grown;
        size_ = size;
        capacity_ = grownBytes;
        mapped_ = true;
        return;
    }
#endif
    if (isPooled(room)) {
        std::size_t pooled = 0;
        std::uint8_t *fresh = takeHeld(room, pooled);
        if (size_ > 0)
            std::memcpy(fresh, data_, size_);
        std::memset(fresh + size_, 0, size - size_);
        giveBackHeld(data_, capacity_);
        data_ = fresh;
        size_ = size;
        capacity_ = pooled;
        return;
    }
    if (!data_ || isPooled(capacity_)) {
        // A fresh block: calloc hands over zeroed pages without touching them.
        auto *fresh = static_cast<std::uint8_t *>(std::calloc(room, 1));
        if (!fresh)
            throw std::bad_alloc();
        if (size_ > 0)
            std::memcpy(fresh, data_, size_);
        giveBackHeld(data_, capacity_);
        data_ = fresh;
        size_ = size;
        capacity_ = room;
        return;
    }
    auto *grown = static_cast<std::uint8_t *>(std::realloc(data_, room));
    if (!grown)
        throw std::bad_alloc();
    std::memset(grown + size_, 0, size - size_);
    data_ = grown;
    size_ = size;
    capacity_ = room;
}

void BlockBytes::assignCopy(const std::uint8_t *bytes, std::size_t size)
{
    // Small blocks skip the zeros a fresh one would get; large ones keep their own mapping.
    if (data_ || size == 0 || size > static_cast<std::size_t>(PTRDIFF_MAX)
#if defined(QV_MAPPED_BLOCKS)
        || size >= kLargeBlockBytes
#endif
    ) {
        resize(size);
        if (size > 0)
            std::memcpy(data_, bytes, size);
        return;
    }
    std::size_t room = 0;
    std::uint8_t *fresh = takeHeld(size, room);
    std::memcpy(fresh, bytes, size);
    data_ = fresh;
    size_ = size;
    capacity_ = room;
}

void BlockBytes::release()
{
#if defined(QV_MAPPED_BLOCKS)
    if (mapped_) {
        unmapBlock(data_, capacity_);
        data_ = nullptr;
        size_ = capacity_ = 0;
        mapped_ = false;
        return;
    }
#endif
    giveBackHeld(std::exchange(data_, nullptr), capacity_);
    size_ = capacity_ = 0;
}

TypedBlock::TypedBlock(TypedBlock &&other) noexcept
    : bytes_(std::move(other.bytes_)), allocated_(std::exchange(other.allocated_, false)),
      zeroTail_(std::exchange(other.zeroTail_, 0))
{}

TypedBlock &TypedBlock::operator=(TypedBlock &&other) noexcept
{
    if (this != &other) {
        bytes_ = std::move(other.bytes_);
        allocated_ = std::exchange(other.allocated_, false);
        zeroTail_ = std::exchange(other.zeroTail_, 0);
    }
    return *this;
}

void TypedBlock::reset()
{
    bytes_.release();
    allocated_ = false;
    zeroTail_ = 0;
}

bool TypedBlock::holdTail() const
{
    // Growing gives the new bytes as zeros, which is what the tail reads as.
    if (!requestWithRecovery(bytes_, allocatedSize()))
        return false;
    zeroTail_ = 0;
    return true;
}

std::uint8_t *TypedBlock::holdZeroTail() const
{
    if (!holdTail())
        throw std::bad_alloc();
    return bytes_.data();
}

std::uint8_t *TypedBlock::heldUpTo(std::int64_t end)
{
    return end <= heldSize() || holdTail() ? bytes_.data() : nullptr;
}

void TypedBlock::copyOut(std::int64_t offset, void *destination, std::int64_t count) const
{
    auto *to = static_cast<std::uint8_t *>(destination);
    const std::int64_t held = std::clamp<std::int64_t>(heldSize() - offset, 0, count);
    if (held > 0)
        std::memcpy(to, bytes_.data() + offset, static_cast<std::size_t>(held));
    if (held < count)
        std::memset(to + held, 0, static_cast<std::size_t>(count - held));
}

bool TypedBlock::inRange(std::int64_t offset, std::int64_t count) const
{
    return offset >= 0 && count >= 0 && offset <= allocatedSize() && count <= allocatedSize() - offset;
}

std::uint8_t TypedBlock::byteAt(std::int64_t offset) const
{
    return inRange(offset, 1) && offset < heldSize() ? bytes_[static_cast<std::size_t>(offset)] : 0;
}

void TypedBlock::setByteAt(std::int64_t offset, std::uint8_t value)
{
    if (!inRange(offset, 1))
        return;
    if (std::uint8_t *bytes = heldUpTo(offset + 1))
        bytes[offset] = value;
}

std::int16_t TypedBlock::int16At(std::int64_t offset) const
{
    if (!inRange(offset, 2))
        return 0;
    std::uint8_t tail[2];
    // Beyond the held bytes (a block with none held has no address to count from) the value is
    // read through a copy.
    const std::uint8_t *p = tail;
    if (offset + 2 > heldSize())
        copyOut(offset, tail, 2);
    else
        p = bytes_.data() + offset;
    return static_cast<std::int16_t>(p[0] | (p[1] << 8));
}

void TypedBlock::setInt16At(std::int64_t offset, std::int16_t value)
{
    if (!inRange(offset, 2))
        return;
    std::uint8_t *bytes = heldUpTo(offset + 2);
    if (!bytes)
        return;
    auto *p = bytes + offset;
    const auto v = static_cast<std::uint16_t>(value);
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

std::int32_t TypedBlock::int32At(std::int64_t offset) const
{
    if (!inRange(offset, 4))
        return 0;
    std::uint8_t tail[4];
    // Beyond the held bytes (a block with none held has no address to count from) the value is
    // read through a copy.
    const std::uint8_t *p = tail;
    if (offset + 4 > heldSize())
        copyOut(offset, tail, 4);
    else
        p = bytes_.data() + offset;
    const std::uint32_t v = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
                            | (std::uint32_t(p[3]) << 24);
    return static_cast<std::int32_t>(v);
}

void TypedBlock::setInt32At(std::int64_t offset, std::int32_t value)
{
    if (!inRange(offset, 4))
        return;
    std::uint8_t *bytes = heldUpTo(offset + 4);
    if (!bytes)
        return;
    auto *p = bytes + offset;
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::string TypedBlock::shortStringAt(std::int64_t offset, int fieldBytes) const
{
    if (!inRange(offset, 1))
        return {};
    std::int64_t length = std::min<std::int64_t>(byteAt(offset), fieldBytes - 1);
    length = std::min(length, allocatedSize() - offset - 1);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    copyOut(offset + 1, text.data(), length);
    return text;
}

void TypedBlock::setShortStringAt(std::int64_t offset, int fieldBytes, const std::string &text)
{
    const std::int64_t room = std::min<std::int64_t>(fieldBytes, allocatedSize() - offset);
    if (offset < 0 || room < 1)
        return;
    const auto length = std::min<std::size_t>({text.size(), std::size_t(room - 1), 255});
    std::uint8_t *bytes = heldUpTo(offset + 1 + static_cast<std::int64_t>(length));
    if (!bytes)
        return;
    std::uint8_t *field = bytes + offset;
    field[0] = static_cast<std::uint8_t>(length);
    std::memcpy(field + 1, text.data(), length);
}

void TypedBlock::readBytes(std::int64_t offset, void *destination, std::int64_t count) const
{
    if (count > 0 && inRange(offset, count))
        copyOut(offset, destination, count);
}

void TypedBlock::writeBytes(std::int64_t offset, const void *source, std::int64_t count)
{
    if (count <= 0 || !inRange(offset, count))
        return;
    if (std::uint8_t *bytes = heldUpTo(offset + count))
        std::memcpy(bytes + offset, source, static_cast<std::size_t>(count));
}

void TypedBlock::fillBytes(std::int64_t offset, std::uint8_t value, std::int64_t count)
{
    if (count <= 0 || !inRange(offset, count))
        return;
    if (std::uint8_t *bytes = heldUpTo(offset + count))
        std::memset(bytes + offset, value, static_cast<std::size_t>(count));
}

void TypedBlock::moveWithin(std::int64_t from, std::int64_t to, std::int64_t count)
{
    if (count > 0 && inRange(from, count) && inRange(to, count)) {
        if (std::uint8_t *bytes = heldUpTo(std::max(from, to) + count))
            std::memmove(bytes + to, bytes + from, static_cast<std::size_t>(count));
    }
}

void AllocReserveBlock(std::int64_t size)
{
    std::vector<std::uint8_t>().swap(reserveBlock);
    if (size > 0)
        requestBytes(reserveBlock, size);
}

bool HasReserveBlock()
{
    return !reserveBlock.empty();
}

bool AllocBlock(TypedBlock &block, std::int64_t size)
{
    if (size < 0)
        return false;
    BlockBytes bytes;
    if (!requestWithRecovery(bytes, size))
        return false;
    block.bytes_ = std::move(bytes);
    block.allocated_ = true;
    block.zeroTail_ = 0;
    return true;
}

bool AllocBlockCopy(TypedBlock &block, const void *bytes, std::int64_t size)
{
    if (size < 0)
        return false;
    BlockBytes copy;
    if (!requestWithRecovery(copy, size, static_cast<const std::uint8_t *>(bytes)))
        return false;
    block.bytes_ = std::move(copy);
    block.allocated_ = true;
    block.zeroTail_ = 0;
    return true;
}

namespace {

std::uint64_t wordAt(const std::uint8_t *at)
{
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The bytes up to and with the last one that is not zero. Sixty-four bytes at a time, then eight:
// a list's zeros run to some two hundred bytes an item, and a list is read for every entry.
std::int64_t heldLength(const std::uint8_t *from, std::int64_t size)
{
    std::int64_t held = size;
    for (; held >= 64; held -= 64) {
        const std::uint8_t *at = from + held - 64;
        if ((wordAt(at) | wordAt(at + 8) | wordAt(at + 16) | wordAt(at + 24) | wordAt(at + 32) | wordAt(at + 40)
             | wordAt(at + 48) | wordAt(at + 56))
            != 0)
            break;
    }
    for (; held >= 8; held -= 8) {
        const std::uint64_t word = wordAt(from + held - 8);
        if (word == 0)
            continue;
        // The last byte that is not zero is the word's highest one here.
        if constexpr (std::endian::native == std::endian::little)
            return held - 8 + (63 - std::countl_zero(word)) / 8 + 1;
        break;
    }
    while (held > 0 && from[held - 1] == 0)
        --held;
    return held;
}

} // namespace

bool AllocBlockCopyCompact(TypedBlock &block, const void *bytes, std::int64_t size)
{
    if (size < 0)
        return false;
    const auto *from = static_cast<const std::uint8_t *>(bytes);
    const std::int64_t held = heldLength(from, size);
    if (size - held > std::int64_t(UINT32_MAX))
        return AllocBlockCopy(block, bytes, size);
    // Nothing but zeros holds no bytes at all: the first pointer into it makes them. A block that
    // holds no memory yet (a list read into a fresh entry) takes the copy straight; a failed
    // request leaves it as it was either way.
    if (block.bytes_.data() == nullptr) {
        if (held > 0 && !requestWithRecovery(block.bytes_, held, from))
            return false;
    } else {
        BlockBytes copy;
        if (held > 0 && !requestWithRecovery(copy, held, from))
            return false;
        block.bytes_ = std::move(copy);
    }
    block.allocated_ = true;
    block.zeroTail_ = static_cast<std::uint32_t>(size - held);
    return true;
}

static std::int64_t countOf(const TypedBlock &block, const KindSizeRule &rule)
{
    switch (rule.countBytes) {
    case 1:
        return block.byteAt(rule.countOffset);
    case 2:
        return block.int16At(rule.countOffset);
    case 4:
        return block.int32At(rule.countOffset);
    default:
        return 0;
    }
}

static const KindSizeRule *sizeRuleOf(std::int16_t kind)
{
    if (kind <= 0 || kind >= static_cast<std::int16_t>(std::size(kSizeRules)))
        return nullptr;
    return &kSizeRules[kind];
}

std::int64_t TypedBlockSize(const TypedBlock &block, std::int16_t kind)
{
    const KindSizeRule *rule = sizeRuleOf(kind);
    if (block.isNull() || !rule)
        return 0;
    // A negative count can only come from damage; it counts as an empty list.
    return std::max<std::int64_t>(countOf(block, *rule), 0) * rule->itemBytes + rule->headBytes;
}

bool TypedBlockMatchesLength(const TypedBlock &block, std::int16_t kind, std::int64_t length)
{
    static constexpr KindSizeRule oldOperations{2, 0, 102, 2};
    const KindSizeRule *rule = kind == kOldObjOperationLst ? &oldOperations : sizeRuleOf(kind);
    if (block.isNull() || !rule || length > block.allocatedSize() || length < rule->headBytes)
        return false;
    const std::int64_t count = countOf(block, *rule);
    return count >= 0 && count * rule->itemBytes + rule->headBytes == length;
}

void FreeTypedBlock(TypedBlock &block, std::int16_t)
{
    block.reset();
}

void FreeBlock(std::string &block)
{
    std::string().swap(block);
}

TypedBlock CopyTypedBlock(const TypedBlock &block, std::int16_t kind)
{
    TypedBlock copy;
    if (block.isNull())
        return copy;
    const std::int64_t size = kind == kLongKeyStrlst ? block.allocatedSize()
                                                     : std::min(TypedBlockSize(block, kind), block.allocatedSize());
    if (AllocBlock(copy, size))
        block.readBytes(0, copy.data(), size);
    return copy;
}

bool ResizeTypedBlock(TypedBlock &block, std::int64_t newSize, std::int16_t kind)
{
    if (newSize < 0)
        return false;
    const std::int64_t oldSize = TypedBlockSize(block, kind);
    if (oldSize == newSize && (!block.isNull() || newSize == 0))
        return true;
    if (block.isNull())
        return AllocBlock(block, newSize);
    // Growing within the spare room of the vector keeps the same bytes; growing beyond it lets
    // the vector double, which is what makes appending amortised constant time.
    // The zero tail needs no copying: the bytes it grows by are zeros, as the tail read.
    if (!requestWithRecovery(block.bytes_, newSize))
        return false;
    block.zeroTail_ = 0;
    return true;
}

void MoveBytes(const void *source, void *destination, std::int64_t count)
{
    const auto *from = static_cast<const std::uint8_t *>(source);
    auto *to = static_cast<std::uint8_t *>(destination);
    for (std::int64_t i = 0; i < count; ++i)
        to[i] = from[i];
}

void SetMsbBit(std::uint32_t &word, int bitNumber, bool set)
{
    if (bitNumber < 0 || bitNumber > 31)
        return;
    const std::uint32_t mask = 0x80000000u >> bitNumber;
    word = set ? (word | mask) : (word & ~mask);
}

bool TestMsbBit(std::uint32_t word, int bitNumber)
{
    if (bitNumber < 0 || bitNumber > 31)
        return false;
    return (word & (0x80000000u >> bitNumber)) != 0;
}

BlockAllocFaultHook SetBlockAllocFaultHook(BlockAllocFaultHook hook)
{
    return std::exchange(allocFaultHook, std::move(hook));
}
