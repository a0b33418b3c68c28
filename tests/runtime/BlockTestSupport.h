/*
 * Converts between byte vectors, QByteArray and TypedBlock, so that a test can state its input and
 * check its output as plain byte lists. An in-memory stream and a device that runs out of room
 * stand in for real files. Reading a block back starts at offset 0 and takes the byte count from
 * the caller.
 */
#pragma once

#include "runtime/files/BinaryStream.h"
#include "runtime/files/TypedBlock.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

namespace blocktest {

// A block holding exactly these bytes.
inline TypedBlock blockOf(const std::vector<std::uint8_t> &bytes)
{
    TypedBlock block;
    AllocBlock(block, static_cast<std::int64_t>(bytes.size()));
    block.writeBytes(0, bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return block;
}

inline std::vector<std::uint8_t> bytesOf(const QByteArray &data)
{
    return {data.begin(), data.end()};
}

inline std::vector<std::uint8_t> bytesOf(const TypedBlock &block, std::int64_t count)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    block.readBytes(0, bytes.data(), count);
    return bytes;
}

inline QByteArray dataOf(const std::vector<std::uint8_t> &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A buffer to write into and read back from.
struct MemoryStream {
    // Keep this order: buffer takes the address of data and stream that of buffer, so each must be
    // constructed after the one it points to.
    QByteArray data;
    QBuffer buffer{&data};
    BinaryStream stream{&buffer};

    MemoryStream() { buffer.open(QIODevice::ReadWrite); }
    explicit MemoryStream(const std::vector<std::uint8_t> &bytes) : data(dataOf(bytes))
    {
        buffer.open(QIODevice::ReadOnly);
    }
    std::vector<std::uint8_t> written() const { return bytesOf(data); }
    void rewind() { buffer.seek(0); }
};

// A device that takes at most `room` bytes in all, like a full disk.
class FullDisk : public QIODevice {
public:
    explicit FullDisk(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 len) override
    {
        // With room 5, a write of 8 returns 5, and the next returns 0: a short write, not an error
        // code.
        const qint64 taken = std::min(len, room_);
        room_ -= taken;
        return taken;
    }

private:
    qint64 room_;
};

} // namespace blocktest
