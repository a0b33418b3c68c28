// The diagram view offscreen: default colours, the drawing order and its decorations, the
// selection and its handles, snapping, keys and tools, knobs and bends, new shapes.

#include "ViewTestSupport.h"

#include "app/core/TDocumentWindow.h"
#include "diagram/model/DefaultShapeColours.h"
#include "diagram/model/DocumentImages.h"
#include "diagram/model/ShapeListHelpers.h"
#include "diagram/view/NewShapeDefaults.h"
#include "diagram/view/ShapeViewRules.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/files/ByteOrder.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "runtime/services/ServiceTable.h"

#include <QApplication>
#include <array>
#include <map>
#include <set>
#include <string>

using namespace viewtest;

namespace {

// Packs a colour with red in the low byte, green in the second and blue in the third, so
// stored(200, 0, 0) is 200 and stored(0, 0, 200) is 200 << 16. Each part is widened to SystemColor
// before its shift, so no bits are lost from an eight-bit value.
SystemColor stored(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return SystemColor(r) | SystemColor(g) << 8 | SystemColor(b) << 16;
}

// Turns a packed colour into the RGBColor record that the document's DefaultColor and
// BackgroundColor tables hold. Tests write table slots through this and compare shapes with the
// packed form.
RGBColor toStored(SystemColor c)
{
    RGBColor out;
    ColorToRGBColor(c, out);
    return out;
}

// Gives an opaque pixel value (qRgb sets alpha to 255), so it can be compared directly with what
// QImage::pixel returns.
QRgb rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return qRgb(r, g, b);
}

} // namespace

// Colours -------------------------------------------------------------------------------------------

TEST(DefaultShapeColours, IndexByKindTypeAndSubKind)
{
    // The expected index is one-based: 0 means that the shape gets no colour from the document,
    // and 1 belongs to the first slot of a colour table.
    struct Row {
        const char *fileType;
        std::int16_t type, subKind;
        int index;
    };
    // Type 2 in a DESD document shows how sub-kinds choose: 1 gives 2, 3 gives 4, 4 gives 14,
    // while 0 and 13 give no colour. The same type and sub-kind can differ by document: type 4
    // with sub-kind 1 is 8 in DESD but 7 in MOBJ. The TEXT row checks that a file type outside the
    // known kinds yields 0 even for type 26, which the seven kinds do colour.
    const Row rows[] = {
        {"DESD", 26, -1, 13}, {"MDFD", 26, -1, 11}, {"MERD", 26, -1, 26}, {"CLAS", 26, -1, 26}, {"MSTD", 26, -1, 6},
        {"MOBJ", 26, -1, 10}, {"MTSK", 26, -1, 11}, {"MFRM", 26, -1, 7},  {"DESD", 1, -1, 1},   {"MFRM", 1, -1, 1},
        {"DESD", 2, 1, 2},    {"DESD", 2, 3, 4},    {"DESD", 2, 4, 14},   {"DESD", 2, 12, 22},  {"DESD", 2, 13, 0},
        {"DESD", 2, 0, 0},    {"DESD", 4, 0, 7},    {"DESD", 4, 1, 8},    {"DESD", 4, 3, 9},    {"DESD", 4, 2, 0},
        {"MOBJ", 4, 2, 6},    {"MOBJ", 4, 1, 7},    {"MOBJ", 4, 3, 8},    {"MDFD", 9, 0, 2},    {"MDFD", 9, 1, 3},
        {"MDFD", 10, 1, 5},   {"MDFD", 12, 0, 7},   {"MDFD", 12, 1, 8},   {"MDFD", 9, -1, 2},   {"MERD", 17, 1, 7},
        {"MERD", 17, 19, 25}, {"MERD", 17, 20, 29}, {"MERD", 17, 22, 29}, {"MERD", 17, 23, 0},  {"MERD", 15, -1, 4},
        {"MOBJ", 15, -1, 3},  {"MFRM", 15, -1, 0},  {"MFRM", 27, -1, 0},  {"MTSK", 37, -1, 10}, {"MOBJ", 33, -1, 9},
        {"MTSK", 33, -1, 6},  {"DESD", 21, -1, 12}, {"MFRM", 28, -1, 5},  {"MDFD", 20, -1, 9},  {"TEXT", 26, -1, 0},
        {"MDFD", 13, -1, 0},
    };
    for (const Row &row : rows)
        EXPECT_EQ(ShapeColourIndex(ColourKindOf(row.fileType), row.type, row.subKind), row.index)
            << row.fileType << " type " << row.type << " sub-kind " << row.subKind;
}

// The types without sub-kinds take one index per document kind whatever the shape tells, from
// whichever family draws them; a type no kind colours (and every type outside the seven kinds)
// keeps its own colour.
TEST(DefaultShapeColours, FixedIndexesOfEveryTypeByKind)
{
    // The order here is a contract with the arrays below, which are read by position. Inserting a
    // kind means inserting a column in every row that lists values.
    const ColourKind kinds[] = {ColourKind::StructureChart, ColourKind::DataFlow, ColourKind::ClassModel,
                                ColourKind::State,          ColourKind::Object,   ColourKind::Task,
                                ColourKind::Screen};
    // Columns in the order of `kinds`.
    const std::map<std::int16_t, std::array<int, 7>> fixed = {
        {1, {1, 1, 1, 1, 1, 1, 1}},
        {3, {6, 0, 0, 0, 0, 0, 0}},
        {6, {5, 0, 0, 0, 0, 0, 0}},
        {7, {10, 13, 28, 8, 12, 13, 9}},
        {8, {11, 12, 27, 7, 11, 12, 8}},
        {11, {0, 6, 0, 0, 0, 0, 0}},
        {13, {0, 0, 2, 0, 0, 0, 0}},
        {14, {0, 0, 3, 0, 0, 0, 0}},
        {15, {0, 0, 4, 4, 3, 3, 0}},
        {16, {0, 0, 5, 0, 0, 0, 0}},
        {18, {0, 0, 0, 2, 0, 0, 0}},
        {19, {0, 0, 0, 3, 0, 0, 0}},
        {20, {0, 9, 0, 0, 0, 0, 0}},
        {21, {12, 10, 6, 5, 5, 5, 6}},
        {22, {0, 0, 0, 0, 0, 0, 2}},
        {24, {0, 0, 0, 0, 0, 0, 3}},
        {25, {0, 0, 0, 0, 0, 0, 4}},
        {26, {13, 11, 26, 6, 10, 11, 7}},
        {28, {0, 0, 0, 0, 0, 0, 5}},
        {29, {0, 0, 0, 0, 0, 2, 0}},
        {30, {0, 0, 0, 0, 2, 0, 0}},
        {31, {0, 0, 0, 0, 0, 4, 0}},
        {32, {0, 0, 0, 0, 4, 0, 0}},
        {33, {0, 0, 0, 0, 9, 6, 0}},
        {34, {0, 0, 0, 0, 0, 7, 0}},
        {35, {0, 0, 0, 0, 0, 8, 0}},
        {36, {0, 0, 0, 0, 0, 9, 0}},
        {37, {0, 0, 0, 0, 0, 10, 0}},
        {5, {}},
        {23, {}},
        {27, {}},
        {38, {}},
        {63, {}},
    };
    // Rows written with empty braces are value-initialised arrays of seven zeros, so types 5, 23,
    // 27, 38 and 63 are expected to be uncoloured in each kind. Running three sub-kinds against
    // one expected index shows that the sub-kind is ignored for these types.
    for (const auto &[type, indexes] : fixed)
        for (const std::int16_t subKind : {kUnknownSubKind, std::int16_t{0}, std::int16_t{1}}) {
            // The failure text prints a one-based column, so "kind 3" is ClassModel.
            for (std::size_t k = 0; k < std::size(kinds); ++k)
                EXPECT_EQ(ShapeColourIndex(kinds[k], type, subKind), indexes[k])
                    << "kind " << k + 1 << " type " << type << " sub-kind " << subKind;
            // Without a colour kind the answer must be 0, even for type 1, which has index 1 in
            // the seven kinds.
            EXPECT_EQ(ShapeColourIndex(ColourKind::None, type, subKind), 0) << "type " << type;
        }
}

