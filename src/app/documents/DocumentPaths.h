#pragma once

#include <QString>

#include <string>
#include <utility>

// Small path helpers of the document files. Paths are stored paths (Windows-1252 bytes, either
// separator).
QString DocumentLocalPath(const std::string &path);
std::string DocumentFileName(const std::string &path); // without folder
// True when both stored paths lead to one file, however each is spelled (case, links, "..").
bool SameDocumentFile(const std::string &first, const std::string &second);
// Name without extension, and the extension with its dot ("" when none).
std::pair<std::string, std::string> SplitDocumentName(const std::string &path);
// a to z in capitals, the rest as it is.
std::string UpperAscii(std::string text);
