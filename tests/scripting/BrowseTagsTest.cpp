// Scripts that drive a screen window in browse mode, through a stand-in for the screen window:
// going to screens and back, the read-back of variables, globals, media and web pages.
#include "platform/FilePath.h"
#include "ScriptRunFixture.h"

#include "app/core/TMidi.h"
#include "diagram/DiagramTestSupport.h"
#include "platform/MediaPlayback.h"
#include "platform/MidiOutput.h"
#include "platform/ShellOpen.h"
#include "runtime/text/NamedValues.h"
#include "runtime/text/NumberConversions.h"
#include "scripting/services/ScreenBrowseServices.h"
#include "scripting/tags/BrowseMediaControls.h"
#include "scripting/tags/BrowseTags.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace browsetagstest {

using diagramtest::TestDiagramDoc;
using scriptrun::RunResult;

// One object of the stand-in screen, with the properties the read-back below sets.
struct FakeObject {
    // The defaults matter to the refresh test: an object without script variables must come out of
    // a refresh with the values it had, so a test gives it values other than these.
    bool visible = true;
    int left = 0;
    std::int32_t color = 0;
};

// The screen window as browse mode registers it: a document of titled screens, the history, a few
// named objects and organizers, and a widget to show media on.
class FakeBrowseScreen {
public:
    // Fills the first titles.size() records and leaves the others unused, so the document must
    // have at least that many. The hooks installed here capture `this`: the object has to stay at
    // its address until the destructor puts the old hooks back.
    explicit FakeBrowseScreen(const std::vector<std::string> &titles)
    {
        // Whatever the document was built with is cleared first, so that a screen can be found
        // only under one of the given titles.
        for (DgmRec &record : document.DgmArray) {
            record.Used = false;
            record.ShapeList.reset();
        }
        for (std::size_t i = 0; i < titles.size(); ++i) {
            DgmRec &record = document.DgmArray[i];
            record.Used = true;
            record.ShapeList = std::make_unique<TDgmShapeList>();
            // Screens count from 1 while the array counts from 0: titles[0] becomes screen "1",
            // which is also where `current` and `history` start.
            record.DiagramNumber = std::to_string(i + 1);
            record.DiagramTitle = titles[i];
        }
        document.NumberOfLevels = std::int16_t(titles.size());
        document.CurrentLevel = 1;
        ScreenBrowseServices &h = ScreenBrowseHooks;
        // The copy has to be taken before the first Replace; taken later, the destructor would
        // restore hooks that point into a dead object.
        saved = h;
        h.ActiveBrowseDocument.Replace([this] { return &document; });
        h.CurrentBrowseScreen.Replace([this] { return current; });
        h.ShowBrowseScreen.Replace([this](std::int16_t screen) { current = screen; });
        // Records the screen that is current at the moment of the call. Whether that is the screen
        // being left or the one being entered depends on whether the caller pushes before or after
        // it calls ShowBrowseScreen.
        h.PushScreenHistory.Replace([this] { history.push_back(current); });
        // Gives the top entry and removes it unless it is the only one: {1, 1} gives 1 and leaves
        // {1}, and {1} gives 1 and stays {1}. An empty history answers with the current screen, so
        // back() is not reached on an empty vector.
        h.PopScreenHistory.Replace([this] {
            const std::int16_t top = history.empty() ? current : history.back();
            if (history.size() > 1)
                history.pop_back();
            return top;
        });
        // Asks for each property under the object's own spelling, such as "Name.Visible", and
        // changes it only when the lookup succeeds. Matching a script's "NAME.Left" to it is
        // therefore the lookup's work, not this hook's.
        h.RefreshBrowseScreen.Replace([this](const BrowseVariableLookup &lookup) {
            for (auto &[name, object] : objects) {
                std::string value;
                // Only the exact text "1" shows the object; every other value that is found hides
                // it.
                if (lookup(name + ".Visible", value))
                    object.visible = value == "1";
                // std::stoi throws on text that is not a number, so a test has to give Left a
                // numeric value.
                if (lookup(name + ".Left", value))
                    object.left = std::stoi(value);
                if (lookup(name + ".Color", value))
                    object.color = ParseVersionNumber(value);
            }
            return true;
        });
        // On a miss the caller's organizer is left untouched and only the false tells it so; on a
        // hit it receives a copy, and later changes to the map do not reach it.
        h.FindBrowseOrganizer.Replace([this](const std::string &name, ScreenBrowseOrganizer &organizer) {
            const auto found = organizers.find(name);
            if (found == organizers.end())
                return false;
            organizer = found->second;
            return true;
        });
        h.BrowseMediaHost.Replace([this] { return &host; });
    }
    ~FakeBrowseScreen()
    {
        // The controls are closed while `host` still exists and the hooks still answer. Objects
        // released with deleteLater wait for an event loop that these tests do not run, so their
        // deletion is delivered by hand on the next line, before the members go.
        CloseBrowseMediaControls(&host);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ScreenBrowseHooks = saved;
    }

    TestDiagramDoc document{"MFRM"};
    std::int16_t current = 1;
    // Starts with the first screen already in it, matching `current`, so that going back before
    // any move has somewhere to go.
    std::vector<std::int16_t> history{1};
    std::map<std::string, FakeObject> objects;
    std::map<std::string, ScreenBrowseOrganizer> organizers;
    QWidget host;
    ScreenBrowseServices saved;
};

// The name pairs that %%Global fills live outside the interpreter and would carry over from one
// test to the next, so they are emptied both before and after each test. The derived fixtures rely
// on this through their calls to SetUp and TearDown.
class BrowseTags : public scriptrun::ScriptRunTest {
protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        ClearNamePairs();
    }
    void TearDown() override
    {
        ClearNamePairs();
        ScriptRunTest::TearDown();
    }
};

TEST_F(BrowseTags, GoingToScreensAndBackToTheLastOne)
{
    FakeBrowseScreen screen({"Start", "Orders", "Help"});
    // The rows are steps of one session on one screen object, so each expected number depends on
    // the rows above it. Screens count from 1: Start is 1, Orders 2 and Help 3. Moving a row
    // changes what the later 'LastScreen' steps should find.
    const struct {
        const char *script;
        std::int16_t current;
    } steps[] = {
        {"%%GotoScreen\"'Orders'\"", 2},
        {"%%GotoScreen\"'orders'\"", 2}, // the current screen: no history entry
        {"%%GotoScreen\"'Nowhere'\"", 2},
        {"%%GotoScreen\"'LastScreen'\"", 1},
        {"%%SetVariable\"Target = 'Help'\"%%GotoScreen\"Target\"", 3},
        {"%%GotoScreen\"'LastScreen'\"", 1},
        {"%%GotoScreen\"'LastScreen'\"", 1}, // the last entry stays
    };
    for (const auto &step : steps) {
        const RunResult result = run(step.script);
        // Going to an unknown title such as 'Nowhere' is not a script error: the run ends with 0
        // and the screen stays where it was.
        EXPECT_EQ(result.error, 0) << step.script << ": " << result.message;
        EXPECT_EQ(screen.current, step.current) << step.script;
    }
}

