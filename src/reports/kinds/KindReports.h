#pragma once

// Each diagram kind's own report parts (its verifier, its balancer where it has one), registered
// by file type with the tables of reports/services/DiagramKindReports.h. One function per kind,
// each called once from RegisterReportsParts(); a new kind adds its file here and its call there.
void RegisterStructureChartReports();
void RegisterDataFlowReports();
void RegisterClassModelReports();
void RegisterTaskReports();
void RegisterObjectReports();
void RegisterStateReports();
void RegisterScreenReports();
