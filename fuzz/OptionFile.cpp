// The option file, whatever the file holds.
//
// Input: the file's bytes. After reading, the options are written; reading that file and writing
// it again must give the same bytes, so every option read survives the next start. The same file
// given to Load Tools (another user's option file) gives at most the tools there is room for.
#include "FuzzSupport.h"

#include "app/tools/TToolsForm.h"
#include "app/options/OptionFile.h"
#include "runtime/programs/ToolsMenu.h"

#include "runtime/files/FileBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    OptionFileName = fuzz::scratchFile("Options.ini");
    ChosenUserName.clear();
    fuzz::writeFile(OptionFileName, std::string_view(reinterpret_cast<const char *>(data), size));

    ToolsArray tools;
    int toolCount = -1;
    fuzz::require(ReadToolsOfOptionFile(QString::fromStdString(OptionFileName), tools, toolCount),
                  "a readable file refused by Load Tools");
    fuzz::require(toolCount >= 0 && toolCount <= kToolCount, "more tools than there is room for");
    for (const ToolsRec &tool : tools)
        fuzz::require(tool.Name.size() <= 255 && tool.Path.size() <= 255 && tool.Parameters.size() <= 255,
                      "a tool field past its length");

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
