#include "runtime/dialogs/DialogOptions.h"

#include "runtime/dialogs/DialogServices.h"

DialogOptions &RuntimeDialogOptions()
{
    static DialogOptions options;
    if (const auto &fill = RuntimeDialogServices().fillDialogOptions; fill.Available())
        fill(options);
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
