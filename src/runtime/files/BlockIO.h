#pragma once

#include <cstdint>
#include <string>

class BinaryStream;
class TypedBlock;

// Typed blocks, raw blocks, strings and long texts on a binary stream.
//
// Short forms carry a signed 16-bit length, long forms a 32-bit one; a length of 0 means "no
// block". Readers check every length and count against the bytes that are there and against the
// size the block's own counts give, and raise MyException("Read Failed") before allocating when
// they do not fit. A block too large for its short form is not written: its place gets length 0,
// WriteFailed is set and the user is told (message 30000), so the save is reported as failed.

// Typed blocks, short and long form. Writing converts the block to file order in place and back.
void WriteTypedBlock(TypedBlock &block, std::int16_t kind, BinaryStream &stream);
void ReadTypedBlock(TypedBlock &block, std::int16_t kind, BinaryStream &stream);
void WriteTypedBlockLong(TypedBlock &block, std::int16_t kind, BinaryStream &stream);
void ReadTypedBlockLong(TypedBlock &block, std::int16_t kind, BinaryStream &stream);

// The document reference list (kind 11): 32-bit length, 4 head bytes (written as zeros, skipped
// on reading; the caller stores the owner there), 16-bit count, the records.
void WriteHeadedRecordBlock(TypedBlock &block, BinaryStream &stream);
void ReadHeadedRecordBlock(TypedBlock &block, BinaryStream &stream);

// Raw bytes with a 16-bit or 32-bit length; a null buffer writes length 0 whatever the length.
void WriteRawBlock(const void *bytes, std::int64_t length, BinaryStream &stream);
void ReadRawBlock(BinaryStream &stream, std::string &bytes);
void WriteRawBlockLong(const void *bytes, std::int64_t length, BinaryStream &stream);
void ReadRawBlockLong(BinaryStream &stream, std::string &bytes);
// A short raw block read into a fixed record of `capacity` bytes: a stored length beyond the
// record is refused ("Read Failed"). Gives the stored length.
std::int64_t ReadRawBlockInto(BinaryStream &stream, void *record, std::int64_t capacity);

// Long texts: stored with CR line ends as a long raw block, given back with CR LF line ends.
void WriteStringBlock(const std::string &text, BinaryStream &stream);
void ReadStringBlock(BinaryStream &stream, std::string &text);

// Reads a list of 101-character names of older files and gives it as a name list (kind 3).
void ReadShortNameList(TypedBlock &list, BinaryStream &stream);

// String blocks (kind 1): a length byte and at most 255 characters.
TypedBlock NewStrBlock(const std::string &text);
void AssignStrBlock(TypedBlock &block, const std::string &text);
std::string StrBlockText(const TypedBlock &block);
// Writes the length byte and the characters; nothing at all for a null or empty string.
void WriteStrToDisk(BinaryStream &stream, const TypedBlock &block);
// Reads n bytes (a length byte that is not used, then n − 1 characters); null for n = 0. More
// than 256 bytes, or fewer left in the file, raises "ReadStrFromDisk Failed".
TypedBlock ReadStrFromDisk(BinaryStream &stream, std::int16_t n);
