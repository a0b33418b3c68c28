// Packing a 100 MB project folder into a zip archive and unpacking it again, beside the Info-ZIP
// programs `zip -r` (at its default level, 6) and `unzip` doing the same on the same folder.
#include "PairReport.h"

#include "runtime/archives/ZipFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdint>
#include <string>

namespace {

// A folder shaped like a project: diagram and dictionary files as XML text, binary documents
// with repeating records, and a few pictures that hardly compress, in a handful of sub-folders.
struct ProjectFolder {
    // Declared first, so the folder exists before the constructor builds paths in it. The archives
    // lie beside Project and not inside it, so no archive is packed into itself, and everything
    // goes with dir at exit.
    QTemporaryDir dir;
    QString folder;
    QString archive;     // ours
    QString peerArchive; // zip's
    QString unpacked;

    ProjectFolder()
    {
        folder = dir.path() + "/Project";
        archive = dir.path() + "/Project.zip";
        peerArchive = dir.path() + "/peer.zip";
        unpacked = dir.path() + "/Unpacked";
        // A fixed seed gives the same bytes on every run, so archive sizes can be compared between
        // runs.
        std::uint32_t seed = 12345;
        auto next = [&seed] {
            // A linear congruential generator that wraps at 32 bits, which unsigned arithmetic
            // allows. The low eight bits are dropped because they repeat after few steps.
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        static const char *const kWords[] = {"Customer", "Order",   "Invoice", "Account",  "Balance", "Shipment",
                                             "Line",     "Product", "Price",   "Quantity", "Address", "Name"};
        std::int64_t total = 0;
        // Ten files in a row hold six of 1 MB, three of 0.7 MB and one of 0.4 MB, about 8.5 MB, so
        // the loop ends after 117 files. f % 6 spreads them over six sub-folders.
        for (int f = 0; total < 100'000'000; ++f) {
            const QString sub = QStringLiteral("%1/Part%2").arg(folder).arg(f % 6);
            QDir().mkpath(sub);
            QByteArray bytes;
            QString name;
            if (f % 10 < 6) {
                name = QStringLiteral("%1/Diagram%2.xml").arg(sub).arg(f);
                while (bytes.size() < 1'000'000) {
                    bytes += "\t\t<Entry Name=\"";
                    bytes += kWords[next() % 12];
                    bytes += QByteArray::number(next() % 5000);
                    bytes += "\" ID=\"" + QByteArray::number(next() % 100000) + "\">";
                    bytes += kWords[next() % 12];
                    bytes += ' ';
                    bytes += kWords[next() % 12];
                    bytes += "</Entry>\r\n";
                }
            } else if (f % 10 < 9) {
                name = QStringLiteral("%1/Document%2.dfd").arg(sub).arg(f);
                while (bytes.size() < 700'000) {
                    QByteArray record(64, '\0');
                    for (int i = 0; i < 8; ++i)
                        record[i * 8] = char(next() & 0xFF);
                    // The word takes the place of eight bytes from offset 16, the random one there
                    // included. A shorter word shortens the record: "Order" leaves 61 bytes of the
                    // 64.
                    record.replace(16, 8, kWords[next() % 12]);
                    bytes += record;
                }
            } else {
                name = QStringLiteral("%1/Picture%2.bmp").arg(sub).arg(f);
                bytes.resize(400'000);
                // Every seventh byte is random; the others hold i / 64, so their value goes up by
                // one every 64 bytes and starts again from 0 after 16,384. Byte 65 is 1, byte 70
                // is random.
                for (int i = 0; i < bytes.size(); ++i)
                    bytes[i] = char(i % 7 == 0 ? next() & 0xFF : (i / 64) & 0xFF);
            }
            QFile file(name);
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            total += bytes.size();
        }
    }
};

// The 100 MB are written on the first call, which each benchmark makes before its timed loop;
// later calls give the same folder.
ProjectFolder &project()
{
    static ProjectFolder p;
    return p;
}

// True only if the program started, ended normally and returned 0. There is no time limit, so a
// tool that hangs holds up the whole run.
bool runTool(const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

double megabytes(const QString &path)
{
    return double(QFileInfo(path).size()) / 1e6;
}

void BM_OurPack(benchmark::State &state)
{
    ProjectFolder &p = project();
    for (auto _ : state) {
        std::string why;
        if (!ZipFolder(platform::FilePath::fromQString(p.archive), platform::FilePath::fromQString(p.folder), &why)) {
            state.SkipWithError(("packing failed: " + why).c_str());
            break;
        }
    }
    state.counters["archive_MB"] = megabytes(p.archive);
}

void BM_ZipPack(benchmark::State &state)
{
    ProjectFolder &p = project();
    for (auto _ : state) {
        state.PauseTiming();
        // zip adds to an archive that is already there, so the old one must go for a full pack.
        QFile::remove(p.peerArchive);
        state.ResumeTiming();
        if (!runTool(QStringLiteral("zip"), {"-r", "-q", "-6", p.peerArchive, "."}, p.folder))
            state.SkipWithError("zip failed (is it installed?)");
    }
    state.counters["archive_MB"] = megabytes(p.peerArchive);
}

void BM_OurUnpack(benchmark::State &state)
{
    ProjectFolder &p = project();
    // With a filter the packing benchmark may not have run, so the archive is then made here,
    // before the timer starts. Both unpackers read this same archive.
    if (!QFileInfo::exists(p.archive))
        ZipFolder(platform::FilePath::fromQString(p.archive), platform::FilePath::fromQString(p.folder));
    for (auto _ : state) {
        state.PauseTiming();
        // Each unpacking is to start without the target folder, and clearing it is not timed.
        DeleteFolderTree(platform::FilePath::fromQString(p.unpacked));
        state.ResumeTiming();
        if (!UnzipToFolder(platform::FilePath::fromQString(p.archive), platform::FilePath::fromQString(p.unpacked)))
            state.SkipWithError("unpacking failed");
    }
    DeleteFolderTree(platform::FilePath::fromQString(p.unpacked));
}

void BM_UnzipUnpack(benchmark::State &state)
{
    ProjectFolder &p = project();
    if (!QFileInfo::exists(p.archive))
        ZipFolder(platform::FilePath::fromQString(p.archive), platform::FilePath::fromQString(p.folder));
    for (auto _ : state) {
        state.PauseTiming();
        // unzip asks before it overwrites a file, so nothing should be left from an earlier run.
        DeleteFolderTree(platform::FilePath::fromQString(p.unpacked));
        state.ResumeTiming();
        if (!runTool(QStringLiteral("unzip"), {"-q", p.archive, "-d", p.unpacked}, p.dir.path()))
            state.SkipWithError("unzip failed (is it installed?)");
    }
    DeleteFolderTree(platform::FilePath::fromQString(p.unpacked));
}

} // namespace

BENCHMARK(BM_OurPack)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_ZipPack)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_OurUnpack)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_UnzipUnpack)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchpair::addPair("pack 100 MB folder, time (ms)", "BM_OurPack", "BM_ZipPack", {}, true);
    // Compares the archive_MB counter that both packing benchmarks set, not their times.
    benchpair::addPair("pack 100 MB folder, archive size (MB)", "BM_OurPack", "BM_ZipPack", "archive_MB");
    benchpair::addPair("unpack it, time (ms)", "BM_OurUnpack", "BM_UnzipUnpack", {}, true);
    return benchpair::run(argc, argv);
}
