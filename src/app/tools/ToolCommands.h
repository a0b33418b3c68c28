#pragma once

#include <functional>
#include <string>

class QMenu;

// The main window's side of user tools: running a tool by number from the Tools menu or a dialog
// tool, running a tool script, and recording how a dialog with a "DialogClose:" tool closed.
// The frame's handlers (DoToolCmd, DoDialogToolCmd, ...) forward here with the tool number.

constexpr int kNoSuchScriptMessage = 2802;

// How the dialog with a "DialogClose:" tool closed last: "OK", "CANCEL", ... Scripts read it as
// MODALRESULT. Empty at start.
extern std::string DialogResultText;

// Runs tool `tool` (1 to 99): a "script" path (any case) runs the parameters as a tool script;
// any other path is looked up as a script file and started with the parameters as its argument.
void RunUserTool(int tool);

// Runs the report script `script` (a name, with or without folder and extension) into the tool
// report folder, borrowing the report options and putting them back afterwards.
void DoToolScript(const std::string &script);
// The same for a script that a document names (a requirement template's script choice): the
// programs the script would start are asked for first in the name of `documentPath`, as the
// document's own programs are.
void DoDocumentToolScript(const std::string &script, const std::string &documentPath);
// The same for a script that judges or sets one field through GETFIELD and SETFIELD (a rule of a
// requirement matrix query, run once per requirement): its report is written but never shown.
void DoFieldToolScript(const std::string &script);

// Sets DialogResultText from a dialog's modal result (other values leave it unchanged).
void SetDialogResultText(int modalResult);

// DoDialogToolCloseCmd: the word for the modal result, then the close tool.
void RunDialogCloseTool(int modalResult, int closeTool);

// Rebuilds the Tools menu items of the Report menu (Hooks.ReportMenu) from the current tool list.
void BuildToolsMenu();
