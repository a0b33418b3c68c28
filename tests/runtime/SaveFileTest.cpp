#include "platform/SaveFile.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/files/FileBytes.h"
#include "runtime/files/TMyFileStream.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>
#include <ostream>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

std::string contents(const QString &path)
{
    return qvtest::readFileBytes(path);
}

void writeOld(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old contents");
}

} // namespace

// A disk that fills up while a file is replaced: every writer reports the failure, the old file
// stays whole and no temporary file is left behind.
TEST(SaveFile, FullDiskKeepsTheOldFileForEveryWriter)
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/doc.bin";
    const std::string big(64 * 1024, 'x');

    struct Writer {
        const char *name;
        std::function<bool()> write;
    };
    const Writer writers[] = {
        {"QSaveFile",
         [&] {
             QSaveFile f(path);
             f.open(QIODevice::WriteOnly);
             f.write(big.data(), 1000); // small enough to sit in the buffer until the commit
             return platform::commitSaveFile(f);
         }},
        {"WriteFileBytes", [&] { return WriteFileBytes(path, big); }},
        {"TMyFileStream",
         [&] {
             WriteFailed = false;
             TMyFileStream stream(path, kFileModeCreate);
             stream.writeBytes(big.data(), std::int64_t(big.size()));
             return stream.commit() && !WriteFailed;
         }},
    };
    for (const Writer &w : writers) {
        writeOld(path);
        bool ok = true;
        {
            qvtest::ScopedFileSizeLimit full(100);
            ok = w.write();
        }
        EXPECT_FALSE(ok) << w.name;
        EXPECT_EQ(contents(path), "old contents") << w.name;
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{QStringLiteral("doc.bin")}) << w.name;
    }
}

namespace savefiletest {

#ifdef Q_OS_LINUX
// Descriptors this process holds on anything inside `folder` (deleted files included).
int descriptorsInside(const QString &folder)
{
    int count = 0;
    const QString prefix = QFileInfo(folder).canonicalFilePath() + "/";
    for (const QFileInfo &fd : QDir("/proc/self/fd").entryInfoList(QDir::Files | QDir::System)) {
        if (fd.symLinkTarget().startsWith(prefix))
            ++count;
    }
    return count;
}
#endif

void writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// What a save left behind: its result, every name in the folder with what it is and holds.
struct Outcome {
    bool saved = false;
    QStringList names;

    bool operator==(const Outcome &other) const = default;
};

QString describe(const QFileInfo &info)
{
    if (info.isSymLink())
        return info.fileName() + " -> " + QFileInfo(info.symLinkTarget()).fileName();
    if (info.isDir())
        return info.fileName() + "/";
    if (!info.isFile())
        return info.fileName() + " (special)";
    return info.fileName() + " = " + QString::fromStdString(qvtest::readFileBytes(info.filePath()));
}

Outcome outcomeIn(const QString &folder, bool saved)
{
    Outcome outcome{saved, {}};
    for (const QFileInfo &info :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        outcome.names << describe(info);
    return outcome;
}

std::ostream &operator<<(std::ostream &out, const Outcome &outcome)
{
    out << (outcome.saved ? "saved:" : "not saved:");
    for (const QString &name : outcome.names)
        out << " [" << name.toStdString() << "]";
    return out;
}

} // namespace savefiletest

// A large file replaced through a SaveFile arrives whole, and the old file it held open across
// the rename is let go of afterwards: nothing of it stays open in this process.
TEST(SaveFile, ReplacesALargeFileWholeAndLetsGoOfTheOldOne)
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/doc.bin";
    savefiletest::writeFileBytes(path, QByteArray(3 << 20, 'o'));
    QByteArray written;
    for (int piece = 0; piece < 11; ++piece)
        written += QByteArray((1 << 20) + piece, char('a' + piece)); // past several hand-over points
    {
        platform::SaveFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int at = 0; at < written.size(); at += 1 << 20)
            ASSERT_EQ(f.write(written.mid(at, 1 << 20)), std::min<qsizetype>(1 << 20, written.size() - at));
        EXPECT_TRUE(platform::commitSaveFile(f));
    }
    platform::waitForReleasedFiles();
    EXPECT_EQ(contents(path), written.toStdString());
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{QStringLiteral("doc.bin")});
#ifdef Q_OS_LINUX
    EXPECT_EQ(savefiletest::descriptorsInside(tmp.path()), 0);
#endif
}

