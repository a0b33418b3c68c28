// The data dictionary's binary file (".DD" own, ".TDD" team): after the common head, six fixed
// blocks (document state, defaults, namespace table, root paths, language settings, SQL drop
// rules), then the entries in slot order, the document reference block, the notes and the text
// template texts; a team dictionary's data after the fixed blocks is its team layer's.
// The document's reading and writing members (TDataDoc::DoRead, DoWrite and WriteBody) live here
// with the format they serve, not with the class in dictionary/document/.
#include "app/core/AppGlobals.h"
#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "dictionary/files/CodeWindowBinding.h"
#include "dictionary/model/EntryWindowFont.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dictionary/storage/DictionaryBlocks.h"
#include "dictionary/storage/DictionaryBody.h"
#include "dictionary/model/EntryRecord.h"
#include "dictionary/storage/TextTemplateBlock.h"
#include "platform/LargePageHeap.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/files/ByteOrder.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <memory>

using ddbody::BodyReader;
using ddbody::BodyWriter;

namespace {

constexpr std::size_t kFixedBlocksBytes = ddblocks::kDictDocStateBytes + ddblocks::kDDDefaultsBytes
                                          + kNamespaceRecordCount * ddblocks::kNamespaceRecBytes
                                          + kRootPathCount * ddblocks::kRootPathRecBytes
                                          + kLanguageCount * ddblocks::kLanguageSettingsBytes
                                          + kSQLDropCount * ddblocks::kSQLDropRecBytes;
static_assert(kFixedBlocksBytes == 4784041);
constexpr std::int16_t kUpgradeEnhancedDataModel = 720;
constexpr std::int16_t kUpgradeDocumentInfo = 800;
constexpr std::int16_t kUpgradeShowNamespacePath = 910;
constexpr std::int16_t kLastShortNamespaceTable = 1200;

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

    // The state carries the templates' lengths: they are made to match the texts first.
    FitTemplateTexts(*this);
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

    // The stream has marked a refused piece; a body cut short is a failed save whatever marked it.
    if (!WriteEntryBody(out))
        WriteFailed = true;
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
        if (!LockDocument(false)) {
            // Without the lock nothing is read: kept open, the empty document's first save would
            // lay out a new team file over the shared one and every station's entries would be
            // gone. The opening fails; the lock's message has been shown.
            OpenSucceeded = false;
            return;
        }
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
    // No program wrote a version below 1: the word is damaged, and what depends on it (the
    // take-over of old settings) cannot be judged. A team file is laid out with the long namespace
    // table, which no older version had, so a team file that names one is damaged as well.
    // Refused, the file is left alone.
    if (state.Ver < 1 || (IsTeamDocument() && state.Ver <= kLastShortNamespaceTable)) {
        CustomMessage = "UNREADABLE DOCUMENT" + MessageSeparator
                        + (IsTeamDocument() ? "The team dictionary gives the version "
                                            : "The dictionary gives the version ")
                        + std::to_string(state.Ver) + ", which "
                        + (state.Ver < 1 ? "no program wrote" : "has no team file of this layout")
                        + ", and was not opened.";
        LastError = kCustomMessage;
        return;
    }
    // The tables below are a megabyte, the entries of a large dictionary many more: once the
    // stored count says the model will be large, all of it is had in large pages (fresh small
    // pages cost a fault each).
    if (state.NumberOfEntries >= ddbody::kLargeDictionaryEntries)
        platform::PreferLargePagesForHeap();

    // Every stored record is taken whole (unpacking sets every field); records a short table does
    // not hold keep their fresh values.
    const std::size_t namespaces = state.Ver <= kLastShortNamespaceTable ? kOldNamespaceRecordCount
                                                                         : kNamespaceRecordCount;
    if (reader.left() < static_cast<std::int64_t>(
            namespaces * ddblocks::kNamespaceRecBytes + kRootPathCount * ddblocks::kRootPathRecBytes
            + kLanguageCount * ddblocks::kLanguageSettingsBytes + kSQLDropCount * ddblocks::kSQLDropRecBytes))
        RaiseMyException("Read Failed");
    std::vector<NamespaceRec> table(kNamespaceRecordCount);
    for (std::size_t i = 0; i < namespaces; ++i)
        ddblocks::UnpackNamespace(table[i], reader.take(ddblocks::kNamespaceRecBytes));
    for (std::size_t i = namespaces; i < std::min(fNamespaces.size(), kNamespaceRecordCount); ++i)
        table[i] = fNamespaces[i];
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
    // An older file keeps its text font in the settings record; one whose old fields hold no font
    // was written where the document information holds it, which stays.
    if (state.Ver < kUpgradeDocumentInfo && !state.XStdTextFont.empty() && state.XStdTextSize > 0) {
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
    if (!StoredEntryCountsSound(storedMaxID, state.NumberOfEntries))
        return;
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
        if (!fTeamApi->DoTeamRead(*fFile)) {
            // A refusal the team layer gave its reason for is that reason alone, one box.
            if (LastError == 0)
                RaiseMyException("Read Failed");
            return;
        }
    } else {
        ReadEntryBody(reader, tableWasEmpty);
        // A damaged entry the body reader named (LastError) is that reason alone, one box.
        if (LastError == kCustomMessage)
            return;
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

bool TDictDoc::StoredEntryCountsSound(std::int32_t storedMaxID, std::int32_t numberOfEntries)
{
    if (storedMaxID >= 1 && storedMaxID <= kMaxDictionaryEntries && numberOfEntries >= 0
        && numberOfEntries <= storedMaxID)
        return true;
    // Refused for what it is: the counts are damaged, nothing is short of memory.
    const char *kind = itsFileType == "MRQT" || itsFileType == "TRQT" ? "requirement document" : "dictionary";
    CustomMessage = "DAMAGED DOCUMENT" + MessageSeparator + "The document " + fFilename.inMessage()
                    + " cannot be opened: it gives " + std::to_string(storedMaxID) + " entry slots and "
                    + std::to_string(numberOfEntries) + " entries, which no " + kind + " holds (at most "
                    + std::to_string(kMaxDictionaryEntries)
                    + " slots, and no more entries than slots).  Nothing was changed.";
    LastError = kCustomMessage;
    return false;
}
