/*
 * Writes Ada packages for the classes of a run: a specification file and, for the kinds of class
 * that have one, a package body file, or one file holding both when the language settings combine
 * them. GenerateAdaFiles drives it: relationships that share a name are checked, classes are
 * collected, their members are given Ada forms, and then each class is validated and generated
 * into memory blocks. A block reaches the disk after its class has proved complete, so a class
 * with incomplete entries leaves no file and is listed at the end. GenerationStopped, set when the
 * user refuses to continue, is tested between the steps.
 */
#include "codegen/ada/AdaGenerator.h"
#include "codegen/ada/AdaModel.h"
#include "codegen/ada/AdaValidation.h"
#include "codegen/driver/GeneratedCodeFiles.h"
#include "codegen/classmodel/TERDGenerateCode.h"
#include "codegen/driver/CodeOutput.h"
#include "codegen/driver/GenerateEntryCode.h"
#include "codegen/driver/MemberTypes.h"
#include "codegen/templates/CodeTemplates.h"
#include "classmodel/generation/ModelDialogRunner.h"
#include "classmodel/model/TERDDoc.h"
#include "diagram/model/ShapeIterators.h"
#include "dictionary/merge/AssociationDetails.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/dialogs/BusyCursor.h"
#include "runtime/messages/MsgB.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"

#include <algorithm>
#include <cctype>

