// The screen button: its little-endian record and the blocks after it, the XML form, the report
// lines, the size limits, clicks in browse mode through a stand-in view, and its drawing.

#include "shapes/ShapeTestSupport.h"

#include "app/services/ScreenServices.h"
#include "runtime/messages/MyException.h"
#include "runtime/services/ServiceTable.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/DrawingState.h"
#include "diagram/import/ImportStatementReader.h"
#include "screen/widgets/ScreenBrowseHost.h"
#include "screen/widgets/ScreenWidgetImport.h"
#include "shapes/importlang/ImportTerms.h"
#include "screen/widgets/TButtonShape.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace buttonwidgettest {

// Makes a button with the defaults from IButton, which the tests below rely on: style 3 and period
// 10, for example. The caller owns it. Tests that read a record back pass an empty extent, so that
// matching values must come from the data.
std::unique_ptr<TButtonShape> newButton(SRect extent = {100, 100, 220, 128})
{
    auto b = std::make_unique<TButtonShape>();
    b->IButton(extent);
    b->Typ = TButtonShape::kTypeCode;
    b->CalcCenter();
    return b;
}

// A view in browse mode: screens by number, the history, the note and the scripts it was asked to run.
class StandInHost : public ScreenBrowseHost {
public:
    // Installs itself as the global host and puts the former one back when destroyed. Hosts may
    // therefore overlap, as long as the newest is destroyed first; locals in one scope do that by
    // themselves.
    StandInHost() : fPrevious(SetScreenBrowseHost(this)) {}
    ~StandInHost() override { SetScreenBrowseHost(fPrevious); }
    std::int16_t CurrentScreen() const override { return current; }
    std::string ScreenName(std::int16_t s) const override { return "Screen" + std::to_string(s); }
    void PushScreenHistory(std::int16_t s) override { history.push_back(s); }
    // With no history it returns the current screen, so a button that goes back before any move
    // leads to where the user already is.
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
    // Scripts are recorded, not run, so a test can check the text and the hotspot without any
    // script engine.
    void RunBrowseScript(TDgmShape &, const std::string &script, SPoint hotspot, std::int16_t) override
    {
        scripts.push_back(script);
        lastHotspot = hotspot;
    }
    void ForEachScreenShape(const std::function<void(TDgmShape &)> &visit) override
    {
        for (TDgmShape *s : shapes)
            visit(*s);
    }

    std::int16_t current = 1;
    std::vector<std::int16_t> history;
    std::string note;
    std::vector<std::string> scripts;
    SPoint lastHotspot{};
    // Pointers borrowed from the test, which must keep the shapes alive for as long as buttons are
    // clicked.
    std::vector<TDgmShape *> shapes;

private:
    ScreenBrowseHost *fPrevious;
};

// ScreenDisplayMode is global and some tests change it, so it is set to 1 both before and after
// each test; otherwise a browse mode left behind would alter the drawing and labels in later
// tests.
class ButtonWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitDrawingState();
        ScreenDisplayMode = 1;
    }
    void TearDown() override { ScreenDisplayMode = 1; }
};

TEST_F(ButtonWidget, RecordBytesAreLittleEndianAtTheirOffsets)
{
    // The values are chosen so that swapped bytes would show. 600 is 0x0258, so byte 30 holds 0x58
    // and byte 31 holds 0x02; -2 is 0xFFFE, stored as FE FF. Bytes 42 and 43 are the last of the
    // 44-byte record, so these offsets fix its layout to the end.
    auto b = newButton();
    b->fChecked = true;
    b->fWindowsUnderline = true;
    b->fIconNum = 0x1234;
    b->fPeriod = 600;
    b->fJustification = -2;
    b->fChildDgm = 0x0102;
    const auto r = b->PackRecord();
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ(r[1], 0);
    EXPECT_EQ(r[15], 1);
    EXPECT_EQ(r[16], 0x34);
    EXPECT_EQ(r[17], 0x12);
    EXPECT_EQ(r[30], 600 & 0xFF);
    EXPECT_EQ(r[31], 600 >> 8);
    EXPECT_EQ(r[34], 3); // style from IButton
    EXPECT_EQ(r[38], 0xFE);
    EXPECT_EQ(r[39], 0xFF);
    EXPECT_EQ(r[42], 0x02);
    EXPECT_EQ(r[43], 0x01);
}

