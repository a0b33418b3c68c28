#pragma once

#include "app/options/TitleBlock.h"

#include <array>
#include <cstdint>

class BinaryStream;

// The title block in the binary diagram file (from file version 810): one record of 6464 bytes
// in little-endian order, unlike the rest of the file, followed by the picture text as a byte
// block with a big-endian 32-bit length when the record says there is a picture.
//
// The record and its XML form live with the options (app/options/TitleBlock.h); the names there
// are kept: the parameters' sample values and label patterns are DiagramParameterSample and
// DiagramParameterChoice. A new record has empty patterns, and the reset to the defaults leaves
// them as they are. A parameter name holds at most 20 characters, a sample, a pattern and a
// cell's text at most 201, a font name 20: longer texts are cut when the record is written.

constexpr int kTitleBlockRecordBytes = 6464;
// A picture wider or higher than this is not a title block logo but a damaged file.
constexpr int kMaxTitleBlockPictureSide = 4096;

// What the record says of the picture text that follows it.
struct TitleBlockPictureHead {
    std::int32_t Length = 0; // characters of the picture text, 0: no picture
    std::int16_t Height = 0;
    std::int16_t Width = 0;
};

std::array<std::uint8_t, kTitleBlockRecordBytes> TitleBlockToBytes(const TitleBlockRec &record);
// Fills the record from the 6464 bytes, clamping what lies outside its range (RowCount and
// ColCount 0 to 3, Field -1 to 8, heights and widths 0 to 4096), and answers the picture head.
// The picture itself is left as it was; the caller reads the text that follows.
TitleBlockPictureHead TitleBlockFromBytes(const std::uint8_t *bytes, TitleBlockRec &record);

// The record and, with a picture, its text.
void WriteTitleBlockRecord(const TitleBlockRec &record, BinaryStream &stream);
// Reads both. A short or damaged block raises MyException "Read Failed". A picture whose text
// does not match its stored size, or whose size is beyond kMaxTitleBlockPictureSide, is dropped.
void ReadTitleBlockRecord(BinaryStream &stream, TitleBlockRec &record);
