#pragma once

#include "app/options/AppOptions.h"
#include "platform/FilePath.h"

#include <string>

// What the tool commands need from the rest of the application: the tool list and the report
// options of the program options, the option file, the project folder, folder macros and the
// script-file lookup. The application installs one ToolHost at start-up (RegisterToolServices);
// tests install their own. Tool n is at index n - 1 of the tool array.

// The options a tool-script run borrows or reads.
struct ToolScriptOptions {
    std::string HTMLReportFolder;
    std::string ReportName;
    std::string ScriptPath;
    std::string DefaultScriptName;
    std::string DirectoryName;
    std::string ToolScriptReportFolder;
};

class ToolHost {
public:
    virtual ~ToolHost() = default;
    virtual ToolsArray tools() const = 0;
    virtual void setTools(const ToolsArray &tools) = 0;
    virtual ToolScriptOptions scriptOptions() const = 0;
    virtual void setScriptOptions(const ToolScriptOptions &options) = 0;
    // Rewrites the option file.
    virtual void writeOptions() = 0;
    virtual platform::FilePath projectFolderPath() const = 0;
    // A folder option (a record, with folder macros) as the folder it names.
    virtual platform::FilePath expandFolderMacros(const std::string &option) const = 0;
    // A tool's program: as given, else in the script folder, else where pictures are found.
    virtual platform::FilePath findScriptFile(const std::string &name) const = 0;
    // The folder the last file dialog used; the pickers of the Tools dialog set it.
    virtual void setLastDialogFolder(const platform::FilePath &folder) = 0;
    virtual platform::FilePath openDialogFolder() const = 0;
};

void SetToolHost(ToolHost *host);
ToolHost *CurrentToolHost();
