/*
 * Follows a tool from the option file to the places it is used: the Report menu, the Tools dialog,
 * the tool buttons and closing of dialogs, and the idle timer. A test writes the option file first
 * and then calls start, which makes the frame with the tools found there. The tools are small
 * shell scripts run for real, each writing its arguments to a file the test waits for. Hooks,
 * options and the configuration folder are process-wide, so the fixture sets them before each test
 * and clears them after it.
 */
#include "AppTestSupport.h"

#include "app/core/CommandNumbers.h"
#include "app/tools/TToolsForm.h"
#include "app/options/AppOptions.h"
#include "app/options/OptionFile.h"
#include "app/services/ToolScriptServices.h"
#include "app/tools/ToolCommands.h"
#include "app/tools/ToolHost.h"
#include "app/tools/ToolWiring.h"
#include "platform/CodePage.h"
#include "runtime/files/FileBytes.h"
#include "runtime/files/Folders.h"
#include "runtime/ModalHelper.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/DialogOptions.h"
#include "runtime/services/DialogServices.h"
#include "runtime/dialogs/DialogToolTimer.h"
#include "runtime/services/ExternalToolServices.h"
#include "support/ProgramStarts.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

using namespace apptest;

namespace {

// The awkward argument: blanks, quotes of both kinds and shell characters, in one parameter.
const char *const kAwkward = "\"two words\" it's $HOME; echo no | cat > x `id`";

// The program starts with the tools of the option file in the per-user folder of a temporary home.
class ToolWiringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        previousConfig = qgetenv("XDG_CONFIG_HOME");
        // Has to be set before the option file is looked for; otherwise the tests would read and
        // overwrite the file of the person running them.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(tmp.filePath(QStringLiteral("config"))));
        QDir().mkpath(tmp.filePath(QStringLiteral("config/Brantock Software")));
        QDir().mkpath(tmp.filePath(QStringLiteral("program")));
        SetProgramFilePath(tmp.filePath(QStringLiteral("program/Quorvane")));
        // The blank in the file name is deliberate: a path with a blank has to start its program
        // as one piece.
        echo = writeEcho(QStringLiteral("echo args.sh"));
        // The hooks go onto a freshly reset framework, and have to be there before start makes the
        // frame.
        ResetFramework();
        RegisterOptionFileHooks();
        RegisterToolServices();
    }

    void TearDown() override
    {
        // The frame goes first, while the host, hooks and options it may use are still in place.
        frame.reset();
        SetToolHost(nullptr);
        Hooks.ReportMenu.Unregister();
        ExternalToolHooks.EditorOptions.Unregister();
        DialogHooks.runDialogTool.Unregister();
        ToolScriptHooks.RunTimerDrivenMethod.Unregister();
        ResetRuntimeDialogOptions();
        ResetFramework();
        AppOptions.reset();
        SetProgramFilePath(QString());
        qputenv("XDG_CONFIG_HOME", previousConfig);
    }

    // A program that writes its arguments, one a line, into "<name>.out" beside itself.
    QString writeEcho(const QString &name)
    {
        const QString path = tmp.filePath(name);
        // The first output line is the number of arguments, which tells no argument ("0") from one
        // empty argument ("1" and a blank line). The text is written to a temporary name and then
        // renamed, so a waiting test never reads half of it.
        EXPECT_TRUE(
            qvtest::writeProgram(path,
                                 "#!/bin/sh\n"
                                 "out=\"$0.out\"\n"
                                 "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$out.tmp\"\n"
                                 "mv \"$out.tmp\" \"$out\"\n"));
        return path;
    }

    QByteArray waitForOutput(const QString &program)
    {
        // A file left by an earlier run would answer at once, so a test that starts the same
        // program twice removes it in between.
        return QByteArray::fromStdString(qvtest::waitForFile(program + QStringLiteral(".out")));
    }

    QString optionFile() const { return tmp.filePath(QStringLiteral("config/Brantock Software/Quorvane.ini")); }

    static std::string toolElement(const std::string &name, const std::string &path, const std::string &parameters)
    {
        // Built as a node and written by the program's own XML code, so that quotes and ampersands
        // in the values are escaped as in a real option file.
        TXMLNode tool;
        tool.SetAttribute("Name", "Tool");
        tool.CreateChildNodeNameValue("Name", name);
        tool.CreateChildNodeNameValue("Path", path);
        tool.CreateChildNodeNameValue("Parameters", parameters);
        std::string text;
        AppendXMLNodes(text, &tool, 0);
        return text;
    }

    // The order of the elements in the text gives the tools their places in the list, so empty
    // ones are needed to reach a later place.
    void writeOptionFile(const QString &file, const std::string &tools)
    {
        ASSERT_TRUE(WriteFileBytes(file, "<QuorvanePreferences><General><IgnoreNonStandardDPI>true"
                                         "</IgnoreNonStandardDPI></General><Tools>"
                                             + tools + "</Tools></QuorvanePreferences>"));
    }

    void start()
    {
        frame = std::make_unique<TFrameForm>();
        // Without its timer the frame makes no idle ticks of its own, and a test can count those
        // it asks for.
        frame->Timer1()->stop();
        RegisterToolCommands(*App);
    }

    // The items after "Tools..." in the Report menu.
    QList<QAction *> toolItems() const
    {
        QList<QAction *> items = frame->TopMenu(QStringLiteral("ReportMenu"))->actions();
        // Without a "Tools..." item this empties the list, so the result is then empty rather than
        // the whole menu.
        while (!items.isEmpty() && items.first()->text() != QStringLiteral("Tools..."))
            items.removeFirst();
        // Drops "Tools..." itself; the check is needed because removing from an empty list is not
        // allowed.
        if (!items.isEmpty())
            items.removeFirst();
        return items;
    }

    QStringList captions() const
    {
        QStringList texts;
        for (const QAction *item : toolItems())
            texts << item->text();
        return texts;
    }

    std::string bytes(const QString &text) const { return platform::toCp1252(text); }

    QTemporaryDir tmp;
    QByteArray previousConfig;
    // The menu's tools are these small programs, started for real.
    const qvtest::AllowRealPrograms realEchoes{{QStringLiteral("echo args.sh"), QStringLiteral("on close.sh")}};
    QString echo;
    BoxRecorder boxes;
    std::unique_ptr<TFrameForm> frame;
};

