/*
 * Forwards the work to the platform layer's runner for the interface thread.
 */
#include "scripting/dialogs/UserInterfaceThread.h"

#include "platform/InterfaceThread.h"

void RunOnUserInterfaceThread(const std::function<void()> &work)
{
    platform::runOnInterfaceThread(work);
}
