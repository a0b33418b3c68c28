/*
 * Checks the state, geometry, names, selection rules and type families of a single shape without
 * drawing it. The tests set fields directly on a test shape, call one method and compare the
 * fields or the result. Position and extent are separate fields that methods may change
 * independently, so several tests check both. The background colour test also reads a global that
 * the colour getter sets.
 */
#include "ShapeTestSupport.h"

#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Palette.h"
#include "shapes/base/ShapeTypes.h"

#include <gtest/gtest.h>

TEST(ShapeBase, ANewShapeStartsVisibleUnselectedNewAndUnnamed)
{
    TTestShape s;
    // Old values are put in first, so the checks below show that IShape clears the name and the
    // code link and does not merely find them empty.
    s.fIdentifier = 9;
    s.SetEntryName("old");
    s.fCodeLink = "x";
    s.IShape({1, 2, 3, 4});
    EXPECT_EQ(s.fExtentRect, (SRect{1, 2, 3, 4}));
    EXPECT_FALSE(s.fIsSelected || s.fWasSelected || s.fInvisible || s.fWasInvisible);
    EXPECT_TRUE(s.fFirstTime);
    // An unset name is null, which is not the same as a stored empty text.
    EXPECT_TRUE(s.fEntryName.isNull());
    EXPECT_EQ(s.fSequenceNumber, -1);
    EXPECT_EQ(s.fCodeLink, "");
    EXPECT_TRUE(s.fBrowseVisible);
    EXPECT_FALSE(s.fRunScriptOnHover);
    EXPECT_EQ(s.fPos, (SPoint{}));
    EXPECT_EQ(s.GetExtent(), s.CalcBodyRect());
}

TEST(ShapeBase, MoveMovesExtentWhenValidAndPositionAlways)
{
    auto s = NewTestShape(kProcessType, {10, 20, 30, 40});
    s->fPos = {20, 30};
    s->Move({5, -5});
    EXPECT_EQ(s->fExtentRect, (SRect{15, 15, 35, 35}));
    EXPECT_EQ(s->fPos, (SPoint{25, 25}));

    // Extent and position can part: this move leaves the rectangle alone but still shifts the
    // position from 25,25 to 26,26.
    s->fExtentRect = {-30000, 0, 10, 10};
    s->Move({1, 1});
    EXPECT_EQ(s->fExtentRect, (SRect{-30000, 0, 10, 10})) << "corners out of range: extent stays";
    EXPECT_EQ(s->fPos, (SPoint{26, 26}));
}

TEST(ShapeBase, ResizeMovesOneSideByKnobAndRecentres)
{
    struct Case {
        std::int16_t knob;
        SPoint delta;
        SRect extent;
        SPoint pos;
    };
    // Knobs 1 to 4 are top, right, bottom and left, and a positive delta makes the shape grow:
    // knob 1 with 6 takes the top from 20 up to 14. Knobs 0 and 5 move no side, yet the position
    // is still recentred.
    const Case cases[] = {
        {1, {0, 6}, {10, 14, 20, 30}, {15, 22}}, {2, {4, 0}, {10, 20, 24, 30}, {17, 25}},
        {3, {0, 6}, {10, 20, 20, 36}, {15, 28}}, {4, {4, 0}, {6, 20, 20, 30}, {13, 25}},
        {0, {4, 4}, {10, 20, 20, 30}, {15, 25}}, {5, {4, 4}, {10, 20, 20, 30}, {15, 25}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.knob);
        auto s = NewTestShape(kProcessType, {10, 20, 20, 30});
        // A position far from the centre proves that Resize computes it anew from the extent and
        // does not shift the old one.
        s->fPos = {99, 99};
        s->Resize(c.delta, c.knob);
        EXPECT_EQ(s->fExtentRect, c.extent);
        EXPECT_EQ(s->fPos, c.pos);
    }
}

TEST(ShapeBase, CalcCenterTruncatesTowardZero)
{
    auto s = NewTestShape(kProcessType, {-5, -5, 0, 0});
    s->CalcCenter();
    // The sum -5 + 0 is halved to -2, where rounding down would give -3.
    EXPECT_EQ(s->fPos, (SPoint{-2, -2}));
    s->fExtentRect = {1, 1, 4, 4};
    s->CalcCenter();
    EXPECT_EQ(s->fPos, (SPoint{2, 2}));
}

TEST(ShapeBase, GeometryHelpers)
{
    auto s = NewTestShape(kProcessType);
    s->fPos = {100, 50};
    // The half height comes first and the half width second: 100 - 20 = 80 on the left, 50 - 10 =
    // 40 at the top.
    EXPECT_EQ(s->SetBodyRect(10, 20), (SRect{80, 40, 120, 60}));
    EXPECT_EQ(s->fExtentRect, (SRect{10, 20, 50, 40})) << "SetBodyRect stores nothing";
    s->SetExtentRect(10, 20);
    EXPECT_EQ(s->fExtentRect, (SRect{80, 40, 120, 60}));
    // The extent grows to the union of both rectangles and never shrinks: left 70 and bottom 80
    // are taken over, top 40 and right 120 stay.
    s->AddToExtent({70, 45, 90, 80});
    EXPECT_EQ(s->fExtentRect, (SRect{70, 40, 120, 80}));
}

