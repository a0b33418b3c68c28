#include "app/core/TDocument.h"
#include "app/documents/WriteFailureMessage.h"
#include "app/documents/DocumentHeaderFormat.h"

#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/core/TChangeRecordsForm.h"
#include "app/documents/DocumentPaths.h"
#include "app/options/AppOptions.h"
#include "app/services/AppHooks.h"
#include "app/services/DocumentServices.h"
#include "platform/FileAccess.h"
#include "platform/FileOps.h"
#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/CodeTables.h"
#include "runtime/files/FileOperations.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/text/TimeStamp.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/draw/TextDrawing.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string_view>

TDocument *ActiveDocument = nullptr;
TDocument *LastInitialisedDocument = nullptr;
bool OpenSucceeded = false;
bool HiddenOpening = false;
std::int16_t DocumentVersion = 0;
std::int16_t DocumentHeaderFormat = kDocumentHeaderFormat;
bool TeamMonitorBusy = false;
bool GeneratingDocuments = false;

namespace {

constexpr CommandNumber kWriteXMLCommand = 883;
constexpr CommandNumber kNotesCommand = 895;
constexpr std::int16_t kFileModeDenyNone = 0x40;

const AppOptionsRecType &options()
{
    static const AppOptionsRecType none;
    return AppOptions ? *AppOptions : none;
}

std::string documentMessageText(MessageNumber number)
{
    std::string text;
    GetMessageText(number, text);
    return text;
}

void refreshToolBar()
{
    if (FrameForm)
        FrameForm->SetupSpeedBtns();
}

// The frame around a document window: its sub-window inside the frame, or the window itself.
QWidget *placedWindow(QWidget *window)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        return sub;
    return window;
}

std::int16_t documentClamp16(int value)
{
    return std::int16_t(std::clamp(value, int(std::numeric_limits<std::int16_t>::min()),
                                   int(std::numeric_limits<std::int16_t>::max())));
}

// Keeps auto-save off while an opening or saving runs.
class AutoSaveHold {
public:
    AutoSaveHold() : fKept(LastAutoSaveTime) { LastAutoSaveTime = 1; }
    ~AutoSaveHold() { LastAutoSaveTime = fKept; }
    AutoSaveHold(const AutoSaveHold &) = delete;
    AutoSaveHold &operator=(const AutoSaveHold &) = delete;

private:
    std::uint32_t fKept;
};

} // namespace

// The failure of an opening or saving, the file's name set apart on a line of its own after the
// catalogue text (which ends with a full sentence, some with spaces after it).
void SetFileMessage(MessageNumber number, const platform::FilePath &name)
{
    std::string text = documentMessageText(number);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    CustomMessage = text + "\r\r" + name.inMessage();
    LastError = kCustomMessage;
}

TDocument::TDocument(std::string fileType) : itsFileType(std::move(fileType)) {}

TDocument::~TDocument()
{
    if (fHoldsLock)
        UnLockDocument();
    releaseEditingLock();
    fFile.reset();
    if (!fForClipboard)
        SetScreenCursor(kCursorDefault);
    if (App)
        App->RemoveDocument(this);
    if (SharedTextDocument == this)
        SharedTextDocument = nullptr;
    if (ActiveDocument == this)
        ActiveDocument = nullptr;
    if (LastInitialisedDocument == this)
        LastInitialisedDocument = nullptr;
}

void TDocument::IDocument()
{
    const AppOptionsRecType &o = options();
    fDocInfo = StoredDocInfoRec();
    fDocInfo.WindowsStdTextSize = o.StdTextSize;
    fDocInfo.WindowsStdTextFont = o.StdTextFont.substr(0, kDocInfoFontBytes - 1);
    fDocInfo.MacintoshStdTextSize = 12;
    fDocInfo.MacintoshStdTextFont = "Helvetica";
    fDocInfo.LinuxStdTextSize = 10;
    fDocInfo.LinuxStdTextFont = "helvetica";
    fDocInfo.Revision = 1;
    fDocInfo.ContentsWidth = IsDiagramDocument(this) ? 190 : 273;
    fDocInfo.WindowRect = {100, 100, 500, 500};
    fDocInfo.WindowScroll = {0, 0};

    fReadOnly = false;
    fFilename = platform::FilePath();
    fFile.reset();
    fChangeCount = 0;
    fNoteText.clear();
    LastInitialisedDocument = this;

    fSectionSettings = SectionSettingsRec();
    ClearChangeList(fFileChangePtr);
    AddNewChangeRec();

    if (App && !fForClipboard)
        App->AddDocument(this);
}

void TDocument::BumpChangeCount()
{
    if (fChangeCount < std::numeric_limits<std::int16_t>::max())
        ++fChangeCount;
    if (fChangeCount > 0)
        refreshToolBar();
}