// The types coloured by a sub-kind are coloured only by the kinds that draw them; a resource only by
// task diagrams.
TEST(DefaultShapeColours, SubKindTypesTakeNoColourOutsideTheirKinds)
{
    const char *const kinds[] = {"DESD", "MDFD", "MERD", "MSTD", "MOBJ", "MTSK", "MFRM"};
    // Names the document kinds that must colour this type and sub-kind; a kind missing from the
    // set is expected to give 0.
    struct Row {
        std::int16_t type, subKind;
        std::set<std::string> colouredBy;
    };
    const Row rows[] = {
        {2, 1, {"DESD"}},  {4, 1, {"DESD", "MOBJ"}}, {9, 0, {"MDFD"}},  {10, 0, {"MDFD"}}, {12, 1, {"MDFD"}},
        {17, 5, {"MERD"}}, {37, -1, {"MTSK"}},       {37, 2, {"MTSK"}}, {4, 2, {"MOBJ"}},
    };
    // Compares coloured or not, rather than the index itself. For type 4 with sub-kind 1 the
    // answer must be nonzero for DESD and MOBJ and 0 for the other five kinds.
    for (const Row &row : rows)
        for (const char *kind : kinds)
            EXPECT_EQ(ShapeColourIndex(ColourKindOf(kind), row.type, row.subKind) != 0, row.colouredBy.count(kind) > 0)
                << kind << " type " << row.type << " sub-kind " << row.subKind;
}

// A type's own colour answer is found from its registration to its removal, replaced by a test's
// stand-in and put back, for codes inside and past the index kept beside the answers.
TEST(DefaultShapeColours, OwnAnswersAreFoundFromRegistrationToRemoval)
{
    // The same sequence runs for a small and a large code, because the two may be looked up in
    // different ways.
    for (const std::int16_t code : {std::int16_t{60}, std::int16_t{500}}) {
        SCOPED_TRACE(code);
        // The code must be unclaimed at the start; otherwise the checks below could pass on an
        // answer registered elsewhere.
        EXPECT_EQ(ShapeColourIndex(ColourKind::Task, code, 1), 0);
        // The answer adds 20 to the sub-kind, so sub-kind 1 gives 21. That shows the sub-kind
        // reaches the registered function and is not replaced by a constant.
        RegisterShapeColours(code, [](ColourKind, std::int16_t subKind) { return subKind + 20; });
        EXPECT_EQ(ShapeColourIndex(ColourKind::Task, code, 1), 21);
        {
            // The object returned by ReplaceFor must be kept in a named variable: the replacement
            // lasts as long as it does. Leaving the block puts the first answer back, which is why
            // 21 is expected again afterwards.
            const auto standIn = ReplaceFor(RegisterShapeColours, code,
                                            ShapeColourBySubKind([](ColourKind, std::int16_t) { return 3; }));
            EXPECT_EQ(ShapeColourIndex(ColourKind::Task, code, 1), 3);
        }
        EXPECT_EQ(ShapeColourIndex(ColourKind::Task, code, 1), 21);
        // The registration table outlives this test, so the code has to be removed here or later
        // tests would still find the answer.
        UnregisterShapeColours(code);
        EXPECT_EQ(ShapeColourIndex(ColourKind::Task, code, 1), 0);
    }
}

class ViewColours : public ViewFixture {};

// SetDefaultColors looks up the shape's one-based colour index and reads the slot one below it.
// Type 26 has index 11 in MDFD, hence slot 10, and index 13 in DESD, hence slot 12.
TEST_F(ViewColours, NewShapesTakeTheLineColourOfTheirRole)
{
    make("MDFD");
    doc->DefaultColor[10] = toStored(stored(200, 0, 0));
    std::unique_ptr<TDgmShape> text = view->CreateShape(26);
    doc->SetDefaultColors(*text);
    EXPECT_EQ(text->fColor, stored(200, 0, 0));

    // A second make replaces the document and its view, so the slot set for the first document has
    // no effect on what follows.
    make("DESD");
    doc->DefaultColor[12] = toStored(stored(0, 0, 200));
    text = view->CreateShape(26);
    doc->SetDefaultColors(*text);
    EXPECT_EQ(text->fColor, stored(0, 0, 200));

    // A picture in a screen model has no role: it keeps what it has.
    make("MFRM");
    // Each slot is filled with one telltale colour, so a wrong lookup would change the picture
    // whichever slot it hit. Type 27 has index 0, so its own colour must survive.
    doc->DefaultColor = FilledColorSlots(toStored(stored(1, 2, 3)));
    TDgmShape *pict = addShape(27, SRect{10, 10, 40, 40});
    pict->fColor = stored(9, 9, 9);
    doc->SetDefaultColors(*pict);
    EXPECT_EQ(pict->fColor, stored(9, 9, 9));
}

// Redrawing copies the background colour into the shape's fBkgdColor, by the same one-based index
// as line colours. A change to the table therefore shows in the shapes after the next ForceRedraw.
TEST_F(ViewColours, FillsFollowTheBackgroundTableOnEveryRedraw)
{
    make("MDFD");
    // Lets fCounter serve as the sub-kind of type 9 shapes, so the test can choose it freely. The
    // returned object is held to the end of the test because the replacement ends with it.
    const auto subKinds = ReplaceFor(RegisterShapeSubKind, 9,
                                     [](const TDgmShape &shape) { return std::int16_t(shape.fCounter); });
    TDgmShape *data = addBase(9, SRect{10, 10, 50, 50});
    TDgmShape *control = addBase(9, SRect{60, 10, 100, 50});
    control->fCounter = 1; // the test's stand-in for a control process
    // The first redraw establishes that both shapes start out white, so the later difference can
    // come only from the changed slot.
    view->ForceRedraw();
    const SystemColor white = RGBColorToColor(kStoredWhite);
    EXPECT_EQ(data->fBkgdColor, white);

    // Slot 1 belongs to index 2, which is type 9 with sub-kind 0. The second shape has sub-kind 1
    // and index 3, so it reads slot 2 and must stay white.
    doc->BackgroundColor[1] = toStored(stored(10, 200, 10));
    view->ForceRedraw();
    EXPECT_EQ(data->fBkgdColor, stored(10, 200, 10));
    EXPECT_EQ(control->fBkgdColor, white);
}

// Drawing --------------------------------------------------------------------------------------------

class ViewDrawing : public ViewFixture {};

TEST_F(ViewDrawing, PageTitlesNumberAcrossFirst)
{
    // A diagram of a single page carries the document's name but no page suffix.
    make("MDFD", 1, 1);
    EXPECT_EQ(view->PageTitle(1).find(" p"), std::string::npos);
    EXPECT_NE(view->PageTitle(1).find("Kind.dfd"), std::string::npos);

    make("MDFD", 2, 3);
    // Cuts page 1's title at the last " p", so an earlier " p" in the document's name would not
    // shorten the base.
    const std::string base = view->PageTitle(1).substr(0, view->PageTitle(1).rfind(" p"));
    for (std::int16_t page = 1; page <= 6; ++page)
        EXPECT_EQ(view->PageTitle(page), base + " p" + std::to_string(page));

    // Drawn: the title of page 2 lies in the second column, above the bottom of the first row.
    doc->ShowDiagramTitles = true;
    view->ForceRedraw();
    // Looks for a single non-white pixel in a strip 20 high and 180 wide. Finding it in the second
    // column of the first row confirms that numbering goes across before it goes down.
    const QImage image = picture();
    bool ink = false;
    for (int y = doc->PageHigh - 20; y < doc->PageHigh; ++y)
        for (int x = doc->PageWide + 200; x < doc->PageWide + 380; ++x)
            ink = ink || image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(ink);
}