TEST(ShapeBase, NamesStereotypeAndTemporaryName)
{
    auto s = NewTestShape(kProcessType);
    s->SetEntryName("Entry");
    s->SetDisplayName("Displayed");
    EXPECT_EQ(s->Name(false), "Entry");
    EXPECT_EQ(s->Name(true), "Displayed");
    s->SetDisplayName("");
    EXPECT_TRUE(s->fDisplayName.isNull()) << "the empty name is no block";
    // Longer entry names are cut to 200 characters.
    s->SetEntryName(std::string(250, 'n'));
    EXPECT_EQ(s->EntryName().size(), 200u);

    EXPECT_EQ(s->GetStereoType(), "");
    s->SetStereoType("_interface");
    EXPECT_EQ(s->GetStereoType(), "<<interface>>");
    s->SetStereoType("__x");
    EXPECT_EQ(s->GetStereoType(), "<<_x>>") << "only one leading underscore is dropped";

    // A temporary name is recognised by its prefix only; the same text further inside a name is
    // left alone.
    s->SetEntryName("$Unnamed$-12");
    s->ClearTemporaryName();
    EXPECT_TRUE(s->fEntryName.isNull());
    s->SetEntryName("A$Unnamed$-12");
    s->ClearTemporaryName();
    EXPECT_EQ(s->EntryName(), "A$Unnamed$-12");
}

TEST(ShapeBase, AlignAndResizeTakeSelectedNodesUnattachablesAndClosedFigures)
{
    struct Case {
        std::int16_t code;
        std::int16_t polygonType;
        bool autosize;
        bool canAlign;
        bool canResizeAuto;
    };
    // A line segment counts as a closed figure once its polygon type is not 0. Autosize blocks
    // only CanResize(true), as the two entity rows show; aligning and CanResize(false) ignore it.
    const Case cases[] = {
        {kProcessType, 0, false, true, true},     {kCaptionType, 0, false, true, true},
        {kTableType, 0, false, true, true},       {kCoupleType, 0, false, false, false},
        {kFlowType, 0, false, false, false},      {kLineSegmentType, 0, false, false, false},
        {kLineSegmentType, 1, false, true, true}, {kLineSegmentType, 99, false, true, true},
        {kEntityType, 0, false, true, true},      {kEntityType, 0, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        auto s = NewTestShape(c.code);
        s->fPolygonType = c.polygonType;
        s->fAutosize = c.autosize;
        EXPECT_FALSE(s->CanAlign()) << "never unselected";
        s->fIsSelected = true;
        EXPECT_EQ(s->CanAlign(), c.canAlign);
        EXPECT_EQ(s->CanResize(false), c.canAlign);
        EXPECT_EQ(s->CanResize(true), c.canResizeAuto);
    }
}

TEST(ShapeBase, BackgroundColourFollowsTheFill)
{
    auto s = NewTestShape(kProcessType);
    s->fBkgdColor = 0x102030;
    s->fFill = 0;
    EXPECT_EQ(s->GetBkgdColor(), 0x102030u);
    // Reading the colour has a side effect: GetBkgdColor also stores it in ShapeBackgroundColor,
    // so this check depends on the call before it.
    EXPECT_EQ(ShapeBackgroundColor, 0x102030u);
    s->fFill = 3;
    EXPECT_EQ(s->GetBkgdColor(), PaletteColor(3));
    s->fFill = 33;
    s->fBkgdColor = 0xFFFFFF;
    EXPECT_EQ(s->GetBkgdColor(), 0xFFFFFFu);
    // Here the two differ: the caller gets plain white while the global holds the near-white.
    EXPECT_EQ(ShapeBackgroundColor, NearWhiteColor()) << "white backs printed pictures as near-white";
}

TEST(ShapeBase, FamilyTestsByTypeCode)
{
    for (std::int16_t code : {2, 6, 9, 10, 11, 13, 14, 15, 17, 18, 20, 29, 30, 33, 34, 35, 36, 37})
        EXPECT_TRUE(NewTestShape(code)->DecendentOfNode()) << code;
    for (std::int16_t code : {1, 7, 21, 22, 23, 24, 25, 26, 27, 28})
        EXPECT_TRUE(NewTestShape(code)->DecendentOfUnattachableNode()) << code;
    for (std::int16_t code : {3, 8, 12, 16, 19, 31, 32})
        EXPECT_TRUE(NewTestShape(code)->DecendentOfLine()) << code;
    // A couple belongs to none of the three families, so code that branches on them needs its own
    // case for it.
    auto couple = NewTestShape(kCoupleType);
    EXPECT_FALSE(couple->DecendentOfNode() || couple->DecendentOfUnattachableNode() || couple->DecendentOfLine());
}
