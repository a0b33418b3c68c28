// The state diagram's menu commands that open the state model's dialogs: Generate Table (543)
// from the view, Document Defaults (854) from the document and Find (406) with Find Same (401),
// each run as the menu runs it, with the dialog answered through the runner.

#include "AppTestSupport.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "diagram/commands/TGotoCommand.h"
#include "diagram/services/DiagramCommandServices.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"
#include "statemodel/StateModelParts.h"
#include "statemodel/dialogs/TFindDiagramObject.h"
#include "statemodel/window/TGenerateTableForm.h"
#include "statemodel/window/TSTDDocumentDefaults.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/dialogs/STDWindowDialogs.h"
#include "statemodel/window/TSTDView.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace statemodelmenucommandstest {

// Runs menu commands against a real document and view, with a lambda standing in for the user of
// each dialog. A test adds shapes through add() and link(), plants its answer with
// SetSTDDialogRunner where a dialog will open, and calls choose(), which posts the command and has
// the application perform it. Results are then read from the document, the shapes' selection flags
// or the recorded message boxes. The runner and the framework are shared state, so SetUp and
// TearDown reset them around each test.
class StateModelMenuCommandsTest : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        InitDrawingState();
        apptest::ResetFramework();
        // The parts are registered before a document exists, because shapes are later cloned by
        // type and the dialogs are reached through hooks.
        RegisterShapeParts();
        RegisterStateModelParts();
        frame = std::make_unique<TFrameForm>();
        frame->Timer1()->stop();
        boxes = std::make_unique<apptest::BoxRecorder>();
        doc = std::make_unique<TSTDDoc>();
        doc->ISTDDoc(kStateModelKind);
        doc->AttrPrompts = false;
        view = std::make_unique<TSTDView>(doc.get());
        doc->SetPageCount(2, 2);
        LastError = 0;
    }
    void TearDown() override
    {
        // The runner is emptied first so that no lambda outlives its test. The view goes before
        // the document because it was built on a raw pointer to it.
        SetSTDDialogRunner({});
        view.reset();
        doc.reset();
        boxes.reset();
        frame.reset();
        apptest::ResetFramework();
    }

    TDgmShape *add(std::int16_t type, const std::string &name)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(type);
        shape->fMethod = doc->Method;
        shape->SetEntryName(name);
        shape->SetDisplayName(name);
        // The pointer is taken before the call because the shape is handed over through the
        // unique_ptr; the diagram's shape list then owns it, and callers must not delete it.
        TDgmShape *raw = shape.get();
        EXPECT_TRUE(doc->AddShapeToDiagram(shape, true));
        return raw;
    }
    void link(TDgmShape *a, TDgmShape *b, const std::string &event)
    {
        auto *line = static_cast<TTransition *>(add(kTransitionType, event));
        // The ends are kept as identifiers, not pointers, so both shapes must be in the diagram
        // before they are linked.
        line->fNode1ID = a->fIdentifier;
        line->fNode2ID = b->fIdentifier;
        line->fNode1Head = 1;
        line->fNode2Head = 2;
    }
    // The command as the menu gives it: the view (or document) posts its command object, which
    // the application then performs.
    void choose(CommandNumber number, bool byDocument = false)
    {
        if (byDocument)
            doc->DoMenuCommand(number);
        else
            view->DoMenuCommand(number);
        if (App)
            App->CompleteCommand(SPoint{});
    }
    std::string shown(int row, int column) const
    {
        // A place without a cell reads as empty text, so a comparison fails there instead of
        // dereferencing null.
        const TCell *cell = doc->GetTableCell(row, column);
        return cell ? cell->fDisplayName : std::string();
    }

    std::unique_ptr<apptest::BoxRecorder> boxes;
    std::unique_ptr<TSTDDoc> doc;
    std::unique_ptr<TSTDView> view;
};

TEST_F(StateModelMenuCommandsTest, GenerateTableMakesTheMatrixChosenInItsDialog)
{
    TDgmShape *a = add(kStateType, "Closed");
    TDgmShape *b = add(kStateType, "Open");
    link(a, b, "Push");
    view->DoSetupMenus();
    const std::int16_t before = doc->CountStateTables();
    SetSTDDialogRunner([](QDialog &dialog) {
        auto &form = dynamic_cast<TGenerateTableForm &>(dialog);
        form.TableTitleEdit->setText(QStringLiteral("Door"));
        form.STMRadioButton->setChecked(true);
        // The runner's result stands for the dialog's outcome: 1 applies the settings, while the 0
        // used further down cancels.
        return 1;
    });
    choose(543);
    EXPECT_EQ(doc->CountStateTables(), before + 1);
    EXPECT_EQ(doc->CurrentTable().Title, "Door");
    // In the matrix events run along row 1 from column 2 and states down column 1 from row 2. Cell
    // (2, 2) therefore holds the state that "Closed" reaches on "Push", which is "Open".
    EXPECT_EQ(shown(1, 2), "Push");
    EXPECT_EQ(shown(2, 1), "Closed");
    EXPECT_EQ(shown(2, 2), "Open");

    // Cancel makes nothing.
    SetSTDDialogRunner([](QDialog &) { return 0; });
    choose(543);
    EXPECT_EQ(doc->CountStateTables(), before + 1);
}

