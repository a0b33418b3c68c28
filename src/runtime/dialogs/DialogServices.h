#pragma once

#include "runtime/records/QvTypes.h"
#include "runtime/services/ServiceSlot.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QTextEdit;
class QWidget;

// What the runtime's dialogs need of the layers above it: the main frame window, the frame's
// dialog-tool handlers, the application's command and clipboard state, the drawing palette, the
// open code documents and the calendar dialog. The program's parts register each at start-up; an
// unregistered slot answers as "not available" (nothing to run, no window, no documents), and the
// callers cope with that.

enum class DialogToolKind { Gear, GearLeft, Load, Click, Close };

struct DialogServices {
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
    ServiceSlot<std::vector<std::string>()> openCodeDocuments;
    // The calendar dialog: shows it starting at `firstYear` for `years` years on `date`; true and the
    // chosen date, or false on Cancel. Unregistered, the runtime's own simple picker stands in.
    ServiceSlot<bool(int firstYear, int years, QDateTime &date)> showCalendar;
};

DialogServices &RuntimeDialogServices();
