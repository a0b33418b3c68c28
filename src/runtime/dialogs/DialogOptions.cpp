#include "runtime/dialogs/DialogOptions.h"

DialogOptions &RuntimeDialogOptions()
{
    static DialogOptions options;
    return options;
}

void ResetRuntimeDialogOptions()
{
    RuntimeDialogOptions() = DialogOptions{};
}
