#pragma once

// What keeps a user's typing from being lost or from ending the program, for every window and
// dialog at once. Installed once for the application (the main windows and the dialog factory
// call it); later calls do nothing.
//
// - A paste into a text area of a clipboard that offers nothing inserts nothing
//   (platform::guardTextPaste).
// - An open cell editor of a grid hands its text to the grid before anything in its window can
//   read the grid: before a press anywhere else in the window (another cell, a tab, a button, a
//   menu), before Enter reaches the dialog's default button, before a shortcut's button or action
//   and before the window closes. The grid's own hand-over, when its editor loses the focus, comes
//   too late for these: a tab takes no focus, the one for Enter waits behind the key, and a
//   closing window reads first. Escape still throws the editor's text away.
void InstallInputGuards();
