// The Properties command of object diagrams: which dialog a shape gets, the operation rows of the
// Standard form, the Sequence form's names, the message and couple forms with their end kinds and
// sides, undo and redo, and a new shape whose first dialog is cancelled.

#include "AppTestSupport.h"
#include "ObjectTestSupport.h"

#include "objecttask/object/ObjectEvents.h"
#include "objecttask/object/ObjectPropertyDialogs.h"
#include "objecttask/object/TObjAttrCmd.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/services/RuntimeOptionServices.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/structured/TCouple.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <functional>

using namespace objtest;

namespace objectpropstest {

// Runs the object diagrams' property dialogs without a user and checks what they store. A test
// builds a diagram with the fixture's helpers and hands a shape to edit, which installs a dialog
// runner, runs the Properties command and returns it for undo and redo. The test's callback
// changes the widgets inside the runner, then OK or Cancel decides what reaches the shape. Message
// boxes raised on the way are collected in boxes, which also supplies scripted answers. Tests that
// change process-wide state, such as the language, Interactive or the option queries, must put it
// back themselves.
class ObjectPropsTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        // The recorder lives strictly inside the base fixture's lifetime: it is made once the base
        // is set up and released before the base is torn down.
        boxes = std::make_unique<apptest::BoxRecorder>();
    }
    void TearDown() override
    {
        boxes.reset();
        ObjectFixture::TearDown();
    }

    // Runs Properties on the shape; `fill` edits the dialog, then OK (or Cancel without `ok`).
    template <class Dialog>
    std::unique_ptr<TObjAttrCmd> edit(TDgmShape &shape, const std::function<void(Dialog &)> &fill, bool ok = true)
    {
        // The runner holds fill and ok by reference, so it may only be called while edit is still
        // running. Each call to edit installs its own.
        SetObjectDialogRunner([&](QDialog &dialog) {
            // A cast to a reference throws std::bad_cast on a mismatch, so naming the Dialog type
            // also checks that the command opened that form for the shape.
            auto &attributes = dynamic_cast<Dialog &>(dialog);
            fill(attributes);
            // Cancel comes after fill, so the widgets have been changed and their handlers have
            // run, but OKBtnClick has not. Whatever the shape still shows afterwards was stored by
            // the handlers themselves.
            if (!ok)
                return 0;
            attributes.OKBtnClick();
            // OKBtnClick may refuse the input and leave the dialog unaccepted. The runner then
            // answers 0, just as for Cancel, which is how the tests of misformed and conflicting
            // names end.
            return attributes.result() == QDialog::Accepted ? 1 : 0;
        });
        auto command = std::make_unique<TObjAttrCmd>(kPropertiesCommand, *view);
        // The command keeps a pointer to the shape, so the shape must still exist when a test
        // calls Undoit or Redoit on the returned command.
        command->fShape = &shape;
        command->Doit();
        return command;
    }

    // Collects the names in row order. Operations are numbered from 1 up to and including
    // OperationCount, and an object without operations gives an empty list.
    static std::vector<std::string> operationNames(const TObj &object)
    {
        std::vector<std::string> names;
        for (std::int16_t n = 1; n <= object.OperationCount(); ++n) {
            ObjOperationRec record;
            GetObjOperation(object.fOperationRecs, n, record);
            names.push_back(record.Name);
        }
        return names;
    }

    // Tests clear seen just before the step they examine, so that boxes from building the diagram
    // are not counted, and set answers before a step that will ask something.
    std::unique_ptr<apptest::BoxRecorder> boxes;
};

TEST_F(ObjectPropsTest, DialogFollowsTheShapesOwnViewAndTheDocumentsViewForCouples)
{
    struct Case {
        std::int16_t type, shapeMethod, documentMethod;
        ObjectDialog expected;
    };
    // Rows are paired so that swapping the two views would fail: an object made in 30 within a
    // document of 9 gets ObjectTiming, and one made in 9 within 30 gets ObjectStandard. For
    // couples it is the other way round: 9 within 5 gives OperationCouple, but 5 within 9 gives
    // Shared.
    const Case cases[] = {
        // The same object opens the form of the view it was made in, whatever the document shows.
        {kObjType, 30, 9, ObjectDialog::ObjectTiming},
        {kObjType, 9, 30, ObjectDialog::ObjectStandard},
        {kObjType, 10, 9, ObjectDialog::ObjectSequence},
        {kObjType, 11, 10, ObjectDialog::ObjectSequenceCollection},
        {kObjType, 1, 10, ObjectDialog::ObjectSequenceCollection},
        {kObjType, 26, 5, ObjectDialog::ObjectCommunication},
        {kObjType, 0, 9, ObjectDialog::ObjectStandard},
        {kObjConnectType, 10, 9, ObjectDialog::ConnectionSequence},
        {kObjConnectType, 5, 9, ObjectDialog::ConnectionCommunication},
        {kObjConnectType, 9, 10, ObjectDialog::ConnectionStandard},
        {kObjConnectType, 30, 30, ObjectDialog::ConnectionOther},
        {kObjConnectType, 11, 10, ObjectDialog::ConnectionOther},
        // Couples go by the document's view.
        {kCoupleType, 9, 5, ObjectDialog::OperationCouple},
        {kCoupleType, 5, 26, ObjectDialog::OperationCouple},
        {kCoupleType, 5, 9, ObjectDialog::Shared},
        {kCaptionType, 10, 10, ObjectDialog::Shared},
        {kSimpleModuleType, 5, 5, ObjectDialog::Shared},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ObjectDialogFor(c.type, c.shapeMethod, c.documentMethod), c.expected)
            << c.type << " made in " << c.shapeMethod << " in a document of " << c.documentMethod;
}

