#pragma once

#include <functional>

// A report run may work on a thread of its own; windows live on the user-interface thread. Runs
// `work` there and returns when it is done (at once when called on that thread).
void RunOnUserInterfaceThread(const std::function<void()> &work);
