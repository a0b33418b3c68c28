#pragma once

#include "platform/FilePath.h"
#include "platform/WriteFailure.h"

#include <string>

// The message a failed save shows: which file, why (no permission, no space, or the system's
// reason) and that the changes are still in the open document. The file on disk is never the
// victim of a failed save (it is replaced only after a whole write), so nothing needs restoring.
// `fileName` is the file as message text (platform::FilePath::inMessage).
std::string WriteFailureMessage(const std::string &fileName, const platform::WriteFailure &failure);

// Sets CustomMessage to the message for the file at `path` and LastError to kCustomMessage.
void SetWriteFailureMessage(const platform::FilePath &path);
