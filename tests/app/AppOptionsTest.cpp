#include "app/options/AppOptions.h"
#include "runtime/files/Folders.h"
#include "runtime/options/RuntimeOptions.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(o.CustomFolder, GetUserDocumentsFolder());
    EXPECT_EQ(o.LangPrefs[3].FilterName, "Report/List (*.rp;*.list)");
    EXPECT_EQ(o.LangPrefs[0].Filter, "*.h;*.c");
    EXPECT_EQ(o.PaperSize[3].YPixels, 757);
    EXPECT_EQ(o.Replacements[0].Ch, "\"");
    EXPECT_EQ(o.Replacements[4].Ch, "");
    EXPECT_EQ(o.DocumentTemplatesPath, "%%ApplicationFolder\\Document Templates");
    // The simulation's data files, charts and scripts are written: they go to the user's
    // documents, not beside the program.
    EXPECT_EQ(o.SimulationFolder, "%%DocumentFolder\\Quorvane\\Simulation");
    EXPECT_EQ(ExpandFolderMacros(o.SimulationFolder), GetUserDocumentsFolder() + "\\Quorvane\\Simulation");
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
