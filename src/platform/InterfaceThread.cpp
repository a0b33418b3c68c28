#include "platform/InterfaceThread.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>

namespace platform {

namespace {

// Work handed to the interface thread goes through a queue of ours under a lock of ours, and the
// interface thread is woken through a descriptor of ours. Nothing crosses the threads inside Qt:
// a posted call or event is made on one thread and let go of on the other under Qt's own locks and
// reference counts, which a thread checker (Qt is not built with it) cannot see.
class Mailbox {
public:
    static Mailbox &instance()
    {
        static Mailbox mailbox;
        return mailbox;
    }

    // On the interface thread, when the application starts.
    void open()
    {
        const std::lock_guard lock(mutex_);
        if (notifier_)
            return;
        if (wake_ < 0)
            wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (wake_ < 0)
            return;
        notifier_ = new QSocketNotifier(wake_, QSocketNotifier::Read);
        QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] { deliver(); });
    }

    // On the interface thread, when the application ends: what was not run is dropped.
    void close()
    {
        std::deque<std::function<void()>> dropped;
        {
            const std::lock_guard lock(mutex_);
            delete notifier_;
            notifier_ = nullptr;
            dropped.swap(work_);
        }
    }

    // False when there is no interface thread to take it (the application is not running).
    bool post(std::function<void()> work)
    {
        {
            const std::lock_guard lock(mutex_);
            if (!notifier_)
                return false;
            work_.push_back(std::move(work));
        }
        const std::uint64_t one = 1;
        while (::write(wake_, &one, sizeof one) < 0 && errno == EINTR) {
        }
        return true;
    }

private:
    void deliver()
    {
        std::uint64_t count = 0;
        while (::read(wake_, &count, sizeof count) < 0 && errno == EINTR) {
        }
        for (;;) {
            std::function<void()> next;
            {
                const std::lock_guard lock(mutex_);
                if (work_.empty())
                    return;
                next = std::move(work_.front());
                work_.pop_front();
            }
            next();
        }
    }

    std::mutex mutex_;
    std::deque<std::function<void()>> work_;
    QSocketNotifier *notifier_ = nullptr;
    int wake_ = -1;
};

void openMailbox()
{
    Mailbox::instance().open();
    qAddPostRoutine([] { Mailbox::instance().close(); });
}

// What the two threads share. The interface thread marks it finished when it lets go of the
// handed-over work, whether it ran it or dropped it.
struct Handoff {
    std::mutex mutex;
    std::condition_variable finishedChanged;
    bool finished = false;
    bool ran = false;
};

// Goes with the handed-over work, on the interface thread.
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

bool onInterfaceThread(QCoreApplication *application)
{
    return !application || QThread::currentThread() == application->thread();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(openMailbox)

bool runOnInterfaceThread(const std::function<void()> &work)
{
    if (onInterfaceThread(QCoreApplication::instance())) {
        work();
        return true;
    }
    auto handoff = std::make_shared<Handoff>();
    auto release = std::make_shared<FinishOnRelease>(handoff);
    const bool posted = Mailbox::instance().post([release = std::move(release), &work] {
        work();
        const std::lock_guard lock(release->handoff().mutex);
        release->handoff().ran = true;
    });
    if (!posted)
        return false;
    std::unique_lock lock(handoff->mutex);
    handoff->finishedChanged.wait(lock, [&handoff] { return handoff->finished; });
    return handoff->ran;
}

void postToInterfaceThread(std::function<void()> work)
{
    // Without a running application there is no later to wait for.
    if (!Mailbox::instance().post(work) && onInterfaceThread(QCoreApplication::instance()))
        work();
}

} // namespace platform
