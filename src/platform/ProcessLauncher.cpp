#include "platform/ProcessLauncher.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace platform {

bool startDetachedProgram(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    if (program.isEmpty() || !QFileInfo(program).isFile())
        return false;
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
    if (!wait) {
        startDetachedProgram(QStringLiteral("/bin/sh"), arguments, QString());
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
