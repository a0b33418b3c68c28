/*
 * Draws and operates a screen menu, and stores it. One string holds the commands, separated by
 * "|", each with a name, an action and a title separated by ";"; a name of the form "group:item"
 * goes into a submenu. RunningSource supplies this text, from another menu for a clone. Each
 * layout's drawing code rebuilds the display lists from it, stretches fExtentRect and notes where
 * the submenu lies, and Browse and BrowseHover read those results to find the row under the mouse.
 * EnterBrowse must keep the closed edges first, so that closing can restore them.
 */
#include "screen/widgets/TMenuShape.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/services/ScreenServices.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/text/DelimitedFields.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/TextDrawing.h"
#include "screen/widgets/ScreenBrowseHost.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportWriter.h"

#include <QString>

#include <algorithm>

// The position in this table is the layout number held in fStyleValue, 0 to 4, so the order must
// not change. Document uses it as an index, and the drawing and browse code test the same numbers.
const std::array<MenuLayoutName, 5> kMenuLayouts{{
    {"Pull Down", pwPullDown},
    {"Popup", pwPopup},
    {"Horizontal", pwHorizontal},
    {"Vertical", pwVertical},
    {"Clone", pwClone},
}};

namespace {

constexpr SystemColor kSilver = 0xC0C0C0;
constexpr std::int16_t kTypedName = 1;
constexpr std::size_t kMaxShortText = 255;
// Shown when the action is none of those Browse handles, as after a click on a heading, which sets
// the action to 0.
constexpr const char *kNoCommand = "No Command Selected";

using Record = std::array<std::uint8_t, TMenuShape::kRecordSize>;

// Low byte first: 300 is 0x012C and is stored as 2C, 01.
void putInt16(Record &r, std::size_t at, std::int16_t v)
{
    const auto u = static_cast<std::uint16_t>(v);
    r[at] = static_cast<std::uint8_t>(u & 0xFF);
    r[at + 1] = static_cast<std::uint8_t>(u >> 8);
}

// The second byte is shifted up and joined with the first, so 2C, 01 gives 300 again.
std::int16_t getInt16(const Record &r, std::size_t at)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(r[at] | (r[at + 1] << 8)));
}

// Stretched extents and submenu positions are computed in int; a sum beyond the 16-bit range stops
// at the limit instead of changing sign.
std::int16_t clampShort(int v)
{
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

SRect rectOf(int left, int top, int right, int bottom)
{
    return {clampShort(left), clampShort(top), clampShort(right), clampShort(bottom)};
}

// Counts bytes. Text of up to 255 comes back unchanged, and longer text loses its end.
std::string cut(const std::string &text)
{
    return text.substr(0, std::min(text.size(), kMaxShortText));
}

// Text that is not a number gives 0, which as a Style is the pull-down layout.
std::int16_t xmlInt(const TXMLNode *node)
{
    bool ok = false;
    const int value = QString::fromStdString(node->GetValue()).trimmed().toInt(&ok);
    return ok ? static_cast<std::int16_t>(value) : 0;
}

// Row arithmetic truncates toward zero, as the rows of the menus were always counted.
int rowOf(int offset, int h)
{
    // Rows count from 1. With a height of 18, offsets 0 to 17 are row 1 and 18 begins row 2. An
    // offset of -5 also truncates to 0 and counts as row 1, while -18 gives 0. A height of 0 or
    // less gives row 0 instead of a division by zero.
    return h > 0 ? offset / h + 1 : 0;
}

// Leaves the pen silver, so a caller that goes on to draw in fColor has to set it again.
void silverFrame(const SRect &r)
{
    CurrentCanvas->Pen.Color = kSilver;
    FrameRectZoomed(r);
}

void silverRoundFrame(const SRect &r)
{
    CurrentCanvas->Pen.Color = kSilver;
    FrameRoundRectZoomed(r, 8, 8);
}

void silverLine(int x1, int y, int x2)
{
    CurrentCanvas->Pen.Color = kSilver;
    MoveToZoomed(x1, y);
    LineToZoomed(x2, y);
}

// Sets the font colour and a clear brush on each call, so the text does not cover a highlight
// painted beneath it, and no caller has to prepare the brush.
void menuText(const std::string &text, const SRect &r, bool centred, SystemColor color)
{
    Canvas &c = *CurrentCanvas;
    c.Font.Color = color;
    c.Brush.Style = BrushStyle::Clear;
    DrawTextInRect(text, r, -2, centred);
}

// Uses CurrentCanvas without a check; Draw has already returned if there is none.
void polygonZoomed(std::initializer_list<SPoint> points)
{
    std::vector<QPoint> device;
    for (SPoint p : points)
        device.push_back(ToDevice(ZoomWide(p.X), ZoomWide(p.Y)));
    CurrentCanvas->polygon(device);
}

// An empty list means no entries. Without the test, the row counts would depend on how the
// splitter treats empty text.
std::vector<std::string> fieldsOf(const std::string &list)
{
    return list.empty() ? std::vector<std::string>{} : SplitDelimitedFields(list, ",");
}

// The document drawn or browsed: the diagram document whose shapes answer CurrentShapeDocument.
TMenuShape *defaultMasterLookup(const std::string &name)
{
    // Without a current shape document the loop does not run and the result is null.
    const ShapeDocumentApi *api = CurrentShapeDocument();
    std::int16_t cursor = 0;
    TDocument *document = nullptr;
    TMultiDoc *found = nullptr;
    while (api && App && App->ForAllDocumentsDo(cursor, document))
        if (auto *diagram = dynamic_cast<TMultiDoc *>(document); diagram && &diagram->ShapeApi() == api)
            found = diagram;
    // Also null when the document has no menu of that name, which RunningSource handles as a clone
    // without a master.
    return found ? dynamic_cast<TMenuShape *>(found->FindDocumentShapeOfType(name, TMenuShape::kTypeCode)) : nullptr;
}

MenuMasterLookup &masterLookup()
{
    // Created on first use, so a call during start-up finds it ready. It is returned by reference
    // so that SetMenuMasterLookup can replace it.
    static MenuMasterLookup lookup = defaultMasterLookup;
    return lookup;
}

} // namespace

// Returns the lookup that was in force, so a caller can put it back later. Passing an empty one
// brings back the default.
MenuMasterLookup SetMenuMasterLookup(MenuMasterLookup lookup)
{
    MenuMasterLookup previous = masterLookup();
    masterLookup() = lookup ? std::move(lookup) : MenuMasterLookup(defaultMasterLookup);
    return previous;
}

// An empty name never reaches the lookup, so a clone with no master named simply has none.
TMenuShape *FindMenuMaster(const std::string &name)
{
    return name.empty() ? nullptr : masterLookup()(name);
}

