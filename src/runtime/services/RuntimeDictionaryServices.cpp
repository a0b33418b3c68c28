#include "runtime/services/RuntimeDictionaryServices.h"

#include <utility>

namespace RuntimeDictionaryServices {

namespace {

Hooks &hooks()
{
    static Hooks registered;
    return registered;
}

// Calls a registered hook, or gives the "not available" answer of its result type.
template <typename Hook, typename... Args>
auto call(const Hook &hook, TDataDoc *dictionary, Args &&...args)
    -> decltype(hook(dictionary, std::forward<Args>(args)...))
{
    using Result = decltype(hook(dictionary, std::forward<Args>(args)...));
    if (!hook.Available() || !dictionary)
        return Result{};
    return hook(dictionary, std::forward<Args>(args)...);
}

} // namespace

Hooks &Registered()
{
    return hooks();
}

Hooks Replace(Hooks newHooks)
{
    return std::exchange(hooks(), std::move(newHooks));
}

TDataDoc *CurrentDictionary()
{
    return hooks().currentDictionary();
}

std::int32_t FindEntryID(TDataDoc *dictionary, const std::string &name)
{
    return call(hooks().findEntryID, dictionary, name);
}

std::string EntryName(TDataDoc *dictionary, std::int32_t id)
{
    return call(hooks().entryName, dictionary, id);
}

CharBlock EntryComposition(TDataDoc *dictionary, std::int32_t id)
{
    return call(hooks().entryComposition, dictionary, id);
}

CharBlock EntryDefinition(TDataDoc *dictionary, std::int32_t id)
{
    return call(hooks().entryDefinition, dictionary, id);
}

NameList ParseAttributeNames(TDataDoc *dictionary, const CharBlock &composition, int first, int second)
{
    return call(hooks().parseAttributeNames, dictionary, composition, first, second);
}

NameList ParseOperationNames(TDataDoc *dictionary, const CharBlock &definition, int option)
{
    return call(hooks().parseOperationNames, dictionary, definition, option);
}

NameList ParsePropertyNames(TDataDoc *dictionary, const CharBlock &composition, int option)
{
    return call(hooks().parsePropertyNames, dictionary, composition, option);
}

NameList ParseEventNames(TDataDoc *dictionary, const CharBlock &definition, int option)
{
    return call(hooks().parseEventNames, dictionary, definition, option);
}

std::vector<std::string> NamespaceNames(TDataDoc *dictionary)
{
    return call(hooks().namespaceNames, dictionary);
}

bool CaseSensitive(TDataDoc *dictionary)
{
    return call(hooks().caseSensitive, dictionary);
}

} // namespace RuntimeDictionaryServices
