#pragma once

#include <QString>
#include <cstdint>
#include <string>

// Where the system keeps and finds its files, and the folder macros that let stored paths survive a
// move to another machine. Paths are single-byte strings; "\" and "/" are both separators, so paths
// written on Windows and local paths of this machine work alike. A folder returned here has no
// trailing separator unless stated. Nothing is cached: every call asks again.

// The folder of the current project (empty when there is none) and the folder of the file last
// chosen in a file dialog; kept up to date by the project commands and the file pickers.
extern std::string ProjectFolderPath;
extern std::string LastDialogFolder;

// The running program file. Tests and a program started under another file name set it, because
// the option file and the user list are named after it.
QString ProgramFilePath();
void SetProgramFilePath(const QString &path); // empty: the real program file again

// System folders -------------------------------------------------------------------------------
std::string GetWindowsFolder();
std::string GetTempFolder(); // with its trailing separator
std::string GetTempParentFolder();
std::string GetUserAppDataFolder();
std::string GetPublicFolder();
std::string GetUserDocumentsFolder();
// The default option file: "<per-user folder>/Brantock Software/<program>.ini", the folder created
// when missing; the program's folder when there is no per-user folder.
// GetOptionFileLocalPath is that path exactly as the system gave it; GetOptionFileName is its stored
// (Windows-1252) form, which cannot hold every name a home folder may have.
std::string GetOptionFileName();
QString GetOptionFileLocalPath();

// Folder macros --------------------------------------------------------------------------------
std::string ExpandFolderMacros(const std::string &path);
std::string CollapseApplicationFolder(const std::string &path);
std::string RebasePath(const std::string &path, const std::string &newFolder);
// A stored path (folder macro, Windows form or local) as a path of this machine.
QString ExpandToLocalPath(const std::string &storedPath);

// Paths ----------------------------------------------------------------------------------------
std::string FolderOfPath(const std::string &path);
bool IsAbsolutePath(const std::string &path);
std::string MakeRelativePath(const std::string &path, const std::string &folder);
std::string FileNameToIdentifier(const std::string &path);
int DriveNumberOfPath(const std::string &path);
std::string GetOpenDialogFolder();
void ExploreFolder(const std::string &folder);

// Finds the template for a new document of the kind `extension` (".DFD"): none, the only one, or
// the one the user picks. `creatingName` names the document while a project is being created.
bool ChooseDocumentTemplate(const std::string &extension, std::string &path, const std::string &creatingName = {});