TEST_F(ViewDrawing, FullNumberingPrefixes)
{
    make("MDFD");
    view->ForceRedraw();
    // NumberWidth is set by hand after the redraw, so that the test, and not the drawing, decides
    // the room available for the prefix.
    view->NumberWidth = 200;
    EXPECT_EQ(view->NumberPrefixFor("0"), "");
    EXPECT_EQ(view->NumberPrefixFor(""), "");
    EXPECT_EQ(view->NumberPrefixFor("2.1"), "2.1.");
    // With full numbering off the parent's number is left out, whatever room there is.
    doc->FullNumbering = false;
    EXPECT_EQ(view->NumberPrefixFor("2.1"), "");
    doc->FullNumbering = true;

    // A number too wide for the room: a star, a tail that reaches the narrowed room, a point.
    view->NumberWidth = 40;
    const std::string prefix = view->NumberPrefixFor("4.12.3.7.99.100");
    // Stops the test here if the prefix is too short, since front and back on an empty string are
    // undefined.
    ASSERT_GE(prefix.size(), 3u);
    EXPECT_EQ(prefix.front(), '*');
    EXPECT_EQ(prefix.back(), '.');
    EXPECT_EQ(view->NumberWidth, 22);
    // The whole number with its star and final point is 17 characters long, so a shorter prefix
    // shows that some of it was dropped.
    EXPECT_LT(prefix.size(), std::string("*4.12.3.7.99.100.").size());
}

TEST_F(ViewDrawing, EveryFifthGridLineIsYellow)
{
    // Holds pixel positions for one grid size: the fifth line, the first line, and another
    // ordinary line. For grid 9 these are 45, 9 and 36, the last being the line just before the
    // yellow one.
    struct Case {
        std::int16_t grid;
        int yellow, grey1, grey2;
    };
    // The size 2056 is 8 * 256 + 8, a packed value whose two bytes are both 8. Its yellow line is
    // therefore at 40, the fifth multiple of 8, and not at five times 2056.
    for (const Case &c : {Case{9, 45, 9, 36}, Case{10, 50, 10, 40}, Case{2056, 40, 8, 16}}) {
        // A fresh document for each size keeps the previous grid out of the picture.
        make("MDFD");
        doc->ShowGridLines = true;
        doc->GridSize = c.grid;
        view->ForceRedraw();
        const QImage image = picture();
        // Row and column 301 lie between the lines of every grid tried.
        EXPECT_EQ(image.pixel(c.yellow, 301), rgb(255, 255, 0)) << "grid " << c.grid;
        EXPECT_EQ(image.pixel(c.grey1, 301), rgb(235, 235, 235)) << "grid " << c.grid;
        EXPECT_EQ(image.pixel(c.grey2, 301), rgb(235, 235, 235)) << "grid " << c.grid;
        EXPECT_EQ(image.pixel(301, c.yellow), rgb(255, 255, 0)) << "grid " << c.grid;
        EXPECT_EQ(image.pixel(301, c.grey1), rgb(235, 235, 235)) << "grid " << c.grid;
    }
}

TEST_F(ViewDrawing, AClipboardCopyHasNoGridTitlesOrBreaks)
{
    make("MDFD", 2, 2);
    // The decorations are turned on and drawn once first, so the empty copy later shows that they
    // were suppressed rather than never requested.
    doc->ShowGridLines = doc->ShowDiagramTitles = doc->ShowPageBreaks = true;
    view->ForceRedraw();
    const QImage decorated = picture();
    // The break is dotted, so counting black pixels over 40 rows and asking for more than five
    // allows for the gaps.
    int breakDots = 0; // the dotted page break between the columns
    for (int y = 0; y < 40; ++y)
        breakDots += decorated.pixel(doc->PageWide, y) == rgb(0, 0, 0);
    EXPECT_GT(breakDots, 5);

    doc->fForClipboard = true;
    view->ForceRedraw();
    const QImage copy = picture();
    // One pixel in three is sampled in each direction to keep the scan short. ASSERT ends the test
    // at the first mark instead of reporting thousands.
    for (int y = 0; y < copy.height(); y += 3)
        for (int x = 0; x < copy.width(); x += 3)
            ASSERT_EQ(copy.pixel(x, y), rgb(255, 255, 255)) << x << "," << y;
}

TEST_F(ViewDrawing, SelectedShapesAreHiddenWhileDragged)
{
    make("MDFD");
    // The handles belong to the widget's overlay, so they can be inspected only once a widget is
    // attached.
    DiagramWidget widget;
    view->AttachWidget(&widget);
    TDgmShape *symbol = addShape(7, SRect{100, 100, 160, 160});
    ASSERT_TRUE(symbol);
    // Black makes the outline differ from the white page, which the ink count relies on.
    symbol->fColor = stored(0, 0, 0);
    view->ForceRedraw();
    // Counts non-white pixels in the symbol's extent plus five pixels around it, so an outline
    // that reaches slightly past the extent is included.
    auto inked = [this] {
        const QImage image = picture();
        int n = 0;
        for (int y = 95; y < 165; ++y)
            for (int x = 95; x < 165; ++x)
                n += image.pixel(x, y) != qRgb(255, 255, 255);
        return n;
    };
    EXPECT_GT(inked(), 0);

    view->SelectShape(*symbol, true);
    EXPECT_FALSE(widget.Handles()->figures().empty());
    // The number of handles is remembered and not written out, so the test asks only that
    // refreshing and highlighting do not add duplicates.
    const std::size_t handles = widget.Handles()->figures().size();
    // Showing the same handles again leaves them once.
    view->RefreshHandles();
    view->SetHighlight(hlOn, hlOn);
    EXPECT_EQ(widget.Handles()->figures().size(), handles);

    // The flag acts through the redraw that follows: it removes the shape from the picture and the
    // handles from the overlay, although the shape remains selected.
    view->SelectionHidden = true;
    view->ForceRedraw();
    EXPECT_EQ(inked(), 0);
    EXPECT_TRUE(widget.Handles()->figures().empty());
    view->SelectionHidden = false;
    view->DeselectAll();
    EXPECT_TRUE(widget.Handles()->figures().empty());
    EXPECT_FALSE(symbol->fIsSelected);
}

// Pictures taken before and after selecting are compared as whole images, so a single handle pixel
// drawn into the buffer would fail the test. The handles live in the widget's overlay instead.
TEST_F(ViewDrawing, HandlesNeverReachThePicture)
{
    make("MDFD");
    DiagramWidget widget;
    view->AttachWidget(&widget);
    TDgmShape *symbol = addShape(7, SRect{100, 100, 160, 160});
    view->ForceRedraw();
    const QImage before = picture();
    view->SelectShape(*symbol, true);
    view->ForceRedraw();
    EXPECT_EQ(picture(), before);
}

TEST_F(ViewDrawing, TheLowerTitleBlockIsRecorded)
{
    // Two pages side by side with a block on each give two drawings, of which TitleBlockRect keeps
    // one.
    make("MDFD", 2, 1);
    doc->TitleBlock.RowCount = 1;
    doc->TitleBlock.EachPage = true;
    view->ForceRedraw();
    ASSERT_EQ(view->blocksDrawn.size(), 2u);
    // Page 1's block lies at the top (0); page 2's lower down wins.
    EXPECT_EQ(view->TitleBlockRect.Top, doc->PageHigh - 40);
    // The left edge is measured from the right side of the second column, so this also shows that
    // the recorded rectangle is in diagram coordinates and not relative to its page.
    EXPECT_EQ(view->TitleBlockRect.Left, 2 * doc->PageWide - 100);

    // One block on the last page only.
    doc->TitleBlock.EachPage = false;
    doc->TitleBlock.Position = 4;
    // The list grows with each redraw, so it is emptied before each count.
    view->blocksDrawn.clear();
    view->ForceRedraw();
    ASSERT_EQ(view->blocksDrawn.size(), 1u);
    EXPECT_EQ(view->blocksDrawn[0].X, 2);
    EXPECT_EQ(view->blocksDrawn[0].Y, 1);

    // A clipboard copy places none.
    doc->fForClipboard = true;
    view->blocksDrawn.clear();
    view->ForceRedraw();
    EXPECT_TRUE(view->blocksDrawn.empty());
    // The rectangle is reset as well. Otherwise the place from the previous redraw would remain
    // although no block was drawn.
    EXPECT_EQ(view->TitleBlockRect, (SRect{0, 0, 0, 0}));
}

