#pragma once

#include "runtime/services/ServiceSlot.h"

#include <string>

class QWidget;

// What the start-up needs of the main window and of dialogs built elsewhere.
struct OptionFileServices {
    ServiceSlot<QWidget *()> mainWindow;       // placed by PositionWindow, measured by WriteOptions
    ServiceSlot<void()> askToConfigureBrowser; // the Select HTML Browser window, shown modally
    // The desktop's own opener of web addresses (a program path; empty when there is none). Unset:
    // "xdg-open" looked up on the search path.
    ServiceSlot<std::string()> desktopBrowser;
};
extern OptionFileServices OptionFileHooks;
