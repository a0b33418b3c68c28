#include "diagram/storage/TitleBlockBinary.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/messages/MyException.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/PixelText.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kRowBytes = 868;
constexpr int kCellBytes = 288;
constexpr int kRowsAt = 32;
constexpr int kParameterNamesAt = 2636;
constexpr int kSamplesAt = 2825;
constexpr int kChoicesAt = 4643;
constexpr int kParameterNameBytes = 21;
constexpr int kLongTextBytes = 202;
constexpr int kFontNameBytes = 21;
constexpr int kMaxCellSide = 4096;

void putWord(std::uint8_t *at, std::int16_t value)
{
    at[0] = std::uint8_t(value);
    at[1] = std::uint8_t(std::uint16_t(value) >> 8);
}

void putLong(std::uint8_t *at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = std::uint8_t(value >> (8 * i));
}

std::int16_t getWord(const std::uint8_t *at)
{
    return std::int16_t(at[0] | (at[1] << 8));
}

std::uint32_t getLong(const std::uint8_t *at)
{
    return std::uint32_t(at[0]) | (std::uint32_t(at[1]) << 8) | (std::uint32_t(at[2]) << 16)
           | (std::uint32_t(at[3]) << 24);
}

// A length byte and the characters, cut to what `room` bytes hold; the rest stays zero.
void putString(std::uint8_t *at, const std::string &text, int room)
{
    const std::size_t length = std::min<std::size_t>(text.size(), std::size_t(room - 1));
    at[0] = std::uint8_t(length);
    std::memcpy(at + 1, text.data(), length);
}

std::string getString(const std::uint8_t *at, int room)
{
    const std::size_t length = std::min<std::size_t>(at[0], std::size_t(room - 1));
    return std::string(reinterpret_cast<const char *>(at + 1), length);
}

std::int16_t clampWord(std::int16_t value, int low, int high)
{
    return std::int16_t(std::clamp<int>(value, low, high));
}

void putCell(std::uint8_t *at, const TitleBlockCell &cell)
{
    putWord(at, cell.Width);
    putWord(at + 2, cell.FieldType);
    putWord(at + 4, cell.Field);
    putString(at + 6, cell.Text, kLongTextBytes);
    putString(at + 208, cell.MacintoshFontName, kFontNameBytes);
    putWord(at + 230, cell.MacintoshFontSize);
    putString(at + 232, cell.WindowsFontName, kFontNameBytes);
    putWord(at + 254, cell.WindowsFontSize);
    putString(at + 256, cell.LinuxFontName, kFontNameBytes);
    putWord(at + 278, cell.LinuxFontSize);
    putLong(at + 280, cell.Color);
    at[284] = cell.Bold ? 1 : 0;
    at[285] = cell.Wrap ? 1 : 0;
    putWord(at + 286, cell.Justification);
}

void getCell(const std::uint8_t *at, TitleBlockCell &cell)
{
    cell.Width = clampWord(getWord(at), 0, kMaxCellSide);
    cell.FieldType = getWord(at + 2);
    cell.Field = clampWord(getWord(at + 4), -1, kDiagramParameters - 1);
    cell.Text = getString(at + 6, kLongTextBytes);
    cell.MacintoshFontName = getString(at + 208, kFontNameBytes);
    cell.MacintoshFontSize = getWord(at + 230);
    cell.WindowsFontName = getString(at + 232, kFontNameBytes);
    cell.WindowsFontSize = getWord(at + 254);
    cell.LinuxFontName = getString(at + 256, kFontNameBytes);
    cell.LinuxFontSize = getWord(at + 278);
    cell.Color = getLong(at + 280) & 0xFFFFFFu;
    cell.Bold = at[284] != 0;
    cell.Wrap = at[285] != 0;
    cell.Justification = getWord(at + 286);
}

} // namespace

