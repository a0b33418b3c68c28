/*
 * Checks how stations sharing one team file see each other, and how the Team window shows the
 * result. Monitor opens two or more documents on one file in the same process and drives their
 * polls by hand through cycle(), so no test here waits for a timer. TeamWindowForm adds a form fed
 * by RefreshFor, which reads what those polls gathered, so the polls must come before the refresh.
 * The clock, the poll period, the dialog handlers and the recorded boxes are shared by the
 * documents of a process. One test starts this same executable again as a second station and talks
 * to it through the team file and two marker files.
 */
#include "TeamTestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/core/TFrameForm.h"
#include "app/core/ToolWindows.h"
#include "dicttools/team/TeamMessages.h"
#include "dicttools/teamwindow/TTeamForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <cstdlib>
#include <unistd.h>

namespace {

// A clock whose stamps move only when a test says so, as the program's move in steps of 8 seconds.
std::int32_t clockNow = 1000000;
// clockNow is only ever moved forward and is not reset between tests, so a later test never sees a
// stamp smaller than an earlier one's. A second process starts again at 1000000 with a clock of
// its own.
std::int32_t testClock()
{
    return clockNow;
}

// Fixture for tests that poll by hand. The base SetUp runs first and the base TearDown last, so
// the file support is there for as long as the clock and poll period are overridden.
class Monitor : public TeamFile {
protected:
    void SetUp() override
    {
        TeamFile::SetUp();
        teammsg::SetClock(testClock);
        // The period is a global that Monitor() itself changes, so each test starts from the same
        // value whatever the one before left behind.
        TeamPollPeriod = 1;
    }
    void TearDown() override
    {
        teammsg::SetClock(nullptr);
        TeamPollPeriod = 1;
        TeamFile::TearDown();
    }
    // An open station with monitoring on.
    std::unique_ptr<TDataDoc> station(const std::string &file, const std::string &user)
    {
        auto doc = opened(file, user);
        doc->fState.MonitorStatus = true;
        return doc;
    }
    // One update poll and one scan poll, a clock step apart.
    static void cycle(TDataDoc &doc)
    {
        // Without this step both polls would stamp the same time as the cycle before, and other
        // stations would take this one as standing still. The two calls rely on Monitor()
        // alternating between update and scan, so a test that calls it an odd number of times
        // shifts that pairing.
        clockNow += 8;
        team(doc).Monitor();
        team(doc).Monitor();
    }
    static const StationMonitor &seen(TDataDoc &doc, int station)
    {
        // Stations are numbered from 1 in the order they opened the file, while the vector starts
        // at 0: station 2 is element 1. Station 0 is not a valid argument.
        return team(doc).StationMonitors()[std::size_t(station - 1)];
    }
};

TEST(TeamStatus, TheStatusTextIsCutWithDotsWhenRoomRemains)
{
    EXPECT_EQ(TeamStatusText({"a.DD", "b.ERD"}), "a.DD, b.ERD");
    const std::string name(60, 'n');
    // Three names fit (186 characters); the fourth is left out and "..." follows.
    EXPECT_EQ(TeamStatusText({name, name, name, name}), name + ", " + name + ", " + name + "...");
    const std::string longer(99, 'x');
    // 99 + 2 + 99 = 200 characters: no room for the dots.
    EXPECT_EQ(TeamStatusText({longer, longer, "more"}), longer + ", " + longer);
    // With no name before it, the dots stand alone, without a leading separator.
    EXPECT_EQ(TeamStatusText({std::string(250, 'z')}), "...") << "a name beyond the room is left out";
}

TEST_F(Monitor, PollsOnAHeldLockStepTheIntervalThenScanWithEveryoneInactive)
{
    const std::string file = created();
    auto ann = station(file, "Ann Example");
    auto bob = station(file, "Bob Other");
    // Bob polls on both sides of Ann's cycle because a station counts as active only once its
    // stamp has been seen to change: his first scan records it, his second finds it moved.
    cycle(*bob);
    cycle(*ann);
    cycle(*bob);
    ASSERT_LT(seen(*bob, 1).MissedUpdate, 2) << "Ann is active at Bob's";
    ASSERT_EQ(TeamPollPeriod, 5);

    // Ann's ReadCommon takes the lock and keeps it until WriteCommon at the end of the test, so
    // each of Bob's four polls in between finds the file held.
    ASSERT_TRUE(team(*ann).ReadCommon());
    std::vector<int> intervals;
    for (int poll = 0; poll < 4; ++poll) {
        team(*bob).Monitor();
        intervals.push_back(TeamPollPeriod);
    }
    // The period drops from 5 to 1 at the first refused poll, then grows by one up to 3 and stays
    // there. By the fourth poll Bob has given up on the update and marked Ann inactive, with
    // MissedUpdate at 2.
    EXPECT_EQ(intervals, (std::vector<int>{1, 2, 3, 3}));
    EXPECT_FALSE(team(*bob).ReadCycle()) << "a scan follows";
    EXPECT_EQ(seen(*bob, 1).MissedUpdate, 2);
    team(*bob).Monitor();
    EXPECT_EQ(TeamPollPeriod, 5);
    team(*ann).WriteCommon(false);
}

TEST_F(Monitor, AClosedStationIsSeenInactiveAndAFirstSeenOneActiveOnlyOnceItMoves)
{
    const std::string file = created();
    auto ann = station(file, "Ann Example");
    auto bob = station(file, "Bob Other");
    cycle(*ann);
    // A stamp seen for the first time may be left over from a station that is long gone, so it
    // starts at the inactive value 2. Bob's next cycle moves it, and Ann's scan then brings the
    // count to 0.
    EXPECT_EQ(seen(*ann, 2).MissedUpdate, 2) << "first seen: not yet active";
    cycle(*bob);
    cycle(*ann);
    EXPECT_EQ(seen(*ann, 2).MissedUpdate, 0);
    // The closing hook is called directly while the document object stays alive. It clears the
    // stamp in the file, so Ann sees Bob inactive at her very next scan instead of after several
    // missed updates.
    DictToolsWindowHooks.TeamDocumentClosing(*bob);
    cycle(*ann);
    EXPECT_EQ(seen(*ann, 2).MissedUpdate, 2);
    EXPECT_EQ(seen(*ann, 2).MonitorTimeStamp, 0);
}

TEST_F(Monitor, MonitoringOffTouchesNothing)
{
    const std::string file = created();
    auto ann = station(file, "Ann Example");
    ann->fState.MonitorStatus = false;
    // Read after opening, since the comparison is meant to cover the two polls alone.
    const std::string before = readAt(file, TeamDocStateOffset(Kind::Dictionary), kTeamDocStateBytes);
    cycle(*ann);
    EXPECT_EQ(team(*ann).MaxStationMonitor(), 0);
    EXPECT_EQ(readAt(file, TeamDocStateOffset(Kind::Dictionary), kTeamDocStateBytes), before);
}

TEST_F(Monitor, ADefaultsChangeReachesTheOtherStationAtItsNextScan)
{
    const std::string file = created();
    auto ann = station(file, "Ann Example");
    auto bob = station(file, "Bob Other");
    // Bob scans once beforehand, so the later change is news to him rather than part of his first
    // look at the file.
    cycle(*bob);
    ASSERT_TRUE(team(*ann).ReadCommon());
    ann->fDefaults.NumberOfCodeFolders = 7;
    clockNow += 8;
    team(*ann).WriteCommon(true);
    // The write changes the file only; Bob's document in memory keeps its old value until his own
    // scan picks up the new one.
    EXPECT_NE(bob->fDefaults.NumberOfCodeFolders, 7);
    cycle(*bob);
    EXPECT_EQ(bob->fDefaults.NumberOfCodeFolders, 7);
    EXPECT_FALSE(bob->HoldsLock());
}

TEST_F(Monitor, MessagesWaitForTheirRecipientAndOneAtATime)
{
    const std::string file = created();
    auto ann = station(file, "Ann Example");
    auto bob = station(file, "Bob Other");
    const std::vector<std::string> listed{"Ann Example", "Bob Other"};

    EXPECT_TRUE(team(*ann).SendMessage("<b>Lunch?</b>", listed, {"Bob Other"}, false));
    // Each station has a single message slot, so a second message is refused rather than queued or
    // written over the first.
    EXPECT_FALSE(team(*ann).SendMessage("Again", listed, {"Bob Other"}, false)) << "the first still waits";
    boxes.clear();
    clockNow += 8;
    // One poll is enough: the update half of the cycle delivers the message and then frees the
    // slot, which is why MessageFrom is back to 0. The text must come through with its markup
    // characters unchanged.
    team(*bob).Monitor();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Ann Example sent message \"<b>Lunch?</b>\""), std::string::npos);
    EXPECT_EQ(stateIn(file).StationTable[1].MessageFrom, 0);

    EXPECT_TRUE(team(*ann).SendMessage("To all", listed, {"Bob Other"}, true));
    EXPECT_EQ(stateIn(file).StationTable[0].MessageFrom, 0) << "sending to all skips the sender";
    // MessageFrom holds the sender's station number, so 1 is Ann and 0 means that no message
    // waits.
    EXPECT_EQ(stateIn(file).StationTable[1].MessageFrom, 1);
    bob.reset();
    // Bob gets station 2 again when he reopens, and opening clears the slot, so the cycle below
    // has nothing to show.
    auto back = station(file, "Bob Other");
    EXPECT_EQ(stateIn(file).StationTable[1].MessageFrom, 0) << "a message sent while away is dropped";
    boxes.clear();
    cycle(*back);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(team(*ann).SendMessage("Me", listed, {"Ann Example"}, false));
    EXPECT_EQ(stateIn(file).StationTable[0].MessageFrom, 1) << "the selected user may be the sender";
}

