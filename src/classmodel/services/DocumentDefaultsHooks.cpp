/*
 * Keeps one callback in a function-local static: a later registration replaces the earlier one,
 * and an empty function counts as none registered.
 */
#include "classmodel/services/DocumentDefaultsHooks.h"

#include <utility>

namespace {

PresentationRulesDialog &slot()
{
    static PresentationRulesDialog dialog;
    return dialog;
}

} // namespace

void RegisterPresentationRulesDialog(PresentationRulesDialog dialog)
{
    slot() = std::move(dialog);
}

bool PresentationRulesDialogAvailable()
{
    return static_cast<bool>(slot());
}

bool ShowPresentationRulesDialog(TERDDoc &document)
{
    if (!slot())
        return false;
    slot()(document);
    return true;
}
