#pragma once

#include <string>

class QString;
class QWidget;

// Scripts drive the controls of a dialog by their objectName, as a user would: read what a control
// shows, write into it, click it. Only what the user can see counts: a hidden control (or one
// inside a hidden panel) is not found, so it reads as empty and takes no writes.

// The visible control of `dialog` named `name` (exactly); the last one when several have the name;
// null when none or when `dialog` is null. Page controls are entered page by page, and group
// boxes and panels are entered.
QWidget *FindActiveDialogControl(QWidget *dialog, const QString &name);

// "name:kind" of every visible control joined by ";" (no trailing ";"); empty for no dialog.
std::string ListActiveDialogControls(const QWidget *dialog);

// The value of a control as scripts read it (Windows-1252): texts of edits, labels, memos, combo
// boxes and buttons; a spin field's number; a list's selected item; a check list's checked items
// joined by ";"; "1" or "0" for check boxes and radio buttons. Empty for null.
std::string ReadDialogControl(const QWidget *control);

// Writes `value` into the control by its kind; nothing for null.
void WriteDialogControl(QWidget *control, const std::string &value);

// A button is clicked (its handlers run, which may close the dialog), a check box toggles, other
// input controls take the focus; labels and check lists are left alone.
void ClickDialogControl(QWidget *control);
