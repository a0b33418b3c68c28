// The data dictionary's own menu commands and their enabling, RenameEntry, what releasing a data
// dictionary does and so TDataDoc's destructor: they reach the commands, the form and the code
// windows, so they stand in window/ rather than with the class in dictionary/document/.
#include "dictionary/window/DataDocMenus.h"

#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentSlots.h"
#include "app/services/NotAvailable.h"
#include "diagram/view/DiagramCommandNumbers.h"
#include "dictionary/commands/DictionaryCommands.h"
#include "dictionary/commands/EntryReplace.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/files/CodeWindowBinding.h"
#include "dictionary/files/EntryFiles.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dictionary/import/NamespaceImportCommands.h"
#include "dictionary/document/DictionaryCommandNumbers.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/TextMacros.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Decides which of the data dictionary's commands are enabled, runs them, renames entries and
// detaches a dictionary that is being destroyed. A command reaches TDataDoc::DoMenuCommand, which
// offers it in turn to the read-only refusal, the namespace import, DataDocMenuCommand and the
// base class, stopping at the first that takes it. Much of the work goes through
// DictionaryCommandHooks, so the enabling asks whether a hook is available and the running reports
// a missing one. RenameEntry and the release also have to keep the code windows from pointing at
// entries or dictionaries that are gone.
constexpr std::int16_t kAda = 6;
constexpr MessageNumber kDuplicateEntryName = 57;
constexpr MessageNumber kInvalidEntryName = 55;
constexpr std::size_t kNameLength = 201;

bool entryFormReady(const TDataDoc &dictionary)
{
    return dictionary.EntryAt(dictionary.CurrentEntryID) != nullptr;
}

// Gives the ID of the entry whose key matches the name under the dictionary's own case rule, or 0
// when there is none. The search gets false where DefineObjectEntry passes its tryInherited, and
// the position it fills in is not needed here.
std::int32_t exactID(const TDataDoc &dictionary, const std::string &name)
{
    std::int32_t position = 0;
    return dictionary.SearchEntryTree(MakeEntryKey(name, dictionary.fState.CaseSensitive), dictionary.fState.StartID,
                                      false, false, dictionary.fState.CaseSensitive, position);
}

std::optional<std::string> focusedEntryFieldSelection(TDataDoc &dictionary)
{
    // Without an entry form there is no selection, so Show Entry is disabled and does nothing if
    // it is run all the same.
    const DictionaryFormApi *form = dictionary.FormApi();
    return form ? form->SelectedEntryFieldText() : std::nullopt;
}

// Show Entry: the name selected in the Composition or Definition field, shown, or offered for
// creation when the dictionary lacks it.
void showSelectedName(TDataDoc &dictionary)
{
    const std::optional<std::string> selected = focusedEntryFieldSelection(dictionary);
    if (!selected)
        return;
    std::string name;
    // A selection that yields no usable name is reported as message 55. LastError goes back to 0
    // once the message is shown, so that later code does not take it for a new failure.
    if (!GetSelectedName(*selected, name) || name.empty()) {
        LastError = kInvalidEntryName;
        ShowLastError();
        LastError = 0;
        return;
    }
    GotoOrCreateEntry(dictionary, name);
}

} // namespace

bool DataDocCommandEnabled(TDataDoc &dictionary, CommandNumber number)
{
    const auto &hooks = DictionaryCommandHooks;
    switch (number) {
    case kVerifyDictionaryCommand:
    case kListEntriesCommand:
        return hooks.TextReport.Available();
    case kCustomizeReportsCmd:
        return hooks.CustomizeVerifyReports.Available();
    case 547:
        return hooks.CustomizeCodeGeneration.Available();
    case kShowEntryCommand:
        // Only the presence of a selection is tested here; whether it holds a valid name is found
        // out when the command runs.
        return !dictionary.fState.isProtected && focusedEntryFieldSelection(dictionary).has_value();
    case cmdDetails:
        return hooks.ShowDetailDialog.Available() && CanShowEntryDetails(dictionary, number);
    case cmdNotes:
        return hooks.ShowNotesDialog.Available() && CanShowEntryDetails(dictionary, number);
    case cmdCode:
    case cmdSpecification:
    case cmdTest:
    case cmdHTML:
        // These four have no hook to ask about, so they need a loaded entry instead:
        // CurrentEntryID must lead to an existing one.
        return entryFormReady(dictionary) && CanShowEntryDetails(dictionary, number);
    case kDefaultColorCommand:
        return DictionaryCommandAvailable(number, dictionary);
    default:
        // A number without a case counts as disabled, so a command added to kOwn in
        // DataDocSetupMenus needs its case here too.
        return false;
    }
}

