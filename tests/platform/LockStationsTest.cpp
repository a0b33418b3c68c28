// The document lock shared by separate processes, as stations of a shared folder use it: each takes
// the lock, changes a shared file inside it and releases it, and now and then a station ends while
// it holds the lock. The stations are this test program started again with the station's part to
// play (threads would share one process id, and a lock is judged by its process).
#include "platform/FileOps.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sched.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace lockstationstest {

constexpr int kStations = 6;
constexpr int kTurns = 250;     // locked increments per station
constexpr int kCrashEvery = 25; // a station ends holding the lock on every 25th of its turns
constexpr const char *kRoleVariable = "QV_LOCK_STATION";

// Whether the station ends, holding the lock, after this turn.
bool crashesAfter(int station, int turn)
{
    return (turn + station * 7 + 1) % kCrashEvery == 0;
}

void appendLine(const QString &path, const std::string &line)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        std::_Exit(20);
    const std::string text = line + "\n";
    [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
    ::close(fd);
}

int readCounter(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().trimmed().toInt();
}

void writeCounter(const QString &path, int value)
{
    // Written in place, not renamed: a second process inside the lock at the same time shows as a
    // lost increment as well as by the marker.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        std::_Exit(21);
    const std::string text = std::to_string(value);
    [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
    ::close(fd);
}

// The turns of one station from `first` on. Ends the process: 0 after the last turn, 3 when it
// ended holding the lock, 2 when the lock could not be made at all.
[[noreturn]] void runStation(const QString &folder, int station, int first)
{
    const QDir dir(folder);
    const QString lock = dir.filePath(QStringLiteral("Shared.DFD.LK"));
    const QString inside = dir.filePath(QStringLiteral("inside"));
    const QString counter = dir.filePath(QStringLiteral("counter"));
    const QString faults = dir.filePath(QStringLiteral("faults"));
    for (int turn = first; turn < kTurns; ++turn) {
        for (;;) {
            const platform::LockResult result = platform::takeLock(lock);
            if (result == platform::LockResult::Taken)
                break;
            if (result == platform::LockResult::Failed)
                std::_Exit(2);
            ::sched_yield(); // keep the stations pressing on the lock: a gap in it shows at once
        }
        const int marker = ::open(QFile::encodeName(inside).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (marker < 0)
            appendLine(faults, "station " + std::to_string(station) + " turn " + std::to_string(turn)
                                   + ": another station inside the lock");
        else
            ::close(marker);
        writeCounter(counter, readCounter(counter) + 1);
        if (marker >= 0)
            ::unlink(QFile::encodeName(inside).constData());
        if (crashesAfter(station, turn))
            std::_Exit(3);
        if (!platform::releaseLock(lock))
            appendLine(faults, "station " + std::to_string(station) + " turn " + std::to_string(turn)
                                   + ": its lock was no longer its own");
    }
    std::_Exit(0);
}

// This program again, running one station's turns from `first` on.
std::unique_ptr<QProcess> startStation(const QString &folder, int station, int first)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The station must run its case whatever shard the parent runs in.
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    environment.remove(QStringLiteral("GTEST_OUTPUT"));
    environment.insert(QLatin1String(kRoleVariable), QStringLiteral("%1|%2|%3").arg(folder).arg(station).arg(first));
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=LockStations.DISABLED_Station"),
                    QStringLiteral("--gtest_also_run_disabled_tests")});
    return process;
}

// The part a started station plays (run only as a station, from the test below).
TEST(LockStations, DISABLED_Station)
{
    const QStringList role = qEnvironmentVariable(kRoleVariable).split(QLatin1Char('|'));
    ASSERT_EQ(role.size(), 3);
    runStation(role[0], role[1].toInt(), role[2].toInt());
}

