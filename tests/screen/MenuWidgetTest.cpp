// The screen menu: display lists from command lists, clicks and hovers of every layout at their
// edges through a stand-in view, the actions and their notes, clones, the little-endian record and
// its blocks, the XML form with its rule for the command list, the report lines and their import.

#include "shapes/ShapeTestSupport.h"

#include "ScreenBrowseStandIn.h"
#include "app/services/ScreenServices.h"
#include "diagram/import/ImportStatementReader.h"
#include "runtime/messages/MyException.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "screen/widgets/ScreenWidgetImport.h"
#include "screen/widgets/TMenuShape.h"
#include "shapes/importlang/ImportTerms.h"

#include <QImage>

#include <gtest/gtest.h>

#include <map>

namespace menuwidgettest {

using screentest::BrowseStandIn;

// Builds a closed menu ready to draw and browse. The default extent is 100 wide and 27 high, one
// uncompressed row, and the coordinates in the tests count from its top left corner (100, 100).
// CalcCenter comes last because it works from the extent that IMenu was given.
std::unique_ptr<TMenuShape> newMenu(std::int16_t layout, const std::string &commands,
                                    SRect extent = {100, 100, 200, 127})
{
    auto m = std::make_unique<TMenuShape>();
    m->IMenu(extent);
    m->Typ = TMenuShape::kTypeCode;
    m->fStyleValue = layout;
    m->fCommandList = commands;
    m->fBrowseVisible = true;
    m->fBkgdColor = 0xFFFFFF;
    m->CalcCenter();
    return m;
}

// Gives each test a white 600 by 600 image to draw on and a master lookup backed by the menus map.
// SetUp points globals at members of the fixture, so TearDown has to undo them before the fixture
// is destroyed.
class MenuWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitDrawingState();
        ScreenDisplayMode = 4;
        image.fill(Qt::white);
        CurrentCanvas = &canvas;
        // The lookup answers null for a name that is not in the map, which is how a test gets a
        // clone without a master. It captures this, so the previous lookup must be put back in
        // TearDown or the global would refer to a dead fixture.
        previousLookup = SetMenuMasterLookup([this](const std::string &name) -> TMenuShape * {
            const auto found = menus.find(name);
            return found == menus.end() ? nullptr : found->second;
        });
    }
    void TearDown() override
    {
        SetMenuMasterLookup(previousLookup);
        CurrentCanvas = nullptr;
        ScreenDisplayMode = 2;
    }
    // Draws, as the view does before every click, so that the display lists are those shown.
    void draw(TMenuShape &m)
    {
        // Besides painting, Draw refreshes the display lists and the extent that Browse and
        // BrowseHover measure against. Ending the canvas afterwards finishes the painting, so a
        // test may then fill, copy or compare the image.
        m.Draw();
        canvas.end();
    }

    // Must stay declared before canvas, which keeps its address: members are destroyed in reverse
    // order, so the canvas goes before the image it paints on.
    QImage image{600, 600, QImage::Format_RGB32};
    Canvas canvas{&image};
    // Holds plain pointers to menus that the test body owns, so an entry is good only as long as
    // the test's own unique_ptr lives.
    std::map<std::string, TMenuShape *> menus;
    MenuMasterLookup previousLookup;
};

