// The screen field: its little-endian record and the blocks after it, the XML form, the report
// lines and their import, the size limits, clicks of every kind in browse mode through a stand-in
// view, and its drawing.

#include "shapes/ShapeTestSupport.h"

#include "ScreenBrowseStandIn.h"
#include "app/services/ScreenServices.h"
#include "diagram/import/ImportStatementReader.h"
#include "runtime/messages/MyException.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "screen/widgets/ScreenWidgetImport.h"
#include "screen/widgets/TField.h"
#include "shapes/importlang/ImportTerms.h"

#include <QImage>

#include <gtest/gtest.h>

namespace fieldwidgettest {

using screentest::BrowseStandIn;

std::unique_ptr<TField> newField(SRect extent = {100, 100, 200, 124})
{
    auto f = std::make_unique<TField>();
    f->IField(extent);
    f->Typ = TField::kTypeCode;
    f->fBrowseVisible = true;
    f->CalcCenter();
    return f;
}

class FieldWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitDrawingState();
        ScreenDisplayMode = 4;
    }
    void TearDown() override { ScreenDisplayMode = 2; }
};

TEST_F(FieldWidget, ClicksOfEveryKindAtTheirEdges)
{
    struct Case {
        const char *what;
        std::int16_t kind;
        SRect extent;
        const char *choices;
        std::int16_t minimum, maximum;
        SPoint click;
        const char *value;
    };
    // Sliders from 10 to 20 over 100 pixels; a 3-choice segmented control over 90.
    const Case cases[] = {
        {"slider middle", 2, {0, 0, 100, 20}, "", 10, 20, {50, 5}, "15"},
        {"slider right edge held at the maximum", 2, {0, 0, 100, 20}, "", 10, 20, {100, 5}, "20"},
        {"slider left of its extent held at the minimum", 2, {0, 0, 100, 20}, "", 10, 20, {-30, 5}, "10"},
        {"vertical slider", 3, {0, 0, 20, 100}, "", 10, 20, {5, 50}, "15"},
        {"slider without width", 2, {0, 0, 0, 20}, "", 10, 20, {0, 5}, "10"},
        {"vertical slider without height", 3, {0, 0, 20, 0}, "", 10, 20, {5, 0}, "10"},
        {"segment boundary goes right", 6, {0, 0, 90, 20}, "a,b,c", 0, 0, {30, 5}, "b"},
        {"first segment", 6, {0, 0, 90, 20}, "a,b,c", 0, 0, {0, 5}, "a"},
        {"segmented without choices", 6, {0, 0, 90, 20}, "", 0, 0, {30, 5}, "old"},
        {"switch left half", 5, {0, 0, 40, 20}, "", 0, 0, {19, 5}, "off"},
        {"switch right half", 5, {0, 0, 40, 20}, "", 0, 0, {20, 5}, "on"},
        {"stepper minus", 7, {0, 0, 40, 20}, "", 0, 0, {20, 5}, "minus"},
        {"stepper plus", 7, {0, 0, 40, 20}, "", 0, 0, {21, 5}, "plus"},
    };
    for (const Case &c : cases) {
        BrowseStandIn host;
        auto f = newField(c.extent);
        f->fStyleValue = c.kind;
        f->fChoice = c.choices;
        f->fMinValue = c.minimum;
        f->fMaxValue = c.maximum;
        f->fBrowseSample = "old";
        f->fNumber = 7;
        f->fComment = "note";
        f->Browse(c.click);
        EXPECT_EQ(f->fBrowseSample, c.value) << c.what;
        EXPECT_EQ(host.tabIndex, 7) << c.what;
        EXPECT_EQ(host.focus, f.get()) << c.what;
        EXPECT_EQ(host.note, "note") << c.what;
        EXPECT_EQ(host.scripts.size(), 1u) << c.what;
    }
}

