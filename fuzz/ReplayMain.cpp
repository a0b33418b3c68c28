// Runs a fuzz target over every file of the folders (or files) named on the command line, as the
// regression run of the committed corpora. A crash or sanitizer report fails the run.
#include "platform/ProcessLauncher.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

// An input must never make the replay start a program (a browser, a tool, a command): every
// start is refused, named, and fails the run.
static int refusedStarts = 0;

static std::optional<bool> refuseStart(const platform::ProgramStartRequest &request)
{
    const QString what = request.kind == platform::ProgramStartKind::DesktopOpen
                             ? QStringLiteral("the desktop's opener for ") + request.target
                             : request.program + QLatin1Char(' ') + request.arguments.join(QLatin1Char(' '));
    std::fprintf(stderr, "the input would have started an outside program (not started): %s\n", qPrintable(what));
    ++refusedStarts;
    return false;
}

static int runFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray bytes = f.readAll();
    const int refusedBefore = refusedStarts;
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
    if (refusedStarts != refusedBefore) {
        std::fprintf(stderr, "  (input %s)\n", qPrintable(path));
        return 1;
    }
    return 0;
}

int main(int argc, char **argv)
{
    platform::setProgramStartGate(refuseStart);
    int failures = 0;
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(arg).isDir()) {
            QDirIterator it(arg, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                failures += runFile(it.next());
                ++count;
            }
        } else {
            failures += runFile(arg);
            ++count;
        }
    }
    std::printf("replayed %d inputs\n", count);
    return failures == 0 ? 0 : 1;
}
