#include "platform/ProcessLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <memory>
#include <mutex>

namespace platform {

namespace {

// Starts may be asked for from a script's thread while a test installs or removes its gate.
std::mutex &gateMutex()
{
    static std::mutex mutex;
    return mutex;
}

ProgramStartGate &currentGate()
{
    static ProgramStartGate gate;
    return gate;
}

} // namespace

ProgramStartGate setProgramStartGate(ProgramStartGate gate)
{
    const std::lock_guard<std::mutex> lock(gateMutex());
    ProgramStartGate previous = std::move(currentGate());
    currentGate() = std::move(gate);
    return previous;
}

std::optional<bool> askProgramStartGate(const ProgramStartRequest &request)
{
    ProgramStartGate gate;
    {
        const std::lock_guard<std::mutex> lock(gateMutex());
        gate = currentGate();
    }
    // Called outside the lock: a gate may record, fail a test or install another gate.
    if (!gate)
        return std::nullopt;
    return gate(request);
}

namespace {

// A file nobody may run fails here as the start itself would, before anything is asked; otherwise
// the gate may answer for the start. No answer means the program is to be started.
std::optional<bool> refusedOrAnsweredStart(const QString &program, const QStringList &arguments,
                                           const QString &workingFolder)
{
    const QFileInfo file(program);
    if (program.isEmpty() || !file.isFile() || !file.isExecutable())
        return false;
    return askProgramStartGate({ProgramStartKind::Program, program, arguments, workingFolder, QString()});
}

bool startDetachedNow(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    // The started program runs on by itself; it must not write into our terminal or read our input.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

} // namespace

bool startDetachedProgram(const FilePath &programPath, const QStringList &arguments, const FilePath &folderPath)
{
    const QString program = programPath.toQString();
    const QString workingFolder = folderPath.toQString();
    if (const std::optional<bool> answer = refusedOrAnsweredStart(program, arguments, workingFolder))
        return *answer;
    return startDetachedNow(program, arguments, workingFolder);
}

bool startDetachedProgramWatched(const FilePath &programPath, const QStringList &arguments, const FilePath &folderPath,
                                 int watchMilliseconds, ProgramFailure failed)
{
    const QString program = programPath.toQString();
    const QString workingFolder = folderPath.toQString();
    if (const std::optional<bool> answer = refusedOrAnsweredStart(program, arguments, workingFolder))
        return *answer;
    QCoreApplication *application = QCoreApplication::instance();
    auto folder = std::make_shared<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quorvane-start-XXXXXX"));
    if (!failed || !application || application->thread() != QThread::currentThread() || !folder->isValid())
        return startDetachedNow(program, arguments, workingFolder);
    // A detached start gives no exit status, so a small fixed shell script runs the program and
    // writes its status into a folder of ours. The program and its arguments reach the script as
    // positional parameters: the shell runs them as they are and never reads them as commands. The
    // error output goes through tail, which keeps only its end however long a browser writes.
    static const QString kWatcher = QStringLiteral(
        "dir=$1; shift; { \"$@\" 2>&1 >/dev/null; echo $? >\"$dir/status\"; } | tail -c 2000 >\"$dir/err.tmp\"; "
        "mv \"$dir/err.tmp\" \"$dir/err\"");
    QProcess process;
    process.setProgram(QStringLiteral("/bin/sh"));
    process.setArguments(
        QStringList{QStringLiteral("-c"), kWatcher, QStringLiteral("quorvane-start"), folder->path(), program}
        + arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached())
        return false;
    auto *timer = new QTimer(application);
    timer->setInterval(100);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto statusSeenAt = std::make_shared<qint64>(-1);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, folder, clock, statusSeenAt, watchMilliseconds, failed] {
        const QString statusFile = folder->filePath(QStringLiteral("status"));
        if (*statusSeenAt < 0 && QFileInfo(statusFile).size() > 0)
            *statusSeenAt = clock->elapsed();
        if (*statusSeenAt < 0) {
            if (clock->elapsed() > watchMilliseconds)
                timer->deleteLater();
            return;
        }
        // The error output is complete once tail let go of it; a child the program left running
        // may hold it open, so it is not waited for long.
        const QString errorFile = folder->filePath(QStringLiteral("err"));
        if (!QFileInfo::exists(errorFile) && clock->elapsed() - *statusSeenAt < 1000)
            return;
        timer->stop();
        timer->deleteLater();
        QFile status(statusFile);
        bool number = false;
        const int code = status.open(QIODevice::ReadOnly)
                             ? QString::fromLatin1(status.readAll()).trimmed().toInt(&number)
                             : 0;
        if (!number || code == 0)
            return;
        QFile error(errorFile);
        const QString said = error.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(error.readAll()).trimmed()
                                                             : QString();
        failed(code, said);
    });
    timer->start();
    return true;
}

void runCommandInterpreter(const QString &command, bool wait)
{
    const QStringList arguments{QStringLiteral("-c"), command};
    if (askProgramStartGate({ProgramStartKind::Command, QStringLiteral("/bin/sh"), arguments, QString(), QString()}))
        return;
    if (!wait) {
        QProcess process;
        process.setProgram(QStringLiteral("/bin/sh"));
        process.setArguments(arguments);
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.startDetached();
        return;
    }
    // A short wait that keeps the window painting instead of sleeping on the UI thread.
    auto *process = new QProcess;
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QEventLoop loop;
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    process->start(QStringLiteral("/bin/sh"), arguments);
    loop.exec();
    if (process->state() == QProcess::NotRunning) {
        delete process;
        return;
    }
    // Still running after the wait: let it finish on its own and clean up then.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
}

} // namespace platform
