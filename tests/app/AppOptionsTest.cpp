#include "app/options/AppOptions.h"
#include "runtime/files/Folders.h"
#include "runtime/files/UserFolders.h"
#include "runtime/options/RuntimeOptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(AppOptions, FactoryValues)
{
    SetFactoryDefaults();
    const AppOptionsRecType &o = *AppOptions;
    for (size_t n = 0; n < 15; ++n)
        EXPECT_EQ(o.Tabs[n], 2 * static_cast<int>(n + 1));
    for (size_t n = 0; n < 5; ++n)
        EXPECT_EQ(o.ListEntryDetailsSetup[n].SetupName, "Untitled Setup " + std::to_string(n + 1));
    EXPECT_EQ(o.ListEntryDetailsSetup[0].Types, 2147483647);
    EXPECT_FALSE(o.EntityConnectInContents);
    EXPECT_FALSE(o.TextInContents);
    EXPECT_TRUE(o.CaptionInContents);
    EXPECT_TRUE(o.TableInContents);
    EXPECT_FALSE(o.ShowRequirementMatrix);
    EXPECT_TRUE(o.ShowHTML);
    EXPECT_FALSE(o.HTMLforScreen);
    EXPECT_EQ(o.Version, 0);
    EXPECT_EQ(o.ClipboardDPI, ScreenPixelsPerInch);
    EXPECT_EQ(o.DefaultTargetDocRef, -1);
    EXPECT_EQ(platform::FilePath::fromRecorded(o.CustomFolder), GetUserDocumentsFolder());
    EXPECT_EQ(o.LangPrefs[3].FilterName, "Report/List (*.rp;*.list)");
    EXPECT_EQ(o.LangPrefs[0].Filter, "*.h;*.c");
    EXPECT_EQ(o.PaperSize[3].YPixels, 757);
    EXPECT_EQ(o.Replacements[0].Ch, "\"");
    EXPECT_EQ(o.Replacements[4].Ch, "");
    // The user's own files (simulations, scripts with the matrix's Matrix.xml, the scrapbook,
    // document templates) are written: they go to the user's documents, not beside the program.
    const std::pair<std::string, std::string> folders[] = {{o.SimulationFolder, "Simulation"},
                                                           {o.ScriptPath, "HTML Scripts"},
                                                           {o.ScrapbookFolder, "Scrapbook"},
                                                           {o.DocumentTemplatesPath, "Document Templates"},
                                                           {DocumentTemplatesPathOption(), "Document Templates"}};
    for (const auto &[value, name] : folders) {
        EXPECT_EQ(value, "%%DocumentFolder\\Quorvane\\" + name);
        EXPECT_EQ(ExpandFolderMacros(value), GetUserDocumentsFolder().appended("\\Quorvane\\" + name));
    }
    // Until a project is chosen, the project folder is the user's own, not the program's.
    EXPECT_EQ(platform::FilePath::fromRecorded(o.ProjectFolder), GetUserProjectFolder());
    EXPECT_EQ(GetUserProjectFolder(), GetUserDocumentsFolder().appended("/Quorvane"));
    // The runtime library now sees these options.
    EXPECT_EQ(CustomFolderOption(), o.CustomFolder);
}

TEST(AppOptions, AutoSaveIsSuspendedAroundADetailDialog)
{
    SetFactoryDefaults();
    AppOptionsRecType &o = *AppOptions;
    o.AutoSave = false;
    SuspendAutoSave();
    ResumeAutoSave();
    EXPECT_FALSE(o.AutoSave);

    o.AutoSave = true;
    SuspendAutoSave();
    EXPECT_FALSE(o.AutoSave);
    EXPECT_TRUE(AutoSaveSuspended);
    ResumeAutoSave();
    EXPECT_TRUE(o.AutoSave);
    o.AutoSave = false;
    ResumeAutoSave();
    EXPECT_FALSE(o.AutoSave);
}

// The first start makes the factory folders in the user's documents and gives the scripts folder
// the sample scripts the installation keeps beside the program; what the user has is kept.
TEST(AppOptions, FactoryUserFoldersAreMadeWithTheInstalledFiles)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    struct KeptEnvironment {
        std::vector<std::pair<const char *, QByteArray>> values;
        KeptEnvironment()
        {
            for (const char *name : {"HOME", "XDG_CONFIG_HOME"})
                values.push_back({name, qgetenv(name)});
        }
        ~KeptEnvironment()
        {
            for (const auto &[name, value] : values) {
                if (value.isNull())
                    qunsetenv(name);
                else
                    qputenv(name, value);
            }
        }
    } kept;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
    const QString shipped = home.filePath("program/HTML Scripts");
    QDir().mkpath(shipped);
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(shipped + "/Sample.HS", "sample");

    const QString scripts = ExpandToLocalPath(kFactoryScriptFolder).toQString();
    ASSERT_TRUE(scripts.startsWith(home.path())) << scripts.toStdString();
    EXPECT_TRUE(MakeFactoryUserFolder(kFactoryScrapbookFolder, ""));
    EXPECT_TRUE(QFileInfo(ExpandToLocalPath(kFactoryScrapbookFolder).toQString()).isDir());
    ASSERT_FALSE(QFileInfo::exists(scripts));
    EXPECT_TRUE(MakeFactoryUserFolder(kFactoryScriptFolder, shipped.toStdString()));
    QFile sample(scripts + "/Sample.HS");
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    EXPECT_EQ(sample.readAll(), "sample");
    // A folder that exists is the user's: nothing is copied into it again.
    QFile::remove(scripts + "/Sample.HS");
    EXPECT_TRUE(MakeFactoryUserFolder(kFactoryScriptFolder, shipped.toStdString()));
    EXPECT_FALSE(QFile::exists(scripts + "/Sample.HS"));
    // A folder the user chose is never made.
    EXPECT_FALSE(MakeFactoryUserFolder("%%DocumentFolder\\Elsewhere", shipped.toStdString()));
    EXPECT_FALSE(QFileInfo::exists(ExpandToLocalPath("%%DocumentFolder\\Elsewhere").toQString()));
}
