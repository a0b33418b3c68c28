// The binary file of diagram documents: the settings record at its offsets, diagram records with
// their shapes and texts, the tail blocks, the old forms read through their version branches,
// damaged files refused, and the repair of dangling references before every write.

#include "DiagramFileSupport.h"

#include "app/core/TDocument.h"
#include "diagram/storage/DiagramHeaderRecord.h"
#include "runtime/records/IDList.h"
#include "runtime/files/TypedBlock.h"
#include "runtime/draw/MyBitmap.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

#include <QImage>

#include <algorithm>

using namespace diagramtest;

namespace {

// The tests share one path: fill a document, save it to a file in the temporary directory, often
// change bytes at offsets counted from headerOffset, then load it into a second document. A
// refusal shows in one of two ways, and a test has to look for the right one: damaged data throws
// MyException out of load, while a version that is too new lets load return normally and leaves a
// code in LastError.
class DiagramFile : public DiagramFileFixture {};

// A document with every setting away from its default.
void changeEverySetting(TMultiDoc &doc)
{
    // Neighbouring settings get different values, such as 3 and 4 for the two heads and 11 to 14
    // for the four margins, so two fields written in each other's place fail the offset checks.
    doc.LevelsDeep = 7;
    doc.GotoShapeType = 12;
    doc.GridSize = 15;
    doc.Head1Default = 3;
    doc.Head2Default = 4;
    doc.LineStyleDefault = 1513;
    doc.ShowWhichRequirements = 2;
    doc.Method = 22;
    doc.PageHigh = 800;
    doc.PageWide = 600;
    doc.ClipSize = SPoint{300, 200};
    doc.Margin = SRect{11, 12, 13, 14};
    doc.ShowObjectIDs = true;
    doc.AutoNumbering = false;
    doc.Protected = true;
    doc.CaseSensitive = true;
    doc.Verbose = true;
    doc.PageOrientation = false;
    doc.DefaultCaptionStyle = 5;
    doc.DefaultCaptionFont = "Courier New";
    doc.DefaultLanguage = 3;
    doc.DefaultCaptionSize = 11;
    doc.DefaultCaptionJustification = -2;
    doc.DefaultCaptionNoteStyle = 2;
    doc.DefaultColor[0] = RGBColor{0x1200, 0x3400, 0x5600};
    doc.BackgroundColor[29] = RGBColor{0xAB00, 0xCD00, 0xEF00};
    doc.ShowPackageList = false;
    doc.ShowGridLines = true;
    doc.CenterJustifyNames = false;
    doc.ScaleFactor = 6;
}

} // namespace

