// Messages as a user draws, names and saves them: a message's head stays at its receiver whichever
// way it was drawn, the dialogs open on the ends and type the message has, and message and link
// names come back from the file exactly as they were saved. Also the Timing view's two-state band.

#include "AppTestSupport.h"
#include "ObjectTestSupport.h"

#include "diagram/commands/TNamePos.h"
#include "diagram/commands/TNameSizer.h"
#include "diagram/properties/PropertyDialogParts.h"
#include "objecttask/object/ObjectPropertyDialogs.h"
#include "objecttask/object/TObjAttrCmd.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingImage.h"
#include "runtime/draw/TextDrawing.h"
#include "runtime/records/NameList.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

#include <functional>

using namespace objtest;

namespace objectmessagefiletest {

class ObjectMessageFileTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        boxes = std::make_unique<apptest::BoxRecorder>();
    }
    void TearDown() override
    {
        boxes.reset();
        ObjectFixture::TearDown();
    }

    // Properties of the shape; `fill` looks at and edits the dialog, then OK.
    void edit(TDgmShape &shape, const std::function<void(TObjConnectionAttributes &)> &fill)
    {
        SetObjectDialogRunner([&](QDialog &dialog) {
            auto &attributes = dynamic_cast<TObjConnectionAttributes &>(dialog);
            fill(attributes);
            attributes.OKBtnClick();
            return attributes.result() == QDialog::Accepted ? 1 : 0;
        });
        TObjAttrCmd command(kPropertiesCommand, *view);
        command.fShape = &shape;
        command.Doit();
        command.Commit();
        SetObjectDialogRunner([](QDialog &) { return 0; });
    }

    // Saved and read into a new document, with a view as a window gives it; the labels are then
    // laid out as the window does on opening and again when it comes to the front, with no
    // drawing canvas left from before.
    std::unique_ptr<TOBJDoc> reopened(const std::string &name)
    {
        const std::string file = path(name);
        EXPECT_TRUE(save(*doc, file));
        auto read = std::make_unique<TOBJDoc>();
        read->IOBJDoc(0);
        load(*read, file);
        InitDrawingState();
        readView = read->MakeView();
        read->ApplyObjectDiagramOptions();
        read->ApplyObjectDiagramOptions();
        return read;
    }

    static TObjConnect *message(TOBJDoc &d, std::int16_t id) { return dynamic_cast<TObjConnect *>(d.ShapeByID(id)); }

    std::unique_ptr<apptest::BoxRecorder> boxes;
    std::unique_ptr<TOBJView> readView;
};

TEST_F(ObjectMessageFileTest, ASequenceMessageDrawnRightToLeftPointsAtItsReceiverAndKeepsItsType)
{
    make(ObjectView::Sequence);
    TObj *atm = addObject("ATM", {100, 68});
    TObj *bank = addObject("Bank", {300, 68});
    // Drawn from Bank's lifeline to ATM's, as a new message comes: its head at end 2.
    TObjConnect *reply = addMessage("", bank, atm, {{300, 150}, {100, 150}});
    ASSERT_EQ(reply->fNode1Head, 1);
    ASSERT_EQ(reply->fNode2Head, 2);
    edit(*reply, [](TObjConnectionAttributes &d) {
        EXPECT_TRUE(d.MessageRadio->isChecked());
        d.EntryName->setEditText("ATM.dispense");
    });
    EXPECT_EQ(reply->fNode1Head, 1);
    EXPECT_EQ(reply->fNode2Head, 2);
    edit(*reply, [](TObjConnectionAttributes &d) {
        EXPECT_TRUE(d.MessageRadio->isChecked());
        d.ReturnRadio->setChecked(true);
    });
    EXPECT_EQ(reply->fNode2Head, 25);
    const std::int16_t id = reply->fIdentifier;

    std::unique_ptr<TOBJDoc> read = reopened("sequence.obj");
    TObjConnect *back = message(*read, id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->fNode1ID, bank->fIdentifier);
    EXPECT_EQ(back->fNode2ID, atm->fIdentifier);
    EXPECT_EQ(back->fNode1Head, 1);
    EXPECT_EQ(back->fNode2Head, 25);
    // Opened again, the dialog shows the type the message has.
    view = std::move(readView);
    doc = std::move(read);
    bool returnShown = false;
    edit(*message(*doc, id), [&](TObjConnectionAttributes &d) { returnShown = d.ReturnRadio->isChecked(); });
    EXPECT_TRUE(returnShown);
    EXPECT_EQ(message(*doc, id)->fNode2Head, 25);
}

