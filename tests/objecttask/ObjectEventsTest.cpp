// Timing diagrams' events: the "Events and Time" grid (its rows, the stored list, the bars and
// lengths it keeps out), the objects' states kept in step, "Object Event State", and the presses
// and buttons that open them.

#include "AppTestSupport.h"
#include "ObjectTestSupport.h"

#include "objecttask/object/ObjectEventDialogs.h"
#include "objecttask/object/ObjectEvents.h"
#include "objecttask/object/ObjectPropertyDialogs.h"
#include "objecttask/object/TObjAttrCmd.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/draw/DrawingImage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <string>
#include <vector>

using namespace objtest;

namespace objecteventstest {

// Turns a stored list into plain strings so that whole lists can be compared in one expectation.
// Items are numbered from 1, so the loop runs up to and including the count; a null list gives an
// empty vector.
std::vector<std::string> names(const TypedBlock *list)
{
    std::vector<std::string> items;
    if (!list)
        return items;
    for (std::int16_t n = 1; n <= ListNameCount(*list); ++n)
        items.push_back(GetListName(*list, n));
    return items;
}

// Lists held by value, such as an object's timeline, go through the pointer form above.
std::vector<std::string> names(const TypedBlock &list)
{
    return names(&list);
}

std::string cell(const QTableWidget *grid, int row, int column)
{
    // A grid position without an item gives a null pointer here, which reads as an empty string.
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text().toStdString() : std::string();
}

// The item must already exist, since its pointer is used unchecked. Setting the text raises the
// grid's change signal, so the dialog reacts as it does to a typed edit.
void setCell(QTableWidget *grid, int row, int column, const std::string &text)
{
    grid->item(row, column)->setText(QString::fromStdString(text));
}

class ObjectEventsTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        boxes = std::make_unique<apptest::BoxRecorder>();
        make(ObjectView::Timing);
    }
    void TearDown() override
    {
        // Released before the base class tears down, the reverse of the order in SetUp.
        boxes.reset();
        ObjectFixture::TearDown();
    }

    // Replaces the whole list of the current level. The first item describes the two axes and the
    // rest are events as name|time|position, so a list with only its first item has no events. The
    // objects' own timelines are not touched.
    void setEvents(const std::vector<std::string> &items)
    {
        TypedBlock list;
        for (const std::string &item : items)
            AddListName(list, item);
        doc->SetEventList(doc->CurrentLevel, std::move(list));
    }

    // Each timeline item is event|state. The items go in exactly as given, without being matched
    // to the document's events, so a test can start from a missing, repeated or outdated timeline.
    TObj *addTimingObject(const std::string &name, const std::vector<std::string> &states,
                          const std::vector<std::string> &timeline)
    {
        TObj *object = addObject(name, {60, 200});
        for (const std::string &state : states)
            AddListName(object->fTimingStateNames, state);
        for (const std::string &item : timeline)
            AddListName(object->fTimingTimelineState, item);
        return object;
    }

    std::unique_ptr<apptest::BoxRecorder> boxes;
};

TEST_F(ObjectEventsTest, ADiagramWithOnlyTheAxesStartsWithTwoEventsThatDoneStores)
{
    setEvents({"20|H||1|500|H||1"});
    TEventsTimeDlg dialog(*doc);
    ASSERT_EQ(dialog.EventTimeGrid->rowCount(), 2);
    EXPECT_EQ(cell(dialog.EventTimeGrid, 0, 0), "Event 1");
    EXPECT_EQ(cell(dialog.EventTimeGrid, 0, 2), "200");
    EXPECT_EQ(cell(dialog.EventTimeGrid, 1, 0), "Event 2");
    EXPECT_EQ(cell(dialog.EventTimeGrid, 1, 2), "300");
    EXPECT_TRUE(dialog.EventHorizontalRadio->isChecked());
    EXPECT_TRUE(dialog.TimeHorizontalRadio->isChecked());
    // Two events are the fewest.
    EXPECT_FALSE(dialog.RemoveBtn->isEnabled());
    // The axes item must come back unchanged in front, followed by the two events the dialog made
    // up itself.
    dialog.OKBtnClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(names(doc->EventList(doc->CurrentLevel)),
              (std::vector<std::string>{"20|H||1|500|H||1", "Event 1|{1 sec}|200", "Event 2|{1 sec}|300"}));
}

