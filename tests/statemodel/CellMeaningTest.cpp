// What the cells of each layout name in the dictionary, the "DD:" names and numbered rows, the
// colour slots and bold rows of the drawing, line breaks, the names the view gathers for
// requirement references, Apply Namespace, cells following a renamed entry and long entry names.

#include "StateModelTestSupport.h"

#include "app/documents/DocumentSlots.h"
#include "diagram/services/DiagramWindowServices.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"
#include "statemodel/document/CellMeaning.h"
#include "statemodel/view/TCellsView.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/Palette.h"
#include "statemodel/services/StateModelHookAnswers.h"

#include <QImage>

#include <algorithm>
#include <iterator>
#include <tuple>

using namespace statemodeltest;

namespace cellmeaningtest {

// Fixture for the tests below. A test picks a table layout with layout(), fills cells through
// put(), then asks the state model's free functions or a TCellsView about single places.
class CellMeaningTest : public StateModelFixture {
protected:
    // Markers are column numbers counted from 1 that divide the columns into groups. With {2, 4,
    // 4} the first group is columns 1 and 2, the second 3 and 4, the third is empty, and column 5
    // lies past them all.
    void layout(std::int16_t type, std::array<std::int16_t, 3> markers = {1, 2, 3})
    {
        // make() has to come first, because the size, type and markers below are set on the
        // document and its current table.
        make();
        doc->ResizeStateTable(CellKey(12, 8), CellKey(10, 5));
        doc->CurrentTable().TableType = type;
        for (int k = 0; k < 3; ++k)
            doc->CurrentTable().ColumnMarkers[std::size_t(k)] = markers[std::size_t(k)];
    }
    // -1: names nothing.
    int typeAt(int row, int column)
    {
        // The start value -5 differs from every expected type and from -1, so a call that reports
        // success without setting the type shows up as a failure.
        std::int16_t type = -5;
        return GetCellEntryType(*doc, doc->CurrentTable().TableType, row, column, type) ? type : -1;
    }
};

TEST_F(CellMeaningTest, EachLayoutNamesEntriesByPlace)
{
    struct Case {
        std::int16_t layout;
        std::array<std::int16_t, 3> markers;
        int row, column;
        const char *text; // the cell's entry name (nullptr: no cell)
        int type;
    };
    // Layout 1 with markers 1, 2, 4 names type 12 in column 2, type 9 in column 3 and nothing in
    // column 5, past the last marker. In the action places of layouts 2, 3 and 6 only text
    // starting with "DD:" names an entry, so "DD:Beep" gives 0 and "Beep" nothing. Layout 4 cells
    // hold row numbers counted without the heading row: in a table of 12 rows "2" means row 3,
    // while "0", "12" and "x2" reach no numbered row.
    const Case cases[] = {
        // Decision table with markers 2, 4, 4: row 2 names flows up to marker 2.
        {0, {2, 4, 4}, 2, 1, "A", 12},       {0, {2, 4, 4}, 2, 4, "B", 12},
        {0, {2, 4, 4}, 2, 5, "C", -1},       {0, {2, 4, 4}, 3, 1, "D", -1},
        {1, {1, 2, 4}, 2, 2, "E", 12},       {1, {1, 2, 4}, 2, 3, "F", 9},
        {1, {1, 2, 4}, 2, 5, "G", -1},       {2, {1, 2, 3}, 1, 3, "Start", 19},
        {2, {1, 2, 3}, 4, 1, "Idle", 18},    {2, {1, 2, 3}, 4, 3, "DD:Reset counter", 0},
        {2, {1, 2, 3}, 4, 3, "Reset", -1},   {3, {1, 2, 3}, 5, 1, "Idle", 18},
        {3, {1, 2, 3}, 5, 2, "Go", 19},      {3, {1, 2, 3}, 5, 3, "Beep", -1},
        {3, {1, 2, 3}, 5, 3, "DD:Beep", 0},  {3, {1, 2, 3}, 5, 4, "Busy", 18},
        {3, {1, 2, 3}, 1, 1, "STATE", -1},   {4, {1, 2, 3}, 1, 2, "Go", 19},
        {4, {1, 2, 3}, 3, 1, "Idle", 18},    {4, {1, 2, 3}, 3, 3, "2", 18},
        {4, {1, 2, 3}, 3, 3, "0", -1},       {4, {1, 2, 3}, 3, 3, "12", -1},
        {4, {1, 2, 3}, 3, 3, "x2", -1},      {5, {1, 2, 3}, 2, 1, "Tick", 19},
        {5, {1, 2, 3}, 2, 4, "Clock", 102},  {5, {1, 2, 3}, 2, 5, "Timer", 102},
        {5, {1, 2, 3}, 2, 2, "meaning", -1}, {6, {2, 3, 4}, 2, 1, "Off", 18},
        {6, {2, 3, 4}, 1, 4, "Push", 19},    {6, {2, 3, 4}, 1, 3, "STATE\\EVENT", -1},
        {6, {2, 3, 4}, 5, 3, "Idle", 18},    {6, {2, 3, 4}, 5, 4, "DD:Ring", 0},
        {6, {2, 3, 4}, 5, 4, "Ring", -1},    {6, {2, 3, 4}, 5, 1, "DD:Lamp", 0},
        {7, {1, 2, 3}, 2, 1, "A", -1},
    };
    for (const Case &c : cases) {
        layout(c.layout, c.markers);
        if (c.text)
            put(c.row, c.column, c.text);
        EXPECT_EQ(typeAt(c.row, c.column), c.type) << c.layout << " " << c.row << "," << c.column << " " << c.text;
    }
}

TEST_F(CellMeaningTest, EntryNamesResolveDDPrefixesAndNumberedRows)
{
    layout(2);
    put(3, 3, "DD:StartMotor now");
    put(3, 4, "DD:Beep twice");
    put(3, 5, "Plain");
    std::string name;
    // The result tells whether the cell carries the "DD:" prefix. The name ends at the first
    // blank, so "DD:StartMotor now" yields "StartMotor".
    EXPECT_TRUE(GetDDCellEntryName(*doc, 1, 3, 3, name));
    EXPECT_EQ(name, "StartMotor");
    EXPECT_EQ(GetCellEntryName(*doc, 1, 3, 4), "Beep");
    // False does not mean that there is no name: a cell without the prefix still hands back its
    // entry name as it stands.
    EXPECT_FALSE(GetDDCellEntryName(*doc, 1, 3, 5, name));
    EXPECT_EQ(name, "Plain");
    EXPECT_EQ(GetCellEntryName(*doc, 1, 3, 5), "Plain");
    // There is no cell in column 6. The variable still holds "Plain" from the call before, so the
    // empty result shows that the function clears it.
    EXPECT_FALSE(GetDDCellEntryName(*doc, 1, 3, 6, name));
    EXPECT_EQ(name, "");

    // Layout 6: a "DD:" cell names its entry in the event columns and in the input columns alike.
    layout(6, {2, 3, 4});
    put(5, 4, "DD:Ring twice");
    put(5, 1, "DD:Lamp on");
    put(2, 1, "Off");
    EXPECT_EQ(GetCellEntryName(*doc, 1, 5, 4), "Ring");
    EXPECT_EQ(GetCellEntryName(*doc, 1, 5, 1), "Lamp");
    EXPECT_EQ(GetCellEntryName(*doc, 1, 2, 1), "Off");

    layout(4);
    put(3, 1, "Ready");
    // Number 2 stands for row 3, because row 1 is the heading. The cell therefore takes its name
    // from column 1 of row 3, which is "Ready".
    put(4, 2, "2");
    put(4, 3, "5"); // row 6 has no cell in column 1
    EXPECT_EQ(GetCellEntryName(*doc, 1, 4, 2), "Ready");
    EXPECT_EQ(GetCellEntryName(*doc, 1, 4, 3), "");
    // The result is the number itself, not the table row, and 0 stands for no reference. With 12
    // rows the numbers run from 1 to 11, so "12" is refused along with negative and empty text.
    EXPECT_EQ(NumberedRowReference("3", 12), 3);
    EXPECT_EQ(NumberedRowReference("12", 12), 0);
    EXPECT_EQ(NumberedRowReference("-1", 12), 0);
    EXPECT_EQ(NumberedRowReference("", 12), 0);
}

TEST_F(CellMeaningTest, ColourSlotsFollowTheLayoutAndItsMarkers)
{
    struct Case {
        std::int16_t layout;
        std::array<std::int16_t, 3> markers;
        int row, column, slot;
    };
    // Slots change at the markers. In row 3 of layout 0 with markers 2, 4, 4, columns 1 and 2 give
    // 13, columns 3 and 4 give 14, and column 5, past the markers, falls back to 11. Row 2 of
    // layout 3 with markers 1, 2, 3 gives 16, 17, 18 and 16 for its four columns, then 11 again.
    const Case cases[] = {
        {0, {2, 4, 4}, 1, 1, 11}, {0, {2, 4, 4}, 2, 5, 12}, {0, {2, 4, 4}, 3, 1, 13}, {0, {2, 4, 4}, 3, 2, 13},
        {0, {2, 4, 4}, 3, 3, 14}, {0, {2, 4, 4}, 3, 4, 14}, {0, {2, 4, 4}, 3, 5, 11}, {1, {1, 2, 3}, 4, 3, 15},
        {2, {1, 2, 3}, 1, 1, 11}, {2, {1, 2, 3}, 1, 2, 17}, {2, {1, 2, 3}, 2, 1, 16}, {2, {1, 2, 3}, 2, 2, 18},
        {4, {1, 2, 3}, 5, 5, 18}, {3, {1, 2, 3}, 1, 3, 12}, {3, {1, 2, 3}, 2, 1, 16}, {3, {1, 2, 3}, 2, 2, 17},
        {3, {1, 2, 3}, 2, 3, 18}, {3, {1, 2, 3}, 2, 4, 16}, {3, {1, 2, 3}, 2, 5, 11}, {5, {1, 2, 3}, 1, 7, 12},
        {5, {1, 2, 3}, 3, 1, 19}, {5, {1, 2, 3}, 3, 5, 23}, {5, {1, 2, 3}, 3, 6, 11}, {6, {2, 3, 4}, 2, 2, 12},
        {6, {2, 3, 4}, 2, 3, 11}, {6, {2, 3, 4}, 2, 4, 12}, {6, {2, 3, 4}, 3, 2, 13}, {6, {2, 3, 4}, 3, 3, 16},
        {6, {2, 3, 4}, 3, 4, 17}, {6, {2, 3, 4}, 1, 1, 11},
    };
    for (const Case &c : cases) {
        layout(c.layout, c.markers);
        EXPECT_EQ(TableCellColorSlot(*doc, 1, c.row, c.column), c.slot) << c.layout << " " << c.row << "," << c.column;
    }
    doc->BackgroundColor[12] = RGBColor{0x1200, 0x3400, 0x5600};
    layout(0, {2, 4, 4});
    // Place (3, 1) has slot 13 and its colour comes from BackgroundColor[12], so the array index
    // is the slot less one. Channels are 16 bits wide and the system colour keeps the high byte:
    // 0x1200 becomes 0x12.
    doc->BackgroundColor[12] = RGBColor{0x1200, 0x3400, 0x5600};
    EXPECT_EQ(TableCellColor(*doc, 1, 3, 1), MakeSystemColor(0x12, 0x34, 0x56));
}

TEST_F(CellMeaningTest, BoldRowsNumberedRowsAndLineBreaks)
{
    struct Case {
        std::int16_t layout;
        int column;
        bool bold;
    };
    // Layouts 2, 4 and 6 have both bold and plain places in row 1, so these cases check a column
    // on either side of the change. In layout 6 with markers 2, 3, 4, column 3 is bold and column
    // 4 is not.
    for (const Case c : {Case{0, 3, true}, Case{1, 2, true}, Case{3, 4, true}, Case{5, 5, true}, Case{2, 1, true},
                         Case{2, 2, false}, Case{4, 1, true}, Case{4, 3, false}, Case{6, 3, true}, Case{6, 4, false}}) {
        layout(c.layout, {2, 3, 4});
        // The second argument is the row here; the same columns must come out plain in row 2.
        EXPECT_EQ(CellTextIsBold(*doc, 1, c.column), c.bold) << c.layout << " " << c.column;
        EXPECT_FALSE(CellTextIsBold(*doc, 2, c.column));
    }
    layout(4);
    put(4, 1, "Idle");
    // Column 1 of layout 4 shows the row less one in front of the text, so row 4 reads "3. Idle".
    // Row 5 has no cell and still shows its number, while an empty place in column 2 shows
    // nothing.
    EXPECT_EQ(CellShownText(*doc, 4, 1), "3. Idle");
    EXPECT_EQ(CellShownText(*doc, 5, 1), "4. ");
    EXPECT_EQ(CellShownText(*doc, 4, 2), "");

    // Breaking text needs real font widths, so the canvas gets a small image to measure on.
    QImage image(200, 100, QImage::Format_RGB32);
    Canvas canvas(&image);
    canvas.Font.Name = "Arial";
    canvas.Font.Size = 10;
    // The bar forces a line break even though both words would fit in 500 pixels.
    EXPECT_EQ(BreakCellText(canvas, "Go|now", 500), (std::vector<std::string>{"Go", "now"}));
    // A word without blanks must be split inside itself. The checks compare measured widths rather
    // than fixed pieces, since font metrics differ between machines.
    const std::vector<std::string> wrapped = BreakCellText(canvas, "abcdefghijklmnopqrstuvwxyz", 40);
    EXPECT_GT(wrapped.size(), 1u);
    for (const std::string &line : wrapped)
        EXPECT_LE(canvas.textWidth(line), 40);
}

TEST_F(CellMeaningTest, CellsDrawTheirBackgroundsTextAndMarkerLines)
{
    layout(0, {2, 4, 4});
    doc->BackgroundColor[12] = RGBColor{0, 0xFF00, 0};      // Input: green
    doc->BackgroundColor[13] = RGBColor{0xFF00, 0xFF00, 0}; // Output: yellow
    // The low byte of this colour value is red, so 0x0000FF draws the red text looked for below.
    // The bar in the display text breaks it into two lines.
    put(3, 1, "In", "In|put")->fColor = 0x0000FF;
    TCellsView view(*doc);
    // The rectangle is given in cells as left, top, right, bottom: columns 1 to 8 and rows 1 to
    // 12.
    const QImage picture = view.CreateTableImage(SRect{1, 1, 8, 12});
    const StateTableRec &table = doc->CurrentTable();
    EXPECT_EQ(picture.width(), 8 * table.ColumnWidths[0] + 2);
    // The middle of an input cell (row 4, column 2) is green, of an output cell yellow.
    const auto at = [&](int row, int column) {
        // Cells are taken as 100 pixels wide and 16 high, starting one pixel in from the picture's
        // corner. Cell (4, 2) is therefore probed at x = 1 + 100 + 50 = 151 and y = 1 + 48 + 8 =
        // 57.
        return picture.pixelColor(1 + (column - 1) * 100 + 50, 1 + (row - 1) * 16 + 8);
    };
    // Row 4 holds no cells, so no text can cover the probed pixel. Column 2 lies within marker 1
    // and column 3 within marker 2, which gives slots 13 and 14, the colours at indexes 12 and 13.
    EXPECT_EQ(at(4, 2), QColor(0, 255, 0));
    EXPECT_EQ(at(4, 3), QColor(255, 255, 0));
    // The text of the input cell is red somewhere in its rectangle.
    bool red = false;
    // These bounds are the rectangle of cell (3, 1): x from 1 to 100 and y from 33 to 48. The
    // thresholds leave room for smoothed glyph edges, and the green background cannot pass them
    // because it has no red.
    for (int x = 1; x < 101; ++x)
        for (int y = 1 + 32; y < 1 + 48; ++y)
            red = red || (picture.pixelColor(x, y).red() > 200 && picture.pixelColor(x, y).green() < 80);
    EXPECT_TRUE(red);
    // Column 4 (marker 2) ends with a black double line.
    EXPECT_EQ(picture.pixelColor(1 + 4 * 100 - 2, 1 + 5 * 16 + 8), QColor(0, 0, 0));
    // Column 3 ends without a marker, so the pixel at the same distance from its right edge, x =
    // 299, must not be black.
    EXPECT_NE(picture.pixelColor(1 + 3 * 100 - 2, 1 + 5 * 16 + 8), QColor(0, 0, 0));
}

TEST_F(CellMeaningTest, NamespaceGoesOnDDAndPlainCellsOfTheSelection)
{
    // A namespace already present is replaced, not added to, and "DD:" stays in front of the new
    // one. The "<< No Namespace >>" choice strips the namespace and leaves a name without one
    // unchanged.
    EXPECT_EQ(CellNameInNamespace("DD:Ns:Go", "Sys"), "DD:Sys:Go");
    EXPECT_EQ(CellNameInNamespace("Stop", "Sys"), "Sys:Stop");
    EXPECT_EQ(CellNameInNamespace("DD:Ns:Go", "<< No Namespace >>"), "DD:Go");
    EXPECT_EQ(CellNameInNamespace("Stop", "<< No Namespace >>"), "Stop");

    layout(3);
    FakeTableWindow window;
    doc->fTableWindow = &window;
    put(3, 3, "DD:Ns:Go", "Go");
    put(3, 1, "Stop");
    put(5, 1, "Outside");
    // The selection includes (3, 4), which has no cell, and leaves out (5, 1), whose name must
    // stay as it is.
    window.selection = {{3, 1}, {3, 3}, {3, 4}};
    doc->SelectTableCell(CellKey(3, 1));
    TCellsView view(*doc);
    view.ApplyNamespaceToSelection("Sys");
    EXPECT_EQ(doc->GetTableCell(3, 3)->fEntryName, "DD:Sys:Go");
    EXPECT_EQ(doc->GetTableCell(3, 3)->fDisplayName, "Go");
    EXPECT_EQ(doc->GetTableCell(3, 1)->fEntryName, "Sys:Stop");
    EXPECT_EQ(doc->GetTableCell(5, 1)->fEntryName, "Outside");
    // Cell (3, 1) is the current one, so the window's entry field has to follow its new name.
    EXPECT_EQ(window.entry, "Sys:Stop");
    EXPECT_TRUE(doc->HasChanges());
    // The document holds a plain pointer to the local window and belongs to the fixture, so it
    // outlives this body. The pointer must be cleared before the window goes.
    doc->fTableWindow = nullptr;
}

TEST_F(CellMeaningTest, RequirementReferencesGoToEverySelectedNamedCellAfterOneQuestion)
{
    layout(3);
    doc->fFilename = platform::FilePath::fromFileSystem("/models/Lamp.std");
    doc->CurrentTable().Title = "Lamp table";
    FakeTableWindow window;
    doc->fTableWindow = &window;
    put(3, 1, "Off");
    put(3, 2, "Push");
    put(3, 3, "plain text");
    window.selection = {{3, 1}, {3, 2}, {3, 3}};
    TCellsView view(*doc);
    // In layout 3 a cell in column 3 names an entry only with "DD:", so "plain text" is selected
    // but left out.
    EXPECT_EQ(view.SelectedCellEntryNames(), (std::vector<std::string>{"Off", "Push"}));
    EXPECT_EQ(view.RequirementReferencePrefix(), "STD \"Lamp.std\" \"Lamp table\"");

    std::vector<std::pair<std::int32_t, std::string>> references;
    DiagramWindowHooks.SelectedRequirementEntries.Replace([] { return std::vector<std::int32_t>{4, 9}; });
    DiagramWindowHooks.AppendRequirementReference.Replace(
        [&](std::int16_t, std::int32_t entry, const std::string &text) { references.emplace_back(entry, text); });
    view.DoAllocateRqt(870);
    // The second hook refers to the local vector, so both are taken out before the body ends.
    DiagramWindowHooks.SelectedRequirementEntries.Unregister();
    DiagramWindowHooks.AppendRequirementReference.Unregister();
    // One question covers the whole selection. Two requirements times two named cells make four
    // references, beginning with requirement 4 and "Off" and ending with requirement 9.
    EXPECT_EQ(boxes.size(), 1u);
    ASSERT_EQ(references.size(), 4u);
    EXPECT_EQ(references[0],
              (std::pair<std::int32_t, std::string>{4, view.RequirementReferencePrefix() + " \"Off\"\r"}));
    EXPECT_EQ(references[3].first, 9);

    // Only cells that name nothing: the table itself, as one blank name.
    window.selection = {{3, 3}};
    EXPECT_EQ(view.SelectedCellEntryNames(), (std::vector<std::string>{" "}));
    doc->fTableWindow = nullptr;
}

TEST_F(CellMeaningTest, CellsFollowARenamedEntryInEveryTable)
{
    layout(3);
    put(3, 1, "Idle");
    put(4, 1, "IDLE");
    put(3, 3, "DD:Idle");
    put(4, 3, "Idler");
    // The new table becomes the current one, so the next put() goes into it. SelectStateTable(1)
    // below returns to the first table.
    doc->NewStateTable(false);
    put(5, 2, "Idle");
    // The rename runs while the second table is current and must still reach the first. Names
    // match without regard to case and as a whole: "IDLE" changes, "Idler" does not, and "DD:Idle"
    // keeps its prefix.
    EXPECT_TRUE(RenameStateTableCells(*doc, "Idle", "Waiting"));
    EXPECT_EQ(doc->GetTableCell(5, 2)->fEntryName, "Waiting");
    doc->SelectStateTable(1);
    EXPECT_EQ(doc->GetTableCell(3, 1)->fEntryName, "Waiting");
    EXPECT_EQ(doc->GetTableCell(4, 1)->fEntryName, "Waiting");
    EXPECT_EQ(doc->GetTableCell(3, 3)->fEntryName, "DD:Waiting");
    EXPECT_EQ(doc->GetTableCell(4, 3)->fEntryName, "Idler");
    // False reports that no cell carried the old name.
    EXPECT_FALSE(RenameStateTableCells(*doc, "Nothing", "Else"));
}

TEST_F(CellMeaningTest, AnEntryNameLongerThanTheCellRecordIsCutWithAMessage)
{
    layout(3);
    FakeTableWindow window;
    doc->fTableWindow = &window;
    // StoreCellEdits writes the window's fields into the current cell, so the cell is selected
    // before the fields are filled.
    doc->SelectTableCell(CellKey(3, 1));
    window.entry = std::string(140, 'L');
    window.display = "Long";
    StoreCellEdits(*doc);
    // Of the 140 characters the first 100 are kept. The display name is stored separately and is
    // not affected, and the one message states the limit.
    EXPECT_EQ(doc->GetTableCell(3, 1)->fEntryName, std::string(100, 'L'));
    EXPECT_EQ(doc->GetTableCell(3, 1)->fDisplayName, "Long");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("100"), std::string::npos);
    // A name that fits is stored as typed, without a word.
    window.entry = "Short";
    StoreCellEdits(*doc);
    EXPECT_EQ(doc->GetTableCell(3, 1)->fEntryName, "Short");
    EXPECT_EQ(boxes.size(), 1u);
    doc->fTableWindow = nullptr;
}

} // namespace cellmeaningtest

