// The base part of a shape's binary record, read from a damaged diagram document.
//
// Input: the file version as two big-endian bytes, then the bytes that follow a shape's type code.
// A record that is read is written again; the written record, read at this version and written
// once more, must come out byte for byte the same.
#include "FuzzSupport.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/messages/MyException.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/TDgmShape.h"

#include <QBuffer>

namespace {

QByteArray written(TDgmShape &shape)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    BinaryStream stream(&buffer);
    shape.WriteToFile(stream);
    return data;
}

bool readShape(TDgmShape &shape, const QByteArray &bytes, std::int16_t version)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    BinaryStream stream(&buffer);
    DocumentFileVersion = version;
    try {
        shape.ReadFromFile(stream);
    } catch (const MyException &) {
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    if (size < 2)
        return 0;
    const auto version = static_cast<std::int16_t>((data[0] << 8) | data[1]);
    const QByteArray file(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));

    TDgmShape shape;
    shape.IShape({});
    shape.Typ = 9;
    if (!readShape(shape, file, version))
        return 0;
    fuzz::require(!shape.fFirstTime && !shape.fInvisible && !shape.fWasSelected, "a read shape is settled");

    const QByteArray first = written(shape);
    TDgmShape again;
    again.IShape({});
    again.Typ = 9;
    fuzz::require(readShape(again, first.mid(2), 1300), "the written record reads back");
    fuzz::require(written(again) == first, "the record changed on its way through the reader");
    return 0;
}
