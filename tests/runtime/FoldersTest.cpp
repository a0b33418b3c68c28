#include "runtime/files/FileBytes.h"
#include "runtime/files/Folders.h"
#include "runtime/files/UserFolders.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/services/RuntimeOptionServices.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct FixedOptions {
    std::string custom;
    std::string templates;
    bool toProject = false;
};

class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProgramFilePath(QStringLiteral("/Apps/Quorvane/Quorvane"));
        RuntimeOptionQueries q;
        q.customFolder.Replace([this] { return options.custom; });
        q.documentTemplatesPath.Replace([this] { return options.templates; });
        q.openToProjectFolder.Replace([this] { return options.toProject; });
        previousQueries = SetRuntimeOptionQueries(q);
    }
    void TearDown() override
    {
        SetRuntimeOptionQueries(previousQueries);
        SetProgramFilePath(QString());
        ProjectFolderPath.clear();
        LastDialogFolder.clear();
    }
    FixedOptions options;
    RuntimeOptionQueries previousQueries;
};

} // namespace

TEST_F(FoldersTest, MacrosExpandOnlyAtTheStart)
{
    options.custom = "/home/me/custom";
    const std::string shared = GetPublicFolder();
    struct Case {
        std::string path;
        std::string expected;
    } cases[] = {
        {"%%SharedFolder\\Scripts", shared + "\\Scripts"},
        {"%%sharedquorvanefolder\\x", shared + "/Quorvane\\x"},
        {"%%applicationfolderx", "/Apps/Quorvane"
                                 "x"},
        {"%%APPLICATIONFOLDER\\Document Templates", "/Apps/Quorvane\\Document Templates"},
        {"D:\\x\\%%customfolder", "D:\\x\\%%customfolder"},
        {"%%customfolder\\a", "/home/me/custom\\a"},
        {"%%documentfolder", GetUserDocumentsFolder()},
        {"plain", "plain"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExpandFolderMacros(c.path), c.expected) << c.path;
    options.custom.clear();
    EXPECT_EQ(ExpandFolderMacros("%%customfolder\\a"), "\\a");
}

TEST_F(FoldersTest, CollapseRebaseAndLocalPaths)
{
    EXPECT_EQ(CollapseApplicationFolder("/apps/QUORVANE/HTML Scripts"), "%%ApplicationFolder/HTML Scripts");
    EXPECT_EQ(CollapseApplicationFolder("/elsewhere/x"), "/elsewhere/x");
    EXPECT_EQ(ExpandFolderMacros(CollapseApplicationFolder("/Apps/Quorvane/a/b")), "/Apps/Quorvane/a/b");

    EXPECT_EQ(RebasePath("C:\\Old\\Models\\a.dfd", "E:\\New"), "E:\\New\\a.dfd");
    EXPECT_EQ(RebasePath("a.dfd", "E:\\New"), "a.dfd");
    EXPECT_EQ(RebasePath("%%documentfolder\\a.dfd", "E:\\New"), "E:\\New\\a.dfd");
    EXPECT_EQ(RebasePath("/old/a.dfd", "/new"), "/new/a.dfd");

    QTemporaryDir tmp;
    ASSERT_TRUE(QDir().mkpath(tmp.path() + "/Templates"));
    options.custom = tmp.path().toStdString();
    EXPECT_EQ(ExpandToLocalPath("%%customfolder\\TEMPLATES\\x.dfd"), tmp.path() + "/Templates/x.dfd");
}

TEST_F(FoldersTest, PathHelpers)
{
    EXPECT_EQ(FolderOfPath("C:\\a\\b.txt"), "C:\\a");
    EXPECT_EQ(FolderOfPath("/a/b.txt"), "/a");
    EXPECT_EQ(FolderOfPath("b.txt"), "");

    EXPECT_TRUE(IsAbsolutePath("C:\\a"));
    EXPECT_TRUE(IsAbsolutePath("\\\\server"));
    EXPECT_TRUE(IsAbsolutePath("/home"));
    EXPECT_FALSE(IsAbsolutePath("a\\b"));
    EXPECT_FALSE(IsAbsolutePath("C"));

    const std::string path = "c:\\proj\\code\\a.c";
    EXPECT_EQ(MakeRelativePath(path, "c:\\proj"), "\\code\\a.c");
    EXPECT_EQ(MakeRelativePath(path, "C:\\Proj"), path);
    EXPECT_EQ(MakeRelativePath(path, "c:\\pro"), path);
    EXPECT_EQ(MakeRelativePath(path, path), path);
    EXPECT_EQ(MakeRelativePath("C:\\PROJ\\x", "c:\\proj"), "\\x");

    EXPECT_EQ(FileNameToIdentifier("C:\\Docs\\My-Model 2.dfd"), "MyModel2dfd");
    EXPECT_EQ(FileNameToIdentifier("C:\\Docs\\---"), "C");
    EXPECT_EQ(FileNameToIdentifier("/a/abcdefghijklmnopqrstuvwxyz"), "abcdefghijklmnopqrst");

    EXPECT_EQ(DriveNumberOfPath("c:\\x"), 3);
    EXPECT_EQ(DriveNumberOfPath("D:"), 4);
    EXPECT_EQ(DriveNumberOfPath("\\x"), 0);
    EXPECT_EQ(DriveNumberOfPath(""), 0);
}

// Older option files keep the program's folder as the project folder; it is known however it is
// written, so that nothing is written there by default.
TEST_F(FoldersTest, TheProgramsFolderIsKnownHoweverItIsWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("program/Sub")));
    SetProgramFilePath(dir.filePath(QStringLiteral("program/Quorvane")));
    const std::string program = dir.filePath(QStringLiteral("program")).toStdString();
    EXPECT_TRUE(IsProgramFolder(program));
    EXPECT_TRUE(IsProgramFolder(program + "/"));
    EXPECT_TRUE(IsProgramFolder(program + "/Sub/.."));
    EXPECT_FALSE(IsProgramFolder(program + "/Sub"));
    EXPECT_FALSE(IsProgramFolder(dir.path().toStdString()));
    EXPECT_FALSE(IsProgramFolder(""));
    EXPECT_EQ(GetUserProjectFolder(), GetUserDocumentsFolder() + "/Quorvane");
}

