#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <deque>
#include <vector>

// The one help document the help program has open: topics, links, actions, tables, pictures,
// condition names, custom styles and the document's settings, in tables of fixed capacity numbered
// from 1. Unicode texts are QString (UTF-16, as stored in the file); 8-bit texts (IDs, condition,
// colour, font and file names) are Windows-1252 bytes in std::string.
//
// Every part of the help program reads and changes this model in place. The capacities are hard
// limits: whatever adds to a table refuses to go past them, and the file reader reports what a file
// holds beyond them instead of writing outside a table.

constexpr int kMaxTopics = 2500;
constexpr int kMaxTopicLinks = 50;
constexpr int kMaxKeywords = 50;
constexpr int kMaxGlobalLinks = 2500;
constexpr int kMaxActions = 1000;
constexpr int kMaxTables = 1000;
constexpr int kMaxRows = 100;
constexpr int kMaxColumns = 10;
constexpr int kMaxImages = 500;
constexpr int kMaxConditions = 40;
constexpr int kCustomTagCount = 10;

// A table numbered 1 to Capacity. Its storage grows to the highest number written, so a document
// pays only for what it uses (a full table array would hold a million cells). Reading a number that
// was never written gives an empty record; a number outside 1 to Capacity throws std::out_of_range,
// the last guard behind the callers' own checks.
template <class T, int Capacity>
class NumberedArray {
public:
    static constexpr int kCapacity = Capacity;
    static constexpr bool valid(int n) { return n >= 1 && n <= Capacity; }

    T &operator[](int n)
    {
        check(n);
        if (static_cast<std::size_t>(n) > m_items.size())
            m_items.resize(static_cast<std::size_t>(n));
        return m_items[static_cast<std::size_t>(n) - 1];
    }
    const T &operator[](int n) const
    {
        check(n);
        return static_cast<std::size_t>(n) <= m_items.size() ? m_items[static_cast<std::size_t>(n) - 1] : empty();
    }
    // The highest number that holds a record (written or passed over); the rest read as empty.
    int stored() const { return static_cast<int>(m_items.size()); }
    void clear() { m_items.clear(); }

private:
    static void check(int n)
    {
        if (!valid(n))
            throw std::out_of_range("record number outside its table");
    }
    static const T &empty()
    {
        static const T record{};
        return record;
    }
    // A deque keeps the records where they are when it grows, so `a[n + 1] = a[n]`, which takes
    // the right-hand record before the left-hand one grows the table, stays sound.
    std::deque<T> m_items;
};

struct TopicLink {
    QString MatchingWord; // the words of a link run
    QString TopicTitle;   // a topic title, or "[" file path "]" title for a topic of another document
};

struct TopicRec {
    QString Title;
    std::string Condition;
    std::string ID;
    std::int16_t Level = 0; // 0 or -1 top level, n >= 1 depth n
    bool Expanded = true;
    bool Included = true; // never stored: set whenever a tree is built
    QString Body;
    // Each list ends at its first entry with an empty word, or at its capacity.
    NumberedArray<TopicLink, kMaxTopicLinks> TopicLinks;
    NumberedArray<QString, kMaxKeywords> Keywords;
};

// The number of entries before the list's end (its first empty entry, or its capacity).
int TopicLinkListLength(const TopicRec &topic);
int KeywordListLength(const TopicRec &topic);

// One action: a title and, for each of four platforms, a kind (0 none) and four texts. This program
// runs the Windows fields.
struct ActionRec {
    QString Title;
    std::int16_t MacOS9Action = 0;
    QString MacOS9Edit1, MacOS9Edit2, MacOS9Edit3, MacOS9Edit4;
    std::int16_t MacOSXAction = 0;
    QString MacOSXEdit1, MacOSXEdit2, MacOSXEdit3, MacOSXEdit4;
    std::int16_t WindowsAction = 0;
    QString WindowsEdit1, WindowsEdit2, WindowsEdit3, WindowsEdit4;
    std::int16_t LinuxAction = 0;
    QString LinuxEdit1, LinuxEdit2, LinuxEdit3, LinuxEdit4;
};