// Starts as a closed popup with no commands. The closed edges at 0 mean that none are kept, which
// drawBorder and restoreClosedExtent test for.
void TMenuShape::IMenu(const SRect &itsExtent)
{
    IShape(itsExtent);
    fStyleValue = 1;
    fCommandList.clear();
    fCloneMaster.clear();
    fComment.clear();
    fCalculations.clear();
    for (std::string *list :
         {&fDisplayedMenuActions, &fDisplayedMenuCmds, &fDisplayedMenuIndex, &fDisplayedMenuTitles,
          &fDisplayedSubMenuActions, &fDisplayedSubMenuCmds, &fDisplayedSubMenuIndex, &fDisplayedSubMenuTitles})
        list->clear();
    fMenuIsOpen = false;
    fBorder = false;
    fCompressed = false;
    fIndex = 0;
    fHoverOverCmd = fHoverOverCmdSelection = fHoverOverSubCmd = fHoverOverSubCmdSelection = 0;
    fDisplayedSubMenuLeft = fDisplayedSubMenuTop = 0;
    fExtentBottomMenuClosed = fExtentRightMenuClosed = fExtentTopMenuClosed = 0;
}

// Copies the settings but not the display lists, selection or closed edges, as these are worked
// out again in drawing and browsing. The master is held by name, so the copy of a clone follows
// the same master.
std::unique_ptr<TDgmShape> TMenuShape::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TDgmShape::CloneShape();
    auto *m = dynamic_cast<TMenuShape *>(clone.get());
    if (!m)
        return clone;
    m->fStyleValue = fStyleValue;
    m->fCloneMaster = fCloneMaster;
    m->fCommandList = fCommandList;
    m->fComment = fComment;
    m->fCalculations = fCalculations;
    m->fBrowseVisible = fBrowseVisible;
    m->fBorder = fBorder;
    m->fCompressed = fCompressed;
    return clone;
}

std::int32_t TMenuShape::CommandCount() const
{
    return CountDelimitedFields(fCommandList, "|");
}

// Keeps fIndex a valid position counted from 1: with three commands, 7 becomes 3 and 0 becomes 1.
// A menu without commands gets 0.
void TMenuShape::SetBrowseIndex(std::int32_t index)
{
    const std::int32_t count = CommandCount();
    fIndex = count > 0 ? clampShort(std::clamp<std::int32_t>(index, 1, count)) : 0;
}

// A step that would push a side past its limits is cancelled whole, separately for height and
// width, so a drag can still change one side while the other stays put.
void TMenuShape::LimitResizeDelta(SPoint &delta) const
{
    const int height = fExtentRect.Bottom - fExtentRect.Top;
    const int width = fExtentRect.Right - fExtentRect.Left;
    if (height + delta.Y < kMinSide || height + delta.Y > kMaxSide)
        delta.Y = 0;
    if (width + delta.X < kMinSide || width + delta.X > kMaxSide)
        delta.X = 0;
}

void TMenuShape::Resize(SPoint delta, std::int16_t WhichKnob)
{
    LimitResizeDelta(delta);
    TDgmShape::Resize(delta, WhichKnob);
}

// ---------------------------------------------------------------------------------------------
// Display lists

void TMenuShape::BuildDisplayLists(const std::string &commandList)
{
    // Four parallel columns for each level. The same place in each belongs to the same entry, so a
    // value must be pushed to all four together.
    std::vector<std::string> top[4], sub[4]; // text, action, title, index
    // Number of the top-level row being filled, counted from 1 so it can be compared with
    // fHoverOverCmd.
    int k = 0;
    std::string previous;
    const std::vector<std::string> commands = commandList.empty() ? std::vector<std::string>{}
                                                                  : SplitDelimitedFields(commandList, "|");
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const std::string &command = commands[i];
        // The command "File:Open;2;Main" gives the name "File:Open", the action "2" and the title
        // "Main".
        const std::string name = GetDelimitedField(command, ";", 1);
        const std::string action = GetDelimitedField(command, ";", 2);
        const std::string title = GetDelimitedField(command, ";", 3);
        // The place in the whole command list, not in the level shown, so that fIndex still
        // identifies the command when it is picked from a submenu.
        const std::string position = std::to_string(i + 1);
        // Exactly one ":" makes a submenu item; a name with none or with several is a plain entry.
        if (CountDelimitedFields(name, ":") == 2) {
            const std::string group = GetDelimitedField(name, ":", 1);
            // Only neighbouring commands share a heading. "File:Open|File:Save|Quit" gives the
            // rows "File >" and "Quit" with the positions 1 and 3.
            if (group != previous) {
                ++k;
                previous = group;
                for (auto [list, value] : {std::pair{&top[0], group + " >"}, std::pair{&top[1], action},
                                           std::pair{&top[2], title}, std::pair{&top[3], position}})
                    list->push_back(value);
            }
            // The submenu is filled just for the heading that was clicked. With fHoverOverCmd at
            // 1, the example "File:Open|File:Save|Quit" puts "Open" and "Save" here. At 0 nothing
            // matches, and the submenu lists come out empty, which Browse reads as no submenu
            // shown.
            if (fHoverOverCmd == k)
                for (auto [list, value] :
                     {std::pair{&sub[0], GetDelimitedField(name, ":", 2)}, std::pair{&sub[1], action},
                      std::pair{&sub[2], title}, std::pair{&sub[3], position}})
                    list->push_back(value);
        } else {
            ++k;
            // Ends the run of a group, so the same group after this entry gets a new heading.
            previous = name;
            for (auto [list, value] : {std::pair{&top[0], name}, std::pair{&top[1], action}, std::pair{&top[2], title},
                                       std::pair{&top[3], position}})
                list->push_back(value);
        }
    }
    // Joins with the comma on which fieldsOf splits the lists again.
    const auto join = [](const std::vector<std::string> &parts) {
        std::string joined;
        for (std::size_t i = 0; i < parts.size(); ++i)
            joined += (i ? "," : "") + parts[i];
        return joined;
    };
    fDisplayedMenuCmds = join(top[0]);
    fDisplayedMenuActions = join(top[1]);
    fDisplayedMenuTitles = join(top[2]);
    fDisplayedMenuIndex = join(top[3]);
    fDisplayedSubMenuCmds = join(sub[0]);
    fDisplayedSubMenuActions = join(sub[1]);
    fDisplayedSubMenuTitles = join(sub[2]);
    fDisplayedSubMenuIndex = join(sub[3]);
}

int TMenuShape::displayedCount(bool submenu) const
{
    return static_cast<int>(fieldsOf(submenu ? fDisplayedSubMenuCmds : fDisplayedMenuCmds).size());
}

