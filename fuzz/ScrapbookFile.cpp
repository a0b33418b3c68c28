// Project scrapbook files, whatever they hold: read as the window and the scrapbook tags read
// them. A file that reads is written and read again unchanged; one that does not is never written
// over by a change.
#include "FuzzSupport.h"

#include "scripting/scrapbook/ProjectScrapbook.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const std::string file = fuzz::scratchFile("ProjectScrapbook.scrp");
    const platform::FilePath path = platform::FilePath::fromFileSystem(file);
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    fuzz::writeFile(file, bytes);

    ScrapbookContents contents;
    std::string error;
    if (!ReadScrapbookFile(path, contents, error)) {
        fuzz::require(contents.Items.empty(), "items kept from a file that did not read");
        UpdateScrapbook(
            path, [](ScrapbookContents &) { return true; }, error);
        QFile kept(path.toQString());
        fuzz::require(kept.open(QIODevice::ReadOnly) && kept.readAll() == QByteArray::fromStdString(bytes),
                      "a file that did not read was written over");
        return 0;
    }
    if (!WriteScrapbookFile(path, contents))
        return 0;
    ScrapbookContents again;
    fuzz::require(ReadScrapbookFile(path, again, error), "a written scrapbook does not read");
    fuzz::require(again.Items == contents.Items && again.Applications == contents.Applications,
                  "a scrapbook read back differs from the one written");
    return 0;
}
