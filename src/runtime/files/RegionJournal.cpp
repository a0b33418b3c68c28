/*
 * Packs file regions and one expected region into a checksummed byte string, and plays such a
 * string back into an open file. A writer fills a RegionJournal through add and expect, and commit
 * stores what pack returns. ReplayRegionJournal loads that string, and unpack vets it before a
 * byte of the target changes. It then compares the expected region with the file, which decides
 * between writing the regions and only removing the journal.
 */
#include "runtime/files/RegionJournal.h"

#include "platform/SaveFile.h"
#include "runtime/files/FileBytes.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <utility>

namespace {

constexpr std::string_view kMagic = "QVRJRNL1";
constexpr std::size_t kDigestBytes = 16; // MD5
// Eight bytes of offset and four of length stand before the bytes of a region.
constexpr std::size_t kRegionHeadBytes = 12;
// Far beyond any journal a writer makes; a count above it is damage, not a journal.
constexpr std::uint32_t kMostRegions = 1'000'000;

// Low byte first whatever the machine's own order, so 0x0102 in four bytes becomes 02 01 00 00.
// The value has to fit, since higher bytes are dropped.
void putLE(std::string &out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Does no bounds check: the caller makes sure that `bytes` bytes lie at `at`.
std::uint64_t getLE(std::string_view in, std::size_t at, int bytes)
{
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(in[at + std::size_t(i)]);
    return value;
}

void putRegion(std::string &out, const JournalRegion &region)
{
    putLE(out, static_cast<std::uint64_t>(region.Offset), 8);
    putLE(out, region.Bytes.size(), 4);
    out += region.Bytes;
}

// Needs `at` within `in`, because the remainder is computed unsigned. On failure `region` keeps
// its old value, though `at` may already be past the head.
bool takeRegion(std::string_view in, std::size_t &at, JournalRegion &region)
{
    if (in.size() - at < kRegionHeadBytes)
        return false;
    const auto offset = static_cast<std::int64_t>(getLE(in, at, 8));
    const std::uint64_t length = getLE(in, at + 8, 4);
    at += kRegionHeadBytes;
    // The length is compared with what remains, not added to `at` first, so a huge length cannot
    // wrap around.
    if (offset < 0 || in.size() - at < length)
        return false;
    region.Offset = offset;
    region.Bytes.assign(in.substr(at, std::size_t(length)));
    at += std::size_t(length);
    return true;
}

std::string digestOf(std::string_view bytes)
{
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())), QCryptographicHash::Md5)
        .toStdString();
}

// Reads as many bytes as the place names, and fails when they would reach past the end of the
// file. An empty place at offset 0, as when expect was never called, fits whatever the file holds.
bool readPlace(QIODevice &file, const JournalRegion &place, std::string &bytes)
{
    bytes.assign(place.Bytes.size(), '\0');
    const auto length = static_cast<qint64>(bytes.size());
    return place.Offset + length <= file.size() && file.seek(place.Offset)
           && (length == 0 || file.read(bytes.data(), length) == length);
}

bool removeJournal(const QString &journalPath)
{
    // A journal that is already gone counts as removed.
    if (QFile::remove(journalPath) || !QFileInfo::exists(journalPath))
        return true;
    // A journal that cannot be removed is at least emptied, so that nobody finishes it again.
    QFile journal(journalPath);
    return journal.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

} // namespace

void RegionJournal::add(std::int64_t offset, std::string bytes)
{
    fRegions.push_back(JournalRegion{offset, std::move(bytes)});
}

void RegionJournal::expect(std::int64_t offset, std::string bytes)
{
    fExpected = JournalRegion{offset, std::move(bytes)};
}

std::string RegionJournal::pack() const
{
    // Magic, count, expected region, the regions in order, then the MD5 of all before it. With
    // four bytes expected and one region of four bytes that is 8 + 4 + 16 + 16 + 16 = 60 bytes.
    std::string out(kMagic);
    putLE(out, fRegions.size(), 4);
    putRegion(out, fExpected);
    for (const JournalRegion &region : fRegions)
        putRegion(out, region);
    out += digestOf(out);
    return out;
}

bool RegionJournal::unpack(std::string_view bytes)
{
    // At least 8 + 4 + 16 = 28 bytes, which keeps the subtraction and the count read below inside
    // the data. An emptied journal fails here.
    if (bytes.size() < kMagic.size() + 4 + kDigestBytes || bytes.substr(0, kMagic.size()) != kMagic)
        return false;
    const std::string_view body = bytes.substr(0, bytes.size() - kDigestBytes);
    // Checked before the count is used, so a damaged count does not size the vector.
    if (digestOf(body) != bytes.substr(body.size()))
        return false;
    const std::uint64_t count = getLE(body, kMagic.size(), 4);
    if (count > kMostRegions)
        return false;
    std::size_t at = kMagic.size() + 4;
    JournalRegion expected;
    std::vector<JournalRegion> regions(static_cast<std::size_t>(count));
    if (!takeRegion(body, at, expected))
        return false;
    for (JournalRegion &region : regions) {
        if (!takeRegion(body, at, region))
            return false;
    }
    // Bytes left over mean that the count and the content disagree.
    if (at != body.size())
        return false;
    fExpected = std::move(expected);
    fRegions = std::move(regions);
    return true;
}

bool RegionJournal::commit(const QString &journalPath) const
{
    return WriteFileBytes(journalPath, pack());
}

JournalReplay ReplayRegionJournal(QIODevice &file, const QString &journalPath)
{
    if (!QFileInfo::exists(journalPath))
        return JournalReplay::None;
    std::string bytes;
    // A journal that cannot be read stays in place, as nothing is known yet about its content.
    if (!ReadFileBytes(journalPath, bytes))
        return JournalReplay::Failed;
    RegionJournal journal;
    if (!journal.unpack(bytes) || journal.empty()) {
        removeJournal(journalPath);
        return JournalReplay::Discarded;
    }
    const JournalRegion &expected = journal.expected();
    std::string found;
    if (!readPlace(file, expected, found)) {
        removeJournal(journalPath);
        return JournalReplay::Discarded;
    }
    if (found != expected.Bytes) {
        // The place the writer rewrites last holds its new bytes: the writing was done, only the
        // journal was left. Anything else means the journal does not belong to this file as it is.
        const JournalRegion *last = nullptr;
        // The search runs on after a match, because a later region for the same place overwrites
        // an earlier one.
        for (const JournalRegion &region : journal.regions())
            if (region.Offset == expected.Offset && region.Bytes.size() == expected.Bytes.size())
                last = &region;
        const bool done = last && found == last->Bytes;
        removeJournal(journalPath);
        return done ? JournalReplay::Finished : JournalReplay::Discarded;
    }
    if (!file.isWritable())
        return JournalReplay::Failed;
    // Written in journal order, so the place that is compared above should come last. If the
    // second of three writes fails, that place still holds its old bytes, and the next replay
    // writes all three again.
    for (const JournalRegion &region : journal.regions()) {
        const auto length = static_cast<qint64>(region.Bytes.size());
        if (!file.seek(region.Offset) || file.write(region.Bytes.data(), length) != length)
            return JournalReplay::Failed;
    }
    // The flush has to come before the removal: after a power cut in between, the journal is what
    // the writing can be repeated from. A device that is not a file skips it.
    if (auto *device = qobject_cast<QFileDevice *>(&file); device && !platform::flushFileToDisk(*device))
        return JournalReplay::Failed;
    removeJournal(journalPath);
    return JournalReplay::Finished;
}
