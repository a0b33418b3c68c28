// The process, flow, external entity and control bar dialogs beyond names: explosions to a local
// child diagram or to another open process model ("External Child Diagram"), the flow's heads,
// direction and dictionary text switches, the entity's icon and the control bar's name.

#include "AppTestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/options/AppOptions.h"
#include "platform/CodePage.h"
#include "diagram/properties/TExtChildDgmDlg.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/PointList.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/TCBar.h"
#include "diagram/properties/PropertyDialogParts.h"
#include "shapes/structured/TExtEntity.h"
#include "shapes/structured/TFlow.h"
#include "shapes/structured/TProcessShape.h"
#include "structured/StructuredParts.h"
#include "structured/dfd/DFDCommands.h"
#include "structured/dfd/DFDShapeDialogs.h"
#include "structured/dfd/DFDWindowDialogs.h"
#include "structured/dfd/TDFDAttrCmd.h"
#include "structured/dfd/TDFDDoc.h"
#include "structured/dfd/TDFDView.h"
#include "structured/services/DFDCommandHooks.h"

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

// Opens the shape dialogs over a real frame, document and view, with a runner answering in place
// of the user. SetUp leaves one open document, /work/Own.DFD; a test that needs a second process
// model calls make() again with other and otherView. Tests add shapes with add(), run the command
// with properties() and usually build the answer with ok().
class DFDShapeDialogsTest : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        InitDrawingState();
        apptest::ResetFramework();
        RegisterShapeParts();
        frame = std::make_unique<TFrameForm>();
        // Stops the frame's timer so that it cannot fire while a test processes events.
        frame->Timer1()->stop();
        // The hooks are reset before the structured parts are registered; resetting them
        // afterwards could undo what the registration put there.
        ResetDFDCommandHooks();
        RegisterStructuredParts();
        boxes = std::make_unique<apptest::BoxRecorder>();
        // These key and mouse flags are global, so values left by an earlier test would otherwise
        // carry over into the dialogs.
        EventShiftDown = EventControlDown = EventDoubleClick = EventAltDown = false;
        make(doc, view, "/work/Own.DFD");
    }
    void TearDown() override
    {
        // Runners may capture locals of the finished test by reference, so the last one goes
        // first.
        SetDFDDialogRunner({});
        // The application's list holds plain pointers to the documents, so it is emptied before
        // they are destroyed.
        if (App)
            App->fDocumentList.clear();
        // Each view is destroyed before the document that made it.
        view.reset();
        doc.reset();
        otherView.reset();
        other.reset();
        boxes.reset();
        ResetDFDCommandHooks();
        frame.reset();
        apptest::ResetFramework();
    }

    // Replaces d and v with a fresh document and its view, and lists the document as open in the
    // application. The listing matters for the external child dialog, which offers open documents
    // by file name.
    static void make(std::unique_ptr<TDFDDoc> &d, std::unique_ptr<TDFDView> &v, const std::string &file)
    {
        // The old view goes before the assignment below destroys the document it was made from.
        v.reset();
        d = std::make_unique<TDFDDoc>();
        d->IDFDDoc(0);
        d->fFilename = platform::FilePath::fromFileSystem(file);
        v = d->MakeView();
        d->SetPageCount(2, 2);
        // Lists the document once at most, and skips the step when there is no application object.
        if (App && std::find(App->fDocumentList.begin(), App->fDocumentList.end(), d.get()) == App->fDocumentList.end())
            App->fDocumentList.push_back(d.get());
        LastError = 0;
    }

    // Puts a named shape on the current document and returns a plain pointer to it, or null if the
    // document does not take it. The document owns the shape afterwards, so the pointer is good
    // only while the shape stays there.
    TDgmShape *add(std::int16_t type, const std::string &name, SPoint at)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(type);
        shape->SetEntryName(name);
        shape->SetDisplayName(name);
        shape->fPos = at;
        shape->SetExtentRect(36, 36);
        // The shape counts as an existing one; tests of a newly drawn shape set the flag back to
        // true.
        shape->fFirstTime = false;
        // The address is taken before the call, since AddShapeToDiagram() may empty the unique_ptr
        // it is given.
        TDgmShape *raw = shape.get();
        return doc->AddShapeToDiagram(shape, true) ? raw : nullptr;
    }

    // Runs Properties on the shape; every dialog shown goes to `answer`, which returns its result.
    std::unique_ptr<TDFDAttrCmd> properties(TDgmShape &shape, const std::function<int(QDialog &)> &answer)
    {
        // The runner stays installed after this returns, until the next call or TearDown replaces
        // it. One command may show several dialogs, and all of them reach the same answer
        // function.
        SetDFDDialogRunner(answer);
        auto command = std::make_unique<TDFDAttrCmd>(kPropertiesCommand, *view);
        command->fShape = &shape;
        command->Doit();
        return command;
    }

    // Builds an answer that fills in a dialog of the given type and presses OK. The type has to be
    // spelled out at the call, as in ok<TFlowAttributes>, because it cannot be deduced from a
    // lambda. The fill function is captured by value, so the answer outlives the argument it was
    // built from.
    template <typename Dialog>
    static std::function<int(QDialog &)> ok(const std::function<void(Dialog &)> &fill)
    {
        return [fill](QDialog &shown) {
            auto &dialog = dynamic_cast<Dialog &>(shown);
            fill(dialog);
            dialog.OKBtnClick();
            // A dialog that does not accept its input answers 0, which the command takes as
            // Cancel.
            return dialog.result() == QDialog::Accepted ? 1 : 0;
        };
    }

    // add() and properties() work on doc and view; other and otherView stay null unless a test
    // opens a second process model.
    std::unique_ptr<TDFDDoc> doc, other;
    std::unique_ptr<TDFDView> view, otherView;
    std::unique_ptr<apptest::BoxRecorder> boxes;
};

