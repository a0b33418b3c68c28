#pragma once

#include <QString>

#include <string>
#include <utility>

// Small path helpers of the document files. Paths are the program's file names (UTF-8 bytes as the
// file system gives them, or Windows-1252 bytes read from an older record; either separator).
QString DocumentLocalPath(const std::string &path);
// The path as a Windows-1252 field of a document or of the options records it. When it cannot be
// written so, the user is told which field refuses which path, and the answer is false.
bool RecordDocumentPath(const std::string &path, const std::string &field, std::string &recorded);
// Tells the user that `field` cannot record `path` in Windows-1252 and leaves it out.
void ReportPathNotRecorded(const std::string &path, const std::string &field);
std::string DocumentFileName(const std::string &path); // without folder
// True when both stored paths lead to one file, however each is spelled (case, links, "..").
bool SameDocumentFile(const std::string &first, const std::string &second);
// Name without extension, and the extension with its dot ("" when none).
std::pair<std::string, std::string> SplitDocumentName(const std::string &path);
// a to z in capitals, the rest as it is.
std::string UpperAscii(std::string text);
