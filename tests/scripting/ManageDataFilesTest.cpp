/*
 * Drives the data file manager dialog by clicking its buttons, then checks both its list and the
 * files left on disk. The fixture points the process-wide options at a temporary folder and
 * replaces the two places where a dialog would wait for a person: message boxes and the file name
 * question, both answered from queues and both logged. An editor that opens modally is worked by a
 * callback that has to be registered before the click, because the click does not return until the
 * editor closes. One test runs without the fixture and covers the file name dialog and the
 * function that turns typed text into a file name.
 */
#include "platform/FilePath.h"
#include "app/options/AppOptions.h"
#include "app/options/DataFile.h"
#include "runtime/messages/MsgB.h"
#include "scripting/charts/ChartDefinition.h"
#include "scripting/charts/TChartBuilderDlg.h"
#include "scripting/datafiles/DataFileEditorDlg.h"
#include "scripting/dialogs/TFileNameDlg.h"
#include "scripting/datafiles/TManageDataFilesDlg.h"
#include "platform/CodePage.h"

#include "runtime/ModalHelper.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace managedatafilestest {

// The manager over a simulation folder of its own; names are typed from a queue (an empty queue
// cancels) and boxes answered Yes unless a test queues other answers.
class ManageDataFiles : public ::testing::Test {
protected:
    // Options and handlers are swapped before the first assertion: gtest runs TearDown even after
    // a fatal failure here, and by then the kept values must hold what it puts back. Each test
    // starts with one.data (A is 1), two.data (A is 2), sales.chrt and notes.txt; the last should
    // appear in neither listing.
    void SetUp() override
    {
        // The global gives up its record here, so the changes a test makes to the options never
        // reach the record that was there before.
        fKeptOptions = std::move(AppOptions);
        CreateAppOptions().SimulationFolder = dir.path().toStdString();
        // The setter hands back the handler it replaces. The new one captures this fixture, so it
        // must not stay installed after the test.
        fKeptBoxes = SetMessageBoxHandler([this](const BoxRequest &r) {
            // Logged before an answer is picked, so a question that gets the default Yes can still
            // be checked.
            boxes.push_back(r.text);
            if (answers.empty())
                return BoxAnswer::Yes;
            // Copied out first, since pop_front destroys the element that front refers to.
            const BoxAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        });
        // The name parameter works both ways: it comes in as the preset text and goes out as the
        // reply.
        fKeptAsker = SetSimulationFileNameAsker([this](const std::string &caption, std::string &name) {
            captions.push_back(caption);
            // Has to come before the assignment below, which overwrites the preset.
            presets.push_back(name);
            // Returning false is the cancel path, and the caller's name stays as it came.
            if (typed.empty())
                return false;
            name = typed.front();
            typed.pop_front();
            return true;
        });
        const StringList names{"A"};
        ASSERT_TRUE(WriteDataFile(pathOf("one.data"), &names, {"1"}, {"variable#"}));
        ASSERT_TRUE(WriteDataFile(pathOf("two.data"), &names, {"2"}, {"variable#"}));
        ASSERT_TRUE(WriteChartFile(chartPathOf("sales.chrt"), ChartDefinition()));
        // Opening for writing is enough to create the file; the QFile closes itself at the end of
        // the scope.
        QFile other(dir.filePath(QStringLiteral("notes.txt")));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    }
    // Takes the handlers out while the fixture they capture still exists, then moves the old
    // options back, which destroys the record the test worked on.
    void TearDown() override
    {
        SetSimulationFileNameAsker(fKeptAsker);
        SetMessageBoxHandler(fKeptBoxes);
        AppOptions = std::move(fKeptOptions);
    }
    // Decodes one byte per letter, so it suits plain ASCII names. Names in other scripts go
    // through valueOfFile, which takes a QString.
    platform::FilePath pathOf(const char *file) const
    {
        return platform::FilePath::fromQString(dir.filePath(QString::fromLatin1(file)));
    }
    platform::FilePath chartPathOf(const char *file) const
    {
        return platform::FilePath::fromQString(dir.filePath(QString::fromLatin1(file)));
    }
    bool exists(const char *file) const { return QFile::exists(dir.filePath(QString::fromLatin1(file))); }
    // Reads the rows the user would see and sorts them, so the expectations do not depend on the
    // order in which the dialog fills its list.
    static std::vector<std::string> listed(const TManageDataFilesDlg &manager)
    {
        std::vector<std::string> names;
        for (int i = 0; i < manager.ListBox->count(); ++i)
            names.push_back(manager.ListBox->item(i)->text().toStdString());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Gives the first value of the file, which is enough to tell the fixture's files apart: "1"
    // for one.data and "2" for two.data. An empty string means that no value was read.
    std::string valueOf(const char *file) const
    {
        StringList names, values, types;
        ReadDataFile(pathOf(file), names, values, types);
        return values.empty() ? std::string() : values[0];
    }

    // Does the same as valueOf for names that Latin-1 cannot hold.
    std::string valueOfFile(const QString &file) const
    {
        StringList names, values, types;
        ReadDataFile(platform::FilePath::fromQString(dir.filePath(file)), names, values, types);
        return values.empty() ? std::string() : values[0];
    }

    // Deletes the folder and its files when the fixture is destroyed, which is after TearDown.
    QTemporaryDir dir;
    // These logs grow through the whole test, so a test clears them before a step whose count it
    // checks.
    std::vector<std::string> boxes, captions, presets;
    // Used up from the front, one per box; when it runs out, the handler falls back to Yes.
    std::deque<BoxAnswer> answers;
    std::deque<std::string> typed;

private:
    std::unique_ptr<AppOptionsRecType> fKeptOptions;
    MessageBoxHandler fKeptBoxes;
    SimulationFileNameAsker fKeptAsker;
};

// The files of the folder as the file system names them, sorted.
std::vector<QString> filesOnDisk(const QTemporaryDir &dir)
{
    // The pattern leaves out the chart and the text file, so a test can compare the result with
    // the complete set of data files it expects.
    std::vector<QString> files;
    for (const QString &file : QDir(dir.path()).entryList({QStringLiteral("*.data")}, QDir::Files))
        files.push_back(file);
    // Puts the names in a fixed order that depends neither on the file system nor on the locale.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace managedatafilestest

using namespace managedatafilestest;

// Checks the buttons before a selection, with one, and after the switch to charts, which has to
// drop the selection along with the old rows.
TEST_F(ManageDataFiles, ListsDataOrChartFilesAndEnablesWhatASelectionAllows)
{
    TManageDataFilesDlg manager;
    // Comparing the whole list also proves that the chart and notes.txt are left out.
    EXPECT_EQ(listed(manager), (std::vector<std::string>{"one.data", "two.data"}));
    EXPECT_FALSE(manager.EditBtn->isEnabled());
    EXPECT_TRUE(manager.NewBtn->isEnabled());
    // SelectFile takes the bare file name as listed, without the folder.
    manager.SelectFile(platform::FilePath::fromFileSystem("two.data"));
    for (QPushButton *button : {manager.EditBtn, manager.DeleteBtn, manager.RenameBtn, manager.CopyBtn})
        EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
    manager.ChartFilesRadio->click();
    EXPECT_EQ(listed(manager), (std::vector<std::string>{"sales.chrt"}));
    // The selected data file is no longer listed, so Delete must not stay enabled for it.
    EXPECT_FALSE(manager.DeleteBtn->isEnabled());
}

// Both buttons ask for a name and give it the extension of the kind being listed: "b.txt" loses
// its own extension and becomes b.data, while "c" simply gains one.
TEST_F(ManageDataFiles, RenameAndCopyGiveTheFileKindsExtension)
{
    struct Case {
        const char *button;
        const char *typedName;
        const char *expectedFile;
        bool oldKept;
        const char *caption;
    };
    const Case cases[] = {
        {"rename", "b.txt", "b.data", false, "Rename Data File"},
        {"copy", "c", "c.data", true, "Name Copied Data File"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        const StringList names{"A"};
        // Written again in each round because the rename case takes one.data away.
        ASSERT_TRUE(WriteDataFile(pathOf("one.data"), &names, {"1"}, {"variable#"}));
        // A new manager per round reads the folder as it is now, including what the round before
        // left there.
        TManageDataFilesDlg manager;
        manager.SelectFile(platform::FilePath::fromFileSystem("one.data"));
        typed = {c.typedName};
        // The fixture's logs carry over between rounds, and the checks below expect exactly one
        // question.
        presets.clear();
        captions.clear();
        (std::string(c.button) == "rename" ? manager.RenameBtn : manager.CopyBtn)->click();
        EXPECT_EQ(captions, (std::vector<std::string>{c.caption}));
        EXPECT_EQ(presets, (std::vector<std::string>{"Untitled.data"})) << "the file's own name is not offered";
        EXPECT_TRUE(exists(c.expectedFile));
        EXPECT_EQ(exists("one.data"), c.oldKept);
        // The selection has to move to the new file, so that the next button acts on it.
        EXPECT_EQ(manager.SelectedFile(), platform::FilePath::fromFileSystem(c.expectedFile));
    }
}

// The typed "two" becomes two.data, which exists. The differing values show whose contents that
// file holds after each step: "2" while it is untouched, "1" once one.data was copied over it.
TEST_F(ManageDataFiles, RenamingOntoAnExistingFileFailsAndCopyingOntoOneReplacesIt)
{
    TManageDataFilesDlg manager;
    manager.SelectFile(platform::FilePath::fromFileSystem("one.data"));
    typed = {"two"};
    manager.RenameBtn->click();
    // Fatal, because the next line indexes the first box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("CANNOT CREATE FILE"), std::string::npos);
    EXPECT_EQ(valueOf("two.data"), "2") << "the other file is untouched";
    EXPECT_TRUE(exists("one.data"));

    boxes.clear();
    // Selected again so that the copy does not depend on what the failed rename did to the
    // selection.
    manager.SelectFile(platform::FilePath::fromFileSystem("one.data"));
    typed = {"two"};
    manager.CopyBtn->click();
    EXPECT_TRUE(boxes.empty()) << "no question before a copy replaces a file";
    EXPECT_EQ(valueOf("two.data"), "1");

    // A typed name with a folder in it names no file of the simulation folder.
    boxes.clear();
    manager.SelectFile(platform::FilePath::fromFileSystem("one.data"));
    typed = {"../escaped"};
    manager.CopyBtn->click();
    ASSERT_EQ(boxes.size(), 1u);
    // This path leads to the parent of the temporary folder, where a name taken literally would
    // have put the copy.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("../escaped.data"))));

    // Cancel changes nothing.
    manager.SelectFile(platform::FilePath::fromFileSystem("one.data"));
    // The last queued name was meant for the copy above, so the queue is empty and the asker
    // reports a cancel.
    manager.RenameBtn->click();
    EXPECT_TRUE(exists("one.data"));
}

// One click is answered No and the next Yes, so the same file is first kept and then removed.
TEST_F(ManageDataFiles, DeleteAsksFirstAndNoKeepsTheFile)
{
    TManageDataFilesDlg manager;
    manager.SelectFile(platform::FilePath::fromFileSystem("one.data"));
    // Holds a single answer; the second Delete finds the queue empty and gets the default Yes.
    answers = {BoxAnswer::No};
    manager.DeleteBtn->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("DELETE FILE"), std::string::npos);
    EXPECT_NE(boxes[0].find("one.data"), std::string::npos) << "the question names the file";
    EXPECT_TRUE(exists("one.data"));
    manager.SelectFile(platform::FilePath::fromFileSystem("one.data"));
    manager.DeleteBtn->click();
    EXPECT_FALSE(exists("one.data"));
    // The row has to go together with the file.
    EXPECT_EQ(listed(manager), (std::vector<std::string>{"two.data"}));
}

// Clicks New twice: first with no name queued, which counts as a cancel, then with "fresh.csv",
// which must become fresh.data and open in the editor.
TEST_F(ManageDataFiles, NewDataFilesAreNamedWrittenEmptyAndEdited)
{
    TManageDataFilesDlg manager;
    manager.NewBtn->click();
    EXPECT_FALSE(exists("Untitled.data")) << "a cancelled naming writes nothing";

    typed = {"fresh.csv"};
    // A failed ASSERT in this callback leaves the callback alone; the test function carries on
    // after the click.
    OnNextModal([](QWidget *modal) {
        auto *editor = qobject_cast<TDataFileEditorDlg *>(modal);
        ASSERT_NE(editor, nullptr) << "the new file opens in the Data File Editor";
        // Adds one item before OK, so the file read back below must hold one name.
        editor->NewNameBtn->click();
        editor->OKBtn->click();
    });
    manager.NewBtn->click();
    EXPECT_TRUE(exists("fresh.data"));
    StringList names, values, types;
    ReadDataFile(pathOf("fresh.data"), names, values, types);
    EXPECT_EQ(names.size(), 1u) << "the editor's OK wrote its item";
    EXPECT_EQ(manager.SelectedFile(), platform::FilePath::fromFileSystem("fresh.data"));
}

// A name beyond Windows-1252 is the name on disk, in the list, in the editor's title and in the
// Delete question; every button acts on the file its row names (the listed name once went through
// the stored-text conversion again, so Edit wrote a second file and Delete removed the other one).
TEST_F(ManageDataFiles, NamesBeyondWindows1252AreTheNamesOnDiskAndEachRowActsOnItsOwnFile)
{
    // With the fixture's data files gone, the folder and the list can be compared as a whole, and
    // a stray second file shows up at once.
    QFile::remove(dir.filePath(QStringLiteral("one.data")));
    QFile::remove(dir.filePath(QStringLiteral("two.data")));
    // Mixes Cyrillic, Greek, Chinese and an emoji; the emoji takes two UTF-16 units in a QString.
    const QString first = QStringLiteral("Дані Ελλάδα 你好 😀.data");
    const QString renamed = QStringLiteral("Київ 文档.data");
    TManageDataFilesDlg manager;

    // New: the dialog gives the typed name as stored text.
    typed = {platform::toCp1252(QStringLiteral("Дані Ελλάδα 你好 😀"))};
    QString title;
    // Capturing a local by reference works here because the callback runs inside the click below,
    // while the local is still alive.
    OnNextModal([&title](QWidget *modal) {
        auto *editor = qobject_cast<TDataFileEditorDlg *>(modal);
        ASSERT_NE(editor, nullptr) << "the new file opens in the Data File Editor";
        // Read before OK closes the editor.
        title = editor->windowTitle();
        editor->NewNameBtn->click();
        // The value marks this file: the later steps look for 42 to see that they still have the
        // same data.
        editor->ValueEdit->setText(QStringLiteral("42"));
        editor->OKBtn->click();
    });
    manager.NewBtn->click();
    EXPECT_EQ(filesOnDisk(dir), (std::vector<QString>{first}));
    // Just the end is compared, so the title may have other text before the file name.
    EXPECT_TRUE(title.endsWith(first)) << title.toStdString();
    // Fatal, because item(0) is null for an empty list.
    ASSERT_EQ(manager.ListBox->count(), 1);
    EXPECT_EQ(manager.ListBox->item(0)->text(), first);
    EXPECT_EQ(valueOfFile(first), "42") << "the editor wrote into the file it opened";

    // Edit: the same file again.
    std::size_t shownItems = 0;
    OnNextModal([&shownItems](QWidget *modal) {
        auto *editor = qobject_cast<TDataFileEditorDlg *>(modal);
        ASSERT_NE(editor, nullptr);
        // The count starts at 0, so the check below also fails if the editor never opens or opens
        // on an empty file.
        shownItems = std::size_t(editor->NameListBox->count());
        editor->OKBtn->click();
    });
    manager.SelectFile(platform::FilePath::fromQString(first));
    manager.EditBtn->click();
    EXPECT_EQ(shownItems, 1u) << "Edit opens the file holding the data";
    // OK in the editor must write back to the same name and add no second file.
    EXPECT_EQ(filesOnDisk(dir), (std::vector<QString>{first}));

    // Rename.
    manager.SelectFile(platform::FilePath::fromQString(first));
    typed = {platform::toCp1252(QStringLiteral("Київ 文档"))};
    manager.RenameBtn->click();
    EXPECT_EQ(filesOnDisk(dir), (std::vector<QString>{renamed}));
    EXPECT_EQ(manager.ListBox->item(0)->text(), renamed);
    // The value has moved with the file, so this was a rename and not a new empty file.
    EXPECT_EQ(valueOfFile(renamed), "42");

    // Delete: the question names the file as shown, and Yes removes that file.
    boxes.clear();
    manager.SelectFile(platform::FilePath::fromQString(renamed));
    // No answer is queued, so the question gets Yes.
    manager.DeleteBtn->click();
    ASSERT_EQ(boxes.size(), 1u);
    // The box text is stored text, in which letters beyond Windows-1252 are character references,
    // so it is decoded before the search.
    EXPECT_NE(platform::fromCp1252(boxes[0]).indexOf(QStringLiteral("Київ 文档.data")), -1) << boxes[0];
    EXPECT_TRUE(filesOnDisk(dir).empty());
    EXPECT_EQ(manager.ListBox->count(), 0);
}

// Follows one edit from the list through the builder to the disk: the builder must show the
// selected file, and OK must save the new title into it.
TEST_F(ManageDataFiles, EditingAChartOpensTheChartBuilderOnIt)
{
    TManageDataFilesDlg manager;
    // The manager opens on data files, so the chart can be selected only after this switch.
    manager.ChartFilesRadio->click();
    manager.SelectFile(platform::FilePath::fromFileSystem("sales.chrt"));
    std::string shown;
    OnNextModal([&shown](QWidget *modal) {
        auto *builder = qobject_cast<TChartBuilderDlg *>(modal);
        ASSERT_NE(builder, nullptr);
        shown = builder->FileNameComboBox->currentText().toStdString();
        builder->ChartTitleEdit->setText(QStringLiteral("Edited"));
        builder->OKBtn->click();
    });
    manager.EditBtn->click();
    EXPECT_EQ(shown, "sales.chrt");
    ChartDefinition saved;
    // Read back from disk, so the check does not rest on what the dialogs hold in memory.
    ASSERT_TRUE(ReadChartFile(chartPathOf("sales.chrt"), saved));
    EXPECT_EQ(saved.chartTitle.Text, "Edited");
    EXPECT_EQ(manager.SelectedFile(), platform::FilePath::fromFileSystem("sales.chrt"));
}

// Shows the dialog itself, first accepted and then cancelled, and afterwards checks how typed text
// becomes a file name.
TEST(FileNameDialog, ShowsTheCallersCaptionAndNameAndGivesBackWhatWasTyped)
{
    // With an empty asker the question goes to the dialog; the previous asker is kept and put back
    // below.
    const SimulationFileNameAsker kept = SetSimulationFileNameAsker({});
    std::string label;
    OnNextModal([&label](QWidget *modal) {
        auto *dialog = qobject_cast<TFileNameDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Rename Chart File"));
        EXPECT_EQ(dialog->FileNameEdit->text(), QStringLiteral("Untitled.chrt"));
        label = dialog->Label->text().toStdString();
        dialog->FileNameEdit->setText(QStringLiteral("Q3"));
        dialog->OKBtn->click();
    });
    std::string name = "Untitled.chrt";
    EXPECT_TRUE(AskSimulationFileName("Rename Chart File", name));
    // The typed text comes back without an extension; adding one is left to SimulationFileName.
    EXPECT_EQ(name, "Q3");
    EXPECT_EQ(label, kFileNameDlgLabel);

    // Closes the dialog as Cancel does. The name still holds "Q3" from the first call, which the
    // check below relies on.
    OnNextModal([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
    EXPECT_FALSE(AskSimulationFileName("File Name", name));
    EXPECT_EQ(name, "Q3") << "Cancel leaves the name";
    SetSimulationFileNameAsker(kept);

    // The typed name comes as the dialog's stored text: Windows-1252, references for the rest.
    const std::pair<const char *, QString> names[] = {{"b.txt", QStringLiteral("b.chrt")},
                                                      {" spaced ", QStringLiteral("spaced.chrt")},
                                                      {"a.b.c", QStringLiteral("a.b.chrt")},
                                                      {"", QString()},
                                                      {"..", QString()},
                                                      {"sub/x", QString()},
                                                      {"C:x", QString()},
                                                      {"..\\up", QString()},
                                                      {"Gru\xdf\x93", QStringLiteral("Gru\u00df\u201c.chrt")},
                                                      {"\xc2\xae Brand", QStringLiteral("\u00c2\u00ae Brand.chrt")},
                                                      {"&#1050;&#1080;\xef\xe9v",
                                                       QStringLiteral("\u041a\u0438\u00ef\u00e9v.chrt")}};
    // An empty path means the text was refused, as for "", "..", a slash, a backslash or a drive
    // colon. Otherwise the last extension is replaced, so "a.b.c" gives a.b.chrt. Bytes DF 93
    // would also form a valid UTF-8 pair but must be read as two Windows-1252 characters.
    for (const auto &[typedName, file] : names)
        EXPECT_EQ(SimulationFileName(typedName, ".chrt").toQString(), file) << typedName;
}

// Typed in the File Name dialog, a name whose Windows-1252 bytes happen to be valid UTF-8 is the
// name of the new file, of its row and of the file the editor writes.
TEST_F(ManageDataFiles, NewDataFilesAreTheNamesTypedWhateverTheirBytes)
{
    // In Windows-1252 the first name ends in the bytes DF 93 and the second starts with C2 AE,
    // both valid UTF-8 pairs that would turn into a single letter if read that way. The third adds
    // Cyrillic, which has to travel as character references.
    for (const QString &name : {QStringLiteral("Gru\u00df\u201c"), QStringLiteral("\u00c2\u00ae Brand"),
                                QStringLiteral("\u00c3\u00a9t\u00e9 \u0417\u0432\u0456\u0442")}) {
        // Empties the folder for each round. entryList returns its own list, so removing files
        // during the loop does not disturb it.
        for (const QString &file : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(file));
        TManageDataFilesDlg manager;
        typed = {platform::toCp1252(name)};
        OnNextModal([](QWidget *modal) {
            auto *editor = qobject_cast<TDataFileEditorDlg *>(modal);
            ASSERT_NE(editor, nullptr) << "the new file opens in the Data File Editor";
            editor->NewNameBtn->click();
            editor->ValueEdit->setText(QStringLiteral("7"));
            editor->OKBtn->click();
        });
        manager.NewBtn->click();
        const QString file = name + QStringLiteral(".data");
        EXPECT_EQ(filesOnDisk(dir), (std::vector<QString>{file})) << name.toStdString();
        ASSERT_EQ(manager.ListBox->count(), 1);
        EXPECT_EQ(manager.ListBox->item(0)->text(), file);
        // Shows that the editor saved into the file that New created.
        EXPECT_EQ(valueOfFile(file), "7") << name.toStdString();
    }
}

// With the Documents folder named in Cyrillic ("~/Документи" in user-dirs.dirs), the factory
// Simulation folder is made inside it and the manager's new files land there.
TEST_F(ManageDataFiles, TheFactorySimulationFolderLiesInADocumentsFolderNamedBeyondWindows1252)
{
    // A home folder of its own, so the test neither reads nor changes the user's folders.
    QTemporaryDir home;
    // The environment is shared by the whole process, so both values are read before they are
    // replaced.
    const QByteArray keptHome = qgetenv("HOME"), keptConfig = qgetenv("XDG_CONFIG_HOME");
    const QString documents = home.path() + QStringLiteral("/Документи");
    QDir().mkpath(documents);
    QDir().mkpath(home.path() + QStringLiteral("/.config"));
    QFile dirs(home.path() + QStringLiteral("/.config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(QStringLiteral("XDG_DOCUMENTS_DIR=\"$HOME/Документи\"\n").toUtf8());
    // Closing flushes the line to disk before the folder lookup reads it.
    dirs.close();
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));

    AppOptions->SimulationFolder.clear(); // the factory setting
    const QString simulation = documents + QStringLiteral("/Quorvane/Simulation/");
    EXPECT_EQ(QString::fromStdString(SimulationFolderPath()), simulation);
    {
        // The block ends the manager's life before the environment changes again.
        TManageDataFilesDlg manager;
        typed = {"Runs"};
        // Accepts the editor without adding an item; that the file exists is enough here.
        OnNextModal([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
        manager.NewBtn->click();
    }
    qputenv("HOME", keptHome);
    qputenv("XDG_CONFIG_HOME", keptConfig);
    // The hidden .config folder is not returned by this filter, so Документи must be the one
    // visible folder, with no second one under a converted name.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Документи")});
    EXPECT_TRUE(QFileInfo(simulation + QStringLiteral("Runs.data")).isFile());
}

// A Simulation folder named beyond Windows-1252 in Preferences is kept in the options as text, its
// letters as character references: that folder itself is the one used, not one named after them.
TEST_F(ManageDataFiles, TheSimulationFolderSetInPreferencesIsTheFolderUsed)
{
    QTemporaryDir root;
    // Neither level exists beforehand, so the test also covers making them.
    const QString chosen = root.path() + QStringLiteral("/Київ 你好/Ελλάδα 😀");
    AppOptions->SimulationFolder = platform::toCp1252(chosen); // as Preferences stores the typed folder
    // The returned path ends in a slash although the option does not.
    EXPECT_EQ(QString::fromStdString(SimulationFolderPath()), chosen + QLatin1Char('/'));
    {
        TManageDataFilesDlg manager;
        typed = {"Runs"};
        OnNextModal([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
        manager.NewBtn->click();
    }
    EXPECT_TRUE(QFileInfo(chosen + QStringLiteral("/Runs.data")).isFile());
    // A folder named after the character references would appear here as a second entry.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Київ 你好")});
}
