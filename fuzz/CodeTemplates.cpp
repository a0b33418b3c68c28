// Code templates (file and function headers and footers) are files of a shared project folder, and
// their "%%GetData" macros take values from the dictionary, which may hold macros again: any
// template and any values expand to an end, within a bound, without crashing.
//
// Input: the template, then the text of three sections of the entry ("Purpose", "A", "B"), then a
// name that FindCodeTemplate is asked for, each ended by a NUL.
#include "FuzzSupport.h"

#include "app/core/AppGlobals.h"
#include "codegen/CodeGenParts.h"
#include "codegen/driver/CodeOutput.h"
#include "codegen/templates/CodeTemplates.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/services/RuntimeOptionServices.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    static const std::string folder = [] {
        const std::string project = fuzz::scratchFile("project");
        QDir().mkpath(QString::fromStdString(project));
        RuntimeOptionQueries queries;
        queries.projectFolderPath.Replace([project] { return platform::FilePath::fromFileSystem(project); });
        queries.useDocumentTemplates.Replace([] { return false; });
        SetRuntimeOptionQueries(queries);
        RegisterCodeGenParts();
        CurrentLanguage = 1;
        return project;
    }();
    const std::vector<std::string> parts = fuzz::fields(data, size, 5);
    fuzz::writeFile(folder + "/Head.txt", parts[0]);

    auto doc = std::make_unique<TDataDoc>();
    doc->SetNewDocumentDefaults();
    BeginCodeGenerationRun();
    TDDEntry *entry = doc->AddEntry("Account");
    if (entry == nullptr)
        return 0;
    const std::int32_t id = entry->ID;
    SetEntrySection(*doc, id, "Purpose", parts[1], false);
    SetEntrySection(*doc, id, "A", parts[2], false);
    SetEntrySection(*doc, id, "B", parts[3], false);

    LanguageSettingsRec &settings = *doc->LanguageSettings(CurrentLanguage);
    settings.FileHeader = true;
    settings.FileHeaderName = "Head.txt";
    settings.FunctionHeader = true;
    settings.FunctionHeaderName = "Head.txt";
    settings.FileFooter = true;
    settings.FileFooterName = "Head.txt";

    CharBlock out;
    LoadFileHeader(*doc, out);
    LoadFunctionHeader(*doc);
    AppendFunctionHeader(*doc, out);
    AppendFileFooter(*doc, out);
    fuzz::require(out.size() <= 3 * (parts[0].size() + 1), "a template grew on loading");
    ExpandTemplateMacros(*doc, out, 0, "Account", platform::FilePath::fromFileSystem(folder + "/account.c").inMessage(),
                         id);
    // Every expansion is bounded: at most so many values are put in, each no longer than the
    // longest section or a name, date or path of the run.
    const std::size_t longest = std::max({parts[1].size(), parts[2].size(), parts[3].size()}) + 4096;
    fuzz::require(out.size() <= 3 * (parts[0].size() + 1) + 1000 * longest, "an expansion past its bound");
    ReleaseFunctionHeader(*doc);

    // A template is only ever taken from the project folder (the templates are off here).
    const platform::FilePath found = FindCodeTemplate(parts[4]);
    if (!found.empty())
        fuzz::require(QFileInfo(found.toQString()).absolutePath()
                          == QFileInfo(QString::fromStdString(folder)).absoluteFilePath(),
                      "a template taken from outside its folders");
    LastError = 0;
    return 0;
}
