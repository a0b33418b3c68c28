#pragma once

class TApp;

// The report run's share of start-up: the engine behind tool, timed and dialog-tool scripts.
void RegisterReportRunParts();
// Report > HTML Report.
void RegisterReportRunCommands(TApp &app);
