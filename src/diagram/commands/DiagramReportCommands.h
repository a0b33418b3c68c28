#pragma once

#include "runtime/records/QvTypes.h"

#include <functional>
#include <initializer_list>
#include <span>

class TMultiDoc;

// The report commands of the diagram kinds' Report menus that the reports subsystem carries out:
// 518 Verify Dictionary References, 519 Merge, 520 Verify Diagram, 526 Balance Diagram, 528 Verify
// Table, 532 Verify Requirement References, 533 List Diagrams, and the kinds' own lists. This is the
// one table every kind enables and runs them from (data flow, structure chart, object, task,
// screen, class and data, and state documents): until a number is registered the kinds keep its
// menu item disabled, and a call says it is not available.
using DiagramReportCommand = std::function<void(TMultiDoc &, CommandNumber)>;

void RegisterDiagramReportCommand(CommandNumber number, DiagramReportCommand command);
void UnregisterDiagramReportCommand(CommandNumber number);
bool DiagramReportCommandAvailable(CommandNumber number);
// False (and "not available" said) when nothing is registered for the number.
bool RunDiagramReportCommand(TMultiDoc &document, CommandNumber number);
// A report command of a kind's menus (one of `reports`): the last command is committed and the
// report runs. False for any other number.
bool DoDiagramReportCommand(TMultiDoc &document, CommandNumber number, std::span<const CommandNumber> reports);
bool DoDiagramReportCommand(TMultiDoc &document, CommandNumber number, std::initializer_list<CommandNumber> reports);
// The report items of a kind's menus: those of `dictionaryListed` wait for the current dictionary
// to list the diagram, 532 (Verify Requirement References) for the requirement document to, and
// those of `plain` only for their report. A grey item says why (`notBuilt` while its report is
// missing, else what to do to have the diagram listed).
void EnableDiagramReportCommands(TMultiDoc &document, std::initializer_list<CommandNumber> dictionaryListed,
                                 std::initializer_list<CommandNumber> plain, const char *notBuilt);
// Forgets every registration (tests).
void ResetDiagramReportCommands();
