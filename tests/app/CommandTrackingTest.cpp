#include "AppTestSupport.h"

#include "app/core/CommandNumbers.h"
#include "app/core/MousePressDriver.h"

#include <QCoreApplication>
#include <QMouseEvent>

using namespace apptest;

namespace {

class TrackingFixture : public FrameFixture {
protected:
    // Posts a command at `anchor` the way a view does on a press.
    RecordingCommand *post(SPoint anchor)
    {
        LastMousePoint = anchor;
        auto command = std::make_unique<RecordingCommand>(0, nullptr, &log);
        RecordingCommand *raw = command.get();
        App->PostCommand(std::move(command));
        return raw;
    }
};

} // namespace

TEST_F(TrackingFixture, PressAndReleaseInPlaceIsOnePressStepThenRelease)
{
    RecordingCommand *command = post({30, 40});
    App->CompleteCommand({30, 40});
    ASSERT_EQ(command->steps.size(), 2u);
    EXPECT_EQ(command->steps[0].phase, TrackPress);
    EXPECT_EQ(command->steps[1].phase, TrackRelease);
    EXPECT_FALSE(command->steps[1].moved);
    EXPECT_EQ(log, (Log{"doit"}));
    EXPECT_FALSE(command->fTracking);
    EXPECT_EQ(App->fLastCommand.get(), command);
}

TEST_F(TrackingFixture, DragSensitivityCountsFromTheStepAfterTheThresholdIsPassed)
{
    Options().MouseDragSensitivity = 4;
    struct Case {
        std::int16_t dx, dy;
        bool movedOnNextStep;
    };
    const Case cases[] = {{4, 0, false}, {0, 4, false}, {-4, -4, false}, {5, 0, true}, {0, -5, true}, {4, 5, true}};
    for (const Case &c : cases) {
        const SPoint anchor{100, 100};
        RecordingCommand *command = post(anchor);
        const SPoint first{std::int16_t(100 + c.dx), std::int16_t(100 + c.dy)};
        App->TrackCommand(first);
        // The test uses the previous point, so the step that reaches the distance never reports it.
        EXPECT_FALSE(command->steps.back().moved) << c.dx << "," << c.dy;
        EXPECT_EQ(command->steps.back().phase, TrackPress) << "the first move starts from the anchor";
        App->TrackCommand({std::int16_t(first.X + 1), first.Y});
        EXPECT_EQ(command->steps.back().moved, c.movedOnNextStep) << c.dx << "," << c.dy;
        EXPECT_EQ(command->fMouseDidMove, c.movedOnNextStep);
        EXPECT_EQ(command->steps.back().phase, TrackMove);
        App->CompleteCommand(first);
        App->CommitLastCommand();
    }
}

TEST_F(TrackingFixture, ReleaseReportsMovementFromThePointsAlone)
{
    Options().MouseDragSensitivity = 10;
    RecordingCommand *command = post({0, 0});
    App->TrackCommand({2, 0});
    App->CompleteCommand({2, 0});
    EXPECT_FALSE(command->fMouseDidMove);
    EXPECT_TRUE(command->steps.back().moved) << "release does not consult the sensitivity";
}

TEST_F(TrackingFixture, CommandDroppedWhileTrackingIsFreedAndReleaseDoesNothing)
{
    RecordingCommand *command = post({0, 0});
    command->dropOnMove = true;
    App->TrackCommand({10, 10}); // still the press: the previous point is the anchor
    EXPECT_TRUE(log.empty());
    App->TrackCommand({20, 20});
    EXPECT_EQ(App->fLastCommand, nullptr);
    EXPECT_EQ(log, (Log{"free"}));
    App->CompleteCommand({20, 20});
    EXPECT_EQ(log, (Log{"free"}));
}

TEST_F(TrackingFixture, UndoRedoAndCommitOfAPostedCommand)
{
    RecordingView *view = OpenWindow(*frame, "MDFD", &log);
    view->postOn = 855;
    frame->DispatchCommand(855);
    log.clear();
    QAction *undo = frame->MenuItemForCommand(cmdUndo);

    frame->MenuClick();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "Undo");

    frame->DispatchCommand(cmdUndo);
    frame->MenuClick();
    EXPECT_EQ(undo->text(), "Redo");
    frame->DispatchCommand(cmdUndo);
    frame->MenuClick();
    EXPECT_EQ(undo->text(), "Undo");
    EXPECT_EQ(log, (Log{"view 101", "undoit", "view 101", "redoit"}));
    EXPECT_EQ(view->fDocument->fChangeCount, 2);

    frame->DispatchCommand(cmdUndo);
    frame->MenuClick();
    ASSERT_EQ(undo->text(), "Redo");
    log.clear();
    App->CommitLastCommand();
    // Committed while undone: freed without its Commit; the caption is back at once.
    EXPECT_EQ(log, (Log{"free"}));
    EXPECT_EQ(undo->text(), "Undo");
    EXPECT_EQ(App->fLastCommand, nullptr);
}

TEST_F(TrackingFixture, CommitOfADoneCommandCommitsThenFrees)
{
    post({0, 0});
    App->CompleteCommand({0, 0});
    log.clear();
    App->CommitLastCommand();
    EXPECT_EQ(log, (Log{"commit", "free"}));
    App->CommitLastCommand();
    EXPECT_EQ(log, (Log{"commit", "free"}));
}

