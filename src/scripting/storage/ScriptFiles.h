#pragma once

#include "platform/FilePath.h"

#include <string>

class ScriptInterpreter;

// How the file tags of scripts name files. A script names a file in its own text (Windows-1252, a
// letter beyond it as its character reference, "\" separators and drive letters allowed); the tags
// turn that text into a platform::FilePath once, and the path reaches the disk through
// LocalScriptFile (scripting/output/ReportOutput.h).

// A drive letter, a UNC prefix or an absolute path of this machine: the path is used as it is.
bool IsFullScriptPath(const std::string &text);
// A file name a script gives (its text) in `folder`, or where it says when it is a full path.
platform::FilePath ScriptFileIn(const platform::FilePath &folder, const std::string &text);
// A file parameter: a text without "." or beginning with "'" is evaluated first; a result that is
// not a full path gets `folder` in front.
platform::FilePath ResolveScriptFilePath(ScriptInterpreter &s, const std::string &text,
                                         const platform::FilePath &folder);
bool ScriptFileExists(const platform::FilePath &path);
// Reads a text file whole, line ends made CR LF as scripts keep them; false when it cannot be read.
bool ReadScriptTextFile(const platform::FilePath &path, std::string &text);
// Stops the run: the file a script names is not there (message 2629 and the path).
void ReportFileUnavailable(const platform::FilePath &path);
// Writes the bytes as the file's whole content through a temporary file; an existing file is
// replaced only when the user agrees (always when no user is there). False when writing failed.
bool WriteScriptFile(const platform::FilePath &path, const std::string &bytes);

// The name of custom data a script gives: operator characters removed, a variable's value when it
// names one, lower case.
std::string CustomDataName(ScriptInterpreter &s, const std::string &text);
// Runs the custom data of that name as a nested script of the run (shared variables and output).
void RunCustomDataScript(ScriptInterpreter &s, const std::string &method);
