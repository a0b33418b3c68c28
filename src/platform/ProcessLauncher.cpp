#include "platform/ProcessLauncher.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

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

bool startDetachedProgram(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    // A file nobody may run fails here as the start itself would, before anything is asked.
    const QFileInfo file(program);
    if (program.isEmpty() || !file.isFile() || !file.isExecutable())
        return false;
    if (const std::optional<bool> answer = askProgramStartGate(
            {ProgramStartKind::Program, program, arguments, workingFolder, QString()}))
        return *answer;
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