TEST_F(DFDShapeDialogsTest, ProcessExplodesToANewLocalChildDiagramWithOneUndo)
{
    auto *process = static_cast<TProcessShape *>(add(kProcessType, "Ship", {200, 200}));
    // Kept for the check after undo, so the test does not depend on which explosion type a new
    // process starts with.
    const std::int16_t kind = process->fExplosionType;
    auto command = properties(*process, ok<TProcessAttributes>([](TProcessAttributes &d) {
        d.LocalChildRadio->setChecked(true);
        d.DgmListBox->setCurrentRow(1); // "New Diagram"
        // The click handler is called by hand after the row is set, so that the dialog acts on the
        // choice as it would for a user.
        d.DgmListBoxClick();
    }));
    ASSERT_TRUE(command->Changed);
    EXPECT_EQ(process->fExplosionType, kDFDChildExplosion);
    // Redo has to bring back this same diagram number, not one for yet another new diagram.
    const std::int16_t child = process->fChildDgm;
    ASSERT_NE(doc->UsedDiagram(child), nullptr);
    command->Undoit();
    EXPECT_EQ(process->fExplosionType, kind);
    EXPECT_EQ(process->fChildDgm, 0);
    command->Redoit();
    EXPECT_EQ(process->fExplosionType, kDFDChildExplosion);
    EXPECT_EQ(process->fChildDgm, child);
}

TEST_F(DFDShapeDialogsTest, ProcessExplodesToADiagramOfAnotherProcessModel)
{
    make(other, otherView, "/work/Other.DFD");
    // Titles the second model's current diagram so that the nested dialog can find it by name.
    other->UsedDiagram(other->CurrentLevel)->DiagramTitle = "Shipping";
    auto *process = static_cast<TProcessShape *>(add(kProcessType, "Ship", {200, 200}));
    std::vector<std::string> listed;
    // Answers two dialogs. The process dialog comes first and takes the lower part; its select
    // button then opens the external child dialog, which re-enters this function and takes the
    // upper part before the process dialog goes on to OK.
    auto answer = [&listed](QDialog &shown) {
        if (auto *external = dynamic_cast<TExtChildDgmDlg *>(&shown)) {
            for (int i = 0; i < external->DocListBox->count(); ++i)
                listed.push_back(external->DocListBox->item(i)->text().toStdString());
            // The document is chosen first, because the diagram list is searched for one of that
            // document's titles.
            external->DocListBox->setCurrentRow(0);
            external->DocListBoxClick();
            const auto found = external->DgmListBox->findItems("Shipping", Qt::MatchExactly);
            if (!found.isEmpty())
                external->DgmListBox->setCurrentItem(found.front());
            external->OKBtnClick();
            return 1;
        }
        auto &dialog = dynamic_cast<TProcessAttributes &>(shown);
        dialog.ExternalChildRadio->setChecked(true);
        dialog.ExplosionRadioClick();
        // The list of local diagrams is off while an external child is selected.
        EXPECT_FALSE(dialog.DgmListBox->isEnabled());
        dialog.ExternalChildSelectBtnClick();
        dialog.OKBtnClick();
        return dialog.result() == QDialog::Accepted ? 1 : 0;
    };
    auto command = properties(*process, answer);
    // The document's own file is not offered.
    EXPECT_EQ(listed, std::vector<std::string>{"Other.DFD"});
    ASSERT_TRUE(command->Changed);
    EXPECT_EQ(process->fExplosionType, kDFDExternalExplosion);
    // An external child is recorded by file name and diagram title, so the local diagram number
    // stays 0.
    EXPECT_EQ(process->fChildDgm, 0);
    EXPECT_EQ(process->FileName(), "Other.DFD");
    EXPECT_EQ(process->Key(), "Shipping");
    command->Undoit();
    EXPECT_NE(process->fExplosionType, kDFDExternalExplosion);
    EXPECT_EQ(process->FileName(), "");
    EXPECT_EQ(process->Key(), "");
}