// The four platforms' fields of an action by name prefix ("MacOS9", "MacOSX", "Windows", "Linux"),
// for the code that treats them alike (the file, the action dialogs).
struct ActionPlatformFields {
    const char *prefix;
    std::int16_t ActionRec::*kind;
    std::array<QString ActionRec::*, 4> edits;
};
const std::array<ActionPlatformFields, 4> &ActionPlatforms();

struct ColumnRec {
    std::int16_t ColumnWidth = 0;
    bool IsPicture = false;
    bool ImageStretch = false;
    QString Text;
    bool WrapLines = false;
    bool Bold = false;
    std::string CellColor; // "Background": the table's background colour
    std::string TextColor;
    std::string WindowsFont; // "Default": the document font
    std::int16_t WindowsSize = 0;
    std::string MacintoshFont;
    std::int16_t MacintoshSize = 0;
    std::string LinuxFont;
    std::int16_t LinuxSize = 0;
    std::int16_t HorizontalJustification = 0; // -2 left, 1 centre, -1 right
    std::int16_t VerticalJustification = 0;   // -1 top, 1 centre, -2 bottom
    std::int16_t CellMarginTop = 0;
    std::int16_t CellMarginLeft = 0;
    std::int16_t CellMarginBottom = 0;
    std::int16_t CellMarginRight = 0;
    std::int16_t ImageID = 0;
    std::int16_t ActionID = 0;
};

struct RowRec {
    std::int16_t RowHeight = 0;
    std::int16_t ColumnCount = 0;
    NumberedArray<ColumnRec, kMaxColumns> Columns;
};

struct TableRec {
    QString Title; // empty: the number is free
    std::int16_t TopMargin = 0;
    std::int16_t LeftMargin = 0;
    std::int16_t BottomMargin = 0;
    std::int16_t RightMargin = 0;
    std::int16_t Alignment = 0; // 1 centred, -1 right, anything else left
    std::string BackgroundColor;
    std::string BorderColor;
    std::int16_t RowCount = 0;
    NumberedArray<RowRec, kMaxRows> Rows;
};

struct CustomTagData {
    std::string TagName; // entry 1 (the header style) has none
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    std::string Color = "Black";
};

// A ready-made index text, kept only when the file holds one.
struct PreCompiledIndex {
    bool present = false;
    QString text;
};

struct HelpDocument {
    // Settings, with the start values the program begins with.
    std::int16_t Version = 1; // of the file being read; the writer always writes 4
    std::int32_t Revision = 1;
    std::string WindowsFont = "Times New Roman";
    std::int16_t WindowsSize = 12;
    std::string MacintoshFont = "Helvetica";
    std::int16_t MacintoshSize = 14;
    std::string LinuxFont = "helvetica";
    std::int16_t LinuxSize = 10;
    bool SaveRevisions = true;
    std::int16_t ImageSizeLimit = 200;
    bool ShowHints = true;
    bool ExpandContentsTopics = false;
    bool ReadOnly = false;
    bool NaturalTopicOrder = true;
    bool UnderlineLinks = false;
    bool UnderlineActions = false;
    std::string ParameterFile;
    QString CustomTitles = QStringLiteral("$|~$|~"); // Contents tab, Index tab, search label
    bool OpenFullScreen = false;
    bool OpenCenter = false;
    bool OpenTopRight = false;
    bool OpenNoResize = false;
    bool OpenNoMinimize = false;
    bool HideIndex = false;
    std::int16_t WindowTop = 159;
    std::int16_t WindowLeft = 271;
    std::int16_t WindowHeight = 511;
    std::int16_t WindowWidth = 820;
    // Widths of the Contents, Index and editor topic trees, written with the document; the window
    // sets them before a save.
    std::int16_t ContentsListWidth = 200;
    std::int16_t IndexListWidth = 200;
    std::int16_t TopicListWidth = 200;
    bool IncludeBack = true;
    bool IncludeForward = true;
    bool IncludeFind = true;
    bool IncludeFont = true;
    bool IncludeOpen = true;
    bool IncludePrint = true;
    bool IncludeAbout = true;
    PreCompiledIndex PreCompiledIndexMacOS9;
    PreCompiledIndex PreCompiledIndexMacOSX;
    PreCompiledIndex PreCompiledIndexWindows;
    PreCompiledIndex PreCompiledIndexLinux;

