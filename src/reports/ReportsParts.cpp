#include "reports/ReportsParts.h"

#include "app/documents/DocumentSlots.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/services/ERDCommandHooks.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramImportServices.h"
#include "diagram/services/DiagramReportCommands.h"
#include "dictionary/model/TDictDoc.h"
#include "reports/balance/DiagramBalance.h"
#include "reports/lists/DictionaryReportsParts.h"
#include "reports/merge/DiagramMerge.h"
#include "reports/text/DiagramTextReports.h"
#include "reports/text/ListDiagrams.h"
#include "reports/text/TDDTextCom.h"
#include "reports/verify/DiagramVerify.h"
#include "reports/verify/ReferenceVerify.h"
#include "reports/verify/StateTableVerify.h"

namespace {

constexpr CommandNumber kVerifyReferences = 518;
constexpr CommandNumber kMerge = 519;
constexpr CommandNumber kVerifyDiagram = 520;
constexpr CommandNumber kVerifyRequirementReferences = 532;
constexpr CommandNumber kListDiagrams = 533;
constexpr CommandNumber kVerifyTable = 528;
constexpr CommandNumber kAddText = 525;
constexpr CommandNumber kBalanceDiagram = 526;

void startDiagramReport(TMultiDoc &document, CommandNumber number)
{
    StartTextReport(CurrentDictionaryDocument(), number, &document);
}

// The model generators merge the diagram they have just built: that document alone, without the
// dialog, at once.
void mergeGeneratedModel(TERDDoc &document)
{
    auto *dictionary = dynamic_cast<TDataDoc *>(CurrentDictionaryDocument());
    if (!dictionary)
        return;
    const bool dialogs = dictionary->fState.MergeDialogs;
    const bool all = dictionary->fState.MergeAllDocuments;
    dictionary->fState.MergeDialogs = false;
    dictionary->fState.MergeAllDocuments = false;
    RunTextReport(dictionary, kMerge, &document);
    dictionary->fState.MergeDialogs = dialogs;
    dictionary->fState.MergeAllDocuments = all;
}

} // namespace

void RegisterReportsParts()
{
    RegisterTextReportRoutine(kVerifyDiagram, DoCommonVerifyDgm);
    RegisterTextReportRoutine(kBalanceDiagram, DoCommonBalanceDgm);
    RegisterTextReportRoutine(kVerifyReferences, RunVerifyDictionaryReferences);
    RegisterTextReportRoutine(kMerge, RunMerge);
    RegisterTextReportRoutine(kListDiagrams, DoListDgm);
    RegisterTextReportRoutine(kVerifyTable, DoSTDVerifyTable);
    RegisterTextReportRoutine(kVerifyRequirementReferences, RunVerifyRequirementReferences);
    RegisterDictionaryTextReports();
    RegisterDiagramTextReports();

    RegisterDiagramReportCommand(kVerifyDiagram, startDiagramReport);
    RegisterDiagramReportCommand(kBalanceDiagram, startDiagramReport);
    RegisterDiagramReportCommand(kVerifyReferences, startDiagramReport);
    RegisterDiagramReportCommand(kMerge, startDiagramReport);
    RegisterDiagramReportCommand(kListDiagrams, startDiagramReport);
    RegisterERDDocumentCommand(kMerge, [](TERDDoc &document, CommandNumber number) {
        if (document.MergingGeneratedModel)
            mergeGeneratedModel(document);
        else
            startDiagramReport(document, number);
    });
    RegisterDiagramReportCommand(kVerifyRequirementReferences, startDiagramReport);
    // Class and data models verify, balance and check references through the same report command.
    for (const CommandNumber report :
         {kVerifyDiagram, kBalanceDiagram, kVerifyReferences, kVerifyRequirementReferences, kListDiagrams})
        RegisterERDDocumentCommand(report, [](TERDDoc &document, CommandNumber number) {
            startDiagramReport(document, number);
        });

    DiagramImportHooks.AppendReportToTextWindow.Register(
        [](TMultiDoc &document) { RunTextReport(CurrentDictionaryDocument(), kAddText, &document); });
}