// Rows count from 1. Each column is checked by itself, so a row outside it gives an empty part and
// never a read past the end.
TMenuShape::Entry TMenuShape::displayedEntry(bool submenu, int row) const
{
    const auto at = [row](const std::string &list) {
        const std::vector<std::string> fields = fieldsOf(list);
        return row >= 1 && row <= static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(row - 1)]
                                                                  : std::string();
    };
    if (submenu)
        return {at(fDisplayedSubMenuCmds), at(fDisplayedSubMenuActions), at(fDisplayedSubMenuTitles),
                at(fDisplayedSubMenuIndex)};
    return {at(fDisplayedMenuCmds), at(fDisplayedMenuActions), at(fDisplayedMenuTitles), at(fDisplayedMenuIndex)};
}

// The one place that decides whose commands run. A clone looks its master up on each call, so
// changes to the master take effect at once.
TMenuShape::Source TMenuShape::RunningSource() const
{
    Source source;
    if (fStyleValue != 4) {
        source.layout = fStyleValue;
        source.commands = fCommandList;
        source.calculations = fCalculations;
        source.comment = fComment;
        return source;
    }
    TMenuShape *master = FindMenuMaster(fCloneMaster);
    // A clone with no master, or one that names itself, returns the source with its default
    // values.
    if (!master || master == this)
        return source;
    source.master = master;
    // Follows one step only: a master that is itself a clone passes on layout 4, for which Draw
    // and Browse have no case.
    source.layout = master->fStyleValue;
    source.commands = master->fCommandList;
    source.calculations = master->fCalculations;
    source.comment = master->fComment;
    return source;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void TMenuShape::drawBorder()
{
    if (!fBorder)
        return;
    // In browse mode an open menu has a stretched extent, and the border is meant for the closed
    // menu, so it is drawn from the kept edges.
    if (fExtentTopMenuClosed != 0)
        silverFrame(rectOf(fExtentRect.Left, fExtentTopMenuClosed, fExtentRightMenuClosed, fExtentBottomMenuClosed));
    else
        silverFrame(fExtentRect);
    CurrentCanvas->Pen.Color = fColor;
}

// Picks the name for the display mode and passes it with the commands to the layout. The layout
// methods change the extent and the display lists, so what Browse hits depends on the latest
// drawing.
void TMenuShape::Draw()
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    c.Pen.Color = fColor;
    c.Font.Color = fColor;
    c.Brush.Color = GetBkgdColor();
    // Frames are outlines: only the popup's closed box and the highlights are filled.
    c.Brush.Style = BrushStyle::Clear;
    if (ScreenDisplayMode == 4 && !fBrowseVisible)
        return;
    const Source source = RunningSource();
    std::string name;
    switch (ScreenDisplayMode) {
    case 1:
    case 2:
        name = DisplayName();
        break;
    case 3:
        name = EntryName();
        break;
    case 4:
        // A closed popup does not rebuild its lists, so the number left by the last choice still
        // finds its text in them. The submenu is asked first.
        name = DisplayName();
        // A popup shows the command last chosen in place of its title.
        if (source.layout == 1 && fHoverOverSubCmd > 0)
            name = displayedEntry(true, fHoverOverSubCmd).text;
        else if (source.layout == 1 && fHoverOverCmd > 0)
            name = displayedEntry(false, fHoverOverCmd).text;
        break;
    default:
        break;
    }
    switch (source.layout) {
    case 0:
        DrawPulldown(source.commands, name);
        break;
    case 1:
        DrawPopup(source.commands, name);
        break;
    case 2:
        DrawHorizontal(source.commands, name);
        break;
    case 3:
        DrawVertical(source.commands, name);
        break;
    default:
        break;
    }
    ResetDrawingState();
}

namespace {

// The texts of both display levels with their widths, and the widest width of each. S stays 0 when
// there is no submenu, and the layouts test it for that.
struct Measured {
    std::vector<std::string> top, sub;
    std::vector<int> topWidths, subWidths;
    int W = 0, S = 0;
};

// The widths of the display lists: a plain entry w + 10, a heading w + 20 (w + 10 for every
// bar entry), a submenu entry w + 10; W the widest top-level entry at least `start`.
Measured measure(const std::string &cmds, const std::string &subCmds, int start, bool bar)
{
    Measured m;
    m.top = fieldsOf(cmds);
    m.sub = fieldsOf(subCmds);
    // The caller passes the width its title needs, so a list never gets narrower than the title
    // above it.
    m.W = start;
    for (const std::string &text : m.top) {
        // Recognises the " >" that BuildDisplayLists appends to a heading.
        const bool heading = text.find('>') != std::string::npos && text.size() >= 2
                             && text.compare(text.size() - 2, 2, " >") == 0;
        // For a text 40 wide, a heading takes 60 in a column and a plain entry 50; in a bar both
        // take 50. horizontalHit adds the same 10 and has to stay in step.
        const int w = TextWidthPadded(text) + (heading && !bar ? 20 : 10);
        m.topWidths.push_back(w);
        m.W = std::max(m.W, w);
    }
    for (const std::string &text : m.sub) {
        const int w = TextWidthPadded(text) + 10;
        m.subWidths.push_back(w);
        m.S = std::max(m.S, w);
    }
    return m;
}

} // namespace

