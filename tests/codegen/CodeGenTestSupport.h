/*
 * Builds small dictionaries in memory, generates code from them and lets real compilers check the
 * text. A test sets CurrentLanguage, adds entries with entry() and member(), then calls
 * generate(), which returns text with CR line ends. The Check functions hand such text to RunTool,
 * which writes it into a temporary folder and runs the compiler there. CurrentLanguage is a global
 * read at the moment of a call, so it has to be set before the entries and settings that depend on
 * it.
 */
#pragma once

#include "AppTestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/documents/DocumentSlots.h"
#include "codegen/CodeGenParts.h"
#include "codegen/driver/CodeOutput.h"
#include "codegen/driver/GenerateEntryCode.h"
#include "codegen/templates/CodeTemplates.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace codegentest {

using Fields = std::map<std::string, std::string>;

// A new dictionary (the factory settings of every language) in which a test builds its entries
// with their details, the language chosen per test.
class CodeGenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These globals outlast a single test, so they are reset before the new document is
        // filled.
        ResetDocumentSlots();
        ResetMessageGlobals();
        CurrentLanguage = 1;
        doc.SetNewDocumentDefaults();
        RegisterCodeGenParts();
        BeginCodeGenerationRun();
    }
    void TearDown() override
    {
        ReleaseFunctionHeader(doc);
        GenerationStopped = false;
        CurrentLanguage = 1;
        ResetDocumentSlots();
    }

    // Looks up the record anew at each call, so call it again after changing CurrentLanguage.
    LanguageSettingsRec &settings() { return *doc.LanguageSettings(CurrentLanguage); }

    // An entry whose Definition lists `operations` and holds the general fields and those of the
    // current language.
    TDDEntry *entry(const std::string &name, std::uint32_t type, const std::string &composition,
                    const std::vector<std::string> &operations, const Fields &general, const Fields &language)
    {
        TDDEntry *e = doc.AddEntry(name);
        e->Type = static_cast<std::int32_t>(type);
        e->Composition = composition;
        // With operation "A.open" and language field DataType = int the text becomes
        // "A.open\r#GeneralDetails\r##\r#", the language's name, "Details\rDataType: int\r##".
        // Both detail blocks are written even when they hold no fields.
        std::string definition;
        for (const std::string &operation : operations)
            definition += operation + "\r";
        definition += "#GeneralDetails\r";
        // Fields is a std::map, so labels come out in sorted order, not in the order the test
        // wrote them.
        for (const auto &[label, value] : general)
            definition += label + ": " + value + "\r";
        definition += "##\r#" + LanguageDetailsName(CurrentLanguage) + "Details\r";
        for (const auto &[label, value] : language)
            definition += label + ": " + value + "\r";
        definition += "##";
        e->Definition = definition;
        return e;
    }
    // Takes the language fields first and the general ones second, the reverse of entry().
    TDDEntry *member(const std::string &name, const Fields &language, const Fields &general = {})
    {
        return entry(name, 0, {}, {}, general, language);
    }

    std::string generate(const std::string &name, std::int16_t fragment, const std::string &path = "/tmp/out/file.h")
    {
        // A fresh block per call, so the result holds this call's output alone.
        CharBlock out;
        GenerateEntryCode(doc, name, fragment, 0, 0, platform::FilePath::fromFileSystem(path), out);
        return out;
    }

    TDataDoc doc;
};

inline std::string lines(const std::vector<std::string> &items)
{
    std::string text;
    // {"a", "b"} gives "a\rb\r"; an empty list gives an empty string.
    for (const std::string &item : items)
        text += item + "\r";
    return text;
}

// Runs a language tool over the text (CR line ends made LF) in a folder of its own; gives the
// tool's exit code and fills `messages` with what it printed.
inline int RunTool(const std::string &program, QStringList arguments, const std::string &fileName,
                   const std::string &text, std::string &messages)
{
    if (!qvtest::toolPresent(program.c_str())) {
        messages = program + " is not installed (scripts/setup.sh installs it)";
        // Minus one marks a missing tool, so a caller can tell it from a compiler's own exit code.
        return -1;
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromStdString(fileName));
    {
        // The inner block closes the file, and so flushes it, before the compiler starts reading
        // it.
        std::ofstream file(path.toStdString(), std::ios::binary);
        for (const char c : text)
            file << (c == '\r' ? '\n' : c);
    }
    QProcess process;
    // Files the tool writes to its working directory, such as check.dll, vanish with the temporary
    // folder.
    process.setWorkingDirectory(folder.path());
    // Compilers report errors on the error channel; merging puts them into `messages` too.
    process.setProcessChannelMode(QProcess::MergedChannels);
    arguments << path;
    process.start(QString::fromStdString(program), arguments);
    process.waitForFinished(120000);
    messages = process.readAll().toStdString() + "\n--- text ---\n";
    for (const char c : text)
        messages += c == '\r' ? '\n' : c;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

inline int CheckCpp(const std::string &text, std::string &messages)
{
    return RunTool("g++", {"-std=c++17", "-fsyntax-only", "-x", "c++"}, "check.cpp", text, messages);
}

inline int CheckPascal(const std::string &text, std::string &messages)
{
    return RunTool("fpc", {"-Mdelphi", "-s", "-vw"}, "check.pas", text, messages);
}

inline int CheckFortran(const std::string &text, std::string &messages)
{
    return RunTool("gfortran", {"-fsyntax-only", "-ffree-form"}, "check.f90", text, messages);
}

inline int CheckJava(const std::string &text, const std::string &fileName, std::string &messages)
{
    // javac wants a public class in a file of the same name, hence the caller's file name.
    return RunTool("javac", {"-Xlint:none"}, fileName, text, messages);
}

inline int CheckCSharp(const std::string &text, std::string &messages)
{
    // Built as a library because the text need not contain a Main method.
    return RunTool("mcs", {"-target:library", "-out:check.dll", "-nowarn:67,169,414,649"}, "check.cs", text, messages);
}

} // namespace codegentest
