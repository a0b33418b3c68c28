#include "runtime/MsgB.h"
#include "runtime/dialogs/DialogOptions.h"
#include "runtime/dialogs/DialogServices.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/RuntimeOptions.h"

#include "ModalHelper.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

class PickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRuntimeDialogOptions();
        RuntimeDialogOptions().present = true;
        RuntimeDialogServices() = DialogServices{};
        ProjectFolderPath.clear();
        LastDialogFolder.clear();
        SetFileDialogHandler([this](const FileDialogRequest &r) {
            requests.push_back(r);
            return answer;
        });
        SetMessageBoxHandler([this](const BoxRequest &r) {
            boxes.push_back(LastError);
            (void)r;
            return BoxAnswer::Ok;
        });
    }
    void TearDown() override
    {
        SetFileDialogHandler({});
        SetMessageBoxHandler({});
        ResetRuntimeDialogOptions();
        ProjectFolderPath.clear();
        LastDialogFolder.clear();
    }
    std::vector<FileDialogRequest> requests;
    std::vector<MessageNumber> boxes;
    QStringList answer;
};

TEST_F(PickerTest, SystemFiltersBecomeQtNameFilters)
{
    EXPECT_EQ(ToQtNameFilters(kDefaultOpenFilter),
              "Text (*.TXT,*.RP,*.LIST) (*.TXT *.RP *.LIST);;All (*.*)");
    EXPECT_EQ(ToQtNameFilters("Text (*.TXT,*.RP;*.LIST)|*.TXT; *.RP;*.LIST|All|*.*"),
              "Text (*.TXT,*.RP;*.LIST) (*.TXT *.RP *.LIST);;All (*.*)");
    EXPECT_EQ(ToQtNameFilters("C|*.c;*.h"), "C (*.c *.h)");
    EXPECT_EQ(ToQtNameFilters(""), "");
}

TEST_F(PickerTest, OpenFilterDropsHiddenKinds)
{
    DialogOptions &o = RuntimeDialogOptions();
    const std::string all = BuildOpenFileFilter(false);
    EXPECT_EQ(all, "All Files (*.*)|*.*|DFD|*.dfd|ERD|*.erd|Class|*.cls|State|*.std|Design|*.sc|"
                   "Task|*.tsk|Object|*.obj|Screen|*.srn|Dictionary|*.dd|Team Dictionary|*.tdd|"
                   "Requirement|*.rqt|Team Requirement|*.trq|Text|*.txt;*.rp;*.list|"
                   "Specification|*.spc|Test|*.tst|HTML Browser|*.htm;*.html|"
                   "HTML Code/Script|*.htm;*.html;*.hs");
    EXPECT_EQ(BuildOpenFileFilter(true).find(".tdd"), std::string::npos);
    EXPECT_EQ(BuildOpenFileFilter(true).find(".trq"), std::string::npos);

    o.ShowHTML = false;
    o.ShowRequirements = false;
    o.CustomTestEditor = true;
    o.TestExtension = "*.tx";
    const std::string some = BuildOpenFileFilter(false);
    EXPECT_NE(some.find("Team Dictionary|*.tdd|"), std::string::npos);
    EXPECT_EQ(some.find("Requirement"), std::string::npos);
    EXPECT_TRUE(some.ends_with("|Specification|*.spc|Test|*.tx")) << some;

    for (bool *shown : {&o.ShowProcessModels, &o.ShowStructureModels, &o.ShowClassModels,
                        &o.ShowDataModels, &o.ShowObjectModels, &o.ShowTaskModels,
                        &o.ShowScreenModels, &o.ShowStateModels, &o.ShowTeamDocuments,
                        &o.ShowTest, &o.ShowSpecification})
        *shown = false;
    EXPECT_EQ(BuildOpenFileFilter(false),
              "All Files (*.*)|*.*|Dictionary|*.dd|Text|*.txt;*.rp;*.list");
}

