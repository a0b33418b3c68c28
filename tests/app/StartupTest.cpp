/*
 * Builds the main frame and closes it, checking the shared state, shape prototypes, folder
 * warnings and tool windows that follow, and when an exit is refused. The tests that make their
 * own TFrameForm call ResetFramework first, because the state they read is global, and stop Timer1
 * right after construction so that no tick runs between the checks. Whatever construction is to
 * pick up, such as makers, options and hooks, has to be in place before that. The FrameFixture
 * tests start from a ready frame and end it through close(), whose result tells whether the exit
 * was accepted.
 */
#include "AppTestSupport.h"

#include "app/core/ScreenCursors.h"
#include "app/services/CodeDocumentApi.h"
#include "app/services/DiagramDocumentApi.h"
#include "app/services/ScreenServices.h"
#include "app/services/ShapeServices.h"
#include "app/services/ToolWindowServices.h"
#include "app/toolwindows/ToolWindowCommands.h"

#include <QTemporaryDir>
#include <QTimer>

using namespace apptest;

namespace {

// Keeps its own copy of the spec handed to its maker, so a test can read back from ShapePrototypes
// what each prototype was made from.
struct TestShape : PrototypeShape {
    explicit TestShape(const PrototypeSpec &spec) : spec(spec) {}
    std::int16_t TypeCode() const override { return spec.typeCode; }
    PrototypeSpec spec;
};

} // namespace

TEST(ShapePrototypeTable, CoversTypeCodesOneToThirtySevenButFiveAndTwentyThree)
{
    std::vector<int> codes;
    for (const PrototypeSpec &spec : ShapePrototypeTable())
        codes.push_back(spec.typeCode);
    std::vector<int> expected;
    for (int code = 1; code <= 37; ++code) {
        if (code != 5 && code != 23)
            expected.push_back(code);
    }
    // Comparing whole vectors pins the ascending order and rules out duplicates as well: 37 codes
    // less the two gaps leave 35 entries.
    EXPECT_EQ(codes, expected);
}

TEST(ScreenCursorTable, ThirtyFourCursorsWithGapsAtSixEightTwentyThreeTwentySix)
{
    // A tool without a cursor has an empty name, not a null one, so reading the first character is
    // enough. With 38 numbers, 34 names and the four gaps below, every other number must have a
    // name.
    int defined = 0;
    for (int tool = 1; tool <= 38; ++tool)
        defined += *CursorResourceName(tool) != '\0';
    EXPECT_EQ(defined, 34);
    for (int tool : {6, 8, 23, 26}) {
        EXPECT_STREQ(CursorResourceName(tool), "");
        EXPECT_EQ(CursorForTool(tool).shape(), Qt::ArrowCursor);
    }
    EXPECT_STREQ(CursorResourceName(33), "device2");
    EXPECT_STREQ(CursorResourceName(38), "shape2");
}

TEST(ScreenCursorTable, EveryDefinedCursorLoadsItsPicture)
{
    LoadScreenCursors();
    for (int tool = 1; tool <= 38; ++tool) {
        if (*CursorResourceName(tool) == '\0')
            continue;
        const QCursor cursor = CursorForTool(tool);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << CursorResourceName(tool);
        EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32)) << CursorResourceName(tool);
        // The hot spot is the middle of the 32 by 32 picture.
        EXPECT_EQ(cursor.hotSpot(), QPoint(16, 16)) << CursorResourceName(tool);
    }
    EXPECT_EQ(CursorForTool(6).shape(), Qt::ArrowCursor);
}

