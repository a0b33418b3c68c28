#pragma once

#include "runtime/records/QvTypes.h"

#include <array>
#include <cstdint>
#include <string>

// The document-wide settings of a diagram document, named by their XML keys (FileVersion and
// NumberOfPictures only the binary file keeps), with the values a new document gets. The binary
// file stores them as one header record; the fields without a key are kept here too so that a
// document read and written again keeps them as they were read.

constexpr int kDefaultColorSlots = 30;

constexpr RGBColor kStoredBlack{0, 0, 0};
constexpr RGBColor kStoredWhite{0xFF00, 0xFF00, 0xFF00};

// A colour of the tables from its 8-bit components (the tables keep 16-bit ones).
constexpr RGBColor StoredColor(int red, int green, int blue)
{
    return RGBColor{static_cast<std::uint16_t>(red << 8), static_cast<std::uint16_t>(green << 8),
                    static_cast<std::uint16_t>(blue << 8)};
}

constexpr std::array<RGBColor, kDefaultColorSlots> FilledColorSlots(RGBColor colour)
{
    std::array<RGBColor, kDefaultColorSlots> table{};
    for (RGBColor &entry : table)
        entry = colour;
    return table;
}

struct DiagramDocHeader {
    std::int16_t FileVersion = 1300;
    std::int16_t LastID = 0;
    std::int16_t LevelsDeep = 20;
    std::int16_t CurrentLevel = 1;
    std::int16_t MaxID = 10;
    std::int16_t NumberOfLevels = 1;
    std::int16_t GotoShapeType = 0;
    std::int16_t GridSize = 9;
    std::int16_t Head1Default = 1;
    std::int16_t Head2Default = 2;
    std::int16_t LineStyleDefault = 1511;
    std::int16_t NumberOfIcons = 0;
    std::int16_t ShowWhichRequirements = 6;
    std::int16_t Method = 0;
    std::int16_t PageHigh = 757;
    std::int16_t PageWide = 577;
    std::int16_t NumberOfPictures = 0;
    std::uint8_t ScaleFactor = 4;
    std::int16_t DefaultLanguage = 0;
    SPoint ClipSize{0, 0};
    SRect Margin{72, 72, 72, 72};

    bool AutoNumbering = true;
    bool PageNumbers = false;
    bool Protected = false;
    bool DoubleClickDescriptions = true;
    bool AttrPrompts = true;
    bool GotoType = false;
    bool AutoEntry = false;
    bool WholeMatch = false;
    bool FullNumbering = true;
    bool CaseSensitive = false;
    bool ShowDiagramTitles = false;
    bool ObjectNumbering = true;
    bool GridOn = false;
    bool ConfineObjects = false;
    bool MinimalMargins = true;
    bool CenterAttachments = true;
    bool NamesCling = true;
    bool PerpendicularLines = false;
    bool PromptGlobalRename = true;

    bool DiagramReportToDisk = false;
    bool DiagramVerifyToDisk = false;
    bool DiagramBalanceToDisk = false;
    bool DiagramListToDisk = false;
    bool Verbose = false;
    bool DiagramImportFromDisk = false;
    bool DiagramImportCheckFormatOnly = false;
    bool DiagramImportAbortFirstError = false;
    bool DiagramImportUpdateDuplicates = true;
    bool DiagramImportErrorsToDisk = false;
    bool DiagramImportReplaceDuplicateIcons = true;

    bool UseParentReferences = true;
    bool UseChildReferences = true;
    bool Smoothing = false;
    bool PageOrientation = true; // portrait

    bool ShowObjectIDs = false;
    bool HorizontalLines = false;
    bool ClingAboveHorizontal = false;
    bool SortContentsByDiagramNumber = false;
    bool FormatContents = false;

    bool ShowPackageList = true;
    bool ShowPageBreaks = false;
    bool ShowGridLines = false;
    bool SelectedDiagram = false;
    bool ErrUndefinedNamespace = true;
    bool OpaqueLineNames = false;
    bool ShowAttachmentKnobs = false;
    bool CenterJustifyNames = true;

    std::uint8_t DefaultCaptionStyle = 0; // 1 bold, 2 italic, 4 underline
    std::string DefaultCaptionFont;       // at most 31 characters
    std::int16_t DefaultCaptionSize = 0;
    std::int16_t DefaultCaptionJustification = 0;
    std::int16_t DefaultCaptionNoteStyle = 0;

    // Slot i of the kinds (1 to 30) is element i - 1.
    std::array<RGBColor, kDefaultColorSlots> DefaultColor = FilledColorSlots(kStoredBlack);
    std::array<RGBColor, kDefaultColorSlots> BackgroundColor = FilledColorSlots(kStoredWhite);

    // Fields no key names: zero in a new document except reserved word B; kept as read.
    std::int16_t ReservedWordA = 0;
    std::int16_t ReservedWordB = 190;
    std::int16_t ReservedWord18 = 0;
    std::array<SPoint, 5> ReservedPoints{};
    std::array<std::uint8_t, 4> ReservedBytes62{};
    SRect ReservedRectA{};
    SRect ReservedRectB{};
    std::array<std::uint8_t, 11> ReservedFlags{};
    std::array<std::uint8_t, 8> ReservedBytes106{};
    bool HalfScale = false;
    std::int16_t ReservedWordC = 0;
    std::array<std::int16_t, 7> ReservedWords{};
    std::uint8_t ReservedFlag575 = 0;
    std::array<std::uint8_t, 2> ReservedBytes576{};
};
