/*
 * Checks lists of class members drawn in a picture: rows are built from an entry's Composition or
 * Definition text, a press chooses a row, and a drag rewrites the text in the new order. A view is
 * set up with an entry ID and a kind number that decides which member lines it lists.
 * DoMouseCommand picks the row to move, then DragMember reads the drop position from the global
 * LastMousePoint, so that point must be set between the two calls. The drag tests mostly drive the
 * view directly, while the last one sends Qt mouse events to the picture and runs the event loop
 * until the delayed press is over.
 */
#include "dicttools/members/MemberListViews.h"

#include "app/core/MousePressDriver.h"
#include "app/options/AppOptions.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <memory>

namespace memberlistviewstest {

using Rows = std::vector<std::string>;

// Owns the document, the picture and up to one view of each sort. Message boxes are recorded in
// boxes and answered Yes, so a test can check that none, or exactly one, appeared.
class MemberListViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateAppOptions();
        SetFactoryDefaults();
        LastError = 0;
        SetMessageBoxHandler([this](const BoxRequest &request) {
            boxes.push_back(request.text);
            return BoxAnswer::Yes;
        });
        doc = std::make_unique<TDataDoc>("MDIC");
        doc->SetNewDocumentDefaults();
        picture = std::make_unique<MemberListPicture>();
        picture->resize(200, 100);
    }
    void TearDown() override
    {
        // The views were given raw pointers to the picture and the document, so they go before
        // both.
        composition.reset();
        definition.reset();
        picture.reset();
        doc.reset();
        // The handler captures this fixture and must not stay installed once the fixture is gone.
        SetMessageBoxHandler(nullptr);
        LastError = 0;
    }

    // The entry is named "A", so a member line belongs to it only when it is qualified with A:
    // "A.x" does, "Other.y" does not. One call per document is enough for a test.
    std::int32_t addClass(const std::string &compositionText, const std::string &definitionText)
    {
        TDDEntry *entry = doc->AddEntry("A");
        entry->Composition = compositionText;
        entry->Definition = definitionText;
        return entry->ID;
    }
    // Kind 105 lists the members written A'name and kind 106 those written A$name. A second call
    // destroys the earlier view, so its reference ends there.
    TEditCompositionMemberView &compositionView(std::int32_t id, std::int16_t kind)
    {
        composition = std::make_unique<TEditCompositionMemberView>(doc.get(), picture.get());
        composition->Init(doc.get(), id, kind);
        return *composition;
    }
    // Kind 103 lists the lines written A.name and kind 19 those written A-name.
    TEditDefinitionMemberView &definitionView(std::int32_t id, std::int16_t kind)
    {
        definition = std::make_unique<TEditDefinitionMemberView>(doc.get(), picture.get());
        definition->Init(doc.get(), id, kind);
        return *definition;
    }
    // Selects the row and drags it onto another, as the dialog's mouse does.
    static void drag(TMemberListView &view, int fromRow, int toRow)
    {
        // Rows are 16 pixels high and counted from 1. Row 3 is pressed at y = 2 * 16 + 4 = 36,
        // inside its span of 32 to 47.
        view.DoMouseCommand({10, std::int16_t((fromRow - 1) * 16 + 4)});
        // A failure returns from this helper only; the drag is skipped and the caller's checks
        // still run.
        ASSERT_EQ(view.fSelectionIndex, fromRow);
        // The drop point lies in the middle of the target row: row 1 gives y = 8.
        LastMousePoint = {10, std::int16_t((toRow - 1) * 16 + 8)};
        view.DragMember();
    }
    std::string text(std::int32_t id, bool inComposition) const
    {
        const TDDEntry *entry = doc->EntryAt(id);
        return inComposition ? entry->Composition : entry->Definition;
    }

    std::vector<std::string> boxes;
    std::unique_ptr<TDataDoc> doc;
    std::unique_ptr<MemberListPicture> picture;
    std::unique_ptr<TEditCompositionMemberView> composition;
    std::unique_ptr<TEditDefinitionMemberView> definition;
};

// Builds m1 to the given count with the joiner between members and none after the last: two
// members with "'" and " +\r" give "A'm1 +\rA'm2". A count of zero gives an empty text.
std::string memberLines(int count, const std::string &qualifier, const std::string &join)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += (i > 1 ? join : "") + "A" + qualifier + "m" + std::to_string(i);
    return text;
}

