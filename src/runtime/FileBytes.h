#pragma once

#include <QFileDevice>
#include <QString>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// Whole-file reads and atomic whole-file writes of byte texts, and the one conversion from a stored
// file name (Windows-1252, possibly a Windows path) to a path of this machine.

// The local path of a stored file name: code page converted, "\" and drive letters resolved.
QString LocalFileName(const std::string &storedName);

// Reads the whole file; false when it is missing or cannot be read completely.
bool ReadFileBytes(const QString &path, std::string &bytes);

// Reads the whole file into a buffer of its own (`size` bytes), without clearing the buffer first;
// false when it is missing or cannot be read completely.
bool ReadFileBuffer(const QString &path, std::unique_ptr<char[]> &bytes, size_t &size);

// Replaces the file with `bytes` through a temporary file in the same folder, so that a failed
// write keeps the old file. `permissions`, when not empty, are set before any byte is written.
bool WriteFileBytes(const QString &path, std::string_view bytes, QFileDevice::Permissions permissions = {});

// Line ends made CR alone: CR LF and a lone LF become CR; a LF that starts the text is dropped.
std::string ToCRLineEnds(std::string_view text);

// Line ends of a file written from text whose lines end in CR (a CR already followed by LF counts
// as one line end, so text read from a file and written again keeps its lines).
enum class LineEnds { CRLF, CR, LF };
std::string ExpandLineEnds(std::string_view text, LineEnds style);
void AppendExpandedLineEnds(std::string &out, std::string_view text, LineEnds style);