TEST(LockStations, EveryIncrementSurvivesStationsThatEndHoldingTheLock)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Station {
        std::unique_ptr<QProcess> process;
        int next = 0; // the turn it is at
    };
    std::vector<Station> stations(kStations);
    for (int s = 0; s < kStations; ++s)
        stations[std::size_t(s)].process = startStation(dir.path(), s, 0);
    int ended = 0;
    int crashes = 0;
    // A bound on the whole run, so that a station that waits for ever fails the test instead of
    // hanging it; it is far beyond what the run needs.
    const QDeadlineTimer deadline(180'000);
    while (ended < kStations && !deadline.hasExpired()) {
        for (int s = 0; s < kStations; ++s) {
            Station &station = stations[std::size_t(s)];
            if (!station.process || !station.process->waitForFinished(20))
                continue;
            const int code = station.process->exitStatus() == QProcess::NormalExit ? station.process->exitCode() : -1;
            if (code == 3) {
                ++crashes;
                // It ended after the first turn at which it crashes; it goes on from the next.
                int turn = station.next;
                while (!crashesAfter(s, turn))
                    ++turn;
                station.next = turn + 1;
                station.process = startStation(dir.path(), s, station.next);
                continue;
            }
            EXPECT_EQ(code, 0) << "station " << s;
            station.process.reset();
            ++ended;
        }
    }
    for (Station &station : stations) {
        if (station.process) {
            station.process->kill();
            station.process->waitForFinished();
        }
    }
    ASSERT_EQ(ended, kStations) << "a station never finished its turns";
    EXPECT_EQ(crashes, kStations * (kTurns / kCrashEvery));

    QFile faults(dir.filePath(QStringLiteral("faults")));
    EXPECT_FALSE(faults.exists()) << (faults.open(QIODevice::ReadOnly) ? faults.readAll().left(2000).toStdString()
                                                                       : "");
    EXPECT_EQ(readCounter(dir.filePath(QStringLiteral("counter"))), kStations * kTurns) << "every increment survives";
    // The last station to end held the lock when it crashed, or released it.
    const QStringList left = QDir(dir.path()).entryList(QDir::Files);
    for (const QString &name : left)
        EXPECT_TRUE(name == QLatin1String("counter") || name == QLatin1String("Shared.DFD.LK")) << name.toStdString();
}

// Releasing takes away only this process's own lock; taking over replaces only a stale one.
TEST(LockStations, ReleaseAndTakeOverCompareTheLocksRecord)
{
    QTemporaryDir dir;
    const QString lock = dir.filePath(QStringLiteral("Shop.DFD.LK"));
    const std::string host = platform::hostName().toStdString();
    auto put = [&lock](const std::string &record) {
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(record.data(), qint64(record.size()));
    };
    auto contents = [&lock] {
        QFile file(lock);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(none)");
    };
    const std::string mine = host + "\n" + std::to_string(platform::processId()) + "\n";
    const std::string parent = host + "\n" + std::to_string(::getppid()) + "\n"; // a process that runs
    const std::string gone = host + "\n4294967296\n";                            // no process has that number
    const std::string elsewhere = "another-machine.example\n4294967296\n";

    ASSERT_EQ(platform::createLockFile(lock), platform::LockResult::Taken);
    EXPECT_EQ(contents(), mine) << "created whole, with this process's record";
    EXPECT_TRUE(platform::ownsLock(lock));
    EXPECT_TRUE(platform::releaseLock(lock));
    EXPECT_FALSE(QFile::exists(lock));

    for (const std::string &other : {parent, elsewhere, gone}) {
        put(other);
        EXPECT_FALSE(platform::releaseLock(lock)) << other;
        EXPECT_EQ(contents(), other) << "another's lock is left as it is";
    }
    for (const std::string &live : {parent, elsewhere}) {
        put(live);
        EXPECT_FALSE(platform::takeOverStaleLock(lock)) << live;
        EXPECT_EQ(platform::takeLock(lock), platform::LockResult::Held) << live;
        EXPECT_EQ(contents(), live);
    }
    put(gone);
    EXPECT_EQ(platform::takeLock(lock), platform::LockResult::Taken) << "a lock of an ended process is taken over";
    EXPECT_EQ(contents(), mine);
    EXPECT_TRUE(platform::releaseLock(lock));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0) << "nothing is left beside the lock";
}

} // namespace lockstationstest
