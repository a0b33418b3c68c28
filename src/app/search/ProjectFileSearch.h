#pragma once

#include "platform/FilePath.h"

#include <string>
#include <vector>

// Finding a document by its bare file name in the project folder and in the folders of the
// current dictionary's namespaces. The name is as an entry or a reference list records it
// (Windows-1252 text, a letter beyond it as its reference); what is found is a path.

// True, with the full path, when the file exists in the folder of one of the current
// dictionary's namespaces (namespace 0 first). Otherwise false, and `path` holds the last path
// tried (empty when there was no dictionary or it has no namespace folders).
bool FindFileInNamespaceFolders(const std::string &fileName, platform::FilePath &path);
// True, with the full path, when the file exists in the project folder or, failing that, in a
// namespace folder.
bool FindProjectFile(const std::string &fileName, platform::FilePath &path);
// The same two for code that keeps the path as a record (an entry's or a link's field): the path
// found as recorded; false also when no record can hold it.
bool FindFileInNamespaceFoldersRecord(const std::string &fileName, std::string &recorded);
bool FindProjectFileRecord(const std::string &fileName, std::string &recorded);
// The namespace folders of the current dictionary (each with its trailing separator), as the
// dictionary records them; empty without a dictionary or before the dictionary registered its
// namespaces.
std::vector<std::string> CurrentNamespaceFolders();
