#pragma once

#include <QtGlobal>

struct AppOptionsRecType;
struct DialogOptions;
class QWidget;
class TApp;

// Connects the runtime's dialogs, pickers and text controls to the application: the options they
// read (always AppOptions as it stands), the frame's dialog-tool handlers, the command and Undo
// state, the clipboard window and the open code documents; also the start-up's browser question.
// Call before the main frame is made: the frame's creation reads the option file, and that may
// already ask for a browser. Everything is looked up through App and FrameForm when used.
void RegisterDialogServices();
// The picture services the framework offers the runtime's picture loaders and export: the data
// file reader, the simulation folder and the export choice kept in the options (part of
// RegisterDialogServices). The Export Picture dialog itself comes with the report scripting.
void RegisterPictureServices();

// The frame's handler of dialog tools, which both the dialog services and the tool services
// (RegisterToolServices) bring: one handler, put in place by whichever of the two comes first.
void RegisterDialogToolHandler();

// The application's commands that open the preference sub-dialogs (Font Substitutions).
void RegisterDialogCommands(TApp &app);

// The option fields the runtime reads, and the few it changes (code filters, the Insert Tag
// dialog's place).
void CopyDialogOptions(const AppOptionsRecType *options, DialogOptions &record);
void StoreBackDialogOptions(const DialogOptions &record, AppOptionsRecType &options);

// The modal result word code of a closing window: OK 1 and Cancel 2 for a dialog's accept and
// reject, its own code for any other result, and 0 (none) for a window that is no dialog.
int ModalResultOf(const QWidget *window);
