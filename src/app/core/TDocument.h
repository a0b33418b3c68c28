#pragma once

#include "app/documents/DocumentFileHead.h"
#include "platform/FilePath.h"
#include "runtime/records/QvTypes.h"
#include "runtime/files/TMyFileStream.h"
#include "runtime/files/TypedBlock.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CodeDocumentApi;
class DiagramDocumentApi;
class DictionaryDocumentApi;
class EntryDocumentApi;
class QAbstractScrollArea;
class QWidget;
class TView;
class TXMLNode;

// The base of every document: its file, its type code, its window, its change count, and the
// common part of its binary file (head, document information, section settings, change list).
//
// A kind derives from it, calls IDocument from its initialiser and overrides DoRead (calling
// ValidDocument first) and DoWrite (calling TDocument::DoWrite first). Opening goes through
// DoOpen; saving through Save1Click and SaveAs1Click, which always write a new file beside the old
// one and put it in place only when every write succeeded.
class TDocument {
public:
    explicit TDocument(std::string fileType);
    virtual ~TDocument(); // Free: leaves the application's document list, drops the lock

    TDocument(const TDocument &) = delete;
    TDocument &operator=(const TDocument &) = delete;

    // Sets the document information, section settings and a change list with this session's
    // record, and puts the document at the front of the application's list.
    void IDocument();

    // Virtual operations ------------------------------------------------------------------------
    virtual void CheckDeprecatedFeatures() {}
    // One more change. The count stops at its largest value instead of wrapping round to 0
    // ("unchanged") or below.
    virtual void BumpChangeCount();
    virtual bool SaveBeforeClosing() { return false; }
    virtual void StuffTitle();
    virtual void DoSetupMenus();
    virtual void ReadFromXML(TXMLNode &) {}
    virtual void DoWriteToXML(const std::string &) {}
    virtual void WriteToXML(const std::string &) {}
    virtual void DoMenuCommand(CommandNumber number);
    // Makes no view in the base class.
    virtual TView *DoMakeViews() { return nullptr; }
    // Writes the common part to fFile at its position; each write sets WriteFailed when short.
    virtual void DoWrite();
    virtual void DoRead() {}
    virtual void DoIdle() {}
    // Keeps a document that was opened read-only from being edited (the kinds' protected setting).
    virtual void ProtectDocument() {}
    // Gives the protected setting back the value the file holds: a copy written with Save As is
    // not marked protected because the original could not be written.
    virtual void LiftReadOnlyProtection() {}

    // What the framework asks of the kinds above it. A kind that is a diagram, a dictionary, a
    // document of named entries or a code window answers its interface (usually itself); the
    // framework asks and, on nil, disables the command or says it is not available.
    virtual DiagramDocumentApi *DiagramApi() { return nullptr; }
    virtual DictionaryDocumentApi *DictionaryApi() { return nullptr; }
    virtual EntryDocumentApi *EntryApi() { return nullptr; }
    virtual CodeDocumentApi *CodeApi() { return nullptr; }

    // Opening and saving ------------------------------------------------------------------------
    // Reads the file into this document; OpenSucceeded tells whether it worked. On failure the
    // window is closed and the message shown; the file is never changed by opening.
    void DoOpen(const platform::FilePath &path);
    // Saves to the document's file (Save As when untitled). A failed write keeps the old file,
    // reports message 2590 with the file name and leaves the document marked as changed.
    virtual void Save1Click();
    // Asks for a file name and saves under it; with promptForDocRef offers document references.
    void SaveAs1Click(bool promptForDocRef);
    // Saves under `path` (the file dialog's answer).
    void SaveAsFile(const platform::FilePath &path, bool promptForDocRef);
    void FreeIfReadonlyFile();
    // A read-only document with changes is about to close: its changes cannot go to its file, so
    // the user is asked whether to save them in another file (Save As) or drop them. True when
    // the window may close.
    bool AskBeforeDroppingReadOnlyChanges();
    // A document whose file is shared and updated in place (a team document that has its file)
    // saves without the new-file-and-rename of an ordinary save. Refused: the document has told
    // the user why and keeps its changes.
    enum class InPlaceSave { NotInPlace, Written, Failed, Refused };
    virtual InPlaceSave SaveInPlace() { return InPlaceSave::NotInPlace; }
    // The name (without extension, as document text) that Save As proposes for a document that has
    // no file yet: a diagram document's first diagram title; empty where the kind has none.
    virtual std::string UntitledFileStem() const { return {}; }

