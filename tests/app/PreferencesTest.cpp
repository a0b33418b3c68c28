/*
 * Drives the preferences dialog, the folder relocation dialog and the option file behind them,
 * mostly through the widgets and button handlers a user would reach. Fixture tests begin with
 * factory defaults written to an option file in a temporary folder. Opening the preferences dialog
 * reads that file again and fills the controls; OK turns the controls back into AppOptions and
 * writes the file. A test that wants the dialog to show a value therefore calls WriteOptions
 * before it constructs the dialog. AppOptions, OptionFileName, WindowHistory and the hooks are
 * global, so what one test leaves there is visible to the next unless it is reset.
 */
#include "AppTestSupport.h"
#include "runtime/files/FolderOptions.h"
#include "runtime/ModalHelper.h"

#include "app/clipboard/PrivateClipboard.h"
#include "app/core/WindowHistory.h"
#include "app/dialogs/TPreferencesDlg.h"
#include "app/dialogs/TRelocateFoldersDlg.h"
#include "app/options/AppOptions.h"
#include "app/options/OptionFile.h"
#include "app/services/AppHooks.h"
#include "app/services/DictionaryServices.h"
#include "platform/CodePage.h"
#include "runtime/files/FileBytes.h"
#include "runtime/files/Folders.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/draw/DrawingOptions.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>

namespace {

// Gives each test its own option file, so that OK in a dialog writes into the temporary folder and
// not to a user's real settings.
class PreferencesTest : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Dropping the old object before creating a new one keeps values of an earlier test from
        // surviving in fields that the defaults might not touch.
        AppOptions.reset();
        CreateAppOptions();
        SetFactoryDefaults();
        // The clipboard resolution is worked out from the screen resolution, so it is pinned here;
        // the 384 expected further down is 4 * 96.
        ScreenPixelsPerInch = 96;
        // The name has to be set before WriteOptions, which writes to whatever file OptionFileName
        // names. It is held as Windows-1252 bytes, hence the conversion.
        OptionFileName = platform::toCp1252(dir.filePath("Quorvane.ini"));
        ASSERT_TRUE(WriteOptions());
    }
    void TearDown() override
    {
        // Handlers set by the tests capture locals by reference, and those locals are gone once
        // the test body has returned.
        SetFileDialogHandler(nullptr);
        OptionFileName.clear();
        FrameFixture::TearDown();
    }
    // Finds a check box by its Qt object name and gives null when there is none, so a renamed
    // control shows up here at run time and not when compiling.
    QCheckBox *box(TPreferencesDlg &dlg, const char *name) { return dlg.findChild<QCheckBox *>(name); }
    QTemporaryDir dir;
};

} // namespace

// Checks the conversion rules on their own, without a dialog or an option file.
TEST(PreferenceRules, ShownAndStoredValues)
{
    using namespace PreferenceRules;
    // Seconds become whole minutes, rounded down and held within 1 to 99. So 90 s gives 1, 0 s and
    // 59 s are raised to 1, and 100000 s, which is 1666 minutes, is cut to 99.
    struct {
        std::int32_t seconds;
        int shown;
    } periods[] = {{90, 1}, {0, 1}, {600, 10}, {59, 1}, {100000, 99}};
    for (const auto &c : periods)
        EXPECT_EQ(AutoSaveMinutesShown(c.seconds), c.shown) << c.seconds;
    EXPECT_EQ(AutoSavePeriodStored(1), 60);

    // High means four times the screen resolution: at 96 that is 384, and 300 does not count as
    // high.
    EXPECT_TRUE(ClipboardHighShown(384, 96));
    EXPECT_FALSE(ClipboardHighShown(300, 96));
    EXPECT_EQ(ClipboardDPIStored(true, 96), 384);
    EXPECT_EQ(ClipboardDPIStored(false, 96), 96);

    // The colon is added only to a name that lacks it, and an empty name stays empty instead of
    // becoming a lone colon.
    EXPECT_EQ(DefaultNamespaceStored("Bank"), "Bank:");
    EXPECT_EQ(DefaultNamespaceStored("Bank:"), "Bank:");
    EXPECT_EQ(DefaultNamespaceStored(""), "");
    EXPECT_EQ(UpperExtension(".spc"), ".SPC");

    // The names have a gap: slots 0 and 3 are used, 1 and 2 are empty. The grid closes the gap and
    // then adds the current user, so carl lands in slot 2.
    std::array<std::string, 100> names{};
    names[0] = "ann";
    names[3] = "bob";
    const auto shown = UserGridShown(names, "carl");
    EXPECT_EQ(shown[0], "ann");
    EXPECT_EQ(shown[1], "bob");
    EXPECT_EQ(shown[2], "carl");
    // A current user who is already listed is not added twice, so the slot after bob stays empty.
    EXPECT_EQ(UserGridShown(names, "bob")[2], "");
    // Storing closes gaps as well: bob moves from slot 3 to slot 1 and slot 3 is left empty.
    const auto stored = UserNamesStored(names);
    EXPECT_EQ(stored[1], "bob");
    EXPECT_EQ(stored[3], "");
}