// Each redraw begins by collecting the settings from the document, so KindSettings is a copy that
// is current only after ForceRedraw. Changing ShowLogical on the current level has no effect on it
// until then.
TEST_F(ViewDrawing, PrepareToDrawAsksTheKind)
{
    make("MERD");
    doc->keyMarking = 3;
    view->ForceRedraw();
    EXPECT_GT(doc->settingsAsked, 0);
    EXPECT_EQ(view->KindSettings.KeyMarking, 3);
    EXPECT_TRUE(view->KindSettings.LogicalView);
    doc->Diagram(doc->CurrentLevel)->ShowLogical = false;
    view->ForceRedraw();
    EXPECT_FALSE(view->KindSettings.LogicalView);
}

TEST_F(ViewDrawing, AnImageTooLargeIsRefusedAndTheOldOneKept)
{
    make("MDFD", 2, 2);
    const std::int32_t width = view->ImageWidth();
    // A refused resize returns false and must leave the existing picture and its size untouched.
    EXPECT_FALSE(view->ResizeImage(40000, 40000));
    EXPECT_EQ(view->ImageWidth(), width);
    // Changing the page count resizes the view's picture too; this successful step sets the width
    // that the refusal below must preserve.
    doc->SetPageCount(10, 10);
    EXPECT_EQ(view->ImageWidth(), 10 * doc->PageWide);
    // 30 by 30 pages at 200 % would take 6 GB: refused, message 7, the old picture kept.
    doc->ScaleFactor = 8;
    // LastError keeps the last message number until it is overwritten, so it is cleared to make
    // sure the 7 comes from the next call.
    LastError = 0;
    doc->SetPageCount(30, 30);
    EXPECT_EQ(LastError, 7);
    EXPECT_EQ(view->ImageWidth(), 10 * doc->PageWide);
}

TEST_F(ViewDrawing, ASizeOutOfRangeIsRefusedWithTheLimitItKeeps)
{
    make("MDFD", 2, 2);
    LastError = 0;
    // Zero pages across lies below the range. Message 136 is raised and the count becomes 1, so
    // the picture is exactly one page wide.
    doc->SetPageCount(0, 1);
    EXPECT_EQ(LastError, 136);
    EXPECT_EQ(view->ImageWidth(), doc->PageWide) << "clamped to the smallest size";
    std::string text;
    GetMessageText(136, text);
    // The limit is built from kMaxPages, so the message text has to follow when that constant
    // changes.
    const std::string limit = "1-" + std::to_string(kMaxPages) + " pages";
    EXPECT_NE(text.find(limit + " horizontally and " + limit + " vertically"), std::string::npos) << text;
}

TEST_F(ViewDrawing, AnAreaDrawnAgainMatchesAWholeRedraw)
{
    make("MDFD");
    doc->ShowGridLines = true;
    TDgmShape *a = addShape(7, SRect{20, 20, 80, 80});
    addShape(7, SRect{200, 200, 260, 260});
    view->ForceRedraw();
    // The symbol moves from 20-80 to 70-130 horizontally. The rectangle redrawn next spans 20 to
    // 130, covering both places: a narrower one would leave the old outline behind or miss part of
    // the new one.
    a->Move(SPoint{50, 0});
    view->InvalidateDiagramRect(SRect{20, 20, 130, 80});
    // The partial result has to be copied before ForceRedraw, which draws over the same buffer.
    const QImage partial = picture();
    view->ForceRedraw();
    EXPECT_EQ(partial, picture());
}

// A view shown in a window keeps a back buffer about the window's size, not the diagram's, and
// draws what scrolling brings into view as a whole redraw draws it.
TEST_F(ViewDrawing, TheBackBufferFollowsTheWindowAndScrollingDrawsWhatComesIntoView)
{
    make("MDFD", 10, 10);
    doc->ShowGridLines = true;
    ASSERT_TRUE(addShape(7, SRect{100, 100, 160, 160}));
    ASSERT_TRUE(addShape(7, SRect{5000, 5000, 5060, 5060}));
    view->ForceRedraw();
    // Taken before a widget is attached, this full picture serves as the reference for each
    // cut-out compared below.
    const QImage whole = picture(); // without a widget: the whole diagram
    ASSERT_EQ(whole.size(), QSize(10 * doc->PageWide, 10 * doc->PageHigh));

    DiagramWidget widget;
    widget.resize(400, 300);
    view->AttachWidget(&widget);
    widget.show();
    // Lets Qt deliver the show and layout events, so the viewport has its size before the buffer
    // is measured.
    QApplication::processEvents();
    view->ForceRedraw();
    const QRect window = view->Image().window();
    EXPECT_EQ(view->ImageWidth(), whole.width()) << "the picture keeps the diagram's size";
    // The areas are multiplied as 64-bit numbers because the pixel count of a large diagram can
    // exceed an int. One eighth is a loose ceiling that still fails if the buffer grows with the
    // diagram.
    EXPECT_LT(qint64(window.width()) * window.height(), qint64(whole.width()) * whole.height() / 8);
    EXPECT_TRUE(window.contains(QRect(100, 100, 60, 60)));
    EXPECT_FALSE(window.contains(QPoint(5030, 5030)));
    // With a widget attached picture() holds just the buffer's window, so it is compared with the
    // same cut-out of the full drawing.
    EXPECT_EQ(picture(), whole.copy(window));

    // The scroll position and the area to cover are given together and must agree. From 4900 the
    // viewport reaches past 5060 in both directions, so the second symbol comes into view.
    view->SetScrollPosition(QPoint(4900, 4900));
    view->CoverVisibleArea(QRect(QPoint(4900, 4900), widget.viewport()->size()));
    const QRect moved = view->Image().window();
    ASSERT_TRUE(moved.contains(QRect(5000, 5000, 60, 60)));
    EXPECT_EQ(picture(), whole.copy(moved));

    // An area drawn again in the moved window lands where it belongs.
    view->InvalidateDiagramRect(SRect{4990, 4990, 5070, 5070});
    EXPECT_EQ(picture(), whole.copy(moved));
}

// Zoomed out, a window shows more of the diagram than at 100 %: the margin drawn around what it
// shows shrinks with the zoom, and what is drawn is what a whole redraw at that zoom draws.
TEST_F(ViewDrawing, ZoomedOutTheBufferHoldsLittleMoreThanTheWindowShows)
{
    make("MDFD", 10, 10);
    doc->ShowGridLines = true;
    ASSERT_TRUE(addShape(7, SRect{100, 100, 160, 160}));
    ASSERT_TRUE(addShape(7, SRect{3000, 2000, 3060, 2060}));
    view->SetZoom(1);               // 25 %
    const QImage whole = picture(); // without a widget: the whole diagram
    ASSERT_EQ(whole.size(), QSize(view->ImageWidth(), view->ImageHeight()));
    // At 25 % the width should be a quarter; asking for less than a third leaves room for
    // rounding.
    ASSERT_LT(whole.width(), 10 * doc->PageWide / 3);

    DiagramWidget widget;
    widget.resize(400, 300);
    view->AttachWidget(&widget);
    widget.show();
    QApplication::processEvents();
    // Changing the zoom with the widget attached has the buffer chosen for a window, unlike the
    // reference picture taken earlier without one.
    view->SetZoom(4);
    view->SetZoom(1);
    const QRect window = view->Image().window();
    // A window not laid out as large as a common one counts as one of 1,024 by 768 pixels.
    const QSize shown = widget.viewport()->size().expandedTo(QSize(1024, 768));
    EXPECT_TRUE(window.contains(QRect(QPoint(0, 0), shown).intersected(whole.rect())));
    // The margin is half a window times the zoom: a half of a quarter is one eighth. For 1024 by
    // 768 that allows 128 and 96 pixels more, plus one for rounding, or 1153 by 865 at most.
    EXPECT_LE(window.width(), shown.width() + shown.width() / 8 + 1);
    EXPECT_LE(window.height(), shown.height() + shown.height() / 8 + 1);
    EXPECT_EQ(picture(), whole.copy(window));

    // At 100 % the margin is half a window, as before.
    view->SetZoom(4);
    // For a window counted as 1024 by 768 the expected buffer is 1536 by 1152, cut off where the
    // picture ends. Starting at the diagram's corner, the whole margin falls to the right and
    // below.
    const QRect full = view->Image().window();
    EXPECT_EQ(full,
              QRect(QPoint(0, 0), shown + shown / 2).intersected(QRect(0, 0, view->ImageWidth(), view->ImageHeight())));
}

