#pragma once

#include <functional>

class QDialog;

// The dialogs that scripts build and show while they run (user dialogs, the selection dialogs,
// the script debugger) are shown modally through here: the program's default runs exec(); tests
// answer the real dialog themselves and give its result code.
using ScriptDialogRunner = std::function<int(QDialog &)>;

// Installs `runner` and returns the one it replaces; an empty runner restores exec().
ScriptDialogRunner SetScriptDialogRunner(ScriptDialogRunner runner);
int ExecScriptDialog(QDialog &dialog);
