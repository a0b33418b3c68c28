// The screen commands: dragging out new objects (and cancelling their dialog), Properties with
// the widgets' before and after copies, Cut, Copy and Delete and which of them count a change,
// Paste with its object limit, and Shift+Paste back to the copied place.

#include "ScreenTestSupport.h"

#include "diagram/commands/TDgmPasteCmd.h"
#include "diagram/model/TDgmShapeList.h"
#include "screen/view/TScreenAttrCmd.h"
#include "shapes/common/TPath.h"
#include "runtime/services/ServiceTable.h"

using namespace screentest;

namespace screencommandstest {

// Adds one helper to the shared frame fixture: a sketch whose dialog is answered from accept, so a
// test sets that before it calls sketch().
class ScreenCommandsTest : public ScreenFrameFixture {
protected:
    // One sketch from the press at `a` to the release at `b`, done; answers the command.
    std::unique_ptr<TScreenSketch> sketch(std::unique_ptr<TDgmShape> shape, SPoint a, SPoint b)
    {
        auto command = std::make_unique<TScreenSketch>(*view, std::move(shape));
        command->TrackMouse(TrackPress, a, a, a, false);
        command->TrackMouse(TrackRelease, a, a, b, true);
        // Doit may open the new object's dialog, so it runs inside answerDialogs. The command
        // comes back uncommitted, and the caller decides when to commit.
        answerDialogs(accept, [&command] { command->Doit(); });
        return command;
    }
    bool accept = false;
};

TEST_F(ScreenCommandsTest, NewObjectWhoseDialogIsCancelledLeavesNothingToUndo)
{
    // accept is still false, so the path's dialog is cancelled. Commit is called all the same and
    // must add nothing and leave nothing selected.
    std::unique_ptr<TScreenSketch> command = sketch(view->ChooseShape(ScreenTool::Path), {200, 200}, {200, 200});
    EXPECT_FALSE(command->fCanUndo);
    command->Commit();
    EXPECT_TRUE(shapesOf(*doc, kPathType).empty());
    EXPECT_FALSE(doc->AnySelected);
}

TEST_F(ScreenCommandsTest, SketchedObjectsTakeTheirSizeAroundThePress)
{
    struct Case {
        std::uint16_t tool;
        std::int16_t width, height;
    };
    // A path asks for its properties; the shape tool's closed shape does not go through a sketch.
    accept = true;
    // Press and release are the same point, so the size comes from the object and not from the
    // drag.
    for (const Case &c : {Case{ScreenTool::Path, 18, 18}}) {
        std::unique_ptr<TScreenSketch> command = sketch(view->ChooseShape(static_cast<std::int16_t>(c.tool)),
                                                        {300, 300}, {300, 300});
        command->Commit();
        const std::vector<TDgmShape *> made = shapesOf(*doc, static_cast<std::int16_t>(c.tool));
        ASSERT_EQ(made.size(), 1u) << c.tool;
        EXPECT_EQ(made[0]->fExtentRect.Right - made[0]->fExtentRect.Left, c.width) << c.tool;
        EXPECT_EQ(made[0]->fExtentRect.Bottom - made[0]->fExtentRect.Top, c.height) << c.tool;
        // The object is centred on the press: 300 - 18 / 2 puts the left edge at 291 and, with a
        // width of 18, the right edge at 309.
        EXPECT_EQ(made[0]->fExtentRect.Left, 300 - c.width / 2) << c.tool;
    }
}

TEST_F(ScreenCommandsTest, CopyCountsNoChangeWhileCutAndDeleteDo)
{
    struct Case {
        const char *what;
        std::function<std::unique_ptr<TCommand>(TScreenView &)> make;
        // counts: Doit raises the change count. removes: the caption is gone after Redoit and
        // Commit.
        bool counts, removes;
    };
    const Case cases[] = {
        {"copy", [](TScreenView &v) { return std::make_unique<TScreenCutCopyCmd>(kCopyCmd, v); }, false, false},
        {"cut", [](TScreenView &v) { return std::make_unique<TScreenCutCopyCmd>(kCutCmd, v); }, true, true},
        {"clear", [](TScreenView &v) { return std::make_unique<TScreenClearCmd>(v); }, true, true},
    };
    for (const Case &c : cases) {
        // The previous case committed its command, so each case starts from a fresh document and
        // view.
        make(doc, view);
        TDgmShape *caption = add(*doc, kCaptionType, {100, 100, 200, 150}, "Title");
        view->SelectShape(*caption, true);
        doc->UpdateSelectionState();
        // Setting up the caption may count as a change too, so the count starts again just before
        // the command.
        doc->fChangeCount = 0;
        std::unique_ptr<TCommand> command = c.make(*view);
        command->Doit();
        EXPECT_EQ(doc->fChangeCount > 0, c.counts) << c.what;
        command->Undoit();
        // One caption in all three cases: copy never took it away, cut and clear have put it back.
        EXPECT_EQ(shapesOf(*doc, kCaptionType).size(), 1u) << c.what;
        command->Redoit();
        command->Commit();
        EXPECT_EQ(shapesOf(*doc, kCaptionType).empty(), c.removes) << c.what;
    }
}

TEST_F(ScreenCommandsTest, PasteFromTheMenuMindsTheObjectLimitButATransferDoesNot)
{
    // The copy is taken before the document is filled, so the clipboard gets this one caption and
    // not the fillers.
    TDgmShape *caption = add(*doc, kCaptionType, {100, 100, 200, 150}, "Title");
    view->SelectShape(*caption, true);
    doc->UpdateSelectionState();
    TScreenCutCopyCmd copy(kCopyCmd, *view);
    run(copy);
    view->DeselectAll();

    // The used identifiers stand at the limit: one more object is one too many.
    ASSERT_TRUE(doc->SetShapeTableSize(kMaxShapeID));
    // Each pass must use up one more identifier. The assertion on adding ends the test if that
    // fails, where the loop would otherwise never finish.
    while (CountUsedObjectIDs(*doc) < kMaxUsedObjectIDs) {
        std::unique_ptr<TDgmShape> filler = CloneShapeOfType(kCaptionType);
        filler->fExtentRect = {0, 0, 10, 10};
        ASSERT_TRUE(doc->AddShapeToDiagram(filler, true));
    }

    // The second argument is what differs between the two pastes: true applies the limit and
    // refuses with error 36, false pastes the same clipboard into the full document.
    TScreenPasteCmd fromMenu(*view, true);
    fromMenu.Doit();
    EXPECT_TRUE(fromMenu.fRefused);
    EXPECT_EQ(LastError, 36);
    // LastError is global, so the refusal is cleared before the next paste.
    LastError = 0;
    TScreenPasteCmd transfer(*view, false);
    transfer.Doit();
    EXPECT_FALSE(transfer.fRefused);
    EXPECT_NE(transfer.fNewShapes, nullptr);
    transfer.Undoit();
}

TEST_F(ScreenCommandsTest, ShiftPastePutsTheObjectsBackWhereTheyWereCopied)
{
    TDgmShape *caption = add(*doc, kCaptionType, {340, 260, 440, 300}, "Title");
    view->SelectShape(*caption, true);
    doc->UpdateSelectionState();
    TScreenCutCopyCmd cut(kCutCmd, *view);
    run(cut);
    EXPECT_TRUE(shapesOf(*doc, kCaptionType).empty());
    // The Shift state is global: it is set before the command is made and cleared once it has run,
    // so that later tests don't inherit it.
    EventShiftDown = true;
    TScreenPasteCmd paste(*view, true);
    run(paste);
    EventShiftDown = false;
    const std::vector<TDgmShape *> back = shapesOf(*doc, kCaptionType);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->fExtentRect.Left, 340);
    EXPECT_EQ(back[0]->fExtentRect.Top, 260);
}

