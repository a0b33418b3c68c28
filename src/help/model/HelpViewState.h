#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <string>

// What the window keeps beside the open document while it shows topics: the tags of the topic
// being drawn, the hot areas of the topic on screen, one navigation history per viewing page and the
// parameter table. Filled by the markup parser, the renderer, the navigation and the parameter
// file; every table has a fixed capacity and is numbered from 1 (element 0 unused).

constexpr int kMaxTags = 1000;
constexpr int kMaxLinkAreas = 100;
constexpr int kMaxActionLinkAreas = 100;
constexpr int kMaxHistory = 100;
constexpr int kMaxParameters = 1000;

// The tags of the topic markup: the tag letter each stands for.
enum TagCode : std::int32_t {
    kTagHeader = 1,    // H: custom style entry 1
    kTagItalic = 2,    // I
    kTagUnderline = 3, // U
    kTagBold = 4,      // B
    kTagLink = 5,      // @
    kTagPurple = 6,    // P
    kTagGreen = 7,     // G
    kTagRed = 8,       // R
    kTagYellow = 9,    // Y: dark yellow
    kTagPicture = 10,  // $
    kTagAction = 11,   // A
    kTagList = 12,     // L
    kTagTable = 13,    // T
    kTagEnd = 14,      // the closing bracket: end of the current run
    kTagCustom1 = 21,  // 1 to 9: custom styles 2 to 10 are codes 21 to 29
    kTagCustom9 = 29,
};

struct TagRec {
    std::int32_t Code = 0;
    // Visible characters of the parsed text before the tag; line ends do not count.
    std::int32_t Position = 0;
    QString Text; // the tag's parameter text
};

// The hot area of a link run: the rectangle on its first line and, when it wraps, on the next
// (Top2 is 0 when it does not). Pixels of the page's topic picture.
struct LinkRec {
    std::int32_t Left1 = 0, Top1 = 0, Right1 = 0, Bottom1 = 0;
    std::int32_t Left2 = 0, Top2 = 0, Right2 = 0, Bottom2 = 0;
    QString Text;
};

// The same for an action run, a picture hotspot or a table cell with an action.
struct ActionLinkRec {
    std::int32_t Left1 = 0, Top1 = 0, Right1 = 0, Bottom1 = 0;
    std::int32_t Left2 = 0, Top2 = 0, Right2 = 0, Bottom2 = 0;
    std::int32_t ActionNumber = 0;
};

// The navigation history of one viewing page.
struct HistoryRec {
    explicit HistoryRec(bool contents = false) : IsContents(contents) {}
    bool IsContents = false;
    bool Recording = true; // shown topics are recorded only while true
    std::int32_t Current = 0;
    std::int32_t Count = 0; // the last valid entry
    std::array<QString, kMaxHistory + 1> Titles;
    std::array<QString, kMaxHistory + 1> Files;              // the help file of each entry, with its extension
    std::array<std::int32_t, kMaxHistory + 1> NodeIndexes{}; // -1: no tree node was selected
};

// The parameters of one picture tag once parsed.
struct ImageProperties {
    QString Caption; // lines separated by "|"
    std::int32_t PictureID = 0;
    std::int32_t Style = 1; // 1 to 8: where the caption stands beside the picture
    std::string Color1, WindowsFont1;
    std::int32_t WindowsSize1 = 0;
    std::string MacFont1;
    std::int32_t MacSize1 = 0;
    std::string Color2, WindowsFont2;
    std::int32_t WindowsSize2 = 0;
    std::string MacFont2;
    std::int32_t MacSize2 = 0;
    std::string Alignment; // "Left", "Center" or "Right"
    bool Bold1 = false, Italic1 = false, Underline1 = false;
    bool Bold2 = false, Italic2 = false, Underline2 = false;
    std::int32_t TopMargin = 0, LeftMargin = 0, BottomMargin = 0, RightMargin = 0, InsideMargin = 0;
    QString Hotspots; // "|"-separated; each top, left, bottom, right and a 1-based action number
};

// The parameters of one list-item tag once parsed.
struct ListProperties {
    std::string Bullet; // "None", "Dot", "Box", "Check", "Bar" or "Plus"
    std::string BulletColor;
    QString Text1;
    std::string Color1;
    bool Bold1 = false, Italic1 = false;
    QString Text2; // drawn after " - "
    std::string Color2;
    bool Bold2 = false, Italic2 = false;
    QString Text3; // lines separated by "|"
    std::string Color3;
    bool Bold3 = false, Italic3 = false;
    bool LeadingBlank = false, InsideBlank = false, TrailingBlank = false;
    std::string BackgroundColor;
};

struct HelpViewState {
    std::int32_t LineHeight = 0; // of "xxx" in the document font, set before each topic is drawn
    std::int32_t TagCount = 0;
    std::int32_t CurrentTag = 0;
    std::array<TagRec, kMaxTags + 1> TagArray;
    std::int32_t LinkCount = 0;
    std::array<LinkRec, kMaxLinkAreas + 1> LinkArray;
    std::int32_t ActionLinkCount = 0;
    std::array<ActionLinkRec, kMaxActionLinkAreas + 1> ActionLinkArray;
    HistoryRec ContentsHistory{true};
    HistoryRec IndexHistory{false};
    std::int32_t ParameterCount = 0;
    std::array<std::string, kMaxParameters + 1> ParameterNames;
    std::array<std::string, kMaxParameters + 1> ParameterValues;
    bool TreesReady = true;      // false while a tree is rebuilt: its change events do nothing
    bool IndexTreeStale = false; // the Index tree is rebuilt when its page is shown
};
