// The data dictionary's binary file (".DD" own, ".TDD" team): after the common head, six fixed
// blocks (document state, defaults, namespace table, root paths, language settings, SQL drop
// rules), then the entries in slot order, the document reference block, the notes and the text
// template texts; a team dictionary's data after the fixed blocks is its team layer's.
#include "app/core/AppGlobals.h"
#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "dictionary/model/TDictDoc.h"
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

// Reads the body from memory, every length checked against what is left.
class BodyReader {
public:
    explicit BodyReader(std::string_view bytes) : fBytes(bytes) {}

    const std::uint8_t *take(std::size_t count)
    {
        if (count > fBytes.size() - fAt)
            RaiseMyException("Read Failed");
        const auto *at = reinterpret_cast<const std::uint8_t *>(fBytes.data() + fAt);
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
    std::size_t left() const { return fBytes.size() - fAt; }
    std::string_view bytes() const { return fBytes; }
    std::size_t &at() { return fAt; }

private:
    std::string_view fBytes;
    std::size_t fAt = 0;
};

void refuseUnavailableTeam()
{
    CustomMessage = "NOT AVAILABLE" + MessageSeparator + "Team dictionaries are not available yet.";
    LastError = kCustomMessage;
}

} // namespace

void TDataDoc::DoWrite()
{
    TDocument::DoWrite();
    WriteBody();
}

void TDataDoc::WriteBody()
{
    if (!fFile)
        return;
    for (std::size_t i = 0; i < fState.DefaultColors.size(); ++i)
        ColorToRGBColor(fState.DefaultColors[i], fState.MacDefaultColors[i]);

    // The whole body is put together in memory and handed to the file in one write.
    std::string body(kFixedBlocksBytes, '\0');
    auto *out = reinterpret_cast<std::uint8_t *>(body.data());
    out += ddblocks::PackDictDocState(fState, out);
    out += ddblocks::PackDDDefaults(fDefaults, out);
    for (std::size_t i = 0; i < kNamespaceRecordCount; ++i) {
        if (i < fNamespaces.size())
            ddblocks::PackNamespace(fNamespaces[i], out);
        out += ddblocks::kNamespaceRecBytes;
    }
    for (const RootPathRec &record : fRootPaths)
        out += ddblocks::PackRootPath(record, out);
    for (const LanguageSettingsRec &record : fLanguages)
        out += ddblocks::PackLanguageSettings(record, out);
    for (const SQLDropRec &record : fSQLDrops)
        out += ddblocks::PackSQLDrop(record, out);

    if (IsTeamDocument()) {
        fFile->writeBytes(body);
        if (!fTeamApi || !fTeamApi->WriteData(*fFile)) {
            WriteFailed = true;
            refuseUnavailableTeam();
        }
        return;
    }

    // One allocation for the whole body: the records' sizes are known beforehand.
    std::size_t size = body.size() + 10 + kDocumentReferenceBytes * fDocumentReferences.size() + 4 + fNoteText.size();
    for (std::int32_t id = 1; id <= MaxID(); ++id) {
        if (const TDDEntry *entry = EntryAt(id))
            size += static_cast<std::size_t>(kEntryRecordHeadBytes) + 1 + entry->Name.size() + entry->Definition.size()
                    + entry->Composition.size()
                    + static_cast<std::size_t>(std::max<std::int64_t>(entry->References.allocatedSize(), 0));
    }
    body.reserve(size);
    for (std::int32_t id = 1; id <= MaxID(); ++id) {
        if (const TDDEntry *entry = EntryAt(id))
            AppendEntryRecord(*entry, body);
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
    }

    putBE32(body, static_cast<std::int32_t>(fNoteText.size()));
    body += fNoteText;

    if (fFile->writeBytes(body.data(), static_cast<std::int64_t>(body.size())))
        WriteTemplateTexts(*this, *fFile);
}