TEST_F(DiagramFile, SettingsRecordHoldsEveryFieldAtItsOffset)
{
    TestDiagramDoc doc;
    changeEverySetting(doc);
    const std::string file = path("settings.dfd");
    ASSERT_TRUE(save(doc, file));
    const QByteArray data = bytes(file);
    const int h = headerOffset(data);
    // The checks below index straight into the bytes, so a file shorter than the settings record
    // has to end the test here.
    ASSERT_GE(data.size(), h + kDiagramHeaderBytes);

    struct WordAt {
        int offset;
        std::int16_t value;
    };
    // Offsets count from the start of the settings record. Points and rectangles are stored
    // vertical part first: ClipSize {300, 200} gives 200 at 58 and 300 at 60, and the margin gives
    // top 12, left 11, bottom 14, right 13 from 98 on. A colour takes three words, so entry 29 of
    // the table at 388 starts at 388 + 29 * 6 = 562. Its red, 0xAB00, is above 32767 and is cast
    // because wordAt returns a signed word, here -21760.
    const WordAt words[] = {
        {0, 1300},     {6, 7},        {8, 190},      {12, 10},
        {14, 1},       {16, 12},      {20, 15},      {22, 3},
        {24, 4},       {26, 1513},    {30, 2},       {32, 22},
        {34, 800},     {36, 600},     {58, 200},     {60, 300},
        {98, 12},      {100, 11},     {102, 14},     {104, 13},
        {182, 3},      {184, 11},     {186, -2},     {192, 2},
        {208, 0x1200}, {210, 0x3400}, {212, 0x5600}, {388 + 29 * 6, static_cast<std::int16_t>(0xAB00)},
    };
    for (const WordAt &w : words)
        EXPECT_EQ(wordAt(data, h + w.offset), w.value) << "offset " << w.offset;
    struct ByteAt {
        int offset;
        int value;
    };
    // These fields are single bytes, where wordAt would mix in a neighbour. The caption font is a
    // length byte at 150, 11 for "Courier New", followed by its characters from 151. The language
    // word at 182 leaves room for 31 characters.
    const ByteAt flags[] = {{82, 1},  {114, 0},  {116, 1},   {123, 1}, {129, 1}, {138, 1}, {148, 0},
                            {149, 5}, {150, 11}, {151, 'C'}, {568, 0}, {574, 0}, {578, 1}, {579, 6}};
    for (const ByteAt &b : flags)
        EXPECT_EQ(static_cast<unsigned char>(data[h + b.offset]), b.value) << "offset " << b.offset;

    // Offsets alone would not show a reader that disagrees with the writer, so the same file is
    // also loaded and its values compared by field name.
    TestDiagramDoc back;
    load(back, file);
    EXPECT_EQ(LastError, 0);
    EXPECT_EQ(back.Method, 22);
    EXPECT_EQ(back.Margin, (SRect{11, 12, 13, 14}));
    EXPECT_EQ(back.ClipSize, (SPoint{300, 200}));
    EXPECT_EQ(back.DefaultCaptionFont, "Courier New");
    EXPECT_EQ(back.DefaultColor[0], (RGBColor{0x1200, 0x3400, 0x5600}));
    EXPECT_EQ(back.BackgroundColor[29], (RGBColor{0xAB00, 0xCD00, 0xEF00}));
    EXPECT_TRUE(back.Protected);
    EXPECT_FALSE(back.ShowPackageList);
    EXPECT_EQ(back.ScaleFactor, 6);
    EXPECT_EQ(back.DefaultLanguage, 3);
}

