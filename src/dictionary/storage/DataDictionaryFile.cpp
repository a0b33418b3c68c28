// The data dictionary's binary file (".DD" own, ".TDD" team): after the common head, six fixed
// blocks (document state, defaults, namespace table, root paths, language settings, SQL drop
// rules), then the entries in slot order, the document reference block, the notes and the text
// template texts; a team dictionary's data after the fixed blocks is its team layer's.
#include "app/core/AppGlobals.h"
#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "dictionary/files/CodeWindowBinding.h"
#include "dictionary/model/EntryWindowFont.h"
#include "dictionary/model/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dictionary/storage/DictionaryBlocks.h"
#include "dictionary/storage/EntryRecord.h"
#include "dictionary/storage/TextTemplateBlock.h"
#include "runtime/BinaryStream.h"
#include "runtime/ByteOrder.h"
#include "runtime/MsgB.h"
#include "runtime/MyException.h"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr std::size_t kFixedBlocksBytes = ddblocks::kDictDocStateBytes + ddblocks::kDDDefaultsBytes
                                          + kNamespaceRecordCount * ddblocks::kNamespaceRecBytes
                                          + kRootPathCount * ddblocks::kRootPathRecBytes
                                          + kLanguageCount * ddblocks::kLanguageSettingsBytes
                                          + kSQLDropCount * ddblocks::kSQLDropRecBytes;
static_assert(kFixedBlocksBytes == 4784041);
constexpr std::size_t kDocumentReferenceBytes = 230;
constexpr std::int16_t kUpgradeEnhancedDataModel = 720;
constexpr std::int16_t kUpgradeDocumentInfo = 800;
constexpr std::int16_t kUpgradeShowNamespacePath = 910;
constexpr std::int16_t kLastShortNamespaceTable = 1200;

void putBE32(std::string &out, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    out.append(bytes, 4);
}

void putBE16(std::string &out, std::int16_t value)
{
    const auto v = static_cast<std::uint16_t>(value);
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

// A text of at most `capacity` characters as capacity + 1 bytes.
void putShortString(std::string &out, const std::string &text, std::size_t capacity)
{
    const std::size_t n = std::min(text.size(), capacity);
    out.push_back(static_cast<char>(n));
    out.append(text, 0, n);
    out.append(capacity - n, '\0');
}

// Hands the body to the file in pieces through one buffer of its own: a dictionary's body runs to
// many megabytes, and fresh memory for all of it at once costs more than the writing.
class BodyWriter {
public:
    explicit BodyWriter(BinaryStream &stream) : fStream(stream) { fBuffer.reserve(kPiece + kPiece / 4); }

    std::string &buffer() { return fBuffer; }
    // Writes what the buffer holds once it is full enough (always when `all`).
    bool flush(bool all = false)
    {
        if (fBuffer.empty() || (!all && fBuffer.size() < kPiece))
            return true;
        const bool written = fStream.writeBytes(fBuffer.data(), static_cast<std::int64_t>(fBuffer.size()));
        fBuffer.clear();
        return written;
    }
    // Room for `count` more bytes at the buffer's end.
    std::uint8_t *grow(std::size_t count)
    {
        const std::size_t at = fBuffer.size();
        fBuffer.resize(at + count);
        return reinterpret_cast<std::uint8_t *>(fBuffer.data() + at);
    }

private:
    static constexpr std::size_t kPiece = 1 << 20;
    BinaryStream &fStream;
    std::string fBuffer;
};

// Reads the body through a window over the file, every length checked against what the file
// still holds before anything is read or allocated for it.
class BodyReader {
public:
    // Without read-ahead the file is left exactly after what was taken (a team dictionary's
    // team layer reads on from there).
    BodyReader(BinaryStream &stream, bool readAhead)
        : fStream(stream), fFileLeft(std::max<std::int64_t>(stream.bytesLeft(), 0)), fReadAhead(readAhead)
    {}

    // The next `count` bytes, valid until the next call.
    const std::uint8_t *take(std::size_t count)
    {
        ensure(count);
        const auto *at = reinterpret_cast<const std::uint8_t *>(fWindow.get() + fAt);
        fAt += count;
        return at;
    }
    std::int32_t be32()
    {
        const std::uint8_t *b = take(4);
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16
                                         | static_cast<std::uint32_t>(b[2]) << 8 | b[3]);
    }
    std::int16_t be16()
    {
        const std::uint8_t *b = take(2);
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] << 8 | b[1]));
    }
    // Bytes of the body not yet taken.
    std::int64_t left() const { return static_cast<std::int64_t>(fEnd - fAt) + fFileLeft; }

    // The whole of the next entry record, its lengths checked against the file.
    std::string_view entryRecord()
    {
        ensure(static_cast<std::size_t>(kEntryRecordHeadBytes));
        const auto *head = reinterpret_cast<const std::uint8_t *>(fWindow.get() + fAt);
        const auto le32 = [&](int at) {
            return static_cast<std::int32_t>(
                static_cast<std::uint32_t>(head[at]) | static_cast<std::uint32_t>(head[at + 1]) << 8
                | static_cast<std::uint32_t>(head[at + 2]) << 16 | static_cast<std::uint32_t>(head[at + 3]) << 24);
        };
        const std::int64_t name = static_cast<std::int16_t>(static_cast<std::uint16_t>(head[38] | head[39] << 8));
        const std::int64_t parts[] = {le32(24), le32(28), le32(32), name};
        std::int64_t total = kEntryRecordHeadBytes;
        for (const std::int64_t part : parts) {
            if (part < 0)
                RaiseMyException("Read Failed");
            total += part;
        }
        if (total > left())
            RaiseMyException("Read Failed");
        ensure(static_cast<std::size_t>(total));
        const std::string_view record(fWindow.get() + fAt, static_cast<std::size_t>(total));
        fAt += static_cast<std::size_t>(total);
        return record;
    }

    // Everything not yet taken, read whole (the short tail after the references).
    std::string rest()
    {
        ensure(static_cast<std::size_t>(left()));
        std::string tail(fWindow.get() + fAt, fEnd - fAt);
        fAt = fEnd;
        return tail;
    }

