/*
 * Checks how stored paths are turned into real folders and back, along with the helpers that
 * split, rebase and compare paths and the places chosen for option files and templates. The
 * fixture pins the program's location and answers the option queries from a plain struct, so
 * results depend on the machine only where a test asks for the system's own folders. Paths appear
 * both with backslashes and with slashes, since records may hold either. Tests that touch the disk
 * use temporary folders, and those concerning the option file redirect XDG_CONFIG_HOME for the
 * length of one call.
 */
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

// The answers the option queries give. A test can change them halfway through and the next call
// sees the new value.
struct FixedOptions {
    std::string custom;
    std::string templates;
    bool toProject = false;
};

// Installs the option queries and the program path before each test and puts the earlier queries
// back afterwards.
class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder part of this path is what the application folder macro expands to; the
        // program itself need not exist.
        SetProgramFilePath(QStringLiteral("/Apps/Quorvane/Quorvane"));
        RuntimeOptionQueries q;
        // The lambdas read `options` when they are called, not when they are installed.
        q.customFolder.Replace([this] { return options.custom; });
        q.documentTemplatesPath.Replace([this] { return options.templates; });
        q.openToProjectFolder.Replace([this] { return options.toProject; });
        previousQueries = SetRuntimeOptionQueries(q);
    }
    void TearDown() override
    {
        // The installed queries capture this fixture, so the previous ones return before it is
        // destroyed.
        SetRuntimeOptionQueries(previousQueries);
        SetProgramFilePath(QString());
        ProjectFolderPath = platform::FilePath();
        LastDialogFolder = platform::FilePath();
    }
    FixedOptions options;
    // What was in force before SetUp, kept so that other tests in the same process are not
    // affected.
    RuntimeOptionQueries previousQueries;
};

} // namespace

// A stored path as this test writes it: its text is what the field records.
platform::FilePath foldersTestPath(const std::string &text)
{
    return platform::FilePath::fromRecorded(text);
}

TEST_F(FoldersTest, MacrosExpandOnlyAtTheStart)
{
    options.custom = "/home/me/custom";
    // Depends on the machine, so it is asked for instead of being written into the table.
    const std::string shared = GetPublicFolder().bytes();
    // Macro names match in any case, and the text after them is kept as it stands, backslashes
    // included. No separator is needed after a macro: "%%applicationfolderx" gives the folder with
    // "x" joined on. A macro further along in a path is plain text.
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
        {"%%documentfolder", GetUserDocumentsFolder().bytes()},
        {"plain", "plain"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExpandFolderMacros(c.path), platform::FilePath::fromFileSystem(c.expected)) << c.path;
    // An empty custom folder expands to nothing, leaving just the rest of the path.
    options.custom.clear();
    EXPECT_EQ(ExpandFolderMacros("%%customfolder\\a"), platform::FilePath::fromFileSystem("\\a"));
}

// A stored path names its folder whatever the script of its letters: the macro expanded, the
// references after it decoded, the custom folder's own references too.
TEST_F(FoldersTest, StoredPathsBeyondWindows1252ExpandToTheirFolders)
{
    // Decimal references: 1071 is U+042F, and 128512 in the path below is U+1F600, a character
    // beyond 16 bits.
    options.custom = "/home/&#1071;&#1085;&#1072;";
    EXPECT_EQ(ExpandFolderMacros("%%CustomFolder/&#25991;&#26723;/&#128512;.DD"),
              platform::FilePath::fromQString(QStringLiteral("/home/\u042f\u043d\u0430/\u6587\u6863/\U0001F600.DD")));
    // A single byte 0xE9 in stored text is read as Windows-1252 and becomes U+00E9, not treated as
    // broken UTF-8.
    EXPECT_EQ(ExpandFolderMacros("/p/Caf\xe9"), platform::FilePath::fromQString(QStringLiteral("/p/Caf\u00e9")));
    QTemporaryDir tmp;
    const QString greek = tmp.path() + QStringLiteral("/\u0395\u03bb\u03bb\u03ac\u03b4\u03b1");
    ASSERT_TRUE(QDir().mkpath(greek));
    options.custom = tmp.path().toStdString();
    // The local form also turns backslashes into slashes. Only the folder exists here; the missing
    // file keeps its name as written.
    EXPECT_EQ(ExpandToLocalPath("%%customfolder\\&#917;&#955;&#955;&#940;&#948;&#945;\\x.sc").toQString(),
              greek + QStringLiteral("/x.sc"));
}