TEST_F(Monitor, TheStatusAStationPublishesIsReadByTheOthers)
{
    const std::string file = created();
    auto ann = station(file, "Ann Example");
    auto bob = station(file, "Bob Other");
    team(*bob).SetUserStatus("Shared.tdd, Orders.ERD");
    // SetUserStatus alone does not reach the file; the update poll writes it. Ann runs no poll in
    // this test, so ReadStationStatus does not depend on her having scanned.
    cycle(*bob);
    EXPECT_EQ(team(*ann).ReadStationStatus("Bob Other"), "Shared.tdd, Orders.ERD");
    EXPECT_EQ(team(*ann).ReadStationStatus("Nobody"), "");
}

class TeamWindowForm : public Monitor {
protected:
    void SetUp() override
    {
        Monitor::SetUp();
        previousHistory = SetTeamHistoryDialog(
            [this](const std::string &name, const std::array<std::string, 3> &texts) {
                histories.emplace_back(name, texts);
            });
    }
    void TearDown() override
    {
        SetTeamHistoryDialog(previousHistory);
        Monitor::TearDown();
    }
    // One element for each history dialog asked for: the entry name and the three texts passed
    // with it.
    std::vector<std::pair<std::string, std::array<std::string, 3>>> histories;
    TeamHistoryDialog previousHistory;
};

