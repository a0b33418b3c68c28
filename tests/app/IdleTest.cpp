/*
 * Checks what the idle tick and Save All do: when auto-save is due, which documents it covers, the
 * order of writing, and when team documents are polled. The fixture gives the application a clock
 * that a test sets by hand and opens recording documents, so a save or a view's idle work appears
 * as a line in log. LastAutoSaveTime, SharedTextDocument and TeamPollPeriod are global, so the
 * tests that change them put them back at the end.
 */
#include "AppTestSupport.h"

#include "app/services/TeamServices.h"

using namespace apptest;

namespace {

class IdleFixture : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        App->fFirstTime = false;
        // The clock reads the member each time it is asked, so a test moves time by assigning now.
        App->fClock = [this] { return now; };
        Options().AutoSave = true;
        Options().AutoSavePeriod = 600;
    }

    RecordingDocument *open(const std::string &type, const std::string &file, bool changed)
    {
        RecordingView *view = OpenWindow(*frame, type, &log);
        // The cast is unchecked and relies on OpenWindow putting a RecordingDocument behind the
        // view.
        auto *document = static_cast<RecordingDocument *>(view->fDocument);
        document->fFilename = platform::FilePath::fromFileSystem(file);
        if (changed)
            document->BumpChangeCount();
        return document;
    }

    std::uint32_t now = 100000;
};

} // namespace

TEST_F(IdleFixture, AutoSaveWaitsMoreThanThePeriodSinceTheLastCheck)
{
    open("MDFD", "a.dfd", true);
    struct Case {
        std::uint32_t last;
        std::uint32_t now;
        bool saves;
    };
    // The distance between last and now has to exceed the period of 600: 100000 to 100600 is
    // exactly 600 and waits, while 608 saves in either direction. A last time of 1 is a marker and
    // not a time, so even a distance of 199999 does not save.
    const Case cases[] = {
        {0, 100000, true},                               // the first tick after start checks at once
        {100000, 100600, false},                         // exactly the period is not enough
        {100000, 100608, true},  {100608, 100000, true}, // a clock set back counts the distance too
        {1, 200000, false},                              // an open, lock or save is under way
    };
    for (const Case &c : cases) {
        log.clear();
        LastAutoSaveTime = c.last;
        now = c.now;
        App->DoIdle();
        EXPECT_EQ(!log.empty(), c.saves) << c.last << " -> " << c.now;
        // A check that ran stores its own time, and otherwise the old value stays. The marker 1
        // has to survive the tick, because the operation that set it is still going on.
        EXPECT_EQ(LastAutoSaveTime, c.last == 1 ? 1u : (c.saves ? c.now : c.last));
    }
    LastAutoSaveTime = 0;
}

TEST_F(IdleFixture, AutoSaveRunsForChangedWritableDocumentsOrAnyTeamDocument)
{
    struct Case {
        const char *type;
        bool changed;
        bool readOnly;
        bool shared;
        bool autoSave;
        bool saves;
    };
    // An ordinary document saves only when changed and writable. The TEXT row is changed but is
    // also the shared text document, so it is passed over. TDIC and TRQT are team types and save
    // even when unchanged or read-only. The last row shows that the option switches it all off.
    const Case cases[] = {
        {"MDFD", true, false, false, true, true},   {"MDFD", false, false, false, true, false},
        {"MDFD", true, true, false, true, false},   {"TEXT", true, false, true, true, false},
        {"TDIC", false, false, false, true, true},  {"TRQT", false, true, false, true, true},
        {"MDFD", true, false, false, false, false},
    };
    for (const Case &c : cases) {
        RecordingDocument *document = open(c.type, "x", c.changed);
        document->fReadOnly = c.readOnly;
        if (c.shared)
            SharedTextDocument = document;
        Options().AutoSave = c.autoSave;
        // Zero makes a check due on each row, so the result depends on the document and the option
        // alone.
        LastAutoSaveTime = 0;
        log.clear();
        App->DoIdle();
        EXPECT_EQ(!log.empty(), c.saves) << c.type << " changed " << c.changed << " readonly " << c.readOnly;
        // Cleared before the document is deleted, or the global would point at freed memory.
        SharedTextDocument = nullptr;
        delete document->fMainForm->parentWidget();
    }
    LastAutoSaveTime = 0;
}