// A title row one item high with the list beneath it. The title is drawn even when the menu is
// closed; the rest, and the stretching of the extent, happen only while it is open.
void TMenuShape::DrawPulldown(const std::string &CommandList, const std::string &NameToDisplay)
{
    drawBorder();
    const int h = ItemSize();
    const int L = fExtentRect.Left, T = fExtentRect.Top;
    menuText(NameToDisplay, rectOf(L + 5, T, fExtentRect.Right, T + h), true, fColor);
    if (!fMenuIsOpen || CommandList.empty())
        return;
    // Rebuilt on each drawing, because the submenu depends on the heading clicked last.
    BuildDisplayLists(CommandList);
    const Measured m = measure(fDisplayedMenuCmds, fDisplayedSubMenuCmds, TextWidthPadded(NameToDisplay) + 20, false);
    const int n = static_cast<int>(m.top.size()), count = static_cast<int>(m.sub.size());
    // One row for the title and one for each entry: a top of 10, a height of 20 and three entries
    // end at 90.
    int B = T + h + n * h;
    // Includes the submenu's width, so the extent covers both columns.
    fExtentRect.Right = clampShort(L + m.W + m.S);
    silverRoundFrame(rectOf(L, T + h, L + m.W, B));
    int subTop = 0;
    if (m.S > 0) {
        // Level with its heading: for row 2 this is T + 2 * h, the same top the loop below gives
        // that row.
        subTop = T + h + (fHoverOverCmd - 1) * h;
        // Kept for Browse and BrowseHover, which count submenu rows from here.
        fDisplayedSubMenuTop = clampShort(subTop);
        silverRoundFrame(rectOf(L + m.W, subTop, L + m.W + m.S, subTop + count * h));
        // A submenu may hang lower than the main list, and the extent has to reach the lower of
        // the two.
        B = std::max(B, subTop + count * h);
    }
    fExtentRect.Bottom = clampShort(B);
    for (int j = 1; j <= n; ++j) {
        const SRect row = rectOf(L, T + j * h, L + m.W, T + j * h + h);
        silverLine(L, row.Top, L + m.W);
        // Only a frame marks the row under the mouse, so its text stays on the normal background.
        if (j == fHoverOverCmdSelection)
            silverFrame(row);
        menuText(m.top[static_cast<std::size_t>(j - 1)], rectOf(L + 5, row.Top, row.Right, row.Bottom), true, fColor);
    }
    for (int k = 1; k <= count; ++k) {
        const SRect row = rectOf(L + m.W, subTop + (k - 1) * h, L + m.W + m.S, subTop + k * h);
        silverLine(row.Left, row.Top, row.Right);
        if (k == fHoverOverSubCmdSelection)
            silverFrame(row);
        menuText(m.sub[static_cast<std::size_t>(k - 1)], rectOf(row.Left + 5, row.Top, row.Right, row.Bottom), true,
                 fColor);
    }
}

// Closed, it is a filled box with a small arrow up and another down at the right edge. Open, the
// list replaces the box, title included.
void TMenuShape::DrawPopup(const std::string &CommandList, const std::string &NameToDisplay)
{
    Canvas &c = *CurrentCanvas;
    const int h = ItemSize();
    const int L = fExtentRect.Left, T = fExtentRect.Top, R = fExtentRect.Right, B = fExtentRect.Bottom;
    if (!fMenuIsOpen) {
        PaintRoundRectZoomed(fExtentRect, 15, 15, GetBkgdColor());
        c.Brush.Style = BrushStyle::Clear;
        FrameRoundRectZoomed(fExtentRect, 15, 15);
        menuText(NameToDisplay, rectOf(L + 10, T, R, B), true, fColor);
        c.Pen.Color = fColor;
        c.Brush.Color = GetBkgdColor();
        c.Brush.Style = BrushStyle::Solid;
        polygonZoomed({{clampShort(R - 10), clampShort(T + 4)},
                       {clampShort(R - 12), clampShort(T + 8)},
                       {clampShort(R - 8), clampShort(T + 8)}});
        polygonZoomed({{clampShort(R - 10), clampShort(B - 4)},
                       {clampShort(R - 12), clampShort(B - 8)},
                       {clampShort(R - 8), clampShort(B - 8)}});
        return;
    }
    // Open with nothing to show: nothing at all until another widget takes the input.
    if (CommandList.empty())
        return;
    BuildDisplayLists(CommandList);
    const Measured m = measure(fDisplayedMenuCmds, fDisplayedSubMenuCmds, 0, false);
    const int n = static_cast<int>(m.top.size()), count = static_cast<int>(m.sub.size());
    // The open list is centred on the shape's position: with fPos.Y at 100 and four rows of 20 it
    // runs from 60 to 140.
    const int top = fPos.Y - (n * h) / 2;
    int bottom = top + n * h;
    // Unlike the other layouts, this moves the top edge too. Browse can therefore count popup rows
    // straight from the extent's top, and closing has to restore the top as well.
    fExtentRect.Top = clampShort(top);
    fExtentRect.Right = clampShort(L + m.W + m.S);
    silverRoundFrame(rectOf(L, top, L + m.W, bottom));
    int subTop = 0;
    if (m.S > 0) {
        // The popup has no title row, so the first heading's submenu starts level with the top of
        // the list.
        subTop = top + (fHoverOverCmd - 1) * h;
        fDisplayedSubMenuTop = clampShort(subTop);
        silverRoundFrame(rectOf(L + m.W, subTop, L + m.W + m.S, subTop + count * h));
        bottom = std::max(bottom, subTop + count * h);
    }
    fExtentRect.Bottom = clampShort(bottom);
    for (int j = 1; j <= n; ++j) {
        const SRect row = rectOf(L, top + (j - 1) * h, L + m.W, top + j * h);
        silverLine(L, row.Top, row.Right);
        if (j == fHoverOverCmdSelection)
            silverFrame(row);
        // A compressed menu drops the 5 units of space above the text.
        menuText(m.top[static_cast<std::size_t>(j - 1)],
                 rectOf(L + 5, row.Top + (fCompressed ? 0 : 5), row.Right, row.Bottom), true, fColor);
    }
    for (int k = 1; k <= count; ++k) {
        const SRect row = rectOf(L + m.W, subTop + (k - 1) * h, L + m.W + m.S, subTop + k * h);
        silverLine(row.Left, row.Top, row.Right);
        if (k == fHoverOverSubCmdSelection)
            silverFrame(row);
        menuText(m.sub[static_cast<std::size_t>(k - 1)], rectOf(row.Left + 5, row.Top + 3, row.Right, row.Bottom), true,
                 fColor);
    }
}

