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

// The application's commands that open the preference sub-dialogs (Font Substitutions).
void RegisterDialogCommands(TApp &app);

// The option fields the runtime reads, and the few it changes (code filters, the Insert Tag
// dialog's place).
void CopyDialogOptions(const AppOptionsRecType *options, DialogOptions &record);
void StoreBackDialogOptions(const DialogOptions &record, AppOptionsRecType &options);
