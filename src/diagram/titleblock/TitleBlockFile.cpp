/*
 * Saves a title block record as an XML file and reads one back. Reading goes from the size-limited
 * file bytes to the XML tree, from there into a scratch record, and only at the end into the
 * caller's record. A refusal leaves its text in CustomMessage and its number in LastError and
 * returns false; showing the message is left to the caller.
 */
#include "diagram/titleblock/TitleBlockFile.h"
#include "platform/FilePath.h"

#include "app/options/TitleBlock.h"
#include "diagram/storage/TitleBlockBinary.h"
#include "platform/FileOps.h"
#include "runtime/messages/MsgB.h"
#include "runtime/xml/XMLNode.h"

#include <QString>

namespace {

constexpr const char *kNotATitleBlockFile = "This file is not a title block file: no title block was read from it.";
constexpr const char *kUnreadableTitleBlockFile = "This title block file is damaged: no title block was read from it.";
constexpr const char *kTooLargeTitleBlockFile =
    "This file is larger than any title block file: no title block was read from it.";

// The largest title block file: its picture at the largest size, six hex digits a pixel, and room
// to spare for the rows, cells and parameters around it.
constexpr std::int64_t kMaxTitleBlockFileBytes = std::int64_t(kMaxTitleBlockPictureSide) * kMaxTitleBlockPictureSide * 6
                                                 + (1 << 20);

void refuse(const char *text)
{
    CustomMessage = text;
    LastError = kCustomMessage;
}

} // namespace

bool ExportTitleBlockFile(const TitleBlockRec &record, const platform::FilePath &path)
{
    TXMLNode doc(kXmlDocument);
    WriteTitleBlockToXML(doc, record);
    return doc.WriteXMLFile(path.toQString());
}

bool ImportTitleBlockText(std::string_view text, TitleBlockRec &record)
{
    TXMLNode doc(kXmlDocument);
    doc.ReadXMLFromText(text);
    TitleBlockRec scratch;
    // The scratch starts as a copy of the caller's record, so whatever the reader does not set
    // keeps its present value.
    CopyTitleBlock(record, scratch);
    bool found = false;
    try {
        std::int32_t position = 0;
        TXMLNode *child = nullptr;
        while (doc.IterateChildren(position, child)) {
            // Only direct children of the document node count; a "TitleBlock" nested deeper is not
            // found.
            if (child->fNodeType != kXmlElement || child->TagView() != "TitleBlock")
                continue;
            ReadTitleBlockFromXML(*child, scratch);
            found = true;
        }
    } catch (const XmlConversionError &) {
        // The failed read may have filled part of the scratch record, which is dropped here; the
        // caller's record has not been touched yet.
        refuse(kUnreadableTitleBlockFile);
        return false;
    }
    if (!found) {
        refuse(kNotATitleBlockFile);
        return false;
    }
    CopyTitleBlock(scratch, record);
    return true;
}

bool ImportTitleBlockFile(const platform::FilePath &path, TitleBlockRec &record)
{
    QByteArray bytes;
    switch (platform::readRegularFile(path.toQString(), kMaxTitleBlockFileBytes, bytes)) {
    case platform::RegularFileResult::Opened:
        break;
    case platform::RegularFileResult::TooLarge:
        refuse(kTooLargeTitleBlockFile);
        return false;
    default:
        refuse(kNotATitleBlockFile);
        return false;
    }
    // The view points into `bytes`, which lives until the import has returned.
    return ImportTitleBlockText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), record);
}