TEST_F(ToolWiringTest, MenuComesFromTheOptionFileAndItsItemsStartTheirProgram)
{
    // Seven tools but three menu items: those with an empty name and the "Dialog:" one are left
    // out. They still keep their places, which is why "Echo & Co" is found at index 2.
    writeOptionFile(optionFile(),
                    toolElement("", "", "") + toolElement("", "", "") + toolElement("Echo & Co", bytes(echo), kAwkward)
                        + toolElement("", "", "") + toolElement("Dialog:Tools", bytes(echo), "gear")
                        + toolElement("Nothing", bytes(echo), "") + toolElement("Echo && Tool", bytes(echo), ""));
    start();
    ASSERT_TRUE(AppOptions);
    // The quotes, the ampersand-free shell characters and the blanks come through writing and
    // reading the XML unchanged.
    EXPECT_EQ(AppOptions->Tools[2].Parameters, kAwkward);
    // Both spellings of an ampersand show as one "&" in the menu.
    EXPECT_EQ(captions(),
              (QStringList{QStringLiteral("Echo && Co"), QStringLiteral("Nothing"), QStringLiteral("Echo && Tool")}));

    frame->MenuClick();
    QAction *item = toolItems().at(0);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    // One argument, letter for letter: no shell has split it at the blanks, replaced $HOME or run
    // the part in backquotes.
    EXPECT_EQ(waitForOutput(echo), QByteArray("1\n") + kAwkward + "\n");

    // A tool with no parameter gets no argument at all, not an empty one.
    QFile::remove(echo + QStringLiteral(".out"));
    toolItems().at(1)->trigger();
    EXPECT_EQ(waitForOutput(echo), QByteArray("0\n"));
}