// Lays the entries side by side from the left edge, with the submenu as a second bar under the
// clicked heading. The first bar is visible whether or not the menu is open.
void TMenuShape::DrawHorizontal(const std::string &CommandList, const std::string &NameToDisplay)
{
    Canvas &c = *CurrentCanvas;
    drawBorder();
    const int h = ItemSize();
    const int L = fExtentRect.Left, T = fExtentRect.Top;
    // Must be read before the rebuild below: it says whether a submenu was listed at the previous
    // drawing, which decides on the bold entry.
    const bool hadSubmenu = !fDisplayedSubMenuCmds.empty();
    if (!CommandList.empty()) {
        BuildDisplayLists(CommandList);
        const Measured m = measure(fDisplayedMenuCmds, fDisplayedSubMenuCmds, 0, true);
        // Adds up the entries before the clicked one. With widths of 50, 60 and 40 and the third
        // clicked, the submenu starts 110 to the right of L.
        int left = L;
        for (int k = 1; k < fHoverOverCmd && k <= static_cast<int>(m.topWidths.size()); ++k)
            left += m.topWidths[static_cast<std::size_t>(k - 1)];
        // horizontalHit starts its walk over the submenu entries from this position.
        fDisplayedSubMenuLeft = clampShort(left);
        // The submenu is a row here, so the sum of its widths counts and not the widest one.
        int U = 0;
        for (int w : m.subWidths)
            U += w;
        int B = T + h;
        // The right edge only ever grows here; it goes back when the closed extent is restored.
        fExtentRect.Right = clampShort(std::max<int>(fExtentRect.Right, left + U));
        if (U > 0 && fMenuIsOpen)
            silverRoundFrame(rectOf(left, T + h, left + U, T + 2 * h));
        int x = L;
        for (std::size_t k = 1; k <= m.top.size(); ++k) {
            const int w = m.topWidths[k - 1];
            const SRect box = rectOf(x, T, x + w, T + 27);
            if (static_cast<int>(k) == fHoverOverCmdSelection)
                PaintRectZoomed(box, kSilver);
            // The entry chosen last is bold unless a submenu was showing.
            c.Font.Bold = static_cast<int>(k) == fHoverOverCmd && !hadSubmenu;
            menuText(m.top[k - 1], rectOf(x + 5, T + 5, x + w, T + 27), false, fColor);
            c.Font.Bold = false;
            x += w;
        }
        if (fMenuIsOpen) {
            // The open second bar adds one item height to the extent.
            B += h;
            x = left;
            for (std::size_t k = 1; k <= m.sub.size(); ++k) {
                const int w = m.subWidths[k - 1];
                const SRect box = rectOf(x, T + 27, x + w, T + 54);
                if (static_cast<int>(k) == fHoverOverSubCmdSelection)
                    PaintRectZoomed(box, kSilver);
                menuText(m.sub[k - 1], rectOf(x + 5, T + 27, x + w, T + 54), false, fColor);
                x += w;
            }
        }
        fExtentRect.Bottom = clampShort(B);
    }
    // The bar has no title, so in the mode that shows entry names the name gets a box of its own,
    // centred on the shape. It is drawn last so that it lies over the entries.
    if (ScreenDisplayMode == 3) {
        const int X = fPos.X, Y = fPos.Y;
        const int half = TextWidthPadded(NameToDisplay) / 2;
        const SRect box = rectOf(X - half - 4, Y - 9, X + half + 4, Y + 9);
        PaintRectZoomed(box, kSilver);
        c.Pen.Color = fColor;
        FrameRectZoomed(box);
        menuText(NameToDisplay, rectOf(X - half, Y - 9, X + half, Y + 9), true, fColor);
    }
}

// A column that is always visible, under a bold title if there is one. Opening it adds only the
// submenu at the side.
void TMenuShape::DrawVertical(const std::string &CommandList, const std::string &NameToDisplay)
{
    Canvas &c = *CurrentCanvas;
    drawBorder();
    const int h = ItemSize();
    const int L = fExtentRect.Left, T = fExtentRect.Top;
    int W = 0, H = 0;
    if (!NameToDisplay.empty()) {
        W = TextWidthPadded(NameToDisplay) + 20;
        // Space reserved for the title. Browse and BrowseHover subtract the same 27 when the
        // display name is not empty, so all three must agree.
        H = 27;
        c.Font.Bold = true;
        menuText(NameToDisplay, rectOf(L + 5, T + 5, fExtentRect.Right, T + 18), true, fColor);
        c.Font.Bold = false;
    }
    if (CommandList.empty())
        return;
    BuildDisplayLists(CommandList);
    const Measured m = measure(fDisplayedMenuCmds, fDisplayedSubMenuCmds, W, false);
    const int n = static_cast<int>(m.top.size()), count = static_cast<int>(m.sub.size());
    int B = T + H + n * h;
    fExtentRect.Right = clampShort(L + m.W + m.S);
    int subTop = 0;
    if (m.S > 0) {
        subTop = T + H + (fHoverOverCmd - 1) * h;
        // Stored even while the menu is closed; just the frame and the rows of the submenu wait
        // until it is open.
        fDisplayedSubMenuTop = clampShort(subTop);
        if (fMenuIsOpen) {
            silverRoundFrame(rectOf(L + m.W, subTop, L + m.W + m.S, subTop + count * h));
            B = std::max(B, subTop + count * h);
        }
    }
    fExtentRect.Bottom = clampShort(B);
    for (int j = 1; j <= n; ++j) {
        const SRect row = rectOf(L, T + H + (j - 1) * h, L + m.W, T + H + j * h);
        if (j == fHoverOverCmdSelection)
            PaintRectZoomed(row, kSilver);
        silverLine(L, row.Top, row.Right);
        // The chosen entry is bold only while no submenu is listed, so an opened heading stays
        // plain.
        c.Font.Bold = j == fHoverOverCmd && count == 0;
        menuText(m.top[static_cast<std::size_t>(j - 1)],
                 rectOf(L + 5, row.Top + (fCompressed ? 0 : 5), row.Right, row.Bottom), false, fColor);
        c.Font.Bold = false;
    }
    if (!fMenuIsOpen)
        return;
    for (int k = 1; k <= count; ++k) {
        const SRect row = rectOf(L + m.W, subTop + (k - 1) * h, L + m.W + m.S, subTop + k * h);
        if (k == fHoverOverSubCmdSelection)
            PaintRectZoomed(row, kSilver);
        menuText(m.sub[static_cast<std::size_t>(k - 1)], rectOf(row.Left + 5, row.Top, row.Right, row.Bottom), false,
                 fColor);
    }
}

// ---------------------------------------------------------------------------------------------
// Browse mode

void TMenuShape::takeEntry(const Entry &entry, int &action, std::string &title)
{
    // For the entry "Open" with "2", "Main" and "1", the action becomes 2, the title "Main",
    // fIndex 1 and the browse value "Open".
    action = SafeAnsiStrToInt(entry.action);
    title = entry.title;
    fIndex = clampShort(SafeAnsiStrToInt(entry.index));
    fBrowseSample = entry.text;
}

void TMenuShape::restoreClosedExtent()
{
    // Only browse mode keeps the closed edges; outside it they are 0 and the extent stays.
    if (fExtentBottomMenuClosed == 0 && fExtentTopMenuClosed == 0 && fExtentRightMenuClosed == 0)
        return;
    // The left edge needs no restoring, as none of the layouts moves it.
    fExtentRect.Top = fExtentTopMenuClosed;
    fExtentRect.Bottom = fExtentBottomMenuClosed;
    fExtentRect.Right = fExtentRightMenuClosed;
}