TEST_F(ObjectEventsTest, RowsAreAddedRemovedAndMovedAndThePresentationIsStored)
{
    // The first item holds four fields for the event axis, then four for the time axis: position,
    // V or H, C when centred, colour. Here events are at 35, vertical, centred, colour 5; times
    // are at 480, horizontal, not centred, colour 7.
    setEvents({"35|V|C|5|480|H||7", "A|t1|100", "B|t2|300", "C|t3|x"});
    TEventsTimeDlg dialog(*doc);
    EXPECT_TRUE(dialog.EventVerticalRadio->isChecked());
    EXPECT_TRUE(dialog.EventCenteredCheckBox->isChecked());
    EXPECT_FALSE(dialog.TimeCenteredCheckBox->isChecked());
    EXPECT_EQ(dialog.fEventColorID, 5);
    EXPECT_EQ(dialog.fTimeColorID, 7);
    ASSERT_EQ(dialog.EventTimeGrid->rowCount(), 3);

    // Add: the next number, and the position 100 after the last one (100 after a non-number).
    struct AddCase {
        const char *lastPosition;
        const char *added;
    };
    // The cases build on each other. First C keeps "x", which counts as 0, so Event 4 is added at
    // 100. Then Event 4 itself is set to 300, so Event 5 is added at 400.
    const AddCase adds[] = {{"x", "100"}, {"300", "400"}};
    for (const AddCase &c : adds) {
        setCell(dialog.EventTimeGrid, dialog.EventTimeGrid->rowCount() - 1, 2, c.lastPosition);
        dialog.AddBtnClick();
        const int row = dialog.EventTimeGrid->rowCount() - 1;
        EXPECT_EQ(cell(dialog.EventTimeGrid, row, 2), c.added) << c.lastPosition;
        EXPECT_EQ(cell(dialog.EventTimeGrid, row, 0), "Event " + std::to_string(row + 1));
        EXPECT_EQ(cell(dialog.EventTimeGrid, row, 1), "{Time " + std::to_string(row + 1) + "}");
        EXPECT_EQ(dialog.EventTimeGrid->currentRow(), row);
    }
    ASSERT_EQ(dialog.EventTimeGrid->rowCount(), 5);
    // Rows 4 and 5 were added; row 4 now reads position 300 after the first add's edit.
    dialog.EventTimeGrid->setCurrentCell(4, 0);
    EXPECT_FALSE(dialog.DownBtn->isEnabled());
    // The selection moves with the row, so Down straight afterwards puts the same event back. The
    // final order is A, B, C, Event 4, Event 5.
    dialog.UpBtnClick();
    EXPECT_EQ(dialog.EventTimeGrid->currentRow(), 3);
    EXPECT_EQ(cell(dialog.EventTimeGrid, 3, 0), "Event 5");
    EXPECT_EQ(cell(dialog.EventTimeGrid, 4, 0), "Event 4");
    dialog.DownBtnClick();
    EXPECT_EQ(cell(dialog.EventTimeGrid, 3, 0), "Event 4");
    EXPECT_EQ(dialog.EventTimeGrid->currentRow(), 4);

    // Three events can become two, not one.
    dialog.EventTimeGrid->setCurrentCell(0, 0);
    EXPECT_FALSE(dialog.UpBtn->isEnabled());
    // Nothing is selected again between removals: each one leaves the new first row current, so A,
    // B and C go in turn. C has to go before OK, because its position is still "x" and OK refuses
    // a position that is not a number.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(dialog.RemoveBtn->isEnabled()) << i;
        dialog.RemoveBtnClick();
    }
    EXPECT_EQ(dialog.EventTimeGrid->rowCount(), 2);
    EXPECT_FALSE(dialog.RemoveBtn->isEnabled());
    EXPECT_EQ(cell(dialog.EventTimeGrid, 0, 0), "Event 4");

    // Only some fields change, so the stored axes item must mix old and new: 35 becomes 40 and the
    // event C disappears, while 480 and the colours 5 and 7 stay; the time axis turns from H to V
    // and gains its C.
    dialog.TimeVerticalRadio->setChecked(true);
    dialog.TimeCenteredCheckBox->setChecked(true);
    dialog.EventCenteredCheckBox->setChecked(false);
    dialog.EventPositionEdit->setText("40");
    dialog.OKBtnClick();
    EXPECT_EQ(names(doc->EventList(doc->CurrentLevel)),
              (std::vector<std::string>{"40|V||5|480|V|C|7", "Event 4|{Time 4}|300", "Event 5|{Time 5}|400"}));
}

