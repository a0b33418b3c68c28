#pragma once

#include "runtime/records/QvTypes.h"

#include <array>
#include <cstdint>
#include <string>

class BinaryStream;
class TypedBlock;

// The common part at the start of every binary document file: the head, the document information,
// the section settings and (not for team documents) the change list. Readers and writers of each
// record sit side by side here; TDocument decides what is written and checked.

constexpr std::int16_t kDocumentHeaderFormat = 6;
constexpr std::int16_t kDocumentHeaderVariant = 2;

// 12 bytes, big-endian numbers.
struct DocumentFileHeader {
    static constexpr int kBytes = 12;
    std::int16_t HeaderFormat = kDocumentHeaderFormat;
    std::int16_t HeaderVariant = kDocumentHeaderVariant;
    std::int32_t Reserved = 0;
    std::string FileTypeCode; // four characters

    std::array<std::uint8_t, kBytes> toBytes() const;
    static DocumentFileHeader fromBytes(const std::uint8_t *bytes);
};

// Room of the font names of the document information: a length byte and 31 characters.
constexpr int kDocInfoFontBytes = 32;

// 120 bytes stored little-endian, the only part of the head that is not big-endian.
struct StoredDocInfoRec {
    static constexpr int kBytes = 120;
    std::int16_t WindowsStdTextSize = 0;
    std::int16_t MacintoshStdTextSize = 0;
    std::int16_t LinuxStdTextSize = 0;
    std::int16_t ContentsWidth = 0;
    std::string WindowsStdTextFont; // at most 31 characters
    std::string MacintoshStdTextFont;
    std::string LinuxStdTextFont;
    std::int32_t Revision = 0;
    SRect WindowRect;
    SPoint WindowScroll;

    // Font names longer than 31 characters are cut; the bytes after a name are zero.
    std::array<std::uint8_t, kBytes> toBytes() const;
    // A stored length byte beyond 31 is taken as 31: the name never reaches past its field.
    static StoredDocInfoRec fromBytes(const std::uint8_t *bytes);
};

// 4 bytes: the count big-endian, then two flag bytes. The flags are kept as the bytes read, so a
// document writes its settings back exactly as it found them.
struct SectionSettingsRec {
    static constexpr int kBytes = 4;
    std::int16_t NumberOfSections = 0;
    std::uint8_t ShowSectionBorders = 1;
    std::uint8_t StopAllEditions = 0;

    std::array<std::uint8_t, kBytes> toBytes() const;
    static SectionSettingsRec fromBytes(const std::uint8_t *bytes);
};

// One editing session in the change list (a typed block of kind 14: a 32-bit count, then records
// of 128 bytes).
struct FileChangeRec {
    static constexpr int kBytes = 128;
    static constexpr int kUserNameChars = 20;
    static constexpr int kCommentChars = 101;
    std::string UserName;
    std::uint32_t TimeStamp = 0;
    std::string Comment;
};

// The number of whole records the list holds: the stored count, never more than the block's
// bytes hold, 0 for a null or damaged list.
std::int32_t NumChangeRecs(const TypedBlock &list);
// Record i, 1 to NumChangeRecs; an empty record for any other i.
FileChangeRec ChangeRecAt(const TypedBlock &list, std::int32_t i);
// Stores record i (1 to NumChangeRecs; nothing for another i), the texts cut to their room.
void SetChangeRecAt(TypedBlock &list, std::int32_t i, const FileChangeRec &record);
// Makes the list an empty list (a count of 0).
void ClearChangeList(TypedBlock &list);
// Sets the list to `count` records, all fields empty; false when memory ran out or the count is
// negative or larger than a list can hold.
bool MakeChangeList(TypedBlock &list, std::int32_t count);
// Appends a record; false when memory ran out.
bool AppendChangeRec(TypedBlock &list, const FileChangeRec &record);
