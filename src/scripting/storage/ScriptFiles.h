#pragma once

#include <string>

class ScriptInterpreter;

// How the file tags of scripts name files. Paths are stored paths (Windows-1252, "\" separators and
// drive letters allowed); they reach the disk through the platform path helper.

// A drive letter, a UNC prefix or an absolute path of this machine: the path is used as it is.
bool IsFullScriptPath(const std::string &path);
// A file parameter: a text without "." or beginning with "'" is evaluated first; a result that is
// not a full path gets `folder` in front.
std::string ResolveScriptFilePath(ScriptInterpreter &s, const std::string &text, const std::string &folder);
bool ScriptFileExists(const std::string &path);
// Reads a text file whole, line ends made CR LF as scripts keep them; false when it cannot be read.
bool ReadScriptTextFile(const std::string &path, std::string &text);
// Stops the run: the file a script names is not there (message 2629 and the path).
void ReportFileUnavailable(const std::string &path);
// Writes the bytes as the file's whole content through a temporary file; an existing file is
// replaced only when the user agrees (always when no user is there). False when writing failed.
bool WriteScriptFile(const std::string &path, const std::string &bytes);

// The name of custom data a script gives: operator characters removed, a variable's value when it
// names one, lower case.
std::string CustomDataName(ScriptInterpreter &s, const std::string &text);
// Runs the custom data of that name as a nested script of the run (shared variables and output).
void RunCustomDataScript(ScriptInterpreter &s, const std::string &method);