TEST_F(ObjectEventsTest, NamesAndTimesAreCutAndKeepNoBarAndAPositionMustBeANumber)
{
    setEvents({"20|H||1|500|H||1", "A|t|100", "B|t|200"});
    TEventsTimeDlg dialog(*doc);
    // Both texts are longer than their limits: 60 letters are stored as 50, and 45 as 40.
    setCell(dialog.EventTimeGrid, 0, 0, std::string(60, 'n'));
    setCell(dialog.EventTimeGrid, 0, 1, std::string(45, 't'));
    // A bar would split the stored item into other fields.
    setCell(dialog.EventTimeGrid, 1, 0, "Up|Down");
    EXPECT_EQ(cell(dialog.EventTimeGrid, 1, 0), "UpDown");
    setCell(dialog.EventTimeGrid, 1, 1, "{2|sec}");
    dialog.OKBtnClick();
    // Also the reference for the refusals below, which must leave the document's list exactly as
    // it is here.
    const std::vector<std::string> stored = names(doc->EventList(doc->CurrentLevel));
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1], std::string(50, 'n') + "|" + std::string(40, 't') + "|100");
    EXPECT_EQ(stored[2], "UpDown|{2sec}|200");
    for (const std::string &item : std::vector<std::string>(stored.begin() + 1, stored.end()))
        EXPECT_TRUE(EventItemValid(item)) << item;

    // A position that is no number is refused: the list could not be read back.
    TEventsTimeDlg refused(*doc);
    setCell(refused.EventTimeGrid, 1, 2, "later");
    // Emptied so that the single box counted below belongs to this press of OK.
    boxes->seen.clear();
    refused.OKBtnClick();
    EXPECT_NE(refused.result(), QDialog::Accepted);
    ASSERT_EQ(boxes->seen.size(), 1u);
    // The message counts events from 1, so grid row 1 is event 2.
    EXPECT_NE(boxes->seen[0].text.find("event 2"), std::string::npos);
    EXPECT_EQ(names(doc->EventList(doc->CurrentLevel)), stored);
    // An empty axis position is refused too. The row is given a valid number before OK, which
    // leaves the axis position as the only reason for the refusal.
    refused.EventPositionEdit->setText("");
    setCell(refused.EventTimeGrid, 1, 2, "250");
    refused.OKBtnClick();
    EXPECT_NE(refused.result(), QDialog::Accepted);
    EXPECT_EQ(names(doc->EventList(doc->CurrentLevel)), stored);
}

TEST_F(ObjectEventsTest, ObjectsFollowTheEventsAndARenamedEventStartsInTheDefaultState)
{
    setEvents({"20|H||1|500|H||1", "Start|t|100", "Stop|t|200"});
    TObj *lamp = addTimingObject("Lamp", {"Off", "On"}, {"Start|On", "Stop|On"});
    TObj *pump = addTimingObject("Pump", {"Idle", "Run", "Fault"}, {"Start|Run", "Stop|Fault"});
    TEventsTimeDlg dialog(*doc);
    // Timelines are matched to events by name. After the rename no item is called Begin, so each
    // object gets its first state there, Off or Idle. Stop still matches and keeps On or Fault,
    // and the added Event 3 starts in the first state as well.
    setCell(dialog.EventTimeGrid, 0, 0, "Begin");
    dialog.AddBtnClick();
    dialog.OKBtnClick();
    EXPECT_EQ(names(lamp->fTimingTimelineState), (std::vector<std::string>{"Begin|Off", "Stop|On", "Event 3|Off"}));
    EXPECT_EQ(names(pump->fTimingTimelineState),
              (std::vector<std::string>{"Begin|Idle", "Stop|Fault", "Event 3|Idle"}));

    // No events leave no states; an object without states gets empty ones.
    setEvents({"20|H||1|500|H||1"});
    // Called directly because setEvents changes only the document's list; the lamp still has its
    // three items until this runs.
    SyncTimelineStates(*doc, *lamp);
    EXPECT_TRUE(names(lamp->fTimingTimelineState).empty());
    setEvents({"20|H||1|500|H||1", "Start|t|100"});
    TObj *bare = addTimingObject("Bare", {}, {});
    SyncTimelineStates(*doc, *bare);
    EXPECT_EQ(names(bare->fTimingTimelineState), std::vector<std::string>{"Start|"});
}

