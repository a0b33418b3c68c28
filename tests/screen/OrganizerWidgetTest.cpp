// The screen organizer: its little-endian record and the blocks after it, the XML form, the
// report lines, the size limits, table cells and list scrolling, clicks in browse mode through a
// stand-in view and stand-in window controls, and its drawing.

#include "shapes/ShapeTestSupport.h"

#include "app/services/ScreenServices.h"
#include "diagram/import/ImportStatementReader.h"
#include "diagram/view/ShapeViewRules.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/DrawingState.h"
#include "screen/widgets/OrganizerBrowseControls.h"
#include "screen/widgets/OrganizerPictures.h"
#include "screen/widgets/ScreenBrowseHost.h"
#include "screen/widgets/ScreenWidgetImport.h"
#include "screen/widgets/TOrganizerShape.h"
#include "shapes/importlang/ImportTerms.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace organizerwidgettest {

// Builds an organizer ready for use: ITable sets the extent, then CalcCenter runs on it. The
// default extent is 300 wide and 200 high with its corner at 100,100, and the click and pixel
// positions in the tests below are worked out from it. Passing {} gives a zero extent for tests
// that fill the shape by reading it.
std::unique_ptr<TTable> newTable(SRect extent = {100, 100, 400, 300})
{
    auto t = std::make_unique<TTable>();
    t->ITable(extent);
    t->CalcCenter();
    return t;
}

// Stands in for the view that shows the screens. It installs itself on construction and puts the
// previous host back on destruction, so a test needs no more than a local variable, and hosts must
// be destroyed in the reverse order of their creation.
class Host : public ScreenBrowseHost {
public:
    Host() : fPrevious(SetScreenBrowseHost(this)) {}
    ~Host() override { SetScreenBrowseHost(fPrevious); }
    std::int16_t CurrentScreen() const override { return current; }
    std::string ScreenName(std::int16_t s) const override { return "Screen" + std::to_string(s); }
    void PushScreenHistory(std::int16_t s) override { history.push_back(s); }
    // With an empty history the current screen is returned, so going back from there leaves the
    // screen unchanged.
    std::int16_t PopScreenHistory() override
    {
        if (history.empty())
            return current;
        const std::int16_t s = history.back();
        history.pop_back();
        return s;
    }
    void GotoScreen(std::int16_t s) override { current = s; }
    void SetBrowseNote(const std::string &text) override { note = text; }
    void RunBrowseScript(TDgmShape &, const std::string &script, SPoint, std::int16_t) override
    {
        scripts.push_back(script);
    }
    void ForEachScreenShape(const std::function<void(TDgmShape &)> &) override {}

    std::int16_t current = 1;
    std::vector<std::int16_t> history;
    std::string note;
    std::vector<std::string> scripts;

private:
    ScreenBrowseHost *fPrevious;
};

// Stands in for the edit box, web view and video player, and is installed and removed the same way
// as Host. Calls are recorded instead of carried out, so a test can count what would have been
// opened.
class Controls : public OrganizerBrowseControls {
public:
    Controls() : fPrevious(SetOrganizerBrowseControls(this)) {}
    ~Controls() override { SetOrganizerBrowseControls(fPrevious); }
    void EditCell(TTable &, const SRect &box, const std::string &text) override
    {
        // The text put into the box is also what EditedCellText returns. A test imitates typing by
        // overwriting edited before its next click.
        editBox = box;
        edited = text;
    }
    std::string EditedCellText() const override { return edited; }
    void ShowWebPage(const SRect &, const std::string &path) override { pages.push_back(path); }
    void OpenWebAddress(const std::string &url) override { opened.push_back(url); }
    void PlayVideo(const SRect &, const platform::FilePath &path) override { videos.push_back(path); }
    // Orders is the one screen that exists here, with number 4. Zero means that no screen has the
    // name.
    std::int16_t FindScreen(const std::string &name) const override { return name == "Orders" ? 4 : 0; }

    SRect editBox{};
    std::string edited;
    std::vector<std::string> pages, opened;
    std::vector<platform::FilePath> videos;

private:
    OrganizerBrowseControls *fPrevious;
};

// The display mode, refresh handler and current canvas are global, so they are set to known values
// around each test. Otherwise one test's browse mode or picture state could change what the next
// one sees.
class OrganizerWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitDrawingState();
        ScreenDisplayMode = 1;
        ClearOrganizerPictures();
    }
    void TearDown() override
    {
        ScreenDisplayMode = 1;
        // Tests install handlers that capture a local counter by reference and draw on a local
        // canvas. Both are gone once the test body has ended, so neither may stay reachable for a
        // later drawing.
        SetOrganizerRefreshHandler({});
        CurrentCanvas = nullptr;
    }
};

