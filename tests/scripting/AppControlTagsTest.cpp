// Scripts that drive the program: the controls of a real dialog by name, menu commands whose
// window scripts fill in the dialog the command opens, WAIT and the strict numbers these tags take.
#include "ScriptRunFixture.h"

#include "app/services/ToolScriptServices.h"
#include "platform/ShellOpen.h"
#include "runtime/programs/DocumentPrograms.h"
#include "runtime/text/NamedValues.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/DialogToolTimer.h"
#include "scripting/storage/TimerDrivenMethod.h"
#include "scripting/tags/AppAutomation.h"
#include "support/LaunchTargets.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QCoreApplication>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace appcontroltagstest {

// A dialog as commands open them: named controls, one hidden, one inside a hidden panel.
struct SampleDialog {
    SampleDialog()
    {
        auto *layout = new QVBoxLayout(&dialog);
        dialog.setWindowTitle(QStringLiteral("Sample"));
        check = new QCheckBox(QStringLiteral("Check"), &dialog);
        check->setObjectName(QStringLiteral("CheckBox1"));
        layout->addWidget(check);
        list = new QListWidget(&dialog);
        list->setObjectName(QStringLiteral("ListBox1"));
        list->addItems({QStringLiteral("One"), QStringLiteral("Two")});
        layout->addWidget(list);
        spin = new QSpinBox(&dialog);
        spin->setObjectName(QStringLiteral("Count"));
        layout->addWidget(spin);
        hidden = new QLineEdit(QStringLiteral("secret"), &dialog);
        hidden->setObjectName(QStringLiteral("HiddenEdit"));
        hidden->hide();
        layout->addWidget(hidden);
        panel = new QWidget(&dialog);
        auto *inner = new QLineEdit(QStringLiteral("inside"), panel);
        inner->setObjectName(QStringLiteral("InnerEdit"));
        panel->hide();
        layout->addWidget(panel);
        ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setObjectName(QStringLiteral("OKBtn"));
        layout->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    }
    QDialog dialog;
    QCheckBox *check;
    QListWidget *list;
    QSpinBox *spin;
    QLineEdit *hidden;
    QWidget *panel;
    QPushButton *ok;
};

class AppControlTags : public scriptrun::ScriptRunTest {
protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        ClearNamedValues();
        RegisterTimerDrivenMethods();
        timer.Init();
        savedTimer = DialogToolTimer;
        DialogToolTimer = &timer;
    }
    void TearDown() override
    {
        SetAppAutomationHost({});
        SetCurrentToolDialog(nullptr);
        DialogToolTimer = savedTimer;
        ToolScriptHooks.RunTimerDrivenMethod.Unregister();
        ClearNamedValues();
        ScriptRunTest::TearDown();
    }
    TDialogToolTimer timer;
    TDialogToolTimer *savedTimer = nullptr;
};