TEST_F(StateModelMenuCommandsTest, DocumentDefaultsChangeTheMethodOfTheDocument)
{
    TDgmShape *a = add(kStateType, "Closed");
    // An OK is queued beforehand for a message box that may come up while the method changes.
    boxes->answers.push_back(BoxAnswer::Ok);
    SetSTDDialogRunner([](QDialog &dialog) {
        auto &defaults = dynamic_cast<TSTDDocumentDefaults &>(dialog);
        defaults.MethodListBox->setCurrentRow(TSTDDocumentDefaults::RowOfMethod(kUseCaseMethod));
        defaults.Box("CaseSensitiveCheckBox")->setChecked(true);
        return 1;
    });
    choose(854, true);
    EXPECT_EQ(doc->Method, kUseCaseMethod);
    EXPECT_TRUE(doc->CaseSensitive);
    // The state was made before the change, so this shows that existing shapes are converted along
    // with the document's method.
    EXPECT_EQ(static_cast<TState *>(a)->fStateType, kUseCaseState);
}

TEST_F(StateModelMenuCommandsTest, FindSelectsTheStateNamedAndFindSameGoesOn)
{
    // The search text is global and would otherwise carry over from an earlier search.
    DiagramFindText.clear();
    add(kStateType, "Idle");
    TDgmShape *first = add(kStateType, "Busy");
    TDgmShape *second = add(kStateType, "Busy again");
    ASSERT_TRUE(DiagramCommandHooks.FindDiagramObject.Available());
    SetSTDDialogRunner([](QDialog &dialog) {
        auto &find = dynamic_cast<TFindDiagramObject &>(dialog);
        // Lower case with a partial match fits both "Busy" and "Busy again" but not "Idle", which
        // leaves exactly two hits to step through.
        find.Edit->setText(QStringLiteral("busy"));
        find.PartialRadioButton->setChecked(true);
        return 1;
    });
    choose(406);
    EXPECT_TRUE(first->fIsSelected);
    choose(401);
    EXPECT_TRUE(second->fIsSelected);
    EXPECT_FALSE(first->fIsSelected);
    EXPECT_EQ(DiagramFindText, "busy");
    // Both hits are used up by now. Clearing the record makes the single box counted below the one
    // raised by this last search.
    boxes->seen.clear();
    choose(401);
    ASSERT_EQ(boxes->seen.size(), 1u);
    EXPECT_EQ(boxes->seen[0].text, MessageTextForBox(2567));
}

// Duplicate Diagram (364) copies the states and transitions into the new diagram through the
// document's copy and paste, as it does in every other kind; the original keeps its own.
TEST_F(StateModelMenuCommandsTest, DuplicateDiagramCopiesTheStatesAndTheirTransitions)
{
    TDgmShape *a = add(kStateType, "Closed");
    TDgmShape *b = add(kStateType, "Open");
    link(a, b, "Push");
    const std::int16_t source = doc->CurrentLevel;
    choose(364);
    ASSERT_NE(doc->CurrentLevel, source);
    std::map<std::string, const TDgmShape *> copied;
    for (const std::unique_ptr<TDgmShape> &shape : doc->CurrentShapeList()->Shapes())
        copied[shape->EntryName()] = shape.get();
    // The map is keyed by name, so three entries mean that each of the three names arrived in the
    // new diagram.
    ASSERT_EQ(copied.size(), 3u);
    ASSERT_TRUE(copied.count("Closed") && copied.count("Open") && copied.count("Push"));
    const auto *push = static_cast<const TTransition *>(copied["Push"]);
    // The copied transition must point at the copied states; identifiers carried over unchanged
    // would tie it to the shapes of the original diagram.
    EXPECT_EQ(push->fNode1ID, copied["Closed"]->fIdentifier);
    EXPECT_EQ(push->fNode2ID, copied["Open"]->fIdentifier);
    EXPECT_NE(copied["Closed"], a);
    EXPECT_EQ(doc->UsedDiagram(source)->ShapeList->Shapes().size(), 3u);
}

} // namespace statemodelmenucommandstest
