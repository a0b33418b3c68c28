#pragma once

#include <string>

// A project folder kept as a zip archive beside it: packing a folder into a standard deflate
// archive, unpacking an archive into a folder, and removing a folder with everything in it.
// Paths are Windows-1252 bytes as the system keeps them; stored (Windows) forms are accepted.

// Packs the folder's files and sub-folders, with paths relative to the folder, into `archive`.
// An older archive of that name is replaced only once the new one has been written completely,
// and the result is checked entry by entry against the lengths and checksums of what was read. True when the archive is complete and
// verified; false (nothing changed) when the folder is missing or anything failed.
bool ZipFolder(const std::string &archive, const std::string &folder);

// Unpacks every entry of `archive` into `folder`, creating it with any missing parents. Nothing
// happens when the archive does not exist. The archive is unpacked into a fresh folder beside
// the target first, so a damaged archive leaves the disk as it was. When the target folder
// already exists the user is asked before it is replaced; No leaves it alone and answers false.
// Raises MyException for an archive that cannot be read or that names a place outside the folder
// (an absolute path or ".."); true when the folder now holds the archive's contents.
bool UnzipToFolder(const std::string &archive, const std::string &folder);

// Removes the folder with every file and sub-folder in it. Symbolic links are removed, never
// followed. What cannot be removed stays, and so do the folders holding it; false then.
bool DeleteFolderTree(const std::string &folder);

// The archive that keeps a project folder: the folder path with ".zip" appended.
std::string ProjectArchivePath(const std::string &folder);