// Selection -----------------------------------------------------------------------------------------

class ViewSelection : public ViewFixture {};

TEST_F(ViewSelection, SaveAndToggleReplacedShapes)
{
    make("MDFD");
    TDgmShape *a = addShape(7, SRect{10, 10, 40, 40});
    TDgmShape *b = addShape(7, SRect{50, 10, 80, 40});
    // Setting the flag on a shape does not tell the document; UpdateSelectionState has to follow
    // so that its summary of the selection is right.
    a->fIsSelected = true;
    doc->UpdateSelectionState();
    // Copies each shape's present selection into fWasSelected, so an undo can later find what was
    // selected.
    view->SaveSelectionState(false);
    EXPECT_TRUE(a->fWasSelected);
    EXPECT_FALSE(b->fWasSelected);

    // A cut hides what it took (fWasInvisible marks the shapes to flip).
    a->fWasInvisible = true;
    // Flips fInvisible for the marked shapes and leaves their selection alone. A second call flips
    // it back, so the same step serves both undo and redo.
    view->ToggleReplacedShapes();
    EXPECT_TRUE(a->fInvisible);
    EXPECT_TRUE(a->fIsSelected);
    view->ToggleReplacedShapes();
    EXPECT_FALSE(a->fInvisible);

    view->SelectAll();
    EXPECT_TRUE(a->fIsSelected && b->fIsSelected);
    EXPECT_TRUE(doc->AnySelected);
}

TEST_F(ViewSelection, CanShowPropertiesByType)
{
    make("MDFD");
    for (std::int16_t type = 1; type <= 37; ++type) {
        if (type == 5 || type == 23)
            continue;
        // A new document for each type makes sure exactly one shape is selected; shapes left from
        // earlier turns would count as well.
        make("MDFD");
        TDgmShape *shape = addBase(type, SRect{10, 10, 40, 40});
        shape->fIsSelected = true;
        doc->UpdateSelectionState();
        const bool expected = !(type == 3 || type == 5 || type == 14 || type == 23 || type == 26 || type == 27);
        EXPECT_EQ(view->CanShowProperties(), expected) << "type " << type;
    }
    make("MDFD");
    TDgmShape *a = addBase(1, SRect{10, 10, 40, 40});
    TDgmShape *b = addBase(1, SRect{50, 10, 80, 40});
    // Type 1 on its own has properties, so the refusal here comes from there being two shapes
    // selected.
    a->fIsSelected = b->fIsSelected = true;
    doc->UpdateSelectionState();
    EXPECT_FALSE(view->CanShowProperties());
}

// Grid, keys and tools ------------------------------------------------------------------------------

class ViewEditing : public ViewFixture {};

TEST_F(ViewEditing, SnappingWithOneAndTwoPartGridSizes)
{
    make("MDFD");
    doc->GridOn = true;
    // A grid size packs two bytes: the low one is the horizontal spacing and the high one the
    // vertical. (10 << 8) | 6 thus gives 6 across and 10 down.
    struct Case {
        std::int16_t gridSize;
        SPoint spacing, snapped;
    };
    // When one byte is zero the other serves both directions, so 8 and 2048 both mean 8 by 8; when
    // both are zero the spacing is 1. Snapping goes down to the grid line at or before the point:
    // with spacing 8, (13, 21) becomes (8, 16), though 16 and 24 are nearer.
    const Case cases[] = {
        {8, {8, 8}, {8, 16}},
        {2056, {8, 8}, {8, 16}},
        {2048, {8, 8}, {8, 16}},
        {0, {1, 1}, {13, 21}},
        {(10 << 8) | 6, {6, 10}, {12, 20}},
    };
    for (const Case &c : cases) {
        doc->GridSize = c.gridSize;
        EXPECT_EQ(view->GridSpacing(), c.spacing) << c.gridSize;
        auto shape = std::make_unique<TDgmShape>();
        shape->IShape(SRect{3, 11, 23, 31});
        // Snapping works on the shape's centre in fPos, so the centre must be computed after the
        // rectangle is set.
        shape->CalcCenter(); // (13, 21)
        view->SnapShapeToGrid(*shape);
        EXPECT_EQ(shape->fPos, c.snapped) << c.gridSize;
    }
    // With the grid off the point comes back unchanged, although the last grid size is still set.
    doc->GridOn = false;
    EXPECT_EQ(view->SnapPointToGrid(SPoint{13, 21}), (SPoint{13, 21}));
}

TEST_F(ViewEditing, ArrowKeysMoveOrRefuse)
{
    make("DESD");
    TDgmShape *text = addShape(26, SRect{100, 100, 140, 112});
    TDgmShape *module = addBase(2, SRect{200, 100, 260, 140});
    text->fIsSelected = module->fIsSelected = true;
    doc->UpdateSelectionState();
    // Both rectangles are kept because a refusal covers the whole selection: the text could move
    // alone, but must stay when the module is refused.
    const SRect moduleBefore = module->fExtentRect, textBefore = text->fExtentRect;
    // The refusal must be the same with and without Shift, with one message for each key press.
    for (bool shift : {false, true}) {
        boxes.clear();
        view->MoveSelectionByKey(39, shift);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("arrow keys"), std::string::npos);
        EXPECT_EQ(module->fExtentRect, moduleBefore);
        EXPECT_EQ(text->fExtentRect, textBefore);
    }

    module->fIsSelected = false;
    doc->UpdateSelectionState();
    boxes.clear();
    // Key codes 37 to 40 are left, up, right and down. Without Shift a press moves the selection
    // by one unit, so these two calls add 1 to the top and take 1 from the left.
    view->MoveSelectionByKey(40);
    view->MoveSelectionByKey(37);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(text->fExtentRect.Top, textBefore.Top + 1);
    EXPECT_EQ(text->fExtentRect.Left, textBefore.Left - 1);

    // A locked diagram ignores the keys.
    doc->Diagram(doc->CurrentLevel)->Locked = true;
    view->MoveSelectionByKey(40);
    EXPECT_EQ(text->fExtentRect.Top, textBefore.Top + 1);
}

// The arrow keys refuse a selection holding a module or a stub, whatever else it holds.
TEST_F(ViewEditing, ArrowKeysRefuseOnlyModulesAndStubs)
{
    // Goes through each type code in the range, so a new type is checked without editing the test.
    // Key 39 moves the left edge from 200 to 201, or a refusal leaves it at 200 and shows one
    // message.
    for (std::int16_t type = kFirstShapeType; type <= kLastShapeTypeCode; ++type) {
        SCOPED_TRACE(type);
        make("DESD");
        TDgmShape *shape = addBase(type, SRect{200, 100, 260, 140});
        ASSERT_NE(shape, nullptr);
        shape->fIsSelected = true;
        doc->UpdateSelectionState();
        boxes.clear();
        view->MoveSelectionByKey(39);
        const bool refused = type == kModuleType || type == kStubType;
        EXPECT_EQ(boxes.size(), refused ? 1u : 0u);
        EXPECT_EQ(shape->fExtentRect.Left, refused ? 200 : 201);
    }
}