TEST_F(PickerTest, CodeFilterReplacesForeignCharactersInTheOption)
{
    DialogOptions &o = RuntimeDialogOptions();
    int stored = 0;
    o.storeBack = [&](const DialogOptions &) { ++stored; };
    o.LangPrefs[0] = {"C/C++", "*.c, *.h", false};
    o.LangPrefs[1] = {"", "*.java", false};
    o.LangPrefs[2] = {"Pascal", "*.pas", false};
    BuildCustomAppFilter();
    EXPECT_EQ(o.LangPrefs[0].Filter, "*.c* *.h");
    EXPECT_EQ(CodeFileFilter, "C/C++|*.c* *.h|Pascal|*.pas");
    EXPECT_EQ(stored, 1);

    o.LangPrefs[3] = {"Long", std::string(300, 'a'), false};
    BuildCustomAppFilter();
    EXPECT_EQ(CodeFileFilter.size(), 255u);
    o.present = false;
    BuildCustomAppFilter();
    EXPECT_TRUE(CodeFileFilter.empty());
}

TEST_F(PickerTest, ListedExtensionsMatchWithoutCase)
{
    const std::tuple<const char *, const char *, bool> cases[] = {
        {"X.CPP", "*.c;*.cpp", true},     {"dir/x.Cpp", "*.c;*.cpp;*.h", true},
        {"noext", "*.c", false},          {"a.c", "*.cpp", false},
        {"a.cp", "*.cpp", false},         {"a.tar.H", "*.c; *.h", true},
        {"d.x/noext", "*.x", false},
    };
    for (const auto &[path, list, expected] : cases)
        EXPECT_EQ(HasListedExtension(path, list), expected) << path << " " << list;
}

TEST_F(PickerTest, ScriptAndPictureFilesAreLookedUpInTheirFolders)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    for (const char *sub : {"scripts", "project", "scrap", "sim"})
        QDir(root).mkdir(sub);
    touch(root + "/scripts/a.hs");
    touch(root + "/project/a.hs");
    touch(root + "/sim/b.gif");
    DialogOptions &o = RuntimeDialogOptions();
    o.ScriptPath = (root + "/scripts").toStdString();
    o.SimulationFolder = (root + "/sim").toStdString();
    o.ScrapbookFolder = (root + "/scrap").toStdString();
    ProjectFolderPath = (root + "/project").toStdString();

    EXPECT_EQ(FindScriptFile("a.hs"), (root + "/scripts/a.hs").toStdString());
    EXPECT_EQ(FindScriptFile("b.gif"), (root + "/sim/b.gif").toStdString());
    EXPECT_EQ(FindScriptFile("http://x//y.hs"), "http://x//y.hs");
    EXPECT_EQ(FindPictureFile("a.hs"), (root + "/project/a.hs").toStdString());
    EXPECT_EQ(FindPictureFile("missing/b.gif"), "missing/b.gif");
    EXPECT_EQ(FindPictureFile("c.gif"), "c.gif");
}

TEST_F(PickerTest, CancelledPickersGiveWhatCallersExpect)
{
    EXPECT_EQ(ChooseOpenFile("/start", kDefaultOpenFilter), "/start");
    EXPECT_EQ(ChooseOpenFiles("/start", kDefaultOpenFilter), "");
    EXPECT_EQ(SelectFolder("/start", false), "/start");
    EXPECT_EQ(SelectFolder("/start", true), "");
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].folder, "/start");
    EXPECT_EQ(requests[1].mode, FileDialogMode::OpenFiles);
    EXPECT_EQ(requests[2].title, "Select Folder");
    EXPECT_EQ(requests[2].acceptLabel, "Select");

    answer = {"/a/one.txt", "/a/two.txt"};
    EXPECT_EQ(ChooseOpenFiles("/start", kDefaultOpenFilter), "/a/one.txt|/a/two.txt");
    EXPECT_EQ(ChooseOpenFile("/start", kDefaultOpenFilter), "/a/one.txt");
}

