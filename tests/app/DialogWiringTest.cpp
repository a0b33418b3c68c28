#include "platform/FilePath.h"
#include "AppTestSupport.h"
#include "ToolTestHost.h"

#include "app/core/CommandNumbers.h"
#include "app/dialogs/DialogWiring.h"
#include "app/tools/DialogTools.h"
#include "app/dialogs/EntryTypeDialogs.h"
#include "app/dialogs/TMacPcDlg.h"
#include "app/dialogs/TSelectCustomBrowserForm.h"
#include "app/options/AppOptions.h"
#include "app/options/OptionFile.h"
#include "app/services/OptionFileServices.h"
#include "app/tools/ToolCommands.h"
#include "app/options/DataFile.h"
#include "runtime/draw/Pictures.h"
#include "runtime/services/PictureServices.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/DialogOptions.h"
#include "runtime/services/DialogServices.h"
#include "runtime/dialogs/FilePickers.h"

#include "runtime/ModalHelper.h"

#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DialogWiring : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        apptest::FrameFixture::SetUp();
        AppOptions.reset();
        RegisterDialogServices();
    }
    void TearDown() override
    {
        ResetRuntimeDialogOptions();
        DialogHooks = DialogServices{};
        OptionFileHooks.askToConfigureBrowser.Unregister();
        AppOptions.reset();
        apptest::FrameFixture::TearDown();
    }
};

TEST_F(DialogWiring, RuntimeReadsTheOptionsAsTheyStandNow)
{
    EXPECT_FALSE(RuntimeDialogOptions().present);
    AppOptionsRecType &o = CreateAppOptions();
    o.DialogPosition = 3;
    o.Tools[4] = {"Dialog:Scope", "prog", "-x"};
    o.ShowHTML = false;
    EXPECT_TRUE(RuntimeDialogOptions().present);
    EXPECT_EQ(RuntimeDialogOptions().DialogPosition, 3);
    EXPECT_EQ(RuntimeDialogOptions().Tools[4].Name, "Dialog:Scope");
    EXPECT_FALSE(RuntimeDialogOptions().ShowHTML);

    // A later change (a Preferences OK, a re-read option file) is seen at once.
    o.DialogPosition = 4;
    o.Tools[4].Path.clear();
    EXPECT_EQ(RuntimeDialogOptions().DialogPosition, 4);
    EXPECT_TRUE(RuntimeDialogOptions().Tools[4].Path.empty());
    EXPECT_TRUE(DialogHooks.storeDialogOptions.Available());
}

TEST_F(DialogWiring, FilterRepairsOfTheRuntimeGoBackIntoTheOptions)
{
    AppOptionsRecType &o = CreateAppOptions();
    o.LangPrefs[0] = {"C files", "*.c<h", false};
    o.LangPrefs[1] = {"", "", false};
    o.LangPrefs[2] = {"", "", false};
    o.LangPrefs[3] = {"", "", false};
    BuildCustomAppFilter();
    EXPECT_EQ(o.LangPrefs[0].Filter, "*.c*h");
    EXPECT_EQ(CodeFileFilter, "C files|*.c*h");
}

TEST_F(DialogWiring, ModalResultWords)
{
    QDialog accepted, rejected, custom;
    accepted.accept();
    rejected.reject();
    custom.done(7);
    QWidget plain;
    const std::pair<const QWidget *, int> cases[] = {{&accepted, 1}, {&rejected, 2}, {&custom, 7}, {&plain, 0}};
    for (const auto &[window, code] : cases)
        EXPECT_EQ(ModalResultOf(window), code);
}

TEST_F(DialogWiring, CloseToolRunsWithTheWayTheDialogClosed)
{
    AppOptionsRecType &o = CreateAppOptions();
    o.Tools[4] = {"DialogClose:Scope", "tool", ""};
    ToolTestHost host;
    host.toolList[4] = {"DialogClose:Scope", "/no/such/closing-tool", ""};
    apptest::BoxRecorder boxes;

    const std::pair<const char *, const char *> cases[] = {{"LocallyBtn", "OK"}, {"CancelBtn", "CANCEL"}};
    for (const auto &[button, word] : cases) {
        DialogResultText.clear();
        host.looked.clear();
        const QString name = button;
        OnNextModal([name](QWidget *w) { w->findChild<QPushButton *>(name)->click(); });
        AskScope(190);
        EXPECT_EQ(DialogResultText, word);
        EXPECT_EQ(host.looked, std::vector<std::string>{"/no/such/closing-tool"});
    }
}