// Checks how one command string splits into parallel, comma-joined lists. Commands sharing a group
// before the colon collapse into one heading marked " >", which takes the action and title of the
// group's first item. The index list holds 1-based positions in the full command list, so Help
// after two File items gets 3 although it is the second entry shown.
TEST_F(MenuWidget, DisplayListsFromCommandLists)
{
    struct Case {
        const char *commands;
        std::int16_t open;
        const char *cmds, *actions, *titles, *index, *subCmds, *subIndex;
    };
    const Case cases[] = {
        {"File:Open;2;Second|File:Close;3;|Help;1;Shows help", 0, "File >,Help", "2,1", "Second,Shows help", "1,3", "",
         ""},
        {"File:Open;2;Second|File:Close;3;|Help;1;Shows help", 1, "File >,Help", "2,1", "Second,Shows help", "1,3",
         "Open,Close", "1,2"},
        // The group equals the previous plain name: no heading, the item joins Help's submenu.
        {"Help;1;Shows help|Help:About;1;x", 1, "Help", "1", "Shows help", "1", "About", "2"},
        // Three parts: a plain entry shown whole; an empty action stays empty.
        {"a:b:c;;t|Plain;;", 0, "a:b:c,Plain", ",", "t,", "1,2", "", ""},
        {"", 0, "", "", "", "", "", ""},
    };
    for (const Case &c : cases) {
        auto m = newMenu(3, c.commands);
        // Must be set before the build, because it decides whose submenu is listed: with 0 the
        // submenu lists stay empty, with 1 the File group yields "Open,Close" and the indexes
        // "1,2".
        m->fHoverOverCmd = c.open;
        m->BuildDisplayLists(c.commands);
        EXPECT_EQ(m->fDisplayedMenuCmds, c.cmds) << c.commands;
        EXPECT_EQ(m->fDisplayedMenuActions, c.actions) << c.commands;
        EXPECT_EQ(m->fDisplayedMenuTitles, c.titles) << c.commands;
        EXPECT_EQ(m->fDisplayedMenuIndex, c.index) << c.commands;
        EXPECT_EQ(m->fDisplayedSubMenuCmds, c.subCmds) << c.commands;
        EXPECT_EQ(m->fDisplayedSubMenuIndex, c.subIndex) << c.commands;
    }
}

// Follows one choice through three clicks: open the menu, open a group, pick from the submenu. The
// script runs once, after the final choice, and not for the two clicks that only open something.
TEST_F(MenuWidget, PulldownSubmenuAndLastActiveScreen)
{
    BrowseStandIn host;
    // Screen 4 is the one to go back to and 2 is the current one, so action 3 of the Close command
    // has to end on 4.
    host.history = {4};
    host.current = 2;
    auto m = newMenu(0, "File:Open;2;Second|File:Close;3;|Help;1;Shows help");
    m->fCalculations = "x = 1";
    m->Browse({110, 105}); // closed: opens, nothing else
    EXPECT_TRUE(m->fMenuIsOpen);
    EXPECT_TRUE(host.scripts.empty());
    draw(*m);
    // An open pull-down grows downwards: the 27-high title row ends at 127, and the two entries
    // "File >" and "Help" add 54, which gives 181.
    EXPECT_EQ(m->fExtentRect.Bottom, 100 + 27 + 2 * 27);

    m->Browse({110, 130}); // row 1: File >, stays open
    EXPECT_TRUE(m->fMenuIsOpen);
    EXPECT_EQ(m->fHoverOverCmd, 1);
    EXPECT_EQ(host.note, "No Command Selected");
    draw(*m);
    EXPECT_EQ(m->fDisplayedSubMenuCmds, "Open,Close");
    // The submenu starts level with the entry that opened it. That entry is the first below the
    // title, so the top is 100 + 27 = 127.
    const int subTop = m->fDisplayedSubMenuTop;
    EXPECT_EQ(subTop, 127);

    // x 250 is right of the menu's own edge at 200, hence in the submenu. y is 127 + 27 + 5 = 159,
    // five below the top of its second row, so Close is taken. fIndex becomes 2, Close's position
    // among all three commands.
    m->Browse({250, static_cast<std::int16_t>(subTop + 27 + 5)}); // Close
    EXPECT_FALSE(m->fMenuIsOpen);
    EXPECT_EQ(m->fIndex, 2);
    EXPECT_EQ(m->fBrowseSample, "Close");
    EXPECT_EQ(host.current, 4);
    EXPECT_EQ(host.note, "Goto Last Active Screen");
    EXPECT_EQ(host.scripts, std::vector<std::string>{"x = 1"});
}

