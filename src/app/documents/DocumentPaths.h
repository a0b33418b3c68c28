#pragma once

#include "platform/FilePath.h"

#include <QString>

#include <string>
#include <utility>

// Small path helpers of the document files. A document's file is a platform::FilePath; what a
// document records of a path is Windows-1252 text, made by RecordDocumentPath or
// RecordedDocumentName and compared by RecordedNameIsFile.
// The path for Qt's file calls, a stored Windows form (separators, drive letter, case) resolved.
QString DocumentLocalPath(const platform::FilePath &path);
// The path as a Windows-1252 field of a document or of the options records it. When it cannot be
// written so, the user is told which field refuses which path, and the answer is false.
bool RecordDocumentPath(const platform::FilePath &path, const std::string &field, std::string &recorded);
// Tells the user that `field` cannot record `path` in Windows-1252 and leaves it out.
void ReportPathNotRecorded(const platform::FilePath &path, const std::string &field);
platform::FilePath DocumentFileName(const platform::FilePath &path); // without folder
// The file name (without folder) of the document at `path` as an entry or a reference list records
// it: Windows-1252, a letter beyond it as its reference, at most 225 bytes, cut only between letters.
std::string RecordedDocumentName(const platform::FilePath &path);
// True when `recorded`, a document name as a reference list records it (in any form a build stored
// it: Windows-1252 with references, or the raw bytes of the file system), names the file
// `fileName` (the file system's name without folder), ignoring case.
bool RecordedNameIsFile(const std::string &recorded, const platform::FilePath &fileName);
// True when both paths lead to one file, however each is spelled (case, links, "..").
bool SameDocumentFile(const platform::FilePath &first, const platform::FilePath &second);
// The file name without folder and extension, and the extension with its dot ("" when none).
std::pair<platform::FilePath, std::string> SplitDocumentName(const platform::FilePath &path);
// a to z in capitals, the rest as it is.
std::string UpperAscii(std::string text);