TEST(TeamWindowRows, LongNamesAreShortenedInTheListButWholeInTheReport)
{
    const std::string name = std::string(30, 'a') + std::string(30, 'b');
    const std::string row = ChangeRowText("Ann Example", 2, name, 0);
    EXPECT_EQ(row.substr(0, 30), "Ann Example           Modify  ");
    // The columns are 22 characters for the user, 8 for the action and 52 for the name. A name of
    // 60 characters keeps its first and last 24 around "..", which makes 50, and two spaces fill
    // the column, so the time starts at 82. A time of 0 reads "Not Saved".
    EXPECT_EQ(row.substr(30, 52), std::string(24, 'a') + ".." + std::string(24, 'b') + "  ");
    EXPECT_EQ(row.substr(82), "Not Saved");
    const std::string line = ChangeReportLine("Ann Example", 3, name, 0);
    EXPECT_EQ(line, "Ann Example           Delete  " + name + "Not Saved\r");
}

TEST_F(TeamWindowForm, UsersAreListedOnceWithBothTimesAndTheSelectionStays)
{
    const std::string file = created();
    const std::string other = created("Other.tdd");
    auto ann = station(file, "Ann Example");
    auto bob = station(file, "Bob Other");
    auto annThere = station(other, "Ann Example");
    // Two rounds are needed because the first only records the stamps and the second sees them
    // move. Ann's document polls last in each round, so her scan finds Bob's newest stamp.
    for (int i = 0; i < 2; ++i) {
        cycle(*bob);
        cycle(*annThere);
        cycle(*ann);
    }
    TTeamForm form;
    // The first document fills the dictionary times and the second the requirement times. Ann has
    // a station in both, so her rows are merged by user name; Bob is only in the first.
    form.RefreshFor(ann.get(), annThere.get());
    ASSERT_EQ(form.StationRows().size(), 2u);
    EXPECT_EQ(form.StationRows()[0].UserName, "Ann Example");
    EXPECT_FALSE(form.StationRows()[0].DictionaryTimeDate.empty());
    EXPECT_FALSE(form.StationRows()[0].RequirementTimeDate.empty()) << "one row, both times";
    EXPECT_TRUE(form.StationRows()[1].RequirementTimeDate.empty());
    EXPECT_EQ(form.StationListBox->item(0)->text().left(22), QString("Ann Example").leftJustified(22));

    for (const int row : {0, 1}) {
        form.StationListBox->setCurrentRow(row);
        cycle(*bob);
        cycle(*annThere);
        cycle(*ann);
        // The refresh must bring back the selected row; otherwise the user would lose the
        // selection whenever the list is renewed.
        form.RefreshFor(ann.get(), annThere.get());
        EXPECT_EQ(form.StationListBox->currentRow(), row);
    }
}