TEST_F(MemberListViewsTest, RowsAndPictureHeightFollowTheMemberCount)
{
    // The height is 16 pixels a row but not below 384, which is 24 rows. Twenty members need 320
    // and stay at 384; thirty need 480.
    const struct {
        int members;
        int rows;
        int height;
    } cases[] = {{0, 0, 384}, {20, 20, 384}, {30, 30, 480}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.members);
        doc = std::make_unique<TDataDoc>("MDIC");
        doc->SetNewDocumentDefaults();
        const std::int32_t id = addClass(memberLines(c.members, "'", " +\r"), memberLines(c.members, ".", "\r"));
        TEditDefinitionMemberView &operations = definitionView(id, 103);
        EXPECT_EQ(operations.fMaxIndex, c.rows);
        EXPECT_EQ(operations.PictureHeight(), c.height);
        EXPECT_EQ(picture->height(), c.height);
        TEditCompositionMemberView &attributes = compositionView(id, 105);
        EXPECT_EQ(attributes.fMaxIndex, c.rows);
        EXPECT_EQ(attributes.PictureHeight(), c.height);
        if (c.members == 0) {
            // No members: a drag does nothing.
            LastMousePoint = {10, 40};
            // A selected row is forced here although the list is empty, so the drag itself has to
            // notice that there is nothing to move.
            operations.fSelectionIndex = 1;
            operations.DragMember();
            EXPECT_EQ(text(id, false), "");
        }
    }
}

TEST_F(MemberListViewsTest, APressSelectsTheRowUnderItAndBelowTheLastRowNone)
{
    const std::int32_t id = addClass({}, "A.x\rA.y\rA.z\rA.w");
    TEditDefinitionMemberView &view = definitionView(id, 103);
    // With four rows the list ends at y = 63, so 64 selects none. Row borders fall on multiples of
    // 16: 15 is still row 1 and 16 is row 2. A point above the list counts as row 1.
    const struct {
        int y;
        int row;
    } cases[] = {{0, 1}, {15, 1}, {16, 2}, {40, 3}, {63, 4}, {64, 0}, {300, 0}, {-5, 1}};
    for (const auto &c : cases) {
        view.DoMouseCommand({10, std::int16_t(c.y)});
        EXPECT_EQ(view.fSelectionIndex, c.row) << c.y;
    }
}

TEST_F(MemberListViewsTest, DraggingOperationsReordersTheirWholeLines)
{
    const std::int32_t id = addClass({}, "A.x\rA.y(int count)\rA.z\r#GeneralDetails\rDescription: d\r##");
    TEditDefinitionMemberView &view = definitionView(id, 103);
    const std::int32_t changes = doc->EntryAt(id)->ChangeCount;
    // The list shows only "y", yet the whole line moves with its argument list. The block from
    // #GeneralDetails on is no member and stays at the end.
    drag(view, 2, 1);
    EXPECT_EQ(text(id, false), "A.y(int count)\rA.x\rA.z\r#GeneralDetails\rDescription: d\r##");
    EXPECT_EQ(view.fMemberList, (Rows{"y", "x", "z"}));
    EXPECT_EQ(view.fSelectionIndex, 1);
    EXPECT_GT(doc->EntryAt(id)->ChangeCount, changes);
    // Dragging down puts the row at the target's place and shifts the rows between up: y, x, z
    // becomes x, z, y.
    drag(view, 1, 3);
    EXPECT_EQ(text(id, false), "A.x\rA.z\rA.y(int count)\r#GeneralDetails\rDescription: d\r##");
    // Onto its own row: nothing happens.
    drag(view, 3, 3);
    EXPECT_EQ(text(id, false), "A.x\rA.z\rA.y(int count)\r#GeneralDetails\rDescription: d\r##");
    // Past the last row: the last row.
    view.DoMouseCommand({10, 4});
    // Three rows end at y = 47, so 200 lies below them. A press there would select nothing, but a
    // drop is taken as row 3.
    LastMousePoint = {10, 200};
    view.DragMember();
    EXPECT_EQ(text(id, false), "A.z\rA.y(int count)\rA.x\r#GeneralDetails\rDescription: d\r##");
    EXPECT_EQ(view.fSelectionIndex, 3);
}