namespace cellmeaningtest {

TEST_F(CellMeaningTest, RenamingACellsEntryOntoAnotherEntryKeepsTheOldEntry)
{
    TDataDoc dictionary;
    dictionary.AddEntry("Off");
    dictionary.AddEntry("Dark");
    TypedBlock references;
    AppendDocumentReference(references, "Lamp.std", "MSTD");
    // Document slots are global, so the test starts from an empty set. The reference to "Lamp.std"
    // carries the same name that the document gets below.
    ResetDocumentSlots();
    CurrentDictionarySlot = 1;
    ASSERT_TRUE(RegisterDictionarySlot(&dictionary, &references));
    ASSERT_EQ(CurrentDictionary(), &dictionary);
    int questions = 0;
    // Answering Yes to every box means that "Off" survives the first edit because "Dark" exists
    // already, not because the user declined.
    SetMessageBoxHandler([&](const BoxRequest &request) {
        boxes.push_back(request.text);
        ++questions;
        return BoxAnswer::Yes;
    });

    layout(3);
    doc->fFilename = platform::FilePath::fromFileSystem("Lamp.std");
    doc->AutoEntry = true;
    doc->ListedInDictionary = true;
    doc->fReady = true;
    FakeTableWindow window;
    doc->fTableWindow = &window;
    put(3, 1, "Off");
    // Two cells name "Off". After the first has moved to "Dark", the second still names it and can
    // serve for the real rename.
    put(4, 1, "Off");

    // Onto a name that is an entry already: the old entry stays with all it holds.
    doc->SelectTableCell(CellKey(3, 1));
    window.entry = "Dark";
    StoreCellEdits(*doc);
    EXPECT_EQ(doc->GetTableCell(3, 1)->fEntryName, "Dark");
    // FindEntryID gives 0 for a name that the dictionary does not hold.
    EXPECT_NE(dictionary.FindEntryID("Off"), 0);
    EXPECT_NE(dictionary.FindEntryID("Dark"), 0);
    EXPECT_GE(questions, 1);

    // Onto a free name: the entry is renamed after the question.
    doc->SelectTableCell(CellKey(4, 1));
    window.entry = "Unlit";
    LastError = 0;
    StoreCellEdits(*doc);
    EXPECT_EQ(doc->GetTableCell(4, 1)->fEntryName, "Unlit");
    EXPECT_NE(dictionary.FindEntryID("Unlit"), 0);
    // The old name is gone because the entry itself was renamed, not because a second one was
    // added beside it.
    EXPECT_EQ(dictionary.FindEntryID("Off"), 0);

    doc->fTableWindow = nullptr;
    // The slot points at the local dictionary, so it is emptied before that object is destroyed.
    ResetDocumentSlots();
    LastError = 0;
}

} // namespace cellmeaningtest