TEST(Startup, PrototypesAreMadeFromRegisteredMakersAndFreedAtShutDown)
{
    ResetFramework();
    // The destructors count through a pointer to this variable, so it must outlive the prototypes;
    // it is declared outside the frame's block for that reason.
    int freed = 0;
    struct Counted : TestShape {
        Counted(const PrototypeSpec &s, int *f) : TestShape(s), freed(f) {}
        ~Counted() override { ++*freed; }
        int *freed;
    };
    // Makers must be registered before the frame is constructed, since that is when the prototypes
    // are made.
    for (std::int16_t code : {1, 2, 22, 35})
        RegisterShapePrototype(code, [&freed](const PrototypeSpec &s) { return std::make_unique<Counted>(s, &freed); });
    {
        TFrameForm frame;
        frame.Timer1()->stop();
        // The cast holds only for the four codes registered above, whose prototypes are Counted;
        // for another code the entry is null and would be dereferenced. The spec is returned by
        // copy.
        auto spec = [](int code) { return static_cast<TestShape *>(ShapePrototypes[size_t(code)].get())->spec; };
        ASSERT_NE(ShapePrototypes[2], nullptr);
        EXPECT_EQ(spec(1).extent, (SRect{10, 90, 28, 110}));
        EXPECT_EQ(spec(2).extent, (SRect{10, 50, 28, 70}));
        EXPECT_TRUE(spec(2).moduleDefaults);
        EXPECT_EQ(spec(22).extent, (SRect{10, 50, 28, 70}));
        EXPECT_EQ(spec(35).extent, (SRect{10, 50, 28, 70}));
        EXPECT_EQ(ShapePrototypes[3], nullptr) << "no maker registered";
        // Code 5 has no entry in the prototype table at all, whereas code 3 has one but no maker;
        // both leave a null pointer.
        EXPECT_EQ(ShapePrototypes[5], nullptr);
        EXPECT_TRUE(frame.close());
        EXPECT_EQ(App, nullptr);
    }
    // Read after the frame is gone: one destructor call for each of the four registered codes.
    EXPECT_EQ(freed, 4);
    ResetFramework();
}

TEST(Startup, StartValuesOfTheSharedState)
{
    ResetFramework();
    // These four get values that differ from the expected ones, so the checks below pass only if
    // constructing the frame sets them.
    CurrentLanguage = 9;
    TeamPollPeriod = 4;
    LastError = 77;
    Interactive = false;
    TFrameForm frame;
    frame.Timer1()->stop();
    EXPECT_EQ(CurrentLanguage, 1);
    EXPECT_EQ(TeamPollPeriod, 1);
    EXPECT_EQ(LastError, 0);
    EXPECT_TRUE(Interactive);
    EXPECT_EQ(MessageSeparator, "\r\r");
    EXPECT_EQ(ScreenDisplayMode, 2);
    EXPECT_EQ(DefaultPageMargins, (SRect{72, 72, 72, 72}));
    EXPECT_EQ(ReportEllipsis, "...");
    EXPECT_EQ(ReportIndent, "  ");
    EXPECT_EQ(DefaultCaptionFont, "Courier New");
    EXPECT_EQ(DefaultCaptionSize, 8);
    EXPECT_TRUE(CreateCodeChoice);
    EXPECT_EQ(LastAutoSaveTime, 0u);
    EXPECT_TRUE(AskIDReusePending);
    EXPECT_TRUE(App->fFirstTime);
    EXPECT_EQ(App->fLastCommand, nullptr);
    EXPECT_FALSE(ProjectFolderPath.empty());
    // Stopping a QTimer keeps its interval, so it can still be read here.
    EXPECT_EQ(frame.Timer1()->interval(), 200);
}

