#include "RecordingCanvas.h"

#include "runtime/draw/DrawingOptions.h"
#include "runtime/draw/TextDrawing.h"
#include "platform/CodePage.h"

#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

struct Drawn {
    int x, y;
    std::string text;
    friend bool operator==(const Drawn &, const Drawn &) = default;
    friend std::ostream &operator<<(std::ostream &os, const Drawn &d)
    {
        return os << "(" << d.x << "," << d.y << ",\"" << d.text << "\")";
    }
};

std::vector<Drawn> drawn(const RecordingCanvas &canvas)
{
    std::vector<Drawn> out;
    for (const auto &c : canvas.named("textOut"))
        out.push_back({c.args[0], c.args[1], c.text});
    return out;
}

TEST(TextDrawing, TextSitsOneDevicePixelRightOfItsPoint)
{
    RecordingCanvas canvas;
    DrawingStateScope scope(&canvas);
    DrawTextAt(10, 20, "a");
    Printing = true;
    PrintScaleX = PrintScaleY = 8;
    DrawTextAt(10, 20, "b");
    EXPECT_EQ(drawn(canvas), (std::vector<Drawn>{{11, 20, "a"}, {81, 160, "b"}}));
}

TEST(TextDrawing, ShortStringsStandOnTheirPoint)
{
    RecordingCanvas canvas;
    DrawingStateScope scope(&canvas, 8);
    DrawShortStringZoomed(10, 30, "ab");
    EXPECT_EQ(drawn(canvas), (std::vector<Drawn>{{21, 50, "ab"}}));
}

TEST(TextDrawing, PaddedWidthByZoomLevelAndWeight)
{
    RecordingCanvas canvas;
    DrawingStateScope scope(&canvas);
    struct Case {
        std::int16_t level;
        bool bold;
        int expected;
    };
    for (const Case &c :
         {Case{4, false, 54}, Case{2, false, 52}, Case{7, false, 61}, Case{7, true, 65}, Case{4, true, 58}}) {
        SetZoomLevel(c.level);
        canvas.Font.Bold = c.bold;
        EXPECT_EQ(TextWidthPadded("abcde"), c.expected) << "level " << c.level;
    }
    Printing = true;
    PrintScaleX = 4;
    SetZoomLevel(4);
    canvas.Font.Bold = false;
    EXPECT_EQ(TextWidthPadded("abcde"), 13); // 54 device pixels in drawing units
}

TEST(TextDrawing, DefaultSizeWidthMeasuresAtTheDocumentSize)
{
    RecordingCanvas canvas;
    DrawingStateScope scope(&canvas, 7);
    BaseTextSize = 10;
    ZoomedTextSize = 18;
    EXPECT_EQ(TextWidthDefaultSize("abc"), 37); // margin is the level itself
    EXPECT_EQ(canvas.Font.Size, 18);
}

TEST(TextDrawing, LinesSplitAtNaturalBreakPoints)
{
    struct Case {
        std::string line, head, rest;
    };
    const Case cases[] = {
        {"order_ite", "order_", "ite"},
        {"AccountNu", "Account", "Nu"},
        {"two words", "two", "words"},
        {"abcdef", "abcde", "f"},
        {" abc", "abc", ""},
        {"a.b", "a.", "b"},
        {"ab", "a", "b"},
        {"x", "", "x"},
        {"end:x", "end:", "x"},
    };
    for (const Case &c : cases) {
        const auto [head, rest] = SplitTextLine(c.line);
        EXPECT_EQ(head, c.head) << c.line;
        EXPECT_EQ(rest, c.rest) << c.line;
    }
}