TEST_F(MemberListViewsTest, DraggingAnEventToTheFirstRowPutsItAfterTheOperations)
{
    const std::int32_t id = addClass({}, "A.open\rA.close\rA-opened\rA-closed");
    TEditDefinitionMemberView &events = definitionView(id, 19);
    EXPECT_EQ(events.fMemberList, (Rows{"opened", "closed"}));
    // Row 1 of this view is the third line of the text. Dropping "closed" there must put it in
    // front of "opened" and still behind the A. lines, which this view does not list.
    drag(events, 2, 1);
    EXPECT_EQ(text(id, false), "A.open\rA.close\rA-closed\rA-opened");
    drag(events, 1, 2);
    EXPECT_EQ(text(id, false), "A.open\rA.close\rA-opened\rA-closed");
}

TEST_F(MemberListViewsTest, AMemberTheTextDoesNotHoldIsNotMovedOrDoubled)
{
    const std::int32_t id = addClass({}, "A.x\rA.y");
    TEditDefinitionMemberView &view = definitionView(id, 103);
    // Changes the text behind the view's back, so its list still names y while the entry has no
    // "A.y" line. The drag must neither take "Other.y" for it nor reorder the list on its own.
    doc->EntryAt(id)->Definition = "A.x\rOther.y";
    drag(view, 2, 1);
    EXPECT_EQ(text(id, false), "A.x\rOther.y");
    EXPECT_EQ(view.fMemberList, (Rows{"x", "y"}));
}

TEST_F(MemberListViewsTest, MarkedAttributesKeepTheirMarksAndInheritanceLinesStayFirst)
{
    const std::int32_t id = addClass("^Base +\r!Shape +\r*A'id +\rA'name +\r@A'owner", {});
    TEditCompositionMemberView &view = compositionView(id, 105);
    // Five lines give three rows: those marked ^ and ! are not members and are left out of the
    // count.
    EXPECT_EQ(view.fMaxIndex, 3);
    EXPECT_EQ(view.RowTexts(), (Rows{"*id", "name", "@owner"}));
    drag(view, 1, 3);
    EXPECT_EQ(view.RowTexts(), (Rows{"name", "@owner", "*id"}));
    // The " +" joins lines and does not belong to a member. When id goes last it loses the sign,
    // and owner, no longer last, gains one.
    EXPECT_EQ(text(id, true), "^Base +\r!Shape +\rA'name +\r@A'owner +\r*A'id");
    drag(view, 2, 1);
    EXPECT_EQ(view.RowTexts(), (Rows{"@owner", "name", "*id"}));
    EXPECT_EQ(text(id, true), "^Base +\r!Shape +\r@A'owner +\rA'name +\r*A'id");
    // A drag from the middle over a non-neighbour keeps every mark with its own name.
    drag(view, 3, 1);
    EXPECT_EQ(view.RowTexts(), (Rows{"*id", "@owner", "name"}));
    EXPECT_EQ(text(id, true), "^Base +\r!Shape +\r*A'id +\r@A'owner +\rA'name");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MemberListViewsTest, PropertiesMoveAmongThemselvesAfterTheAttributes)
{
    const std::int32_t id = addClass("A'a +\rA'b +\rA$p +\rA$q", {});
    TEditCompositionMemberView &view = compositionView(id, 106);
    EXPECT_EQ(view.fMemberList, (Rows{"p", "q"}));
    // Row 1 here is the third line of the text, so q lands before p and after both A' lines, which
    // keep their places.
    drag(view, 2, 1);
    EXPECT_EQ(text(id, true), "A'a +\rA'b +\rA$q +\rA$p");
    drag(view, 1, 2);
    EXPECT_EQ(text(id, true), "A'a +\rA'b +\rA$p +\rA$q");
}

TEST_F(MemberListViewsTest, AComplexCompositionRefusesTheDragWith2116)
{
    const std::string complex = "A'a +\r[A'b | A'c] +\rA'd";
    const std::int32_t id = addClass(complex, {});
    TEditCompositionMemberView &view = compositionView(id, 105);
    // Kept as a copy and not spelled out, because what matters is that the refused drag changes
    // nothing, however the bracketed choice is listed.
    const Rows before = view.fMemberList;
    drag(view, 1, 2);
    EXPECT_EQ(text(id, true), complex);
    EXPECT_EQ(view.fMemberList, before);
    // The selection stays on the row the drag began with, as no row has moved.
    EXPECT_EQ(view.fSelectionIndex, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("dragging is not supported"), std::string::npos) << boxes[0];
}