TEST_F(DFDShapeDialogsTest, ExternalChildDiagramReportsTheKindOfItsTarget)
{
    make(other, otherView, "/work/Other.DFD");
    // The reported kind depends on both the requested type and whether a document was chosen:
    // "MDFD" gives 1 with a document and 0 without, while "DGMS" gives 11.
    const struct {
        const char *type;
        bool chooseDocument;
        std::int16_t kind;
    } cases[] = {{"MDFD", true, 1}, {"MDFD", false, 0}, {"DGMS", true, 11}};
    for (const auto &c : cases) {
        TExtChildDgmDlg dialog;
        dialog.Init(c.type, doc.get(), {}, {});
        // Two documents are open, yet one is listed, since the document passed to Init() is left
        // out.
        ASSERT_EQ(dialog.DocListBox->count(), 1) << c.type;
        if (c.chooseDocument) {
            dialog.DocListBox->setCurrentRow(0);
            dialog.DocListBoxClick();
        }
        dialog.OKBtnClick();
        EXPECT_EQ(dialog.NewExplosionKind, c.kind) << c.type << c.chooseDocument;
        EXPECT_EQ(dialog.NewFileName, c.chooseDocument ? "Other.DFD" : "") << c.type;
    }
    // Opened again with an earlier choice, it shows and selects it.
    TExtChildDgmDlg again;
    // The earlier name is given in lower case and still finds Other.DFD, so the match ignores
    // case.
    again.Init("MDFD", doc.get(), "other.dfd", {});
    EXPECT_EQ(again.DocListBox->currentRow(), 0);
    EXPECT_EQ(again.fTarget, other.get());
}

TEST_F(DFDShapeDialogsTest, FlowDialogSetsHeadsDirectionAndDictionaryText)
{
    auto *left = add(kProcessType, "A", {100, 200});
    auto *right = add(kProcessType, "B", {400, 200});
    std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kFlowType);
    auto *flow = static_cast<TFlow *>(shape.get());
    flow->SetEntryName("Order");
    // Node 1 is the right-hand process and node 2 the left-hand one, so the dialog's "Left:" list
    // has to work on fNode2Head and "Right:" on fNode1Head. A mix-up of drawing order and screen
    // position would show up here.
    flow->fPointlst = NewPointlstPair(right->fPos, left->fPos); // drawn from right to left
    flow->fNode1ID = right->fIdentifier;
    flow->fNode2ID = left->fIdentifier;
    flow->fNode1Head = 1;
    flow->fNode2Head = 2;
    flow->fFirstTime = false;
    ASSERT_TRUE(doc->AddShapeToDiagram(shape, true));
    flow->CalcExtent();

    // Both start with values the checks below reject, so a callback that did not run cannot pass
    // unnoticed.
    bool fullEnabledWithoutFormat = true;
    int shownLeft = -1;
    auto command = properties(*flow, ok<TFlowAttributes>([&](TFlowAttributes &d) {
        shownLeft = d.LeftListBox->currentIndex();
        d.LeftListBox->setCurrentIndex(2);  // <<---
        d.RightListBox->setCurrentIndex(0); // -------
        d.VerticalDownRadio->setChecked(true);
        d.DataFromDictionaryCheckBox->setChecked(true);
        d.FullDecompositionCheckBox->setChecked(true);
        // Brings the check boxes' enabled state up to date after they were set from code.
        d.DictionaryBoxesClick();
        fullEnabledWithoutFormat = d.FullDecompositionCheckBox->isEnabled();
    }));
    // The arrow at the left end (the flow's second end) shows in "Left:".
    EXPECT_EQ(shownLeft, 1);
    EXPECT_FALSE(fullEnabledWithoutFormat);
    ASSERT_TRUE(command->Changed);
    // Row 2 on the left becomes head 3 at node 2, and row 0 on the right leaves head 1 at node 1.
    EXPECT_EQ(flow->fNode2Head, 3);
    EXPECT_EQ(flow->fNode1Head, 1);
    EXPECT_EQ(flow->fRotate, -90);
    EXPECT_TRUE(flow->fDataFromDictionary);
    EXPECT_TRUE(flow->fFullDecomposition); // stored though disabled
    // The dictionary choice is also remembered in the application's options, outside the flow
    // itself.
    EXPECT_TRUE(Options().LastDataFromDictionary);
    command->Undoit();
    EXPECT_EQ(flow->fNode2Head, 2);
    EXPECT_EQ(flow->fRotate, 0);
    EXPECT_FALSE(flow->fDataFromDictionary);
}