TEST_F(OrganizerWidget, RecordBytesAreLittleEndianAndThePaddingByteIsIgnored)
{
    auto t = newTable();
    t->fAllScreens = true;
    t->fVScrollbar = true;
    // The two bytes differ, so a swapped order would show: 0x0102 must be stored as 02 at offset 8
    // and 01 at offset 9. In the same way -2 is 0xFFFE and gives FE, FF at offsets 16 and 17.
    t->fIndex = 0x0102;
    t->fNumRows = 3;
    t->fOrganizerType = -2;
    t->fScaleImage = true;
    t->fTableStyle = 8;
    t->fTransitionStep = 0x7F01;
    auto r = t->PackRecord();
    const std::pair<std::size_t, std::uint8_t> bytes[] = {{0, 1},     {1, 0},    {2, 1} /* frame on by default */,
                                                          {7, 1},     {8, 0x02}, {9, 0x01},
                                                          {14, 3},    {15, 0},   {16, 0xFE},
                                                          {17, 0xFF}, {18, 1},   {19, 0},
                                                          {22, 8},    {23, 0},   {28, 0x01},
                                                          {29, 0x7F}};
    for (const auto &[at, value] : bytes)
        EXPECT_EQ(r[at], value) << "offset " << at;

    // Garbage is put into the padding byte before unpacking. Packing again must give 0 there,
    // which shows that the byte is not carried along, while the fields around it keep their
    // values.
    r[19] = 0xAB;
    auto back = newTable();
    back->UnpackRecord(r);
    EXPECT_EQ(back->PackRecord()[19], 0);
    EXPECT_EQ(back->fNumRows, 3);
    EXPECT_EQ(back->fOrganizerType, -2);
    EXPECT_EQ(back->fTransitionStep, 0x7F01);
}

// Writes a filled organizer, reads it into an empty one and compares names, texts and the packed
// record. Then it cuts the same bytes at three places, and each cut must raise MyException.
TEST_F(OrganizerWidget, FileRoundTripKeepsRecordAndBlocksAndShortInputFails)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto t = newTable();
    t->SetEntryName("Orders");
    t->SetDisplayName("All orders");
    t->fCalculations = "a = 1|b = 2";
    // The first row is longer than 255 characters, the length at which the XML form cuts a row.
    // The binary form must keep all 300.
    t->fFieldList = std::string(300, 'x') + ";Name;10;d|B;b;5;e";
    t->fComment = "one|two";
    t->fImageFilename = "back.bmp";
    t->fTransition = 6;
    t->fTransitionOriginal = 2;
    ShapeMemoryStream out;
    t->WriteToFile(out.stream);

    // ReadFromFile is given the data without its first two bytes, so the reader expects a stream
    // that already stands behind them.
    ShapeMemoryStream in(out.data.mid(2));
    auto r = newTable({});
    r->ReadFromFile(in.stream);
    EXPECT_EQ(r->EntryName(), "Orders");
    EXPECT_EQ(r->DisplayName(), "All orders");
    EXPECT_EQ(r->fCalculations, "a = 1|b = 2");
    EXPECT_EQ(r->fFieldList, t->fFieldList) << "kept whole in the binary form";
    EXPECT_EQ(r->fComment, "one|two");
    EXPECT_EQ(r->fImageFilename, "back.bmp");
    EXPECT_EQ(r->PackRecord(), t->PackRecord());

    // Writing just the base class part measures where the organizer's own bytes begin. The cuts
    // can then be given as distances from that point and stay right if the base part changes
    // length.
    ShapeMemoryStream base;
    t->TDgmShape::WriteToFile(base.stream);
    for (const int keep : {12, 30 + 3, 60}) { // inside the record, inside a name block, inside a text
        // Both lengths count from the start of the full data, so the 2 skipped bytes are taken off
        // again. With keep at 12, the stream holds the whole base part and the first 12 bytes of
        // the organizer's record.
        ShapeMemoryStream cut(out.data.mid(2, base.data.size() - 2 + keep));
        auto c = newTable({});
        EXPECT_THROW(c->ReadFromFile(cut.stream), MyException) << keep;
    }
}

