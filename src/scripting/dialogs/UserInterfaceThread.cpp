#include "scripting/dialogs/UserInterfaceThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <atomic>

void RunOnUserInterfaceThread(const std::function<void()> &work)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (application && QThread::currentThread() != application->thread()) {
        // Qt's queue orders the two threads, but inside Qt where a thread checker cannot see it.
        // The release and acquire around the work say the same in our own code: what the worker
        // wrote before asking is seen by the work, and what the work wrote by the worker after.
        std::atomic<bool> asked{false};
        std::atomic<bool> done{false};
        asked.store(true, std::memory_order_release);
        QMetaObject::invokeMethod(
            application,
            [&work, &asked, &done] {
                (void)asked.load(std::memory_order_acquire);
                work();
                done.store(true, std::memory_order_release);
            },
            Qt::BlockingQueuedConnection);
        (void)done.load(std::memory_order_acquire);
        return;
    }
    work();
}