TEST_F(ScreenCommandsTest, PastedMembersBelongToThePastedOrganizer)
{
    TDgmShape *panel = organizer(*doc, {100, 100, 400, 400}, panels(2, {"A", "B"}));
    TDgmShape *member = add(*doc, kCaptionType, {150, 150, 200, 200});
    view->AssignParentOrganizer(*member);
    // Just the organizer is selected; the member gets into the copy through its membership.
    view->SelectShape(*panel, true);
    doc->UpdateSelectionState();
    TScreenCutCopyCmd copy(kCopyCmd, *view);
    run(copy);
    view->DeselectAll();
    TScreenPasteCmd paste(*view, true);
    // Doit and Commit are called separately because the pasted organizer needs its facts in
    // between: they are kept by shape pointer, and the copy is a new shape.
    paste.Doit();
    ASSERT_NE(paste.fNewShapes, nullptr);
    // The stand-in organizer's copy tells what the original tells.
    for (const std::unique_ptr<TDgmShape> &shape : paste.fNewShapes->Shapes())
        if (shape->Typ == kTableType)
            organizerFacts()[shape.get()] = organizerFacts()[panel];
    paste.Commit();
    const std::vector<TDgmShape *> organizers = shapesOf(*doc, kTableType);
    ASSERT_EQ(organizers.size(), 2u);
    const std::vector<TDgmShape *> captions = shapesOf(*doc, kCaptionType);
    ASSERT_EQ(captions.size(), 2u);
    // The originals come first in both lists, so index 1 is the pasted one. The pasted member must
    // name the new organizer's identifier, not the one it was copied with.
    EXPECT_EQ(captions[1]->fParentOrganizerID, organizers[1]->fIdentifier);
    EXPECT_NE(captions[1]->fParentOrganizerID, panel->fIdentifier);
}

// A widget's snapshot: two texts of its own, as a widget class keeps its calculations and comment.
struct TwoTexts : ScreenWidgetSnapshot {
    std::string entry, shown;
    void Restore(TDgmShape &widget) const override
    {
        widget.SetEntryName(entry);
        widget.SetDisplayName(shown);
    }
};

