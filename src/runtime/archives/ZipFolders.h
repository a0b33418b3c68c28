#pragma once

#include "platform/FilePath.h"

#include <string>

// A project folder kept as a zip archive beside it: packing a folder into a standard deflate
// archive, unpacking an archive into a folder, and removing a folder with everything in it.
// Paths are platform::FilePath; one in a stored (Windows) form is made local here.

// Packs the folder's files, sub-folders and links, with paths relative to the folder, into
// `archive`: every name byte for byte (a name need not be UTF-8), each entry with its Unix mode,
// and a link as a link. An older archive of that name is replaced only once the new one has been
// written completely, and the result is read back and compared with the folder itself. A folder
// holding what cannot come back unchanged (a pipe, a device) is not packed. True when the archive
// is complete and verified; false (nothing changed, `reason` says why) otherwise. The archive
// gets the folder's own permissions (without the search bits).
bool ZipFolder(const platform::FilePath &archive, const platform::FilePath &folder, std::string *reason = nullptr);

// Unpacks every entry of `archive` into `folder`, creating it with any missing parents. Nothing
// happens when the archive does not exist. The archive is unpacked into a fresh folder beside
// the target first, so a damaged archive leaves the disk as it was. When the target folder
// already exists the user is asked before it is replaced; No leaves it alone and answers false.
// Names, modes and links come back as they were packed; a link is made as a link and nothing is
// ever written through one. Raises MyException, naming the entry, for an archive that cannot be
// read, that names a place outside the folder (an absolute path or ".."), that declares more than
// the disk holds or more than compression can give, or whose data does not fit the disk; true when the folder now holds
// the archive's contents.
bool UnzipToFolder(const platform::FilePath &archive, const platform::FilePath &folder);

// Removes the folder with every file and sub-folder in it, whatever bytes their names hold.
// Symbolic links are removed, never followed. What cannot be removed stays, and so do the folders holding it; false
// then.
bool DeleteFolderTree(const platform::FilePath &folder);

// The archive that keeps a project folder: the folder path with ".zip" appended.
platform::FilePath ProjectArchivePath(const platform::FilePath &folder);
