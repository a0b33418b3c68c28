// The title block of diagram documents: its binary record, the "%%" fields, its picture at screen
// and printer scale, and its place on a page.

#include "DiagramFileSupport.h"

#include "app/options/TitleBlock.h"
#include "diagram/storage/TitleBlockBinary.h"
#include "diagram/titleblock/TitleBlockDrawing.h"
#include "diagram/titleblock/TitleBlockFields.h"
#include "runtime/records/CodeTables.h"
#include "runtime/text/TimeStamp.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/PixelText.h"
#include "runtime/draw/ScopedDrawingState.h"

#include <QBuffer>
#include <QImage>

using namespace diagramtest;

namespace {

// Follows a title block from its stored bytes to its drawn pixels. Records are written into memory
// buffers and read back, in one test with single bytes overwritten in between to reach the
// reader's limits. Field expansion reads state outside the text it is given, namely the
// application options, the diagram's record and the document's current page, so these are set
// before a text is expanded. The drawing tests build small records by hand, render them and sample
// pixels; the printing flag and the scales must be set before the picture is made, because its
// size follows from them.
class TitleBlock : public DiagramFileFixture {};

// Takes the text by value because the expansion edits its argument in place; a case's own text
// stays as it was for the failure message.
std::string expand(const TMultiDoc &doc, std::string text, std::int16_t diagram)
{
    ExpandTitleBlockFields(doc, doc.TitleBlock, text, diagram);
    return text;
}

// Writes the record into a buffer and reads it back into `out`.
void roundTrip(const TitleBlockRec &record, TitleBlockRec &out, QByteArray *written = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    BinaryStream stream(&buffer);
    WriteTitleBlockRecord(record, stream);
    if (written)
        *written = buffer.data();
    // Writing left the position at the end, and the stream reads from the same buffer, so without
    // the rewind there would be nothing left to read.
    buffer.seek(0);
    ReadTitleBlockRecord(stream, out);
}

} // namespace

TEST_F(TitleBlock, BinaryRecordWithAndWithoutPicture)
{
    TitleBlockRec record;
    record.RowCount = 2;
    record.Position = 3;
    record.EachPage = false;
    record.PicturePosition = 2;
    // A picture width with no image behind it: the record must still come back with a null
    // PictureImage and take no bytes beyond its fixed size.
    record.PictureWidth = 40;
    record.Rows[1].ColCount = 3;
    record.Rows[1].Columns[2].Text = "cell";
    record.Rows[1].Columns[2].Color = 0x123456;
    record.Rows[1].Columns[2].Bold = true;
    record.Rows[0].Height = 33;
    record.DiagramParameterField[1] = "Author";
    record.DiagramParameterSample[8] = "Sample 9";
    record.DiagramParameterChoice[0] = "Rev <A,B>";

    TitleBlockRec plain;
    QByteArray bytes;
    roundTrip(record, plain, &bytes);
    ASSERT_EQ(bytes.size(), kTitleBlockRecordBytes);
    // Little-endian, unlike the rest of the file.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 2);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0);
    EXPECT_EQ(static_cast<unsigned char>(bytes[2]), 3);
    // The rows begin at byte 32, each with its height first, so this is the low byte of the 33 set
    // in row 0.
    EXPECT_EQ(static_cast<unsigned char>(bytes[32]), 33);
    // The parameter names begin at byte 2636 and lie 21 bytes apart, so this is the start of entry
    // 1: a length byte, 6, ahead of the characters.
    EXPECT_EQ(static_cast<unsigned char>(bytes[2636 + 21]), 6); // "Author"
    EXPECT_EQ(plain.RowCount, 2);
    EXPECT_EQ(plain.Position, 3);
    EXPECT_FALSE(plain.EachPage);
    EXPECT_EQ(plain.PicturePosition, 2);
    EXPECT_EQ(plain.Rows[1].Columns[2].Text, "cell");
    EXPECT_EQ(plain.Rows[1].Columns[2].Color, 0x123456u);
    EXPECT_TRUE(plain.Rows[1].Columns[2].Bold);
    EXPECT_EQ(plain.DiagramParameterField[1], "Author");
    EXPECT_EQ(plain.DiagramParameterSample[8], "Sample 9");
    EXPECT_EQ(plain.DiagramParameterChoice[0], "Rev <A,B>");
    EXPECT_EQ(plain.PictureImage, nullptr);

    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(QColor(1, 2, 3));
    // One odd pixel in the last column and last row shows a swap of width and height or a wrong
    // row order, which a plain fill would hide.
    image.setPixel(4, 2, qRgb(250, 0, 9));
    record.PictureImage = std::make_unique<TMyBitmap>(image);
    record.PictureImage->GetPixelString(record.PictureStr);
    TitleBlockRec pictured;
    roundTrip(record, pictured, &bytes);
    // A picture follows the fixed record as a four-byte length and six characters for each pixel:
    // 5 x 3 pixels add 4 + 90 bytes.
    EXPECT_EQ(bytes.size(), kTitleBlockRecordBytes + 4 + 5 * 3 * 6);
    ASSERT_NE(pictured.PictureImage, nullptr);
    EXPECT_EQ(pictured.PictureImage->width(), 5);
    EXPECT_EQ(pictured.PictureImage->height(), 3);
    EXPECT_EQ(QColor(pictured.PictureImage->image().pixel(4, 2)), QColor(250, 0, 9));
    EXPECT_EQ(pictured.PictureStr, record.PictureStr);
}