TEST_F(ScreenCommandsTest, PropertiesOfAWidgetUndoAndRedoBothTexts)
{
    ScreenWidgetProperties properties;
    // Serves both directions: the copy of the state before the dialog is what Undoit restores, the
    // one after it what Redoit restores.
    properties.snapshot = [](const TDgmShape &widget) {
        auto copy = std::make_unique<TwoTexts>();
        copy->entry = widget.EntryName();
        copy->shown = widget.DisplayName();
        return copy;
    };
    // Plays the user: edits the shape directly and returns true for OK.
    properties.dialog = [](TScreenAttrCmd &command) {
        command.fShape->SetEntryName("After");
        command.fShape->SetDisplayName("Shown after");
        return true;
    };
    const auto buttons = ReplaceFor(RegisterScreenWidgetProperties, kButtonType, properties);
    TDgmShape *button = add(*doc, kCaptionType, {100, 100, 220, 128}, "Before");
    // The properties above are registered for the button type, so the caption has to pass for a
    // button to get them.
    button->Typ = kButtonType;
    view->SelectShape(*button, true);
    doc->UpdateSelectionState();
    TScreenAttrCmd command(*view);
    command.Doit();
    EXPECT_TRUE(command.Changed);
    command.Undoit();
    EXPECT_EQ(button->EntryName(), "Before");
    EXPECT_EQ(button->DisplayName(), "Before");
    command.Redoit();
    EXPECT_EQ(button->EntryName(), "After");
    EXPECT_EQ(button->DisplayName(), "Shown after");
    command.Commit();
    // The object was created as a caption, so it gets its own type back before the document is
    // torn down.
    button->Typ = kCaptionType;
}

// An organizer's snapshot: where it stands.
struct Place : ScreenWidgetSnapshot {
    SRect extent{};
    void Restore(TDgmShape &widget) const override { widget.fExtentRect = extent; }
};

TEST_F(ScreenCommandsTest, UndoingAPanelOrganizersMoveTakesItsMembersBack)
{
    ScreenWidgetProperties properties;
    properties.snapshot = [](const TDgmShape &widget) {
        auto copy = std::make_unique<Place>();
        copy->extent = widget.fExtentRect;
        return copy;
    };
    // The dialog's new Left and Top move the organizer 50 to the right and 20 down.
    properties.dialog = [](TScreenAttrCmd &command) {
        SRect &r = command.fShape->fExtentRect;
        // The sums are int and braces allow no narrowing, hence the casts. The extent goes from
        // 100, 100, 400, 400 to 150, 120, 450, 420.
        r = {static_cast<std::int16_t>(r.Left + 50), static_cast<std::int16_t>(r.Top + 20),
             static_cast<std::int16_t>(r.Right + 50), static_cast<std::int16_t>(r.Bottom + 20)};
        return true;
    };
    const auto organizers = ReplaceFor(RegisterScreenWidgetProperties, kTableType, properties);
    TDgmShape *panel = organizer(*doc, {100, 100, 400, 400}, panels(2, {"A", "B"}));
    TDgmShape *member = add(*doc, kCaptionType, {150, 150, 200, 200});
    // Never assigned to the organizer, so undo must leave it where it is.
    TDgmShape *outsider = add(*doc, kCaptionType, {500, 150, 550, 200});
    view->AssignParentOrganizer(*member);
    view->SelectShape(*panel, true);
    doc->UpdateSelectionState();
    TScreenAttrCmd command(*view);
    command.Doit();
    ASSERT_TRUE(command.Changed);
    // The dialog moved the organizer alone; undo puts it back and its member with it.
    command.Undoit();
    EXPECT_EQ(panel->fExtentRect.Left, 100);
    // The organizer goes back by 50 and 20 and the member by the same distance, from 150, 150 to
    // 100, 130. Redo adds both again.
    EXPECT_EQ(member->fExtentRect.Left, 100);
    EXPECT_EQ(member->fExtentRect.Top, 130);
    EXPECT_EQ(outsider->fExtentRect.Left, 500);
    command.Redoit();
    EXPECT_EQ(panel->fExtentRect.Left, 150);
    EXPECT_EQ(member->fExtentRect.Left, 150);
    EXPECT_EQ(member->fExtentRect.Top, 150);
    command.Commit();
}

TEST_F(ScreenCommandsTest, ProtectedDocumentRefusesNewObjects)
{
    doc->Protected = true;
    for (const std::uint16_t tool : {ScreenTool::Caption, ScreenTool::Shape, ScreenTool::Path}) {
        view->Tool = tool;
        // Emptied for each tool, so a message from the previous one can't satisfy the check.
        boxes->seen.clear();
        view->DoMouseCommand({100, 100});
        // Type 0 asks for shapes of every type.
        EXPECT_TRUE(shapesOf(*doc, 0).empty()) << tool;
        EXPECT_FALSE(boxes->seen.empty()) << tool;
    }
}

} // namespace screencommandstest
