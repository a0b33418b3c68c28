// Every example of the report scripting help (the lines indented by four blanks in the topics of
// docs/help/scripts) runs as a script over a small model: a dictionary of two entries and a
// process model of two diagrams with their pictures. An example that a reader copies must run
// without an error and leave no tag behind.
#include "platform/FilePath.h"
#include "ScriptRunFixture.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentSlots.h"
#include "diagram/DiagramTestSupport.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/text/NamedValues.h"
#include "scripting/dialogs/ScriptDialogRunner.h"
#include "scripting/dialogs/TQuestionDlg.h"
#include "scripting/services/ScriptModelServices.h"
#include "shapes/base/ShapeTypes.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QFile>
#include <QStringList>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace helpexamplestest {

using diagramtest::TestDiagramDoc;

struct Example {
    std::string topic; // the topic file, for messages
    std::string text;  // the example's lines, without their four blanks
};

// The example blocks of one topic file: runs of lines that start with four blanks.
std::vector<Example> examplesOf(const QString &path)
{
    QFile file(path);
    // A topic that cannot be opened gives an empty list and no error; the test stops only when no
    // topic at all gives an example.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    std::vector<Example> found;
    std::string block;
    // Stores the block only when it holds something, so several plain lines in a row add no empty
    // examples.
    auto close = [&] {
        if (!block.empty())
            found.push_back({QFileInfo(path).fileName().toStdString(), block});
        block.clear();
    };
    bool body = false;
    for (QString line : lines) {
        // Carriage returns go first, so that a topic saved with Windows line ends gives the same
        // text and its first line still matches a key of expectedOutput().
        line.remove(QLatin1Char('\r'));
        if (!body) {
            // The empty line itself is used up here, and indented lines in the header are never
            // taken for examples.
            body = line.trimmed().isEmpty(); // the header ends at the first empty line
            continue;
        }
        if (line.startsWith(QLatin1String("    "))) {
            // Just four characters are cut, so deeper indentation stays: a line with six leading
            // blanks keeps two. An empty line without the four blanks ends the block, which makes
            // two examples of the lines around it.
            block += line.mid(4).toStdString() + "\n";
        } else {
            close();
        }
    }
    // An example may run to the end of the file, where no plain line follows to close it.
    close();
    return found;
}

std::vector<Example> allExamples()
{
    std::vector<Example> all;
    const QDir folder(QStringLiteral(QV_SCRIPTING_HELP_DIR));
    // Sorting by name keeps the order of the examples the same from run to run.
    for (const QString &name : folder.entryList({QStringLiteral("*.topic")}, QDir::Files, QDir::Name))
        for (Example &example : examplesOf(folder.filePath(name)))
            all.push_back(std::move(example));
    return all;
}

// Builds the model once per test, so all examples run over the same documents. The fixture owns
// both documents; the application's list holds plain pointers to them.
class HelpExamples : public scriptrun::ScriptRunTest {
protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        SetFactoryDefaults();
        ClearNamedValues();
        App = &app;
        dictionary = std::make_unique<TDataDoc>("MDIC");
        dictionary->SetNewDocumentDefaults();
        dictionary->fFilename = platform::FilePath::fromRecorded("C:\\Model\\Project.dic");
        app.AddDocument(dictionary.get());
        for (const char *name : {"Order", "Customer"}) {
            TDDEntry *entry = dictionary->AddEntry(name);
            entry->Definition = std::string("The ") + name + " definition.";
        }
        auto doc = std::make_unique<TestDiagramDoc>("MDFD");
        // Every record is emptied first, so the model has just the two diagrams filled in below.
        for (DgmRec &record : doc->DgmArray) {
            record.Used = false;
            record.ShapeList.reset();
        }
        for (std::int16_t number : {1, 2}) {
            // Diagram numbers count from 1 and array places from 0: diagram 2 is DgmArray[1],
            // titled "Take Orders" with the DiagramNumber text "1".
            DgmRec &record = doc->DgmArray[std::size_t(number - 1)];
            record.Used = true;
            record.ShapeList = std::make_unique<TDgmShapeList>();
            record.DiagramTitle = number == 1 ? "Context" : "Take Orders";
            record.DiagramNumber = number == 1 ? "0" : "1";
        }
        doc->NumberOfLevels = 2;
        doc->CurrentLevel = 1;
        // The shape bears the name of a dictionary entry added above. The second diagram keeps an
        // empty shape list.
        doc->DgmArray[0].ShapeList->Append(diagramtest::MakeShape(kProcessType, "Order"));
        doc->fFilename = platform::FilePath::fromRecorded("C:\\Model\\Shop.DFD");
        model = std::move(doc);
        // The pointer is taken from model because doc is null after the move.
        app.fDocumentList.push_back(model.get());
        savedInteractive = Interactive;
        Interactive = true;
        // Script dialogs are accepted at once, without being shown, so no example waits for a
        // user.
        previousDialogs = SetScriptDialogRunner([](QDialog &) { return int(QDialog::Accepted); });
        previousQuestions = SetQuestionDialogRunner([](TQuestionDlg &dialog) {
            // This answer is what the Question01 example must write, so it has to agree with
            // "Release: Release 2" in expectedOutput().
            dialog.ResponseMemo->setPlainText(QStringLiteral("Release 2"));
            return int(QDialog::Accepted);
        });
    }
    // Undoes the global settings while the documents still exist. The documents themselves are
    // freed later, with the fixture's members, when neither App nor the list points to them any
    // more.
    void TearDown() override
    {
        Interactive = savedInteractive;
        SetScriptDialogRunner(previousDialogs);
        SetQuestionDialogRunner(previousQuestions);
        app.fDocumentList.clear();
        App = nullptr;
        ScriptModelHooks = ScriptModelServices{};
        ResetDocumentSlots();
        ClearNamedValues();
        ScriptRunTest::TearDown();
    }

    // Runs one example with the selections and pictures set anew, so that no example depends on
    // the one before it.
    scriptrun::RunResult runExample(const std::string &script)
    {
        return run(script, [&](ScriptInterpreter &s) {
            s.fDataDoc = dictionary.get();
            // What "Generate HTML Report" sets for a dictionary and the process models checked.
            for (const char *selection : {"UseDD", "UseDFD"})
                s.SetSelection(selection);
            s.fImageList.Clear();
            // File name and diagram number tie a picture to the model's Shop.DFD. The image map
            // example expects the map name "context", which is this picture's name without its
            // extension.
            s.fImageList.Add(ImageListRec{"Shop.DFD", 1, "context.gif", 300, 200});
            s.fImageList.Add(ImageListRec{"Shop.DFD", 2, "take_orders.gif", 300, 200});
        });
    }

    // Declared before the documents and therefore destroyed after them.
    TApp app;
    std::unique_ptr<TDataDoc> dictionary;
    std::unique_ptr<TestDiagramDoc> model;
    ScriptDialogRunner previousDialogs;
    QuestionDialogRunner previousQuestions;
    bool savedInteractive = false;
};