TEST_F(BrowseTags, RefreshHandsTheScriptsVariablesToTheScreen)
{
    FakeBrowseScreen screen({"Start"});
    screen.objects["Name"] = {};
    // Left and color differ from the defaults, so a refresh that reset the object instead of
    // leaving it alone would be noticed.
    screen.objects["Other"] = {true, 7, 5};
    // Each variable is written in a different case from the object's key "Name", so the test also
    // covers the case-blind lookup behind the refresh hook.
    const RunResult result = run(
        "%%SV\"name.visible = '0'\"%%SV\"NAME.Left = 40\"%%SV\"Name.Color = '1.2.3'\"%%RefreshBrowseScreen");
    EXPECT_EQ(result.error, 0) << result.message;
    EXPECT_FALSE(screen.objects["Name"].visible);
    EXPECT_EQ(screen.objects["Name"].left, 40);
    // The three parts of '1.2.3' are packed with the first in the lowest byte: 1 + 512 + 196608 =
    // 197121.
    EXPECT_EQ(screen.objects["Name"].color, 1 + 2 * 256 + 3 * 65536);
    EXPECT_TRUE(screen.objects["Other"].visible) << "objects without variables keep their values";
    EXPECT_EQ(screen.objects["Other"].left, 7);
}

TEST_F(BrowseTags, GlobalsKeepTheirFirstValue)
{
    FakeBrowseScreen screen({"Start"});
    const RunResult result = run("%%Global\"Count = 2 + 3\"%%Global\"Count = 9\"%%Global\"Flag\"");
    EXPECT_EQ(result.error, 0) << result.message;
    // The expression is stored as its result, 2 + 3 as "5", the second assignment to Count is
    // ignored, and a global without a value gets an empty one. Comparing whole vectors also fixes
    // the order and rules out a second Count entry.
    const std::vector<std::pair<std::string, std::string>> expected{{"Count", "5"}, {"Flag", ""}};
    EXPECT_EQ(NamePairs(), expected);
}

TEST_F(BrowseTags, WithoutBrowseModeTheTagsStopTheRunAndSaySo)
{
    // No FakeBrowseScreen is made in this test, so the tags meet the hooks as they are without a
    // screen window.
    for (const char *script :
         {"%%GotoScreen\"'A'\"", "%%RefreshBrowseScreen", "%%AudioPlay\"'Sounds';1\"", "%%HTMLShow\"'Pages';1\""}) {
        // Text stands on both sides of the tag: the "a" has to reach the output, while "]b" must
        // not, which shows that the run stopped at the tag and did not merely report it.
        const RunResult result = run(std::string("a") + script + "]b");
        EXPECT_EQ(result.error, kCustomMessage) << script;
        EXPECT_NE(result.message.find("not available yet"), std::string::npos) << script << result.message;
        EXPECT_EQ(result.output, "a") << script;
    }
}

// Records the messages a note sends.
class RecordingMidi : public platform::MidiOutput {
public:
    // Keeps a reference to the test's vector, which must therefore outlive the recorder.
    explicit RecordingMidi(std::vector<std::uint32_t> &sent) : fSent(sent) {}
    bool open(int) override { return true; }
    void sendShortMessage(std::uint32_t message) override { fSent.push_back(message); }
    void close() override {}

private:
    std::vector<std::uint32_t> &fSent;
};

TEST_F(BrowseTags, NotesPlayTheirInstrumentPitchAndVelocity)
{
    std::vector<std::uint32_t> sent;
    // ScriptNoteOutput() gives access to an output shared by the scripts' notes. Putting a
    // recorder there before the run makes the note tag send to it instead of to a device.
    ScriptNoteOutput() = std::make_unique<TMidi>(std::make_unique<RecordingMidi>(sent));
    ScriptNoteOutput()->InitMIDI();
    // Drops anything that setting up the output sent, so that only the note's own messages are
    // compared.
    sent.clear();
    const RunResult result = run("%%SV\"Pitch = 60\"%%NotePlay\"256 + 5;Pitch;100\"");
    // The recorder refers to the local `sent`, so it is destroyed here, before that vector goes
    // out of scope and before another test could play a note through it.
    ScriptNoteOutput().reset();
    EXPECT_EQ(result.error, 0) << result.message;
    // The instrument 256 + 5 = 261 comes out as program 5. The note-off carries the same pitch and
    // velocity as the note-on, and the order of the three messages is part of what is checked.
    const std::vector<std::uint32_t> expected{TMidi::MIDIEncodeMessage(TMidi::kProgramChange, 5, 0),
                                              TMidi::MIDIEncodeMessage(TMidi::kNoteOn, 60, 100),
                                              TMidi::MIDIEncodeMessage(TMidi::kNoteOff, 60, 100)};
    EXPECT_EQ(sent, expected);
}

TEST_F(BrowseTags, MacOnlyTagsSayWhatTheyAre)
{
    for (const char *keyword : {"VideoTop", "VideoLeft", "VideoWidth", "VideoHeight", "HTMLTop", "HTMLLeft",
                                "HTMLWidth", "HTMLHeight", "ScreenOffsetX", "ScreenOffsetY"}) {
        // The brackets show that the tag leaves nothing in the output and that the script goes on
        // after it: only "[]" remains.
        const RunResult result = run(std::string("[%%") + keyword + "]");
        EXPECT_EQ(result.error, 0) << keyword << result.message;
        EXPECT_EQ(result.output, "[]") << keyword;
        ASSERT_EQ(result.boxes.size(), 1u) << keyword;
        EXPECT_EQ(result.boxes[0].text, "Mac Only Tag");
    }
}

