#pragma once

#include "platform/FilePath.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

// Where the system keeps and finds its files, and the folder macros that let stored paths survive a
// move to another machine. Paths are platform::FilePath, the file system's own bytes; a stored path
// (a folder macro, "\" separators, a drive letter) is text until ExpandFolderMacros or
// ExpandToLocalPath makes it a path of this machine. A folder returned here has no
// trailing separator unless stated. Nothing is cached: every call asks again.

// The folder of the current project (empty when there is none) and the folder of the file last
// chosen in a file dialog; kept up to date by the project commands and the file pickers.
extern platform::FilePath ProjectFolderPath;
extern platform::FilePath LastDialogFolder;

// The running program file. Tests and a program started under another file name set it, because
// the option file and the user list are named after it.
QString ProgramFilePath();
void SetProgramFilePath(const QString &path); // empty: the real program file again

// System folders -------------------------------------------------------------------------------
platform::FilePath GetWindowsFolder();
platform::FilePath GetTempFolder(); // with its trailing separator
platform::FilePath GetTempParentFolder();
platform::FilePath GetUserAppDataFolder();
platform::FilePath GetPublicFolder();
platform::FilePath GetUserDocumentsFolder();
// The default option file: "<per-user folder>/Brantock Software/<program>.ini", the folder created
// when missing; the program's folder when there is no per-user folder.
// GetOptionFileLocalPath is that path exactly as the system gave it; GetOptionFileName is its stored
// (Windows-1252) form, which cannot hold every name a home folder may have.
std::string GetOptionFileName();
QString GetOptionFileLocalPath();

// Folder macros --------------------------------------------------------------------------------
// A stored path (a Windows-1252 field, possibly starting with a folder macro) as a path of this
// machine: the macro expanded, the record decoded (platform::FilePath::fromRecorded).
platform::FilePath ExpandFolderMacros(const std::string &storedPath);
// The path as a field records it, the program's own folder as "%%ApplicationFolder"; nothing when
// the field's Windows-1252 cannot hold it (see platform::FilePath::recorded).
std::optional<std::string> CollapseApplicationFolder(const platform::FilePath &path);
platform::FilePath RebasePath(const platform::FilePath &path, const platform::FilePath &newFolder);
// A stored path (folder macro, Windows form or local) as a path of this machine, each component
// matched case-insensitively when the exact name is missing.
platform::FilePath ExpandToLocalPath(const std::string &storedPath);

// Paths ----------------------------------------------------------------------------------------
platform::FilePath FolderOfPath(const platform::FilePath &path);
bool IsAbsolutePath(const platform::FilePath &path);
platform::FilePath MakeRelativePath(const platform::FilePath &path, const platform::FilePath &folder);
// An identifier made of the file name (Windows-1252 text, letters beyond it spelled "_uXXXX").
std::string FileNameToIdentifier(const platform::FilePath &path);
int DriveNumberOfPath(const std::string &storedPath);
platform::FilePath GetOpenDialogFolder();
void ExploreFolder(const platform::FilePath &folder);

// Finds the template for a new document of the kind `extension` (".DFD"): none, the only one, or
// the one the user picks. `creatingName` names the document while a project is being created.
bool ChooseDocumentTemplate(const std::string &extension, platform::FilePath &path,
                            const std::string &creatingName = {});
