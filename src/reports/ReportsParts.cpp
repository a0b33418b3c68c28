#include "reports/ReportsParts.h"

#include "app/documents/DocumentSlots.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/services/ERDCommandHooks.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramImportServices.h"
#include "diagram/services/DiagramReportCommands.h"
#include "reports/balance/DiagramBalance.h"
#include "reports/lists/DictionaryReportsParts.h"
#include "reports/text/DiagramTextReports.h"
#include "reports/text/TDDTextCom.h"
#include "reports/verify/DiagramVerify.h"

namespace {

constexpr CommandNumber kVerifyDiagram = 520;
constexpr CommandNumber kAddText = 525;
constexpr CommandNumber kBalanceDiagram = 526;

void startDiagramReport(TMultiDoc &document, CommandNumber number)
{
    StartTextReport(CurrentDictionaryDocument(), number, &document);
}

} // namespace

void RegisterReportsParts()
{
    RegisterTextReportRoutine(kVerifyDiagram, DoCommonVerifyDgm);
    RegisterTextReportRoutine(kBalanceDiagram, DoCommonBalanceDgm);
    RegisterDictionaryTextReports();
    RegisterDiagramTextReports();

    RegisterDiagramReportCommand(kVerifyDiagram, startDiagramReport);
    RegisterDiagramReportCommand(kBalanceDiagram, startDiagramReport);
    // Class and data models verify and balance through the same report command.
    for (const CommandNumber report : {kVerifyDiagram, kBalanceDiagram})
        RegisterERDDocumentCommand(report, [](TERDDoc &document, CommandNumber number) {
            startDiagramReport(document, number);
        });

    DiagramImportHooks.AppendReportToTextWindow.Register(
        [](TMultiDoc &document) { RunTextReport(CurrentDictionaryDocument(), kAddText, &document); });
}