TEST_F(ObjectPropsTest, EndKindListsMapEveryKindAndStoreWhatTheRowSays)
{
    struct Case {
        HeadList list;
        std::int16_t kind;
        int row;
        std::int16_t stored; // the kind the row stores when OK is pressed unchanged
    };
    // Several kinds can share a row, so opening the form and pressing OK may change the kind. In
    // the Standard list 14 opens on row 0 like kind 1 and is stored as 1; in the Other list 3
    // opens on row 1 and is stored as 2.
    const Case cases[] = {
        {HeadList::Standard, 1, 0, 1},      {HeadList::Standard, 2, 1, 2},        {HeadList::Standard, 3, 2, 3},
        {HeadList::Standard, 14, 0, 1},     {HeadList::Communication, 17, 1, 17}, {HeadList::Communication, 20, 4, 20},
        {HeadList::Communication, 2, 0, 1}, {HeadList::Other, 1, 0, 1},           {HeadList::Other, 3, 1, 2},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ObjectHeadRow(c.list, c.kind), c.row) << c.kind;
        EXPECT_EQ(ObjectHeadOfRow(c.list, ObjectHeadRow(c.list, c.kind)), c.stored) << c.kind;
    }
    EXPECT_EQ(ObjectHeadOfRow(HeadList::Standard, -1), 1); // no row chosen: the plain end

    // Couple types: data by its data type alone, operations by the couple type.
    EXPECT_EQ(CoupleTypeRow(0, 7), 5);
    // With data type 4 the rows count up from couple type 4, so 6 is row 2, and in the other
    // direction row 4 gives couple type 8.
    EXPECT_EQ(CoupleTypeRow(4, 6), 2);
    EXPECT_EQ(CoupleTypeRow(4, 0), 5); // an operation pair of type 0 shows as data
    // Data type 3 matches no row, and -1 leaves the list without a selection, although couple type
    // 4 is row 0 when the data type is 4.
    EXPECT_EQ(CoupleTypeRow(3, 4), -1);
    // Both start at -1, which is neither expected result, so an output that CoupleTypeOfRow failed
    // to set would be noticed.
    std::int16_t data = -1, couple = -1;
    CoupleTypeOfRow(4, data, couple);
    EXPECT_EQ(data, 4);
    EXPECT_EQ(couple, 8);
}

TEST_F(ObjectPropsTest, MessageNamesSwitchBetweenOperationAndEventForms)
{
    // False asks for the event form, with a hyphen between object and name, and true for the
    // operation form, with a full stop. A name without a separator comes back unchanged.
    EXPECT_EQ(ConvertMessageName("Account.Deposit", false), "Account-Deposit");
    EXPECT_EQ(ConvertMessageName("Account-Deposit", true), "Account.Deposit");
    EXPECT_EQ(ConvertMessageName("A.b.c", false), "A-b.c"); // only the first
    EXPECT_EQ(ConvertMessageName("Plain", true), "Plain");
}

