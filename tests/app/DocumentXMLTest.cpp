/*
 * Checks how a document's info block and its title block travel through XML, and what is kept when
 * the XML is damaged. The round trips fill a record, write it to a node, turn that into text,
 * parse the text again and read it into a fresh record. The damage tests start from hand-written
 * XML and compare the result with the defaults a new record brings. Nodes are counted from 1 by
 * ChildAt, while the record's arrays start at 0. The document tests share the global LastError,
 * which has to be zero before a read whose errors are examined.
 */
#include "DocumentTestSupport.h"

#include "app/options/TitleBlock.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/PixelText.h"

#include <memory>

using namespace doctest;

namespace {

// The first element of the parsed text.
std::unique_ptr<TXMLNode> parse(const std::string &text)
{
    // The pointer handed back is the document node that owns the tree. Callers reach the root
    // element with ChildAt(1), and must keep the pointer as long as they use a node below it.
    auto document = std::make_unique<TXMLNode>(kXmlDocument);
    document->ReadXMLFromText(text);
    return document;
}

std::string infoXML(const std::string &children)
{
    return "<DocumentInfo>" + children + "</DocumentInfo>";
}

} // namespace

TEST_F(DocumentFixture, DocumentInfoRoundTripsWithOneMoreRevision)
{
    SampleDocument written;
    written.fDocInfo.WindowRect = {10, 20, 310, 420};
    written.fDocInfo.WindowScroll = {-3, 7};
    written.fDocInfo.LinuxStdTextFont = "DejaVu Sans";
    written.fDeprecated = true;
    // A new document already brings one change record, so this one becomes number 2 and can be
    // given a comment of its own.
    written.AddNewChangeRec();
    FileChangeRec second = ChangeRecAt(written.fFileChangePtr, 2);
    second.Comment = "Second session";
    SetChangeRecAt(written.fFileChangePtr, 2, second);

    TXMLNode root;
    written.WriteDocumentInfoXML(root);
    // A wrong tag yields an empty string, so the assertion below stops the test before anything is
    // read from the wrong element.
    const std::string text = root.ChildAt(1)->Tag() == "DocumentInfo" ? root.WriteXMLToText() : std::string();
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.find("Ann Example<"), std::string::npos); // trailing blanks removed

    SampleDocument read;
    auto tree = parse(text);
    read.ReadDocumentInfoXML(*tree->ChildAt(1));
    EXPECT_EQ(LastError, 0);
    EXPECT_EQ(read.fDocInfo.WindowRect, written.fDocInfo.WindowRect);
    EXPECT_EQ(read.fDocInfo.WindowScroll, written.fDocInfo.WindowScroll);
    EXPECT_EQ(read.fDocInfo.LinuxStdTextFont, "DejaVu Sans");
    // Both counters are looked at after the write: the document read back stands one revision
    // above the one still held by the writer.
    EXPECT_EQ(read.fDocInfo.Revision, written.fDocInfo.Revision + 1);
    EXPECT_TRUE(read.fDeprecated);
    ASSERT_EQ(NumChangeRecs(read.fFileChangePtr), 2); // the stored list, no record of its own
    EXPECT_EQ(ChangeRecAt(read.fFileChangePtr, 1).TimeStamp, ChangeRecAt(written.fFileChangePtr, 1).TimeStamp);
    EXPECT_EQ(ChangeRecAt(read.fFileChangePtr, 2).Comment, "Second session");
}

TEST_F(DocumentFixture, TeamDocumentInfoHasNoChangeRecords)
{
    SampleDocument team("TDIC");
    TXMLNode root;
    team.WriteDocumentInfoXML(root);
    // The pair of checks tells a left-out list from an element that was not written at all: the
    // font entry must be there, the change list must not.
    EXPECT_EQ(root.ChildAt(1)->FindChild("ChangeRecords"), nullptr);
    EXPECT_NE(root.ChildAt(1)->FindChild("LinuxStandardTextFont"), nullptr);
}

