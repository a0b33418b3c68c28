/*
 * Keeps the current option source in one atomic pointer and falls back to a built-in object while
 * it is null; the shorthands look it up on each call.
 */
#include "runtime/RuntimeOptions.h"

#include "runtime/Folders.h"

#include <atomic>

namespace {
const RuntimeOptionSource factorySource;
// Read from the HTML report worker too, so the pointer itself is published atomically.
std::atomic<const RuntimeOptionSource *> currentSource{nullptr};
} // namespace

std::string RuntimeOptionSource::CustomFolder() const
{
    return GetUserDocumentsFolder();
}

std::string RuntimeOptionSource::DocumentTemplatesPath() const
{
    // Returned with the macro unexpanded.
    return "%%ApplicationFolder\\Document Templates";
}

TabStops RuntimeOptionSource::Tabs() const
{
    TabStops stops{};
    for (std::size_t i = 0; i < stops.size(); ++i)
        stops[i] = std::int16_t(2 * (i + 1));
    return stops;
}

void SetRuntimeOptionSource(const RuntimeOptionSource *source)
{
    // Readers may still hold a reference to the previous source, so it must outlive their use.
    currentSource.store(source);
}

const RuntimeOptionSource &RuntimeOptions()
{
    // Loaded once, so the null test and the dereference see the same pointer even if another
    // thread stores between them.
    const RuntimeOptionSource *source = currentSource.load();
    return source ? *source : factorySource;
}

bool NotifySameNameCompatibleTypesOption()
{
    return RuntimeOptions().NotifySameNameCompatibleTypes();
}

bool StripNamespaceOnDisplayNameOption()
{
    return RuntimeOptions().StripNamespaceOnDisplayName();
}

TabStops TabsOption()
{
    return RuntimeOptions().Tabs();
}