// Starts from a valid default record and spoils single bytes, so each clamped value can be traced
// to one change. Counts, field numbers and heights are brought back into range, whereas a picture
// whose size contradicts its text is dropped whole.
TEST_F(TitleBlock, BinaryRecordClampsWhatLiesOutsideItsRanges)
{
    TitleBlockRec record;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    BinaryStream stream(&buffer);
    WriteTitleBlockRecord(record, stream);
    QByteArray bytes = buffer.data();
    bytes[0] = 9;                   // RowCount
    bytes[32 + 2] = 7;              // ColCount of row 1
    bytes[32 + 4 + 4] = char(0x40); // Field of the first cell: 64
    bytes[32 + 1] = char(0x7F);     // Height of row 1: 32,512 and more
    bytes[24] = 6;                  // a picture of 6 characters ...
    bytes[28] = 1;                  // ... 1 high
    bytes[30] = 2;                  // ... and 2 wide: 12 characters are wanted
    // The length is given because the leading zero bytes would otherwise end the string at once.
    // This prefix has its high byte first, unlike the fields of the record before it.
    QByteArray text("\0\0\0\6FFFFFF", 10);
    QBuffer damaged(&bytes);
    // The buffer refers to this array and does not copy it, so the text appended here is still
    // part of what is read once the buffer is opened.
    bytes.append(text);
    damaged.open(QIODevice::ReadOnly);
    BinaryStream in(&damaged);
    TitleBlockRec out;
    ReadTitleBlockRecord(in, out);
    EXPECT_EQ(out.RowCount, 3);
    EXPECT_EQ(out.Rows[0].ColCount, 3);
    EXPECT_EQ(out.Rows[0].Columns[0].Field, 8);
    EXPECT_EQ(out.Rows[0].Height, 4096);
    EXPECT_EQ(out.PictureImage, nullptr); // the size does not describe the text
    EXPECT_TRUE(out.PictureStr.empty());
    EXPECT_EQ(damaged.pos(), damaged.size()); // the text was still taken out of the file

    // 1000 bytes end well inside the fixed record, whose parameter names alone start at 2636.
    // Values out of range are mended, but a record cut short throws.
    QByteArray cut = bytes.left(1000);
    QBuffer shortBuffer(&cut);
    shortBuffer.open(QIODevice::ReadOnly);
    BinaryStream shortStream(&shortBuffer);
    EXPECT_THROW(ReadTitleBlockRecord(shortStream, out), MyException);
}