// A name typed with blanks is kept without them; the dialog shows the name OK will store while
// the user types, and the flow gets that name.
TEST_F(DFDShapeDialogsTest, TheDialogShowsTheNameItWillStore)
{
    std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kFlowType);
    auto *flow = static_cast<TFlow *>(shape.get());
    flow->SetEntryName("orders");
    flow->fPointlst = NewPointlstPair({100, 100}, {300, 100});
    flow->fFirstTime = false;
    ASSERT_TRUE(doc->AddShapeToDiagram(shape, true));
    flow->CalcExtent();

    // The note is read inside the callback, while the dialog exists, and judged after the command
    // has finished.
    QString before, typed;
    bool shownBefore = true, shownTyped = false;
    auto command = properties(*flow, ok<TFlowAttributes>([&](TFlowAttributes &d) {
        auto *note = d.findChild<QLabel *>(QStringLiteral("CleanedNameNote"));
        // A failed ASSERT here leaves only this lambda; OK is still pressed and the test body goes
        // on.
        ASSERT_NE(note, nullptr);
        // isHidden() tells whether the note itself was hidden. isVisible() would also be false
        // whenever the dialog is not on screen.
        shownBefore = !note->isHidden();
        d.EntryName->setEditText(QStringLiteral("new order"));
        typed = note->text();
        shownTyped = !note->isHidden();
    }));
    EXPECT_FALSE(shownBefore) << "a name kept as typed needs no note";
    EXPECT_TRUE(shownTyped);
    EXPECT_TRUE(typed.contains(QStringLiteral("\"neworder\""))) << typed.toStdString();
    EXPECT_EQ(flow->EntryName(), "neworder");
    // An unchanged name gives an empty note, while "#!" has no character that can be kept and is
    // announced as unnamed.
    EXPECT_EQ(CleanedNameNoteText(QStringLiteral("order")), QString());
    EXPECT_TRUE(CleanedNameNoteText(QStringLiteral("#!")).contains(QStringLiteral("unnamed")));
}

