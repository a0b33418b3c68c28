// Panel organizers on a screen: the hit band of background organizers, membership of objects
// dragged or placed on a panel, the tabs that bring a panel to the front, the members that go
// along with a selected organizer, hidden panels, and the browse-mode mask outside a background
// organizer.

#include "ScreenTestSupport.h"

#include "diagram/commands/TDgmShapeDragger.h"
#include "diagram/commands/TDgmShapeSizer.h"
#include "screen/view/ScreenOrganizers.h"
#include "shapes/common/TText.h"

using namespace screentest;

namespace screenorganizerstest {

int fixedWidth(const std::string &name)
{
    return static_cast<int>(name.size()) * 10;
}

class ScreenOrganizersTest : public ScreenFrameFixture {};

// Sizing an organizer puts its side where the pointer is, not where the pointer's travel would
// take it, and undo gives back the very extent it had.
TEST_F(ScreenOrganizersTest, ASizedOrganizersSideFollowsThePointerAndUndoGivesItsExtentBack)
{
    useRealWidgets();
    TDgmShape *table = add(*doc, kTableType, {100, 100, 300, 200});
    ASSERT_TRUE(table);
    const SRect start = table->GetExtent();
    const SPoint press{static_cast<std::int16_t>(start.Right - 10), 150};
    TDgmShapeSizer sizer(nullptr, doc.get(), table, press);
    const SPoint first{static_cast<std::int16_t>(start.Right), 150};
    const SPoint last{static_cast<std::int16_t>(start.Right + 10), 150};
    sizer.TrackMouse(TrackPress, press, press, press, false);
    sizer.TrackMouse(TrackMove, press, press, first, true);
    sizer.TrackMouse(TrackMove, press, first, last, true);
    sizer.TrackMouse(TrackRelease, press, last, last, true);
    sizer.Doit();
    EXPECT_EQ(table->GetExtent().Right, last.X);
    sizer.Undoit();
    EXPECT_EQ(table->GetExtent(), start);
}

TEST_F(ScreenOrganizersTest, HitTestsFollowTheShapeKind)
{
    OrganizerFacts background;
    background.style = 9;
    TDgmShape *back = organizer(*doc, {100, 100, 300, 300}, background);
    TDgmShape *panel = organizer(*doc, {400, 100, 600, 300}, panels(2, {"A"}));
    TDgmShape *caption = add(*doc, kCaptionType, {100, 400, 200, 450});
    ASSERT_TRUE(back && panel && caption);
    struct Case {
        const char *what;
        const TDgmShape *shape;
        SPoint point;
        bool hit;
    };
    const Case cases[] = {
        {"background border band", back, {98, 200}, true},
        {"background just inside the band", back, {103, 200}, true},
        {"background middle", back, {200, 200}, false},
        {"background past the band", back, {95, 200}, false},
        {"panel organizer middle", panel, {500, 200}, true},
        {"caption grown by 4, left edge in", caption, {96, 420}, true},
        {"caption grown by 4, right edge out", caption, {204, 420}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(view->HitTestShape(*c.shape, c.point), c.hit) << c.what;
    // A click in the middle of the background falls through to nothing.
    EXPECT_EQ(view->ShapeAt({200, 200}), nullptr);
    EXPECT_EQ(view->ShapeAt({100, 200}), back);
}

TEST_F(ScreenOrganizersTest, ObjectsJoinThePanelShownOfTheOrganizerThatHoldsThem)
{
    TDgmShape *panel = organizer(*doc, {100, 100, 400, 400}, panels(2, {"One", "Two", "Three"}, 2));
    TDgmShape *inside = add(*doc, kCaptionType, {150, 150, 200, 200});
    TDgmShape *across = add(*doc, kCaptionType, {350, 150, 450, 200});
    ASSERT_TRUE(panel && inside && across);
    view->AssignParentOrganizer(*inside);
    view->AssignParentOrganizer(*across);
    EXPECT_EQ(inside->fParentOrganizerID, panel->fIdentifier);
    EXPECT_EQ(inside->fParentOrganizerPanel, 2);
    EXPECT_EQ(across->fParentOrganizerID, 0);

    // Held only by a selected organizer (it moves with it): the membership stays as it was.
    view->SelectShape(*panel, true);
    organizerFacts()[panel].shownPanel = 3;
    view->AssignParentOrganizer(*inside);
    EXPECT_EQ(inside->fParentOrganizerPanel, 2);

    // Dragged off the organizer, the object is on no panel.
    view->DeselectAll();
    view->SelectShape(*inside, true);
    doc->UpdateSelectionState();
    TDgmShapeDragger drag(view.get());
    drag.TrackMouse(TrackPress, {160, 160}, {160, 160}, {160, 160}, false);
    drag.TrackMouse(TrackMove, {160, 160}, {160, 160}, {700, 700}, true);
    drag.TrackMouse(TrackRelease, {160, 160}, {700, 700}, {700, 700}, true);
    drag.Doit();
    EXPECT_EQ(inside->fParentOrganizerID, 0);
    EXPECT_EQ(inside->fParentOrganizerPanel, 0);
}

TEST_F(ScreenOrganizersTest, AnEmptyTextIsHeldByItsLeftEdge)
{
    TDgmShape *panel = organizer(*doc, {100, 100, 300, 300}, panels(2, {"A"}));
    auto *text = static_cast<TText *>(add(*doc, kTextType, {250, 150, 1250, 162}));
    ASSERT_TRUE(panel && text);
    view->AssignParentOrganizer(*text);
    EXPECT_EQ(text->fParentOrganizerID, panel->fIdentifier);
    text->SetText("A text longer than the panel");
    view->AssignParentOrganizer(*text);
    EXPECT_EQ(text->fParentOrganizerID, 0);
}

TEST_F(ScreenOrganizersTest, TabsBringTheirPanelToTheFront)
{
    // Type 2: tabs along the top edge, 27 high, from one pixel inside the left edge, each as wide
    // as its name plus 20 (names here measure 10 per letter).
    TDgmShape *top = organizer(*doc, {100, 100, 500, 400}, panels(2, {"Ab", "Cde", "F"}));
    ASSERT_NE(top, nullptr);
    const std::vector<PanelTab> tabs = PanelTabsOf(*top, fixedWidth);
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ(tabs[0].rect.Left, 101);
    EXPECT_EQ(tabs[0].rect.Right, 141);
    EXPECT_EQ(tabs[2].rect.Left, 191);
    EXPECT_EQ(tabs[2].rect.Bottom, 127);

    TDgmShape *other = add(*doc, kCaptionType, {600, 100, 650, 150});
    view->SelectShape(*other, true);
    bool changed = false;
    EXPECT_TRUE(ClickPanelTab(*doc, {195, 110}, fixedWidth, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(organizerFacts()[top].shownPanel, 3);
    EXPECT_FALSE(other->fIsSelected);
    // Below the strip the press is not a tab's.
    EXPECT_FALSE(ClickPanelTab(*doc, {195, 200}, fixedWidth, changed));

    // Type 6: the right arrow box of an organizer showing its last panel changes nothing.
    TDgmShape *arrows = organizer(*doc, {100, 500, 300, 700}, panels(6, {"A", "B"}, 2));
    EXPECT_TRUE(ClickPanelTab(*doc, {290, 690}, fixedWidth, changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(organizerFacts()[arrows].shownPanel, 2);
    EXPECT_TRUE(ClickPanelTab(*doc, {105, 690}, fixedWidth, changed));
    EXPECT_EQ(organizerFacts()[arrows].shownPanel, 1);
}

TEST_F(ScreenOrganizersTest, CutAndClearTakeTheMembersOfASelectedPanelOrganizer)
{
    for (const CommandNumber number : {kCutCmd, kClearCmd}) {
        make(doc, view);
        TDgmShape *panel = organizer(*doc, {100, 100, 400, 400}, panels(2, {"A", "B"}));
        TDgmShape *member = add(*doc, kCaptionType, {150, 150, 200, 200});
        TDgmShape *outsider = add(*doc, kCaptionType, {500, 150, 550, 200});
        view->AssignParentOrganizer(*member);
        view->SelectShape(*panel, true);
        doc->UpdateSelectionState();
        std::unique_ptr<TCommand> command;
        if (number == kCutCmd)
            command = std::make_unique<TScreenCutCopyCmd>(number, *view);
        else
            command = std::make_unique<TScreenClearCmd>(*view);
        command->Doit();
        command->Commit();
        const std::vector<TDgmShape *> left = shapesOf(*doc, 0);
        EXPECT_EQ(left, std::vector<TDgmShape *>{outsider}) << number;
    }
}

TEST_F(ScreenOrganizersTest, MembersOfAHiddenPanelAndTheirMembersAreHidden)
{
    TDgmShape *outer = organizer(*doc, {100, 100, 600, 600}, panels(2, {"A", "B"}, 1));
    TDgmShape *inner = organizer(*doc, {150, 150, 400, 400}, panels(2, {"C"}, 1));
    TDgmShape *deep = add(*doc, kCaptionType, {200, 200, 250, 250});
    inner->fParentOrganizerID = outer->fIdentifier;
    inner->fParentOrganizerPanel = 2;
    deep->fParentOrganizerID = inner->fIdentifier;
    deep->fParentOrganizerPanel = 1;
    UpdateOrganizerVisibility(*view);
    EXPECT_TRUE(inner->fParentOrganizerPanelInvisible);
    EXPECT_TRUE(deep->fParentOrganizerPanelInvisible);
    organizerFacts()[outer].shownPanel = 2;
    UpdateOrganizerVisibility(*view);
    EXPECT_FALSE(inner->fParentOrganizerPanelInvisible);
    EXPECT_FALSE(deep->fParentOrganizerPanelInvisible);
}

TEST_F(ScreenOrganizersTest, BackgroundOrganizerMasksWhatLiesOutsideIt)
{
    OrganizerFacts facts;
    facts.style = 9;
    facts.hideOutside = true;
    TDgmShape *back = organizer(*doc, {100, 50, 300, 200}, facts);
    const std::vector<SRect> masks = OutsideMaskRects(*back, {800, 600});
    const std::vector<SRect> expected{{300, -1, 800, 600}, {-1, 200, 302, 600}, {-1, -1, 100, 600}, {-1, -1, 302, 50}};
    ASSERT_EQ(masks.size(), expected.size());
    for (std::size_t i = 0; i < masks.size(); ++i) {
        EXPECT_EQ(masks[i].Left, expected[i].Left) << i;
        EXPECT_EQ(masks[i].Top, expected[i].Top) << i;
        EXPECT_EQ(masks[i].Right, expected[i].Right) << i;
        EXPECT_EQ(masks[i].Bottom, expected[i].Bottom) << i;
    }
    // At the image's corner there is nothing left of it or above it to mask.
    back->fExtentRect = {0, 0, 300, 200};
    EXPECT_EQ(OutsideMaskRects(*back, {800, 600}).size(), 2u);
    organizerFacts()[back].hideOutside = false;
    EXPECT_TRUE(OutsideMaskRects(*back, {800, 600}).empty());
}

} // namespace screenorganizerstest
