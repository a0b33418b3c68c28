#pragma once

class QWidget;

// The frame's handler of dialog tools, which both the dialog services and the tool services
// (RegisterToolServices) bring: one handler, put in place by whichever of the two comes first.
void RegisterDialogToolHandler();

// The modal result word code of a closing window: OK 1 and Cancel 2 for a dialog's accept and
// reject, its own code for any other result, and 0 (none) for a window that is no dialog.
int ModalResultOf(const QWidget *window);
