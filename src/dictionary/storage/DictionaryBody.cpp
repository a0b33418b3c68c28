// The part of a dictionary or requirement file that both kinds share: after their own fixed
// blocks, the entries in slot order, the document references, the notes and the template texts.
#include "dictionary/model/TDictDoc.h"
#include "dictionary/storage/DictionaryBody.h"
#include "dictionary/storage/EntryRecord.h"
#include "dictionary/storage/TextTemplateBlock.h"
#include "platform/LargePageHeap.h"
#include "runtime/BinaryStream.h"
#include "runtime/MyException.h"

#include <QBuffer>
#include <QByteArray>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

using namespace ddbody;

namespace {
// Room before a piece read ahead for what is left of the window: a record begun in one piece
// is joined to the next without moving the piece.
constexpr std::size_t kRoomBeforePiece = 64 << 10;
} // namespace

// The worker and its buffer. `asked` hands the stream and the spare buffer over: the worker
// touches them only while it is set, this thread only while it is not.
struct BodyReader::Ahead {
    explicit Ahead(BinaryStream &stream) : worker([this, &stream] { run(stream); }) {}
    ~Ahead()
    {
        {
            std::unique_lock lock(mutex);
            read.wait(lock, [this] { return !asked; });
            stop = true;
        }
        wake.notify_one();
        worker.join();
    }
    Ahead(const Ahead &) = delete;
    Ahead &operator=(const Ahead &) = delete;

    void ask(std::size_t count)
    {
        {
            const std::lock_guard lock(mutex);
            bytes = count;
            asked = true;
        }
        pending = true;
        wake.notify_one();
    }
    // Waits for the piece asked for; the reading's failure, if any, is then in `failure`.
    void wait()
    {
        std::unique_lock lock(mutex);
        read.wait(lock, [this] { return !asked; });
        pending = false;
    }

    void run(BinaryStream &stream)
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return asked || stop; });
            if (stop)
                return;
            char *const into = spare.get() + kRoomBeforePiece;
            const auto count = static_cast<std::int64_t>(bytes);
            lock.unlock();
            std::exception_ptr failed;
            try {
                stream.readBytes(into, count);
            } catch (...) {
                failed = std::current_exception();
            }
            lock.lock();
            failure = std::move(failed);
            asked = false;
            read.notify_one();
        }
    }

    std::unique_ptr<char[]> spare;
    std::size_t capacity = 0;
    std::size_t bytes = 0;      // asked for, read after kRoomBeforePiece
    bool pending = false;       // asked and not yet taken (this thread's own)
    std::exception_ptr failure; // what the read raised, raised again on every later refill
    std::mutex mutex;
    std::condition_variable wake; // the worker's: a piece is asked for, or the end
    std::condition_variable read; // this thread's: the piece is read
    bool asked = false;
    bool stop = false;
    std::thread worker; // last: it starts once everything it uses is made
};

BodyReader::BodyReader(BinaryStream &stream, bool readAhead)
    : fStream(stream), fFileLeft(std::max<std::int64_t>(stream.bytesLeft(), 0)), fReadAhead(readAhead)
{}

BodyReader::~BodyReader() = default;

void BodyReader::refill(std::size_t count)
{
    // A failed read leaves the stream's place unknown: nothing after it is given out.
    if (fAhead && !fAhead->pending && fAhead->failure)
        std::rethrow_exception(fAhead->failure);
    if (static_cast<std::int64_t>(count) > left())
        RaiseMyException("Read Failed");
    if (fAhead && fAhead->pending)
        takeAhead();
    if (count > fEnd - fAt)
        readOn(count);
    if (fReadAhead)
        askAhead();
}

void BodyReader::readOn(std::size_t count)
{
    // What is left moves to the front, and the window is filled up to a piece (or what the
    // record needs). The window is only ever written by the file: it is never cleared.
    const std::size_t kept = fEnd - fAt;
    const std::size_t wanted = fReadAhead ? std::max(count, kPiece) : count;
    if (wanted > fCapacity) {
        std::unique_ptr<char[]> larger(new char[wanted]);
        if (kept > 0)
            std::memcpy(larger.get(), fWindow.get() + fAt, kept);
        fWindow = std::move(larger);
        fCapacity = wanted;
    } else if (kept > 0 && fAt > 0) {
        std::memmove(fWindow.get(), fWindow.get() + fAt, kept);
    }
    fAt = 0;
    fEnd = kept;
    const std::size_t more = static_cast<std::size_t>(
        std::min<std::int64_t>(fFileLeft, static_cast<std::int64_t>(wanted - std::min(wanted, kept))));
    fStream.readBytes(fWindow.get() + fEnd, static_cast<std::int64_t>(more));
    fEnd += more;
    fFileLeft -= static_cast<std::int64_t>(more);
}

