// Code from structure charts: the base name and its include guard, the frames of C++, Pascal and
// PHP files, forward declarations, a module generated once per file, selected modules only,
// namespaces with and without their generate mark, and a name without entry.

#include "SCTestSupport.h"
#include "codegen/CodeGenTestSupport.h"
#include "support/TestSupport.h"

#include "app/documents/DocumentSlots.h"
#include "runtime/files/FileBytes.h"
#include "runtime/dialogs/FilePickers.h"
#include "structured/sc/SCCodeGen.h"
#include "codegen/dialogs/GenerateCodeDialogs.h"
#include "structured/sc/SCWindowDialogs.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

namespace SCCodeGenTest_ns {

// Runs the structure chart code generator on charts built in memory and checks the text that comes
// out. A typical test writes dictionary entries into dd, places modules of the same names on the
// chart, chooses a language through the global CurrentLanguage and calls generate(), which hands
// chart and dictionary to GenerateSCCode and notes in stopped whether the run was broken off.
// Lines of generated text end in a carriage return, so lineList() splits it before whole lines are
// compared. Several tests pass the text on to real compilers. The batch test goes through the
// dialog and the file picker instead of generate().
class SCCodeGenTest : public sctest::SCFixture {
protected:
    void SetUp() override
    {
        SCFixture::SetUp();
        CurrentLanguage = 1;
        dd.SetNewDocumentDefaults();
        RegisterCodeGenParts();
        BeginCodeGenerationRun();
        make();
        // The batch test depends on this name: the base name ends at the hyphen, so the chart
        // A-B.SC proposes the files A.h and A.cpp.
        doc->fFilename = platform::FilePath::fromFileSystem(path("A-B.SC"));
        // Both suffixes are fixed here because tests compare against them, as in the body's first
        // line, which must include "A.h".
        dd.LanguageSettings(1)->ClassFileSuffix = ".h";
        dd.LanguageSettings(1)->BodyFileSuffix = ".cpp";
    }
    void TearDown() override
    {
        // Both values are globals that outlive the fixture, so a run stopped by one test, or a
        // language it chose, would otherwise carry over into the next.
        GenerationStopped = false;
        CurrentLanguage = 1;
        SCFixture::TearDown();
    }

    // Writes the entry for the language current at the time of the call, so CurrentLanguage must
    // be set first. An entry that exists is reused and its whole definition replaced: calling this
    // for "report" under Pascal and again under PHP leaves just the PHP details.
    void function(const std::string &name, const std::string &type = "int")
    {
        TDDEntry *e = dd.FindEntryID(name) != 0 ? dd.EntryAt(dd.FindEntryID(name)) : dd.AddEntry(name);
        ASSERT_NE(e, nullptr);
        e->Type = 0;
        // A definition is a run of sections, each opened by "#" and a name ending in Details and
        // closed by "##". The general section stays empty; the language section holds the one
        // DataType line.
        e->Definition = "#GeneralDetails\r##\r#" + LanguageDetailsName(CurrentLanguage) + "Details\rDataType: " + type
                        + "\r##";
    }

    // Mode 4 asks for the header and mode 3 for the body, or for the whole unit where both share
    // one file. With newFile false the text comes without the frame of a file. The result of
    // GenerateSCCode is inverted into stopped, which each call overwrites.
    std::string generate(std::int16_t mode, bool newFile = true, const std::string &base = "A")
    {
        std::string text;
        stopped = !GenerateSCCode(*doc, dd, mode, newFile, base, platform::FilePath::fromFileSystem(path("out")), text);
        return text;
    }