TEST_F(ToolWiringTest, MissingProgramOfAMenuToolIsReported)
{
    writeOptionFile(optionFile(), toolElement("Gone", bytes(tmp.filePath(QStringLiteral("no such tool"))), "x"));
    start();
    // Drops whatever was shown during the start, so that the one box counted below comes from the
    // menu item.
    boxes.seen.clear();
    ASSERT_EQ(toolItems().size(), 1);
    toolItems().at(0)->trigger();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("The specified application file or path was not found."), std::string::npos);
    EXPECT_EQ(LastError, 0);
}

TEST_F(ToolWiringTest, ToolsCommandEditsTheToolsRebuildsTheMenuAndWritesTheOptionFile)
{
    writeOptionFile(optionFile(), toolElement("Echo", bytes(echo), "a b"));
    start();
    frame->MenuClick();
    QAction *command = frame->MenuItemForCommand(cmdToolsDialog);
    ASSERT_TRUE(command);
    EXPECT_TRUE(command->isEnabled());

    bool madeThroughCreateDialogForm = false;
    // Set before the command is triggered, since trigger returns only after the modal dialog has
    // closed.
    OnNextModal([&](QWidget *modal) {
        auto *form = qobject_cast<TToolsForm *>(modal);
        ASSERT_TRUE(form);
        madeThroughCreateDialogForm = CurrentToolDialog == form;
        form->ListBox->setCurrentRow(1);
        // Choosing a row from code is not a click, so the handler is called by hand before the
        // fields are filled in.
        form->ListBoxClick();
        form->NameEdit->setText(QStringLiteral("Second"));
        form->PathEdit->setText(platform::fromCp1252(bytes(echo)));
        form->DoneButton->click();
    });
    command->trigger();
    EXPECT_TRUE(madeThroughCreateDialogForm);
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("Echo"), QStringLiteral("Second")}));
    EXPECT_EQ(AppOptions->Tools[1].Name, "Second");

    // Reads the file back from disk, because the options in memory would look right even if
    // nothing had been written. "Tool#2" counts from one and is the same tool as Tools[1].
    TXMLNode written(kXmlDocument);
    written.ReadXML(bytes(optionFile()));
    std::string name;
    written.GetValueAtIdentifier("QuorvanePreferences.Tools.Tool#2.Name", name);
    EXPECT_EQ(name, "Second");

    // Cancel keeps the options, the menu and the file.
    const std::string before = [&] {
        std::string text;
        ReadFileBytes(optionFile(), text);
        return text;
    }();
    OnNextModal([](QWidget *modal) {
        auto *form = qobject_cast<TToolsForm *>(modal);
        ASSERT_TRUE(form);
        // An edit is made before cancelling, as otherwise there would be nothing for Cancel to
        // throw away.
        form->NameEdit->setText(QStringLiteral("Changed"));
        form->CancelBtn->click();
    });
    command->trigger();
    EXPECT_EQ(AppOptions->Tools[0].Name, "Echo");
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("Echo"), QStringLiteral("Second")}));
    std::string after;
    ReadFileBytes(optionFile(), after);
    // Compared as whole text, so any change to the file would show, not just one to the tools.
    EXPECT_EQ(after, before);
}

TEST_F(ToolWiringTest, AnotherOptionFileOnTheCommandLineBringsItsTools)
{
    writeOptionFile(optionFile(), toolElement("Mine", bytes(echo), ""));
    start();
    const QString other = tmp.filePath(QStringLiteral("Other.ini"));
    writeOptionFile(other, toolElement("Theirs", bytes(echo), "") + toolElement("More", bytes(echo), ""));
    Hooks.UseOptionFile(bytes(other));
    // The other file's tools replace the earlier ones: "Mine" is gone rather than followed by the
    // new two.
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("Theirs"), QStringLiteral("More")}));
}

