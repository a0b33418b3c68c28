// The part of a dictionary or requirement file that both kinds share: after their own fixed
// blocks, the entries in slot order, the document references, the notes and the template texts.
// TDictDoc::WriteEntryBody and ReadEntryBody live here with the format they serve, not with the
// class in dictionary/document/.
#include "dictionary/document/TDictDoc.h"
#include "dictionary/storage/DictionaryBody.h"
#include "dictionary/storage/MemberRecordBlock.h"
#include "dictionary/model/EntryRecord.h"
#include "dictionary/storage/TextTemplateBlock.h"
#include "platform/LargePageHeap.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"

#include <QBuffer>
#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

using namespace ddbody;

namespace {

// Room before a piece read ahead for what is left of the window: a record begun in one piece
// is joined to the next without moving the piece.
constexpr std::size_t kRoomBeforePiece = 64 << 10;
// Pieces the worker may read before they are wanted: with several in hand, this thread seldom
// waits for the worker to be woken.
constexpr std::size_t kPiecesAhead = 4;

} // namespace

// The worker and its buffers. A buffer is either the worker's (free or being read into) or
// this thread's (read, or the window); the stream is the worker's alone while it lives. The
// worker reads the rest of the file in order, and stops at the first read that fails.
struct BodyReader::Ahead {
    struct Piece {
        std::unique_ptr<char[]> buffer;
        std::size_t capacity = 0;
        std::size_t bytes = 0; // read after kRoomBeforePiece
        std::exception_ptr failure = nullptr;
    };

    Ahead(BinaryStream &stream, std::int64_t fileLeft) : toRead(fileLeft)
    {
        for (std::size_t i = 0; i < kPiecesAhead; ++i)
            free.push_back({std::unique_ptr<char[]>(new char[kRoomBeforePiece + kPiece]), kRoomBeforePiece + kPiece});
        worker = std::thread([this, &stream] { run(stream); });
    }
    ~Ahead()
    {
        {
            const std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_one();
        worker.join();
    }
    Ahead(const Ahead &) = delete;
    Ahead &operator=(const Ahead &) = delete;

    // The next piece of the file, waiting for it when the worker is behind.
    Piece next()
    {
        std::unique_lock lock(mutex);
        ready.wait(lock, [this] { return !filled.empty(); });
        Piece piece = std::move(filled.front());
        filled.pop_front();
        return piece;
    }
    // A buffer done with goes back to the worker.
    void giveBack(Piece piece)
    {
        {
            const std::lock_guard lock(mutex);
            free.push_back(std::move(piece));
        }
        wake.notify_one();
    }

    void run(BinaryStream &stream)
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || (toRead > 0 && !free.empty()); });
            if (stop)
                return;
            Piece piece = std::move(free.back());
            free.pop_back();
            piece.bytes = static_cast<std::size_t>(std::min<std::int64_t>(toRead, kPiece));
            toRead -= static_cast<std::int64_t>(piece.bytes);
            lock.unlock();
            try {
                stream.readBytes(piece.buffer.get() + kRoomBeforePiece, static_cast<std::int64_t>(piece.bytes));
            } catch (...) {
                piece.failure = std::current_exception();
            }
            lock.lock();
            // After a failure the stream's place is unknown: nothing more is read from it.
            if (piece.failure)
                toRead = 0;
            filled.push_back(std::move(piece));
            lock.unlock();
            ready.notify_one();
            lock.lock();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;  // the worker's: a buffer is free, or the end
    std::condition_variable ready; // this thread's: a piece is read
    std::deque<Piece> filled;
    std::vector<Piece> free;
    std::int64_t toRead; // bytes of the file the worker has yet to read
    bool stop = false;
    std::exception_ptr failed; // this thread's: the failure taken, raised again on every later refill
    std::thread worker;
};

BodyReader::BodyReader(BinaryStream &stream, bool readAhead, std::int64_t aheadFrom)
    : fStream(stream), fFileLeft(std::max<std::int64_t>(stream.bytesLeft(), 0)), fReadAhead(readAhead),
      fAheadFrom(aheadFrom)
{}

BodyReader::~BodyReader() = default;

void BodyReader::refill(std::size_t count)
{
    if (fAhead && fAhead->failed)
        std::rethrow_exception(fAhead->failed);
    if (static_cast<std::int64_t>(count) > left())
        RaiseMyException("Read Failed");
    if (fAhead) {
        while (count > fEnd - fAt)
            takeAhead(count);
        return;
    }
    readOn(count);
    if (fReadAhead && fFileLeft > fAheadFrom && !fNoWorker) {
        try {
            fAhead = std::make_unique<Ahead>(fStream, fFileLeft);
        } catch (const std::system_error &) {
            // No thread to be had: the file is read on here, as a small one is.
            fNoWorker = true;
        }
    }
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

void BodyReader::takeAhead(std::size_t count)
{
    Ahead::Piece piece = fAhead->next();
    if (piece.failure) {
        fAhead->failed = piece.failure;
        std::rethrow_exception(piece.failure);
    }
    const std::size_t kept = fEnd - fAt;
    if (kept <= kRoomBeforePiece) {
        // What is left goes just before the piece, and the piece's buffer becomes the window.
        if (kept > 0)
            std::memcpy(piece.buffer.get() + kRoomBeforePiece - kept, fWindow.get() + fAt, kept);
        std::swap(fWindow, piece.buffer);
        std::swap(fCapacity, piece.capacity);
        fAt = kRoomBeforePiece - kept;
        fEnd = kRoomBeforePiece + piece.bytes;
        // The first window was made for a piece alone.
        if (piece.capacity < kRoomBeforePiece + kPiece) {
            piece.buffer.reset(new char[kRoomBeforePiece + kPiece]);
            piece.capacity = kRoomBeforePiece + kPiece;
        }
    } else {
        // A record longer than the room: the piece is copied on after it, in a window made
        // large enough for the whole record at once.
        const std::size_t wanted = kept + piece.bytes;
        if (wanted > fCapacity) {
            const std::size_t capacity = std::max(wanted, count);
            std::unique_ptr<char[]> larger(new char[capacity]);
            std::memcpy(larger.get(), fWindow.get() + fAt, kept);
            fWindow = std::move(larger);
            fCapacity = capacity;
        } else if (fAt > 0) {
            std::memmove(fWindow.get(), fWindow.get() + fAt, kept);
        }
        std::memcpy(fWindow.get() + kept, piece.buffer.get() + kRoomBeforePiece, piece.bytes);
        fAt = 0;
        fEnd = wanted;
    }
    fFileLeft -= static_cast<std::int64_t>(piece.bytes);
    fAhead->giveBack(std::move(piece));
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
    WriteMemberRecords(*this, *fFile);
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
        const std::string_view record = reader.entryRecord();
        // A name whose length was damaged would open as another name, or as none holding the
        // texts of the entry that is gone: the file is refused, saying which entry.
        if (const std::string fault = EntryRecordNameFault(record); !fault.empty()) {
            CustomMessage = "DAMAGED DOCUMENT" + MessageSeparator + "The document " + fFilename.inMessage()
                            + " cannot be opened: " + fault + ".  Nothing was changed.";
            LastError = kCustomMessage;
            return;
        }
        ReadEntryRecord(*entry, record, at);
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
    ReadMemberRecords(*this, templates);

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
