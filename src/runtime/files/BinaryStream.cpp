/*
 * Turns numbers, points, rectangles, colours and fixed-point values into big-endian bytes on a Qt
 * device and back. The typed writers end in writeBytes, which records a short write in two flags
 * and carries on; the typed readers end in readBytes, which raises instead. Before a read,
 * requireBytes compares the count with bytesLeft, so a missing or closed device is caught there
 * and the reads can use the device pointer without testing it.
 */
#include "runtime/files/BinaryStream.h"

#include "runtime/files/ByteOrder.h"
#include "runtime/messages/MyException.h"

#include <QIODevice>

#include <algorithm>

bool WriteFailed = false;

namespace {

// Largest step by which readByteString grows its result on a sequential device: 1,048,576 bytes. A
// false length of 2 GB costs at most one such step beyond the data that came.
constexpr std::int64_t kSequentialChunk = 1 << 20;

} // namespace

BinaryStream::BinaryStream(QIODevice *device) : device_(device) {}

BinaryStream::~BinaryStream() = default;

void BinaryStream::noteShortWrite()
{
    writeFailed_ = true;
    WriteFailed = true;
}

bool BinaryStream::writeBytes(const void *data, std::int64_t count)
{
    if (count <= 0)
        return true;
    // Starts at -1 so that a missing, closed or unwritable device counts as a short write: count
    // is above 0 here and cannot equal it.
    qint64 written = -1;
    if (device_ && device_->isOpen() && device_->isWritable())
        written = device_->write(static_cast<const char *>(data), count);
    if (written != count) {
        noteShortWrite();
        return false;
    }
    return true;
}

void BinaryStream::writeUInt8(std::uint8_t value)
{
    writeBytes(&value, 1);
}

void BinaryStream::writeInt16(std::int16_t value)
{
    // Shifting the unsigned form takes the plain bit pattern apart: -2 becomes 0xFFFE and goes out
    // as FF FE.
    const auto v = static_cast<std::uint16_t>(value);
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
    writeBytes(bytes, 2);
}

void BinaryStream::writeInt32(std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                                   static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
    writeBytes(bytes, 4);
}

void BinaryStream::writePoint(SPoint point)
{
    writeInt16(point.Y);
    writeInt16(point.X);
}

void BinaryStream::writeRect(const SRect &rect)
{
    writeInt16(rect.Top);
    writeInt16(rect.Left);
    writeInt16(rect.Bottom);
    writeInt16(rect.Right);
}

void BinaryStream::writeColor(SystemColor color)
{
    RGBColor stored;
    ColorToRGBColor(color, stored);
    writeUInt16(stored.red);
    writeUInt16(stored.green);
    writeUInt16(stored.blue);
}

void BinaryStream::writeFixed(float value)
{
    // 1.5 becomes 15000 and is stored as 00 00 3A 98.
    writeInt32(FloatToFixed(value));
}

std::int64_t BinaryStream::bytesLeft() const
{
    if (!device_ || !device_->isOpen() || !device_->isReadable())
        return 0;
    if (device_->isSequential())
        return -1;
    // A position beyond the end gives 0, because a negative result would be taken for a sequential
    // device.
    return std::max<std::int64_t>(device_->size() - device_->pos(), 0);
}

void BinaryStream::requireBytes(std::int64_t count, const char *failure) const
{
    const std::int64_t left = bytesLeft();
    // With -1 left (a sequential device) only a negative count is refused here; a shortage then
    // shows in the read itself.
    if (count < 0 || (left >= 0 && count > left))
        RaiseMyException(failure);
}

void BinaryStream::readBytes(void *data, std::int64_t count)
{
    if (count <= 0)
        return;
    requireBytes(count);
    if (device_->read(static_cast<char *>(data), count) != count)
        RaiseMyException("Read Failed");
}

std::string BinaryStream::readByteString(std::int64_t count)
{
    requireBytes(count);
    std::string bytes;
    if (bytesLeft() >= 0) {
        bytes.resize(static_cast<std::size_t>(count));
        readBytes(bytes.data(), count);
        return bytes;
    }
    // A sequential device cannot say how much is left: grow with what actually arrives, so a
    // damaged length cannot make us allocate far more than the data.
    while (static_cast<std::int64_t>(bytes.size()) < count) {
        // For 2,500,000 bytes the steps are 1,048,576, 1,048,576 and 402,848.
        const std::int64_t chunk = std::min(kSequentialChunk, count - static_cast<std::int64_t>(bytes.size()));
        const std::size_t at = bytes.size();
        bytes.resize(at + static_cast<std::size_t>(chunk));
        if (device_->read(bytes.data() + at, chunk) != chunk)
            RaiseMyException("Read Failed");
    }
    return bytes;
}

std::uint8_t BinaryStream::readUInt8()
{
    std::uint8_t value = 0;
    readBytes(&value, 1);
    return value;
}

std::int16_t BinaryStream::readInt16()
{
    std::uint8_t b[2];
    readBytes(b, 2);
    return static_cast<std::int16_t>((b[0] << 8) | b[1]);
}

std::int32_t BinaryStream::readInt32()
{
    std::uint8_t b[4];
    readBytes(b, 4);
    // Each byte is widened to unsigned first, since a top byte of 0x80 or more shifted by 24 would
    // not fit a signed int.
    return static_cast<std::int32_t>((std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16)
                                     | (std::uint32_t(b[2]) << 8) | std::uint32_t(b[3]));
}

SPoint BinaryStream::readPoint()
{
    SPoint p;
    // Separate statements fix the order of the reads, which has to mirror writePoint.
    p.Y = readInt16();
    p.X = readInt16();
    return p;
}

SRect BinaryStream::readRect()
{
    SRect r;
    r.Top = readInt16();
    r.Left = readInt16();
    r.Bottom = readInt16();
    r.Right = readInt16();
    return r;
}

SystemColor BinaryStream::readColor()
{
    RGBColor stored;
    stored.red = readUInt16();
    stored.green = readUInt16();
    stored.blue = readUInt16();
    return RGBColorToColor(stored);
}

float BinaryStream::readFixed()
{
    return FixedToFloat(readInt32());
}
