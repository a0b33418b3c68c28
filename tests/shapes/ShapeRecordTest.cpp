/*
 * Fixes the byte layout of a shape's base record and checks how records of several file versions
 * are read. One helper fills a shape, WriteToFile turns it into bytes, and readBack loads those
 * bytes into a fresh shape. The written bytes start with the type code, which ReadFromFile expects
 * to be consumed already. The reader learns the layout from the global DocumentFileVersion, so
 * that must be set before each read.
 */
#include "ShapeTestSupport.h"

#include "runtime/files/BlockIO.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/storage/ShapeBaseRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds the sample whose bytes the tests know. The numbers have different high and low bytes, so
// a swapped byte or field shows up. The links cover an empty text and one with a line end.
std::unique_ptr<TTestShape> everyFieldSet()
{
    auto s = NewTestShape(kStoreType, {0x0102, 0x0304, 0x0506, 0x0708}); // left, top, right, bottom
    s->fIsSelected = true;
    s->fIsLargeIcon = true;
    s->fIdentifier = 0x1234;
    s->fPos = {0x0A0B, 0x0C0D};
    s->fMyLevel = 0x0E0F;
    s->fColor = 0x665544; // red 0x44, green 0x55, blue 0x66
    s->fFill = 17;
    s->fParentOrganizerID = 0x2122;
    s->fParentOrganizerPanel = 0x2324;
    s->fBrowseVisible = false;
    s->fRunScriptOnHover = true;
    s->fCodeLink = "a.c";
    s->fSpecLink = "";
    s->fHTMLLink = "h\r\nx";
    s->fTestLink = "t";
    return s;
}

std::vector<std::uint8_t> bytesOf(const QByteArray &data)
{
    return {data.begin(), data.end()};
}

// Writes the shape and reads it back into a fresh shape of the same code at a file version.
std::unique_ptr<TTestShape> readBack(const QByteArray &written, std::int16_t version, std::int64_t *left = nullptr)
{
    QByteArray data = written.mid(2); // the loader reads the type code
    ShapeMemoryStream in(data);
    auto shape = NewTestShape(kStoreType, {});
    // The fresh shape starts with these flags wrongly set, so a read that forgot to reset them
    // would be noticed.
    shape->fWasSelected = true;
    shape->fInvisible = true;
    shape->fWasInvisible = true;
    DocumentFileVersion = version;
    shape->ReadFromFile(in.stream);
    // Lets the caller check that the reader consumed exactly the record: 0 means that no field was
    // missed.
    if (left)
        *left = in.stream.bytesLeft();
    return shape;
}

// Keeps the first recordBytes bytes, counted from the type code, and drops everything behind them.
QByteArray withoutLinks(const QByteArray &written, int recordBytes)
{
    return written.left(recordBytes);
}

} // namespace

TEST(ShapeRecord, BaseRecordBytesOfAShapeWithEveryFieldSet)
{
    auto s = everyFieldSet();
    ShapeMemoryStream out;
    s->WriteToFile(out.stream);
    // Numbers are stored high byte first. The rectangle goes out as top, left, bottom, right
    // although SRect lists left first. A colour channel fills the high byte of a 16-bit word, so
    // 0x44 becomes 44 00. A link is a 4-byte length and its characters, counted after line ends
    // are shortened: the four characters of the HTML link are stored as three.
    const std::vector<std::uint8_t> expected = {
        0x00, 0x0A,                                     // type code 10
        0x03, 0x04, 0x01, 0x02, 0x07, 0x08, 0x05, 0x06, // top, left, bottom, right
        0x01, 0x01,                                     // selected, large icon
        0x12, 0x34,                                     // ID
        0x0C, 0x0D, 0x0A, 0x0B,                         // position: Y then X
        0x0E, 0x0F,                                     // diagram number
        0x44, 0x00, 0x55, 0x00, 0x66, 0x00,             // RGBColor
        0x00, 0x11,                                     // fill
        0x21, 0x22, 0x23, 0x24,                         // organizer ID and panel
        0x00, 0x01,                                     // browse visible, script on hover
        0,    0,    0,    3,    'a',  '.',  'c',        // code link
        0,    0,    0,    0,                            // spec link
        0,    0,    0,    3,    'h',  '\r', 'x',        // HTML link: line ends stored as CR
        0,    0,    0,    1,    't',                    // test link
    };
    EXPECT_EQ(bytesOf(out.data), expected);
    EXPECT_FALSE(out.stream.anyWriteFailed());
}

TEST(ShapeRecord, ThisVersionReadsBackEveryStoredField)
{
    auto s = everyFieldSet();
    ShapeMemoryStream out;
    s->WriteToFile(out.stream);
    std::int64_t left = -1;
    auto r = readBack(out.data, 1300, &left);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(r->fExtentRect, s->fExtentRect);
    EXPECT_TRUE(r->fIsSelected);
    EXPECT_TRUE(r->fIsLargeIcon);
    EXPECT_EQ(r->fIdentifier, s->fIdentifier);
    EXPECT_EQ(r->fPos, s->fPos);
    EXPECT_EQ(r->fMyLevel, s->fMyLevel);
    EXPECT_EQ(r->fColor, s->fColor);
    EXPECT_EQ(r->fFill, 17);
    EXPECT_EQ(r->fParentOrganizerID, s->fParentOrganizerID);
    EXPECT_EQ(r->fParentOrganizerPanel, s->fParentOrganizerPanel);
    EXPECT_FALSE(r->fBrowseVisible);
    EXPECT_TRUE(r->fRunScriptOnHover);
    EXPECT_EQ(r->fCodeLink, "a.c");
    EXPECT_EQ(r->fSpecLink, "");
    // The single CR in the file becomes CR LF again on reading.
    EXPECT_EQ(r->fHTMLLink, "h\r\nx");
    EXPECT_EQ(r->fTestLink, "t");
}