TEST_F(DocumentFixture, DamagedDocumentInfoIsReadAroundTheDamage)
{
    // 4000000000 is above 2147483647, the largest signed 32-bit number, so the time stamp survives
    // only where it is read as unsigned.
    const std::string change = "<Change><UserName>Bo</UserName><TimeStamp>4000000000</TimeStamp></Change>";
    struct Case {
        std::string children;
        bool unexpected;
        std::int32_t records; // -1: the list as it was
    };
    // A count that is refused leaves the list alone, which is the one record the new document came
    // with. A count that is accepted replaces the list, even with nothing: the empty element with
    // 1000000 ends at 0 records, not 1.
    const Case cases[] = {
        // The third child is not a Change: the list holds the two records that are there.
        {"<ChangeRecords Count=\"3\">" + change + change + "<Other/></ChangeRecords>", true, 2},
        // A count far above the records present makes no room for them.
        {"<ChangeRecords Count=\"1000000\"></ChangeRecords>", true, 0},
        {"<ChangeRecords Count=\"1000000\">" + change + "</ChangeRecords>", true, 1},
        // Beyond what the format holds: refused whatever follows.
        {"<ChangeRecords Count=\"1000001\">" + change + "</ChangeRecords>", true, -1},
        // More Changes than the count: the extra one is left out.
        {"<ChangeRecords Count=\"1\">" + change + change + "</ChangeRecords>", false, 1},
        {"<ChangeRecords Count=\"many\">" + change + "</ChangeRecords>", true, -1},
        {"<ChangeRecords Count=\"-2\"></ChangeRecords>", true, -1},
        {"<ChangeRecords Count=\"99999999999\"></ChangeRecords>", true, -1},
        {"<Surprise>1</Surprise>", true, -1},
        {"<ContentsWidth>70000</ContentsWidth>", true, -1},
        {"<WindowRectangle Top=\"x\"/>", true, -1},
    };
    for (const Case &c : cases) {
        // The error is global and would carry over from the case before, making a damaged case
        // pass without having reported anything.
        LastError = 0;
        SampleDocument doc;
        auto tree = parse(infoXML(c.children));
        doc.ReadDocumentInfoXML(*tree->ChildAt(1));
        // Two truth values are compared, so the case with one Change too many must also stay free
        // of this error.
        EXPECT_EQ(LastError == 2743, c.unexpected) << c.children;
        // One case offers 70000, which must be refused rather than cut down: its low 16 bits alone
        // would give 4464.
        EXPECT_EQ(doc.fDocInfo.ContentsWidth, 190) << c.children;
        EXPECT_EQ(NumChangeRecs(doc.fFileChangePtr), c.records < 0 ? 1 : c.records) << c.children;
        if (c.records > 0) {
            EXPECT_EQ(ChangeRecAt(doc.fFileChangePtr, 1).UserName, "Bo");
            EXPECT_EQ(ChangeRecAt(doc.fFileChangePtr, 1).TimeStamp, 4000000000u);
        }
        if (c.records == 2) {
            EXPECT_EQ(ChangeRecAt(doc.fFileChangePtr, 2).UserName, "Bo");
        }
    }
    // Leaves no error behind for the tests that run afterwards in the same program.
    LastError = 0;
}

TEST(TitleBlock, DefaultsAndFullRoundTrip)
{
    TitleBlockRec record;
    EXPECT_EQ(record.Position, 4);
    EXPECT_EQ(record.Rows[2].Columns[2].WindowsFontName, "Times New Roman");
    EXPECT_EQ(record.DiagramParameterField[8], "Field 9");
    EXPECT_EQ(record.DiagramParameterSample[0], "Value 1");

    record.RowCount = 2;
    // The angle brackets and the ampersand are markup in XML, so the text comes back whole only if
    // the writer escapes them and the parser undoes it.
    record.Rows[1].Columns[0].Text = "Project <A & B>";
    record.Rows[1].Columns[0].Color = RGBToColor(255, 0, 0);
    record.Rows[0].Columns[2].Justification = -1;
    record.DiagramParameterChoice[4] = "Chosen";
    // The record holds the picture twice, as a bitmap and as hexadecimal text. Both are filled
    // here, so that they agree when the record is written.
    record.PictureImage = CreateSizedBitmap(16, 8);
    record.PictureImage->image().setPixelColor(3, 2, QColor(10, 20, 30));
    BitmapToHexByPixels(*record.PictureImage, record.PictureStr);

    TXMLNode root;
    WriteTitleBlockToXML(root, record);
    const TXMLNode *block = root.ChildAt(1);
    EXPECT_EQ(block->FindChild("PicHeight")->GetValue(), "8");
    EXPECT_EQ(block->FindChild("PicWidth")->GetValue(), "16");
    // Six hexadecimal digits stand for one pixel: 16 * 8 * 6 = 768.
    EXPECT_EQ(record.PictureStr.size(), 768u);
    const TXMLNode *rows = block->FindChild("Rows");
    // A row gives three children, its height, its column count and its cells, so 3 rows make 9.
    // The cells of row 2 are then child 3 + 3 = 6.
    EXPECT_EQ(rows->ChildCount(), 9);                             // all three rows, whatever RowCount says
    const TXMLNode *color = rows->ChildAt(6)->FindChild("Color"); // row 2, cell 1
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->Attribute("Red"), "255");
    EXPECT_EQ(color->Attribute("Green"), "0");
    EXPECT_EQ(color->Attribute("Blue"), "0");

    auto tree = parse(root.WriteXMLToText());
    TitleBlockRec read;
    ReadTitleBlockFromXML(*tree->ChildAt(1), read);
    EXPECT_EQ(read.RowCount, 2);
    EXPECT_EQ(read.Rows[1].Columns[0].Text, "Project <A & B>");
    EXPECT_EQ(read.Rows[1].Columns[0].Color, RGBToColor(255, 0, 0));
    EXPECT_EQ(read.Rows[0].Columns[2].Justification, -1);
    EXPECT_EQ(read.DiagramParameterChoice[4], "Chosen");
    ASSERT_TRUE(read.PictureImage);
    EXPECT_EQ(read.PictureImage->width(), 16);
    EXPECT_EQ(read.PictureImage->height(), 8);
    EXPECT_EQ(read.PictureImage->image().pixelColor(3, 2), QColor(10, 20, 30));
}

