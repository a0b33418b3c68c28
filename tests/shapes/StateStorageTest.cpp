/*
 * Sends states through the binary record, older record versions, XML and the text report, and
 * checks what comes back. fullState supplies a state with its stored fields filled in, atVersion
 * and fromXml bring back a state from an old record or from loose XML elements, and
 * expectSameState compares the fields that the versions tested here have in common.
 * DocumentFileVersion and LastError are globals, so the code sets them before a read and puts them
 * back afterwards.
 */
#include "StateShapeSupport.h"

#include "runtime/messages/MyException.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/PixelText.h"
#include "shapes/storage/XmlLists.h"

#include <string>

namespace {

class StateStorage : public StateShapeTest {
protected:
    // The values are chosen so that a lost field shows: a name offset of (-7, 9) differs from the
    // default (20, 5), and its negative half also tests the sign.
    std::unique_ptr<TState> fullState()
    {
        auto s = state(kActivityMethod, kInteractionState, {10, 20, 130, 120});
        s->SetEntryName("Pay");
        s->SetDisplayName("Pay bill");
        s->SetActionName("charge");
        s->fLeftJustifyActions = true;
        s->fExplosionType = kSTDExplosion;
        s->fChildDgm = 3;
        s->fNumber = 42;
        s->fIconNum = 1150;
        s->fEntryType = 13;
        s->fNameOffset = {-7, 9};
        s->AddConcurrentSection("upper", 12);
        s->AddConcurrentSection("lower", 40);
        s->SetFileName("pay.std");
        s->SetKey("k1");
        AddToIDlst(s->fLinelst, 5, false);
        s->fPicture = CreateSizedBitmap(3, 2);
        s->fPicture->image().fill(QColor(10, 200, 30));
        return s;
    }

    std::unique_ptr<TState> atVersion(TState &s, std::int16_t version)
    {
        ShapeMemoryStream out;
        // The writer takes the version as an argument, but the reader takes it from
        // DocumentFileVersion, so the two must be given the same number.
        s.WriteToFileForVersion(out.stream, version);
        ShapeMemoryStream in(out.data);
        // The type code leads the record and has to be taken off the stream before ReadFromFile,
        // which starts behind it.
        const std::int16_t code = in.stream.readInt16();
        auto copy = make<TState>(code);
        // Set before the read, because whether an entry type is valid depends on the method.
        copy->fMethod = s.fMethod;
        DocumentFileVersion = version;
        copy->ReadFromFile(in.stream);
        // Put back at once, or later reads would take current records for old ones.
        DocumentFileVersion = 1400;
        // No bytes left over means that the reader consumed exactly the layout the writer produced
        // for this version.
        EXPECT_EQ(in.stream.bytesLeft(), 0) << "version " << version;
        return copy;
    }