TEST_F(OrganizerWidget, XmlRoundTripCutsLongRowsAndWritesNoEmptyFieldList)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto t = newTable();
    // Two rows, one short and one of 300 characters. In XML each row becomes a child of FieldList,
    // and the long one must come back with 255 characters.
    t->fFieldList = "A;a;x|" + std::string(300, 'r');
    t->fTableStyle = 2;
    t->fAllScreens = true;
    t->fFrameIcon = false;
    t->fComment = "c";
    TXMLNode root;
    TXMLNode *node = &root;
    t->WriteToXML(node);
    const TXMLNode *list = node->FindChild("FieldList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Attribute("Count"), "2");
    EXPECT_EQ(list->Attribute("Name"), "FieldList");
    ASSERT_EQ(list->ChildCount(), 2);
    std::vector<std::string> written;
    std::int32_t row = 0;
    TXMLNode *field = nullptr;
    while (list->IterateChildren(row, field))
        written.push_back(field->GetValue());
    EXPECT_EQ(written, (std::vector<std::string>{"A;a;x", std::string(255, 'r')}));

    // Reading goes tag by tag: first the node under its own tag, then its children under theirs.
    // The Comment child is left out on purpose, so the "c" that was written must not appear in the
    // result.
    auto r = newTable({});
    r->ReadFromXML(node->Tag(), node);
    std::int32_t at = 0;
    TXMLNode *child = nullptr;
    while (node->IterateChildren(at, child))
        if (child->Tag() != "Comment") // a missing child keeps the default
            r->ReadFromXML(child->Tag(), child);
    EXPECT_EQ(r->fFieldList, "A;a;x|" + std::string(255, 'r'));
    EXPECT_EQ(r->fTableStyle, 2);
    EXPECT_TRUE(r->fAllScreens);
    EXPECT_FALSE(r->fFrameIcon);
    EXPECT_EQ(r->fComment, "");

    // Values that cannot be understood must do no harm. A row count that is not a number gives 0,
    // and "True" in this spelling does not switch the scroller on.
    TXMLNode holder;
    r->ReadFromXML("Rows", holder.CreateChildNodeNameValue("Rows", "many"));
    EXPECT_EQ(r->fNumRows, 0);
    r->ReadFromXML("HScroller", holder.CreateChildNodeNameValue("HScroller", "True"));
    EXPECT_FALSE(r->fHScrollbar);

    // An organizer without rows writes no FieldList element at all, and it counts zero columns and
    // zero panels.
    auto empty = newTable();
    TXMLNode emptyRoot;
    TXMLNode *emptyNode = &emptyRoot;
    empty->WriteToXML(emptyNode);
    EXPECT_EQ(emptyNode->FindChild("FieldList"), nullptr);
    EXPECT_EQ(empty->GetColCount(), 0);
    EXPECT_EQ(empty->PanelCount(), 0);
}

// Checks both directions of the text form. Document turns each row of the field list into a
// CommandName line of its own, and the import statements build the same list again in a second
// organizer.
TEST_F(OrganizerWidget, ReportLinesAndTheirImportStatements)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto t = newTable();
    t->fTableStyle = 8;
    t->fComment = "one|two";
    t->fFieldList = "P1;first|P2;second";
    t->fHideOutsideArea = true;
    const std::string report = CapturedReport([&] { t->Document(); });
    for (const char *line :
         {"...OrganizerStyle  8\r", "...HideOutsideArea  On\r", "...HScroller  Off\r", "...Comment  \"one|two\"\r",
          "...CommandName  \"P1;first\"\r", "...CommandName  \"P2;second\"\r", "...OrganizerType  2\r"})
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;

    auto r = newTable();
    struct Case {
        MessageNumber keyword;
        std::vector<MessageNumber> words;
        std::int16_t number;
        const char *text;
        MessageNumber error;
    };
    // The order matters for the two CommandName cases, since each statement adds a row: after the
    // first the list is "P1;first", after the second "P1;first|P2;second". Error 0 means accepted.
    // The last two are refused, a scroller given a word other than on or off with 2016, and a
    // keyword the organizer does not take with 2004.
    const Case cases[] = {
        {kwOrganizerStyle, {}, 8, "", 0},       {kwCommandName, {}, 0, "P1;first", 0},
        {kwCommandName, {}, 0, "P2;second", 0}, {kwHideOutsideArea, {pwOn}, 0, "", 0},
        {kwFrameIcon, {pwOff}, 0, "", 0},       {kwComment, {}, 0, "one|two", 0},
        {kwVScroller, {pwCenter}, 0, "", 2016}, {kwButtonStyle, {}, 0, "", 2004},
    };
    for (const Case &c : cases) {
        ImportValues v;
        v.words = c.words;
        v.ints[0] = c.number;
        v.strings = {c.text};
        EXPECT_EQ(ApplyScreenWidgetStatement(*r, c.keyword, v), c.error) << c.keyword;
    }
    EXPECT_EQ(r->fTableStyle, 8);
    EXPECT_EQ(r->fFieldList, "P1;first|P2;second");
    EXPECT_TRUE(r->fHideOutsideArea);
    EXPECT_FALSE(r->fFrameIcon);
    EXPECT_EQ(r->fComment, "one|two");
}