// A process name with letters beyond Windows-1252 is warned about while it is typed, before OK:
// the note says what will be stored (the letters left out, or no name at all), and that is what OK
// stores; the displayed name keeps every letter.
TEST_F(DFDShapeDialogsTest, ProcessNamesBeyondWindows1252AreWarnedAboutBeforeOk)
{
    // The stored name is given in Windows-1252 bytes, whereas the typed text and the expected part
    // of the note are Unicode.
    struct Case {
        QString typed;
        const char *stored;
        QString said;
    };
    // The expected bytes of the third case are split into two literals because the e after \xdf is
    // a hex digit and would be read as part of the escape.
    const Case cases[] = {
        {QStringLiteral("Київ"), "", QStringLiteral("stays unnamed")},
        {QStringLiteral("Plan你好"), "Plan", QStringLiteral("\"Plan\"")},
        {QStringLiteral("größe_Ελλάδα"),
         "gr\xf6\xdf"
         "e_",
         QStringLiteral("\"größe_\"")},
        {QStringLiteral("Go😀"), "Go", QStringLiteral("\"Go\"")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        auto *process = static_cast<TProcessShape *>(add(kProcessType, "Ship", {200, 200}));
        QString note;
        bool shown = false;
        auto command = properties(*process, ok<TProcessAttributes>([&](TProcessAttributes &d) {
            // The same text goes into both fields, to show that only the entry name loses letters.
            d.EntryName->setEditText(c.typed);
            d.DisplayName->setText(c.typed);
            const auto *label = d.findChild<QLabel *>(QStringLiteral("CleanedNameNote"));
            ASSERT_NE(label, nullptr);
            note = label->text();
            shown = !label->isHidden();
        }));
        EXPECT_TRUE(shown) << "warned before OK";
        EXPECT_TRUE(note.contains(c.said)) << note.toStdString();
        EXPECT_EQ(process->EntryName(), c.stored);
        // Converted back from its stored form, the displayed name equals what was typed, including
        // letters outside Windows-1252.
        EXPECT_EQ(platform::fromCp1252(process->DisplayName()), c.typed);
    }
}

// The note that says what a name will be stored as is read whole where it appears while the dialog
// is open: the dialog grows to hold every line of it (it was clipped in the External Entity and
// Store dialogs).
TEST_F(DFDShapeDialogsTest, TheNameNoteIsShownWholeInTheOpenDialog)
{
    // The casts give the list elements one common type, without which the loop's initializer list
    // could not be deduced.
    for (const std::int16_t type :
         {std::int16_t(kExtEntityType), std::int16_t(kStoreType), std::int16_t(kProcessType)}) {
        SCOPED_TRACE(type);
        TDgmShape *shape = add(type, "Ship", {200, 200});
        ASSERT_NE(shape, nullptr);
        int needed = 0, had = 0, bottom = 0, dialogHeight = 0;
        // This answer is written out instead of using ok(), because the dialog has to be really
        // shown and laid out before its sizes mean anything, and it is rejected at the end.
        auto command = properties(*shape, [&](QDialog &dialog) {
            dialog.show();
            QCoreApplication::processEvents();
            auto *name = dialog.findChild<QComboBox *>(QStringLiteral("EntryName"));
            auto *note = dialog.findChild<QLabel *>(QStringLiteral("CleanedNameNote"));
            EXPECT_NE(name, nullptr);
            EXPECT_NE(note, nullptr);
            // A plain return replaces ASSERT_NE, which cannot be used in a function returning a
            // value.
            if (!name || !note)
                return 0;
            // The Cyrillic letters lie outside Windows-1252, which brings up the note.
            name->setEditText(QStringLiteral("\u041e\u0431\u0447\u0438\u0441\u043b\u0435\u043d\u043d\u044f "
                                             "\u043f\u043e\u0434\u0430\u0442\u043a\u0456\u0432 Tax"));
            // Lets the layout and the dialog's growth settle before anything is measured.
            QCoreApplication::processEvents();
            EXPECT_FALSE(note->isHidden());
            // The height the wrapped text needs at the label's present width, to be compared with
            // the height it was given.
            needed = note->heightForWidth(note->width());
            had = note->height();
            bottom = note->geometry().bottom();
            dialogHeight = dialog.height();
            dialog.reject();
            return 0;
        });
        EXPECT_GE(had, needed) << "the note's lines are cut";
        // The note's lower edge must also lie inside the dialog. If the callback left early, all
        // four numbers are still 0 and this check fails.
        EXPECT_LT(bottom, dialogHeight);
    }
}

// A flow drawn from one process to another asks for its properties once: ending it on the
// process finishes the sketch and the line drawing, and each asked the user.
TEST_F(DFDShapeDialogsTest, AFlowEndedOnAProcessAsksOnce)
{
    TDgmShape *a = add(kProcessType, "A", {100, 200});
    TDgmShape *b = add(kProcessType, "B", {400, 200});
    // Turns on the property prompts for new shapes, which this test counts.
    doc->AttrPrompts = true;
    int asked = 0;
    SetDFDDialogRunner([&asked](QDialog &shown) {
        ++asked;
        auto &dialog = dynamic_cast<TFlowAttributes &>(shown);
        dialog.EntryName->setEditText(QStringLiteral("orders"));
        dialog.OKBtnClick();
        return dialog.result() == QDialog::Accepted ? 1 : 0;
    });
    std::unique_ptr<TDgmShape> made = view->ChooseShape(DFDTool::Flow);
    // The plain pointer is kept because ownership moves into the first sketch; the flow is still
    // read after both sketches are gone.
    auto *flow = static_cast<TFlow *>(made.get());
    view->LineShape = flow;
    {
        // The first click, pressed and released on process A, starts the line and hands the new
        // flow to the sketch. The block ends the sketch before the second one begins.
        TDFDSketch first(*view, std::move(made));
        first.TrackMouse(TrackPress, a->fPos, a->fPos, a->fPos, false);
        first.TrackMouse(TrackRelease, a->fPos, a->fPos, a->fPos, true);
        first.Doit();
        first.Commit();
    }
    {
        // The second click ends the line on process B. It brings no shape of its own, since the
        // flow being drawn is already the view's LineShape.
        TDFDSketch last(*view, nullptr);
        last.TrackMouse(TrackPress, b->fPos, b->fPos, b->fPos, false);
        last.TrackMouse(TrackRelease, b->fPos, b->fPos, b->fPos, true);
        last.Doit();
        last.Commit();
    }
    // Finishes the drawing only if the second sketch has not done so already.
    if (view->LineInProgress)
        doc->FinishLineDrawing();
    EXPECT_EQ(flow->EntryName(), "orders");
    EXPECT_EQ(flow->fNode2ID, b->fIdentifier);
    EXPECT_EQ(asked, 1);
}

TEST_F(DFDShapeDialogsTest, HeadRowsMapBothWays)
{
    // Heads 22 and 0 have no row of their own and fall back to row 1, the row of head 2.
    const struct {
        std::int16_t head;
        int row;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {22, 1}, {0, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(HeadRow(c.head), c.row) << c.head;
    // Only the way from row to head and back is checked for every row. The opposite way loses
    // information, because heads 2, 22 and 0 share row 1.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(HeadRow(HeadOfRow(row)), row);
}

TEST_F(DFDShapeDialogsTest, CancelledEntityDialogTakesBackAnIconAlreadyChosen)
{
    auto *entity = static_cast<TExtEntity *>(add(kExtEntityType, "Customer", {200, 200}));
    const std::int16_t icon = entity->fIconNum;
    // The icon changes on the shape itself while the dialog is open, so Cancel has to put back the
    // value from before the dialog, not merely skip storing the fields.
    properties(*entity, [entity](QDialog &) {
        entity->fIconNum = 4711; // what the Icon Manager did
        return 0;
    });
    EXPECT_EQ(entity->fIconNum, icon);

    auto command = properties(*entity,
                              ok<TExtEntityAttributes>([entity](TExtEntityAttributes &) { entity->fIconNum = 4711; }));
    EXPECT_EQ(entity->fIconNum, 4711);
    // After OK, undo likewise returns to the icon from before the dialog, although the shape
    // already carried the new one when OK was pressed.
    command->Undoit();
    EXPECT_EQ(entity->fIconNum, icon);
}

TEST_F(DFDShapeDialogsTest, ControlBarTakesItsNameWithoutTheDictionary)
{
    // A control bar keeps its text as the display name alone; the entry name stays empty
    // throughout.
    auto *bar = static_cast<TCBar *>(add(kCBarType, "", {200, 200}));
    ASSERT_NE(bar, nullptr);
    auto command = properties(*bar, ok<TCBarAttributes>([](TCBarAttributes &d) {
        EXPECT_EQ(d.DgmListBox->item(0)->text(), "None");
        d.EntryName->setText("Start Line");
    }));
    ASSERT_TRUE(command->Changed);
    EXPECT_EQ(bar->DisplayName(), "Start Line");
    EXPECT_EQ(bar->EntryName(), "");
    command->Undoit();
    EXPECT_EQ(bar->DisplayName(), "");

    // A bar just drawn whose dialog is cancelled is marked for its creator to take away.
    bar->fFirstTime = true;
    // The bar's name is empty again after the undo above, so finding it still empty below shows
    // that the typed text was dropped.
    auto cancelled = properties(*bar, [](QDialog &shown) {
        dynamic_cast<TCBarAttributes &>(shown).EntryName->setText("Typed");
        return 0;
    });
    EXPECT_TRUE(bar->fCancelNewShape);
    EXPECT_FALSE(cancelled->Changed);
    EXPECT_EQ(bar->DisplayName(), "");
}

} // namespace