TEST_F(ObjectEventsTest, ObjectEventStateChangesEveryItemOfTheObjectForTheEvent)
{
    setEvents({"20|H||1|500|H||1", "Start|t|100", "Stop|t|200"});
    // Start is in the lamp's timeline twice on purpose: a change for that event has to reach both
    // items. The pump shares the event names, to show that other objects are left alone.
    TObj *lamp = addTimingObject("Lamp", {"Off", "On", "Dim"}, {"Start|On", "Stop|Off", "Start|On"});
    TObj *pump = addTimingObject("Pump", {"Idle", "Run"}, {"Start|Run", "Stop|Run"});
    const std::int32_t changes = doc->fChangeCount;

    TObjEventStateDlg dialog(*doc, "Lamp");
    EXPECT_EQ(dialog.ObjectComboBox->currentText(), "Lamp");
    EXPECT_EQ(dialog.EventComboBox->currentText(), "Stop"); // the last event
    EXPECT_EQ(dialog.StateComboBox->count(), 3);
    EXPECT_EQ(dialog.StateComboBox->currentText(), "Off"); // the object's state at that event
    // Changing the event reloads the state box from the object's timeline, here from Off to On.
    dialog.EventComboBox->setCurrentIndex(0);
    EXPECT_EQ(dialog.StateComboBox->currentText(), "On");
    // The choice is written to the object at once; the timeline is checked before OK is pressed.
    dialog.StateComboBox->setCurrentIndex(2);
    EXPECT_EQ(names(lamp->fTimingTimelineState), (std::vector<std::string>{"Start|Dim", "Stop|Off", "Start|Dim"}));
    EXPECT_EQ(names(pump->fTimingTimelineState), (std::vector<std::string>{"Start|Run", "Stop|Run"}));
    dialog.OKBtnClick();
    EXPECT_GT(doc->fChangeCount, changes);

    // No default object: the last one; an object placed after the events gets its states first.
    TObj *late = addTimingObject("Late", {"Low", "High", "Mid"}, {});
    // Opening the dialog fills the empty timeline with Low for both events. The last event, Stop,
    // is preselected, so choosing index 1 changes that item alone to High.
    TObjEventStateDlg second(*doc, std::string());
    EXPECT_EQ(second.ObjectComboBox->currentText(), "Late");
    second.StateComboBox->setCurrentIndex(1);
    EXPECT_EQ(names(late->fTimingTimelineState), (std::vector<std::string>{"Start|Low", "Stop|High"}));
}

