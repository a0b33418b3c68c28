#pragma once

class TApp;
class QWidget;

// Registers the Preferences dialog, printing and paper size, the Global Search window, the
// welcome window, Documents and Guides and the About box with the application's commands and
// hooks, so that their menu items enable. The program calls it once after the frame exists.
void RegisterShellDialogs(TApp &app);
// The Documents and Guides dialog (the frame's item of that name).
void ShowDocumentsAndGuides();