// Clicks just inside and just outside the rows. An entry is found from the distance to the top in
// steps of 27, or of 18 in the compressed cases. For the pull-down the title counts as a row: 27 +
// 27 + 2 = 56 lies in the third step, which is the second entry.
TEST_F(MenuWidget, ClickRowsAtTheEdgesOfEveryLayout)
{
    struct Case {
        const char *what;
        std::int16_t layout;
        const char *commands;
        bool compressed;
        std::int16_t y; // relative to the top of the shown list or bar
        bool open;      // afterwards
        std::int16_t index;
        const char *note;
    };
    const char *plain = "One;1;first|Two;1;second";
    const Case cases[] = {
        {"pull-down top edge closes", 0, plain, false, 0, false, 0, "No Command Selected"},
        {"pull-down title row chooses the first entry", 0, plain, false, 1, false, 1, "first"},
        {"pull-down second entry", 0, plain, false, 27 + 27 + 2, false, 2, "second"},
        {"pull-down past the last entry stays open", 0, plain, false, 27 * 4, true, 0, ""},
        {"popup first row", 1, plain, true, 2, false, 1, "first"},
        {"popup above the list closes", 1, plain, true, -20, false, 0, "No Command Selected"},
        {"popup past the end stays open", 1, plain, true, 18 * 3, true, 0, ""},
        // The list is always open: a row past the end chooses nothing and the script runs.
        {"vertical past the end", 3, plain, false, 27 * 3, false, 0, ""},
        {"vertical second row", 3, plain, false, 27 + 3, false, 2, "second"},
        {"unknown layout performs nothing and empties the note", 7, plain, false, 5, false, 0, ""},
    };
    for (const Case &c : cases) {
        BrowseStandIn host;
        auto m = newMenu(c.layout, c.commands);
        m->fCompressed = c.compressed;
        // Only layouts 0 and 1 begin open here. The others keep the flag false and show their
        // entries regardless, so they expect false afterwards too.
        m->fMenuIsOpen = c.layout <= 1;
        draw(*m);
        // The top is read after drawing, so that y counts from the list as it is shown and not
        // from the extent the menu was made with.
        m->Browse({110, static_cast<std::int16_t>(m->fExtentRect.Top + c.y)});
        EXPECT_EQ(m->fMenuIsOpen, c.open) << c.what;
        EXPECT_EQ(m->fIndex, c.index) << c.what;
        EXPECT_EQ(host.note, c.note) << c.what;
        // The script depends on the menu being closed after the click, not on a command being
        // chosen: closing by the top edge leaves index 0 and still runs it once. A click that
        // leaves the menu open runs nothing.
        EXPECT_EQ(host.scripts.size(), c.open ? 0u : 1u) << c.what;
    }
}

// Pairs each action with the screen and note it leaves. Action 1 shows the command's title as the
// note, so an empty title gives an empty note. A group heading and an unknown action both report
// that nothing was selected and keep the screen.
TEST_F(MenuWidget, ActionsAndTheirBrowseNotes)
{
    struct Case {
        const char *commands;
        std::int16_t screenAfter;
        const char *note;
    };
    const Case cases[] = {
        {"Go;2;Second", 5, "Goto Screen Second"},
        {"Go;2;Nowhere", 1, "Cannot Goto Screen Nowhere.  It does not exist."},
        {"Go;2;First", 1, "Goto Screen First"}, // the current screen: no change
        {"Back;3;", 1, "Goto Last Active Screen"},
        {"Say;1;", 1, ""},
        {"Head:Item;1;x", 1, "No Command Selected"},
        {"Odd;9;x", 1, "No Command Selected"},
    };
    for (const Case &c : cases) {
        BrowseStandIn host;
        // The browse starts on screen 1. Hence First is the current screen, Second moves to 5, and
        // a failed or empty move must still show 1. No history is set, so Back has nowhere to go.
        host.screens = {{"First", 1}, {"Second", 5}};
        auto m = newMenu(3, c.commands);
        draw(*m);
        m->Browse({105, 105});
        EXPECT_EQ(host.current, c.screenAfter) << c.commands;
        EXPECT_EQ(host.note, c.note) << c.commands;
    }
}