void TDocument::StuffTitle()
{
    if (!fMainForm)
        return;
    std::string kind = itsFileType == "SPEC" ? documentMessageText(2569) : DocTypeTermText(itsFileType);
    const platform::FilePath name = options().FullFileNameInWindowTitles ? fFilename : DocumentFileName(fFilename);
    fMainForm->setWindowTitle(platform::fromCp1252(kind + " : ") + name.toQString()
                              + (fReadOnly ? QStringLiteral("[READONLY]") : QString()));
}

void TDocument::DoSetupMenus()
{
    static constexpr std::array<std::string_view, 6> noNotes{"TDIC", "TRQT", "TEXT", "SPEC", "CODE", "BROW"};
    EnableCommand(kNotesCommand, std::find(noNotes.begin(), noNotes.end(), itsFileType) == noNotes.end());
    EnableCommand(kWriteXMLCommand, IsDiagramDocument(this) || IsDictionaryOrRequirement());
}

void TDocument::DoMenuCommand(CommandNumber number)
{
    if (number == kWriteXMLCommand) {
        WriteToXML(std::string());
    } else if (number == kNotesCommand) {
        if (ShowChangeNotes(*this))
            refreshToolBar();
    }
}

// The common part of the file -----------------------------------------------------------------

void TDocument::DoWrite()
{
    if (!fFile)
        return;
    if (fMainForm && !fForClipboard)
        GetFormSize(fMainForm, fDocInfo.WindowRect, fDocInfo.WindowScroll);

    DocumentFileHeader head;
    head.FileTypeCode = itsFileType;
    const auto headBytes = head.toBytes();
    fFile->writeBytes(headBytes.data(), headBytes.size());

    // The stored font is the one the file's readers expect, not the substitute shown here.
    StoredDocInfoRec stored = fDocInfo;
    MapFontForSaving(stored.WindowsStdTextFont, stored.WindowsStdTextSize);
    const auto infoBytes = stored.toBytes();
    fFile->writeBytes(infoBytes.data(), infoBytes.size());

    const auto sectionBytes = fSectionSettings.toBytes();
    fFile->writeBytes(sectionBytes.data(), sectionBytes.size());

    if (!IsTeamDocument())
        WriteTypedBlockLong(fFileChangePtr, kFileChangeRecords, *fFile);
}

bool TDocument::ValidDocument()
{
    if (!fFile || !fFile->isOpen())
        return false;
    // An empty file is a document not yet written; a file of a few bytes is a damaged one, whose
    // opening as an empty document would let a Save write that over it.
    if (fFile->bytesLeft() == 0)
        return false;
    fFile->requireBytes(DocumentFileHeader::kBytes);
    std::array<std::uint8_t, DocumentFileHeader::kBytes> headBytes{};
    fFile->readBytes(headBytes.data(), headBytes.size());
    const DocumentFileHeader head = DocumentFileHeader::fromBytes(headBytes.data());
    DocumentHeaderFormat = head.HeaderFormat;

    std::string type = head.FileTypeCode;
    // Class models were once stored as data models.
    if (type == "MERD" && UpperAscii(SplitDocumentName(fFilename).second) == ".CLS")
        type = "CLAS";
    if (type != itsFileType) {
        LastError = 2574;
        return false;
    }
    if (head.HeaderFormat >= 1 && head.HeaderFormat <= 5 && IsDictionaryOrRequirement()) {
        LastError = 2627;
        if (IsTeamDocument())
            UnLockDocument();
        return false;
    }

    // A head without the records that must follow it is a damaged file, not an empty one.
    fFile->requireBytes(StoredDocInfoRec::kBytes + SectionSettingsRec::kBytes);
    std::array<std::uint8_t, StoredDocInfoRec::kBytes> infoBytes{};
    fFile->readBytes(infoBytes.data(), infoBytes.size());
    fDocInfo = StoredDocInfoRec::fromBytes(infoBytes.data());
    MapFontForDisplay(fDocInfo.WindowsStdTextFont, fDocInfo.WindowsStdTextSize);

    std::array<std::uint8_t, SectionSettingsRec::kBytes> sectionBytes{};
    fFile->readBytes(sectionBytes.data(), sectionBytes.size());
    fSectionSettings = SectionSettingsRec::fromBytes(sectionBytes.data());

    // The list is the file's: a file that keeps none starts one with this session.
    TypedBlock stored;
    if (!IsTeamDocument() && head.HeaderFormat >= 2)
        ReadTypedBlockLong(stored, kFileChangeRecords, *fFile);
    fFileChangePtr = std::move(stored);
    if (fFileChangePtr.isNull())
        ClearChangeList(fFileChangePtr);
    AddNewChangeRec();
    return true;
}

