/*
 * Reads and writes whole files as raw bytes and converts the line ends of text held in memory. The
 * readers first take the size the file reports, then whatever lies beyond it, and hand back
 * nothing if the reported part comes up short. The writer fills a temporary file that replaces the
 * target only on commit. Line ends are not touched by reading or writing, so a caller that needs
 * CR text, or another style on disk, calls the conversions itself.
 */
#include "runtime/FileBytes.h"
#include "platform/SaveFile.h"

#include "platform/CodePage.h"
#include "platform/LocalPath.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

QString LocalFileName(const std::string &storedName)
{
    // The code page comes first because the path step works on the decoded text.
    return platform::localPath(platform::fromCp1252(storedName));
}

bool ReadFileBytes(const QString &path, std::string &bytes)
{
    bytes.clear();
    // Only a regular file: opening a named pipe would wait for a writer for ever.
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size < 0)
        return false;
    bytes.resize(static_cast<size_t>(size));
    qint64 done = 0;
    // One read may return fewer bytes than asked for, so the loop goes on until the reported size
    // is reached; zero or an error ends it and the check below fails the call.
    while (done < size) {
        const qint64 got = file.read(bytes.data() + done, size - done);
        if (got <= 0)
            break;
        done += got;
    }
    if (done != size) {
        bytes.clear();
        return false;
    }
    // A file that grew while it was read: take the rest too.
    const QByteArray rest = file.readAll();
    bytes.append(rest.constData(), static_cast<size_t>(rest.size()));
    return true;
}

bool ReadFileBuffer(const QString &path, std::unique_ptr<char[]> &bytes, size_t &size)
{
    bytes.reset();
    size = 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 expected = file.size();
    if (expected < 0)
        return false;
    // The memory is not zeroed, which saves a pass over a large file. The extra byte is neither
    // set nor counted in `size`, so it must not be taken for a terminator; the larger copy made
    // below has none.
    auto buffer = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(expected) + 1);
    qint64 done = 0;
    while (done < expected) {
        const qint64 got = file.read(buffer.get() + done, expected - done);
        if (got <= 0)
            break;
        done += got;
    }
    if (done != expected)
        return false;
    // A file that grew while it was read: take the rest too.
    const QByteArray rest = file.readAll();
    if (!rest.isEmpty()) {
        auto whole = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(expected + rest.size()));
        std::memcpy(whole.get(), buffer.get(), static_cast<size_t>(expected));
        std::memcpy(whole.get() + expected, rest.constData(), static_cast<size_t>(rest.size()));
        buffer = std::move(whole);
    }
    // The results are set only here, so each failure above leaves a null pointer and size 0.
    bytes = std::move(buffer);
    size = static_cast<size_t>(expected + rest.size());
    return true;
}

bool WriteFileBytes(const QString &path, std::string_view bytes, QFileDevice::Permissions permissions)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Setting them before the writing means the content never sits under the temporary file's
    // default permissions.
    if (permissions != QFileDevice::Permissions() && !file.setPermissions(permissions)) {
        file.cancelWriting();
        return false;
    }
    qint64 done = 0;
    const qint64 size = static_cast<qint64>(bytes.size());
    while (done < size) {
        const qint64 wrote = file.write(bytes.data() + done, size - done);
        // Zero counts as failure too, or the loop might never end.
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
            // The LF of a CR LF pair adds nothing because its CR was already copied: "a\r\nb\nc"
            // gives "a\rb\rc".
            if (i == 0 || text[i - 1] == '\r')
                continue;
            out.push_back('\r');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Adds to `out` without clearing it. Only CR starts a line end here, so a lone LF is copied as it
// stands: "a\r\nb\nc\r" in CR style gives "a\rb\nc\r".
void AppendExpandedLineEnds(std::string &out, std::string_view text, LineEnds style)
{
    const char *p = text.data();
    const char *end = p + text.size();
    while (p < end) {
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
        // Skipping this LF makes CR LF one line end, while CR CR LF still counts as two.
        if (p < end && *p == '\n')
            ++p;
    }
}

std::string ExpandLineEnds(std::string_view text, LineEnds style)
{
    std::string out;
    // The extra sixteenth leaves room for one added LF per 16 characters; denser line ends just
    // make the string grow.
    out.reserve(text.size() + text.size() / 16);
    AppendExpandedLineEnds(out, text, style);
    return out;
}