// In the bar layout a submenu is a second row below the first. Opening File therefore moves the
// bottom from 127 to 154, and y 130 falls in the new row while y 110 stays in the bar.
TEST_F(MenuWidget, HorizontalBarOpensItsSubmenuRow)
{
    BrowseStandIn host;
    auto m = newMenu(2, "File:Open;1;o|File:Save;1;s|Quit;1;q");
    draw(*m);
    EXPECT_EQ(m->fExtentRect.Bottom, 127); // one row
    m->Browse({103, 110});                 // File >
    EXPECT_TRUE(m->fMenuIsOpen);
    EXPECT_EQ(m->fHoverOverCmd, 1);
    // The click only records which group is open. This draw is what builds the submenu lists and
    // the taller extent that the following hover and click depend on.
    draw(*m);
    ASSERT_EQ(m->fDisplayedSubMenuCmds, "Open,Save");
    EXPECT_EQ(m->fExtentRect.Bottom, 100 + 54);
    m->BrowseHover({103, 130});
    EXPECT_EQ(m->fHoverOverSubCmdSelection, 1);
    m->Browse({103, 130});
    EXPECT_FALSE(m->fMenuIsOpen);
    EXPECT_EQ(m->fIndex, 1);
    EXPECT_EQ(host.note, "o");
}

// A hover computes its row from the pointer alone: 30 below the top is row 2, and 300 below is 300
// / 27 = 11, so row 12. That number is not held to the two entries, so drawing has to cope with a
// row beyond the list.
TEST_F(MenuWidget, HoverHighlightsRowsWithoutReadingOutsideTheLists)
{
    BrowseStandIn host;
    auto m = newMenu(1, "One;1;a|Two;1;b");
    m->fMenuIsOpen = true;
    draw(*m);
    const int top = m->fExtentRect.Top;
    m->BrowseHover({110, static_cast<std::int16_t>(top + 30)});
    EXPECT_EQ(m->fHoverOverCmdSelection, 2);
    EXPECT_EQ(host.redraws, 1);
    m->BrowseHover({110, static_cast<std::int16_t>(top + 300)});
    EXPECT_EQ(m->fHoverOverCmdSelection, 12);
    draw(*m); // a row past the end highlights nothing and draws without a fault
    m->fMenuIsOpen = false;
    // With the menu closed, the same point that gave row 2 before now clears the highlight to 0.
    m->BrowseHover({110, static_cast<std::int16_t>(top + 30)});
    EXPECT_EQ(m->fHoverOverCmdSelection, 0);
}

