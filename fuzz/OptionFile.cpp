// The option file, whatever the file holds.
//
// Input: the file's bytes. After reading, the options are written; reading that file and writing
// it again must give the same bytes, so every option read survives the next start.
#include "FuzzSupport.h"

#include "app/OptionFile.h"

#include "runtime/FileBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    OptionFileName = fuzz::scratchFile("Options.ini");
    ChosenUserName.clear();
    fuzz::writeFile(OptionFileName, std::string_view(reinterpret_cast<const char *>(data), size));

    ReadOptions();
    if (!WriteOptions())
        return 0; // a file that is not an option file is left alone
    std::string first;
    fuzz::require(ReadFileBytes(QString::fromStdString(OptionFileName), first), "the written options vanished");
    ReadOptions();
    fuzz::require(WriteOptions(), "the program's own option file was refused");
    std::string second;
    fuzz::require(ReadFileBytes(QString::fromStdString(OptionFileName), second), "the written options vanished");
    fuzz::require(first == second, "options changed between two starts");
    OptionFileEndRequested = false;
    return 0;
}