// Sets up a prototype in a temporary folder with organizers of sounds, videos and pages, and
// switches the real devices and web views off. The two switches are static and outlive the test,
// so TearDown turns them on again. The derived fixtures change only what they need on top of this.
class BrowseMedia : public BrowseTags {
protected:
    void SetUp() override
    {
        BrowseTags::SetUp();
        BrowseMediaPlayer::DevicesOn = false;
        BrowseWebViewsOn = false; // the pages' addresses are on the internet
        screen = std::make_unique<FakeBrowseScreen>(std::vector<std::string>{"Start"});
        // The organizers name their files without a folder. Placing the document in the temporary
        // folder, without creating proto.srn itself, lets those names be found beside it.
        screen->document.fFilename = platform::FilePath::fromQString(QDir(folder.path()).filePath("proto.srn"));
        // The files are empty, since with the devices off it is enough that they exist.
        // "missing.wav" is left out on purpose, and clip.xyz and CLIP.XYZ are there so that a
        // refusal is for their extension and not for a missing file.
        for (const char *name : {"tune.wav", "clip.WMV", "clip.xyz", "CLIP.XYZ", "song.mp3"}) {
            QFile file(QDir(folder.path()).filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        screen->organizers["Sounds"] = {7,
                                        {"tune.wav", "song.mp3", "missing.wav", "clip.xyz"},
                                        QRect(10, 10, 200, 100)};
        screen->organizers["Videos"] = {7, {"clip.WMV", "clip.xyz", "CLIP.XYZ"}, QRect(20, 30, 300, 200)};
        screen->organizers["Pages"] = {6, {"http://example.org/a", "no address"}, QRect(5, 5, 100, 80)};
        // Names a file that exists but has the number 1 where the media organizers have 7, so a
        // refusal to play it can come only from that difference.
        screen->organizers["Table"] = {1, {"tune.wav"}, QRect()};
    }
    void TearDown() override
    {
        // The screen goes first, closing its players and pages while the switches still have the
        // values they were made under.
        screen.reset();
        BrowseMediaPlayer::DevicesOn = true;
        BrowseWebViewsOn = true;
        BrowseTags::TearDown();
    }
    // Looks the player up again at each call and gives null when there is none. A pointer kept
    // from it should not be used after a stop tag, because a stop forgets the player.
    BrowseMediaPlayer *player() const { return BrowseMediaPlayer::Current(&screen->host); }

    // Declared before `screen`, so it is destroyed after it: the files are still there while
    // players are being closed.
    QTemporaryDir folder;
    std::unique_ptr<FakeBrowseScreen> screen;
};

TEST_F(BrowseMedia, VolumesAreClampedToTheDevicesRange)
{
    // The tag's range 0 to 10 maps to 0 to 1000 on the device: 4 gives 400, 15 is held at 1000 and
    // -3 at 0. Text that is not a number counts as 0.
    const std::pair<const char *, int> cases[] = {{"15", 1000}, {"-3", 0}, {"4", 400}, {"'x'", 0}, {"10", 1000}};
    for (const auto &[volume, device] : cases) {
        // Each case plays the sound first, so that there is a player for the volume tag to act on.
        const RunResult result = run(std::string("%%AudioPlay\"'Sounds';1\"%%AudioVolume\"'Sounds';1;") + volume
                                     + "\"");
        EXPECT_EQ(result.error, 0) << result.message;
        ASSERT_NE(player(), nullptr);
        EXPECT_EQ(player()->Volume(), device) << volume;
    }
}

TEST_F(BrowseMedia, PlayersAreFoundKeptAndForgotten)
{
    // Items count from 1, so 0 and 5 fall outside the four sounds, and item 3 is the file that was
    // not created. None of the five refusals is a script error.
    EXPECT_EQ(run("%%AudioPlay\"'Sounds';0\"%%AudioPlay\"'Sounds';5\"%%AudioPlay\"'Sounds';3\"%%AudioPlay\"'Table';1\""
                  "%%AudioPlay\"'Nothing';1\"")
                  .error,
              0);
    EXPECT_EQ(player(), nullptr) << "bad indexes, a missing file, another style or organizer play nothing";

    // With the devices off, the player still keeps its state and its file, which is all that this
    // test looks at.
    EXPECT_EQ(run("%%AudioRepeat\"'Sounds';1\"").error, 0);
    BrowseMediaPlayer *first = player();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Playing());
    EXPECT_TRUE(first->Repeating());
    EXPECT_TRUE(first->File().endsWith(QStringLiteral("/tune.wav"))) << first->File().toStdString();

    EXPECT_EQ(run("%%AudioPlay\"'Sounds';2\"").error, 0);
    EXPECT_EQ(player(), first) << "the current player is reused";
    EXPECT_TRUE(first->File().endsWith(QStringLiteral("/song.mp3")));
    // A plain play on the reused player has to clear the repeat left by the tag before it;
    // otherwise song.mp3 would go on as tune.wav was told to.
    EXPECT_FALSE(first->Repeating());

    EXPECT_EQ(run("%%AudioStop\"'Sounds';2\"").error, 0);
    EXPECT_EQ(player(), nullptr) << "a stop forgets the player";
}

// A player that records what it is told and ends its file when the test says so.
struct FakePlayerLog {
    int plays = 0;
    int rewinds = 0;
    bool sound = true;
    // The player under test puts its handlers here through the fake, so that a test can end or
    // fail the file at a moment of its choice. They are empty while no fake player is alive.
    std::function<void()> ended;
    std::function<void(const QString &)> failed;
    std::vector<bool> panels; // whether each player made had a video panel
    QString failAtPlay;       // a play fails with this reason, twice, as a backend reports it
};

// Writes everything into a log that it does not own, so the log must outlive it. Two fakes alive
// at once share the handlers: the last to set one is the one called, and destroying either clears
// both.
class FakeMediaPlayer : public platform::MediaPlayer {
public:
    explicit FakeMediaPlayer(FakePlayerLog &log) : fLog(log) {}
    ~FakeMediaPlayer() override
    {
        // The handlers belong to the player being destroyed. Clearing them turns a later end of
        // file into a no-op instead of a call into a dead object.
        fLog.ended = nullptr;
        fLog.failed = nullptr;
    }
    void SetSource(const QString &) override {}
    void SetEndedHandler(std::function<void()> ended) override { fLog.ended = std::move(ended); }
    void SetFailedHandler(std::function<void(const QString &)> failed) override { fLog.failed = std::move(failed); }
    bool HasSoundOutput() const override { return fLog.sound; }
    void Play() override
    {
        // The play is counted before it can fail, so `plays` counts attempts. The failure is
        // reported from inside Play, before the call returns, and twice in a row.
        ++fLog.plays;
        if (!fLog.failAtPlay.isEmpty() && fLog.failed)
            for (int i = 0; i < 2; ++i)
                fLog.failed(fLog.failAtPlay);
    }
    void Pause() override {}
    void Stop() override {}
    void SetVolume(float) override {}
    // Counts only seeks to the very start, which is what a repeat has to do before it plays again.
    void SetPosition(qint64 milliseconds) override { fLog.rewinds += milliseconds == 0 ? 1 : 0; }

private:
    FakePlayerLog &fLog;
};

// Replaces the factory of the media players, so that BrowseMediaPlayer works on a FakeMediaPlayer
// with the logic around it unchanged. Tests then read `log` and call end() in place of waiting for
// a real file to finish.
class BrowseMediaPlayers : public BrowseMedia {
protected:
    void SetUp() override
    {
        BrowseMedia::SetUp();
        // The factory is static and captures this fixture, so it must be removed in TearDown. The
        // panel is null for a sound, and only whether there is one is recorded.
        BrowseMediaPlayer::MakePlayer = [this](QWidget *panel) {
            log.panels.push_back(panel != nullptr);
            return std::make_unique<FakeMediaPlayer>(log);
        };
        // This flag outlives a player and a run of a script, so without the reset a test's result
        // would depend on which tests ran before it.
        BrowseMediaPlayer::NoSoundDeviceSaid = false;
    }
    void TearDown() override
    {
        // The base class destroys the screen and its players first, while `log`, a member of this
        // fixture, can still take the fakes' last writes. Only then is the factory removed.
        BrowseMedia::TearDown();
        BrowseMediaPlayer::MakePlayer = nullptr;
        BrowseMediaPlayer::NoSoundDeviceSaid = false;
    }
    // Acts as the media library reporting the end of the file. It does nothing once the fake is
    // gone, so a test may call it after a stop.
    void end()
    {
        if (log.ended)
            log.ended();
    }
    FakePlayerLog log;
};

TEST_F(BrowseMediaPlayers, ARepeatedSoundStartsAgainEachTimeItEndsUntilItIsStopped)
{
    ASSERT_EQ(run("%%AudioRepeat\"'Sounds';1\"").error, 0);
    EXPECT_EQ(log.plays, 1);
    // The first play and k repeats make 1 + k plays, and each repeat rewinds once. After the loop
    // the count stands at 6, from which the numbers below go on.
    for (int k = 1; k <= 5; ++k) {
        end();
        EXPECT_EQ(log.plays, 1 + k) << "end " << k;
        EXPECT_EQ(log.rewinds, k) << "from its start";
    }
    // Played once, it stays ended.
    ASSERT_EQ(run("%%AudioPlay\"'Sounds';2\"").error, 0);
    // The sixth play belonged to the repeated sound. This is the seventh, and the end that follows
    // must not add an eighth, so the repeat of the reused player has to be off.
    EXPECT_EQ(log.plays, 7);
    end();
    EXPECT_EQ(log.plays, 7);
    // Repeated, then stopped: its end starts nothing.
    ASSERT_EQ(run("%%AudioRepeat\"'Sounds';1\"").error, 0);
    EXPECT_EQ(log.plays, 8);
    BrowseMediaPlayer *repeating = player();
    ASSERT_NE(repeating, nullptr);
    // Stops the player directly and not through the tag, which would also forget it. This way the
    // end that follows can still reach a player that was repeating a moment ago.
    repeating->Stop();
    end();
    EXPECT_EQ(log.plays, 8);
    ASSERT_EQ(run("%%AudioStop\"'Sounds';1\"").error, 0);
    // After the tag the handler may be gone or still set; in either case the end must start
    // nothing.
    end();
    EXPECT_EQ(log.plays, 8);
}

TEST_F(BrowseMediaPlayers, AMissingSoundDeviceIsSaidOnceARun)
{
    log.sound = false;
    // The stop at the end forgets the player, so the second run has to make new ones, and its
    // silence is not just that of an old player which had already spoken.
    const RunResult first = run("%%AudioPlay\"'Sounds';1\"%%AudioStop\"'Sounds';1\"");
    EXPECT_EQ(first.error, 0) << first.message;
    ASSERT_EQ(first.boxes.size(), 1u);
    // rfind with position 0 matches only at the beginning, so the text must start with these
    // words; what follows them may vary.
    EXPECT_EQ(first.boxes[0].text.rfind("NO SOUND DEVICE\n\nNo sound device could be opened", 0), 0u)
        << first.boxes[0].text;
    EXPECT_EQ(log.plays, 1) << "the script goes on and the file still plays";
    // A new player, audio or video, says nothing more.
    const RunResult again = run("%%AudioRepeat\"'Sounds';2\"%%AudioStop\"'Sounds';2\"%%VideoPlay\"'Videos';1\"");
    EXPECT_EQ(again.error, 0) << again.message;
    EXPECT_TRUE(again.boxes.empty());

    // With a sound device nothing is said.
    BrowseMediaPlayer::NoSoundDeviceSaid = false;
    log.sound = true;
    // The video's player was made while there was no sound, and a sound would be played on it.
    // Stopping it makes the next tag build a player that sees the device.
    run("%%VideoStop\"'Videos';1\"");
    const RunResult heard = run("%%AudioPlay\"'Sounds';1\"");
    EXPECT_TRUE(heard.boxes.empty());
}

// A video tag after a sound tag in the same organizer shows its picture: the sound's player has no
// panel, so the video gets a player of its own, at the sound's volume.
TEST_F(BrowseMediaPlayers, AVideoAfterASoundGetsAPlayerWithAPanel)
{
    ASSERT_EQ(run("%%AudioPlay\"'Sounds';1\"%%AudioVolume\"'Sounds';1;4\"").error, 0);
    BrowseMediaPlayer *sound = player();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->Panel(), nullptr);
    const RunResult video = run("%%VideoRepeat\"'Videos';1\"");
    EXPECT_EQ(video.error, 0) << video.message;
    BrowseMediaPlayer *shown = player();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->IsVideo());
    ASSERT_NE(shown->Panel(), nullptr);
    // The host is not shown in this fixture, so isVisible() would be false whatever the panel
    // does. isVisibleTo asks whether the panel would show if the host did.
    EXPECT_TRUE(shown->Panel()->isVisibleTo(&screen->host));
    // The organizer's corner is (20, 30), and the panel lies two pixels inside it.
    EXPECT_EQ(shown->Panel()->geometry().topLeft(), QPoint(22, 32));
    // Exactly two players were made, the first without a panel and the second with one.
    EXPECT_EQ(log.panels, (std::vector<bool>{false, true}));
    // Volume 4 was set on the sound's player and is 400 on the device scale; the new player has to
    // take it over.
    EXPECT_EQ(shown->Volume(), 400);
    EXPECT_TRUE(shown->Playing());
    EXPECT_TRUE(shown->File().endsWith(QStringLiteral("/clip.WMV")));
    // A sound after the video plays on the video's player, as one player at a time does.
    ASSERT_EQ(run("%%AudioPlay\"'Sounds';1\"").error, 0);
    EXPECT_EQ(player(), shown);
}

