#pragma once

#include "runtime/files/BinaryStream.h"
#include "runtime/records/QvTypes.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QFileDevice;

// File mode numbers of the system: the low bits give the access (0 read, 1 write, 2 read and
// write) and the sharing (0x10 exclusive ... 0x40 deny none; sharing is not enforced here, locks
// are the lock files' business); 0xFF00 and above create the file.
constexpr std::uint16_t kFileModeRead = 0x0000;
constexpr std::uint16_t kFileModeWrite = 0x0001;
constexpr std::uint16_t kFileModeReadWrite = 0x0002;
constexpr std::uint16_t kFileShareDenyWrite = 0x0020;
constexpr std::uint16_t kFileModeCreate = 0xFF00;

// The stream of every binary file. It never raises when the file cannot be opened: it then holds
// no open file, reads raise "Read Failed" and writes set WriteFailed.
//
// A file created for writing (0xFF00 without read access) is written to a temporary file beside
// it and put in place when the stream is closed, but only when every write succeeded; a failed
// save therefore keeps the old file and sets WriteFailed. Creating with read and write access
// (0xFF22) writes the file directly.
class TMyFileStream : public BinaryStream {
public:
    TMyFileStream(const QString &fileName, std::uint16_t mode);
    ~TMyFileStream() override;

    bool isOpen() const;
    QString fileName() const { return fileName_; }

    // Puts a created file in place now; false (and WriteFailed) when it could not be. Called by
    // the destructor when not called before.
    bool commit();
    // Drops a created file: the old file stays as it was.
    void discard();

private:
    QString fileName_;
    std::unique_ptr<QFileDevice> file_;
    bool atomic_ = false;
    bool finished_ = false;
};

// Opens the stream, retrying while the file cannot be opened (waits of 1, 2, 4, 4 and 8
// seconds); the sixth try is returned whatever it holds. The waits keep the event loop running.
std::unique_ptr<TMyFileStream> OpenFileStreamRetry(const QString &fileName, std::uint16_t mode);

// Test seam for the waits between tries; returns the previous one.
using StreamRetryWaiter = std::function<void(int seconds)>;
StreamRetryWaiter SetStreamRetryWaiter(StreamRetryWaiter waiter);

// Reads a whole file into a character block with CR line ends. A missing file shows message
// 2600 with the file's name and gives false; a file that cannot be read whole gives false.
bool ReadFileToBlock(const QString &fileName, CharBlock &block);

// Writes the block with CR LF line ends, asking before it replaces an existing file; frees the
// block in every case. True when the file was written completely.
bool SaveBlockToFile(CharBlock &block, const QString &fileName);