// A clone has no commands of its own: drawing takes them from the menu its fCloneMaster names. A
// click on the clone runs the master's script and records the chosen text on both menus.
TEST_F(MenuWidget, ClonesFindTheirMasterAndAPopupShowsTheLastChoice)
{
    BrowseStandIn host;
    auto master = newMenu(3, "Alpha;1;a|Beta;1;b");
    master->fCalculations = "m = 1";
    master->fComment = "master note";
    menus["Main"] = master.get();
    auto clone = newMenu(4, "");
    clone->fCloneMaster = "Main";
    draw(*clone);
    EXPECT_EQ(clone->fDisplayedMenuCmds, "Alpha,Beta");
    // y 140 is 40 below the top, which is in the second 27-high row, so Beta is chosen.
    clone->Browse({105, 140});
    EXPECT_EQ(clone->fBrowseSample, "Beta");
    EXPECT_EQ(master->fBrowseSample, "Beta");
    EXPECT_EQ(host.scripts.back(), "m = 1");

    // Master missing: nothing drawn, an empty script, the note cleared.
    auto orphan = newMenu(4, "");
    orphan->fCloneMaster = "Gone";
    draw(*orphan);
    EXPECT_EQ(orphan->fDisplayedMenuCmds, "");
    orphan->Browse({105, 105});
    EXPECT_EQ(host.scripts.back(), "");
    EXPECT_EQ(host.note, "");

    // A clone of a clone draws nothing.
    menus["Copy"] = clone.get();
    // Its master is itself a clone with an empty command list. The lookup does not go on to Main,
    // so there is nothing to show.
    auto second = newMenu(4, "");
    second->fCloneMaster = "Copy";
    draw(*second);
    EXPECT_EQ(second->fDisplayedMenuCmds, "");

    // A popup shows the command last chosen in place of its title.
    auto popup = newMenu(1, "Red;1;r|Green;1;g");
    popup->SetDisplayName("Colour");
    popup->fMenuIsOpen = true;
    draw(*popup);
    popup->Browse({110, static_cast<std::int16_t>(popup->fExtentRect.Top + 30)});
    EXPECT_EQ(popup->fHoverOverCmd, 2);
    image.fill(Qt::white);
    // Browsing and drawing the open popup may have changed the extent. It is set back so that this
    // picture and the next menu's cover the same place and can be compared pixel by pixel.
    popup->fExtentRect = {100, 100, 200, 127};
    draw(*popup);
    // Kept as a copy of its own, since the image is filled again for the pictures it is compared
    // with.
    const QImage shown = image.copy();
    image.fill(Qt::white);
    auto titled = newMenu(1, "Red;1;r|Green;1;g");
    titled->SetDisplayName("Green");
    draw(*titled);
    EXPECT_EQ(shown, image);
    image.fill(Qt::white);
    // The counter-check: with the popup's own title the picture must differ. Otherwise the
    // equality above could hold for two pictures that show no text.
    titled->SetDisplayName("Colour");
    draw(*titled);
    EXPECT_NE(shown, image);
}

// Pins the byte positions of the record, then takes a menu through the file form. Numbers of two
// bytes are stored low byte first: 0x0304 becomes 04 03, and -2, which is 0xFFFE, becomes FE FF.
TEST_F(MenuWidget, RecordBytesAndTheFileRoundTrip)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto m = newMenu(2, "A;1;x|B:C;2;Screen");
    m->fBorder = true;
    m->fMenuIsOpen = true;
    m->fDisplayedSubMenuLeft = 0x0304;
    m->fIndex = -2;
    m->fHoverOverSubCmdSelection = 9;
    auto r = m->PackRecord();
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ(r[1], 0);
    EXPECT_EQ(r[2], 1);
    EXPECT_EQ(r[3], 0); // reserved
    EXPECT_EQ(r[4], 0x04);
    EXPECT_EQ(r[5], 0x03);
    EXPECT_EQ(r[20], 9);
    EXPECT_EQ(r[22], 0xFE);
    EXPECT_EQ(r[23], 0xFF);
    EXPECT_EQ(r[24], 2);
    r[3] = 0x55; // ignored when read
    auto other = newMenu(0, "");
    other->UnpackRecord(r);
    // Packing writes 0 in the reserved byte whatever was read, so the 0x55 is taken out again
    // before the whole record is compared.
    r[3] = 0;
    EXPECT_EQ(other->PackRecord(), r);

    m->SetEntryName("Main");
    m->fCloneMaster = "None";
    m->fCalculations = "c";
    m->fComment = "note";
    m->BuildDisplayLists(m->fCommandList);
    ShapeMemoryStream out;
    m->WriteToFile(out.stream);
    // Reading starts after the first two bytes that WriteToFile puts out, so they are skipped here
    // and in the cut stream below.
    ShapeMemoryStream in(out.data.mid(2));
    auto back = newMenu(0, "");
    back->ReadFromFile(in.stream);
    EXPECT_EQ(back->PackRecord(), m->PackRecord());
    EXPECT_TRUE(back->fMenuIsOpen);
    EXPECT_EQ(back->EntryName(), "Main");
    EXPECT_EQ(back->fCommandList, "A;1;x|B:C;2;Screen");
    EXPECT_EQ(back->fCloneMaster, "None");
    EXPECT_EQ(back->fDisplayedMenuCmds, "A,B >");
    EXPECT_EQ(back->fDisplayedMenuIndex, "1,2");

    ShapeMemoryStream base;
    // Writing only the base class part gives its length. The cut stream keeps that part whole and
    // 25 bytes after it, so reading fails within the menu's own data and must throw instead of
    // returning a half-read menu.
    m->TDgmShape::WriteToFile(base.stream);
    ShapeMemoryStream cut(out.data.mid(2, base.data.size() - 2 + 25));
    EXPECT_THROW(newMenu(0, "")->ReadFromFile(cut.stream), MyException);
}

