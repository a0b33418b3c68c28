/*
 * Turns the modules of a structure chart into source text and puts it in a new file or an open
 * code window. Doit loops over a dialog and calls GenerateFile for a header or a body; that
 * settles the path and base name, has GenerateSCCode build the text in memory, and then writes or
 * inserts it. GenerateSCCode carries the signatures over first, then sets the language's frame
 * around calls of pass, which hands single modules to GenerateEntryCode. CurrentLanguage,
 * GenerationStopped and the dictionary's defaults are shared by these steps, and GenerationStopped
 * must be cleared before a pass can do anything.
 */
#include "structured/sc/SCCodeGen.h"

#include "app/core/CommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "codegen/driver/GeneratedCodeFiles.h"
#include "codegen/dialogs/CustomizeCodeGeneration.h"
#include "codegen/dialogs/GenerateCodeDialogs.h"
#include "codegen/driver/CodeOutput.h"
#include "codegen/driver/GenerateEntryCode.h"
#include "codegen/driver/MemberTypes.h"
#include "codegen/templates/CodeTemplates.h"
#include "diagram/model/ShapeIterators.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/FilePath.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/FilePickers.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"
#include "structured/sc/SCWindowDialogs.h"
#include "structured/sc/TSCDoc.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <unordered_set>

namespace {

namespace lang = codelanguage;

// GenerateFile and GenerateSCCode test a mode only against kHeaderMode, so another value is framed
// as a body.
constexpr std::int16_t kHeaderMode = 4;
constexpr std::int16_t kBodyMode = 3;
constexpr std::int16_t kForwardsMode = 5;
// Names are cut to this length before they are compared or looked up, so two modules that differ
// only after 200 characters count as one.
constexpr std::size_t kNameChars = 200;
constexpr std::size_t kNamespaceChars = 20;
constexpr MessageNumber kUnableToCreate = 506;
constexpr MessageNumber kNoSelectedFile = 2867;

// Raises ASCII letters only. Names that differ in the case of an accented letter therefore stay
// different, even in a dictionary that ignores case.
std::string capitals(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A language without settings of its own borrows those of C++. The result can still be null, so
// callers must test it.
LanguageSettingsRec *settingsOf(TDataDoc &dictionary)
{
    LanguageSettingsRec *settings = dictionary.LanguageSettings(CurrentLanguage);
    return settings ? settings : dictionary.LanguageSettings(lang::Cpp);
}

// A name whose namespace is not marked for generation in the dictionary is left out.
bool namespaceGenerates(TDataDoc &dictionary, const std::string &name)
{
    const std::size_t colon = name.find(':');
    if (colon == std::string::npos)
        return true;
    // The namespace is the text before the first colon, cut to 20 characters: "Shapes::Draw" is
    // looked up as "Shapes". A name without a colon has already been let through.
    const std::int32_t index = dictionary.NamespaceIndexOf(name.substr(0, std::min(colon, kNamespaceChars)));
    // A namespace the dictionary does not know counts as not marked, and its modules are left out.
    if (index < 0 || static_cast<std::size_t>(index) >= dictionary.fNamespaces.size())
        return false;
    return NamespaceRecordAccess(dictionary.fNamespaces[static_cast<std::size_t>(index)]) == kAccessGenerate;
}

// One pass over the chart's modules with the mode; false when the user stopped the run.
bool pass(TSCDoc &document, TDataDoc &dictionary, std::int16_t mode, const platform::FilePath &path, std::string &text)
{
    // Holds the names already met, in capitals when the dictionary ignores case, so a module drawn
    // several times, or as Print and PRINT, is generated once.
    std::unordered_set<std::string> done;
    const bool caseSensitive = dictionary.fState.CaseSensitive;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    // The stop flag is tested before each shape. A stopped pass leaves what it has appended in the
    // text, so the caller has to discard it.
    while (!GenerationStopped && EachDocumentShapeDo(document, walk, shape)) {
        // This comes before the name is recorded; otherwise an unselected copy of a module would
        // keep its selected copy from being generated.
        if (dictionary.fDefaults.GenerateCodeSelected && !shape->fIsSelected)
            continue;
        if (shape->Typ != kModuleType)
            continue;
        const std::string name = shape->EntryName().substr(0, kNameChars);
        if (!done.insert(caseSensitive ? name : capitals(name)).second)
            continue;
        if (!namespaceGenerates(dictionary, name))
            continue;
        // An id of 0 means the name has no entry. Such a module is dropped when generating by
        // namespace, but otherwise still reaches GenerateEntryCode.
        const std::int32_t id = dictionary.FindEntryID(name);
        if (dictionary.fDefaults.GenerateCodeByNamespace
            && !(id != 0 && dictionary.EntryInNamespace(id, dictionary.fDefaults.GenCodeForNamespace)))
            continue;
        GenerateEntryCode(dictionary, name, mode, 0, 0, path, text);
    }
    return !GenerationStopped;
}

// Before a file is written: each module of the chart takes its signature from the model in the
// language's own form (one made under Fortran keeps its result type and parameters in Basic).
// False, after telling the user which modules and why, when the language cannot write some.
bool carrySignatures(TSCDoc &document, TDataDoc &dictionary)
{
    // Problems are collected over the whole chart, so that one message names all the modules
    // concerned.
    std::vector<std::string> problems;
    std::unordered_set<std::string> done;
    const bool caseSensitive = dictionary.fState.CaseSensitive;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(document, walk, shape)) {
        if (shape->Typ != kModuleType || (dictionary.fDefaults.GenerateCodeSelected && !shape->fIsSelected))
            continue;
        const std::string name = shape->EntryName().substr(0, kNameChars);
        if (!done.insert(caseSensitive ? name : capitals(name)).second || !namespaceGenerates(dictionary, name))
            continue;
        const std::int32_t id = dictionary.FindEntryID(name);
        if (id <= 0)
            continue; // the generator asks about a missing entry itself
        const std::string problem = CarryModuleSignature(dictionary, id, CurrentLanguage);
        if (!problem.empty())
            problems.push_back(name + ": " + problem);
    }
    if (problems.empty())
        return true;
    std::string lines;
    for (const std::string &problem : problems)
        lines += "\r" + problem;
    ShowCodeGenerationMessage("MODULES WITHOUT A SIGNATURE" + MessageSeparator + "These modules have no "
                              + CodeLanguageName(CurrentLanguage) + " form:" + lines
                              + "\r\rGive each its return type and parameters in its details.  No code was written.");
    return false;
}

} // namespace