TEST_F(TeamWindowForm, UncheckedAreasGiveTheirHeightToTheOthers)
{
    TTeamForm form;
    form.resize(768, 500);
    form.FormResize();
    const int third = form.StationListBox->height();
    EXPECT_EQ(form.DDChgRecListBox->height(), third);
    form.DictionaryLabel->setChecked(false);
    EXPECT_EQ(form.DDChgRecListBox->height(), 0);
    // The form is never shown here, so isVisible() would be false for each child; isVisibleTo()
    // asks whether the edit would appear together with its form.
    EXPECT_FALSE(form.DDFindEdit->isVisibleTo(&form));
    EXPECT_EQ(form.StationListBox->height(), form.RqtChgRecListBox->height());
    EXPECT_GT(form.StationListBox->height(), third);
}

TEST_F(TeamWindowForm, FindStepsThroughTheRecordsAndSaysWhenNoneIsLeft)
{
    const std::string file = created();
    auto ann = station(file, "Ann Example");
    for (const char *name : {"Order", "Customer", "Order"})
        team(*ann).AddChangeRec(DictionaryTeamApi::kChanged, ann->FindEntryID(name));
    TTeamForm form;
    form.RefreshFor(ann.get(), nullptr);
    ASSERT_EQ(form.DDChgRecListBox->count(), 3);
    // The search ignores case and matches part of a name, so "ORD" finds rows 0 and 2 and passes
    // over "Customer". Each click goes on below the last hit.
    form.DDFindEdit->setText("ORD");
    form.FindClick(true, false);
    EXPECT_EQ(form.DDChgRecListBox->currentRow(), 0);
    form.FindClick(true, false);
    EXPECT_EQ(form.DDChgRecListBox->currentRow(), 2);
    boxes.clear();
    form.FindClick(true, false);
    // Running out of matches sets the position back to -1, so the user search that follows starts
    // at the top and finds row 0.
    EXPECT_EQ(form.fFindDDItem, -1);
    EXPECT_TRUE(shown("The specified entry name was not found below the selected change record."));
    form.DDFindEdit->setText("ann");
    form.FindClick(true, true);
    EXPECT_EQ(form.DDChgRecListBox->currentRow(), 0) << "users match whatever the case";
    boxes.clear();
    form.DDFindEdit->setText("");
    form.FindClick(true, true);
    EXPECT_TRUE(shown("The specified user name was not found below the selected change record."));
}