TEST_F(FieldWidget, ComboBoxOpensPicksAChoiceAndClosesAgain)
{
    BrowseStandIn host;
    auto f = newField({0, 20, 100, 40});
    f->fStyleValue = 4;
    f->fChoice = "red,green,blue";
    f->fExtentBottomMenuClosed = 40;
    f->Browse({90, 30}); // the drop-down button
    EXPECT_TRUE(f->fMenuIsOpen);

    QImage image(200, 200, QImage::Format_RGB32);
    Canvas canvas(&image);
    CurrentCanvas = &canvas;
    f->Draw();
    CurrentCanvas = nullptr;
    EXPECT_EQ(f->fExtentRect.Bottom, 103); // 3 rows of 18 below 40, and 9 more

    f->Browse({50, 75});
    EXPECT_EQ(f->fBrowseSample, "green");
    EXPECT_FALSE(f->fMenuIsOpen);
    EXPECT_EQ(f->fExtentRect.Bottom, 40);

    // In the list's bottom margin: row 4, lowered to the last choice.
    f->Browse({90, 30});
    f->fExtentRect.Bottom = 103;
    f->Browse({50, 100});
    EXPECT_EQ(f->fBrowseSample, "blue");

    // The text part opens the edit box, narrower by the button.
    f->Browse({50, 30});
    EXPECT_EQ(host.editWidth, 100 - 28);

    // Without choices the open list picks the empty text.
    f->fChoice.clear();
    f->Browse({90, 30});
    f->Browse({50, 45});
    EXPECT_EQ(f->fBrowseSample, "");

    // No closed bottom kept (browse mode did not prepare the field): closing keeps the extent.
    auto unprepared = newField({0, 20, 100, 40});
    unprepared->fStyleValue = 4;
    unprepared->Browse({90, 30});
    unprepared->Browse({90, 30});
    EXPECT_FALSE(unprepared->fMenuIsOpen);
    EXPECT_EQ(unprepared->fExtentRect, (SRect{0, 20, 100, 40}));
}

TEST_F(FieldWidget, TextFieldOpensTheEditBoxAndANonEditableFieldIgnoresClicks)
{
    BrowseStandIn host;
    auto f = newField({0, 0, 120, 24});
    f->Browse({5, 5});
    EXPECT_EQ(host.editWidth, 110);

    auto locked = newField({0, 0, 40, 20});
    locked->fStyleValue = 5;
    locked->fEditable = false;
    locked->fComment = "never";
    locked->fBrowseSample = "off";
    locked->Browse({30, 5});
    EXPECT_EQ(locked->fBrowseSample, "off");
    EXPECT_EQ(host.scripts.size(), 1u);
    EXPECT_NE(host.note, "never");
}

TEST_F(FieldWidget, LabelsByDisplayModeAndThePassword)
{
    auto f = newField();
    f->SetEntryName("Amount");
    f->SetDisplayName("12");
    f->fBrowseSample = "abc";
    struct Case {
        std::int16_t mode, kind;
        bool password;
        const char *label;
    };
    for (const Case &c : {Case{1, 1, false, "0"}, Case{1, 2, false, ""}, Case{2, 1, false, "12"}, Case{2, 4, false, ""},
                          Case{3, 5, false, "Amount"}, Case{4, 1, true, "***"}, Case{4, 1, false, "abc"},
                          Case{2, 1, true, "12"}, Case{6, 3, false, "12"}}) {
        ScreenDisplayMode = c.mode;
        f->fStyleValue = c.kind;
        f->fPassword = c.password;
        EXPECT_EQ(f->LabelText(), c.label) << c.mode << " " << c.kind;
    }
}

TEST_F(FieldWidget, RecordBytesFileRoundTripShortReadAndBorderStyleOutOfRange)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto f = newField();
    f->fEditable = false;
    f->fTemporaryShow = true;
    f->fExtentBottomMenuClosed = 0x0102;
    f->fMinValue = -3;
    f->fStyleValue = 6;
    f->fBorderStyle = 2;
    const auto r = f->PackRecord();
    EXPECT_EQ(r[0], 1); // border
    EXPECT_EQ(r[1], 0); // editable
    EXPECT_EQ(r[7], 1); // temporary show
    EXPECT_EQ(r[8], 0x02);
    EXPECT_EQ(r[9], 0x01);
    EXPECT_EQ(r[10], 0xFE); // justification -2
    EXPECT_EQ(r[16], 0xFD);
    EXPECT_EQ(r[17], 0xFF);
    EXPECT_EQ(r[24], 6);
    EXPECT_EQ(r[26], 2);

    f->SetEntryName("Total");
    f->SetDisplayName("0");
    f->fCalculations = "x = 1|y = 2";
    f->fChoice = "a,b";
    f->fComment = "c";
    ShapeMemoryStream out;
    f->WriteToFile(out.stream);
    ShapeMemoryStream in(out.data.mid(2));
    auto back = newField({});
    back->ReadFromFile(in.stream);
    EXPECT_EQ(back->PackRecord(), f->PackRecord());
    EXPECT_EQ(back->EntryName(), "Total");
    EXPECT_EQ(back->DisplayName(), "0");
    EXPECT_EQ(back->fCalculations, "x = 1|y = 2");
    EXPECT_EQ(back->fChoice, "a,b");
    EXPECT_EQ(back->fComment, "c");

    ShapeMemoryStream base;
    f->TDgmShape::WriteToFile(base.stream);
    ShapeMemoryStream cut(out.data.mid(2, base.data.size() - 2 + 27));
    EXPECT_THROW(newField({})->ReadFromFile(cut.stream), MyException);

    auto bytes = f->PackRecord();
    bytes[26] = 3;
    back->UnpackRecord(bytes);
    EXPECT_EQ(back->fBorderStyle, 0);
    bytes[26] = 0xFF;
    bytes[27] = 0xFF;
    back->UnpackRecord(bytes);
    EXPECT_EQ(back->fBorderStyle, 0);
}