// A letter beyond Windows-1252 is stored as a character reference ("&#1055;"): a line break or an
// ellipsis inside one would draw its digits ("П&#108" / "8;&#10"), as process bubbles once did.
TEST(TextDrawing, LinesAndEllipsesNeverCutACharacterReference)
{
    struct Split {
        std::string line, head, rest;
    };
    const Split splits[] = {
        {"ab&#1055;", "ab", "&#1055;"}, {"a &#1055;&#1088;", "a", "&#1055;&#1088;"},
        {"&#1055;", "", "&#1055;"},     {"x&#38;#1", "x&#38;#", "1"},
        {"&#38;", "&#38", ";"}, // "&#38;" alone is no escape: plain text
    };
    for (const Split &c : splits) {
        const auto [head, rest] = SplitTextLine(c.line);
        EXPECT_EQ(head, c.head) << c.line;
        EXPECT_EQ(rest, c.rest) << c.line;
    }

    const QString typed = QStringLiteral("Привет你好Ελλάδα😀");
    for (const std::int16_t width : {20, 45, 70}) {
        RecordingCanvas canvas;
        DrawingStateScope scope(&canvas);
        DrawTextInRect(platform::toCp1252(typed), {0, 0, width, 2000}, kJustifyLeft, false);
        QString joined;
        for (const Drawn &d : drawn(canvas)) {
            const QString line = platform::fromCp1252(d.text);
            EXPECT_FALSE(line.contains(QLatin1Char('&')) || line.contains(QLatin1Char(';'))) << d.text;
            joined += line;
        }
        EXPECT_EQ(joined, typed) << width;
    }

    RecordingCanvas canvas;
    const std::string stored = platform::toCp1252(QStringLiteral("Київ Ελλάδα"));
    for (int width = 20; width < 400; width += 7) {
        const QString fitted = platform::fromCp1252(FitTextWithEllipsis(canvas, stored, width));
        EXPECT_FALSE(fitted.contains(QLatin1Char('#'))) << fitted.toStdString();
    }
}

TEST(TextDrawing, BarBreaksEvenWhenTheTextFits)
{
    RecordingCanvas canvas;
    DrawingStateScope scope(&canvas);
    DrawTextInRect("a|b", {0, 0, 200, 100}, kJustifyLeft, true);
    EXPECT_EQ(drawn(canvas), (std::vector<Drawn>{{1, 1, "a"}, {1, 11, "b"}}));
}

TEST(TextDrawing, WideTextBreaksIntoJustifiedLines)
{
    struct Case {
        std::int16_t justification;
        std::vector<Drawn> expected;
    };
    // "two words" is 94 wide padded; the rectangle leaves 58.
    const Case cases[] = {
        {kJustifyLeft, {{1, 1, "two"}, {1, 11, "words"}}},
        {kJustifyRight, {{26, 1, "two"}, {6, 11, "words"}}},
        {kJustifyCentre, {{14, 1, "two"}, {4, 11, "words"}}},
    };
    for (const Case &c : cases) {
        RecordingCanvas canvas;
        DrawingStateScope scope(&canvas);
        DrawTextInRect("two words", {0, 0, 60, 100}, c.justification, false);
        EXPECT_EQ(drawn(canvas), c.expected) << "justification " << c.justification;
    }
}

TEST(TextDrawing, LastLinesAreClippedOrGetDots)
{
    struct Case {
        std::int16_t bottom;
        std::vector<Drawn> expected;
    };
    const Case cases[] = {
        {32, {{1, 1, "a"}, {1, 11, "b"}, {1, 21, "c"}}},   // fits
        {29, {{1, 1, "a"}, {1, 11, "b"}, {1, 21, "c.."}}}, // 3 below the bottom
        {26, {{1, 1, "a"}, {1, 11, "b"}}},                 // 6 below: not drawn
    };
    for (const Case &c : cases) {
        RecordingCanvas canvas;
        DrawingStateScope scope(&canvas);
        DrawTextInRect("a|b|c", {0, 0, 200, c.bottom}, kJustifyLeft, false);
        EXPECT_EQ(drawn(canvas), c.expected) << "bottom " << c.bottom;
    }
}

TEST(TextDrawing, SingleLinesPlacedAndNeverClipped)
{
    RecordingCanvas canvas;
    DrawingStateScope scope(&canvas);
    DrawTextInRect("abc  \r\n\t", {0, 0, 100, 4}, kJustifyLeft, false);
    DrawTextInRect("abc", {0, 0, 100, 40}, kJustifyCentre, true);
    DrawTextInRect("abc", {0, 0, 100, 40}, kJustifyRight, true);
    DrawTextInRect(" \t\r\n ", {0, 0, 100, 40}, kJustifyRight, true);
    EXPECT_EQ(drawn(canvas), (std::vector<Drawn>{{1, 6, "abc"}, {34, 15, "abc"}, {66, 15, "abc"}}));
}