std::string SCCodeBaseName(const std::string &fileName)
{
    // Drops the folders, then everything from the first $, ', - or dot, and turns other unusual
    // characters into underscores: "charts/my chart-2.x" becomes "my chart" and then "my_chart". A
    // name that starts with one of the four gives an empty result.
    std::string name = fileName.substr(
        fileName.find_last_of("/\\") == std::string::npos ? 0 : fileName.find_last_of("/\\") + 1);
    name = name.substr(0, kNameChars);
    name = name.substr(0, name.find_first_of("$'-."));
    for (char &c : name) {
        const auto u = static_cast<unsigned char>(c);
        const bool keeps = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '_';
        if (!keeps)
            c = '_';
    }
    return name;
}

// Appends to text and returns false when a signature is missing or a pass was stopped. The text
// may then be half finished and must not be used.
bool GenerateSCCode(TSCDoc &document, TDataDoc &dictionary, std::int16_t mode, bool newFile,
                    const std::string &baseName, const platform::FilePath &path, std::string &text)
{
    if (!carrySignatures(document, dictionary))
        return false;
    const std::int16_t language = CurrentLanguage;
    const LanguageSettingsRec *settings = settingsOf(dictionary);
    // Without settings both suffixes are empty and compare equal below, so declarations and bodies
    // then share one file.
    const std::string classSuffix = settings ? settings->ClassFileSuffix : std::string();
    const std::string bodySuffix = settings ? settings->BodyFileSuffix : std::string();
    const bool header = mode == kHeaderMode;
    // One file holds the declarations and the bodies when the settings say so, and when the
    // header's name would be the body's own (the body would include itself).
    const bool oneFile =
        (settings && settings->SameClassAndBodyFile)
        || QString::fromStdString(classSuffix).compare(QString::fromStdString(bodySuffix), Qt::CaseInsensitive) == 0;
    // A Pascal unit declares its routines in its interface, which the implementation's bodies
    // then need no forward declarations for.
    bool unitInterface = false;
    // Only a new file gets the language's frame; text for an open code window consists of the
    // modules, with forward declarations where asked for.
    if (newFile) {
        LoadFileHeader(dictionary, text);
        if (language == lang::Cpp && header) {
            text += "#ifndef " + baseName + "_included\r#define " + baseName + "_included\r\r";
        } else if (language == lang::Cpp && oneFile) {
            // The prototypes the header would hold, so that the bodies may call each other.
            LoadFunctionHeader(dictionary);
            // The function header is released before the result is tested, so that a stopped pass
            // releases it too.
            const bool declared = pass(document, dictionary, kHeaderMode, path, text);
            ReleaseFunctionHeader(dictionary);
            if (!declared)
                return false;
            text += "\r";
        } else if (language == lang::Cpp) {
            // The name is built from the body's base name, so the header has to be saved under the
            // same base name and the class suffix for the include to find it.
            text += "#include \"" + baseName + classSuffix + "\"\r";
        } else if (language == lang::Pascal && (header || oneFile)) {
            text += "UNIT " + baseName + ";\r\rINTERFACE\r\r";
            // In a header file the main pass below fills the interface. In a single file the
            // declarations are written here, and the main pass supplies the implementation.
            if (!header) {
                if (!pass(document, dictionary, kHeaderMode, path, text))
                    return false;
                text += "\rIMPLEMENTATION\r\r";
            }
            unitInterface = true;
        } else if (language == lang::Pascal) {
            // The header file is the unit's head and interface.
            text += "{$I " + baseName + classSuffix + "}\r\rIMPLEMENTATION\r\r";
            unitInterface = true;
        } else if (language == lang::PHP) {
            text += "<?php\r\r";
        }
    }
    // Each Pascal branch for a new file sets unitInterface, so forward declarations arise only for
    // text that goes into an open code window.
    if (language == lang::Pascal && !header && !unitInterface && dictionary.fDefaults.GenerateForwards) {
        text += CodeCommentStart(dictionary) + " Forward Declarations " + CodeCommentEnd(dictionary) + "\r";
        if (!pass(document, dictionary, kForwardsMode, path, text))
            return false;
        text += "\r";
    }
    LoadFunctionHeader(dictionary);
    const bool completed = pass(document, dictionary, mode, path, text);
    ReleaseFunctionHeader(dictionary);
    if (!completed)
        return false;
    if (newFile) {
        // Closes what the opening branches began. A Pascal header gets no END, because the unit
        // goes on in the body file that includes it.
        if (language == lang::Cpp && header)
            text += "#endif /* " + baseName + "_included */\r";
        else if (language == lang::Pascal && !header)
            text += "END.\r";
        else if (language == lang::PHP)
            // PHP swallows the one line end after its closing tag; a second would be printed by
            // every page that requires the file, before it could send a header.
            text += "?>\r";
    }
    return true;
}

