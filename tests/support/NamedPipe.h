#pragma once

// A named pipe for tests of readers that must never wait on one. Opening a pipe for reading waits
// until something opens it for writing; a reader that did so would hang the test. After a grace
// time a watchdog opens the writing end whenever a reader waits there, notes it, and closes it at
// once, so the reader sees an empty file and the test goes on to fail instead of hanging.

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvtest {

class NamedPipe {
public:
    explicit NamedPipe(const QString &path) : fPath(QFile::encodeName(path))
    {
        fMade = ::mkfifo(fPath.constData(), 0600) == 0;
        if (fMade)
            fWatchdog = std::thread([this] { watch(); });
    }
    ~NamedPipe()
    {
        fStop = true;
        if (fWatchdog.joinable())
            fWatchdog.join();
        ::unlink(fPath.constData());
    }
    NamedPipe(const NamedPipe &) = delete;
    NamedPipe &operator=(const NamedPipe &) = delete;

    bool made() const { return fMade; }
    // True when some reader opened the pipe and waited for a writer.
    bool readerWaited() const { return fReaderWaited; }

private:
    void watch()
    {
        // A reader that checks what it opened holds the pipe for a moment only; one that waits
        // on it is still there after the grace time.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        while (!fStop) {
            const int fd = ::open(fPath.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                fReaderWaited = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    QByteArray fPath;
    bool fMade = false;
    std::atomic<bool> fStop{false};
    std::atomic<bool> fReaderWaited{false};
    std::thread fWatchdog;
};

} // namespace qvtest