// Covers the title cut and the order of the XML children. A long command comes back with 249
// characters of its title, which with the six of "One;1;" makes 255, and the command after it is
// unharmed.
TEST_F(MenuWidget, XmlRoundTripTheListRuleTheCutAndAMissingLayout)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    const std::string longTitle(300, 'x');
    auto m = newMenu(3, "One;1;" + longTitle + "|Two:Three;2;S");
    m->fCompressed = true;
    TXMLNode root;
    TXMLNode *node = &root;
    m->WriteToXML(node);
    const TXMLNode *list = node->FindChild("MenuCommandList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Attribute("Count"), "2");

    // Feeds a fresh layout 1 menu as a document reader would: first the node itself, then its
    // children in their order. The take filter leaves out chosen tags, to act as a file that lacks
    // them.
    const auto readAll = [&](const std::function<bool(const std::string &)> &take) {
        auto r = newMenu(1, "");
        r->ReadFromXML(node->Tag(), node);
        std::int32_t at = 0;
        TXMLNode *child = nullptr;
        while (node->IterateChildren(at, child))
            if (take(child->Tag()))
                r->ReadFromXML(child->Tag(), child);
        return r;
    };
    auto all = readAll([](const std::string &) { return true; });
    EXPECT_EQ(all->fCommandList, "One;1;" + longTitle.substr(0, 249) + "|Two:Three;2;S");
    EXPECT_EQ(all->fStyleValue, 3);
    EXPECT_TRUE(all->fCompressed);

    // Without the Style child the written 3 does not arrive, and the layout is still the 1 that
    // readAll's menu starts with.
    auto noStyle = readAll([](const std::string &tag) { return tag != "Style"; });
    EXPECT_EQ(noStyle->fStyleValue, 1);

    // A child after the list empties it again.
    node->CreateChildNodeNameValue("Extra", "1");
    // Shows that order matters: the command list survives only when it is the last child read, so
    // anything new in WriteToXML has to be written before it.
    auto late = readAll([](const std::string &) { return true; });
    EXPECT_EQ(late->fCommandList, "");
}