TEST_F(FoldersTest, CollapseRebaseAndLocalPaths)
{
    // The program folder is recognised in any case and replaced by the macro, while the rest keeps
    // its own letters. A path elsewhere comes back unchanged.
    EXPECT_EQ(CollapseApplicationFolder(foldersTestPath("/apps/QUORVANE/HTML Scripts")),
              "%%ApplicationFolder/HTML Scripts");
    EXPECT_EQ(CollapseApplicationFolder(foldersTestPath("/elsewhere/x")), "/elsewhere/x");
    // Collapsing and expanding again has to lead back to the same path. The result is an optional,
    // hence the dereference.
    EXPECT_EQ(ExpandFolderMacros(*CollapseApplicationFolder(foldersTestPath("/Apps/Quorvane/a/b"))),
              foldersTestPath("/Apps/Quorvane/a/b"));
    // The record of the rest of the path holds its letters as references; a name no record can hold
    // is refused, not recorded otherwise.
    EXPECT_EQ(CollapseApplicationFolder(platform::FilePath::fromQString(QStringLiteral("/Apps/Quorvane/\u6587.DD"))),
              "%%ApplicationFolder/&#25991;.DD");
    // Refusal does not depend on the macro: a name with U+0085 yields no value inside the program
    // folder, and likewise outside it in the next check.
    EXPECT_EQ(CollapseApplicationFolder(platform::FilePath::fromQString(QStringLiteral("/Apps/Quorvane/a\u0085"))),
              std::nullopt);
    EXPECT_EQ(CollapseApplicationFolder(platform::FilePath::fromQString(QStringLiteral("/x/a\u0085"))), std::nullopt);

    // Keeps the file name and exchanges its folder. A bare name such as "a.dfd" has no folder to
    // exchange and stays as it is, whereas a path beginning with a macro counts as having one.
    EXPECT_EQ(RebasePath(foldersTestPath("C:\\Old\\Models\\a.dfd"), foldersTestPath("E:\\New")),
              foldersTestPath("E:\\New\\a.dfd"));
    EXPECT_EQ(RebasePath(foldersTestPath("a.dfd"), foldersTestPath("E:\\New")), foldersTestPath("a.dfd"));
    EXPECT_EQ(RebasePath(foldersTestPath("%%documentfolder\\a.dfd"), foldersTestPath("E:\\New")),
              foldersTestPath("E:\\New\\a.dfd"));
    EXPECT_EQ(RebasePath(foldersTestPath("/old/a.dfd"), foldersTestPath("/new")), foldersTestPath("/new/a.dfd"));

    QTemporaryDir tmp;
    ASSERT_TRUE(QDir().mkpath(tmp.path() + "/Templates"));
    options.custom = tmp.path().toStdString();
    // The stored "TEMPLATES" finds the existing "Templates", as file systems here may tell the two
    // apart. The file does not exist and so keeps the case it was written in.
    EXPECT_EQ(ExpandToLocalPath("%%customfolder\\TEMPLATES\\x.dfd").toQString(), tmp.path() + "/Templates/x.dfd");
}

TEST_F(FoldersTest, PathHelpers)
{
    EXPECT_EQ(FolderOfPath(foldersTestPath("C:\\a\\b.txt")), foldersTestPath("C:\\a"));
    EXPECT_EQ(FolderOfPath(foldersTestPath("/a/b.txt")), foldersTestPath("/a"));
    // Without any separator there is no folder part, and the result is empty, not ".".
    EXPECT_EQ(FolderOfPath(foldersTestPath("b.txt")), platform::FilePath());

    // A drive with a separator, a server path and a leading slash all count as absolute. A lone
    // letter without a colon does not.
    EXPECT_TRUE(IsAbsolutePath(foldersTestPath("C:\\a")));
    EXPECT_TRUE(IsAbsolutePath(foldersTestPath("\\\\server")));
    EXPECT_TRUE(IsAbsolutePath(foldersTestPath("/home")));
    EXPECT_FALSE(IsAbsolutePath(foldersTestPath("a\\b")));
    EXPECT_FALSE(IsAbsolutePath(foldersTestPath("C")));

    const platform::FilePath path = foldersTestPath("c:\\proj\\code\\a.c");
    // The separator stays at the front of the relative part.
    EXPECT_EQ(MakeRelativePath(path, foldersTestPath("c:\\proj")), foldersTestPath("\\code\\a.c"));
    EXPECT_EQ(MakeRelativePath(path, foldersTestPath("C:\\Proj")), path);
    // The base has to end at a folder boundary: "c:\pro" is only the beginning of "c:\proj", so
    // the path is returned whole. The same goes for a path equal to its base.
    EXPECT_EQ(MakeRelativePath(path, foldersTestPath("c:\\pro")), path);
    EXPECT_EQ(MakeRelativePath(path, path), path);
    EXPECT_EQ(MakeRelativePath(foldersTestPath("C:\\PROJ\\x"), foldersTestPath("c:\\proj")), foldersTestPath("\\x"));

    // Only the file name is used, and characters that cannot stand in an identifier are dropped.
    // If nothing remains, as with "---", the result is "C". The length is limited to 20, so the
    // alphabet ends at "t".
    EXPECT_EQ(FileNameToIdentifier(foldersTestPath("C:\\Docs\\My-Model 2.dfd")), "MyModel2dfd");
    EXPECT_EQ(FileNameToIdentifier(foldersTestPath("C:\\Docs\\---")), "C");
    EXPECT_EQ(FileNameToIdentifier(foldersTestPath("/a/abcdefghijklmnopqrstuvwxyz")), "abcdefghijklmnopqrst");
    // Letters of other scripts give identifiers of their own, no two names of one length alike.
    EXPECT_EQ(FileNameToIdentifier(platform::FilePath::fromQString(QStringLiteral("/a/\u041f\u043b\u0430\u043d.h"))),
              "_u041F_u043B_u0430");
    EXPECT_NE(FileNameToIdentifier(platform::FilePath::fromQString(QStringLiteral("/a/\u0430\u0431.h"))),
              FileNameToIdentifier(platform::FilePath::fromQString(QStringLiteral("/a/\u0432\u0433.h"))));
    // The expected text is split in two because "d" and "f" are hex digits: written in one piece
    // they would be taken as part of the \xe9 escape.
    EXPECT_EQ(FileNameToIdentifier(platform::FilePath::fromQString(QStringLiteral("/a/Caf\u00e9.dfd"))), "Caf\xe9"
                                                                                                         "dfd");

    // Drives count from 1 for A, in either case, so "c:" is 3. A path without a drive gives 0.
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
    // Moves the program into a temporary folder, where the spellings below can be resolved on a
    // real disk.
    SetProgramFilePath(dir.filePath(QStringLiteral("program/Quorvane")));
    const platform::FilePath program = platform::FilePath::fromQString(dir.filePath(QStringLiteral("program")));
    EXPECT_TRUE(IsProgramFolder(program));
    EXPECT_TRUE(IsProgramFolder(program.appended("/")));
    // The folder "Sub" was made so that this detour through it leads back to the program's folder.
    EXPECT_TRUE(IsProgramFolder(program.appended("/Sub/..")));
    EXPECT_FALSE(IsProgramFolder(program.appended("/Sub")));
    EXPECT_FALSE(IsProgramFolder(platform::FilePath::fromQString(dir.path())));
    // An empty path is not the program's folder, nor are its parent or a folder inside it.
    EXPECT_FALSE(IsProgramFolder(platform::FilePath()));
    EXPECT_EQ(GetUserProjectFolder(), GetUserDocumentsFolder().appended("/Quorvane"));
}