// What some examples must write (found by their first line), beyond running cleanly.
const std::map<std::string, std::vector<std::string>> &expectedOutput()
{
    // The key is the whole first line of an example, compared exactly. When that line changes in a
    // topic, the key must change too, or the example is only checked for running cleanly. Each
    // part is searched for by itself, so the order of the parts in the output is not checked.
    static const std::map<std::string, std::vector<std::string>> expected{
        {"%%SV\"Count = 0\"", {"<p>2 entries.</p>", "<li>Customer</li>", "<li>Order</li>"}},
        {"%%SV\"Total = 0\"", {"Total: 5"}},
        {"%%Question01\"Which release is this report for?\"", {"<p>Release: Release 2</p>"}},
        {"%%SV\"i = 1\"", {"Line 1", "Line 2", "Line 3"}},
        {"%%BeginEachImage", {"usemap=\"#context\"", "<map name=\"context\">", "<a name=\"image2\">"}},
        {"%%BeginEachDiagramDocument", {"Context", "Take Orders"}},
        {"%%ArrayDefine\"Sales;4;0\"", {"Second quarter: 150"}},
        {"%%SV\"Name = 'Customer Order'\"", {"14 letters, first word: Customer", "4"}},
        {"@@@Write %%ReportName to show the report's name.@@@", {"Write %%ReportName to show"}},
    };
    return expected;
}

TEST_F(HelpExamples, EveryScriptingHelpExampleRuns)
{
    const std::vector<Example> examples = allExamples();
    // Without this check a wrong folder would let the loop below run zero times and the test pass.
    ASSERT_FALSE(examples.empty()) << QV_SCRIPTING_HELP_DIR;
    for (const Example &example : examples) {
        SCOPED_TRACE(example.topic + ":\n" + example.text);
        const scriptrun::RunResult result = runExample(example.text);
        EXPECT_EQ(result.error, 0) << result.message;
        // A message box counts as a failure even when the run ends with error 0.
        for (const BoxRequest &box : result.boxes)
            ADD_FAILURE() << "a message: " << box.title << " / " << box.text;
        const std::string firstLine = example.text.substr(0, example.text.find('\n'));
        // An example that starts with @@@ shows tag names as text, so a "%%" in its output is
        // intended and the check for leftover tags must not apply.
        const bool literal = firstLine.rfind("@@@", 0) == 0;
        if (!literal) {
            EXPECT_EQ(result.output.find("%%"), std::string::npos) << "a tag left in the output:\n" << result.output;
        }
        if (auto found = expectedOutput().find(firstLine); found != expectedOutput().end()) {
            for (const std::string &part : found->second) {
                EXPECT_NE(result.output.find(part), std::string::npos) << "missing \"" << part << "\" in:\n"
                                                                       << result.output;
            }
        }
    }
}

} // namespace helpexamplestest
