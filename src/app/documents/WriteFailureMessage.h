#pragma once

#include "platform/WriteFailure.h"

#include <string>

// The message a failed save shows: which file, why (no permission, no space, or the system's
// reason) and that the changes are still in the open document. The file on disk is never the
// victim of a failed save (it is replaced only after a whole write), so nothing needs restoring.
std::string WriteFailureMessage(const std::string &fileName, const platform::WriteFailure &failure);

// Sets CustomMessage to the message for `fileName` (a stored path) and LastError to kCustomMessage.
void SetWriteFailureMessage(const std::string &fileName);
