#pragma once

// Registers the reports and verification: the text report command's routines, the report
// commands of the diagram kinds' menus that work so far (Verify Diagram, Balance Diagram), and
// the imports' report delivery.
void RegisterReportsParts();