TEST_F(DiagramFile, DiagramsShapesAndTailBlocksComeBack)
{
    TestDiagramDoc doc;
    DgmRec &first = *doc.Diagram(1);
    first.DiagramTitle = "Context";
    first.DiagramNumber = "0";
    first.Comment = std::string("line one\rline two");
    first.Fields[0] = "Rev A";
    first.Fields[8] = "last";
    first.Locked = true;
    first.DiagramPresentation = 3;
    first.HPages = 2;
    first.ScrollPosition = SPoint{40, 30};
    TDgmShape *caption = addShape(doc, kCaptionType, "Hello");
    ASSERT_NE(caption, nullptr);
    TDgmShape *route = addShape(doc, kPathType, "Route");
    ASSERT_NE(route, nullptr);
    // Records 2 and 4 used, 3 and 5 not: unused records keep their place.
    const std::int16_t second = doc.AddDiagram(1, "Second", 1);
    // Records three and five are added and then cleared, which leaves one gap between used records
    // and one at the end. The reader has to bring back both, or the numbers of the later diagrams
    // would shift.
    const std::int16_t third = doc.AddDiagram(1, "Third", 2);
    const std::int16_t fourth = doc.AddDiagram(1, "Fourth", 3);
    const std::int16_t fifth = doc.AddDiagram(1, "Fifth", 4);
    doc.ClearDiagramRecord(third);
    doc.ClearDiagramRecord(fifth);
    // addShape puts the shape on the current diagram, so the level is moved to the fourth record
    // for one shape and set back to 1 before saving.
    doc.CurrentLevel = fourth;
    ASSERT_NE(addShape(doc, kTextType, "Note"), nullptr);
    doc.CurrentLevel = 1;
    doc.fNoteText = "document note";
    doc.ExtraBlock2 = std::string("\x01\x02\x03", 3);
    TypedBlock icon;
    // An icon is a block of 128 bytes. Marking only the first and the last byte is enough to show
    // a block that was cut short or shifted.
    ASSERT_TRUE(AllocBlock(icon, 128));
    icon.setByteAt(0, 0x80);
    icon.setByteAt(127, 0x01);
    doc.SetUserIcon(10001, std::move(icon));
    // The count covers slots, not icons: with 10001 filled and 10000 empty it has to be 2, or the
    // filled slot would lie outside the counted range.
    doc.NumberOfIcons = 2; // slot 10000 stays empty
    QImage red(3, 2, QImage::Format_RGB32);
    red.fill(QColor(200, 10, 20));
    doc.SetPicture(11000, std::make_unique<TMyBitmap>(red));
    // This picture is scaled to a width of 4 while the first is 3 wide, so the width read back
    // tells whether the empty slot between them kept its place.
    doc.SetPicture(11002, std::make_unique<TMyBitmap>(red.scaled(4, 1)));
    doc.NumberOfPictures = 3; // 11001 is an empty slot between two pictures
    doc.TitleBlock.RowCount = 2;
    doc.TitleBlock.Rows[1].Columns[0].Text = "%%DATE";
    const std::string file = path("round.dfd");
    ASSERT_TRUE(save(doc, file));
    // Saving repairs dangling references and reports it in a message box. This document has none,
    // so no box may have been recorded.
    EXPECT_TRUE(boxes.empty());

    TestDiagramDoc back;
    load(back, file);
    ASSERT_EQ(LastError, 0);
    // The cleared fifth record still counts as a level, although it holds nothing.
    EXPECT_EQ(back.NumberOfLevels, 5);
    const DgmRec &one = *back.Diagram(1);
    EXPECT_EQ(one.DiagramTitle, "Context");
    EXPECT_EQ(one.DiagramNumber, "0");
    EXPECT_EQ(one.Comment, std::string("line one\rline two"));
    EXPECT_EQ(one.Fields[0], "Rev A");
    EXPECT_EQ(one.Fields[8], "last");
    EXPECT_TRUE(one.Locked);
    EXPECT_EQ(one.DiagramPresentation, 3);
    EXPECT_EQ(one.HPages, 2);
    EXPECT_EQ(one.ScrollPosition, (SPoint{40, 30}));
    ASSERT_EQ(one.ShapeList->Count(), 2);
    EXPECT_EQ(one.ShapeList->At(0)->Typ, kCaptionType);
    EXPECT_EQ(one.ShapeList->At(1)->Typ, kPathType);
    // Shapes keep their identifiers through the file, and the loaded shape table finds the very
    // objects that the diagram's list holds. References between shapes are stored as identifiers,
    // so they depend on this.
    EXPECT_EQ(back.ShapeByID(caption->fIdentifier), one.ShapeList->At(0));
    EXPECT_EQ(back.ShapeByID(route->fIdentifier), one.ShapeList->At(1));
    EXPECT_TRUE(back.UsedDiagram(second));
    EXPECT_FALSE(back.UsedDiagram(third));
    // A cleared record comes back with an empty list, not a null one, so code may walk the lists
    // of unused records too.
    ASSERT_NE(back.Diagram(third)->ShapeList, nullptr);
    EXPECT_TRUE(back.Diagram(third)->ShapeList->IsEmpty());
    EXPECT_FALSE(back.UsedDiagram(fifth));
    ASSERT_TRUE(back.UsedDiagram(fourth));
    EXPECT_EQ(back.Diagram(fourth)->ShapeList->Count(), 1);
    EXPECT_EQ(back.Diagram(fourth)->ShapeList->At(0)->fMyLevel, fourth);
    EXPECT_EQ(back.fNoteText, "document note");
    EXPECT_EQ(back.ExtraBlock2, std::string("\x01\x02\x03", 3));
    EXPECT_EQ(back.UserIcon(10000), nullptr);
    ASSERT_NE(back.UserIcon(10001), nullptr);
    EXPECT_EQ(back.UserIcon(10001)->byteAt(0), 0x80);
    EXPECT_EQ(back.UserIcon(10001)->byteAt(127), 0x01);
    ASSERT_NE(back.Picture(11000), nullptr);
    EXPECT_EQ(back.Picture(11001), nullptr);
    ASSERT_NE(back.Picture(11002), nullptr);
    EXPECT_EQ(back.Picture(11002)->width(), 4);
    // Pixel (2, 1) is the bottom right corner of the 3 by 2 picture, the last one its data
    // describes.
    EXPECT_EQ(QColor(back.Picture(11000)->image().pixel(2, 1)), QColor(200, 10, 20));
    EXPECT_EQ(back.TitleBlock.RowCount, 2);
    EXPECT_EQ(back.TitleBlock.Rows[1].Columns[0].Text, "%%DATE");
    EXPECT_EQ(back.FileVersion, 1300);
}

