#pragma once

#include "app/core/TDocument.h"
#include "app/project/ProjectDocs.h"
#include "platform/FilePath.h"
#include "runtime/dialogs/InputState.h"

#include <functional>
#include <string>

class QWidget;

// The project's file name without folder (empty when the project has no file); the folder is
// ProjectFolderPath (runtime/files/Folders.h).
extern platform::FilePath ProjectFileName;
// Set while a project is opened, saved or closed.
// ProjectCommandBusy is kept with the input state (runtime/dialogs/InputState.h).

// The project file as a document: each project command makes one, fills or reads it, and frees
// it. It is kept out of the application's document list, so that Save All and the window
// commands never see it.
class TProjectFile : public TDocument {
public:
    TProjectFile();
    void Init();

    // False when the document is not listed: the list is full, or it cannot record the document's
    // path (the user has been told).
    bool AddDoc(TDocument *document);
    void AddSpecialWindow(QWidget *window, const std::string &name);
    // True when the project file has a name, asking for one when needed.
    bool NameProjectFile();
    // Writes ProjectFolderPath/ProjectFileName; false when nothing was written (the reason has
    // been shown).
    bool WriteProjectFile();
    // The document form of the same: a failure sets WriteFailed.
    void DoWrite() override;
    // Reads the project file at `path` and reopens its documents and windows. False when the file
    // was refused or could not be read (the reason has been shown).
    bool DoRead(const platform::FilePath &path);
    using TDocument::DoRead;
    // DoRead with the backup every opened document keeps (when the options ask for backups), so
    // that Restore From Backup can put a damaged project file back.
    bool ReadWithBackup(const platform::FilePath &path);

    ProjectDocsType fProjectDocs;
    bool fConfirmOverwrite = false;

private:
    void openSlot(const ProjectDocRec &slot);
    void placeOpenedDocument(TDocument *document, const ProjectDocRec &slot);
};

// The name Save Project proposes: the user's name, else the first open document's, else
// "Untitled", with ".PJ"; never an extension alone.
platform::FilePath ProposedProjectFileName();
// The file name made of a text the user typed or set (stored Windows-1252): the file is named with
// the letters themselves, never with their character references.
platform::FilePath FileNameOfText(const std::string &text);

// Asks whether an older project file is to be upgraded (the "Upgrade Project" dialog). Tests and
// batch runs replace the question; true means Upgrade.
using UpgradeProjectQuestion = std::function<bool()>;
UpgradeProjectQuestion SetUpgradeProjectQuestion(UpgradeProjectQuestion question);

// Puts a project path on top of the recent projects (through the registered service when there
// is one) and writes the options. A path the options cannot record is left out (the user is told).
void AddProjectToReopenList(const platform::FilePath &path);

// The file a slot names, `projectFolder` being where the project file is now. A document outside
// the project folder is stored with its full folder; when the project folder has been moved or
// copied since, a document kept in one of its sub-folders is found there in the new place, not
// left missing (moved) or taken from the old copy (copied: the old place still holds
// `projectFileName`).
platform::FilePath ProjectSlotPath(const ProjectDocRec &slot, const platform::FilePath &projectFolder,
                                   const platform::FilePath &projectFileName);
// The archive a project folder is kept in (ProjectArchivePath).
platform::FilePath ProjectArchiveOf(const platform::FilePath &folder);

// The project file now open (ProjectFolderPath/ProjectFileName); empty when there is none.
platform::FilePath OpenProjectFilePath();

// The document of the frame's active window, or nil.
TDocument *ActiveProjectDocument();

// Whether the tool windows shown now (the scrapbook, clipboard, team and requirement matrix
// windows) differ from those the open project's file lists, as it was last read or written. Save
// Project is then offered, so that the project reopens them; showing a window and putting it
// away again changes nothing, and the file is left as it is.
bool ProjectToolWindowsChanged();
