/*
 * Checks the text report of a shape line by line, together with the helpers that quote values,
 * write hex data and look up names by ID. Report functions write to a shared report and return
 * nothing, so the tests run them inside CapturedReport and compare the captured text. Which
 * optional lines appear depends on the shape's type, its fields and the verbose setting of the
 * current document. Tests therefore make a document current with a scope before they ask for a
 * report or a lookup.
 */
#include "ShapeTestSupport.h"

#include "runtime/records/ObjOperationList.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/storage/ShapeReport.h"

#include <gtest/gtest.h>

namespace {

std::string reportOf(TDgmShape &shape)
{
    return CapturedReport([&] { shape.Document(); });
}

// Splits at CR, the report's line end. A last line without one gets a visible marker, so a missing
// line end fails the comparison. Empty lines are kept, so a shape's report starts with an empty
// entry.
std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\r') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty())
        lines.push_back(line + "<no line end>");
    return lines;
}

} // namespace

TEST(ShapeReport, ADefaultShapeThatIsNotVerbose)
{
    FakeShapeDocument document;
    CurrentShapeDocumentScope scope(&document);
    auto s = NewTestShape(kProcessType, {10, 20, 50, 40});
    s->fIdentifier = 12;
    // The extent is printed as top, left, bottom, right, so {10, 20, 50, 40} reads 20,10,40,50.
    // Names, position, colour, fill and links are left out, while the organizer lines appear even
    // when they are 0.
    EXPECT_EQ(reportOf(*s), "\rObjectType  Process\r"
                            "...ObjectID  12\r"
                            "...ExtentRectangle  20,10,40,50\r"
                            "...OrganizerID  0\r"
                            "...OrganizerPanel  0\r");
}

TEST(ShapeReport, VerboseWritesEveryOptionalLine)
{
    FakeShapeDocument document;
    document.verbose = true;
    CurrentShapeDocumentScope scope(&document);
    auto s = NewTestShape(kProcessType, {10, 20, 50, 40});
    s->fPos = {30, 30};
    // The lowest byte is red, so 0x030201 is reported as 1, 2, 3.
    s->fColor = 0x030201;
    EXPECT_EQ(reportOf(*s), "\rObjectType  Process\r"
                            "...ObjectID  0\r"
                            "...Name  \"\"\r"
                            "...DisplayedAs  \"\"\r"
                            "...ExtentRectangle  20,10,40,50\r"
                            "...hvPosition  30,30\r"
                            "...Color  1  2  3\r"
                            "...Fill  0\r"
                            "...CodeLink  \"\"\r"
                            "...SpecLink  \"\"\r"
                            "...HTMLLink  \"\"\r"
                            "...TestLink  \"\"\r"
                            "...OrganizerID  0\r"
                            "...OrganizerPanel  0\r");
}

