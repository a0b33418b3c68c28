#include "runtime/TypedBlock.h"

#include "runtime/MsgB.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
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

// One heap request; false when it failed (or the test hook made it fail).
template <typename Bytes>
bool requestBytes(Bytes &bytes, std::int64_t size)
{
    if (allocFaultHook && allocFaultHook(size))
        return false;
    try {
        bytes.resize(static_cast<std::size_t>(size));
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    } catch (const std::length_error &) {
        return false;
    }
}

// The low-memory recovery shared by every allocation: give the reserve back, retry once, and
// tell the user at once how it went.
bool requestWithRecovery(BlockBytes &bytes, std::int64_t size)
{
    if (requestBytes(bytes, size))
        return true;
    // Giving the reserve back is all the recovery there is; compacting the heap is the C++
    // allocator's business.
    std::vector<std::uint8_t>().swap(reserveBlock);
    const bool ok = requestBytes(bytes, size);
    LastError = ok ? 2706 : 2708;
    ShowLastError();
    return ok;
}

} // namespace

BlockBytes::BlockBytes(BlockBytes &&other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0))
{}

BlockBytes &BlockBytes::operator=(BlockBytes &&other) noexcept
{
    if (this != &other) {
        std::free(data_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

BlockBytes::~BlockBytes()
{
    std::free(data_);
}

namespace {

// A block this large (a long name list of half a million names is about 100 MB) may be backed by
// large pages: filling it then takes one page fault per 2 MB instead of one per 4 KB. Advice only.
constexpr std::size_t kLargePageBytes = std::size_t(2) << 20;
constexpr std::size_t kLargeBlockBytes = 4 * kLargePageBytes;

void adviseLargePages(void *data, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes < kLargeBlockBytes)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
    const std::uintptr_t end = (start + bytes) & ~(kLargePageBytes - 1);
    if (end > first)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace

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
    if (!data_) {
        // A fresh block: calloc hands over zeroed pages without touching them.
        auto *fresh = static_cast<std::uint8_t *>(std::calloc(std::max<std::size_t>(size, 1), 1));
        if (!fresh)
            throw std::bad_alloc();
        data_ = fresh;
        size_ = capacity_ = size;
        adviseLargePages(data_, capacity_);
        return;
    }
    const std::size_t room = std::max(size,
                                      capacity_ <= static_cast<std::size_t>(PTRDIFF_MAX) / 2 ? capacity_ * 2 : size);
    auto *grown = static_cast<std::uint8_t *>(std::realloc(data_, room));
    if (!grown)
        throw std::bad_alloc();
    // Before the new bytes are zeroed, so that they are touched in large pages already.
    adviseLargePages(grown, room);
    std::memset(grown + size_, 0, size - size_);
    data_ = grown;
    size_ = size;
    capacity_ = room;
}

void BlockBytes::release()
{
    std::free(std::exchange(data_, nullptr));
    size_ = capacity_ = 0;
}

TypedBlock::TypedBlock(TypedBlock &&other) noexcept
    : bytes_(std::move(other.bytes_)), allocated_(std::exchange(other.allocated_, false))
{}

TypedBlock &TypedBlock::operator=(TypedBlock &&other) noexcept
{
    if (this != &other) {
        bytes_ = std::move(other.bytes_);
        allocated_ = std::exchange(other.allocated_, false);
    }
    return *this;
}

void TypedBlock::reset()
{
    bytes_.release();
    allocated_ = false;
}

bool TypedBlock::inRange(std::int64_t offset, std::int64_t count) const
{
    return offset >= 0 && count >= 0 && offset <= allocatedSize() && count <= allocatedSize() - offset;
}

std::uint8_t TypedBlock::byteAt(std::int64_t offset) const
{
    return inRange(offset, 1) ? bytes_[static_cast<std::size_t>(offset)] : 0;
}

void TypedBlock::setByteAt(std::int64_t offset, std::uint8_t value)
{
    if (inRange(offset, 1))
        bytes_[static_cast<std::size_t>(offset)] = value;
}

std::int16_t TypedBlock::int16At(std::int64_t offset) const
{
    if (!inRange(offset, 2))
        return 0;
    const auto *p = bytes_.data() + offset;
    return static_cast<std::int16_t>(p[0] | (p[1] << 8));
}

void TypedBlock::setInt16At(std::int64_t offset, std::int16_t value)
{
    if (!inRange(offset, 2))
        return;
    auto *p = bytes_.data() + offset;
    const auto v = static_cast<std::uint16_t>(value);
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

std::int32_t TypedBlock::int32At(std::int64_t offset) const
{
    if (!inRange(offset, 4))
        return 0;
    const auto *p = bytes_.data() + offset;
    const std::uint32_t v = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
                            | (std::uint32_t(p[3]) << 24);
    return static_cast<std::int32_t>(v);
}

void TypedBlock::setInt32At(std::int64_t offset, std::int32_t value)
{
    if (!inRange(offset, 4))
        return;
    auto *p = bytes_.data() + offset;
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
    return std::string(reinterpret_cast<const char *>(bytes_.data() + offset + 1), static_cast<std::size_t>(length));
}

void TypedBlock::setShortStringAt(std::int64_t offset, int fieldBytes, const std::string &text)
{
    const std::int64_t room = std::min<std::int64_t>(fieldBytes, allocatedSize() - offset);
    if (offset < 0 || room < 1)
        return;
    const auto length = std::min<std::size_t>({text.size(), std::size_t(room - 1), 255});
    bytes_[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(length);
    std::memcpy(bytes_.data() + offset + 1, text.data(), length);
}

void TypedBlock::readBytes(std::int64_t offset, void *destination, std::int64_t count) const
{
    if (count > 0 && inRange(offset, count))
        std::memcpy(destination, bytes_.data() + offset, static_cast<std::size_t>(count));
}

void TypedBlock::writeBytes(std::int64_t offset, const void *source, std::int64_t count)
{
    if (count > 0 && inRange(offset, count))
        std::memcpy(bytes_.data() + offset, source, static_cast<std::size_t>(count));
}

void TypedBlock::fillBytes(std::int64_t offset, std::uint8_t value, std::int64_t count)
{
    if (count > 0 && inRange(offset, count))
        std::memset(bytes_.data() + offset, value, static_cast<std::size_t>(count));
}

void TypedBlock::moveWithin(std::int64_t from, std::int64_t to, std::int64_t count)
{
    if (count > 0 && inRange(from, count) && inRange(to, count))
        std::memmove(bytes_.data() + to, bytes_.data() + from, static_cast<std::size_t>(count));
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
        copy.writeBytes(0, block.data(), size);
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
    if (!requestWithRecovery(block.bytes_, newSize))
        return false;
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
