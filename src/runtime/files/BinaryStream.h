#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>

class QIODevice;

// Set by any write of any binary writer that the device did not take whole. A save clears it
// before it starts and tests it afterwards; a later complete write does not clear it, so one
// short write anywhere in a save is enough to report the save as failed.
extern bool WriteFailed;

// Big-endian primitives over a Qt device. Writers never raise: a short write sets WriteFailed and
// the writer goes on. Readers raise MyException("Read Failed") as soon as the device holds fewer
// bytes than asked for, and callers check every length and count with requireBytes() before
// they allocate for it.
class BinaryStream {
public:
    explicit BinaryStream(QIODevice *device = nullptr);
    virtual ~BinaryStream();
    BinaryStream(const BinaryStream &) = delete;
    BinaryStream &operator=(const BinaryStream &) = delete;

    QIODevice *device() const { return device_; }

    // True when some write on this stream fell short (independent of the global flag).
    bool anyWriteFailed() const { return writeFailed_; }

    bool writeBytes(const void *data, std::int64_t count);
    void writeBytes(const std::string &bytes) { writeBytes(bytes.data(), static_cast<std::int64_t>(bytes.size())); }
    void writeUInt8(std::uint8_t value);
    void writeInt16(std::int16_t value);
    void writeUInt16(std::uint16_t value) { writeInt16(static_cast<std::int16_t>(value)); }
    void writeInt32(std::int32_t value);
    void writeUInt32(std::uint32_t value) { writeInt32(static_cast<std::int32_t>(value)); }
    void writePoint(SPoint point);      // Y then X
    void writeRect(const SRect &rect);  // Top, Left, Bottom, Right
    void writeColor(SystemColor color); // R, 0, G, 0, B, 0
    void writeFixed(float value);       // value × 10,000, truncated

    void readBytes(void *data, std::int64_t count);
    std::string readByteString(std::int64_t count);
    std::uint8_t readUInt8();
    std::int16_t readInt16();
    std::uint16_t readUInt16() { return static_cast<std::uint16_t>(readInt16()); }
    std::int32_t readInt32();
    std::uint32_t readUInt32() { return static_cast<std::uint32_t>(readInt32()); }
    SPoint readPoint();
    SRect readRect();
    SystemColor readColor();
    float readFixed();

    // Bytes left to read; -1 when the device cannot tell (a sequential device).
    std::int64_t bytesLeft() const;
    // Raises "Read Failed" (or `failure`) when fewer than `count` bytes are left or count < 0.
    void requireBytes(std::int64_t count, const char *failure = "Read Failed") const;

protected:
    void setDevice(QIODevice *device) { device_ = device; }
    void noteShortWrite();

private:
    QIODevice *device_ = nullptr;
    bool writeFailed_ = false;
};
