// Requirement fields judged and filled by tool scripts: the script choices of the Requirement
// Definition dialog and the "run script" rules of matrix queries, run through the report-script
// engine as the program runs them.
#include "platform/FilePath.h"
#include "app/core/AppGlobals.h"
#include "app/core/DocumentFactory.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "app/services/ToolScriptServices.h"
#include "app/tools/ToolHost.h"
#include "requirements/RequirementsParts.h"
#include "requirements/dialogs/TNamedSectionDlg.h"
#include "requirements/matrix/MatrixSettingsFile.h"
#include "requirements/matrix/TMatrixForm.h"
#include "requirements/document/TRqtDoc.h"
#include "runtime/messages/MsgB.h"
#include "scripting/run/ReportRunParts.h"
#include "runtime/services/ServiceTable.h"
#include "support/ProgramStarts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace requirementtoolscriptstest {

// The program's options stand behind the tool host, as in the running program.
class RequirementScriptHost : public ToolHost {
public:
    ToolsArray tools() const override { return Options().Tools; }
    void setTools(const ToolsArray &tools) override { Options().Tools = tools; }
    ToolScriptOptions scriptOptions() const override
    {
        const AppOptionsRecType &o = Options();
        return {o.HTMLReportFolder,  o.ReportName,    o.ScriptPath,
                o.DefaultScriptName, o.DirectoryName, o.ToolScriptReportFolder};
    }
    void setScriptOptions(const ToolScriptOptions &s) override
    {
        AppOptionsRecType &o = Options();
        o.HTMLReportFolder = s.HTMLReportFolder;
        o.ReportName = s.ReportName;
        o.ScriptPath = s.ScriptPath;
        o.DefaultScriptName = s.DefaultScriptName;
        o.DirectoryName = s.DirectoryName;
        o.ToolScriptReportFolder = s.ToolScriptReportFolder;
    }
    void writeOptions() override {}
    platform::FilePath projectFolderPath() const override { return ProjectFolderPath; }
    platform::FilePath expandFolderMacros(const std::string &option) const override
    {
        return platform::FilePath::fromRecorded(option);
    }
    platform::FilePath findScriptFile(const std::string &name) const override
    {
        return platform::FilePath::fromRecorded(name);
    }
    void setLastDialogFolder(const platform::FilePath &) override {}
    platform::FilePath openDialogFolder() const override { return {}; }
};

class RequirementToolScripts : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateAppOptions();
        SetFactoryDefaults();
        Options().ShowReport = false;
        Options().ScriptPath = (root.path() + "/Scripts").toStdString();
        Options().LastMatrixViewName.clear();
        QDir().mkpath(root.path() + "/Scripts");
        savedProject = ProjectFolderPath;
        ProjectFolderPath = platform::FilePath::fromQString(root.path() + "/Project");
        QDir().mkpath(root.path() + "/Project");
        ResetMessageGlobals();
        previousBoxes = SetMessageBoxHandler([this](const BoxRequest &request) {
            boxes.push_back(request.text);
            return BoxAnswer::Yes;
        });
        SetToolHost(&host);
        RegisterReportRunParts();
        ResetDocumentSlots();
        kinds.Replace(RegisterDocumentKind, DocumentKind::Requirement, MakeRequirementDocument);
        FindFreeRqtSlot();
        std::unique_ptr<TDocument> made = MakeRequirementDocument(nullptr, DocumentKind::Requirement);
        doc.reset(static_cast<TRqtDoc *>(made.release()));
        doc->fFilename = platform::FilePath::fromQString(root.path() + "/Plan.RQT");
    }
    void TearDown() override
    {
        doc.reset();
        kinds.Restore();
        ResetDocumentSlots();
        ToolScriptHooks.MakeToolScriptRun.Unregister();
        SetToolHost(nullptr);
        SetMessageBoxHandler(previousBoxes);
        ResetMessageGlobals();
        ProjectFolderPath = savedProject;
    }

    void script(const std::string &name, const std::string &text)
    {
        QFile file(root.path() + "/Scripts/" + QString::fromStdString(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), qint64(text.size()));
    }
    std::string messages() const
    {
        std::string all;
        for (const std::string &box : boxes)
            all += box + "|";
        return all;
    }

    QTemporaryDir root;
    platform::FilePath savedProject;
    RequirementScriptHost host;
    MessageBoxHandler previousBoxes;
    std::vector<std::string> boxes;
    std::unique_ptr<TRqtDoc> doc;
    ServiceReplacement kinds;
};

} // namespace requirementtoolscriptstest

using namespace requirementtoolscriptstest;

