#include "dictionary/storage/DictionaryBody.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/messages/MyException.h"

#include <QBuffer>
#include <QIODevice>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bodyreadertest {

using ddbody::BodyReader;

constexpr std::size_t kPiece = BodyReader::kPiece;
// The test bodies are a few megabytes: the worker starts from one megabyte left.
constexpr std::int64_t kAheadFrom = 1 << 20;

// One step of a reading: a take of `size` bytes, a 32- or 16-bit number, an entry record, or
// the rest of the body.
struct Step {
    enum Kind { Take, BE32, BE16, Record, Rest } kind;
    std::size_t size = 0; // the bytes the step takes
};

struct Body {
    std::string bytes;
    std::vector<Step> steps;
    std::size_t longTake = 0; // the step of a take of more than two pieces
};

class Bytes {
public:
    explicit Bytes(std::uint32_t seed) : fState(seed) {}
    std::uint32_t next()
    {
        fState = fState * 1664525u + 1013904223u;
        return fState >> 8;
    }
    void fill(std::string &into, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            into.push_back(static_cast<char>(next()));
    }

private:
    std::uint32_t fState;
};

// An entry record of `size` bytes (at least its head): the whole tail counted in its first part.
void appendRecord(Body &body, Bytes &random, std::size_t size)
{
    std::string record;
    random.fill(record, size);
    const auto tail = static_cast<std::uint32_t>(size - kEntryRecordHeadBytes);
    for (int i = 0; i < 4; ++i)
        record[24 + i] = static_cast<char>(tail >> (8 * i));
    for (std::size_t at : {28, 29, 30, 31, 32, 33, 34, 35, 38, 39})
        record[at] = 0;
    body.bytes += record;
    body.steps.push_back({Step::Record, size});
}

// A body of several megabytes taken in steps of every kind: records within a piece, records
// across the pieces' ends (also longer than the room the reader keeps before a piece), records
// longer than one and two pieces, small takes and numbers between them, and the rest.
Body severalMegabytes()
{
    Body body;
    Bytes random(7);
    body.steps.push_back({Step::Take, 10005});
    random.fill(body.bytes, 10005);
    while (body.bytes.size() < 6 * 1024 * 1024) {
        const std::uint32_t pick = random.next() % 100;
        if (pick < 70) {
            appendRecord(body, random, kEntryRecordHeadBytes + random.next() % 3000);
        } else if (pick < 80) {
            appendRecord(body, random, 60000 + random.next() % 90000);
        } else if (pick < 90) {
            random.fill(body.bytes, 4);
            body.steps.push_back({Step::BE32, 4});
            random.fill(body.bytes, 2);
            body.steps.push_back({Step::BE16, 2});
        } else {
            const std::size_t size = random.next() % 5000;
            random.fill(body.bytes, size);
            body.steps.push_back({Step::Take, size});
        }
        if (body.steps.size() >= 100 && body.steps.size() < 102)
            appendRecord(body, random, kPiece + 12345);
        if (body.longTake == 0 && body.bytes.size() > 4 * 1024 * 1024) {
            body.longTake = body.steps.size();
            random.fill(body.bytes, 2 * kPiece + 777);
            body.steps.push_back({Step::Take, 2 * kPiece + 777});
        }
    }
    random.fill(body.bytes, 3 * kPiece / 2);
    body.steps.push_back({Step::Rest, 3 * kPiece / 2});
    return body;
}

struct Reading {
    std::string bytes; // everything the steps gave, in order
    std::size_t steps = 0;
    std::optional<std::string> failure; // what the step that failed raised
};

void runSteps(BodyReader &reader, const std::vector<Step> &steps, Reading &reading)
{
    for (const Step &step : steps) {
        switch (step.kind) {
        case Step::Take:
            reading.bytes.append(reinterpret_cast<const char *>(reader.take(step.size)), step.size);
            break;
        case Step::BE32: {
            const auto v = static_cast<std::uint32_t>(reader.be32());
            for (int shift : {24, 16, 8, 0})
                reading.bytes.push_back(static_cast<char>(v >> shift));
            break;
        }
        case Step::BE16: {
            const auto v = static_cast<std::uint16_t>(reader.be16());
            reading.bytes.push_back(static_cast<char>(v >> 8));
            reading.bytes.push_back(static_cast<char>(v));
            break;
        }
        case Step::Record:
            reading.bytes += reader.entryRecord();
            break;
        case Step::Rest:
            reading.bytes += reader.rest();
            break;
        }
        ++reading.steps;
    }
}