private:
    // Small enough that what was just read is still in the nearer caches when it is taken apart.
    static constexpr std::size_t kPiece = 256 << 10;

    void ensure(std::size_t count)
    {
        if (count <= fEnd - fAt)
            return;
        if (static_cast<std::int64_t>(count) > left())
            RaiseMyException("Read Failed");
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

    BinaryStream &fStream;
    std::int64_t fFileLeft;
    bool fReadAhead;
    std::unique_ptr<char[]> fWindow;
    std::size_t fCapacity = 0;
    std::size_t fAt = 0;  // the next byte to take
    std::size_t fEnd = 0; // the end of what was read into the window
};

void refuseUnavailableTeam()
{
    CustomMessage = "NOT AVAILABLE" + MessageSeparator + "Team dictionaries are not available yet.";
    LastError = kCustomMessage;
}

} // namespace

void TDataDoc::DoWrite()
{
    if (!BeginDocumentWrite())
        return;
    TDocument::DoWrite();
    WriteBody();
    EndDocumentWrite();
}

void TDataDoc::WriteBody()
{
    if (!fFile)
        return;
    for (std::size_t i = 0; i < fState.DefaultColors.size(); ++i)
        ColorToRGBColor(fState.DefaultColors[i], fState.MacDefaultColors[i]);

    BodyWriter out(*fFile);
    ddblocks::PackDictDocState(fState, out.grow(ddblocks::kDictDocStateBytes));
    ddblocks::PackDDDefaults(fDefaults, out.grow(ddblocks::kDDDefaultsBytes));
    static const NamespaceRec none;
    for (std::size_t i = 0; i < kNamespaceRecordCount; ++i) {
        ddblocks::PackNamespace(i < fNamespaces.size() ? fNamespaces[i] : none, out.grow(ddblocks::kNamespaceRecBytes));
        out.flush();
    }
    for (const RootPathRec &record : fRootPaths)
        ddblocks::PackRootPath(record, out.grow(ddblocks::kRootPathRecBytes));
    for (const LanguageSettingsRec &record : fLanguages)
        ddblocks::PackLanguageSettings(record, out.grow(ddblocks::kLanguageSettingsBytes));
    for (const SQLDropRec &record : fSQLDrops)
        ddblocks::PackSQLDrop(record, out.grow(ddblocks::kSQLDropRecBytes));

    if (IsTeamDocument()) {
        out.flush(true);
        if (!fTeamApi) {
            WriteFailed = true;
            refuseUnavailableTeam();
        } else if (!fTeamApi->WriteData(*fFile)) {
            // The team layer has said why.
            WriteFailed = true;
        }
        return;
    }

    std::string &body = out.buffer();
    for (std::int32_t id = 1; id <= MaxID(); ++id) {
        if (const TDDEntry *entry = EntryAt(id)) {
            AppendEntryRecord(*entry, body);
            if (!out.flush())
                return;
        }
    }

    // The document references: the length of what follows, an owner slot no reader uses (zeros),
    // the count and the references.
    const std::size_t references = std::min(fDocumentReferences.size(), kMaxDocumentReferences);
    putBE32(body, static_cast<std::int32_t>(6 + kDocumentReferenceBytes * references));
    putBE32(body, 0);
    putBE16(body, static_cast<std::int16_t>(references));
    for (std::size_t i = 0; i < references; ++i) {
        const DocumentReference &ref = fDocumentReferences[i];
        putShortString(body, ref.FileName, 225);
        std::string type = ref.FileType.substr(0, 4);
        type.resize(4, ' ');
        body += type;
        out.flush();
    }

    putBE32(body, static_cast<std::int32_t>(fNoteText.size()));
    body += fNoteText;

    if (out.flush(true))
        WriteTemplateTexts(*this, *fFile);
}

