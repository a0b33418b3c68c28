/*
 * Forwards dictionary queries to the hooks in one shared set, so callers need no link to the
 * dictionary itself. Queries about a given dictionary go through one helper, which checks the hook
 * and the pointer before calling. CurrentDictionary is the exception, since it supplies the
 * pointer that the others take.
 */
#include "runtime/services/RuntimeDictionaryServices.h"

#include <utility>

RuntimeDictionaryServices::Hooks RuntimeDictionaryHooks;

namespace RuntimeDictionaryServices {

namespace {

// Calls a registered hook, or gives the "not available" answer of its result type.
template <typename Hook, typename... Args>
auto call(const Hook &hook, TDataDoc *dictionary, Args &&...args)
    -> decltype(hook(dictionary, std::forward<Args>(args)...))
{
    using Result = decltype(hook(dictionary, std::forward<Args>(args)...));
    // Hooks can rely on a non-null dictionary, as null is answered here. Result{} is the
    // value-initialised answer: FindEntryID with a null dictionary gives 0, CaseSensitive gives
    // false and the name parsers give an empty list.
    if (!hook.Available() || !dictionary)
        return Result{};
    return hook(dictionary, std::forward<Args>(args)...);
}

} // namespace

// The old set is moved out to the caller, who must keep it and pass it back here to restore it. No
// lock is taken, so swap only while no other thread is making queries.
Hooks Replace(Hooks newHooks)
{
    return std::exchange(RuntimeDictionaryHooks, std::move(newHooks));
}

TDataDoc *CurrentDictionary()
{
    return RuntimeDictionaryHooks.currentDictionary();
}

std::int32_t FindEntryID(TDataDoc *dictionary, const std::string &name)
{
    return call(RuntimeDictionaryHooks.findEntryID, dictionary, name);
}

std::string EntryName(TDataDoc *dictionary, std::int32_t id)
{
    return call(RuntimeDictionaryHooks.entryName, dictionary, id);
}

CharBlock EntryComposition(TDataDoc *dictionary, std::int32_t id)
{
    return call(RuntimeDictionaryHooks.entryComposition, dictionary, id);
}

CharBlock EntryDefinition(TDataDoc *dictionary, std::int32_t id)
{
    return call(RuntimeDictionaryHooks.entryDefinition, dictionary, id);
}

NameList ParseAttributeNames(TDataDoc *dictionary, const CharBlock &composition, int first, int second)
{
    return call(RuntimeDictionaryHooks.parseAttributeNames, dictionary, composition, first, second);
}

NameList ParseOperationNames(TDataDoc *dictionary, const CharBlock &definition, int option)
{
    return call(RuntimeDictionaryHooks.parseOperationNames, dictionary, definition, option);
}

NameList ParsePropertyNames(TDataDoc *dictionary, const CharBlock &composition, int option)
{
    return call(RuntimeDictionaryHooks.parsePropertyNames, dictionary, composition, option);
}

NameList ParseEventNames(TDataDoc *dictionary, const CharBlock &definition, int option)
{
    return call(RuntimeDictionaryHooks.parseEventNames, dictionary, definition, option);
}

std::vector<std::string> NamespaceNames(TDataDoc *dictionary)
{
    return call(RuntimeDictionaryHooks.namespaceNames, dictionary);
}

bool CaseSensitive(TDataDoc *dictionary)
{
    return call(RuntimeDictionaryHooks.caseSensitive, dictionary);
}

} // namespace RuntimeDictionaryServices
