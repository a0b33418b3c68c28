#include "codegen/driver/GenerateEntryCode.h"
#include "runtime/services/ServiceTable.h"

#include "app/core/AppGlobals.h"
#include "app/services/NotAvailable.h"
#include "codegen/driver/CodeOutput.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"

#include <map>
#include <set>

namespace {

ServiceTable<std::int16_t, LanguageGenerator> &generators()
{
    static ServiceTable<std::int16_t, LanguageGenerator> table;
    return table;
}

std::set<std::int16_t> &reportedLanguages()
{
    static std::set<std::int16_t> reported;
    return reported;
}

// The languages whose generators arrive with their own builds; any other code writes nothing.
const char *laterLanguageName(std::int16_t language)
{
    switch (language) {
    case codelanguage::Java:
        return "Java code generation";
    case codelanguage::PHP:
        return "PHP code generation";
    case codelanguage::Ada:
        return "Ada code generation";
    case codelanguage::SQL:
        return "SQL code generation";
    case codelanguage::CSharp:
        return "C# code generation";
    case codelanguage::Xojo:
        return "Xojo code generation";
    default:
        return nullptr;
    }
}

} // namespace

void RegisterLanguageGenerator(std::int16_t language, LanguageGenerator generator)
{
    if (generator)
        generators().Register(language, std::move(generator));
    else
        generators().Unregister(language);
}

bool LanguageGeneratorRegistered(std::int16_t language)
{
    return generators().count(language) != 0;
}

void ForgetUnavailableLanguageReports()
{
    reportedLanguages().clear();
}

std::string CodeFileNamePart(const std::string &path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void GenerateEntryCode(TDataDoc &dictionary, const std::string &entryName, std::int16_t fragment,
                       std::int16_t sqlValue1, std::int16_t sqlValue2, const platform::FilePath &file,
                       CharBlock &output)
{
    if (GenerationStopped)
        return;
    // The code is Windows-1252 text: it names the file as a message would.
    const std::string filePath = file.inMessage();
    const std::string fileName = CodeFileNamePart(filePath);
    const std::string name = entryName.substr(0, std::min(entryName.size(), kKeyStringLength));
    const std::size_t from = output.size();
    const std::int32_t id = dictionary.FindEntryID(name);
    if (id != 0) {
        const auto found = generators().find(CurrentLanguage);
        if (found != generators().end()) {
            found->second(LanguageRequest{dictionary, id, fragment, sqlValue1, sqlValue2, filePath, fileName, output});
        } else if (const char *later = laterLanguageName(CurrentLanguage)) {
            if (reportedLanguages().insert(CurrentLanguage).second)
                ReportNotAvailable(later);
        }
        if (dictionary.fDefaults.ReplaceTabsWithSpaces)
            CodeTabsToBlanks(output, from);
    } else if (!(CurrentLanguage == codelanguage::Pascal && fragment == kForwardHeading)) {
        // A forward heading of a routine that is not there is passed over without a question.
        AskMissingEntry(name);
    }
    if (LastError != 0)
        ShowLastError();
    LastError = 0;
}
