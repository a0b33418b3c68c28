#pragma once

#include "runtime/records/QvTypes.h"

#include <functional>

class TMultiDoc;

// The report commands of the diagram kinds' menus that the reports subsystem carries out: 518
// Verify Dictionary References, 519 Merge, 520 Verify Diagram, 526 Balance Diagram, 532 Verify
// Requirement References, 533 List Diagrams. One registration serves every kind that offers the
// command (data flow, structure chart, object, task and state documents); until a number is
// registered the kinds keep its menu item disabled, and a call says it is not available. Class
// models hand theirs over through their own hooks.
using DiagramReportCommand = std::function<void(TMultiDoc &, CommandNumber)>;

void RegisterDiagramReportCommand(CommandNumber number, DiagramReportCommand command);
void UnregisterDiagramReportCommand(CommandNumber number);
bool DiagramReportCommandAvailable(CommandNumber number);
// False (and "not available" said) when nothing is registered for the number.
bool RunDiagramReportCommand(TMultiDoc &document, CommandNumber number);
// Forgets every registration (tests).
void ResetDiagramReportCommands();
