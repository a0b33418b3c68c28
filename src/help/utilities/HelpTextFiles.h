#pragma once

#include "runtime/files/FileBytes.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

// Text files of the help program. In memory a text is 8-bit bytes whose lines end in a single
// carriage return; a file holds them in one of three line-end conventions, named as the options
// name them. Any other name means "none": the bytes are taken as they are.
inline constexpr std::string_view kMacintoshLineEnds = "Macintosh"; // CR
inline constexpr std::string_view kWindowsLineEnds = "Windows";     // CR LF
inline constexpr std::string_view kUnixLineEnds = "Unix";           // LF

// The largest text file read whole; a larger one is refused like an unreadable file.
inline constexpr std::int64_t kLargestHelpTextFile = 0x40000000;

// Reads the whole file into `buffer` with its line ends made single carriage returns: with the
// options' detection switch on, from whatever convention the file's first line end shows;
// otherwise `convention` says what the file holds. A missing file shows message 1 with its path;
// an unreadable, too large or short file fails without a message.
bool ReadTextFile(const QString &path, std::string_view convention, std::string &buffer);

// Writes the buffer in `convention`; a file that exists is replaced only after the user agreed
// ("Replace existing file, <name>?"), unless `writeWithoutAsking`. The buffer is emptied in every
// case. A write that fails is shown with the path, and the answer is false; so is a No.
bool SaveTextFile(std::string &buffer, const QString &path, bool writeWithoutAsking, std::string_view convention);
// Replaces the file (through a temporary file, so a failed write keeps the old one) with the
// buffer's lines in `convention`; false when the write failed.
bool WriteTextBuffer(std::string_view buffer, const QString &path, std::string_view convention);

// How the XML writer ends lines for a convention: "Macintosh" CR, "Unix" LF, any other CR LF (the
// help documents' writer takes the options' XML convention through this).
LineEnds WriterLineEnds(std::string_view convention);

// The convention the first line end of the text shows; a text without one counts as Macintosh.
std::string_view DetectLineEnds(std::string_view text);
// The text in the target convention, from the convention its first line end shows.
std::string ConvertLineEnds(std::string_view text, std::string_view target);

// Each carriage return followed by a line feed, each line feed preceded by a carriage return.
std::string CRToCRLF(std::string_view text);
std::string LFToCRLF(std::string_view text);
void CRToLF(std::string &text);
void LFToCR(std::string &text);
void RemoveLF(std::string &text);
QString CRToCRLFWide(const QString &text);
QString DropLFWide(const QString &text);
// To bars: each carriage return becomes "|" and line feeds are dropped. Back: each "|" becomes a
// carriage return and a line feed.
QString ConvertLineBreakBars(const QString &text, bool toBars);
