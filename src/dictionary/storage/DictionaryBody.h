#pragma once

// The body of a dictionary or requirement file is read and written in pieces through one buffer:
// a dictionary's body runs to many megabytes. Every length the reader is given is checked against
// what the file still holds before anything is read or allocated for it.
#include "dictionary/model/EntryRecord.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/messages/MyException.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace ddbody {

constexpr std::size_t kDocumentReferenceBytes = 230;
// From this many entries on, opening asks for the heap in large pages.
constexpr std::int32_t kLargeDictionaryEntries = 20000;

// Hands the body to the file in pieces through one buffer of its own: a dictionary's body runs to
// many megabytes, and fresh memory for all of it at once costs more than the writing. Records
// are formatted straight into the buffer, which is never cleared first: every byte given out by
// grow() is written by its caller or given back unused.
class BodyWriter {
public:
    explicit BodyWriter(BinaryStream &stream)
        : fStream(stream), fCapacity(kPiece + kPiece / 4), fBuffer(new char[fCapacity])
    {}

    // Writes what the buffer holds once it is full enough (always when `all`).
    bool flush(bool all = false)
    {
        if (fSize == 0 || (!all && fSize < kPiece))
            return true;
        const bool written = fStream.writeBytes(fBuffer.get(), static_cast<std::int64_t>(fSize));
        fSize = 0;
        return written;
    }
    // Room for `count` more bytes at the buffer's end, every one of them for the caller to fill.
    std::uint8_t *grow(std::size_t count)
    {
        if (count > fCapacity - fSize)
            enlarge(count);
        char *const at = fBuffer.get() + fSize;
        fSize += count;
        return reinterpret_cast<std::uint8_t *>(at);
    }
    // The last `count` bytes given out by grow() go back unwritten.
    void giveBack(std::size_t count) { fSize -= std::min(count, fSize); }
    void append(std::string_view bytes)
    {
        if (!bytes.empty())
            std::memcpy(grow(bytes.size()), bytes.data(), bytes.size());
    }
    void putBE32(std::int32_t value)
    {
        const auto v = static_cast<std::uint32_t>(value);
        std::uint8_t *const at = grow(4);
        at[0] = static_cast<std::uint8_t>(v >> 24);
        at[1] = static_cast<std::uint8_t>(v >> 16);
        at[2] = static_cast<std::uint8_t>(v >> 8);
        at[3] = static_cast<std::uint8_t>(v);
    }
    void putBE16(std::int16_t value)
    {
        const auto v = static_cast<std::uint16_t>(value);
        std::uint8_t *const at = grow(2);
        at[0] = static_cast<std::uint8_t>(v >> 8);
        at[1] = static_cast<std::uint8_t>(v);
    }
    // A text of at most `capacity` characters as capacity + 1 bytes.
    void putShortString(std::string_view text, std::size_t capacity)
    {
        const std::size_t n = std::min(text.size(), capacity);
        std::uint8_t *const at = grow(capacity + 1);
        at[0] = static_cast<std::uint8_t>(n);
        if (n > 0)
            std::memcpy(at + 1, text.data(), n);
        std::memset(at + 1 + n, 0, capacity - n);
    }

private:
    static constexpr std::size_t kPiece = 1 << 20;

    // A record larger than the room left (a text of many megabytes) gets a larger buffer.
    void enlarge(std::size_t count)
    {
        const std::size_t wanted = std::max(fSize + count, 2 * fCapacity);
        std::unique_ptr<char[]> larger(new char[wanted]);
        if (fSize > 0)
            std::memcpy(larger.get(), fBuffer.get(), fSize);
        fBuffer = std::move(larger);
        fCapacity = wanted;
    }

    BinaryStream &fStream;
    std::size_t fCapacity;
    std::unique_ptr<char[]> fBuffer;
    std::size_t fSize = 0;
};

