/*
 * Turns a bare file name into the path of an existing file, looking first in the project folder
 * and then in the namespace folders of the current dictionary. The path functions do the search;
 * the two record variants run them and then convert the path to its recorded text, so both kinds
 * follow the same order of folders.
 */
#include "app/search/ProjectFileSearch.h"
#include "platform/FilePath.h"

#include "app/core/TDocument.h"
#include "app/documents/DocumentPaths.h"
#include "app/documents/DocumentSlots.h"
#include "app/services/DictionaryDocumentApi.h"
#include "runtime/files/Folders.h"

#include <QFileInfo>

namespace {

// Stored names are cut where the document reference records cut them.
constexpr std::size_t kFileNameLimit = 225;

bool projectSearchFileExists(const platform::FilePath &path)
{
    // A folder that bears the name does not count as a match.
    return QFileInfo(DocumentLocalPath(path)).isFile();
}

// A name an entry records is text: the file is the one its letters name.
platform::FilePath searchedFileName(const std::string &fileName)
{
    return platform::FilePath::fromRecorded(std::string_view(fileName).substr(0, kFileNameLimit));
}

} // namespace

std::vector<std::string> CurrentNamespaceFolders()
{
    TDocument *dictionary = CurrentDictionaryDocument();
    DictionaryDocumentApi *api = dictionary ? dictionary->DictionaryApi() : nullptr;
    return api ? api->NamespaceFolders() : std::vector<std::string>();
}

bool FindFileInNamespaceFolders(const std::string &fileName, platform::FilePath &path)
{
    const platform::FilePath name = searchedFileName(fileName);
    for (const std::string &folder : CurrentNamespaceFolders()) {
        // The output is overwritten on each round, so after a miss it holds the last candidate,
        // not a usable result. Callers must go by the return value.
        path = platform::FilePath::fromRecorded(folder) / name;
        if (projectSearchFileExists(path))
            return true;
    }
    return false;
}

bool FindProjectFile(const std::string &fileName, platform::FilePath &path)
{
    // Without a project folder the name would be looked for at the file system's root.
    if (!ProjectFolderPath.empty()) {
        path = ProjectFolderPath / searchedFileName(fileName);
        if (projectSearchFileExists(path))
            return true;
    }
    return FindFileInNamespaceFolders(fileName, path);
}

namespace {

bool foundAsRecord(bool exists, const platform::FilePath &found, std::string &recorded)
{
    // The text is written even when no file was found; the result tells whether it may be used. A
    // path with no recorded form becomes an empty string and counts as not found.
    recorded = found.recorded().value_or(std::string());
    return exists && !recorded.empty();
}

} // namespace

bool FindFileInNamespaceFoldersRecord(const std::string &fileName, std::string &recorded)
{
    platform::FilePath found;
    const bool exists = FindFileInNamespaceFolders(fileName, found);
    return foundAsRecord(exists, found, recorded);
}

bool FindProjectFileRecord(const std::string &fileName, std::string &recorded)
{
    platform::FilePath found;
    const bool exists = FindProjectFile(fileName, found);
    return foundAsRecord(exists, found, recorded);
}