bool DataDocMenuCommand(TDataDoc &dictionary, CommandNumber number)
{
    const auto &hooks = DictionaryCommandHooks;
    // Entry commands get the first chance, applied to the loaded entry. Details, notes, code,
    // specification, test and HTML have no case in the switch below, so this call is what can run
    // them here.
    if (RunEntryCommand(dictionary, dictionary.CurrentEntryID, number))
        return true;
    switch (number) {
    case kVerifyDictionaryCommand:
    case kListEntriesCommand:
        // The command counts as handled even when its hook is missing: the user gets the "not
        // available" message, and true keeps the base class from acting on the same number.
        if (!hooks.TextReport.Available())
            ReportNotAvailable("Dictionary text reports", FeatureCount::Several);
        else
            hooks.TextReport(dictionary, number);
        return true;
    case kCustomizeReportsCmd:
        if (!hooks.CustomizeVerifyReports.Available())
            ReportNotAvailable("Customize Verify Reports");
        else
            hooks.CustomizeVerifyReports(dictionary);
        return true;
    case 547:
        // The hook is also told whether the current language is Ada, as a plain true or false.
        if (!hooks.CustomizeCodeGeneration.Available())
            ReportNotAvailable("Customize Code Generation");
        else
            hooks.CustomizeCodeGeneration(dictionary, CurrentLanguage == kAda);
        return true;
    case kShowEntryCommand:
        showSelectedName(dictionary);
        return true;
    case kDefaultColorCommand:
        RunDictionaryCommand(MakeDictionaryCommand(number, nullptr, dictionary));
        return true;
    default:
        return false;
    }
}

void DataDocSetupMenus(TDataDoc &dictionary)
{
    static constexpr std::array<CommandNumber, 12> kOwn{kVerifyDictionaryCommand,
                                                        kListEntriesCommand,
                                                        kCustomizeReportsCmd,
                                                        547,
                                                        kShowEntryCommand,
                                                        cmdDetails,
                                                        cmdCode,
                                                        cmdSpecification,
                                                        cmdHTML,
                                                        cmdNotes,
                                                        cmdTest,
                                                        kDefaultColorCommand};
    for (CommandNumber number : kOwn)
        EnableCommand(number, DataDocCommandEnabled(dictionary, number));
    EnableCommand(kImportDictionaryCommand, !dictionary.fState.isProtected);
}

