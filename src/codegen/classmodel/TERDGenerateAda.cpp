#include "codegen/ada/AdaModel.h"
#include "codegen/ada/AdaValidation.h"
#include "codegen/classmodel/GeneratedCodeFiles.h"
#include "codegen/classmodel/TERDGenerateCode.h"
#include "codegen/driver/CodeOutput.h"
#include "codegen/driver/GenerateEntryCode.h"
#include "codegen/templates/CodeTemplates.h"
#include "classmodel/generation/ModelDialogRunner.h"
#include "classmodel/model/TERDDoc.h"
#include "diagram/model/ShapeIterators.h"
#include "dictionary/merge/AssociationDetails.h"
#include "dictionary/model/TDictDoc.h"
#include "runtime/dialogs/BusyCursor.h"
#include "runtime/messages/MsgB.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"

#include <cctype>

namespace {

constexpr std::size_t kPathChars = 225;
constexpr MessageNumber kAmbiguousRelationships = 2778;
constexpr MessageNumber kContinueQuestion = 2502;
constexpr MessageNumber kAdaGenerationComplete = 2793;

std::string cut(const std::string &text, std::size_t chars)
{
    return text.size() > chars ? text.substr(0, chars) : text;
}

std::string message(MessageNumber number)
{
    std::string text;
    GetMessageText(number, text);
    return text;
}

// Ada compilers find units by lower-case file names (as the subunit files are named).
std::string lowered(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Two relationships of one name are one association seen from either end: the same classes,
// kinds, visibilities and multiplicities end for end, or all of them crosswise.
bool sameAssociation(const AssociationTexts &a, const AssociationTexts &b)
{
    if (a.Object1 == b.Object1)
        return a.Object2 == b.Object2 && a.Relation1 == b.Relation1 && a.Relation2 == b.Relation2
               && a.Export1 == b.Export1 && a.Export2 == b.Export2 && a.Multiplicity1 == b.Multiplicity1
               && a.Multiplicity2 == b.Multiplicity2;
    return a.Object1 == b.Object2 && a.Object2 == b.Object1 && a.Relation1 == b.Relation2 && a.Relation2 == b.Relation1
           && a.Export1 == b.Export2 && a.Export2 == b.Export1 && a.Multiplicity1 == b.Multiplicity2
           && a.Multiplicity2 == b.Multiplicity1;
}

// The kinds of class whose package has a body of its own.
bool hasPackageBody(const std::string &kind)
{
    return kind == "Simple" || kind == "Utility" || kind == "Formal Parameterized";
}

} // namespace

void TERDGenerateCode::CheckAdaAssociations()
{
    struct Named {
        std::string Name;
        AssociationTexts Texts;
    };
    std::vector<Named> relationships;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(fERDDoc, walk, shape)) {
        if (shape->Typ != kConnectionType)
            continue;
        std::string name = shape->EntryName();
        if (!name.empty())
            relationships.push_back({std::move(name), GetAssociationTexts(fERDDoc, *shape)});
    }
    for (const Named &a : relationships) {
        for (const Named &b : relationships) {
            if (&a == &b || !SameName(a.Name, b.Name, fERDDoc.CaseSensitive) || sameAssociation(a.Texts, b.Texts))
                continue;
            if (!AskCodeGenerationQuestion(message(kAmbiguousRelationships) + a.Name + "\r\r"
                                           + message(kContinueQuestion))) {
                GenerationStopped = true;
                return;
            }
        }
    }
}

void TERDGenerateCode::GenerateAdaFiles()
{
    TDataDoc &dd = *fDataDoc;
    {
        BusyCursor busy;
        CheckAdaAssociations();
    }
    if (GenerationStopped || !CollectClasses(1))
        return;
    const LanguageSettingsRec &settings = *dd.LanguageSettings(codelanguage::Ada);
    const bool combined = settings.SameClassAndBodyFile;
    LoadFunctionHeader(dd);
    for (const ListedClass &listed : fClasses) {
        if (GenerationStopped)
            break;
        if (!dd.EntryAt(listed.EntryID) || !ValidateAdaDesign(dd, listed.EntryID, true) || GenerationStopped)
            continue;
        const AdaEntry cls = ReadAdaEntry(dd, listed.EntryID);
        // The files carry the package's name, which is what an Ada compiler looks for; a
        // specification that holds the body as well takes the body's suffix.
        const std::string package = lowered(AdaPackageName(cls));
        const std::string specName = cut(package + (combined ? settings.BodyFileSuffix : settings.ClassFileSuffix),
                                         kPathChars);
        const std::string bodyName = cut(package + settings.BodyFileSuffix, kPathChars);
        if (!CheckCodeFileName(specName) || (!combined && !CheckCodeFileName(bodyName)))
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

        // Only the kinds with a package body get a body (and their subprograms' subunit files).
        const bool bodyKind = hasPackageBody(cls.Constraint);
        CharBlock body;
        bool hasBody = false;
        if (combined || bodyKind) {
            if (!combined) {
                LoadFileHeader(dd, body);
                ExpandTemplateMacros(dd, body, 0, listed.Name, bodyPath, listed.EntryID);
            }
            CharBlock &bodyBlock = combined ? spec : body;
            const std::size_t before = bodyBlock.size();
            GenerateEntryCode(dd, listed.Name, kOperationBodies, 0, 0, combined ? specPath : bodyPath, bodyBlock);
            hasBody = bodyBlock.size() > before;
            if (GenerationStopped)
                break;
        }

        bool replaceAgreed = false;
        if (!ReleaseOpenWindow(specPath, specName, replaceAgreed))
            continue;
        bool written = WriteGeneratedFile(specPath, spec, dd.fDefaults.ConfirmCodeReplacement && !replaceAgreed);
        if (written && dd.fDefaults.OpenGeneratedCode)
            AddToOpenList(specPath);
        if (!combined && hasBody) {
            replaceAgreed = false;
            if (ReleaseOpenWindow(bodyPath, bodyName, replaceAgreed)) {
                const bool bodyWritten = WriteGeneratedFile(bodyPath, body,
                                                            dd.fDefaults.ConfirmCodeReplacement && !replaceAgreed);
                if (bodyWritten && dd.fDefaults.OpenGeneratedCode)
                    AddToOpenList(bodyPath);
                written = written || bodyWritten;
            }
        }
        if (written) {
            LastError = kAdaGenerationComplete;
            ShowLastInfo();
        }
    }
    ReleaseFunctionHeader(dd);
}