TEST_F(OrganizerWidget, ResizeKeepsEachSideWithinEighteenAnd1440)
{
    struct Case {
        SPoint delta;
        std::int16_t width, height;
    };
    // 300 wide, 200 high to start.
    for (const Case &c : {Case{{10, -183}, 310, 200}, Case{{-282, -182}, 18, 18}, Case{{1140, 1240}, 1440, 1440},
                          Case{{1141, 1241}, 300, 200}}) {
        auto t = newTable();
        // Handle 2 moves the right side and handle 3 the bottom. They are applied one after the
        // other, so a refused height does not undo an accepted width.
        t->Resize({c.delta.X, 0}, 2);
        t->Resize({0, c.delta.Y}, 3);
        EXPECT_EQ(t->fExtentRect.Right - t->fExtentRect.Left, c.width) << c.delta.X;
        EXPECT_EQ(t->fExtentRect.Bottom - t->fExtentRect.Top, c.height) << c.delta.Y;
    }
}

TEST_F(OrganizerWidget, CellsOfThePlaceholderSampleAndTheirEdges)
{
    auto t = newTable();
    t->fFieldList = "A;a;10;x|B;b;5;y";
    t->fNumRows = 3;
    // Fills the sample with one "row-column" text for each cell, joined by commas and stored row
    // by row. The number of columns comes from the field list, here two.
    t->EmptyTableSampleData();
    EXPECT_EQ(t->fBrowseSample, "1-1,1-2,2-1,2-2,3-1,3-2");
    // Rows and columns count from 1, so with two columns cell 2,1 is at position (2 - 1) * 2 + (1
    // - 1) = 2 and replaces the third text.
    t->CellTextSet(2, 1, "X");
    EXPECT_EQ(t->fBrowseSample, "1-1,1-2,X,2-2,3-1,3-2");
    struct Get {
        std::int16_t row, col;
        const char *text;
    };
    // The position alone decides what is found. Column 3 of row 1 also comes to position 2 and so
    // reads the "X" of row 2, while row 4 lies behind the last cell and row 0 before the first,
    // and both give an empty text.
    for (const Get &g : {Get{2, 1, "X"}, Get{3, 2, "3-2"}, Get{4, 1, ""}, Get{1, 3, "X"}, Get{0, 1, ""}})
        EXPECT_EQ(t->CellTextGet(g.row, g.col), g.text) << g.row << "," << g.col;
    // Setting a cell behind the end changes nothing and does not lengthen the sample.
    t->CellTextSet(9, 1, "beyond");
    t->CellTextSet(1, 1, "a,b");
    EXPECT_EQ(t->fBrowseSample, "ab,1-2,X,2-2,3-1,3-2") << "a comma cannot split a cell";

    // Without a field list there are no columns, so there are no cells whatever the row count, and
    // setting or getting one has no effect.
    auto none = newTable();
    none->fNumRows = 3;
    none->EmptyTableSampleData();
    EXPECT_EQ(none->fBrowseSample, "");
    none->CellTextSet(1, 1, "X");
    EXPECT_EQ(none->fBrowseSample, "");
    EXPECT_EQ(none->CellTextGet(1, 1), "");
}

TEST_F(OrganizerWidget, ListScrollingSkipsHiddenRows)
{
    auto t = newTable();
    t->fTableStyle = 2;
    // A text that starts with "-" is a folded child, which is hidden. From row 0 the next visible
    // row is therefore 2, and going back from 2 also passes over row 1.
    t->fFieldList = "A;Parent;d|B;-Child;d|C;Other;d";
    t->GotoVisibleNext();
    EXPECT_EQ(t->fScrollTopOffset, 2);
    t->GotoVisiblePrev();
    EXPECT_EQ(t->fScrollTopOffset, 0);

    t->fFieldList = "A;Parent;d|B;-Child;d|C;-Last;d";
    t->GotoVisibleNext();
    EXPECT_EQ(t->fScrollTopOffset, 0) << "the top stays when only hidden rows follow";

    // With an empty list an old offset points at nothing, so moving in either direction brings it
    // back to 0.
    t->fFieldList.clear();
    t->fScrollTopOffset = 5;
    t->GotoVisibleNext();
    EXPECT_EQ(t->fScrollTopOffset, 0);
    t->GotoVisiblePrev();
    EXPECT_EQ(t->fScrollTopOffset, 0);
}