TEST_F(ButtonWidget, FileRoundTripKeepsRecordAndBlocksAndAShortRecordFails)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto b = newButton();
    b->SetEntryName("Go");
    b->SetDisplayName("Go on");
    b->SetKey("k1");
    b->fCalculations = "a = 1|b = 2";
    b->fComment = "note";
    b->fImageFilename = "pic.bmp";
    b->fWindowsTextFont = "Arial";
    b->fLinuxTextFont = "Sans";
    b->fMacintoshTextFont = "Geneva";
    b->fStyleValue = 9;
    b->fMode = 2;
    b->fPeriodOriginal = 7;
    ShapeMemoryStream out;
    b->WriteToFile(out.stream);

    // Reading starts after the first two bytes that WriteToFile puts out; ReadFromFile does not
    // expect them.
    ShapeMemoryStream in(out.data.mid(2));
    auto r = newButton({});
    r->ReadFromFile(in.stream);
    EXPECT_EQ(r->EntryName(), "Go");
    EXPECT_EQ(r->DisplayName(), "Go on");
    EXPECT_EQ(r->Key(), "k1");
    EXPECT_EQ(r->fCalculations, "a = 1|b = 2");
    EXPECT_EQ(r->fComment, "note");
    EXPECT_EQ(r->fImageFilename, "pic.bmp");
    EXPECT_EQ(r->fWindowsTextFont, "Arial");
    EXPECT_EQ(r->fLinuxTextFont, "Sans");
    EXPECT_EQ(r->fMacintoshTextFont, "Geneva");
    // Comparing the packed records covers the style and the other packed fields at once, while the
    // texts, which follow as separate blocks, are compared one by one above.
    EXPECT_EQ(r->PackRecord(), b->PackRecord());

    // Cut inside the 44-byte record: the base part reads, the record does not.
    ShapeMemoryStream base;
    // The qualified call writes the base part alone, to learn its length. The cut then skips the
    // same two leading bytes, which is why 2 is subtracted, and leaves 20 of the record's 44 bytes
    // after the base part.
    b->TDgmShape::WriteToFile(base.stream);
    ShapeMemoryStream cut(out.data.mid(2, base.data.size() - 2 + 20));
    auto c = newButton({});
    EXPECT_THROW(c->ReadFromFile(cut.stream), MyException);
}

TEST_F(ButtonWidget, XmlRoundTripMissingChildrenNonNumbersAndStyleWords)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto b = newButton();
    b->fPeriod = 50;
    b->fWindowsBold = b->fWindowsItalic = true;
    b->fComment = "c";
    b->fLastActiveForm = true;
    TXMLNode root;
    TXMLNode *node = &root;
    b->WriteToXML(node);
    ASSERT_NE(node->FindChild("Period"), nullptr);
    EXPECT_EQ(node->FindChild("WindowsTextStyle")->GetValue(), "Bold Italic");

    auto r = newButton({});
    // The node is first read under its own tag, then each child under its tag, so a value reaches
    // the shape just when its child is passed on. Leaving out "Comment" therefore imitates a file
    // without it, and the "c" written above must not appear.
    r->ReadFromXML(node->Tag(), node);
    std::int32_t at = 0;
    TXMLNode *child = nullptr;
    while (node->IterateChildren(at, child))
        if (child->Tag() != "Comment") // a missing child keeps its default
            r->ReadFromXML(child->Tag(), child);
    EXPECT_EQ(r->fPeriod, 50);
    EXPECT_TRUE(r->fWindowsBold);
    EXPECT_TRUE(r->fWindowsItalic);
    EXPECT_TRUE(r->fLastActiveForm);
    EXPECT_EQ(r->fComment, "");

    // Text that is no number reads as 0, and "True" with a capital letter does not tick the
    // button. Neither may throw, so an odd value does not stop the reading.
    TXMLNode holder;
    r->ReadFromXML("Mode", holder.CreateChildNodeNameValue("Mode", "two"));
    EXPECT_EQ(r->fMode, 0);
    r->ReadFromXML("Checked", holder.CreateChildNodeNameValue("Checked", "True"));
    EXPECT_FALSE(r->fChecked);
}