// Walks the entries of one level and adds up their widths until a box contains the point. The
// result counts from 1, and 0 means no entry was hit. The widths have to match those used in
// drawing the bar.
int TMenuShape::horizontalHit(bool submenu, SPoint p) const
{
    const int h = ItemSize();
    const int T = fExtentRect.Top;
    const std::vector<std::string> texts = fieldsOf(submenu ? fDisplayedSubMenuCmds : fDisplayedMenuCmds);
    int x = submenu ? fDisplayedSubMenuLeft : fExtentRect.Left;
    for (std::size_t k = 1; k <= texts.size(); ++k) {
        const int w = TextWidthPadded(texts[k - 1]) + 10;
        const SRect box = submenu ? rectOf(x, T + h, x + w, T + 2 * h) : rectOf(x, T, x + w, T + h);
        if (PointInRect(box, p))
            return static_cast<int>(k);
        x += w;
    }
    return 0;
}

// Works in three steps: find the row for the layout and take its entry, carry out the entry's
// action, then run the script if the menu ended up closed. A click that only opens the menu or a
// heading runs no script.
void TMenuShape::Browse(SPoint theMouse)
{
    ScreenBrowseHost *host = ActiveScreenBrowseHost();
    if (!host || !fBrowseVisible)
        return;
    const Source source = RunningSource();
    host->SetBrowseNote(fStyleValue == 4 ? source.comment : std::string());
    // Each click starts with no selection. With fHoverOverCmd at 0 the next drawing also lists no
    // submenu, unless this click picks a heading again.
    fHoverOverCmd = 0;
    fHoverOverSubCmd = 0;
    fBrowseSample.clear();
    // Action 1 shows the title, which is still empty, so a click that selects nothing ends with an
    // empty message.
    int action = 1;
    std::string title;
    std::string message = kNoCommand;
    const int h = ItemSize();
    const int X = theMouse.X, Y = theMouse.Y, T = fExtentRect.Top;
    const bool listed = !source.commands.empty();
    // Taken from the lists of the last drawing. It decides whether the click counts for the
    // submenu or for the top level.
    const bool submenuShown = !fDisplayedSubMenuCmds.empty();

    // A top-level row: past the end selects nothing and leaves the menu open; a row of 0 or less
    // closes it; a heading keeps it open to show its submenu.
    const auto topLevel = [&](int row) {
        fHoverOverCmd = clampShort(std::max(row, 0));
        if (row > displayedCount(false)) {
            fHoverOverCmd = 0;
            return;
        }
        const Entry entry = displayedEntry(false, row);
        fMenuIsOpen = entry.text.find('>') != std::string::npos;
        // Action 0 makes the switch below do nothing for a heading.
        if (fMenuIsOpen)
            action = 0;
        else
            takeEntry(entry, action, title);
    };
    const auto subLevel = [&](int row, std::int16_t &clicked) {
        // The caller chooses which number records the row: popup and vertical menus pass the
        // submenu's, a pull-down the top level's.
        clicked = clampShort(std::max(row, 0));
        // A click below the submenu selects nothing and does not close the menu. As fHoverOverCmd
        // is already 0, the next drawing shows the top level alone.
        if (row > displayedCount(true)) {
            clicked = 0;
            return;
        }
        takeEntry(displayedEntry(true, row), action, title);
        fMenuIsOpen = false;
    };

    switch (source.layout) {
    case 0:
    case 1: {
        const bool popup = source.layout == 1;
        // The first click on a closed menu just opens it; rows are counted from the second click
        // on.
        if (!fMenuIsOpen) {
            fMenuIsOpen = true;
        } else if (listed) {
            // Pull-down rows start one item below the top, under the title. With a top of 10 and a
            // height of 20, a click at 55 gives (55 - 10 - 20) / 20 + 1 = 2. Popup rows start at
            // the top itself.
            if (!submenuShown)
                topLevel(popup ? rowOf(Y - T, h) : rowOf(Y - T - h, h));
            else
                subLevel(rowOf(Y - fDisplayedSubMenuTop, h), popup ? fHoverOverSubCmd : fHoverOverCmd);
        }
        break;
    }
    case 2:
        if (listed && !submenuShown) {
            // Closed unless a heading is hit below, because a bar entry acts at once.
            fMenuIsOpen = false;
            if (const int k = horizontalHit(false, theMouse); k > 0) {
                fHoverOverCmd = clampShort(k);
                const Entry entry = displayedEntry(false, k);
                if (entry.text.find('>') != std::string::npos) {
                    fMenuIsOpen = true;
                    action = 0;
                } else {
                    takeEntry(entry, action, title);
                }
            }
        } else if (listed && fMenuIsOpen) {
            if (const int k = horizontalHit(true, theMouse); k > 0) {
                fHoverOverCmd = clampShort(k);
                takeEntry(displayedEntry(true, k), action, title);
            }
            // A click beside the submenu closes it as well, only without taking an entry.
            fMenuIsOpen = false;
        }
        break;
    case 3:
        if (listed && !submenuShown)
            topLevel(DisplayName().empty() ? rowOf(Y - T, h) : rowOf(Y - T - 27, h));
        else if (listed && fMenuIsOpen)
            subLevel(rowOf(Y - fDisplayedSubMenuTop, h), fHoverOverSubCmd);
        break;
    default:
        break;
    }
    // Done before the script call below, which measures the click from the extent's corner; a
    // popup's top would otherwise still be that of the open list.
    if (source.layout >= 0 && source.layout <= 3 && !fMenuIsOpen)
        restoreClosedExtent();
    (void)X;

    // Action 1 only reports the title, 2 goes to the screen it names, and 3 returns to the screen
    // on top of the history.
    switch (action) {
    case 1:
        message = title;
        break;
    case 2:
        if (const std::int16_t screen = host->FindScreen(title); screen > 0) {
            // Choosing the current screen adds nothing to the history, so going back does not stop
            // at the same screen twice.
            if (screen != host->CurrentScreen()) {
                // The current screen has to be pushed before the change, because afterwards
                // CurrentScreen no longer names it.
                host->PushScreenHistory(host->CurrentScreen());
                host->GotoScreen(screen);
            }
            message = "Goto Screen " + title;
        } else {
            message = "Cannot Goto Screen " + title + ".  It does not exist.";
        }
        break;
    case 3:
        host->GotoScreen(host->PopScreenHistory());
        message = "Goto Last Active Screen";
        break;
    default:
        break;
    }
    host->SetBrowseFocus(this);
    // The script of a clone is the master's, so the master receives the chosen value before that
    // script runs.
    if (source.master)
        source.master->fBrowseSample = fBrowseSample;
    if (!fMenuIsOpen)
        host->RunBrowseScript(*this, source.calculations,
                              {clampShort(theMouse.X - fExtentRect.Left), clampShort(theMouse.Y - fExtentRect.Top)}, 0);
    host->SetBrowseNote(message);
}

