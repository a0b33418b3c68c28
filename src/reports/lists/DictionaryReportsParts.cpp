#include "reports/lists/DictionaryReportsParts.h"

#include "app/services/NotAvailable.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/services/DictionaryWindowServices.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "reports/lists/EntryDetailsDialog.h"
#include "reports/lists/EntryLists.h"
#include "reports/text/TDDTextCom.h"
#include "reports/verify/DictionaryVerify.h"

namespace {

constexpr CommandNumber kVerifyDictionary = 522;
constexpr CommandNumber kListEntries = 523;
constexpr CommandNumber kWhereUsed = 527;
constexpr CommandNumber kVerifyRequirements = 529;
constexpr CommandNumber kListRequirements = 530;
constexpr CommandNumber kEntryDetails = 553;

void postReport(TDictDoc &document, CommandNumber number)
{
    if (!TextReportRoutineAvailable(number)) {
        ReportNotAvailable(number == kEntryDetails ? "List Entry Details" : "This report");
        return;
    }
    StartTextReport(&document, number, nullptr);
}

} // namespace

void RegisterDictionaryTextReports()
{
    RegisterTextReportRoutine(kVerifyDictionary, RunVerifyDictionary);
    RegisterTextReportRoutine(kVerifyRequirements, RunVerifyRequirements);
    RegisterTextReportRoutine(kListEntries, DoListEntries);
    RegisterTextReportRoutine(kListRequirements, DoListEntries);
    RegisterTextReportRoutine(kWhereUsed, DoWhereUsed);
    RegisterTextReportRoutine(kEntryDetails, DoListEntryFieldsSections);

    DictionaryCommandHooks.TextReport.Register(
        [](TDataDoc &dictionary, CommandNumber number) { postReport(dictionary, number); });
    DictionaryWindowHooks.PostTextReport.Register(postReport);
}
