/*
 * Answers option reads and writes through the hook installed for each, with a built-in fallback
 * where that hook is empty. The hooks sit in one function-local static, created on first use, so
 * another static's initialiser can already register.
 */
#include "runtime/services/RuntimeOptions.h"

#include <utility>

namespace RuntimeOptions {

namespace {

Hooks &hooks()
{
    static Hooks registered;
    return registered;
}

// Without a registered options record the navigator's setting lives here for the run.
bool &localPreviousNextSave()
{
    static bool value = false;
    return value;
}

} // namespace

Hooks Register(Hooks newHooks)
{
    // Swaps the whole set, so a hook left empty in the new set returns to its fallback.
    return std::exchange(hooks(), std::move(newHooks));
}

TextOptionValues TextOptions()
{
    return hooks().textOptions ? hooks().textOptions() : TextOptionValues{};
}

bool PreviousNextSave()
{
    return hooks().previousNextSave ? hooks().previousNextSave() : localPreviousNextSave();
}

void SetPreviousNextSave(bool on)
{
    if (hooks().setPreviousNextSave)
        hooks().setPreviousNextSave(on);
    else
        localPreviousNextSave() = on;
}

std::string ExpandFolderMacros(const std::string &folder)
{
    return hooks().expandFolderMacros ? hooks().expandFolderMacros(folder) : folder;
}

} // namespace RuntimeOptions