TEST_F(FoldersTest, OpenDialogFolder)
{
    options.toProject = true;
    LastDialogFolder = platform::FilePath::fromFileSystem("/last");
    // With opening in the project folder asked for but no project folder set, the result is empty.
    // It does not fall back to the last folder used.
    EXPECT_EQ(GetOpenDialogFolder(), platform::FilePath());
    ProjectFolderPath = platform::FilePath::fromFileSystem("/proj");
    EXPECT_EQ(GetOpenDialogFolder(), platform::FilePath::fromFileSystem("/proj"));
    options.toProject = false;
    EXPECT_EQ(GetOpenDialogFolder(), platform::FilePath::fromFileSystem("/last"));
}

TEST_F(FoldersTest, OptionFileLiesInThePerUserFolder)
{
    QTemporaryDir tmp;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    // Points the per-user configuration at a temporary folder. It is put back straight after the
    // call, before any check.
    qputenv("XDG_CONFIG_HOME", tmp.path().toLocal8Bit());
    const std::string name = GetOptionFileName();
    qputenv("XDG_CONFIG_HOME", previous);
    EXPECT_EQ(name, tmp.path().toStdString() + "/Brantock Software/Quorvane.ini");
    // Asking for the name also creates the folder that will hold the file.
    EXPECT_TRUE(QDir(tmp.path() + "/Brantock Software").exists());
    // The separator at the end lets callers append a file name directly.
    EXPECT_EQ(GetTempFolder().bytes().back(), '/');
}

TEST_F(FoldersTest, AMissingPerUserConfigFolderIsMadeRatherThanUsingTheRootFolder)
{
    QTemporaryDir tmp;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    // Neither level of this path exists, so the whole chain of folders has to be made, not just
    // the last one.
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
    platform::FilePath path;
    // A template folder without a file of the wanted kind gives false.
    EXPECT_FALSE(ChooseDocumentTemplate(".dfd", path));
    // Neither this name, which merely contains the extension, nor the file of another kind below
    // may count as a match.
    ASSERT_TRUE(WriteFileBytes(tmp.path() + "/Basic.dfd.bak", "x"));
    ASSERT_TRUE(WriteFileBytes(tmp.path() + "/Basic.dfd", "x"));
    ASSERT_TRUE(WriteFileBytes(tmp.path() + "/Other.erd", "x"));
    // With a single match there is nothing to ask, and the call returns without opening a dialog.
    EXPECT_TRUE(ChooseDocumentTemplate(".dfd", path));
    EXPECT_EQ(path, platform::FilePath::fromQString(tmp.path() + "/Basic.DFD"));

    // A second match, with its extension in capitals, makes the choice ambiguous and brings up the
    // dialog.
    ASSERT_TRUE(WriteFileBytes(tmp.path() + "/Alpha.DFD", "x"));
    QString caption;
    // Queued before the call because ChooseDocumentTemplate blocks in the dialog's event loop; the
    // timer fires inside that loop, when the dialog is the active modal window.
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
    EXPECT_EQ(path, platform::FilePath::fromQString(tmp.path() + "/Basic.DFD"));
}