// Tool and SavedTool trade places: 30 and 0 become 0 and 30, and the next call restores them.
// While a line is being drawn the call does nothing, so the line's tool cannot change halfway.
TEST_F(ViewEditing, TabTogglesTheSelectionArrow)
{
    make("MDFD");
    view->Tool = 30;
    view->ToggleSelectionTool();
    EXPECT_EQ(view->Tool, 0);
    EXPECT_EQ(view->SavedTool, 30);
    view->ToggleSelectionTool();
    EXPECT_EQ(view->Tool, 30);
    EXPECT_EQ(view->SavedTool, 0);

    view->LineInProgress = true;
    view->ToggleSelectionTool();
    EXPECT_EQ(view->Tool, 30);
    EXPECT_EQ(view->SavedTool, 0);
}

TEST_F(ViewEditing, KnobsSizersAndBends)
{
    make("MDFD");
    TDgmShape *bar = addShape(20, SRect{100, 100, 200, 140});
    ASSERT_TRUE(bar);
    // Knobs sit on the body used for knobs, which may differ from the shape's extent, so their
    // positions are worked out from that rectangle.
    const SRect body = ShapeBodyForKnobs(*bar);
    const std::int16_t midY = static_cast<std::int16_t>((body.Top + body.Bottom) / 2);
    const std::int16_t midX = static_cast<std::int16_t>((body.Left + body.Right) / 2);
    // A type 20 bar has no knobs in the middle of its left and right sides, while the middle of
    // the top has one.
    EXPECT_FALSE(view->PtOnSizeKnob(SPoint{body.Left, midY}, *bar));
    EXPECT_FALSE(view->PtOnSizeKnob(SPoint{body.Right, midY}, *bar));
    EXPECT_TRUE(view->PtOnSizeKnob(SPoint{midX, body.Top}, *bar));

    TDgmShape *symbol = addShape(7, SRect{10, 10, 50, 50});
    // The left knob is centred on (10, 30). A point 3 away is still on it and one 4 away is not.
    EXPECT_TRUE(view->PtOnSizeKnob(SPoint{10, 30}, *symbol));
    EXPECT_TRUE(view->PtOnSizeKnob(SPoint{13, 33}, *symbol));
    EXPECT_FALSE(view->PtOnSizeKnob(SPoint{14, 30}, *symbol)); // right edge of the knob excluded
    EXPECT_TRUE(view->WantsSizer(SPoint{10, 30}, *symbol));
    // Confining objects turns off sizing by hand even at a point that was accepted just before.
    doc->ConfineObjects = true;
    EXPECT_FALSE(view->WantsSizer(SPoint{10, 30}, *symbol));

    TDgmShape *line = addShape(8, SRect{0, 200, 200, 201});
    auto *asLine = dynamic_cast<TLine *>(line);
    ASSERT_TRUE(asLine);
    // Gives the line two known end points 200 apart, so the bends below are judged by their
    // distance from the ends.
    asLine->SetPoints({SPoint{0, 200}, SPoint{200, 200}});
    // Points 5 and 4 units from the ends are refused, since a bend there would crowd the end
    // point. The middle is accepted and turns two points into three.
    EXPECT_FALSE(view->InsertLineBend(SPoint{5, 200}, *line));
    EXPECT_FALSE(view->InsertLineBend(SPoint{196, 200}, *line));
    EXPECT_TRUE(view->InsertLineBend(SPoint{100, 200}, *line));
    EXPECT_EQ(asLine->CountPoints(), 3);
    // Not a line: no bend.
    EXPECT_FALSE(view->InsertLineBend(SPoint{20, 20}, *symbol));
}

TEST_F(ViewEditing, HoverCursorFollowsTheTool)
{
    make("MDFD");
    addShape(7, SRect{10, 10, 50, 50});
    // Setting the position does not change the cursor by itself; UpdateCursor works it out from
    // the position and the current tool.
    view->SetMousePosition(SPoint{20, 20});
    view->UpdateCursor();
    EXPECT_EQ(view->CursorNumber(), kCursorPlus);
    view->SetMousePosition(SPoint{300, 300});
    view->UpdateCursor();
    EXPECT_EQ(view->CursorNumber(), kCursorArrow);
    // The mouse stays over empty ground from here on, so the changes in the cursor come from the
    // tool alone.
    view->Tool = kTextTool;
    view->UpdateCursor();
    EXPECT_EQ(view->CursorNumber(), kCursorTextBeam);
    view->Tool = kDrawnLineTool;
    view->UpdateCursor();
    EXPECT_EQ(view->CursorNumber(), kCursorCross);
    // A tool without a cursor rule of its own uses its number as the cursor number.
    view->Tool = 33;
    view->UpdateCursor();
    EXPECT_EQ(view->CursorNumber(), 33);
}

TEST_F(ViewEditing, CreateShapeAppliesTheDocumentsDefaults)
{
    make("MDFD");
    doc->Method = 26;
    doc->Smoothing = true;
    // A new shape takes the document's method, and the document is then asked once for its own
    // defaults for that type.
    std::unique_ptr<TDgmShape> text = view->CreateShape(26);
    EXPECT_EQ(text->fMethod, 26);
    EXPECT_EQ(doc->kindDefaulted, std::vector<std::int16_t>{26});
    EXPECT_THROW(view->CreateShape(kRectangleType), MyException); // a type code without a shape class

    // Expected defaults for one method, checked together because the three functions are chosen by
    // the same number.
    struct Rel {
        std::int16_t m, relationship, classType, stateType;
    };
    // The last row, method 0, shows the general values 1, 1 and 2, and the other rows differ from
    // them in at least one column. Method 27, for example, changes only the state type, to 8.
    for (const Rel &r : {Rel{2, 2, 16, 2}, Rel{3, 4, 1, 2}, Rel{4, 10, 1, 2}, Rel{7, 15, 1, 2}, Rel{11, 18, 6, 2},
                         Rel{12, 1, 12, 2}, Rel{26, 22, 1, 2}, Rel{27, 1, 1, 8}, Rel{28, 1, 1, 14}, Rel{0, 1, 1, 2}}) {
        EXPECT_EQ(DefaultRelationshipType(r.m), r.relationship) << r.m;
        EXPECT_EQ(DefaultClassType(r.m), r.classType) << r.m;
        EXPECT_EQ(DefaultStateTypes(r.m).stateType, r.stateType) << r.m;
    }
    EXPECT_EQ(DefaultStateTypes(27).entryType, 9);
    // With the same two flags, method 5 gives couple type 4 while method 0 gives 0, so the method
    // matters as well as the flags.
    EXPECT_EQ(DefaultCoupleSettings(5, false, true).coupleType, 4);
    EXPECT_EQ(DefaultCoupleSettings(5, false, true).dataType, 4);
    EXPECT_TRUE(DefaultCoupleSettings(5, false, true).showNameToDescription);
    EXPECT_TRUE(DefaultCoupleSettings(0, true, false).showNameToDescription);
    EXPECT_EQ(DefaultCoupleSettings(0, false, true).coupleType, 0);
    EXPECT_FALSE(DefaultCoupleSettings(0, false, true).setsShowName);
    EXPECT_EQ(DefaultObjectConnection(1).entryType, 19);
    EXPECT_EQ(DefaultObjectConnection(11).entryType, 103);
    EXPECT_EQ(DefaultObjectConnection(26).node2Head, 1);
    EXPECT_EQ(DefaultSubdiagramStyle(26), 2);
    EXPECT_EQ(DefaultSubdiagramStyle(4), 0);
}