TEST_F(ObjectPropsTest, OperationRowsAreLimitedAndRemovalDetachesOnlyTheirMessages)
{
    make(ObjectView::Standard);
    TObj *object = addObject("Account", {200, 200});
    // The second argument is the current row, 0 when there is none. The result is the number of
    // the new row, or 0 when the request is refused.
    ASSERT_EQ(NewObjectOperation(*object, 0), 1);
    // An unnamed current operation refuses another.
    EXPECT_EQ(NewObjectOperation(*object, 1), 0);
    NameObjectOperation(*object, 1, "Op1", true, false, false);
    for (std::int16_t n = 2; n <= kMaxObjOperations; ++n) {
        // The current row passed here is n - 1, which the previous round has named; an unnamed one
        // would be refused as above. The new row must get number n, directly after it.
        ASSERT_EQ(NewObjectOperation(*object, static_cast<std::int16_t>(n - 1)), n);
        NameObjectOperation(*object, n, "Op" + std::to_string(n), true, false, false);
    }
    EXPECT_EQ(object->OperationCount(), kMaxObjOperations);
    // Rows kMaxObjOperations and 5 both have names, so these two refusals can only come from the
    // limit and not from an unnamed current row.
    EXPECT_EQ(NewObjectOperation(*object, kMaxObjOperations), 0);
    EXPECT_EQ(NewObjectOperation(*object, 5), 0);

    // Two messages into different operations: removing one operation detaches only its message.
    make(ObjectView::Standard);
    TObj *target = addObject("Target", {300, 200});
    TObj *source = addObject("Source", {100, 200});
    NewObjectOperation(*target, 0);
    NameObjectOperation(*target, 1, "First", true, false, false);
    NewObjectOperation(*target, 1);
    NameObjectOperation(*target, 2, "Second", true, false, false);
    ObjOperationRec first, second;
    GetObjOperation(target->fOperationRecs, 1, first);
    GetObjOperation(target->fOperationRecs, 2, second);
    TObjConnect *a = addMessage("a", source, target, {{136, 190}, {264, 190}});
    TObjConnect *b = addMessage("b", source, target, {{136, 210}, {264, 210}});
    // A message refers to its operation by ID, not by row number, because rows move up on removal:
    // once row 1 is gone, Second is row 1 but keeps its ID.
    a->fNode2OpID = first.ID;
    b->fNode2OpID = second.ID;
    TypedBlock firstLines, secondLines;
    AddToIDlst(firstLines, a->fIdentifier, false);
    AddToIDlst(secondLines, b->fIdentifier, false);
    // The tie is recorded on both sides: the message holds the operation's ID, and the operation's
    // line list holds the message's identifier. Removal has to find the messages of row 1 without
    // touching those of row 2.
    target->SetOperationLines(1, std::move(firstLines));
    target->SetOperationLines(2, std::move(secondLines));
    ASSERT_TRUE(RemoveObjectOperation(*target, 1, *doc));
    // Detaching sets the message's target to 0 and takes it out of the object's own line list too.
    // Message b must keep both its target and its entry there.
    EXPECT_EQ(a->fNode2ID, 0);
    EXPECT_EQ(b->fNode2ID, target->fIdentifier);
    EXPECT_FALSE(IDlstContains(target->fLinelst, a->fIdentifier));
    EXPECT_TRUE(IDlstContains(target->fLinelst, b->fIdentifier));
    EXPECT_EQ(operationNames(*target), std::vector<std::string>{"Second"});
    // The last operation stays.
    EXPECT_FALSE(RemoveObjectOperation(*target, 1, *doc));
    EXPECT_EQ(LastError, 438);
    // LastError outlives the call that set it, so the expected 438 is cleared before anything else
    // can read it.
    LastError = 0;
    EXPECT_EQ(target->OperationCount(), 1);
}

TEST_F(ObjectPropsTest, NonPublicOperationIsAtMostHalfAsWide)
{
    make(ObjectView::Standard);
    TObj *object = addObject("Wide", {200, 200});
    NewObjectOperation(*object, 0);
    // Sixty wide letters need more room than the body offers, so the measured width is the limit
    // itself and not the width of the text.
    const std::string longName(60, 'w');
    NameObjectOperation(*object, 1, longName, true, false, false);
    ObjOperationRec record;
    GetObjOperation(object->fOperationRecs, 1, record);
    // The body is measured once, after the public naming, and serves both checks. A body 72 wide,
    // for example, would allow 68 for the public row and 34 for the other.
    const int body = object->fBodyRect.Right - object->fBodyRect.Left;
    EXPECT_EQ(record.OperationRect.Right - record.OperationRect.Left, body - 4);
    NameObjectOperation(*object, 1, longName, false, false, false);
    GetObjOperation(object->fOperationRecs, 1, record);
    EXPECT_EQ(record.OperationRect.Right - record.OperationRect.Left, (body - 4) / 2);
}