void BodyReader::takeAhead()
{
    Ahead &ahead = *fAhead;
    ahead.wait();
    if (ahead.failure)
        std::rethrow_exception(ahead.failure);
    const std::size_t kept = fEnd - fAt;
    const std::size_t piece = ahead.bytes;
    if (kept <= kRoomBeforePiece) {
        // What is left goes just before the piece, and the two buffers change places.
        if (kept > 0)
            std::memcpy(ahead.spare.get() + kRoomBeforePiece - kept, fWindow.get() + fAt, kept);
        std::swap(fWindow, ahead.spare);
        std::swap(fCapacity, ahead.capacity);
        fAt = kRoomBeforePiece - kept;
        fEnd = kRoomBeforePiece + piece;
    } else {
        // A record longer than the room: the piece is copied on after it.
        const std::size_t wanted = kept + piece;
        if (wanted > fCapacity) {
            std::unique_ptr<char[]> larger(new char[wanted]);
            std::memcpy(larger.get(), fWindow.get() + fAt, kept);
            fWindow = std::move(larger);
            fCapacity = wanted;
        } else if (fAt > 0) {
            std::memmove(fWindow.get(), fWindow.get() + fAt, kept);
        }
        std::memcpy(fWindow.get() + kept, ahead.spare.get() + kRoomBeforePiece, piece);
        fAt = 0;
        fEnd = wanted;
    }
    fFileLeft -= static_cast<std::int64_t>(piece);
}

void BodyReader::askAhead()
{
    // Nothing is in flight here: every byte not in the window is still in the file.
    if (fFileLeft <= 0)
        return;
    if (!fAhead) {
        if (fFileLeft <= kAheadFrom || fNoWorker)
            return;
        try {
            fAhead = std::make_unique<Ahead>(fStream);
        } catch (const std::system_error &) {
            // No thread to be had: the file is read on here, as a small one is.
            fNoWorker = true;
            return;
        }
    }
    Ahead &ahead = *fAhead;
    const std::size_t piece = static_cast<std::size_t>(std::min<std::int64_t>(fFileLeft, kPiece));
    if (ahead.capacity < kRoomBeforePiece + piece) {
        ahead.spare.reset(new char[kRoomBeforePiece + kPiece]);
        ahead.capacity = kRoomBeforePiece + kPiece;
    }
    ahead.ask(piece);
}

bool TDictDoc::WriteEntryBody(BodyWriter &out)
{
    for (std::int32_t id = 1; id <= MaxID(); ++id) {
        if (const TDDEntry *entry = EntryAt(id)) {
            // Room for the record at its largest; what it does not take goes back.
            const std::size_t room = EntryRecordRoom(*entry);
            out.giveBack(room - PutEntryRecord(*entry, out.grow(room)));
            if (!out.flush())
                return false;
        }
    }

    // The document references: the length of what follows, an owner slot no reader uses (zeros),
    // the count and the references.
    const std::size_t references = std::min(fDocumentReferences.size(), kMaxDocumentReferences);
    out.putBE32(static_cast<std::int32_t>(6 + kDocumentReferenceBytes * references));
    out.putBE32(0);
    out.putBE16(static_cast<std::int16_t>(references));
    for (std::size_t i = 0; i < references; ++i) {
        const DocumentReference &ref = fDocumentReferences[i];
        out.putShortString(ref.FileName, 225);
        std::string type = ref.FileType.substr(0, 4);
        type.resize(4, ' ');
        out.append(type);
        if (!out.flush())
            return false;
    }

    out.putBE32(static_cast<std::int32_t>(fNoteText.size()));
    out.append(fNoteText);

    if (!out.flush(true))
        return false;
    WriteTemplateTexts(*this, *fFile);
    return !fFile->anyWriteFailed();
}