TEST_F(PickerTest, ListImportFileFromTheOptionNeverAsks)
{
    QTemporaryDir dir;
    touch(dir.path() + "/list.txt");
    SFReply reply;
    reply.good = true;
    EXPECT_TRUE(GetListImportFile(false, reply));
    EXPECT_TRUE(reply.good);

    struct {
        std::string path;
    } source;
    RuntimeOptionQueries queries;
    queries.listImportFilePath = [&source] { return source.path; };
    SetRuntimeOptionQueries(queries);
    source.path = (dir.path() + "/gone.txt").toStdString();
    EXPECT_FALSE(GetListImportFile(true, reply));
    EXPECT_FALSE(reply.good);

    source.path = (dir.path() + "/list.txt").toStdString();
    EXPECT_TRUE(GetListImportFile(true, reply));
    EXPECT_EQ(reply.fType, "TEXT");
    EXPECT_EQ(LastDialogFolder, dir.path().toStdString());
    EXPECT_TRUE(requests.empty());

    source.path.clear();
    EXPECT_FALSE(GetListImportFile(true, reply));
    SetRuntimeOptionQueries({});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].filter, "Text (*.TXT,*.RP;*.LIST)|*.TXT; *.RP;*.LIST|All|*.*");
}

TEST_F(PickerTest, ChosenTextFileIsCopiedToTheProjectOnce)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("project");
    QDir(dir.path()).mkdir("other");
    touch(dir.path() + "/other/notes.txt");
    touch(dir.path() + "/other/a-name-longer-than-twenty.txt");
    ProjectFolderPath = (dir.path() + "/project").toStdString();

    answer = {dir.path() + "/other/notes.txt"};
    EXPECT_EQ(ChooseTextFile(), "notes.txt");
    EXPECT_TRUE(QFile::exists(dir.path() + "/project/notes.txt"));
    EXPECT_EQ(boxes, std::vector<MessageNumber>{2736});
    EXPECT_EQ(LastError, 0);

    boxes.clear();
    EXPECT_EQ(ChooseTextFile(), "notes.txt"); // already there: no copy, no message
    EXPECT_TRUE(boxes.empty());

    answer = {dir.path() + "/other/a-name-longer-than-twenty.txt"};
    EXPECT_EQ(ChooseTextFile(), "a-name-longer-than-twenty.txt");
    EXPECT_EQ(boxes, std::vector<MessageNumber>{2719});
    EXPECT_FALSE(QFile::exists(dir.path() + "/project/a-name-longer-than-twenty.txt"));

    answer.clear();
    EXPECT_EQ(ChooseTextFile(), "");
}

TEST_F(PickerTest, FileNameAndCodeDocumentDialogsAnswer)
{
    OnNextModal([](QWidget *w) {
        auto *dlg = qobject_cast<TPromptFileNameDlg *>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->FileNameEdit->text(), "Proposed.txt");
        dlg->FileNameEdit->setText("Typed.txt");
        dlg->accept();
    });
    EXPECT_EQ(AskFileName("Proposed.txt"), "Typed.txt");
    OnNextModal([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
    EXPECT_EQ(AskFileName("Proposed.txt"), "");

    RuntimeDialogServices().openCodeDocuments = [] {
        return std::vector<std::string>{"/a/x.cpp", "/b/y.cpp", "/c/x.cpp"};
    };
    OnNextModal([](QWidget *w) {
        auto *dlg = qobject_cast<TSelectCodeFileDlg *>(w);
        ASSERT_NE(dlg, nullptr);
        ASSERT_EQ(dlg->CodeFileListBox->count(), 3);
        dlg->CodeFileListBox->setCurrentRow(0);
        dlg->accept();
    });
    EXPECT_EQ(ChooseCodeDocument(), 2); // the last document of that name
    OnNextModal([](QWidget *w) { qobject_cast<QDialog *>(w)->accept(); });
    EXPECT_EQ(ChooseCodeDocument(), -1); // nothing selected
}

} // namespace