// Whatever stands at the document's name, or happens to it while the new file is written, a
// SaveFile leaves the same as a plain QSaveFile would, and holds nothing open afterwards.
TEST(SaveFile, EndsLikeQSaveFileWhateverStandsAtTheName)
{
    struct Case {
        const char *name;
        std::function<void(const QString &folder)> before; // before the save opens
        std::function<void(const QString &folder)> during; // between open and commit
    };
    const auto old = [](const QString &folder) { savefiletest::writeFileBytes(folder + "/doc.bin", "old"); };
    const Case cases[] = {
        {"no file yet", {}, {}},
        {"a file", old, {}},
        {"a file removed while saving", old, [](const QString &folder) { QFile::remove(folder + "/doc.bin"); }},
        {"a file replaced while saving", old,
         [](const QString &folder) {
             savefiletest::writeFileBytes(folder + "/other.bin", "other");
             ASSERT_EQ(::rename(QFile::encodeName(folder + "/other.bin"), QFile::encodeName(folder + "/doc.bin")), 0);
         }},
        {"a file this user cannot read", // held back only where the tests do not run as root
         [](const QString &folder) {
             savefiletest::writeFileBytes(folder + "/doc.bin", "old");
             QFile::setPermissions(folder + "/doc.bin", QFile::WriteOwner);
         },
         {}},
        {"a link to a file",
         [](const QString &folder) {
             savefiletest::writeFileBytes(folder + "/target.bin", "target");
             QFile::link(folder + "/target.bin", folder + "/doc.bin");
         },
         {}},
        {"a link to nothing",
         [](const QString &folder) { QFile::link(folder + "/missing.bin", folder + "/doc.bin"); },
         {}},
        {"a link to a link",
         [](const QString &folder) {
             savefiletest::writeFileBytes(folder + "/target.bin", "target");
             QFile::link(folder + "/target.bin", folder + "/middle.bin");
             QFile::link(folder + "/middle.bin", folder + "/doc.bin");
         },
         {}},
        {"a folder", [](const QString &folder) { QDir(folder).mkdir("doc.bin"); }, {}},
#ifdef Q_OS_UNIX
        {"a named pipe", [](const QString &folder) { ::mkfifo(QFile::encodeName(folder + "/doc.bin"), 0600); }, {}},
#endif
    };
    for (const Case &c : cases) {
        std::optional<savefiletest::Outcome> outcomes[2];
        for (int kind = 0; kind < 2; ++kind) {
            QTemporaryDir tmp;
            if (c.before)
                c.before(tmp.path());
            const QString path = tmp.path() + "/doc.bin";
            std::unique_ptr<QSaveFile> f = kind == 0 ? std::make_unique<QSaveFile>(path)
                                                     : std::make_unique<platform::SaveFile>(path);
            bool saved = false;
            if (f->open(QIODevice::WriteOnly)) {
                if (c.during)
                    c.during(tmp.path());
                f->write("new");
                saved = platform::commitSaveFile(*f);
            }
            f.reset();
            platform::waitForReleasedFiles();
            outcomes[kind] = savefiletest::outcomeIn(tmp.path(), saved);
#ifdef Q_OS_LINUX
            EXPECT_EQ(savefiletest::descriptorsInside(tmp.path()), 0) << c.name;
#endif
        }
        EXPECT_EQ(*outcomes[1], *outcomes[0]) << c.name;
    }
}

// The disk not taking the data at the commit is a failed save: the old file stays and no
// temporary file is left, for every writer that commits through commitSaveFile.
TEST(SaveFile, AFailedFlushToDiskKeepsTheOldFile)
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/doc.bin";
    struct RestoreFlush {
        platform::DiskFlush previous = platform::setDiskFlushForTest([](int) { return false; });
        ~RestoreFlush() { platform::setDiskFlushForTest(previous); }
    } failing;
    struct Writer {
        const char *name;
        std::function<bool()> write;
    };
    const Writer writers[] = {
        {"QSaveFile",
         [&] {
             QSaveFile f(path);
             f.open(QIODevice::WriteOnly);
             f.write("new contents");
             return platform::commitSaveFile(f);
         }},
        {"WriteFileBytes", [&] { return WriteFileBytes(path, "new contents"); }},
        {"TMyFileStream",
         [&] {
             WriteFailed = false;
             TMyFileStream stream(path, kFileModeCreate);
             stream.writeBytes(std::string("new contents"));
             return stream.commit() && !WriteFailed;
         }},
    };
    for (const Writer &w : writers) {
        writeOld(path);
        EXPECT_FALSE(w.write()) << w.name;
        platform::waitForReleasedFiles();
        EXPECT_EQ(contents(path), "old contents") << w.name;
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{QStringLiteral("doc.bin")}) << w.name;
#ifdef Q_OS_LINUX
        EXPECT_EQ(savefiletest::descriptorsInside(tmp.path()), 0) << w.name;
#endif
    }
}

// A report run saves its pages on a worker while the user saves a document: saves on several
// threads at once hand their old files to the one closer thread, and every old file is let go of,
// each new file whole. (Run under ThreadSanitizer by `setup.sh tsan`.)
TEST(SaveFile, SavesOnSeveralThreadsAtOnceEachLetGoOfTheirOldFiles)
{
    QTemporaryDir tmp;
    constexpr int kThreads = 4;
    constexpr int kSaves = 12;
    std::vector<std::thread> savers;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t) {
        savers.emplace_back([&tmp, &failures, t] {
            const QString path = tmp.path() + QStringLiteral("/doc%1.bin").arg(t);
            for (int round = 0; round < kSaves; ++round) {
                const QByteArray bytes(64 * 1024 + round, char('a' + t));
                platform::SaveFile f(path);
                if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !platform::commitSaveFile(f))
                    ++failures;
            }
        });
    }
    // The waiting side runs while the closer works too.
    for (int i = 0; i < 20; ++i)
        platform::waitForReleasedFiles();
    for (std::thread &saver : savers)
        saver.join();
    platform::waitForReleasedFiles();
    EXPECT_EQ(failures.load(), 0);
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(contents(tmp.path() + QStringLiteral("/doc%1.bin").arg(t)),
                  std::string(64 * 1024 + kSaves - 1, char('a' + t)));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files).size(), kThreads);
#ifdef Q_OS_LINUX
    EXPECT_EQ(savefiletest::descriptorsInside(tmp.path()), 0);
#endif
}