namespace {

// Limits the file name alone: the folder is joined to the name after the cut.
constexpr std::size_t kPathChars = 225;
constexpr MessageNumber kAmbiguousRelationships = 2778;
constexpr MessageNumber kContinueQuestion = 2502;
constexpr MessageNumber kAdaGenerationComplete = 2793;

std::string cut(const std::string &text, std::size_t chars)
{
    return text.size() > chars ? text.substr(0, chars) : text;
}

std::string eRDGenerateAdaMessage(MessageNumber number)
{
    std::string text;
    GetMessageText(number, text);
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
    // The ends are given in opposite order. Example: Order to Item with multiplicities 1 and 2
    // matches Item to Order with 2 and 1, because each text of one end is compared with the text
    // of the other relationship's opposite end.
    return a.Object1 == b.Object2 && a.Object2 == b.Object1 && a.Relation1 == b.Relation2 && a.Relation2 == b.Relation1
           && a.Export1 == b.Export2 && a.Export2 == b.Export1 && a.Multiplicity1 == b.Multiplicity2
           && a.Multiplicity2 == b.Multiplicity1;
}

constexpr const char *kIncompleteMark = "*** INCOMPLETE CODE ***";

// Generates one part of a class into the block; the entries it found missing or incomplete are
// added to `incomplete` (the class itself when the generator named none).
void generatePart(TDataDoc &dd, const std::string &className, std::int16_t part, const platform::FilePath &path,
                  CharBlock &block, std::vector<std::string> &incomplete)
{
    // The search for the mark starts where this part begins. With one file for both parts the
    // block already holds the file header and the specification, and a mark found there would be
    // charged to the body a second time.
    const std::size_t before = block.size();
    GenerateEntryCode(dd, className, part, 0, 0, path, block);
    if (block.find(kIncompleteMark, before) == std::string::npos)
        return;
    for (const std::string &name : LastIncompleteAdaNames())
        if (std::find(incomplete.begin(), incomplete.end(), name) == incomplete.end())
            incomplete.push_back(name);
    // The list is shared by both parts of a class, so the class name stands in just when neither
    // this part nor an earlier one has named an entry.
    if (incomplete.empty())
        incomplete.push_back(className);
}

std::string joined(const std::vector<std::string> &names)
{
    std::string text;
    for (const std::string &name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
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
            // Entries are told apart by address, so two relationships with equal names are still
            // compared. Texts that agree from either end pass silently; anything else needs the
            // user's consent, and a refusal sets GenerationStopped, which makes GenerateAdaFiles
            // return before it collects classes.
            if (&a == &b || !SameName(a.Name, b.Name, fERDDoc.CaseSensitive) || sameAssociation(a.Texts, b.Texts))
                continue;
            if (!AskCodeGenerationQuestion(eRDGenerateAdaMessage(kAmbiguousRelationships) + a.Name + "\r\r"
                                           + eRDGenerateAdaMessage(kContinueQuestion))) {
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
    // Members made under another language are given their Ada form first; what Ada cannot write
    // stops the run before any file, named, rather than leaving it out of the packages.
    std::vector<std::string> unwritable;
    // The whole run is carried before the list is judged, so one message covers all its classes
    // instead of stopping at the first. The search drops a line that several classes share.
    for (const ListedClass &listed : fClasses)
        for (const std::string &line : CarryMembersToAda(dd, listed.EntryID))
            if (std::find(unwritable.begin(), unwritable.end(), line) == unwritable.end())
                unwritable.push_back(line);
    if (!unwritable.empty()) {
        ShowCodeGenerationMessage("ADA CODE NOT WRITTEN" + MessageSeparator
                                  + "These members have no Ada form:" + MessageLinesWithin(unwritable, 900)
                                  + "\r\rGive each its Ada details (open it with Ada as the language) or a type "
                                    "Ada has.  No code was written.");
        // CarryMembersToAda may already have changed entries of other classes in the run; this
        // puts back what KeepRunEntries saved before the members were carried.
        RestoreRunEntries();
        return;
    }
    const LanguageSettingsRec &settings = *dd.LanguageSettings(codelanguage::Ada);
    const bool combined = settings.SameClassAndBodyFile;
    std::vector<std::string> notWritten;
    LoadFunctionHeader(dd);
    for (const ListedClass &listed : fClasses) {
        // A break rather than a return, here and below: the function header loaded above must
        // still be released and the classes refused so far must still be reported.
        if (GenerationStopped)
            break;
        if (!dd.EntryAt(listed.EntryID) || !ValidateAdaDesign(dd, listed.EntryID, true) || GenerationStopped)
            continue;
        const AdaEntry cls = ReadAdaEntry(dd, listed.EntryID);
        // The files carry the package's name, which is what an Ada compiler looks for; a
        // specification that holds the body as well takes the body's suffix.
        const std::string package = AdaPackageName(cls);
        const std::string specName = cut(AdaFileName(package,
                                                     combined ? settings.BodyFileSuffix : settings.ClassFileSuffix),
                                         kPathChars);
        const std::string bodyName = cut(AdaFileName(package, settings.BodyFileSuffix), kPathChars);
        if (!CheckCodeFileName(specName) || (!combined && !CheckCodeFileName(bodyName)))
            continue;
        const platform::FilePath folder = ClassFolder(listed.EntryID);
        const platform::FilePath specPath = folder / platform::FilePath::fromRecorded(specName);
        const platform::FilePath bodyPath = folder / platform::FilePath::fromRecorded(bodyName);

        CharBlock spec;
        LoadFileHeader(dd, spec);
        ExpandTemplateMacros(dd, spec, 0, listed.Name, specPath.inMessage(), listed.EntryID);
        std::vector<std::string> incomplete;
        generatePart(dd, listed.Name, kClassDeclaration, specPath, spec, incomplete);
        if (GenerationStopped)
            break;

        // Only the kinds with a package body get a body (and their subprograms' subunit files).
        const bool bodyKind = hasPackageBody(cls.Constraint);
        CharBlock body;
        bool hasBody = false;
        if (combined || bodyKind) {
            if (!combined) {
                LoadFileHeader(dd, body);
                ExpandTemplateMacros(dd, body, 0, listed.Name, bodyPath.inMessage(), listed.EntryID);
            }
            CharBlock &bodyBlock = combined ? spec : body;
            // Measured after the file header went in, so a body file that would hold nothing but
            // its header counts as no body and is not written. When combined, the body is appended
            // to the specification's block and hasBody plays no part.
            const std::size_t before = bodyBlock.size();
            generatePart(dd, listed.Name, kOperationBodies, combined ? specPath : bodyPath, bodyBlock, incomplete);
            hasBody = bodyBlock.size() > before;
            if (GenerationStopped)
                break;
        }
        // A package the compiler would reject is not written as if it were done: the user is told
        // what it lacks instead.
        if (!incomplete.empty()) {
            notWritten.push_back(WithoutNamespace(listed.Name) + ": " + joined(incomplete));
            continue;
        }

        bool replaceAgreed = false;
        if (!ReleaseOpenWindow(specPath, replaceAgreed))
            continue;
        bool written = WriteGeneratedFile(specPath, spec, dd.fDefaults.ConfirmCodeReplacement && !replaceAgreed);
        if (written && dd.fDefaults.OpenGeneratedCode)
            AddToOpenList(specPath);
        if (!combined && hasBody) {
            // Consent given for the specification does not cover the body. Without the reset,
            // WriteGeneratedFile would be told not to ask about a body file the user has not been
            // asked about.
            replaceAgreed = false;
            if (ReleaseOpenWindow(bodyPath, replaceAgreed)) {
                const bool bodyWritten = WriteGeneratedFile(bodyPath, body,
                                                            dd.fDefaults.ConfirmCodeReplacement && !replaceAgreed);
                if (bodyWritten && dd.fDefaults.OpenGeneratedCode)
                    AddToOpenList(bodyPath);
                written = written || bodyWritten;
            }
        }
        // The completion message appears when at least one of the two files was written.
        if (written) {
            LastError = kAdaGenerationComplete;
            ShowLastInfo();
        }
    }
    ReleaseFunctionHeader(dd);
    if (!notWritten.empty())
        ShowCodeGenerationMessage("ADA CODE NOT WRITTEN" + MessageSeparator
                                  + "No files for these classes: the entries named after each are missing or "
                                    "incomplete:"
                                  + MessageLinesWithin(notWritten, 900)
                                  + "\r\rComplete each in its Ada details and generate again.");
}
