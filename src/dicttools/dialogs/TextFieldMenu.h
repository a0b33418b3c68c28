#pragma once

#include <functional>

class QEvent;
class QMenu;
class QWidget;

// The edit menu that the dictionary tool dialogs pop up over their text fields: Undo, Cut, Copy,
// Paste, Select All and, where the dialog offers templates, Paste Template. Each item carries its
// command number as data and calls `command` with it.
QMenu *MakeTextFieldMenu(QWidget *owner, bool withPasteTemplate, std::function<void(int)> command);

// The Insert and Delete keys of a list dialog act on its list item wherever the focus is, never on
// the text of the field they were pressed in. Call from the dialog's event filter: true when the
// event was one of those keys and has been handled.
bool HandleInsertDeleteKeys(QEvent *event, const std::function<void()> &insert, const std::function<void()> &remove);
