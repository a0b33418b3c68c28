/*
 * Shows the message through the shared LastError and CustomMessage, then resets LastError to 0.
 */
#include "app/services/ServiceSlot.h"

#include "runtime/MsgB.h"

void ReportNotAvailable(const std::string &feature)
{
    CustomMessage = "NOT AVAILABLE" + MessageSeparator + feature + " is not available in this version of Quorvane.";
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}