TEST_F(PreferencesTest, OpensWithTheFileNotTheMemoryAndStoresByTheRules)
{
    // The file gets 90 seconds and memory then gets 3000. The dialog has to show 1 minute, from
    // the file; 50 would mean that it had used the memory.
    AppOptions->AutoSavePeriod = 90;
    AppOptions->SpecExtension = ".spc";
    ASSERT_TRUE(WriteOptions());
    AppOptions->AutoSavePeriod = 3000; // changed in memory only
    AppOptions->ShowStructureModels = true;

    TPreferencesDlg dlg;
    EXPECT_EQ(dlg.AutosavePeriodEdit->value(), 1);
    dlg.DefaultNamespaceComboBox->setEditText("Bank");
    dlg.Tabs[2]->setText("x");
    dlg.SpecExtensionEdit->setText(".spc");
    dlg.HighRadioButton->setChecked(true);
    // The box and the option have opposite senses: clearing the warning box stores
    // IgnoreNonStandardDPI as true.
    box(dlg, "WarnNot96DPICheckBox")->setChecked(false);
    // The radio buttons are indexed from 0 but the option counts from 1, so index 2 is stored as
    // 3. The double-click group below differs: its button id is stored as it is.
    dlg.DialogPositionRadios[2]->setChecked(true);
    dlg.DoubleclickActionGroup->button(5)->setChecked(true);
    // Taken so that the end of the test can show that the neighbour of the tab given the text "x"
    // was left alone.
    const std::int16_t tab3 = AppOptions->Tabs[3];
    AppOptions->HintPause = 777; // the tool-tip delay has no control; OK applies the stored one

    dlg.OKBtnClick();
    const AppOptionsRecType &o = *AppOptions;
    // The spin box knows only whole minutes, so the 90 seconds of the file come back as 1 * 60
    // after OK, even though nobody touched the control.
    EXPECT_EQ(o.AutoSavePeriod, 60);
    EXPECT_EQ(o.DefaultNamespace, "Bank:");
    EXPECT_EQ(o.SpecExtension, ".SPC");
    EXPECT_EQ(o.ClipboardDPI, 384);
    EXPECT_TRUE(o.IgnoreNonStandardDPI);
    EXPECT_EQ(o.DialogPosition, 3);
    EXPECT_EQ(o.DoubleclickAction, 5);
    EXPECT_EQ(o.Tabs[3], tab3);
    EXPECT_FALSE(dlg.fTabsChanged); // set by typing only
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 777);

    // Written: a fresh read gives the same values.
    AppOptions->AutoSavePeriod = 1;
    // AutoSavePeriod was just set to 1 in memory, so the 60 expected next can come only from the
    // file.
    ReadOptions();
    EXPECT_EQ(AppOptions->AutoSavePeriod, 60);
    EXPECT_EQ(AppOptions->DefaultNamespace, "Bank:");

    // Every table check box round-trips both ways.
    TPreferencesDlg again;
    // StoreControls writes into the record it is given, so the flipped values stay in this copy
    // and the global options keep theirs.
    AppOptionsRecType copy = *AppOptions;
    // Flipping from the current state makes each box differ from what the file holds. A box that
    // was not stored, or not filled again, would then show its old state in the third dialog.
    for (QCheckBox *b : again.findChildren<QCheckBox *>())
        b->setChecked(!b->isChecked());
    again.StoreControls(copy);
    TPreferencesDlg third;
    // The constructor has already filled the controls from the file; this second fill replaces
    // those values with the flipped ones.
    third.FillControls(copy);
    // Boxes are paired by object name, so the names have to be present and unique within the
    // dialog.
    for (QCheckBox *b : again.findChildren<QCheckBox *>())
        EXPECT_EQ(third.findChild<QCheckBox *>(b->objectName())->isChecked(), b->isChecked())
            << b->objectName().toStdString();
}

