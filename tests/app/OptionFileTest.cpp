#include "app/core/AppGlobals.h"
#include "app/dialogs/DialogWiring.h"
#include "app/options/AppOptions.h"
#include "app/core/AskEnableIDReuse.h"
#include "app/options/OptionFile.h"
#include "app/services/OptionFileServices.h"
#include "app/services/AppHooks.h"
#include "runtime/files/FileBytes.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/dialogs/DialogOptions.h"
#include "runtime/services/DialogServices.h"
#include "runtime/dialogs/FilePickers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyle>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

#include <sys/stat.h>

namespace {

// A private per-user folder and program folder, and a record of every box shown.
class OptionFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        previousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (tmp.path() + "/config").toLocal8Bit());
        QDir().mkpath(tmp.path() + "/config");
        QDir().mkpath(tmp.path() + "/program");
        SetProgramFilePath(tmp.path() + "/program/Quorvane");
        ResetMessageGlobals();
        previousHandler = SetMessageBoxHandler([this](const BoxRequest &r) {
            boxes.push_back(r);
            return r.kind == BoxKind::YesNo ? yesNoAnswer : BoxAnswer::Ok;
        });
        OptionFileHooks = OptionFileServices();
        OptionFileHooks.askToConfigureBrowser.Replace([this] { ++browserAsked; });
        OptionFileHooks.desktopBrowser.Replace([this] { return desktopBrowser; });
        OptionFileEndRequested = false;
        ChosenUserName.clear();
    }

    void TearDown() override
    {
        SetMessageBoxHandler(previousHandler);
        SetProgramFilePath(QString());
        OptionFileHooks = OptionFileServices();
        qputenv("XDG_CONFIG_HOME", previousConfig);
        AppOptions.reset();
    }

    QString optionFile() const { return tmp.path() + "/config/Brantock Software/Quorvane.ini"; }

    std::string fileText(const QString &path) const
    {
        std::string bytes;
        ReadFileBytes(path, bytes);
        return bytes;
    }

    void writeOptionFile(const std::string &groups)
    {
        QDir().mkpath(tmp.path() + "/config/Brantock Software");
        ASSERT_TRUE(WriteFileBytes(optionFile(), "<QuorvanePreferences>" + groups + "</QuorvanePreferences>"));
    }

    // The file's inode: a write replaces the file, so a new number means it was written.
    ino_t fileNumber() const
    {
        struct stat info {};
        return ::stat(QFile::encodeName(optionFile()).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    }

    std::string valueAt(const std::string &path) const
    {
        TXMLNode doc(kXmlDocument);
        doc.ReadXML(optionFile().toStdString());
        std::string value;
        doc.GetValueAtIdentifier(path, value);
        return value;
    }

    QTemporaryDir tmp;
    QByteArray previousConfig;
    MessageBoxHandler previousHandler;
    std::vector<BoxRequest> boxes;
    BoxAnswer yesNoAnswer = BoxAnswer::Ok; // as the other boxes: no Yes
    int browserAsked = 0;
    std::string desktopBrowser; // none: the first start asks
};

} // namespace

TEST_F(OptionFileTest, FirstStartUsesTheDesktopsBrowserWithoutAsking)
{
    desktopBrowser = "/usr/bin/xdg-open";
    CheckOptionFile();
    EXPECT_EQ(browserAsked, 0);
    EXPECT_TRUE(AppOptions->CustomHTMLBrowser);
    EXPECT_EQ(AppOptions->HTMLBrowser, "/usr/bin/xdg-open");
}

