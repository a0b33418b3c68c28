// Whole text files read into a character block and saved again (ReadFileToBlock, SaveBlockToFile),
// and header templates opened, edited unchanged and written back.
//
// Input: the file's bytes. A block read, saved and read again is the same block; a template saved
// unchanged reads back as the same text.
#include "FuzzSupport.h"

#include "platform/FilePath.h"
#include "runtime/text/HeaderTemplate.h"
#include "runtime/services/HeaderTemplateServices.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/services/RuntimeOptionServices.h"
#include "runtime/files/TMyFileStream.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const QString source = QString::fromStdString(fuzz::scratchFile("source.txt"));
    const QString copy = QString::fromStdString(fuzz::scratchFile("copy.txt"));
    fuzz::writeFile(source.toStdString(), bytes);

    CharBlock block;
    fuzz::require(ReadFileToBlock(source, block), "a text file cannot be read");
    fuzz::require(block.find('\n') == std::string::npos, "a read block keeps a line feed");
    CharBlock saved = block;
    QFile::remove(copy);
    fuzz::require(SaveBlockToFile(saved, copy), "a block cannot be saved");
    CharBlock again;
    fuzz::require(ReadFileToBlock(copy, again), "a saved block cannot be read back");
    fuzz::require(again == block, "a block saved and read back changed");

    // A header template edited without a change is written back with the same text.
    static const std::string folder = [] {
        const std::string f = fuzz::scratchFile("templates");
        QDir().mkpath(QString::fromStdString(f));
        RuntimeOptionQueries queries;
        queries.projectFolderPath.Replace([f] { return platform::FilePath::fromFileSystem(f); });
        SetRuntimeOptionQueries(queries);
        return f;
    }();
    fuzz::writeFile(folder + "/FileHeader.txt", bytes);
    CharBlock edited;
    HeaderTemplateUi ui;
    ui.editText.Replace([&edited](const std::string &, CharBlock &text) {
        edited = text;
        return true;
    });
    const HeaderTemplateUi before = SetHeaderTemplateUi(ui);
    std::string name = "FileHeader.txt";
    bool inUse = true;
    std::string caption = "Open";
    EditHeaderTemplate(name, inUse, caption, false);
    CharBlock reread;
    fuzz::require(ReadFileToBlock(QString::fromStdString(folder + "/FileHeader.txt"), reread),
                  "a template cannot be read back");
    fuzz::require(reread == edited, "a template written back unchanged reads as another text");
    SetHeaderTemplateUi(before);
    return 0;
}