bool RenameEntry(TDataDoc &dictionary, const std::string &newName, const std::string &oldName)
{
    // Both names are cut to 201 characters before any key is made, so the duplicate check, the
    // insertion and the removal work on the same text; a name of 250 characters loses its last 49.
    const std::string n = newName.substr(0, std::min(newName.size(), kNameLength));
    const std::string o = oldName.substr(0, std::min(oldName.size(), kNameLength));
    const bool caseSensitive = dictionary.fState.CaseSensitive;
    bool renamed = false;
    if (const std::int32_t existing = exactID(dictionary, n); existing != 0) {
        // Equal keys mean that the name found is the entry itself. In a dictionary that ignores
        // case, "total" to "Total" ends here and only Name changes; in a case-sensitive one the
        // keys differ, so the entry is created anew below.
        if (MakeEntryKey(n, caseSensitive) == MakeEntryKey(o, caseSensitive)) {
            dictionary.EntryAt(existing)->Name = n;
            dictionary.NoteEntryChangedForTeam(existing);
            renamed = true;
        } else {
            GetMessageText(kDuplicateEntryName, CustomMessage);
            CustomMessage += " " + n;
            // The error is only left in LastError, with its text in CustomMessage; showing it is
            // up to the caller.
            LastError = kCustomMessage;
        }
        dictionary.BumpChangeCount();
        return renamed;
    }
    const std::int32_t oldID = exactID(dictionary, o);
    if (oldID != 0 || dictionary.fDefaults.PreferAttributeEntries) {
        // Inserting makes the new entry the loaded one; the window keeps its own.
        std::int32_t loaded = dictionary.CurrentEntryID;
        TDDEntry *entry = dictionary.AddEntry(n);
        // If the renamed entry was the loaded one, the window must follow it to its new ID. With
        // 12 loaded and 12 becoming 40, loaded turns into 40; with 7 loaded it stays 7.
        if (entry && loaded == oldID && oldID != 0)
            loaded = entry->ID;
        if (entry) {
            // The old entry is looked up after AddEntry and may be absent, as when oldID is 0; a
            // new entry without a predecessor starts from the text template if the dictionary
            // pastes one.
            if (TDDEntry *old = dictionary.EntryAt(oldID)) {
                // The old entry goes at once, so its texts move rather than copy.
                MoveEntryContent(*old, *entry);
                entry->Type = old->Type;
            } else if (dictionary.fState.PasteTemplate) {
                entry->Definition = dictionary.TextTemplateText(1);
                entry->Definition.edit([](std::string &text) { ExpandBlockMacros(text); });
            }
            dictionary.NoteEntryAddedForTeam(entry->ID);
            dictionary.UpdateEntryVisibility(entry->ID);
            renamed = true;
            if (oldID != 0) {
                // The deletion is noted while the old entry still exists, then the entry is
                // removed, and only then do the code windows change from the old ID to the new one
                // and update.
                NoteEntryDeleted(dictionary, oldID);
                dictionary.RemoveEntry(o);
                ReplaceCodeWindowEntry(oldID, entry->ID);
                UpdateCodeWindows(dictionary, false);
            }
        }
        // This undoes the change of loaded entry made by AddEntry, also when it returned null. An
        // ID that no longer leads to an entry becomes 0 with an empty key, so ID and key stay in
        // step.
        dictionary.CurrentEntryID = dictionary.EntryAt(loaded) ? loaded : 0;
        dictionary.CurrentEntryKey = dictionary.CurrentEntryID ? dictionary.EntryAt(loaded)->Key.str() : std::string();
    }
    dictionary.BumpChangeCount();
    return renamed;
}

void ReleaseDataDictionary(TDataDoc &dictionary)
{
    // Its own slot goes, current or not: a slot left holding it would hand out a freed document.
    ReleaseDocumentSlot(&dictionary);
    // All windows are unbound first, because any of them may point into this dictionary; the loop
    // then lets the other open ones claim theirs again.
    UnbindAllCodeWindows();
    if (App) {
        for (TDocument *document : App->fDocumentList) {
            auto *other = dynamic_cast<TDataDoc *>(document);
            // The document list can still hold the dictionary being released, so it is left out;
            // otherwise its windows could bind to it again just before it is gone.
            if (other && other != &dictionary)
                UpdateCodeWindows(*other, true);
        }
    }
    DictionaryCommandHooks.RefreshRequirementList();
}

TDataDoc::~TDataDoc()
{
    // This runs in the destructor's body, while the members and the TDictDoc part still exist for
    // the code that is handed the document.
    ReleaseDataDictionary(*this);
    ReleaseDocumentSlot(this);
}

void TDataDoc::DoMenuCommand(CommandNumber number)
{
    // The refusal has to come first: the default colour command is run by DataDocMenuCommand, so
    // the same check in TDictDoc::DoMenuCommand would come too late for it.
    if (RefusedWhileReadOnly(number))
        return;
    if (DoNamespaceImportCommand(*this, number))
        return;
    if (!DataDocMenuCommand(*this, number))
        TDictDoc::DoMenuCommand(number);
}

void TDataDoc::DoSetupMenus()
{
    // The base class goes first because the later calls overrule it: it enables Customize Reports
    // unconditionally, and DataDocSetupMenus then disables that command when its hook is missing.
    TDictDoc::DoSetupMenus();
    DataDocSetupMenus(*this);
    // Import Dictionary was already set by DataDocSetupMenus; the namespace import's own rule is
    // applied last and decides.
    for (const CommandNumber number : {kApplyNamespaceCommand, kImportDictionaryCommand, kNamespaceVisibilityCommand})
        EnableCommand(number, NamespaceImportCommandEnabled(*this, number));
}
