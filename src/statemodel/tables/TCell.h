#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <memory>
#include <string>

class BinaryStream;
class TSTDDoc;
class TXMLNode;

// One place of a state table: the dictionary entry name (or plain text) and the text shown in
// the grid, its text colour and the deleted mark that lets Cut and Delete be undone. A table owns
// its cells; the cell only refers to its document.
class TCell {
public:
    // Names empty, colour black, not deleted (ICell).
    TCell(TSTDDoc *document, std::int16_t row, std::int16_t column);

    // A new cell with the same document, mark, names, colour and place.
    std::unique_ptr<TCell> Clone() const;
    // The size word of the binary record: 109 + the length of the displayed name.
    std::int16_t GetDiskSize() const;
    void SetDeleteState(bool deleted) { fDeleted = deleted; }

    // The 4-byte position (row, then column) and the record. The entry name is cut to 100
    // characters in the file (60 before version 700, 40 before 610: the older forms, for tests).
    void WriteToFile(BinaryStream &file, std::int16_t fileVersion = 700) const;
    // The record after the position: the size word and the bytes laid out by the file's version.
    // A size that cannot hold the fixed part, or a name length beyond the record, is "Read Failed".
    void ReadFromFile(BinaryStream &file, std::int16_t fileVersion);
    // A "Cell" group below `cells`.
    void WriteToXML(TXMLNode &cells) const;
    // The cell's four lines of the diagram report, in the import language.
    void Document() const;

    bool fDeleted = false;
    TSTDDoc *fSTDDoc = nullptr;
    std::int16_t fRow = 0;
    std::int16_t fColumn = 0;
    std::string fEntryName;   // at most 255 characters
    std::string fDisplayName; // at most 255 characters; "|" breaks lines
    SystemColor fColor = 0;
    SystemColor fOldColor = 0;
    bool fWasSelected = false;
};

// The entry name a cell record keeps in the current file form.
constexpr std::size_t kCellFileEntryName = 100;
// A cell's texts keep at most 255 characters.
constexpr std::size_t kCellTextLength = 255;