TEST_F(IdleFixture, SaveAllSavesNamedDocumentsFirstThenUntitledOnesButNotTheReportWindow)
{
    RecordingDocument *report = open("TEXT", "", true);
    SharedTextDocument = report;
    open("MSTD", "", true);
    open("MDFD", "b.dfd", true);
    open("MERD", "c.erd", false);
    open("TDIC", "team.tdd", false);
    // Of the five open documents, report is skipped as the shared text document and c.erd as
    // unchanged. The team dictionary is saved although it has no changes, and the untitled MSTD
    // comes last with an empty name in the log.
    App->DoSaveAll();
    // The list runs newest first.
    EXPECT_EQ(log, (Log{"save team.tdd", "save b.dfd", "save "}));
    SharedTextDocument = nullptr;
}

TEST_F(IdleFixture, SaveAllStopsAtTheFirstFailedWrite)
{
    open("MDFD", "b.dfd", true);
    open("MDFD", "a.dfd", true);
    // Records the save as usual and then raises the flag that a failed write leaves behind.
    struct Failing : RecordingDocument {
        using RecordingDocument::RecordingDocument;
        void Save1Click() override
        {
            RecordingDocument::Save1Click();
            WriteFailedFlag() = true;
        }
    };
    auto *window = new TDocumentWindow;
    auto document = std::make_unique<Failing>("MDFD", &log);
    document->fFilename = platform::FilePath::fromFileSystem("fails.dfd");
    document->BumpChangeCount();
    // The window takes over the document here, so its name and change count have to be set before
    // the move.
    window->SetDocument(std::move(document), nullptr);
    // Added last, so it comes first in the newest-first list. The two other changed documents
    // would follow, and their absence from the log proves the stop.
    frame->AddDocumentWindow(window);
    App->DoSaveAll();
    EXPECT_EQ(log, (Log{"save fails.dfd"}));
    WriteFailedFlag() = false;
}

TEST_F(IdleFixture, TeamPollFollowsThePollPeriod)
{
    int polls = 0;
    TeamHooks.MonitorCurrentTeamDocuments.Replace([&polls] { ++polls; });
    Options().AutoSave = false;
    App->fLastTimeMonitor = 100000;
    // With a period of 5, no time passed gives no poll, and 8 units give one and move
    // fLastTimeMonitor to 100008. The third tick comes at that same time, so it is not due again.
    TeamPollPeriod = 5;
    now = 100000;
    App->DoIdle();
    EXPECT_EQ(polls, 0);
    now = 100008;
    App->DoIdle();
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(App->fLastTimeMonitor, 100008u);
    App->DoIdle();
    EXPECT_EQ(polls, 1);
    TeamPollPeriod = 1;
}

TEST_F(IdleFixture, IdleTickRunsTheActiveViewsIdleWork)
{
    struct IdleView : RecordingView {
        using RecordingView::RecordingView;
        void DoIdle() override { fLog->push_back("view idle"); }
    };
    Options().AutoSave = false;
    auto *window = new TDocumentWindow;
    auto document = std::make_unique<RecordingDocument>("MDFD", &log);
    auto view = std::make_unique<IdleView>(document.get(), window->Image(), &log);
    window->SetDocument(std::move(document), std::move(view));
    frame->AddDocumentWindow(window);
    frame->DoIdle();
    EXPECT_EQ(log, (Log{"view idle"}));
    // With the flag off the tick skips the view, so the log keeps just the entry from the first
    // tick.
    window->fRunsViewIdle = false;
    frame->DoIdle();
    EXPECT_EQ(log, (Log{"view idle"}));
}