TEST_F(FieldWidget, XmlRoundTripMissingChildrenAndNonNumbers)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto f = newField();
    f->fStyleValue = 3;
    f->fMaxValue = 250;
    f->fChoice = "x,y";
    f->fPassword = true;
    f->fBorderStyle = 1;
    f->fComment = "kept out";
    TXMLNode root;
    TXMLNode *node = &root;
    f->WriteToXML(node);
    auto r = newField({});
    r->ReadFromXML(node->Tag(), node);
    std::int32_t at = 0;
    TXMLNode *child = nullptr;
    while (node->IterateChildren(at, child))
        if (child->Tag() != "Comment")
            r->ReadFromXML(child->Tag(), child);
    EXPECT_EQ(r->fStyleValue, 3);
    EXPECT_EQ(r->fMaxValue, 250);
    EXPECT_EQ(r->fChoice, "x,y");
    EXPECT_TRUE(r->fPassword);
    EXPECT_EQ(r->fBorderStyle, 1);
    EXPECT_EQ(r->fComment, "");

    TXMLNode holder;
    r->ReadFromXML("MinValue", holder.CreateChildNodeNameValue("MinValue", "low"));
    EXPECT_EQ(r->fMinValue, 0);
    r->ReadFromXML("Editable", holder.CreateChildNodeNameValue("Editable", "yes"));
    EXPECT_FALSE(r->fEditable);
}

TEST_F(FieldWidget, ReportLinesAreReadBackByTheImport)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto f = newField();
    f->fScrollbars = true;
    f->fChoice = "one,two";
    f->fStyleValue = 4;
    f->fNumber = 3;
    f->fEditable = false;
    std::string report = CapturedReport([&] { f->Document(); });
    EXPECT_NE(report.find("...Characteristics  BorderOn  ScrollBarOn  RulingsOff\r...Comment"), std::string::npos)
        << report;
    EXPECT_NE(report.find("...Choice  \"one,two\"\r"), std::string::npos) << report;
    EXPECT_EQ(report.find("Justification"), std::string::npos) << report; // left is the default
    f->fJustification = -1;
    report = CapturedReport([&] { f->Document(); });
    EXPECT_NE(report.find("...Justification  Right\r"), std::string::npos) << report;

    // The statements the import hands over.
    auto g = newField();
    ImportValues v;
    v.words = {pwBorderOff, pwScrollBarOn, pwRulingsOn};
    EXPECT_EQ(ApplyScreenWidgetStatement(*g, kwCharacteristics, v), 0);
    EXPECT_FALSE(g->fBorder);
    EXPECT_TRUE(g->fScrollbars);
    EXPECT_TRUE(g->fShowRulings);
    v.clear();
    v.strings = {"one,two"};
    EXPECT_EQ(ApplyScreenWidgetStatement(*g, kwChoice, v), 0);
    EXPECT_EQ(g->fChoice, "one,two");
    v.clear();
    v.ints[0] = 4;
    EXPECT_EQ(ApplyScreenWidgetStatement(*g, kwFieldStyle, v), 0);
    EXPECT_EQ(g->fStyleValue, 4);
    v.clear();
    v.words = {pwOff};
    EXPECT_EQ(ApplyScreenWidgetStatement(*g, kwEditable, v), 0);
    EXPECT_FALSE(g->fEditable);
    v.clear();
    v.words = {pwRight};
    EXPECT_EQ(ApplyScreenWidgetStatement(*g, kwJustification, v), 0);
    EXPECT_EQ(g->fJustification, -1);
    EXPECT_EQ(ApplyScreenWidgetStatement(*g, kwIcon, v), 2004);
}

