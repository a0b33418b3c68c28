// Start-up to a usable main window: the program's own start (start_Quorvane: as main() runs it, the
// services wired, the frame and its helper form made, the commands wired, the frame shown) beside a
// bare Qt main window with the same menus at the same size (peer_BareMainWindow). Each is a fresh
// process of its own,
// linked as a program is, that ends at its main window's first paint; the time is the whole process,
// from its start to its end. The goal figure is a returning user's start; a first start, which asks
// a question first, is given beside. Goal: at most 1.2 times the bare window. For instruction counts,
// which a loaded machine does not move, run each start under valgrind --tool=callgrind by hand
// (--write-menus gives the peer's file; start_Quorvane --report-size FILE the width and height that
// follow it on the peer's command line). --start-as-the-program runs the same start inside this
// program, which also carries the benchmark library.
#include "PairReport.h"

#include "app/core/MenuTable.h"
#include "startup/ProgramStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>

namespace {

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
    QString program;
    QString peer;
    QStringList peerArguments; // the menu file, then the frame's width and height once known

    Fixture()
    {
        menus = home.filePath(QStringLiteral("menus.txt"));
        writeMenus(menus);
        program = QCoreApplication::applicationDirPath() + QStringLiteral("/start_Quorvane");
        peer = QCoreApplication::applicationDirPath() + QStringLiteral("/peer_BareMainWindow");
        peerArguments = {menus};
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

// The environment of a start: a home of its own, so that the program's settings and recent files
// are not the user's; a returning user's home, or with `firstStart` one emptied before each start.
QProcessEnvironment startEnvironment(bool firstStart, QString &config)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString home = fixture().home.filePath(firstStart ? QStringLiteral("first") : QStringLiteral("returning"));
    config = home + QStringLiteral("/config");
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QDir().mkpath(home);
    return environment;
}

// The returning user has started once before; a returning start then tells the size the frame
// shows at, which the peer's window takes, so that both paint as many pixels. Done when first needed.
bool seedReturningStart()
{
    Fixture &f = fixture();
    if (f.peerArguments.size() == 3)
        return true;
    QString config;
    const QProcessEnvironment environment = startEnvironment(false, config);
    if (!QDir(config).exists() && !startOnce(f.program, {}, environment))
        return false;
    const QString sizeFile = f.home.filePath(QStringLiteral("frame-size.txt"));
    if (!startOnce(f.program, {QStringLiteral("--report-size"), sizeFile}, environment))
        return false;
    QFile size(sizeFile);
    if (!size.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> fields = size.readAll().trimmed().split(' ');
    if (fields.size() != 2)
        return false;
    f.peerArguments = {f.menus, QString::fromLatin1(fields[0]), QString::fromLatin1(fields[1])};
    return true;
}

// A returning user's start or, with `firstStart`, a start in a home of its own each time, which
// asks the first start's question.
void runProcess(benchmark::State &state, const QString &program, const QStringList &arguments, bool firstStart = false)
{
    if (!firstStart && !seedReturningStart()) {
        state.SkipWithError("the process did not reach its first paint");
        return;
    }
    QString config;
    const QProcessEnvironment environment = startEnvironment(firstStart, config);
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
    runProcess(state, fixture().program, {});
}

void BM_StartQuorvaneFirstTime(benchmark::State &state)
{
    runProcess(state, fixture().program, {}, true);
}

void BM_StartBareQtMainWindow(benchmark::State &state)
{
    // The peer's size is known once the returning start is seeded.
    if (!seedReturningStart()) {
        state.SkipWithError("the process did not reach its first paint");
        return;
    }
    runProcess(state, fixture().peer, fixture().peerArguments);
}

// Nine runs of three starts each; the medians make the ratio.
BENCHMARK(BM_StartBareQtMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(9);
BENCHMARK(BM_StartQuorvane)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(9);
BENCHMARK(BM_StartQuorvaneFirstTime)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(9);

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--start-as-the-program") == 0)
        return StartAsTheProgram(1, argv);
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
