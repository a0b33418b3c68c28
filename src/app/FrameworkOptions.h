#pragma once

#include <cstdint>
#include <string>

// The program options that the start-up, the idle loop, the menus and mouse tracking read, with
// their factory defaults. The option file fills these when it is read; everything in this
// framework reads options only through FrameworkSettings.
struct FrameworkOptions {
    std::int16_t MouseDragSensitivity = 4; // pixels of slack before a drag, and the press wait in 100 ms steps
    bool AutoSave = false;
    std::int32_t AutoSavePeriod = 600; // seconds
    bool ShowWelcomeScreen = false;
    bool OpenLastProject = false;
    std::string LastProjectName;
    bool ScriptMenuCommand = false;
    bool SaveBackups = false;
    bool IgnoreNonStandardDPI = false;
    std::string ProjectFolder; // empty: the program's folder
    std::string ScrapbookFolder = "%%ApplicationFolder\\Scrapbook";
    std::string SimulationFolder = "%%ApplicationFolder\\Simulation";
    std::string DocumentTemplatesPath = "%%ApplicationFolder\\Document Templates";
    std::string ScriptPath = "%%ApplicationFolder\\HTML Scripts";
    std::string ToolScriptReportFolder;
    std::string RqtMatrixReportFolder;
    std::string DocumentsAndGuidesFolder = "%%ApplicationFolder\\Documents and Guides";
};

extern FrameworkOptions FrameworkSettings;
