/*
 * Reads whole files into memory, replaces whole files, and converts line ends between CR text and
 * the file styles. Each reader opens and measures the file, reads the measured bytes and then
 * whatever was added since, and gives up when the total passes the limit. The two buffer readers
 * share one template and differ only in how they allocate. Writing goes through a QSaveFile, which
 * changes the real file only on commit.
 */
#include "runtime/files/FileBytes.h"
#include "platform/SaveFile.h"

#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/FileOps.h"
#include "platform/LocalPath.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

QString LocalFileName(const std::string &storedName)
{
    return platform::localPath(platform::FilePath::fromRecorded(storedName).toQString());
}

namespace {

// Fills `size` bytes of `buffer` from the file.
bool readExactly(QFile &file, char *buffer, qint64 size)
{
    // One read may give fewer bytes than asked, so the loop asks again; an end of file before
    // `size` bytes, as when the file was cut short after measuring, is a failure.
    qint64 done = 0;
    while (done < size) {
        const qint64 got = file.read(buffer + done, size - done);
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

// What a file that grew since it was measured holds past `measured` bytes, up to the limit: false
// when it grows past it, as a file written without end would.
bool readGrowth(QFile &file, qint64 measured, std::int64_t limit, QByteArray &rest)
{
    rest.clear();
    char chunk[1 << 16];
    for (;;) {
        const qint64 got = file.read(chunk, sizeof chunk);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        // A total equal to the limit is still allowed: with a limit of 100 and 90 bytes measured,
        // 8 more are kept and a further 5 fail, since that makes 103.
        if (measured + rest.size() + got > limit)
            return false;
        rest.append(chunk, qsizetype(got));
    }
}

} // namespace

bool ReadFileBytes(const QString &path, std::string &bytes, std::int64_t limit)
{
    bytes.clear();
    // Only a regular file: a named pipe would wait for a writer for ever, a device never ends.
    QFile file;
    if (platform::openRegularFile(path, file, limit) != platform::RegularFileResult::Opened)
        return false;
    const qint64 size = file.size();
    if (size < 0 || size > limit)
        return false;
    bytes.resize(static_cast<size_t>(size));
    QByteArray rest;
    if (!readExactly(file, bytes.data(), size) || !readGrowth(file, size, limit, rest)) {
        // The string is already resized and perhaps partly filled, so it is emptied to leave no
        // partial text.
        bytes.clear();
        return false;
    }
    bytes.append(rest.constData(), static_cast<size_t>(rest.size()));
    return true;
}

namespace {

char *bytesOf(std::unique_ptr<char[]> &buffer)
{
    return buffer.get();
}

char *bytesOf(platform::LargeBlock &block)
{
    return block.data();
}

// The whole file into a buffer of its own, one byte more allocated than it holds: `make(n)` gives
// a buffer of n bytes (null data when it cannot be had). `out` is only set when all is read.
template <class Buffer, class Make>
bool readIntoBuffer(const QString &path, Buffer &out, size_t &size, std::int64_t limit, Make make)
{
    out = Buffer();
    size = 0;
    QFile file;
    if (platform::openRegularFile(path, file, limit) != platform::RegularFileResult::Opened)
        return false;
    const qint64 expected = file.size();
    if (expected < 0 || expected > limit)
        return false;
    // With the extra byte even an empty file asks for a buffer, so null data can only mean a
    // failed allocation. The byte is not filled here: a caller that needs a terminator must set it
    // at index `size`.
    Buffer buffer = make(static_cast<size_t>(expected) + 1);
    if (!bytesOf(buffer))
        return false;
    QByteArray rest;
    if (!readExactly(file, bytesOf(buffer), expected) || !readGrowth(file, expected, limit, rest))
        return false;
    if (!rest.isEmpty()) {
        // The growth does not fit the first buffer, so both parts are joined in a second: 1,000
        // measured and 24 added bytes give an allocation of 1,025 and a `size` of 1,024.
        Buffer whole = make(static_cast<size_t>(expected + rest.size()) + 1);
        if (!bytesOf(whole))
            return false;
        std::memcpy(bytesOf(whole), bytesOf(buffer), static_cast<size_t>(expected));
        std::memcpy(bytesOf(whole) + expected, rest.constData(), static_cast<size_t>(rest.size()));
        buffer = std::move(whole);
    }
    out = std::move(buffer);
    size = static_cast<size_t>(expected + rest.size());
    return true;
}

} // namespace

bool ReadFileBuffer(const QString &path, std::unique_ptr<char[]> &bytes, size_t &size, std::int64_t limit)
{
    return readIntoBuffer(path, bytes, size, limit, [](size_t n) { return std::make_unique_for_overwrite<char[]>(n); });
}

bool ReadFileBlock(const QString &path, platform::LargeBlock &block, size_t &size, std::int64_t limit)
{
    return readIntoBuffer(path, block, size, limit, [](size_t n) { return platform::LargeBlock(n); });
}

bool WriteFileBytes(const QString &path, std::string_view bytes, QFileDevice::Permissions permissions)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (permissions != QFileDevice::Permissions() && !file.setPermissions(permissions)) {
        file.cancelWriting();
        return false;
    }
    qint64 done = 0;
    const qint64 size = static_cast<qint64>(bytes.size());
    // An empty text skips the loop and still commits, which leaves an empty file.
    while (done < size) {
        const qint64 wrote = file.write(bytes.data() + done, size - done);
        if (wrote <= 0) {
            file.cancelWriting();
            return false;
        }
        done += wrote;
    }
    return platform::commitSaveFile(file);
}

std::string ToCRLineEnds(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            // The test looks at the input, not at the end of `out`: in "a\n\nb" the second LF
            // follows a CR already written to `out` and would be lost. The result is "a\r\rb",
            // while "a\r\nb" gives "a\rb".
            if (i == 0 || text[i - 1] == '\r')
                continue;
            out.push_back('\r');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

void AppendExpandedLineEnds(std::string &out, std::string_view text, LineEnds style)
{
    const char *p = text.data();
    const char *end = p + text.size();
    while (p < end) {
        // Only a CR is searched for, so a LF without one before it is copied unchanged in every
        // style.
        const char *cr = static_cast<const char *>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
        if (!cr) {
            out.append(p, static_cast<size_t>(end - p));
            break;
        }
        out.append(p, static_cast<size_t>(cr - p));
        switch (style) {
        case LineEnds::CRLF:
            out.append("\r\n");
            break;
        case LineEnds::CR:
            out.push_back('\r');
            break;
        case LineEnds::LF:
            out.push_back('\n');
            break;
        }
        p = cr + 1;
        // Steps over the LF of a pair, whose line end is already written: "a\r\nb\r" in LF style
        // gives "a\nb\n".
        if (p < end && *p == '\n')
            ++p;
    }
}

std::string ExpandLineEnds(std::string_view text, LineEnds style)
{
    std::string out;
    // The spare sixteenth holds the LFs that CRLF adds when lines average 16 or more characters;
    // shorter lines only make the string grow again.
    out.reserve(text.size() + text.size() / 16);
    AppendExpandedLineEnds(out, text, style);
    return out;
}
