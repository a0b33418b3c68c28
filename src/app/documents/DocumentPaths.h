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
// True when `recorded`, a document name as a reference list records it (in any form a build stored
// it: Windows-1252 with references, or the raw bytes of the file system), names the file
// `fileName` (the file system's name without folder), ignoring case.
// The file name (without folder) of the document at `path` as an entry or a reference list records
// it: Windows-1252, a letter beyond it as its reference, at most 225 bytes, cut only between letters.
std::string RecordedDocumentName(const std::string &path);
bool RecordedNameIsFile(const std::string &recorded, const std::string &fileName);
// True when both stored paths lead to one file, however each is spelled (case, links, "..").
bool SameDocumentFile(const std::string &first, const std::string &second);
// Name without extension, and the extension with its dot ("" when none).
std::pair<std::string, std::string> SplitDocumentName(const std::string &path);
// a to z in capitals, the rest as it is.
std::string UpperAscii(std::string text);
