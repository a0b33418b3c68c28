#pragma once

#include <functional>

namespace platform {

// Runs `work` on the application's interface thread, where the windows live, and returns when it
// has run there. Called on that thread, or before there is an application, it runs at once.
// Returns false only when the application dropped the work unrun (it is ending).
bool runOnInterfaceThread(const std::function<void()> &work);

// Hands `work` to the interface thread to run when it next takes events, and returns at once.
// Without a running application it runs at once on the interface thread and is dropped elsewhere.
void postToInterfaceThread(std::function<void()> work);

} // namespace platform