TEST_F(AppControlTags, ScriptsReadWriteAndClickControlsByName)
{
    SampleDialog sample;
    SetCurrentToolDialog(&sample.dialog);
    const struct {
        const char *what;
        const char *script;
        const char *output;
    } cases[] = {
        {"a check box reads as 0 or 1",
         "%%AppDialogReadControl\"'CheckBox1';v\"%%GV\"v\""
         "%%AppDialogWriteControl\"'CheckBox1';1\"%%AppDialogReadControl\"'CheckBox1';v\"%%GV\"v\"",
         "01"},
        {"writing 2 unchecks",
         "%%AppDialogWriteControl\"'CheckBox1';2\"%%AppDialogReadControl\"'CheckBox1';v\"%%GV\"v\"", "0"},
        {"a click toggles", "%%AppDialogClickControl\"'CheckBox1'\"%%AppDialogReadControl\"'CheckBox1';v\"%%GV\"v\"",
         "1"},
        {"a list selects an item",
         "%%AppDialogWriteControl\"'ListBox1';'Two'\"%%AppDialogReadControl\"'ListBox1';v\"[%%GV\"v\"]", "[Two]"},
        {"a text that is no item leaves no selection",
         "%%AppDialogWriteControl\"'ListBox1';'Three'\"%%AppDialogReadControl\"'ListBox1';v\"[%%GV\"v\"]", "[]"},
        {"a spin field takes a number, 0 for other text",
         "%%AppDialogWriteControl\"'Count';7\"%%AppDialogReadControl\"'Count';v\"%%GV\"v\""
         "%%AppDialogWriteControl\"'Count';'x'\"%%AppDialogReadControl\"'Count';v\"%%GV\"v\"",
         "70"},
        {"a hidden control reads empty", "%%SV\"v='old'\"%%AppDialogReadControl\"'HiddenEdit';v\"[%%GV\"v\"]", "[]"},
        {"a control inside a hidden panel reads empty",
         "%%SV\"v='old'\"%%AppDialogReadControl\"'InnerEdit';v\"[%%GV\"v\"]", "[]"},
        {"a name the dialog lacks reads empty", "%%AppDialogReadControl\"'Nothing';v\"[%%GV\"v\"]", "[]"},
        {"the visible controls are listed", "%%AppDialogControls\"v\"%%GV\"v\"",
         "CheckBox1:CheckBox;ListBox1:ListBox;Count:EditInteger;OKBtn:Button"},
    };
    for (const auto &c : cases) {
        const scriptrun::RunResult result = run(c.script);
        EXPECT_EQ(result.error, 0) << c.what << ": " << result.message;
        EXPECT_EQ(result.output, c.output) << c.what;
    }
    EXPECT_EQ(sample.hidden->text(), QStringLiteral("secret"));
    run("%%AppDialogWriteControl\"'HiddenEdit';'changed'\"");
    EXPECT_EQ(sample.hidden->text(), QStringLiteral("secret")) << "a hidden control takes no writes";

    SetCurrentToolDialog(nullptr);
    EXPECT_EQ(run("%%SV\"v='old'\"%%AppDialogControls\"v\"[%%GV\"v\"]").output, "[]") << "no active dialog";
}

// The command opens its dialog modally; the frame's timer then runs the pending window script on
// it, which fills it in and clicks OK, and the script goes on after the command.
TEST_F(AppControlTags, AMenuCommandsWindowScriptFillsInTheDialogItOpens)
{
    StoreNamedValue("fill", "%%AppDialogWriteControl\"'CheckBox1';1\"%%AppDialogClickControl\"'OKBtn'\"");
    std::vector<int> commands;
    int result = -1;
    bool checked = false;
    SetAppAutomationHost({[&](int command) {
                              commands.push_back(command);
                              SampleDialog sample;
                              QTimer::singleShot(0, &sample.dialog, [&] {
                                  // What the frame's DoTimerScript does on the sixth tick.
                                  const std::string name = PendingScriptName;
                                  const QPointer<QObject> owner = PendingScriptOwner;
                                  SetCurrentToolDialog(&sample.dialog);
                                  DialogToolTimer->Dequeue(PendingScriptName, PendingScriptOwner);
                                  if (!name.empty())
                                      RunTimerDrivenMethod(owner, name);
                                  else
                                      sample.dialog.reject();
                              });
                              result = sample.dialog.exec();
                              checked = sample.check->isChecked();
                          },
                          {},
                          {}});
    const scriptrun::RunResult filled = run("%%AppMenuCommand\"1202;'fill'\"\r\nafter");
    EXPECT_EQ(filled.error, 0) << filled.message;
    EXPECT_EQ(filled.output, "after");
    EXPECT_EQ(commands, std::vector<int>{1202});
    EXPECT_EQ(result, int(QDialog::Accepted));
    EXPECT_TRUE(checked);
    EXPECT_EQ(timer.Waiting(), 0);

    // An empty script name queues nothing; the command is still sent.
    const scriptrun::RunResult bare = run("%%AppMenuCommand\"1203;''\"");
    EXPECT_EQ(bare.error, 0) << bare.message;
    EXPECT_EQ(commands.back(), 1203);
    EXPECT_EQ(result, int(QDialog::Rejected));
    EXPECT_TRUE(PendingScriptName.empty());
    EXPECT_EQ(timer.Waiting(), 0);

    // A script queued earlier for a later dialog is the one the command's dialog gets.
    const scriptrun::RunResult earlier = run("%%AppNextWindowScript\"'fill'\"%%AppMenuCommand\"1204;''\"");
    EXPECT_EQ(earlier.error, 0) << earlier.message;
    EXPECT_EQ(result, int(QDialog::Accepted));
    EXPECT_TRUE(checked);
}