TEST_F(ButtonWidget, ReportLines)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto b = newButton();
    // Bold and italic are both set, but the report names just the first: the search text ends in
    // the carriage return, so "Bold Italic" would not match. The XML form, in contrast, writes
    // both words.
    b->fWindowsBold = b->fWindowsItalic = true;
    b->fStyleValue = 4;
    std::string report = CapturedReport([&] { b->Document(); });
    EXPECT_NE(report.find("...Style  Bold\r"), std::string::npos) << report;
    EXPECT_NE(report.find("...ButtonStyle  Checkbox\r"), std::string::npos) << report;
    EXPECT_NE(report.find("...Justification  Center\r"), std::string::npos) << report;
    EXPECT_NE(report.find("...Period  10\r"), std::string::npos) << report;

    // Style 11 lies past the named styles and justification 0 has no word either, so both lines
    // are left out of the report instead of showing a bare number.
    b->fStyleValue = 11;
    b->fJustification = 0;
    report = CapturedReport([&] { b->Document(); });
    EXPECT_EQ(report.find("ButtonStyle"), std::string::npos) << report;
    EXPECT_EQ(report.find("Justification"), std::string::npos) << report;
}

TEST_F(ButtonWidget, ResizeKeepsBothSidesWithinTheirLimits)
{
    struct Case {
        SPoint delta;
        std::int16_t width, height;
    };
    // 120 wide, 28 high to start.
    for (const Case &c :
         {Case{{10, -11}, 130, 28}, Case{{-103, 5}, 120, 33}, Case{{500, 0}, 120, 28}, Case{{456, -10}, 576, 18}}) {
        // Each side is dragged by its own handle, 2 for the width and 3 for the height, so a
        // refused change on one does not hold back the other.
        auto b = newButton();
        b->Resize({c.delta.X, 0}, 2);
        b->Resize({0, c.delta.Y}, 3);
        EXPECT_EQ(b->fExtentRect.Right - b->fExtentRect.Left, c.width) << c.delta.X;
        EXPECT_EQ(b->fExtentRect.Bottom - b->fExtentRect.Top, c.height) << c.delta.Y;
    }
}

TEST_F(ButtonWidget, CheckBoxClickChangesOnlyItsBrowseValue)
{
    StandInHost host;
    auto b = newButton();
    b->fStyleValue = 4;
    b->fBrowseVisible = true;
    b->fBrowseSample = "UNCHECKED";
    b->fCalculations = "x = 1";
    // A click flips the browse text and leaves the designed fChecked alone, so browsing does not
    // edit the document. The hotspot is relative to the button: (110, 105) less its corner (100,
    // 100) is (10, 5).
    b->Browse({110, 105});
    EXPECT_EQ(b->fBrowseSample, "CHECKED");
    EXPECT_FALSE(b->fChecked);
    ASSERT_EQ(host.scripts.size(), 1u);
    EXPECT_EQ(host.lastHotspot, (SPoint{10, 5}));
    b->Browse({110, 105});
    EXPECT_EQ(b->fBrowseSample, "UNCHECKED");
}

TEST_F(ButtonWidget, RadioButtonsGroupByOrganizerAndPanel)
{
    StandInHost host;
    std::vector<std::unique_ptr<TButtonShape>> radios;
    // Pairs of organizer and panel. The first two buttons form a group; the others each differ
    // from the rest in at least one number, such as {5, 1} from {5, 2} by panel and from {6, 1} by
    // organizer. Both numbers must match for buttons to be grouped.
    const std::pair<std::int16_t, std::int16_t> places[] = {{0, 0}, {0, 0}, {5, 1}, {5, 2}, {6, 1}};
    for (const auto &[organizer, panel] : places) {
        auto r = newButton();
        r->fStyleValue = 5;
        r->fBrowseVisible = true;
        // All start checked, which no real group would allow, so that any button cleared by a
        // click in another group is noticed.
        r->fChecked = true;
        r->fBrowseSample = "CHECKED";
        r->fParentOrganizerID = organizer;
        r->fParentOrganizerPanel = panel;
        // Taken before the move below; moving the unique_ptr does not move the button, so the
        // pointer stays good.
        host.shapes.push_back(r.get());
        radios.push_back(std::move(r));
    }
    radios[0]->Browse({101, 101});
    EXPECT_TRUE(radios[0]->fChecked);
    EXPECT_FALSE(radios[1]->fChecked);
    EXPECT_EQ(radios[1]->fBrowseSample, "UNCHECKED");
    for (std::size_t i = 2; i < radios.size(); ++i)
        EXPECT_TRUE(radios[i]->fChecked) << i;
    // Button 3 shares its organizer with button 2 and its panel number with none, so a grouping by
    // organizer alone would clear button 2 here.
    radios[3]->Browse({101, 101});
    EXPECT_TRUE(radios[2]->fChecked);
    EXPECT_TRUE(radios[4]->fChecked);
}