TEST_F(DialogWiring, ServicesAnswerFromTheFrameAndTheApplication)
{
    const DialogServices &s = DialogHooks;
    EXPECT_EQ(s.mainFrame(), frame.get());
    EXPECT_EQ(s.clipboardWindowEdit(), nullptr);

    EXPECT_TRUE(s.applicationStarting());
    frame->FormActivate();
    App->DoIdle();
    EXPECT_FALSE(s.applicationStarting());

    s.setUndoCaption(QStringLiteral("Redo"));
    EXPECT_EQ(frame->MenuItemForCommand(cmdUndo)->text(), "Redo");
    EXPECT_EQ(s.undoCaption(), "Redo");

    std::vector<std::unique_ptr<apptest::RecordingDocument>> docs;
    const std::pair<const char *, const char *> kinds[] = {{"CODE", "/p/a.cpp"},
                                                           {"BROW", ""},
                                                           {"TEXT", "/p/notes.txt"},
                                                           {"BROW", "/p/b.h"}};
    for (const auto &[type, path] : kinds) {
        docs.push_back(std::make_unique<apptest::RecordingDocument>(type, &log));
        docs.back()->IDocument(); // a new document starts untitled
        docs.back()->fFilename = platform::FilePath::fromFileSystem(path);
    }
    EXPECT_EQ(s.openCodeDocuments(), (std::vector<platform::FilePath>{platform::FilePath::fromFileSystem("/p/b.h"),
                                                                      platform::FilePath::fromFileSystem("/p/a.cpp")}));
}

TEST_F(DialogWiring, StartUpBrowserQuestionAndFontSubstitutionsCommand)
{
    CreateAppOptions();
    bool asked = false;
    OnNextModal([&asked](QWidget *w) {
        asked = qobject_cast<TSelectCustomBrowserForm *>(w) != nullptr;
        w->findChild<QPushButton *>("CancelBtn")->click();
    });
    AskToConfigureBrowser();
    EXPECT_TRUE(asked);

    RegisterDialogCommands(*App);
    EXPECT_TRUE(App->HandlesCommand(cmdFontSubstitutions));
    bool shown = false;
    OnNextModal([&shown](QWidget *w) {
        shown = qobject_cast<TMacPcDlg *>(w) != nullptr;
        static_cast<QDialog *>(w)->reject();
    });
    App->DoMenuCommand(cmdFontSubstitutions);
    EXPECT_TRUE(shown);
    App->UnregisterCommand(cmdFontSubstitutions);
}

} // namespace

TEST_F(DialogWiring, PictureServicesReadDataFilesAndKeepTheExportChoice)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("chart.data").toStdString();
    const StringList names{"DataFile", "Title"};
    ASSERT_TRUE(WriteDataFile(platform::FilePath::fromFileSystem(path), &names, {"sales.data", "Sales"},
                              {DataVariableType(""), DataVariableType("")}));
    PictureServices &p = PictureHooks;
    ASSERT_TRUE(p.readDataFile.Available());
    DataFileLists lists;
    EXPECT_TRUE(p.readDataFile(platform::FilePath::fromFileSystem(path), lists));
    EXPECT_EQ(lists.names, (std::vector<std::string>{"DataFile", "Title"}));
    EXPECT_EQ(lists.values[1], "Sales");
    EXPECT_FALSE(p.readDataFile(platform::FilePath::fromQString(dir.filePath("missing.data")), lists));

    CreateAppOptions().SaveImageFile = "/tmp/a.gif";
    AppOptions->SaveImageFormat = 2;
    const PictureExportChoice choice = p.exportChoice();
    EXPECT_EQ(choice.path, platform::FilePath::fromFileSystem("/tmp/a.gif"));
    EXPECT_EQ(choice.format, 2);
    p.storeExportChoice({platform::FilePath::fromFileSystem("/tmp/b.jpg"), 3});
    EXPECT_EQ(AppOptions->SaveImageFile, "/tmp/b.jpg");
    EXPECT_EQ(AppOptions->SaveImageFormat, 3);
    EXPECT_TRUE(p.askExportPicture.Available()) << "the Export Picture dialog is registered with the picture services";
    PictureHooks = PictureServices{};
}
