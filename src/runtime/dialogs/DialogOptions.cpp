#include "runtime/dialogs/DialogOptions.h"

#include <utility>

namespace {

std::function<void(DialogOptions &)> &optionsSource()
{
    static std::function<void(DialogOptions &)> source;
    return source;
}

} // namespace

DialogOptions &RuntimeDialogOptions()
{
    static DialogOptions options;
    if (const auto &fill = optionsSource())
        fill(options);
    return options;
}

void SetDialogOptionsSource(std::function<void(DialogOptions &)> fill)
{
    optionsSource() = std::move(fill);
}

void ResetRuntimeDialogOptions()
{
    optionsSource() = nullptr;
    RuntimeDialogOptions() = DialogOptions{};
}
