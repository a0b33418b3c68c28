/*
 * Tests object shapes: how their body, operation frames and time bars are laid out, resized,
 * drawn, reported, cloned and saved. The object helper sets body and method and works out the
 * extent; operations or bars added later call for CalcExtent or Resync before the rectangles that
 * depend on them are checked. The method is often switched on a living object, as it decides which
 * parts count. Saving runs through binary and XML round trips and through memory streams written
 * for older versions, where the global DocumentFileVersion must match the bytes before
 * ReadFromFile runs.
 */
#include "ObjectTaskShapeSupport.h"

#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/records/NameList.h"
#include "runtime/records/ObjOperationList.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/storage/XmlLists.h"

#include <gtest/gtest.h>

namespace {

class ObjectShapes : public ObjectTaskShapeTest {
protected:
    std::unique_ptr<TObj> object(std::int16_t method, const SRect &body = {100, 100, 200, 160})
    {
        auto o = make<TObj>(kObjType, body);
        o->fMethod = method;
        o->fBodyRect = body;
        o->CalcExtent();
        return o;
    }

    // Placement true means the right side and false the left. OldName differs from the name, so a
    // mix-up of the two shows after a round trip or in a report.
    static ObjOperationRec operation(const std::string &name, std::int16_t id, bool right, bool isPublic,
                                     const SRect &frame = {0, 0, 40, 12})
    {
        ObjOperationRec op;
        op.Name = name;
        op.OldName = name + "Old";
        op.ID = id;
        op.Placement = right;
        op.isPublic = isPublic;
        op.OperationRect = frame;
        return op;
    }

