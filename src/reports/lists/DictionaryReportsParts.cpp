/*
 * Ties the list and verify command numbers to the routines that run them, and passes report
 * requests from the dictionary's hooks on to the text-report starter. Registration has to come
 * before a report is posted, because posting first asks whether the number has a routine and shows
 * a not-available notice when it has none.
 */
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
#include "dictionary/document/DictionaryCommandNumbers.h"
#include "requirements/document/RequirementCommandNumbers.h"

namespace {

void postReport(TDictDoc &document, CommandNumber number)
{
    if (!TextReportRoutineAvailable(number)) {
        ReportNotAvailable(number == kEntryDetailsCommand ? "List Entry Details" : "This report");
        return;
    }
    StartTextReport(&document, number, nullptr);
}

} // namespace

void RegisterDictionaryTextReports()
{
    RegisterTextReportRoutine(kVerifyDictionaryCommand, RunVerifyDictionary);
    RegisterTextReportRoutine(kVerifyRequirementsCommand, RunVerifyRequirements);
    RegisterTextReportRoutine(kListEntriesCommand, DoListEntries);
    RegisterTextReportRoutine(kListRequirementsCommand, DoListEntries);
    RegisterTextReportRoutine(kWhereUsedCommand, DoWhereUsed);
    RegisterTextReportRoutine(kEntryDetailsCommand, DoListEntryFieldsSections);

    // The hook hands over a TDataDoc, which converts to the TDictDoc reference that postReport
    // takes.
    DictionaryCommandHooks.TextReport.Register(
        [](TDataDoc &dictionary, CommandNumber number) { postReport(dictionary, number); });
    DictionaryWindowHooks.PostTextReport.Register(postReport);
}
