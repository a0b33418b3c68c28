/*
 * Runs a new AdaWriter for each request and keeps the names it found missing in one function-local
 * static list. LastIncompleteAdaNames returns a reference to that list, so what a caller sees
 * changes with the next run.
 */
#include "codegen/ada/AdaGenerator.h"

#include "codegen/ada/AdaModel.h"
#include "codegen/ada/AdaWriter.h"
#include "codegen/driver/GenerateEntryCode.h"

namespace {

std::vector<std::string> &lastIncomplete()
{
    static std::vector<std::string> names;
    return names;
}

} // namespace

const std::vector<std::string> &LastIncompleteAdaNames()
{
    return lastIncomplete();
}

void GenerateAdaCode(TDataDoc &dictionary, std::int32_t entryID, std::int16_t fragment, const std::string &fileName,
                     CharBlock &output)
{
    // Emptied before the fragment test, so a request for fragment 3 leaves no names from the run
    // before.
    lastIncomplete().clear();
    if (fragment != 1 && fragment != 2)
        return;
    AdaWriter writer(dictionary, output, fileName);
    writer.Generate(entryID, fragment);
    lastIncomplete() = writer.MissingNames();
}

void RegisterAdaGenerator()
{
    RegisterLanguageGenerator(codelanguage::Ada, [](const LanguageRequest &request) {
        // Key lines and references name the file the caller writes; subunits take their own.
        GenerateAdaCode(request.Dictionary, request.EntryID, request.Fragment, request.FileName, request.Output);
    });
}
