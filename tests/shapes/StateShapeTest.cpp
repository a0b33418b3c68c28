/*
 * Checks the behaviour of TState in memory: defaults, fitted and dragged sizes, concurrency
 * sections, centring, dictionary types and cloning. A test builds a state with the fixture's
 * helper or with make, sets public fields directly, calls the method under test and reads the
 * fields back. Results turn on the pair of fMethod and fStateType, so both must be set before the
 * call, and the larger tests run tables of such pairs. The fixture registers the state classes
 * before a test body runs.
 */
#include "StateShapeSupport.h"

#include "runtime/records/NameList.h"
#include "runtime/draw/MyBitmap.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/storage/XmlLists.h"

#include <string>

namespace {

class States : public StateShapeTest {};

// Moves a rectangle to the origin, so that Right reads as its width and Bottom as its height.
SRect size(const SRect &r)
{
    return {0, 0, std::int16_t(r.Right - r.Left), std::int16_t(r.Bottom - r.Top)};
}

TEST_F(States, NewStateDefaults)
{
    // Built with make rather than the state helper, which would set the method and type itself and
    // recalculate the position.
    auto s = make<TState>(kStateType, {10, 10, 90, 50});
    EXPECT_EQ(s->fStateType, kStandardState);
    EXPECT_EQ(s->fNameOffset.X, 20);
    EXPECT_EQ(s->fNameOffset.Y, 5);
    EXPECT_EQ(s->fEntryType, 0);
    EXPECT_FALSE(s->GetTransparent());
    EXPECT_TRUE(s->fConcurrency.isNull());
    EXPECT_TRUE(s->fActionName.isNull());
    ASSERT_TRUE(s->fPicture);
    EXPECT_TRUE(s->fPicture->isNull());
    // The method is fixed before the first check, so the change from kStateType to 0 comes from
    // the state type alone.
    s->fMethod = kMealyMethod;
    EXPECT_EQ(s->GetDictionaryType(), kStateType);
    s->fStateType = kInitialState;
    EXPECT_EQ(s->GetDictionaryType(), 0) << "an initial state keeps no entry";
}

TEST_F(States, TransparencyRidesInTheEntryType)
{
    auto s = state(kFlowChartMethod, 2);
    s->fEntryType = 3;
    s->SetTransparent(true);
    // Transparency is an offset of 10000 on the stored number: 3 becomes 10003, and
    // EntryTypeProper takes the offset off again.
    EXPECT_EQ(s->fEntryType, 10003);
    EXPECT_TRUE(s->GetTransparent());
    EXPECT_EQ(s->EntryTypeProper(), 3);
    // The offset must not be added to a number that already carries it, or 10003 would become
    // 20003 and the proper type would be lost.
    s->SetTransparent(true);
    EXPECT_EQ(s->fEntryType, 10003) << "set twice, still once";
    s->SetTransparent(false);
    EXPECT_EQ(s->fEntryType, 3);
    EXPECT_FALSE(s->GetTransparent());
}

TEST_F(States, ReInitExtentSizesBoxesAndRefitsTerminators)
{
    auto standard = state(kMealyMethod, kStandardState, {0, 0, 10, 10});
    standard->fPos = {200, 100};
    // The height comes first and the width second. Around (200, 100), half of 120 gives 140 to 260
    // across and half of 80 gives 60 to 140 down; the old 10 by 10 extent plays no part.
    standard->ReInitExtent(80, 120);
    EXPECT_EQ(standard->fExtentRect.Left, 140);
    EXPECT_EQ(standard->fExtentRect.Top, 60);
    EXPECT_EQ(standard->fExtentRect.Right, 260);
    EXPECT_EQ(standard->fExtentRect.Bottom, 140);

    auto initial = state(kMealyMethod, kInitialState, {0, 0, 10, 10});
    initial->fPos = {200, 100};
    // An initial state ignores the size passed in. Its body reaches 4 to either side of the
    // position, so 200 gives 196 and 204, and 100 gives a bottom of 104.
    initial->ReInitExtent(80, 120);
    EXPECT_EQ(initial->fExtentRect.Left, 196) << "an 8 by 8 body";
    EXPECT_EQ(initial->fExtentRect.Right, 204);
    EXPECT_EQ(initial->fExtentRect.Bottom, 104);

    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    // A name widens the extent beyond the body. With the default offset of (20, 5) it starts at x
    // 220 with its baseline at 105, so the top is 105 - 12 = 93, while the left edge stays at the
    // body's 196.
    initial->SetDisplayName("Go");
    initial->ReInitExtent(80, 120);
    EXPECT_EQ(initial->fExtentRect.Left, 196);
    EXPECT_EQ(initial->fExtentRect.Top, 93) << "up to the name's top, 12 above its baseline";
    EXPECT_EQ(initial->fExtentRect.Bottom, 105) << "down to the name's baseline";
    EXPECT_GT(initial->fExtentRect.Right, 220) << "and across the name";
}

TEST_F(States, BodyOfIconStatesFollowsTheIcon)
{
    // The first six rows follow the icon: a large one is 64 by 64, a small one 32 by 32, except
    // 1146 and 1150, which are 18 high. Icon 0 still gives 32 by 32 in a state transition graph.
    // The remaining rows have no icon and take their size from method and type.
    struct Case {
        std::int16_t method, type, icon;
        bool large;
        int width, height;
    } const cases[] = {
        {kStateTransitionGraphMethod, kStandardState, 1000, true, 64, 64},
        {kStateTransitionGraphMethod, kStandardState, 1150, false, 32, 18},
        {kStateTransitionGraphMethod, kStandardState, 1146, false, 32, 18},
        {kStateTransitionGraphMethod, kStandardState, 1157, false, 32, 32},
        {kStateTransitionGraphMethod, kStandardState, 0, false, 32, 32},
        {kUseCaseMethod, kActorState, 1150, false, 32, 18},
        {kMealyMethod, kInitialState, 0, false, 8, 8},
        {kMealyMethod, kComplexTransitionState, 0, false, 4, 30},
        {kActivityMethod, kSynchronizationState, 0, false, 40, 4},
        {kActivityMethod, kSynchronizationVerticalState, 0, false, 4, 40},
        {kActivityMethod, kDecisionState, 0, false, 40, 16},
        {kActivityMethod, kTimeSignalState, 0, false, 16, 32},
        {kBusinessProcessMethod, 3, 0, false, 50, 50},
        {kBusinessProcessMethod, 84, 0, false, 50, 50},
        {kBusinessProcessMethod, 101, 0, false, 50, 30},
    };
    for (const Case &c : cases) {
        // The helper's default extent is 120 by 80, and no row expects either number, so a body
        // that merely repeated the extent would fail.
        auto s = state(c.method, c.type);
        s->fIconNum = c.icon;
        s->fIsLargeIcon = c.large;
        const SRect body = size(s->CalcBodyRect());
        EXPECT_EQ(body.Right, c.width) << c.method << "/" << c.type << "/" << c.icon;
        EXPECT_EQ(body.Bottom, c.height) << c.method << "/" << c.type << "/" << c.icon;
    }
    auto shlaer = state(kShlaerMellorStateMethod, kStandardState);
    EXPECT_EQ(shlaer->CalcBodyRect().Bottom, shlaer->fExtentRect.Top + 13) << "the name band";
}

TEST_F(States, ResizeLimitsByMethod)
{
    // A refused resize leaves the rectangle as it was instead of clamping it to the limit: 40 - 10
    // = 30 is too narrow and 40 + 560 = 600 too wide. Round shapes move all four sides by the
    // larger change, so {10, 3} grows 100..150 to 90..160, and {-2, -5} shrinks it to 105..145.
    struct Case {
        const char *what;
        std::int16_t method, type;
        SRect extent;
        SPoint delta;
        std::int16_t knob;
        SRect expected;
    } const cases[] = {
        {"too narrow", kMealyMethod, kStandardState, {100, 100, 140, 160}, {-10, 0}, 2, {100, 100, 140, 160}},
        {"too wide", kMealyMethod, kStandardState, {100, 100, 140, 160}, {560, 0}, 2, {100, 100, 140, 160}},
        {"wider", kMealyMethod, kStandardState, {100, 100, 140, 160}, {20, 0}, 2, {100, 100, 160, 160}},
        {"too low", kMealyMethod, kStandardState, {100, 100, 140, 160}, {0, -50}, 3, {100, 100, 140, 160}},
        {"growth in height is free",
         kMealyMethod,
         kStandardState,
         {100, 100, 140, 160},
         {0, 700},
         3,
         {100, 100, 140, 860}},
        {"Shlaer/Mellor top knob",
         kShlaerMellorStateMethod,
         kStandardState,
         {100, 100, 200, 160},
         {0, -20},
         1,
         {100, 100, 200, 160}},
        {"Shlaer/Mellor bottom knob",
         kShlaerMellorStateMethod,
         kStandardState,
         {100, 100, 200, 160},
         {0, 20},
         3,
         {100, 100, 200, 180}},
        {"a terminator keeps its size",
         kMealyMethod,
         kFinalState,
         {100, 100, 140, 160},
         {20, 20},
         2,
         {100, 100, 140, 160}},
        {"causal-loop variables all resize",
         kCausalLoopMethod,
         kUnborderedState,
         {100, 100, 140, 160},
         {20, 0},
         2,
         {100, 100, 160, 160}},
        {"start event squares up", kBusinessProcessMethod, 1, {100, 100, 150, 150}, {10, 3}, 2, {90, 90, 160, 160}},
        {"start event too large", kBusinessProcessMethod, 1, {100, 100, 150, 150}, {0, 280}, 3, {100, 100, 150, 150}},
        {"flow-chart circle squares up", kFlowChartMethod, 4, {100, 100, 150, 150}, {-2, -5}, 4, {105, 105, 145, 145}},
        {"PERT task only in width",
         kPertChartMethod,
         kPertTask,
         {100, 100, 200, 181},
         {20, 30},
         2,
         {100, 100, 220, 181}},
        {"PERT lane does not resize",
         kPertChartMethod,
         kPertLane,
         {100, 100, 200, 181},
         {20, 30},
         2,
         {100, 100, 200, 181}},
    };
    for (const Case &c : cases) {
        auto s = state(c.method, c.type, c.extent);
        s->Resize(c.delta, c.knob);
        EXPECT_EQ(s->fExtentRect.Left, c.expected.Left) << c.what;
        EXPECT_EQ(s->fExtentRect.Top, c.expected.Top) << c.what;
        EXPECT_EQ(s->fExtentRect.Right, c.expected.Right) << c.what;
        EXPECT_EQ(s->fExtentRect.Bottom, c.expected.Bottom) << c.what;
    }
}

TEST_F(States, SparseSectionsSpreadOverTheState)
{
    // The state is 112 high. Three named sections start at 12 and lie 33 apart, the remaining 100
    // split in three and rounded down, which gives 12, 45 and 78 whatever positions they had.
    auto s = state(kHarelMethod, kAggregateState, {100, 100, 200, 212});
    s->CreateConcurrencySections();
    SetConcurrencySection(s->fConcurrency, 1, "A", 99);
    SetConcurrencySection(s->fConcurrency, 4, "B", 7);
    SetConcurrencySection(s->fConcurrency, 9, "C", 3);
    // A slot with an empty name counts as free even though it has a position, so it takes no share
    // of the height and its 55 becomes 0.
    SetConcurrencySection(s->fConcurrency, 6, "", 55);
    s->ResizeConcurrencySections();
    for (int slot = 1; slot <= 10; ++slot) {
        const std::int16_t expected = slot == 1 ? 12 : slot == 4 ? 45 : slot == 9 ? 78 : 0;
        EXPECT_EQ(s->SectionPosition(slot), expected) << slot;
    }
    // A vertical pool divides its width, not its height: 300 over two sections gives 150 and 300,
    // so the last position lies on the far edge.
    auto pool = state(kBusinessProcessMethod, kBPMVerticalPool, {0, 0, 300, 100});
    pool->AddConcurrentSection("one", 0);
    pool->AddConcurrentSection("two", 0);
    pool->ResizeConcurrencySections();
    EXPECT_EQ(pool->SectionPosition(1), 150);
    EXPECT_EQ(pool->SectionPosition(2), 300);
}

// A section in use is one with a name: the first section of an aggregate sits at position 0, and
// a free slot has position 0 as well, so the position alone would let a new section overwrite it.
TEST_F(States, AddingASectionNeverOverwritesOneInUse)
{
    auto s = state(kHarelMethod, kAggregateState);
    s->AddConcurrentSection("first", 0);
    s->AddConcurrentSection(std::string(50, 'x'), 30);
    EXPECT_EQ(s->SectionName(1), "first");
    EXPECT_EQ(s->SectionName(2), std::string(40, 'x')) << "names are cut to 40 characters";
    EXPECT_EQ(s->SectionPosition(2), 30);
    // Fills slots 3 to 10, so that the next add finds no free slot.
    for (int i = 3; i <= 10; ++i)
        s->AddConcurrentSection("s" + std::to_string(i), std::int16_t(i * 10));
    EXPECT_EQ(s->UsedSectionCount(), 10);
    s->AddConcurrentSection("eleventh", 5);
    for (int slot = 1; slot <= 10; ++slot)
        EXPECT_NE(s->SectionName(slot), "eleventh") << "a full set takes nothing";
    // The last slot is checked by name as well, because overwriting it would leave the used count
    // at 10.
    EXPECT_EQ(s->SectionName(10), "s10");
}

TEST_F(States, CentringOnTheBodyCarriesTheNameAlong)
{
    auto s = state(kShlaerMellorStateMethod, kStandardState, {100, 100, 200, 160});
    s->fNameOffset = {20, 5};
    // The helper put the position at the extent's middle, y 130. CalcCenter moves it to 100 + 13 /
    // 2 = 106, and the name offset changes by the same -24, from 5 to -19.
    s->CalcCenter();
    EXPECT_EQ(s->fPos.X, 150);
    EXPECT_EQ(s->fPos.Y, 106) << "the middle of the 13-pixel name band";
    EXPECT_EQ(s->fNameOffset.Y, 5 + 106 - 130);

    auto fresh = state(kMealyMethod, kFinalState, {100, 100, 120, 120});
    // The helper has already centred this state, so the position is set back to the origin to
    // reach the case of a state not yet placed.
    fresh->fPos = {0, 0};
    fresh->CalcCenter();
    EXPECT_EQ(fresh->fPos.X, 110) << "a state at the origin starts from its extent's middle";
    // CalcCenter refits the extent as well: the left edge moves from 100 to 102, 8 left of the new
    // centre.
    EXPECT_EQ(fresh->fExtentRect.Left, 102);
}

TEST_F(States, DictionaryTypeByMethod)
{
    auto s = state(kActivityMethod, kActivityState);
    s->fEntryType = 13;
    EXPECT_EQ(s->GetDictionaryType(), 13);
    s->fEntryType = 9999;
    EXPECT_EQ(s->GetDictionaryType(), 0) << "an unknown type is never handed on";
    EXPECT_FALSE(IsValidEntryShapeChecked(*s));
    // The entry type is still 9999 here, so these methods must answer kStateType without looking
    // at it.
    for (std::int16_t method : {kCausalLoopMethod, kFlowChartMethod, kPertChartMethod}) {
        s->fMethod = method;
        EXPECT_EQ(s->GetDictionaryType(), kStateType) << method;
    }
    s->fMethod = kBusinessProcessMethod;
    s->fStateType = 60;
    EXPECT_EQ(s->GetDictionaryType(), 0);
}

TEST_F(States, CloneOwnsItsBlocksAndPicture)
{
    auto s = state(kActivityMethod, kInteractionState);
    s->SetActionName("do");
    s->AddConcurrentSection("lane", 12);
    AddListName(s->fActionStrs, "act");
    s->fPicture = CreateSizedBitmap(4, 2);
    s->fEntryType = 13;
    s->fNameOffset = {7, 8};
    s->fLeftJustifyActions = true;
    std::unique_ptr<TDgmShape> made = s->CloneShape();
    auto &copy = static_cast<TState &>(*made);
    EXPECT_EQ(copy.ActionName(), "do");
    EXPECT_EQ(copy.SectionName(1), "lane");
    EXPECT_EQ(GetListName(copy.fActionStrs, 1), "act");
    // Separate buffers mean that editing the sections or the picture of one state cannot change
    // the other.
    EXPECT_NE(copy.fConcurrency.data(), s->fConcurrency.data());
    ASSERT_TRUE(copy.fPicture);
    EXPECT_NE(copy.fPicture.get(), s->fPicture.get());
    EXPECT_EQ(copy.fPicture->width(), 4);
    EXPECT_EQ(copy.fEntryType, 13);
    EXPECT_EQ(copy.fNameOffset.X, 7);
    EXPECT_TRUE(copy.fLeftJustifyActions);
}

} // namespace
