/*
 * Connects the report commands to the code that runs them, with two kinds of registration keyed by
 * command number: one names the routine that does the report, the other what a diagram's menu does
 * with the command. A menu command hands its document and number on to the text report, together
 * with the dictionary that is current at that moment. RegisterReportsParts has to run before these
 * commands are used.
 */
#include "reports/ReportsParts.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/CommandNumbers.h"
#include "app/documents/DocumentSlots.h"
#include "classmodel/model/TERDDoc.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramImportServices.h"
#include "diagram/commands/DiagramReportCommands.h"
#include "dictionary/document/TDictDoc.h"
#include "reports/balance/DiagramBalance.h"
#include "reports/kinds/KindReports.h"
#include "reports/lists/DictionaryReportsParts.h"
#include "reports/merge/DiagramMerge.h"
#include "reports/text/ListDiagrams.h"
#include "reports/text/TDDTextCom.h"
#include "reports/verify/DiagramVerify.h"
#include "reports/verify/ReferenceVerify.h"
#include "reports/verify/StateTableVerify.h"

namespace {

// Shared by six menu commands; the number is what tells their reports apart.
void startDiagramReport(TMultiDoc &document, CommandNumber number)
{
    StartTextReport(CurrentDictionaryDocument(), number, &document);
}

// The model generators merge the diagram they have just built: that document alone, without the
// dialog, at once.
void mergeGeneratedModel(TERDDoc &document)
{
    auto *dictionary = dynamic_cast<TDataDoc *>(CurrentDictionaryDocument());
    // Without a current dictionary, or with one that is not a TDataDoc, there are no merge flags
    // to set and nothing is merged.
    if (!dictionary)
        return;
    // The flags belong to the dictionary and outlive this merge, so they are saved here and put
    // back once RunTextReport returns; the merge has to read them before that.
    const bool dialogs = dictionary->fState.MergeDialogs;
    const bool all = dictionary->fState.MergeAllDocuments;
    dictionary->fState.MergeDialogs = false;
    dictionary->fState.MergeAllDocuments = false;
    RunTextReport(dictionary, cmdMerge, &document);
    dictionary->fState.MergeDialogs = dialogs;
    dictionary->fState.MergeAllDocuments = all;
}

} // namespace

void RegisterReportsParts()
{
    RegisterTextReportRoutine(kVerifyDiagramCommand, DoCommonVerifyDgm);
    RegisterTextReportRoutine(kBalanceDiagramCommand, DoCommonBalanceDgm);
    RegisterTextReportRoutine(kVerifyReferencesCommand, RunVerifyDictionaryReferences);
    RegisterTextReportRoutine(cmdMerge, RunMerge);
    RegisterTextReportRoutine(kListDiagramsCommand, DoListDgm);
    RegisterTextReportRoutine(kVerifyTableCommand, DoSTDVerifyTable);
    RegisterTextReportRoutine(kVerifyRequirementReferencesCommand, RunVerifyRequirementReferences);
    RegisterDictionaryTextReports();

    // Each kind's own verifier and balancer, by file type, and its sections of the List reports.
    RegisterStructureChartReports();
    RegisterDataFlowReports();
    RegisterClassModelReports();
    RegisterTaskReports();
    RegisterObjectReports();
    RegisterStateReports();
    RegisterScreenReports();

    // One registration per report serves every kind's Report menu, class and state models included.
    RegisterDiagramReportCommand(kVerifyDiagramCommand, startDiagramReport);
    RegisterDiagramReportCommand(kBalanceDiagramCommand, startDiagramReport);
    RegisterDiagramReportCommand(kVerifyReferencesCommand, startDiagramReport);
    // A TERDDoc with MergingGeneratedModel set is merged at once with both flags off; any other
    // document, a TERDDoc without that mark included, takes the usual way.
    RegisterDiagramReportCommand(cmdMerge, [](TMultiDoc &document, CommandNumber number) {
        auto *model = dynamic_cast<TERDDoc *>(&document);
        if (model && model->MergingGeneratedModel)
            mergeGeneratedModel(*model);
        else
            startDiagramReport(document, number);
    });
    RegisterDiagramReportCommand(kVerifyTableCommand, startDiagramReport);
    RegisterDiagramReportCommand(kVerifyRequirementReferencesCommand, startDiagramReport);
    RegisterDiagramReportCommand(kListDiagramsCommand, startDiagramReport);

    // The lambda asks for the dictionary at each call, since the current one may change after
    // registration.
    DiagramImportHooks.AppendReportToTextWindow.Register(
        [](TMultiDoc &document) { RunTextReport(CurrentDictionaryDocument(), kAddTextCommand, &document); });
}