TEST_F(PreferencesTest, CaptionsShowALiteralAmpersandAndTheAccessBoxIsOff)
{
    TPreferencesDlg dlg;
    for (const char *name : {"ShowCodeGenerationCheckBox", "ShowHTMLCheckBox", "MaintainClipboardFileCheckBox"}) {
        QCheckBox *check = box(dlg, name);
        ASSERT_NE(check, nullptr) << name;
        // Qt shows "&&" as one "&"; a lone "&" would underline the next letter instead.
        const QString text = check->text();
        EXPECT_TRUE(text.contains("&&")) << text.toStdString();
        // With the pairs taken out, an ampersand that is still there must have stood alone.
        EXPECT_FALSE(QString(text).remove("&&").contains('&')) << text.toStdString();
    }

    EXPECT_TRUE(dlg.PreferenceLabel->text().endsWith(dir.filePath("Quorvane.ini")))
        << "the real path, letter case and all: " << dlg.PreferenceLabel->text().toStdString();

    AppOptions->AllUsersReadWriteAccess = true;
    // Without this write the next dialog would read the older value back from the file and the
    // check at the end would prove nothing.
    ASSERT_TRUE(WriteOptions());
    TPreferencesDlg again;
    QCheckBox *access = box(again, "AllUsersReadWriteAccessCheckBox");
    ASSERT_NE(access, nullptr);
    EXPECT_FALSE(access->isEnabled());
    EXPECT_FALSE(access->toolTip().isEmpty());
    AppOptionsRecType stored = *AppOptions;
    // A disabled box still takes part in storing; the value that came from the file has to pass
    // through it unchanged.
    again.StoreControls(stored);
    EXPECT_TRUE(stored.AllUsersReadWriteAccess) << "the stored value is kept";
}

TEST_F(PreferencesTest, TheSensitivitySliderStandsBesideItsCaption)
{
    TPreferencesDlg dlg;
    dlg.show();
    // Taller than it needs (as the program shows it, or as the user makes it): the room left over
    // must not come between the slider and its caption.
    dlg.resize(dlg.width(), dlg.height() + 300);
    // The slider is on the last page. A tab page that is not current may not have been laid out
    // for the new size, so it is brought to the front before any geometry is read.
    dlg.Pages->setCurrentIndex(dlg.Pages->count() - 1);
    // Lets the pending resize and layout events run; until then the geometry may still be the old
    // one.
    QCoreApplication::processEvents();
    // Widget geometry is relative to the parent, so the two middles can be compared only while the
    // caption and the slider lie directly on the same page.
    QWidget *page = dlg.SensitivityTrackBar->parentWidget();
    QLabel *caption = nullptr;
    for (QLabel *label : page->findChildren<QLabel *>())
        if (label->text() == QStringLiteral("Mouse Drag Sensitivity:"))
            caption = label;
    ASSERT_NE(caption, nullptr);
    // A label shows its text in the middle of its height.
    const int captionMiddle = caption->geometry().center().y();
    const int sliderMiddle = dlg.SensitivityTrackBar->geometry().center().y();
    // Two text lines of play allow for differences between styles and fonts, yet are far less than
    // the 300 extra pixels a badly stretched row could put between them.
    EXPECT_LE(std::abs(captionMiddle - sliderMiddle), 2 * caption->fontMetrics().height())
        << "caption at " << captionMiddle << ", slider at " << sliderMiddle;
}

