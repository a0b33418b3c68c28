#pragma once

#include "runtime/records/QvTypes.h"

// The numbers of the Edit menu's commands. Every window that has an Edit menu (the diagrams, the
// text and code windows, the dialogs with edits and their pop-up menus) answers them under these
// numbers, so a menu item, a shortcut and a command-number table agree on them.
enum EditCommand : CommandNumber {
    kUndoCmd = 101,
    kCutCmd = 103,
    kCopyCmd = 104,
    kPasteCmd = 105,
    kClearCmd = 106,
    kSelectAllCmd = 110,
};

// Find, Find Next and Replace of the Edit menu, in the diagrams, the dictionaries and the code
// windows.
inline constexpr CommandNumber kFindNextCommand = 401;
inline constexpr CommandNumber kReplaceCommand = 402;
inline constexpr CommandNumber kFindCommand = 406;