TEST_F(OrganizerWidget, TableCellsAreEditedInPlace)
{
    Host host;
    Controls controls;
    auto t = newTable({100, 100, 400, 300});
    t->fBrowseVisible = true;
    t->fFieldList = "A;Name;10;x|B;Size;5;y";
    t->fNumRows = 2;
    t->EmptyTableSampleData();
    // The header takes the 18 units below the top, so the first row runs from 118 to 136 and the
    // second to 154. A click 3 past the separator still counts as the first column, and the edit
    // box lies inside that cell.
    t->Browse({175, 122}); // first row, just past the first column's separator at left + 72
    EXPECT_EQ(t->fSelectedBrowseRow, 1);
    EXPECT_EQ(t->fSelectedBrowseCol, 1);
    EXPECT_EQ(controls.editBox, (SRect{106, 120, 170, 136}));
    EXPECT_EQ(controls.edited, "1-1");

    // The text is not stored while it is typed. The next click first writes it into the cell that
    // was selected, here 1,1, and then moves the selection to 2,2.
    controls.edited = "Smith";
    t->Browse({190, 140}); // second row, second column: the typed text goes into the first cell
    EXPECT_EQ(t->CellTextGet(1, 1), "Smith");
    EXPECT_EQ(t->fSelectedBrowseRow, 2);
    EXPECT_EQ(t->fSelectedBrowseCol, 2);

    t->fVScrollbar = true;
    controls.edited = "Jones";
    t->Browse({390, 122}); // on the scroll strip: the cell is put back and nothing opens
    EXPECT_EQ(t->CellTextGet(2, 2), "Jones");
    // Row 0 means that no cell is selected, since rows count from 1.
    EXPECT_EQ(t->fSelectedBrowseRow, 0);
}

TEST_F(OrganizerWidget, ListsSelectFoldAndUnfold)
{
    QImage image(500, 400, QImage::Format_RGB32);
    Canvas canvas(&image);
    CurrentCanvas = &canvas;
    Host host;
    auto t = newTable({100, 100, 400, 300});
    t->fTableStyle = 2;
    t->fBrowseVisible = true;
    // The group P starts with both children folded, so the list shows just two lines, Parent and
    // Other. Selected rows are still counted in the full list, which makes Other number 4 although
    // it is the second line.
    t->fFieldList = "P;Parent;about parent|C1;-Child1;c1|C2;-Child2;c2|O;Other;about other";
    t->Draw();
    EXPECT_TRUE(t->RowDrawnVisible(0));
    EXPECT_FALSE(t->RowDrawnVisible(1));
    EXPECT_TRUE(t->RowDrawnVisible(3));

    t->Browse({150, 125}); // the second visible line is Other
    EXPECT_EQ(t->fSelectedBrowseRow, 4);
    EXPECT_EQ(host.note, "about other");

    t->Browse({150, 105}); // the header unfolds its group
    EXPECT_EQ(t->fFieldList, "P;Parent;about parent|C1;+Child1;c1|C2;+Child2;c2|O;Other;about other");
    // Drawn again after the unfolding, so that the same click position now meets the first child,
    // which has moved into the second line.
    t->Draw();
    t->Browse({150, 125});
    EXPECT_EQ(t->fSelectedBrowseRow, 2);
    EXPECT_EQ(host.note, "c1");
    EXPECT_EQ(t->fFieldList.find("-"), std::string::npos) << "a click on a child only selects it";

    // A list longer than any fixed table of flags draws and selects its last rows.
    std::string rows;
    for (int i = 0; i < 400; ++i)
        rows += (i ? "|" : "") + std::string("R;row") + std::to_string(i) + ";d" + std::to_string(i);
    t->fFieldList = rows;
    // The offset counts from 0 and the selected row from 1. With 395 rows scrolled away, a click
    // on the first line selects row 396, whose text and note carry the number 395.
    t->fScrollTopOffset = 395;
    t->Draw();
    t->Browse({150, 105});
    EXPECT_EQ(t->fSelectedBrowseRow, 396);
    EXPECT_EQ(host.note, "d395");
    CurrentCanvas = nullptr;
}