TEST_F(OptionFileTest, FirstStartWritesTheFactoryOptionFile)
{
    CheckOptionFile();
    EXPECT_EQ(OptionFileName, optionFile().toStdString());
    ASSERT_TRUE(QFile::exists(optionFile()));
    EXPECT_EQ(browserAsked, 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(QFile::permissions(optionFile()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

    const std::pair<const char *, const char *> expected[] = {
        {"General.Version", "1300"},
        {"Tabs#Count", "15"},
        {"Tabs.Tab", "2"},
        {"Tabs.Tab#15", "30"},
        {"Tools#Count", "0"},
        {"ReopenFiles#Count", "0"},
        {"PaperSize#Count", "4"},
        {"HTMLReport.Replacements#Count", "4"},
        {"HTMLReport.Replacements.Replacement.Text", "&quot;"},
        {"General.KeyPrefix", "/* &"},
        {"General.PrinterOrientation", "true"},
        {"General.ListEntryDetailsSetups.Setup#3.SetupName", "Untitled Setup 3"},
        {"General.HintPause", ""}, // read, never written
    };
    for (const auto &[path, value] : expected)
        EXPECT_EQ(valueAt(std::string("QuorvanePreferences.") + path), value) << path;

    // Groups in their order; the file begins with the empty line of the writer.
    TXMLNode doc(kXmlDocument);
    doc.ReadXML(OptionFileName);
    std::string groups;
    for (int i = 1; i <= doc.ChildAt(1)->ChildCount(); ++i)
        groups += doc.ChildAt(1)->ChildAt(i)->Tag() + " ";
    EXPECT_EQ(groups, "General HTMLReport ContentsView FontSubstitutions Tabs PaperSize LanguageSpecific "
                      "CustomApplications Tools ReopenProjects ReopenFiles UserNameList TitleBlock "
                      "GlobalSearch ImageFileCommand ");
    EXPECT_EQ(fileText(optionFile()).substr(0, 27), "\r\n<QuorvanePreferences>\r\n\r\n");
}

// A start or an end that changed no option leaves the file as it was (no wait for the disk); a
// changed option, or a file others may read, is written anew.
TEST_F(OptionFileTest, UnchangedOptionsAreNotWrittenAgain)
{
    CheckOptionFile();
    ASSERT_TRUE(QFile::exists(optionFile()));
    const ino_t first = fileNumber();
    ASSERT_NE(first, ino_t(0));
    EXPECT_TRUE(WriteOptions());
    EXPECT_EQ(fileNumber(), first) << "nothing changed";

    AppOptions->HTMLBrowser = "/opt/another/browser";
    EXPECT_TRUE(WriteOptions());
    const ino_t changed = fileNumber();
    EXPECT_NE(changed, first);
    EXPECT_NE(fileText(optionFile()).find("/opt/another/browser"), std::string::npos);

    ASSERT_TRUE(QFile::setPermissions(optionFile(), QFile::permissions(optionFile()) | QFileDevice::ReadOther));
    EXPECT_TRUE(WriteOptions());
    EXPECT_NE(fileNumber(), changed) << "written anew to make it private again";
    EXPECT_EQ(QFile::permissions(optionFile()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    EXPECT_TRUE(boxes.empty());
}

// A returning user's start writes nothing: the frame's place, taken before the frame shows, is
// written by the end of the run, with every other change. A crash after the start finds the file
// as the last run left it.
TEST_F(OptionFileTest, AReturningStartWritesNothingAndTheEndWritesWhatChanged)
{
    QWidget frame;
    frame.setGeometry(10, 20, 640, 480);
    OptionFileHooks.mainWindow.Replace([&frame] { return &frame; });
    desktopBrowser = "/usr/bin/xdg-open";
    CheckOptionFile();
    ASSERT_TRUE(QFile::exists(optionFile())) << "a first start keeps its answers at once";
    EXPECT_EQ(valueAt("QuorvanePreferences.General.HTMLBrowser"), "/usr/bin/xdg-open");
    EXPECT_EQ(valueAt("QuorvanePreferences.General.WindowLeft"), "10");
    const ino_t first = fileNumber();
    const std::string firstText = fileText(optionFile());

    AppOptions.reset();
    frame.setGeometry(0, 0, 300, 200); // where the frame stands before the stored place is applied
    CheckOptionFile();
    EXPECT_EQ(fileNumber(), first);
    EXPECT_EQ(fileText(optionFile()), firstText);

    frame.setGeometry(30, 40, 640, 480); // the frame moved during the run
    AppOptions->ShowWelcomeScreen = !AppOptions->ShowWelcomeScreen;
    ASSERT_TRUE(WriteOptions());
    EXPECT_NE(fileNumber(), first);
    EXPECT_EQ(valueAt("QuorvanePreferences.General.WindowLeft"), "30");
    EXPECT_EQ(valueAt("QuorvanePreferences.General.ShowWelcomeScreen"),
              AppOptions->ShowWelcomeScreen ? "true" : "false");

    const ino_t second = fileNumber();
    ASSERT_TRUE(WriteOptions());
    EXPECT_EQ(fileNumber(), second) << "an end that changed nothing writes nothing";
    EXPECT_TRUE(boxes.empty());
}

// A run that starts and ends without changing anything leaves every option as the last run wrote
// it, and a change made during the run is there at the next start.
TEST_F(OptionFileTest, AStartAndEndKeepEveryOption)
{
    CheckOptionFile();
    AppOptionsRecType &o = *AppOptions;
    o.Name = "Ann";
    o.Tools[0] = {"One", "/bin/one", "%f"};
    o.ReopenFiles[0] = "/models/a.dfd";
    o.FontSubstitute[0] = {"Arial", 10, "Helvetica", 12};
    o.TitleBlock.Record.RowCount = 2;
    o.TitleBlock.Record.Rows[1].Columns[2].Text = "Approved";
    o.ListEntryDetailsSetup[2].Fields = "Name";
    ASSERT_TRUE(WriteOptions());
    const AppOptionsRecType written = o;

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        AppOptions.reset();
        CheckOptionFile();
        EXPECT_TRUE(*AppOptions == written);
        ASSERT_TRUE(WriteOptions());
    }

    AppOptions->TitleBlock.Record.Rows[1].Columns[2].Text = "Draft";
    ASSERT_TRUE(WriteOptions());
    AppOptions.reset();
    CheckOptionFile();
    EXPECT_EQ(AppOptions->TitleBlock.Record.Rows[1].Columns[2].Text, "Draft");
    EXPECT_EQ(AppOptions->Tools[0].Path, "/bin/one");
    EXPECT_TRUE(boxes.empty());
}

// What a start finds is written at once only where waiting could lose it: a file the reader had to
// pass over something in is made whole again; an older version's file is stamped by the end.
TEST_F(OptionFileTest, AStartWritesAtOnceOnlyWhatMustNotWait)
{
    struct Case {
        const char *groups;
        bool writtenAtStart;
    } cases[] = {
        {"<General><Version>1100</Version><Name>Kim</Name></General>", false},
        {"<General><Name>Kim</Name><Bogus>1</Bogus></General>", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.groups);
        writeOptionFile(c.groups);
        const ino_t before = fileNumber();
        boxes.clear();
        CheckOptionFile();
        EXPECT_EQ(AppOptions->Name, "Kim");
        EXPECT_EQ(fileNumber() != before, c.writtenAtStart);
        EXPECT_EQ(fileText(optionFile()).find("Bogus"), std::string::npos);
        ASSERT_TRUE(WriteOptions());
        EXPECT_EQ(valueAt("QuorvanePreferences.General.Version"), "1300");
        EXPECT_EQ(valueAt("QuorvanePreferences.General.Name"), "Kim");
    }
}

// The file on disk is what counts: when another copy of the program wrote it after this one read
// it, an end with unchanged options still writes them.
TEST_F(OptionFileTest, AFileChangedByAnotherCopyIsWrittenAgain)
{
    CheckOptionFile();
    AppOptions->Name = "Mine";
    ASSERT_TRUE(WriteOptions());
    writeOptionFile("<General><Name>Theirs</Name></General>");
    ASSERT_TRUE(WriteOptions());
    EXPECT_EQ(valueAt("QuorvanePreferences.General.Name"), "Mine");

    // Read over a changed record (a cancelled dialog reads the file again): the next write compares
    // the file's text.
    AppOptions->Name = "Changed";
    ReadOptions();
    EXPECT_EQ(AppOptions->Name, "Mine");
    const ino_t before = fileNumber();
    ASSERT_TRUE(WriteOptions());
    EXPECT_EQ(fileNumber(), before);
}

// The default title block of new diagrams is kept in the option file and read back.
TEST_F(OptionFileTest, TitleBlockDefaultsRoundTrip)
{
    CheckOptionFile();
    TitleBlockRec &block = AppOptions->TitleBlock.Record;
    TitleBlockRec factory;
    SetTitleBlockDefaults(factory);
    EXPECT_EQ(block.RowCount, factory.RowCount);
    block.RowCount = std::int16_t(factory.RowCount == 2 ? 3 : 2);
    block.EachPage = !factory.EachPage;
    const std::int16_t rows = block.RowCount;
    ASSERT_TRUE(WriteOptions());

    SetFactoryDefaults();
    EXPECT_EQ(AppOptions->TitleBlock.Record.RowCount, factory.RowCount);
    ReadOptions();
    EXPECT_EQ(AppOptions->TitleBlock.Record.RowCount, rows);
    EXPECT_EQ(AppOptions->TitleBlock.Record.EachPage, !factory.EachPage);

    // A copy of the options is a copy of the title block too, not a share of its picture.
    const AppOptionsRecType copy = *AppOptions;
    EXPECT_EQ(copy.TitleBlock.Record.RowCount, rows);
}

TEST_F(OptionFileTest, EveryStoredOptionReadsBackUnchanged)
{
    CheckOptionFile();
    AppOptionsRecType &o = *AppOptions;
    o.Name = "Ann <Admin> & co";
    o.AutoNameFromXML = true;
    o.ShowFilesInNestedFolders = false;
    o.PrinterOrientation = TPrinterOrientation::poLandscape;
    o.LowMemoryLimit = 123456789;
    o.DefaultTargetDocRef = -1;
    o.Tabs[14] = 99;
    o.ListEntryDetailsSetup[4].Script = "a]]>b";
    o.Tools[0].Name = "One";
    o.Tools[1].Name = "Two";
    o.Tools[4] = {"Five", "/bin/five", "\"%f\""};
    o.ReopenFiles[0] = "C:\\Models\\a.dfd";
    o.FontSubstitute[0] = {"Arial", 10, "Helvetica", 12};
    o.InheritanceGraphClasses[0] = "Shape";
    o.GlobalSearchResults = "line one\rline two";
    o.ImageFileCmdInBlack = true;
    o.TextInContents = true;
    ASSERT_TRUE(WriteOptions());
    EXPECT_EQ(valueAt("QuorvanePreferences.Tools#Count"), "3");

    const AppOptionsRecType written = o;
    SetFactoryDefaults();
    ReadOptions();
    EXPECT_EQ(LastError, 0);
    EXPECT_EQ(o.Name, written.Name);
    EXPECT_TRUE(o.AutoNameFromXML);
    EXPECT_FALSE(o.ShowFilesInNestedFolders);
    EXPECT_EQ(o.PrinterOrientation, TPrinterOrientation::poLandscape);
    EXPECT_EQ(o.LowMemoryLimit, 123456789);
    EXPECT_EQ(o.DefaultTargetDocRef, -1);
    EXPECT_EQ(o.Tabs[14], 99);
    EXPECT_EQ(o.ListEntryDetailsSetup[4].Script, "a]]>b");
    EXPECT_EQ(o.Tools[2].Name, "Five"); // gaps are closed up
    EXPECT_EQ(o.Tools[2].Parameters, "\"%f\"");
    EXPECT_EQ(o.Tools[4].Name, "");
    EXPECT_EQ(o.ReopenFiles[0], "C:\\Models\\a.dfd");
    EXPECT_EQ(o.FontSubstitute[0].SavedSize, 12);
    EXPECT_EQ(o.InheritanceGraphClasses[0], "Shape");
    EXPECT_EQ(o.GlobalSearchResults, "line one\r\nline two");
    EXPECT_TRUE(o.ImageFileCmdInBlack);
    EXPECT_TRUE(o.TextInContents);
    EXPECT_EQ(o.Replacements[2].Ch, "<");
    EXPECT_EQ(o.Replacements[2].Text, "&lt;");
}

// The Reopen lists hold paths as the file system names them: a folder in any script reads back
// whole, while a path Windows-1252 can hold is still written in it (as files of older versions
// have it) and read into the program's own form.
TEST_F(OptionFileTest, ReopenPathsInAnyScriptReadBackUnchanged)
{
    CheckOptionFile();
    AppOptionsRecType &o = *AppOptions;
    // The lists hold each path as the option file records it (a letter beyond Windows-1252 as its
    // reference), which reads back as the very path.
    const auto record = [](const QString &path) { return platform::FilePath::fromQString(path).recorded().value(); };
    const std::string cyrillic =
        record(QStringLiteral(
            "/home/u/\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b/\u043f\u043b\u0430\u043d.TXT"))
        + "[READONLY]";
    const std::string chinese = record(QStringLiteral("/home/u/\u6587\u6863/\u8ba1\u5212.PJ"));
    const std::string greek = record(QStringLiteral("/home/u/\u0388\u03b3\u03b3\u03c1\u03b1\u03c6\u03b1/x.SC"));
    const std::string latin = record(QStringLiteral("/home/u/Caf\u00e9/\u20ac.TXT"));
    o.ReopenFiles[0] = cyrillic;
    o.ReopenFiles[1] = greek;
    o.ReopenFiles[2] = latin;
    o.ReopenProjects[0] = chinese;
    ASSERT_TRUE(WriteOptions());
    // The path Windows-1252 holds is written in its bytes, as every other text of the file.
    EXPECT_NE(fileText(optionFile()).find("<Path>/home/u/Caf\xe9/\x80.TXT</Path>"), std::string::npos);

    SetFactoryDefaults();
    ReadOptions();
    EXPECT_EQ(LastError, 0);
    EXPECT_EQ(o.ReopenFiles[0], cyrillic);
    EXPECT_EQ(o.ReopenFiles[1], greek);
    EXPECT_EQ(o.ReopenFiles[2], latin);
    EXPECT_EQ(o.ReopenFiles[3], "");
    EXPECT_EQ(o.ReopenProjects[0], chinese);
}

// An entry dialog turns automatic saving off only while it is open; a write in between (a dialog
// tool's script writes the options) must not store it as the user's choice.
TEST_F(OptionFileTest, AutoSaveSuspendedForADialogIsStoredAsOn)
{
    CheckOptionFile();
    AppOptions->AutoSave = true;
    SuspendAutoSave();
    ASSERT_TRUE(WriteOptions());
    EXPECT_FALSE(AppOptions->AutoSave);
    EXPECT_EQ(valueAt("QuorvanePreferences.General.AutoSave"), "true");
    ResumeAutoSave();
    EXPECT_TRUE(AppOptions->AutoSave);

    AppOptions->AutoSave = false;
    SuspendAutoSave();
    ASSERT_TRUE(WriteOptions());
    ResumeAutoSave();
    EXPECT_EQ(valueAt("QuorvanePreferences.General.AutoSave"), "false");
}

TEST_F(OptionFileTest, OldCopyReplacesAMissingOptionFileOnly)
{
    QDir().mkpath(tmp.path() + "/config/Brantock Software");
    const QString old = tmp.path() + "/config/Brantock Software/Quorvane.OLD";
    ASSERT_TRUE(WriteFileBytes(old, "<QuorvanePreferences><General><Name>Olde</Name>"
                                    "<Version>1100</Version></General></QuorvanePreferences>"));
    CheckOptionFile();
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_EQ(AppOptions->Name, "Olde");
    EXPECT_EQ(browserAsked, 1); // the recovered file has no custom browser
    EXPECT_EQ(valueAt("QuorvanePreferences.General.Version"), "1300");

    ASSERT_TRUE(
        WriteFileBytes(old, "<QuorvanePreferences><General><Name>Stale</Name></General></QuorvanePreferences>"));
    CheckOptionFile();
    EXPECT_EQ(AppOptions->Name, "Olde");
    EXPECT_TRUE(QFile::exists(old));
}

TEST_F(OptionFileTest, ListsFollowWhatTheFileHolds)
{
    writeOptionFile("<ReopenFiles><Path>a</Path><Path>b</Path><Path>c</Path></ReopenFiles>"
                    "<ReopenProjects></ReopenProjects><FontSubstitutions></FontSubstitutions>"
                    "<Tools><Tool><Name>T1</Name></Tool></Tools>");
    CreateAppOptions();
    SetFactoryDefaults();
    OptionFileName = optionFile().toStdString();
    AppOptionsRecType &o = *AppOptions;
    for (int i = 0; i < 5; ++i) {
        o.ReopenFiles[static_cast<size_t>(i)] = "old" + std::to_string(i);
        o.ReopenProjects[static_cast<size_t>(i)] = "p";
        o.Tools[static_cast<size_t>(i)].Name = "tool";
    }
    o.FontSubstitute[0].DisplayedName = "Kept";
    ReadOptions();
    EXPECT_EQ(o.ReopenFiles[2], "c");
    EXPECT_EQ(o.ReopenFiles[3], "");
    EXPECT_EQ(o.ReopenProjects[0], "");
    EXPECT_EQ(o.FontSubstitute[0].DisplayedName, "Kept");
    EXPECT_EQ(o.Tools[0].Name, "T1");
    EXPECT_EQ(o.Tools[1].Name, "");
}

TEST_F(OptionFileTest, ValuesConvertByTheirKind)
{
    writeOptionFile("<General><AutoSavePeriod>soon</AutoSavePeriod><AutoSave>True</AutoSave>"
                    "<HintPause>900</HintPause><LimitTeamTo10000>true</LimitTeamTo10000>"
                    "<ListFieldSectionFormatWithHTML>true</ListFieldSectionFormatWithHTML>"
                    "<MacDrives>x</MacDrives><Version>1100</Version><!-- hand note --></General>"
                    "<GlobalSearch><Surprise>1</Surprise></GlobalSearch>");
    CreateAppOptions();
    SetFactoryDefaults();
    OptionFileName = optionFile().toStdString();
    AppOptions->AutoSave = true;
    ReadOptions();
    EXPECT_EQ(AppOptions->AutoSavePeriod, 0);
    EXPECT_FALSE(AppOptions->AutoSave);
    EXPECT_EQ(AppOptions->HintPause, 900);
    EXPECT_TRUE(AppOptions->LimitTeamEntries);
    EXPECT_EQ(AppOptions->ListFieldSectionFormat, 2);
    EXPECT_EQ(AppOptions->Version, 1300);
    EXPECT_EQ(LastError, 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(OptionFileTest, UnexpectedDataIsReportedOnceAndTheRestStillRead)
{
    writeOptionFile("<General><Bogus>1</Bogus><Name>Kim</Name><Other>2</Other></General>"
                    "<ContentsView><Nope>true</Nope></ContentsView><Mystery/>"
                    "<Tabs><Tab>3</Tab><Tab>5</Tab><Tab>7</Tab><Tab>1</Tab><Tab>1</Tab><Tab>1</Tab><Tab>1</Tab>"
                    "<Tab>1</Tab><Tab>1</Tab><Tab>1</Tab><Tab>1</Tab><Tab>1</Tab><Tab>1</Tab><Tab>1</Tab>"
                    "<Tab>1</Tab><Tab>16</Tab></Tabs>");
    CreateAppOptions();
    SetFactoryDefaults();
    OptionFileName = optionFile().toStdString();
    ReadOptions();
    EXPECT_EQ(AppOptions->Name, "Kim");
    EXPECT_EQ(AppOptions->Tabs[1], 5);
    EXPECT_EQ(LastError, 2743);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(OptionFileTest, AHandEditedPrologBeforeTheRootIsNoForeignFile)
{
    // Editors add a byte-order mark, a declaration, comments or a document type; the options after
    // them are read, and stray text between the groups is no unexpected data.
    const std::string prologs[] = {
        "\xEF\xBB\xBF",
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<!-- my settings -->\r\n",
        "<!DOCTYPE QuorvanePreferences [\r\n<!ENTITY me \"Kim\">\r\n]>\r\n",
    };
    for (const std::string &prolog : prologs) {
        QDir().mkpath(tmp.path() + "/config/Brantock Software");
        ASSERT_TRUE(WriteFileBytes(optionFile(), prolog
                                                     + "<QuorvanePreferences>note<General><Name>Kim</Name>"
                                                       "</General></QuorvanePreferences>"));
        OptionFileEndRequested = false;
        CheckOptionFile();
        EXPECT_FALSE(OptionFileEndRequested) << prolog;
        CreateAppOptions();
        SetFactoryDefaults();
        OptionFileName = optionFile().toStdString();
        LastError = 0;
        ReadOptions();
        EXPECT_EQ(AppOptions->Name, "Kim") << prolog;
        EXPECT_EQ(LastError, 0) << prolog;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(OptionFileTest, ForeignFileIsRefusedAndNeverOverwritten)
{
    QDir().mkpath(tmp.path() + "/config/Brantock Software");
    const std::string foreign = "<Budget><Total>12</Total></Budget>";
    ASSERT_TRUE(WriteFileBytes(optionFile(), foreign));
    Interactive = false;
    CheckOptionFile();
    EXPECT_TRUE(OptionFileEndRequested);
    ASSERT_EQ(boxes.size(), 1u); // shown even while boxes are off
    EXPECT_EQ(boxes[0].kind, BoxKind::Information);
    EXPECT_NE(boxes[0].text.find(optionFile().toStdString()), std::string::npos);
    EXPECT_FALSE(WriteOptions());
    EXPECT_EQ(fileText(optionFile()), foreign);

    const std::string binary("\x01\x02 not xml at all", 18);
    ASSERT_TRUE(WriteFileBytes(optionFile(), binary));
    OptionFileEndRequested = false;
    CheckOptionFile();
    EXPECT_TRUE(OptionFileEndRequested);
    EXPECT_EQ(fileText(optionFile()), binary);
}

TEST_F(OptionFileTest, ReadOnlyOptionFileIsReportedAndKept)
{
    CheckOptionFile();
    QFile::setPermissions(optionFile(), QFileDevice::ReadOwner);
    if (QFileInfo(optionFile()).isWritable())
        GTEST_SKIP() << "running with rights that ignore file permissions";
    const std::string before = fileText(optionFile());
    AppOptions->Name = "changed";
    EXPECT_FALSE(WriteOptions());
    EXPECT_EQ(LastError, 2875);
    EXPECT_EQ(fileText(optionFile()), before);
}

TEST_F(OptionFileTest, UnwritableFolderReportsPreferencesError)
{
    CreateAppOptions();
    SetFactoryDefaults();
    OptionFileName = (tmp.path() + "/no/such/folder/Quorvane.ini").toStdString();
    EXPECT_FALSE(WriteOptions());
    EXPECT_EQ(LastError, 2630);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(OptionFileTest, IDReuseIsOfferedOncePerRunAndYesIsStored)
{
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        CheckOptionFile();
        AppOptions->NoReuseIDs = true;
        AskIDReusePending = true;
        std::vector<std::string> asked;
        SetMessageBoxHandler([&](const BoxRequest &r) {
            asked.push_back(r.text);
            return yes ? BoxAnswer::Yes : BoxAnswer::No;
        });
        AskEnableIDReuse();
        AskEnableIDReuse();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].substr(0, 16), "ENABLE REUSE IDS");
        EXPECT_FALSE(AskIDReusePending);
        EXPECT_EQ(AppOptions->NoReuseIDs, !yes);
        if (yes) {
            EXPECT_EQ(valueAt("QuorvanePreferences.General.NoReuseIDs"), "false");
        }
    }
}

TEST(OptionWindowPlace, StoredPlaceIsKeptOnTheDesktop)
{
    struct Case {
        std::int16_t top, left, width, height;
        int monitors;
        QRect expected;
    } cases[] = {
        {10, 1900, 800, 600, 1, QRect(0, 10, 800, 600)}, {-20, 5, 800, 600, 1, QRect(5, 0, 800, 600)},
        {-20, 5, 800, 600, 2, QRect(5, -20, 800, 600)},  {100, 100, 800, 1200, 1, QRect(100, 0, 800, 1080)},
        {50, 60, 640, 480, 1, QRect(60, 50, 640, 480)},
    };
    for (const Case &c : cases) {
        AppOptionsRecType o;
        o.WindowTop = c.top;
        o.WindowLeft = c.left;
        o.WindowWidth = c.width;
        o.WindowHeight = c.height;
        EXPECT_EQ(PlaceStoredWindow(o, QRect(0, 0, 1920, 1080), c.monitors), c.expected) << c.top << "," << c.left;
    }
}

TEST_F(OptionFileTest, FrameworkStartsAndEndsThroughItsHooks)
{
    RegisterOptionFileHooks();
    writeOptionFile("<General><AutoSavePeriod>120</AutoSavePeriod><ProjectFolder>/p</ProjectFolder>"
                    "<HintPause>1234</HintPause></General>");
    Hooks.CheckOptionFile();
    EXPECT_EQ(Options().AutoSavePeriod, 120);
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 1234);
    EXPECT_EQ(Options().ProjectFolder, "/p");
    Options().ProjectFolder = "/elsewhere";
    Hooks.WriteOptions();
    EXPECT_EQ(valueAt("QuorvanePreferences.General.ProjectFolder"), "/elsewhere");
    EXPECT_EQ(valueAt("QuorvanePreferences.General.AutoSavePeriod"), "120");
    Hooks = AppHooks();
    SetFactoryDefaults();
}

// The Open Code dialog's filter comes from the language preferences of the option file in use:
// built at start-up (with the factory filters when the file leaves none) and again when a ".INI"
// argument switches to another option file.
TEST_F(OptionFileTest, CodeFileFilterFollowsTheOptionFileInUse)
{
    RegisterOptionFileHooks();
    RegisterDialogServices();
    OptionFileHooks.askToConfigureBrowser.Replace([this] { ++browserAsked; });
    const std::string noFilters = "<LanguageSpecific>"
                                  "<Preference><FilterName/><Filter/></Preference>"
                                  "<Preference><FilterName/><Filter/></Preference>"
                                  "<Preference><FilterName/><Filter/></Preference>"
                                  "<Preference><FilterName/><Filter/></Preference></LanguageSpecific>";
    writeOptionFile(noFilters);
    CodeFileFilter.clear();
    Hooks.CheckOptionFile();
    EXPECT_EQ(CodeFileFilter, "C/C++ (*.h;*.c)|*.h;*.c|Pascal/Delphi (*.pas)|*.pas|Fortran/Basic (*.f;*.b)|*.f;*.b|"
                              "Report/List (*.rp;*.list)|*.rp;*.list");

    const QString other = tmp.path() + "/other.ini";
    ASSERT_TRUE(WriteFileBytes(other, "<QuorvanePreferences><LanguageSpecific>"
                                      "<Preference><FilterName>Ada</FilterName><Filter>*.adb</Filter></Preference>"
                                      "</LanguageSpecific></QuorvanePreferences>"));
    Hooks.UseOptionFile(other.toStdString());
    EXPECT_EQ(CodeFileFilter.substr(0, 10), "Ada|*.adb|");

    ResetRuntimeDialogOptions();
    DialogHooks = DialogServices{};
    Hooks = AppHooks();
    CodeFileFilter.clear();
}

TEST_F(OptionFileTest, AHomeFolderOutsideWindows1252KeepsItsOwnOptionFile)
{
    // "Łukasz" has no Windows-1252 spelling: the option file must still land in that user's folder,
    // not in a system-wide one, and what is written there must be read back.
    const QString home = tmp.path() + QString::fromUtf8("/\xC5\x81ukasz/.config");
    qputenv("XDG_CONFIG_HOME", home.toLocal8Bit());
    const QString expected = home + "/Brantock Software/Quorvane.ini";
    EXPECT_EQ(GetOptionFileLocalPath(), expected);

    CheckOptionFile();
    ASSERT_TRUE(QFile::exists(expected));
    EXPECT_EQ(OptionFileLocalPath(), expected);
    AppOptions->Name = "Lukasz";
    ASSERT_TRUE(WriteOptions());
    AppOptions.reset();
    CheckOptionFile();
    EXPECT_EQ(AppOptions->Name, "Lukasz");
    EXPECT_FALSE(QFileInfo::exists("/Brantock Software")) << "nothing went to a shared folder";
}

// An option file cut short (a full disk, a copy that stopped) is read as far as it goes and said to
// be so, once, naming the file; neither the start, a change of Preferences nor the end writes it
// over without the user's Yes, and a Yes keeps the file as it was beside it.
TEST_F(OptionFileTest, AnOptionFileCutShortIsSaidSoAndWrittenOverOnlyWithAYes)
{
    CheckOptionFile();
    AppOptions->Tools[0] = {"One", "/bin/one", "%f"};
    AppOptions->ReopenFiles[0] = "/models/a.dfd";
    AppOptions->Name = "Kim";
    ASSERT_TRUE(WriteOptions());
    const std::string whole = fileText(optionFile());
    ASSERT_GT(whole.size(), 1000u);
    const QString copy = tmp.path() + "/config/Brantock Software/Quorvane (damaged copy).ini";

    for (const int percent : {30, 60, 95}) {
        for (const BoxAnswer answer : {BoxAnswer::No, BoxAnswer::Yes}) {
            SCOPED_TRACE(std::to_string(percent) + "% " + (answer == BoxAnswer::Yes ? "Yes" : "No"));
            const std::string cut = whole.substr(0, whole.size() * percent / 100);
            ASSERT_TRUE(WriteFileBytes(optionFile(), cut));
            QFile::remove(copy);
            AppOptions.reset();
            boxes.clear();
            CheckOptionFile();
            ASSERT_EQ(boxes.size(), 1u) << "said once";
            EXPECT_NE(boxes[0].text.find(optionFile().toStdString()), std::string::npos) << boxes[0].text;
            EXPECT_NE(boxes[0].text.find("cut short"), std::string::npos) << boxes[0].text;
            EXPECT_EQ(fileText(optionFile()), cut) << "the start writes nothing over it";

            // A Preferences change, then the end: each write asks first.
            yesNoAnswer = answer;
            AppOptions->ShowWelcomeScreen = !AppOptions->ShowWelcomeScreen;
            boxes.clear();
            EXPECT_EQ(WriteOptions(), answer == BoxAnswer::Yes);
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes[0].kind, BoxKind::YesNo);
            EXPECT_TRUE(boxes[0].noByDefault);
            if (answer == BoxAnswer::No) {
                EXPECT_FALSE(WriteOptions());
                EXPECT_EQ(fileText(optionFile()), cut) << "No leaves the file as it was";
                EXPECT_FALSE(QFile::exists(copy));
            } else {
                EXPECT_EQ(fileText(copy), cut) << "the file as it was is kept beside it";
                EXPECT_EQ(valueAt("QuorvanePreferences.General.ShowWelcomeScreen"),
                          AppOptions->ShowWelcomeScreen ? "true" : "false");
                boxes.clear();
                EXPECT_TRUE(WriteOptions());
                EXPECT_TRUE(boxes.empty()) << "asked once: the file is whole again";
            }
            yesNoAnswer = BoxAnswer::Ok;
        }
    }
}
