/*
 * Supplies the neutral defaults that commands build on, links a command to a document through its
 * view, and can run one straight through Doit and Commit.
 */
#include "app/core/TCommand.h"

#include "app/core/TView.h"

TCommand::TCommand(CommandNumber number, TView *view) : fView(view), fCommandNumber(number) {}

TCommand::~TCommand() = default;

void TCommand::Doit() {}
void TCommand::Undoit() {}
void TCommand::Redoit() {}
void TCommand::Commit() {}

bool TCommand::WorksOn(const TDocument *document) const
{
    // The null tests come first, so a null document never matches a view whose fDocument is null.
    return document && fView && fView->fDocument == document;
}

TCommand *TCommand::TrackMouse(TrackPhase, SPoint, SPoint, SPoint, bool)
{
    return this;
}

void TCommand::TrackFeedback(TrackPhase, SPoint, SPoint, SPoint, bool) {}
void TCommand::TrackConstrain(TrackPhase, SPoint, SPoint, SPoint &, bool) {}

void RunCommandAtOnce(std::unique_ptr<TCommand> command)
{
    if (!command)
        return;
    command->Doit();
    command->Commit();
}
