/*
 * Checks how a journal of changes is replayed onto the file it belongs to. Replay either finishes
 * the change, discards a journal that is damaged or does not fit the file, or fails and leaves the
 * journal in place. Each case gets its own folder, writes the file and a committed journal, may
 * alter the journal's bytes, and replays it. Then the result, the bytes of the file and the
 * presence of the journal are compared.
 */
#include "runtime/files/RegionJournal.h"

#include "runtime/files/FileBytes.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace regionjournaltest {

// A file of 64 bytes whose "header" at 40 the journal's writer found as "OLDHEAD!" and rewrites
// last; the journal also writes a body at 8.
const std::string kBase(64, '.');
constexpr std::int64_t kBody = 8;
constexpr std::int64_t kHead = 40;

std::string withAt(std::string file, std::int64_t at, const std::string &bytes)
{
    // Works on a copy, so the other variants stay as they are. As many bytes are taken out as are
    // put in, so the length stays 64 and the offsets keep their meaning.
    file.replace(std::size_t(at), bytes.size(), bytes);
    return file;
}

RegionJournal journalOfOneChange()
{
    RegionJournal journal;
    // Only the header is expected, not the body. The header is also added after the body, so a
    // header that is already new means that the body was written before it.
    journal.expect(kHead, "OLDHEAD!");
    journal.add(kBody, "NEWBODY!");
    journal.add(kHead, "NEWHEAD!");
    return journal;
}

struct ReplayCase {
    const char *what;
    std::string fileBefore;
    std::function<std::string(std::string)> journalBytes; // the committed bytes as they are found
    bool writable;
    JournalReplay expected;
    std::string fileAfter;
    // True only for the failed replay: the journal is still needed to finish the change later.
    bool journalStays;
};

TEST(RegionJournal, ReplayFinishesOnlyAWholeJournalThatFitsTheFile)
{
    const std::string found = withAt(kBase, kHead, "OLDHEAD!");
    const std::string changed = withAt(withAt(found, kBody, "NEWBODY!"), kHead, "NEWHEAD!");
    // Written after the change by the next writer, which found no journal it could remove.
    const std::string changedLater = withAt(changed, kBody, "LATERON!");
    // The header is neither the old nor the new one, so the journal does not fit and the body at 8
    // must stay untouched too.
    const std::string otherFile = withAt(kBase, kHead, "ANOTHER!");
    const auto whole = [](std::string bytes) { return bytes; };
    // In the second row the header already reads "NEWHEAD!", so replay has to count as finished
    // without writing. Writing the body again would put "NEWBODY!" over the later "LATERON!".
    const ReplayCase cases[] = {
        {"the file as the writer found it", found, whole, true, JournalReplay::Finished, changed, false},
        {"the change was written, the journal was left", changedLater, whole, true, JournalReplay::Finished,
         changedLater, false},
        {"a journal of another file (or of an older change)", otherFile, whole, true, JournalReplay::Discarded,
         otherFile, false},
        {"a journal cut short", found, [](std::string b) { return b.substr(0, b.size() - 1); }, true,
         JournalReplay::Discarded, found, false},
        {"a journal with a damaged byte", found,
         [](std::string b) {
             // Flips a single bit and keeps the length, so the damage can be noticed only from the
             // contents.
             b[20] ^= 0x40;
             return b;
         },
         true, JournalReplay::Discarded, found, false},
        {"an empty journal", found, [](std::string) { return std::string(); }, true, JournalReplay::Discarded, found,
         false},
        {"a file that cannot be written", found, whole, false, JournalReplay::Failed, found, true},
    };
    for (const ReplayCase &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString filePath = folder.filePath(QStringLiteral("Shared.tdd"));
        const QString journalPath = folder.filePath(QStringLiteral("Shared_tdd.JN"));
        ASSERT_TRUE(WriteFileBytes(filePath, c.fileBefore));
        // The journal is committed in the regular way, then read back and altered, so the cases
        // need not know how its bytes are laid out.
        ASSERT_TRUE(journalOfOneChange().commit(journalPath));
        std::string committed;
        ASSERT_TRUE(ReadFileBytes(journalPath, committed));
        ASSERT_TRUE(WriteFileBytes(journalPath, c.journalBytes(committed)));

        QFile file(filePath);
        // Opening the file read-only is what makes the writes of the last case fail.
        ASSERT_TRUE(file.open(c.writable ? QIODevice::ReadWrite : QIODevice::ReadOnly));
        EXPECT_EQ(ReplayRegionJournal(file, journalPath), c.expected);
        // Closed before the file is read back, so that nothing written is still held in the
        // QFile's buffer.
        file.close();
        std::string after;
        ASSERT_TRUE(ReadFileBytes(filePath, after));
        EXPECT_EQ(after, c.fileAfter);
        EXPECT_EQ(QFileInfo::exists(journalPath), c.journalStays);
    }
}

TEST(RegionJournal, NoJournalLeavesTheFileAlone)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString filePath = folder.filePath(QStringLiteral("Shared.tdd"));
    ASSERT_TRUE(WriteFileBytes(filePath, kBase));
    QFile file(filePath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // None is kept apart from Discarded, which means that a journal was there but was not used.
    EXPECT_EQ(ReplayRegionJournal(file, folder.filePath(QStringLiteral("Shared_tdd.JN"))), JournalReplay::None);
    file.close();
    std::string after;
    ASSERT_TRUE(ReadFileBytes(filePath, after));
    EXPECT_EQ(after, kBase);
}

} // namespace regionjournaltest
