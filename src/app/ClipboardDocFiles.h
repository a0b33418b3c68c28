#pragma once

#include <string>

// Clipboard document files: with the option MaintainClipboardFile on, the private clipboard of each
// diagram kind is also kept on disk, "clipDoc" plus the kind's extension in the option file's
// folder, so that copied objects can be pasted in a later run.

// The file of a document type (two kinds share "clipDoc.erd"); empty for kinds without one.
std::string ClipboardDocPath(const std::string &fileType);
bool ClipboardDocExists(const std::string &fileType);