    // Takes a line only when its carriage return is reached, so an unfinished last line is
    // dropped: "a\rb" gives just "a". A check on back() therefore sees the last line that was
    // properly ended.
    static std::vector<std::string> lineList(const std::string &text)
    {
        std::vector<std::string> out;
        std::string line;
        for (char c : text) {
            if (c == '\r') {
                out.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        return out;
    }

    TDataDoc dd;
    bool stopped = false;
};

TEST_F(SCCodeGenTest, TheBaseNameIsAnIdentifier)
{
    // The directory goes, with either kind of slash, and so does the extension. A blank turns into
    // an underscore, while a hyphen, a dollar sign or an apostrophe ends the name: "pay$roll.sc"
    // gives "pay".
    const struct {
        const char *file, *base;
    } cases[] = {
        {"/work/A-B.SC", "A"},          {"C:\\charts\\Main.sc", "Main"}, {"Out.txt", "Out"},
        {"/x/my chart.sc", "my_chart"}, {"pay$roll.sc", "pay"},          {"o'brien.sc", "o"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SCCodeBaseName(c.file), c.base) << c.file;
}

TEST_F(SCCodeGenTest, CppHeaderAndBodyCompileWithEachModuleOnce)
{
    function("report");
    function("summary", "void");
    addModule("report", {72, 36});
    addModule("summary", {216, 36});
    // The same module again in other letter case, and below once more on a second diagram. Neither
    // may add a second declaration of summary to the header.
    addModule("SUMMARY", {360, 36});
    doc->SetCurrentLevel(doc->AddDiagram(0, "Two", 0));
    addModule("summary", {72, 36});

    const std::string header = generate(4);
    const std::vector<std::string> lines = lineList(header);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "#ifndef A_included");
    EXPECT_EQ(lines.back(), "#endif /* A_included */");
    // Counts whole lines, so the definition's heading or a longer line containing the same words
    // would not match.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "void summary();"), 1) << header;
    const std::string body = generate(3);
    EXPECT_EQ(lineList(body).front(), "#include \"A.h\"");
    std::string messages;
    // The compiler gets one text, with no A.h beside it. The body's first line, the include, is
    // therefore cut off after its carriage return and the header's text put in its place.
    const std::string whole = header + body.substr(body.find('\r') + 1);
    EXPECT_EQ(codegentest::CheckCpp(whole, messages), 0) << messages;

    // A chart named with a blank still gives a guard that compiles.
    const std::string spaced = generate(4, true, SCCodeBaseName("my chart.sc"));
    EXPECT_EQ(codegentest::CheckCpp(spaced, messages), 0) << messages;
}

TEST_F(SCCodeGenTest, SelectedModulesOnlyAndCodeIntoAWindowHasNoFrame)
{
    function("report");
    TModule *module = addModule("report", {72, 36});
    dd.fDefaults.GenerateCodeSelected = true;
    // With selected modules only and none selected, the guard is all that remains. Selecting the
    // module below brings its declaration back.
    EXPECT_EQ(generate(4), "#ifndef A_included\r#define A_included\r\r#endif /* A_included */\r");
    module->fIsSelected = true;
    EXPECT_NE(generate(4).find("int report();"), std::string::npos);
    // Text meant for an open window gets neither guard nor blank lines, just the declaration
    // itself.
    EXPECT_EQ(generate(4, false), "int report();\r");
}

TEST_F(SCCodeGenTest, PascalAndPhpFrames)
{
    CurrentLanguage = 2;
    function("report", "Integer");
    addModule("report", {72, 36});
    dd.fDefaults.GenerateForwards = true;
    // One file (the settings of a new dictionary): the whole unit, its routines declared in its
    // interface, so no forward declarations are needed; it used to include itself.
    ASSERT_TRUE(dd.LanguageSettings(2)->SameClassAndBodyFile);
    const std::string unit = generate(3);
    const std::vector<std::string> unitLines = lineList(unit);
    EXPECT_EQ(std::vector<std::string>(unitLines.begin(), unitLines.begin() + 3),
              (std::vector<std::string>{"UNIT A;", "", "INTERFACE"}));
    // The first appearance of the routine must come before IMPLEMENTATION, which places its
    // declaration in the interface.
    EXPECT_LT(unit.find("function report: Integer;"), unit.find("IMPLEMENTATION")) << unit;
    EXPECT_EQ(unit.find(" Forward Declarations "), std::string::npos) << unit;
    EXPECT_EQ(unitLines.back(), "END.");
    std::string compiled;
    if (qvtest::toolPresent("fpc")) {
        EXPECT_EQ(codegentest::RunTool("fpc", {"-Mdelphi", "-s", "-vw"}, "A.pas", unit, compiled), 0) << compiled;
    }
    // Header and body: the body includes the header (the unit's head and interface) and ends the
    // unit; with forward declarations asked for in a body that has no interface of its own.
    dd.LanguageSettings(2)->SameClassAndBodyFile = false;
    // This suffix shows up again in the body, whose first line must be the include directive for
    // A.inc.
    dd.LanguageSettings(2)->ClassFileSuffix = ".inc";
    const std::vector<std::string> header = lineList(generate(4));
    EXPECT_EQ(std::vector<std::string>(header.begin(), header.begin() + 3),
              (std::vector<std::string>{"UNIT A;", "", "INTERFACE"}));
    const std::string body = generate(3);
    const std::vector<std::string> lines = lineList(body);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
              (std::vector<std::string>{"{$I A.inc}", "", "IMPLEMENTATION"}));
    EXPECT_EQ(lines.back(), "END.");
    // Without a frame there is no interface to declare the routines, so here the forward
    // declarations must appear.
    const std::string into = generate(3, false);
    const std::size_t forwards = into.find(" Forward Declarations ");
    ASSERT_NE(forwards, std::string::npos) << into;
    // The first mention after the heading has to come before the last mention in the text, so the
    // routine is named in the forward part and again further down.
    EXPECT_LT(into.find("report", forwards), into.rfind("report")) << into;

    CurrentLanguage = 4;
    // Rewrites the entry made for Pascal, as its details say nothing about PHP.
    function("report");
    const std::string php = generate(3);
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix.
    EXPECT_EQ(php.rfind("<?php\r\r", 0), 0u);
    EXPECT_EQ(php.substr(php.size() - 3), "?>\r");
    std::string messages;
    EXPECT_EQ(codegentest::RunTool("php", {"-l"}, "check.php", php, messages), 0) << messages;
    // Requiring the file prints nothing: the text after the closing tag would be sent by every
    // page that includes it.
    EXPECT_EQ(codegentest::RunTool("php", {"-r", "require $argv[1];"}, "check.php", php, messages), 0) << messages;
    // The messages carry a copy of the text after a marker line; what stands before the marker is
    // what php itself printed, and that must be empty.
    EXPECT_EQ(messages.substr(0, messages.find("\n--- text ---")), "") << messages;
}

// Modules made under Fortran, then generated in every language the chart offers, one file and
// header and body: each keeps its result type and parameters, and each compiler there is takes
// the code (C and C++ with gcc and g++, Pascal with fpc, PHP with php, Fortran with gfortran).
TEST_F(SCCodeGenTest, ModulesKeepTheirSignaturesInEveryLanguageAndEveryFormCompiles)
{
    // The entries get Fortran details only. Under each later language the generator has to work
    // out result and parameters from these, since no entry is rewritten.
    CurrentLanguage = 9;
    for (const auto &[name, type, arguments] :
         {std::tuple{"compute_area", "REAL", "w, h"}, std::tuple{"report", "", "n"}}) {
        TDDEntry *e = dd.AddEntry(name);
        e->Type = 0;
        e->Definition = std::string("#GeneralDetails\r##\r#FortranDetails\rDataType: ") + type
                        + "\rArguments: " + arguments + "\r##";
    }
    addModule("compute_area", {72, 36});
    addModule("report", {216, 36});
    // Turns each carriage return into a line feed, so that the compilers see separate lines;
    // binary mode keeps the stream from translating line ends again.
    const auto writeAll = [](const QTemporaryDir &folder, const std::string &name, const std::string &text) {
        std::ofstream file(folder.filePath(QString::fromStdString(name)).toStdString(), std::ios::binary);
        for (const char c : text)
            file << (c == '\r' ? '\n' : c);
    };
    // Returns the exit code with everything the program printed. A compiler that is not installed
    // counts as 0 with a note, so the test still passes on a machine without it.
    const auto compile = [](const QTemporaryDir &folder, const char *program, QStringList arguments) {
        std::string said;
        if (!qvtest::toolPresent(program))
            return std::pair{0, std::string(program) + " is not installed"};
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QString::fromLatin1(program), arguments);
        process.waitForFinished(120000);
        said = process.readAll().toStdString();
        // The exit code of a crashed process has no meaning, so a crash is reported as -2 and
        // cannot be taken for success.
        return std::pair{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2, said};
    };