void TDocument::AddNewChangeRec()
{
    FileChangeRec record;
    record.UserName = options().Name.substr(0, FileChangeRec::kUserNameChars);
    record.UserName.resize(FileChangeRec::kUserNameChars, ' ');
    CurrentTimeStamp(record.TimeStamp);
    if (!AppendChangeRec(fFileChangePtr, record))
        return;
    if (fDocInfo.Revision < std::numeric_limits<std::int32_t>::max())
        ++fDocInfo.Revision;
}

bool CheckDocumentVersion()
{
    if (DocumentVersion <= ProgramVersion)
        return true;
    LastError = 501;
    return false;
}

// Opening ---------------------------------------------------------------------------------------

std::uint16_t DocumentOpenMode(bool readOnly, bool locking)
{
    if (readOnly)
        return kFileModeDenyNone | kFileModeRead;
    return locking ? std::uint16_t(kFileShareDenyWrite | kFileModeReadWrite)
                   : std::uint16_t(kFileModeDenyNone | kFileModeReadWrite);
}

void TDocument::DoOpen(const platform::FilePath &path)
{
    LastError = 0;
    // The file's read-only attribute is never touched: a file that cannot be written is read
    // through a read-only stream, and saving replaces the file as a whole.
    const bool fileReadOnly = IsFileReadOnly(path);
    if (options().HonorReadOnlyFileAttribute && !fReadOnly && fileReadOnly)
        fReadOnly = true;
    const bool chosenReadOnly = fReadOnly;
    // A file whose owner may write it but this user may not (another user's, or one on a
    // read-only mount) opens read-only, as Document Readonly opens it: a read-write stream would
    // be refused. The owner's own read-only attribute is the option's to judge, as before.
    const QString localPath = DocumentLocalPath(path);
    const bool isFile = QFileInfo(localPath).isFile();
    bool mayNotWrite = !fileReadOnly && isFile && !platform::mayWriteFile(localPath);
    // A team document is guarded by a lock file beside it: where this user may not make one, the
    // document can only be read, as any station may read it.
    if (IsTeamDocument() && isFile && !platform::mayWriteFile(QFileInfo(localPath).absolutePath()))
        mayNotWrite = true;
    if (mayNotWrite)
        fReadOnly = true;
    // A file that another program edits opens read only, whoever and wherever that program is; the
    // lock this opening takes tells the programs after it the same.
    std::string heldBy;
    bool heldElsewhere = false;
    if (!fReadOnly && isFile && !IsTeamDocument() && !fForClipboard) {
        releaseEditingLock();
        const EditingLock lock = takeEditingLock(path, heldBy);
        heldElsewhere = lock == EditingLock::Held;
        if (heldElsewhere)
            fReadOnly = true;
        fHoldsEditingLock = lock == EditingLock::Taken;
        if (fHoldsEditingLock)
            fEditingLockOf = path;
    }

    OpenSucceeded = true;
    AutoSaveHold hold;
    if (App)
        App->CommitLastCommand();
    if (!fForClipboard)
        SetScreenCursor(kCursorHourglass);

    fFilename = path;
    if (ProjectFolderPath.empty())
        ProjectFolderPath = FolderOfPath(path);

    bool copied = false;
    if (!fReadOnly && options().SaveBackups)
        openWithBackup(path, copied);

    // Reading needs no disk space: a backup that could not be made (a full disk) is told once the
    // document is open, so that the user looks into it before saving, and never keeps it closed.
    const MessageNumber backupError = LastError;
    const std::string backupMessage = CustomMessage;
    LastError = 0;
    const bool readOnlyStream = fReadOnly || fileReadOnly || mayNotWrite;
    rememberFileVersion();
    const std::uint16_t mode = IsTeamDocument() ? DocumentOpenMode(readOnlyStream, true)
                                                : DocumentOpenMode(readOnlyStream, false);
    fFile = std::make_unique<TMyFileStream>(DocumentLocalPath(path), mode);
    bool readRefused = false;
    if (!fFile->isOpen()) {
        fFile.reset();
        // A pipe, device, folder or dangling link is named for what it is: no lock is to blame.
        if (const std::string what = platform::notAFileKind(localPath); !what.empty()) {
            CustomMessage = "FILE WILL NOT OPEN" + MessageSeparator + path.inMessage() + "\ris " + what
                            + ", not a document file.";
            LastError = kCustomMessage;
        } else {
            SetFileMessage(35, path);
        }
    } else {
        try {
            DoRead();
            FreeIfReadonlyFile();
        } catch (const std::exception &) {
            SetFileMessage(2635, path);
        }
        readRefused = LastError != 0 && LastError != 17;
    }
    if (LastError != 0 && LastError != 17)
        OpenSucceeded = false;
    // A file whose contents were refused (a newer program's, another type, a damaged file) would be
    // refused the same way from File > Reopen; one that could not be opened (locked, not there yet)
    // is offered again.
    if (OpenSucceeded || !readRefused)
        AddReopenFile(path, fReadOnly);

    finishBackup(path, copied);
    if (OpenSucceeded && backupError != 0 && LastError == 0) {
        LastError = backupError;
        CustomMessage = backupMessage;
        ShowLastError();
        LastError = 0;
    }

    if (!OpenSucceeded) {
        releaseEditingLock();
        // A refusal (another type, a newer program, an old team format) names the file like any
        // other failed opening: several files may be being opened at once.
        if (LastError != 0 && LastError != kCustomMessage)
            SetFileMessage(LastError, path);
        fChangeCount = 0;
        fFile.reset();
        // The box first: its own event loop would run a close posted before it and free this
        // document while the opening still reads it.
        ShowLastError();
        LastError = 0;
        if (fMainForm) {
            // Closing frees this document with its window: done once the caller has returned.
            QTimer::singleShot(0, fMainForm, [window = QPointer<QWidget>(fMainForm)] {
                if (window)
                    window->close();
            });
        }
    }
    if (!fForClipboard)
        SetScreenCursor(kCursorDefault);
    if (OpenSucceeded && !fForClipboard && !HiddenOpening)
        tellWhyNotSavable(mayNotWrite && !chosenReadOnly, fileReadOnly, heldElsewhere ? heldBy : std::string());
    if (App)
        App->fProjectDocCollectionChanged = true;
}

