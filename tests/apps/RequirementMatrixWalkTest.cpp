// The requirement matrix of the wired program with a query whose rule runs a script: the query is
// applied when the user asks for it, switching between the windows does not run its script again,
// a remembered query waits for the dictionary its script reads, a script that fails is reported
// once per asked query and writes nothing, and File > Exit ends the program.

#include "apps/TemporaryProgramHome.h"
#include "apps/WiredProgram.h"
#include "support/TestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/model/TDDEntry.h"
#include "dicttools/services/DictToolsWindowServices.h"
#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "requirements/document/TRqtDoc.h"
#include "requirements/matrix/MatrixSettingsFile.h"
#include "requirements/matrix/TMatrixForm.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NamedValues.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace apptest;

namespace requirementmatrixwalktest {

// Keeps the Description when it holds text, and counts its runs in the custom data "runs".
const char *const kHasShall = "%%GetField\"f\"%%CustomDataAdd\"runs\"x%%CustomDataEnd\"runs\"%%SetField\"f\"";

class MatrixWalk {
public:
    MatrixWalk()
    {
        frame = StartWiredProgram();
        QDir().mkpath(home.filePath("work"));
        ProjectFolderPath = platform::FilePath::fromQString(home.filePath("work"));
        AppOptionsRecType &o = Options();
        o.ShowRequirementMatrix = true;
        o.ShowReport = false;
        o.LastMatrixQueryName.clear();
        o.LastMatrixViewName.clear();
        App->SetVisibleFeatures();
        scripts = ExpandToLocalPath(o.ScriptPath).toQString();
        QDir().mkpath(scripts);
        QFile script(scripts + "/HasShall.HS");
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(kHasShall);
        script.close();
        // The query "Shall": rule A runs the script on the Description.
        rqtmatrix::MatrixSettings settings;
        rqtmatrix::QueryRec &query = settings.Queries[1];
        query.Used = true;
        query.Name = "Shall";
        query.Condition = "A";
        query.QueryDisplay = "Current View";
        query.Rules[0] = {"Description", "run script", "HasShall.HS"};
        settings.MaxQuery = 1;
        rqtmatrix::MatrixSettingsFile file(scripts);
        rqtmatrix::MatrixSettings read;
        EXPECT_TRUE(file.ReadMatrix(read, true));
        EXPECT_TRUE(file.WriteMatrix(settings));
        ClearNamedValues();
    }
    ~MatrixWalk()
    {
        CloseWiredProgram(frame);
        ProjectFolderPath = {};
        ClearNamedValues();
    }

    // The menu item at a path of captions, as the user opens the menus.
    QAction *item(const QStringList &path) const { return MenuItemAtPath(*frame, path); }
    void choose(const QStringList &path)
    {
        QAction *action = item(path);
        ASSERT_NE(action, nullptr) << path.join(" > ").toStdString();
        ASSERT_TRUE(action->isEnabled()) << path.join(" > ").toStdString();
        action->trigger();
        if (App)
            App->CompleteCommand(SPoint{});
        QCoreApplication::processEvents();
    }

    TDataDoc *newDictionary()
    {
        frame->NewChild("NewDDCmd");
        TDataDoc *dictionary = CurrentDictionary();
        if (!dictionary)
            return nullptr;
        dictionary->SaveAsFile(platform::FilePath::fromQString(home.filePath("work/Shop.DD")), false);
        return dictionary;
    }

    // Six requirements, three of them with a Description.
    TRqtDoc *newRequirements()
    {
        frame->NewChild("NewRqtCmd");
        TRqtDoc *requirements = CurrentRqtDoc();
        if (!requirements)
            return nullptr;
        requirements->fState.EntryNameDialogOnNew = false;
        for (int i = 1; i <= 6; ++i) {
            DoEntryCommand(*requirements, kEntryNewCommand);
            requirements->FormApi()->SetNameText("Req" + std::to_string(i));
            requirements->FormApi()->SetEntryFormDefinition(
                i % 2 == 1 ? "#Details\rPriority: High\r##\r#Description\rThe shop shall take order "
                                 + std::to_string(i) + ".\r##\r"
                           : std::string("#Details\rPriority: Low\r##\r"));
            requirements->EntryEditPending = true;
            DoEntryCommand(*requirements, kEntrySaveCommand);
        }
        requirements->SaveAsFile(platform::FilePath::fromQString(home.filePath("work/Plan.RQT")), false);
        return requirements;
    }

