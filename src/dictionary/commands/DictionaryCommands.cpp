/*
 * Turns the menu numbers of a dictionary window into command objects and carries them out, and
 * pastes text templates into the entry form. The dialogs are reached through
 * DictionaryCommandHooks, so a number is checked against its hook before a command is made, and
 * the application then runs the command, or it runs at once when there is no application. The
 * colour, replace and reference commands read a team's shared state before their dialog opens and
 * write it back afterwards. The replace command also checks the names from its dialog before it
 * starts the pass across the entries.
 */
#include "dictionary/commands/DictionaryCommands.h"

#include "runtime/dialogs/EditCommandNumbers.h"
#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/options/AppOptions.h"
#include "app/services/NotAvailable.h"
#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "dictionary/form/DictionaryFormState.h"
#include "dictionary/commands/EntryReplace.h"
#include "dictionary/files/CodeWindowBinding.h"
#include "dictionary/files/EntryFiles.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/dialogs/ProgressDlg.h"
#include "dictionary/document/DictionaryCommandNumbers.h"

#include <QCoreApplication>

namespace {

constexpr MessageNumber kInvalidEntryName = 55;
constexpr MessageNumber kDuplicateEntryName = 57;
constexpr MessageNumber kStringsMatch = 451;
constexpr MessageNumber kInvalidBaseName = 452;
constexpr std::size_t kFindTextLimit = 201;
constexpr std::int32_t kProgressThreshold = 5000;

// Raises the change count only for a document that is not shared. The command constructors call
// it, so the count moves before Doit runs.
void bumpUnlessTeam(TDictDoc &document)
{
    if (!document.IsTeamDocument())
        document.BumpChangeCount();
}

// A team document re-reads the team's shared state first; false refuses the command.
bool readTeam(TDictDoc &document)
{
    if (!document.IsTeamDocument())
        return true;
    // Without the hook the shared state cannot be read, so the command stops here with a message
    // and its dialog never opens.
    if (!DictionaryCommandHooks.ReadTeamCommon.Available()) {
        ReportNotAvailable("Sharing a team dictionary");
        return false;
    }
    return DictionaryCommandHooks.ReadTeamCommon(document);
}

// Counterpart of readTeam: the Doit methods call it once the document holds the new values, so it
// must come after the change and not before.
void writeTeam(TDictDoc &document)
{
    if (document.IsTeamDocument())
        DictionaryCommandHooks.WriteTeamCommon(document);
}

// Works on a TDataDoc only; for another kind of document the cast gives null and nothing is
// updated.
void refreshCodeWindows(TDictDoc &document, bool refresh)
{
    if (auto *dictionary = dynamic_cast<TDataDoc *>(&document))
        UpdateCodeWindows(*dictionary, refresh);
}

} // namespace

TDDCommand::TDDCommand(CommandNumber number, TView *view, TDictDoc &document)
    : TCommand(number, view), fDictDoc(document)
{
    if (App)
        App->CommitLastCommand();
    // Undo is off unless a derived constructor turns it on. That constructor's body runs after
    // this one, so its setting is the one that stays.
    fCanUndo = false;
}

// Colours ---------------------------------------------------------------------------------------

TDoDictColorBox::TDoDictColorBox(TView *view, TDictDoc &document) : TDDCommand(kDefaultColorCommand, view, document)
{
    bumpUnlessTeam(document);
    fCanUndo = true;
}

void TDoDictColorBox::Doit()
{
    // Stays false when the team state cannot be read or the dialog is refused, so only an accepted
    // choice counts as done.
    fDoneIt = false;
    if (!readTeam(fDictDoc))
        return;
    // The dialog edits fNewColors, a copy, so a refused dialog leaves the document's colours as
    // they were. Both sets are kept because Undoit and Redoit put them back whole.
    fOldColors = fDictDoc.fState.DefaultColors;
    fNewColors = fOldColors;
    if (DictionaryCommandHooks.DefaultColors(fDictDoc, fNewColors)) {
        fDictDoc.fState.DefaultColors = fNewColors;
        fDoneIt = true;
    }
    refreshCodeWindows(fDictDoc, false);
    writeTeam(fDictDoc);
    RedrawDictionaryList(fDictDoc);
}

// Shared by Undoit and Redoit, which differ only in the set they pass. It repeats the updates that
// follow the dialog, so list, code windows and team state follow each step back or forward.
void TDoDictColorBox::putColors(const std::array<SystemColor, kDictionaryColorCount> &colors)
{
    fDictDoc.fState.DefaultColors = colors;
    RedrawDictionaryList(fDictDoc);
    refreshCodeWindows(fDictDoc, false);
    writeTeam(fDictDoc);
}

void TDoDictColorBox::Undoit()
{
    putColors(fOldColors);
}

void TDoDictColorBox::Redoit()
{
    putColors(fNewColors);
}

// Find --------------------------------------------------------------------------------------------

TDDGotoCommand::TDDGotoCommand(TView *view, TDictDoc &document) : TDDCommand(kFindCommand, view, document) {}