void TDocument::tellWhyNotSavable(bool madeReadOnly, bool fileReadOnly, const std::string &heldBy) const
{
    const std::string name = DocumentFileName(fFilename).inMessage();
    std::string text;
    if (!heldBy.empty()) {
        text = "READ ONLY" + MessageSeparator + name + " is open for editing by " + heldBy
               + ", so it is open read only here: changes cannot be saved to it.  Save As saves a copy in another "
                 "file.";
    } else if (madeReadOnly && IsTeamDocument() && platform::mayWriteFile(DocumentLocalPath(fFilename))) {
        text = "READ ONLY" + MessageSeparator + "This user may not make files in the folder "
               + FolderOfPath(fFilename).inMessage() + ", where the team's lock file is made, so " + name
               + " is open read only, without taking its lock: changes cannot be saved to it.";
    } else if (madeReadOnly) {
        text = "READ ONLY" + MessageSeparator + "This user may not change " + name + ", so it is open read only"
               + (IsTeamDocument() ? ", without taking its lock" : "")
               + ": changes cannot be saved to it.  Save As saves a copy in another file.";
    } else if (!fReadOnly && fileReadOnly) {
        text = "READ ONLY" + MessageSeparator + name
               + " is a read-only file: it is open for editing, but changes cannot be saved to it.  Save As saves "
                 "them in another file.";
    } else if (!fReadOnly && !IsTeamDocument()) {
        // A save replaces the file through a new file beside it.
        const QString folder = QFileInfo(DocumentLocalPath(fFilename)).absolutePath();
        if (platform::mayWriteFile(folder))
            return;
        text = "FOLDER READ ONLY" + MessageSeparator + "The folder " + FolderOfPath(fFilename).inMessage()
               + " does not allow new files, so " + name
               + " cannot be saved there.  It is open for editing; Save As saves the changes in another folder.";
    } else {
        return;
    }
    const MessageNumber keptError = LastError;
    const std::string keptMessage = CustomMessage;
    CustomMessage = text;
    LastError = kCustomMessage;
    ShowLastInfo();
    LastError = keptError;
    CustomMessage = keptMessage;
}

void TDocument::FreeIfReadonlyFile()
{
    if (!fReadOnly || !fFile)
        return;
    fFile.reset();
    ProtectDocument();
}

// Saving ----------------------------------------------------------------------------------------

bool TDocument::writeFile()
{
    const QString target = DocumentLocalPath(fFilename);
    fFile.reset();
    // A new file beside the old one, put in place only when everything was written: a failed
    // save keeps the old file whole and leaves no tail of it behind a shorter new one.
    fFile = std::make_unique<TMyFileStream>(target, kFileModeCreate);
    WriteFailed = false;
    bool written = fFile->isOpen();
    if (written) {
        try {
            DoWrite();
        } catch (const std::exception &) {
            WriteFailed = true;
        }
    }
    written = written && !WriteFailed;
    if (written)
        written = fFile->commit();
    else
        fFile->discard();
    fFile.reset();
    if (written)
        rememberFileVersion();
    if (!written)
        WriteFailed = true;
    else if (!fReadOnly) {
        fFile = std::make_unique<TMyFileStream>(target, DocumentOpenMode(false, true));
        if (!fFile->isOpen())
            fFile.reset();
    }
    return written;
}