TEST_F(DiagramFile, ShapeTableTakesTheStoredMaxID)
{
    TestDiagramDoc doc;
    // The table size travels as MaxID in the settings record, so a table of 250 comes back with
    // 250 places even though no shape uses them.
    ASSERT_TRUE(doc.SetShapeTableSize(250));
    const std::string file = path("table.dfd");
    ASSERT_TRUE(save(doc, file));
    TestDiagramDoc back;
    load(back, file);
    EXPECT_EQ(back.ShapeTable().size(), 250u);
    EXPECT_EQ(back.MaxID, 250);
}

// Files of older versions, made by our writer with the version forced.
TEST_F(DiagramFile, OlderVersionsReadThroughTheirBranches)
{
    struct Case {
        std::int16_t version;
        bool comments;
        bool fields;
    };
    // The three versions fall on different sides of the reader's branches. 700 has neither
    // comments nor fields. 800 has the comment, presentation, ShowLogical and Locked, but no
    // fields, no title block and no caption defaults of its own. 1000 has all of these, yet still
    // lacks what 1100 brought.
    for (const Case c : {Case{700, false, false}, Case{800, true, false}, Case{1000, true, true}}) {
        SCOPED_TRACE(c.version);
        TestDiagramDoc doc;
        doc.FileVersion = c.version;
        DgmRec &first = *doc.Diagram(1);
        first.DiagramTitle = "Old";
        first.Comment = "said";
        first.Fields[2] = "three";
        first.DiagramPresentation = 5;
        first.ShowLogical = false;
        first.Locked = true;
        doc.DefaultCaptionFont = "Symbol"; // before 910: the caption defaults are the program's
        doc.ReservedWordC = 9;             // before 1100: offsets 188 to 207 read as 0
        doc.DefaultCaptionNoteStyle = 4;
        doc.TitleBlock.RowCount = 3;
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        doc.SetPicture(11000, std::make_unique<TMyBitmap>(image));
        doc.NumberOfPictures = 1; // before 1100 no picture is kept
        // No shapes: they write their current layout whatever the document's version, which a
        // reader of an older version would leave partly unread, and refuse as damaged.
        const std::string file = path("old" + std::to_string(c.version) + ".dfd");
        ASSERT_TRUE(save(doc, file));

        TestDiagramDoc back;
        load(back, file);
        ASSERT_EQ(LastError, 0);
        const DgmRec &one = *back.Diagram(1);
        EXPECT_EQ(one.DiagramTitle, "Old");
        EXPECT_EQ(one.Comment.empty(), !c.comments);
        // Where the version does not carry a value, the reader leaves the default: presentation 2,
        // ShowLogical true and Locked false. The document was given the opposite of each, so a
        // value read by mistake would show.
        EXPECT_EQ(one.DiagramPresentation, c.comments ? 5 : 2);
        EXPECT_EQ(one.ShowLogical, !c.comments);
        EXPECT_EQ(one.Locked, c.comments);
        EXPECT_EQ(one.Fields[2], c.fields ? "three" : "");
        EXPECT_EQ(back.TitleBlock.RowCount, c.fields ? 3 : 0);
        // The program's default font name is compared after a cut to 31 characters, the longest
        // name the record has room for.
        EXPECT_EQ(back.DefaultCaptionFont, c.version < 910 ? DefaultCaptionFont.substr(0, 31) : "Symbol");
        EXPECT_EQ(back.ReservedWordC, 0);
        // The note style at offset 192 and the picture count at 188 both lie in the range that
        // reads as 0 before 1100, so even version 1000 loses them.
        EXPECT_EQ(back.DefaultCaptionNoteStyle, 0);
        EXPECT_EQ(back.NumberOfPictures, 0);
        EXPECT_EQ(back.Picture(11000), nullptr);
        // Loading raises the version to the current one, so a later save of this document writes
        // the present form.
        EXPECT_EQ(back.FileVersion, 1300);
    }
}