TEST_F(OrganizerWidget, ToolbarsAreHitWhereTheirIconsAreDrawn)
{
    Host host;
    Controls controls;
    auto t = newTable({100, 100, 400, 140});
    t->fTableStyle = 3;
    t->fBrowseVisible = true;
    // The last part of an entry is its icon. Places are 31 apart, and the entry without an icon
    // keeps its place from 131 on, which is why the third icon starts at 162 and a click at 135
    // does nothing.
    t->fFieldList = "A;Perform Command;Save;9|B;Perform Command;Skipped;|C;Goto Screen;Orders;1001|"
                    "D;Goto Screen;Nowhere;1002|E;Last Active Screen;;1003";
    struct Case {
        std::int16_t x;
        std::int16_t screen;
        const char *note;
        std::int16_t index;
    };
    // Icons at left, left + 62, left + 93, left + 124: the second entry has none.
    const Case cases[] = {
        {110, 1, "Perform Command Save", 1},    {135, 1, "", 1}, // between the first icon and the third: nothing
        {165, 4, "Goto Screen Orders", 3},      {195, 4, "Cannot Goto Screen Nowhere.  It does not exist", 4},
        {230, 1, "Goto Last Active Screen", 5},
    };
    // The cases build on each other. The third moves to screen 4, the fourth fails and stays
    // there, and the fifth returns to screen 1 through the history. After a miss fIndex keeps the
    // entry of the case before.
    for (const Case &c : cases) {
        host.note.clear();
        // Put back to 1 before each click, because a hit leaves 2 here and a miss leaves the value
        // alone.
        t->fTransitionStep = 1;
        t->Browse({c.x, 110});
        EXPECT_EQ(host.current, c.screen) << c.x;
        EXPECT_EQ(host.note, c.note) << c.x;
        EXPECT_EQ(t->fIndex, c.index) << c.x;
        EXPECT_EQ(t->fTransitionStep, c.note[0] ? 2 : 1) << c.x;
    }

    // The flash: the clicked entry is drawn red once, and a drawing 100 ms later is asked for.
    int refreshes = 0;
    SetOrganizerRefreshHandler([&refreshes] { ++refreshes; });
    QImage image(500, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    Canvas canvas(&image);
    CurrentCanvas = &canvas;
    ScreenDisplayMode = 4;
    // The same state a click on the first entry leaves behind. Drawing it must show red, ask for
    // one refresh and set the step back to 1, so the drawing after it shows no flash.
    t->fIndex = 1;
    t->fTransitionStep = 2;
    t->fBkgdColor = 0xFFFFFF;
    t->Draw();
    canvas.end();
    EXPECT_EQ(image.pixelColor(102, 102), QColor(Qt::red));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(t->fTransitionStep, 1);
}

TEST_F(OrganizerWidget, ImagesScrollInSteps)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("big.bmp"));
    // The picture is 400 by 300 and the organizer 200 by 200, so it can scroll by at most 200 to
    // the left and 100 up.
    QImage big(400, 300, QImage::Format_RGB32);
    big.fill(Qt::blue);
    ASSERT_TRUE(big.save(picture));
    Host host;
    auto t = newTable({100, 100, 300, 300});
    t->fTableStyle = 5;
    t->fBrowseVisible = true;
    t->fVScrollbar = t->fHScrollbar = true;
    t->fFieldList = picture.toStdString();
    t->Browse({295, 250}); // lower half of the vertical strip
    EXPECT_EQ(t->fScrollTopOffset, 20);
    // A step is 20, so going back from 10 would give -10. The offset must stop at 0.
    t->fScrollTopOffset = 10;
    t->Browse({295, 150});
    EXPECT_EQ(t->fScrollTopOffset, 0);
    // 5000 steps of 20 would add up to 100000, more than a 16-bit number holds, so the limit must
    // be applied at each step and not just at the end.
    for (int i = 0; i < 5000; ++i)
        t->Browse({290, 295}); // the corner scrolls both ways
    EXPECT_EQ(t->fScrollTopOffset, 100) << "stops at the picture's size instead of wrapping";
    EXPECT_EQ(t->fScrollLeftOffset, 200);
}