void TDictDoc::ReadEntryBody(BodyReader &reader, bool tableWasEmpty)
{
    const std::int32_t count = fState.NumberOfEntries;
    // Each record holds at least its head: a count the bytes cannot hold is a damaged file.
    if (count > reader.left() / kEntryRecordHeadBytes)
        RaiseMyException("Read Failed");
    // A large dictionary is a few hundred thousand small blocks: they are better had in large pages.
    if (count >= kLargeDictionaryEntries)
        platform::PreferLargePagesForHeap();
    // A data dictionary entry's list status needs nothing but the entry (an owner is one by
    // its kind), so it is given while the entry is at hand; a requirement's needs the whole
    // tree and waits for the pass below.
    const bool namespacesApply = NamespacesApply();
    // The entries are made as NewEntry makes them, the document's kind asked once for all of them.
    const bool dictionary = IsDataDictionary();
    bool statusesGiven = true;
    for (std::int32_t i = 0; i < count; ++i) {
        std::unique_ptr<TDDEntry> entry(new TDDEntry);
        entry->IsDictionaryEntry = dictionary;
        std::size_t at = 0;
        ReadEntryRecord(*entry, reader.entryRecord(), at);
        // Our writer never gives two entries one slot, nor one a slot outside the table.
        if (entry->ID < 1 || entry->ID > MaxID() || EntryAt(entry->ID))
            RaiseMyException("Read Failed");
        // The key and its place in the index are made while the record is at hand.
        PackEntryKey(entry->Key, entry->Name, fState.CaseSensitive);
        syncNode(*entry);
        if (entry->IsDictionaryEntry)
            entry->ListStatus = FreshListStatus(*entry, namespacesApply);
        else
            statusesGiven = false;
        fEntryTable[static_cast<std::size_t>(entry->ID - 1)] = std::move(entry);
    }

    const std::int32_t length = reader.be32();
    std::vector<DocumentReference> references;
    if (length != 0) {
        if (length < 6 || (static_cast<std::size_t>(length) - 6) % kDocumentReferenceBytes != 0
            || length > reader.left())
            RaiseMyException("Read Failed");
        reader.take(4); // the owner slot
        const std::int16_t n = reader.be16();
        if (n < 0 || static_cast<std::size_t>(n) != (static_cast<std::size_t>(length) - 6) / kDocumentReferenceBytes
            || static_cast<std::size_t>(n) > kMaxDocumentReferences)
            RaiseMyException("Read Failed");
        references.resize(static_cast<std::size_t>(n));
        for (DocumentReference &ref : references) {
            const std::uint8_t *record = reader.take(kDocumentReferenceBytes);
            ref.FileName.assign(reinterpret_cast<const char *>(record + 1), std::min<std::size_t>(record[0], 225));
            ref.FileType.assign(reinterpret_cast<const char *>(record + 226), 4);
        }
    }

    const std::int32_t noteLength = reader.be32();
    if (noteLength < 0 || noteLength > reader.left())
        RaiseMyException("Read Failed");
    std::string note(reinterpret_cast<const char *>(reader.take(static_cast<std::size_t>(noteLength))),
                     static_cast<std::size_t>(noteLength));

    // The template texts, through their own reader (the block is at most 249,997 bytes).
    if (reader.left() < 4)
        RaiseMyException("Read Failed");
    const std::string tail = reader.rest();
    QBuffer buffer;
    buffer.setData(QByteArray::fromRawData(tail.data(), static_cast<qsizetype>(tail.size())));
    buffer.open(QIODevice::ReadOnly);
    BinaryStream templates(&buffer);
    ReadTemplateTexts(*this, templates);

    fDocumentReferences = std::move(references);
    NewReferenceMarks.assign(fDocumentReferences.size(), false);
    DocumentReferencesChanged();
    fNoteText = std::move(note);

    // The stored tree and selection are used when they hold together, else rebuilt. Two
    // entries of one name cannot both be kept: such a file is refused, not cut down.
    if (tableWasEmpty)
        ++fTreeVersion;
    else
        RefreshTreeIndex();
    if (!StoredTreeIsSound()) {
        if (RebuildEntryTree() > 0)
            RaiseMyException("Read Failed");
    } else if (!SelectionChainIsSound()) {
        ClearSelection();
    }
    fLowestFreeHint = 1;
    ++fTreeVersion;
    // Every list status starts afresh, so no owner is collapsed yet and the entries can be
    // taken in slot order rather than name order.
    if (tableWasEmpty) {
        if (!statusesGiven)
            ResetEntryVisibility();
    } else {
        for (std::int32_t id = 1; id <= MaxID(); ++id)
            UpdateEntryVisibility(id);
    }
}
