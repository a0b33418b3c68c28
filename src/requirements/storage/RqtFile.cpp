// The requirement file (".RQT" own, ".TRQ" team): after the common head, the document state, the
// requirement settings record, then the entries, document references, notes and template texts
// through the dictionary's shared body (a team document's data is its team layer's).
// The document's reading and writing members (TRqtDoc::DoRead, DoWrite, ...) live here with the
// format they serve, not with the class in requirements/document/.
#include "app/core/AppGlobals.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "dictionary/model/EntryWindowFont.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dictionary/storage/DictionaryBlocks.h"
#include "dictionary/storage/DictionaryBody.h"
#include "dictionary/storage/TextTemplateBlock.h"
#include "requirements/document/TRqtDoc.h"
#include "runtime/files/ByteOrder.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"

#include <algorithm>

using ddbody::BodyReader;
using ddbody::BodyWriter;

namespace {

constexpr std::int16_t kUpgradeDocumentInfo = 800;

void refuseUnavailableTeam()
{
    // Only a program without its team layer gets here: the entries live in the team file.
    CustomMessage = "NOT AVAILABLE" + MessageSeparator
                    + "Team requirement documents cannot be used without the team layer.";
    LastError = kCustomMessage;
}

} // namespace

void TRqtDoc::DoWrite()
{
    if (!BeginDocumentWrite())
        return;
    TDocument::DoWrite();
    WriteBody();
    EndDocumentWrite();
}

void TRqtDoc::WriteBody()
{
    if (!fFile)
        return;
    for (std::size_t i = 0; i < fState.DefaultColors.size(); ++i)
        ColorToRGBColor(fState.DefaultColors[i], fState.MacDefaultColors[i]);

    // The state carries the templates' lengths: they are made to match the texts first.
    FitTemplateTexts(*this);
    BodyWriter out(*fFile);
    ddblocks::PackDictDocState(fState, out.grow(ddblocks::kDictDocStateBytes));
    rqtdefaults::Pack(fRqtDefaults, out.grow(rqtdefaults::kBytes));
    if (IsTeamDocument()) {
        out.flush(true);
        if (!fTeamApi) {
            WriteFailed = true;
            refuseUnavailableTeam();
        } else if (!fTeamApi->WriteData(*fFile)) {
            WriteFailed = true;
        }
        return;
    }
    if (!WriteEntryBody(out))
        WriteFailed = true;
}

std::string TRqtDoc::PackTeamSettings() const
{
    std::string bytes(rqtdefaults::kBytes, '\0');
    rqtdefaults::Pack(fRqtDefaults, reinterpret_cast<std::uint8_t *>(bytes.data()));
    return bytes;
}

void TRqtDoc::UnpackTeamSettings(const std::string &bytes)
{
    if (bytes.size() < rqtdefaults::kBytes)
        return;
    RqtDefaultsRec defaults;
    rqtdefaults::Unpack(defaults, reinterpret_cast<const std::uint8_t *>(bytes.data()));
    fRqtDefaults = std::move(defaults);
}

void TRqtDoc::DoRead()
{
    struct RebuildFields {
        TRqtDoc &doc;
        ~RebuildFields()
        {
            // Whatever became of the reading, the form follows the document's settings.
            if (DictionaryFormApi *form = doc.FormApi())
                form->SetDefinitionReadOnly(doc.fState.NamedSectionDialog);
            doc.RebuildTemplateFields();
        }
    } rebuildFields{*this};
    DocumentWasRead();
    if (IsTeamDocument()) {
        if (!fTeamApi) {
            refuseUnavailableTeam();
            return;
        }
        // A refused lock leaves nothing read, and the opening fails with the reason.
        if (!LockDocument(false)) {
            if (LastError == 0) {
                CustomMessage = "LOCKED" + MessageSeparator + "The team requirement document could not be locked.";
                LastError = kCustomMessage;
            }
            return;
        }
    }
    struct Unlock {
        TRqtDoc &doc;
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

    // The fixed records are read into their own copies: a file refused on the way leaves the
    // document as it was.
    BodyReader reader(*fFile, !IsTeamDocument());
    DictDocState state;
    RqtDefaultsRec defaults;
    ddblocks::UnpackDictDocState(state, reader.take(ddblocks::kDictDocStateBytes));
    rqtdefaults::Unpack(defaults, reader.take(rqtdefaults::kBytes));

    // A file of a newer program is refused before anything of it is used; the program goes on.
    DocumentVersion = state.Ver;
    if (!CheckDocumentVersion())
        return;
    // No program wrote a version below 1: the word is damaged, and what depends on it (the
    // take-over of the old window settings) cannot be judged. Refused, the file is left alone.
    if (state.Ver < 1) {
        CustomMessage = "UNREADABLE DOCUMENT" + MessageSeparator + "The requirement document has an unknown version ("
                        + std::to_string(state.Ver) + ") and was not opened.";
        LastError = kCustomMessage;
        return;
    }

    for (std::size_t i = 0; i < state.DefaultColors.size(); ++i)
        state.DefaultColors[i] = RGBColorToColor(state.MacDefaultColors[i]);
    // An older file keeps its text font and window in the settings record; one whose old fields
    // hold no font was written where the document information holds them, which stays.
    if (state.Ver < kUpgradeDocumentInfo && !state.XStdTextFont.empty() && state.XStdTextSize > 0) {
        fDocInfo.ContentsWidth = state.XEntryListWidth;
        fDocInfo.WindowsStdTextSize = state.XStdTextSize;
        fDocInfo.MacintoshStdTextSize = 12;
        fDocInfo.LinuxStdTextSize = 10;
        fDocInfo.WindowsStdTextFont = state.XStdTextFont.substr(0,
                                                                std::min<std::size_t>(state.XStdTextFont.size(), 31));
        fDocInfo.MacintoshStdTextFont = "Helvetica";
        fDocInfo.LinuxStdTextFont = "helvetica";
        fDocInfo.WindowRect = state.XDictWindRect;
        fDocInfo.WindowScroll = state.XDictScrollPos;
    }

    const std::int32_t storedMaxID = state.MaxID;
    if (!StoredEntryCountsSound(storedMaxID, state.NumberOfEntries))
        return;
    const bool tableWasEmpty = MaxID() < 1
                               || std::none_of(fEntryTable.begin(), fEntryTable.end(),
                                               [](const std::unique_ptr<TDDEntry> &slot) { return slot != nullptr; });
    fState = std::move(state);
    fRqtDefaults = std::move(defaults);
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
}