TEST_F(OrganizerWidget, ATransitionTakesFiveStepsAndReadsEachFileOnce)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("one.bmp")), second = dir.filePath(QStringLiteral("two.bmp"));
    QImage a(60, 60, QImage::Format_RGB32), b(60, 60, QImage::Format_RGB32);
    a.fill(Qt::green);
    b.fill(Qt::blue);
    ASSERT_TRUE(a.save(first));
    ASSERT_TRUE(b.save(second));
    QImage image(200, 200, QImage::Format_RGB32);
    Canvas canvas(&image);
    CurrentCanvas = &canvas;
    int refreshes = 0;
    SetOrganizerRefreshHandler([&refreshes] { ++refreshes; });
    auto t = newTable({10, 10, 72, 72}); // a 60 by 60 picture area
    t->fTableStyle = 5;
    t->fTransition = 2; // Paint Right
    t->fFieldList = first.toStdString() + "|" + second.toStdString();
    // A transition runs while fIndex and fLastIndex differ: the second picture is to appear over
    // the first.
    t->fIndex = 2;
    t->fLastIndex = 1;
    // The counter is global and runs on across tests, so just the difference is compared.
    const long readsBefore = OrganizerPictureReads();
    std::vector<int> blueColumns;
    for (int step = 1; step <= 5; ++step) {
        // Painted white before each step, so blue columns left from the step before cannot be
        // counted again.
        image.fill(Qt::white);
        t->Draw();
        canvas.end();
        int columns = 0;
        for (int x = 11; x < 71; ++x)
            columns += image.pixelColor(x, 40) == QColor(Qt::blue) ? 1 : 0;
        blueColumns.push_back(columns);
    }
    // Each step uncovers a sixth of the 60 columns, so the fifth ends at 50. It also sets
    // fLastIndex to fIndex and the step to 1, and the refresh it asks for brings the drawing that
    // shows the whole picture.
    EXPECT_EQ(blueColumns, (std::vector<int>{10, 20, 30, 40, 50}));
    EXPECT_EQ(refreshes, 5);
    EXPECT_EQ(t->fLastIndex, 2);
    EXPECT_EQ(t->fTransitionStep, 1);
    EXPECT_EQ(OrganizerPictureReads() - readsBefore, 2);
    image.fill(Qt::white);
    t->Draw();
    canvas.end();
    EXPECT_EQ(image.pixelColor(40, 40), QColor(Qt::blue));
    EXPECT_EQ(refreshes, 5) << "the finished picture asks for no more drawings";
    CurrentCanvas = nullptr;
}

TEST_F(OrganizerWidget, OnlyWebAddressesReachTheDesktop)
{
    QTemporaryDir dir;
    // The extension is in capitals, so the video case also checks that its spelling does not
    // matter. One byte of content is enough, since the file just has to exist.
    const QString movie = dir.filePath(QStringLiteral("movie.WMV"));
    QFile file(movie);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    Host host;
    Controls controls;
    struct Case {
        std::int16_t style;
        std::string row;
        bool showInBrowser;
        const char *note;
        std::size_t opened, pages, videos;
    };
    // The last three numbers are the expected calls to open an address, show a page and play a
    // video. With showInBrowser on, a row must be a web address to be opened: a program path and a
    // name that merely begins with "http" lead to a note and no call. With it off, addresses and
    // files are both shown in place.
    const Case cases[] = {
        {6, "https://example.org/a", false, "comment", 0, 1, 0},
        {6, "http://example.org", true, "Opened http://example.org in the web browser", 1, 0, 0},
        {6, "C:\\Windows\\calc.exe", true, "No Internet or http URL", 0, 0, 0},
        {6, "httpd-tool", true, "No Internet or http URL", 0, 0, 0},
        {6, "help.html", false, "comment", 0, 1, 0},
        {7, movie.toStdString(), false, "comment", 0, 0, 1},
        {7, dir.filePath(QStringLiteral("gone.avi")).toStdString(), false, "Video File Not Found", 0, 0, 0},
    };
    for (const Case &c : cases) {
        controls.opened.clear();
        controls.pages.clear();
        controls.videos.clear();
        auto t = newTable();
        t->fTableStyle = c.style;
        t->fBrowseVisible = true;
        t->fComment = "comment";
        t->fShowInBrowser = c.showInBrowser;
        t->fFieldList = c.row;
        t->Browse({150, 150});
        EXPECT_EQ(host.note, c.note) << c.row;
        EXPECT_EQ(controls.opened.size(), c.opened) << c.row;
        EXPECT_EQ(controls.pages.size(), c.pages) << c.row;
        EXPECT_EQ(controls.videos.size(), c.videos) << c.row;
    }
    // The notice names the file without its folder.
    EXPECT_EQ(VideoNotice(platform::FilePath::fromQString(movie)), "Unsupported Video Format: movie.WMV");
    // The scheme may be written in capitals, but something must follow the slashes, and a blank
    // anywhere in the address rules it out.
    EXPECT_TRUE(IsWebAddress("HTTPS://x.org"));
    EXPECT_FALSE(IsWebAddress("http://"));
    EXPECT_FALSE(IsWebAddress("http://a b"));
}

