/*
 * Finds the clipboard file for a document type, in the same folder as the option file, and tests
 * whether it is there. An unknown type gives an empty path, which counts as no file.
 */
#include "app/ClipboardDocFiles.h"

#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "runtime/Folders.h"

#include <QFileInfo>

#include <array>
#include <utility>

namespace {

// MERD and CLAS share one file name, so the file's presence does not tell which of them wrote it.
constexpr std::array<std::pair<const char *, const char *>, 8> kClipboardFiles{{
    {"MDFD", "clipDoc.dfd"},
    {"DESD", "clipDoc.sc"},
    {"MERD", "clipDoc.erd"},
    {"CLAS", "clipDoc.erd"},
    {"MSTD", "clipDoc.std"},
    {"MTSK", "clipDoc.tsk"},
    {"MOBJ", "clipDoc.obj"},
    {"MFRM", "clipDoc.srn"},
}};

} // namespace

std::string ClipboardDocPath(const std::string &fileType)
{
    for (const auto &[type, name] : kClipboardFiles) {
        if (fileType != type)
            continue;
        const std::string optionFile = GetOptionFileName();
        // The separator is kept: "opts/a.ini" leads to "opts/clipDoc.dfd" for MDFD.
        const size_t cut = optionFile.find_last_of("/\\");
        return (cut == std::string::npos ? std::string() : optionFile.substr(0, cut + 1)) + name;
    }
    return {};
}

bool ClipboardDocExists(const std::string &fileType)
{
    const std::string path = ClipboardDocPath(fileType);
    return !path.empty() && QFileInfo(platform::localPath(platform::fromCp1252(path))).isFile();
}