TEST_F(DiagramFile, FormatTwoHeaderKeepsTheDefaultsOfItsMissingTail)
{
    TestDiagramDoc doc;
    // Each setting here differs from its default, so a default seen after loading proves that the
    // value did not come from the file.
    doc.BackgroundColor.fill(RGBColor{0x1100, 0x2200, 0x3300});
    doc.ShowPackageList = false;
    doc.HalfScale = true;
    doc.ScaleFactor = 8;
    ASSERT_NE(addShape(doc, kCaptionType, "Short"), nullptr);
    const std::string file = path("format2.dfd");
    ASSERT_TRUE(save(doc, file));
    QByteArray data = bytes(file);
    const int h = headerOffset(data);
    putWord(data, 0, 2); // the common head's header format
    // Only the end of the settings record is cut out, and the diagram records move up behind the
    // short form. A reader that still skipped the full size would start in the middle of a record,
    // which the shape count below would show.
    data.remove(h + kShortDiagramHeaderBytes, kDiagramHeaderBytes - kShortDiagramHeaderBytes);
    writeBytes(file, data);

    TestDiagramDoc back;
    load(back, file);
    ASSERT_EQ(LastError, 0);
    EXPECT_EQ(back.BackgroundColor[0], kStoredWhite);
    EXPECT_TRUE(back.ShowPackageList);
    // The 8 set above is lost with the tail, and the true HalfScale gives 2 instead.
    EXPECT_EQ(back.ScaleFactor, 2); // from HalfScale, as every header format below 5
    EXPECT_EQ(back.Diagram(1)->ShapeList->Count(), 1);

    // Saved again, it is the full form.
    const std::string again = path("format2-again.dfd");
    ASSERT_TRUE(save(back, again));
    const QByteArray rewritten = bytes(again);
    // The first word of the file is the header format. It is 6 again, so the short form is read
    // but not kept.
    EXPECT_EQ(wordAt(rewritten, 0), 6);
    TestDiagramDoc third;
    load(third, again);
    EXPECT_EQ(third.Diagram(1)->ShapeList->Count(), 1);
}

TEST_F(DiagramFile, NewerVersionIsRefusedWithItsMessage)
{
    TestDiagramDoc doc;
    doc.FileVersion = 1400;
    const std::string file = path("future.dfd");
    ASSERT_TRUE(save(doc, file));
    TestDiagramDoc back;
    // No exception may leave load here: the version is refused through LastError, unlike the
    // damaged files below.
    load(back, file);
    EXPECT_EQ(LastError, 501);
}

