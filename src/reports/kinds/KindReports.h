#pragma once

// Each diagram kind's own report parts (its verifier, its balancer where it has one, registered by
// file type; its sections of the List reports, registered by command number) with the tables of
// reports/services/DiagramKindReports.h. One function per kind, each called once from
// RegisterReportsParts(); a new kind adds its file here and its call there.
void RegisterStructureChartReports();
void RegisterDataFlowReports();
void RegisterClassModelReports();
void RegisterTaskReports();
void RegisterObjectReports();
void RegisterStateReports();
void RegisterScreenReports();

// The kinds' sections of the List reports alone, without offering them to the Report menus; each
// kind's Register...Reports() calls its own.
void RegisterStructureChartTextSections();
void RegisterClassModelTextSections();
void RegisterTaskTextSections();
void RegisterObjectTextSections();
