#pragma once

#include "platform/FilePath.h"
#include "runtime/records/QvTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

class TDataDoc;

// Header and footer templates of generated code, read from the project folder or, failing that,
// the document templates folder, and their "%%GetData"name"" macros.

// The path of a template named `name`: the project folder's file when it exists, else the
// document templates folder's when templates are in use. Empty for an empty name or a name with
// folder parts (a template is only ever taken from those two folders).
platform::FilePath FindCodeTemplate(const std::string &name);

// When FileHeader is on and named: the file header template becomes the output (callers call it
// on an empty output and expand the macros afterwards).
void LoadFileHeader(TDataDoc &dictionary, CharBlock &output);
// Releases the function header held for the dictionary, then loads it again when FunctionHeader is
// on and named.
void LoadFunctionHeader(TDataDoc &dictionary);
// Frees the function header held for the dictionary (the code window does after each use).
void ReleaseFunctionHeader(const TDataDoc &dictionary);
// The loaded function header, unchanged; nothing when none is loaded.
void AppendFunctionHeader(const TDataDoc &dictionary, CharBlock &output);
// When FileFooter is on and named: appends the footer template.
void AppendFileFooter(TDataDoc &dictionary, CharBlock &output);

// Replaces the macros of the output from offset `from` on (text before it was expanded when it was
// written). Macros inside inserted values are expanded too, but a macro met again inside its own
// value is left as it stands and the expansion depth is bounded, so every expansion ends.
// `filePath` is the generated file as the code names it (Windows-1252 text: FilePath::inMessage).
void ExpandTemplateMacros(TDataDoc &dictionary, CharBlock &output, std::size_t from, const std::string &itemName,
                          const std::string &filePath, std::int32_t entryID);
