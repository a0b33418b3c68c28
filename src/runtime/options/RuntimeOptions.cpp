/*
 * Answers option reads from a replaceable set of callbacks, with a built-in value wherever a
 * callback is not available. Each accessor takes its callback from a copy of the set made under
 * the mutex and calls it after the lock is released. Replacing the set therefore affects later
 * reads, not one already under way.
 */
#include "runtime/options/RuntimeOptions.h"
#include "runtime/services/RuntimeOptionServices.h"

#include "runtime/files/Folders.h"

#include <mutex>
#include <utility>

namespace {

std::mutex queriesMutex;

// Returns a copy so that no callback runs under the mutex, which is not recursive: a callback that
// reads another option would otherwise lock it twice.
RuntimeOptionQueries current()
{
    std::lock_guard lock(queriesMutex);
    return RuntimeOptionHooks;
}

// The member navigator's setting while no options record is registered.
bool localPreviousNextSave = false;

// The caller builds the factory value even when the query answers, so this suits cheap defaults
// only.
template <typename Query, typename Value>
auto answer(const Query &query, Value factory)
{
    return query.Available() ? query() : factory;
}

} // namespace

RuntimeOptionQueries RuntimeOptionHooks;

// Swaps the whole set, so callbacks left unset in the new one fall back to their defaults. The
// returned set lets the caller restore the earlier state.
RuntimeOptionQueries SetRuntimeOptionQueries(RuntimeOptionQueries queries)
{
    std::lock_guard lock(queriesMutex);
    return std::exchange(RuntimeOptionHooks, std::move(queries));
}

bool NotifySameNameCompatibleTypesOption()
{
    const auto q = current().notifySameNameCompatibleTypes;
    return q.Available() ? q() : false;
}

bool StripNamespaceOnDisplayNameOption()
{
    const auto q = current().stripNamespaceOnDisplayName;
    return q.Available() ? q() : true;
}

TabStops TabsOption()
{
    const auto q = current().tabs;
    if (q.Available())
        return q();
    TabStops stops{};
    // Stops fall on every second column: index 0 gives 2, index 1 gives 4, index 2 gives 6.
    for (std::size_t i = 0; i < stops.size(); ++i)
        stops[i] = std::int16_t(2 * (i + 1));
    return stops;
}

std::string UserNameOption()
{
    return answer(current().userName, std::string());
}

bool CleanTextOption()
{
    return answer(current().cleanText, true);
}

bool SpecialSymbolsOption()
{
    return answer(current().specialSymbols, true);
}

std::vector<ReplacementRec> ReplacementsOption()
{
    return answer(current().replacements,
                  std::vector<ReplacementRec>{{"\"", "&quot;"}, {"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}});
}

bool UseDocumentTemplatesOption()
{
    return answer(current().useDocumentTemplates, false);
}

std::string DocumentTemplatesPathOption()
{
    return answer(current().documentTemplatesPath, std::string("%%DocumentFolder\\Quorvane\\Document Templates"));
}

bool PreviousNextSaveOption()
{
    return answer(current().previousNextSave, localPreviousNextSave);
}

void SetPreviousNextSaveOption(bool on)
{
    // Reading and writing use separate callbacks, which must be registered together; with only
    // one, a value set here is not the one PreviousNextSaveOption returns.
    const auto set = current().setPreviousNextSave;
    if (set.Available())
        set(on);
    else
        localPreviousNextSave = on;
}

std::string CustomFolderOption()
{
    // Tested here rather than through answer(), so the documents folder is looked up only when no
    // reader is available.
    const auto q = current().customFolder;
    // The option records a path as text; a folder no text can hold leaves the macro empty.
    return q.Available() ? q() : GetUserDocumentsFolder().recorded().value_or(std::string());
}

bool OpenToProjectFolderOption()
{
    return answer(current().openToProjectFolder, false);
}

platform::FilePath ListImportFilePathOption()
{
    // Preferences keeps the path as text; the file is the one its letters name.
    return ExpandFolderMacros(answer(current().listImportFilePath, std::string()));
}

int ListFieldSectionFormatOption()
{
    return answer(current().listFieldSectionFormat, 1);
}

platform::FilePath ProjectFolderPathValue()
{
    const auto q = current().projectFolderPath;
    return q.Available() ? q() : ProjectFolderPath;
}

platform::FilePath ExpandFolderMacrosHook(const std::string &storedFolder)
{
    const auto expand = current().expandFolderMacros;
    return expand.Available() ? expand(storedFolder) : ExpandFolderMacros(storedFolder);
}