    // Tables.
    std::int32_t TopicCount = 0;
    NumberedArray<TopicRec, kMaxTopics> TopicArray;
    std::int32_t GlobalLinkCount = 0;
    NumberedArray<TopicLink, kMaxGlobalLinks> GlobalLinksArray;
    std::int32_t ActionCount = 0;
    NumberedArray<ActionRec, kMaxActions> ActionArray;
    std::int32_t TableCount = 0;
    NumberedArray<TableRec, kMaxTables> TableArray;

    // Pictures, numbers 1 to 500 (element 0 unused). An empty pixel string marks a free number; a
    // null bitmap one not decoded yet. A picture whose pixels could not be decoded is marked
    // damaged and drawn as a missing one; its pixel string is kept as it was read.
    std::int32_t ImageCount = 0; // the highest number read or added
    std::array<std::string, kMaxImages + 1> ImagePixelStringArray;
    std::array<std::int32_t, kMaxImages + 1> ImageWidths{};
    std::array<std::int32_t, kMaxImages + 1> ImageHeights{};
    std::array<bool, kMaxImages + 1> ImageBackgroundLoad{};
    std::array<QImage, kMaxImages + 1> ImageBitmaps;
    std::array<bool, kMaxImages + 1> ImageDamaged{};

    // Condition names 1 to 40 (element 0 unused); a name beginning with "$$" takes its state from
    // the parameter file.
    std::int32_t ConditionalCount = 0;
    std::array<std::string, kMaxConditions + 1> ConditionalNameArray;
    std::array<bool, kMaxConditions + 1> ConditionalStates{};

    // Custom styles 1 to 10 (element 0 unused): 1 is the header style, 2 to 10 the tag letters 1 to 9.
    std::array<CustomTagData, kCustomTagCount + 1> CustomTagArray;

    // Working state of the open document.
    QString FileName; // full path, with ".tbnl"
    // Set when the file could be read only in part (more than a table takes, a damaged number or
    // picture, a file that is no help document): the document shows what was read, and no
    // automatic save writes it over its file. ReadInPartMessage says what was left out.
    bool ReadInPart = false;
    QString ReadInPartMessage;
};

// The model's defaults before a document is read: the fonts, every table emptied, every action
// cleared, the custom styles plain and black, the seven buttons on, ReadOnly off. The other settings
// (window place, the other switches, ParameterFile, CustomTitles, the precompiled indexes) keep their
// values until the next file read sets them. Records beyond the counts start empty too, so nothing
// of the previous document can show through a file whose counts outrun its elements.
void ResetHelpDocument(HelpDocument &doc);

// Empties action n (1 to 1000): title, the four kinds (0) and the sixteen texts.
void ClearAction(HelpDocument &doc, int n);

// When n is not 0, makes the table new ("Untitled Table " n, margins 0, alignment -2, "White" on
// "Black", one row). In every case row `row` gets height 20 and one column, and cell `column` is
// initialised by InitTableCell. Rows 1 to 100 and cells 1 to 10; others are refused (false).
bool InitTable(TableRec &table, int n, int row, int column);
bool InitTableCell(TableRec &table, int row, int column);

// The RGB colour of one of the 23 colour names, compared exactly (case included); white for any
// other text.
QColor ColorByName(const std::string &name);
// The 23 names in the order the colour lists offer them.
const std::vector<std::string> &ColorNames();

// The two placeholder pictures (32 by 32): one for a picture the background loader has not decoded
// yet, one for a free or damaged picture number.
const QImage &PictureLoadingPlaceholder();
const QImage &NoPicturePlaceholder();

// The picture to draw for image number n: its decoded bitmap; "PICTURELOADING" while the loader has
// yet to decode it; "NOPICTURE" for a free, damaged or out-of-range number.
QImage PictureToDraw(const HelpDocument &doc, int n);
