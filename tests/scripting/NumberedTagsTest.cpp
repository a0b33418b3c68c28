// Keywords with a number or a name joined to them: question and response slots, TOOL forms by
// length, user tags of a missing library, and EXECUTE of a missing program.
#include "platform/FilePath.h"
#include "ScriptRunFixture.h"

#include "runtime/programs/ExternalTools.h"
#include "scripting/dialogs/TQuestionDlg.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace numberedtagstest {

using scriptrun::RunResult;

class NumberedTags : public scriptrun::ScriptRunTest {
protected:
    RunResult runInFolder(const std::string &script)
    {
        return run(script, [this](ScriptInterpreter &s) {
            s.fScriptPath = platform::FilePath::fromQString(folder.path() + "/");
        });
    }
    QTemporaryDir folder;
};

TEST_F(NumberedTags, QuestionsFillTheirResponseSlots)
{
    std::vector<QString> asked;
    const QuestionDialogRunner saved = SetQuestionDialogRunner([&](TQuestionDlg &dlg) {
        asked.push_back(dlg.QuestionMemo->text());
        dlg.ResponseMemo->setPlainText(QStringLiteral("answer %1").arg(asked.size()));
        return int(QDialog::Accepted);
    });
    const bool savedInteractive = Interactive;
    Interactive = true;
    const RunResult result = run("%%SV\"q='Which model?'\"%%Question05\"q\"%%Question99\"Plain text\""
                                 "[%%Response05][%%Response06][%%Response99]");
    Interactive = savedInteractive;
    SetQuestionDialogRunner(saved);
    EXPECT_EQ(result.error, 0) << result.message;
    EXPECT_EQ(result.output, "[answer 1][][answer 2]");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], QStringLiteral("Which model?"));
    EXPECT_EQ(asked[1], QStringLiteral("Plain text"));
}

TEST_F(NumberedTags, FormsAreRecognisedByLengthAndDigits)
{
    AppOptions->Tools[4].Path = folder.path().toStdString() + "/missing-tool";
    const struct {
        const char *script;
        bool invalid;
        MessageNumber box; // the runner's message shown, 0 for none
    } cases[] = {
        {"%%Tool05", false, kToolNotFound}, {"%%Tool00", true, 0},      {"%%Tool1X", true, 0}, {"%%Tool123", true, 0},
        {"%%Question1", true, 0},           {"%%Response100", true, 0},
    };
    for (const auto &c : cases) {
        const RunResult result = runInFolder(c.script);
        EXPECT_EQ(result.message.rfind("INVALID TAG", 0) == 0, c.invalid) << c.script << ": " << result.message;
        if (c.box != 0) {
            ASSERT_EQ(result.boxes.size(), 1u) << c.script;
            EXPECT_EQ(result.boxes[0].text, MessageTextForBox(c.box)) << c.script;
        } else if (!c.invalid) {
            EXPECT_TRUE(result.boxes.empty()) << c.script;
        }
    }
}

// The program EXECUTE asks to start (the check refuses, so nothing starts): a plain absolute path
// as the help writes it is taken whole, and a bare name is looked up in the script folder with "/"
// between folder and name, however the folder was stored.
// A program EXECUTE does not find is named with the path it was looked for, whichever way the
// script wrote it.
TEST_F(NumberedTags, ExecuteOfAMissingProgramSaysWhereItLooked)
{
    const std::string here = folder.path().toStdString() + "/";
    const struct {
        const char *script;
        std::string path;
    } cases[] = {
        {"%%Execute\"'missing-program';'x'\"", here + "missing-program"},
        {"%%Execute\"mark.sh;'x'\"", here + "mark.sh"},
        {"%%Execute\"/nonexistent/tool;'x'\"", "/nonexistent/tool"},
    };
    for (const auto &c : cases) {
        const RunResult result = runInFolder(c.script);
        ASSERT_EQ(result.boxes.size(), 1u) << c.script;
        const std::string &text = result.boxes[0].text;
        EXPECT_EQ(text.rfind(MessageTextForBox(kToolNotFound), 0), 0u) << text;
        EXPECT_NE(text.find("The program looked for: " + c.path), std::string::npos) << text;
    }
}

