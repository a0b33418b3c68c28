// Stored paths (written on Windows or here) turned into local paths, and the folder helpers.
//
// Input: a stored path and a folder, separated by a NUL byte. Paths are resolved against a scratch
// folder that holds a few names differing in case, so the case-insensitive matching is exercised.
#include "FuzzSupport.h"

#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/LocalPath.h"
#include "runtime/files/Folders.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    static const QString root = [] {
        const QString base = QString::fromStdString(fuzz::scratchFile("paths"));
        for (const char *name : {"Models/Shop.DD", "models/other.txt", "MODELS/Sub/x.c", "Caf\xc3\xa9/a"}) {
            QDir().mkpath(QFileInfo(base + QLatin1Char('/') + QString::fromUtf8(name)).path());
            fuzz::writeFile((base + QLatin1Char('/') + QString::fromUtf8(name)).toStdString(), "x");
        }
        return base;
    }();
    const std::vector<std::string> parts = fuzz::fields(data, size, 2);
    const std::string &stored = parts[0];
    const std::string &folder = parts[1];

    // Stored text decodes a reference to a letter beyond Windows-1252 into that letter, by design:
    // what must hold is that the text the bytes read as is stored and read again unchanged. (Bytes
    // in a form the writer never makes, "&#38;#704" for "&#704", are stored in the writer's form.)
    // A stored path is read as a path, with the same decoding (a recorded name keeps its letters) and
    // a fallback to a file an older build made under the reference letters.
    const QString text = platform::fromCp1252(stored);
    fuzz::require(platform::fromCp1252(platform::toCp1252(text)) == text, "Windows-1252 text does not come back whole");
    const QString storedText = platform::FilePath::fromRecorded(stored).toQString();
    const QString local = platform::localPath(storedText);
    (void)platform::isAbsoluteStoredPath(storedText);
    // A relative stored path resolved below the scratch folder stays below it unless it climbs.
    if (!platform::isAbsoluteStoredPath(storedText) && !storedText.contains(QLatin1String(".."))) {
        const QString inside = platform::localPath(root + QLatin1Char('/') + storedText);
        fuzz::require(inside.startsWith(root), "a relative path resolved outside its folder");
    }
    (void)platform::storedPath(local);

    // The program's own form of a file name names the same file, and a recorded field either holds
    // the name whole or refuses it; a field of a given size holds exactly the records that fit.
    const platform::FilePath path = platform::FilePath::fromFileSystem(stored);
    const QString named = path.toQString();
    fuzz::require(platform::FilePath::fromQString(named).toQString() == named, "a file name does not come back whole");
    const std::optional<std::string> recorded = path.recorded();
    fuzz::require(!recorded || platform::FilePath::fromRecorded(*recorded).toQString() == named,
                  "a recorded file name reads back as another");
    const std::size_t limit = folder.size();
    fuzz::require(path.recorded(limit).has_value() == (recorded && recorded->size() <= limit),
                  "a record that fits is refused, or one that does not is kept");

    const platform::FilePath parent = FolderOfPath(path);
    fuzz::require(stored.compare(0, parent.bytes().size(), parent.bytes()) == 0,
                  "a path's folder is not its beginning");
    (void)IsAbsolutePath(path);
    (void)MakeRelativePath(path, platform::FilePath::fromFileSystem(folder));
    (void)ExpandToLocalPath(stored);
    return 0;
}
