/*
 * Checks that work handed over from other threads runs on the thread that owns the application
 * object, whole and in each sender's order. Workers post work or wait for an answer, while the
 * test thread runs an event loop so that both can be served. Results are compared once that loop
 * ends, so a call that is never answered shows up after a time limit.
 */
#include "platform/InterfaceThread.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace interfacethreadtest {

bool onInterfaceThread()
{
    return QThread::currentThread() == qApp->thread();
}

// Runs the interface thread's events until `done` says so (or a generous time has passed).
template <typename Done>
void runEventsUntil(Done done)
{
    QEventLoop loop;
    QTimer check;
    // The condition is polled on the thread that runs the loop, so it may read plain variables
    // which posted work changes there.
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(1);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(InterfaceThread, WorkFromSeveralWorkersRunsThereWholeAndInEachWorkersOrder)
{
    constexpr int kWorkers = 4;
    constexpr int kEach = 200;
    std::vector<std::vector<int>> seen(kWorkers); // touched on the interface thread only
    std::atomic<int> wrongThread{0};
    std::atomic<int> waitedAnswers{0};
    std::atomic<int> workersDone{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            for (int i = 0; i < kEach; ++i) {
                platform::postToInterfaceThread([&, w, i] {
                    if (!onInterfaceThread())
                        ++wrongThread;
                    seen[std::size_t(w)].push_back(i);
                });
                // Turns 0, 50, 100 and 150 also wait for an answer, which makes 4 per worker and
                // 16 in all.
                if (i % 50 == 0) {
                    int answer = 0;
                    EXPECT_TRUE(platform::runOnInterfaceThread([&] { answer = onInterfaceThread() ? 7 : -1; }));
                    if (answer == 7)
                        ++waitedAnswers;
                }
            }
            ++workersDone;
        });
    runEventsUntil([&] {
        if (workersDone != kWorkers)
            return false;
        // A worker can finish while its last posts are still queued, so the lists must be full
        // too.
        for (const auto &list : seen)
            if (list.size() != std::size_t(kEach))
                return false;
        return true;
    });
    // Joining comes after the events have run: a worker waiting for an answer from this thread
    // could not end while it is blocked in join.
    for (std::thread &worker : workers)
        worker.join();
    EXPECT_EQ(wrongThread, 0);
    EXPECT_EQ(waitedAnswers, kWorkers * (kEach / 50));
    for (const auto &list : seen) {
        ASSERT_EQ(list.size(), std::size_t(kEach));
        for (int i = 0; i < kEach; ++i)
            EXPECT_EQ(list[std::size_t(i)], i);
    }
}

// A modal dialog runs a loop of its own; a worker waiting on the interface thread is answered there.
TEST(InterfaceThread, AWorkerIsAnsweredWhileTheInterfaceThreadRunsANestedLoop)
{
    std::atomic<bool> answered{false};
    std::thread worker;
    QEventLoop outer;
    QTimer::singleShot(0, &outer, [&] {
        QEventLoop nested; // as a modal dialog's
        worker = std::thread([&] {
            platform::runOnInterfaceThread([] {});
            answered = true;
            // Posted after the flag is set, so a nested loop ended by this call implies the waited
            // call has returned.
            platform::postToInterfaceThread([&nested] { nested.quit(); });
        });
        QTimer::singleShot(20000, &nested, &QEventLoop::quit);
        nested.exec();
        outer.quit();
    });
    outer.exec();
    worker.join();
    EXPECT_TRUE(answered);
}

TEST(InterfaceThread, OnTheInterfaceThreadWaitedWorkRunsAtOnceAndPostedWorkWaitsForTheEvents)
{
    bool ran = false;
    EXPECT_TRUE(platform::runOnInterfaceThread([&] { ran = true; }));
    EXPECT_TRUE(ran);
    bool posted = false;
    platform::postToInterfaceThread([&] { posted = true; });
    // No events have run since the post, so the work must still be pending.
    EXPECT_FALSE(posted);
    runEventsUntil([&] { return posted; });
    EXPECT_TRUE(posted);
}

} // namespace interfacethreadtest
