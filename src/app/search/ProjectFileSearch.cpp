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

bool projectSearchFileExists(const std::string &path)
{
    return QFileInfo(DocumentLocalPath(path)).isFile();
}

} // namespace

std::vector<std::string> CurrentNamespaceFolders()
{
    TDocument *dictionary = CurrentDictionaryDocument();
    DictionaryDocumentApi *api = dictionary ? dictionary->DictionaryApi() : nullptr;
    return api ? api->NamespaceFolders() : std::vector<std::string>();
}

bool FindFileInNamespaceFolders(const std::string &fileName, std::string &path)
{
    // A name an entry records is text: the file is the one its letters name.
    const std::string name = platform::fileNameFromText(fileName.substr(0, kFileNameLimit));
    for (const std::string &folder : CurrentNamespaceFolders()) {
        path = folder + name;
        if (projectSearchFileExists(path))
            return true;
    }
    return false;
}

bool FindProjectFile(const std::string &fileName, std::string &path)
{
    // Without a project folder the name would be looked for at the file system's root.
    if (!ProjectFolderPath.empty()) {
        path = ProjectFolderPath + "/" + platform::fileNameFromText(fileName.substr(0, kFileNameLimit));
        if (projectSearchFileExists(path))
            return true;
    }
    return FindFileInNamespaceFolders(fileName, path);
}
