#pragma once

#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/core/TCommand.h"
#include "app/core/TDocument.h"
#include "app/core/TDocumentWindow.h"
#include "app/core/TFrameForm.h"
#include "app/core/TView.h"
#include "app/options/AppOptions.h"
#include "app/services/AppHooks.h"
#include "runtime/MsgB.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace apptest {

// Puts every seam and option of the framework back to its factory state, with the configured
// folders cleared so the start-up folder check stays quiet unless a test asks for it.
void ResetFramework();

// Records every box and answers questions from a script (Yes when the script is empty).
class BoxRecorder {
public:
    BoxRecorder();
    ~BoxRecorder();
    std::vector<BoxRequest> seen;
    std::deque<BoxAnswer> answers;
};

// A shared log of what commands, views and documents were asked to do.
using Log = std::vector<std::string>;

class RecordingDocument : public TDocument {
public:
    RecordingDocument(std::string type, Log *log) : TDocument(std::move(type)), fLog(log) {}
    void DoMenuCommand(CommandNumber n) override { fLog->push_back("document " + std::to_string(n)); }
    void Save1Click() override { fLog->push_back("save " + fFilename); }
    void DoSetupMenus() override
    {
        for (CommandNumber n : enables)
            EnableCommand(n, true);
    }
    Log *fLog;
    std::vector<CommandNumber> enables;
};

struct TrackStep {
    TrackPhase phase;
    SPoint anchor, previous, next;
    bool moved;
};

class RecordingCommand : public TCommand {
public:
    RecordingCommand(CommandNumber n, TView *view, Log *log) : TCommand(n, view), fLog(log) {}
    ~RecordingCommand() override { fLog->push_back("free"); }
    void Doit() override { fLog->push_back("doit"); }
    void Undoit() override { fLog->push_back("undoit"); }
    void Redoit() override { fLog->push_back("redoit"); }
    void Commit() override { fLog->push_back("commit"); }
    TCommand *TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool moved) override
    {
        steps.push_back({phase, anchor, previous, next, moved});
        return dropOnMove && phase == TrackMove ? nullptr : this;
    }
    Log *fLog;
    std::vector<TrackStep> steps;
    bool dropOnMove = false;
};

// A view that logs its share of dispatch and, on a press or a chosen command, posts a command.
class RecordingView : public TView {
public:
    RecordingView(TDocument *document, QWidget *image, Log *log) : TView(document, image), fLog(log) {}
    void DoMouseCommand(SPoint p) override;
    void DoMenuCommand(CommandNumber n) override;
    Log *fLog;
    CommandNumber postOn = 0;
    RecordingCommand *posted = nullptr;
};

// Opens a document window of the given type in the frame; returns its view.
RecordingView *OpenWindow(TFrameForm &frame, const std::string &type, Log *log);

// Processes events until `done` holds or about two seconds passed.
bool WaitFor(const std::function<bool()> &done);

class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<TFrameForm> frame;
    Log log;
};

// Ten open dictionaries, one in every dictionary place (no reference lists).
std::vector<std::unique_ptr<TDocument>> FillDictionarySlots();

} // namespace apptest