    // The common part of the file -----------------------------------------------------------------
    // Reads and checks the head and reads the rest of the common part from fFile (at the start of
    // the file). True when the kind may read on; LastError says why not (nothing for a file too
    // short to hold a head).
    bool ValidDocument();
    // Appends this session's change record and counts one more revision.
    void AddNewChangeRec();

    // Window place --------------------------------------------------------------------------------
    void SetFormSize(QWidget *window, const SRect &rect, std::uint32_t scroll);
    void GetFormSize(QWidget *window, SRect &rect, SPoint &scroll);

    // Lock files (team documents) -----------------------------------------------------------------
    // True when this station now holds the document's lock file. Another station's lock is waited
    // for (three waits of 2 seconds that keep the window responsive); a lock left by a process of
    // this machine that no longer runs is taken over.
    bool LockDocument(bool ignorErrors);
    // Removes the lock file, but only one this document took.
    void UnLockDocument();
    bool HoldsLock() const { return fHoldsLock; }
    // A document open for editing keeps an editing lock beside its file (EditingLockFileName), so
    // that another program, of this user or another, on this machine or through a shared folder,
    // opens it read only and says who edits it. Team documents are shared by design: their lock
    // is taken for each reading and writing instead.
    bool HoldsEditingLock() const { return fHoldsEditingLock; }

    // XML ---------------------------------------------------------------------------------------
    void WriteDocumentInfoXML(TXMLNode &parent);
    void ReadDocumentInfoXML(const TXMLNode &info);

    // Type tests ------------------------------------------------------------------------------------
    bool HasChanges() const { return fChangeCount != 0; }
    bool IsTeamDocument() const { return itsFileType == "TDIC" || itsFileType == "TRQT"; }
    // Dictionaries and requirement documents, single-user or team.
    bool IsDictionaryOrRequirement() const;
    // Text, code, browse, specification, test and HTML windows.
    bool IsTypeOfTextWindow() const;

    // Fields --------------------------------------------------------------------------------------
    platform::FilePath fFilename;
    QWidget *fMainForm = nullptr;
    QAbstractScrollArea *fScroller = nullptr;
    std::int16_t fChangeCount = 0;
    bool fWasPermanent = false;
    std::uint32_t fOpeningTime = 0;
    std::int16_t fLineHeight = 0;
    std::string itsFileType; // FileTypeCode, four characters
    std::int16_t itsExplosionType = 0;
    std::unique_ptr<TMyFileStream> fFile;
    bool fForClipboard = false;
    std::string fNoteText;
    SectionSettingsRec fSectionSettings;
    TypedBlock fEntryList;
    std::uint32_t fWasAutoSaveTime = 0;
    TypedBlock fFileChangePtr;
    bool fReadOnly = false;
    bool fDeprecated = false;
    StoredDocInfoRec fDocInfo;
    TView *fView = nullptr;

protected:
    // The backup kept of every opening: a temporary copy before the file is read, made the
    // backup once the reading succeeded (OpenSucceeded), removed otherwise.
    void openWithBackup(const platform::FilePath &path, bool &copied);
    void finishBackup(const platform::FilePath &path, bool copied);

private:
    bool writeFile();
    // Says at opening when the document's changes cannot be saved to its file; `heldBy` names the
    // program that edits it (the opening made the document read only for it).
    void tellWhyNotSavable(bool madeReadOnly, bool fileReadOnly, const std::string &heldBy) const;
    // Takes the editing lock of `path` for this document. Held: another program edits the file,
    // and `heldBy` says who (user and machine, as its lock names them).
    enum class EditingLock { Taken, Held, Unknown };
    EditingLock takeEditingLock(const platform::FilePath &path, std::string &heldBy);
    void releaseEditingLock();
    // The version of the file this document last read or wrote, for telling at a save whether
    // another program wrote it meanwhile.
    void rememberFileVersion();
    // False when the file was written by another program since it was read here and the user did
    // not choose to write over it (the changes were saved elsewhere, or kept unsaved).
    bool mayWriteOverFile();

