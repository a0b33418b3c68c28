#include "runtime/dialogs/DialogOptions.h"

#include "runtime/services/DialogServices.h"

DialogOptions &RuntimeDialogOptions()
{
    static DialogOptions options;
    // Unregistered, the fill does nothing and the record is used as it stands.
    DialogHooks.fillDialogOptions(options);
    return options;
}

void StoreDialogOptions(const DialogOptions &changed)
{
    DialogHooks.storeDialogOptions(changed);
}

void ResetRuntimeDialogOptions()
{
    DialogServices &services = DialogHooks;
    services.fillDialogOptions.Unregister();
    services.storeDialogOptions.Unregister();
    RuntimeDialogOptions() = DialogOptions{};
}