TEST_F(FoldersTest, OpenDialogFolder)
{
    options.toProject = true;
    LastDialogFolder = "/last";
    EXPECT_EQ(GetOpenDialogFolder(), "");
    ProjectFolderPath = "/proj";
    EXPECT_EQ(GetOpenDialogFolder(), "/proj");
    options.toProject = false;
    EXPECT_EQ(GetOpenDialogFolder(), "/last");
}

TEST_F(FoldersTest, OptionFileLiesInThePerUserFolder)
{
    QTemporaryDir tmp;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", tmp.path().toLocal8Bit());
    const std::string name = GetOptionFileName();
    qputenv("XDG_CONFIG_HOME", previous);
    EXPECT_EQ(name, tmp.path().toStdString() + "/Brantock Software/Quorvane.ini");
    EXPECT_TRUE(QDir(tmp.path() + "/Brantock Software").exists());
    EXPECT_EQ(GetTempFolder().back(), '/');
}

TEST_F(FoldersTest, AMissingPerUserConfigFolderIsMadeRatherThanUsingTheRootFolder)
{
    QTemporaryDir tmp;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    const QString config = tmp.path() + "/not yet/config";
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    const std::string name = GetOptionFileName();
    qputenv("XDG_CONFIG_HOME", previous);
    EXPECT_EQ(name, config.toStdString() + "/Brantock Software/Quorvane.ini");
    EXPECT_TRUE(QDir(config + "/Brantock Software").exists());
}

TEST_F(FoldersTest, DocumentTemplateChoice)
{
    QTemporaryDir tmp;
    options.templates = tmp.path().toStdString();
    std::string path;
    EXPECT_FALSE(ChooseDocumentTemplate(".dfd", path));
    ASSERT_TRUE(WriteFileBytes(tmp.path() + "/Basic.dfd.bak", "x"));
    ASSERT_TRUE(WriteFileBytes(tmp.path() + "/Basic.dfd", "x"));
    ASSERT_TRUE(WriteFileBytes(tmp.path() + "/Other.erd", "x"));
    EXPECT_TRUE(ChooseDocumentTemplate(".dfd", path));
    EXPECT_EQ(path, tmp.path().toStdString() + "/Basic.DFD");

    ASSERT_TRUE(WriteFileBytes(tmp.path() + "/Alpha.DFD", "x"));
    QString caption;
    QTimer::singleShot(0, [&caption] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        caption = dialog->windowTitle();
        auto *list = dialog->findChild<QListWidget *>();
        EXPECT_EQ(list->currentRow(), 0);
        list->setCurrentRow(1);
        dialog->reject(); // however it closes, the selected line counts
    });
    EXPECT_TRUE(ChooseDocumentTemplate(".DFD", path));
    EXPECT_EQ(caption, "Select Process Model Template");
    EXPECT_EQ(path, tmp.path().toStdString() + "/Basic.DFD");
}