TEST_F(ToolWiringTest, DialogToolsRunThroughTheFrame)
{
    // A second program with an output file of its own, so the tool run on closing cannot be
    // mistaken for the button's.
    const QString closeEcho = writeEcho(QStringLiteral("on close.sh"));
    writeOptionFile(optionFile(), toolElement("Dialog:ToolTest", bytes(echo), "gear pressed")
                                      + toolElement("DialogClose:ToolTest", bytes(closeEcho), ""));
    start();
    // The dialogs read the tools through the runtime's copy of the options.
    RuntimeDialogOptions().present = true;
    // A copy, so it has to be taken after start has filled AppOptions.
    RuntimeDialogOptions().Tools = AppOptions->Tools;
    EXPECT_TRUE(toolItems().isEmpty());

    QDialog *dialog = nullptr;
    {
        auto *made = new QDialog;
        // The title is what ties this dialog to the tools named "ToolTest", without the blank, and
        // so is set before the dialog is set up.
        made->setWindowTitle(QStringLiteral("Tool Test"));
        made->resize(200, 120);
        dialog = made;
        SetUpCreatedDialog(dialog);
    }
    auto *gear = dialog->findChild<QAbstractButton *>(QStringLiteral("DialogToolButton1"));
    ASSERT_TRUE(gear);
    gear->click();
    EXPECT_EQ(waitForOutput(echo), QByteArray("1\ngear pressed\n"));

    // Emptied so that the word checked below can only come from this closing.
    DialogResultText.clear();
    dialog->show();
    dialog->reject();
    // Qt's own result for a rejected dialog is 0, which as a modal result would read "NONE";
    // closing it has to give the word for cancel all the same.
    EXPECT_EQ(DialogResultText, "CANCEL");
    EXPECT_EQ(waitForOutput(closeEcho), QByteArray("0\n"));
    delete dialog;
}

// A timer script runs on the sixth idle tick after it became pending, against the window then
// active; the next queued one then becomes pending.
TEST_F(ToolWiringTest, TimerScriptsRunOnTheSixthTickInTurn)
{
    writeOptionFile(optionFile(), "");
    start();
    QObject owner;
    std::vector<std::string> methods;
    ToolScriptHooks.RunTimerDrivenMethod.Replace([&](QObject *from, const std::string &method) {
        EXPECT_EQ(from, &owner);
        methods.push_back(method);
    });
    ASSERT_TRUE(DialogToolTimer);
    // The first script is made pending directly, and the two queued after it wait their turn.
    PendingScriptName = "Refresh";
    PendingScriptOwner = &owner;
    ASSERT_TRUE(DialogToolTimer->Enqueue("Second.HS", &owner));
    ASSERT_TRUE(DialogToolTimer->Enqueue("third.hs", &owner));
    boxes.seen.clear();

    auto ticks = [&](int n) {
        for (int i = 0; i < n; ++i)
            frame->DoIdle();
    };
    // Five ticks are one short of the sixth, on which the script runs.
    ticks(5);
    EXPECT_TRUE(methods.empty());
    ticks(1);
    EXPECT_EQ(methods, (std::vector<std::string>{"Refresh"}));
    // The next script moves up as soon as the first has run, and its count starts afresh: it needs
    // six ticks of its own.
    EXPECT_EQ(PendingScriptName, "Second.HS");
    ticks(6); // ".HS" in capitals is no script file: it goes to the owner as a method
    EXPECT_EQ(methods, (std::vector<std::string>{"Refresh", "Second.HS"}));
    ticks(6); // a ".hs" file runs as a tool script, which needs the script engine
    EXPECT_EQ(methods.size(), 2u);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("third.hs"), std::string::npos);
    EXPECT_TRUE(PendingScriptName.empty());
    // Enough for two more rounds of six, to show that an empty queue runs nothing and repeats
    // nothing.
    ticks(12);
    EXPECT_EQ(methods.size(), 2u);
    EXPECT_EQ(boxes.seen.size(), 1u);
}

} // namespace