void TDDGotoCommand::Doit()
{
    DictionaryCommandHooks.FindEntry(fDictDoc);
    RedrawDictionaryList(fDictDoc);
}

// Replace -----------------------------------------------------------------------------------------

TDDReplaceCommand::TDDReplaceCommand(TView *view, TDictDoc &document) : TDDCommand(kReplaceCommand, view, document)
{
    bumpUnlessTeam(document);
}

// Checks run from first to last and the first that fails sets LastError; no entry is touched
// before all have passed. The caller's replacement string is cleaned in place, so the caller gets
// back the form that was really used.
void ReplaceEntriesAsAsked(TDictDoc &document, std::string &replacement, const std::string &findText)
{
    LastError = 0;
    bumpUnlessTeam(document);
    CleanName(replacement);
    // A find text of 200 characters still passes and one of 201 is refused.
    if (findText.size() >= kFindTextLimit) {
        LastError = kInvalidEntryName;
    } else if (findText == replacement) {
        LastError = kStringsMatch;
    } else if (!ReplaceNamesValid(document.fState.EntryGroup, findText, replacement)) {
        // Comes before the test for an empty find text, so with EntryGroup set an empty find text
        // gives message 452, and without it message 55.
        LastError = kInvalidBaseName;
    } else if (findText.empty()) {
        // An empty find text would put the replacement before every name.
        LastError = kInvalidEntryName;
    } else if (std::int32_t position = 0;
               document.SearchEntryTree(MakeEntryKey(replacement, document.fState.CaseSensitive),
                                        document.fState.StartID, false, false, document.fState.CaseSensitive, position)
               != 0) {
        // The search found an entry that already bears the replacement as its whole name, so the
        // request is refused before the pass begins.
        LastError = kDuplicateEntryName;
    } else {
        const bool entryGroup = document.fState.EntryGroup;
        const bool whole = document.fState.WholeMatch;
        // A large dictionary shows how far the pass is and can be stopped.
        ReplaceProgress progress;
        // Needs more than 5000 IDs, an interactive run and a Qt application. Otherwise progress
        // stays empty, and the pass runs without reports and cannot be stopped.
        if (Interactive && document.MaxID() > kProgressThreshold && QCoreApplication::instance()) {
            TProgressDlg *dialog = ShowPleaseWait();
            dialog->SetCancellable(true);
            progress = [dialog](std::int64_t done, std::int64_t total) {
                // The test of total avoids a division by zero. With 3072 steps done of 12000, the
                // label shows 25 %.
                dialog->SetLabel(QString("Replacing: %1 %").arg(total > 0 ? done * 100 / total : 0));
                // Lets Qt handle waiting events between two reports; the pass keeps this thread
                // busy, so a click on Cancel would otherwise not arrive before the next line asks
                // for it.
                QCoreApplication::processEvents();
                return !dialog->Cancelled();
            };
        }
        // Matches inside longer words of a text are allowed only when neither EntryGroup nor
        // WholeMatch is set. The last flags ask for messages and for an emptied entry form with a
        // redrawn list.
        ReplaceTextInEntries(document, replacement, findText, entryGroup, whole, !entryGroup && !whole, false, true,
                             progress);
        if (progress)
            ClosePleaseWait();
    }
}

void TDDReplaceCommand::Doit()
{
    if (!readTeam(fDictDoc))
        return;
    const bool confirmed = DictionaryCommandHooks.ReplaceEntry(fDictDoc);
    if (confirmed) {
        // Works on a copy of the option, which is stored back after cleaning, so the option holds
        // the cleaned text.
        std::string replacement = Options().ReplaceEdit;
        ReplaceEntriesAsAsked(fDictDoc, replacement, DictionaryFindText);
        Options().ReplaceEdit = replacement;
        if (LastError != 0)
            ShowLastError();
    }
    // The list is redrawn even after a refused dialog, but the team state is written only when the
    // user confirmed.
    RedrawDictionaryList(fDictDoc);
    if (confirmed)
        writeTeam(fDictDoc);
}

// Defaults and references -----------------------------------------------------------------------

TDDDefaults::TDDDefaults(TView *view, TDictDoc &document) : TDDCommand(kDocumentDefaultsCmd, view, document)
{
    bumpUnlessTeam(document);
}

void TDDDefaults::Doit()
{
    if (!readTeam(fDictDoc))
        return;
    DictionaryCommandHooks.DocumentDefaults(fDictDoc);
}

TDocRef::TDocRef(TView *view, TDictDoc &document) : TDDCommand(kDocumentReferencesCommand, view, document)
{
    // A team document gets a fresh set of marks, all false, so none from an earlier run of the
    // command is left when the dialog opens.
    bumpUnlessTeam(document);
    if (document.IsTeamDocument())
        document.NewReferenceMarks.assign(kMaxDocumentReferences, false);
}