// A file the desktop has no decoder for is said once, as an unknown extension is, and a repeat
// stops instead of starting a file that cannot play.
TEST_F(BrowseMediaPlayers, AFileWithoutADecoderIsSaidOnceAndNotRepeated)
{
    // The fake reports this reason twice for each play, so the single box expected below shows
    // that the second report is swallowed.
    log.failAtPlay = QStringLiteral("Your GStreamer installation is missing a plug-in.");
    for (const auto &[script, said] : {std::pair{"%%VideoRepeat\"'Videos';1\"", "Unsupported Video Format: \r\r"},
                                       std::pair{"%%AudioRepeat\"'Sounds';1\"", "Unsupported Audio Format: \r\r"}}) {
        SCOPED_TRACE(script);
        // Forgets the player left by the row before; otherwise the sound would play on the video's
        // player.
        run("%%VideoStop\"'Videos';1\"");
        const RunResult result = run(script);
        EXPECT_EQ(result.error, 0) << result.message;
        ASSERT_EQ(result.boxes.size(), 1u);
        EXPECT_EQ(result.boxes[0].text.rfind(said, 0), 0u) << result.boxes[0].text;
        EXPECT_NE(result.boxes[0].text.find("missing a plug-in"), std::string::npos) << result.boxes[0].text;
        // The player stays after the failure but no longer counts as playing, so the end of file
        // sent below can still find a handler and must start nothing.
        ASSERT_NE(player(), nullptr);
        EXPECT_FALSE(player()->Playing());
        const int plays = log.plays;
        if (log.ended)
            log.ended();
        EXPECT_EQ(log.plays, plays) << "a file that cannot play is not started again";
    }
}

TEST_F(BrowseMedia, UnsupportedFormatsAreRefusedInEitherCase)
{
    const struct {
        const char *script;
        bool refused;
    } cases[] = {
        {"%%VideoPlay\"'Videos';1\"", false}, // clip.WMV
        {"%%VideoPlay\"'Videos';2\"", true},  // clip.xyz
        {"%%VideoPlay\"'Videos';3\"", true},  // CLIP.XYZ
        {"%%AudioPlay\"'Sounds';4\"", true},
    };
    // The stop after each item leaves no player for the next row, so each row is decided by its
    // own file. It follows the sound as well, and a stop after a refused item is no error.
    for (const auto &c : cases) {
        const RunResult result = run(std::string(c.script) + "%%VideoStop\"'Videos';1\"");
        EXPECT_EQ(result.error, 0) << c.script;
        ASSERT_EQ(result.boxes.size(), c.refused ? 1u : 0u) << c.script;
        if (c.refused) {
            EXPECT_EQ(result.boxes[0].text.rfind("Unsupported ", 0), 0u) << result.boxes[0].text;
        }
    }
    // Shows the organizer's panel without playing anything, which is enough to have the panel
    // made.
    const RunResult shown = run("%%VideoShow\"'Videos';1\"");
    ASSERT_NE(player(), nullptr);
    ASSERT_NE(player()->Panel(), nullptr);
    // The panel comes from the media module, which the program loads only now.
    EXPECT_TRUE(player()->Panel()->inherits("QVideoWidget")) << platform::mediaModuleError().toStdString();
    EXPECT_EQ(player()->Panel()->geometry().topLeft(), QPoint(22, 32)) << "two pixels inside the organizer";
    // The organizer is 300 wide, and two pixels on each side leave 296.
    EXPECT_EQ(player()->Panel()->width(), 296);
}