TEST_F(AppControlTags, RunWindowScriptRunsTheOldestQueuedScriptNow)
{
    StoreNamedValue("first", "<1>");
    StoreNamedValue("second", "<2>");
    int runs = 0;
    SetAppAutomationHost({{},
                          [&] {
                              ++runs;
                              const std::string name = PendingScriptName;
                              const QPointer<QObject> owner = PendingScriptOwner;
                              DialogToolTimer->Dequeue(PendingScriptName, PendingScriptOwner);
                              RunTimerDrivenMethod(owner, name);
                          },
                          {}});
    const scriptrun::RunResult result = run("%%AppNextWindowScript\"'first'\"%%AppNextWindowScript\"'second'\""
                                            "a%%AppRunWindowScript b");
    EXPECT_EQ(result.error, 0) << result.message;
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(result.output, "a<1> b");
}

// A run that asks before it starts programs (a document's calculations) drives the program only
// with the same leave: a menu command or a window script could reach the Tools menu's programs or
// a report script. Refused, nothing is sent or queued and the script goes on; allowed, it works.
TEST_F(AppControlTags, ARunThatAsksBeforeProgramsAsksBeforeDrivingTheProgram)
{
    StoreNamedValue("fill", "<filled>");
    std::vector<int> commands;
    std::vector<std::string> windowScripts; // what was pending each time one was to run
    SetAppAutomationHost(
        {[&](int command) { commands.push_back(command); }, [&] { windowScripts.push_back(PendingScriptName); }, {}});
    const auto runAsking = [&](const std::string &script, const std::function<bool(const std::string &)> &answer) {
        commands.clear();
        windowScripts.clear();
        timer.Init();
        std::vector<std::string> asked;
        const scriptrun::RunResult result = run(script + " after", [&](ScriptInterpreter &s) {
            s.fProgramCheck = [&](const std::string &, const std::string &argument) {
                asked.push_back(argument);
                return answer(argument);
            };
        });
        EXPECT_EQ(result.error, 0) << script << ": " << result.message;
        EXPECT_EQ(result.output, " after") << script;
        PendingScriptName.clear();
        return asked;
    };
    const struct {
        const char *script;
        std::vector<std::string> asked;
        std::vector<int> commands;
        std::vector<std::string> windowScripts;
    } cases[] = {
        {"%%AppMenuCommand\"1202;'fill'\"", {"menu command 1202 with the window script fill"}, {1202}, {}},
        {"%%AppMenuCommand\"1203;''\"", {"menu command 1203"}, {1203}, {}},
        {"%%AppNextWindowScript\"'fill'\"%%AppRunWindowScript",
         {"the window script fill", "the next window script"},
         {},
         {"fill"}},
    };
    for (const bool allow : {false, true}) {
        for (const auto &c : cases) {
            EXPECT_EQ(runAsking(c.script, [allow](const std::string &) { return allow; }), c.asked) << c.script;
            EXPECT_EQ(commands, allow ? c.commands : std::vector<int>{}) << c.script << " allowed " << allow;
            EXPECT_EQ(windowScripts, allow ? c.windowScripts : std::vector<std::string>{})
                << c.script << " allowed " << allow;
        }
    }
    // A window script refused when queued is not there when the queue is run.
    runAsking("%%AppNextWindowScript\"'fill'\"%%AppRunWindowScript",
              [](const std::string &what) { return what == "the next window script"; });
    EXPECT_EQ(windowScripts, std::vector<std::string>{""});
}