    TMatrixForm *matrix() const
    {
        TMatrixForm *form = MatrixForm();
        return form && form->isVisible() ? form : nullptr;
    }
    QMdiSubWindow *subWindowOf(QWidget *widget) const
    {
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
            if (sub->widget() == widget || sub->isAncestorOf(widget))
                return sub;
        return nullptr;
    }
    int runs() const
    {
        std::string value;
        LookupNamedValue("runs", value);
        return int(value.size());
    }
    // Waits, serving events, until `done` or the time is up.
    static bool waitFor(const std::function<bool()> &done, int milliseconds = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    void writeScript(const QByteArray &text) const
    {
        QFile script(scripts + "/HasShall.HS");
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(text);
    }
    // Switches to the requirement window and back to the matrix `times` times.
    void activateMatrix(TMatrixForm *form, TRqtDoc *requirements, int times) const
    {
        QMdiSubWindow *matrixWindow = subWindowOf(form);
        QMdiSubWindow *requirementWindow = subWindowOf(requirements->fMainForm);
        ASSERT_NE(matrixWindow, nullptr);
        ASSERT_NE(requirementWindow, nullptr);
        for (int k = 1; k <= times; ++k) {
            frame->MdiArea()->setActiveSubWindow(requirementWindow);
            QCoreApplication::processEvents();
            frame->MdiArea()->setActiveSubWindow(matrixWindow);
            QCoreApplication::processEvents();
            ASSERT_EQ(frame->MdiArea()->activeSubWindow(), matrixWindow) << k;
        }
    }

    TemporaryProgramHome home; // first: set up before, and set back after, all the rest
    std::unique_ptr<TFrameForm> frame;
    QString scripts;
};

// The program started from the project folder: a file written by a relative name lands there.
class WorkingFolder {
public:
    explicit WorkingFolder(const QString &path) : fBefore(QDir::currentPath()) { QDir::setCurrent(path); }
    ~WorkingFolder() { QDir::setCurrent(fBefore); }
    WorkingFolder(const WorkingFolder &) = delete;
    WorkingFolder &operator=(const WorkingFolder &) = delete;

private:
    QString fBefore;
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

int countContaining(const BoxRecorder &boxes, const std::string &text)
{
    int count = 0;
    for (const BoxRequest &box : boxes.seen)
        count += box.text.find(text) != std::string::npos ? 1 : 0;
    return count;
}

std::string boxTexts(const BoxRecorder &boxes)
{
    std::string all;
    for (const BoxRequest &box : boxes.seen)
        all += box.text + "|";
    return all;
}

} // namespace requirementmatrixwalktest

using namespace requirementmatrixwalktest;

// Query > "Shall" runs the rule's script once for each requirement. Going to another window and
// back to the matrix, ten times, reads the entries again but judges none of them again, and the
// count stays; a changed requirement is judged again, alone. No report is written, and File > Exit
// then ends the program without a message.
TEST(RequirementMatrixWalk, ARuleScriptRunsOncePerAskedQueryAndExitEndsCleanly)
{
    MatrixWalk walk;
    BoxRecorder boxes;
    ASSERT_NE(walk.newDictionary(), nullptr);
    TRqtDoc *requirements = walk.newRequirements();
    ASSERT_NE(requirements, nullptr);
    walk.choose({"Requirement", "Requirement Matrix"});
    TMatrixForm *matrix = walk.matrix();
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(matrix->windowTitle(), QStringLiteral("Requirement Matrix: 6 of 6 entries"));
    EXPECT_EQ(walk.runs(), 0);

    // The user asks for the query.
    QComboBox *queries = matrix->QueryComboBox();
    const int shall = queries->findText(QStringLiteral("Shall"));
    ASSERT_GT(shall, 0);
    queries->setCurrentIndex(shall);
    emit queries->activated(shall);
    EXPECT_EQ(walk.runs(), 6) << "once for each requirement";
    EXPECT_EQ(matrix->windowTitle(), QStringLiteral("Requirement Matrix: 3 of 6 entries"));
    EXPECT_EQ(boxTexts(boxes), "");

    QMdiSubWindow *matrixWindow = walk.subWindowOf(matrix);
    QWidget *dictionaryWindow = requirements->fMainForm;
    ASSERT_NE(matrixWindow, nullptr);
    ASSERT_NE(dictionaryWindow, nullptr);
    QMdiSubWindow *dictionarySub = walk.subWindowOf(dictionaryWindow);
    ASSERT_NE(dictionarySub, nullptr);
    for (int k = 1; k <= 10; ++k) {
        walk.frame->MdiArea()->setActiveSubWindow(dictionarySub);
        QCoreApplication::processEvents();
        walk.frame->MdiArea()->setActiveSubWindow(matrixWindow);
        QCoreApplication::processEvents();
        ASSERT_EQ(walk.frame->MdiArea()->activeSubWindow(), matrixWindow) << k;
        EXPECT_EQ(walk.runs(), 6) << "activation " << k;
        EXPECT_EQ(matrix->windowTitle(), QStringLiteral("Requirement Matrix: 3 of 6 entries")) << k;
    }
    EXPECT_EQ(matrix->Grid()->model()->rowCount(), 3);

    // A requirement given a Description in the dictionary window is judged again, alone.
    TDDEntry *second = nullptr;
    for (std::int32_t id = 1; id <= requirements->MaxID(); ++id)
        if (TDDEntry *entry = requirements->EntryAt(id); entry && entry->Name == "Req2")
            second = entry;
    ASSERT_NE(second, nullptr);
    second->Definition = "#Details\rPriority: Low\r##\r#Description\rThe shop shall send receipts.\r##\r";
    walk.frame->MdiArea()->setActiveSubWindow(dictionarySub);
    walk.frame->MdiArea()->setActiveSubWindow(matrixWindow);
    QCoreApplication::processEvents();
    EXPECT_EQ(walk.runs(), 7);
    EXPECT_EQ(matrix->windowTitle(), QStringLiteral("Requirement Matrix: 4 of 6 entries"));

    // A double click on Req1 edits its Definition in the Requirement Definition dialog, which takes
    // the keyboard from the matrix while it is open: Req1 loses its Description and is judged
    // again once.
    const int firstRow = [matrix] {
        const QAbstractItemModel *rows = matrix->Grid()->model();
        for (int r = 0; r < rows->rowCount(); ++r)
            if (rows->index(r, 0).data().toString() == QStringLiteral("Req1"))
                return r;
        return -1;
    }();
    ASSERT_GE(firstRow, 0);
    const auto realDialog = DictToolsWindowHooks.AskRequirementDefinition.Replace(
        [&walk, dictionarySub](TDictDoc &, RequirementDefinitionRequest &request) {
            walk.frame->MdiArea()->setActiveSubWindow(dictionarySub);
            QCoreApplication::processEvents();
            request.Text = "#Details\rPriority: High\r##\r";
            return true;
        });
    const QModelIndex cell = matrix->Grid()->model()->index(firstRow, 0);
    matrix->Grid()->setCurrentIndex(cell);
    emit matrix->Grid()->doubleClicked(cell);
    QCoreApplication::processEvents();
    DictToolsWindowHooks.AskRequirementDefinition.Replace(realDialog);
    EXPECT_EQ(walk.runs(), 8) << "judged once";
    EXPECT_EQ(matrix->windowTitle(), QStringLiteral("Requirement Matrix: 3 of 6 entries"));

    // A rule's script judges a text: it leaves no report behind.
    EXPECT_FALSE(QFileInfo::exists(walk.home.filePath("work/Tool Report")));
    EXPECT_FALSE(QFileInfo::exists(walk.home.filePath("Tool Report")));
    EXPECT_EQ(boxTexts(boxes), "");

    requirements->fChangeCount = 0;
    if (TDocument *dictionary = CurrentDictionaryDocument())
        dictionary->fChangeCount = 0;
    walk.choose({"File", "Exit"});
    EXPECT_TRUE(walk.waitFor([&walk] { return !walk.frame->isVisible(); })) << "the program ended";
    EXPECT_EQ(walk.runs(), 8) << "closing the windows judges nothing";
    EXPECT_EQ(boxTexts(boxes), "");
}

// The matrix shown with a remembered query before the dictionary its script reads is open, as a
// project that opens the requirement document first does: the query waits without a message, and
// is applied once the dictionary is open.
TEST(RequirementMatrixWalk, ARememberedQueryWaitsForTheDictionary)
{
    MatrixWalk walk;
    BoxRecorder boxes;
    Options().LastMatrixQueryName = "Shall";
    TRqtDoc *requirements = walk.newRequirements();
    ASSERT_NE(requirements, nullptr);
    ASSERT_EQ(CurrentDictionaryDocument(), nullptr);
    walk.choose({"Requirement", "Requirement Matrix"});
    TMatrixForm *matrix = walk.matrix();
    ASSERT_NE(matrix, nullptr);
    EXPECT_TRUE(matrix->QueryWaitsForDictionary());
    EXPECT_EQ(matrix->QueryComboBox()->currentText(), QStringLiteral("Shall"));
    EXPECT_EQ(walk.runs(), 0);
    EXPECT_EQ(boxTexts(boxes), "") << "no NO DICTIONARY for each requirement";
    EXPECT_TRUE(matrix->windowTitle().contains(QStringLiteral("waits for a dictionary")))
        << matrix->windowTitle().toStdString();

    ASSERT_NE(walk.newDictionary(), nullptr);
    EXPECT_TRUE(MatrixWalk::waitFor([matrix] { return !matrix->QueryWaitsForDictionary(); }));
    EXPECT_EQ(walk.runs(), 6);
    EXPECT_EQ(matrix->windowTitle(), QStringLiteral("Requirement Matrix: 3 of 6 entries"));
    EXPECT_EQ(boxTexts(boxes), "");
}

// A rule whose script fails: the user is told once per asked query, with the script's name and
// what stopped it; the caption says the query is incomplete; switching windows runs no script and
// shows nothing again; nothing is written, copied or deleted in the project folder, from which the
// program was started; a mended script is used at the next activation; File > Exit ends cleanly.
TEST(RequirementMatrixWalk, AFailingRuleScriptIsReportedOncePerAskedQueryAndWritesNothing)
{
    struct Case {
        const char *what;
        QByteArray script;
        std::string reason; // in the SCRIPT FAILED box
        int otherBoxes;     // the interpreter's own, shown at once
        bool unreadable;    // the script file may not be read
    };
    const std::vector<Case> cases = {
        {"an invalid tag", "%%GetField\"f\"%%NoSuchTag%%SetField\"f\"", "%%NOSUCHTAG", 0, false},
        {"an %%EndEach without its loop", "%%GetField\"f\"%%SetField\"f\"%%EndEach", "%%EndEach", 1, false},
        {"a report file written", "%%GetField\"f\"%%SetField\"f\"<p>x</p>%%WriteFile\"hasshall.html\"", "%%WRITEFILE",
         0, false},
        {"a project file deleted", "%%GetField\"f\"%%SetField\"f\"%%DeleteFile\"Plan.RQT\"", "%%DELETEFILE", 0, false},
        {"a file copied into the folder", "%%GetField\"f\"%%SetField\"f\"%%GetFile\"HasShall.HS\"", "%%GETFILE", 0,
         false},
        {"an unreadable script", "%%GetField\"f\"%%SetField\"f\"", "could not be read", 0, true},
    };
    // One case, one program: an assertion ends that case alone.
    const auto walkOne = [](const Case &c) {
        MatrixWalk walk;
        BoxRecorder boxes;
        const QString work = walk.home.filePath("work");
        const WorkingFolder started(work);
        ASSERT_NE(walk.newDictionary(), nullptr);
        TRqtDoc *requirements = walk.newRequirements();
        ASSERT_NE(requirements, nullptr);
        walk.writeScript(c.script);
        const QString scriptPath = walk.scripts + "/HasShall.HS";
        const bool unreadable = c.unreadable;
        if (unreadable) {
            QFile::setPermissions(scriptPath, QFileDevice::Permissions{});
            QFile probe(scriptPath);
            if (probe.open(QIODevice::ReadOnly)) {
                // Whoever runs this reads any file (the superuser): this case cannot be made here.
                QFile::setPermissions(scriptPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                ::testing::Test::RecordProperty("unreadable-script", "not tried: this user reads any file");
                return;
            }
        }
        const QStringList filesBefore = QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        const QByteArray dictionaryBefore = fileBytes(work + "/Shop.DD");
        const QByteArray requirementsBefore = fileBytes(work + "/Plan.RQT");
        ASSERT_FALSE(dictionaryBefore.isEmpty());
        ASSERT_FALSE(requirementsBefore.isEmpty());

        walk.choose({"Requirement", "Requirement Matrix"});
        TMatrixForm *matrix = walk.matrix();
        ASSERT_NE(matrix, nullptr);
        QComboBox *queries = matrix->QueryComboBox();
        const int shall = queries->findText(QStringLiteral("Shall"));
        ASSERT_GT(shall, 0);
        const auto askForTheQuery = [&] {
            queries->setCurrentIndex(shall);
            emit queries->activated(shall);
        };
        askForTheQuery();
        ASSERT_EQ(countContaining(boxes, "SCRIPT FAILED"), 1) << boxTexts(boxes);
        EXPECT_EQ(int(boxes.seen.size()), 1 + c.otherBoxes) << boxTexts(boxes);
        const std::string failed = boxes.seen.back().text;
        EXPECT_NE(failed.find("SCRIPT FAILED"), std::string::npos) << failed;
        EXPECT_NE(failed.find("HasShall.HS"), std::string::npos) << failed;
        EXPECT_NE(failed.find(c.reason), std::string::npos) << failed;
        const QString incomplete = QStringLiteral(
            "Requirement Matrix: 0 of 6 entries (incomplete: a rule's script failed)");
        EXPECT_EQ(matrix->windowTitle(), incomplete);

        // Going to the requirement window and back runs nothing and says nothing again.
        walk.activateMatrix(matrix, requirements, 5);
        EXPECT_EQ(countContaining(boxes, "SCRIPT FAILED"), 1) << boxTexts(boxes);
        EXPECT_EQ(matrix->windowTitle(), incomplete);

        // Asking for the query again is told again, once.
        askForTheQuery();
        EXPECT_EQ(countContaining(boxes, "SCRIPT FAILED"), 2) << boxTexts(boxes);
        EXPECT_EQ(int(boxes.seen.size()), 2 * (1 + c.otherBoxes)) << boxTexts(boxes);

        EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), filesBefore);
        EXPECT_FALSE(QFileInfo::exists(walk.home.filePath("Tool Report")));
        EXPECT_EQ(fileBytes(work + "/Shop.DD"), dictionaryBefore);
        EXPECT_EQ(fileBytes(work + "/Plan.RQT"), requirementsBefore);

        // The script mended: the next activation applies the query whole.
        if (unreadable)
            QFile::setPermissions(scriptPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        walk.writeScript(kHasShall);
        walk.activateMatrix(matrix, requirements, 1);
        EXPECT_EQ(matrix->windowTitle(), QStringLiteral("Requirement Matrix: 3 of 6 entries"));
        EXPECT_EQ(walk.runs(), 6);
        walk.activateMatrix(matrix, requirements, 3);
        EXPECT_EQ(walk.runs(), 6);
        EXPECT_EQ(countContaining(boxes, "SCRIPT FAILED"), 2) << boxTexts(boxes);

        const std::size_t shown = boxes.seen.size();
        requirements->fChangeCount = 0;
        if (TDocument *dictionary = CurrentDictionaryDocument())
            dictionary->fChangeCount = 0;
        walk.choose({"File", "Exit"});
        EXPECT_TRUE(walk.waitFor([&walk] { return !walk.frame->isVisible(); })) << "the program ended";
        EXPECT_EQ(boxes.seen.size(), shown) << boxTexts(boxes);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        walkOne(c);
    }
}
