// One stored dictionary entry record, as a data dictionary (first byte even) or a requirement
// document (odd) reads it. A record that is read must write back to the bytes that were read.
#include "FuzzSupport.h"

#include "dictionary/model/TDDEntry.h"
#include "dictionary/model/EntryRecord.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/messages/MyException.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    if (size < 1)
        return 0;
    const bool dictionary = (data[0] & 1) == 0;
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    BinaryStream stream(&buffer);
    TDDEntry entry;
    InitEntry(entry, dictionary);
    try {
        ReadEntryRecord(entry, stream);
    } catch (const MyException &) {
        return 0;
    }
    const qint64 used = buffer.pos();
    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    BinaryStream writer(&out);
    WriteEntryRecord(entry, writer);
    // The reserved words of the head are not kept; the rest must come back as read.
    QByteArray expected = bytes.left(used);
    for (int i : {36, 37, 40, 41})
        expected[i] = 0;
    // A name whose length byte promises less than the record gave it is kept as promised, so
    // only a record with an exact name must come back byte for byte.
    const int nameLength = static_cast<unsigned char>(expected[38]) | static_cast<unsigned char>(expected[39]) << 8;
    const bool exactName = nameLength == 0 || static_cast<unsigned char>(expected[42]) + 1 == nameLength;
    if (exactName ? written != expected : written.size() > used) {
        std::fprintf(stderr, "the record did not come back as it was read\n");
        std::abort();
    }
    return 0;
}
