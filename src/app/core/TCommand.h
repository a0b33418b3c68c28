#pragma once

#include "runtime/records/QvTypes.h"

#include <memory>

class TDocument;
class TView;

enum TrackPhase : std::int16_t { TrackPress = 0, TrackMove = 1, TrackRelease = 2 };

// An undoable user action. A view makes it, the application posts it, tracks it while the mouse
// moves and performs it (Doit) on release; it then stays the one last command, which Undo undoes
// and redoes, until it is committed. Derived commands override what they need; the base does
// nothing and keeps tracking.
class TCommand {
public:
    TCommand(CommandNumber number, TView *view); // ICommand
    virtual ~TCommand();                         // Free

    TCommand(const TCommand &) = delete;
    TCommand &operator=(const TCommand &) = delete;

    virtual void Doit();
    virtual void Undoit();
    virtual void Redoit();
    virtual void Commit();
    // Returns this command to go on tracking, or nullptr to drop it.
    virtual TCommand *TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove);
    virtual void TrackFeedback(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove);
    // May move `next` (grid, axis lock ...).
    virtual void TrackConstrain(TrackPhase phase, SPoint anchor, SPoint previous, SPoint &next, bool mouseDidMove);
    // Whether the command works on the document (through its view, or directly), so that a
    // document going away can take its pending command with it.
    virtual bool WorksOn(const TDocument *document) const;

    TView *fView;
    bool fCanUndo = true;
    bool fDoneIt = true;
    bool fTracking = false;
    SPoint fFirstPoint;
    SPoint fLastPoint;
    bool fConstrainsMouse = false;
    bool fMouseDidMove = false;
    CommandNumber fCommandNumber;
};

// Does and commits a command outside the undo chain, then frees it: a document's own transfers
// between diagrams and the dialogs another command runs on its way. Nothing for null.
void RunCommandAtOnce(std::unique_ptr<TCommand> command);
