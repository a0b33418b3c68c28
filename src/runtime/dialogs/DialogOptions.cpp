#include "runtime/dialogs/DialogOptions.h"

#include "runtime/dialogs/DialogServices.h"

DialogOptions &RuntimeDialogOptions()
{
    static DialogOptions options;
    // Unregistered, the fill does nothing and the record is used as it stands.
    RuntimeDialogServices().fillDialogOptions(options);
    return options;
}

void StoreDialogOptions(const DialogOptions &changed)
{
    RuntimeDialogServices().storeDialogOptions(changed);
}

void ResetRuntimeDialogOptions()
{
    DialogServices &services = RuntimeDialogServices();
    services.fillDialogOptions.Unregister();
    services.storeDialogOptions.Unregister();
    RuntimeDialogOptions() = DialogOptions{};
}
