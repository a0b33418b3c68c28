#pragma once

#include "platform/FilePath.h"

#include <QString>

#include <cstdint>
#include <string>

// File operations and platform queries of the runtime. A path may still be in a stored form
// (backslashes, a drive letter, letter case that differs from the disk): it is made local here.

// Copies the whole source into the destination; true when every byte arrived. A team dictionary
// or team requirements source (".TDD", ".TRQ") is read without keeping other stations out. A copy
// that fails leaves no partial destination and an existing destination as it was.
bool CopyFileContents(const platform::FilePath &source, const platform::FilePath &destination);

// Deletes the file, renaming it aside first when it refuses to go. Nothing for a missing file.
void ForceDeleteFile(const platform::FilePath &path);

// Makes the text the file's whole content; an empty text deletes the file and leaves none. The old
// file is replaced only once the new text is written completely, so a failed save keeps it and
// gives false. The text is consumed.
bool SaveTextToFile(const platform::FilePath &path, std::string &text);

// The pieces a very large text is written in.
constexpr std::int64_t kAnsiFilePieceBytes = 100'000'000;

// Writes the text's bytes unchanged as the file's whole content and empties the text. Errors are
// not reported; a failed write keeps the old file. Gives the number of pieces written.
int WriteAnsiTextFile(std::string &text, const platform::FilePath &path);

// Copies the text's bytes into the caller's buffer of `capacity` bytes (never more); count := the
// bytes copied.
void CopyAnsiToBuffer(const std::string &text, char *buffer, std::int64_t capacity, std::int64_t &count);
// The same for a text of the user interface, converted to the system code page first.
void StringToAnsiBuffer(const QString &text, char *buffer, std::int64_t capacity, std::int64_t &count);

// True when the file has the read-only attribute (a path whose attributes cannot be read, such as
// a missing file, counts as read-only).
bool IsFileReadOnly(const platform::FilePath &path);
bool SetFileReadOnly(const platform::FilePath &path, bool readOnly);

// Platform queries. This system does not run on Windows: the version tests answer false and the
// version code is 255 ("anything else").
bool IsWindowsVersionAtLeast(std::int16_t major, std::int16_t minor, std::int16_t servicePackMajor);
bool IsWindows81OrLater();
std::int16_t GetWindowsVersionCode();
// There is no machine registry: always empty.
std::string ReadMachineRegistryString(const std::string &keyPath, const std::string &valueName);
// The logged-in user (at most 256 characters); empty when the system does not give it.
std::string GetLoginUserName();