TEST(TextDrawing, TextInRectFollowsTheZoom)
{
    RecordingCanvas canvas;
    DrawingStateScope scope(&canvas, 8);
    DrawTextInRect("abc", {10, 10, 110, 50}, kJustifyLeft, true);
    // The rectangle shrinks to (11, 11, 109, 49), zooms to (22, 22, 218, 98); middle y 60.
    EXPECT_EQ(drawn(canvas), (std::vector<Drawn>{{22, 55, "abc"}}));
}

TEST(TextDrawing, TurnedTextRunsAlongTheSide)
{
    struct Case {
        int direction;
        std::int16_t justification;
        Drawn expected;
    };
    // The rectangle (0, 0, 40, 200) shrinks to (1, 1, 39, 199); "abc" is 34 wide padded.
    const Case cases[] = {
        {1, kJustifyLeft, {2, 199, "abc"}}, {1, kJustifyRight, {2, 35, "abc"}},    {1, kJustifyCentre, {2, 117, "abc"}},
        {-1, kJustifyLeft, {40, 1, "abc"}}, {-1, kJustifyRight, {40, 165, "abc"}}, {0, kJustifyLeft, {2, 95, "abc"}},
    };
    for (const Case &c : cases) {
        RecordingCanvas canvas;
        DrawingStateScope scope(&canvas);
        DrawTurnedTextInRect("abc", {0, 0, 40, 200}, c.justification, c.direction);
        EXPECT_EQ(drawn(canvas), std::vector<Drawn>{c.expected}) << c.direction << " " << c.justification;
    }
    RecordingCanvas canvas;
    DrawingStateScope scope(&canvas);
    DrawTurnedTextInRect("ab|cd", {0, 0, 40, 200}, kJustifyLeft, 1);
    EXPECT_EQ(drawn(canvas), (std::vector<Drawn>{{2, 199, "ab"}, {12, 199, "cd"}}));
}

TEST(TextDrawing, WrappedExtent)
{
    RecordingCanvas canvas;
    DrawingStateScope scope(&canvas);
    SRect r{10, 20, 0, 0};
    DrawWrappedText("ab", r, 100);
    EXPECT_EQ(r, (SRect{10, 20, 10 + 24 + 2, 20 + 10 + 2}));
    r = {10, 20, 0, 0};
    DrawWrappedText("   ", r, 100);
    EXPECT_EQ(r.Right, 10 + 12); // at least 10 wide
    r = {10, 20, 0, 0};
    DrawWrappedText("two words", r, 60);
    EXPECT_EQ(r, (SRect{10, 20, 10 + 60 + 2, 20 + 4 + 2 * 10 + 2}));
    EXPECT_TRUE(canvas.named("textOut").empty());
}

TEST(TextDrawing, EllipsisKeepsBothEnds)
{
    RecordingCanvas canvas;
    struct Case {
        int width;
        std::string expected;
    };
    const Case cases[] = {{120, "Requirements"}, {75, "Req..ts"}, {70, "Req..s"}, {41, "Re.."}, {30, ""}};
    for (const Case &c : cases)
        EXPECT_EQ(FitTextWithEllipsis(canvas, "Requirements", c.width), c.expected) << c.width;
}

// A character the code page lacks is kept as its reference ("&#1111;"): the ends grow by whole
// characters, so that no cut leaves the digits of half a reference on the screen.
TEST(TextDrawing, EllipsisNeverCutsACharacterReference)
{
    RecordingCanvas canvas;
    const std::string title = "Orders & <Invoices> &#1111;&#1074;&#1090; &#38;#9";
    for (int width = 0; width <= 400; ++width) {
        const std::string fitted = FitTextWithEllipsis(canvas, title, width);
        if (fitted == title || fitted.empty())
            continue;
        const std::size_t mark = fitted.find("..");
        ASSERT_NE(mark, std::string::npos) << width;
        const std::string head = fitted.substr(0, mark), tail = fitted.substr(mark + 2);
        SCOPED_TRACE(fitted);
        EXPECT_EQ(title.compare(0, head.size(), head), 0);
        EXPECT_EQ(title.compare(title.size() - tail.size(), tail.size(), tail), 0);
        // Decoded, each end holds only whole characters of the title.
        const QString decodedTitle = platform::fromCp1252(title);
        EXPECT_TRUE(decodedTitle.startsWith(platform::fromCp1252(head)));
        EXPECT_TRUE(decodedTitle.endsWith(platform::fromCp1252(tail)));
    }
}