TEST_F(TrackingFixture, DisabledUndoDoesNothing)
{
    RecordingView *view = OpenWindow(*frame, "MDFD", &log);
    view->postOn = 855;
    frame->DispatchCommand(855);
    DisableUndo();
    log.clear();
    frame->MenuClick();
    EXPECT_FALSE(frame->MenuItemForCommand(cmdUndo)->isEnabled());
    frame->DispatchCommand(cmdUndo);
    EXPECT_EQ(log, (Log{"view 101"}));
    EXPECT_EQ(view->fDocument->fChangeCount, 0);
}

// Ctrl+Z while the mouse still drags: the command has done nothing yet, so there is nothing to
// undo; the release then does it once and it stays undoable.
TEST_F(TrackingFixture, UndoWhileACommandIsStillTrackingDoesNothing)
{
    RecordingView *view = OpenWindow(*frame, "MDFD", &log);
    RecordingCommand *command = post({0, 0});
    App->TrackCommand({20, 20});
    log.clear();
    frame->MenuClick();
    EXPECT_FALSE(frame->MenuItemForCommand(cmdUndo)->isEnabled());
    frame->DispatchCommand(cmdUndo); // the dispatch ends by completing the command
    EXPECT_EQ(log, (Log{"view 101", "doit"}));
    EXPECT_TRUE(command->fDoneIt);
    EXPECT_EQ(view->fDocument->fChangeCount, 0);
    frame->MenuClick();
    EXPECT_EQ(frame->MenuItemForCommand(cmdUndo)->text(), "Undo");
}

TEST_F(TrackingFixture, UndoInATextDocumentGoesToTheDocument)
{
    RecordingView *view = OpenWindow(*frame, "TEXT", &log);
    view->postOn = 855;
    frame->DispatchCommand(855);
    log.clear();
    frame->DispatchCommand(cmdUndo);
    EXPECT_EQ(log, (Log{"view 101", "document 101"}));
}

TEST_F(TrackingFixture, PostingWhileTrackingReplacesWithoutCommit)
{
    post({0, 0});
    RecordingCommand *second = post({5, 5});
    EXPECT_EQ(log, (Log{"free"}));
    EXPECT_EQ(App->fLastCommand.get(), second);
}

TEST_F(TrackingFixture, CommandReplacedFromInsideItsOwnTrackingStaysAliveUntilTheStepEnds)
{
    struct Reposting : RecordingCommand {
        using RecordingCommand::RecordingCommand;
        TCommand *TrackMouse(TrackPhase phase, SPoint a, SPoint p, SPoint n, bool m) override
        {
            RecordingCommand::TrackMouse(phase, a, p, n, m);
            if (armed)
                App->PostCommand(std::make_unique<RecordingCommand>(0, nullptr, fLog));
            fLog->push_back("still here");
            armed = false;
            return this;
        }
        bool armed = false;
    };
    LastMousePoint = {0, 0};
    auto command = std::make_unique<Reposting>(0, nullptr, &log);
    Reposting *raw = command.get();
    App->PostCommand(std::move(command));
    log.clear();
    raw->armed = true;
    App->TrackCommand({9, 9});
    EXPECT_EQ(log, (Log{"still here", "free"}));
    ASSERT_NE(App->fLastCommand, nullptr);
    EXPECT_TRUE(App->fLastCommand->fTracking);
}

TEST_F(TrackingFixture, MousePressIsHandedOnAfterTheWaitOrAtAnEarlyRelease)
{
    Options().MouseDragSensitivity = 1;
    RecordingView *view = OpenWindow(*frame, "MDFD", &log);
    auto *window = qobject_cast<TDocumentWindow *>(view->fImage->parentWidget());
    ASSERT_NE(window, nullptr);
    QWidget *image = window->Image();

    auto send = [image](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), image->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(image, &event);
    };

    // A release before the wait ends: the press, the held move, the release point as a move (so
    // the command knows it was dragged), then the release.
    send(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
    EXPECT_TRUE(log.empty()) << "the view sees the press only after the wait";
    send(QEvent::MouseMove, {30, 10}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {40, 10}, Qt::NoButton);
    EXPECT_EQ(log, (Log{"press 10,10", "doit"}));
    ASSERT_NE(view->posted, nullptr);
    ASSERT_EQ(view->posted->steps.size(), 4u);
    EXPECT_EQ(view->posted->steps[1].next, (SPoint{30, 10}));
    EXPECT_EQ(view->posted->steps[2].phase, TrackMove);
    EXPECT_EQ(view->posted->steps[2].next, (SPoint{40, 10}));
    EXPECT_TRUE(view->posted->steps[2].moved);
    EXPECT_TRUE(view->posted->fMouseDidMove) << "a quick drag is a drag, not a click";
    EXPECT_EQ(view->posted->steps[3].phase, TrackRelease);
    EXPECT_EQ(view->posted->steps[3].next, (SPoint{40, 10}));

    // A quick click in place stays a click: nothing is tracked between press and release.
    log.clear();
    send(QEvent::MouseButtonPress, {70, 70}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {70, 70}, Qt::NoButton);
    EXPECT_EQ(log, (Log{"commit", "free", "press 70,70", "doit"}));
    ASSERT_EQ(view->posted->steps.size(), 2u);
    EXPECT_FALSE(view->posted->fMouseDidMove);

    // The next press commits the last command, and after the wait the view sees it.
    log.clear();
    send(QEvent::MouseButtonPress, {50, 60}, Qt::LeftButton);
    EXPECT_EQ(log, (Log{"commit", "free"}));
    EXPECT_TRUE(WaitFor([this] { return log.size() == 3; }));
    EXPECT_EQ(log.back(), "press 50,60");
    send(QEvent::MouseButtonRelease, {50, 60}, Qt::NoButton);
    EXPECT_EQ(log.back(), "doit");
}