// The right arrow on a field whose choices are a script hands the cell's value to the script and
// puts what the script leaves back into the cell; OK writes it into the Definition.
TEST_F(RequirementToolScripts, AScriptChoiceFillsItsCell)
{
    doc->SetTextTemplate(2, "Checked", "#Details\rReview: $$String$${Stamp.hs}\rGate: $$String$${Clear.hs}\r##\r");
    doc->RebuildTemplateFields();
    script("Stamp.HS", "%%NoDictionaryNeeded%%GetField\"f\"%%SetField\"f+' reviewed'\"");
    script("Clear.HS", "%%NoDictionaryNeeded%%SetField\"''\"");

    TNamedSectionDlg dialog(*doc);
    dialog.fDefinitionStr = "#Details\rReview: Ann\rGate: open\r##\r";
    ASSERT_TRUE(dialog.Init({}, false));
    ASSERT_EQ(dialog.StringGrid->rowCount(), 2);
    for (int row : {0, 1}) {
        dialog.StringGrid->setCurrentCell(row, 1);
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog.StringGrid, &right);
    }
    EXPECT_EQ(dialog.StringGrid->item(0, 1)->text(), QStringLiteral("Ann reviewed"));
    EXPECT_EQ(dialog.StringGrid->item(1, 1)->text(), QString());
    EXPECT_EQ(messages(), "");
    dialog.OKBtnClick();
    EXPECT_EQ(dialog.fDefinitionStr, "#Details\rReview: Ann reviewed\rGate: \r##\r");
}

// The template comes with the requirement document, so a script choice may name a script that came
// with it (here beside the document). A program that script would start is asked for in the
// document's name, as a document's own programs are: No starts nothing and the script goes on; the
// answer holds until the document's file changes.
TEST_F(RequirementToolScripts, AProgramAScriptChoiceWouldStartIsAskedForInTheDocumentsName)
{
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + "/config"));
    const auto writeDocument = [this](const QByteArray &content) {
        QFile out(doc->fFilename.toQString());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
    };
    writeDocument("the plan as shared");
    QDir().mkpath(root.path() + "/Shared");
    {
        QFile file(root.path() + "/Shared/Mark.HS");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%%NoDictionaryNeeded%%Execute\"/usr/bin/touch;/tmp/marked\"%%GetField\"f\"%%SetField\"f+'!'\"");
    }
    const std::string choice = (root.path() + "/Shared/Mark.hs").toStdString();
    doc->SetTextTemplate(2, "Checked", "#Details\rReview: $$String$${" + choice + "}\r##\r");
    doc->RebuildTemplateFields();

    std::vector<BoxAnswer> answers;
    std::vector<std::string> questions;
    SetMessageBoxHandler([&](const BoxRequest &request) {
        if (request.kind != BoxKind::YesNo) {
            boxes.push_back(request.text);
            return BoxAnswer::Ok;
        }
        questions.push_back(request.utf8Text);
        const BoxAnswer answer = answers.empty() ? BoxAnswer::No : answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        return answer;
    });
    qvtest::RecordedProgramStarts starts;
    TNamedSectionDlg dialog(*doc);
    dialog.fDefinitionStr = "#Details\rReview: Ann\r##\r";
    ASSERT_TRUE(dialog.Init({}, false));
    const auto pressRight = [&dialog] {
        dialog.StringGrid->setCurrentCell(0, 1);
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog.StringGrid, &right);
    };

    answers = {BoxAnswer::No};
    pressRight();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find(doc->fFilename.inMessage()), std::string::npos) << questions[0];
    EXPECT_NE(questions[0].find("/usr/bin/touch \"/tmp/marked\""), std::string::npos) << questions[0];
    EXPECT_TRUE(starts.names().empty());
    EXPECT_EQ(dialog.StringGrid->item(0, 1)->text(), QStringLiteral("Ann!"));
    pressRight();
    EXPECT_EQ(questions.size(), 1u) << "refused for the document: not asked again";
    EXPECT_TRUE(starts.names().empty());
    // ...but told that the document was refused, and how to be asked again.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("PROGRAM NOT STARTED"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("/usr/bin/touch \"/tmp/marked\""), std::string::npos) << boxes[0];
    boxes.clear();

    // Saved again by whoever shares it: asked again, and this time allowed.
    writeDocument("the plan as changed");
    answers = {BoxAnswer::Yes};
    pressRight();
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(starts.names(), std::vector<std::string>{"touch"});
    EXPECT_EQ(messages(), "");
    qputenv("XDG_CONFIG_HOME", previousConfig);
}