TEST_F(BrowseMedia, WebPagesShowOverTheirOrganizerOrInTheBrowser)
{
    QStringList opened;
    // The opener records the address in place of starting a browser. It refers to the local
    // `opened`, so the previous opener has to be back before this function ends.
    const platform::ShellOpener previous = platform::setShellOpener([&opened](const QString &target) {
        opened << target;
        return true;
    });
    EXPECT_EQ(run("%%HTMLShow\"'Pages';1\"").error, 0);
    // With the web views switched off, the page is shown by a QTextBrowser, which keeps the
    // address it was asked for in a property instead of fetching it.
    auto *page = screen->host.findChild<QTextBrowser *>(QStringLiteral("WebBrowser1"));
    ASSERT_NE(page, nullptr);
    // The organizer (5, 5, 100, 80) loses two pixels on every side: the corner moves to (7, 7) and
    // the size becomes 96 by 76.
    EXPECT_EQ(page->geometry(), QRect(7, 7, 96, 76));
    EXPECT_EQ(page->property("address").toString(), QStringLiteral("http://example.org/a"));
    EXPECT_EQ(run("%%HTMLHide\"'Pages';1\"%%HTMLShowBrowser\"'Pages';2\"%%HTMLShowBrowser\"'Pages';1\"").error, 0);
    // Hiding shrinks the page to one pixel and keeps the widget, so the pointer found above is
    // still good here.
    EXPECT_EQ(page->size(), QSize(1, 1));
    EXPECT_EQ(opened, QStringList{QStringLiteral("http://example.org/a")})
        << "an item without an address opens nothing";
    platform::setShellOpener(previous);
}

// A prototype is anyone's document: its calculations open a web address at once, but an address
// the desktop might run (another scheme, a program, a launcher) is a program start to the
// document's check, and nothing opens when it refuses; a file that is not there is never handed
// over, and said so. The page's own link is judged and asked about in the same way, the question
// naming what the address is.
TEST_F(BrowseMedia, AddressesTheDesktopMightRunAreAskedAboutFirst)
{
    QStringList opened;
    const platform::ShellOpener previous = platform::setShellOpener([&opened](const QString &target) {
        opened << target;
        return true;
    });
    // The names are chosen to mislead: http.desktop, "httpd-launcher:" and "http-server" all
    // contain "http" without being web addresses. A check that only looked for those letters would
    // open them unasked.
    const QString launcher = QDir(folder.path()).filePath(QStringLiteral("http.desktop"));
    {
        QFile file(launcher);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nExec=xterm\n");
    }
    const std::string launcherAddress = QUrl::fromLocalFile(launcher).toString().toStdString();
    screen->organizers["Links"] = {6,
                                   {"https://example.org/b", "httpd-launcher:start", "file:///nowhere/http-server",
                                    launcherAddress},
                                   QRect(5, 5, 100, 80)};
    std::vector<std::pair<std::string, std::string>> asked;
    const RunResult result =
        run("%%HTMLShowBrowser\"'Links';1\"%%HTMLShowBrowser\"'Links';2\"%%HTMLShowBrowser\"'Links';3\""
            "%%HTMLShowBrowser\"'Links';4\"",
            [&asked](ScriptInterpreter &s) {
                // Refuses every program, so what it records was stopped here and must be absent
                // from `opened`.
                s.fProgramCheck = [&asked](const std::string &program, const std::string &argument) {
                    asked.emplace_back(program, argument);
                    return false;
                };
            });
    // A refusal by the check and a missing file both leave the script running to its end without
    // an error.
    EXPECT_EQ(result.error, 0) << result.message;
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://example.org/b")});
    // Items 2 and 4 are asked about. Item 1 is a web address and item 3 a file that does not
    // exist, so neither of them reaches the check.
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, std::string>>{{"Open:", "httpd-launcher:start"},
                                                                       {"Open:", launcherAddress}}));
    // The one box is for item 3, which was neither opened nor asked about, and it names the path
    // that is missing.
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_NE(result.boxes[0].text.find("NOTHING TO OPEN"), std::string::npos) << result.boxes[0].text;
    EXPECT_NE(result.boxes[0].text.find("/nowhere/http-server"), std::string::npos) << result.boxes[0].text;

    EXPECT_EQ(run("%%HTMLShow\"'Links';1\"").error, 0);
    auto *page = screen->host.findChild<QTextBrowser *>(QStringLiteral("WebBrowser1"));
    ASSERT_NE(page, nullptr);
    // Both records still hold what the script did; they are emptied so that the checks below see
    // only the page's own links.
    opened.clear();
    boxes.clear();
    // Installed after the last run, so that the boxes raised by the page's links come here.
    // Questions are answered with No, which means the launcher must not reach `opened`.
    SetMessageBoxHandler([this](const BoxRequest &request) {
        boxes.push_back(request);
        return request.kind == BoxKind::YesNo ? BoxAnswer::No : BoxAnswer::Ok;
    });
    // Sends the signal that a click on a link would send, so the page needs neither content nor a
    // visible window.
    emit page->anchorClicked(QUrl(QStringLiteral("https://example.org/b")));
    emit page->anchorClicked(QUrl(QString::fromStdString(launcherAddress)));
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://example.org/b")});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.back().kind, BoxKind::YesNo);
    EXPECT_TRUE(boxes.back().noByDefault);
    EXPECT_NE(boxes.back().utf8Text.find("a desktop launcher"), std::string::npos) << boxes.back().utf8Text;
    platform::setShellOpener(previous);
}

// The real media player ---------------------------------------------------------------------------
// The players above are stand-ins. These tests play through Qt Multimedia itself, in a process of
// their own (the sound service a process first meets is the one it keeps), on a PulseAudio server
// that the test starts with a null sink: a sound output that plays in time and is heard by nobody.

