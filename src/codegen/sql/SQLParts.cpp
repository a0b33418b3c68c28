#include "codegen/sql/SQLParts.h"

#include "codegen/driver/GenerateEntryCode.h"
#include "codegen/sql/SQLGenerator.h"
#include "codegen/sql/SQLNaming.h"
#include "dictionary/services/DictionaryCodeServices.h"
#include "entrydialogs/services/EntryDialogCodeServices.h"

void RegisterSQLParts()
{
    // The dictionary compares and stores these names, so it gets them bare: no schema, no quotes.
    DictionaryCodeHooks.MakeSQLName.Register(
        [](TDataDoc &dictionary, const std::string &name) { return MakeSQLName(dictionary, name, false, false); });
    EntryDialogCodeHooks.MakeDefaultViewCode.Register(
        [](TDataDoc &dictionary, std::int32_t viewID) { return MakeDefaultViewCode(dictionary, viewID); });
    // One entry's statements for one pass, as the other languages answer the entry code call. The
    // call carries no relationship lists (a diagram's script run has them) and writes no banner or
    // pass head: those belong to whole script runs (GenerateSQLScript).
    RegisterLanguageGenerator(codelanguage::SQL, [](const LanguageRequest &request) {
        SQLScriptRun run;
        run.ReportMissingEntry = [](const std::string &name) {
            AskMissingEntry(name);
            return !GenerationStopped;
        };
        GenerateSQLEntry(request.Dictionary, run, request.EntryID, request.Fragment, {}, {}, request.FileName,
                         request.Output);
        if (run.Stopped)
            GenerationStopped = true;
    });
}
