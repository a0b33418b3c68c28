// The title block record of the binary diagram file: 6464 little-endian bytes and, when the record
// says so, the picture text behind a big-endian length.
//
// Input: the bytes. A record that was read, written and read again must write the same bytes; its
// counts are within the rows and cells it has, and a picture is there only with its text.
#include "FuzzSupport.h"

#include "diagram/storage/TitleBlockBinary.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/messages/MyException.h"
#include "runtime/draw/MyBitmap.h"

#include <QBuffer>

namespace {

QByteArray written(const TitleBlockRec &record)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    BinaryStream stream(&buffer);
    WriteTitleBlockRecord(record, stream);
    buffer.close();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&input);
    buffer.open(QIODevice::ReadOnly);
    BinaryStream stream(&buffer);
    TitleBlockRec record;
    try {
        ReadTitleBlockRecord(stream, record);
    } catch (const MyException &) {
        return 0;
    }
    fuzz::require(record.RowCount >= 0 && record.RowCount <= kTitleBlockRows, "a row count beyond the rows");
    for (const TitleBlockRow &row : record.Rows)
        fuzz::require(row.ColCount >= 0 && row.ColCount <= kTitleBlockColumns, "a cell count beyond the cells");
    fuzz::require(!record.PictureImage == record.PictureStr.empty(), "a picture without its text or text without it");

    const QByteArray first = written(record);
    QByteArray copy = first;
    QBuffer again(&copy);
    again.open(QIODevice::ReadOnly);
    BinaryStream reread(&again);
    TitleBlockRec second;
    ReadTitleBlockRecord(reread, second);
    fuzz::require(written(second) == first, "the record does not come back the same");
    return 0;
}
