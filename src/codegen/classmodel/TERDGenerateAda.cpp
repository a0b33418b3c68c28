#include "codegen/ada/AdaValidation.h"
#include "codegen/classmodel/GeneratedCodeFiles.h"
#include "codegen/classmodel/TERDGenerateCode.h"
#include "codegen/driver/CodeOutput.h"
#include "codegen/driver/GenerateEntryCode.h"
#include "codegen/templates/CodeTemplates.h"
#include "dictionary/model/TDictDoc.h"

#include <cctype>

namespace {

constexpr std::size_t kPathChars = 225;

std::string cut(const std::string &text, std::size_t chars)
{
    return text.size() > chars ? text.substr(0, chars) : text;
}

} // namespace

void TERDGenerateCode::GenerateAdaFiles()
{
    TDataDoc &dd = *fDataDoc;
    if (!CollectClasses(1))
        return;
    const LanguageSettingsRec &settings = *dd.LanguageSettings(codelanguage::Ada);
    LoadFunctionHeader(dd);
    for (const ListedClass &listed : fClasses) {
        if (GenerationStopped)
            break;
        if (!dd.EntryAt(listed.EntryID) || !ValidateAdaDesign(dd, listed.EntryID, true) || GenerationStopped)
            continue;
        // Ada compilers find units by lower-case file names (as the subunit files are named).
        std::string base = WithoutNamespace(listed.Name);
        for (char &c : base)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string specName = cut(base + settings.ClassFileSuffix, kPathChars);
        const std::string bodyName = cut(base + settings.BodyFileSuffix, kPathChars);
        if (!CheckCodeFileName(specName) || !CheckCodeFileName(bodyName))
            continue;
        const std::string folder = ClassFolder(listed.EntryID);
        const std::string specPath = folder + specName;
        const std::string bodyPath = folder + bodyName;

        CharBlock spec;
        LoadFileHeader(dd, spec);
        ExpandTemplateMacros(dd, spec, 0, listed.Name, specPath, listed.EntryID);
        GenerateEntryCode(dd, listed.Name, kClassDeclaration, 0, 0, specPath, spec);
        if (GenerationStopped)
            break;

        // The body goes after the specification in one file when the settings combine them.
        const bool combined = settings.SameClassAndBodyFile;
        CharBlock body;
        if (!combined) {
            LoadFileHeader(dd, body);
            ExpandTemplateMacros(dd, body, 0, listed.Name, bodyPath, listed.EntryID);
        }
        CharBlock &bodyBlock = combined ? spec : body;
        const std::size_t before = bodyBlock.size();
        GenerateEntryCode(dd, listed.Name, kOperationBodies, 0, 0, combined ? specPath : bodyPath, bodyBlock);
        const bool hasBody = bodyBlock.size() > before;
        if (GenerationStopped)
            break;

        bool replaceAgreed = false;
        if (!ReleaseOpenWindow(specPath, specName, replaceAgreed))
            continue;
        if (WriteGeneratedFile(specPath, spec, dd.fDefaults.ConfirmCodeReplacement && !replaceAgreed)
            && dd.fDefaults.OpenGeneratedCode)
            AddToOpenList(specPath);
        if (combined || !hasBody)
            continue;
        replaceAgreed = false;
        if (!ReleaseOpenWindow(bodyPath, bodyName, replaceAgreed))
            continue;
        if (WriteGeneratedFile(bodyPath, body, dd.fDefaults.ConfirmCodeReplacement && !replaceAgreed)
            && dd.fDefaults.OpenGeneratedCode)
            AddToOpenList(bodyPath);
    }
    ReleaseFunctionHeader(dd);
}