// A mono 16-bit WAV of a 440 Hz tone.
QByteArray browseTagsWav(double seconds, int rate = 22050)
{
    // The fixture's 0.3 seconds at 22050 a second make 6615 samples, or 13230 bytes of sound after
    // 44 bytes of header.
    const int samples = int(rate * seconds);
    QByteArray data;
    // WAV fields are little-endian. Writing them byte by byte gives the same file whatever the
    // byte order of the machine.
    const auto u32 = [&data](quint32 v) {
        for (int i = 0; i < 4; ++i)
            data.append(char((v >> (8 * i)) & 255));
    };
    const auto u16 = [&data](quint16 v) {
        data.append(char(v & 255));
        data.append(char(v >> 8));
    };
    data.append("RIFF", 4);
    // The RIFF size leaves out its own eight bytes: of the 44 bytes of header 36 are counted, and
    // the samples are added to them.
    u32(quint32(36 + samples * 2));
    data.append("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(quint32(rate));
    u32(quint32(rate * 2));
    u16(2);
    u16(16);
    data.append("data", 4);
    u32(quint32(samples * 2));
    for (int i = 0; i < samples; ++i)
        u16(quint16(qint16(6000 * std::sin(i * 2 * M_PI * 440.0 / rate))));
    return data;
}

// A small AVI: `frames` MJPEG pictures of changing colour at `fps`, with a mono 16-bit PCM track
// interleaved frame by frame.
QByteArray browseTagsAvi(int frames, int fps, int width, int height, int audioRate)
{
    const auto u32 = [](QByteArray &b, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 255));
    };
    const auto u16 = [](QByteArray &b, quint16 v) {
        b.append(char(v & 255));
        b.append(char(v >> 8));
    };
    // The size field holds the body's true length, and the padding byte that keeps the next chunk
    // on an even address is not counted: a body of 3 bytes is written as size 3 and takes 12 bytes
    // in all.
    const auto chunk = [&u32](const char *id, const QByteArray &body) {
        QByteArray c(id, 4);
        u32(c, quint32(body.size()));
        c.append(body);
        if (body.size() % 2)
            c.append('\0');
        return c;
    };
    // Unlike a plain chunk's, a list's size also covers its four-letter type, hence the 4 added.
    // The bodies put in here are made of padded chunks, so the list needs no padding of its own.
    const auto list = [&u32](const char *type, const QByteArray &body) {
        QByteArray c("LIST", 4);
        u32(c, quint32(body.size() + 4));
        c.append(type, 4);
        c.append(body);
        return c;
    };
    std::vector<QByteArray> pictures;
    quint32 largest = 0;
    for (int f = 0; f < frames; ++f) {
        QImage image(width, height, QImage::Format_RGB32);
        // Spreads the hues evenly over the clip: six frames give 0, 60, 120 and so on up to 300.
        image.fill(QColor::fromHsv((f * 360 / frames) % 360, 200, 220));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        // Without a JPEG writer in Qt the result is empty, which the fixture's check on the data's
        // size turns into a failure at once.
        if (!image.save(&buffer, "JPEG", 80))
            return {};
        largest = std::max(largest, quint32(jpeg.size()));
        pictures.push_back(jpeg);
    }
    // A whole number of samples goes with each picture, 8000 / 20 = 400 for the fixture's clip.
    // With a rate that fps does not divide, the sound would come out shorter than the pictures.
    const int samplesPerFrame = audioRate / fps;
    QByteArray avih;
    // The frame time is in microseconds, 50000 at 20 frames a second. The suggested buffer is the
    // largest picture plus the eight bytes of its chunk header.
    for (quint32 v : {quint32(1000000 / fps), 0u, 0u, 0x10u, quint32(frames), 0u, 2u, largest + 8, quint32(width),
                      quint32(height), 0u, 0u, 0u, 0u})
        u32(avih, v);
    QByteArray video("vidsMJPG", 8);
    for (quint32 v : {0u, 0u, 0u, 1u, quint32(fps), 0u, quint32(frames), largest, 0xFFFFFFFFu, 0u})
        u32(video, v);
    u16(video, 0);
    u16(video, 0);
    u16(video, quint16(width));
    u16(video, quint16(height));
    QByteArray videoFormat;
    u32(videoFormat, 40);
    u32(videoFormat, quint32(width));
    u32(videoFormat, quint32(height));
    u16(videoFormat, 1);
    u16(videoFormat, 24);
    videoFormat.append("MJPG", 4);
    for (quint32 v : {quint32(width * height * 3), 0u, 0u, 0u, 0u})
        u32(videoFormat, v);
    QByteArray audio("auds", 4);
    for (quint32 v : {0u, 0u, 0u, 2u, quint32(audioRate * 2), 0u, quint32(samplesPerFrame * frames),
                      quint32(samplesPerFrame * 2), 0xFFFFFFFFu, 2u, 0u, 0u})
        u32(audio, v);
    QByteArray audioFormat;
    u16(audioFormat, 1);
    u16(audioFormat, 1);
    u32(audioFormat, quint32(audioRate));
    u32(audioFormat, quint32(audioRate * 2));
    u16(audioFormat, 2);
    u16(audioFormat, 16);
    u16(audioFormat, 0);
    // The order of the two stream lists numbers the streams: the video is 0 and the sound 1, and
    // the chunk names "00dc" and "01wb" below refer to those numbers.
    const QByteArray header = chunk("avih", avih) + list("strl", chunk("strh", video) + chunk("strf", videoFormat))
                              + list("strl", chunk("strh", audio) + chunk("strf", audioFormat));
    QByteArray movi, index;
    // Runs on across the frames, so the tone continues smoothly where one frame's sound ends and
    // the next begins.
    int sample = 0;
    // The index entry must be written before the chunk is added, because it holds where the chunk
    // will start. Offsets count from the list's "movi" word, so the first is 4. The size noted is
    // the body's, without header or padding.
    const auto add = [&](const char *id, const QByteArray &body) {
        index.append(id, 4);
        u32(index, 0x10);
        u32(index, quint32(movi.size() + 4));
        u32(index, quint32(body.size()));
        movi += chunk(id, body);
    };
    for (int f = 0; f < frames; ++f) {
        add("00dc", pictures[std::size_t(f)]);
        QByteArray pcm;
        for (int i = 0; i < samplesPerFrame; ++i, ++sample)
            u16(pcm, quint16(qint16(6000 * std::sin(sample * 2 * M_PI * 440.0 / audioRate))));
        add("01wb", pcm);
    }
    // The index stands after the movie data it describes, as a chunk of the file and not inside
    // the list.
    const QByteArray body = QByteArray("AVI ", 4) + list("hdrl", header) + list("movi", movi) + chunk("idx1", index);
    QByteArray file("RIFF", 4);
    u32(file, quint32(body.size()));
    return file + body;
}

