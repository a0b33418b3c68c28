// Properties of structure chart shapes: the module and stub dialogs with their checks, one level of
// undo, stub lists that follow a number only when the command is committed, new shapes whose
// first dialog is cancelled, and the Shift range of "Select Root Module".

#include "SCTestSupport.h"

#include "runtime/ModalHelper.h"
#include "shapes/structured/TCouple.h"

#include "structured/sc/SCCommands.h"
#include "structured/sc/SCShapeDialogs.h"
#include "structured/sc/SCWindowDialogs.h"
#include "structured/sc/TSCAttrCmd.h"
#include "runtime/records/PointList.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>

using namespace sctest;

namespace {

using Ids = std::vector<std::int16_t>;

class SCPropertiesTest : public SCFixture {
protected:
    void SetUp() override
    {
        SCFixture::SetUp();
        make();
    }
    void TearDown() override
    {
        SetSCDialogRunner({});
        SCFixture::TearDown();
    }

    // The next dialog is answered by `fill`, then OK (or Cancel without `ok`).
    template <typename Dialog>
    void answer(const std::function<void(Dialog &)> &fill, bool ok = true)
    {
        SetSCDialogRunner([fill, ok](QDialog &shown) {
            auto &dialog = dynamic_cast<Dialog &>(shown);
            fill(dialog);
            if (!ok)
                return 0;
            dialog.OKBtnClick();
            return dialog.result() == QDialog::Accepted ? 1 : 0;
        });
    }

    std::unique_ptr<TSCAttrCmd> properties(TDgmShape &shape)
    {
        auto command = std::make_unique<TSCAttrCmd>(kPropertiesCommand, *view);
        command->fShape = &shape;
        command->Doit();
        return command;
    }

    std::unique_ptr<TSCAttrCmd> editModule(TModule &module, const std::function<void(TModuleAttributes &)> &fill)
    {
        answer<TModuleAttributes>(fill);
        return properties(module);
    }

    std::unique_ptr<TSCAttrCmd> editStub(TStub &stub, std::int16_t number)
    {
        answer<TStubAttributes>([number](TStubAttributes &d) { d.StubEdit->setValue(number); });
        return properties(stub);
    }