void TDocRef::Doit()
{
    if (!readTeam(fDictDoc))
        return;
    // The dialog's answer decides only whether the document is saved at the end; the steps in
    // between run either way.
    const bool save = DictionaryCommandHooks.DocumentReferences(fDictDoc);
    // Goes through the entry's name, so ShowEntryAgain looks up ID and key anew instead of relying
    // on the old ones. The empty selection name makes the shown entry the selected one.
    if (fDictDoc.CurrentEntryID != 0)
        ShowEntryAgain(fDictDoc, EntryDisplayName(fDictDoc, fDictDoc.CurrentEntryID), {});
    if (auto *dictionary = dynamic_cast<TDataDoc *>(&fDictDoc))
        ClearCodeWindowSelections(*dictionary);
    writeTeam(fDictDoc);
    if (save)
        fDictDoc.Save1Click();
}

// Making and running ------------------------------------------------------------------------------

bool DictionaryCommandAvailable(CommandNumber number, const TDictDoc & /*document*/)
{
    // A number belongs to a command only if it is listed here, so a new command needs a case here
    // as well as in both switches of MakeDictionaryCommand.
    switch (number) {
    case kDefaultColorCommand:
        return DictionaryCommandHooks.DefaultColors.Available();
    case kFindCommand:
        return DictionaryCommandHooks.FindEntry.Available();
    case kReplaceCommand:
        return DictionaryCommandHooks.ReplaceEntry.Available();
    case kDocumentDefaultsCmd:
        return DictionaryCommandHooks.DocumentDefaults.Available();
    case kDocumentReferencesCommand:
        return DictionaryCommandHooks.DocumentReferences.Available();
    default:
        return false;
    }
}

std::unique_ptr<TDDCommand> MakeDictionaryCommand(CommandNumber number, TView *view, TDictDoc &document)
{
    // Tested before anything is constructed, because a constructor already commits the last
    // command and may raise the change count. An unknown number gives null without a message.
    if (!DictionaryCommandAvailable(number, document)) {
        switch (number) {
        case kDefaultColorCommand:
            ReportNotAvailable("Default Colors");
            break;
        case kFindCommand:
            ReportNotAvailable("Find Entry");
            break;
        case kReplaceCommand:
            ReportNotAvailable("Replace Entry");
            break;
        case kDocumentDefaultsCmd:
            ReportNotAvailable("Document Defaults");
            break;
        case kDocumentReferencesCommand:
            ReportNotAvailable("Document References");
            break;
        default:
            break;
        }
        return nullptr;
    }
    switch (number) {
    case kDefaultColorCommand:
        return std::make_unique<TDoDictColorBox>(view, document);
    case kFindCommand:
        return std::make_unique<TDDGotoCommand>(view, document);
    case kReplaceCommand:
        return std::make_unique<TDDReplaceCommand>(view, document);
    case kDocumentDefaultsCmd:
        return std::make_unique<TDDDefaults>(view, document);
    case kDocumentReferencesCommand:
        return std::make_unique<TDocRef>(view, document);
    default:
        return nullptr;
    }
}

void RunDictionaryCommand(std::unique_ptr<TDDCommand> command)
{
    // MakeDictionaryCommand gives null for a command it cannot offer, so its result can be passed
    // on unchecked.
    if (!command)
        return;
    if (App) {
        App->PostCommand(std::move(command));
        App->CompleteCommand(LastMousePoint);
    } else {
        RunCommandAtOnce(std::move(command));
    }
}

void ShowCustomTemplates(TDDCommand &command)
{
    if (!DictionaryCommandHooks.CustomDetailsTemplates.Available()) {
        ReportNotAvailable("Custom Details Templates");
        return;
    }
    DictionaryCommandHooks.CustomDetailsTemplates(command.fDictDoc);
}

bool ChooseTemplate(TDictDoc &document, std::string &text)
{
    // Cleared first, so the text is empty whenever the answer is false.
    text.clear();
    if (!DictionaryCommandHooks.SelectTemplate.Available()) {
        ReportNotAvailable("Select Template");
        return false;
    }
    int number = 0;
    // Template numbers start at 1. A number outside 1 to kTextTemplateCount counts as no choice,
    // just like a refused dialog.
    if (!DictionaryCommandHooks.SelectTemplate(document, number) || number < 1 || number > kTextTemplateCount)
        return false;
    text = document.TextTemplateText(number);
    return true;
}

// Template paste ------------------------------------------------------------------------------------

void PasteTemplateIntoDefinition(TDictDoc &document)
{
    // A protected document is left alone without a message, before any dialog opens.
    if (document.fState.isProtected)
        return;
    DictionaryWindowApi *window = document.WindowApi();
    // The form's texts are fetched before the template is chosen, so without an open entry form
    // the user is not asked for a template in vain.
    EntryFormTexts texts;
    if (!window || !window->GetEntryFormTexts(texts)) {
        ReportNotAvailable("Template (the entry form)");
        return;
    }
    std::string text;
    if (!ChooseTemplate(document, text) || text.empty())
        return;
    // Only the form's Definition is set; PasteTemplateText merges the template with the text that
    // was there.
    window->SetEntryFormDefinition(PasteTemplateText(texts.Definition, text));
}
