#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Variable-length data of the system lives in typed blocks: byte blocks whose size is not stored
// but follows from their kind and the count at their start. The caller always knows the kind.
//
// A TypedBlock owns its bytes; a default-constructed one is "no block" (null), which every list
// routine treats as the empty list. Numbers inside a block are kept little-endian whatever the
// machine, so the kinds that files keep unswapped look on disk exactly as the older program
// wrote them; the big-endian conversion happens only around reading and writing.

enum TypedBlockKind : std::int16_t {
    kStrBlock = 1,
    kPointlst = 2,
    kKeyStrlst = 3,
    kConcurrencyArray = 4,
    kObjOperationLst = 5,
    kRectsRec = 6,
    kIDlst = 7,
    kTransitionRecList = 8,
    kIconType = 9,
    kEntryReferenceList = 10,
    kDocumentReferenceList = 11,
    kTargetRefList = 12,
    kTeamContentRecord = 13,
    kFileChangeRecords = 14,
    kStr255lst = 15,
    kLongIDlst = 16,
    kOldObjOperationLst = 17,
    kLongKeyStrlst = 18,
    kOldKeyStrlst = 19,
};

// Byte sizes of the length-prefixed strings inside list items (length byte + capacity).
constexpr int kKeyStringBytes = 202;    // KeyString, 201 characters
constexpr int kKeyString220Bytes = 221; // KeyString220
constexpr int kKeyString40Bytes = 41;   // KeyString40
constexpr int kFileNameTypeBytes = 226; // FileNameType, 225 characters
constexpr int kStr101Bytes = 102;       // Str101
constexpr int kString20Bytes = 21;      // String20

// The bytes of one block: a heap buffer with room to spare, so a list that grows one item at a
// time is resized in amortised constant time. A large block has a memory mapping of its own, which
// grows by moving its pages rather than copying them. New bytes are zero.
class BlockBytes {
public:
    BlockBytes() = default;
    BlockBytes(BlockBytes &&other) noexcept;
    BlockBytes &operator=(BlockBytes &&other) noexcept;
    BlockBytes(const BlockBytes &) = delete;
    BlockBytes &operator=(const BlockBytes &) = delete;
    ~BlockBytes();

    std::size_t size() const { return size_; }
    std::uint8_t *data() { return data_; }
    const std::uint8_t *data() const { return data_; }
    std::uint8_t &operator[](std::size_t i) { return data_[i]; }
    const std::uint8_t &operator[](std::size_t i) const { return data_[i]; }
    // Throws std::bad_alloc (or std::length_error) and changes nothing when memory runs out.
    void resize(std::size_t size);
    // Gives the memory back.
    void release();
    // An empty block takes a copy of `size` bytes (without clearing them first); throws as resize.
    void assignCopy(const std::uint8_t *bytes, std::size_t size);

private:
    std::uint8_t *data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    bool mapped_ = false; // a mapping of its own rather than the C heap
};

class TypedBlock {
public:
    TypedBlock() = default;
    TypedBlock(const TypedBlock &) = delete; // copies go through CopyTypedBlock, which knows the kind
    TypedBlock &operator=(const TypedBlock &) = delete;
    TypedBlock(TypedBlock &&other) noexcept;
    TypedBlock &operator=(TypedBlock &&other) noexcept;
    ~TypedBlock() = default;

    bool isNull() const { return !allocated_; }
    explicit operator bool() const { return allocated_; }

    // Bytes the block has room for (for a long name list more than TypedBlockSize counts).
    std::int64_t allocatedSize() const { return static_cast<std::int64_t>(bytes_.size()) + zeroTail_; }
    // The bytes in place. A block whose zero tail is only counted (AllocBlockCopyCompact) is given
    // it in memory first, which throws std::bad_alloc when memory has run out (the box has told
    // the user); a write into the tail that finds no memory is dropped.
    std::uint8_t *data() { return zeroTail_ == 0 ? bytes_.data() : holdZeroTail(); }
    const std::uint8_t *data() const { return zeroTail_ == 0 ? bytes_.data() : holdZeroTail(); }

    // Frees the block; the variable becomes null.
    void reset();

    // Field access in the block's own (little-endian) order. Every access is bounds-checked: a
    // read outside the block gives 0 and a write outside it is dropped, so a damaged count can
    // never reach memory beyond the block.
    std::uint8_t byteAt(std::int64_t offset) const;
    void setByteAt(std::int64_t offset, std::uint8_t value);
    std::int16_t int16At(std::int64_t offset) const;
    void setInt16At(std::int64_t offset, std::int16_t value);
    std::int32_t int32At(std::int64_t offset) const;
    void setInt32At(std::int64_t offset, std::int32_t value);

    // A length-prefixed string of `fieldBytes` bytes (length byte + room) at `offset`. Reading
    // never goes past the field's room or the block, whatever the stored length byte says;
    // writing cuts the text to the room.
    std::string shortStringAt(std::int64_t offset, int fieldBytes) const;
    void setShortStringAt(std::int64_t offset, int fieldBytes, const std::string &text);