namespace cellmeaningtest {

TEST_F(CellMeaningTest, EntryFilesOpenForTheCurrentCellsEntry)
{
    layout(3);
    put(3, 3, "DD:Beep twice");
    put(3, 1, "Idle");
    TCellsView view(*doc);
    std::vector<std::pair<std::string, EntryFileKind>> opened;
    DiagramWindowHooks.OpenEntryFile.Replace([&](const std::string &name, EntryFileKind kind) {
        opened.emplace_back(name, kind);
        return name != "Idle";
    });
    struct Case {
        int row, column;
        CommandNumber command;
        MessageNumber error;
    };
    // Error 2526 arises in two ways: the hook fails for "Idle", and place (5, 2) has no cell to
    // take a name from.
    for (const Case c : {Case{3, 3, 887, 0}, Case{3, 3, 903, 0}, Case{3, 1, 889, 2526}, Case{5, 2, 904, 2526}}) {
        doc->SelectTableCell(CellKey(std::int16_t(c.row), std::int16_t(c.column)));
        LastError = 0;
        view.DoEntryFile(c.command);
        EXPECT_EQ(LastError, c.error) << c.row << "," << c.column << " " << c.command;
    }
    DiagramWindowHooks.OpenEntryFile.Unregister();
    LastError = 0;
    // Four commands leave only three requests, because the place without a cell never reaches the
    // hook. "DD:Beep twice" is passed on as "Beep", and the command decides the file kind: 887
    // code, 903 notes, 889 specification.
    const std::vector<std::pair<std::string, EntryFileKind>> expected{{"Beep", EntryFileKind::Code},
                                                                      {"Beep", EntryFileKind::Notes},
                                                                      {"Idle", EntryFileKind::Specification}};
    EXPECT_EQ(opened, expected);
}

} // namespace cellmeaningtest