TEST_F(TeamWindowForm, HistoryIsShownOnlyWhereOneWasKept)
{
    const std::string file = created();
    auto ann = station(file, "Ann Example");
    team(*ann).AddChangeRec(DictionaryTeamApi::kChanged, ann->FindEntryID("Order"));
    // Switched on between the two records, so only the second one, for Invoice, keeps its texts.
    ann->fState.SaveHistory = true;
    team(*ann).AddChangeRec(DictionaryTeamApi::kChanged, ann->FindEntryID("Invoice"));
    TTeamForm form;
    form.RefreshFor(ann.get(), nullptr);
    form.DDChgRecListBox->setCurrentRow(0);
    form.ListBoxClick(form.DDChgRecListBox);
    // The button is enabled for a record without history too; the click is what tells the cases
    // apart, with a message for row 0 and the dialog for row 1.
    EXPECT_TRUE(form.HistoryBtn->isEnabled());
    boxes.clear();
    form.HistoryBtnClick();
    EXPECT_TRUE(shown("Change history is only saved for Delete or Modify changes when History checkbox is enabled."));
    form.DDChgRecListBox->setCurrentRow(1);
    form.HistoryBtnClick();
    ASSERT_EQ(histories.size(), 1u);
    EXPECT_EQ(histories[0].first, "Invoice");
    EXPECT_EQ(histories[0].second[1], "Definition of Invoice\r");
}

// The Team window's Status, Message and Purge with the other user's station in a process of its
// own, polling as the idle loop does. The peer publishes its status, shows the message it gets,
// and once the file was purged finds its next save refused in the purging user's name.
// Exit codes: 3 as planned, 4 the file never opened, 5 the save after the purge was not refused,
// 6 nothing came in time.
constexpr const char *kTeamPeerVariable = "QV_TEAM_WINDOW_PEER";
const char *const kPeerStatus = "Plan.ERD, Shared.tdd";