    // Copies `count` bytes between the block and outside memory, bounds-checked as above.
    void readBytes(std::int64_t offset, void *destination, std::int64_t count) const;
    void writeBytes(std::int64_t offset, const void *source, std::int64_t count);
    // Sets `count` bytes to `value`, bounds-checked as above.
    void fillBytes(std::int64_t offset, std::uint8_t value, std::int64_t count);
    // Moves `count` bytes inside the block (overlap allowed).
    void moveWithin(std::int64_t from, std::int64_t to, std::int64_t count);

private:
    friend bool AllocBlock(TypedBlock &block, std::int64_t size);
    // As AllocBlock, with the new block holding a copy of `size` bytes from `bytes`.
    bool AllocBlockCopy(TypedBlock &block, const void *bytes, std::int64_t size);
    friend bool AllocBlockCopy(TypedBlock &block, const void *bytes, std::int64_t size);
    friend bool AllocBlockCopyCompact(TypedBlock &block, const void *bytes, std::int64_t size);
    friend bool ResizeTypedBlock(TypedBlock &block, std::int64_t newSize, std::int16_t kind);
    bool inRange(std::int64_t offset, std::int64_t count) const;
    // Bytes held in memory (the rest, up to allocatedSize, are the zero tail).
    std::int64_t heldSize() const { return static_cast<std::int64_t>(bytes_.size()); }
    // Copies a range inside the block out, the zero tail as zeros.
    void copyOut(std::int64_t offset, void *destination, std::int64_t count) const;
    // The bytes up to `end` in memory, for writing; null when memory ran out.
    std::uint8_t *heldUpTo(std::int64_t end);
    // Takes the zero tail into memory: false (nothing changed) when memory ran out.
    bool holdTail() const;
    std::uint8_t *holdZeroTail() const;

    // Mutable for the zero tail alone: taking it into memory changes no byte the block reads as.
    [[no_unique_address]] mutable BlockBytes bytes_;
    bool allocated_ = false;
    // Zero bytes that follow the held ones without taking memory: a list read from a file is mostly
    // the unused room of its items' fixed-size texts.
    mutable std::uint32_t zeroTail_ = 0;
};

// The low-memory reserve: allocated at start-up and given back at the first failed allocation.
void AllocReserveBlock(std::int64_t size);
bool HasReserveBlock();

// Stores a new zero-filled block of `size` bytes in `block`. On shortage the reserve is given back
// and the allocation retried once: success shows "MEMORY LOW" (2706), failure "OUT OF MEMORY"
// (2708) and leaves `block` as it was. Returns whether `block` holds the new block.
bool AllocBlock(TypedBlock &block, std::int64_t size);

// As AllocBlockCopy, holding the bytes up to the last one that is not zero and only counting the
// zeros after it. Reading such a block costs nothing more; the first write into, or pointer to,
// the counted zeros takes them into memory. For blocks read in great numbers and seldom changed
// (an entry's reference list).
bool AllocBlockCopyCompact(TypedBlock &block, const void *bytes, std::int64_t size);

// Byte size of the block by its kind and counts; 0 for null, unknown kinds and kind 17.
std::int64_t TypedBlockSize(const TypedBlock &block, std::int16_t kind);

// True when a block read from a file is whole: its counts are not negative and the size they
// give is exactly `length` (kind 17 counts its 102-byte records here, although its size is 0).
bool TypedBlockMatchesLength(const TypedBlock &block, std::int16_t kind, std::int64_t length);

// Frees the block; always leaves it null.
void FreeTypedBlock(TypedBlock &block, std::int16_t kind);

// Frees a character block and sets its length to 0 (nothing for an empty one).
void FreeBlock(std::string &block);

// A byte copy of the block's TypedBlockSize bytes; null for null. A long name list is copied
// with its whole room, so its stored capacity stays true for the copy.
TypedBlock CopyTypedBlock(const TypedBlock &block, std::int16_t kind);

// Gives the block `newSize` bytes, keeping as many leading bytes as fit (a null block gets a
// fresh one). Resizing to the present size keeps the same block. Growth leaves spare room, so
// lists that grow one item at a time cost amortised constant time per item. Returns false when
// memory ran out (the block is then unchanged).
bool ResizeTypedBlock(TypedBlock &block, std::int64_t newSize, std::int16_t kind);

// Copies `count` bytes one by one, first to last; nothing for count <= 0.
void MoveBytes(const void *source, void *destination, std::int64_t count);

// Bits of a 32-bit word counted from the most significant (bit 0 has the value 2^31).
void SetMsbBit(std::uint32_t &word, int bitNumber, bool set);
bool TestMsbBit(std::uint32_t word, int bitNumber);

// Test seam: called before each heap request of AllocBlock; returning true makes that request
// fail as if memory had run out. Returns the previous hook.
using BlockAllocFaultHook = std::function<bool(std::int64_t size)>;
BlockAllocFaultHook SetBlockAllocFaultHook(BlockAllocFaultHook hook);
