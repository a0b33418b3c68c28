#pragma once

#include "runtime/records/QvTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TMyBitmap;
class TXMLNode;

// The title block that diagram documents print on their pages: up to 3 rows of up to 3 text
// cells, an optional picture, and 9 named diagram parameters. Held by every diagram document and
// once more in the options as the default for new documents.

struct TitleBlockCell {
    std::int16_t Width = 100;
    std::int16_t FieldType = 0;
    std::int16_t Field = 0;
    std::string Text;
    std::string MacintoshFontName = "Helvetica";
    std::int16_t MacintoshFontSize = 12;
    std::string WindowsFontName = "Times New Roman";
    std::int16_t WindowsFontSize = 14;
    std::string LinuxFontName = "helvetica";
    std::int16_t LinuxFontSize = 10;
    SystemColor Color = 0;
    bool Bold = false;
    bool Wrap = false;
    std::int16_t Justification = 1;
    bool operator==(const TitleBlockCell &) const = default;
};

struct TitleBlockRow {
    std::int16_t Height = 20;
    std::int16_t ColCount = 1;
    std::array<TitleBlockCell, 3> Columns;
    bool operator==(const TitleBlockRow &) const = default;
};

constexpr int kTitleBlockRows = 3;
constexpr int kTitleBlockColumns = 3;
// What a row's height and a cell's width may be, in points, as the title block dialog edits them.
constexpr int kTitleBlockMinRowHeight = 10;
constexpr int kTitleBlockMaxRowHeight = 50;
constexpr int kTitleBlockMinCellWidth = 10;
constexpr int kTitleBlockMaxCellWidth = 999;
constexpr int kDiagramParameters = 9;

// The record owns its picture; copies go through CopyTitleBlock, so two records never share one.
struct TitleBlockRec {
    TitleBlockRec();
    ~TitleBlockRec();
    TitleBlockRec(const TitleBlockRec &) = delete;
    TitleBlockRec &operator=(const TitleBlockRec &) = delete;
    TitleBlockRec(TitleBlockRec &&) noexcept;
    TitleBlockRec &operator=(TitleBlockRec &&) noexcept;

    std::int16_t RowCount = 0; // 0: no title block
    std::int16_t Position = 4;
    bool EachPage = true;
    bool FramePage = false;
    bool FrameDiagram = false;
    std::int16_t BackgroundColor = 16;
    std::int16_t PicturePosition = 0;
    std::int16_t PictureWidth = 20;
    std::int16_t PictureMarginT = 2, PictureMarginL = 2, PictureMarginB = 2, PictureMarginR = 2;
    std::string PictureStr; // RRGGBB per pixel, row by row
    std::unique_ptr<TMyBitmap> PictureImage;
    std::array<TitleBlockRow, kTitleBlockRows> Rows;
    std::array<std::string, kDiagramParameters> DiagramParameterField;
    std::array<std::string, kDiagramParameters> DiagramParameterSample;
    std::array<std::string, kDiagramParameters> DiagramParameterChoice;
};

// Every field to its default; the parameter choices are left as they are.
void SetTitleBlockDefaults(TitleBlockRec &record);
// Copies the record; the destination gets a picture of its own made from the pixel text.
void CopyTitleBlock(const TitleBlockRec &source, TitleBlockRec &destination);
// Whether two records hold the same title block: every field, the picture by its pixel text and its
// size (as the XML form stores it).
bool SameTitleBlock(const TitleBlockRec &a, const TitleBlockRec &b);
void WriteTitleBlockToXML(TXMLNode &parent, const TitleBlockRec &record);
// Reads a "TitleBlock" element. Unknown children are skipped; rows, cells and parameters beyond
// the record's room are left out; numbers out of their field's range, and a picture size that
// is not a plausible picture, are skipped.
void ReadTitleBlockFromXML(const TXMLNode &element, TitleBlockRec &record);