TEST_F(PreferencesTest, TeamDictionaryDisablesTheTeamLimits)
{
    // The hook is replaced before the dialog is built, because the checks read the enabled state
    // straight after construction.
    DictionaryHooks.CurrentDictionaryIsTeam.Replace([] { return true; });
    AppOptions->ShortMaxEntryID = 20000;
    TPreferencesDlg dlg;
    EXPECT_FALSE(dlg.LimitTeamEntriesCheckBox->isEnabled());
    EXPECT_FALSE(dlg.ShortMaxEntryIDSpinEdit->isEnabled());
    // OK runs with the limit controls disabled, and the limit must come through with its value
    // unchanged.
    dlg.OKBtnClick();
    EXPECT_EQ(AppOptions->ShortMaxEntryID, 20000);
}

TEST_F(PreferencesTest, WriteToFileRefusesOtherExtensions)
{
    apptest::BoxRecorder boxes;
    TPreferencesDlg dlg;
    const QString txt = dir.filePath("copy.txt");
    // Replaces the file picker of this one dialog, so the button handler runs without opening a
    // window.
    dlg.AskPreferenceFileToSave = [&](const QString &, const QString &) { return txt; };
    dlg.WriteToFileBtnClick();
    EXPECT_FALSE(QFile::exists(txt));
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("INVALID NAME"), std::string::npos);
    // The refusal is reported by the message box alone; no error code is left behind for later
    // code to trip over.
    EXPECT_EQ(LastError, 0);

    // A name without an extension is accepted and gets .INI added, whereas copy.txt above was
    // refused because it has a different one.
    const QString ini = dir.filePath("copy");
    dlg.AskPreferenceFileToSave = [&](const QString &, const QString &) { return ini; };
    dlg.WriteToFileBtnClick();
    EXPECT_TRUE(QFile::exists(ini + ".INI"));
    // Writing a copy does not switch files: OK would still write to the option file that was in
    // use before.
    EXPECT_EQ(OptionFileName, platform::toCp1252(dir.filePath("Quorvane.ini")));
}

TEST_F(PreferencesTest, FolderPicksGoToTheirOwnFields)
{
    // The answers are used up in the order of the clicks. The last is a null string, which stands
    // for a cancelled pick.
    QStringList answers{dir.filePath("rqt"), dir.filePath("guides"), QString()};
    SetFileDialogHandler([&](const FileDialogRequest &) {
        return answers.isEmpty() ? QStringList{} : QStringList{answers.takeFirst()};
    });
    TPreferencesDlg dlg;
    dlg.findChild<QPushButton *>("PickRqtMatrixFolderBtn")->click();
    dlg.findChild<QPushButton *>("PickDocumentsAndGuidesBtn")->click();
    // Read after the first two picks, so it also covers a pick that went to the wrong field only
    // by way of the two checks below.
    const QString before = dlg.ScrapbookFolderEdit->text();
    dlg.findChild<QPushButton *>("PickScrapbookFolderBtn")->click(); // cancelled
    EXPECT_EQ(dlg.RqtMatrixReportFolderEdit->text(), dir.filePath("rqt"));
    EXPECT_EQ(dlg.DocumentsAndGuidesEdit->text(), dir.filePath("guides"));
    EXPECT_EQ(dlg.ScrapbookFolderEdit->text(), before);
}