TEST_F(MemberListViewsTest, TheSelectedRowShowsTheLeaderText)
{
    const std::int32_t id = addClass("*A'id +\rA'name", {});
    TEditCompositionMemberView &view = compositionView(id, 105);
    view.fLeaderStr = "> ";
    // y = 20 falls in 16 to 31, so row 2, "name", is selected and gets the leader.
    view.DoMouseCommand({10, 20});
    view.Draw();
    EXPECT_FALSE(picture->Bitmap().isNull());
    EXPECT_EQ(picture->Bitmap().height(), 384);
}

// The rows as the picture draws them.
class MemberListViewsTestDrawn : public TEditCompositionMemberView {
public:
    using TEditCompositionMemberView::TEditCompositionMemberView;
    Rows Drawn() const
    {
        Rows rows;
        const Rows texts = RowTexts();
        // The index given to drawnText counts from 0, while fSelectionIndex counts from 1: row 2
        // is texts[1].
        for (std::size_t i = 0; i < texts.size(); ++i)
            rows.push_back(drawnText(i, texts[i]));
        return rows;
    }
};

// The entity dialog puts the selected column's key marks in the leader: they show once.
TEST_F(MemberListViewsTest, TheSelectedKeyColumnShowsItsMarksOnce)
{
    const std::int32_t id = addClass("*A'CUST_ID +\r@A'REGION +\rA'NAME", {});
    // A local view, not one of the fixture's: it is gone before TearDown frees the document and
    // the picture it points to.
    MemberListViewsTestDrawn view(doc.get(), picture.get());
    view.Init(doc.get(), id, 105);
    ASSERT_EQ(view.Drawn(), (Rows{"*CUST_ID", "@REGION", "NAME"}));
    // On the selected row the leader takes the place of the saved marks instead of being added to
    // them. Row 2 is saved with "@", and the leader "*@" gives "*@REGION", not "*@@REGION". The
    // other rows keep their saved marks.
    const struct {
        std::int32_t row;
        const char *leader;
        Rows drawn;
    } cases[] = {
        {1, "*", {"*CUST_ID", "@REGION", "NAME"}},
        {2, "@", {"*CUST_ID", "@REGION", "NAME"}},
        // A mark the dialog is adding shows before the saved ones go.
        {3, "*", {"*CUST_ID", "@REGION", "*NAME"}},
        {2, "*@", {"*CUST_ID", "*@REGION", "NAME"}},
    };
    for (const auto &c : cases) {
        view.fSelectionIndex = c.row;
        view.fLeaderStr = c.leader;
        EXPECT_EQ(view.Drawn(), c.drawn) << c.row << " " << c.leader;
    }
}

// The press waits the drag sensitivity on a timer: the event loop keeps running and the row is
// selected when the wait is over; a move afterwards drags.
TEST_F(MemberListViewsTest, APressOnThePictureSelectsAfterTheDragSensitivityWait)
{
    Options().MouseDragSensitivity = 1;
    const std::int32_t id = addClass({}, "A.x\rA.y\rA.z");
    TEditDefinitionMemberView &view = definitionView(id, 103);
    std::vector<std::int32_t> told;
    picture->OnSelectionChanged = [&told](std::int32_t row) { told.push_back(row); };
    const QPointF at(10, 40);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(picture.get(), &press);
    EXPECT_TRUE(picture->Mouse()->PressPending());
    // Nothing is selected yet: the press is only pending until its timer fires.
    EXPECT_EQ(view.fSelectionIndex, 0);
    QElapsedTimer clock;
    clock.start();
    // The timer can fire only while events are processed, so the loop has to pump them. The limit
    // of 2000 ms keeps a press that never ends from hanging the test.
    while (picture->Mouse()->PressPending() && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GE(clock.elapsed(), 90);
    // y = 40 lies in 32 to 47, which is row 3.
    EXPECT_EQ(view.fSelectionIndex, 3);
    const QPointF to(10, 2);
    // A move event names no button of its own; the held left button is in the buttons argument,
    // and that marks the move as a drag.
    QMouseEvent move(QEvent::MouseMove, to, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(picture.get(), &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(picture.get(), &release);
    EXPECT_EQ(text(id, false), "A.z\rA.x\rA.y");
    // The callback reports row 1, where the dragged line ended, and is not called for row 3 when
    // the press selects it.
    EXPECT_EQ(told, (std::vector<std::int32_t>{1}));
}

} // namespace memberlistviewstest
