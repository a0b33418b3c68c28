#pragma once

#include "platform/FilePath.h"

#include "runtime/records/QvTypes.h"
#include "screen/browse/BrowseScript.h"
#include "screen/browse/BrowseState.h"
#include "screen/widgets/OrganizerBrowseControls.h"
#include "screen/widgets/ScreenBrowseHost.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QWidget;
class TDgmShape;
class TMidi;
namespace platform {
class MidiOutput;
}
class TScreenDoc;
class TScreenView;

// What browse mode asks of the screen window. The window answers for its own controls; a window
// that has no such control (or a test without a window) keeps the default, which does nothing.
class BrowseWindow {
public:
    virtual ~BrowseWindow() = default;
    // Keeps the window's place in the document's SavedWindowRect and maximises it; puts it back.
    virtual void MaximiseForBrowse() {}
    virtual void RestoreAfterBrowse() {}
    // The Table of Contents in its browse state (title "Browse Mode" and the browse note).
    virtual void SetContentsBrowseState(bool /*on*/) {}
    virtual void ShowBrowseNote(const std::string & /*note*/) {}
    // Clicks the selection arrow: browse mode ends.
    virtual void ClickSelectionArrow() {}
    // The in-place edit box over a rectangle of the diagram (document pixels).
    virtual void ShowEditBox(const SRect & /*box*/, const std::string & /*text*/) {}
    virtual void HideEditBox() {}
    virtual bool EditBoxVisible() const { return false; }
    virtual std::string EditBoxText() const { return {}; }
    // The web page and media controls of internet and video organizers. Answers false when the
    // window cannot show them.
    // `page` is a web address or a file path as the organizer records it.
    virtual bool ShowWebPage(const SRect & /*area*/, const std::string & /*page*/) { return false; }
    virtual bool PlayVideo(const SRect & /*area*/, const platform::FilePath & /*path*/) { return false; }
    virtual void HideMediaControls() {}
    // The window is the active document window (the browse timer waits while another is).
    virtual bool IsActiveWindow() const { return true; }
    // The left Windows key and Shift are held together.
    virtual bool QuitKeysHeld() const { return false; }
    // Shows a browse script in a new read-only text window.
    virtual void PresentScript(const platform::FilePath & /*path*/, const std::string & /*text*/) {}
    // Paints the window now, so that a script's changes show before a wait.
    virtual void RefreshNow() {}
    // The widget over which scripts place video, the media player and web pages; null for none.
    virtual QWidget *MediaHost() const { return nullptr; }
};

// How a browse script runs: the file at `path` is run as a tool script, with the presets set in
// the engine's variable table first; the engine's closing tag reads the values back (through
// ScreenBrowser::RefreshFromScript). False when no script engine can run it.
using BrowseScriptRunner = std::function<bool(const platform::FilePath &path, const BrowseScript &script)>;

class ScreenBrowser;
// The runner of browse mode: reads the file back and runs it through the report-script engine,
// with the file's folder as script folder.
bool RunBrowseScriptInEngine(ScreenBrowser &browser, const platform::FilePath &path, const BrowseScript &script);

// One run of a screen document as a prototype: the state of browse mode from entering to leaving.
// While it runs it is the widgets' ScreenBrowseHost and the organizers' OrganizerBrowseControls,
// and everything happens on the user-interface thread; waits are timers, so the window stays
// responsive.
class ScreenBrowser : public QObject, public ScreenBrowseHost, public OrganizerBrowseControls {
    Q_OBJECT
public:
    static constexpr int kTickMilliseconds = 100;
    static constexpr int kHoverWaitMilliseconds = 500;
    static constexpr std::int16_t kLastTabNumber = 999;

    ScreenBrowser(TScreenDoc &document, TScreenView &view, BrowseWindow *window);
    ~ScreenBrowser() override;

    // The browse run of the screen document now running, if any.
    static ScreenBrowser *Active();

    // Entering and leaving --------------------------------------------------------------------------
    // The duplicate-name check: true when browse mode may start, else the refusal is shown.
    bool CheckUniqueNames();
    void Enter();
    void Leave();
    bool Running() const { return fRunning; }
    // The window is going: leaving afterwards touches none of its controls.
    void DetachWindow() { fWindow = nullptr; }
    TScreenDoc &Document() const { return fDocument; }
    TScreenView &View() const { return fView; }
    QWidget *MediaHost() const { return fWindow ? fWindow->MediaHost() : nullptr; }

    // What the window passes on ---------------------------------------------------------------------
    // A press of the Browse tool at a diagram point.
    void Click(SPoint p);
    // The pointer over the drawing image at a diagram point.
    void MouseMove(SPoint p);
    void Tab();
    // Enter in the edit box.
    void EditBoxEntered();
    // One tick of the browse timer (the timer calls it every 100 ms).
    void TimerTick();

    // Services of the widgets ----------------------------------------------------------------------
    void EndBrowseEdit(TDgmShape *exception);
    void ResetBrowseSelections();
    void HideBrowseControls();