// Folders named beyond Windows-1252, typed or picked in Preferences, are the folders used after the
// option file is written and read again; a Windows-1252 folder of an older option file still is.
TEST_F(PreferencesTest, FoldersNamedBeyondWindows1252AreTheFoldersUsed)
{
    const QString custom = dir.filePath(QStringLiteral("Ελλάδα"));
    const QString simulation = dir.filePath(QStringLiteral("Київ 你好/Sim 😀"));
    const QString scripts = dir.filePath(QStringLiteral("Сценарії"));
    SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{scripts}; });
    {
        // The inner block ends this dialog before the options are read again, so the later checks
        // depend on the file and not on its controls.
        TPreferencesDlg dlg;
        dlg.CustomFolderEdit->setText(custom);
        dlg.SimulationFolderEdit->setText(simulation);
        // The prefix stands for whatever the custom folder is, so this entry tests expansion and
        // non-Latin letters together.
        dlg.DocumentTemplateFolderEdit->setText(QStringLiteral("%%CustomFolder\\Шаблони"));
        dlg.findChild<QPushButton *>("PickScriptFolderBtn")->click();
        EXPECT_EQ(dlg.ScriptFolderEdit->text(), scripts) << "a picked folder is shown with its letters";
        dlg.OKBtnClick();
    }
    // Emptied so that the folder checked below has to come from the option file.
    AppOptions->SimulationFolder.clear();
    ReadOptions();
    const auto used = [](const std::string &option) { return ExpandFolderOption(option).toQString(); };
    EXPECT_EQ(used(AppOptions->SimulationFolder), simulation);
    EXPECT_EQ(used(AppOptions->ScriptPath), scripts);
    // This expansion replaces only the prefix; the backslash typed after it is kept.
    EXPECT_EQ(used(AppOptions->DocumentTemplatesPath), custom + QStringLiteral("\\Шаблони"));
    // ExpandToLocalPath gives a path for the running system. On Windows fromNativeSeparators turns
    // its backslashes into slashes; elsewhere it changes nothing, so there the function itself
    // must have turned the separator.
    EXPECT_EQ(QDir::fromNativeSeparators(ExpandToLocalPath(AppOptions->DocumentTemplatesPath).toQString()),
              custom + QStringLiteral("/Шаблони"));
    TPreferencesDlg again;
    EXPECT_EQ(again.SimulationFolderEdit->text(), simulation);
    EXPECT_EQ(again.ScriptFolderEdit->text(), scripts);

    // An older option file holds Windows-1252 bytes, no UTF-8; under a custom folder of any script.
    AppOptions->SimulationFolder = "%%CustomFolder\\J\xf6rg";
    // The byte F6 cannot occur in UTF-8, so the text is taken as Windows-1252, where it is ö. Only
    // the option's own text is decoded that way; the Greek custom folder put in front keeps its
    // letters.
    EXPECT_EQ(used(AppOptions->SimulationFolder), custom + QStringLiteral("\\Jörg"));
    // E9 would begin a three-byte sequence in UTF-8, but the string ends there, so this too falls
    // back to Windows-1252 and gives é.
    AppOptions->SimulationFolder = platform::toCp1252(dir.path()) + "/Caf\xe9";
    EXPECT_EQ(used(AppOptions->SimulationFolder), dir.path() + QStringLiteral("/Café"));
}

// --- Relocation -----------------------------------------------------------------------------------

