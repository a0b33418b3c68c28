#pragma once

#include <string>
#include <vector>

// Finding a document by its bare file name in the project folder and in the folders of the
// current dictionary's namespaces. Names and paths are stored paths (Windows-1252 bytes).

// True, with the full path, when the file exists in the folder of one of the current
// dictionary's namespaces (namespace 0 first). Otherwise false, and `path` holds the last path
// tried (empty when there was no dictionary or it has no namespace folders).
bool FindFileInNamespaceFolders(const std::string &fileName, std::string &path);

// True, with the full path, when the file exists in the project folder or, failing that, in a
// namespace folder.
bool FindProjectFile(const std::string &fileName, std::string &path);

// The namespace folders of the current dictionary (each with its trailing separator); empty
// without a dictionary or before the dictionary registered its namespaces.
std::vector<std::string> CurrentNamespaceFolders();