    // The engine's closing tag: the variables of the run go into the objects and the view is
    // redrawn.
    void RefreshFromScript(const BrowseVariableLookup &lookup);
    // Whether the run's tags may start `program` with `argument` (Windows-1252): the prototype is a
    // document from outside, so the user is asked the first time it would start one. A run a click
    // started says so when the prototype was refused earlier; hovers and timers stay quiet.
    bool MayStartProgram(const std::string &program, const std::string &argument) const;

    // ScreenBrowseHost.
    std::int16_t CurrentScreen() const override;
    std::string ScreenName(std::int16_t screen) const override;
    void PushScreenHistory(std::int16_t screen) override;
    std::int16_t PopScreenHistory() override;
    void GotoScreen(std::int16_t screen) override;
    void SetBrowseNote(const std::string &note) override;
    void RunBrowseScript(TDgmShape &widget, const std::string &script, SPoint hotspot, std::int16_t hover) override;
    void ForEachScreenShape(const std::function<void(TDgmShape &)> &visit) override;
    void SetBrowseTabIndex(std::int16_t number) override { fTabIndex = number; }
    void SetBrowseFocus(TDgmShape *widget) override;
    void ShowBrowseEdit(TDgmShape &widget, std::int16_t width) override;
    void Redraw() override;
    std::int16_t FindScreen(const std::string &name) const override;

    // OrganizerBrowseControls.
    void EditCell(TTable &table, const SRect &box, const std::string &text) override;
    std::string EditedCellText() const override;
    void ShowWebPage(const SRect &area, const std::string &path) override;
    void OpenWebAddress(const std::string &url) override;
    void PlayVideo(const SRect &area, const platform::FilePath &path) override;

    // State, readable by the window and tests.
    std::int32_t TimerCount() const { return fTimerCount; }
    void SetTimerCount(std::int32_t count) { fTimerCount = count; }
    std::int16_t TabIndex() const { return fTabIndex; }
    const ScreenHistory &History() const { return fHistory; }
    BrowseTimers &Timers() { return fTimers; }
    const std::string &BrowseNote() const { return fNote; }
    TDgmShape *HoverShape() const;
    bool HoverWaiting() const { return fHoverWait.isActive(); }
    bool TimerRunning() const { return fTimer.isActive(); }
    TMidi *Midi() const { return fMidi.get(); }
    // When set, the MIDI output browse mode opens is made by it instead of the system's (tests).
    static std::function<std::unique_ptr<platform::MidiOutput>()> MakeNoteOutput;

    // Where scripts run; the default is RunBrowseScriptInEngine. Tests put their own.
    void SetScriptRunner(BrowseScriptRunner runner) { fRunner = std::move(runner); }
    // The folder of the script files; the default is the option ScriptPath.
    void SetScriptFolder(platform::FilePath folder) { fScriptFolder = std::move(folder); }
    // The file name a run now takes, before a suffix that keeps it off an existing file.
    std::function<std::string()> ScriptFileStem;
    // The path of the last script file the run wrote (deleted again after the run).
    const platform::FilePath &LastScriptPath() const { return fLastScriptPath; }

private:
    void hoverStep(TDgmShape *hit, SPoint p);
    void finishHoverWait();
    TDgmShape *visibleShapeAt(SPoint p, bool openMenusFirst);
    bool visibleInBrowse(const TDgmShape &shape) const;
    platform::FilePath scriptFolder() const;
    // Writes the script into a new file of the folder; empty when it could not be written.
    platform::FilePath writeScriptFile(const std::string &text);
    void scriptsUnavailable();
    void mediaUnavailable(const std::string &what, const std::string &path);

    TScreenDoc &fDocument;
    TScreenView &fView;
    BrowseWindow *fWindow;
    bool fRunning = false;
    ScreenHistory fHistory;
    BrowseTimers fTimers;
    KeptLooks fKeptLooks;
    std::int32_t fTimerCount = 0;
    std::int16_t fTabIndex = 0;
    std::string fNote;
    QTimer fTimer;
    QTimer fHoverWait;
    // The object under the pointer when the wait began, and where; its hover runs after the wait.
    TDgmShape *fPendingHit = nullptr;
    SPoint fPendingPoint{0, 0};
    std::unique_ptr<TMidi> fMidi;
    BrowseScriptRunner fRunner;
    platform::FilePath fScriptFolder;
    platform::FilePath fLastScriptPath;
    bool fToldScriptsUnavailable = false;
    bool fToldMediaUnavailable = false;
    // A script runs (a message of the engine may wait for the user meanwhile): ticks and hovers
    // that come in the while start no run of their own.
    bool fInScript = false;
    // The running script was started by a hover or a timer, not by a click.
    bool fScriptUnasked = false;
    ScreenBrowseHost *fPreviousHost = nullptr;
    OrganizerBrowseControls *fPreviousControls = nullptr;
};