std::array<std::uint8_t, kTitleBlockRecordBytes> TitleBlockToBytes(const TitleBlockRec &record)
{
    std::array<std::uint8_t, kTitleBlockRecordBytes> bytes{};
    std::uint8_t *b = bytes.data();
    putWord(b, record.RowCount);
    putWord(b + 2, record.Position);
    b[4] = record.EachPage ? 1 : 0;
    b[5] = record.FramePage ? 1 : 0;
    b[6] = record.FrameDiagram ? 1 : 0;
    putWord(b + 8, record.BackgroundColor);
    putWord(b + 10, record.PicturePosition);
    putWord(b + 12, record.PictureWidth);
    putWord(b + 14, record.PictureMarginT);
    putWord(b + 16, record.PictureMarginL);
    putWord(b + 18, record.PictureMarginB);
    putWord(b + 20, record.PictureMarginR);
    const bool picture = !record.PictureStr.empty();
    putLong(b + 24, picture ? std::uint32_t(record.PictureStr.size()) : 0);
    if (picture && record.PictureImage) {
        putWord(b + 28, std::int16_t(record.PictureImage->height()));
        putWord(b + 30, std::int16_t(record.PictureImage->width()));
    }
    for (int r = 0; r < kTitleBlockRows; ++r) {
        std::uint8_t *row = b + kRowsAt + r * kRowBytes;
        const TitleBlockRow &source = record.Rows[std::size_t(r)];
        putWord(row, source.Height);
        putWord(row + 2, source.ColCount);
        for (int c = 0; c < kTitleBlockColumns; ++c)
            putCell(row + 4 + c * kCellBytes, source.Columns[std::size_t(c)]);
    }
    for (int k = 0; k < kDiagramParameters; ++k) {
        const std::size_t i = std::size_t(k);
        putString(b + kParameterNamesAt + k * kParameterNameBytes, record.DiagramParameterField[i],
                  kParameterNameBytes);
        putString(b + kSamplesAt + k * kLongTextBytes, record.DiagramParameterSample[i], kLongTextBytes);
        putString(b + kChoicesAt + k * kLongTextBytes, record.DiagramParameterChoice[i], kLongTextBytes);
    }
    return bytes;
}

TitleBlockPictureHead TitleBlockFromBytes(const std::uint8_t *b, TitleBlockRec &record)
{
    record.RowCount = clampWord(getWord(b), 0, kTitleBlockRows);
    record.Position = getWord(b + 2);
    record.EachPage = b[4] != 0;
    record.FramePage = b[5] != 0;
    record.FrameDiagram = b[6] != 0;
    record.BackgroundColor = getWord(b + 8);
    record.PicturePosition = getWord(b + 10);
    record.PictureWidth = clampWord(getWord(b + 12), 0, kMaxCellSide);
    record.PictureMarginT = getWord(b + 14);
    record.PictureMarginL = getWord(b + 16);
    record.PictureMarginB = getWord(b + 18);
    record.PictureMarginR = getWord(b + 20);
    TitleBlockPictureHead head;
    head.Length = std::int32_t(getLong(b + 24));
    head.Height = getWord(b + 28);
    head.Width = getWord(b + 30);
    for (int r = 0; r < kTitleBlockRows; ++r) {
        const std::uint8_t *row = b + kRowsAt + r * kRowBytes;
        TitleBlockRow &target = record.Rows[std::size_t(r)];
        target.Height = clampWord(getWord(row), 0, kMaxCellSide);
        target.ColCount = clampWord(getWord(row + 2), 0, kTitleBlockColumns);
        for (int c = 0; c < kTitleBlockColumns; ++c)
            getCell(row + 4 + c * kCellBytes, target.Columns[std::size_t(c)]);
    }
    for (int k = 0; k < kDiagramParameters; ++k) {
        const std::size_t i = std::size_t(k);
        record.DiagramParameterField[i] = getString(b + kParameterNamesAt + k * kParameterNameBytes,
                                                    kParameterNameBytes);
        record.DiagramParameterSample[i] = getString(b + kSamplesAt + k * kLongTextBytes, kLongTextBytes);
        record.DiagramParameterChoice[i] = getString(b + kChoicesAt + k * kLongTextBytes, kLongTextBytes);
    }
    return head;
}

void WriteTitleBlockRecord(const TitleBlockRec &record, BinaryStream &stream)
{
    const auto bytes = TitleBlockToBytes(record);
    stream.writeBytes(bytes.data(), bytes.size());
    if (!record.PictureStr.empty())
        WriteRawBlockLong(record.PictureStr.data(), std::int64_t(record.PictureStr.size()), stream);
}

void ReadTitleBlockRecord(BinaryStream &stream, TitleBlockRec &record)
{
    std::array<std::uint8_t, kTitleBlockRecordBytes> bytes{};
    stream.readBytes(bytes.data(), bytes.size());
    const TitleBlockPictureHead head = TitleBlockFromBytes(bytes.data(), record);
    record.PictureStr.clear();
    record.PictureImage.reset();
    if (head.Length == 0)
        return;
    if (head.Length < 0)
        RaiseMyException("Read Failed");
    std::string text;
    ReadRawBlockLong(stream, text);
    // The size, the stored length and the text must agree before a picture is made of them.
    const bool sized = head.Width > 0 && head.Height > 0 && head.Width <= kMaxTitleBlockPictureSide
                       && head.Height <= kMaxTitleBlockPictureSide;
    const std::int64_t expected = sized ? std::int64_t(head.Width) * head.Height * 6 : -1;
    if (!sized || std::int64_t(text.size()) != head.Length || std::int64_t(text.size()) != expected)
        return;
    auto picture = CreateSizedBitmap(head.Width, head.Height);
    if (!picture || picture->isNull() || !HexToBitmapPixels(text, *picture))
        return;
    record.PictureStr = std::move(text);
    record.PictureImage = std::move(picture);
}