// A "run script" rule passes each entry's value to its script; the entry is shown when the script
// leaves the field set, and not when it clears it.
TEST_F(RequirementToolScripts, AMatrixRuleShowsTheEntriesItsScriptKeeps)
{
    const std::vector<std::pair<std::string, std::string>> entries{{"Login", "High"}, {"Backup", ""}, {"Audit", "Low"}};
    for (const auto &[name, priority] : entries) {
        TDDEntry *entry = doc->AddEntry(name);
        ASSERT_TRUE(entry);
        entry->Definition = "#Details\rPriority: " + priority + "\r##\r";
    }
    // Keeps what it was given: the entries with a priority pass.
    script("Keep.hs", "%%NoDictionaryNeeded%%GetField\"f\"%%SetField\"f\"");
    // Sets the field whatever it held: every entry passes.
    script("Stamp.hs", "%%NoDictionaryNeeded%%SetField\"'x'\"");
    // Clears the field: no entry passes.
    script("Clear.hs", "%%NoDictionaryNeeded%%SetField\"''\"");
    rqtmatrix::MatrixSettings settings;
    const char *scripts[] = {"Keep.hs", "Stamp.hs", "Clear.hs"};
    for (int q = 1; q <= 3; ++q) {
        rqtmatrix::QueryRec &query = settings.Queries[std::size_t(q)];
        query.Used = true;
        query.Name = scripts[q - 1];
        query.Rules[0] = {"Priority", "run script", scripts[q - 1]};
    }
    settings.MaxQuery = 3;
    rqtmatrix::MatrixSettingsFile file(root.path() + "/Scripts");
    rqtmatrix::MatrixSettings scratch;
    ASSERT_TRUE(file.ReadMatrix(scratch, true));
    ASSERT_TRUE(file.WriteMatrix(settings));

    TMatrixForm form;
    const std::vector<std::pair<const char *, std::vector<std::string>>> expected{
        {"Keep.hs", {"Audit", "Login"}}, {"Stamp.hs", {"Audit", "Backup", "Login"}}, {"Clear.hs", {}}};
    for (const auto &[query, names] : expected) {
        Options().LastMatrixQueryName = query;
        form.Init(doc.get());
        std::vector<std::string> shown;
        const auto *model = form.Grid()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            shown.push_back(model->index(r, 0).data().toString().toStdString());
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, names) << query;
    }
    EXPECT_EQ(messages(), "");
}

// A rule's script runs once for each requirement and never shows its report, whatever the report
// options say: each run would start the browser, and delete the folder the last one showed.
TEST_F(RequirementToolScripts, AMatrixRuleScriptShowsNoReport)
{
    for (const char *name : {"Login", "Backup", "Audit"}) {
        TDDEntry *entry = doc->AddEntry(name);
        ASSERT_TRUE(entry);
        entry->Definition = "#Details\rPriority: High\r##\r";
    }
    script("Keep.hs", "%%NoDictionaryNeeded%%GetField\"f\"%%SetField\"f\"<p>judged</p>");
    rqtmatrix::MatrixSettings settings;
    rqtmatrix::QueryRec &query = settings.Queries[1];
    query.Used = true;
    query.Name = "Judged";
    query.Rules[0] = {"Priority", "run script", "Keep.hs"};
    settings.MaxQuery = 1;
    rqtmatrix::MatrixSettingsFile file(root.path() + "/Scripts");
    rqtmatrix::MatrixSettings scratch;
    ASSERT_TRUE(file.ReadMatrix(scratch, true));
    ASSERT_TRUE(file.WriteMatrix(settings));
    Options().ShowReport = true;
    Options().LastMatrixQueryName = "Judged";

    qvtest::RecordedProgramStarts starts;
    TMatrixForm form;
    form.Init(doc.get());
    EXPECT_EQ(form.Grid()->model()->rowCount(), 3);
    EXPECT_TRUE(starts.names().empty()) << starts.names().front();
    EXPECT_EQ(messages(), "");
    // It judges a text: no report folder is made or emptied, and no report file is left.
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/Project/Tool Report"));
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/Tool Report"));
}

// A rule's script that reads the dictionary while none is open does not run: the query waits for
// one without a message for each requirement.
TEST_F(RequirementToolScripts, AMatrixRuleScriptWaitsForADictionary)
{
    for (const char *name : {"Login", "Backup", "Audit"}) {
        TDDEntry *entry = doc->AddEntry(name);
        ASSERT_TRUE(entry);
        entry->Definition = "#Details\rPriority: High\r##\r";
    }
    script("Reads.hs", "%%GetField\"f\"%%SetField\"f\"");
    script("Breaks.hs", "%%NoDictionaryNeeded%%BeginEachPtInRect\"10;10;20;20;1.5;3\"in%%EndEach");
    rqtmatrix::MatrixSettings settings;
    const char *scripts[] = {"Reads.hs", "Breaks.hs"};
    for (int q = 1; q <= 2; ++q) {
        rqtmatrix::QueryRec &query = settings.Queries[std::size_t(q)];
        query.Used = true;
        query.Name = scripts[q - 1];
        query.Rules[0] = {"Priority", "run script", scripts[q - 1]};
    }
    settings.MaxQuery = 2;
    rqtmatrix::MatrixSettingsFile file(root.path() + "/Scripts");
    rqtmatrix::MatrixSettings scratch;
    ASSERT_TRUE(file.ReadMatrix(scratch, true));
    ASSERT_TRUE(file.WriteMatrix(settings));

    ASSERT_EQ(CurrentDictionaryDocument(), nullptr);
    TMatrixForm form;
    Options().LastMatrixQueryName = "Reads.hs";
    form.Init(doc.get());
    EXPECT_TRUE(form.QueryWaitsForDictionary());
    EXPECT_EQ(form.Grid()->model()->rowCount(), 0);
    EXPECT_EQ(messages(), "");

    // A script that needs no dictionary runs, and the query does not wait.
    Options().LastMatrixQueryName = "Breaks.hs";
    form.Init(doc.get());
    EXPECT_FALSE(form.QueryWaitsForDictionary());
}