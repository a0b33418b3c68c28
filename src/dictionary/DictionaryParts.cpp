/*
 * Wires the dictionary into the runtime, the application framework and printing, then has the
 * document and command parts register theirs. The runtime hooks are handed a dictionary by their
 * caller, while the framework and print hooks look up the current one themselves. The only state
 * kept here is the namespace last chosen for printing, written by one print hook and read by
 * another.
 */
#include "dictionary/DictionaryParts.h"

#include "app/services/DictionaryServices.h"
#include "app/services/PrintServices.h"
#include "dictionary/DictionaryDocumentParts.h"
#include "dictionary/DictionaryCommandParts.h"
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/view/TDictView.h"
#include "runtime/services/RuntimeDictionaryServices.h"

#include <QWidget>

namespace {

// Accepts a null dictionary and may return null, which the callers below turn into an empty name
// or text.
const TDDEntry *entryOf(TDataDoc *dictionary, std::int32_t id)
{
    return dictionary ? dictionary->EntryAt(id) : nullptr;
}

void registerRuntimeServices()
{
    RuntimeDictionaryServices::Hooks &hooks = RuntimeDictionaryHooks;
    hooks.currentDictionary.Register([] { return CurrentDictionary(); });
    // Unlike the entry text hooks, this one dereferences the dictionary without a test, so the
    // caller must pass a real one; the namespace and case hooks need the same.
    hooks.findEntryID.Register(
        [](TDataDoc *dictionary, const std::string &name) { return dictionary->FindEntryID(name); });
    hooks.entryName.Register([](TDataDoc *dictionary, std::int32_t id) {
        const TDDEntry *entry = entryOf(dictionary, id);
        return entry ? entry->Name.str() : std::string();
    });
    hooks.entryComposition.Register([](TDataDoc *dictionary, std::int32_t id) {
        const TDDEntry *entry = entryOf(dictionary, id);
        return entry ? entry->Composition.str() : CharBlock();
    });
    hooks.entryDefinition.Register([](TDataDoc *dictionary, std::int32_t id) {
        const TDDEntry *entry = entryOf(dictionary, id);
        return entry ? entry->Definition.str() : CharBlock();
    });
    hooks.namespaceNames.Register([](TDataDoc *dictionary) {
        std::vector<std::string> names;
        // The bound is inclusive: with 2 code folders, slots 0, 1 and 2 are read, and with none
        // slot 0 still is. Empty names are skipped, so a position in the result is not a slot
        // number: slots holding "", "A" and "B" give "A" at position 0.
        for (std::int32_t i = 0; i <= dictionary->NumberOfCodeFolders(); ++i) {
            const std::string &name = dictionary->fNamespaces[static_cast<std::size_t>(i)].Name;
            if (!name.empty())
                names.push_back(name);
        }
        return names;
    });
    hooks.caseSensitive.Register([](TDataDoc *dictionary) { return dictionary->fState.CaseSensitive; });
    // The parsing hooks ignore the dictionary and work from the text alone; their int flags count
    // as true for any nonzero value.
    hooks.parseAttributeNames.Register([](TDataDoc *, const CharBlock &text, int keepMarks, int keepQualifiers) {
        return ParseAttributeNames(text, keepMarks != 0, keepQualifiers != 0);
    });
    hooks.parseOperationNames.Register([](TDataDoc *, const CharBlock &text, int keepQualifiers) {
        return ParseOperationNames(text, keepQualifiers != 0);
    });
    hooks.parsePropertyNames.Register([](TDataDoc *, const CharBlock &text, int keepQualifiers) {
        return ParsePropertyNames(text, keepQualifiers != 0);
    });
    hooks.parseEventNames.Register([](TDataDoc *, const CharBlock &text, int keepQualifiers) {
        return ParseEventNames(text, keepQualifiers != 0);
    });
}

constexpr const char *kAllNamespaces = "All Namespaces";

// The namespace Print Diagrams and Tables showed last, for the dictionary that was current then
// (one program-wide dictionary is current at a time, and the choice is not stored in its file).
struct RememberedPrintNamespace {
    // Used only for comparison and not dereferenced, so it may outlive the document. The file name
    // is compared too, because a later dictionary could be allocated at the same address.
    const TDataDoc *dictionary = nullptr;
    platform::FilePath fileName;
    std::string nameSpace;
};

// Returns a reference to the single record, created on first use, so that the setter can overwrite
// it in place.
RememberedPrintNamespace &rememberedPrintNamespace()
{
    static RememberedPrintNamespace kept;
    return kept;
}

void registerFrameworkServices()
{
    DictionaryHooks.DictionaryIsCurrent.Register([] { return CurrentDictionary() != nullptr; });
    DictionaryHooks.CurrentDictionaryIsTeam.Register([] {
        const TDataDoc *dictionary = CurrentDictionary();
        return dictionary && dictionary->IsTeamDocument();
    });
    // Print Diagrams and Tables offers the current dictionary's namespaces and remembers the one
    // chosen with the dictionary.
    PrintHooks.DictionaryNamespaces.Register([] {
        TDataDoc *dictionary = CurrentDictionary();
        return dictionary ? RuntimeDictionaryServices::NamespaceNames(dictionary) : std::vector<std::string>();
    });
    PrintHooks.PrintNamespace.Register([] {
        const TDataDoc *dictionary = CurrentDictionary();
        const RememberedPrintNamespace &kept = rememberedPrintNamespace();
        // The choice holds only while both pointer and file name match. If "A" was chosen in one
        // dictionary and another becomes current, the default is returned; going back gives "A"
        // again, unless a choice made meanwhile replaced it. A changed file name also brings back
        // the default.
        if (dictionary && dictionary == kept.dictionary && dictionary->fFilename == kept.fileName)
            return kept.nameSpace;
        // The explicit std::string is needed: both returns must have the same type for the
        // lambda's return type to be deduced.
        return std::string(kAllNamespaces);
    });
    PrintHooks.SetPrintNamespace.Register([](const std::string &nameSpace) {
        // Replaces the whole record, so one dictionary's choice is remembered at a time; with no
        // current dictionary the choice is dropped.
        if (const TDataDoc *dictionary = CurrentDictionary())
            rememberedPrintNamespace() = {dictionary, dictionary->fFilename, nameSpace};
    });
    DictionaryHooks.CreateUndefinedEntries.Register([](const std::vector<std::string> &names, std::int16_t entryType) {
        TDataDoc *dictionary = CurrentDictionary();
        if (!dictionary)
            return;
        CreateUndefinedEntries(*dictionary, names, entryType);
        // The view is refreshed after the entries exist, so that its scroll range and title count
        // take them in. Entries are created even when there is no view.
        if (TDictView *view = dictionary->DictView()) {
            view->UpdateScrollRange();
            view->UpdateCountInTitle();
            view->Draw();
        }
        if (dictionary->fMainForm)
            dictionary->fMainForm->update();
    });
    DictionaryHooks.CodeBtnBatch.Register([](std::int16_t language) {
        TDataDoc *dictionary = CurrentDictionary();
        // Null here means either no current dictionary or no settings for this language; both
        // answer false.
        const LanguageSettingsRec *settings = dictionary ? dictionary->LanguageSettings(language) : nullptr;
        return settings && settings->CodeBtnBatch;
    });
    DictionaryHooks.CurrentDictionaryHasEntry.Register([](const std::string &name) {
        const TDataDoc *dictionary = CurrentDictionary();
        return dictionary && dictionary->FindEntryID(name) != 0;
    });
}

} // namespace

// Every lookup of the current dictionary sits inside a callback, so no dictionary has to be open
// when this runs.
void RegisterDictionaryParts()
{
    registerRuntimeServices();
    registerFrameworkServices();
    RegisterDictionaryDocumentParts();
    RegisterDictionaryCommandParts();
}