TSCGenerateCode::TSCGenerateCode(TSCDoc &document, TView *view)
    : TMultiCmd(cmdCodeBatch, view, &document), fSCDoc(document)
{
    // The output goes to files or a code window and not into the chart, so the command offers no
    // undo.
    fCanUndo = false;
}

void TSCGenerateCode::GenerateFile(TDataDoc &dictionary, std::int16_t mode)
{
    // Doit can call this several times in one run. Without the reset, a stopped header would make
    // every pass of the following body end at once.
    GenerationStopped = false;
    LastError = 0;
    const LanguageSettingsRec *settings = settingsOf(dictionary);
    std::string baseName = SCCodeBaseName(fSCDoc.fFilename.empty() ? std::string("Untitled")
                                                                   : fSCDoc.fFilename.fileName().inMessage());
    const bool newFile = dictionary.fDefaults.GenerateCodeNewDoc;
    platform::FilePath path;
    if (newFile) {
        FileDialogRequest request;
        request.mode = FileDialogMode::SaveFile;
        request.title = QStringLiteral("Save Code As");
        request.fileName =
            platform::FilePath::fromRecorded(
                baseName
                + (settings ? (mode == kHeaderMode ? settings->ClassFileSuffix : settings->BodyFileSuffix) : ""))
                .toQString();
        request.filter = QStringLiteral("CODE (*.*)|*.*");
        const QStringList chosen = RunFileDialog(request);
        // No choice means the dialog was cancelled. LastError is set just for the message and
        // cleared again, so that it does not linger as a failure.
        if (chosen.isEmpty()) {
            LastError = kUnableToCreate;
            ShowLastError();
            LastError = 0;
            return;
        }
        path = platform::FilePath::fromQString(chosen.first());
        // Taken again from the name the user chose, since the guard, include or unit name must
        // follow the saved file: choosing billing.h over pay.h gives billing_included.
        baseName = SCCodeBaseName(path.fileName().inMessage());
    } else {
        // The base name stays the chart's here, which does no harm because only the frame of a new
        // file uses it.
        path = ChooseOpenCodeWindow();
        if (path.empty()) {
            LastError = kNoSelectedFile;
            ShowLastError();
            LastError = 0;
            return;
        }
    }
    std::string text;
    // A false result returns before the file is written or the window changed.
    if (!GenerateSCCode(fSCDoc, dictionary, mode, newFile, baseName, path, text))
        return;
    if (!newFile) {
        InsertIntoCodeWindow(path, text);
        fIntoCodeWindow = true;
        return;
    }
    if (!WriteGeneratedFile(path, text, dictionary.fDefaults.ConfirmCodeReplacement))
        return;
    // The path is listed once, ignoring case, so a file generated twice in the same run is opened
    // once.
    if (dictionary.fDefaults.OpenGeneratedCode
        && std::none_of(fGeneratedFiles.begin(), fGeneratedFiles.end(), [&](const platform::FilePath &p) {
               return p.toQString().compare(path.toQString(), Qt::CaseInsensitive) == 0;
           }))
        fGeneratedFiles.push_back(path);
}

