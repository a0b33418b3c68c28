// Lock files of team documents, which any user of a shared folder can write: whatever a lock
// holds, only a lock of this machine naming a process that has ended is taken for stale.
//
// Input: the lock's bytes, where "@HOST@" stands for this machine's name, "@SELF@" for this
// process and "@GONE@" for a process number no process can have. A lock not taken for stale is
// left exactly as it was; a broken one leaves nothing behind, and the document can then be locked.
#include "FuzzSupport.h"

#include "platform/FileOps.h"
#include "runtime/files/FileBytes.h"

#include <QDir>
#include <QFileInfo>

namespace {

void replaceAll(std::string &text, const std::string &from, const std::string &to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    static const std::string host = platform::hostName().toStdString();
    static const std::string self = std::to_string(platform::processId());
    std::string contents(reinterpret_cast<const char *>(data), size);
    replaceAll(contents, "@HOST@", host);
    replaceAll(contents, "@SELF@", self);
    replaceAll(contents, "@GONE@", "4294967296"); // past every process number

    const std::string file = fuzz::scratchFile("Model.dfd.lck");
    const QString lock = QString::fromStdString(file);
    fuzz::writeFile(file, contents);

    const std::size_t lineEnd = contents.find('\n');
    const std::string firstLine = contents.substr(0, lineEnd);
    const std::string secondLine = lineEnd == std::string::npos ? std::string() : contents.substr(lineEnd + 1);
    const bool ours = firstLine == host
                      && QByteArray::fromStdString(secondLine).split('\n')[0].trimmed()
                             == QByteArray::fromStdString(self);
    const bool stale = platform::lockIsStale(lock);
    if (firstLine != host)
        fuzz::require(!stale, "a lock of another machine taken for stale");
    if (ours)
        fuzz::require(!stale, "a lock of this running process taken for stale");

    const bool broken = platform::breakStaleLock(lock);
    fuzz::require(broken == stale, "a lock broken that was not stale, or the other way round");
    if (broken) {
        fuzz::require(!QFileInfo::exists(lock), "a broken lock still there");
        fuzz::require(platform::createLockFile(lock) == platform::LockResult::Taken, "a broken lock cannot be taken");
    } else {
        std::string after;
        fuzz::require(ReadFileBytes(lock, after) && after == contents, "a lock that was kept has changed");
    }
    const QStringList left = QFileInfo(lock).dir().entryList({QStringLiteral("*.stale-*")}, QDir::Files);
    fuzz::require(left.isEmpty(), "a moved-aside lock left behind");
    QFile::remove(lock);
    return 0;
}