// Checks the report text, the import statements and the limits on script indexes and resizing.
// Lines for a layout without a name and for an empty command list are left out of the report, not
// written blank.
TEST_F(MenuWidget, ReportLinesImportAndResizeLimits)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto m = newMenu(0, "File:Open;2;Second|Help;1;" + std::string(300, 'h'));
    m->fBorder = true;
    std::string report = CapturedReport([&] { m->Document(); });
    EXPECT_NE(report.find("...MenuStyle  PullDown\r"), std::string::npos) << report;
    EXPECT_NE(report.find("...Border  BorderOn\r"), std::string::npos) << report;
    EXPECT_NE(report.find("...CommandName  \"File:Open;2;Second\"\r"), std::string::npos) << report;
    m->fStyleValue = 5;
    m->fCommandList.clear();
    report = CapturedReport([&] { m->Document(); });
    EXPECT_EQ(report.find("MenuStyle"), std::string::npos) << report;
    EXPECT_EQ(report.find("CommandName"), std::string::npos) << report;

    auto in = newMenu(1, "");
    ImportValues v;
    v.words = {pwVertical};
    EXPECT_EQ(ApplyScreenWidgetStatement(*in, kwMenuStyle, v), 0);
    EXPECT_EQ(in->fStyleValue, 3);
    // The values must be emptied between statements, or the words of the last one would be read
    // again with the next.
    v.clear();
    v.words = {pwBorderOn};
    EXPECT_EQ(ApplyScreenWidgetStatement(*in, kwBorder, v), 0);
    EXPECT_TRUE(in->fBorder);
    for (const char *command : {"A;1;x", "B;2;S"}) {
        v.clear();
        // Each CommandName statement adds one command to the list, joined with "|", so the order
        // of the statements is the order of the menu.
        v.strings = {command};
        EXPECT_EQ(ApplyScreenWidgetStatement(*in, kwCommandName, v), 0);
    }
    EXPECT_EQ(in->fCommandList, "A;1;x|B;2;S");
    EXPECT_EQ(in->CommandCount(), 2);
    // A browse script's index is held within the commands.
    for (const auto &[set, held] : {std::pair{0, 1}, std::pair{2, 2}, std::pair{40000, 2}, std::pair{-3, 1}}) {
        // The index is held from 1 to the number of commands. 40000 does not fit in 16 bits, so it
        // has to be limited before it is stored in order to come out as 2. A menu without commands
        // gets 0.
        in->SetBrowseIndex(set);
        EXPECT_EQ(in->fIndex, held) << set;
    }
    auto none = newMenu(1, "");
    none->SetBrowseIndex(5);
    EXPECT_EQ(none->fIndex, 0);
    EXPECT_EQ(ApplyScreenWidgetStatement(*in, kwFieldStyle, v), 2004);

    struct Case {
        SPoint delta;
        std::int16_t width, height;
    };
    // 100 wide, 27 high to start.
    for (const Case &c : {Case{{-83, -10}, 100, 17 + 10}, Case{{476, 549}, 576, 576}, Case{{477, 550}, 100, 27}}) {
        // Each side may be 18 to 576 here, and a size outside is refused, not trimmed. 100 - 83
        // and 27 - 10 both give 17, so the old size stays; 100 + 476 and 27 + 549 give 576 and are
        // taken; one more is refused. The second arguments 2 and 3 move the right and the bottom
        // edge.
        auto r = newMenu(1, "");
        r->Resize({c.delta.X, 0}, 2);
        r->Resize({0, c.delta.Y}, 3);
        EXPECT_EQ(r->fExtentRect.Right - r->fExtentRect.Left, c.width) << c.delta.X;
        EXPECT_EQ(r->fExtentRect.Bottom - r->fExtentRect.Top, c.height) << c.delta.Y;
    }
}

// Drawing an open list enlarges the menu's real extent, so EnterBrowse keeps the closed edges.
// EndBrowseInput and ResetBrowseSelection both close the menu and put them back, and LeaveBrowse
// clears the kept values to 0.
TEST_F(MenuWidget, BrowseModeKeepsAndGivesBackTheClosedEdges)
{
    BrowseStandIn host;
    auto m = newMenu(0, "One;1;a|Two;1;b");
    m->fMenuIsOpen = true;
    m->fIndex = 2;
    m->EnterBrowse();
    EXPECT_FALSE(m->fMenuIsOpen);
    EXPECT_EQ(m->fIndex, 0);
    EXPECT_EQ(m->fExtentBottomMenuClosed, 127);
    m->Browse({110, 105}); // opens
    draw(*m);
    EXPECT_EQ(m->fExtentRect.Bottom, 100 + 27 * 3);
    m->EndBrowseInput(); // another widget was clicked
    EXPECT_FALSE(m->fMenuIsOpen);
    EXPECT_EQ(m->fExtentRect, (SRect{100, 100, 200, 127}));

    m->Browse({110, 105});
    m->fHoverOverCmdSelection = 2;
    draw(*m);
    m->ResetBrowseSelection(); // the screen changed
    EXPECT_FALSE(m->fMenuIsOpen);
    EXPECT_EQ(m->fHoverOverCmdSelection, 0);
    EXPECT_EQ(m->fExtentRect.Bottom, 127);
    m->LeaveBrowse();
    EXPECT_EQ(m->fExtentTopMenuClosed, 0);
    EXPECT_EQ(m->fExtentBottomMenuClosed, 0);
    EXPECT_EQ(m->fExtentRightMenuClosed, 0);
}

} // namespace menuwidgettest
