// Zip archives of project folders, whatever the archive holds: unpacking must refuse a damaged or
// hostile archive with the read failure and never write outside the target folder.
//
// Input: the archive's bytes.
#include "FuzzSupport.h"

#include "runtime/MyException.h"
#include "runtime/ZipFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const std::string archive = fuzz::scratchFile("Project.zip");
    const std::string base = fuzz::scratchFile("unpack");
    const std::string folder = base + "/Project";
    fuzz::writeFile(archive, std::string_view(reinterpret_cast<const char *>(data), size));
    QDir().mkpath(QString::fromStdString(base));

    try {
        (void)UnzipToFolder(archive, folder);
    } catch (const MyException &) {
    }
    // Nothing may land beside the target folder.
    QDirIterator it(QString::fromStdString(base), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    while (it.hasNext()) {
        const QString entry = it.next();
        fuzz::require(QFileInfo(entry).fileName() == QLatin1String("Project"), "an archive wrote outside its folder");
    }
    fuzz::require(DeleteFolderTree(folder) || !QFileInfo::exists(QString::fromStdString(folder)),
                  "an unpacked folder cannot be removed");
    return 0;
}