// A silent MPEG-1 video of `frames` pictures at 25 a second, each one flat grey of a brightness
// that changes from picture to picture: an elementary stream of intra pictures (every block only
// its DC term) in a program stream with a time stamp on each picture, as MPEG-1 files are.
QByteArray browseTagsMpeg1(int frames, int width, int height)
{
    QByteArray stream;
    quint32 bits = 0;
    int count = 0;
    // Writes the lowest n bits of `value`, the highest of them first. The unfinished byte stays in
    // `bits` and `count` between calls, so fields of any width can follow one another.
    const auto put = [&](quint32 value, int n) {
        for (int i = n - 1; i >= 0; --i) {
            bits = (bits << 1) | ((value >> i) & 1);
            if (++count == 8) {
                stream.append(char(bits));
                bits = 0;
                count = 0;
            }
        }
    };
    // Start codes must begin on a byte boundary, so the unfinished byte is filled up with zero
    // bits first. This also makes every header end the data before it.
    const auto code = [&](quint8 id) {
        while (count != 0)
            put(0, 1);
        // The length is given because the text begins with zero bytes, at which a plain C string
        // would end.
        stream.append(QByteArray("\0\0\1", 3));
        stream.append(char(id));
    };
    // Takes differences from -255 to 255, the range of the nine codes. For -80 the size is 7, the
    // code "111110", and the value -80 + 127 = 47 in seven bits; a negative number is recognised
    // by its leading zero bit. A difference of 0 is only the code "100".
    const auto lumaDc = [&](int difference) {
        // The DC size category's code, then the difference in that many bits.
        static const char *const kSizeCodes[] = {"100", "00", "01", "101", "110", "1110", "11110", "111110", "1111110"};
        int size = 0;
        while ((1 << size) <= std::abs(difference))
            ++size;
        for (const char *c = kSizeCodes[size]; *c; ++c)
            put(*c == '1' ? 1 : 0, 1);
        if (size > 0)
            put(quint32(difference > 0 ? difference : difference + (1 << size) - 1), size);
    };
    std::vector<int> pictureStarts;
    // Partly filled macroblocks count as whole ones: 64 by 48 gives 4 across and 3 down, and a
    // width of 65 would give 5.
    const int across = (width + 15) / 16;
    const int down = (height + 15) / 16;
    for (int f = 0; f < frames; ++f) {
        if (f == 0) {
            code(0xB3); // sequence: size, square pixels, 25 pictures a second, variable rate
            put(quint32(width), 12);
            put(quint32(height), 12);
            put(1, 4);
            put(3, 4);
            put(0x3FFFF, 18);
            put(1, 1);
            put(20, 10);
            put(0, 3);
            code(0xB8); // group of pictures at 00:00:00, closed
            put(0, 1 + 5 + 6);
            put(1, 1);
            put(0, 6 + 6);
            put(1, 1);
            put(0, 1);
        }
        code(0x00); // an intra picture
        // Taken after code(), because the zero bits it may add belong to the picture before; going
        // back four bytes then lands on the start code itself.
        pictureStarts.push_back(int(stream.size()) - 4);
        // The picture's number has ten bits and does not start again, since there is a single
        // group of pictures, so `frames` must not exceed 1024.
        put(quint32(f), 10);
        put(1, 3);
        put(0xFFFF, 16);
        put(0, 1);
        // Goes from -80 to 64 in steps of 16 and starts again after ten pictures. Added to the
        // middle value 128 this gives greys from 48 to 192.
        const int brightness = (f * 16) % 160 - 80;
        for (int row = 0; row < down; ++row) {
            // Each slice resets the DC prediction, so the brightness has to be written again at
            // the start of every row. Within the row a difference of 0 carries it on.
            code(quint8(row + 1)); // a slice a row of macroblocks, quantiser 8
            put(8, 5);
            put(0, 1);
            for (int column = 0; column < across; ++column) {
                put(1, 1); // the next macroblock
                put(1, 1); // intra
                for (int block = 0; block < 4; ++block) {
                    lumaDc(column == 0 && block == 0 ? brightness : 0);
                    put(2, 2); // end of block
                }
                for (int block = 0; block < 2; ++block) {
                    put(0, 2); // chroma DC size 0
                    put(2, 2);
                }
            }
        }
    }
    // Also fills up the last byte of the last picture. The end code is appended before the stream
    // is cut up, so it travels with that picture.
    code(0xB7);
    pictureStarts.front() = 0; // the sequence header goes with the first picture

    // Splits a 33-bit time into 3, 15 and 15 bits, with a 1 bit after each part, behind a four-bit
    // prefix: five bytes in all.
    const auto stamp = [](QByteArray &out, quint8 prefix, qint64 value) {
        out.append(char((prefix << 4) | (((value >> 30) & 7) << 1) | 1));
        out.append(char((value >> 22) & 0xFF));
        out.append(char((((value >> 15) & 0x7F) << 1) | 1));
        out.append(char((value >> 7) & 0xFF));
        out.append(char(((value & 0x7F) << 1) | 1));
    };
    QByteArray file;
    for (std::size_t k = 0; k < pictureStarts.size(); ++k) {
        const int from = pictureStarts[k];
        const int to = k + 1 < pictureStarts.size() ? pictureStarts[k + 1] : int(stream.size());
        // The clock runs at 90000 ticks a second, so a picture lasts 3600 ticks: picture 0 is at
        // 0, picture 1 at 3600.
        const qint64 at = qint64(90000) * qint64(k) / 25;
        file.append(QByteArray("\0\0\1\xBA", 4)); // pack: clock reference, mux rate
        stamp(file, 2, at);
        const quint32 muxRate = 2000;
        file.append(char(0x80 | ((muxRate >> 15) & 0x7F)));
        file.append(char((muxRate >> 7) & 0xFF));
        file.append(char(((muxRate & 0x7F) << 1) | 1));
        QByteArray body;
        // The picture is due one picture's time after the pack's clock, which leaves the decoder
        // 40 milliseconds to have it ready.
        stamp(body, 2, at + 3600);
        body.append(stream.mid(from, to - from));
        file.append(QByteArray("\0\0\1\xE0", 4));
        // The length has 16 bits and covers the five bytes of the time stamp as well as the
        // picture, so one picture's data must stay below 64 KB.
        file.append(char((body.size() >> 8) & 0xFF));
        file.append(char(body.size() & 0xFF));
        file.append(body);
    }
    file.append(QByteArray("\0\0\1\xB9", 4));
    return file;
}

// A PulseAudio server of the test's own, with a null sink as its only output.
class NullSoundServer {
public:
    // The folder must exist before Start and stay until this object is gone, since the server's
    // home, its runtime files and its socket lie in it.
    explicit NullSoundServer(const QString &folder) : fFolder(folder) {}
    ~NullSoundServer()
    {
        // The server is asked to stop and killed only if it has not done so in five seconds. The
        // wait after that lets the process end before the QProcess is destroyed and before the
        // caller removes the folder.
        if (fServer.state() != QProcess::NotRunning) {
            fServer.terminate();
            if (!fServer.waitForFinished(5000))
                fServer.kill();
            fServer.waitForFinished(5000);
        }
    }
    // False, with the reason, when no server could be started.
    bool Start(QString &why)
    {
        if (!qvtest::toolPresent("pulseaudio")) {
            why = QStringLiteral("pulseaudio is not installed (scripts/setup.sh installs it)");
            return false;
        }
        const QString program = QStringLiteral("pulseaudio");
        QDir().mkpath(fFolder + "/home");
        QDir().mkpath(fFolder + "/runtime");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The server gets a home and runtime folder of its own and loses the variables that lead
        // to the user's session, so it neither reads the user's sound settings nor meets a server
        // already running there.
        environment.insert(QStringLiteral("HOME"), fFolder + "/home");
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), fFolder + "/runtime");
        environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), fFolder + "/runtime/pulse");
        environment.remove(QStringLiteral("PULSE_SERVER"));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        fServer.setProcessEnvironment(environment);
        fServer.setProcessChannelMode(QProcess::MergedChannels);
        // The server stays in the foreground so that QProcess keeps hold of it, does not quit when
        // idle, and loads only the null sink and the socket named here instead of its usual
        // startup script.
        fServer.start(program,
                      {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                       QStringLiteral("--use-pid-file=no"), QStringLiteral("--disallow-module-loading"),
                       QStringLiteral("--load=module-null-sink sink_name=quorvane_test"),
                       QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + Socket()});
        if (!fServer.waitForStarted(5000)) {
            why = QStringLiteral("pulseaudio did not start: ") + fServer.errorString();
            return false;
        }
        QElapsedTimer waited;
        waited.start();
        // A started process does not yet accept connections; the socket's appearance is the sign
        // that it does. The wait for output serves as a pause of up to 100 milliseconds and lets
        // QProcess notice an early exit, which ends the loop.
        while (!QFileInfo::exists(Socket()) && waited.elapsed() < 10000 && fServer.state() == QProcess::Running)
            fServer.waitForReadyRead(100);
        if (!QFileInfo::exists(Socket())) {
            why = QStringLiteral("pulseaudio did not open its socket: ") + QString::fromLocal8Bit(fServer.readAll());
            return false;
        }
        return true;
    }
    QString Socket() const { return fFolder + "/native"; }

private:
    QString fFolder;
    QProcess fServer;
};

// What the child process is to do: play with the server's sink ("sound") or with no sound service
// at all ("silent").
const char *const kRealMediaChild = "QV_REAL_MEDIA_CHILD";

// Brings real files and real players to the media fixture. The same test body runs twice: the
// parent only prepares the sound service and starts the child, and the child, recognised by the
// variable, does the playing.
class BrowseMediaRealPlayer : public BrowseMedia {
protected:
    void SetUp() override
    {
        BrowseMedia::SetUp();
        // Has to come after the base class's SetUp, which switches the devices off.
        BrowseMediaPlayer::DevicesOn = true;
        BrowseMediaPlayer::NoSoundDeviceSaid = false;
        const QString wav = QDir(folder.path()).filePath(QStringLiteral("tune.wav"));
        const QString avi = QDir(folder.path()).filePath(QStringLiteral("clip.avi"));
        const QString mpeg = QDir(folder.path()).filePath(QStringLiteral("second.mpg"));
        // The empty tune.wav is overwritten with real sound. The sound and the AVI, 6 pictures at
        // 20 a second, both last 0.3 seconds, and the MPEG video, 25 pictures, lasts one second.
        for (const auto &[path, data] :
             {std::pair{wav, browseTagsWav(0.3)}, std::pair{avi, browseTagsAvi(6, 20, 64, 48, 8000)},
              std::pair{mpeg, browseTagsMpeg1(25, 64, 48)}}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_GT(data.size(), 0);
            file.write(data);
        }
        // Replaces the organizer of the base class, so item 1 of 'Videos' is the playable AVI in
        // these tests and not the empty clip.WMV.
        screen->organizers["Videos"] = {7, {"clip.avi"}, QRect(20, 30, 300, 200)};
        screen->organizers["Clips"] = {7, {"second.mpg"}, QRect(20, 30, 300, 200)};
        screen->host.resize(400, 300);
        screen->host.show();
    }
    void TearDown() override
    {
        BrowseMediaPlayer::NoSoundDeviceSaid = false;
        BrowseMedia::TearDown();
    }