    static void chooseChild(TModuleAttributes &d, const char *title)
    {
        const QList<QListWidgetItem *> found = d.DgmListBox->findItems(QString::fromLatin1(title), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << title;
        d.DgmListBox->setCurrentItem(found.front());
        d.DgmListBoxClick();
    }

    bool messageShown(const char *text) const
    {
        for (const std::string &box : boxes)
            if (box.find(text) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(SCPropertiesTest, ModuleDialogEditsEveryValueWithOneUndo)
{
    doc->ObjectNumbering = true;
    TModule *module = addModule("", {100, 40});
    module->fNumber = 2;
    const SystemColor functionColour = module->fColor;
    auto command = editModule(*module, [](TModuleAttributes &d) {
        d.EntryName->setEditText("CheckOrder");
        d.ModuleHeaderName->setText("int check()");
        d.Number->setText("7");
        d.ModuleTypeListBox->setCurrentRow(4); // Global Data
    });
    ASSERT_TRUE(command->Changed);
    EXPECT_EQ(module->EntryName(), "CheckOrder");
    EXPECT_EQ(module->DisplayName(), "CheckOrder"); // followed the empty display name
    EXPECT_EQ(module->HeadName(), "int check()");
    EXPECT_EQ(module->fNumber, 7);
    EXPECT_EQ(module->fModuleType, kGlobalDataModule);

    command->Undoit();
    EXPECT_EQ(module->EntryName(), "");
    EXPECT_EQ(module->HeadName(), "");
    EXPECT_EQ(module->fNumber, 2);
    EXPECT_EQ(module->fModuleType, kFunctionModule);
    EXPECT_EQ(module->fColor, functionColour);
    command->Redoit();
    EXPECT_EQ(module->EntryName(), "CheckOrder");
    EXPECT_EQ(module->fNumber, 7);
    EXPECT_EQ(module->fModuleType, kGlobalDataModule);
}

TEST_F(SCPropertiesTest, UndoingALibraryTypeChangeRestoresColourAndLibraryLinks)
{
    TModule *caller = addModule("Main", {100, 40});
    TModule *library = addModule("Sort", {100, 300});
    TLink *link = addLink();
    ASSERT_TRUE(join(*link, *caller, true));
    ASSERT_TRUE(join(*link, *library, false));
    auto setType = editModule(*library, [](TModuleAttributes &d) { d.ModuleTypeListBox->setCurrentRow(1); });
    setType->Commit();
    ASSERT_EQ(library->fModuleType, kLibraryModule);
    ASSERT_TRUE(link->fLibraryLink);
    library->fColor = 0x123456; // a colour the user gave the library module

    auto command = editModule(*library, [](TModuleAttributes &d) { d.ModuleTypeListBox->setCurrentRow(0); });
    EXPECT_EQ(library->fModuleType, kFunctionModule);
    EXPECT_FALSE(link->fLibraryLink);
    command->Undoit();
    EXPECT_EQ(library->fModuleType, kLibraryModule);
    EXPECT_TRUE(link->fLibraryLink);
    EXPECT_EQ(library->fColor, SystemColor(0x123456));
}

TEST_F(SCPropertiesTest, ModuleNumbersAreCheckedBeforeAnythingIsApplied)
{
    TModule *other = addModule("Other", {300, 40});
    other->fNumber = 5;
    const struct {
        const char *text;
        bool objectNumbering;
        std::int16_t number; // the module's number afterwards
        MessageNumber error; // 0 when the dialog was taken
    } cases[] = {
        {"12", true, 12, 0},   {"-1", true, -1, 0}, {"1000", true, 3, 9}, {"5", true, 3, 11},
        {"40000", true, 3, 0}, {"12", false, 3, 0}, {"12x", true, 12, 0},
    };
    for (const auto &c : cases) {
        TModule *module = addModule("", {100, 200});
        module->fNumber = 3;
        doc->ObjectNumbering = c.objectNumbering;
        LastError = 0;
        auto command = editModule(*module, [&c](TModuleAttributes &d) {
            d.EntryName->setEditText("Renamed");
            d.Number->setText(QString::fromLatin1(c.text));
        });
        EXPECT_EQ(module->fNumber, c.number) << c.text;
        EXPECT_EQ(command->Changed, c.error == 0) << c.text;
        // A refused number applies nothing else either.
        EXPECT_EQ(module->EntryName(), c.error == 0 ? "Renamed" : "") << c.text;
        doc->RemoveShape(module);
    }
}

TEST_F(SCPropertiesTest, AutoNumberingProposesTheNextFreeNumber)
{
    doc->AutoNumbering = true;
    doc->ObjectNumbering = true;
    addModule("A", {100, 40})->fNumber = 1;
    TModule *module = addModule("B", {300, 40});
    module->fNumber = 0;
    QString shown;
    editModule(*module, [&shown](TModuleAttributes &d) { shown = d.Number->text(); });
    EXPECT_EQ(shown, "2");
    EXPECT_EQ(module->fNumber, 2);
}

TEST_F(SCPropertiesTest, ChildDiagramChoicesAndTheirRefusals)
{
    // "New Diagram" makes a child diagram; undo takes the explosion away, redo gives it back.
    TModule *module = addModule("Process", {100, 40});
    const std::int16_t kind = module->fExplosionType;
    auto command = editModule(*module, [](TModuleAttributes &d) { chooseChild(d, "New Diagram"); });
    ASSERT_TRUE(command->Changed);
    EXPECT_EQ(module->fExplosionType, 4);
    const std::int16_t child = module->fChildDgm;
    ASSERT_GT(child, 0);
    EXPECT_NE(doc->UsedDiagram(child), nullptr);
    command->Undoit();
    EXPECT_EQ(module->fExplosionType, kind);
    EXPECT_EQ(module->fChildDgm, 0);
    command->Redoit();
    EXPECT_EQ(module->fExplosionType, 4);
    EXPECT_EQ(module->fChildDgm, child);

    // A module that calls others cannot explode: 179, nothing applied.
    TModule *caller = addModule("Caller", {300, 40});
    TModule *called = addModule("Called", {300, 300});
    TLink *link = addLink();
    ASSERT_TRUE(join(*link, *caller, true));
    ASSERT_TRUE(join(*link, *called, false));
    const std::int16_t callerExplosion = caller->fExplosionType;
    auto refused = editModule(*caller, [](TModuleAttributes &d) {
        d.EntryName->setEditText("Renamed");
        chooseChild(d, "New Diagram");
    });
    EXPECT_FALSE(refused->Changed);
    EXPECT_EQ(caller->fExplosionType, callerExplosion);
    EXPECT_EQ(caller->EntryName(), "Caller");
    EXPECT_TRUE(messageShown("No child links are allowed"));

    // Two exploding modules may not share a name: 186.
    auto rename = editModule(*module, [](TModuleAttributes &d) { d.EntryName->setEditText("Other"); });
    ASSERT_TRUE(rename->Changed);
    TModule *second = addModule("Second", {500, 40});
    second->fExplosionType = 4;
    second->fChildDgm = child;
    auto clash = editModule(*second, [](TModuleAttributes &d) { d.EntryName->setEditText("Other"); });
    EXPECT_FALSE(clash->Changed);
    EXPECT_EQ(second->EntryName(), "Second");
    EXPECT_TRUE(messageShown("INVALID RENAME"));
}

TEST_F(SCPropertiesTest, CancelledRenameScopeRenamesNothing)
{
    doc->PromptGlobalRename = true;
    TModule *first = addModule("Order", {100, 40});
    first->fFirstTime = false; // an existing module, as Properties from the menu sees it
    addModule("Order", {300, 40});
    SetMessageBoxHandler([this](const BoxRequest &request) {
        boxes.push_back(request.text);
        return BoxAnswer::Cancel;
    });
    auto command = editModule(*first, [](TModuleAttributes &d) {
        d.EntryName->setEditText("Invoice");
        d.Number->setText("9");
    });
    EXPECT_FALSE(command->Changed);
    EXPECT_EQ(first->EntryName(), "Order");
    EXPECT_NE(first->fNumber, 9);
}

TEST_F(SCPropertiesTest, StubListsFollowANumberChangeOnlyAtCommit)
{
    TModule *a = addModule("A", {100, 40});
    TModule *b = addModule("B", {400, 300});
    TStub *in = addStub(3, {100, 150});  // receives A's call
    TStub *out = addStub(5, {400, 200}); // calls B
    TLink *toStub = addLink();
    ASSERT_TRUE(join(*toStub, *a, true));
    ASSERT_TRUE(join(*toStub, *in, false));
    TLink *fromStub = addLink();
    ASSERT_TRUE(join(*fromStub, *out, true));
    ASSERT_TRUE(join(*fromStub, *b, false));
    ASSERT_EQ(IDlstCount(a->fChldlst), 0);
    doc->Rec.LastStub = 3;
    const std::int16_t d = doc->CurrentLevel;

    // Undone before any other command: the lists are as they were.
    auto undone = editStub(*in, 5);
    EXPECT_EQ(in->fStubNumber, 5);
    EXPECT_EQ(items(*doc->StubList(d, 3)), Ids{in->fIdentifier});
    undone->Undoit();
    EXPECT_EQ(in->fStubNumber, 3);
    EXPECT_EQ(items(*doc->StubList(d, 3)), Ids{in->fIdentifier});
    EXPECT_EQ(items(*doc->StubList(d, 5)), Ids{out->fIdentifier});

    // Committed: the stub moves from list 3 to list 5 and A now calls B through it.
    auto done = editStub(*in, 5);
    done->Commit();
    EXPECT_TRUE(items(*doc->StubList(d, 3)).empty());
    EXPECT_EQ(items(*doc->StubList(d, 5)), (Ids{out->fIdentifier, in->fIdentifier}));
    EXPECT_EQ(items(a->fChldlst), Ids{b->fIdentifier});
    EXPECT_EQ(doc->Rec.LastStub, 5);
}

TEST_F(SCPropertiesTest, NextFreeNeverHandsOutANumberInUse)
{
    TStub *stub = addStub(0, {100, 100});
    for (std::int16_t n = 1; n <= 3; ++n)
        addStub(n, {static_cast<std::int16_t>(100 + 30 * n), 300});
    std::int16_t offered = -1;
    answer<TStubAttributes>([&offered](TStubAttributes &d) {
        d.NextFreeButtonClick();
        offered = static_cast<std::int16_t>(d.StubEdit->value());
    });
    properties(*stub)->Commit();
    EXPECT_EQ(offered, 4);
    EXPECT_EQ(stub->fStubNumber, 4);

    // Every number taken: message 37, and the stub stays without a number rather than joining a
    // group whose calls nobody drew.
    for (std::int16_t n = 4; n <= kMaxStubNumber; ++n)
        addStub(n, {static_cast<std::int16_t>(100 + 10 * n), 400});
    TStub *late = addStub(0, {100, 500});
    boxes.clear();
    EXPECT_EQ(NextFreeStubNumber(*doc), 0);
    EXPECT_TRUE(messageShown("TOO MANY STUBS"));
    properties(*late)->Commit();
    EXPECT_EQ(late->fStubNumber, 0);
}

TEST_F(SCPropertiesTest, NewShapesWhoseFirstDialogIsCancelledAreRemoved)
{
    doc->AttrPrompts = true;
    const struct {
        std::int16_t tool;
        std::int16_t type;
    } cases[] = {{SCTool::Module, kModuleType}, {SCTool::Stub, kStubType}};
    for (const auto &c : cases) {
        SetSCDialogRunner([](QDialog &dialog) {
            if (auto *stub = dynamic_cast<TStubAttributes *>(&dialog))
                stub->NextFreeButtonClick(); // then Cancel
            return 0;
        });
        const std::size_t before = doc->CurrentShapeList()->Shapes().size();
        TSCSketch command(*view, view->ChooseShape(static_cast<std::int16_t>(c.tool)));
        command.TrackMouse(TrackPress, {150, 100}, {150, 100}, {150, 100}, false);
        command.TrackMouse(TrackRelease, {150, 100}, {150, 100}, {150, 100}, true);
        command.Doit();
        EXPECT_EQ(doc->CurrentShapeList()->Shapes().size(), before) << c.type;
        EXPECT_FALSE(command.fCanUndo) << c.type;
        for (std::int16_t n = 1; n <= kMaxStubNumber; ++n)
            EXPECT_EQ(IDlstCount(*doc->StubList(doc->CurrentLevel, n)), 0) << c.type << " list " << n;
    }

    // Taken: the module stays, named, and the sketch can be undone.
    answer<TModuleAttributes>([](TModuleAttributes &d) { d.EntryName->setEditText("Kept"); });
    TSCSketch kept(*view, view->ChooseShape(SCTool::Module));
    kept.TrackMouse(TrackPress, {150, 100}, {150, 100}, {150, 100}, false);
    kept.TrackMouse(TrackRelease, {150, 100}, {150, 100}, {150, 100}, true);
    kept.Doit();
    ASSERT_NE(kept.fShape, nullptr);
    EXPECT_EQ(kept.fShape->EntryName(), "Kept");
    EXPECT_TRUE(kept.fCanUndo);
}

TEST_F(SCPropertiesTest, ACoupleJustPlacedGoesAgainWhenItsDialogIsCancelled)
{
    TModule *a = addModule("A", {100, 40});
    TModule *b = addModule("B", {100, 300});
    TLink *link = addLink();
    ASSERT_TRUE(join(*link, *a, true));
    ASSERT_TRUE(join(*link, *b, false));
    link->fPointlst = NewPointlstPair(a->fPos, b->fPos);
    link->CalcExtent();
    const SPoint middle{a->fPos.X, static_cast<std::int16_t>((a->fPos.Y + b->fPos.Y) / 2)};
    view->Tool = SCTool::Couple;
    for (bool ok : {false, true}) {
        OnNextModal([ok](QWidget *dialog) {
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            if (ok && buttons && buttons->button(QDialogButtonBox::Ok))
                buttons->button(QDialogButtonBox::Ok)->click();
            else
                static_cast<QDialog *>(dialog)->reject();
        });
        view->DoMouseCommand(middle);
        EXPECT_EQ(IDlstCount(link->fCoupleLst), ok ? 1 : 0) << ok;
    }
}

TEST_F(SCPropertiesTest, SelectRootModuleChecksARangeWithShift)
{
    TSelectRootModuleDlg dialog;
    dialog.SetRoots({"A = 1", "B = 2", "C = 0", "D = 4", "E = 1", "F = 3", "G = 0"});
    EXPECT_EQ(dialog.fSelectedIndex, -1);
    // Shift without an earlier press checks nothing but the press itself records the row.
    dialog.RootModuleCheckListBoxMouseDown(3, true);
    EXPECT_TRUE(dialog.CheckedRows().empty());
    dialog.RootModuleCheckListBoxMouseDown(5, false);
    dialog.RootModuleCheckListBoxMouseDown(2, true); // upwards
    EXPECT_EQ(dialog.CheckedRows(), (std::vector<int>{2, 3, 4, 5}));
    dialog.DeselectAllBtnClick();
    dialog.RootModuleCheckListBoxMouseDown(1, false);
    dialog.RootModuleCheckListBoxMouseDown(4, true); // downwards
    EXPECT_EQ(dialog.CheckedRows(), (std::vector<int>{1, 2, 3, 4}));
    dialog.SelectAllBtnClick();
    EXPECT_EQ(dialog.CheckedRows().size(), 7u);
}

} // namespace
