// A picture file chosen for a title block, whatever it holds.
//
// Input: one byte choosing the file's extension, then the file's bytes. A picture that is taken
// matches its pixel text, and comes back unchanged from the diagram file's record and from the
// title block file, so that no picture is accepted that a save would lose.
#include "FuzzSupport.h"

#include "app/options/TitleBlock.h"
#include "diagram/storage/TitleBlockBinary.h"
#include "diagram/titleblock/TitleBlockFile.h"
#include "diagram/titleblock/TitleBlockPicture.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/MyBitmap.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    if (size == 0)
        return 0;
    static const char *const names[] = {"Logo.bmp", "Logo.gif", "Logo.jpg"};
    const std::string file = fuzz::scratchFile(names[data[0] % std::size(names)]);
    fuzz::writeFile(file, std::string_view(reinterpret_cast<const char *>(data + 1), size - 1));

    TitleBlockRec record;
    if (LoadTitleBlockPicture(platform::FilePath::fromFileSystem(file), record) != TitleBlockPictureLoad::Loaded) {
        fuzz::require(record.PictureStr.empty() && !record.PictureImage, "a refused picture changed the record");
        return 0;
    }
    fuzz::require(record.PictureImage != nullptr, "a loaded picture without its image");
    const int width = record.PictureImage->width(), height = record.PictureImage->height();
    fuzz::require(width >= 1 && height >= 1 && width <= kMaxTitleBlockPictureSide
                      && height <= kMaxTitleBlockPictureSide,
                  "a picture the files cannot hold");
    fuzz::require(record.PictureStr.size() == std::size_t(width) * std::size_t(height) * 6,
                  "the pixel text does not match the picture");

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    BinaryStream stream(&buffer);
    WriteTitleBlockRecord(record, stream);
    buffer.seek(0);
    TitleBlockRec fromRecord;
    ReadTitleBlockRecord(stream, fromRecord);
    fuzz::require(fromRecord.PictureStr == record.PictureStr && fromRecord.PictureImage,
                  "the picture is lost through the diagram file's record");

    TXMLNode doc(kXmlDocument);
    WriteTitleBlockToXML(doc, record);
    TitleBlockRec fromXml;
    fuzz::require(ImportTitleBlockText(doc.WriteXMLToText(), fromXml), "the title block file is refused");
    fuzz::require(fromXml.PictureStr == record.PictureStr && fromXml.PictureImage,
                  "the picture is lost through the title block file");
    return 0;
}