void TDataDoc::DoRead()
{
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
    const std::int64_t left = fFile->bytesLeft();
    if (left < static_cast<std::int64_t>(ddblocks::kDictDocStateBytes + ddblocks::kDDDefaultsBytes))
        RaiseMyException("Read Failed");
    std::string head(ddblocks::kDictDocStateBytes + ddblocks::kDDDefaultsBytes, '\0');
    fFile->readBytes(head.data(), static_cast<std::int64_t>(head.size()));
    DictDocState state;
    DDDefaultsRec defaults;
    const auto *in = reinterpret_cast<const std::uint8_t *>(head.data());
    in += ddblocks::UnpackDictDocState(state, in);
    ddblocks::UnpackDDDefaults(defaults, in);

    // A file of a newer program is refused before anything of it is used.
    DocumentVersion = state.Ver;
    if (!CheckDocumentVersion())
        return;

    const std::size_t namespaces = state.Ver <= kLastShortNamespaceTable ? kOldNamespaceRecordCount
                                                                         : kNamespaceRecordCount;
    const std::size_t tables = namespaces * ddblocks::kNamespaceRecBytes + kRootPathCount * ddblocks::kRootPathRecBytes
                               + kLanguageCount * ddblocks::kLanguageSettingsBytes
                               + kSQLDropCount * ddblocks::kSQLDropRecBytes;
    // An own dictionary's variable part is read with the tables in one piece; a team dictionary's
    // is its team layer's to read from the file.
    const std::int64_t wanted = IsTeamDocument() ? static_cast<std::int64_t>(tables) : fFile->bytesLeft();
    if (wanted < static_cast<std::int64_t>(tables))
        RaiseMyException("Read Failed");
    std::string rest(static_cast<std::size_t>(wanted), '\0');
    fFile->readBytes(rest.data(), wanted);
    BodyReader reader(rest);

    // Every stored record is taken; records a short table does not hold keep their fresh values.
    for (std::size_t i = 0; i < namespaces; ++i)
        ddblocks::UnpackNamespace(fNamespaces[i], reader.take(ddblocks::kNamespaceRecBytes));
    for (RootPathRec &record : fRootPaths)
        ddblocks::UnpackRootPath(record, reader.take(ddblocks::kRootPathRecBytes));
    for (LanguageSettingsRec &record : fLanguages)
        ddblocks::UnpackLanguageSettings(record, reader.take(ddblocks::kLanguageSettingsBytes));
    for (SQLDropRec &record : fSQLDrops)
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
    fState = std::move(state);
    fDefaults = std::move(defaults);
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
        if (static_cast<std::size_t>(count) > reader.left() / static_cast<std::size_t>(kEntryRecordHeadBytes))
            RaiseMyException("Read Failed");
        for (std::int32_t i = 0; i < count; ++i) {
            std::unique_ptr<TDDEntry> entry(NewEntry());
            ReadEntryRecord(*entry, reader.bytes(), reader.at());
            // Our writer never gives two entries one slot, nor one a slot outside the table.
            if (entry->ID < 1 || entry->ID > MaxID() || EntryAt(entry->ID))
                RaiseMyException("Read Failed");
            entry->Key = MakeEntryKey(entry->Name, fState.CaseSensitive);
            fEntryTable[static_cast<std::size_t>(entry->ID - 1)] = std::move(entry);
        }

        const std::int32_t length = reader.be32();
        std::vector<DocumentReference> references;
        if (length != 0) {
            if (length < 6 || (static_cast<std::size_t>(length) - 6) % kDocumentReferenceBytes != 0
                || static_cast<std::size_t>(length) > reader.left())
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
        if (noteLength < 0 || static_cast<std::size_t>(noteLength) > reader.left())
            RaiseMyException("Read Failed");
        std::string note(reinterpret_cast<const char *>(reader.take(static_cast<std::size_t>(noteLength))),
                         static_cast<std::size_t>(noteLength));

        // The template texts, through their own reader.
        QBuffer buffer;
        buffer.setData(QByteArray::fromRawData(rest.data() + reader.at(), static_cast<qsizetype>(reader.left())));
        buffer.open(QIODevice::ReadOnly);
        BinaryStream templates(&buffer);
        ReadTemplateTexts(*this, templates);

        fDocumentReferences = std::move(references);
        NewReferenceMarks.assign(fDocumentReferences.size(), false);
        fNoteText = std::move(note);

        // The stored tree and selection are used when they hold together, else rebuilt.
        const MessageNumber kept = LastError;
        CheckEntryTreeAfterRead();
        // Two entries of one name cannot both be kept: such a file is refused, not cut down.
        if (LastError != kept)
            RaiseMyException("Read Failed");
    }
    fState.Ver = kDictionaryProgramVersion;
    if (fMainForm)
        SetFormSize(fMainForm, fDocInfo.WindowRect,
                    static_cast<std::uint16_t>(fDocInfo.WindowScroll.X)
                        | static_cast<std::uint32_t>(static_cast<std::uint16_t>(fDocInfo.WindowScroll.Y)) << 16);
}