    static std::unique_ptr<TState> fromXml(std::int16_t method, const std::string &children)
    {
        TXMLNode document(kXmlDocument);
        // The wrapper element gives the loose children one parent, which is then the document's
        // first child; children count from 1.
        document.ReadXMLFromText("<State>" + children + "</State>");
        auto s = make<TState>(kStateType);
        s->fMethod = method;
        // The children alone: the element's own attributes are the base shape's frame.
        const TXMLNode *element = document.ChildAt(1);
        // The iteration keeps its place in this variable, which has to start at 0.
        std::int32_t position = 0;
        TXMLNode *child = nullptr;
        while (element->IterateChildren(position, child))
            s->ReadFromXML(child->Tag(), child);
        return s;
    }
};

// Leaves out the child diagram, number, file name, key and picture, because records of version
// 1100 or 900 lack some of them; the tests check those themselves.
void expectSameState(const TState &a, const TState &b)
{
    EXPECT_EQ(a.EntryName(), b.EntryName());
    EXPECT_EQ(a.DisplayName(), b.DisplayName());
    EXPECT_EQ(a.ActionName(), b.ActionName());
    EXPECT_EQ(a.fLeftJustifyActions, b.fLeftJustifyActions);
    EXPECT_EQ(a.fExplosionType, b.fExplosionType);
    EXPECT_EQ(a.fStateType, b.fStateType);
    EXPECT_EQ(a.fIconNum, b.fIconNum);
    EXPECT_EQ(a.fEntryType, b.fEntryType);
    EXPECT_EQ(a.fNameOffset.X, b.fNameOffset.X);
    EXPECT_EQ(a.fNameOffset.Y, b.fNameOffset.Y);
    EXPECT_EQ(a.SectionName(2), b.SectionName(2));
    EXPECT_EQ(a.SectionPosition(2), b.SectionPosition(2));
    EXPECT_EQ(IDlstCount(a.fLinelst), IDlstCount(b.fLinelst));
}

TEST_F(StateStorage, BinaryRecordRoundTrip)
{
    auto s = fullState();
    QByteArray bytes;
    auto copy = binaryRoundTrip(*s, &bytes);
    expectSameState(*s, *copy);
    EXPECT_EQ(copy->fChildDgm, 3);
    EXPECT_EQ(copy->fNumber, 42);
    EXPECT_EQ(copy->FileName(), "pay.std");
    EXPECT_EQ(copy->Key(), "k1");
    ASSERT_TRUE(copy->fPicture);
    EXPECT_EQ(copy->fPicture->width(), 3);
    EXPECT_EQ(QColor(copy->fPicture->image().pixel(2, 1)), QColor(10, 200, 30));
    // The fixed record follows the base record and its four empty link strings.
    const int at = 34 + 4 * 4;
    ASSERT_GT(bytes.size(), at + 18);
    EXPECT_EQ(std::uint8_t(bytes[at]), 1) << "left-justified actions";
    EXPECT_EQ(std::uint8_t(bytes[at + 1]), 0) << "an unused byte";
    // Numbers are stored high byte first, so the 16-bit 42 at offset 6 shows in the byte at offset
    // 7. In the same way the Y offset at 14 is read at 15 and the X offset at 16 is read at 17.
    EXPECT_EQ(std::uint8_t(bytes[at + 7]), 42) << "the number at offset 6";
    EXPECT_EQ(std::uint8_t(bytes[at + 15]), 9) << "name offset Y at 14";
    EXPECT_EQ(std::int8_t(bytes[at + 17]), -7) << "then X";
}

TEST_F(StateStorage, OlderRecordsByVersion)
{
    auto s = fullState();
    auto v1100 = atVersion(*s, 1100);
    expectSameState(*s, *v1100);
    EXPECT_EQ(v1100->fChildDgm, 0) << "not in these files";
    EXPECT_EQ(v1100->fNumber, 0);
    EXPECT_EQ(v1100->FileName(), "pay.std");
    EXPECT_EQ(v1100->fPicture->width(), 3);

    auto v900 = atVersion(*s, 900);
    expectSameState(*s, *v900);
    EXPECT_TRUE(v900->FileName().empty()) << "no file name, key or picture before 1000";
    EXPECT_TRUE(v900->Key().empty());
    EXPECT_TRUE(v900->fPicture->isNull());

    s->fExplosionType = 300;
    auto wide = atVersion(*s, 1100);
    // The old record has one byte for the explosion type, so 300 comes back as 300 - 256 = 44.
    EXPECT_EQ(wide->fExplosionType, 44) << "one unsigned byte";
}

TEST_F(StateStorage, ShortRecordFailsTheRead)
{
    auto s = fullState();
    ShapeMemoryStream out;
    s->WriteToFile(out.stream);
    // The cut falls inside the fixed record, behind the base record and the link strings, so it is
    // the state's own fields that run out of data.
    ShapeMemoryStream in(out.data.left(2 + 34 + 16 + 10));
    in.stream.readInt16();
    auto copy = make<TState>(kStateType);
    EXPECT_THROW(copy->ReadFromFile(in.stream), MyException);
}

TEST_F(StateStorage, ReadValuesAreMadeValid)
{
    auto s = fullState();
    s->fIconNum = 5000;
    s->fEntryType = 9999;
    auto copy = binaryRoundTrip(*s);
    EXPECT_EQ(copy->fIconNum, 0) << "an image number that names no slot";
    s->fMethod = kActivityMethod;
    copy = atVersion(*s, 1300);
    EXPECT_EQ(copy->fEntryType, 0) << "an entry type that names no dictionary type";

    auto chart = state(kFlowChartMethod, 2);
    // 10385 is entry type 385 with the transparency offset of 10000. A flow chart keeps it, while
    // the activity state above loses its 9999.
    chart->fEntryType = 10385;
    chart->fIconNum = 11005;
    copy = binaryRoundTrip(*chart);
    EXPECT_EQ(copy->fEntryType, 10385) << "flow-chart digits and transparency stay";
    // The same icon number reads as 0 from XML, as the range test below shows.
    EXPECT_EQ(copy->fIconNum, 11005) << "binary documents hold their pictures";
}

TEST_F(StateStorage, XmlRoundTripWithPicture)
{
    auto s = fullState();
    std::string text;
    auto copy = xmlRoundTrip(*s, &text);
    expectSameState(*s, *copy);
    EXPECT_EQ(copy->fNumber, 42);
    EXPECT_EQ(copy->FileName(), "pay.std");
    ASSERT_TRUE(copy->fPicture);
    ASSERT_EQ(copy->fPicture->width(), 3);
    EXPECT_EQ(QColor(copy->fPicture->image().pixel(0, 0)), QColor(10, 200, 30));
    // The reader needs both sizes when it meets the pixels; in the other order it makes no
    // picture.
    EXPECT_LT(text.find("<PictureHeight>"), text.find("<PixelString>")) << "sizes before pixels";
}

TEST_F(StateStorage, XmlIconNumbersAtAndBeyondEachRange)
{
    // Two ranges survive, 1000 to 1204 and 10000 to 10999. The rows take both ends of each range
    // and the numbers just outside them; anything else reads as 0.
    struct Case {
        int stored, read;
    } const cases[] = {{500, 0},   {999, 0},   {1000, 1000},   {1150, 1150},   {1204, 1204},
                       {1205, 0},  {9999, 0},  {10000, 10000}, {10010, 10010}, {10999, 10999},
                       {11000, 0}, {11005, 0}, {12000, 0},     {-3, 0}};
    for (const Case &c : cases) {
        auto s = fromXml(kStateTransitionGraphMethod, "<IconNumber>" + std::to_string(c.stored) + "</IconNumber>");
        EXPECT_EQ(s->fIconNum, c.read) << c.stored;
    }
}

TEST_F(StateStorage, XmlPictureIsCheckedAgainstItsText)
{
    const std::string white = "FFFFFF";
    // The error number is global and stays set, so it is cleared before a read whose result is
    // checked.
    LastError = 0;
    // A pixel takes six hex digits, so one row of two pixels needs twelve.
    auto good = fromXml(kActivityMethod, "<PictureHeight>1</PictureHeight><PictureWidth>2</PictureWidth>"
                                         "<PixelString>FF0000"
                                             + white + "</PixelString>");
    EXPECT_EQ(good->fPicture->width(), 2);
    EXPECT_EQ(LastError, 0);

    // Four pixels need 24 digits and the text has 6. The picture keeps its stated size but stays
    // white, and the error is recorded.
    auto shortText = fromXml(kActivityMethod, "<PictureHeight>2</PictureHeight><PictureWidth>2</PictureWidth>"
                                              "<PixelString>FF0000</PixelString>");
    EXPECT_EQ(shortText->fPicture->width(), 2) << "a blank picture, never one read past its text";
    EXPECT_EQ(QColor(shortText->fPicture->image().pixel(0, 0)), QColor(Qt::white));
    EXPECT_EQ(LastError, 2836);

    LastError = 0;
    // 60000 times 60000 is 3.6 billion, more than a signed 32-bit number can hold, so the size has
    // to be refused before memory is requested for it.
    auto huge = fromXml(kActivityMethod, "<PictureHeight>60000</PictureHeight><PictureWidth>60000</PictureWidth>"
                                         "<PixelString>FF0000</PixelString>");
    EXPECT_TRUE(huge->fPicture->isNull()) << "beyond the size cap nothing is allocated";
    EXPECT_EQ(LastError, 500);

    LastError = 0;
    auto pixelsFirst = fromXml(kActivityMethod, "<PixelString>FF0000</PixelString><PictureHeight>1</PictureHeight>"
                                                "<PictureWidth>1</PictureWidth>");
    EXPECT_TRUE(pixelsFirst->fPicture->isNull()) << "pixels without sizes make no picture";
    EXPECT_EQ(LastError, 2836);
    LastError = 0;
}

TEST_F(StateStorage, XmlEntryTypeIsMadeValidAndCausalSectionsRead)
{
    auto s = fromXml(kUseCaseMethod, "<EntryType>777</EntryType>");
    EXPECT_EQ(s->fEntryType, 0);
    // Entry type 45 with the transparency offset. A flow chart keeps the number as it stands,
    // where a use case drops the unknown 777.
    auto chart = fromXml(kFlowChartMethod, "<EntryType>10045</EntryType>");
    EXPECT_EQ(chart->fEntryType, 10045);
    // The count says 10 but a single section follows, and it must still land in slot 1.
    auto sections = fromXml(kHarelMethod, "<ConcurrencyArray Count=\"10\"><Section><Name>a</Name><Position>12"
                                          "</Position></Section></ConcurrencyArray>");
    EXPECT_EQ(sections->SectionName(1), "a");
    EXPECT_EQ(sections->SectionPosition(1), 12);
}

TEST_F(StateStorage, ReportOfADefaultMealyStateAddsNothing)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto s = state(kMealyMethod, kStandardState);
    // The qualified call runs the base class's report alone. If both texts are equal, TState wrote
    // no line for a state with nothing out of the ordinary.
    const std::string base = CapturedReport([&] { s->TExplodeNode::Document(); });
    const std::string full = CapturedReport([&] { s->Document(); });
    EXPECT_EQ(full, base);
}