TEST_F(ObjectMessageFileTest, PlainConnectionFormsOpenWithTheirEndRowsChosenSoThatOKKeepsTheHead)
{
    for (const std::int16_t form : {ObjectView::Standard, ObjectView::Communication}) {
        make(form);
        TObj *a = addObject("A", {100, 200});
        TObj *b = addObject("B", {300, 200});
        // Drawn from right to left.
        TObjConnect *line = addMessage("", b, a, {{264, 200}, {136, 200}});
        line->fNode2Head = form == ObjectView::Standard ? 2 : 18;
        int left = -2, right = -2;
        edit(*line, [&](TObjConnectionAttributes &d) {
            d.show();
            QApplication::processEvents();
            left = SelectedListRow(d.LeftListBox);
            right = SelectedListRow(d.RightListBox);
            d.EntryName->setEditText("call");
            d.hide();
        });
        EXPECT_GE(left, 0) << form;
        EXPECT_GE(right, 0) << form;
        EXPECT_EQ(line->fNode1Head, 1) << form;
        EXPECT_EQ(line->fNode2Head, form == ObjectView::Standard ? 2 : 18) << form;
    }
}

TEST_F(ObjectMessageFileTest, MessageAndLinkNamesComeBackFromTheFileAsTheyWereSaved)
{
    struct Case {
        std::int16_t form;
        const char *name;
        std::int16_t sequence;
    };
    for (const Case c : {Case{ObjectView::Standard, "place", 1}, Case{ObjectView::Communication, "link", 0},
                         Case{ObjectView::Sequence, "ATM.withdraw", 0}}) {
        make(c.form);
        TObj *a = addObject("ATM", {100, c.form == ObjectView::Sequence ? std::int16_t(68) : std::int16_t(200)});
        TObj *b = addObject("Bank", {300, c.form == ObjectView::Sequence ? std::int16_t(68) : std::int16_t(200)});
        TObjConnect *line = c.form == ObjectView::Sequence ? addMessage("", b, a, {{300, 194}, {100, 194}})
                                                           : addMessage("", a, b, {{136, 200}, {264, 200}});
        // As a new message has it, and the label fitted while the window shows the diagram.
        line->fShowNameToDescription = doc->Rec.ConnectionNameToDescription;
        view->ForceRedraw();
        edit(*line, [&c](TObjConnectionAttributes &d) {
            d.EntryName->setEditText(QString::fromLatin1(c.name));
            if (d.SequenceEdit)
                d.SequenceEdit->setValue(c.sequence);
        });
        const SRect saved = line->fDisplayNameRect;
        const std::int16_t high = static_cast<std::int16_t>(saved.Bottom - saved.Top);
        ASSERT_GT(saved.Right - saved.Left, high) << c.name << ": the label takes one line";
        const std::int16_t id = line->fIdentifier;

        std::unique_ptr<TOBJDoc> read = reopened(std::string("names") + std::to_string(c.form) + ".obj");
        const TObjConnect *back = message(*read, id);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->EntryName(), line->EntryName()) << c.name;
        EXPECT_EQ(back->NameToDraw(), line->NameToDraw()) << c.name;
        const SRect r = back->fDisplayNameRect;
        EXPECT_EQ(std::vector<int>({r.Left, r.Top, r.Right, r.Bottom}),
                  std::vector<int>({saved.Left, saved.Top, saved.Right, saved.Bottom}))
            << c.name;
        readView.reset();
    }
}