TEST(TitleBlock, CountsBeyondTheRecordAreNotTaken)
{
    struct Case {
        const char *rowCount;
        const char *colCount;
        std::int16_t rows;
        std::int16_t cols;
    } cases[] = {
        {"3", "3", 3, 3}, // the largest counts the record holds
        {"0", "1", 0, 1}, // the smallest: no row, and one cell in each row
        {"4", "4", 0, 1}, // one past the record: the defaults stay
        {"2", "0", 2, 1}, // a row without cells is no row the dialog can show
        {"-1", "-1", 0, 1}, {"32767", "300", 0, 1},
    };
    // Row count and column count are judged apart from each other: with "2" and "0" the 2 is taken
    // while the column count stays at its default of 1.
    for (const Case &c : cases) {
        const std::string text = std::string("<TitleBlock><RowCount>") + c.rowCount
                                 + "</RowCount>"
                                   "<Rows Count=\"3\"><Height>20</Height><ColCount>"
                                 + c.colCount + "</ColCount></Rows></TitleBlock>";
        auto tree = parse(text);
        TitleBlockRec record;
        ReadTitleBlockFromXML(*tree->ChildAt(1), record);
        EXPECT_EQ(record.RowCount, c.rows) << c.rowCount;
        EXPECT_EQ(record.Rows[0].ColCount, c.cols) << c.colCount;
    }
}

TEST(TitleBlock, RowHeightsCellWidthsAndFieldsOutsideTheirRangeAreNotTaken)
{
    // Each row's height comes before its cells, as the writer puts it; a height after the last
    // row's cells belongs to the next row, which must keep its range too.
    struct Case {
        const char *height;
        const char *width;
        const char *field;
        std::int16_t heightRead;
        std::int16_t widthRead;
        std::int16_t fieldRead;
    } cases[] = {
        {"10", "10", "0", 10, 10, 0},    // the smallest of each
        {"50", "999", "8", 50, 999, 8},  // the largest
        {"9", "9", "-1", 20, 100, 0},    // one below: the defaults stay
        {"51", "1000", "9", 20, 100, 0}, // one above
        {"-32768", "32767", "32767", 20, 100, 0},
    };
    for (const Case &c : cases) {
        // The same height text stands before and after the cells. The first goes to row 0; the end
        // of the cells moves the reader on, so the second lands in row 1.
        const std::string text = std::string("<TitleBlock><Rows Count=\"3\"><Height>") + c.height
                                 + "</Height><ColCount>1</ColCount><Columns Count=\"3\"><Width>" + c.width
                                 + "</Width><Field>" + c.field + "</Field><Justification>1</Justification></Columns>"
                                 + "<Height>" + c.height + "</Height></Rows></TitleBlock>";
        auto tree = parse(text);
        TitleBlockRec record;
        ReadTitleBlockFromXML(*tree->ChildAt(1), record);
        EXPECT_EQ(record.Rows[0].Height, c.heightRead) << c.height;
        EXPECT_EQ(record.Rows[1].Height, c.heightRead) << c.height;
        // A refused value leaves the default in place: 100 for the width, 20 for the height and 0
        // for the field.
        EXPECT_EQ(record.Rows[0].Columns[0].Width, c.widthRead) << c.width;
        EXPECT_EQ(record.Rows[0].Columns[0].Field, c.fieldRead) << c.field;
    }
}

