#pragma once

#include "platform/LargeBlock.h"

#include <QFileDevice>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Whole-file reads and atomic whole-file writes of byte texts, and the one conversion from a stored
// file name (Windows-1252, possibly a Windows path) to a path of this machine.

// The local path of a stored file name: code page converted, "\" and drive letters resolved.
QString LocalFileName(const std::string &storedName);

// The most any whole-file read takes: the XML tree and Qt's byte arrays address their text with
// 32-bit offsets. A reader whose format holds less passes its own limit.
constexpr std::int64_t kLargestReadFile = 0x7FFFFFFF;

// Reads the whole of a regular file of at most `limit` bytes; false when it is missing, is a pipe,
// device or folder, is larger than the limit (or grows while it is read), or cannot be read
// completely.
bool ReadFileBytes(const QString &path, std::string &bytes, std::int64_t limit = kLargestReadFile);

// As ReadFileBytes, into a buffer of its own (`size` bytes, one more allocated), without clearing
// the buffer first.
bool ReadFileBuffer(const QString &path, std::unique_ptr<char[]> &bytes, size_t &size,
                    std::int64_t limit = kLargestReadFile);

// As ReadFileBuffer, into a block that a large file gets in large pages (platform/LargeBlock.h):
// for a reader that reads the whole of a large file once and lets it go again.
bool ReadFileBlock(const QString &path, platform::LargeBlock &block, size_t &size,
                   std::int64_t limit = kLargestReadFile);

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