TEST_F(NumberedTags, ExecuteTakesAnAbsolutePathAsWrittenAndJoinsTheScriptFolderWithASlash)
{
    const struct {
        const char *script, *folder, *program;
    } cases[] = {
        {"%%Execute\"/opt/report tools/make-index;'x'\"", "/base/HTML Scripts/", "/opt/report tools/make-index"},
        {"%%Execute\" /usr/bin/true;'x'\"", "/base/HTML Scripts/", "/usr/bin/true"},
        {"%%Execute\"'make-index';'x'\"", "/base\\HTML Scripts", "/base/HTML Scripts/make-index"},
        {"%%Execute\"'make-index';'x'\"", "/base/HTML Scripts/", "/base/HTML Scripts/make-index"},
        {"%%Execute\"'/opt/quoted';'x'\"", "/base/", "/opt/quoted"},
        // A bare relative name is the quoted form: the program beside the script, not its folder.
        {"%%Execute\"mark.sh;'x'\"", "/base/HTML Scripts/", "/base/HTML Scripts/mark.sh"},
        {"%%Execute\" tools/make-index ;'x'\"", "/base/", "/base/tools/make-index"},
        {"%%Execute\"make-index;'x'\"", "/base/", "/base/make-index"},
        // A variable of that name is still read as the variable.
        {"%%SV\"tool='/opt/from-variable'\"%%Execute\"tool;'x'\"", "/base/", "/opt/from-variable"},
    };
    for (const auto &c : cases) {
        std::vector<std::pair<std::string, std::string>> asked;
        const RunResult result = run(c.script, [&](ScriptInterpreter &s) {
            s.fScriptPath = platform::FilePath::fromFileSystem(c.folder);
            s.fProgramCheck = [&asked](const std::string &program, const std::string &argument) {
                asked.emplace_back(program, argument);
                return false;
            };
        });
        EXPECT_EQ(result.error, 0) << c.script << ": " << result.message;
        ASSERT_EQ(asked.size(), 1u) << c.script;
        EXPECT_EQ(asked[0].first, c.program) << c.script;
        EXPECT_EQ(asked[0].second, "x") << c.script;
    }
}

// The parameter is read the same way: a plain absolute path (a file the program is to work on) is
// handed over as written, anything else is an expression as before.
TEST_F(NumberedTags, ExecuteHandsAPlainAbsolutePathParameterOverAsWritten)
{
    const struct {
        const char *script, *argument;
    } cases[] = {
        {"%%Execute\"/usr/bin/touch;/tmp/report files/done\"", "/tmp/report files/done"},
        {"%%Execute\"/usr/bin/touch; /tmp/done \"", "/tmp/done"},
        {"%%Execute\"/usr/bin/touch;'/tmp/quoted'\"", "/tmp/quoted"},
        {"%%SV\"f='/tmp/from a variable'\"%%Execute\"/usr/bin/touch;f\"", "/tmp/from a variable"},
    };
    for (const auto &c : cases) {
        std::vector<std::pair<std::string, std::string>> asked;
        const RunResult result = run(c.script, [&](ScriptInterpreter &s) {
            s.fScriptPath = platform::FilePath::fromFileSystem("/base/");
            s.fProgramCheck = [&asked](const std::string &program, const std::string &argument) {
                asked.emplace_back(program, argument);
                return false;
            };
        });
        EXPECT_EQ(result.error, 0) << c.script << ": " << result.message;
        ASSERT_EQ(asked.size(), 1u) << c.script;
        EXPECT_EQ(asked[0].first, "/usr/bin/touch") << c.script;
        EXPECT_EQ(asked[0].second, c.argument) << c.script;
    }
}

TEST_F(NumberedTags, UserTagOfAMissingLibraryWritesNothingAndTheRunGoesOn)
{
    const RunResult result = runInFolder("a%%TagHello\"x\"b%%TagBeginEachItem\"y\"body%%EndEach c");
    EXPECT_EQ(result.error, 0) << result.message;
    // The loop runs no body: nothing tells it to go on.
    EXPECT_EQ(result.output, "ab c");
    ASSERT_EQ(result.boxes.size(), 2u);
    EXPECT_EQ(result.boxes[0].text, MessageTextForBox(kLibraryNotLoaded));
}

} // namespace numberedtagstest
