/*
 * Helpers for tests that touch files, outside tools and processes: finding test data, reading and
 * writing small files, marking a case skipped when a tool is absent, capping file size, and
 * running a case again in a child process. The file size limit and its signal handling belong to
 * the whole process, so they affect every thread while the limit object lives.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace qvtest {

QString dataPath(const QString &relative)
{
    return QStringLiteral(QV_TEST_DATA_DIR "/") + relative;
}

bool toolPresent(const char *program, const char *file, int line)
{
    if (!QStandardPaths::findExecutable(QString::fromLocal8Bit(program)).isEmpty())
        return true;
    // GTEST_SKIP would also return from the case; this only marks it.
    ::testing::internal::AssertHelper(
        ::testing::TestPartResult::kSkip, file, line,
        (std::string(program) + " is not installed (scripts/setup.sh installs it)").c_str()) = ::testing::Message();
    return false;
}

std::string readFileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

bool writeProgram(const QString &path, const char *script)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) < 0)
        return false;
    // Closed before it can be run: Linux refuses to execute a file that is still open for writing.
    file.close();
    return file.setPermissions(file.permissions() | QFile::ExeOwner);
}

// When the time runs out with no file there, the read fails and the result is "".
std::string waitForFile(const QString &path)
{
    QDeadlineTimer deadline(20000);
    while (!QFileInfo::exists(path) && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return readFileBytes(path);
}

ScopedFileSizeLimit::ScopedFileSizeLimit(unsigned long long bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    oldSoft_ = limit.rlim_cur;
    oldHard_ = limit.rlim_max;
    // Past the limit the kernel sends SIGXFSZ, which would end the test; the write should fail instead.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. An unprivileged process may raise it again up to the hard
    // limit, which the destructor relies on.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit()
{
    rlimit limit{};
    limit.rlim_cur = oldSoft_;
    limit.rlim_max = oldHard_;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler_);
}

// The child runs the same case from its start, so the case must tell from `environment` that it is
// the child and not call this again, or each child would start another.
void runCurrentTestInChild(QProcessEnvironment environment, const QString &sanitizerOptions, int timeoutMs)
{
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    ASSERT_NE(info, nullptr);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // With these left in, GoogleTest could assign the single chosen case to another shard and run
    // nothing.
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    // The new options go last: "a=1" with "b=0" becomes "a=1:b=0".
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (sanitizer.isEmpty() ? QString() : sanitizer + QLatin1Char(':')) + sanitizerOptions);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromLatin1(info->test_suite_name()), QString::fromLatin1(info->name()))});
    ASSERT_TRUE(child.waitForStarted(10000));
    const bool finished = child.waitForFinished(timeoutMs);
    const QString output = QString::fromLocal8Bit(child.readAll());
    ASSERT_TRUE(finished) << output.toStdString();
    // Checked before the expectations below, because a skipped case exits with 0 but is not
    // counted as passed.
    if (output.contains(QStringLiteral("[  SKIPPED ]")) && child.exitCode() == 0)
        GTEST_SKIP() << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // An exit code of 0 is not enough, as a filter that matches no test can also give it.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

} // namespace qvtest