// Has to run before the menu is first drawn open, as that drawing overwrites the extent. These
// three edges are the ones the layouts move.
void TMenuShape::EnterBrowse()
{
    fMenuIsOpen = false;
    fExtentTopMenuClosed = fExtentRect.Top;
    fExtentBottomMenuClosed = fExtentRect.Bottom;
    fExtentRightMenuClosed = fExtentRect.Right;
    fIndex = 0;
}

// With fHoverOverCmd at 0 the next rebuild lists no submenu. A menu that is already closed keeps
// its extent as it is.
void TMenuShape::EndBrowseInput()
{
    fHoverOverCmd = 0;
    if (fMenuIsOpen) {
        fMenuIsOpen = false;
        restoreClosedExtent();
    }
}

// Also clears the submenu choice and both highlights, so a popup shows its display name again in
// place of the last command.
void TMenuShape::ResetBrowseSelection()
{
    if (fMenuIsOpen) {
        fMenuIsOpen = false;
        restoreClosedExtent();
    }
    fHoverOverCmd = fHoverOverCmdSelection = fHoverOverSubCmd = fHoverOverSubCmdSelection = 0;
}

// The edges are cleared after the menu has been closed, since closing still needs them. From then
// on drawBorder uses the extent itself.
void TMenuShape::LeaveBrowse()
{
    EndBrowseInput();
    fExtentTopMenuClosed = fExtentBottomMenuClosed = fExtentRightMenuClosed = 0;
}

// Finds the row under the mouse with the same geometry as Browse, but changes only the two
// highlight numbers. A row past the end needs no limit, as it equals none of the rows drawn.
void TMenuShape::BrowseHover(SPoint theMouse)
{
    ScreenBrowseHost *host = ActiveScreenBrowseHost();
    if (!fBrowseVisible)
        return;
    // Remembered so that moving within one row does not cause a redraw.
    const std::int16_t oldTop = fHoverOverCmdSelection, oldSub = fHoverOverSubCmdSelection;
    fHoverOverCmdSelection = fHoverOverSubCmdSelection = 0;
    const Source source = RunningSource();
    const int h = ItemSize();
    const int Y = theMouse.Y, T = fExtentRect.Top;
    const bool submenuShown = !fDisplayedSubMenuCmds.empty();
    switch (source.layout) {
    case 0:
    case 1:
        // A closed pull-down or popup shows no rows to highlight.
        if (fMenuIsOpen) {
            if (!submenuShown)
                fHoverOverCmdSelection = clampShort(source.layout == 1 ? rowOf(Y - T, h) : rowOf(Y - T - h, h));
            else
                fHoverOverSubCmdSelection = clampShort(rowOf(Y - fDisplayedSubMenuTop, h));
        }
        break;
    case 2:
        // The bar and the column are visible while closed, so their top level reacts without the
        // menu being open.
        if (!submenuShown)
            fHoverOverCmdSelection = clampShort(horizontalHit(false, theMouse));
        else if (fMenuIsOpen)
            fHoverOverSubCmdSelection = clampShort(horizontalHit(true, theMouse));
        break;
    case 3:
        if (submenuShown)
            fHoverOverSubCmdSelection = clampShort(rowOf(Y - fDisplayedSubMenuTop, h));
        else
            fHoverOverCmdSelection = clampShort(DisplayName().empty() ? rowOf(Y - T, h) : rowOf(Y - T - 27, h));
        break;
    default:
        break;
    }
    if (host && (oldTop != fHoverOverCmdSelection || oldSub != fHoverOverSubCmdSelection))
        host->Redraw();
}

// ---------------------------------------------------------------------------------------------
// Report, file and XML

void TMenuShape::Document()
{
    TDgmShape::Document();
    // The test keeps the index inside kMenuLayouts; a layout outside it gets no line.
    if (fStyleValue >= 0 && fStyleValue <= 4)
        ReportWordLine(kwMenuStyle, kMenuLayouts[static_cast<std::size_t>(fStyleValue)].reportWord);
    // Texts in the report are limited to 255 bytes; the stored strings keep their full length.
    ReportQuotedLine(kwCloneTitle, cut(fCloneMaster));
    ReportQuotedLine(kwComment, cut(fComment));
    ReportQuotedLine(kwCalculations, cut(fCalculations));
    ReportKeywordLine(kwBrowseVisible, BoolWordText(fBrowseVisible));
    ReportWordLine(kwBorder, fBorder ? pwBorderOn : pwBorderOff);
    ReportKeywordLine(kwCompressed, BoolWordText(fCompressed));
    if (!fCommandList.empty())
        for (const std::string &command : SplitDelimitedFields(fCommandList, "|"))
            ReportQuotedLine(kwCommandName, cut(command));
    ReportKeywordLine(kwRunScriptOnHover, BoolWordText(fRunScriptOnHover));
}

// Four single bytes come first, then eleven words at offsets 4 to 24, 26 bytes in all. fStyleValue
// is the last word, at 4 + 2 * 10 = 24. UnpackRecord must list the same order.
Record TMenuShape::PackRecord() const
{
    Record r{};
    r[0] = fBorder ? 1 : 0;
    r[1] = fCompressed ? 1 : 0;
    r[2] = fMenuIsOpen ? 1 : 0;
    // An unused byte that places the words at offset 4; UnpackRecord skips it.
    r[3] = 0;
    const std::int16_t words[11] = {fDisplayedSubMenuLeft,
                                    fDisplayedSubMenuTop,
                                    fExtentBottomMenuClosed,
                                    fExtentRightMenuClosed,
                                    fExtentTopMenuClosed,
                                    fHoverOverCmd,
                                    fHoverOverCmdSelection,
                                    fHoverOverSubCmd,
                                    fHoverOverSubCmdSelection,
                                    fIndex,
                                    fStyleValue};
    for (std::size_t i = 0; i < 11; ++i)
        putInt16(r, 4 + 2 * i, words[i]);
    return r;
}

// Reads browse state such as the open flag and the closed edges back along with the settings, and
// checks no ranges. Document and Draw therefore test the layout number themselves.
void TMenuShape::UnpackRecord(const Record &r)
{
    fBorder = r[0] != 0;
    fCompressed = r[1] != 0;
    fMenuIsOpen = r[2] != 0;
    std::int16_t *words[11] = {&fDisplayedSubMenuLeft,
                               &fDisplayedSubMenuTop,
                               &fExtentBottomMenuClosed,
                               &fExtentRightMenuClosed,
                               &fExtentTopMenuClosed,
                               &fHoverOverCmd,
                               &fHoverOverCmdSelection,
                               &fHoverOverSubCmd,
                               &fHoverOverSubCmdSelection,
                               &fIndex,
                               &fStyleValue};
    for (std::size_t i = 0; i < 11; ++i)
        *words[i] = getInt16(r, 4 + 2 * i);
}

