/*
 * Gives the help document its starting state and serves what drawing and editing look up in it:
 * lengths of fixed lists, platform fields, colours and pictures. Numbers count from 1, and the
 * link and keyword lists have no stored length here but end at their first empty entry. The reset
 * works member by member, so a member added to the document has to be added there as well. Lookup
 * tables and placeholder pictures are built at the first call and live until the program ends, so
 * the references handed out stay valid.
 */
#include "help/model/HelpDocument.h"

#include <unordered_map>

// Outside any namespace: Qt's resource initialiser must be.
static void initHelpPictureResources()
{
    // Resources in a static library are not registered by themselves, which this macro makes up
    // for. Calling it again does no harm.
    Q_INIT_RESOURCE(helppictures);
}

// An entry with an empty word ends the list, whatever follows: with words in slots 1, 2 and 4 the
// length is 2. Code that removes an entry has to close the gap.
int TopicLinkListLength(const TopicRec &topic)
{
    for (int k = 1; k <= kMaxTopicLinks; ++k)
        if (topic.TopicLinks[k].MatchingWord.isEmpty())
            return k - 1;
    return kMaxTopicLinks;
}

// Uses the same rule as the links: keywords behind an empty slot do not count.
int KeywordListLength(const TopicRec &topic)
{
    for (int k = 1; k <= kMaxKeywords; ++k)
        if (topic.Keywords[k].isEmpty())
            return k - 1;
    return kMaxKeywords;
}

// Pairs each platform's name with pointers to its members of ActionRec, so one loop can treat the
// four platforms alike, applying the pointers to any action record.
const std::array<ActionPlatformFields, 4> &ActionPlatforms()
{
    static const std::array<ActionPlatformFields, 4> platforms = {{
        {"MacOS9",
         &ActionRec::MacOS9Action,
         {&ActionRec::MacOS9Edit1, &ActionRec::MacOS9Edit2, &ActionRec::MacOS9Edit3, &ActionRec::MacOS9Edit4}},
        {"MacOSX",
         &ActionRec::MacOSXAction,
         {&ActionRec::MacOSXEdit1, &ActionRec::MacOSXEdit2, &ActionRec::MacOSXEdit3, &ActionRec::MacOSXEdit4}},
        {"Windows",
         &ActionRec::WindowsAction,
         {&ActionRec::WindowsEdit1, &ActionRec::WindowsEdit2, &ActionRec::WindowsEdit3, &ActionRec::WindowsEdit4}},
        {"Linux",
         &ActionRec::LinuxAction,
         {&ActionRec::LinuxEdit1, &ActionRec::LinuxEdit2, &ActionRec::LinuxEdit3, &ActionRec::LinuxEdit4}},
    }};
    return platforms;
}

// Reuses the caller's object, so references to the document stay valid, while those to its topics,
// tables and actions do not.
void ResetHelpDocument(HelpDocument &doc)
{
    // A new document supplies the default fonts and sizes, so they are defined in one place only.
    const HelpDocument start;
    doc.Revision = 1;
    doc.WindowsFont = start.WindowsFont;
    doc.WindowsSize = start.WindowsSize;
    doc.MacintoshFont = start.MacintoshFont;
    doc.MacintoshSize = start.MacintoshSize;
    doc.LinuxFont = start.LinuxFont;
    doc.LinuxSize = start.LinuxSize;

    doc.TopicCount = 0;
    doc.TopicArray.clear();
    doc.TableCount = 0;
    doc.TableArray.clear();

    doc.ImageCount = 0;
    // Runs from 0 up to and including the maximum, because the arrays are fixed and hold a slot
    // for every number. Setting the count to 0 alone would leave old pictures behind for a later
    // number.
    for (int n = 0; n <= kMaxImages; ++n) {
        doc.ImageBitmaps[n] = QImage();
        doc.ImagePixelStringArray[n].clear();
        doc.ImageBackgroundLoad[n] = false;
        doc.ImageWidths[n] = 0;
        doc.ImageHeights[n] = 0;
        doc.ImageDamaged[n] = false;
    }

    doc.ConditionalCount = 0;
    for (int n = 0; n <= kMaxConditions; ++n) {
        doc.ConditionalNameArray[n].clear();
        doc.ConditionalStates[n] = false;
    }

    doc.ActionCount = 0;
    doc.ActionArray.clear();

    for (CustomTagData &style : doc.CustomTagArray)
        style = CustomTagData{};

    doc.IncludeBack = doc.IncludeForward = doc.IncludeFind = doc.IncludeFont = true;
    doc.IncludeOpen = doc.IncludePrint = doc.IncludeAbout = true;
    doc.ReadOnly = false;

    doc.GlobalLinkCount = 0;
    doc.GlobalLinksArray.clear();

    // Cleared with its message, so a notice about one document does not stay with the next.
    doc.ReadInPart = false;
    doc.ReadInPartMessage.clear();
}

// A number out of range is ignored. The count does not change, so the slot remains as an empty
// action.
void ClearAction(HelpDocument &doc, int n)
{
    if (NumberedArray<ActionRec, kMaxActions>::valid(n))
        doc.ActionArray[n] = ActionRec{};
}

