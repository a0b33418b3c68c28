// A dictionary document's window binding, title, closing, saving and the nesting lock on a team
// document's file. The making of its view, and the saving of a pending entry edit through the
// entry form, are in window/DictDocViews.cpp.
#include "app/core/CommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentFileHead.h"
#include "app/documents/DocumentPaths.h"
#include "app/options/AppOptions.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/model/EntryWindowFont.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"

#include <QFileInfo>
#include <QWidget>

namespace {

constexpr MessageNumber kRequirementTerm = 2568;
constexpr MessageNumber kSaveChanges = 2563;

std::string messageText(MessageNumber number)
{
    std::string text;
    GetMessageText(number, text);
    return text;
}

} // namespace

DictionaryFormApi *TDictDoc::FormApi() const
{
    return dynamic_cast<DictionaryFormApi *>(fWindowApi);
}

void TDictDoc::AdoptTeamApi(std::unique_ptr<DictionaryTeamApi> api)
{
    fTeamApi = api.get();
    fOwnedTeamApi = std::move(api);
}

DictionaryTeamSessionApi *TDictDoc::TeamSession() const
{
    return dynamic_cast<DictionaryTeamSessionApi *>(fTeamApi);
}

void TDictDoc::NoteEntryDeletedForTeam(std::int32_t entryID)
{
    if (IsTeamDocument() && fTeamApi)
        fTeamApi->AddChangeRec(DictionaryTeamApi::kDeleted, entryID);
}

// Font --------------------------------------------------------------------------------------------------

void SetEntryWindowFont(TDictDoc &document, const std::string &fontName, std::int16_t size)
{
    document.fDocInfo.WindowsStdTextFont = fontName.substr(0, kDocInfoFontBytes - 1);
    document.fDocInfo.WindowsStdTextSize = size;
    document.RowHeight = static_cast<std::int16_t>(size + 6);
    if (DictionaryWindowApi *window = document.WindowApi())
        window->SetEntryFieldsFont(document.fDocInfo.WindowsStdTextFont, size);
}

// Title -------------------------------------------------------------------------------------------------

void TDictDoc::StuffTitle()
{
    const bool requirement = itsFileType == "MRQT" || itsFileType == "TRQT";
    const std::string kind = requirement ? messageText(kRequirementTerm) : DocTypeTermText(itsFileType);
    const platform::FilePath name = Options().FullFileNameInWindowTitles ? fFilename : DocumentFileName(fFilename);
    const std::string mark = fReadOnly ? "[READONLY]" : "";
    fWindowTitle = kind + " : " + name.inMessage() + mark;
    // The file name is the file system's, shown as it is: a name of letters outside the code page
    // would otherwise show as question marks.
    if (fMainForm)
        fMainForm->setWindowTitle(platform::fromCp1252(kind + " : ") + name.toQString() + platform::fromCp1252(mark));
}

void TDictDoc::AppendToTitle(const std::string &text)
{
    fWindowTitle += text;
    if (fMainForm)
        fMainForm->setWindowTitle(fMainForm->windowTitle() + platform::fromCp1252(text));
}

// Closing and saving ------------------------------------------------------------------------------------

bool TDictDoc::SaveBeforeClosing()
{
    if (fReadOnly)
        return AskBeforeDroppingReadOnlyChanges();
    if (fChangeCount == 0)
        return true;
    CustomMessage = messageText(kSaveChanges) + "\r\r" + DocumentFileName(fFilename).inMessage();
    bool yes = false;
    bool cancel = false;
    AskYesNoCancel(kCustomMessage, yes, cancel);
    if (cancel)
        return false;
    if (yes) {
        SaveDictionaryDocument(cmdSave);
        // A save that failed or was cancelled keeps the window open, so nothing is lost.
        return fChangeCount == 0;
    }
    fChangeCount = 0;
    return true;
}

void TDictDoc::ProtectDocument()
{
    if (!fProtectedForReading) {
        fStoredProtected = fState.isProtected;
        fProtectedForReading = true;
    }
    fState.isProtected = true;
}

void TDictDoc::LiftReadOnlyProtection()
{
    if (!fProtectedForReading)
        return;
    fState.isProtected = fStoredProtected;
    fProtectedForReading = false;
}

void TDictDoc::SaveDictionaryDocument(CommandNumber number)
{
    if (number == cmdSave)
        Save1Click();
    else
        SaveAs1Click(true);
}

bool TDictDoc::BeginDocumentWrite()
{
    SavePendingEntryEdit();
    const bool onDisk = !fFilename.empty() && QFileInfo::exists(DocumentLocalPath(fFilename));
    if (IsTeamDocument() && fTeamApi && onDisk) {
        // Another station holds the lock: nothing is written, and the save reports that it failed
        // (the document keeps its changes for another try).
        if (!AcquireDocumentLock(false)) {
            WriteFailed = true;
            return false;
        }
    }
    return true;
}

void TDictDoc::EndDocumentWrite()
{
    ReleaseDocumentLock();
}

TDocument::InPlaceSave TDictDoc::SaveInPlace()
{
    if (!IsTeamDocument() || !fTeamApi || !fTeamApi->HasTeamFile() || !fFile || !fFile->isOpen()
        || !QFileInfo::exists(DocumentLocalPath(fFilename)))
        return InPlaceSave::NotInPlace;
    SavePendingEntryEdit();
    // Another station holds the lock: its message has been shown, and nothing is written.
    if (!AcquireDocumentLock(false))
        return InPlaceSave::Refused;
    WriteFailed = false;
    DictionaryTeamApi::SaveOutcome outcome = DictionaryTeamApi::SaveOutcome::Failed;
    try {
        outcome = fTeamApi->DoConsolidation();
    } catch (const std::exception &) {
        WriteFailed = true;
    }
    ReleaseDocumentLock();
    if (outcome == DictionaryTeamApi::SaveOutcome::Refused)
        return InPlaceSave::Refused;
    return outcome == DictionaryTeamApi::SaveOutcome::Written && !WriteFailed ? InPlaceSave::Written
                                                                              : InPlaceSave::Failed;
}

bool TDictDoc::AcquireDocumentLock(bool ignoreErrors)
{
    if (!fTeamApi || fFilename.empty())
        return false;
    if (ignoreErrors && EntryLockCount > 0)
        return false;
    if (EntryLockCount > 0) {
        ++EntryLockCount;
        return true;
    }
    if (LockDocument(ignoreErrors)) {
        EntryLockCount = 1;
        return true;
    }
    EntryLockCount = 0;
    return false;
}

void TDictDoc::ReleaseDocumentLock()
{
    if (EntryLockCount > 0)
        --EntryLockCount;
    if (EntryLockCount == 0)
        UnLockDocument();
}