TEST_F(ObjectPropsTest, StandardFormGivesANewObjectOneOperationAndEditsItsRows)
{
    make(ObjectView::Standard);
    TObj *object = addObject("", {200, 200});
    // fFirstTime marks the object as new. It has no operations yet, so the single row seen when
    // the form opens was added by the form.
    object->fFirstTime = true;
    auto command = edit<TObjectAttributes>(*object, [](TObjectAttributes &d) {
        EXPECT_EQ(d.OperationList->count(), 1);
        d.OperationEdit->setText("Open");
        d.NewBtnClick();
        d.NewBtnClick(); // the new one is still empty: no third
        EXPECT_EQ(d.OperationList->count(), 2);
        // NewBtnClick made the new row current, so the text and the RightRadio choice below belong
        // to row 2. That is why Placement is checked on operation 2.
        d.OperationEdit->setText("Close");
        d.RightRadio->setChecked(true);
        d.EntryName->setEditText("Door");
    });
    EXPECT_EQ(object->EntryName(), "Door");
    EXPECT_EQ(operationNames(*object), (std::vector<std::string>{"Open", "Close"}));
    ObjOperationRec close;
    GetObjOperation(object->fOperationRecs, 2, close);
    EXPECT_TRUE(close.Placement);
    EXPECT_FALSE(object->fCancelNewShape);
    command->Undoit();
    EXPECT_EQ(object->EntryName(), "");
    EXPECT_EQ(object->OperationCount(), 2); // rows act at once and stay

    // Rows added before Cancel stay too, laid out as rows, not over the whole object.
    edit<TObjectAttributes>(
        *object,
        [](TObjectAttributes &d) {
            d.SelectOperation(2);
            // Row 2 is already named Close, so the request for another row is accepted and the new
            // one becomes row 3.
            d.NewBtnClick();
            d.OperationEdit->setText("Lock");
            d.SelectOperation(1); // stores the row
        },
        false);
    ASSERT_EQ(operationNames(*object), (std::vector<std::string>{"Open", "Close", "Lock"}));
    ObjOperationRec first, added;
    GetObjOperation(object->fOperationRecs, 1, first);
    GetObjOperation(object->fOperationRecs, 3, added);
    EXPECT_EQ(added.OperationRect.Bottom - added.OperationRect.Top,
              first.OperationRect.Bottom - first.OperationRect.Top);
    EXPECT_GT(added.OperationRect.Top, first.OperationRect.Top);
}

TEST_F(ObjectPropsTest, SequenceObjectNameKeepsNoFullStopAndCancelMarksANewShape)
{
    make(ObjectView::Sequence);
    TObj *object = addObject("", {200, 68});
    auto command = edit<TIntObjAttributes>(*object, [](TIntObjAttributes &d) {
        // The check box pointer is null in the form of a plain Sequence object, so code shared
        // between the forms has to test it before use.
        EXPECT_EQ(d.CollectionCheckBox, nullptr);
        d.EntryName->setEditText("Order.Line");
    });
    // A full stop separates object and operation in message names such as Account.Deposit, so one
    // typed into an object name is stored as a tilde. Redo brings back this stored form, not the
    // typed text.
    EXPECT_EQ(object->EntryName(), "Order~Line");
    command->Undoit();
    EXPECT_EQ(object->EntryName(), "");
    command->Redoit();
    EXPECT_EQ(object->EntryName(), "Order~Line");

    TObj *fresh = addObject("", {400, 68});
    fresh->fFirstTime = true;
    auto cancelled = edit<TIntObjAttributes>(
        *fresh, [](TIntObjAttributes &d) { d.EntryName->setEditText("X"); }, false);
    // Cancel on a shape with fFirstTime set raises fCancelNewShape and leaves the name empty. An
    // accepted first dialog leaves the flag false, as the Standard form's test checks.
    EXPECT_TRUE(fresh->fCancelNewShape);
    EXPECT_EQ(fresh->EntryName(), "");
}

TEST_F(ObjectPropsTest, UnnamedShapesOpenWithTheDiagramsNamespaceButSequenceMessagesWithTheirTarget)
{
    struct Case {
        std::int16_t view;
        bool message;
        const char *opensWith;
    };
    const Case cases[] = {
        {ObjectView::Sequence, false, "Sales:"},
        {ObjectView::Sequence, true, "Account."},
        {ObjectView::Communication, false, "Sales:"},
    };
    for (const Case &c : cases) {
        make(c.view);
        // The prefix is the part of the title up to and including the colon, so Sales:Orders gives
        // Sales: for unnamed shapes. A Sequence message ignores it and proposes its target's name
        // with a full stop, here Account.
        doc->UsedDiagram(doc->CurrentLevel)->DiagramTitle = "Sales:Orders";
        TObj *from = addObject("Clerk", {100, 68});
        TObj *to = addObject("Account", {300, 68});
        TObjConnect *line = addMessage("", from, to, {{100, 150}, {300, 150}});
        line->fEntryType = 103;
        TObj *unnamed = addObject("", {500, 68});
        std::string opened;
        if (c.message)
            edit<TObjConnectionAttributes>(
                *line, [&opened](TObjConnectionAttributes &d) { opened = d.EntryName->currentText().toStdString(); },
                false);
        else
            edit<TIntObjAttributes>(
                *unnamed, [&opened](TIntObjAttributes &d) { opened = d.EntryName->currentText().toStdString(); },
                false);
        EXPECT_EQ(opened, c.opensWith) << c.view << " " << c.message;
        // Cancel leaves the shape as it was.
        EXPECT_EQ((c.message ? static_cast<TDgmShape *>(line) : unnamed)->EntryName(), "") << c.view;
    }
    // Undo gives the unnamed object back, not the prefix it opened with.
    TObj *object = addObject("", {700, 68});
    // The diagram is still the last one of the loop, titled Sales:Orders, so this form also opens
    // with the prefix. Undo must go back to the empty name the object had before that.
    auto command = edit<TIntObjAttributes>(*object,
                                           [](TIntObjAttributes &d) { d.EntryName->setEditText("Sales:Till"); });
    EXPECT_EQ(object->EntryName(), "Sales:Till");
    command->Undoit();
    EXPECT_EQ(object->EntryName(), "");
}