void TDocument::Save1Click()
{
    AutoSaveHold hold;
    if (fFilename.empty()) {
        SaveAs1Click(true);
        return;
    }
    if (fReadOnly) {
        // Nothing goes to a read-only document's file; changes it holds are told about, so that
        // nobody takes the save for done.
        if (HasChanges()) {
            CustomMessage = "READ ONLY" + MessageSeparator + DocumentFileName(fFilename).inMessage()
                            + " is open read only, so its changes cannot be saved to it.  They are kept and can "
                              "be saved in another file with Save As.";
            LastError = kCustomMessage;
            ShowLastError();
            LastError = 0;
        }
        AddReopenFile(fFilename, fReadOnly);
        return;
    }
    if (App)
        App->CommitLastCommand();
    SetScreenCursor(kCursorHourglass);

    // Opening for editing leaves the file's read-only attribute alone, so the save must not
    // replace such a file behind the user's back, nor blame the disk for refusing it.
    const bool readOnlyFile = QFileInfo::exists(DocumentLocalPath(fFilename)) && IsFileReadOnly(fFilename);
    // Another program (one whose lock could not be seen) wrote the file since it was read here:
    // nothing it saved is written over without a question.
    if (!readOnlyFile && !mayWriteOverFile()) {
        refreshToolBar();
        SetScreenCursor(kCursorDefault);
        return;
    }
    const InPlaceSave inPlace = readOnlyFile ? InPlaceSave::NotInPlace : SaveInPlace();
    if (inPlace == InPlaceSave::Refused) {
        WriteFailedFlag() = true;
        refreshToolBar();
        SetScreenCursor(kCursorDefault);
        return;
    }
    const bool saved = !readOnlyFile
                       && (inPlace == InPlaceSave::Written || (inPlace == InPlaceSave::NotInPlace && writeFile()));
    if (saved) {
        fChangeCount = 0;
    } else {
        // The document keeps its changes: it is still unsaved, and closing it must ask again.
        WriteFailedFlag() = true;
        const QFileInfo folderInfo(QFileInfo(DocumentLocalPath(fFilename)).absolutePath());
        if (readOnlyFile) {
            // The same account as the opening gave: the document is open for editing, only its
            // file refuses the changes.
            CustomMessage = "READ ONLY" + MessageSeparator + DocumentFileName(fFilename).inMessage()
                            + " is a read-only file: it is open for editing, but changes cannot be saved to it.  "
                              "The changes are kept and can be saved in another file with Save As.";
            LastError = kCustomMessage;
        } else if (!folderInfo.isDir() || !folderInfo.isWritable()) {
            // The file is replaced through a new file beside it; a folder that refuses new files
            // is no fault of the disk.
            CustomMessage = (folderInfo.isDir() ? "FOLDER READ ONLY" : "FOLDER MISSING") + MessageSeparator
                            + "The folder " + FolderOfPath(fFilename).inMessage()
                            + (folderInfo.isDir() ? " does not allow new files" : " does not exist") + ", so "
                            + DocumentFileName(fFilename).inMessage()
                            + " cannot be saved there.  The changes are kept and can be saved with Save As.";
            LastError = kCustomMessage;
        } else {
            SetWriteFailureMessage(fFilename);
        }
        ShowLastError();
    }
    refreshToolBar();
    SetScreenCursor(kCursorDefault);
    // Only a file that now holds the document belongs in the recent list.
    if (saved)
        AddReopenFile(fFilename, fReadOnly);
}

namespace {

struct SaveKind {
    std::string_view type;
    const char *extension;
    const char *filter;
};

constexpr SaveKind kSaveKinds[] = {
    {"DESD", "SC", "Design (*.SC)|*.SC"},
    {"MDFD", "DFD", "DFD (*.DFD)|*.DFD"},
    {"MDIC", "DD", "Dictionary (*.DD)|*.DD"},
    {"TEXT", "TXT", "Text (*.TXT)|*.TXT"},
    {"SPEC", "SPC", "Specification (*.SPC)|*.SPC"},
    {"TEST", "TST", "Test (*.TST)|*.TST"},
    {"CLAS", "CLS", "Class (*.CLS)|*.CLS"},
    {"MERD", "ERD", "ERD (*.ERD)|*.ERD"},
    {"MSTD", "STD", "State (*.STD)|*.STD"},
    {"MRQT", "RQT", "Requirement (*.RQT)|*.RQT"},
    {"MTSK", "TSK", "Task (*.TSK)|*.TSK"},
    {"MOBJ", "OBJ", "Object (*.OBJ)|*.OBJ"},
    {"MFRM", "SRN", "Screen (*.SRN)|*.SRN"},
    {"CODE", "", "CODE (*.*)|*.*"},
    {"BROW", "", "CODE (*.*)|*.*"},
    {"TDIC", "TDD", "Team Dictionary (*.TDD)|*.TDD"},
    {"TRQT", "TRQ", "Team Requirement (*.TRQ)|*.TRQ"},
};

// "*.DFD" as a proposed name is a pattern, not a name: a user who presses Save gets a file called
// "*.DFD" or nothing at all. The kind's title is proposed instead, with the characters that no file
// name may hold turned into blanks; "Untitled" when it has none.
std::string proposedStem(std::string stem)
{
    for (char &c : stem)
        if (static_cast<unsigned char>(c) < 32 || std::strchr("\\/:*?\"<>|", c))
            c = ' ';
    const auto first = stem.find_first_not_of(' ');
    if (first == std::string::npos)
        return "Untitled";
    const auto last = stem.find_last_not_of(" .");
    return last == std::string::npos || last < first ? std::string("Untitled") : stem.substr(first, last - first + 1);
}

} // namespace