// The second station's side of the next test. The prefix keeps it out of ordinary runs; the parent
// test asks for it by name. It leaves through _Exit, so the code reaches the parent as given and
// no TearDown or destructor runs.
TEST_F(TeamWindowForm, DISABLED_Peer)
{
    const std::string file = qEnvironmentVariable(kTeamPeerVariable).toStdString();
    SetLockRetryWaiter([](int) { ::usleep(3000); });
    auto bob = station(file, "Bob Other");
    if (!OpenSucceeded)
        std::_Exit(4);
    bool messaged = false;
    // Bounds the peer's life, so it ends by itself even if the parent never makes the purge
    // marker.
    const QDeadlineTimer deadline(120'000);
    while (!deadline.hasExpired()) {
        team(*bob).SetUserStatus(kPeerStatus); // published by the next update poll
        cycle(*bob);
        if (!messaged && shown("Ann Example sent message \"Lunch at one?\"")) {
            messaged = true;
            // Opening the file for writing creates it, and its mere existence is the signal;
            // nothing is written to it.
            static_cast<void>(QFile(QString::fromStdString(file + ".messaged")).open(QIODevice::WriteOnly));
        }
        if (QFileInfo::exists(QString::fromStdString(file + ".purged"))) {
            // Gives the document a real unsaved change, so that Save has something to write and
            // can be refused.
            TDDEntry *e = bob->AddEntry("After the purge");
            team(*bob).AddChangeRec(DictionaryTeamApi::kAdded, e->ID);
            bob->BumpChangeCount();
            boxes.clear();
            bob->Save1Click();
            const bool refused = shown("Save not allowed due to purge command or document reference change by user, "
                                       "Ann Example");
            // A missing message takes precedence: the peer then reports 6 even when the save was
            // refused as planned.
            std::_Exit(!messaged ? 6 : refused ? 3 : 5);
        }
        ::usleep(20000);
    }
    std::_Exit(6);
}

TEST_F(TeamWindowForm, StatusMessageAndPurgeReachAStationInAnotherProcess)
{
    const std::string file = created();
    SetLockRetryWaiter([](int) { ::usleep(3000); });
    auto ann = station(file, "Ann Example");
    QProcess peer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Inherited sharding settings could make the child skip its only test, and an inherited output
    // setting would have it write over the parent's report.
    for (const char *name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_OUTPUT"})
        environment.remove(QLatin1String(name));
    environment.insert(QLatin1String(kTeamPeerVariable), QString::fromStdString(file));
    peer.setProcessEnvironment(environment);
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.setStandardOutputFile(QProcess::nullDevice());
    peer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=TeamWindowForm.DISABLED_Peer"),
                                                         QStringLiteral("--gtest_also_run_disabled_tests")});
    const auto finish = [&peer] {
        if (peer.state() != QProcess::NotRunning) {
            peer.kill();
            peer.waitForFinished();
        }
    };

    // Ann's window lists Bob once his station is seen moving.
    TTeamForm form;
    int bobRow = -1;
    // Ann has to keep polling, since Bob is listed only after her scans have seen his stamp
    // change. Both processes run at their own pace, so the loop waits for the result and not for a
    // fixed time.
    for (const QDeadlineTimer deadline(120'000); bobRow < 0 && !deadline.hasExpired(); ::usleep(20000)) {
        cycle(*ann);
        form.RefreshFor(ann.get(), nullptr);
        for (std::size_t i = 0; i < form.StationRows().size(); ++i)
            if (form.StationRows()[i].UserName == "Bob Other")
                bobRow = int(i);
    }
    // A failing ASSERT returns from the test at once, so the peer is stopped before it.
    if (bobRow < 0)
        finish();
    ASSERT_GE(bobRow, 0) << "the other station never showed as active";

    // Status: what Bob's station published.
    form.StationListBox->setCurrentRow(bobRow);
    form.ListBoxClick(form.StationListBox);
    boxes.clear();
    // Clicked repeatedly because Bob's status may not have been published yet; each click reads it
    // afresh.
    for (const QDeadlineTimer deadline(60'000); !shown(kPeerStatus) && !deadline.hasExpired(); ::usleep(20000))
        form.StatusBtnClick();
    EXPECT_TRUE(shown(std::string("Bob Other is using documents: ") + kPeerStatus));

    // Message: to the selected user; his station shows it.
    const TeamMessageDialog previous = SetTeamMessageDialog([] {
        return TeamMessageAnswer{TeamMessageAnswer::SelectedUser, "Lunch at one?"};
    });
    form.MessageBtnClick();
    SetTeamMessageDialog(previous);
    const QString messaged = QString::fromStdString(file + ".messaged");
    for (const QDeadlineTimer deadline(60'000); !QFileInfo::exists(messaged) && !deadline.hasExpired();)
        ::usleep(20000);
    EXPECT_TRUE(QFileInfo::exists(messaged)) << "the message never reached the other station";

    // Purge: Ann's save empties the change records and stops Bob's next save.
    team(*ann).AddChangeRec(DictionaryTeamApi::kChanged, ann->FindEntryID("Order"));
    ann->BumpChangeCount();
    form.RefreshFor(ann.get(), nullptr);
    form.DDChgRecListBox->setCurrentRow(0);
    form.ListBoxClick(form.DDChgRecListBox);
    boxes.clear();
    form.PurgeBtnClick();
    // Checked before the marker is made, because the marker sets off Bob's own save. NextChangeID
    // back at 1 means that no change record is left.
    EXPECT_EQ(stateIn(file).NextChangeID, 1);
    EXPECT_EQ(stateIn(file).NextStation, 2);
    static_cast<void>(QFile(QString::fromStdString(file + ".purged")).open(QIODevice::WriteOnly));
    EXPECT_TRUE(peer.waitForFinished(120'000));
    // The exit code has a meaning only after a normal exit, so this is checked along with it.
    EXPECT_EQ(peer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(peer.exitCode(), 3);
    finish();
}

} // namespace

// Shown in the main window and closed there (its frame's close button or the window itself), the
// Team window leaves no empty frame behind, and shows again.
TEST_F(TeamWindowForm, ClosingTheShownWindowLeavesNoFrameInTheMainWindow)
{
    TFrameForm frame;
    QMdiArea *area = frame.MdiArea();
    ASSERT_NE(area, nullptr);
    auto *form = new TTeamForm(&frame);
    const auto framesLeft = [area] {
        // A closed frame may be deleted only later, from the event loop, which does not run here.
        // Delivering the pending deletions first keeps frames that are already on their way out
        // from being counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return area->subWindowList().size();
    };
    // The second pass also proves that the form can be shown again, in a new frame, after the
    // first was closed.
    for (const bool byFrame : {true, false}) {
        SCOPED_TRACE(byFrame ? "the frame's close button" : "the window closed");
        ShowToolWindow(form);
        ASSERT_TRUE(ToolWindowVisible(form));
        auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget());
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(framesLeft(), 1);
        byFrame ? sub->close() : form->close();
        EXPECT_FALSE(ToolWindowVisible(form));
        EXPECT_EQ(framesLeft(), 0);
    }
    // Closing hides the form but does not destroy it, so it is deleted by hand while the main
    // window still exists.
    delete form;
}