// The strings follow the record in a fixed order without names, so ReadFromFile has to use the
// same list. The display lists are saved too, although drawing rebuilds them.
void TMenuShape::WriteToFile(BinaryStream &aFile)
{
    TDgmShape::WriteToFile(aFile);
    const Record record = PackRecord();
    aFile.writeBytes(record.data(), kRecordSize);
    WriteTypedBlock(fEntryName, kTypedName, aFile);
    WriteTypedBlock(fDisplayName, kTypedName, aFile);
    for (const std::string *text : {&fCalculations, &fCloneMaster, &fCommandList, &fComment, &fDisplayedMenuActions,
                                    &fDisplayedMenuCmds, &fDisplayedMenuIndex, &fDisplayedMenuTitles,
                                    &fDisplayedSubMenuActions, &fDisplayedSubMenuCmds, &fDisplayedSubMenuIndex})
        WriteStringBlock(*text, aFile);
}

// The base part must be read first, as it precedes this class's record in the stream.
void TMenuShape::ReadFromFile(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    aFile.requireBytes(kRecordSize);
    Record record{};
    aFile.readBytes(record.data(), kRecordSize);
    UnpackRecord(record);
    ReadTypedBlock(fEntryName, kTypedName, aFile);
    ReadTypedBlock(fDisplayName, kTypedName, aFile);
    for (std::string *text : {&fCalculations, &fCloneMaster, &fCommandList, &fComment, &fDisplayedMenuActions,
                              &fDisplayedMenuCmds, &fDisplayedMenuIndex, &fDisplayedMenuTitles,
                              &fDisplayedSubMenuActions, &fDisplayedSubMenuCmds, &fDisplayedSubMenuIndex})
        ReadStringBlock(aFile, *text);
}

void TMenuShape::WriteToXML(TXMLNode *&DataNode)
{
    TDgmShape::WriteToXML(DataNode);
    // Fetched after the base call, which gets the pointer by reference and may change it.
    TXMLNode *n = DataNode;
    n->CreateChildNodeNameValue("EntryName", EntryName());
    n->CreateChildNodeNameValue("DisplayName", DisplayName());
    n->CreateChildNodeNameValue("CloneKey", fCloneMaster);
    n->CreateChildNodeNameIntValue("Style", fStyleValue);
    n->CreateChildNodeNameValue("Comment", fComment);
    n->CreateChildNodeNameValue("Calculations", fCalculations);
    n->CreateChildNodeNameBoolValue("BrowseVisible", fBrowseVisible);
    n->CreateChildNodeNameBoolValue("Border", fBorder);
    n->CreateChildNodeNameBoolValue("Compressed", fCompressed);
    n->CreateChildNodeNameBoolValue("RunScriptOnHover", fRunScriptOnHover);
    // A menu without commands gets no list element, and reading then leaves the command list
    // empty.
    if (fCommandList.empty())
        return;
    const std::vector<std::string> commands = SplitDelimitedFields(fCommandList, "|");
    // This element must remain the last child, because each later child would make ReadFromXML
    // clear the list again.
    TXMLNode *list = n->CreateChildNode(0, kXmlElement);
    list->SetAttribute("Name", "MenuCommandList");
    list->SetAttribute("Count", std::to_string(commands.size()));
    for (const std::string &whole : commands) {
        // The whole command is cut to 255 bytes before it is split, so a very long one loses its
        // end, the title first.
        const std::string command = cut(whole);
        TXMLNode *item = list->CreateChildNode(0, kXmlElement);
        item->SetAttribute("Name", "MenuCommand");
        item->CreateChildNodeNameValue("Name", cut(GetDelimitedField(command, ";", 1)));
        item->CreateChildNodeNameValue("Action", cut(GetDelimitedField(command, ";", 2)));
        item->CreateChildNodeNameValue("Title", cut(GetDelimitedField(command, ";", 3)));
    }
}

void TMenuShape::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    // Every call starts the list afresh: the list stands only when it is the element's last
    // child, which is where the writer puts it.
    fCommandList.clear();
    // With no node to read from, the base decides what to do with the name.
    if (!DataNode) {
        TDgmShape::ReadFromXML(NodeName, DataNode);
        return;
    }
    // Flags compare this text with "true" exactly; any other spelling means false.
    const std::string &text = DataNode->GetValue();
    if (NodeName == "Style")
        fStyleValue = xmlInt(DataNode);
    else if (NodeName == "CloneKey")
        fCloneMaster = text;
    else if (NodeName == "Comment")
        fComment = text;
    else if (NodeName == "Calculations")
        fCalculations = text;
    else if (NodeName == "BrowseVisible")
        fBrowseVisible = text == "true";
    else if (NodeName == "Border")
        fBorder = text == "true";
    else if (NodeName == "Compressed")
        fCompressed = text == "true";
    else if (NodeName == "RunScriptOnHover")
        fRunScriptOnHover = text == "true";
    else if (NodeName == "EntryName")
        SetEntryName(cut(text));
    else if (NodeName == "DisplayName")
        SetDisplayName(cut(text));
    else if (NodeName == "MenuCommandList") {
        std::int32_t at = 0;
        TXMLNode *command = nullptr;
        while (DataNode->IterateChildren(at, command)) {
            // Skips children that are not elements, so they add no empty commands.
            if (command->fNodeType != kXmlElement)
                continue;
            // The separator goes in front of each command after the first, which leaves none at
            // the end.
            if (!fCommandList.empty())
                fCommandList += '|';
            std::int32_t partAt = 0;
            TXMLNode *part = nullptr;
            while (command->IterateChildren(partAt, part)) {
                // The children are appended in the order they come: "Open", "2" and "Main" give
                // "Open;2;Main". BuildDisplayLists finds the parts by position, so Name, Action
                // and Title must come in that order.
                const std::string tag = part->Tag();
                if (tag == "Name")
                    fCommandList += part->GetValue();
                else if (tag == "Action" || tag == "Title")
                    fCommandList += ';' + part->GetValue();
            }
        }
    } else
        TDgmShape::ReadFromXML(NodeName, DataNode);
}

// Draws the visible menus that are open. Called after the other shapes, it puts their lists on top
// of whatever those have painted.
void DrawOpenMenusOnTop(TMultiDoc &document)
{
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(document, walk, shape)) {
        auto *menu = dynamic_cast<TMenuShape *>(shape);
        // An open menu stays hidden when it is invisible itself or sits on an organizer panel that
        // is.
        if (menu && menu->fMenuIsOpen && !menu->fInvisible && !menu->fParentOrganizerPanelInvisible)
            menu->Draw();
    }
}