TEST(TitleBlock, CopyOwnsItsPicture)
{
    auto source = std::make_unique<TitleBlockRec>();
    source->PictureImage = CreateSizedBitmap(4, 2);
    source->PictureImage->image().setPixelColor(1, 1, QColor(0, 0, 255));
    BitmapToHexByPixels(*source->PictureImage, source->PictureStr);
    TitleBlockRec copy;
    CopyTitleBlock(*source, copy);
    // The source is destroyed before the copy is looked at, so a copy that merely pointed at the
    // source's bitmap would not pass.
    source.reset();
    ASSERT_TRUE(copy.PictureImage);
    EXPECT_EQ(copy.PictureImage->image().pixelColor(1, 1), QColor(0, 0, 255));
}

TEST(TitleBlock, OddElementsStayWithinTheRecord)
{
    // Twelve parameters are offered to a record that holds nine. Index 8 must keep "F8"; a reader
    // that put the surplus into the last place would leave "F11" there.
    std::string parameters = "<DiagramParameters Count=\"12\">";
    for (int k = 0; k < 12; ++k)
        parameters += "<Field>F" + std::to_string(k) + "</Field><Sample>S</Sample><Choice>C</Choice>";
    parameters += "</DiagramParameters>";
    std::string rows = "<Rows Count=\"5\">";
    for (int r = 0; r < 5; ++r) {
        // Five rows of four cells meet a record of three by three. Heights run 30, 31, 32, 33, 34,
        // so the last row kept has 30 + 2 = 32.
        rows += "<Height>" + std::to_string(30 + r) + "</Height><Columns Count=\"4\">";
        for (int c = 0; c < 4; ++c)
            rows += "<Width>7</Width><Justification>-2</Justification>";
        rows += "</Columns>";
    }
    rows += "</Rows>";
    const std::string text = "<TitleBlock><PictureStr>FFFFFF</PictureStr><PicHeight>1</PicHeight>"
                             "<PicWidth>1</PicWidth><Position>99999</Position><Mystery>1</Mystery>"
                             + parameters + rows + "</TitleBlock>";
    auto tree = parse(text);
    TitleBlockRec record;
    ReadTitleBlockFromXML(*tree->ChildAt(1), record);
    EXPECT_EQ(record.DiagramParameterField[8], "F8");
    EXPECT_EQ(record.Rows[2].Height, 32);
    EXPECT_EQ(record.Rows[2].Columns[2].Justification, -2);
    EXPECT_EQ(record.Position, 4); // out of range: kept
    // The picture text came before its size: it fits no picture of 0 by 0 and is refused.
    EXPECT_FALSE(record.PictureImage);
    EXPECT_EQ(record.PictureStr, "");
}

TEST(TitleBlock, PictureTextThatDoesNotFitItsSizeIsRefused)
{
    // The hexadecimal pairs 0A, 14 and 1E are 10, 20 and 30, the red, green and blue checked
    // below.
    const std::string pixel = "0A141E";
    struct Case {
        const char *height;
        const char *width;
        std::string text;
        bool kept;
    } cases[] = {
        {"1", "2", pixel + pixel, true},
        {"1", "2", pixel, false},                 // half the pixels
        {"1", "2", pixel + pixel + pixel, false}, // one pixel too many
        {"2", "2", pixel + pixel + "0A141", false},
        {"1", "1", "GGGGGG", false}, // not hexadecimal
        {"0", "0", pixel, false},
        {"-1", "-6", pixel, false},
        {"5000", "1", pixel, false},
    };
    for (const Case &c : cases) {
        const std::string text = std::string("<TitleBlock><PicHeight>") + c.height + "</PicHeight><PicWidth>" + c.width
                                 + "</PicWidth><PictureStr>" + c.text + "</PictureStr></TitleBlock>";
        TitleBlockRec record;
        // The parsed tree is a temporary that is gone after this statement, so the checks below
        // rest on what the record itself holds.
        ReadTitleBlockFromXML(*parse(text)->ChildAt(1), record);
        EXPECT_EQ(record.PictureImage != nullptr, c.kept) << text;
        // Picture and text are kept or dropped together; a refused picture must not leave its text
        // behind.
        EXPECT_EQ(record.PictureStr, c.kept ? c.text : std::string()) << text;
        if (c.kept) {
            EXPECT_EQ(record.PictureImage->width(), 2);
            EXPECT_EQ(record.PictureImage->image().pixelColor(1, 0), QColor(10, 20, 30));
            // What is kept writes the size it was read with.
            TXMLNode root;
            WriteTitleBlockToXML(root, record);
            EXPECT_EQ(root.ChildAt(1)->FindChild("PicWidth")->GetValue(), "2");
        }
    }
}
