#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <vector>

// The main menu and the tool bar as data: every item with its caption path, shortcut, command
// number and the handler it runs.

enum class ItemAction : std::uint8_t {
    Command,        // dispatched by number (view, then application)
    SubmenuCommand, // the number belongs to the submenu item itself
    NewChild,       // File > New Document kinds (the number, if any, only enables them)
    OpenDocument,
    OpenDocumentReadonly,
    OpenCode,
    OpenCodeReadonly,
    Close,
    Exit,
    Reopen, // the Reopen submenu, filled with recent projects and files
    Tile,
    Cascade,
    ApplicationHelp,
    ScriptingHelp,
    DocumentsAndGuides, // the "Documents and Guides" dialog
};

struct MenuEntry {
    const char *menu;     // caption of the top-level menu
    const char *path;     // captions below it, separated by '|'
    CommandNumber number; // 0 when the item has no number
    const char *shortcut; // nullptr when none
    ItemAction action;
    const char *objectName; // nullptr when the system gives the item no name
};

struct TopMenu {
    const char *caption;
    const char *objectName;
};

enum class ButtonAction : std::uint8_t { Command, OpenDocument, OpenCode, NewDocument, Help };

struct ToolButtonEntry {
    const char *objectName;
    const char *hint;
    CommandNumber number; // the number of the menu item it follows; 0 when it runs its own handler
    ButtonAction action;
    // The button's picture: a standard picture of the desktop style (QStyle::StandardPixmap) when
    // not negative, else the built-in icon `icon`.
    int standardPixmap = -1;
    std::int16_t icon = 0;
};

// The size of the tool bar's pictures: the buttons stand 24 pixels apart.
inline constexpr int kToolBarIconSize = 22;

const std::vector<TopMenu> &TopMenus();
const std::vector<MenuEntry> &MainMenuTable();
const std::vector<ToolButtonEntry> &ToolBarTable();

// Numbers that the menu setup never disables (About, Global Search, Font Substitutions,
// Preferences), and those that keep the state their owner gave them.
bool NeverDisabled(CommandNumber number);
bool KeptByDisableCommands(CommandNumber number);

// The submenus whose enabled state follows their items.
const std::vector<const char *> &FollowingSubmenus();