TEST_F(StateStorage, ReportLinesByMethod)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto s = state(kHarelMethod, kInitialState);
    s->SetActionName("go");
    s->fLeftJustifyActions = true;
    s->fIconNum = 1001;
    s->fIsLargeIcon = true;
    s->fEntryType = 13;
    s->AddConcurrentSection("left", 14);
    std::string text = CapturedReport([&] { s->Document(); });
    // The helper's default extent of 100..220 by 100..180 has its middle at (160, 140), the
    // position expected here; 20,5 is the untouched name offset.
    for (const char *line : {"...Action  \"go\"", "...JustifyActions  Left", "...StateType  Initial",
                             "...ConcurrencySection  \"left\"  14", "...Icon  1001", "...LargeIcon  On",
                             "...NameOffset  20,5", "...hvPosition  160,140"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // The entry type is written as a word for this method, so both searches must land on the same
    // spot.
    EXPECT_EQ(text.find("...EntryType  "), text.find("...EntryType  Entity")) << text;

    // Flow-chart states write their type and entry type as plain numbers, transparency offset
    // included, and leave the name offset out.
    auto chart = state(kFlowChartMethod, 3);
    chart->fEntryType = 10385;
    text = CapturedReport([&] { chart->Document(); });
    EXPECT_NE(text.find("...StateType  3"), std::string::npos) << text;
    EXPECT_NE(text.find("...EntryType  10385"), std::string::npos) << text;
    EXPECT_EQ(text.find("...NameOffset"), std::string::npos) << text;

    s->fStateType = 99;
    text = CapturedReport([&] { s->Document(); });
    EXPECT_EQ(text.find("...StateType"), std::string::npos) << "a type without keyword writes no line";
}

} // namespace