void TDataDoc::DoRead()
{
    // Whatever became of the reading, the current requirement document's list is made to match
    // the dictionaries open now.
    struct RefreshRequirements {
        ~RefreshRequirements()
        {
            try {
                DictionaryCommandHooks.RefreshRequirementList();
            } catch (...) {
                // The reading's own outcome is the one reported.
            }
        }
    } refreshRequirements;
    DocumentWasRead();
    if (IsTeamDocument()) {
        if (!fTeamApi) {
            refuseUnavailableTeam();
            return;
        }
        if (!LockDocument(false))
            return;
    }
    // A team dictionary's lock goes again however the reading ends.
    struct Unlock {
        TDataDoc &doc;
        ~Unlock()
        {
            if (doc.IsTeamDocument() && doc.HoldsLock())
                doc.UnLockDocument();
        }
    } unlock{*this};

    HasSelection = false;
    SingleSelection = false;
    const std::int32_t freshMaxID = MaxID();
    if (!ValidDocument())
        return;

    // The fixed blocks are read into their own records first: a file refused on the way leaves
    // the document as it was.
    BodyReader reader(*fFile, !IsTeamDocument());
    DictDocState state;
    DDDefaultsRec defaults;
    ddblocks::UnpackDictDocState(state, reader.take(ddblocks::kDictDocStateBytes));
    ddblocks::UnpackDDDefaults(defaults, reader.take(ddblocks::kDDDefaultsBytes));

    // A file of a newer program is refused before anything of it is used.
    DocumentVersion = state.Ver;
    if (!CheckDocumentVersion())
        return;

    // Every stored record is taken; records a short table does not hold keep their fresh values.
    const std::size_t namespaces = state.Ver <= kLastShortNamespaceTable ? kOldNamespaceRecordCount
                                                                         : kNamespaceRecordCount;
    if (reader.left() < static_cast<std::int64_t>(
            namespaces * ddblocks::kNamespaceRecBytes + kRootPathCount * ddblocks::kRootPathRecBytes
            + kLanguageCount * ddblocks::kLanguageSettingsBytes + kSQLDropCount * ddblocks::kSQLDropRecBytes))
        RaiseMyException("Read Failed");
    std::vector<NamespaceRec> table(fNamespaces);
    table.resize(kNamespaceRecordCount);
    for (std::size_t i = 0; i < namespaces; ++i)
        ddblocks::UnpackNamespace(table[i], reader.take(ddblocks::kNamespaceRecBytes));
    std::array<RootPathRec, kRootPathCount> rootPaths;
    for (RootPathRec &record : rootPaths)
        ddblocks::UnpackRootPath(record, reader.take(ddblocks::kRootPathRecBytes));
    std::array<LanguageSettingsRec, kLanguageCount> languages;
    for (LanguageSettingsRec &record : languages)
        ddblocks::UnpackLanguageSettings(record, reader.take(ddblocks::kLanguageSettingsBytes));
    std::array<SQLDropRec, kSQLDropCount> drops;
    for (SQLDropRec &record : drops)
        ddblocks::UnpackSQLDrop(record, reader.take(ddblocks::kSQLDropRecBytes));

    for (std::size_t i = 0; i < state.DefaultColors.size(); ++i)
        state.DefaultColors[i] = RGBColorToColor(state.MacDefaultColors[i]);
    if (state.Ver < kUpgradeEnhancedDataModel)
        defaults.EnhancedDataModel = false;
    if (state.Ver < kUpgradeDocumentInfo) {
        fDocInfo.ContentsWidth = state.XEntryListWidth;
        fDocInfo.WindowsStdTextSize = state.XStdTextSize;
        fDocInfo.MacintoshStdTextSize = 12;
        fDocInfo.LinuxStdTextSize = 10;
        fDocInfo.WindowsStdTextFont = state.XStdTextFont.substr(0, kDocInfoFontBytes - 1);
        fDocInfo.MacintoshStdTextFont = "Helvetica";
        fDocInfo.LinuxStdTextFont = "helvetica";
    }
    if (state.Ver < kUpgradeShowNamespacePath)
        defaults.ShowNamespacePath = true;

    // The entry table gets the stored number of slots (never fewer than a fresh one has).
    const std::int32_t storedMaxID = state.MaxID;
    if (storedMaxID < 1 || storedMaxID > kMaxDictionaryEntries || state.NumberOfEntries < 0
        || state.NumberOfEntries > storedMaxID)
        RaiseMyException("Read Failed");
    // Entries already in the table (never so for a document opened afresh) keep the slower way
    // of indexing and list status below.
    const bool tableWasEmpty = std::none_of(fEntryTable.begin(), fEntryTable.end(),
                                            [](const std::unique_ptr<TDDEntry> &slot) { return slot != nullptr; });
    fState = std::move(state);
    fDefaults = std::move(defaults);
    fNamespaces = std::move(table);
    fRootPaths = std::move(rootPaths);
    fLanguages = std::move(languages);
    fSQLDrops = std::move(drops);
    CurrentLanguage = fDefaults.Language;
    fState.MaxID = freshMaxID;
    if (!GrowEntryTable(storedMaxID - freshMaxID))
        RaiseMyException("Read Failed");

    if (IsTeamDocument()) {
        if (!fTeamApi->DoTeamRead(*fFile))
            RaiseMyException("Read Failed");
    } else {
        const std::int32_t count = fState.NumberOfEntries;
        // Each record holds at least its head: a count the bytes cannot hold is a damaged file.
        if (count > reader.left() / kEntryRecordHeadBytes)
            RaiseMyException("Read Failed");
        // A data dictionary entry's list status needs nothing but the entry (an owner is one by
        // its kind), so it is given while the entry is at hand; a requirement's needs the whole
        // tree and waits for the pass below.
        const bool namespacesApply = NamespacesApply();
        bool statusesGiven = true;
        for (std::int32_t i = 0; i < count; ++i) {
            std::unique_ptr<TDDEntry> entry(NewEntry());
            std::size_t at = 0;
            ReadEntryRecord(*entry, reader.entryRecord(), at);
            // Our writer never gives two entries one slot, nor one a slot outside the table.
            if (entry->ID < 1 || entry->ID > MaxID() || EntryAt(entry->ID))
                RaiseMyException("Read Failed");
            // The key and its place in the index are made while the record is at hand.
            entry->Key = MakeEntryKey(entry->Name, fState.CaseSensitive);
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
    fState.Ver = kDictionaryProgramVersion;
    if (fMainForm)
        SetFormSize(fMainForm, fDocInfo.WindowRect,
                    static_cast<std::uint16_t>(fDocInfo.WindowScroll.X)
                        | static_cast<std::uint32_t>(static_cast<std::uint16_t>(fDocInfo.WindowScroll.Y)) << 16);
    SetEntryWindowFont(*this, fDocInfo.WindowsStdTextFont, fDocInfo.WindowsStdTextSize);
    // Open code and browse windows that this dictionary references bind to it.
    ::UpdateCodeWindows(*this, true);
}

bool TDataDoc::StoredTreeIsSound() const
{
    std::int32_t inTable = 0;
    for (const auto &slot : fEntryTable) {
        if (slot)
            ++inTable;
    }
    if (fState.NumberOfEntries != inTable)
        return false;
    const auto used = [this](std::int32_t id) {
        return id >= 1 && static_cast<std::size_t>(id) <= fEntryTable.size()
               && fEntryTable[static_cast<std::size_t>(id - 1)] != nullptr;
    };
    const auto links = [this](std::int32_t id) -> const TreeLinks & {
        return fLinks[static_cast<std::size_t>(id - 1)];
    };
    // Links are fetched this many steps before they are used: in name order, or level by level,
    // they lie scattered over memory, and waiting for each in turn would cost more than all the
    // checking.
    constexpr std::size_t kAhead = 8;

    // The tree level by level from the root, so that the nodes of one level can be fetched
    // together. The marks end a loop and refuse a node reached twice. The weights give each node
    // its place in name order: the first place of its subtree and its left subtree's size.
    struct Visit {
        std::int32_t id;
        std::int32_t first; // the place of the subtree's first node in name order
    };
    std::vector<Visit> queue;
    queue.reserve(static_cast<std::size_t>(inTable));
    // Every place is written before it is read (see below): no need to clear it first.
    const std::unique_ptr<std::int32_t[]> order(new std::int32_t[static_cast<std::size_t>(inTable)]);
    std::vector<std::uint8_t> seen(fEntryTable.size() + 1, 0);
    if (fState.StartID != 0) {
        if (!used(fState.StartID))
            return false;
        seen[static_cast<std::size_t>(fState.StartID)] = 1;
        queue.push_back({fState.StartID, 0});
    }
    for (std::size_t i = 0; i < queue.size(); ++i) {
        // Two steps: a node's own links twice as far ahead, and once they are in, its children's,
        // whose weights its visit reads.
        if (i + 2 * kAhead < queue.size())
            __builtin_prefetch(&links(queue[i + 2 * kAhead].id));
        if (i + kAhead < queue.size()) {
            const TreeLinks &ahead = links(queue[i + kAhead].id);
            if (used(ahead.Left))
                __builtin_prefetch(&links(ahead.Left));
            if (used(ahead.Right))
                __builtin_prefetch(&links(ahead.Right));
        }
        const Visit visit = queue[i];
        const TreeLinks &node = links(visit.id);
        for (const std::int32_t child : {node.Left, node.Right}) {
            if (child == 0)
                continue;
            if (!used(child) || seen[static_cast<std::size_t>(child)])
                return false;
            seen[static_cast<std::size_t>(child)] = 1;
        }
        // Weights are sums of stored words: added wide, so a damaged one cannot overflow.
        const std::int64_t leftWeight = node.Left == 0 ? 1 : links(node.Left).Weight;
        const std::int64_t rightWeight = node.Right == 0 ? 1 : links(node.Right).Weight;
        if (node.Weight != leftWeight + rightWeight)
            return false;
        const std::int64_t place = visit.first + leftWeight - 1;
        if (leftWeight < 1 || rightWeight < 1 || place >= inTable)
            return false;
        order[static_cast<std::size_t>(place)] = visit.id;
        if (node.Left != 0)
            queue.push_back({node.Left, visit.first});
        if (node.Right != 0)
            queue.push_back({node.Right, static_cast<std::int32_t>(place + 1)});
    }
    // Every entry reached once, every weight the sum of its children's: a whole tree whose
    // weights are its subtrees' sizes plus one, so every place was given exactly once.
    if (static_cast<std::int32_t>(queue.size()) != inTable)
        return false;

    // Neighbours in name order: different codes decide without the entries, and so do the
    // lengths when both keys lie whole in the code; only keys that tie beyond that need their
    // entries (rare: the code holds nearly every name whole).
    const auto entry = [this](std::int32_t id) { return fEntryTable[static_cast<std::size_t>(id - 1)].get(); };
    const std::size_t count = static_cast<std::size_t>(inTable);
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 2 * kAhead < count)
            __builtin_prefetch(&links(order[i + 2 * kAhead]));
        if (i == 0)
            continue;
        const TreeLinks &before = links(order[i - 1]);
        const TreeLinks &node = links(order[i]);
        if (node.Code < before.Code)
            return false;
        if (before.Code == node.Code) {
            if (before.KeyLength > kEntryKeyCodeBytes || node.KeyLength > kEntryKeyCodeBytes) {
                if (CompareEntryKeys(entry(order[i - 1])->Key, entry(order[i])->Key) >= 0)
                    return false;
            } else if (before.KeyLength >= node.KeyLength) {
                return false;
            }
        }
    }
    return true;
}