TEST(Startup, MissingConfiguredFoldersAreListedAndPreferencesOffered)
{
    ResetFramework();
    QTemporaryDir dir;
    BoxRecorder boxes;
    // This folder exists and so must not be listed; the two set next do not exist and must be.
    Options().ScrapbookFolder = dir.path().toStdString();
    Options().ScriptPath = (dir.path() + "/no such").toStdString();
    Options().RqtMatrixReportFolder = "%%ApplicationFolder\\Not There";
    std::vector<std::string> calls;
    Hooks.ShowPreferences.Replace([&calls] {
        calls.push_back("preferences");
        return false;
    });
    Hooks.ReadOptions.Replace([&calls] { calls.push_back("read options"); });
    {
        TFrameForm frame;
        frame.Timer1()->stop();
    }
    ASSERT_EQ(boxes.seen.size(), 1u);
    const std::string &text = boxes.seen[0].text;
    const std::string lines = "\r\rTool && Report Scripts Folder\rRQT Matrix Report Folder\r";
    // Guards the subtraction below, which would wrap round in unsigned arithmetic if the text were
    // shorter. Only the end of the message is compared, so its opening words are left free.
    ASSERT_GE(text.size(), lines.size());
    EXPECT_EQ(text.substr(text.size() - lines.size()), lines);
    // The options are read after the preferences, once, even though the preferences hook returned
    // false.
    EXPECT_EQ(calls, (std::vector<std::string>{"preferences", "read options"}));
    ResetFramework();
}

// A start makes no tool window: the Window menu offers each, and its item makes it when first shown.
TEST(Startup, ToolWindowsAreOfferedAtTheStartAndMadeWhenFirstShown)
{
    ResetFramework();
    int made = 0;
    // Stands in for the real maker and counts its calls; the window gets the owner as its parent
    // and is deleted with it.
    ToolWindowHooks.MakeTeamWindow.Replace([&made](QWidget *owner) {
        ++made;
        return new QWidget(owner);
    });
    {
        TFrameForm frame;
        frame.Timer1()->stop();
        // The program registers the tool windows' commands once the application object exists.
        RegisterToolWindowCommands(*App);
        frame.show();
        frame.FormActivate();
        EXPECT_EQ(TeamWindow, nullptr);
        EXPECT_EQ(made, 0);

        // Window > Team is offered before the window exists, then shows and hides it, with its
        // check mark; the window is made once.
        frame.MenuClick();
        QAction *team = frame.MenuItemForCommand(2623);
        EXPECT_TRUE(team->isEnabled());
        EXPECT_FALSE(team->isChecked());
        // The third round shows a window that was made and hidden before, so a count of one
        // afterwards means that hiding keeps the window for reuse.
        for (const bool shown : {true, false, true}) {
            team->trigger();
            ASSERT_NE(TeamWindow, nullptr);
            EXPECT_EQ(TeamWindow->isVisible(), shown);
            // The menu is opened again before the check mark is read, so nothing is asked of the
            // mark between the trigger and the next opening.
            frame.MenuClick();
            EXPECT_EQ(team->isChecked(), shown);
        }
        EXPECT_EQ(made, 1);
        frame.close();
    }
    ResetFramework();
}

TEST_F(FrameFixture, ExitWithDocumentsOpenIsRefusedAndTheTimerKeepsRunning)
{
    BoxRecorder boxes;
    int projectCloses = 0;
    Hooks.CloseProject.Replace([&projectCloses] { ++projectCloses; });
    OpenWindow(*frame, "TEXT", &log)->fDocument->BumpChangeCount();
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(projectCloses, 0) << "only text documents are open: no project to close";
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_TRUE(frame->Timer1()->isActive());
    EXPECT_NE(App, nullptr);

    OpenWindow(*frame, "MDFD", &log);
    EXPECT_FALSE(frame->close());
    // The first attempt added nothing to the count, so this one call comes from the second
    // attempt, made with the MDFD document open. The exit is still refused.
    EXPECT_EQ(projectCloses, 1);
}

TEST_F(FrameFixture, ExitWithNothingOpenEndsTheApplication)
{
    std::vector<std::string> calls;
    Hooks.WriteOptions.Replace([&calls] { calls.push_back("write options"); });
    // Set after the frame exists, so the value checked at the end can only have reached the
    // options during close().
    ProjectFolderPath = platform::FilePath::fromFileSystem("/somewhere");
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(App, nullptr);
    EXPECT_FALSE(frame->Timer1()->isActive());
    EXPECT_EQ(calls, (std::vector<std::string>{"write options"}));
    EXPECT_EQ(Options().ProjectFolder, "/somewhere");
}