TEST_F(ButtonWidget, ClicksChangeScreensByTheirTargets)
{
    StandInHost host;
    auto b = newButton();
    b->fBrowseVisible = true;
    // A button with a target screen shows the target in the note, and the comment gives way to it.
    b->fComment = "Hello";
    b->fChildDgm = 3;
    b->Browse({101, 101});
    EXPECT_EQ(host.current, 3);
    EXPECT_EQ(host.note, "Goto Screen Screen3");

    // The last active screen before any other was shown: stays put.
    StandInHost fresh;
    // This host has an empty history, so going back gives the current screen, 1. The note is still
    // written, which shows that the click was handled and not ignored.
    auto back = newButton();
    back->fBrowseVisible = true;
    back->fLastActiveForm = true;
    back->Browse({101, 101});
    EXPECT_EQ(fresh.current, 1);
    EXPECT_EQ(fresh.note, "Goto Last Active Screen");

    // No action for a style beyond the list: only the script and the comment.
    auto odd = newButton();
    odd->fBrowseVisible = true;
    // With style 11 the target screen 4 must not be followed, and so the comment reaches the note
    // this time.
    odd->fStyleValue = 11;
    odd->fChildDgm = 4;
    odd->fComment = "odd";
    odd->fCalculations = "y = 2";
    odd->Browse({101, 101});
    EXPECT_EQ(fresh.current, 1);
    EXPECT_EQ(fresh.note, "odd");
    EXPECT_EQ(fresh.scripts.back(), "y = 2");

    // Invisible: ignored.
    odd->fBrowseVisible = false;
    // The number of runs is taken first because this host already holds the script of the click
    // above.
    const std::size_t runs = fresh.scripts.size();
    odd->Browse({101, 101});
    EXPECT_EQ(fresh.scripts.size(), runs);
}

TEST_F(ButtonWidget, DrawsTheCheckMarkAndHidesWhenInvisibleInBrowseMode)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    Canvas canvas(&image);
    // The shapes draw on this global pointer, which refers to a local object here, so it is
    // cleared at the end of the test.
    CurrentCanvas = &canvas;
    auto b = newButton({20, 20, 140, 40});
    b->fStyleValue = 4;
    b->fBkgdColor = 0xFFFFFF;
    b->fChecked = true;
    b->Draw();
    // Painting is ended before the pixels are read from the image.
    canvas.end();
    EXPECT_EQ(image.pixelColor(25, 25), QColor(Qt::black)); // the mark inside the box
    EXPECT_EQ(image.pixelColor(21, 21), QColor(Qt::white)); // between the frame and the mark

    // Every style draws without a fault, also with a zero extent.
    for (std::int16_t style = 0; style <= 11; ++style) {
        auto any = newButton({50, 50, 50, 50});
        any->fStyleValue = style;
        any->fIconNum = 1000;
        any->fIconPosition = static_cast<std::int16_t>(style % 5);
        any->Draw();
    }

    image.fill(Qt::white);
    // Mode 4 is the browse mode. The same checked button is drawn on a fresh white image, so the
    // pixel that was black above must stay white.
    ScreenDisplayMode = 4;
    b->fBrowseVisible = false;
    b->Draw();
    canvas.end();
    EXPECT_EQ(image.pixelColor(25, 25), QColor(Qt::white));
    CurrentCanvas = nullptr;
}

