#include "app/core/TCommand.h"

TCommand::TCommand(CommandNumber number, TView *view) : fView(view), fCommandNumber(number) {}

TCommand::~TCommand() = default;

void TCommand::Doit() {}
void TCommand::Undoit() {}
void TCommand::Redoit() {}
void TCommand::Commit() {}

TCommand *TCommand::TrackMouse(TrackPhase, SPoint, SPoint, SPoint, bool)
{
    return this;
}

void TCommand::TrackFeedback(TrackPhase, SPoint, SPoint, SPoint, bool) {}
void TCommand::TrackConstrain(TrackPhase, SPoint, SPoint, SPoint &, bool) {}