TEST_F(ObjectMessageFileTest, AMessagesLabelIsMovedAndSizedByItsHandlesAndStaysSoInTheFile)
{
    // Tracks the command a press on the selected message gives, as the application does.
    auto track = [](TCommand &command, SPoint from, SPoint to) {
        command.TrackMouse(TrackPress, from, from, from, false);
        command.TrackMouse(TrackMove, from, from, to, true);
        command.TrackMouse(TrackRelease, from, to, to, true);
        command.Doit();
    };
    for (const std::int16_t form : {ObjectView::Standard, ObjectView::Communication}) {
        SCOPED_TRACE(form);
        make(form);
        // Names that cling to their lines go back to the line's middle; these stay where put.
        doc->NamesCling = false;
        TObj *a = addObject("ATM", {100, 200});
        TObj *b = addObject("Bank", {400, 200});
        TObjConnect *line = addMessage("", a, b, {{136, 200}, {364, 200}});
        line->fShowNameToDescription = doc->Rec.ConnectionNameToDescription;
        view->ForceRedraw();
        edit(*line, [](TObjConnectionAttributes &d) { d.EntryName->setEditText(QStringLiteral("withdraw")); });
        view->DeselectAll();
        view->SelectShape(*line, true);
        doc->UpdateSelectionState();
        boxes->seen.clear();
        LastError = 0;

        const SRect was = line->fDisplayNameRect;
        const SPoint inside{static_cast<std::int16_t>(was.Left + 3), static_cast<std::int16_t>(was.Top + 3)};
        bool handled = false;
        std::unique_ptr<TCommand> mover = view->ClickOnShape(*line, inside, handled);
        ASSERT_NE(dynamic_cast<TNamePos *>(mover.get()), nullptr);
        track(*mover, inside, {static_cast<std::int16_t>(inside.X + 40), static_cast<std::int16_t>(inside.Y + 30)});
        EXPECT_TRUE(boxes->seen.empty()) << boxes->seen.front().text;
        const SRect moved = line->fDisplayNameRect;
        EXPECT_EQ(moved.Left, was.Left + 40);
        EXPECT_EQ(moved.Top, was.Top + 30);

        const SPoint knob{static_cast<std::int16_t>(moved.Right - 1),
                          static_cast<std::int16_t>((moved.Top + moved.Bottom) / 2)};
        std::unique_ptr<TCommand> sizer = view->ClickOnShape(*line, knob, handled);
        ASSERT_NE(dynamic_cast<TNameSizer *>(sizer.get()), nullptr);
        track(*sizer, knob, {static_cast<std::int16_t>(knob.X + 60), knob.Y});
        EXPECT_TRUE(boxes->seen.empty()) << boxes->seen.front().text;
        // One word: the label keeps its line and its place.
        const SRect widened = line->fDisplayNameRect;
        EXPECT_EQ(widened.Top, moved.Top);
        EXPECT_EQ(widened.Bottom - widened.Top, moved.Bottom - moved.Top);

        const std::int16_t id = line->fIdentifier;
        std::unique_ptr<TOBJDoc> read = reopened("moved" + std::to_string(form) + ".obj");
        const SRect r = message(*read, id)->fDisplayNameRect;
        EXPECT_EQ(std::vector<int>({r.Left, r.Top, r.Right, r.Bottom}),
                  std::vector<int>({widened.Left, widened.Top, widened.Right, widened.Bottom}));
        readView.reset();
    }
}

TEST_F(ObjectMessageFileTest, ALabelALaterFittingLeftNarrowerThanALetterTakesOneLineAgain)
{
    make(ObjectView::Sequence);
    TObj *a = addObject("ATM", {100, 68});
    TObj *b = addObject("Bank", {300, 68});
    TObjConnect *line = addMessage("ATM.withdraw", b, a, {{300, 194}, {100, 194}});
    // As files saved with the fault have it: 4 pixels wide, one letter to a line.
    line->fDisplayNameRect = {194, 89, 198, 203};
    const std::int16_t id = line->fIdentifier;
    std::unique_ptr<TOBJDoc> read = reopened("narrow.obj");
    const SRect r = message(*read, id)->fDisplayNameRect;
    EXPECT_GT(r.Right - r.Left, 40);
    EXPECT_LT(r.Bottom - r.Top, 30);
}

TEST_F(ObjectMessageFileTest, ATwoStateBandNamesTheStateItShows)
{
    make(ObjectView::Timing);
    TObj *door = addObject("Door", {50, 200});
    door->fTimingStateNames.reset();
    AddListName(door->fTimingStateNames, "Off");
    AddListName(door->fTimingStateNames, "On");
    ASSERT_TRUE(door->TwoStateOffOn());
    AddListName(door->fTimingTimelineState, "Open|On");
    AddListName(door->fTimingTimelineState, "Close|Off");
    TypedBlock events;
    AddListName(events, "20|H||1|400|H||1");
    AddListName(events, "Open|0 ms|150");
    AddListName(events, "Close|5 ms|350");
    doc->SetEventList(doc->CurrentLevel, std::move(events));
    view->ForceRedraw();
    const QImage image = view->Image().picture();
    ASSERT_FALSE(image.isNull());
    // "On" is written across the centre line half-way between the two changes; nothing else is
    // drawn inside the band there.
    int inked = 0;
    for (int y = door->fPos.Y - 5; y <= door->fPos.Y + 5; ++y)
        for (int x = 235; x <= 265; ++x)
            if (image.valid(x, y) && image.pixel(x, y) != qRgb(255, 255, 255))
                ++inked;
    EXPECT_GT(inked, 5);
}

} // namespace objectmessagefiletest