TEST_F(ObjectPropsTest, ConnectionPropertiesUndoAndTheNextConnectionTakesTheStyle)
{
    make(ObjectView::Standard);
    TObj *from = addObject("A", {100, 200});
    TObj *to = addObject("B", {300, 200});
    TObjConnect *line = addMessage("", from, to, {{136, 200}, {264, 200}});
    line->SetNodeHeads(1, 2);
    auto command = edit<TObjConnectionAttributes>(*line, [](TObjConnectionAttributes &d) {
        // In the Standard list a row is the kind less one: end kind 2 opens on row 1, and choosing
        // rows 2 and 0 below stores kinds 3 and 1.
        EXPECT_EQ(d.RightListBox->currentRow(), 1);
        d.EntryName->setEditText("call");
        d.LeftListBox->setCurrentRow(2);
        d.RightListBox->setCurrentRow(0);
        d.SequenceEdit->setValue(7);
    });
    std::int16_t h1 = 0, h2 = 0;
    line->GetNodeHeads(h1, h2);
    EXPECT_EQ(h1, 3);
    EXPECT_EQ(h2, 1);
    EXPECT_EQ(line->fMessageSequence, 7);
    // Remembering the style is a separate step after Doit. It copies the end kinds just stored, 3
    // and 1, into the document's defaults.
    command->RememberConnectionStyle();
    EXPECT_EQ(doc->Head1Default, 3);
    EXPECT_EQ(doc->Head2Default, 1);
    // One undo has to bring back the end kinds, the name and the sequence number together.
    command->Undoit();
    line->GetNodeHeads(h1, h2);
    EXPECT_EQ(h1, 1);
    EXPECT_EQ(h2, 2);
    EXPECT_EQ(line->EntryName(), "");
    EXPECT_EQ(line->fMessageSequence, 0);
}

TEST_F(ObjectPropsTest, SequenceMessageNamesItsTargetAndRefusesMisformedNames)
{
    make(ObjectView::Sequence);
    TObj *from = addObject("Clerk", {100, 68});
    TObj *to = addObject("Account", {300, 68});
    TObjConnect *line = addMessage("", from, to, {{100, 150}, {300, 150}});
    line->fEntryType = 103;
    line->SetNodeHeads(3, 2);
    auto command = edit<TObjConnectionAttributes>(*line, [](TObjConnectionAttributes &d) {
        EXPECT_EQ(d.EntryName->currentText(), "Account.");
        d.EntryName->setEditText("Account.Deposit");
        d.EventRadio->setChecked(true);
        // In Qt, setChecked emits toggled but not clicked, so the test calls the handler itself to
        // have the name converted.
        d.OperationEventChange();
        EXPECT_EQ(d.EntryName->currentText(), "Account-Deposit");
        d.OperationRadio->setChecked(true);
        d.OperationEventChange();
        EXPECT_EQ(d.EntryName->currentText(), "Account.Deposit");
        d.ReturnRadio->setChecked(true);
    });
    std::int16_t h1 = 0, h2 = 0;
    line->GetNodeHeads(h1, h2);
    // Return is stored purely as a pair of end kinds: 3 and 2 become 1 and 25, while the name
    // stays in the operation form.
    EXPECT_EQ(h1, 1);
    EXPECT_EQ(h2, 25);
    EXPECT_EQ(line->EntryName(), "Account.Deposit");

    struct Bad {
        const char *name;
        bool event;
        MessageNumber message;
    };
    // The first name lacks an operation, the second has the event separator although Operation is
    // chosen, and the third has the operation separator although Event is chosen.
    const Bad bad[] = {{"Account.", false, 2787}, {"Account-Deposit", false, 2787}, {"Account.Opened", true, 2791}};
    for (const Bad &b : bad) {
        boxes->seen.clear();
        edit<TObjConnectionAttributes>(*line, [&b](TObjConnectionAttributes &d) {
            d.EntryName->setEditText(QString::fromLatin1(b.name));
            (b.event ? d.EventRadio : d.OperationRadio)->setChecked(true);
        });
        EXPECT_EQ(line->EntryName(), "Account.Deposit") << b.name;
        std::string text;
        GetMessageText(b.message, text);
        // This must stop the test when no box was shown, because calling back on an empty list is
        // undefined.
        ASSERT_FALSE(boxes->seen.empty()) << b.name;
        EXPECT_NE(boxes->seen.back().text.find(text), std::string::npos) << b.name;
    }
}