// A wait lets the windows go on painting and the timers go on running.
TEST_F(AppControlTags, WaitPausesWithoutFreezingTheWindows)
{
    QWidget window;
    window.resize(100, 100);
    window.show();
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        window.repaint();
    });
    ticker.start(20);
    QElapsedTimer clock;
    clock.start();
    const scriptrun::RunResult result = run("a%%Wait\"300\"b");
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(result.output, "ab");
    EXPECT_GE(elapsed, 290);
    EXPECT_LT(elapsed, 3000);
    EXPECT_GE(ticks, 3) << "the event loop ran during the wait";
}

// URL hands the address to the desktop's handler as one argument; a path written on Windows
// becomes this machine's path first. No command line is made of either.
TEST_F(AppControlTags, UrlOpensThroughTheDesktopHandler)
{
    QTemporaryDir dir;
    const QString guide = QDir(dir.path()).canonicalPath() + QStringLiteral("/Guide.pdf");
    {
        QFile file(guide);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
    }
    // As a document written on Windows names it.
    const std::string windowsGuide = "C:" + QString(guide).replace(QLatin1Char('/'), QLatin1Char('\\')).toStdString();
    QStringList opened;
    const platform::ShellOpener previous = platform::setShellOpener([&](const QString &target) {
        opened << target;
        return true;
    });
    const scriptrun::RunResult result = run("%%URL\"'https://example.com/a b?x=1&y=2'\"%%URL\"'" + windowsGuide
                                            + "'\"%%URL\"''\"");
    platform::setShellOpener(previous);
    EXPECT_EQ(result.error, 0) << result.message;
    // A file goes to the desktop as the file's address.
    EXPECT_EQ(opened,
              (QStringList{QStringLiteral("https://example.com/a b?x=1&y=2"), QUrl::fromLocalFile(guide).toString()}));
}

// A run that a document started (a prototype's calculations) opens a web address or a document
// file that is there at once; anything the desktop might run is a program start to its check, and
// nothing opens when the check refuses. A file that is not there is never handed over: the user is
// told, and the check is not asked. The user's own scripts are not checked.
TEST_F(AppControlTags, UrlOfADocumentsRunAsksBeforeTheDesktopMightRunIt)
{
    QTemporaryDir dir;
    const QString guide = dir.filePath(QStringLiteral("Guide.pdf"));
    {
        QFile file(guide);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
    }
    QStringList opened;
    const platform::ShellOpener previous = platform::setShellOpener([&](const QString &target) {
        opened << target;
        return true;
    });
    // A program that is surely there: this test's own.
    const std::string program = QUrl::fromLocalFile(QCoreApplication::applicationFilePath()).toString().toStdString();
    const std::string script = "%%URL\"'https://example.com/a'\"%%URL\"'" + guide.toStdString()
                               + "'\"%%URL\"'tool-runner:go'\"%%URL\"'" + program + "'\"%%URL\"'"
                               + dir.filePath(QStringLiteral("Later.pdf")).toStdString() + "'\"";
    std::vector<std::string> asked;
    const scriptrun::RunResult checked = run(script, [&asked](ScriptInterpreter &s) {
        s.fProgramCheck = [&asked](const std::string &program, const std::string &argument) {
            asked.push_back(program + " " + argument);
            return false;
        };
    });
    EXPECT_EQ(checked.error, 0) << checked.message;
    EXPECT_EQ(opened, (QStringList{QStringLiteral("https://example.com/a"), QUrl::fromLocalFile(guide).toString()}));
    EXPECT_EQ(asked, (std::vector<std::string>{"Open: tool-runner:go", "Open: " + program}));
    ASSERT_EQ(checked.boxes.size(), 1u);
    EXPECT_NE(checked.boxes[0].text.find("NOTHING TO OPEN"), std::string::npos) << checked.boxes[0].text;
    EXPECT_NE(checked.boxes[0].text.find("Later.pdf"), std::string::npos) << checked.boxes[0].text;
    // The question the check asks names what the address is, as every other question about a path does.
    EXPECT_EQ(ProgramCommandLine(QLatin1String(kOpenAddressCommand), QStringLiteral("tool-runner:go")),
              QStringLiteral("Open: \"tool-runner:go\"\n(an address of the kind \"tool-runner:\", which another "
                             "program opens)"));
    EXPECT_TRUE(ProgramCommandLine(QLatin1String(kOpenAddressCommand), QString::fromStdString(program))
                    .endsWith(QStringLiteral("\n(a program)")));
    opened.clear();
    EXPECT_EQ(run(script).error, 0);
    EXPECT_EQ(opened.size(), 4) << opened.join(QLatin1Char(' ')).toStdString();
    platform::setShellOpener(previous);
}