    // n counts places in the list from 1 and is not the operation's ID. The frame comes back as a
    // copy, so it has to be fetched again after a resize.
    static SRect frameOf(const TObj &o, std::int16_t n)
    {
        ObjOperationRec op;
        GetObjOperation(o.fOperationRecs, n, op);
        return op.OperationRect;
    }
};

TEST_F(ObjectShapes, ExtentCoversCollectionsAndOperations)
{
    // A collection adds 6 at the top and 6 at the right, giving 94 and 206 here, but not in the
    // Fusion method. The public frame sticks out past the edge and pulls the extent's left side
    // from 100 to 80.
    struct Case {
        std::int16_t method;
        bool collection;
        bool withOperation;
        SRect extent;
    };
    // Body 100,100 to 200,160; a public left-side operation 80..120 wide, 116..128 high.
    const Case cases[] = {
        {kObjStandardMethod, false, false, {100, 100, 200, 160}},
        {kObjStandardMethod, true, false, {100, 94, 206, 160}},
        {kObjFusionMethod, true, false, {100, 100, 200, 160}},
        {kObjStandardMethod, false, true, {80, 100, 200, 160}},
        {kObjCommunicationMethod, true, true, {80, 94, 206, 160}},
    };
    for (const Case &c : cases) {
        auto o = object(c.method);
        o->fCollectionOfObjects = c.collection;
        if (c.withOperation)
            o->AddOperation(operation("Open", 1, false, true, {80, 116, 120, 128}));
        o->CalcExtent();
        EXPECT_EQ(o->fExtentRect, c.extent) << "method " << c.method << " collection " << c.collection;
        EXPECT_EQ(o->fBodyRect.Bottom, 160) << "a frame 6 above the bottom leaves the body as it is";
    }
    // A frame lower down stretches the body downwards, and a bar lengthens the extent below it.
    auto o = object(kObjSequenceMethod);
    // The frame ends at 162, so the body's bottom goes from 160 to 162 + 6 = 168. The bar centred
    // on 200 reaches 209, and the extent ends 6 below that, at 215.
    o->AddOperation(operation("Close", 2, true, false, {160, 150, 200, 162}));
    o->AddTimeBar({150, 200}, kActivationBar);
    o->CalcExtent();
    EXPECT_EQ(o->fBodyRect.Bottom, 168);
    EXPECT_EQ(o->fExtentRect.Bottom, 209 + 6);
    EXPECT_EQ(o->CalcBodyRect(), o->fBodyRect);
}

TEST_F(ObjectShapes, ResyncLaysFramesOutAndMovesTheBottomDownOnly)
{
    RecordingCanvas canvas;
    // The drawing scope is opened before Resync because the frame widths depend on the measured
    // names.
    DrawingStateScope drawing(&canvas);
    auto o = object(kObjStandardMethod, {100, 100, 200, 120});
    o->AddOperation(operation("Open", 1, false, true));   // public, left: straddles the edge
    o->AddOperation(operation("Close", 2, true, false));  // private, right: flush inside
    o->AddOperation(operation("Reset", 3, false, false)); // private, left
    // Rows start 16 below the top and follow 16 apart, counted for each side on its own: Open and
    // Close both get 116, Reset gets 132. The public frame, 44 wide, is centred on the edge at
    // 100, from 78 to 122. The lowest frame ends at 144, which puts the bottom at 150.
    o->Resync();
    // Widths: the larger of the frame (40) and the name ("Open": 44, padded) within the limits.
    EXPECT_EQ(frameOf(*o, 1), (SRect{78, 116, 122, 128}));
    EXPECT_EQ(frameOf(*o, 2), (SRect{152, 116, 200, 128})) << "(100 - 4) / 2 = 48 at most";
    EXPECT_EQ(frameOf(*o, 3), (SRect{100, 132, 148, 144})) << "the second row of its side";
    EXPECT_EQ(o->fBodyRect.Bottom, 150) << "6 below the lowest frame";
    EXPECT_EQ(o->fExtentRect.Bottom, 150);

    auto tall = object(kObjStandardMethod, {100, 100, 200, 300});
    tall->AddOperation(operation("Open", 1, false, true));
    tall->Resync();
    EXPECT_EQ(tall->fBodyRect.Bottom, 300) << "never moved up";
}

TEST_F(ObjectShapes, OperationWidthLimits)
{
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    auto o = object(kObjStandardMethod, {100, 100, 200, 160});
    const std::string longName(40, 'x');
    o->AddOperation(operation(longName, 1, true, true));
    o->AddOperation(operation(longName, 2, false, false));
    o->Resync();
    EXPECT_EQ(frameOf(*o, 1).Right - frameOf(*o, 1).Left, 98) << "public: body width - 2";
    EXPECT_EQ(frameOf(*o, 2).Right - frameOf(*o, 2).Left, 48) << "private: (body width - 4) / 2";

    struct Case {
        std::int16_t which;
        std::int16_t delta;
        std::int16_t applied;
    };
    auto small = object(kObjStandardMethod, {100, 100, 200, 160});
    small->AddOperation(operation("a", 1, true, true, {180, 116, 220, 128}));
    small->AddOperation(operation("b", 2, false, false, {100, 116, 140, 128}));
    // The delta counts for each side, so the width changes by twice as much, and a change past a
    // limit is refused whole rather than cut down. The rows build on each other: the first takes
    // the public frame from 40 to 96, the second would make 98 and the third 34. The private frame
    // goes from 40 to 48 and may then not reach 50.
    const Case cases[] = {
        {1, 28, 28}, // 40 + 56 = 96 = body width - 4: allowed
        {1, 1, 0},   // 98 is beyond a public frame's limit here
        {1, -31, 0}, // 34 is below 36
        {2, 4, 4},   // 48 = (100 - 4) / 2
        {2, 1, 0},
    };
    for (const Case &c : cases) {
        // OperationResize writes the delta it applied back into its argument, 0 for a refusal, so
        // it gets a copy and the table row stays as it was.
        std::int16_t delta = c.delta;
        const SRect before = frameOf(*small, c.which);
        small->OperationResize(c.which, delta);
        EXPECT_EQ(delta, c.applied) << "operation " << c.which << " by " << c.delta;
        const SRect after = frameOf(*small, c.which);
        EXPECT_EQ(after.Right - after.Left, before.Right - before.Left + 2 * c.applied);
    }
    EXPECT_EQ((frameOf(*small, 1).Left + frameOf(*small, 1).Right) / 2, 200) << "a public frame centres on the edge";
    EXPECT_EQ(frameOf(*small, 2).Left, 100) << "a private left frame stays flush inside";

    // Operations are numbered from 1 and there are two, so 3 and 0 both lie outside the list.
    std::int16_t delta = 2;
    EXPECT_THROW(small->OperationResize(3, delta), MyException);
    EXPECT_THROW((void)small->GetOperationName(0), MyException);
    small->SetEntryName("Account");
    EXPECT_EQ(small->GetOperationName(2), "Account.b");
    SPoint p{50, 300};
    // Frame 1 now runs from 152 to 248. The point moves to its outer edge at x 248, and y 300 is
    // brought up to the frame's bottom, 128.
    small->ConfineToOperationEdge(1, p);
    EXPECT_EQ(p, (SPoint{frameOf(*small, 1).Right, 128}));
}

TEST_F(ObjectShapes, ResizeKeepsItsLimitsByMethod)
{
    auto sequence = object(kObjSequenceMethod, {100, 100, 200, 160});
    // The 10 is added on both sides, 100 to 90 and 200 to 210, while the 20 is dropped.
    sequence->Resize({10, 20}, 3);
    EXPECT_EQ(sequence->fBodyRect, (SRect{90, 100, 210, 160})) << "the Sequence method never changes the height";

    auto standard = object(kObjStandardMethod, {100, 100, 200, 160});
    standard->AddOperation(operation("a", 1, true, false, {160, 116, 200, 128})); // 40 wide, private
    // The delta counts twice here too: -8 leaves 100 - 16 = 84, just the minimum, and -9 would
    // leave 82, so X becomes 0. A delta of 300 would make the body 700 wide, beyond 576.
    EXPECT_EQ(standard->LimitResizeDelta({-8, 0}).X, -8) << "84 = 2 × 40 + 4";
    EXPECT_EQ(standard->LimitResizeDelta({-9, 0}).X, 0);
    EXPECT_EQ(standard->LimitResizeDelta({300, 300}), (SPoint{0, 0})) << "576 at most";
    auto timing = object(kObjTimingMethod, {100, 100, 200, 160});
    // This object has no operations, so the lower limit is 36: 100 - 64 = 36 passes and 100 - 66 =
    // 34 does not.
    EXPECT_EQ(timing->LimitResizeDelta({-32, 0}).X, -32) << "36 wide in the other methods";
    EXPECT_EQ(timing->LimitResizeDelta({-33, 0}).X, 0);
    // A height change of -10 moves the top from 100 to 110, while fPos stays at the old centre,
    // 130 between 100 and 160.
    standard->Resize({0, -10}, 1);
    EXPECT_EQ(standard->fBodyRect.Top, 110);
    EXPECT_EQ(standard->fPos, (SPoint{150, 130}));
}

TEST_F(ObjectShapes, TimeBars)
{
    auto o = object(kObjSequenceMethod);
    EXPECT_EQ(o->AddTimeBar({150, 200}, kActivationBar), 1);
    EXPECT_EQ(o->AddTimeBar({150, 205}, kRecursionBar), 2);
    EXPECT_EQ(o->AddTimeBar({150, 260}, kDeletionMark), 3);
    EXPECT_EQ(o->AddTimeBar({150, 260}, 4), 0) << "only three kinds";
    SRect bar;
    // A bar reaches 9 above and below the point it is added at, 196 to 214 around 205. The
    // recursion bar lies 2 further right than an activation bar: it covers 150 to 154, the first
    // bar 148 to 152.
    o->GetTimeBar(2, bar);
    EXPECT_EQ(bar, (SRect{150, 196, 154, 214}));

    EXPECT_EQ(o->OnTimeBar({151, 200}), 2) << "the later of two overlapping bars";
    EXPECT_EQ(o->OnTimeBar({149, 200}), 1);
    EXPECT_EQ(o->OnTimeBar({152, 209}), 2);
    EXPECT_EQ(o->OnTimeBar({154, 200}), 0) << "right side exclusive";
    o->fMethod = kObjStandardMethod;
    EXPECT_EQ(o->OnTimeBar({151, 200}), 0) << "only in the Sequence method";
    o->fMethod = kObjSequenceMethod;

    // The lower edge can be hit from 5 above it: the first bar ends at 209, so 204 counts and 203
    // does not. Place 0 names no bar.
    EXPECT_TRUE(o->ValidTimeBarEdge(1, {150, 204}));
    EXPECT_FALSE(o->ValidTimeBarEdge(1, {150, 203}));
    EXPECT_FALSE(o->ValidTimeBarEdge(3, {150, 266})) << "a deletion mark has no lengthening edge";
    EXPECT_FALSE(o->ValidTimeBarEdge(0, {150, 209}));

    // Only the lower end moves. The bar starts at 191, so the shortest length puts its end at 200,
    // and the 30 added next is counted from there.
    o->TimeBarResize(1, -500);
    o->GetTimeBar(1, bar);
    EXPECT_EQ(bar.Bottom - bar.Top, 9) << "never shorter than 9";
    o->TimeBarResize(1, 30);
    o->GetTimeBar(1, bar);
    EXPECT_EQ(bar.Bottom, 191 + 9 + 30);

    o->AddTimeBarAt(1, {0, 0, 4, 20});
    EXPECT_EQ(o->TimeBarCount(), 4);
    o->GetTimeBar(2, bar);
    EXPECT_EQ(bar.Top, 191) << "the later bars move one place up";
    // Each call removes place 1 and the next bar moves into it, so four calls empty the list of
    // four.
    o->DeleteTimeBar(1);
    o->DeleteTimeBar(1);
    o->DeleteTimeBar(1);
    o->DeleteTimeBar(1);
    EXPECT_EQ(o->TimeBarCount(), 0);
    EXPECT_FALSE(o->fTimeRects.isNull()) << "the list stays when empty";
    o->DeleteTimeBar(7); // outside: nothing

    for (int i = 0; i < kMaxTimeBars; ++i)
        ASSERT_NE(o->AddTimeBar({150, 200}, kActivationBar), 0);
    EXPECT_EQ(o->AddTimeBar({150, 200}, kActivationBar), 0) << "a full list refuses another bar";
}

TEST_F(ObjectShapes, TimeBarsDrawAsBarsOrCrosses)
{
    auto o = object(kObjSequenceMethod, {100, 20, 200, 60});
    o->fPos = {150, 40};
    o->AddTimeBar({150, 100}, kActivationBar);
    o->AddTimeBar({150, 150}, kDeletionMark);
    // The lifeline runs down to the extent's bottom, so CalcExtent has to follow the added bars
    // for the line to reach past them.
    o->CalcExtent();
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    o->DrawTimeBar();
    const auto lines = canvas.named("lineTo");
    ASSERT_EQ(lines.size(), 3u) << "the lifeline and the two diagonals of the cross";
    EXPECT_EQ(lines[0].args, (std::vector<int>{150, o->fExtentRect.Bottom}));
    EXPECT_EQ(canvas.named("rectangle").size(), 2u) << "the activation bar filled and framed";
    RecordingCanvas other;
    DrawingStateScope again(&other);
    o->fMethod = kObjStandardMethod;
    o->DrawTimeBar();
    EXPECT_TRUE(other.calls.empty());
}

TEST_F(ObjectShapes, TimingStateNamesAndTheOffRule)
{
    struct Case {
        std::vector<std::string> states;
        std::size_t drawn;
    };
    // Nothing is drawn when there are exactly two states and the first is spelled Off. Another
    // spelling or a third state brings all the names back.
    const Case cases[] = {
        {{"Off", "On"}, 0}, {{"off", "On"}, 2}, {{"OFF", "On"}, 2}, {{"Off", "Idle", "On"}, 3}, {{"Idle"}, 1}, {{}, 0},
    };
    for (const Case &c : cases) {
        auto o = object(kObjTimingMethod);
        o->fPos = {150, 130};
        for (const std::string &s : c.states)
            AddListName(o->fTimingStateNames, s);
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        o->DrawTimingStates();
        EXPECT_EQ(canvas.texts.size(), c.drawn) << (c.states.empty() ? "" : c.states.front());
    }

    auto o = object(kObjTimingMethod);
    o->fPos = {150, 130};
    for (const char *s : {"Off", "Idle", "On"})
        AddListName(o->fTimingStateNames, s);
    std::int16_t x = 0, y = 0;
    std::string name;
    // States stand 16 apart around fPos, and x is 10 right of the body. With three states the rows
    // are 106, 122 and 138, so Idle, the second, gets 122.
    o->TimingState(2, x, name, y);
    EXPECT_EQ(x, 210);
    EXPECT_EQ(y, 130 + 32 - 24 - 16);
    EXPECT_EQ(name, "Idle");
    // An entry is an event and a state joined by a bar character. e1 is listed twice and ends up
    // at On, the third row, 138; the state of e2 is not in the list, which gives the first row,
    // 106.
    AddListName(o->fTimingTimelineState, "e1|idle");
    AddListName(o->fTimingTimelineState, "e2|Unknown");
    AddListName(o->fTimingTimelineState, "e1|On");
    EXPECT_EQ(o->EventStateLinePosY("e1", name), 130 + 48 - 24 - 16) << "the later entry wins";
    EXPECT_EQ(name, "On");
    EXPECT_EQ(o->EventStateLinePosY("e2", name), 130 + 16 - 24 - 16) << "an unknown state is the first";
    EXPECT_EQ(o->EventStateLinePosY("E1", name), 0) << "events match exactly";
    EXPECT_EQ(name, "");
    // The stored right edge counts in the Timing method; the Standard method goes back to the
    // body's 200 although the field is still set.
    o->fTimingTimelineRightEdge = 400;
    EXPECT_EQ(o->GetExtent().Right, 400);
    o->fMethod = kObjStandardMethod;
    EXPECT_EQ(o->GetExtent().Right, 200);
}

TEST_F(ObjectShapes, NameTextByDocumentSettings)
{
    ObjectDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto o = object(kObjStandardMethod, {100, 100, 300, 160});
    o->SetEntryName("Account");
    o->SetDisplayName("savings");
    // The setting is read when drawing, so one object gives both texts. It is still on after the
    // loop, which is why the last check expects the class name again.
    for (bool append : {false, true}) {
        doc.appendClass = append;
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        o->Draw();
        ASSERT_FALSE(canvas.texts.empty());
        EXPECT_EQ(canvas.texts.front(), append ? "savings:Account" : "savings");
    }
    o->fConcurrency = kActiveObject;
    o->fShowStereotype = true;
    o->SetStereoType("actor");
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    o->Draw();
    EXPECT_EQ(canvas.texts, (std::vector<std::string>{"<<actor>>", "savings:Account", "Active"}));
}

TEST_F(ObjectShapes, OperationLineListsAreOwnedAndNeverStored)
{
    auto o = object(kObjStandardMethod);
    TypedBlock lines;
    AddToIDlst(lines, 7, false);
    AddToIDlst(lines, 9, false);
    // The list is moved into the object, which owns it from here on. The second operation gets
    // none, so that a missing list can be checked after reading.
    ASSERT_TRUE(o->AddOperation(operation("Open", 1, false, true, {80, 116, 120, 128}), std::move(lines)));
    ASSERT_TRUE(o->AddOperation(operation("Close", 2, true, true, {180, 116, 220, 128})));

    std::unique_ptr<TDgmShape> cloned = o->CloneShape();
    auto &clone = static_cast<TObj &>(*cloned);
    ASSERT_NE(clone.OperationLines(1), nullptr);
    EXPECT_NE(clone.OperationLines(1), o->OperationLines(1)) << "the clone has a list of its own";
    // An empty block frees the source's list. A clone that shared it would lose its own list here.
    o->SetOperationLines(1, {});
    ASSERT_NE(clone.OperationLines(1), nullptr) << "freeing the source's list leaves the clone's";
    EXPECT_EQ(IDlstCount(*clone.OperationLines(1)), 2);

    QByteArray bytes;
    auto copy = binaryRoundTripIn(clone, kObjStandardMethod, &bytes);
    ASSERT_NE(copy->OperationLines(1), nullptr);
    EXPECT_EQ(GetIDlstItem(*copy->OperationLines(1), 2), 9);
    EXPECT_EQ(copy->OperationLines(2), nullptr);
    EXPECT_EQ(copy->OperationCount(), 2);
    ObjOperationRec op;
    GetObjOperation(copy->fOperationRecs, 1, op);
    EXPECT_EQ(op.OldName, "OpenOld");
    // The four bytes of each item's line list field are zeros in the file.
    const qsizetype at = bytes.indexOf(QByteArray("\x04Open", 5));
    // The length byte 4 in the search text keeps it from matching OpenOld. An item takes 422 bytes
    // with the field at 412, so the second item's field lies 422 bytes further on.
    ASSERT_GT(at, 0);
    EXPECT_EQ(bytes.mid(at + 412, 4), QByteArray(4, '\0'));
    EXPECT_EQ(bytes.mid(at + 422 + 412, 4), QByteArray(4, '\0'));

    auto fromXml = xmlRoundTrip(clone);
    ASSERT_NE(fromXml->OperationLines(1), nullptr);
    EXPECT_EQ(IDlstCount(*fromXml->OperationLines(1)), 2);
}

TEST_F(ObjectShapes, ReadersRefuseTooManyOperationsAndBars)
{
    auto o = object(kObjSequenceMethod);
    for (int i = 0; i < kMaxObjOperations; ++i)
        ASSERT_TRUE(o->AddOperation(operation("op", std::int16_t(i + 1), false, true)));
    // AddOperation keeps the limit, so the extra operation is then put in through AddObjOperation,
    // which does not check it.
    EXPECT_FALSE(o->AddOperation(operation("one more", 101, false, true)));
    // 101 operations of an old file and 1001 bars written by hand: the readers refuse both.
    AddObjOperation(o->fOperationRecs, operation("one more", 101, false, true));
    {
        // An old version is written because 101 items of 422 bytes, 42622 in all, would not fit
        // the 16-bit length of their block.
        ShapeMemoryStream out;
        o->WriteToFileForVersion(out.stream, 740);
        ShapeMemoryStream in(out.data);
        // The first 16-bit value is taken off before ReadFromFile, which starts behind it.
        in.stream.readInt16();
        DocumentFileVersion = 740;
        auto copy = make<TObj>(kObjType);
        EXPECT_THROW(copy->ReadFromFile(in.stream), MyException);
        // The version is global, so it is set back before the bars below are read.
        DocumentFileVersion = 1400;
    }
    auto bars = object(kObjSequenceMethod);
    for (int i = 0; i < kMaxTimeBars; ++i)
        bars->AddTimeBar({150, 200}, kActivationBar);
    AddToRectArray(bars->fTimeRects, {1, 2, 3, 4});
    ASSERT_EQ(RectArrayCount(bars->fTimeRects), kMaxTimeBars + 1);
    ShapeMemoryStream out;
    bars->WriteToFile(out.stream);
    ShapeMemoryStream in(out.data);
    in.stream.readInt16();
    auto copy = make<TObj>(kObjType);
    EXPECT_THROW(copy->ReadFromFile(in.stream), MyException);
    // A record cut short is refused whole.
    ShapeMemoryStream cut(out.data.left(2 + 34 + 16 + 6));
    cut.stream.readInt16();
    auto partial = make<TObj>(kObjType);
    EXPECT_THROW(partial->ReadFromFile(cut.stream), MyException);
}

TEST_F(ObjectShapes, OperationsTooManyForTheirBlockLeaveAFileThatReadsWhole)
{
    // 78 operations of 422 bytes do not fit a 16-bit block length: the list is refused and the
    // save marked failed, and the line lists of the refused operations must not follow it.
    ResetMessageGlobals();
    Interactive = false;
    // WriteFailed is global: it is cleared here so that the check sees this save alone, and again
    // at the end so that it does not carry over into later tests.
    WriteFailed = false;
    auto o = object(kObjStandardMethod);
    // 78 times 422 is 32916, just past 32767, while 77 operations would make 32494 and fit.
    for (int i = 0; i < 78; ++i) {
        TypedBlock lines;
        AddToIDlst(lines, std::int16_t(i + 1), false);
        ASSERT_TRUE(o->AddOperation(operation("op", std::int16_t(i + 1), false, true), std::move(lines)));
    }
    // The shape's own line list is stored after the operations and serves as a marker: stray bytes
    // in between would keep the reader from finding 99.
    AddToIDlst(o->fLinelst, 99, false);
    auto copy = binaryRoundTripIn(*o, kObjStandardMethod);
    EXPECT_TRUE(WriteFailed);
    EXPECT_EQ(copy->OperationCount(), 0);
    ASSERT_EQ(IDlstCount(copy->fLinelst), 1) << "what follows the operations still reads in its place";
    EXPECT_EQ(GetIDlstItem(copy->fLinelst, 1), 99);
    WriteFailed = false;
    ResetMessageGlobals();
}

TEST_F(ObjectShapes, IconAndConcurrencyShareTheRecordByMethod)
{
    struct Case {
        std::int16_t method;
        std::int16_t icon;
        std::int16_t concurrency;
        std::int16_t binaryIcon;
        std::int16_t binaryConcurrency;
    };
    // Standard and Sequence store the icon in the shared 16 bits, and the concurrency reads back
    // as 1. Communication and UML store the concurrency, and the icon reads back as 0.
    const Case cases[] = {
        {kObjStandardMethod, 500, 3, 0, 1}, // 500 names no icon
        {kObjStandardMethod, 1001, 3, 1001, 1},
        {kObjCommunicationMethod, 1001, 3, 0, 3}, // the 16 bits carry the concurrency
        {kObjUMLMethod, 1001, 4, 0, 4},
        {kObjSequenceMethod, 10002, 2, 10002, 1},
    };
    for (const Case &c : cases) {
        auto o = object(c.method);
        o->fIconNum = c.icon;
        o->fConcurrency = c.concurrency;
        auto copy = binaryRoundTripIn(*o, c.method);
        EXPECT_EQ(copy->fIconNum, c.binaryIcon) << "method " << c.method;
        EXPECT_EQ(copy->fConcurrency, c.binaryConcurrency) << "method " << c.method;
        auto fromXml = xmlRoundTrip(*o);
        EXPECT_EQ(fromXml->fIconNum, c.icon == 500 ? 0 : c.icon) << "XML keeps both";
        EXPECT_EQ(fromXml->fConcurrency, c.concurrency);
    }
}

TEST_F(ObjectShapes, RecordsRoundTrip)
{
    auto o = object(kObjSequenceMethod);
    o->SetEntryName("Account");
    // The bar character also parts event from state in the timeline entries, so this checks that a
    // name containing one stays whole.
    o->SetDisplayName("a|b");
    o->SetStereoType("entity");
    o->fCollectionOfObjects = true;
    o->fClassUtility = true;
    o->AddOperation(operation("Open", 4, false, false, {100, 116, 140, 128}));
    auto exception = operation("Fail", 5, true, true, {180, 116, 220, 128});
    exception.Exception = true;
    o->AddOperation(exception);
    o->AddTimeBar({150, 200}, kActivationBar);
    AddToIDlst(o->fLinelst, 12, false);
    AddListName(o->fTimingStateNames, "Idle");
    AddListName(o->fTimingTimelineState, "e|Idle");
    // An initializer list gives out const elements, from which a unique_ptr cannot be moved, so
    // both copies travel as raw pointers and owned takes each one over.
    for (auto *copy : {binaryRoundTripIn(*o, kObjSequenceMethod).release(), xmlRoundTrip(*o).release()}) {
        std::unique_ptr<TObj> owned(copy);
        EXPECT_EQ(copy->fBodyRect, o->fBodyRect);
        EXPECT_EQ(copy->EntryName(), "Account");
        EXPECT_EQ(copy->DisplayName(), "a|b");
        EXPECT_EQ(copy->StereoTypeText(), "entity");
        EXPECT_TRUE(copy->fCollectionOfObjects);
        EXPECT_TRUE(copy->fClassUtility);
        ASSERT_EQ(copy->OperationCount(), 2);
        ObjOperationRec op;
        GetObjOperation(copy->fOperationRecs, 2, op);
        EXPECT_TRUE(op.Exception && op.Placement && op.isPublic);
        EXPECT_EQ(op.ID, 5);
        EXPECT_EQ(op.OperationRect, exception.OperationRect);
        EXPECT_EQ(copy->TimeBarCount(), 1);
        EXPECT_EQ(IDlstCount(copy->fLinelst), 1);
        EXPECT_EQ(GetListName(copy->fTimingTimelineState, 1), "e|Idle");
    }
    // Files before 1000 have no timing lists.
    for (std::int16_t version : {std::int16_t(999), std::int16_t(800)}) {
        ShapeMemoryStream out;
        o->WriteToFileForVersion(out.stream, version);
        ShapeMemoryStream in(out.data);
        in.stream.readInt16();
        DocumentFileVersion = version;
        auto copy = make<TObj>(kObjType);
        copy->ReadFromFile(in.stream);
        // Nothing may be left over: the reader has to take exactly what the writer put out for
        // that version.
        EXPECT_EQ(in.stream.bytesLeft(), 0);
        EXPECT_EQ(copy->OperationCount(), 2);
        EXPECT_TRUE(copy->fTimingStateNames.isNull());
    }
}

TEST_F(ObjectShapes, ReadsPre800OperationItems)
{
    auto o = object(kObjStandardMethod);
    o->SetEntryName("Account");
    o->SetStereoType("old");
    TypedBlock lines;
    AddToIDlst(lines, 3, false);
    o->AddOperation(operation(std::string(60, 'n'), 1, false, true, {80, 116, 120, 128}), std::move(lines));
    o->AddOperation(operation("Close", 2, true, false, {160, 116, 200, 128}));
    o->AddTimeBar({150, 200}, kActivationBar);
    struct Case {
        std::int16_t version;
        bool stereotype;
    };
    // Both versions shorten the 60-letter name to 41, but 600 carries no stereotype, so the copy's
    // text is empty.
    for (const Case c : {Case{740, true}, Case{600, false}}) {
        ShapeMemoryStream out;
        o->WriteToFileForVersion(out.stream, c.version);
        ShapeMemoryStream in(out.data);
        in.stream.readInt16();
        DocumentFileVersion = c.version;
        auto copy = make<TObj>(kObjType);
        copy->fMethod = kObjStandardMethod;
        copy->ReadFromFile(in.stream);
        EXPECT_EQ(in.stream.bytesLeft(), 0);
        ASSERT_EQ(copy->OperationCount(), 2);
        ObjOperationRec op;
        GetObjOperation(copy->fOperationRecs, 1, op);
        EXPECT_EQ(op.Name, std::string(41, 'n')) << "names of up to 41 characters";
        EXPECT_EQ(op.OperationRect, (SRect{80, 116, 120, 128}));
        ASSERT_NE(copy->OperationLines(1), nullptr);
        EXPECT_EQ(GetIDlstItem(*copy->OperationLines(1), 1), 3);
        EXPECT_EQ(copy->OperationLines(2), nullptr);
        GetObjOperation(copy->fOperationRecs, 2, op);
        EXPECT_EQ(op.Name, "Close");
        EXPECT_TRUE(op.Placement);
        EXPECT_FALSE(op.isPublic);
        EXPECT_EQ(copy->TimeBarCount(), 1);
        EXPECT_EQ(copy->StereoTypeText(), c.stereotype ? "old" : "");
    }
}

TEST_F(ObjectShapes, ReportLines)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto o = object(kObjSequenceMethod);
    o->AddOperation(operation("Open", 1, true, false, {160, 116, 200, 128}));
    o->AddTimeBar({150, 200}, kActivationBar);
    AddListName(o->fTimingStateNames, "Off");
    AddListName(o->fTimingStateNames, "On");
    const std::string text = CapturedReport([&] { o->Document(); });
    // Rectangles are printed as top, left, bottom, right, while SRect holds left, top, right,
    // bottom: the body 100,100,200,160 comes out as 100,100,160,200.
    EXPECT_NE(text.find("...ObjectRectangle  100,100,160,200\r"), std::string::npos);
    EXPECT_NE(text.find("\rOperation  \"Open\"  \"OpenOld\"\r"), std::string::npos) << "without the indent";
    EXPECT_NE(text.find("...Characteristics  Right  Private  Plain\r"), std::string::npos);
    EXPECT_NE(text.find("...NumTimeRect  1\r...TimeRectangle  191,148,209,152\r"), std::string::npos);
    EXPECT_NE(text.find("...StateNames  2  \"Off\"  \"On\"\r"), std::string::npos);
    EXPECT_EQ(text.find("Concurrency"), std::string::npos);

    // The bar is still stored, but the Communication method leaves it out and prints the
    // concurrency, which the Sequence report did not have.
    o->fMethod = kObjCommunicationMethod;
    o->fClassUtility = true;
    const std::string communication = CapturedReport([&] { o->Document(); });
    EXPECT_NE(communication.find("...Concurrency  Sequential  Utility\r"), std::string::npos);
    EXPECT_EQ(communication.find("NumTimeRect"), std::string::npos);
}

TEST_F(ObjectShapes, HandlesOfTheBody)
{
    auto o = object(kObjStandardMethod, {100, 100, 200, 160});
    o->AddOperation(operation("Open", 1, false, true, {80, 116, 120, 128}));
    o->CalcExtent();
    std::vector<SPoint> expected;
    // The frame pulls the extent out to 80, but the handles lie on the body, which starts at 100.
    AddSideHandles(o->fBodyRect, expected);
    EXPECT_EQ(HandleCentres(*o), expected);
}

} // namespace