TEST_F(ViewEditing, ChooseShapeRefusesAToolItDoesNotKnow)
{
    make("MDFD");
    // A number may have a cursor and still be no tool for creating shapes in this document.
    // ChooseShape throws for it instead of returning an empty result.
    EXPECT_THROW(view->ChooseShape(33), MyException);
    EXPECT_TRUE(view->ChooseShape(kTextTool));
}

TEST_F(ViewSelection, RemovingShapesWithChildDiagramsAsksFirst)
{
    make("MDFD");
    // A path is an exploding node; given the code of a subdiagram it stands in for one.
    TDgmShape *node = addShape(21, SRect{10, 10, 60, 40});
    auto *explode = dynamic_cast<TExplodeNode *>(node);
    ASSERT_TRUE(explode);
    // The type is changed after creation, so the object keeps its exploding class while the view
    // treats it as the other type.
    node->Typ = 15;
    node->fIsSelected = true;
    doc->UpdateSelectionState();

    explode->fExplosionType = 3; // a file, not a child diagram: nothing to ask
    EXPECT_FALSE(view->ConfirmDeleteExplosions());
    EXPECT_TRUE(boxes.empty());

    explode->fExplosionType = 1;
    // This handler both records the question and answers No, so the test can check the wording as
    // well as the result.
    SetMessageBoxHandler([this](const BoxRequest &request) {
        boxes.push_back(request.text);
        return BoxAnswer::No;
    });
    // The result reads the opposite way to the name: true means stop and false means go on. It is
    // also false when there was nothing to ask.
    EXPECT_TRUE(view->ConfirmDeleteExplosions()); // No: the caller abandons the removal
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("child diagrams"), std::string::npos);
    SetMessageBoxHandler([](const BoxRequest &) { return BoxAnswer::Yes; });
    EXPECT_FALSE(view->ConfirmDeleteExplosions());

    doc->AttrPrompts = true;
    EXPECT_TRUE(view->PromptForAttributes());
    doc->AttrPrompts = false;
    EXPECT_FALSE(view->PromptForAttributes());
}

TEST_F(ViewEditing, OrganizerMembershipHidesOtherPanels)
{
    make("MFRM");
    // Describes a type 28 shape through two ordinary fields: fCounter gives the organizer's type
    // and fSequenceNumber the panel shown. The panel count is fixed at 3.
    ShapeViewRules table;
    table.organizer = [](const TDgmShape &shape) {
        OrganizerFacts facts;
        facts.type = shape.fCounter;
        facts.panelCount = 3;
        facts.shownPanel = shape.fSequenceNumber;
        return facts;
    };
    // Must stay in scope to the end of the test, because the view consults these rules on each
    // membership check.
    const auto organizerRules = ReplaceFor(RegisterShapeViewRules, 28, table);
    TDgmShape *organizer = addBase(28, SRect{0, 0, 300, 300});
    organizer->fCounter = 2;        // organizer type
    organizer->fSequenceNumber = 1; // panel shown
    TDgmShape *onShown = addBase(22, SRect{10, 10, 50, 30});
    TDgmShape *onOther = addBase(22, SRect{10, 40, 50, 60});
    TDgmShape *beyond = addBase(22, SRect{10, 70, 50, 90});
    TDgmShape *orphan = addBase(22, SRect{10, 100, 50, 120});
    // Members point to their organizer by identifier, which is why a member can refer to one that
    // does not exist, as the orphan does with 999.
    for (TDgmShape *member : {onShown, onOther, beyond})
        member->fParentOrganizerID = organizer->fIdentifier;
    onShown->fParentOrganizerPanel = 1;
    onOther->fParentOrganizerPanel = 2;
    beyond->fParentOrganizerPanel = 5;
    orphan->fParentOrganizerID = 999;
    orphan->fParentOrganizerPanel = 1;

    // One pass does two jobs: it hides members of panels not shown, and clears links that lead
    // nowhere. Panel 2 is hidden while panel 1 is shown; panel 5 of 3 and organizer 999 both end
    // with a parent of 0.
    view->CheckOrganizerMembership();
    EXPECT_FALSE(onShown->fParentOrganizerPanelInvisible);
    EXPECT_TRUE(onOther->fParentOrganizerPanelInvisible);
    EXPECT_EQ(beyond->fParentOrganizerID, 0); // the organizer has no fifth panel
    EXPECT_EQ(orphan->fParentOrganizerID, 0);

    // Type 9 keeps every member shown; an invisible organizer hides them all.
    organizer->fCounter = 9;
    view->CheckOrganizerMembership();
    EXPECT_FALSE(onOther->fParentOrganizerPanelInvisible);
    organizer->fInvisible = true;
    view->CheckOrganizerMembership();
    EXPECT_TRUE(onShown->fParentOrganizerPanelInvisible);
}

TEST_F(ViewDrawing, TheDocumentsTitleBlockIsDrawnAndRecorded)
{
    make("MDFD", 2, 2);
    // The fixture's view is freed before another is made for the same document, and the page count
    // is set again so the new view's picture takes the size of 2 by 2 pages.
    view.reset();
    TMultiView plain(doc.get());
    doc->SetPageCount(2, 2);
    TitleBlockRec &block = doc->TitleBlock;
    // A block needs a row, a column and some text before it has anything to draw.
    block.RowCount = 1;
    block.Rows[0].ColCount = 1;
    block.Rows[0].Columns[0].Text = "Quarterly model";
    block.EachPage = false;
    block.Position = 4;
    plain.ForceRedraw();
    const SRect r = plain.TitleBlockRect;
    EXPECT_GT(r.Right, r.Left);
    // On the last page, the bottom right one.
    EXPECT_GT(r.Left, doc->PageWide);
    EXPECT_GT(r.Top, doc->PageHigh);
    const QImage image = plain.Image().picture();
    bool ink = false;
    // Stops at the first inked pixel; any mark inside the recorded rectangle shows that it matches
    // the place drawn.
    for (int y = r.Top; y < r.Bottom && !ink; ++y)
        for (int x = r.Left; x < r.Right && !ink; ++x)
            ink = image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(ink);
}

// Of every type, only objects and the modules of object and task diagrams count as an object or
// module (the ends a message may join), and only structures are hierarchy structures.
TEST_F(ViewSelection, ObjectsOrModulesAndHierarchiesByType)
{
    make("MOBJ");
    ServiceReplacement relationships;
    // Type 17 counts as a hierarchy only for some relationships, so its sub-kind is fixed at 1,
    // which is one of them.
    relationships.Replace(RegisterShapeSubKind, 17, [](const TDgmShape &) { return std::int16_t(1); });
    for (std::int16_t type = 1; type <= 37; ++type) {
        TDgmShape *shape = addBase(type, SRect{10, 10, 40, 40});
        ASSERT_NE(shape, nullptr) << type;
        EXPECT_EQ(IsObjectOrModule(*doc, shape->fIdentifier), type == 30 || type == 33) << "type " << type;
        EXPECT_EQ(IsHierarchyStructure(*shape), type == 17) << "type " << type;
    }
}