TEST(ShapeReport, NameLinesByTypeCode)
{
    struct Case {
        std::int16_t code;
        bool verbose;
        std::int16_t polygonType;
        const char *entry;
        const char *display;
        std::vector<std::string> nameLines;
    };
    // The first five kinds write no name line even when verbose. A stub writes one Name line and
    // falls back to the displayed name. An open line segment writes nothing, a closed one only
    // DisplayedAs. Page shape, table, task connection and flow show only the entry name, and the
    // type in the kIsAType row writes nothing when its entry name is empty. Stores and objects can
    // write both lines: a filled name is written, an empty one only when verbose.
    const Case cases[] = {
        {kCaptionType, true, 0, "E", "D", {}},
        {kLinkType, true, 0, "E", "D", {}},
        {kUserSymbolType, true, 0, "E", "D", {}},
        {kConnectionType, true, 0, "E", "D", {}},
        {kPictType, true, 0, "E", "D", {}},
        {kStubType, false, 0, "E", "D", {"...Name  \"E\""}},
        {kStubType, false, 0, "", "D", {"...Name  \"D\""}},
        {kStubType, false, 0, "", "", {"...Name  \"\""}},
        {kLineSegmentType, true, 0, "E", "D", {}},
        {kLineSegmentType, false, 1, "E", "", {}},
        {kLineSegmentType, false, 1, "E", "D", {"...DisplayedAs  \"D\""}},
        {kLineSegmentType, true, 1, "", "", {"...DisplayedAs  \"\""}},
        {kPageShapeType, false, 0, "E", "D", {"...Name  \"E\""}},
        {kIsAType, false, 0, "", "D", {}},
        {kTableType, true, 0, "", "D", {"...Name  \"\""}},
        {kTaskConnectType, false, 0, "T", "D", {"...Name  \"T\""}},
        {kFlowType, true, 0, "F", "D", {"...Name  \"F\""}},
        {kStoreType, false, 0, "", "D", {"...DisplayedAs  \"D\""}},
        {kStoreType, false, 0, "E", "", {"...Name  \"E\""}},
        {kObjType, true, 0, "", "", {"...Name  \"\"", "...DisplayedAs  \"\""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.verbose ? " verbose" : ""));
        FakeShapeDocument document;
        document.verbose = c.verbose;
        CurrentShapeDocumentScope scope(&document);
        auto s = NewTestShape(c.code);
        s->fPolygonType = c.polygonType;
        s->SetEntryName(c.entry);
        s->SetDisplayName(c.display);
        std::vector<std::string> names;
        // Searching backwards from position 0 can match only at the start of the line, so this
        // keeps the name lines and ignores the rest of the report.
        for (const std::string &line : linesOf(reportOf(*s)))
            if (line.rfind("...Name", 0) == 0 || line.rfind("...DisplayedAs", 0) == 0)
                names.push_back(line);
        EXPECT_EQ(names, c.nameLines);
    }
}

TEST(ShapeReport, ModuleExtentOnlyWhenVerboseAndPictureWithoutColour)
{
    FakeShapeDocument document;
    CurrentShapeDocumentScope scope(&document);
    auto module = NewTestShape(kModuleType);
    EXPECT_EQ(reportOf(*module).find("ExtentRectangle"), std::string::npos);
    // The setting is read when the report is written, so changing the document inside the scope
    // takes effect at once.
    document.verbose = true;
    EXPECT_NE(reportOf(*module).find("...ExtentRectangle  "), std::string::npos);
    auto picture = NewTestShape(kPictType);
    // Colour and fill are set and the document is verbose, so their absence below comes from the
    // picture type alone.
    picture->fColor = 0xFF;
    picture->fFill = 3;
    const std::string text = reportOf(*picture);
    EXPECT_EQ(text.find("Color"), std::string::npos);
    EXPECT_EQ(text.find("Fill"), std::string::npos);
}

TEST(ShapeReport, ColourFillAndLinksWhenSetAndOrganizerLinesAlways)
{
    SetCurrentShapeDocument(nullptr); // no document: not verbose
    auto s = NewTestShape(kStoreType);
    s->fColor = 0xFF0000;
    s->fFill = 4;
    s->fSpecLink = "spec \"one\".txt";
    s->fParentOrganizerID = 9;
    const std::vector<std::string> lines = linesOf(reportOf(*s));
    // The comparison covers the end of the report only. Between those lines the empty code, HTML
    // and test links must be missing.
    const std::vector<std::string> tail(lines.end() - 5, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"...Color  0  0  255", "...Fill  4", "...SpecLink  'spec \"one\".txt'",
                                              "...OrganizerID  9", "...OrganizerPanel  0"}));
}

TEST(ShapeReport, QuotedValuesAndLongLines)
{
    struct Case {
        std::string text;
        std::string quoted;
    };
    // Double quotes are the normal choice. A text that contains them is put in single quotes
    // instead, and one that contains both kinds keeps the outer double quotes while its inner ones
    // become single.
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"say \"hi\"", "'say \"hi\"'"},
        {"it's", "\"it's\""},
        {"it's \"both\"", "\"it's 'both'\""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(QuoteShortString(c.text), c.quoted);
        EXPECT_EQ(CapturedReport([&] { ReportQuotedLine(kwName, c.text); }), "...Name  " + c.quoted + "\r");
    }
    const std::string line = CapturedReport([] { ReportKeywordLine(kwComment, std::string(400, 'x')); });
    // The limit of 255 includes the line end: the 400 letters are cut so that the CR still fits.
    EXPECT_EQ(line.size(), 255u);
    EXPECT_EQ(line.back(), '\r') << "a cut line keeps its line end";
}