namespace {

// Creates the parent folders as needed, so tests can lay out a whole tree by naming its files. It
// returns void because ASSERT_TRUE needs that.
void writeFile(const QString &path, const char *text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

TEST_F(PreferencesTest, RelocationCopiesThenRebasesTheSettings)
{
    const QString from = dir.filePath("from"), to = dir.filePath("to");
    writeFile(from + "/Scrapbook/pic.png", "png");
    writeFile(from + "/Scrapbook/sub/skipped.txt", "x");
    writeFile(from + "/Scrapbook/ab", "a file with a short name is moved with the others");
    AppOptions->CustomFolder = platform::toCp1252(to);
    AppOptions->ScrapbookFolder = platform::toCp1252(from) + "\\Scrapbook";

    bool copied = false;
    // The result is the new text for the setting: the last folder name, Scrapbook, is kept and put
    // under the new base. The files go to where that base expands, which is why CustomFolder is
    // set first.
    const std::string moved = TRelocateFoldersDlg::RelocateFolder(AppOptions->ScrapbookFolder, true, "%%CustomFolder",
                                                                  copied);
    EXPECT_TRUE(copied);
    EXPECT_EQ(moved, "%%CustomFolder\\Scrapbook");
    EXPECT_TRUE(QFile::exists(to + "/Scrapbook/pic.png"));
    EXPECT_TRUE(QFile::exists(to + "/Scrapbook/ab"));
    // Only files directly inside the folder are copied; subfolders are not followed.
    EXPECT_FALSE(QFile::exists(to + "/Scrapbook/sub"));

    // Already there: rewritten, nothing copied again.
    QFile::remove(to + "/Scrapbook/pic.png");
    // The setting already lies under the new base, so it comes back as it is. The picture removed
    // above would reappear if the copy ran again.
    EXPECT_EQ(TRelocateFoldersDlg::RelocateFolder(moved, true, "%%CustomFolder", copied), moved);
    EXPECT_FALSE(QFile::exists(to + "/Scrapbook/pic.png"));
    // With false as the second argument the setting is not moved to the other base; it keeps
    // %%CustomFolder.
    EXPECT_EQ(TRelocateFoldersDlg::RelocateFolder(moved, false, "%%SharedFolder", copied), moved);
}

TEST_F(PreferencesTest, AFailedCopyChangesNoSetting)
{
    apptest::BoxRecorder boxes;
    const QString from = dir.filePath("from");
    writeFile(from + "/Scrapbook/pic.png", "png");
    writeFile(from + "/Simulation/run.sim", "sim");
    // The target is a file, so no folder can be made there.
    writeFile(dir.filePath("blocked"), "file");
    AppOptions->CustomFolder = platform::toCp1252(dir.filePath("blocked"));
    AppOptions->ScrapbookFolder = platform::toCp1252(from) + "\\Scrapbook";
    AppOptions->SimulationFolder = platform::toCp1252(from) + "\\Simulation";
    const AppOptionsRecType before = *AppOptions;

    TRelocateFoldersDlg dlg;
    // InitDirect works on AppOptions itself, without a preferences dialog; Init, used further
    // down, works on the edits of one.
    dlg.InitDirect();
    dlg.CustomFolderRadio->setChecked(true);
    dlg.FolderCheckBoxes[0]->setChecked(true);
    dlg.FolderCheckBoxes[1]->setChecked(true);
    // Two folders are checked but only one box is expected: the first failed copy stops the run,
    // and neither setting is changed. A setting changed earlier than its files would point to a
    // folder that does not exist.
    EXPECT_FALSE(dlg.OKBtnClickDirect());
    EXPECT_EQ(AppOptions->ScrapbookFolder, before.ScrapbookFolder);
    EXPECT_EQ(AppOptions->SimulationFolder, before.SimulationFolder);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("Scrapbook Folder"), std::string::npos);

    // A set of folders relocated through the preferences dialog's edits.
    AppOptions->CustomFolder = platform::toCp1252(dir.filePath("new"));
    // Saves the new custom folder together with the two source folders, since the preferences
    // dialog takes its edits from the file.
    ASSERT_TRUE(WriteOptions());
    TPreferencesDlg prefs;
    TRelocateFoldersDlg fromPrefs;
    fromPrefs.Init(&prefs);
    fromPrefs.CustomFolderRadio->setChecked(true);
    // Folders that cannot be relocated have disabled boxes; those are left unchecked.
    for (QCheckBox *b : fromPrefs.FolderCheckBoxes)
        b->setChecked(b->isEnabled());
    EXPECT_TRUE(fromPrefs.OKBtnClick());
    EXPECT_EQ(prefs.ScrapbookFolderEdit->text(), "%%CustomFolder\\Scrapbook");
    EXPECT_EQ(prefs.SimulationFolderEdit->text(), "%%CustomFolder\\Simulation");
    EXPECT_TRUE(QFile::exists(dir.filePath("new/Simulation/run.sim")));
    EXPECT_EQ(AppOptions->ScrapbookFolder, before.ScrapbookFolder); // saved only by the dialog's OK
}

TEST_F(PreferencesTest, SamplesPresentOnlyAsArchivesAreCopiedAsArchives)
{
    // The samples are looked for beside the program, so the program is made to appear in the
    // temporary app folder.
    SetProgramFilePath(dir.filePath("app/Quorvane"));
    writeFile(dir.filePath("app/Matrix.zip"), "zip");
    writeFile(dir.filePath("app/System Models/Pond Water/pond.std"), "std");
    writeFile(dir.filePath("app/Screen Models/Buy Car.zip"), "zip");
    AppOptions->CustomFolder = platform::toCp1252(dir.filePath("samples"));
    TRelocateFoldersDlg::DoRelocateSamples("%%CustomFolder");
    // The program path is global, so the temporary one is taken away before any check can fail.
    SetProgramFilePath(QString());
    EXPECT_TRUE(QFile::exists(dir.filePath("samples/Matrix.zip")));
    EXPECT_TRUE(QFile::exists(dir.filePath("samples/System Models/Pond Water/pond.std")));
    EXPECT_TRUE(QFile::exists(dir.filePath("samples/Screen Models/Buy Car.zip")));
}

// The Contents Filter and Notes Panel buttons open their dialogs and keep what OK stores.
TEST_F(PreferencesTest, SubDialogButtonsEditTheirOptions)
{
    TPreferencesDlg dlg;
    ASSERT_TRUE(dlg.ContentsFilterButton->isEnabled());
    ASSERT_TRUE(dlg.NotesPanelBtn->isEnabled());

    const bool wrapping = AppOptions->NotesLineWrapping;
    // Has to be set before the click: the click runs the modal dialog and returns only after this
    // function has closed it.
    OnNextModal([](QWidget *w) {
        w->findChild<QCheckBox *>("LineWrappingCheckBox")->toggle();
        qobject_cast<QDialog *>(w)->accept();
    });
    dlg.NotesPanelBtn->click();
    // The sub-dialog's own OK stores straight into AppOptions; OK of the preferences dialog is not
    // pressed in this test.
    EXPECT_EQ(AppOptions->NotesLineWrapping, !wrapping);

    const bool caption = AppOptions->CaptionInContents;
    OnNextModal([](QWidget *w) {
        w->findChild<QCheckBox *>("CaptionCheckBox")->toggle();
        qobject_cast<QDialog *>(w)->reject();
    });
    dlg.ContentsFilterButton->click();
    EXPECT_EQ(AppOptions->CaptionInContents, caption) << "Cancel keeps the filter";

    OnNextModal([](QWidget *w) {
        w->findChild<QCheckBox *>("CaptionCheckBox")->toggle();
        qobject_cast<QDialog *>(w)->accept();
    });
    dlg.ContentsFilterButton->click();
    EXPECT_EQ(AppOptions->CaptionInContents, !caption);
}

TEST_F(PreferencesTest, ChangingTheWindowListOrderEmptiesTheList)
{
    // Entry 0 plays the current window and the other two are older ones, placed so that b comes
    // before a.
    auto fill = [] {
        WindowHistory = {};
        WindowHistory[0] = MakeWindowHistoryRec(platform::FilePath::fromFileSystem("C:\\p\\now.dfd"), "MDFD", "");
        WindowHistory[1] = MakeWindowHistoryRec(platform::FilePath::fromFileSystem("C:\\p\\b.dfd"), "MDFD", "");
        WindowHistory[2] = MakeWindowHistoryRec(platform::FilePath::fromFileSystem("C:\\p\\a.dfd"), "MDFD", "");
    };
    struct {
        const char *what;
        std::function<void(TPreferencesDlg &)> edit;
        bool emptied;
    } cases[] = {
        {"nothing changed", [](TPreferencesDlg &) {}, false},
        {"order changed",
         [](TPreferencesDlg &d) { d.AlphabeticalRadio->setChecked(!d.AlphabeticalRadio->isChecked()); }, true},
        {"list switched", [this](TPreferencesDlg &d) { box(d, "WindowHistoryCheckBox")->toggle(); }, true},
    };
    for (const auto &c : cases) {
        // Filled again for each case, since a case that empties the list would spoil the next. The
        // options are not reset: OK has written them, which is why the edits flip a state instead
        // of setting a fixed one.
        fill();
        TPreferencesDlg dlg;
        c.edit(dlg);
        dlg.OKBtnClick();
        // The entry of the current window survives in all three cases; only the entries after it
        // are dropped.
        EXPECT_EQ(WindowHistory[0].FileName, platform::FilePath::fromFileSystem("C:\\p\\now.dfd")) << c.what;
        EXPECT_EQ(WindowHistory[1].MenuName.empty(), c.emptied) << c.what;
        EXPECT_EQ(WindowHistory[2].MenuName.empty(), c.emptied) << c.what;
    }
    WindowHistory = {};
}

TEST_F(PreferencesTest, ReadFromFileTakesAnotherOptionFileButNotAForeignOne)
{
    const std::string ours = OptionFileName;
    apptest::BoxRecorder boxes;

    // Another user's option file: the current options are saved first, then the other file is
    // read and becomes the one that OK writes to.
    AppOptions->AutoSavePeriod = 600;
    const QString other = dir.filePath("Other.ini");
    // WriteOptions follows OptionFileName, so pointing it elsewhere for a moment produces a second
    // valid option file, holding 600 seconds, while the user's own file gets 120.
    OptionFileName = platform::toCp1252(other);
    ASSERT_TRUE(WriteOptions());
    OptionFileName = ours;
    AppOptions->AutoSavePeriod = 120;
    ASSERT_TRUE(WriteOptions());
    // The handler captures this by reference, so changing it later changes the next pick without
    // setting a new handler.
    QString answer = other;
    SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{answer}; });
    {
        TPreferencesDlg dlg;
        dlg.ReadFromFileBtnClick();
        EXPECT_EQ(OptionFileName, platform::toCp1252(other));
        EXPECT_EQ(AppOptions->AutoSavePeriod, 600);
    }

    // A file of some other program: nothing changes and the program goes on.
    OptionFileName = ours;
    // The first part left the other file's values in memory; this brings back the user's own.
    ReadOptions();
    const QString foreign = dir.filePath("desktop.ini");
    {
        QFile f(foreign);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[.ShellClassInfo]\r\nIconResource=x.dll\r\n");
    }
    answer = foreign;
    // Only messages caused by the foreign file are to be counted below.
    boxes.seen.clear();
    TPreferencesDlg dlg;
    dlg.ReadFromFileBtnClick();
    EXPECT_EQ(OptionFileName, ours);
    EXPECT_FALSE(OptionFileEndRequested) << "reading a wrong file from this dialog does not end the program";
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("INVALID PREFERENCES"), std::string::npos);
    EXPECT_EQ(boxes.seen[0].text.find("abort"), std::string::npos);
    dlg.AutosavePeriodEdit->setValue(7);
    dlg.OKBtnClick();
    // The 0 must give way to 7 * 60 = 420 from the file. Had the failed read switched files, this
    // would read the wrong one.
    AppOptions->AutoSavePeriod = 0;
    ReadOptions();
    EXPECT_EQ(AppOptions->AutoSavePeriod, 7 * 60) << "OK still writes the user's own option file";
}