    // Runs this test again in a child process (see above); its outcome becomes this test's.
    void runInChild(const char *mode, const QString &pulseServer)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The mode tells the child which branch to take and at the same time keeps it from
        // starting a child of its own.
        environment.insert(QString::fromLatin1(kRealMediaChild), QString::fromLatin1(mode));
        environment.insert(QStringLiteral("PULSE_SERVER"), pulseServer);
        environment.remove(QStringLiteral("QT_MEDIA_BACKEND"));
        // What Qt Multimedia's backends keep until the end of the process is theirs, not ours.
        qvtest::runCurrentTestInChild(environment, QStringLiteral("detect_leaks=0"), 120000);
    }

    // Plays `script` for five seconds of media time and gives how often the item started again.
    int restartsIn5Seconds(const std::string &script, RunResult &result)
    {
        result = run(script);
        BrowseMediaPlayer *playing = player();
        // Without a player the answer is -1, which no expected number of restarts accepts, so it
        // cannot pass for an item that played once.
        if (!playing)
            return -1;
        QElapsedTimer played;
        played.start();
        // The end of a file is reported through the event loop, so the wait has to process events;
        // a plain sleep would leave the count at 0.
        while (played.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Read before the stop tag, which forgets the player and leaves this pointer unfit for
        // use.
        const int restarts = playing->Restarts();
        run(script.find("Video") != std::string::npos ? "%%VideoStop\"'Videos';1\"" : "%%AudioStop\"'Sounds';1\"");
        return restarts;
    }
    void expectRepeats(bool soundOutput)
    {
        for (const char *script : {"%%AudioRepeat\"'Sounds';1\"", "%%VideoRepeat\"'Videos';1\""}) {
            RunResult result;
            const int restarts = restartsIn5Seconds(script, result);
            // The skip leaves only this helper. That is enough because the tests return straight
            // after calling it.
            if (!platform::mediaModuleError().isEmpty())
                GTEST_SKIP() << platform::mediaModuleError().toStdString();
            EXPECT_EQ(result.error, 0) << script << result.message;
            // A 0.3 second item plays at least ten times over in five seconds.
            EXPECT_GE(restarts, 10) << script;
            std::string said;
            for (const BoxRequest &box : result.boxes)
                said += box.text + "|";
            if (soundOutput) {
                EXPECT_EQ(said, "") << script;
            }
        }
    }

    // A one-second MPEG-1 video repeated after a sound tag: where the desktop decodes it, it starts
    // again about every second; where it has no decoder, the user is told so once and nothing
    // repeats. Either way something is seen or said.
    void expectMpegRepeatsOrIsRefused()
    {
        // A sound comes first, so the video must get a player with a panel of its own instead of
        // going on with the sound's, which has none.
        run("%%AudioPlay\"'Sounds';1\"");
        const RunResult result = run("%%VideoRepeat\"'Clips';1\"");
        if (!platform::mediaModuleError().isEmpty())
            GTEST_SKIP() << platform::mediaModuleError().toStdString();
        EXPECT_EQ(result.error, 0) << result.message;
        BrowseMediaPlayer *playing = player();
        ASSERT_NE(playing, nullptr);
        ASSERT_NE(playing->Panel(), nullptr);
        EXPECT_TRUE(playing->Panel()->inherits("QVideoWidget"));
        QElapsedTimer played;
        played.start();
        while (played.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const int restarts = playing->Restarts();
        // Counts in the fixture's `boxes` and not in the run's result, because a decoder may
        // report its failure during the five seconds after the script has ended.
        int refusals = 0;
        for (const BoxRequest &box : boxes)
            refusals += box.text.rfind("Unsupported Video Format: \r\r", 0) == 0 ? 1 : 0;
        std::string said;
        for (const BoxRequest &box : boxes)
            said += box.text + "|";
        run("%%VideoStop\"'Clips';1\"");
        if (refusals == 0) {
            // About five starts fit into the five seconds; three leave room for slow opening and
            // decoding.
            EXPECT_GE(restarts, 3) << "neither repeated nor said why; boxes: " << said;
        } else {
            EXPECT_EQ(refusals, 1) << said;
            EXPECT_EQ(restarts, 0);
        }
    }
};

// AUDIOREPEAT and VIDEOREPEAT on a sound output: the item starts again each time it ends.
TEST_F(BrowseMediaRealPlayer, RepeatedItemsPlayOnAndOnOnASoundOutput)
{
    if (qgetenv(kRealMediaChild) == "sound") {
        expectRepeats(true);
        return;
    }
    // A child started in the other mode has nothing to do here, and going on would start a further
    // process.
    if (qEnvironmentVariableIsSet(kRealMediaChild))
        return;
    // Declared before the server, so it is removed after the server has stopped using it.
    QTemporaryDir server;
    NullSoundServer sound(server.path());
    QString why;
    if (!sound.Start(why))
        GTEST_SKIP() << why.toStdString();
    runInChild("sound", QStringLiteral("unix:") + sound.Socket());
}

// Without any sound service the player still plays and repeats, and says once that nothing is
// heard.
TEST_F(BrowseMediaRealPlayer, RepeatedItemsPlayOnWithoutASoundDevice)
{
    if (qgetenv(kRealMediaChild) == "silent") {
        expectRepeats(false);
        return;
    }
    if (qEnvironmentVariableIsSet(kRealMediaChild))
        return;
    // The folder is new and empty, so nothing listens at the address given below. Naming such an
    // address, instead of leaving the variable unset, keeps the child from finding the user's own
    // sound server.
    QTemporaryDir nowhere;
    runInChild("silent", QStringLiteral("unix:") + nowhere.filePath(QStringLiteral("no-server")));
}

TEST_F(BrowseMediaRealPlayer, AShortMpegVideoRepeatsOrIsRefusedOnASoundOutput)
{
    // The child has inherited the address of the parent's server, so it can play at once; the
    // parent keeps that server alive until runInChild returns.
    if (qgetenv(kRealMediaChild) == "sound") {
        expectMpegRepeatsOrIsRefused();
        return;
    }
    if (qEnvironmentVariableIsSet(kRealMediaChild))
        return;
    QTemporaryDir server;
    NullSoundServer sound(server.path());
    QString why;
    if (!sound.Start(why))
        GTEST_SKIP() << why.toStdString();
    runInChild("sound", QStringLiteral("unix:") + sound.Socket());
}

TEST_F(BrowseMediaRealPlayer, AShortMpegVideoRepeatsOrIsRefusedWithoutASoundDevice)
{
    // The same check as with sound: a missing sound device must neither stop the video from
    // repeating nor count as a refusal of its format.
    if (qgetenv(kRealMediaChild) == "silent") {
        expectMpegRepeatsOrIsRefused();
        return;
    }
    if (qEnvironmentVariableIsSet(kRealMediaChild))
        return;
    QTemporaryDir nowhere;
    runInChild("silent", QStringLiteral("unix:") + nowhere.filePath(QStringLiteral("no-server")));
}

} // namespace browsetagstest