TEST(ShapeRecord, OlderVersionsLeaveTheirMissingFieldsAtTheirDefaults)
{
    auto s = everyFieldSet();
    ShapeMemoryStream out;
    s->WriteToFile(out.stream);
    // Older files hold the 28-byte record: take this version's record apart into the older form.
    const QByteArray oldRecord = out.data.left(28);
    // Skips the 28 bytes and the 6 that follow them in the new form: organizer ID and panel with 2
    // bytes each, and the two flags.
    const QByteArray links = out.data.mid(34);

    struct Case {
        std::int16_t version;
        bool hasLinks;
        bool fillKept;
    };
    // The versions sit on both sides of each change. Links are read from 1001 on, and the fill
    // counts from 810 on.
    const Case cases[] = {{1299, true, true}, {1100, true, true},  {1001, true, true}, {1000, false, true},
                          {810, false, true}, {809, false, false}, {800, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        std::int64_t left = -1;
        auto r = readBack(c.hasLinks ? oldRecord + links : oldRecord, c.version, &left);
        // Also holds for 809 and 800: their record still contains the two fill bytes, which are
        // read past although the fill ends up as 0.
        EXPECT_EQ(left, 0);
        EXPECT_EQ(r->fExtentRect, s->fExtentRect);
        EXPECT_EQ(r->fIdentifier, s->fIdentifier);
        EXPECT_EQ(r->fColor, s->fColor);
        EXPECT_EQ(r->fParentOrganizerID, 0);
        EXPECT_EQ(r->fParentOrganizerPanel, 0);
        EXPECT_TRUE(r->fBrowseVisible) << "shown, as a new shape is";
        EXPECT_FALSE(r->fRunScriptOnHover);
        EXPECT_EQ(r->fFill, c.fillKept ? 17 : 0);
        EXPECT_EQ(r->fCodeLink, c.hasLinks ? "a.c" : "");
        EXPECT_EQ(r->fTestLink, c.hasLinks ? "t" : "");
    }
}

TEST(ShapeRecord, AReadShapeIsNeitherNewNorHiddenNorRememberedAsSelected)
{
    auto s = everyFieldSet();
    s->fWasSelected = true;
    s->fInvisible = true;
    s->fFirstTime = true;
    ShapeMemoryStream out;
    s->WriteToFile(out.stream);
    for (std::int16_t version : {1300, 1000}) {
        // Version 1000 has the 28-byte record without links, so the newer bytes are cut to that
        // form before reading.
        auto r = readBack(version == 1300 ? out.data : withoutLinks(out.data, 28), version);
        EXPECT_FALSE(r->fWasSelected);
        EXPECT_FALSE(r->fInvisible);
        EXPECT_FALSE(r->fWasInvisible);
        EXPECT_FALSE(r->fFirstTime);
        EXPECT_TRUE(r->fIsSelected) << "the stored selection itself is kept";
    }
}

TEST(ShapeRecord, AShortOrDamagedRecordFailsTheReadAndLeavesTheShape)
{
    auto s = everyFieldSet();
    ShapeMemoryStream out;
    s->WriteToFile(out.stream);
    QByteArray bigLink = out.data.left(34);
    bigLink.append("\x7F\xFF\xFF\xFF", 4); // a link longer than the file
    // The first case ends in the middle of the fixed fields, the second lacks just their last
    // byte, and the third has them complete but announces 0x7FFFFFFF link bytes that do not
    // follow.
    const QByteArray cases[] = {out.data.left(20), out.data.left(33), bigLink};
    for (const QByteArray &bytes : cases) {
        SCOPED_TRACE(bytes.size());
        try {
            readBack(bytes, 1300);
            // Reached only when the read returns normally, since a failed read leaves through the
            // exception.
            ADD_FAILURE() << "read did not fail";
        } catch (const MyException &e) {
            EXPECT_STREQ(e.what(), "Read Failed");
        }
    }
    // A short record changes nothing: it is refused before any field is set.
    QByteArray shortRecord = out.data.mid(2, 20);
    // Read here without readBack, because the shape has to outlive the exception to be inspected.
    ShapeMemoryStream in(shortRecord);
    auto shape = NewTestShape(kStoreType, {1, 2, 3, 4});
    DocumentFileVersion = 1300;
    EXPECT_THROW(shape->ReadFromFile(in.stream), MyException);
    EXPECT_EQ(shape->fExtentRect, (SRect{1, 2, 3, 4}));
    // The new-shape mark is still set, so it is cleared only after the fixed part has been read.
    EXPECT_TRUE(shape->fFirstTime);
}