// Damaged files: each is refused as a read failure, never read beyond a table.
TEST_F(DiagramFile, DamagedSettingsAndRecordsAreRefused)
{
    TestDiagramDoc doc;
    ASSERT_NE(addShape(doc, kCaptionType, "A"), nullptr);
    ASSERT_NE(addShape(doc, kCaptionType, "B"), nullptr);
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    doc.SetPicture(11000, std::make_unique<TMyBitmap>(image));
    doc.NumberOfPictures = 1;
    const std::string file = path("good.dfd");
    ASSERT_TRUE(save(doc, file));
    const QByteArray good = bytes(file);
    const int h = headerOffset(good);
    // The first diagram record follows the settings record directly. The damages use its used flag
    // at 0, its shape count at 2 and its title length at 8.
    const int record = h + kDiagramHeaderBytes;

    struct Damage {
        const char *what;
        int offset;
        std::int16_t value;
    };
    // Most entries sit just outside a limit, such as 1001 levels where 1000 are allowed. The
    // unused record is a contradiction instead: its flag says unused while its count still says 2
    // shapes.
    const Damage damages[] = {
        {"NumberOfLevels beyond 1000", h + 14, 1001},    {"NumberOfLevels 0", h + 14, 0},
        {"MaxID beyond 32000", h + 12, 32001},           {"NumberOfIcons beyond 1000", h + 28, 1001},
        {"NumberOfPictures beyond 1000", h + 188, 1001}, {"negative shape count", record + 2, -1},
        {"shapes in an unused record", record, 0},       {"title longer than a name", record + 8, 300},
    };
    for (const Damage &d : damages) {
        SCOPED_TRACE(d.what);
        QByteArray data = good;
        // The used flag is a single byte. putWord would overwrite the byte after it as well, and
        // the damage would no longer be the one named.
        if (std::string(d.what) == "shapes in an unused record")
            data[d.offset] = 0;
        else
            putWord(data, d.offset, d.value);
        const std::string damaged = path("damaged.dfd");
        writeBytes(damaged, data);
        TestDiagramDoc back;
        // Every damage starts from a fresh copy of the good bytes, so each refusal comes from a
        // single change.
        EXPECT_THROW(load(back, damaged), MyException);
    }
    // Bytes after everything the reader takes: the file is not what it was read as.
    {
        const std::string longer = path("longer.dfd");
        writeBytes(longer, good + QByteArray(1, '\0'));
        TestDiagramDoc back;
        EXPECT_THROW(load(back, longer), MyException);
    }
    // A version word from before the first release.
    for (const std::int16_t version : {std::int16_t(-1), std::int16_t(0), std::int16_t(599)}) {
        SCOPED_TRACE(version);
        QByteArray data = good;
        putWord(data, h, version);
        const std::string damaged = path("version.dfd");
        writeBytes(damaged, data);
        TestDiagramDoc back;
        EXPECT_THROW(load(back, damaged), MyException);
    }
}

