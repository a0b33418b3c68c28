/*
 * Opens, commits or drops the file behind a BinaryStream, and loads and saves whole character
 * blocks through it. The constructor chooses between a plain file and a save file that replaces
 * the old one on commit. commit and discard share finished_, so whichever comes first settles the
 * outcome. The destructor commits too, so a stream whose content is unwanted needs discard before
 * it goes out of scope.
 */
#include "runtime/files/TMyFileStream.h"
#include "platform/SaveFile.h"

#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/FileOps.h"
#include "runtime/files/BlockLineEnds.h"
#include "runtime/messages/MsgB.h"
#include "runtime/files/TypedBlock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>

#include <chrono>
#include <thread>
#include <utility>

namespace {

// Events are handled during the wait, so other code of the program can run before this returns.
// Without an application object there is no event loop to rely on, and the thread just sleeps.
void waitWithEvents(int seconds)
{
    if (QCoreApplication::instance()) {
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
    } else {
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
    }
}

StreamRetryWaiter retryWaiter = waitWithEvents;

} // namespace

TMyFileStream::TMyFileStream(const QString &fileName, std::uint16_t mode) : fileName_(fileName)
{
    // Only a regular file is a document: opening a named pipe would wait for a writer for ever,
    // and a device or folder is no document either.
    if (platform::examinePath(fileName) == platform::PathKind::NotAFile) {
        setDevice(nullptr);
        return;
    }
    // The two low bits: 0xFF22 gives 2, read and write, while 0xFF00 gives 0 and so takes the save
    // file branch below.
    const int access = mode & 0x3;
    if (mode >= kFileModeCreate) {
        if (access == kFileModeReadWrite) {
            auto file = std::make_unique<QFile>(fileName);
            if (file->open(QIODevice::ReadWrite | QIODevice::Truncate))
                file_ = std::move(file);
        } else {
            auto file = std::make_unique<platform::SaveFile>(fileName);
            if (file->open(QIODevice::WriteOnly)) {
                file_ = std::move(file);
                atomic_ = true;
            }
        }
    } else {
        // Without ExistingOnly, Qt would create a missing file when it is opened for reading and
        // writing.
        QIODevice::OpenMode openMode = QIODevice::ExistingOnly;
        if (access == kFileModeRead)
            openMode |= QIODevice::ReadOnly;
        else
            openMode |= QIODevice::ReadWrite; // write access never empties an existing file
        auto file = std::make_unique<QFile>(fileName);
        if (file->open(openMode))
            file_ = std::move(file);
    }
    // Null when the open failed. file_ keeps the ownership.
    setDevice(file_.get());
}

// The result is lost here; a caller who needs it calls commit first.
TMyFileStream::~TMyFileStream()
{
    commit();
}

bool TMyFileStream::isOpen() const
{
    return file_ && file_->isOpen();
}

bool TMyFileStream::commit()
{
    // For a stream that never opened or is already finished, the answer tells only whether a write
    // failed, not that a file was put in place.
    if (!file_ || finished_)
        return !anyWriteFailed();
    finished_ = true;
    if (!atomic_) {
        // close returns nothing, so the flush before it is what shows whether the buffered bytes
        // went out.
        const bool flushed = file_->flush();
        file_->close();
        if (!flushed)
            noteShortWrite();
        return flushed && !anyWriteFailed();
    }
    auto *saveFile = static_cast<QSaveFile *>(file_.get());
    // After cancelWriting, commit throws the temporary file away and leaves the old file alone.
    if (anyWriteFailed()) {
        saveFile->cancelWriting();
        saveFile->commit();
        return false;
    }
    if (!platform::commitSaveFile(*saveFile)) {
        noteShortWrite();
        return false;
    }
    return true;
}

void TMyFileStream::discard()
{
    if (!file_ || finished_)
        return;
    finished_ = true;
    if (atomic_) {
        auto *saveFile = static_cast<QSaveFile *>(file_.get());
        saveFile->cancelWriting();
        saveFile->commit();
    } else {
        file_->close();
    }
}

// Up to 19 seconds of waiting in all. Each try builds a new stream, and the caller still has to
// check isOpen on the result.
std::unique_ptr<TMyFileStream> OpenFileStreamRetry(const QString &fileName, std::uint16_t mode)
{
    static constexpr int waits[] = {1, 2, 4, 4, 8};
    auto stream = std::make_unique<TMyFileStream>(fileName, mode);
    for (const int seconds : waits) {
        if (stream->isOpen())
            break;
        stream.reset();
        retryWaiter(seconds);
        stream = std::make_unique<TMyFileStream>(fileName, mode);
    }
    return stream;
}

// An empty function brings back the default wait.
StreamRetryWaiter SetStreamRetryWaiter(StreamRetryWaiter waiter)
{
    return std::exchange(retryWaiter, waiter ? std::move(waiter) : StreamRetryWaiter(waitWithEvents));
}

bool ReadFileToBlock(const QString &fileName, CharBlock &block)
{
    if (!QFileInfo::exists(fileName)) {
        std::string text;
        GetMessageText(2600, text);
        CustomMessage = text + platform::FilePath::fromQString(fileName).inMessage();
        LastError = kCustomMessage;
        ShowLastError();
        return false;
    }
    TMyFileStream stream(fileName, kFileModeRead | kFileShareDenyWrite);
    if (!stream.isOpen())
        return false;
    try {
        // Read into a local block first, so `block` keeps its content when the read raises.
        CharBlock bytes = stream.readByteString(stream.bytesLeft());
        BlockToCRLineEnds(bytes);
        block = std::move(bytes);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool SaveBlockToFile(CharBlock &block, const QString &fileName)
{
    bool written = false;
    bool replace = true;
    if (QFileInfo::exists(fileName)) {
        CustomMessage = "Replace existing file, "
                        + platform::FilePath::fromQString(QFileInfo(fileName).fileName()).inMessage() + "?";
        replace = AskYesNo(kCustomMessage);
    }
    if (replace) {
        // Cleared first, so that a flag found set afterwards comes from this save.
        WriteFailed = false;
        TMyFileStream stream(fileName, kFileModeCreate);
        // Expands the caller's own block in place, which is acceptable because it is freed below.
        ExpandBlockCRToCRLF(block);
        stream.writeBytes(block.data(), static_cast<std::int64_t>(block.size()));
        written = stream.commit();
    }
    // Also reached when the user declines to replace the file; the result is then false and the
    // file is untouched.
    FreeBlock(block);
    return written;
}
