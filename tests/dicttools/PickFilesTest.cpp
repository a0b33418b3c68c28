// "Pick Files": the files of the project and namespace folders that pass the filter and the
// exclusion filter and are not referenced yet.

#include "DictWindowTestSupport.h"

#include "dicttools/docrefs/TPickFilesDlg.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRadioButton>

#include <algorithm>

namespace pickfilestest {

using dictwindowtest::DictWindowFixture;

class PickFilesTest : public DictWindowFixture {
protected:
    void SetUp() override
    {
        DictWindowFixture::SetUp();
        Options().PickFilesExclusionFilter.clear();
        TDictForm *window = newDictionary();
        ASSERT_NE(window, nullptr);
        doc = static_cast<TDataDoc *>(window->DictDocument());
        ProjectFolderPath = platform::FilePath::fromFileSystem(folder("project"));
    }
    std::string folder(const std::string &name)
    {
        QDir(dir.path()).mkpath(QString::fromStdString(name));
        return path(name);
    }
    void touch(const platform::FilePath &folderPath, std::initializer_list<const char *> files)
    {
        for (const char *file : files) {
            QFile f((folderPath / platform::FilePath::fromFileSystem(file)).toQString());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    void addNamespace(const std::string &name, const std::string &folderPath)
    {
        const std::int32_t record = doc->NumberOfCodeFolders() + 1;
        doc->fNamespaces[static_cast<std::size_t>(record)].Name = name;
        doc->fNamespaces[static_cast<std::size_t>(record)].WindowsPath = folderPath;
        doc->fDefaults.NumberOfCodeFolders = static_cast<std::int16_t>(record);
    }
    // The listed files, each as its folder's last name and its file name.
    static std::vector<std::string> listed(const TPickFilesDlg &dialog)
    {
        std::vector<std::string> files;
        for (int i = 0; i < dialog.FileListBox->count(); ++i) {
            const QFileInfo info(dialog.FileListBox->item(i)->text());
            files.push_back((info.dir().dirName() + "/" + info.fileName()).toStdString());
        }
        std::sort(files.begin(), files.end());
        return files;
    }
    static void chooseFilter(TPickFilesDlg &dialog, const char *prefix)
    {
        const int index = dialog.FilterComboBox->findText(QString::fromLatin1(prefix), Qt::MatchStartsWith);
        ASSERT_GE(index, 0) << prefix;
        dialog.FilterComboBox->setCurrentIndex(index);
    }

    TDataDoc *doc = nullptr;
};

TEST_F(PickFilesTest, FiltersListTheirExtensionsInAnyCase)
{
    touch(ProjectFolderPath, {"a.TXT", "b.rp", "c.List", "d.doc", "e.txt.bak", "x", "ab", "model.DFD"});
    QDir(ProjectFolderPath.toQString()).mkdir("folder.txt");
    const std::pair<std::string, std::string> patterns[] = {
        {"a.TXT", "*.TXT;*.RP;*.LIST"},
        {"c.list", "*.TXT;*.RP;*.LIST"},
        {"d.doc", "*.*"},
        {"d.doc", "*.TXT"},
        {"noext", "*.TXT"},
        {"B.Rp", " *.rp ; *.x"},
    };
    const bool matches[] = {true, true, true, false, false, true};
    for (std::size_t i = 0; i < std::size(patterns); ++i)
        EXPECT_EQ(MatchesPickFilter(patterns[i].first, patterns[i].second), matches[i]) << patterns[i].first;

    TPickFilesDlg dialog;
    dialog.Init(*doc);
    EXPECT_EQ(listed(dialog), (std::vector<std::string>{"project/a.TXT", "project/b.rp", "project/c.List",
                                                        "project/d.doc", "project/e.txt.bak", "project/model.DFD"}))
        << "all files, but for names shorter than three characters and folders";
    chooseFilter(dialog, "Text (");
    EXPECT_EQ(dialog.GetFilter(), "*.TXT;*.RP;*.LIST");
    EXPECT_EQ(listed(dialog), (std::vector<std::string>{"project/a.TXT", "project/b.rp", "project/c.List"}));
}

// The exclusion filter hides its kinds; "Add Files" keeps it for next time, Cancel does not.
TEST_F(PickFilesTest, TheExclusionFilterIsKeptOnlyByAddFiles)
{
    touch(ProjectFolderPath, {"keep.txt", "old.bak", "scratch.TMP"});
    {
        TPickFilesDlg dialog;
        dialog.Init(*doc);
        EXPECT_EQ(listed(dialog).size(), 3u);
        dialog.ExclusionFilterEdit->setText(QStringLiteral("*.bak;*.tmp"));
        EXPECT_EQ(listed(dialog), std::vector<std::string>{"project/keep.txt"});
        dialog.CancelBtn->click();
    }
    EXPECT_EQ(Options().PickFilesExclusionFilter, "");
    {
        TPickFilesDlg dialog;
        dialog.Init(*doc);
        dialog.ExclusionFilterEdit->setText(QStringLiteral("*.bak;*.tmp"));
        dialog.SelectAllBtnClick();
        dialog.OKBtnClick();
        EXPECT_EQ(dialog.CheckedFiles().size(), 1u);
    }
    EXPECT_EQ(Options().PickFilesExclusionFilter, "*.bak;*.tmp");
    TPickFilesDlg again;
    again.Init(*doc);
    EXPECT_EQ(listed(again), std::vector<std::string>{"project/keep.txt"});
}

// A name the dictionary references (in any case, from any folder) is not offered; the same name
// in two folders is offered once per folder; a namespace whose folder is missing adds nothing.
TEST_F(PickFilesTest, ReferencedNamesAndFoldersOfNamespaces)
{
    const std::string code = folder("code");
    touch(ProjectFolderPath, {"shared.h", "Orders.ERD", "main.cpp"});
    touch(platform::FilePath::fromFileSystem(code), {"shared.h", "util.cpp", "main.cpp"});
    addNamespace("Core", code);
    addNamespace("Gone", path("missing"));
    std::int32_t number = 0;
    std::string referenced = "ORDERS.erd";
    doc->AddDocRef(number, referenced, "MERD");
    referenced = "util.CPP";
    doc->AddDocRef(number, referenced, "CODE");

    TPickFilesDlg dialog;
    dialog.Init(*doc);
    EXPECT_EQ(listed(dialog),
              (std::vector<std::string>{"code/main.cpp", "code/shared.h", "project/main.cpp", "project/shared.h"}));
    EXPECT_TRUE(boxes.seen.empty()) << messages();
    ASSERT_GE(dialog.FoldersComboBox->findText("Core"), 0);
    dialog.FoldersComboBox->setCurrentIndex(dialog.FoldersComboBox->findText("Core"));
    EXPECT_EQ(listed(dialog), (std::vector<std::string>{"code/main.cpp", "code/shared.h"}));
    dialog.FoldersComboBox->setCurrentIndex(dialog.FoldersComboBox->findText("Gone"));
    EXPECT_TRUE(listed(dialog).empty());
    dialog.FoldersComboBox->setCurrentIndex(dialog.FoldersComboBox->findText("Project Folder"));
    EXPECT_EQ(listed(dialog), (std::vector<std::string>{"project/main.cpp", "project/shared.h"}));
    dialog.FileListBox->item(0)->setCheckState(Qt::Checked);
    dialog.BrowseRadio->setChecked(true);
    EXPECT_EQ(dialog.CheckedFiles().size(), 1u);
    EXPECT_TRUE(dialog.DesignateAsBrowse());
    EXPECT_TRUE(boxes.seen.empty()) << messages();
}

// A file named in any script is listed under its own name and handed back as the file it is; one
// the dictionary references already (as its record, letters beyond Windows-1252 as references)
// is not offered again.
TEST_F(PickFilesTest, FilesOfEveryScriptAreOfferedAndHandedBackWhole)
{
    const QString plan = QStringLiteral("\u041f\u043b\u0430\u043d.txt");
    const QString tokyo = QStringLiteral("\u6771\u4eac.txt");
    for (const QString &name : {plan, tokyo}) {
        QFile f(QDir(ProjectFolderPath.toQString()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    std::int32_t number = 0;
    std::string referenced = "&#26481;&#20140;.txt";
    doc->AddDocRef(number, referenced, "TEXT");

    TPickFilesDlg dialog;
    dialog.Init(*doc);
    ASSERT_EQ(dialog.FileListBox->count(), 1);
    EXPECT_EQ(QFileInfo(dialog.FileListBox->item(0)->text()).fileName(), plan);
    dialog.FileListBox->item(0)->setCheckState(Qt::Checked);
    const std::vector<platform::FilePath> checked = dialog.CheckedFiles();
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(checked[0], ProjectFolderPath / platform::FilePath::fromQString(plan));
    EXPECT_TRUE(QFileInfo::exists(checked[0].toQString()));
    EXPECT_TRUE(boxes.seen.empty()) << messages();
}

// The filter list follows the options that show the kinds of document.
TEST_F(PickFilesTest, TheFilterEntriesFollowTheShownKinds)
{
    AppOptionsRecType &o = Options();
    o.ShowProcessModels = o.ShowDataModels = o.ShowClassModels = o.ShowStateModels = false;
    o.ShowStructureModels = o.ShowTaskModels = o.ShowScreenModels = o.ShowObjectModels = false;
    o.ShowRequirements = o.ShowTeamDocuments = o.ShowSpecification = o.ShowHTML = false;
    o.CustomTestEditor = false;
    EXPECT_EQ(PickFilesFilterEntries(),
              (std::vector<std::string>{"All Files (*.*)", "Dictionary (*.DD)", "Team Dictionary (*.TDD)",
                                        "Text (*.TXT;*.RP;*.LIST)", "Test (*.TST)"}));
    o.ShowRequirements = o.ShowTeamDocuments = o.ShowSpecification = true;
    o.CustomSpecEditor = true;
    o.SpecExtension = "*.SPX";
    const std::vector<std::string> entries = PickFilesFilterEntries();
    EXPECT_NE(std::find(entries.begin(), entries.end(), "Team Requirement (*.TRQ)"), entries.end());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "Specification (*.SPX)"), entries.end());
    o.CustomSpecEditor = false;
}

} // namespace pickfilestest