namespace cellmeaningtest {

// Details (886) is offered for a cell whose entry the current dictionary holds when a custom
// detail template fits that entry (the kinds that cells name have no dialog of their own); a
// place without a cell refuses it with message 55.
TEST_F(CellMeaningTest, DetailsNeedTheCellsEntryAndAFittingTemplate)
{
    TDataDoc dictionary;
    // The two types differ so that the template set up below, with Types 0x800, fits "Idle" and
    // not "Busy".
    dictionary.AddEntry("Idle")->Type = 0x800;
    dictionary.AddEntry("Busy")->Type = 0x400;
    TypedBlock references;
    AppendDocumentReference(references, "Lamp.std", "MSTD");
    ResetDocumentSlots();
    CurrentDictionarySlot = 1;
    ASSERT_TRUE(RegisterDictionarySlot(&dictionary, &references));
    dictionary.fState.EnableTemplates = true;
    dictionary.fState.DetailTemplate[0].Types = 0x800;
    dictionary.fState.DetailTemplate[0].Fields[0].FieldName = "Owner";

    layout(3);
    doc->fFilename = platform::FilePath::fromFileSystem("Lamp.std");
    doc->ListedInDictionary = true;
    put(5, 1, "Idle");
    put(5, 4, "Busy");
    // This cell has a name, but the dictionary holds no such entry, so Details is refused for a
    // different reason than for "Busy".
    put(6, 1, "Nowhere");
    TCellsView view(*doc);
    struct Case {
        int row, column;
        bool offered;
    };
    for (const Case c : {Case{5, 1, true}, Case{5, 4, false}, Case{6, 1, false}}) {
        doc->SelectTableCell(CellKey(std::int16_t(c.row), std::int16_t(c.column)));
        EXPECT_EQ(view.CanDoDetail(), c.offered) << c.row << "," << c.column;
    }
    // A place of a named column without a cell.
    doc->SelectTableCell(CellKey(7, 1));
    // Cleared first so that the 55 checked below can only come from this call.
    LastError = 0;
    EXPECT_FALSE(view.CanDoDetail());
    EXPECT_EQ(LastError, 55);
    // Templates off, or no dictionary: nothing is offered.
    doc->SelectTableCell(CellKey(5, 1));
    dictionary.fState.EnableTemplates = false;
    EXPECT_FALSE(view.CanDoDetail());
    // Templates go back on and the offer returns, so the refusal after the slots are emptied is
    // due to the missing dictionary alone.
    dictionary.fState.EnableTemplates = true;
    EXPECT_TRUE(view.CanDoDetail());
    ResetDocumentSlots();
    EXPECT_FALSE(view.CanDoDetail());
    LastError = 0;
}

} // namespace cellmeaningtest