// The user's own report script may still name a launcher that came with a shared folder: each
// one is asked about, named with what it is, No the default; plain documents open as before.
TEST_F(AppControlTags, UrlOfAUsersScriptAsksBeforeALauncherOrProgram)
{
    QTemporaryDir dir;
    const std::vector<launchtargets::LaunchTarget> targets = launchtargets::makeLaunchTargets(dir.path());
    ASSERT_FALSE(targets.empty());
    QStringList opened;
    const platform::ShellOpener previous = platform::setShellOpener([&](const QString &target) {
        opened << target;
        return true;
    });
    for (const launchtargets::LaunchTarget &target : targets) {
        SCOPED_TRACE(target.name.toStdString());
        const QString path = dir.filePath(target.name);
        for (const QString &address : {path, QUrl::fromLocalFile(path).toString()}) {
            opened.clear();
            SetMessageBoxHandler([this](const BoxRequest &request) {
                boxes.push_back(request);
                return BoxAnswer::No;
            });
            const scriptrun::RunResult result = run("%%URL\"'" + address.toStdString() + "'\"");
            EXPECT_EQ(result.error, 0) << result.message;
            EXPECT_EQ(opened.size(), target.document ? 1 : 0);
            ASSERT_EQ(result.boxes.size(), target.document ? 0u : 1u);
            if (!target.document) {
                EXPECT_TRUE(result.boxes[0].noByDefault);
                EXPECT_NE(result.boxes[0].utf8Text.find(target.name.trimmed().toStdString()), std::string::npos);
                EXPECT_NE(result.boxes[0].utf8Text.find(target.name == QLatin1String("run-me")    ? "a script"
                                                        : target.name == QLatin1String("elf.txt") ? "a program"
                                                                                                  : "launcher"),
                          std::string::npos)
                    << result.boxes[0].utf8Text;
            }
        }
    }
    platform::setShellOpener(previous);
}

TEST_F(AppControlTags, NumbersMustBeWhole)
{
    const char *scripts[] = {"a%%Wait\"'half'\"b", "a%%Wait\"1.5\"b", "a%%AppMenuCommand\"12x;''\"b"};
    int sent = 0;
    SetAppAutomationHost({[&](int) { ++sent; }, {}, {}});
    for (const char *script : scripts) {
        const scriptrun::RunResult result = run(script);
        EXPECT_EQ(result.error, kCustomMessage) << script;
        EXPECT_NE(result.message.find("is not a whole number"), std::string::npos) << result.message;
        EXPECT_EQ(result.output, "a") << script;
    }
    EXPECT_EQ(sent, 0);
}

} // namespace appcontroltagstest
