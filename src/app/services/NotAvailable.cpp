/*
 * Words the message for an unavailable feature and reports it through the shared error globals.
 */
#include "app/services/NotAvailable.h"

#include "runtime/messages/MsgB.h"

std::string NotAvailableText(const std::string &feature, FeatureCount count)
{
    return "NOT AVAILABLE" + MessageSeparator + feature + (count == FeatureCount::Several ? " are" : " is")
           + " not available in this version of Quorvane.";
}

void ReportNotAvailable(const std::string &feature, FeatureCount count)
{
    CustomMessage = NotAvailableText(feature, count);
    LastError = kCustomMessage;
    ShowLastError();
    // Cleared so that later checks of LastError don't mistake this notice for their own failure.
    LastError = 0;
}
