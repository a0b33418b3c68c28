// The requirement document's own menu commands; the others go to the dictionary document.
#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/services/DictionaryWindowServices.h"
#include "dictionary/form/EntryFormCommands.h"
#include "requirements/dialogs/TCstmRqVDlg.h"
#include "requirements/dialogs/TTemplateForm.h"
#include "requirements/document/TRqtDoc.h"
#include "runtime/messages/MsgB.h"
#include "diagram/view/DiagramCommandNumbers.h"
#include "dictionary/document/DictionaryCommandNumbers.h"
#include "requirements/document/RequirementCommandNumbers.h"

namespace {

constexpr MessageNumber kInvalidEntryName = 55;

// The current dictionary lists this document among its references.
bool currentDictionaryReferences(const TRqtDoc &document)
{
    const TDataDoc *dictionary = CurrentDictionary();
    // A document not saved yet has no file name that a reference could hold, so it counts as not
    // referenced.
    return dictionary && !document.fFilename.empty() && dictionary->ReferencesDocument(document);
}

} // namespace

void TRqtDoc::DoSetupMenus()
{
    // The inherited set-up runs first, so that the states set below have the last word on these
    // commands.
    TDictDoc::DoSetupMenus();
    EnableCommand(kVerifyRequirementsCommand, true);
    EnableCommand(kListRequirementsCommand, true);
    // Importing would change the document, so a protected one does not offer it.
    EnableCommand(kImportRequirementsCommand, !fState.isProtected);
    EnableCommand(kCustomizeReportsCmd, true);
    EnableCommand(kRequirementTemplateManagerCommand, true);
    const DictionaryFormApi *form = FormApi();
    // There may be no form at all; without one there is no selection to look up.
    const bool definitionSelection = form && form->SelectedEntryFieldText().has_value();
    EnableCommand(kShowEntryCommand, definitionSelection && currentDictionaryReferences(*this));
}

void TRqtDoc::DoMenuCommand(CommandNumber number)
{
    switch (number) {
    case kVerifyRequirementsCommand:
    case kListRequirementsCommand:
        // Both commands depend on the text-report hook; without it the user is told which function
        // is missing, and nothing is committed.
        if (!DictionaryWindowHooks.PostTextReport.Available()) {
            ReportNotAvailable(number == kVerifyRequirementsCommand ? "Verify Requirements" : "The requirement list");
            break;
        }
        // The last command is committed before the report is posted, so that the report does not
        // run with an edit still pending.
        if (App)
            App->CommitLastCommand();
        DictionaryWindowHooks.PostTextReport(*this, number);
        break;
    case kCustomizeReportsCmd:
        RunCustomizeVerifyReports(*this);
        break;
    case kRequirementTemplateManagerCommand:
        RunTemplateManager(*this);
        break;
    case kShowEntryCommand: {
        const DictionaryFormApi *form = FormApi();
        const std::optional<std::string> selected = form ? form->SelectedEntryFieldText() : std::nullopt;
        std::string name;
        TDataDoc *dictionary = CurrentDictionary();
        // The tests run from left to right, and GetSelectedName fills the name that the last one
        // looks at. A missing selection, a missing dictionary and an unusable name all end in
        // message 55.
        if (selected && dictionary && GetSelectedName(*selected, name) && !name.empty()) {
            GotoOrCreateEntry(*dictionary, name);
        } else {
            LastError = kInvalidEntryName;
            ShowLastError();
            LastError = 0;
        }
        break;
    }
    default:
        // Commands not handled above, the import among them, go to the dictionary document.
        TDictDoc::DoMenuCommand(number);
        break;
    }
}