TEST_F(ObjectEventsTest, TheAxisLabelsOpenTheGridAndItsButtonOpensObjectEventState)
{
    std::vector<std::string> opened;
    // Stands in for showing a dialog. It is entered again from within itself, as the grid's button
    // opens the second dialog through the same runner; recording the title before the press keeps
    // the titles in opening order.
    SetObjectDialogRunner([&opened](QDialog &dialog) {
        opened.push_back(dialog.windowTitle().toStdString());
        if (auto *grid = dynamic_cast<TEventsTimeDlg *>(&dialog))
            grid->ObjectEventStateBtnClick();
        return dialog.result();
    });
    // A diagram without events gets the default axes at 20 and 500.
    EXPECT_TRUE(TimingAxisPress(*doc, {12, 24}));
    EXPECT_TRUE(TimingAxisPress(*doc, {12, 503}));
    EXPECT_EQ(opened, (std::vector<std::string>{"Events and Time", "Object Event State", "Events and Time",
                                                "Object Event State"}));
    // The axes item and two events, stored although the runner never presses OK. The second press
    // finds them there and adds no more.
    EXPECT_EQ(names(doc->EventList(doc->CurrentLevel)).size(), 3u);
    opened.clear();
    // Near misses: too far left of the labels, too far right of them, and level with neither axis
    // at 20 nor 500.
    for (const SPoint p : {SPoint{4, 24}, SPoint{200, 24}, SPoint{12, 100}})
        EXPECT_FALSE(TimingAxisPress(*doc, p)) << p.X << "," << p.Y;
    // The point that opened the grid above must do nothing in another kind of diagram.
    make(ObjectView::Standard);
    EXPECT_FALSE(TimingAxisPress(*doc, {12, 24}));
    EXPECT_TRUE(opened.empty());
}

TEST_F(ObjectEventsTest, TheTimingObjectFormOpensObjectEventStateOnItsObject)
{
    setEvents({"20|H||1|500|H||1", "Start|t|100"});
    TObj *lamp = addTimingObject("Lamp", {}, {});
    addTimingObject("Other", {"A"}, {});
    std::string chosen;
    // Serves both dialogs: the properties form comes first, and its button leads to the state
    // dialog, whose chosen object is noted. Other was added last and would be the choice if the
    // form did not pass its own object's name.
    SetObjectDialogRunner([&chosen](QDialog &dialog) {
        if (auto *form = dynamic_cast<TTimingObjPropDlg *>(&dialog))
            form->ObjectEventStateBtnClick();
        else if (auto *states = dynamic_cast<TObjEventStateDlg *>(&dialog))
            chosen = states->ObjectComboBox->currentText().toStdString();
        return dialog.result();
    });
    TObjAttrCmd command(kPropertiesCommand, *view);
    command.fShape = lamp;
    command.Doit();
    EXPECT_EQ(chosen, "Lamp");
    // The lamp began without states or timeline. Matching the timeline alone would leave "Start|",
    // so Off shows that it was also given states on the way.
    EXPECT_EQ(names(lamp->fTimingTimelineState), std::vector<std::string>{"Start|Off"});
}

// Whether a pixel of the area is red (any ink when `red` is off); text is smoothed, so red is
// what is much more red than green or blue.
bool inkIn(const QImage &image, QRect area, bool red = false)
{
    // QRect's bottom and right are the last rows and columns inside the area, so both loops
    // include them.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            // Parts of an area outside the picture count as blank.
            if (!image.valid(x, y))
                continue;
            const QRgb pixel = image.pixel(x, y);
            if (red ? qRed(pixel) > 180 && qGreen(pixel) < 120 && qBlue(pixel) < 120 : pixel != qRgb(255, 255, 255))
                return true;
        }
    return false;
}

TEST_F(ObjectEventsTest, TheAxisLayoutTurnsCentresAndColoursTheLabels)
{
    // Palette colour 10 is red.
    setEvents({"20|V|C|10|400|H||1", "Start|now|200", "Stop|later|320"});
    // The list was set directly in the document, so the picture has to be drawn anew before its
    // pixels are read.
    view->ForceRedraw();
    const QImage image = view->Image().picture();
    ASSERT_FALSE(image.isNull());
    // "Event" in the event colour; the time axis's labels in black, level and at their events.
    EXPECT_TRUE(inkIn(image, QRect(10, 20, 40, 14), true));
    EXPECT_TRUE(inkIn(image, QRect(202, 400, 30, 14)));
    // "Start" reads upwards half-way between 200 and 320, not level beside its event line.
    EXPECT_TRUE(inkIn(image, QRect(250, 22, 20, 30), true));
    // Covers x 203 to 242, just right of the line at 200, where a level name would start. The
    // upright one is centred on x 260, inside the area checked above.
    EXPECT_FALSE(inkIn(image, QRect(203, 21, 40, 12)));
    // The last event has no next one: its name stands at its own line.
    EXPECT_TRUE(inkIn(image, QRect(318, 22, 20, 30), true));
}

} // namespace objecteventstest