bool InitTableCell(TableRec &table, int row, int column)
{
    if (!NumberedArray<RowRec, kMaxRows>::valid(row) || !NumberedArray<ColumnRec, kMaxColumns>::valid(column))
        return false;
    ColumnRec &cell = table.Rows[row].Columns[column];
    // Emptied first, so content from an earlier use goes and members not set below keep the
    // defaults of ColumnRec.
    cell = ColumnRec{};
    cell.ColumnWidth = 100;
    cell.IsPicture = false;
    cell.ImageStretch = true;
    cell.WrapLines = false;
    cell.Bold = false;
    cell.CellColor = "Background";
    cell.TextColor = "Black";
    cell.WindowsFont = cell.MacintoshFont = cell.LinuxFont = "Times";
    cell.WindowsSize = cell.MacintoshSize = cell.LinuxSize = 10;
    cell.HorizontalJustification = -2;
    cell.VerticalJustification = -2;
    return true;
}

// With n other than 0 it sets up the whole table and names it after n; with 0 it prepares just the
// given row and cell and leaves title, margins and row count alone. The counts become 1 whatever
// row and column are passed.
bool InitTable(TableRec &table, int n, int row, int column)
{
    // Tested here although InitTableCell tests again, so that a bad number is refused before the
    // title or the row has been changed.
    if (!NumberedArray<RowRec, kMaxRows>::valid(row) || !NumberedArray<ColumnRec, kMaxColumns>::valid(column))
        return false;
    if (n != 0) {
        table.Title = QStringLiteral("Untitled Table ") + QString::number(n);
        table.TopMargin = table.LeftMargin = table.BottomMargin = table.RightMargin = 0;
        table.Alignment = -2;
        table.BackgroundColor = "White";
        table.BorderColor = "Black";
        table.RowCount = 1;
    }
    table.Rows[row].RowHeight = 20;
    table.Rows[row].ColumnCount = 1;
    return InitTableCell(table, row, column);
}

namespace {

// One table feeds both the lookup and the list of names, so every name the list offers has a
// colour.
struct NamedColor {
    const char *name;
    int r, g, b;
};

// In the order the colour lists show them.
constexpr NamedColor kColors[] = {
    {"Black", 0, 0, 0},
    {"White", 255, 255, 255},
    {"Off White", 250, 250, 250},
    {"Light Gray", 240, 255, 255},
    {"Gray", 225, 225, 225},
    {"Dark Gray", 128, 128, 128},
    {"Light Purple", 255, 240, 255},
    {"Purple", 255, 128, 255},
    {"Dark Purple", 255, 0, 255},
    {"Light Cyan", 225, 255, 255},
    {"Cyan", 198, 255, 255},
    {"Light Blue", 198, 198, 255},
    {"Blue", 0, 0, 255},
    {"Dark Blue", 0, 0, 128},
    {"Light Red", 255, 198, 198},
    {"Red", 255, 0, 0},
    {"Brown", 96, 0, 0},
    {"Light Yellow", 255, 255, 225},
    {"Yellow", 255, 255, 198},
    {"Dark Yellow", 128, 128, 0},
    {"Light Green", 198, 255, 198},
    {"Green", 0, 255, 0},
    {"Dark Green", 0, 128, 0},
};

} // namespace

// The name must match exactly, including case. Unknown names give white, and so does "Background",
// the colour a new cell starts with, because the table has no such entry.
QColor ColorByName(const std::string &name)
{
    static const std::unordered_map<std::string, QColor> byName = [] {
        std::unordered_map<std::string, QColor> map;
        for (const NamedColor &c : kColors)
            map.emplace(c.name, QColor(c.r, c.g, c.b));
        return map;
    }();
    const auto found = byName.find(name);
    return found == byName.end() ? QColor(255, 255, 255) : found->second;
}

// Keeps the order of the table, which the unordered map used for the lookup would lose.
const std::vector<std::string> &ColorNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const NamedColor &c : kColors)
            list.emplace_back(c.name);
        return list;
    }();
    return names;
}

namespace {

QImage loadPlaceholder(const char *resource)
{
    // Has to come before the image is opened, or the resource path may not be found.
    initHelpPictureResources();
    QImage image(QString::fromLatin1(resource));
    if (image.isNull()) {
        // The resource is linked into every program of the help library; this only guards a
        // broken build from drawing nothing at all.
        image = QImage(32, 32, QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    // Both the loaded and the substitute picture leave in the same pixel format, so callers need
    // not handle transparency or palettes.
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Loaded at the first call and not at program start; later calls return the same image without
// reading the resource again.
const QImage &PictureLoadingPlaceholder()
{
    static const QImage image = loadPlaceholder(":/help/PICTURELOADING.png");
    return image;
}

const QImage &NoPicturePlaceholder()
{
    static const QImage image = loadPlaceholder(":/help/NOPICTURE.png");
    return image;
}

// The range test comes first because it guards the indexes after it. No stored data or a damaged
// picture gives the "no picture" image; data without a bitmap gives the loading image. QImage
// shares its pixels, so returning it by value does not copy them.
QImage PictureToDraw(const HelpDocument &doc, int n)
{
    if (n < 1 || n > kMaxImages || doc.ImagePixelStringArray[n].empty() || doc.ImageDamaged[n])
        return NoPicturePlaceholder();
    if (doc.ImageBitmaps[n].isNull())
        return PictureLoadingPlaceholder();
    return doc.ImageBitmaps[n];
}