bool DocumentFileIsOpen(const platform::FilePath &path)
{
    if (!App)
        return false;
    // Another spelling of the file (a link, "..", other capitals) is still the open file: two
    // windows on one file would let one save overwrite the other's edits.
    return std::any_of(App->fDocumentList.begin(), App->fDocumentList.end(), [&path](const TDocument *d) {
        return !d->fFilename.empty() && SameDocumentFile(d->fFilename, path);
    });
}

void TDocument::SaveAs1Click(bool promptForDocRef)
{
    FileDialogRequest request;
    request.mode = FileDialogMode::SaveFile;
    request.title = QStringLiteral("Save As");
    // A titled document is saved anew beside its own file; an untitled one where the open and
    // save dialogs start (the project folder or the last folder used, as the options say).
    platform::FilePath folder = GetOpenDialogFolder();
    if (!fFilename.empty() && !OpenToProjectFolderOption()) {
        const platform::FilePath own = FolderOfPath(fFilename);
        if (QFileInfo(DocumentLocalPath(own)).isDir())
            folder = own;
    }
    if (EventShiftDown && !ProjectFolderPath.empty())
        folder = ProjectFolderPath;
    request.folder = DocumentLocalPath(folder);
    std::string extension;
    for (const SaveKind &kind : kSaveKinds) {
        if (kind.type == itsFileType) {
            extension = kind.extension;
            request.filter = QString::fromLatin1(kind.filter);
        }
    }
    if (!extension.empty()) {
        // The stem is the kind's title (document text) for an untitled document, else the file's own.
        const QString base = fFilename.empty() ? platform::fromCp1252(proposedStem(UntitledFileStem()))
                                               : DocumentFileName(fFilename).withoutExtension().toQString();
        request.fileName = base + QLatin1Char('.') + QString::fromLatin1(extension.c_str());
    }
    request.defaultSuffix = QString::fromLatin1(extension.c_str());
    const QStringList chosen = RunFileDialog(request);
    if (chosen.isEmpty())
        return;
    // Here "\" is a letter a file name may hold, but every record of this system (the Reopen list,
    // links, projects) reads it as the separator of a Windows folder: "sub\x.CLS" would be saved
    // into, or looked for again in, a folder "sub". A user of this system who types it means
    // neither for certain, so the name is refused, saying why, and nothing is written.
    const QString typedName = QFileInfo(chosen.first()).fileName();
    if (typedName.contains(QLatin1Char('\\'))) {
        CustomMessage = "INVALID FILE NAME" + MessageSeparator + "The file name \"" + platform::toCp1252(typedName)
                        + "\" holds a \"\\\".  Documents and the Reopen list read \"\\\" as the separator of a Windows "
                          "folder, so the file could not be found again under this name.  Nothing was saved; choose "
                          "a name without \"\\\" (folders are chosen in the dialog itself).";
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        return;
    }
    const platform::FilePath path = platform::FilePath::fromQString(platform::storedPath(chosen.first()));
    LastDialogFolder = FolderOfPath(path);
    // A name a save cannot write beside itself is refused before anything is written.
    if (platform::NameTooLongToSave(DocumentLocalPath(path))) {
        SetWriteFailureMessage(path);
        ShowLastError();
        LastError = 0;
        return;
    }
    if (QFileInfo::exists(DocumentLocalPath(path))) {
        if (DocumentFileIsOpen(path)) {
            SetFileMessage(2110, path);
            ShowLastError();
            LastError = 0;
            return;
        }
        CustomMessage = "Replace existing file, " + DocumentFileName(path).inMessage() + "?";
        if (!AskYesNo(kCustomMessage))
            return;
    }
    SaveAsFile(path, promptForDocRef);
}

