/*
 * Passes file operations on to the platform layer, with every path made local by `local` first,
 * and answers the platform queries, all but the login name with fixed values. The text writers
 * empty the caller's string whether or not the write succeeds, so a caller that needs the text
 * afterwards must keep a copy.
 */
#include "runtime/files/FileOperations.h"

#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/FileOps.h"
#include "platform/LocalPath.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

QString local(const platform::FilePath &path)
{
    return platform::localPath(path.toQString());
}

} // namespace

bool CopyFileContents(const platform::FilePath &source, const platform::FilePath &destination)
{
    // Qt opens files without sharing restrictions, so team files stay open to other stations.
    return platform::copyFileContents(local(source), local(destination));
}

void ForceDeleteFile(const platform::FilePath &path)
{
    platform::forceDeleteFile(local(path));
}

bool SaveTextToFile(const platform::FilePath &path, std::string &text)
{
    std::string bytes;
    bytes.swap(text);
    if (bytes.empty()) {
        ForceDeleteFile(path);
        return !QFileInfo::exists(local(path));
    }
    const QString file = local(path);
    if (platform::writeWholeFile(file, bytes, kAnsiFilePieceBytes))
        return true;
    // A file that refuses to be replaced in place (one without write permission) goes first, as
    // it always did; a save that fails for any other reason keeps it.
    const QFileInfo info(file);
    // Only a file that exists and is not writable gets a second try; a missing folder, for
    // example, ends here with nothing deleted. The second write uses `bytes`, since `text` is
    // already empty.
    if (!info.exists() || info.isWritable())
        return false;
    ForceDeleteFile(path);
    return platform::writeWholeFile(file, bytes, kAnsiFilePieceBytes);
}

int WriteAnsiTextFile(std::string &text, const platform::FilePath &path)
{
    const auto size = static_cast<std::int64_t>(text.size());
    // Rounded up: 250,000,000 bytes count as 3 pieces and an empty text as 0.
    const int pieces = int((size + kAnsiFilePieceBytes - 1) / kAnsiFilePieceBytes);
    platform::writeWholeFile(local(path), text, kAnsiFilePieceBytes);
    // The swap hands the string's memory over to be freed, which clear() need not do.
    std::string().swap(text);
    return pieces;
}

void CopyAnsiToBuffer(const std::string &text, char *buffer, std::int64_t capacity, std::int64_t &count)
{
    // A negative capacity counts as 0, and no terminator is added: 25 bytes into a capacity of 10
    // give a count of 10.
    count = std::max<std::int64_t>(0, std::min<std::int64_t>(capacity, std::int64_t(text.size())));
    if (count > 0)
        std::memcpy(buffer, text.data(), size_t(count));
}

void StringToAnsiBuffer(const QString &text, char *buffer, std::int64_t capacity, std::int64_t &count)
{
    CopyAnsiToBuffer(platform::toCp1252(text), buffer, capacity, count);
}

bool IsFileReadOnly(const platform::FilePath &path)
{
    return platform::isFileReadOnly(local(path));
}

bool SetFileReadOnly(const platform::FilePath &path, bool readOnly)
{
    return platform::setFileReadOnly(local(path), readOnly);
}

bool IsWindowsVersionAtLeast(std::int16_t, std::int16_t, std::int16_t)
{
    return false;
}

bool IsWindows81OrLater()
{
    return IsWindowsVersionAtLeast(6, 3, 0);
}

std::int16_t GetWindowsVersionCode()
{
    return 255;
}

std::string ReadMachineRegistryString(const std::string &, const std::string &)
{
    return {};
}

std::string GetLoginUserName()
{
    // The cut comes after the conversion, so it counts bytes of the converted name.
    return platform::toCp1252(platform::loginUserName()).substr(0, 256);
}
