/*
 * Tests message connections between objects, built as lines for a chosen method by the fixture's
 * message helper. The method decides much of what is checked: the text drawn, which of the two
 * names is current, the dictionary type and the report lines. Whether there is text to draw
 * decides in turn if the name rectangle gets handles. Saving is tested by round trips through the
 * binary record and XML, which differ in how much of the sequence number they keep.
 */
#include "ObjectTaskShapeSupport.h"

#include "runtime/records/IDList.h"
#include "runtime/records/ObjOperationList.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/objecttask/TObjConnect.h"

#include <gtest/gtest.h>

namespace {

class ObjectMessages : public ObjectTaskShapeTest {
protected:
    // The method and points are set before CalcExtent, so the extent is worked out from them. The
    // default is a level line of two points, 200 long.
    std::unique_ptr<TObjConnect> message(std::int16_t method, std::vector<SPoint> points = {{0, 50}, {200, 50}})
    {
        auto m = make<TObjConnect>(kObjConnectType);
        m->fMethod = method;
        m->SetPoints(points);
        m->CalcExtent();
        return m;
    }
};

TEST_F(ObjectMessages, SequenceNumberKeepsItsLowByteInTheBinaryRecord)
{
    auto m = message(kObjStandardMethod);
    // 300 is 0x12C and its low byte 0x2C is 44, so 255 is the largest number that comes back
    // unchanged from the binary record.
    m->fMessageSequence = 300;
    QByteArray bytes;
    EXPECT_EQ(binaryRoundTripIn(*m, kObjStandardMethod, &bytes)->fMessageSequence, 44);
    m->fMessageSequence = 255;
    EXPECT_EQ(binaryRoundTripIn(*m, kObjStandardMethod)->fMessageSequence, 255);
    m->fMessageSequence = 300;
    EXPECT_EQ(xmlRoundTrip(*m)->fMessageSequence, 300) << "XML keeps it whole";
}

TEST_F(ObjectMessages, TextToDraw)
{
    struct Case {
        std::int16_t method;
        const char *entry;
        const char *description;
        const char *signature;
        std::int16_t sequence;
        bool nameToDescription;
        const char *text;
    };
    // The number comes first, with a colon only when text follows, and 0 is not shown. In the
    // Sequence method the name loses its class part and joins the text only when nameToDescription
    // is set; the signature follows either way. So Account.open with 3 and (int) gives
    // 3:open(int). The Standard method keeps the whole name and leaves the signature out, and
    // Fusion draws what follows the dash.
    const Case cases[] = {
        {kObjSequenceMethod, "open", "", "(int)", 3, true, "3:open(int)"},
        {kObjSequenceMethod, "open", "", "(int)", 3, false, "3:(int)"},
        {kObjSequenceMethod, "Account.open", "", "(int)", 3, true, "3:open(int)"},
        {kObjSequenceMethod, "open", " now", "", 0, true, "open now"},
        {kObjSequenceMethod, "", "", "", 7, true, "7"},
        {kObjStandardMethod, "open", "", "(int)", 0, true, "open"},
        {kObjStandardMethod, "Account.open", "x", "", 2, true, "2:Account.openx"},
        {kObjFusionMethod, "a-b", "", "", 0, true, "b"},
    };
    for (const Case &c : cases) {
        auto m = message(c.method);
        m->SetEntryName(c.entry);
        m->SetDisplayName(c.description);
        m->fSignature = c.signature;
        m->fMessageSequence = c.sequence;
        m->fShowNameToDescription = c.nameToDescription;
        EXPECT_EQ(m->NameToDraw(), c.text) << c.entry << " in method " << c.method;
    }
}

TEST_F(ObjectMessages, NamesAndDictionaryTypeByMethod)
{
    auto m = message(kObjStandardMethod);
    m->SetEntryName("open");
    m->SetDisplayName("description");
    EXPECT_EQ(m->Name(true), "open");
    EXPECT_EQ(m->GetDictionaryType(), 0);
    // Changing the method alone switches the current name from the entry name to the description;
    // both texts stay as they were.
    m->fMethod = kObjSequenceMethod;
    EXPECT_EQ(m->Name(true), "description");
    EXPECT_EQ(m->Name(false), "open");
    EXPECT_EQ(m->GetDictionaryType(), kObjectOperationEntryType);
    std::string scratch;
    EXPECT_EQ(m->NameView(true, scratch), "description");
}

TEST_F(ObjectMessages, ExtentAndDrawingOfTheText)
{
    // Only a description: the rectangle is in the extent, but no text is drawn.
    auto m = message(kObjCommunicationMethod);
    m->SetDisplayName("note");
    m->fDisplayNameRect = {60, 0, 140, 20};
    m->CalcExtent();
    EXPECT_TRUE(RectContainsRect(m->fExtentRect, m->fDisplayNameRect));
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    m->Draw();
    EXPECT_TRUE(canvas.texts.empty());
    // A sequence number is enough to get the description drawn too. The canvas holds no text from
    // the first Draw, so the exact comparison sees this one alone.
    m->fMessageSequence = 4;
    m->Draw();
    EXPECT_EQ(canvas.texts, std::vector<std::string>{"4:note"});
}

TEST_F(ObjectMessages, TraceOnlyForLevelPlainTwoPointLines)
{
    struct Case {
        std::vector<SPoint> points;
        std::int16_t style;
        std::vector<int> line; // from x, to x; empty for no trace
    };
    // The trace stops 4 short of each end, whichever way the line runs: 10 to 200 is drawn from 14
    // to 196.
    const Case cases[] = {
        {{{10, 50}, {200, 50}}, kStylePlain, {14, 196}},
        {{{200, 50}, {10, 50}}, kStylePlain, {196, 14}},
        {{{10, 50}, {10, 200}}, kStylePlain, {}},
        {{{10, 50}, {200, 50}}, kStyleDash, {}},
        {{{10, 50}, {100, 50}, {200, 50}}, kStylePlain, {}},
    };
    for (const Case &c : cases) {
        auto m = message(kObjSequenceMethod, c.points);
        m->fStyle = c.style;
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        m->DrawTrace();
        const auto moves = canvas.named("moveTo");
        const auto lines = canvas.named("lineTo");
        // An untraced case ends here, since front() below needs at least one recorded call.
        if (c.line.empty()) {
            EXPECT_TRUE(lines.empty()) << c.points.size() << " points, style " << c.style;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(moves.front().args[0], c.line[0]);
        EXPECT_EQ(lines.front().args[0], c.line[1]);
    }
}

TEST_F(ObjectMessages, ReportByMethod)
{
    FakeShapeDocument doc;
    doc.verbose = true;
    CurrentShapeDocumentScope scope(&doc);
    auto from = make<TObj>(kObjType, {0, 0, 100, 60});
    ObjOperationRec op;
    op.Name = "send";
    op.ID = 5;
    from->AddOperation(op);
    auto couple = make<TDgmShape>(kCaptionType, {40, 40, 60, 60});
    couple->fPos = {50, 50};
    doc.shapes[1] = from.get();
    doc.shapes[9] = couple.get();

    auto m = message(kObjStandardMethod);
    m->fNode1ID = 1;
    m->fNode1OpID = 5;
    // 0.29f lies just below 0.29, so the percentage has to be rounded; cutting 28.99 down would
    // print 28.
    m->fNode1RelativePos = 0.29f;
    m->fNode2RelativePos = 0.5f;
    m->fMessageSequence = 3;
    AddToIDlst(m->fCoupleLst, 9, false);
    // The couple with ID 0 has no shape in the document and still gets an entry, with an empty
    // name and position 0,0.
    AddToIDlst(m->fCoupleLst, 0, true);
    const std::string standard = CapturedReport([&] { m->Document(); });
    EXPECT_NE(standard.find("...AttachedOperations  \"send\"  \"\"\r"), std::string::npos);
    EXPECT_NE(standard.find("...OperationPositions  29  50\r"), std::string::npos);
    EXPECT_NE(standard.find("...CoupleList  \"\"  50,50  \"\"  0,0\r"), std::string::npos);
    EXPECT_NE(standard.find("...Sequence  \"3\"\r"), std::string::npos);
    EXPECT_EQ(standard.find("Signature"), std::string::npos);

    // Only the method changes, so the sequence number 3 and the attached operation are still set
    // but no longer printed.
    m->fMethod = kObjCommunicationMethod;
    const std::string communication = CapturedReport([&] { m->Document(); });
    EXPECT_NE(communication.find("...CoupleList"), std::string::npos);
    for (const char *word : {"Sequence", "EntryType", "ShowSignature", "Signature", "AttachedOperations"})
        EXPECT_EQ(communication.find(word), std::string::npos) << word << ", even when verbose";

    m->fMethod = kObjSequenceMethod;
    m->fShowSignature = true;
    m->fSignature = "(a):b";
    const std::string sequence = CapturedReport([&] { m->Document(); });
    // One search string spans three lines, which fixes their order as well as their text.
    EXPECT_NE(sequence.find("...EntryType  ObjectOperation\r...ShowSignature  On\r...Signature  \"(a):b\"\r"),
              std::string::npos);
    EXPECT_EQ(sequence.find("CoupleList"), std::string::npos);
}

TEST_F(ObjectMessages, RecordsRoundTripAndCloning)
{
    auto m = message(kObjStandardMethod);
    m->SetEntryName("open");
    m->SetTerminationName("end");
    m->fDisplayNameRect = {10, 20, 60, 35};
    m->fTerminationNameRect = {200, 40, 240, 52};
    m->fNode1RelativePos = 0.29f;
    m->fNode2RelativePos = 1.0f;
    m->fNode1OpID = 4;
    m->fNode2OpID = -2;
    m->fEntryType = 30;
    m->fShowSignature = true;
    m->fMessageSequence = 12;
    AddToIDlst(m->fCoupleLst, 6, false);
    QByteArray bytes;
    auto fromFile = binaryRoundTripIn(*m, kObjStandardMethod, &bytes);
    auto fromXml = xmlRoundTrip(*m);
    for (TObjConnect *copy : {fromFile.get(), fromXml.get()}) {
        EXPECT_EQ(copy->fDisplayNameRect, m->fDisplayNameRect);
        EXPECT_EQ(copy->fTerminationNameRect, m->fTerminationNameRect);
        EXPECT_FLOAT_EQ(copy->fNode1RelativePos, 0.29f);
        EXPECT_FLOAT_EQ(copy->fNode2RelativePos, 1.0f);
        EXPECT_EQ(copy->fNode1OpID, 4);
        EXPECT_EQ(copy->fNode2OpID, -2);
        EXPECT_EQ(copy->fEntryType, 30);
        EXPECT_TRUE(copy->fShowSignature);
        EXPECT_EQ(copy->fMessageSequence, 12);
        EXPECT_EQ(copy->TerminationName(), "end");
        EXPECT_EQ(IDlstCount(copy->fCoupleLst), 1);
    }
    // The 32-byte record: positions in ten-thousandths, without losing a unit to float error.
    const qsizetype record = bytes.size() - 32 - (2 + 4) - (2 + 4); // then the name and the couple list
    // The record is found by counting back from the end, 32 + 6 + 6 = 44 bytes. That holds for the
    // three-letter name and the single couple set above; another length of either moves it. 0.29
    // times 10000 is 2900, or 0xB54, stored high byte first.
    EXPECT_EQ(bytes.mid(record + 16, 4), QByteArray::fromHex("00000B54")) << "2900";

    // These fields are set after the round trips, so only the clone is checked for them.
    m->fNode1Group = 3;
    m->fShowNameToDescription = true;
    m->fSignature = "(x)";
    std::unique_ptr<TDgmShape> cloned = m->CloneShape();
    auto &clone = static_cast<TObjConnect &>(*cloned);
    EXPECT_EQ(clone.fNode1Group, 3);
    EXPECT_TRUE(clone.fShowNameToDescription);
    EXPECT_EQ(clone.fSignature, "(x)");
    EXPECT_EQ(IDlstCount(clone.fCoupleLst), 1);
    EXPECT_EQ(clone.fMessageSequence, 12);
}

TEST_F(ObjectMessages, Handles)
{
    auto m = message(kObjStandardMethod);
    m->fDisplayNameRect = {80, 20, 120, 40};
    std::vector<SPoint> points{{0, 50}, {200, 50}};
    EXPECT_EQ(HandleCentres(*m), points) << "no name, no sequence: the points only";
    m->fMessageSequence = 1;
    // HandleCentres gives the points first and the rectangle's handles after them, and the
    // comparison depends on that order.
    std::vector<SPoint> expected = points;
    AddSideHandles(m->fDisplayNameRect, expected);
    EXPECT_EQ(HandleCentres(*m), expected);
}

} // namespace
