/*
 * Holds one state table cell and writes it out in three forms: a binary record, an XML group and
 * lines of the report. The binary layout hangs on displayedNameStart, which the writer and the
 * reader share, so both must change together. None of the three forms carries the deleted mark, so
 * whoever writes a table decides which cells go out.
 */
#include "statemodel/tables/TCell.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/ByteOrder.h"
#include "runtime/messages/MyException.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/PixelText.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/importlang/ImportVocabulary.h"

#include <algorithm>

namespace {

[[noreturn]] void readFailed()
{
    RaiseMyException("Read Failed");
}

// Where the displayed name starts inside the record after its size word, by file version.
std::size_t displayedNameStart(std::int16_t fileVersion)
{
    // The start is 6 colour bytes plus the entry name field: 6 + 102, 6 + 62 or 6 + 42.
    if (fileVersion >= 700)
        return 108;
    if (fileVersion >= 610)
        return 68;
    return 48;
}

std::string cut(const std::string &text, std::size_t n)
{
    return text.size() > n ? text.substr(0, n) : text;
}

} // namespace

TCell::TCell(TSTDDoc *document, std::int16_t row, std::int16_t column) : fSTDDoc(document), fRow(row), fColumn(column)
{}

std::unique_ptr<TCell> TCell::Clone() const
{
    // fOldColor and fWasSelected stay at their defaults, since they belong to a recolouring in
    // progress and not to the cell's content.
    auto copy = std::make_unique<TCell>(fSTDDoc, fRow, fColumn);
    copy->fDeleted = fDeleted;
    copy->fEntryName = fEntryName;
    copy->fDisplayName = fDisplayName;
    copy->fColor = fColor;
    return copy;
}

std::int16_t TCell::GetDiskSize() const
{
    return std::int16_t(109 + std::min(fDisplayName.size(), kCellTextLength));
}

void TCell::WriteToFile(BinaryStream &file, std::int16_t fileVersion) const
{
    const std::size_t start = displayedNameStart(fileVersion);
    file.writeInt16(fRow);
    file.writeInt16(fColumn);
    const std::string shown = cut(fDisplayName, kCellTextLength);
    // The size counts neither itself nor the position. With version 700 and a displayed name of 5
    // characters it is 108 + 1 + 5 = 114.
    file.writeInt16(std::int16_t(start + 1 + shown.size()));
    file.writeColor(fColor);
    // A fixed, zero-filled field: the length byte, the name, and at least one zero after it, hence
    // room for two characters fewer than the bytes left after the colour.
    std::string entry(start - 6, '\0');
    const std::string name = cut(fEntryName, start - 6 - 2);
    entry[0] = char(name.size());
    std::copy(name.begin(), name.end(), entry.begin() + 1);
    file.writeBytes(entry);
    std::string displayed(1, char(shown.size()));
    displayed += shown;
    file.writeBytes(displayed);
}

void TCell::ReadFromFile(BinaryStream &file, std::int16_t fileVersion)
{
    // The caller must already have read the position; fRow and fColumn are not touched here.
    file.requireBytes(2);
    const std::int16_t size = file.readInt16();
    const std::size_t start = displayedNameStart(fileVersion);
    // The colour, the entry name field and at least the displayed name's length byte.
    if (size < 0 || std::size_t(size) < start + 1 || std::size_t(size) > start + 1 + kCellTextLength)
        readFailed();
    // For version 700 the size is now between 109 and 364, so the fixed offsets read below lie
    // inside the record.
    file.requireBytes(size);
    const std::string bytes = file.readByteString(size);
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    RGBColor stored;
    stored.red = std::uint16_t(byte(0) << 8 | byte(1));
    stored.green = std::uint16_t(byte(2) << 8 | byte(3));
    stored.blue = std::uint16_t(byte(4) << 8 | byte(5));
    fColor = RGBColorToColor(stored);
    const std::size_t entryRoom = start - 6 - 2;
    // An entry length beyond the field is cut to the field, while a displayed name that overruns
    // the record is refused.
    const std::size_t entryLength = std::min<std::size_t>(byte(6), entryRoom);
    fEntryName = bytes.substr(7, entryLength);
    const std::size_t shownLength = byte(start);
    if (start + 1 + shownLength > bytes.size())
        readFailed();
    fDisplayName = bytes.substr(start + 1, shownLength);
}

void TCell::WriteToXML(TXMLNode &cells) const
{
    TXMLNode *cell = cells.CreateChildNodeNameValue("Cell", {});
    // Column first, then row, the reverse of the binary record.
    cell->CreateChildNodeNamePointValue("Coordinate", SPoint{fColumn, fRow});
    cell->CreateChildNodeNameValue("EntryName", fEntryName);
    cell->CreateChildNodeNameValue("DisplayName", fDisplayName);
    TXMLNode *colour = cell->CreateChildNodeNameValue("Color", {});
    RGBColor stored;
    ColorToRGBColor(fColor, stored);
    // The high byte of each 16-bit channel is kept, so 65535 becomes 255; the report prints the
    // full 16-bit value.
    colour->SetAttribute("Red", ByteValueText(stored.red >> 8));
    colour->SetAttribute("Green", ByteValueText(stored.green >> 8));
    colour->SetAttribute("Blue", ByteValueText(stored.blue >> 8));
}

void TCell::Document() const
{
    ReportAppend(LineSeparator);
    ReportAppend(ImportTermText(kwCell) + "  " + QuoteShortString(fEntryName));
    ReportAppend(LineSeparator);
    ReportQuotedLine(kwDisplayedAs, fDisplayName);
    ReportKeywordLine(kwhvPosition, std::to_string(fColumn) + "," + std::to_string(fRow));
    RGBColor stored;
    ColorToRGBColor(fColor, stored);
    ReportKeywordLine(kwColor, std::to_string(stored.red) + "  " + std::to_string(stored.green) + "  "
                                   + std::to_string(stored.blue));
}