TEST_F(ObjectPropsTest, CoupleSidesFollowTheInvertedFlag)
{
    make(ObjectView::Communication);
    TObj *from = addObject("A", {100, 200});
    TObj *to = addObject("B", {300, 200});
    addMessage("m", from, to, {{136, 200}, {264, 200}});
    auto *couple = static_cast<TCouple *>(addShape(*doc, kCoupleType, "Withdraw"));
    couple->fInverted = true;
    couple->fLeftRight = true;
    couple->fUpDown = false;
    couple->fDataType = 4;
    couple->fCoupleType = 4;
    edit<TBoochCoupleAttributes>(*couple, [](TBoochCoupleAttributes &d) {
        // With fInverted set the sides are shown negated, so a true fLeftRight appears as Left and
        // a false fUpDown as Down. OK negates them again, which leaves untouched sides with the
        // values they had.
        EXPECT_TRUE(d.LeftRadio->isChecked());
        EXPECT_TRUE(d.DownRadio->isChecked());
        EXPECT_EQ(d.TypeListBox->currentRow(), 0);
        d.TypeListBox->setCurrentRow(4);
    });
    EXPECT_TRUE(couple->fLeftRight); // Left kept: stored negated
    EXPECT_FALSE(couple->fUpDown);
    EXPECT_EQ(couple->fCoupleType, 8);
}

TEST_F(ObjectPropsTest, CoupleKeepsItsSequenceWhenItsRenameIsCancelledOrRefused)
{
    make(ObjectView::Communication);
    doc->PromptGlobalRename = true;
    const bool wasInteractive = Interactive;
    Interactive = true;
    // The setter returns the queries it replaces, so installing an empty set is a way to read the
    // current ones. They are kept for the end, and a copy with the notice switched on is installed
    // instead.
    RuntimeOptionQueries notify = SetRuntimeOptionQueries({});
    RuntimeOptionQueries withNotice = notify;
    withNotice.notifySameNameCompatibleTypes.Replace([] { return true; });
    SetRuntimeOptionQueries(withNotice);

    TObj *from = addObject("Teller", {100, 200});
    TObj *to = addObject("Vault", {300, 200});
    TObjConnect *line = addMessage("m", from, to, {{136, 200}, {264, 200}});
    const auto addCouple = [&](const std::string &name) {
        auto *couple = static_cast<TCouple *>(addShape(*doc, kCoupleType, name));
        // Couple and message must know each other: the couple holds the message's identifier here,
        // and the message's couple list gets the couple's below.
        couple->fLinkID = line->fIdentifier;
        couple->fRelativeLinkPos = 0.5f;
        couple->fDataType = 4;
        couple->fCoupleType = 4;
        couple->fFirstTime = false; // a new couple is never asked the scope
        AddToIDlst(line->fCoupleLst, couple->fIdentifier, false);
        return couple;
    };
    TCouple *couple = addCouple("Withdraw");
    addCouple("Withdraw");
    addShape(*doc, kPageShapeType, "Ledger");
    const auto rename = [&](const std::string &name, std::int16_t sequence) {
        // Only the recorded boxes are cleared, not the scripted answers, so each case can set its
        // answer before calling rename and sawMessage then sees just that rename.
        boxes->seen.clear();
        edit<TBoochCoupleAttributes>(*couple, [&](TBoochCoupleAttributes &d) {
            d.EntryName->setEditText(QString::fromStdString(name));
            d.SequenceEdit->setValue(sequence);
        });
    };
    const auto sawMessage = [this](MessageNumber number) {
        std::string text;
        GetMessageText(number, text);
        // The catalogue text is searched for inside the box text rather than compared whole, so a
        // box may show more around it.
        for (const BoxRequest &box : boxes->seen)
            if (box.text.find(text) != std::string::npos)
                return true;
        return false;
    };

    // The other couple bears the old name: the scope question comes, and Cancel keeps the name.
    boxes->answers = {BoxAnswer::Cancel};
    rename("Deposit", 12);
    EXPECT_EQ(couple->EntryName(), "Withdraw");
    // The sequence number is stored although the name was given up, so the two fields do not
    // succeed or fail together.
    EXPECT_EQ(couple->fMessageSequence, 12);

    // A subdiagram of that name conflicts: message 8, nothing but the sequence is stored.
    rename("Ledger", 14);
    EXPECT_TRUE(sawMessage(8));
    EXPECT_EQ(couple->EntryName(), "Withdraw");
    EXPECT_EQ(couple->fMessageSequence, 14);

    // An object of that name is a compatible use: message 62, and the couple takes the name.
    boxes->answers = {BoxAnswer::No};
    rename("Vault", 15);
    EXPECT_TRUE(sawMessage(62));
    EXPECT_FALSE(sawMessage(8));
    EXPECT_EQ(couple->EntryName(), "Vault");
    EXPECT_EQ(couple->fMessageSequence, 15);

    // A failing ASSERT would leave the test before these lines and pass the changed settings on to
    // later tests, so the checks in this test's own body use EXPECT.
    SetRuntimeOptionQueries(notify);
    Interactive = wasInteractive;
}