void TSCGenerateCode::Doit()
{
    TDataDoc *dictionary = CurrentDictionary();
    if (!dictionary) {
        ShowCodeGenerationMessage("Generating code from a structure chart needs an open data dictionary.");
        return;
    }
    BeginCodeGenerationRun();
    // C++ and Pascal split declarations from bodies and use the dialog that offers both; other
    // languages use the second dialog. Only the one that will be shown is initialised.
    const bool headerAndBody = CurrentLanguage == lang::Cpp || CurrentLanguage == lang::Pascal;
    TGenerateCodeDlg codeDialog;
    TGenerateSQLDlg sqlDialog;
    if (headerAndBody)
        codeDialog.Init(*dictionary);
    else
        sqlDialog.Init(*dictionary);
    // The dialog returns after each file, so a header and its body can be made in one run. Result
    // 6 makes the header, 7 the body, 4 shows the dialog again, and anything else ends the loop.
    while (true) {
        const int result = headerAndBody ? RunSCDialog(codeDialog) : RunSCDialog(sqlDialog);
        if (result == 6)
            GenerateFile(*dictionary, kHeaderMode);
        else if (result == 7)
            GenerateFile(*dictionary, kBodyMode);
        else if (result != 4)
            break;
    }
    // Files are opened only after the dialog has closed for good.
    if (dictionary->fDefaults.GenerateCodeNewDoc)
        for (const platform::FilePath &file : fGeneratedFiles)
            OpenGeneratedFile(file);
}

void CustomizeSCCodeGeneration()
{
    if (TDataDoc *dictionary = CurrentDictionary())
        CustomizeCodeGeneration(*dictionary, CurrentLanguage == lang::Ada);
    else
        ShowCodeGenerationMessage("Customizing code generation needs an open data dictionary.");
}