TEST(ShapeReport, HexLinesHoldAtMostTwoHundredUpperCaseDigits)
{
    // 250 bytes make two full lines of 100 bytes and one of 50. With the leading $ and two digits
    // for each byte, that is 201, 201 and 101 characters.
    std::vector<std::uint8_t> data(250);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(0xA0 + i % 16);
    const std::vector<std::string> lines = linesOf(CapturedReport([&] { WriteHexDataToReport(data.data(), 250); }));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "...HexData");
    EXPECT_EQ(lines[1].size(), 201u);
    EXPECT_EQ(lines[2].size(), 201u);
    EXPECT_EQ(lines[3].size(), 101u);
    EXPECT_EQ(lines[1].substr(0, 7), "$A0A1A2");
    for (const std::string &l : {lines[1], lines[2], lines[3]}) {
        EXPECT_EQ(l[0], '$');
        EXPECT_EQ(l.find_first_not_of("$0123456789ABCDEF"), std::string::npos);
    }
    // Null data writes nothing at all, not even the HexData heading, although the count is 10.
    EXPECT_EQ(CapturedReport([] { WriteHexDataToReport(nullptr, 10); }), "");
    const std::uint8_t one = 0x0F;
    // A small byte keeps its leading zero, so each byte takes two digits.
    EXPECT_EQ(CapturedReport([&] { WriteHexDataToReport(&one, 1); }), "...HexData\r$0F\r");
}

TEST(ShapeReport, LookupsByIDInTheCurrentDocument)
{
    FakeShapeDocument document;
    auto named = NewTestShape(kProcessType);
    named->fIdentifier = 5;
    named->SetEntryName("Entry");
    named->SetDisplayName("Shown");
    named->fPos = {-3, 44};
    auto shown = NewTestShape(kProcessType);
    shown->SetDisplayName("OnlyShown");
    auto object = NewTestShape(kObjType);
    ObjOperationRec op;
    op.Name = "Run";
    op.ID = 7;
    AddObjOperation(object->fOperations, op);
    document.shapes = {{5, named.get()}, {6, shown.get()}, {8, object.get()}};
    document.titles = {{1, "Top"}, {1000, "Last"}};

    // The shape table is filled by now, but lookups go through the current document, and none is
    // set before the scope below.
    EXPECT_EQ(ShapeNameByID(5), "") << "no current document";
    CurrentShapeDocumentScope scope(&document);
    // The entry name wins over the displayed one, which is used only when there is no entry name,
    // as for ID 6.
    EXPECT_EQ(ShapeNameByID(5), "Entry");
    EXPECT_EQ(ShapeNameByID(6), "OnlyShown");
    EXPECT_EQ(ShapeNameByID(0), "");
    EXPECT_EQ(ShapeNameByID(99), "");
    EXPECT_EQ(ShapePositionText(5), "-3,44");
    // A position always yields a pair of numbers, 0,0 for ID 0, where the name lookups return an
    // empty text.
    EXPECT_EQ(ShapePositionText(0), "0,0");
    // The object's ID comes first, then the operation's ID within that object. An unknown
    // operation, ID 0 or a shape of another type gives an empty name.
    EXPECT_EQ(ObjectOperationNameByID(8, 7), "Run");
    EXPECT_EQ(ObjectOperationNameByID(8, 6), "");
    EXPECT_EQ(ObjectOperationNameByID(8, 0), "");
    EXPECT_EQ(ObjectOperationNameByID(5, 7), "") << "not an object";
    EXPECT_EQ(DiagramTitleByNumber(1), "Top");
    EXPECT_EQ(DiagramTitleByNumber(1000), "Last");
    EXPECT_EQ(DiagramTitleByNumber(0), "");
    EXPECT_EQ(DiagramTitleByNumber(1001), "");
}