void TDocument::SaveAsFile(const platform::FilePath &path, bool promptForDocRef)
{
    // The document takes the new name only once it has been written there: a failed save leaves
    // it named after the file that holds its last saved state.
    const platform::FilePath oldName = fFilename;
    const platform::FilePath oldProjectFolder = ProjectFolderPath;
    const bool failedBefore = WriteFailedFlag();
    WriteFailedFlag() = false;
    // A file that another program edits is not written over: its next save would write over this
    // one in turn. The lock taken here is kept while the document stays on the new file.
    const bool ownLock = fHoldsEditingLock && SameDocumentFile(fEditingLockOf, path);
    const bool keptLock = fHoldsEditingLock;
    const platform::FilePath keptLockOf = fEditingLockOf;
    bool tookLock = false;
    if (!ownLock && !IsTeamDocument() && !fForClipboard) {
        std::string heldBy;
        const EditingLock lock = takeEditingLock(path, heldBy);
        if (lock == EditingLock::Held) {
            CustomMessage = "READ ONLY" + MessageSeparator + DocumentFileName(path).inMessage()
                            + " is open for editing by " + heldBy
                            + ", so it cannot be saved over.  Nothing was saved; choose another file name.";
            LastError = kCustomMessage;
            ShowLastError();
            LastError = 0;
            WriteFailedFlag() = true;
            return;
        }
        tookLock = lock == EditingLock::Taken;
    }
    fFilename = path;
    if (ProjectFolderPath.empty())
        ProjectFolderPath = FolderOfPath(path);
    // A document opened read-only protects its own file, not a copy under a new name: Save As
    // writes the copy, and the document stays read-only on it.
    const bool readOnly = fReadOnly;
    fReadOnly = false;
    if (readOnly)
        LiftReadOnlyProtection();
    Save1Click();
    fReadOnly = readOnly;
    const bool failed = WriteFailedFlag();
    WriteFailedFlag() = failedBefore || failed;
    if (tookLock) {
        // The document edits the new file from now on, and lets the old one go; a failed save or a
        // read-only document keeps what it had.
        const bool keepNew = !failed && !readOnly;
        if (!keepNew)
            platform::releaseLock(DocumentLocalPath(EditingLockFileName(path)));
        else if (keptLock)
            platform::releaseLock(DocumentLocalPath(EditingLockFileName(keptLockOf)));
        fHoldsEditingLock = keepNew || keptLock;
        fEditingLockOf = keepNew ? path : keptLockOf;
    }
    if (!failed && readOnly)
        FreeIfReadonlyFile();
    if (readOnly)
        ProtectDocument();
    if (failed) {
        fFilename = oldName;
        ProjectFolderPath = oldProjectFolder;
        StuffTitle();
        refreshToolBar();
        return;
    }
    StuffTitle();
    if (promptForDocRef && DocumentHooks.OfferDocumentReferences.Available())
        DocumentHooks.OfferDocumentReferences(*this);
    refreshToolBar();
}

bool TDocument::AskBeforeDroppingReadOnlyChanges()
{
    if (!fReadOnly || !HasChanges())
        return true;
    CustomMessage = "READ ONLY" + MessageSeparator + DocumentFileName(fFilename).inMessage()
                    + " is open read only, so its changes cannot be saved to it.  Save them in another file?";
    bool yes = false;
    bool cancel = false;
    AskYesNoCancel(kCustomMessage, yes, cancel);
    LastError = 0;
    if (cancel)
        return false;
    if (yes) {
        SaveAs1Click(false);
        // A cancelled or failed Save As keeps the window open, so nothing is lost.
        return !HasChanges();
    }
    fChangeCount = 0;
    return true;
}

// Window place ----------------------------------------------------------------------------------

void TDocument::SetFormSize(QWidget *window, const SRect &rect, std::uint32_t scroll)
{
    if (fForClipboard || !window)
        return;
    QWidget *placed = placedWindow(window);
    if (placed->isMinimized() || placed->isMaximized() || placed->isFullScreen())
        return;
    const int top = std::max(0, int(rect.Top));
    const int left = std::max(0, int(rect.Left));
    placed->setGeometry(left, top, std::max(0, rect.Right - left), std::max(0, rect.Bottom - top));
    if (fScroller) {
        const int x = std::int16_t(scroll & 0xFFFF);
        const int y = std::int16_t(scroll >> 16);
        for (auto [bar, wanted] :
             {std::pair{fScroller->horizontalScrollBar(), x}, std::pair{fScroller->verticalScrollBar(), y}}) {
            if (bar->maximum() < wanted)
                bar->setMaximum(10000);
            bar->setValue(wanted);
        }
    }
}

