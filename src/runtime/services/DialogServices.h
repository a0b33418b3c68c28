#pragma once

#include "runtime/records/QvTypes.h"
#include "platform/FilePath.h"
#include "runtime/services/ServiceSlot.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QTextEdit;
class QWidget;
struct DialogOptions;

// What the runtime's dialogs need of the layers above it: the program's options, the main frame
// window, the frame's dialog-tool handlers, the application's command and clipboard state, the
// drawing palette, the open code documents, the calendar dialog and the folder chooser. The program's parts register
// each at start-up; an unregistered slot answers as "not available" (nothing to run, no window, no documents), and the
// callers cope with that.

enum class DialogToolKind { Gear, GearLeft, Load, Click, Close };

struct DialogServices {
    // Copies the program's options into the runtime's record (every field). Unregistered, the
    // record is used as it stands (see RuntimeDialogOptions()).
    ServiceSlot<void(DialogOptions &record)> fillDialogOptions;
    // Takes back the fields the runtime changed (the code filters, the Insert Tag dialog's place)
    // into the program's options. It must not read RuntimeDialogOptions(): that would refill the
    // record from the options first.
    ServiceSlot<void(const DialogOptions &changed)> storeDialogOptions;
    // The frame's handlers that run dialog tool `toolNumber` (1 to 99) for `dialog`.
    ServiceSlot<void(DialogToolKind kind, int toolNumber, QWidget *dialog)> runDialogTool;
    // True until the application's first idle tick.
    ServiceSlot<bool()> applicationStarting;
    // The main frame window, or nullptr.
    ServiceSlot<QWidget *()> mainFrame;

    // Edit commands: commit the last diagram command, drop the diagrams' private clipboard, the
    // clipboard window's text (nullptr when there is none) and the main window's Undo item.
    ServiceSlot<void()> commitLastCommand;
    ServiceSlot<void()> dropPrivateClipboard;
    ServiceSlot<QTextEdit *()> clipboardWindowEdit;
    ServiceSlot<QString()> undoCaption;
    ServiceSlot<void(const QString &)> setUndoCaption;

    // Replaces the drawing layer's palette for the colour dialogs (index 1 to 32, white outside).
    ServiceSlot<SystemColor(int index)> paletteColor;
    // Full paths of the open, named code and browse documents, in document-list order.
    ServiceSlot<std::vector<platform::FilePath>()> openCodeDocuments;
    // The calendar dialog: shows it starting at `firstYear` for `years` years on `date`; true and the
    // chosen date, or false on Cancel. Unregistered, the runtime's own simple picker stands in.
    ServiceSlot<bool(int firstYear, int years, QDateTime &date)> showCalendar;
    // Chooses a folder starting at `start` (a local path); with `emptyOnCancel`, Cancel gives an
    // empty text, otherwise the start. Unregistered, a Select Folder file dialog stands in; the
    // help program registers its own Select Folder window.
    ServiceSlot<QString(const QString &start, bool emptyOnCancel)> chooseFolder;
};

extern DialogServices DialogHooks;