TEST_F(ObjectPropsTest, EachFormTellsOfNamesInUseAsItsViewSays)
{
    RuntimeOptionQueries previous = SetRuntimeOptionQueries({});
    RuntimeOptionQueries withNotice = previous;
    withNotice.notifySameNameCompatibleTypes.Replace([] { return true; });
    SetRuntimeOptionQueries(withNotice);
    std::string duplicate, compatible;
    GetMessageText(8, duplicate);
    GetMessageText(62, compatible);
    const auto saw = [this](const std::string &text) {
        for (const BoxRequest &box : boxes->seen)
            if (box.text.find(text) != std::string::npos)
                return true;
        return false;
    };
    struct Case {
        std::int16_t view;
        bool message; // rename a message rather than an object
        const char *otherName;
        std::int16_t otherType;
        bool warned, noticed;
    };
    // Here warned stands for message 8 and noticed for message 62. Each row checks the absence of
    // the other message as well as the presence of its own.
    const Case cases[] = {
        // The Standard form tells only of a compatible use; the Sequence form of both.
        {ObjectView::Standard, false, "Ledger", kPageShapeType, false, false},
        {ObjectView::Standard, false, "Ledger", kObjType, false, true},
        {ObjectView::Sequence, false, "Ledger", kPageShapeType, true, false},
        // A Sequence message takes a conflicting name without a word.
        {ObjectView::Sequence, true, "Ledger", kPageShapeType, false, false},
        {ObjectView::Sequence, true, "Ledger", kObjType, false, true},
    };
    for (const Case &c : cases) {
        make(c.view);
        TObj *from = addObject("Clerk", {100, 68});
        TObj *to = addObject("Account", {300, 68});
        TObjConnect *line = addMessage("pay", from, to, {{100, 150}, {300, 150}});
        line->fEntryType = 103;
        line->SetNodeHeads(1, 2);
        addShape(*doc, c.otherType, c.otherName);
        // The other shape is already in the diagram, and clearing here means that only the boxes
        // raised by the rename are judged.
        boxes->seen.clear();
        if (c.message) {
            edit<TObjConnectionAttributes>(*line, [&c](TObjConnectionAttributes &d) {
                d.EntryName->setEditText(QString::fromLatin1(c.otherName));
            });
            // The name is taken in both message cases, including the one where a page shape
            // already bears it and no box appears.
            EXPECT_EQ(line->EntryName(), c.otherName);
        } else if (c.view == ObjectView::Standard) {
            edit<TObjectAttributes>(*to, [&c](TObjectAttributes &d) {
                d.EntryName->setEditText(QString::fromLatin1(c.otherName));
            });
        } else {
            edit<TIntObjAttributes>(*to, [&c](TIntObjAttributes &d) {
                d.EntryName->setEditText(QString::fromLatin1(c.otherName));
            });
        }
        EXPECT_EQ(saw(duplicate), c.warned) << c.view << " " << c.message << " " << c.otherType;
        EXPECT_EQ(saw(compatible), c.noticed) << c.view << " " << c.message << " " << c.otherType;
    }
    SetRuntimeOptionQueries(previous);
}

TEST_F(ObjectPropsTest, AdaObjectNamesAreShorterInTheSequenceAndCommunicationForms)
{
    const std::int16_t language = CurrentLanguage;
    struct Case {
        std::int16_t language;
        std::int16_t view;
        std::size_t kept;
    };
    const Case cases[] = {
        {6, ObjectView::Sequence, 89},
        {6, ObjectView::Communication, 19},
        {1, ObjectView::Communication, 100},
    };
    // The typed name is longer than the largest limit in the table, so every case shows a cut: 120
    // letters become 89, 19 or 100.
    const std::string typed(120, 'n');
    for (const Case &c : cases) {
        CurrentLanguage = c.language;
        make(c.view);
        TObj *object = addObject("", {200, 68});
        edit<TIntObjAttributes>(*object, [&typed](TIntObjAttributes &d) {
            d.EntryName->setEditText(QString::fromStdString(typed));
        });
        EXPECT_EQ(object->EntryName(), typed.substr(0, c.kept)) << c.language << " " << c.view;
    }
    // CurrentLanguage is shared by all tests in the process, so the value saved at the start is
    // put back.
    CurrentLanguage = language;
}

