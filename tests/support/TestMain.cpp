#include "ProgramStarts.h"

#include <QApplication>
#include <QByteArray>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fnmatch.h>
#include <fstream>
#include <latch>
#include <sstream>
#include <string>
#include <vector>

namespace {

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform warns on every top-level window it cannot size by hint; thousands of those
// lines would bury a failure in the log, so they are dropped. Everything else goes through.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (defaultHandler)
        defaultHandler(type, context, message);
}

// Repeats every failure message after the run: a long log shown only in part still tells why.
class FailureRecap : public ::testing::EmptyTestEventListener {
public:
    // The test's name is taken when it starts: asking the unit test for it while a result is being
    // reported would wait on a lock the reporting holds.
    void OnTestStart(const ::testing::TestInfo &info) override
    {
        current = std::string(info.test_suite_name()) + "." + info.name();
    }
    void OnTestEnd(const ::testing::TestInfo &) override { current = "(outside a test)"; }
    void OnTestPartResult(const ::testing::TestPartResult &result) override
    {
        if (!result.failed())
            return;
        const std::string &where = current;
        std::string text = result.message() ? result.message() : "";
        if (text.size() > 2000)
            text = text.substr(0, 2000) + " [...]";
        failures.push_back(where + " at " + (result.file_name() ? result.file_name() : "?") + ":"
                           + std::to_string(result.line_number()) + "\n" + text);
    }
    void OnTestProgramEnd(const ::testing::UnitTest &) override
    {
        if (failures.empty())
            return;
        std::printf("\n[ RECAP    ] %zu failure(s):\n", failures.size());
        for (const std::string &f : failures)
            std::printf("[ RECAP    ] %s\n", f.c_str());
        std::fflush(stdout);
    }

private:
    std::string current = "(outside a test)";
    std::vector<std::string> failures;
};

// CI has every tool the set-up script installs, so a case skipped there means something is broken
// (a tool or server that does not start, a test that returns before its checks): under CI a skip
// fails its case, save for the cases named in tests/skips-allowed-in-ci.txt, which CI prints.
class SkipsFailInCI : public ::testing::EmptyTestEventListener {
public:
    explicit SkipsFailInCI(const char *listFile)
    {
        std::ifstream in(listFile);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string pattern;
            if (words >> pattern && pattern[0] != '#')
                allowed.push_back(pattern);
        }
    }
    void OnTestStart(const ::testing::TestInfo &info) override
    {
        current = std::string(info.test_suite_name()) + "." + info.name();
    }
    // Called before the result is printed (listeners end in reverse order), while the case is
    // still the current one, so the failure is the case's own.
    void OnTestEnd(const ::testing::TestInfo &info) override
    {
        if (!info.result()->Skipped())
            return;
        for (const std::string &pattern : allowed)
            if (::fnmatch(pattern.c_str(), current.c_str(), 0) == 0)
                return;
        ADD_FAILURE() << current << " was skipped under CI, where everything it needs is installed; mend what "
                      << "made it skip, or name it with the reason in tests/skips-allowed-in-ci.txt";
    }

    static bool underCI()
    {
        const QByteArray ci = qgetenv("CI").toLower();
        return !ci.isEmpty() && ci != "0" && ci != "false";
    }

private:
    std::vector<std::string> allowed;
    std::string current;
};

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_ignore_thread_begin();

// Under the thread checker: Qt's raster engine fills long spans on the threads of Qt's global pool,
// and those threads share Qt's own containers under Qt's locks, which the checker cannot see, since
// Qt is not built with it. None of our code runs on that pool, so its threads are set aside for the
// run: each is started, told once to be ignored, and kept to the end.
void ignoreQtsPoolThreads()
{
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    const int threads = pool->maxThreadCount();
    // No task returns before every one has started, so each runs on a thread of its own.
    std::latch everyOneStarted(threads + 1);
    for (int i = 0; i < threads; ++i)
        pool->start([&everyOneStarted] {
            __tsan_ignore_thread_begin();
            everyOneStarted.arrive_and_wait();
        });
    everyOneStarted.arrive_and_wait();
    // Not waitForDone: that would end the pool's threads.
    while (pool->activeThreadCount() > 0)
        QThread::yieldCurrentThread();
}
#endif

} // namespace

// Every test program runs with a real QApplication, so widget tests drive real controls.
// The offscreen platform is forced when no display platform was chosen.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultHandler = qInstallMessageHandler(quietHandler);
    // As the program does: web views, loaded later from their module, share OpenGL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
#if defined(__SANITIZE_THREAD__)
    ignoreQtsPoolThreads();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FailureRecap);
    if (SkipsFailInCI::underCI())
        ::testing::UnitTest::GetInstance()->listeners().Append(new SkipsFailInCI(QV_CI_ALLOWED_SKIPS));
    // No test starts a browser, a user's tool or the desktop's opener by accident.
    qvtest::installProgramStartStandIn();
    const int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_THREAD__)
    // The application's end would end the pool's threads while they are still set aside, which the
    // checker takes as a fault of its own; every report was made as it happened.
    std::fflush(nullptr);
    std::_Exit(result);
#endif
    return result;
}
