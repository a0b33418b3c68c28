// The title block file reader, given any text.
//
// Input: the file's text. Whatever it holds, the record read keeps every count, height and width
// in its range, and what the reader accepted comes back unchanged through the writer.
#include "FuzzSupport.h"

#include "app/options/TitleBlock.h"
#include "diagram/titleblock/TitleBlockFile.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/MyBitmap.h"

namespace {

void checkRanges(const TitleBlockRec &record)
{
    fuzz::require(record.RowCount >= 0 && record.RowCount <= kTitleBlockRows, "row count in range");
    for (const TitleBlockRow &row : record.Rows) {
        fuzz::require(row.ColCount >= 1 && row.ColCount <= kTitleBlockColumns, "column count in range");
        fuzz::require(row.Height >= 10 && row.Height <= 50, "row height in range");
        for (const TitleBlockCell &cell : row.Columns) {
            fuzz::require(cell.Width >= 10 && cell.Width <= 999, "cell width in range");
            fuzz::require(cell.Field >= 0 && cell.Field < kDiagramParameters, "cell field in range");
        }
    }
    if (record.PictureImage)
        fuzz::require(record.PictureStr.size()
                          == std::size_t(record.PictureImage->width()) * std::size_t(record.PictureImage->height()) * 6,
                      "the picture matches its pixel text");
}

std::string written(const TitleBlockRec &record)
{
    TXMLNode doc(kXmlDocument);
    WriteTitleBlockToXML(doc, record);
    return doc.WriteXMLToText();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const auto parts = fuzz::fields(data, size, 1);
    TitleBlockRec record;
    const std::string before = written(record);
    if (!ImportTitleBlockText(parts[0], record)) {
        fuzz::require(written(record) == before, "a refused file changes nothing");
        return 0;
    }
    checkRanges(record);
    const std::string once = written(record);
    TitleBlockRec again;
    fuzz::require(ImportTitleBlockText(once, again), "the writer's text is a title block file");
    fuzz::require(written(again) == once, "the record comes back unchanged");
    return 0;
}