TEST_F(ViewSelection, ShapeListHelpers)
{
    make("MOBJ");
    TDgmShape *object = addBase(30, SRect{10, 10, 40, 40});
    TDgmShape *module = addBase(33, SRect{50, 10, 80, 40});
    TDgmShape *text = addShape(26, SRect{90, 10, 120, 22});
    EXPECT_TRUE(IsObjectOrModule(*doc, object->fIdentifier));
    EXPECT_TRUE(IsObjectOrModule(*doc, module->fIdentifier));
    EXPECT_FALSE(IsObjectOrModule(*doc, text->fIdentifier));
    // Identifiers that match no shape give false and no error, both for 0 and for a number that
    // was not handed out.
    EXPECT_FALSE(IsObjectOrModule(*doc, 0));
    EXPECT_FALSE(IsObjectOrModule(*doc, 999));

    // Clones, in order, none shared.
    TDgmShapeList list;
    list.Append(MakeShapeOfType(7, SRect{10, 10, 40, 40}));
    list.Append(MakeShapeOfType(26, SRect{90, 10, 120, 22}));
    std::unique_ptr<TDgmShapeList> copy = CloneShapeList(list);
    ASSERT_EQ(copy->Count(), 2);
    EXPECT_NE(copy->At(1), list.At(1));
    EXPECT_EQ(copy->At(1)->Typ, 26);
    EXPECT_EQ(copy->At(0)->fExtentRect, list.At(0)->fExtentRect);

    ServiceReplacement relationships;
    // Reads the relationship from fCounter, so one shape can run through the values without
    // building a real structure.
    relationships.Replace(RegisterShapeSubKind, 17, [](const TDgmShape &shape) { return shape.fCounter; });
    auto structure = std::make_unique<TDgmShape>();
    structure->Typ = 17;
    for (std::int16_t relationship = 0; relationship <= 22; ++relationship) {
        structure->fCounter = relationship;
        // The values from 0 to 22 left out here, such as 3, 9 and 20, must give false.
        const bool hierarchy = relationship == 1 || relationship == 2 || (relationship >= 4 && relationship <= 8)
                               || relationship == 10 || relationship == 11 || relationship == 15 || relationship == 18
                               || relationship == 19;
        EXPECT_EQ(IsHierarchyStructure(*structure), hierarchy) << relationship;
    }
    // Puts the usual sub-kind answer back early, before the check that does not need it.
    relationships.Restore();
    EXPECT_FALSE(IsHierarchyStructure(*text));
}

TEST_F(ViewDrawing, EveryZoomDrawsTheSameDiagramScaled)
{
    make("MDFD");
    TDgmShape *symbol = addShape(7, SRect{100, 100, 160, 160});
    symbol->fColor = stored(0, 0, 0);
    for (std::int16_t zoom = 1; zoom <= 8; ++zoom) {
        view->SetZoom(zoom);
        const double factor = ZoomFactorOfLevel(zoom);
        // The picture's size is rounded to the nearest pixel and not cut off, so the expected
        // width uses lround.
        EXPECT_EQ(view->ImageWidth(), std::lround(doc->PageWide * factor)) << zoom;
        const QImage image = picture();
        // Ink inside the scaled extent, none well outside it.
        const QRect box = view->DiagramToImage(symbol->fExtentRect);
        int inside = 0, outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const bool ink = image.pixel(x, y) != qRgb(255, 255, 255);
                // The box is widened by two pixels on each side, leaving room for the outline's
                // thickness and for rounding at the smaller zooms.
                if (box.adjusted(-2, -2, 2, 2).contains(x, y))
                    inside += ink;
                else
                    outside += ink;
            }
        EXPECT_GT(inside, 0) << zoom;
        EXPECT_EQ(outside, 0) << zoom;
        // An area drawn again matches the whole picture at this zoom too.
        view->InvalidateDiagramRect(SRect{90, 90, 170, 170});
        EXPECT_EQ(picture(), image) << zoom;
        // Points go back and forth.
        EXPECT_EQ(view->ImageToDiagram(view->DiagramToImage(SPoint{100, 60})), (SPoint{100, 60})) << zoom;
    }
}

TEST_F(ViewDrawing, ACopiedPictureIsPlacedAtItsExtent)
{
    make("MDFD");
    // The print offsets are global, so they are zeroed before each calculation and again at the
    // end to leave nothing for later tests.
    PrintOffsetX = PrintOffsetY = 0;
    SPoint origin{0, 0};
    view->CalcDrawOrigin(SRect{10, 20, 110, 70}, false, false, origin);
    EXPECT_EQ(doc->ClipSize, (SPoint{100, 50}));
    // The origin is the opposite of the rectangle's corner, which moves (10, 20) to (0, 0).
    EXPECT_EQ(origin, (SPoint{-10, -20}));
    PrintOffsetX = PrintOffsetY = 0;
    view->CalcDrawOrigin(SRect{10, 20, 110, 70}, true, true, origin);
    const SRect visible = view->GetVisibleRect();
    EXPECT_EQ(doc->ClipSize.X, visible.Right - visible.Left);
    // Half the spare width goes on each side, less the rectangle's own left edge. With 500
    // visible, (500 - 100) / 2 - 10 is 190, so the rectangle lands at 200 to 300.
    EXPECT_EQ(origin.X, (visible.Right - visible.Left - 100) / 2 - 10);
    PrintOffsetX = PrintOffsetY = 0;
}

// A diagram that shows an icon and is then zoomed in is drawn whole: the icon's clip does not
// stay behind at the smaller picture's size and cut off the shapes further right and down.
TEST_F(ViewDrawing, ZoomingInAfterAnIconDrawsTheWholeDiagram)
{
    make("MDFD");
    // The icon is stored under its number first, since the shape refers to it by that number.
    doc->SetUserIcon(10000, MakeUserIconBlock());
    TDgmShape *withIcon = addShape(kUserSymbolType, SRect{40, 40, 72, 72});
    withIcon->fIconNum = 10000;
    TDgmShape *farRight = addShape(kUserSymbolType, SRect{480, 600, 570, 700});
    for (TDgmShape *shape : {withIcon, farRight})
        shape->fColor = stored(0, 0, 0);
    // The smaller picture has to be drawn first, with the icon in it; going straight to 100 %
    // would not show a clip left over from it.
    view->SetZoom(3);
    view->SetZoom(4);
    const QImage image = picture();
    const QRect frame = view->DiagramToImage(farRight->fExtentRect);
    int ink = 0;
    // Scans the top edge of the far symbol alone. Asking for more than half of its width, and not
    // just one pixel, catches a frame that is partly cut off.
    for (int x = frame.left(); x <= frame.right(); ++x)
        ink += image.pixel(x, frame.top()) != qRgb(255, 255, 255);
    EXPECT_GT(ink, frame.width() / 2) << "the frame of the symbol near the page's corner";
}

// Lifetime --------------------------------------------------------------------------------------------

class ViewLifetime : public ViewFixture {};

// Freeing a document before its view (a fixture, a failed open) must not leave the view reading the
// freed document, in its destructor or anything it is asked afterwards.
TEST_F(ViewLifetime, AViewOutlivingItsDocumentLetsGoOfIt)
{
    make("MDFD");
    // Frees the document first, the reverse of the usual order. Its destruction must clear both of
    // the view's pointers, so that the view's own destructor finds null and not a freed object.
    doc.reset();
    EXPECT_EQ(view->MultiDoc, nullptr);
    EXPECT_EQ(view->fDocument, nullptr);
    view.reset();

    // Making a second document in the fixture frees the first view before its document.
    make("MDFD");
    make("DESD");
    EXPECT_EQ(&view->Doc(), doc.get());
}

namespace diagramviewtest {

// Records, as it goes, whether its document was still there.
class WitnessView : public KindView {
public:
    WitnessView(TMultiDoc *document, bool &documentWasThere) : KindView(document), fWitness(documentWasThere) {}
    // A derived destructor runs before those of its bases, so both pointers can still be read
    // here. A document that had gone first would have set them to null.
    ~WitnessView() override { fWitness = MultiDoc != nullptr && fDocument != nullptr; }

private:
    bool &fWitness;
};

} // namespace diagramviewtest

// A window that closes frees its view while the document is still there, then the document.
TEST_F(ViewLifetime, ClosingAWindowFreesTheViewBeforeTheDocument)
{
    // Starts as false, so the test also fails if the view is not destroyed at all.
    bool documentWasThere = false;
    auto document = std::make_unique<KindDoc>("MDFD");
    // The view takes the plain pointer while the test still owns the document; this must come
    // before the move below, which leaves the local pointer null.
    auto witness = std::make_unique<diagramviewtest::WitnessView>(document.get(), documentWasThere);
    auto *window = new TDocumentWindow;
    // From here the window owns both objects, and deleting it sets off the order of destruction
    // being tested.
    window->SetDocument(std::move(document), std::move(witness));
    delete window;
    EXPECT_TRUE(documentWasThere);
}