Reading readThrough(QIODevice &device, const std::vector<Step> &steps, bool readAhead)
{
    Reading reading;
    BinaryStream stream(&device);
    try {
        BodyReader reader(stream, readAhead, kAheadFrom);
        runSteps(reader, steps, reading);
    } catch (const MyException &e) {
        reading.failure = e.what();
    }
    return reading;
}

Reading readThrough(const std::string &bytes, const std::vector<Step> &steps, bool readAhead)
{
    QByteArray data = QByteArray::fromStdString(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return readThrough(buffer, steps, readAhead);
}

// A file whose every byte from `failAt` on cannot be read, though its size counts them.
class FailingDevice : public QIODevice {
public:
    FailingDevice(const std::string &bytes, std::size_t failAt) : fBytes(bytes), fFailAt(failAt)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return static_cast<qint64>(fBytes.size()); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const auto at = static_cast<std::size_t>(pos());
        if (at >= fFailAt)
            return -1;
        const std::size_t n = std::min(static_cast<std::size_t>(maxSize), fFailAt - at);
        std::memcpy(data, fBytes.data() + at, n);
        return static_cast<qint64>(n);
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    std::string fBytes;
    std::size_t fFailAt;
};

TEST(BodyReader, ReadingAheadGivesTheBytesOfReadingInPlace)
{
    const Body body = severalMegabytes();
    const Reading inPlace = readThrough(body.bytes, body.steps, false);
    ASSERT_FALSE(inPlace.failure) << *inPlace.failure;
    EXPECT_EQ(inPlace.bytes, body.bytes);
    const Reading ahead = readThrough(body.bytes, body.steps, true);
    ASSERT_FALSE(ahead.failure) << *ahead.failure;
    EXPECT_EQ(ahead.steps, body.steps.size());
    EXPECT_TRUE(ahead.bytes == inPlace.bytes);
}

TEST(BodyReader, ASmallBodyIsReadAPieceAtATimeWithNothingAhead)
{
    // Under the threshold, a take reads one piece and nothing beyond it.
    std::string bytes;
    Bytes(3).fill(bytes, static_cast<std::size_t>(kAheadFrom) + kPiece / 2);
    QByteArray data = QByteArray::fromStdString(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    BinaryStream stream(&buffer);
    BodyReader reader(stream, true, kAheadFrom);
    std::string read(reinterpret_cast<const char *>(reader.take(10)), 10);
    EXPECT_EQ(buffer.pos(), static_cast<qint64>(kPiece));
    read.append(reinterpret_cast<const char *>(reader.take(kPiece)), kPiece);
    EXPECT_EQ(buffer.pos(), static_cast<qint64>(kPiece + 10));
    read += reader.rest();
    EXPECT_TRUE(read == bytes);
}

TEST(BodyReader, DamagedLengthsFailAtTheSameStepWithOrWithoutReadingAhead)
{
    const Body body = severalMegabytes();
    struct Damage {
        const char *what;
        std::size_t from;  // the damaged step is the first to start here or later
        bool recordLength; // else the file is cut within the step
    };
    const Damage damages[] = {
        {"a record claiming more than the file holds, in the first pieces", 100000, true},
        {"a record claiming more than the file holds, megabytes in", 3 << 20, true},
        {"a file cut within a record megabytes in", (5 << 20) + 1000, false},
    };
    std::size_t longTakeAt = 0;
    for (std::size_t i = 0; i < body.longTake; ++i)
        longTakeAt += body.steps[i].size;
    for (const Damage &damage : damages) {
        SCOPED_TRACE(damage.what);
        std::size_t at = 0;
        std::size_t step = 0;
        while (at < damage.from || body.steps[step].kind != Step::Record)
            at += body.steps[step++].size;
        ASSERT_LT(step + 1, body.steps.size());
        std::string bytes = body.bytes;
        if (damage.recordLength) {
            bytes[at + 24] = '\xFF';
            bytes[at + 25] = '\xFF';
            bytes[at + 26] = '\xFF';
            bytes[at + 27] = '\x3F';
        } else {
            bytes.resize(at + body.steps[step].size / 2);
        }
        for (const bool readAhead : {false, true}) {
            const Reading reading = readThrough(bytes, body.steps, readAhead);
            ASSERT_TRUE(reading.failure) << readAhead;
            EXPECT_EQ(*reading.failure, "Read Failed");
            EXPECT_EQ(reading.steps, step) << readAhead;
            EXPECT_TRUE(reading.bytes == body.bytes.substr(0, at)) << readAhead;
        }
    }
    // A file cut within a take of more than two pieces.
    const std::string cut = body.bytes.substr(0, longTakeAt + kPiece);
    for (const bool readAhead : {false, true}) {
        const Reading reading = readThrough(cut, body.steps, readAhead);
        ASSERT_TRUE(reading.failure) << readAhead;
        EXPECT_EQ(reading.steps, body.longTake) << readAhead;
        EXPECT_TRUE(reading.bytes == body.bytes.substr(0, longTakeAt)) << readAhead;
    }
}

TEST(BodyReader, AFailedReadOnTheWorkerRaisesHereAsItWouldInPlace)
{
    const Body body = severalMegabytes();
    for (const std::size_t failAt : {kPiece + 100, std::size_t{3} << 20, body.bytes.size() - 10}) {
        SCOPED_TRACE(failAt);
        for (const bool readAhead : {false, true}) {
            FailingDevice device(body.bytes, failAt);
            const Reading reading = readThrough(device, body.steps, readAhead);
            ASSERT_TRUE(reading.failure) << readAhead;
            EXPECT_EQ(*reading.failure, "Read Failed");
            // Nothing from the bytes that could not be read is given out, and nothing before
            // them is lost.
            EXPECT_LE(reading.bytes.size(), failAt);
            EXPECT_TRUE(reading.bytes == body.bytes.substr(0, reading.bytes.size()));
            // Nothing the steps wanted before the first unreadable piece was refused: reading
            // in place never refuses earlier than a piece and a long step before them.
            EXPECT_GT(reading.bytes.size() + 4 * kPiece, failAt);
        }
    }
    // A reader that raised once raises again rather than give out the bytes after the gap.
    FailingDevice device(body.bytes, kPiece + 100);
    BinaryStream stream(&device);
    BodyReader reader(stream, true, kAheadFrom);
    reader.take(kPiece);
    EXPECT_THROW(reader.take(kPiece), MyException);
    EXPECT_THROW(reader.take(10), MyException);
}

TEST(BodyReader, AReaderLeftMidFileStopsItsWorkerFirst)
{
    // A parse that raises, or simply ends, with a piece in flight: the reader waits for it and
    // ends its worker before the stream and the file go away.
    const Body body = severalMegabytes();
    for (const std::size_t steps : {std::size_t{1}, std::size_t{50}, body.steps.size() / 2}) {
        QByteArray data = QByteArray::fromStdString(body.bytes);
        auto buffer = std::make_unique<QBuffer>(&data);
        buffer->open(QIODevice::ReadOnly);
        auto stream = std::make_unique<BinaryStream>(buffer.get());
        Reading reading;
        try {
            BodyReader reader(*stream, true, kAheadFrom);
            runSteps(reader, std::vector<Step>(body.steps.begin(), body.steps.begin() + steps), reading);
            if (steps != 1)
                RaiseMyException("the parse gives up");
        } catch (const MyException &) {
        }
        stream.reset();
        buffer.reset();
        EXPECT_TRUE(reading.bytes == body.bytes.substr(0, reading.bytes.size()));
    }
}

} // namespace bodyreadertest