TEST_F(OrganizerWidget, PanelOrganizersShowTheirDescriptionAndTell)
{
    Host host;
    auto t = newTable();
    t->fTableStyle = 8;
    t->fBrowseVisible = true;
    t->fComment = "panels";
    t->fFieldList = "One;first panel|Two;second panel";
    // Panels count from 1, so 2 picks the second row. Its description takes the place of the
    // comment as the note.
    t->fIndex = 2;
    t->Browse({150, 150});
    EXPECT_EQ(host.note, "second panel");
    const OrganizerFacts facts = t->Facts();
    EXPECT_EQ(facts.panelCount, 2);
    EXPECT_EQ(facts.panelNames, (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(facts.shownPanel, 2);
    EXPECT_EQ(facts.type, 2);

    t->fFieldList.clear();
    t->Browse({150, 150});
    EXPECT_EQ(host.note, "panels") << "no panel: the comment stays";
}

TEST_F(OrganizerWidget, DrawsTablesListsAndTabs)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    QImage image(500, 400, QImage::Format_RGB32);
    Canvas canvas(&image);
    CurrentCanvas = &canvas;
    const auto black = [&image](int x, int y) { return image.pixelColor(x, y) == QColor(Qt::black); };

    // A table: the separator after a column of 10 characters at left + 72, row lines 18 apart.
    image.fill(Qt::white);
    auto t = newTable({100, 100, 400, 300});
    t->fBkgdColor = 0xFFFFFF;
    t->fFieldList = "A;Name;10;x|B;Size;5;y";
    t->fNumRows = 2;
    t->Draw();
    // Painting is ended before the pixels are read, and this is repeated after each drawing that
    // is checked.
    canvas.end();
    EXPECT_TRUE(black(172, 150));
    EXPECT_FALSE(black(171, 150));
    // The second column, 5 characters wide, would end 42 after the first separator, at 214. Both
    // widths fit 6 for a character plus 12.
    EXPECT_FALSE(black(214, 150)) << "no separator after the last column";
    EXPECT_TRUE(black(300, 136));
    EXPECT_TRUE(black(300, 154));
    EXPECT_EQ(image.pixelColor(300, 110), QColor(192, 192, 192)) << "the header band";

    // With a title, everything moves 18 down.
    image.fill(Qt::white);
    t->SetDisplayName("Orders");
    t->Draw();
    canvas.end();
    EXPECT_TRUE(black(300, 154));
    // This is the check that tells the two layouts apart. Row lines are 18 apart, so 154 is black
    // with or without the title, but at 128 the first row would lie if the header had not moved
    // down.
    EXPECT_EQ(image.pixelColor(300, 128), QColor(192, 192, 192));

    // A top tab panel: the front tab opens into the panel, the others stay closed and white.
    image.fill(Qt::white);
    auto panel = newTable({100, 100, 400, 300});
    panel->fTableStyle = 8;
    // A grey that differs from the white image, so that the panel's filled area can be told from
    // what was not painted.
    panel->fBkgdColor = 0xE0E0E0;
    panel->fFieldList = "One;a|Two;b";
    panel->fIndex = 1;
    panel->Draw();
    canvas.end();
    EXPECT_EQ(image.pixelColor(250, 250), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(image.pixelColor(106, 118), QColor(0xE0, 0xE0, 0xE0)) << "the front tab's opening";
    EXPECT_TRUE(black(300, 118)) << "the panel's top beside the tabs";

    // Every style and type draws without a fault, also on an empty extent and in browse mode.
    ScreenDisplayMode = 4;
    // Runs 11 styles with 12 types, 132 drawings in all, where finishing is the whole check. Odd
    // styles get an extent without any area.
    for (std::int16_t style = 0; style <= 10; ++style)
        for (std::int16_t type = 0; type <= 11; ++type) {
            auto any = newTable(style % 2 ? SRect{50, 50, 50, 50} : SRect{50, 50, 250, 250});
            any->fTableStyle = style;
            any->fOrganizerType = type;
            any->fBrowseVisible = true;
            any->fVScrollbar = any->fHScrollbar = true;
            // The rows mix complete entries, a folded and an unfolded child and an empty last
            // part, and the image file does not exist.
            any->fFieldList = "a;b;3;1000|c;-d;x;|e;+f;4;1001";
            any->fImageFilename = "missing.bmp";
            // The index runs from -1 to 10 while there are three rows, so drawing also meets
            // positions before the first and behind the last entry.
            any->fIndex = static_cast<std::int16_t>(type - 1);
            any->Draw();
        }
    ScreenDisplayMode = 3;
    t->Draw();
    // Cleared while the canvas still exists, so the global pointer does not outlive it.
    CurrentCanvas = nullptr;
}

} // namespace organizerwidgettest