TEST_F(DiagramFile, ShapeTypesIdentifiersAndPicturesAreChecked)
{
    TestDiagramDoc doc;
    TDgmShape *a = addShape(doc, kCaptionType, "A");
    TDgmShape *b = addShape(doc, kCaptionType, "B");
    ASSERT_TRUE(a && b);
    // This document serves only to learn the two identifiers. The cases use them on other
    // documents, which relies on a new document giving the same identifiers to shapes added in the
    // same order.
    const std::int16_t idA = a->fIdentifier;
    const std::int16_t idB = b->fIdentifier;

    struct Case {
        const char *what;
        std::function<void(TestDiagramDoc &)> spoil;
    };
    // Each case breaks the second shape only. 900 lies far outside the table: a new document
    // stores a MaxID of 10, as the settings test finds at offset 12.
    const Case cases[] = {
        {"two shapes sharing an identifier", [&](TestDiagramDoc &d) { d.ShapeByID(idB)->fIdentifier = idA; }},
        {"an identifier beyond the table", [&](TestDiagramDoc &d) { d.ShapeByID(idB)->fIdentifier = 900; }},
        {"a type code without prototype", [&](TestDiagramDoc &d) { d.ShapeByID(idB)->Typ = 5; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestDiagramDoc spoilt;
        TDgmShape *x = addShape(spoilt, kCaptionType, "A");
        TDgmShape *y = addShape(spoilt, kCaptionType, "B");
        ASSERT_TRUE(x && y);
        c.spoil(spoilt);
        const std::string file = path("spoilt.dfd");
        ASSERT_TRUE(save(spoilt, file));
        // The writer keeps what it was given; the reader refuses it.
        y->fIdentifier = idB;
        y->Typ = kCaptionType;
        TestDiagramDoc back;
        EXPECT_THROW(load(back, file), MyException);
    }

    // A picture whose size does not describe its hex text.
    TestDiagramDoc pictured;
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    pictured.SetPicture(11000, std::make_unique<TMyBitmap>(image));
    pictured.NumberOfPictures = 1;
    const std::string file = path("picture.dfd");
    ASSERT_TRUE(save(pictured, file));
    QByteArray data = bytes(file);
    // The picture is stored as text that opens with its two sizes. Turning the first 2 into 3
    // claims six pixels over the hex text of four. The check that follows matters because indexOf
    // gives -1 when the text is not found.
    const int at = data.indexOf("2;2;");
    ASSERT_GT(at, 0);
    data[at] = '3';
    writeBytes(file, data);
    TestDiagramDoc back;
    EXPECT_THROW(load(back, file), MyException);
}

TEST_F(DiagramFile, EveryCutOffFileIsARefusalNeverACrash)
{
    TestDiagramDoc doc;
    ASSERT_NE(addShape(doc, kCaptionType, "A"), nullptr);
    ASSERT_NE(addShape(doc, kPathType, "B"), nullptr);
    doc.TitleBlock.RowCount = 1;
    const std::string file = path("whole.dfd");
    ASSERT_TRUE(save(doc, file));
    const QByteArray whole = bytes(file);
    const std::string cut = path("cut.dfd");
    // The step of 7 is odd, so cuts fall on odd and even offsets and split words as well as
    // separating them. The loop stops below the full size, since the whole file is valid and would
    // not be refused.
    for (int length = DocumentFileHeader::kBytes + 200; length < whole.size(); length += 7) {
        writeBytes(cut, whole.left(length));
        TestDiagramDoc back;
        bool refused = false;
        try {
            load(back, cut);
        } catch (const MyException &) {
            refused = true;
        }
        EXPECT_TRUE(refused) << length;
    }
}

// A comment's presence word holds only 16 bits; longer comments still come back whole.
TEST_F(DiagramFile, LongCommentsKeepTheFileInStep)
{
    // The lengths surround the limit of the word. 65535 fills it as 0xFFFF, 65536 and 131072 both
    // have 0 in their low 16 bits and would look like no comment, and 70000 would shrink to 4464.
    for (const std::size_t length : {std::size_t(65535), std::size_t(65536), std::size_t(131072), std::size_t(70000)}) {
        SCOPED_TRACE(length);
        TestDiagramDoc doc;
        doc.Diagram(1)->Comment.assign(length, 'c');
        doc.Diagram(1)->Fields[0] = "after";
        ASSERT_NE(addShape(doc, kCaptionType, "A"), nullptr);
        const std::string file = path("comment.dfd");
        ASSERT_TRUE(save(doc, file));
        TestDiagramDoc back;
        load(back, file);
        EXPECT_EQ(back.Diagram(1)->Comment.size(), length);
        // The field and the shape count show that the reader took exactly the comment's bytes; one
        // too many or too few would spoil what is read next.
        EXPECT_EQ(back.Diagram(1)->Fields[0], "after");
        EXPECT_EQ(back.Diagram(1)->ShapeList->Count(), 1);
    }
    // A comment a 16-bit word describes keeps its length as the word.
    TestDiagramDoc doc;
    doc.Diagram(1)->Comment.assign(1234, 'x');
    const std::string file = path("word.dfd");
    ASSERT_TRUE(save(doc, file));
    const QByteArray data = bytes(file);
    // The comment's word stands 20 bytes into the first diagram record, which begins where the
    // settings record ends.
    EXPECT_EQ(wordAt(data, headerOffset(data) + kDiagramHeaderBytes + 20), 1234);
}

namespace {

// A kind whose couples are named by the test: the repair takes the named one out.
class CoupleKind : public TestDiagramDoc {
public:
    // The repair asks this for a shape and, on true, takes danglingCouple out of the document and
    // frees it. After a save, couple therefore points to a deleted object and must not be
    // followed. While it is null no shape matches and nothing is removed.
    bool RepairKindReferences(TDgmShape &shape, TDgmShape *&danglingCouple) override
    {
        if (&shape != couple)
            return false;
        danglingCouple = &shape;
        return true;
    }
    TDgmShape *couple = nullptr;
};

} // namespace

TEST_F(DiagramFile, RepairBeforeWritingFixesWhatPointsNowhereAndSaysSoOnce)
{
    CoupleKind doc;
    auto *node = dynamic_cast<TNode *>(addShape(doc, kPathType, "Node"));
    auto *gone = dynamic_cast<TNode *>(addShape(doc, kPathType, "Gone"));
    auto *line = dynamic_cast<TLine *>(addShape(doc, kLineSegmentType));
    ASSERT_TRUE(node && gone && line);
    // The line has one good end and one that will dangle, and both arrowheads lie just outside the
    // range 1 to 27, one on each side.
    line->fNode1ID = node->fIdentifier;
    line->fNode2ID = gone->fIdentifier;
    line->fNode1Head = 28; // outside 1 to 27
    line->fNode2Head = 0;
    AddToIDlst(node->fLinelst, line->fIdentifier, false);
    AddToIDlst(node->fLinelst, 999, false); // a line that was never there
    doc.couple = addShape(doc, kCaptionType, "Couple");
    // The node goes behind the line's back.
    std::unique_ptr<TDgmShape> removed = doc.RemoveShape(gone);
    ASSERT_TRUE(removed);

    const std::string file = path("repair.dfd");
    ASSERT_TRUE(save(doc, file));
    EXPECT_EQ(line->fNode1ID, node->fIdentifier);
    // A lost node becomes 0 and a head out of range becomes 1, while the valid end and the valid
    // list entry stay as they were.
    EXPECT_EQ(line->fNode2ID, 0);
    EXPECT_EQ(line->fNode1Head, 1);
    EXPECT_EQ(line->fNode2Head, 1);
    EXPECT_FALSE(IDlstContains(node->fLinelst, 999));
    EXPECT_TRUE(IDlstContains(node->fLinelst, line->fIdentifier));
    EXPECT_EQ(doc.Diagram(1)->ShapeList->Count(), 2); // the couple is out (and freed)
    // Five things were repaired: the node reference, two heads, the list entry and the couple.
    // They share one message, and LastError stays 0 because a repair is not a failure.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(LastError, 0);

    TestDiagramDoc back;
    load(back, file);
    EXPECT_EQ(back.Diagram(1)->ShapeList->Count(), 2);

    // A clean document saves without a word.
    boxes.clear();
    ASSERT_TRUE(save(back, path("clean.dfd")));
    EXPECT_TRUE(boxes.empty());
}

// Opening as the program opens: a damaged file names its path, a newer one says so; neither opens.
TEST_F(DiagramFile, OpeningReportsRefusedFilesAndGoesOn)
{
    AppOptions->SaveBackups = false;
    TestDiagramDoc doc;
    ASSERT_NE(addShape(doc, kCaptionType, "A"), nullptr);
    const std::string good = path("good.dfd");
    ASSERT_TRUE(save(doc, good));
    QByteArray data = bytes(good);
    putWord(data, headerOffset(data) + 14, 1001); // NumberOfLevels beyond the records
    const std::string damaged = path("damaged.dfd");
    writeBytes(damaged, data);

    TestDiagramDoc opened;
    // DoOpen does not let the reader's exception out, unlike load. The outcome is read from
    // OpenSucceeded and from the message boxes.
    opened.DoOpen(platform::FilePath::fromFileSystem(damaged));
    EXPECT_FALSE(OpenSucceeded);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("damaged.dfd"), std::string::npos);
    EXPECT_EQ(bytes(damaged), data); // opening never changes the file

    boxes.clear();
    TestDiagramDoc future;
    // One above the current 1300, the smallest step that makes a file too new.
    future.FileVersion = 1301;
    const std::string newer = path("newer.dfd");
    ASSERT_TRUE(save(future, newer));
    TestDiagramDoc refused;
    refused.DoOpen(platform::FilePath::fromFileSystem(newer));
    EXPECT_FALSE(OpenSucceeded);
    EXPECT_EQ(boxes.size(), 1u);

    boxes.clear();
    TestDiagramDoc fine;
    fine.DoOpen(platform::FilePath::fromFileSystem(good));
    EXPECT_TRUE(OpenSucceeded);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(fine.Diagram(1)->ShapeList->Count(), 1);
}
