#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;

// Writes into fixed places of a shared file that must land together or not at all: the file is
// read by other processes, and the one that writes it may be ended at any moment (kill -9, a
// crash, the power). The new bytes of every place go first, whole, into a journal file beside it,
// which is flushed to the disk and renamed into place: that rename is the moment the change is
// made. Only then are the places written, and the journal goes once the disk has them. Whoever
// takes the file's lock next finds a journal its writer left behind and finishes the writing
// (ReplayRegionJournal), so a reader meets either all of a change or none of it.
//
// A journal names the bytes its writer found in one place of the file before it began (as a rule
// a header the change rewrites last). It is finished only while the file still holds them or
// already holds the new ones; a journal that no longer fits the file (the file was replaced, or
// the journal outlived its change) is thrown away without a byte written.
struct JournalRegion {
    std::int64_t Offset = 0;
    std::string Bytes;
};

class RegionJournal {
public:
    // The new bytes of one place, in the order they are to be written.
    void add(std::int64_t offset, std::string bytes);
    // What the file held at `offset` when the change began; the journal writes that place last.
    void expect(std::int64_t offset, std::string bytes);

    const std::vector<JournalRegion> &regions() const { return fRegions; }
    const JournalRegion &expected() const { return fExpected; }
    bool empty() const { return fRegions.empty(); }

    // The journal file's bytes, and back: false (and nothing taken) for bytes that are not a
    // whole journal.
    std::string pack() const;
    bool unpack(std::string_view bytes);

    // Writes the journal file whole (through a temporary file that is flushed to the disk and
    // renamed); false when it could not be, and then no journal is there.
    bool commit(const QString &journalPath) const;

private:
    std::vector<JournalRegion> fRegions;
    JournalRegion fExpected;
};

enum class JournalReplay {
    None,      // no journal was there
    Finished,  // its writing was finished, and it is gone
    Discarded, // it did not fit the file (or was not whole): gone, the file as it was
    Failed,    // the file could not be written: the journal stays for the next one
};

// Finishes the change a journal beside the file stands for, writing through `file` (open for
// reading and writing), and removes the journal.
JournalReplay ReplayRegionJournal(QIODevice &file, const QString &journalPath);