TEST_F(ButtonWidget, IconSquareByPositionAndLabelByDisplayMode)
{
    // The square is 33 on a side. Along the free direction it starts 16 before the centre, 150 -
    // 16 = 134, and ends at 167; towards its edge it keeps 2 units of distance, so it starts at
    // 102 or ends at 198. Positions 0 to 3 are top, left, bottom and right, and 4 has no icon.
    auto b = newButton({100, 100, 200, 200}); // centre (150, 150)
    struct Case {
        std::int16_t position;
        SRect square;
        bool drawn;
    };
    for (const Case &c :
         {Case{0, {134, 102, 167, 135}, true}, Case{1, {102, 134, 135, 167}, true}, Case{2, {134, 165, 167, 198}, true},
          Case{3, {165, 134, 198, 167}, true}, Case{4, {}, false}}) {
        b->fIconPosition = c.position;
        SRect got{};
        EXPECT_EQ(b->IconSquare(got), c.drawn) << c.position;
        if (c.drawn) {
            EXPECT_EQ(got, c.square) << c.position;
        }
    }
    b->SetEntryName("OkButton");
    b->SetDisplayName("OK");
    b->fBrowseSample = "Pressed";
    struct Label {
        std::int16_t mode, style;
        const char *text;
    };
    // Modes 1 and 2 show the display name, 3 the entry name and 5 nothing. Mode 4 shows the browse
    // text, except on a check box (style 4), whose browse text holds its state, "CHECKED" or
    // "UNCHECKED", and would be wrong as a label.
    for (const Label &l : {Label{1, 3, "OK"}, Label{2, 3, "OK"}, Label{3, 3, "OkButton"}, Label{4, 3, "Pressed"},
                           Label{4, 4, "OK"}, Label{5, 3, ""}}) {
        ScreenDisplayMode = l.mode;
        b->fStyleValue = l.style;
        EXPECT_EQ(b->LabelText(), l.text) << l.mode << " " << l.style;
    }
}

TEST_F(ButtonWidget, CopyStartsUncheckedWithoutOutline)
{
    auto b = newButton();
    b->Typ = TButtonShape::kTypeCode;
    b->fChecked = true;
    b->fWindowsOutline = true;
    b->fPeriod = 300;
    b->fComment = "kept";
    // A maker of real buttons is registered under the type code before the cloning, and the cast
    // below fails if the copy is of another class.
    const auto buttons = ReplaceFor(RegisterShapeClass, TButtonShape::kTypeCode,
                                    [](const SRect &extent) -> std::unique_ptr<TDgmShape> {
                                        auto n = std::make_unique<TButtonShape>();
                                        n->IButton(extent);
                                        return n;
                                    });
    auto copy = b->CloneShape();
    auto *c = dynamic_cast<TButtonShape *>(copy.get());
    ASSERT_NE(c, nullptr);
    // The check mark and the outline are dropped in the copy, while the period and the comment
    // carry over, so a copy is not a plain duplicate of all fields.
    EXPECT_FALSE(c->fChecked);
    EXPECT_FALSE(c->fWindowsOutline);
    EXPECT_EQ(c->fPeriod, 300);
    EXPECT_EQ(c->fComment, "kept");
}

} // namespace buttonwidgettest

namespace buttonwidgettest {

TEST_F(ButtonWidget, ImportStatementsSetWhatTheReportWrites)
{
    auto b = newButton();
    struct Case {
        MessageNumber keyword;
        std::vector<MessageNumber> words;
        std::int16_t number;
        const char *text;
        MessageNumber error;
    };
    // All cases act on one button in this order. The last three must be refused: 2016 answers a
    // word that does not suit its keyword, and 2004 a keyword that the button does not take.
    const Case cases[] = {
        {kwButtonStyle, {pwGradientButton}, 0, "", 0},
        {kwStyle, {pwItalic}, 0, "", 0},
        {kwJustification, {pwLeft}, 0, "", 0},
        {kwPeriod, {}, 7, "", 0},
        {kwChecked, {pwOn}, 0, "", 0},
        {kwComment, {}, 0, "a|b", 0},
        {kwButtonStyle, {pwBold}, 0, "", 2016},
        {kwChecked, {pwCenter}, 0, "", 2016},
        {kwMinValue, {}, 1, "", 2004},
    };
    for (const Case &c : cases) {
        ImportValues v;
        v.words = c.words;
        v.ints[0] = c.number;
        v.strings = {c.text};
        EXPECT_EQ(ApplyScreenWidgetStatement(*b, c.keyword, v), c.error) << c.keyword;
    }
    // Checked after the refused cases too, so these values also show that a refused statement
    // changes nothing: the style is still 10 and the button still checked.
    EXPECT_EQ(b->fStyleValue, 10);
    EXPECT_TRUE(b->fWindowsItalic);
    EXPECT_FALSE(b->fWindowsBold);
    EXPECT_EQ(b->fJustification, -2);
    EXPECT_EQ(b->fPeriod, 7);
    EXPECT_TRUE(b->fChecked);
    EXPECT_EQ(b->fComment, "a|b");
}

} // namespace buttonwidgettest
