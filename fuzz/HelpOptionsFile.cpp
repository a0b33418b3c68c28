// The help program's preferences file ("TobrinelRT.ini") is read at every start, whatever it holds
// after a crash, a full disk or an edit by hand: any bytes give the options read or the factory
// values, and what is read is written and read back the same, so every option survives the next
// start.
//
// Input: the file's bytes.
#include "FuzzSupport.h"

#include "help/utilities/HelpMessages.h"
#include "help/utilities/HelpOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const std::string text(reinterpret_cast<const char *>(data), size);
    AppOptionsRecType options = FactoryHelpOptions();
    if (ParseHelpOptions(text, options)) {
        fuzz::require(options.FindCount >= 0 && options.FindCount <= kHelpSearchHistory,
                      "a find history past its room");
        fuzz::require(options.ReplaceCount >= 0 && options.ReplaceCount <= kHelpSearchHistory,
                      "a replace history past its room");
        const std::string written = HelpOptionsText(options);
        AppOptionsRecType again = FactoryHelpOptions();
        fuzz::require(ParseHelpOptions(written, again), "written options do not read");
        fuzz::require(HelpOptionsText(again) == written, "options changed on their way through the file");
    }

    // As the program reads it at start: read, or the factory values with a message.
    const std::string file = fuzz::scratchFile("TobrinelRT.ini");
    fuzz::writeFile(file, text);
    const bool read = LoadHelpOptions(QString::fromStdString(file));
    if (!read)
        fuzz::require(HelpOptionsText(AppOptions) == HelpOptionsText(FactoryHelpOptions()),
                      "a file that did not read left other options than the factory values");
    fuzz::require(SaveHelpOptions(QString::fromStdString(file)), "the options could not be written");
    const AppOptionsRecType saved = AppOptions;
    fuzz::require(LoadHelpOptions(QString::fromStdString(file)), "saved options do not load");
    fuzz::require(HelpOptionsText(AppOptions) == HelpOptionsText(saved), "saved options load otherwise");
    HelpError = 0;
    HelpCustomMessage.clear();
    return 0;
}