void TDocument::GetFormSize(QWidget *window, SRect &rect, SPoint &scroll)
{
    if (fForClipboard || !window)
        return;
    // A minimised window's geometry is its normal one in Qt: nothing to restore for the reading.
    const QRect r = placedWindow(window)->geometry();
    rect = {documentClamp16(r.left()), documentClamp16(r.top()), documentClamp16(r.left() + r.width()),
            documentClamp16(r.top() + r.height())};
    scroll = {0, 0};
    if (fScroller)
        scroll = {documentClamp16(fScroller->horizontalScrollBar()->value()),
                  documentClamp16(fScroller->verticalScrollBar()->value())};
}

// Type tests ------------------------------------------------------------------------------------

bool TDocument::IsDictionaryOrRequirement() const
{
    return itsFileType == "MDIC" || itsFileType == "TDIC" || itsFileType == "MRQT" || itsFileType == "TRQT";
}

bool TDocument::IsTypeOfTextWindow() const
{
    static constexpr std::array<std::string_view, 6> kinds{"TEXT", "CODE", "BROW", "SPEC", "TEST", "HTML"};
    return std::find(kinds.begin(), kinds.end(), itsFileType) != kinds.end();
}

bool IsDiagramDocument(const TDocument *document)
{
    static constexpr std::array<std::string_view, 8> kinds{"DESD", "MDFD", "MERD", "CLAS",
                                                           "MSTD", "MTSK", "MOBJ", "MFRM"};
    return document && std::find(kinds.begin(), kinds.end(), document->itsFileType) != kinds.end();
}

// Recent files and templates ------------------------------------------------------------------------

namespace {

constexpr int kMaxReopen = 100;

void pushFront(FileList &list, std::int16_t &count, std::size_t from, const std::string &path)
{
    for (std::size_t i = from; i > 0; --i)
        list[i] = list[i - 1];
    list[0] = path;
    count = std::int16_t(std::min<int>(kMaxReopen, std::max<int>(count, int(from) + 1)));
}

} // namespace

void AddReopenFile(const platform::FilePath &path, bool readOnly)
{
    if (HiddenOpening || !AppOptions)
        return;
    AppOptionsRecType &o = *AppOptions;
    if (UpperAscii(SplitDocumentName(path).second) == ".PJ")
        return;
    // The list holds the option file's records: a path no record can hold is left out, and said so.
    std::string entry;
    if (!RecordDocumentPath(path, "The list of recent files", entry))
        return;
    if (readOnly)
        entry += "[READONLY]";
    const int count = std::clamp<int>(o.NumReopenFiles, 0, kMaxReopen);
    if (std::find(o.ReopenFiles.begin(), o.ReopenFiles.begin() + count, entry) != o.ReopenFiles.begin() + count)
        return;
    pushFront(o.ReopenFiles, o.NumReopenFiles, std::size_t(std::min(count, kMaxReopen - 1)), entry);
}

void AddReopenProject(const platform::FilePath &project)
{
    if (!AppOptions)
        return;
    std::string path;
    if (!RecordDocumentPath(project, "The list of recent projects", path))
        return;
    AppOptionsRecType &o = *AppOptions;
    const int count = std::clamp<int>(o.NumReopenProjects, 0, kMaxReopen);
    int found = -1;
    for (int i = 0; i < count; ++i) {
        if (o.ReopenProjects[std::size_t(i)] == path)
            found = i;
    }
    pushFront(o.ReopenProjects, o.NumReopenProjects, std::size_t(found >= 0 ? found : std::min(count, kMaxReopen - 1)),
              path);
    Hooks.WriteOptions();
}

bool LoadDocumentTemplate(TDocument &document, const std::string &extension)
{
    platform::FilePath path;
    if (!options().UseDocumentTemplates || !ChooseDocumentTemplate(extension, path))
        return false;
    CustomMessage = documentMessageText(2666) + path.inMessage();
    const std::string kind = UpperAscii(extension);
    if (kind == ".TDD" || kind == ".TRQ") {
        if (!DocumentHooks.ReadTeamTemplate.Available()) {
            LastError = kCustomMessage;
            return false;
        }
        document.fFile = std::make_unique<TMyFileStream>(DocumentLocalPath(path), DocumentOpenMode(false, false));
        document.fFilename = path;
        const bool read = document.fFile->isOpen() && DocumentHooks.ReadTeamTemplate(document);
        document.fFile.reset();
        document.fFilename = platform::FilePath();
        if (!read)
            LastError = kCustomMessage;
        return read;
    }
    document.fFile = std::make_unique<TMyFileStream>(DocumentLocalPath(path), DocumentOpenMode(true, false));
    if (!document.fFile->isOpen()) {
        document.fFile.reset();
        LastError = kCustomMessage;
        return false;
    }
    try {
        document.DoRead();
    } catch (const std::exception &) {
        LastError = kCustomMessage;
    }
    document.fFile.reset();
    return LastError == 0;
}