TEST_F(PreferencesTest, OkAndCancelReachTheDrawingLayer)
{
    // The drawing layer keeps its own copy of the printer font adjustment and the font
    // substitutions; a change made here must reach it without waiting for another command.
    RegisterOptionFileHooks();
    // Puts the drawing layer in step with the file first, so the 3 found later must come from the
    // dialog's OK.
    Hooks.ReadOptions();
    {
        TPreferencesDlg dlg;
        dlg.FontSizeAdjustmentSpinEdit->setValue(3);
        dlg.OKBtnClick();
    }
    EXPECT_EQ(GetDrawingOptions().PrinterFontSizeAdjustment, 3);

    // Opening the dialog shows what the file holds, and the drawing layer follows it too.
    AppOptions->PrinterFontSizeAdjustment = -2;
    // Memory and the drawing layer both say -2 now while the file still says 3. Opening the dialog
    // has to bring both back to 3.
    SetDrawingFontAdjustment(-2);
    TPreferencesDlg dlg;
    EXPECT_EQ(dlg.FontSizeAdjustmentSpinEdit->value(), 3);
    EXPECT_EQ(GetDrawingOptions().PrinterFontSizeAdjustment, 3);
    // Hooks and drawing options outlive the test, so both are put back to their defaults.
    Hooks = AppHooks();
    SetDrawingOptions(DrawingOptions{});
}
