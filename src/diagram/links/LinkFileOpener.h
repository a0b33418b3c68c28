#pragma once

#include "platform/FilePath.h"

#include <string>

// Opening the file a shape's Document Links name (its code, specification, test or HTML link).
// Links are stored in documents, so they are outside input: a shared diagram must never make
// this program start another one.
//
// - An absolute link must exist (else message 2886); a relative one is looked for in the project
//   folder, then in the namespace folders of the project dictionary (else 2885).
// - Files of this program's own document kinds open in this program.
// - With SpecifyOpeningApp on, the first custom application whose filter lists the extension gets
//   the file as its one argument (no command interpreter is involved).
// - Anything else opens with the desktop's handler only after the user confirms, naming the file;
//   programs and scripts are refused outright.
// Afterwards the entry name without its namespace is put on the clipboard, to search for in the
// opened file. A link with a scheme (a web or mail address) is an address and opens as one.
// Answers false only for an empty link (the caller then opens the entry's file);
// true also after an error, so the caller does not fall back.
bool OpenLinkFile(const std::string &link, const std::string &entryName);

// Whether the extension of `path` is one of this program's document kinds.
bool IsOwnDocumentFile(const platform::FilePath &path);
