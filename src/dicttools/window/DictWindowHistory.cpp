/*
 * Answers the window history's two questions, what a window is showing and how to show it again,
 * with one registered hook for each. The diagram answer is tried first, and the dictionary one is
 * asked only when that comes back empty or false.
 */
#include "dicttools/window/DictWindowHistory.h"

#include "app/core/TView.h"
#include "app/core/WindowHistory.h"
#include "app/services/AppHooks.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/document/TDictDoc.h"

std::string DictionaryWindowHistoryTarget(TView &view)
{
    auto *dictionary = dynamic_cast<TDictDoc *>(view.fDocument);
    DictionaryFormApi *form = dictionary ? dictionary->FormApi() : nullptr;
    if (!form)
        return {};
    const std::string name = form->NameText();
    // A name typed for an entry not yet stored has no ID, so it gives no target.
    return !name.empty() && dictionary->FindEntryID(name) != 0 ? name : std::string();
}

bool ShowDictionaryWindowHistoryTarget(TDocument &document, const std::string &target)
{
    auto *dictionary = dynamic_cast<TDictDoc *>(&document);
    // Tested before GotoOrCreateEntry, which would otherwise make the missing entry.
    if (!dictionary || target.empty() || dictionary->FindEntryID(target) == 0)
        return false;
    GotoOrCreateEntry(*dictionary, target);
    return true;
}

void RegisterWindowHistoryTargets()
{
    Hooks.WindowHistoryTarget.Register([](TView &view) {
        std::string target = DiagramWindowHistoryTarget(view);
        return target.empty() ? DictionaryWindowHistoryTarget(view) : target;
    });
    Hooks.ShowWindowHistoryTarget.Register([](TDocument &document, const std::string &target) {
        return ShowDiagramWindowHistoryTarget(document, target) || ShowDictionaryWindowHistoryTarget(document, target);
    });
}