    bool fHoldsLock = false;
    bool fHoldsEditingLock = false;
    platform::FilePath fEditingLockOf;
    platform::FilePath fVersionOf;
    QByteArray fFileVersion;
};

// Documents of the diagram kinds (structure chart, data flow, data and class model, state, task,
// object and screen).
bool IsDiagramDocument(const TDocument *document);

// Sets a file message as LastError (a custom message): the catalogue text of `number`, then the
// file's name on a line of its own, so that the user knows which file is meant.
void SetFileMessage(MessageNumber number, const platform::FilePath &name);

// Globals of opening and saving.
extern TDocument *ActiveDocument;          // the document of the active window (kept by the frame)
extern TDocument *LastInitialisedDocument; // set by TDocument::IDocument
extern bool OpenSucceeded;                 // result of the opening in progress
extern bool HiddenOpening;                 // a document is being opened without a window
extern std::int16_t DocumentVersion;       // file version of the document being read
extern bool TeamMonitorBusy;               // the team layer's monitor is running
extern bool GeneratingDocuments;           // documents are being made from XML

// A document written by a newer program than this one is refused: LastError := 501 and false.
// The kinds' readers call it after reading their own record, which set DocumentVersion; the
// opening then fails with that message and the program and its other documents go on.
bool CheckDocumentVersion();

// The file mode of a document's stream.
std::uint16_t DocumentOpenMode(bool readOnly, bool locking);

// Recent files and projects (at most 100 each, the newest first).
void AddReopenFile(const platform::FilePath &path, bool readOnly);
void AddReopenProject(const platform::FilePath &path);

// Fills a new document from the document template of its kind (extension with its dot). True
// when a template was read; on a template that cannot be opened LastError is 30000 with message
// 2666 and the path in CustomMessage.
bool LoadDocumentTemplate(TDocument &document, const std::string &extension);

// Lock file and backups.
platform::FilePath LockFileName(const platform::FilePath &documentPath);
// The editing lock beside a document that is not a team document: its full file name with ".LK"
// added ("Classes.CLS.LK"), which no team lock ("Model_TDD.LK") can be.
platform::FilePath EditingLockFileName(const platform::FilePath &documentPath);
// The "Backups" folder beside the document, with a trailing separator, created when missing.
platform::FilePath GetBackupFolder(const platform::FilePath &documentPath);
// The backup of a document: its backups folder, its name + "BK" + its extension.
platform::FilePath BackupFileName(const platform::FilePath &documentPath);

// True when an open document has exactly this file name.
bool DocumentFileIsOpen(const platform::FilePath &path);

// The Restore From Backup command.
void DoRestoreFromBackup();

// Test seam: the wait between lock attempts (2 seconds in the program, with the event loop
// running). Returns the previous one.
using LockRetryWaiter = std::function<void(int milliseconds)>;
LockRetryWaiter SetLockRetryWaiter(LockRetryWaiter waiter);

// Registers the application's document-file commands (Restore From Backup, Document From XML)
// with App; Restore opens what it restored through Hooks.OpenProject and Hooks.OpenDocument.
void RegisterDocumentFileCommands();