TEST_F(ObjectPropsTest, OtherViewsConnectionStoresTheChosenEntryTypeWithUndo)
{
    make(ObjectView::Timing);
    TObj *from = addObject("A", {100, 200});
    TObj *to = addObject("B", {300, 200});
    TObjConnect *line = addMessage("", from, to, {{136, 200}, {264, 200}});
    line->fEntryType = 103;
    auto command = edit<TObjConnectionAttributes>(*line, [](TObjConnectionAttributes &d) {
        // A failing ASSERT inside the callback leaves only the callback. The runner would still
        // press OK and the checks after edit would still run.
        ASSERT_NE(d.TypeBtn, nullptr);
        EXPECT_TRUE(d.TypeBtn->isEnabled());
        EXPECT_EQ(d.EntryType, 103);
        d.EntryType = 19; // as "Type" answers
        d.EntryName->setEditText("Alarm");
    });
    EXPECT_EQ(line->fEntryType, 19);
    // The entry type travels with undo and redo like the name: 103 becomes 19 on OK, 103 again on
    // undo and 19 again on redo.
    command->Undoit();
    EXPECT_EQ(line->fEntryType, 103);
    command->Redoit();
    EXPECT_EQ(line->fEntryType, 19);
}

TEST_F(ObjectPropsTest, TimingStatesAreAddedRenamedAndRemovedAndAnEmptyNameIsOnlyANotice)
{
    make(ObjectView::Timing);
    TObj *object = addObject("Pump", {50, 200});
    for (const char *state : {"Idle", "Run"})
        AddListName(object->fTimingStateNames, state);
    std::vector<std::string> states;
    edit<TTimingObjPropDlg>(
        *object,
        [&](TTimingObjPropDlg &d) {
            EXPECT_TRUE(d.MultipleStatesRadio->isChecked());
            // Without a selected row the button appends, and with one it renames that row. Idle,
            // Run becomes Idle, Run, Fault, then Stopped, Run, Fault, and removing row 1 of the
            // zero-based list box leaves Stopped, Fault.
            d.StateNameEdit->setText("Fault");
            d.AddStateBtnClick();
            d.StateListBox->setCurrentRow(0);
            d.StateNameEdit->setText("Stopped");
            d.AddStateBtnClick();
            boxes->seen.clear();
            d.AddStateBtnClick(); // the edit was emptied
            ASSERT_EQ(boxes->seen.size(), 1u);
            EXPECT_EQ(boxes->seen[0].kind, BoxKind::Warning);
            EXPECT_NE(boxes->seen[0].text.find("Empty State Name"), std::string::npos);
            d.StateListBox->setCurrentRow(1);
            d.RemoveStateBtnClick();
        },
        false);
    // The stored name list counts from 1 up to and including ListNameCount, unlike the list box
    // rows used above.
    for (std::int16_t n = 1; n <= ListNameCount(object->fTimingStateNames); ++n)
        states.push_back(GetListName(object->fTimingStateNames, n));
    // State edits act at once, whatever the dialog ends with.
    EXPECT_EQ(states, (std::vector<std::string>{"Stopped", "Fault"}));
}

TEST_F(ObjectPropsTest, TimingObjectGetsTwoStatesAtOnceAndFollowsTheEvents)
{
    make(ObjectView::Timing);
    TypedBlock events;
    AddListName(events, "20|H||1|500|H||1");
    AddListName(events, "Start|{1 sec}|200");
    AddListName(events, "Stop|{1 sec}|300");
    doc->SetEventList(doc->CurrentLevel, std::move(events));
    TObj *object = addObject("Lamp", {50, 200});
    edit<TTimingObjPropDlg>(
        *object, [](TTimingObjPropDlg &d) { EXPECT_TRUE(d.TwoStateRadio->isChecked()); }, false);
    // The object had no states, and the dialog was cancelled, yet both states are there: they are
    // added when the form opens, not on OK.
    EXPECT_EQ(ListNameCount(object->fTimingStateNames), 2);
    EXPECT_EQ(GetListName(object->fTimingStateNames, 1), "Off");

    // Only Stop gets a state beforehand. Pressing OK without any edit completes the list in the
    // order of the events: Start, which had none, receives the first state, Off, and Stop keeps
    // On.
    AddListName(object->fTimingTimelineState, "Stop|On");
    edit<TTimingObjPropDlg>(*object, [](TTimingObjPropDlg &) {});
    ASSERT_EQ(ListNameCount(object->fTimingTimelineState), 2);
    EXPECT_EQ(GetListName(object->fTimingTimelineState, 1), "Start|Off");
    EXPECT_EQ(GetListName(object->fTimingTimelineState, 2), "Stop|On");
}

} // namespace objectpropstest
