#include "platform/InterfaceThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace platform {

namespace {

// What the two threads share. The interface thread marks it finished when it lets go of the
// posted call, whether it ran the work or dropped it.
struct Handoff {
    std::mutex mutex;
    std::condition_variable finishedChanged;
    bool finished = false;
    bool ran = false;
};

// Lives in the posted call and goes with it, on the interface thread.
class FinishOnRelease {
public:
    explicit FinishOnRelease(std::shared_ptr<Handoff> handoff) : handoff_(std::move(handoff)) {}
    ~FinishOnRelease()
    {
        {
            const std::lock_guard lock(handoff_->mutex);
            handoff_->finished = true;
        }
        handoff_->finishedChanged.notify_all();
    }
    FinishOnRelease(const FinishOnRelease &) = delete;
    FinishOnRelease &operator=(const FinishOnRelease &) = delete;

    Handoff &handoff() const { return *handoff_; }

private:
    std::shared_ptr<Handoff> handoff_;
};

} // namespace

bool runOnInterfaceThread(const std::function<void()> &work)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread()) {
        work();
        return true;
    }
    // Not a blocking queued call: after one, this thread deletes the call object the interface
    // thread ran, ordered only by Qt's own semaphore, which a thread checker cannot see. The call
    // is posted instead (the event queue's wake-up is seen) and deleted where it ran, and this
    // thread waits on a lock of its own.
    auto handoff = std::make_shared<Handoff>();
    auto release = std::make_shared<FinishOnRelease>(handoff);
    QMetaObject::invokeMethod(
        application,
        [release = std::move(release), &work] {
            work();
            const std::lock_guard lock(release->handoff().mutex);
            release->handoff().ran = true;
        },
        Qt::QueuedConnection);
    std::unique_lock lock(handoff->mutex);
    handoff->finishedChanged.wait(lock, [&handoff] { return handoff->finished; });
    return handoff->ran;
}

} // namespace platform