// Reads the body through a window over the file, every length checked against what the file
// still holds before anything is read or allocated for it.
//
// With read-ahead, once more than kAheadFrom bytes of the file are left, one worker thread (made
// once per reader) reads the rest of the file a few pieces ahead while this thread takes the
// window apart; from then on only the worker uses the stream. A read that fails on the worker
// raises here, when its bytes are wanted, with what it would have raised here.
class BodyReader {
public:
    // Without read-ahead the file is left exactly after what was taken (a team dictionary's
    // team layer reads on from there).
    // `aheadFrom` is kAheadFrom but in tests.
    BodyReader(BinaryStream &stream, bool readAhead, std::int64_t aheadFrom = kAheadFrom);
    // Waits for a read in flight and ends the worker.
    ~BodyReader();
    BodyReader(const BodyReader &) = delete;
    BodyReader &operator=(const BodyReader &) = delete;

    // The next `count` bytes, valid until the next call.
    const std::uint8_t *take(std::size_t count)
    {
        ensure(count);
        const auto *at = reinterpret_cast<const std::uint8_t *>(fWindow.get() + fAt);
        fAt += count;
        return at;
    }
    std::int32_t be32()
    {
        const std::uint8_t *b = take(4);
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16
                                         | static_cast<std::uint32_t>(b[2]) << 8 | b[3]);
    }
    std::int16_t be16()
    {
        const std::uint8_t *b = take(2);
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] << 8 | b[1]));
    }
    // Bytes of the body not yet taken.
    std::int64_t left() const { return static_cast<std::int64_t>(fEnd - fAt) + fFileLeft; }

    // The whole of the next entry record, its lengths checked against the file.
    std::string_view entryRecord()
    {
        ensure(static_cast<std::size_t>(kEntryRecordHeadBytes));
        const auto *head = reinterpret_cast<const std::uint8_t *>(fWindow.get() + fAt);
        const auto le32 = [&](int at) {
            return static_cast<std::int32_t>(
                static_cast<std::uint32_t>(head[at]) | static_cast<std::uint32_t>(head[at + 1]) << 8
                | static_cast<std::uint32_t>(head[at + 2]) << 16 | static_cast<std::uint32_t>(head[at + 3]) << 24);
        };
        const std::int64_t name = static_cast<std::int16_t>(static_cast<std::uint16_t>(head[38] | head[39] << 8));
        const std::int64_t parts[] = {le32(24), le32(28), le32(32), name};
        std::int64_t total = kEntryRecordHeadBytes;
        for (const std::int64_t part : parts) {
            if (part < 0)
                RaiseMyException("Read Failed");
            total += part;
        }
        if (total > left())
            RaiseMyException("Read Failed");
        ensure(static_cast<std::size_t>(total));
        const std::string_view record(fWindow.get() + fAt, static_cast<std::size_t>(total));
        fAt += static_cast<std::size_t>(total);
        return record;
    }

    // Everything not yet taken, read whole (the short tail after the references).
    std::string rest()
    {
        ensure(static_cast<std::size_t>(left()));
        std::string tail(fWindow.get() + fAt, fEnd - fAt);
        fAt = fEnd;
        return tail;
    }

    // Small enough that what was just read is still in the nearer caches when it is taken apart.
    static constexpr std::size_t kPiece = 256 << 10;
    // With more of the file than this left after the first piece, the rest is read on the
    // worker: below it the thread's start and first waits cost about what the overlap spares
    // (a dictionary holds about 5 MB of tables before its entries).
    static constexpr std::int64_t kAheadFrom = 16 << 20;

private:
    struct Ahead;

    void ensure(std::size_t count)
    {
        if (count > fEnd - fAt)
            refill(count);
    }
    // Makes the window hold `count` bytes from the next one to take on.
    void refill(std::size_t count);
    // Reads from the stream into the window (before there is a worker).
    void readOn(std::size_t count);
    // Joins the next piece the worker read to what is left in the window, on the way to `count`.
    void takeAhead(std::size_t count);

    BinaryStream &fStream;
    std::int64_t fFileLeft; // bytes of the body not yet in the window (also those read ahead)
    bool fReadAhead;
    std::int64_t fAheadFrom;
    bool fNoWorker = false; // the system refused the worker its thread
    std::unique_ptr<char[]> fWindow;
    std::size_t fCapacity = 0;
    std::size_t fAt = 0;  // the next byte to take
    std::size_t fEnd = 0; // the end of what was read into the window
    std::unique_ptr<Ahead> fAhead;
};

} // namespace ddbody
