/*
 * Keeps a program-wide table from command number to report function, and both the menu enabling
 * and the running of reports consult it. A menu command passes through DoDiagramReportCommand,
 * which checks that the number belongs to the calling kind, commits the last command and hands
 * over to RunDiagramReportCommand. That either calls the registered function or tells the user the
 * report is not available. Registration has to come first for an item to be enabled.
 */
#include "diagram/commands/DiagramReportCommands.h"
#include "app/core/CommandNumbers.h"
#include "diagram/view/DiagramCommandNumbers.h"
#include "runtime/services/ServiceTable.h"

#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/services/NotAvailable.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/UnavailableCommandHint.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

ServiceTable<CommandNumber, DiagramReportCommand> &commands()
{
    // Constructed on first use, so registering works even during the start-up of other static
    // objects.
    static ServiceTable<CommandNumber, DiagramReportCommand> registered;
    return registered;
}

// The reports are named as the menus name them.
std::string reportName(CommandNumber number)
{
    switch (number) {
    case kVerifyReferencesCommand:
        return "Verifying dictionary references (Report > Verify > Dictionary References)";
    case cmdMerge:
        return "Merging a diagram into the dictionary (Report > Merge)";
    case kVerifyDiagramCommand:
        return "Checking a diagram (Report > Verify > Diagram...)";
    case kBalanceDiagramCommand:
        return "Balancing a diagram (Report > Verify > Balance Diagram...)";
    case kVerifyTableCommand:
        return "Checking a state table (Report > Verify > Table...)";
    case kVerifyRequirementReferencesCommand:
        return "Verifying requirement references (Report > Verify > Requirement References)";
    case kListDiagramsCommand:
        return "The diagram text report (Report > List > Diagrams...), which writes a diagram in the language "
               "that Report > Import > Diagrams... reads,";
    default:
        return "Report command " + std::to_string(number);
    }
}

} // namespace

void RegisterDiagramReportCommand(CommandNumber number, DiagramReportCommand command)
{
    commands().Register(number, std::move(command));
}

void UnregisterDiagramReportCommand(CommandNumber number)
{
    commands().Unregister(number);
}

bool DiagramReportCommandAvailable(CommandNumber number)
{
    const auto found = commands().find(number);
    // A number registered with an empty function counts as unavailable, which keeps the run below
    // from calling an empty std::function.
    return found != commands().end() && found->second;
}

bool RunDiagramReportCommand(TMultiDoc &document, CommandNumber number)
{
    if (!DiagramReportCommandAvailable(number)) {
        ReportNotAvailable(reportName(number));
        return false;
    }
    // A copy: the command may register or unregister while it runs.
    const DiagramReportCommand command = *commands().Find(number);
    command(document, number);
    return true;
}

bool DoDiagramReportCommand(TMultiDoc &document, CommandNumber number, std::span<const CommandNumber> reports)
{
    // A number outside the kind's own list is turned down before anything is committed, so the
    // caller can still offer it elsewhere.
    if (std::find(reports.begin(), reports.end(), number) == reports.end())
        return false;
    // The last command is committed before the report runs, and also when the report then proves
    // unavailable. Without an application object this step is skipped.
    if (App)
        App->CommitLastCommand();
    // The result is dropped on purpose: true from here means the number was one of `reports`, even
    // if the user was only told that it is not available.
    RunDiagramReportCommand(document, number);
    return true;
}

bool DoDiagramReportCommand(TMultiDoc &document, CommandNumber number, std::initializer_list<CommandNumber> reports)
{
    // The span points into the initializer list's array, which lives until the call ends; the span
    // must not be kept beyond that.
    return DoDiagramReportCommand(document, number, std::span<const CommandNumber>(reports.begin(), reports.size()));
}

void EnableDiagramReportCommands(TMultiDoc &document, std::initializer_list<CommandNumber> dictionaryListed,
                                 std::initializer_list<CommandNumber> plain, const char *notBuilt)
{
    for (CommandNumber n : plain) {
        EnableCommand(n, DiagramReportCommandAvailable(n));
        ExplainUnavailableCommand(n, DiagramReportCommandAvailable(n), notBuilt);
    }
    // Made once, since the hint depends on the document and not on the command number.
    const std::string dictionaryHint = DictionaryListingHint(document);
    for (CommandNumber n : dictionaryListed)
        EnableListedReportCommand(n, DiagramReportCommandAvailable(n), document.ListedInDictionary, dictionaryHint,
                                  notBuilt);
    // Handled on each call, so a kind need not name this command in either list; it depends on the
    // requirement listing instead of the dictionary's.
    EnableListedReportCommand(kVerifyRequirementReferencesCommand,
                              DiagramReportCommandAvailable(kVerifyRequirementReferencesCommand),
                              document.ListedInRequirements, RequirementListingHint(document), notBuilt);
}

void ResetDiagramReportCommands()
{
    commands().Clear();
}
