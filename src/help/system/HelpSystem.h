#pragma once

#include "platform/FilePath.h"

#include <QString>

#include <string>

// The help program's system helpers: folders, the preferences file, the user's name and the
// fields of delimited texts. They keep no state and show no messages.
//
// They live in their own namespace because the runtime has helpers of the same names that answer
// differently for Quorvane (its version code and Windows folder). "ANSI" texts are 8-bit text in
// Windows-1252; the wide forms take Qt's Unicode strings.
namespace tobrinel {

// The code of the running Windows version; -1 here, as the version table has no row for this system.
int GetWindowsVersionCode();
// The Windows folder: empty here, as this system has none.
platform::FilePath GetWindowsFolder();
// The temporary folder with its trailing separator.
platform::FilePath GetTempFolder();
// The part of `tempFolder` before its first "\Temp\" (or "/Temp/"), letter case as given; empty
// when it holds none. The first form asks about the system's temporary folder.
platform::FilePath GetTempParentFolder();
platform::FilePath TempParentOf(const platform::FilePath &tempFolder);
// The per-user configuration folder.
platform::FilePath GetAppDataFolder();
// "<per-user folder>/Brantock Software/<program>.ini", that folder made when missing; beside the
// program when there is no per-user folder. The local form keeps every letter of the path (a home
// folder may hold letters Windows-1252 has not), the ANSI form is its stored spelling.
QString GetPreferencesLocalPath();
std::string GetPreferencesPath();
// Where the preferences file lies for the per-user folder `appDataFolder` (empty: none) and the
// program file `programFile`; the folder is not made.
QString PreferencesPathFor(const QString &appDataFolder, const QString &programFile);
// The account name the system gives (at most 256 characters); empty when there is none.
std::string GetLoginUserName();

// Delimited texts: fields separated by a separator of one or more characters, numbered from 1.
// Separators are found from the left and never overlap ("a///b" with "//" is "a" and "/b"). An empty
// text has no fields, any other one field more than it has separators. An empty separator makes
// the whole text one field.

// 1-based position of the first `sub` at or after `start`, compared exactly; 0 when none.
int PosFrom(const std::string &sub, const std::string &text, int start);
int PosFrom(const QString &sub, const QString &text, int start);
// Field n; empty when the text has fewer fields.
std::string GetField(const std::string &text, const std::string &separator, int n);
QString GetField(const QString &text, const QString &separator, int n);
int CountFields(const std::string &text, const std::string &separator);
int CountFields(const QString &text, const QString &separator);
// The text with field n replaced by `value`; unchanged when it has fewer than n fields (so an empty
// text stays empty).
std::string SetField(const std::string &text, const std::string &separator, int n, const std::string &value);
QString SetField(const QString &text, const QString &separator, int n, const QString &value);

} // namespace tobrinel
