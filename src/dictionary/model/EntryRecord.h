#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class BinaryStream;
class TXMLNode;
struct TDDEntry;

// The two stored forms of one dictionary entry: the binary record of the dictionary and
// requirement files (a 42-byte little-endian head, then name, Definition, Composition slot and
// reference list), and the "Entry" element of the XML export.

constexpr std::int64_t kEntryRecordHeadBytes = 42;

// Appends the record; a short write sets WriteFailed.
void WriteEntryRecord(const TDDEntry &entry, BinaryStream &stream);
// The same bytes, appended to `out`.
void AppendEntryRecord(const TDDEntry &entry, std::string &out);
// Room enough for the record, worked out from the entry alone (its reference list counted whole,
// whatever its count says), so that a writer makes room once and writes the record straight there.
std::size_t EntryRecordRoom(const TDDEntry &entry);
// Writes the record at `out`, which has room for EntryRecordRoom bytes; returns the bytes written
// (the record's length, never more than the room).
std::size_t PutEntryRecord(const TDDEntry &entry, std::uint8_t *out);
// Reads one record into an entry made by NewEntry. Every length is checked against the record's
// rules and the bytes left before anything is allocated: a damaged record raises "Read Failed"
// (or "ReadStrFromDisk Failed" for the name).
void ReadEntryRecord(TDDEntry &entry, BinaryStream &stream);
// The same from bytes already in memory, beginning at `at`, which is moved past the record.
void ReadEntryRecord(TDDEntry &entry, std::string_view bytes, std::size_t &at);
// Why the name block of one whole stored record (`record`: the head and what follows it) cannot be
// taken as it stands; empty when it can. A name block is a length byte and exactly that many
// characters, none of them a zero byte: a length that leaves characters over, or one that takes
// in the filling of a zero byte, means the length was damaged and the name would read as
// another (or as none, with another entry's texts).
std::string EntryRecordNameFault(std::string_view record);

void WriteEntryXML(const TDDEntry &entry, TXMLNode &entries);
// Fills an entry made by InitEntry from one "Entry" element. A missing or non-numeric attribute
// raises XmlConversionError; an unexpected child of a reference list sets LastError to 2743.
void ReadEntryXML(TDDEntry &entry, const TXMLNode &element);

// Text line ends: CR inside the system, CR LF in XML.
std::string TextToCRLF(const std::string &text);
std::string TextToCR(const std::string &text);
// A name read from XML that its field holds whole. One longer than `limit` bytes is refused whole,
// not cut: cut, it would name another file, entry or object, or end inside a letter's reference.
// The refusal names `field` (which field of which entry), is left in CustomMessage and LastError
// for the reader's caller, and raises XmlConversionError.
std::string FittingXmlName(const std::string &value, std::size_t limit, const std::string &field);
// A decimal attribute that must be there; XmlConversionError names the attribute otherwise.
std::int32_t RequiredIntAttribute(const TXMLNode &node, const char *name);
