#include "platform/SaveFile.h"

#include "platform/WriteFailure.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// How much written data may wait in memory before it is handed to the disk.
constexpr qint64 kHandToDiskBytes = qint64(4) << 20;

bool flushToDisk(int descriptor)
{
#ifdef Q_OS_UNIX
    int result;
    do {
#ifdef Q_OS_LINUX
        result = ::fdatasync(descriptor);
#else
        result = ::fsync(descriptor);
#endif
    } while (result != 0 && errno == EINTR);
    // A file system that cannot flush at all (some pseudo and network file systems) has nothing
    // better to offer; everything else that fails means the data is not safely on the disk.
    return result == 0 || errno == EINVAL || errno == ENOTSUP;
#else
    Q_UNUSED(descriptor);
    return true; // QSaveFile flushes through its own engine here
#endif
}

DiskFlush &diskFlush()
{
    static DiskFlush flush = flushToDisk;
    return flush;
}

std::atomic<qint64> diskRoom{-1};

// The error number of a write that `file` failed, `systemError` being errno just after it. Qt
// gives a write the disk refused for want of space its one resource error.
int writeErrorOf(const QFileDevice &file, int systemError)
{
    if (file.error() == QFileDevice::ResourceError)
        return ENOSPC;
    return systemError != 0 ? systemError : EIO;
}

#ifdef Q_OS_UNIX
// Closes old files on a thread of its own: closing the last descriptor of a replaced large file
// frees (and on some disks discards) all its blocks, which is nothing the saver need wait for.
// Never destroyed, so it outlives every static that might still save at the end; descriptors
// still queued when the program ends are closed by the kernel.
class OldFileCloser {
public:
    static OldFileCloser &instance()
    {
        static auto *closer = new OldFileCloser;
        return *closer;
    }

    void close(int descriptor)
    {
        std::unique_lock lock(mutex_);
        if (!started_) {
            try {
                std::thread(&OldFileCloser::run, this).detach();
                started_ = true;
            } catch (const std::system_error &) {
                lock.unlock();
                ::close(descriptor);
                return;
            }
        }
        pending_.push_back(descriptor);
        wake_.notify_one();
    }

    void waitIdle()
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return pending_.empty() && !closing_; });
    }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !pending_.empty(); });
            const int descriptor = pending_.front();
            pending_.pop_front();
            closing_ = true;
            lock.unlock();
            ::close(descriptor);
            lock.lock();
            closing_ = false;
            if (pending_.empty())
                idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<int> pending_;
    bool started_ = false;
    bool closing_ = false;
};

// The file a save will replace, opened for reading when it is a regular file (through any
// symbolic links, as QSaveFile follows them); -1 when there is none or it cannot be opened.
int openOldFile(const QString &name)
{
    const QByteArray local = QFile::encodeName(name);
    struct stat before;
    if (::stat(local.constData(), &before) != 0 || !S_ISREG(before.st_mode))
        return -1;
    int descriptor;
    do {
        descriptor = ::open(local.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return -1;
    struct stat opened;
    if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}
#endif

} // namespace

bool commitSaveFile(QSaveFile &file)
{
    auto *saveFile = dynamic_cast<SaveFile *>(&file);
    if (!file.isOpen()) {
        if (saveFile)
            saveFile->releaseOldFile(false);
        return false;
    }
    const int descriptor = file.handle();
    bool failed = saveFile && saveFile->writeFailed();
    if (!failed && (!file.flush() || file.error() != QFileDevice::NoError)) {
        NoteWriteError(writeErrorOf(file, errno));
        failed = true;
    }
    if (!failed && descriptor >= 0) {
        errno = 0;
        if (!diskFlush()(descriptor)) {
            NoteWriteError(errno != 0 ? errno : EIO);
            failed = true;
        }
    }
    if (failed) {
        file.cancelWriting();
        file.commit(); // after cancelWriting this only removes the temporary file
        if (saveFile)
            saveFile->releaseOldFile(false);
        return false;
    }
    const bool committed = file.commit();
    if (saveFile)
        saveFile->releaseOldFile(committed);
    return committed;
}

bool flushFileToDisk(QFileDevice &file)
{
    if (!file.isOpen() || !file.flush())
        return false;
    const int descriptor = file.handle();
    return descriptor < 0 || diskFlush()(descriptor);
}

SaveFile::SaveFile(const QString &name) : QSaveFile(name) {}

SaveFile::~SaveFile()
{
    releaseOldFile(false);
}

bool SaveFile::open(OpenMode mode)
{
    releaseOldFile(false);
    written_ = 0;
    handedToDisk_ = 0;
    writeFailed_ = false;
    ClearWriteError();
    if (!QSaveFile::open(mode))
        return false;
#ifdef Q_OS_UNIX
    oldFile_ = openOldFile(fileName());
#endif
    return true;
}

void SaveFile::releaseOldFile(bool replaced)
{
#ifdef Q_OS_UNIX
    const int descriptor = std::exchange(oldFile_, -1);
    if (descriptor < 0)
        return;
    if (replaced)
        OldFileCloser::instance().close(descriptor);
    else
        ::close(descriptor);
#else
    Q_UNUSED(replaced);
#endif
}

qint64 SaveFile::writeData(const char *data, qint64 len)
{
    qint64 allowed = len;
    if (const qint64 room = diskRoom.load(); room >= 0)
        allowed = std::clamp<qint64>(room - written_, 0, len);
    errno = 0;
    qint64 written = allowed > 0 ? QSaveFile::writeData(data, allowed) : 0;
    if (written < len) {
        // Noted as it happens: once the cut-off copy is removed the disk has room again, and
        // looking at it afterwards would blame something else.
        NoteWriteError(written == allowed ? ENOSPC : writeErrorOf(*this, errno));
        writeFailed_ = true;
        if (written <= 0)
            written = -1;
    }
    if (written > 0)
        written_ += written;
#ifdef Q_OS_LINUX
    // Only a hint to start writing: the flush at the commit still waits for every byte and
    // reports what failed. Our writers write straight on, so the running total is the position.
    if (written > 0) {
        const int descriptor = handle();
        if (written_ - handedToDisk_ >= kHandToDiskBytes && descriptor >= 0) {
            ::sync_file_range(descriptor, handedToDisk_, written_ - handedToDisk_, SYNC_FILE_RANGE_WRITE);
            handedToDisk_ = written_;
        }
    }
#endif
    return written;
}

void waitForReleasedFiles()
{
#ifdef Q_OS_UNIX
    OldFileCloser::instance().waitIdle();
#endif
}

DiskFlush setDiskFlushForTest(DiskFlush flush)
{
    return std::exchange(diskFlush(), flush ? std::move(flush) : DiskFlush(flushToDisk));
}

qint64 setDiskRoomForTest(qint64 bytes)
{
    return diskRoom.exchange(bytes);
}

} // namespace platform