TEST(TextDrawing, FontTurns)
{
    CanvasFont font;
    RotateFont(font, 900);
    EXPECT_EQ(font.Escapement, 900);
    RotateFont(font, -900);
    EXPECT_EQ(font.Escapement, 2700);
}

TEST(TextDrawing, FontSubstitutionBothWays)
{
    DrawingOptions options;
    options.HasFontSubstitute = true;
    options.FontSubstitute[1] = {"ARIAL", 10, "Helvetica", 12};
    SetDrawingOptions(options);
    struct Case {
        std::string name;
        std::int16_t size;
        std::string savedName;
        std::int16_t savedSize;
    };
    for (const Case &c :
         {Case{"arial", 10, "Helvetica", 12}, Case{"arial", 9, "arial", 9}, Case{"Times", 10, "Times", 10}}) {
        std::string name = c.name;
        std::int16_t size = c.size;
        MapFontForSaving(name, size);
        EXPECT_EQ(name, c.savedName);
        EXPECT_EQ(size, c.savedSize);
    }
    std::string name = "helvetica";
    std::int16_t size = 12;
    MapFontForDisplay(name, size);
    EXPECT_EQ(name, "ARIAL");
    EXPECT_EQ(size, 10);

    options.HasFontSubstitute = false;
    SetDrawingOptions(options);
    name = "arial";
    size = 10;
    MapFontForSaving(name, size);
    EXPECT_EQ(name, "arial");
    SetDrawingOptions(DrawingOptions{});
}

TEST(TextDrawing, AHalfFilledSubstitutionRowLeavesTheDocumentFontAlone)
{
    // A row typed in only on one side names no font to turn into: the document keeps its own
    // rather than being saved (or shown) with an empty font name or a size of 0.
    DrawingOptions options;
    options.HasFontSubstitute = true;
    options.FontSubstitute[0] = {"Arial", 10, "", 0};
    options.FontSubstitute[1] = {"Verdana", 10, "Tahoma", 0};
    options.FontSubstitute[2] = {"", 0, "Geneva", 9};
    SetDrawingOptions(options);
    struct Case {
        bool saving;
        std::string name;
        std::int16_t size;
    };
    for (const Case &c : {Case{true, "Arial", 10}, Case{true, "Verdana", 10}, Case{false, "Geneva", 9}}) {
        std::string name = c.name;
        std::int16_t size = c.size;
        if (c.saving)
            MapFontForSaving(name, size);
        else
            MapFontForDisplay(name, size);
        EXPECT_EQ(name, c.name) << c.name;
        EXPECT_EQ(size, c.size) << c.name;
    }
    SetDrawingOptions(DrawingOptions{});
}

TEST(TextDrawing, DocumentFontsResolveToMetricCompatibleStandIns)
{
    QImage image(10, 10, QImage::Format_RGB32);
    Canvas canvas(&image);
    struct Case {
        const char *family, *standIn;
    };
    for (const Case &c : {Case{"Times New Roman", "Liberation Serif"}, Case{"Arial", "Liberation Sans"},
                          Case{"Courier New", "Liberation Mono"}}) {
        canvas.Font.Name = c.family;
        EXPECT_EQ(QFontInfo(canvas.qFont()).family(), QString::fromLatin1(c.standIn));
    }
    // Courier New is fixed pitch: every character measures the same.
    EXPECT_EQ(canvas.textWidth("iiii"), canvas.textWidth("WWWW"));
    canvas.Font.Size = 10;
    EXPECT_EQ(canvas.qFont().pixelSize(), 13); // 10 points at 96 pixels per inch
}

} // namespace