TEST_F(FieldWidget, ResizeKeepsBothSidesWithinTheirLimits)
{
    struct Case {
        SPoint delta;
        std::int16_t width, height;
    };
    // 100 wide, 24 high to start.
    for (const Case &c :
         {Case{{10, -7}, 110, 24}, Case{{-83, 5}, 100, 29}, Case{{477, -6}, 100, 18}, Case{{476, 552}, 576, 576}}) {
        auto f = newField();
        f->Resize({c.delta.X, 0}, 2);
        f->Resize({0, c.delta.Y}, 3);
        EXPECT_EQ(f->fExtentRect.Right - f->fExtentRect.Left, c.width) << c.delta.X;
        EXPECT_EQ(f->fExtentRect.Bottom - f->fExtentRect.Top, c.height) << c.delta.Y;
    }
}

TEST_F(FieldWidget, DrawsEveryKindTheSliderThumbAndTheSwitch)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    Canvas canvas(&image);
    CurrentCanvas = &canvas;

    // A slider at its maximum draws its red thumb at the right edge.
    auto slider = newField({20, 20, 220, 40});
    slider->fStyleValue = 2;
    slider->fMinValue = 10;
    slider->fMaxValue = 20;
    slider->fBrowseSample = "20";
    slider->Draw();
    canvas.end();
    EXPECT_EQ(image.pixelColor(215, 30), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(30, 25), QColor(Qt::red));

    // A switch is on for the exact value "on" only: the white knob moves to the right end.
    for (const auto &[value, knobRight] : {std::pair{"on", true}, std::pair{"On", false}}) {
        image.fill(Qt::white);
        auto sw = newField({20, 100, 100, 120});
        sw->fStyleValue = 5;
        sw->fBkgdColor = 0x00FF00;
        sw->fBrowseSample = value;
        sw->Draw();
        canvas.end();
        EXPECT_EQ(image.pixelColor(90, 110) == QColor(Qt::white), knobRight) << value;
        EXPECT_EQ(image.pixelColor(30, 110) == QColor(Qt::white), !knobRight) << value;
    }

    // Every kind and every mode draws without a fault, also with a zero extent and a maximum
    // that does not exceed the minimum.
    for (std::int16_t mode = 1; mode <= 5; ++mode)
        for (std::int16_t kind = 0; kind <= 8; ++kind) {
            ScreenDisplayMode = mode;
            auto any = newField({50, 50, 50, 50});
            any->fStyleValue = kind;
            any->fChoice = "a,b";
            any->fMenuIsOpen = true;
            any->fScrollbars = any->fShowRulings = true;
            any->fMinValue = any->fMaxValue = 5;
            any->fBorderStyle = static_cast<std::int16_t>(kind % 3);
            any->fTemporaryShow = true;
            any->fBrowseSample = "7";
            any->Draw();
        }

    // Invisible in browse mode: not drawn.
    ScreenDisplayMode = 4;
    image.fill(Qt::white);
    slider->fBrowseVisible = false;
    slider->Draw();
    canvas.end();
    EXPECT_EQ(image.pixelColor(215, 30), QColor(Qt::white));
    CurrentCanvas = nullptr;
}

TEST_F(FieldWidget, BrowseModeStartsEndsTheInputAndGivesTheJustificationBack)
{
    auto slider = newField({0, 0, 100, 20});
    slider->fStyleValue = 2;
    slider->fMinValue = 10;
    slider->fMaxValue = 20;
    slider->EnterBrowse();
    EXPECT_EQ(slider->fBrowseSample, "15");

    auto combo = newField({0, 20, 100, 40});
    combo->fStyleValue = 4;
    combo->SetDisplayName("Red");
    combo->fJustification = 1;
    combo->EnterBrowse();
    EXPECT_EQ(combo->fBrowseSample, "Red");
    EXPECT_EQ(combo->fExtentBottomMenuClosed, 40);
    combo->fJustification = -1; // the script's read-back changed it
    combo->fMenuIsOpen = true;
    combo->fExtentRect.Bottom = 103;
    const std::string typed = "Blue";
    combo->EndBrowseInput(&typed);
    EXPECT_EQ(combo->fBrowseSample, "Blue");
    EXPECT_FALSE(combo->fMenuIsOpen);
    EXPECT_EQ(combo->fExtentRect.Bottom, 40);
    combo->LeaveBrowse();
    EXPECT_EQ(combo->fJustification, 1);
    EXPECT_EQ(combo->fExtentBottomMenuClosed, 0);
}

} // namespace fieldwidgettest