TEST_F(TitleBlock, EveryFieldKeyword)
{
    AppOptions->Name = "Ann";
    AppOptions->Organization = "Works";
    TestDiagramDoc doc;
    doc.fFilename = platform::FilePath::fromFileSystem("/projects/orders.dfd");
    doc.fDocInfo.Revision = 3;
    doc.Method = 22;
    DgmRec &first = *doc.Diagram(1);
    first.DiagramTitle = "Context";
    first.DiagramNumber = "0";
    // The page number counts along the rows of pages: with 4 pages across, the page 2 across and 3
    // down is (3 - 1) * 4 + 2 = 10. The page position puts the row first, hence 3-2.
    first.HPages = 4;
    first.Fields[1] = "Second";
    // The name is found whatever its case, and its index picks the value: "Author" matches entry
    // 1, so Fields[1] is put in. For diagram 0 there is no value to take, and the placeholder
    // counts from one, "Value 2".
    doc.TitleBlock.DiagramParameterField[1] = "author";
    doc.PageAcross = 2;
    doc.PageDown = 3;
    std::string time, date;
    GetTimeAndDate(time, date);

    struct Case {
        const char *text;
        std::int16_t diagram;
        std::string expected;
    };
    // An unknown keyword, an unknown field name and a bare double percent sign all vanish, leaving
    // the text around them; a single percent sign is ordinary text.
    const Case cases[] = {
        {"Rev %%REVISION of %%DATE", 1, "Rev 3 of " + date},
        {"%%time", 1, time},
        {"%%USER at %%ORGANIZATION", 1, "Ann at Works"},
        {"%%FILEPATH", 1, "/projects/orders.dfd"},
        {"%%FILENAME", 1, "orders.dfd"},
        {"%%DIAGRAMTITLE %%DIAGRAMNUMBER", 1, "Context 0"},
        {"%%DIAGRAMTITLE %%DIAGRAMNUMBER", 0, "Diagram Title Diagram Number"},
        {"%%DOCUMENTMETHOD", 1, NotationKeyword(22)},
        {"page %%PAGENUMBER", 1, "page 10"},
        {"%%PAGEPOSITION", 1, "3-2"},
        {"%%FIELD\"Author\"", 1, "Second"},
        {"%%FIELD\"Author\"", 0, "Value 2"},
        {"%%FIELD\"Nobody\".", 1, "."},
        {"100%%", 1, "100"},
        {"%%UNKNOWN stays out", 1, " stays out"},
        {"50% off", 1, "50% off"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(expand(doc, c.text, c.diagram), c.expected) << c.text;
}

// Expansion goes on behind the value it has put in and does not scan it again. Otherwise a user
// named "me %%USER" would grow without end. Keywords of other fields inside a value stay as they
// are too.
TEST_F(TitleBlock, AValueHoldingItsOwnFieldIsPutInOnce)
{
    AppOptions->Name = "me %%USER";
    TestDiagramDoc doc;
    doc.Diagram(1)->DiagramTitle = "T %%DIAGRAMTITLE %%USER";
    EXPECT_EQ(expand(doc, "%%USER", 1), "me %%USER");
    EXPECT_EQ(expand(doc, "[%%DIAGRAMTITLE]", 1), "[T %%DIAGRAMTITLE %%USER]");
}

TEST_F(TitleBlock, ParameterCellsShowTheirLabel)
{
    TestDiagramDoc doc;
    doc.Diagram(1)->Fields[0] = "B";
    // The bracketed list of choices gives way to the diagram's value and the label before it
    // stays. "%x" marks the place in the same way, and a text that is all brackets leaves the
    // value alone.
    doc.TitleBlock.DiagramParameterChoice[0] = "Rev <A,B,C>";
    EXPECT_EQ(TitleBlockCellText(doc, doc.TitleBlock, 1, 0, {}, 1), "Rev B");
    doc.TitleBlock.DiagramParameterChoice[0] = "No %x";
    EXPECT_EQ(TitleBlockCellText(doc, doc.TitleBlock, 1, 0, {}, 1), "No B");
    doc.TitleBlock.DiagramParameterChoice[0] = "<plain>";
    EXPECT_EQ(TitleBlockCellText(doc, doc.TitleBlock, 1, 0, {}, 1), "B");
    EXPECT_EQ(TitleBlockCellText(doc, doc.TitleBlock, 1, 0, {}, 0), "Value 1");
    EXPECT_EQ(TitleBlockCellText(doc, doc.TitleBlock, 1, -1, {}, 1), "");
}

TEST_F(TitleBlock, PictureAtScreenAndPrinterScale)
{
    TestDiagramDoc doc;
    TitleBlockRec &record = doc.TitleBlock;
    EXPECT_EQ(MakeTitleBlockPicture(doc, record, 1), nullptr); // no rows: nothing drawn
    record.RowCount = 2;
    record.Rows[0].ColCount = 2;
    // The widest row sets the table's width: 50 + 60 = 110 against 80 in the second row. The
    // picture column adds its 30 although no image is set, and two rows of the default height 20
    // make 40.
    record.Rows[0].Columns[0].Width = 50;
    record.Rows[0].Columns[1].Width = 60;
    record.Rows[1].ColCount = 1;
    record.Rows[1].Columns[0].Width = 80;
    record.Rows[1].Columns[0].Text = "%%DIAGRAMTITLE";
    record.PicturePosition = 2;
    record.PictureWidth = 30;
    record.BackgroundColor = 0; // white

    auto screen = MakeTitleBlockPicture(doc, record, 1);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->width(), 110 + 30);
    EXPECT_EQ(screen->height(), 40);

    ScopedDrawingState keep;
    Printing = true;
    PrintScaleX = PrintScaleY = 4;
    EXPECT_EQ(TitleBlockScale(), 4);
    auto printed = MakeTitleBlockPicture(doc, record, 1);
    ASSERT_NE(printed, nullptr);
    EXPECT_EQ(printed->width(), 140 * 4);
    EXPECT_EQ(printed->height(), 40 * 4);
    // The separator of the picture column lies at the table width times the scale.
    const QImage &image = printed->image();
    EXPECT_EQ(qGray(image.pixel(110 * 4, 10)), 0);
    // Eight printed pixels are two units at scale 4, far enough to be past the separator and on
    // the white background.
    EXPECT_EQ(qGray(image.pixel(110 * 4 + 8, 10)), 255);
    PrintScaleX = 10;
    // The scale does not simply follow PrintScaleX: 10 gives 6.
    EXPECT_EQ(TitleBlockScale(), 6);
}

TEST_F(TitleBlock, PlacedOnThePageItsPositionNames)
{
    TestDiagramDoc doc;
    doc.PageWide = 500;
    doc.PageHigh = 700;
    struct Case {
        std::int16_t position;
        SRect expected;
    };
    // Page 2 across and 3 down starts at (500, 1400) and ends at (1000, 2100). Positions 1 to 4
    // are its top left, top right, bottom left and bottom right corners, so position 4 starts at
    // 1000 - 100 and 2100 - 40. Position 9 names no corner and gives the bare size at the origin.
    const Case cases[] = {
        {1, SRect{500, 1400, 600, 1440}},  {2, SRect{900, 1400, 1000, 1440}}, {3, SRect{500, 2060, 600, 2100}},
        {4, SRect{900, 2060, 1000, 2100}}, {9, SRect{0, 0, 100, 40}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TitleBlockPageRect(doc, c.position, 2, 3, 100, 40), c.expected) << c.position;

    // Drawn on a page: the rectangle is where the picture landed.
    doc.TitleBlock.RowCount = 1;
    doc.TitleBlock.Rows[0].Columns[0].Width = 100;
    doc.TitleBlock.Rows[0].Columns[0].Text = "%%PAGEPOSITION";
    doc.TitleBlock.Position = 1;
    doc.TitleBlock.BackgroundColor = 1; // black
    QImage page(1200, 1500, QImage::Format_RGB32);
    page.fill(Qt::white);
    SRect drawn;
    {
        ScopedDrawingState keep;
        Canvas canvas(&page);
        CurrentCanvas = &canvas;
        Printing = false;
        SetZoomLevel(4);
        drawn = DrawTitleBlockOnPage(doc, 2, 2);
        canvas.end();
    }
    EXPECT_EQ(drawn, (SRect{500, 700, 600, 720}));
    // Drawing also makes the drawn page the document's current one, which is where the page fields
    // take their numbers from.
    EXPECT_EQ(doc.PageAcross, 2);
    EXPECT_EQ(doc.PageDown, 2);
    EXPECT_EQ(qGray(page.pixel(550, 715)), 0);
    // Five pixels below the rectangle's bottom edge at 720 the page must still be white, so the
    // black block is no taller than reported.
    EXPECT_EQ(qGray(page.pixel(550, 725)), 255);
}

// Where a cell's text lands: left, centred or right, and wrapped inside the cell.
TEST_F(TitleBlock, CellTextFollowsItsJustification)
{
    TestDiagramDoc doc;
    TitleBlockRec &record = doc.TitleBlock;
    record.RowCount = 1;
    record.BackgroundColor = 0;
    TitleBlockCell &cell = record.Rows[0].Columns[0];
    cell.Width = 240;
    cell.Text = "WWW";
    cell.WindowsFontName = "Arial";
    cell.WindowsFontSize = 10;
    record.Rows[0].Height = 30;
    // Looks for a dark pixel in the columns from `from` up to but not including `to`. Three rows
    // at the top and bottom are left out so that the cell's border does not count as ink.
    auto inkIn = [](const QImage &image, int from, int to) {
        for (int x = from; x < to; ++x)
            for (int y = 3; y < image.height() - 3; ++y)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    struct Case {
        std::int16_t justification;
        bool wrap;
        bool left, middle, right;
    };
    const Case cases[] = {
        {-2, false, true, false, false}, {1, false, false, true, false}, {3, false, false, false, true},
        {-2, true, true, false, false},  {1, true, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.justification) + (c.wrap ? " wrapped" : ""));
        cell.Justification = c.justification;
        cell.Wrap = c.wrap;
        auto picture = MakeTitleBlockPicture(doc, record, 1);
        ASSERT_NE(picture, nullptr);
        const QImage &image = picture->image();
        // The bands divide the 240 wide cell around its middle at 120 and keep clear of the side
        // borders. The gaps between them leave room for small differences in glyph width, and text
        // in the wrong band fails two of the three checks.
        EXPECT_EQ(inkIn(image, 3, 80), c.left);
        EXPECT_EQ(inkIn(image, 95, 145), c.middle);
        EXPECT_EQ(inkIn(image, 160, 236), c.right);
    }
}
