// Zip archives of project folders, whatever the archive holds: unpacking must refuse a damaged or
// hostile archive with the read failure and never write outside the target folder.
//
// Input: the archive's bytes; or, after a first byte 'S', the archive's entries described
// structurally (records cut at NUL bytes: name, data, and two bytes of Unix mode; a mode of 0 makes
// an entry of MS-DOS), built into a valid stored archive so that the names, modes, links and
// sizes are explored rather than the archive's framing.
#include "FuzzSupport.h"

#include "runtime/messages/MyException.h"
#include "runtime/archives/ZipFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

std::uint32_t crc32(const std::string &data)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put16(std::string &b, unsigned v)
{
    b.push_back(char(v & 0xFF));
    b.push_back(char((v >> 8) & 0xFF));
}

void put32(std::string &b, std::uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A stored archive of the described entries.
std::string structuredArchive(const std::uint8_t *data, std::size_t size)
{
    const std::vector<std::string> parts = fuzz::fields(data, size, 3 * 32);
    std::string body, directory;
    unsigned count = 0;
    for (std::size_t i = 0; i + 2 < parts.size(); i += 3) {
        const std::string &name = parts[i];
        const std::string &content = parts[i + 1];
        const std::string &modeBytes = parts[i + 2];
        if (name.empty() && content.empty() && modeBytes.empty())
            continue;
        const unsigned mode = modeBytes.size() >= 2
                                  ? (unsigned(std::uint8_t(modeBytes[0])) << 8) | std::uint8_t(modeBytes[1])
                                  : 0;
        const std::uint32_t offset = std::uint32_t(body.size());
        const std::uint32_t crc = crc32(content);
        put32(body, 0x04034b50);
        put16(body, 20);
        put16(body, 0);
        put16(body, 0);
        put32(body, 0);
        put32(body, crc);
        put32(body, std::uint32_t(content.size()));
        put32(body, std::uint32_t(content.size()));
        put16(body, unsigned(name.size()));
        put16(body, 0);
        body += name;
        body += content;
        put32(directory, 0x02014b50);
        put16(directory, mode ? (3u << 8) | 20u : 20u);
        put16(directory, 20);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, crc);
        put32(directory, std::uint32_t(content.size()));
        put32(directory, std::uint32_t(content.size()));
        put16(directory, unsigned(name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, std::uint32_t(mode) << 16);
        put32(directory, offset);
        directory += name;
        ++count;
    }
    std::string zip = body + directory;
    put32(zip, 0x06054b50);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, count);
    put16(zip, count);
    put32(zip, std::uint32_t(directory.size()));
    put32(zip, std::uint32_t(body.size()));
    put16(zip, 0);
    return zip;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const std::string archive = fuzz::scratchFile("Project.zip");
    const std::string base = fuzz::scratchFile("unpack");
    const std::string folder = base + "/Project";
    if (size > 0 && data[0] == 'S')
        fuzz::writeFile(archive, structuredArchive(data + 1, size - 1));
    else
        fuzz::writeFile(archive, std::string_view(reinterpret_cast<const char *>(data), size));
    QDir().mkpath(QString::fromStdString(base));

    try {
        (void)UnzipToFolder(platform::FilePath::fromFileSystem(archive), platform::FilePath::fromFileSystem(folder));
    } catch (const MyException &) {
    }
    // Nothing may land beside the target folder.
    QDirIterator it(QString::fromStdString(base), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    while (it.hasNext()) {
        const QString entry = it.next();
        fuzz::require(QFileInfo(entry).fileName() == QLatin1String("Project"), "an archive wrote outside its folder");
    }
    fuzz::require(DeleteFolderTree(platform::FilePath::fromFileSystem(folder))
                      || !QFileInfo::exists(QString::fromStdString(folder)),
                  "an unpacked folder cannot be removed");
    return 0;
}
