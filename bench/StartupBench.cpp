// Start-up to a usable main window: the program's own start (as main() runs it: the services
// wired, the frame and its helper form made, the commands wired, the frame shown) beside a bare Qt
// main window with the same menus (peer_BareMainWindow). Each is a fresh process that ends at its
// main window's first paint; the time is the whole process, from its start to its end. The goal
// figure is a returning user's start; a first start, which asks a question first, is given beside.
// Goal: at most 1.2 times the bare window. For instruction counts, which a loaded machine does not
// move, run each start under valgrind --tool=callgrind by hand (--write-menus gives the peer's file).
#include "PairReport.h"

#include "app/core/AppGlobals.h"
#include "app/core/MenuTable.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/core/TLibForm.h"
#include "quorvane/wiring/ProgramWiring.h"
#include "runtime/QtMessageBoxes.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>

namespace {

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QCoreApplication::quit();
        return QObject::eventFilter(watched, event);
    }
};

// A first start (a fresh home) asks for an HTML browser before the frame shows where the desktop
// has no opener of web pages: the question is put off ("Do It Later") as soon as it shows, as a
// returning user's start never asks it. Its showing counts towards the first start's time.
class PutOffFirstStartQuestions : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *dialog = qobject_cast<QDialog *>(watched))
                QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
};

// The program's start, line for line as in apps/quorvane/main.cpp, ending at the first paint.
int startAsTheProgram(int argc, char **argv)
{
    QApplication application(argc, argv);
    PutOffFirstStartQuestions putOff;
    application.installEventFilter(&putOff);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationName(QStringLiteral("Brantock Software"));
    InstallQtMessageBoxes();
    WireProgramServices();
    TFrameForm frame;
    TLibForm libForm;
    LibForm = &libForm;
    WireProgramCommands();
    FirstPaint firstPaint;
    frame.installEventFilter(&firstPaint);
    frame.show();
    const int result = application.exec();
    LibForm = nullptr;
    return result;
}

// The program's menus as the peer reads them.
bool writeMenus(const QString &path)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    for (const TopMenu &top : TopMenus())
        out.write(QByteArray(top.caption) + "\t\t\n");
    for (const MenuEntry &entry : MainMenuTable())
        out.write(QByteArray(entry.menu) + '\t' + entry.path + '\t' + (entry.shortcut ? entry.shortcut : "") + '\n');
    return true;
}

struct Fixture {
    QTemporaryDir home{QDir::tempPath() + "/qv-startup-XXXXXX"};
    QString menus;
    QString peer;

    Fixture()
    {
        menus = home.filePath(QStringLiteral("menus.txt"));
        writeMenus(menus);
        peer = QCoreApplication::applicationDirPath() + QStringLiteral("/peer_BareMainWindow");
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Starts `program` once, waiting for it to end; false when it did not reach its first paint.
bool startOnce(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(program, arguments);
    if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        child.kill();
        child.waitForFinished();
        return false;
    }
    return true;
}

// A returning user's start (the options the first start writes are there) or, with `firstStart`,
// a start in a home of its own each time, which asks the first start's question.
void runProcess(benchmark::State &state, const QString &program, const QStringList &arguments, bool firstStart = false)
{
    Fixture &f = fixture();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A home of its own: the program's settings and recent files are not the user's.
    const QString home = f.home.filePath(firstStart ? QStringLiteral("first") : QStringLiteral("returning"));
    const QString config = home + QStringLiteral("/config");
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QDir().mkpath(home);
    // The returning user has started once before.
    if (!firstStart && !QDir(config).exists() && !startOnce(program, arguments, environment)) {
        state.SkipWithError("the process did not reach its first paint");
        return;
    }
    for (auto _ : state) {
        if (firstStart) {
            state.PauseTiming();
            QDir(config).removeRecursively();
            state.ResumeTiming();
        }
        if (!startOnce(program, arguments, environment)) {
            state.SkipWithError("the process did not reach its first paint");
            break;
        }
    }
}

void BM_StartQuorvane(benchmark::State &state)
{
    runProcess(state, QCoreApplication::applicationFilePath(), {QStringLiteral("--start-as-the-program")});
}

void BM_StartQuorvaneFirstTime(benchmark::State &state)
{
    runProcess(state, QCoreApplication::applicationFilePath(), {QStringLiteral("--start-as-the-program")}, true);
}

void BM_StartBareQtMainWindow(benchmark::State &state)
{
    runProcess(state, fixture().peer, {fixture().menus});
}

// Nine runs of three starts each; the medians make the ratio.
BENCHMARK(BM_StartBareQtMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(9);
BENCHMARK(BM_StartQuorvane)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(9);
BENCHMARK(BM_StartQuorvaneFirstTime)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(9);

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--start-as-the-program") == 0)
        return startAsTheProgram(1, argv);
    // For counting instructions of each start by hand (valgrind): the menu file the peer reads.
    if (argc == 3 && std::strcmp(argv[1], "--write-menus") == 0)
        return writeMenus(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    QCoreApplication application(argc, argv);
    benchpair::addPair("start-up to the first paint of the main window (ms)", "BM_StartQuorvane",
                       "BM_StartBareQtMainWindow", {}, true);
    benchpair::addPair("first start, with its question (ms)", "BM_StartQuorvaneFirstTime", "BM_StartBareQtMainWindow",
                       {}, true);
    return benchpair::run(argc, argv);
}