    // Fortran, where the modules were made, and Basic, which names only the parameters.
    const std::string fortran = generate(3);
    EXPECT_NE(fortran.find("REAL FUNCTION compute_area(w, h)\r"), std::string::npos) << fortran;
    EXPECT_NE(fortran.find("SUBROUTINE report(n)\r"), std::string::npos) << fortran;
    std::string messages;
    if (qvtest::toolPresent("gfortran")) {
        EXPECT_EQ(codegentest::CheckFortran(fortran, messages), 0) << messages;
    }
    CurrentLanguage = 10;
    const std::string basic = generate(3);
    EXPECT_NE(basic.find("FUNCTION compute_area(w, h)\r"), std::string::npos) << basic;
    EXPECT_NE(basic.find("END FUNCTION\r"), std::string::npos) << basic;
    EXPECT_NE(basic.find("SUB report(n)\r"), std::string::npos) << basic;

    struct Form {
        std::int16_t language;
        bool oneFile;
        const char *header; // file name of the header press, empty in one file
        const char *body;
        std::vector<std::pair<const char *, QStringList>> compilers; // run on the body
        std::vector<std::string> lines;
    };
    const std::vector<Form> forms{
        {1,
         false,
         "A.h",
         "A.cpp",
         {{"g++", {"-std=c++17", "-fsyntax-only", "A.cpp"}}, {"gcc", {"-x", "c", "-fsyntax-only", "A.cpp"}}},
         {"double compute_area(float w, float h);", "void report(int n);", "double compute_area(float w, float h)"}},
        {1,
         true,
         "",
         "A.cpp",
         {{"g++", {"-std=c++17", "-fsyntax-only", "A.cpp"}}, {"gcc", {"-x", "c", "-fsyntax-only", "A.cpp"}}},
         {"double compute_area(float w, float h);", "double compute_area(float w, float h)"}},
        {2,
         false,
         "A.inc",
         "A.pas",
         {{"fpc", {"-Mdelphi", "-s", "-vw", "A.pas"}}},
         {"function compute_area(w: Single; h: Single): Double;", "procedure report(n: Integer);", "END."}},
        {2,
         true,
         "",
         "A.pas",
         {{"fpc", {"-Mdelphi", "-s", "-vw", "A.pas"}}},
         {"UNIT A;", "function compute_area(w: Single; h: Single): Double;", "IMPLEMENTATION", "END."}},
        {4, true, "", "A.php", {{"php", {"-l", "A.php"}}}, {"function compute_area(float $w, float $h)"}},
    };
    for (const Form &form : forms) {
        SCOPED_TRACE(std::to_string(form.language) + (form.oneFile ? " one file" : " header and body"));
        CurrentLanguage = form.language;
        // A reference into the dictionary, so changes last into the following rows; that is why
        // each row sets its own file layout.
        LanguageSettingsRec &settings = *dd.LanguageSettings(form.language);
        settings.SameClassAndBodyFile = form.oneFile;
        // Relies on the base name being a single letter: dropping the first character of "A.inc"
        // leaves the suffix ".inc".
        if (*form.header)
            settings.ClassFileSuffix = std::string(form.header).substr(1);
        // A new folder for each row keeps a header written for an earlier one from satisfying an
        // include.
        QTemporaryDir folder;
        std::string all;
        if (*form.header) {
            const std::string header = generate(4);
            writeAll(folder, form.header, header);
            all += header;
        }
        const std::string body = generate(3);
        writeAll(folder, form.body, body);
        all += body;
        // Searches header and body together for a part of the text, so a line may stand in either
        // file.
        for (const std::string &line : form.lines)
            EXPECT_NE(all.find(line), std::string::npos) << line << "\n" << all;
        for (const auto &[program, arguments] : form.compilers) {
            const auto [code, said] = compile(folder, program, arguments);
            EXPECT_EQ(code, 0) << program << ": " << said << all;
        }
    }
}

TEST_F(SCCodeGenTest, NamespacesNeedTheirGenerateMark)
{
    // The third argument is the mark under test. The two modules differ otherwise only in name and
    // place, so the mark decides that total appears and count does not.
    ASSERT_TRUE(dd.StoreNamespaceRecord("Sales", "", "Generate", "", "", ""));
    ASSERT_TRUE(dd.StoreNamespaceRecord("Stock", "", "ReadOnly", "", "", ""));
    function("Sales:total");
    function("Stock:count");
    addModule("Sales:total", {72, 36});
    addModule("Stock:count", {216, 36});
    const std::string text = generate(4, false);
    EXPECT_NE(text.find("total"), std::string::npos) << text;
    EXPECT_EQ(text.find("count"), std::string::npos) << text;
}

TEST_F(SCCodeGenTest, ANameWithoutEntryAsksAndNoStopsTheFile)
{
    function("report");
    addModule("missing", {72, 36});
    addModule("report", {216, 36});
    apptest::BoxRecorder boxes;
    // The answer must be queued before generate() runs, because the question comes up during the
    // call.
    boxes.answers.push_back(BoxAnswer::No);
    generate(4);
    EXPECT_TRUE(stopped);
    // Stops the test here when no box was shown, as the next line reads the first one.
    ASSERT_FALSE(boxes.seen.empty());
    EXPECT_NE(boxes.seen[0].text.find("missing"), std::string::npos);
}

// The dialog's Generate buttons end it with their own codes; the run used to read every code
// but OK as Cancel and wrote nothing.
TEST_F(SCCodeGenTest, TheBatchRunWritesTheFileOfEachGenerateButton)
{
    function("report");
    addModule("report", {72, 36});
    RegisterDictionarySlot(&dd, nullptr);
    CurrentDictionarySlot = static_cast<std::int16_t>(DictionarySlots.SlotOf(&dd));
    dd.fDefaults.GenerateCodeNewDoc = true;
    dd.fDefaults.ConfirmCodeReplacement = false;
    // The dialog is shown modally as the user sees it; its buttons are pressed as it shows.
    int presses = 0;
    // Doit() does not return while the dialog is open, so the presses must come from a timer that
    // fires inside the dialog's own event loop.
    QTimer presser;
    QObject::connect(&presser, &QTimer::timeout, [&presses] {
        auto *dialog = qobject_cast<TGenerateCodeDlg *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // The order of the presses: header first, then body, then OK to finish. The counter picks
        // the button and stops after the third.
        QPushButton *buttons[] = {dialog->GenerateHeaderButton, dialog->GenerateBodyButton, dialog->OKBtn};
        if (presses < 3)
            buttons[presses++]->click();
    });
    presser.start(5);
    std::vector<std::string> proposed;
    // Stands in for the file picker: it notes the proposed name and answers with the same name
    // inside the test's folder.
    SetFileDialogHandler([&](const FileDialogRequest &request) {
        proposed.push_back(request.fileName.toStdString());
        return QStringList{QString::fromStdString(path(request.fileName.toStdString()))};
    });
    TSCGenerateCode command(*doc, view.get());
    command.Doit();
    presser.stop();
    // The handler refers to local variables of this test, so it has to be removed before they go
    // out of scope; likewise the slots must let go of dd before the fixture is destroyed.
    SetFileDialogHandler(nullptr);
    ResetDocumentSlots();
    // Two names for three presses: OK closes the dialog without asking for a file.
    EXPECT_EQ(proposed, (std::vector<std::string>{"A.h", "A.cpp"}));
    std::string header, body;
    ReadFileBytes(QString::fromStdString(path("A.h")), header);
    ReadFileBytes(QString::fromStdString(path("A.cpp")), body);
    EXPECT_NE(header.find("#ifndef A_included"), std::string::npos) << header;
    EXPECT_NE(body.find("#include \"A.h\""), std::string::npos) << body;
}

} // namespace SCCodeGenTest_ns
