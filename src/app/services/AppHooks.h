#pragma once

#include "platform/FilePath.h"
#include "app/services/NotAvailable.h"

#include <string>

class QMenu;
class TDocument;
class TView;

// Services of the framework's documents, projects, options, scripts and dialogs that the start-up,
// the command line and the application's commands call. Each answers "not available" while no
// subsystem has registered it.
struct AppHooks {
    // The option file: the start-up check (recovery, user choice, reading), reading and writing.
    ServiceSlot<void()> CheckOptionFile;
    ServiceSlot<void()> ReadOptions;
    ServiceSlot<void()> WriteOptions;
    // A ".INI" on the command line: use it as the option file, read it, place the main window and
    // rebuild the Tools menu and the custom application filter.
    ServiceSlot<void(const std::string &path)> UseOptionFile;
    // A project file by its path as a document, script or option records it
    // (platform::FilePath::fromRecorded reads it; FilePath::inMessage gives it).
    ServiceSlot<void(const std::string &recordedPath)> OpenProject;
    // A document file.
    ServiceSlot<void(const platform::FilePath &path, bool readOnly)> OpenDocument;
    ServiceSlot<void(const std::string &path)> RunToolScript;
    // Project close at shut-down (asks, saves, packs the project folder).
    ServiceSlot<void()> CloseProject;
    // Whether the tool windows shown differ from those the open project's file lists (Save Project
    // is then offered); false while no project part answers.
    ServiceSlot<bool()> ProjectToolWindowsChanged;
    ServiceSlot<void()> ShowWelcomeWindow;
    ServiceSlot<void()> CloseWelcomeWindow;
    // The Preferences dialog; true on OK.
    ServiceSlot<bool()> ShowPreferences;
    ServiceSlot<void()> RefreshClipboardWindow;
    ServiceSlot<void()> BuildToolsMenu;
    // The main window's Report menu, where the Tools items go; nullptr before the frame exists.
    ServiceSlot<QMenu *()> ReportMenu;
    // The program regains the focus: the clipboard window takes what the system clipboard holds
    // and the private clipboard document is dropped.
    ServiceSlot<void()> ApplicationActivated;
    // The target a view shows for the window history (a diagram title, state table name or
    // entry name; empty when none), and bringing that target back into view.
    ServiceSlot<std::string(TView &view)> WindowHistoryTarget;
    ServiceSlot<bool(TDocument &document, const std::string &target)> ShowWindowHistoryTarget;

    // Items of the frame with handlers of their own.
    ServiceSlot<void(const std::string &itemName)> NewChild; // by the New Document item's name
    ServiceSlot<void(bool readOnly)> OpenChild;
    ServiceSlot<void(bool readOnly)> OpenCode;
    ServiceSlot<void(QMenu *reopenMenu)> BuildReopenMenu;
    ServiceSlot<void(const std::string &helpFile)> LaunchHelpFile;
};

extern AppHooks Hooks;
