#include "app/project/ProjectCommands.h"

#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/core/ScreenCursors.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/options/AppOptions.h"
#include "app/options/OptionFile.h"
#include "app/project/ProjectDocs.h"
#include "app/project/ProjectFolderRemoval.h"
#include "app/core/ProjectWindowPlaces.h"
#include "app/documents/DocumentPaths.h"
#include "app/project/TNewProjectDlg.h"
#include "app/project/TOpenProjectDlg.h"
#include "app/project/TProjectFile.h"
#include "app/services/AppHooks.h"
#include "app/services/ProjectServices.h"
#include "app/services/ToolWindowServices.h"
#include "platform/CodePage.h"
#include "platform/FileOps.h"
#include "platform/LocalPath.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/archives/ZipFolders.h"
#include "runtime/dialogs/DialogForm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>
#include <memory>

using platform::FilePath;

namespace {

// Holds ProjectCommandBusy and the hourglass for the length of a project command.
class BusyProject {
public:
    BusyProject()
    {
        ProjectCommandBusy = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyProject()
    {
        ProjectCommandBusy = false;
        NormalCursor();
    }
    void NormalCursor()
    {
        if (fCursor)
            QApplication::restoreOverrideCursor();
        fCursor = false;
    }
    BusyProject(const BusyProject &) = delete;
    BusyProject &operator=(const BusyProject &) = delete;

private:
    bool fCursor = true;
};

std::vector<TDocument *> openDocuments()
{
    return App ? App->fDocumentList : std::vector<TDocument *>{};
}

bool visible(const QPointer<QWidget> &window)
{
    return window && window->isVisible();
}

void refreshToolBar()
{
    if (FrameForm)
        FrameForm->SetupSpeedBtns();
}

void showMessage(MessageNumber number)
{
    LastError = number;
    ShowLastError();
    LastError = 0;
}

// The archive a project folder is packed into, as messages name it.
std::string archiveInMessage()
{
    return ProjectArchiveOf(ProjectFolderPath).inMessage();
}

// The top-level names inside the project folder that belong to the project: its file, the
// documents it lists and the documents open now (or the folders holding them).
QStringList projectOwnNames(const std::vector<TDocument *> &documents)
{
    QStringList names;
    const QString folder = QDir::cleanPath(ProjectFolderPath.toQString());
    auto addPath = [&](const QString &path) {
        if (path.isEmpty())
            return;
        const QString relative = QDir(folder).relativeFilePath(QDir::cleanPath(path));
        if (relative.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(relative))
            return;
        names << relative.section(QLatin1Char('/'), 0, 0);
    };
    for (const TDocument *d : documents) {
        if (!d->fFilename.empty())
            addPath(DocumentLocalPath(d->fFilename));
    }
    if (ProjectFileName.empty())
        return names;
    const QString projectFile = OpenProjectFilePath().toQString();
    addPath(projectFile);
    // Only a regular file of the list's size: a pipe in its place would block the opening for good.
    QByteArray bytes;
    if (platform::readRegularFile(projectFile, kProjectFileSize, bytes) != platform::RegularFileResult::Opened)
        return names;
    try {
        const ProjectDocsType docs = DecodeProjectDocs(bytes);
        for (int i = 0; i < docs.NumDocs; ++i) {
            const ProjectDocRec &slot = docs.Doc[std::size_t(i)];
            bool readOnly = false;
            if (!ProjectSlotFileName(slot.DocName, readOnly).empty())
                addPath(DocumentLocalPath(ProjectSlotPath(slot, ProjectFolderPath, ProjectFileName)));
        }
    } catch (const MyException &) {
        // A damaged list names nothing: what it held is then foreign, and the user is asked.
    }
    return names;
}

// After a verified archive has been written: removes the project folder when it is one, asking
// first when it holds what the project did not make.
void removePackedProjectFolder(const QStringList &projectNames)
{
    const FilePath folder = FilePath::fromQString(QDir::cleanPath(ProjectFolderPath.toQString()));
    const QString optionFolder = OptionFileName.empty() ? QString() : QFileInfo(OptionFileLocalPath()).path();
    const ProjectFolderRemoval::Check check =
        ProjectFolderRemoval::classify(folder, projectNames, ProjectFolderRemoval::standardKeptFolders(optionFolder));
    const std::string shownFolder = folder.inMessage();
    if (check.verdict == ProjectFolderRemoval::Verdict::Refuse) {
        CustomMessage = "PROJECT FOLDER KEPT" + MessageSeparator + "The project has been packed into "
                        + archiveInMessage() + ", but the folder " + shownFolder
                        + " is kept: " + platform::toCp1252(check.reason) + ".";
        showMessage(kCustomMessage);
        return;
    }
    if (check.verdict == ProjectFolderRemoval::Verdict::Ask) {
        std::string listed;
        for (std::size_t i = 0; i < check.foreign.size() && i < 8; ++i)
            listed += (listed.empty() ? "" : ", ") + check.foreign[i].inMessage();
        if (check.foreign.size() > 8)
            listed += ", and " + std::to_string(check.foreign.size() - 8) + " more";
        CustomMessage = "REMOVE PROJECT FOLDER" + MessageSeparator + "The folder " + shownFolder
                        + " holds files that are not part of the project: " + listed
                        + ".  Everything is in the archive.  Remove the folder?";
        // Without a user to answer, nothing that the project did not make is removed.
        if (!Interactive || !AskYesNo(kCustomMessage))
            return;
    }
    FilePath leftOver;
    if (!ProjectFolderRemoval::remove(folder, leftOver)) {
        CustomMessage = "PROJECT FOLDER NOT REMOVED" + MessageSeparator + "The project is safe in " + archiveInMessage()
                        + ", but " + leftOver.inMessage() + " could not be removed completely.";
        showMessage(kCustomMessage);
    }
}

} // namespace

void DoNewProject()
{
    if (App)
        App->CommitLastCommand();
    TNewProjectDlg *dialog = nullptr;
    CreateDialogForm(dialog, FrameForm);
    dialog->exec();
    const FilePath created = dialog->ProjectToOpen();
    delete dialog;
    if (!created.empty()) {
        AddProjectToReopenList(created);
        OpenProject(created);
    }
}

bool DoSaveProject(bool goOnAfterFailure)
{
    bool completed = true;
    {
        BusyProject busy;
        const std::vector<TDocument *> documents = openDocuments();
        int counted = 0;
        for (TDocument *d : documents) {
            if (d->itsFileType == "PROJ")
                continue;
            if (d != SharedTextDocument)
                ++counted;
            // A team document is saved whatever its count says; one open read-only is not saved
            // at all, and a count raised for it would read as changes it does not hold.
            if ((d->fFilename.empty() && d != SharedTextDocument) || (d->IsTeamDocument() && !d->fReadOnly))
                d->BumpChangeCount();
        }
        if (counted == 0) {
            showMessage(2177);
        } else {
            if (App)
                App->DoSaveAll(goOnAfterFailure);
            // A document still untitled without a failed write had its Save As cancelled, which
            // ends the command: the user is not asked for a project file.
            const std::vector<TDocument *> after = openDocuments();
            completed = WriteFailedFlag() || std::none_of(after.begin(), after.end(), [](const TDocument *d) {
                            return d != SharedTextDocument && d->itsFileType != "PROJ" && d->fFilename.empty();
                        });
            if (completed) {
                TProjectFile project;
                project.Init();
                // A document that could not be saved keeps the project file unwritten: the user is not
                // asked to name a file that will not be written.
                if (!WriteFailedFlag() && project.NameProjectFile()) {
                    QWidget *activeTool = nullptr;
                    for (const auto &[name, window] :
                         {std::pair{kPictureWindowName, ScrapbookWindow},
                          std::pair{kClipboardWindowName, ClipboardWindow}, std::pair{kTeamWindowName, TeamWindow}}) {
                        if (!visible(window))
                            continue;
                        project.AddSpecialWindow(window, name);
                        if (window->isActiveWindow())
                            activeTool = window;
                    }
                    const bool toolMaximised = activeTool
                                               && WindowStateOf(FrameWindowOf(activeTool)) == kWindowMaximised;
                    TDocument *active = ActiveProjectDocument();
                    int activeSlot = -1;
                    // Saving may have closed documents: the list as it is now.
                    for (TDocument *d : openDocuments()) {
                        // A document still untitled (its Save As was cancelled) has no file to reopen.
                        if (d == SharedTextDocument || d->itsFileType == "PROJ" || d->fFilename.empty())
                            continue;
                        const int slot = project.fProjectDocs.NumDocs;
                        if (project.AddDoc(d) && d == active)
                            activeSlot = slot;
                    }
                    // The active document is reopened last, so that it is the active window again.
                    ProjectDocsType &docs = project.fProjectDocs;
                    const int last = docs.NumDocs - 1;
                    if (activeSlot >= 0 && last >= 0)
                        std::swap(docs.Doc[std::size_t(activeSlot)], docs.Doc[std::size_t(last)]);
                    if (toolMaximised && last >= 0)
                        docs.Doc[std::size_t(last)].WindowState = kWindowMaximised;
                    project.WriteProjectFile();
                }
            }
        }
    }
    refreshToolBar();
    if (App)
        App->fProjectDocCollectionChanged = false;
    return completed;
}

void OpenProject(const FilePath &given)
{
    // A project named from the current folder (a command-line argument) is held by its full path:
    // its folder is later packed, and perhaps removed, by that path.
    const FilePath path = given.empty() || IsAbsolutePath(given)
                              ? given
                              : FilePath::fromQString(
                                  platform::storedPath(QFileInfo(DocumentLocalPath(given)).absoluteFilePath()));
    const FilePath folder = FolderOfPath(path);
    if (!folder.empty() && !QFileInfo(DocumentLocalPath(folder)).isDir()) {
        try {
            UnzipToFolder(ProjectArchivePath(folder), folder);
        } catch (const MyException &e) {
            CustomMessage = "PROJECT OPEN ABORTED" + MessageSeparator + e.what();
            showMessage(kCustomMessage);
            return;
        }
    }
    {
        BusyProject busy;
        try {
            AddProjectToReopenList(path);
            TProjectFile project;
            project.Init();
            project.ReadWithBackup(path);
            // The options record the project for the next start; one they cannot record is left
            // out, and the start opens none rather than another.
            AppOptionsRecType &o = CreateAppOptions();
            const std::string recorded = path.recorded().value_or(std::string());
            if (o.LastProjectName != recorded) {
                o.LastProjectName = recorded;
                Hooks.WriteOptions();
            }
        } catch (const std::exception &) {
            busy.NormalCursor();
            showMessage(2595);
        }
    }
    refreshToolBar();
    if (App)
        App->fProjectDocCollectionChanged = false;
}

void DoOpenProject()
{
    TOpenProjectDlg *dialog = nullptr;
    CreateDialogForm(dialog, FrameForm);
    dialog->Init();
    FilePath chosen;
    if (dialog->exec() == QDialog::Accepted)
        chosen = dialog->SelectedProject();
    delete dialog;
    if (!chosen.empty()) {
        AddProjectToReopenList(chosen);
        OpenProject(chosen);
    }
    if (App)
        App->fProjectDocCollectionChanged = false;
}

namespace {

// How the question about unsaved documents names one: its file name, or its window's title while
// it has none.
std::string unsavedDocumentName(const TDocument &document)
{
    if (!document.fFilename.empty())
        return document.fFilename.fileName().inMessage();
    if (const QWidget *window = DocumentFrameWindow(&document); window && !window->windowTitle().isEmpty())
        return platform::toCp1252(window->windowTitle()) + " (not yet saved)";
    return "A document not yet saved";
}

// `head`, then one name a line, at most `shown` of them and only whole ones within `limit`
// characters, then how many more. A question is cut at its limit: a name cut in half would name
// a document that is not open, and those after it would go unmentioned.
std::string namedList(const std::string &head, const std::vector<std::string> &names, std::size_t shown,
                      std::size_t limit)
{
    auto more = [&names](std::size_t named) {
        return named < names.size()
                   ? (named ? "\r" : "") + std::string("... and ") + std::to_string(names.size() - named) + " more"
                   : std::string();
    };
    std::string text = head;
    std::size_t named = 0;
    for (; named < names.size() && named < shown; ++named) {
        const std::string line = (named ? "\r" : "") + names[named];
        if (text.size() + line.size() + more(named + 1).size() > limit)
            break;
        text += line;
    }
    return text + more(named);
}

} // namespace

bool DoCloseProject()
{
    bool closed = false;
    bool packable = false;
    QStringList projectNames;
    {
        BusyProject busy;
        projectNames = projectOwnNames(openDocuments());
        // A read-only document's changes cannot go to its file, so neither a Yes nor a No to the
        // project's question fits them: each is asked about first, as closing its window asks
        // (another file, drop them, or stay open). A Cancel anywhere keeps every change.
        std::vector<std::pair<TDocument *, std::int16_t>> dropped;
        bool cancel = false;
        for (TDocument *d : openDocuments()) {
            if (d == SharedTextDocument || d->itsFileType == "PROJ" || !d->fReadOnly || !d->HasChanges())
                continue;
            if (FrameForm)
                FrameForm->BringToFront(d->fMainForm);
            const std::int16_t count = d->fChangeCount;
            const FilePath file = d->fFilename;
            if (!d->AskBeforeDroppingReadOnlyChanges()) {
                cancel = true;
                break;
            }
            // No leaves the document on its own file; Save As has put the changes in another.
            if (d->fFilename == file)
                dropped.emplace_back(d, count);
        }
        const std::vector<TDocument *> documents = openDocuments();
        auto unsavedDocument = [](const TDocument *d) {
            return d != SharedTextDocument && d->itsFileType != "PROJ"
                   && (d->fFilename.empty() || (!d->fReadOnly && d->HasChanges()));
        };
        const bool unsaved = !cancel && std::any_of(documents.begin(), documents.end(), unsavedDocument);
        bool yes = false;
        if (unsaved) {
            // The question names what would be saved or lost: a window changed by mistake is
            // seen before its changes go either way.
            std::string text;
            GetMessageText(2176, text);
            std::vector<std::string> names;
            for (const TDocument *d : documents)
                if (unsavedDocument(d))
                    names.push_back(unsavedDocumentName(*d));
            CustomMessage = namedList(text + "\r\r", names, 12, kQuestionTextLimit);
            AskYesNoCancel(kCustomMessage, yes, cancel);
        }
        if (!cancel && yes) {
            // A document whose Save As the user cancelled is asked about again as its window
            // closes, so the closing goes on.
            DoSaveProject(true);
            ProjectCommandBusy = true;
            // A document that could not be written keeps its changes only while it stays open:
            // the project stays open too (the failure has been shown).
            cancel = WriteFailedFlag();
        }
        if (cancel) {
            // Nothing closes: the read-only documents answered No keep their changes marked.
            const std::vector<TDocument *> open = openDocuments();
            for (const auto &[d, count] : dropped)
                if (std::find(open.begin(), open.end(), d) != open.end())
                    d->fChangeCount = count;
        }
        auto inProject = [](const TDocument *d) { return d->itsFileType != "PROJ" && d != SharedTextDocument; };
        if (!cancel && !yes) {
            // Only the documents closed below give up their changes: the shared text window
            // stays open, and its changes stay marked so that closing it later still asks.
            for (TDocument *d : openDocuments()) {
                if (inProject(d))
                    d->fChangeCount = 0;
            }
        }
        if (!cancel) {
            // A window may refuse to close; each is asked once.
            // A close may take other documents with it: the list is walked again from its start
            // after each one.
            std::vector<const TDocument *> asked;
            for (;;) {
                const std::vector<TDocument *> now = openDocuments();
                const auto next = std::find_if(now.begin(), now.end(), [&](const TDocument *d) {
                    return inProject(d) && std::find(asked.begin(), asked.end(), d) == asked.end();
                });
                if (next == now.end())
                    break;
                asked.push_back(*next);
                if (QWidget *window = DocumentFrameWindow(*next))
                    window->close();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // A document still open (its save was cancelled or failed) keeps the project open:
            // its folder must not be packed away and deleted under it.
            const std::vector<TDocument *> left = openDocuments();
            closed = std::none_of(left.begin(), left.end(),
                                  [&inProject](const TDocument *d) { return inProject(d) && DocumentFrameWindow(d); });
            if (closed) {
                // Only the folder of a project that was open is packed (and perhaps removed): not
                // the folder of loose documents, nor the program's folder it holds at start.
                packable = !ProjectFileName.empty() && !ProjectFolderPath.empty()
                           && QFileInfo(DocumentLocalPath(OpenProjectFilePath())).isFile();
                ProjectFileName = {};
                for (const QPointer<QWidget> &window : {ScrapbookWindow, ClipboardWindow, TeamWindow}) {
                    if (visible(window))
                        window->close();
                }
            }
            refreshToolBar();
        }
    }
    if (App)
        App->fProjectDocCollectionChanged = false;
    const AppOptionsRecType *o = AppOptions.get();
    if (closed && packable && o && o->CompressProjectFolders) {
        // The folder goes only once its archive has been written and read back whole.
        std::string why;
        const bool packed = ZipFolder(ProjectArchivePath(ProjectFolderPath), ProjectFolderPath, &why);
        if (!packed) {
            CustomMessage = "PROJECT NOT COMPRESSED" + MessageSeparator + "The project folder "
                            + ProjectFolderPath.inMessage() + " could not be packed into " + archiveInMessage() + ": "
                            + why + ".  The folder has been kept.";
            showMessage(kCustomMessage);
        } else if (!o->RetainUncompressProjects) {
            removePackedProjectFolder(projectNames);
        }
    }
    return closed;
}

void RegisterProjectCommands(TApp &app)
{
    app.RegisterCommand(cmdNewProject, [] { DoNewProject(); });
    app.RegisterCommand(cmdOpenProject, [] { DoOpenProject(); });
    app.RegisterCommand(cmdSaveProject, [] { DoSaveProject(); });
    app.RegisterCommand(cmdCloseProject, [] { DoCloseProject(); });
    // The hook's path is a file name as the command line, the recent projects or the options give it.
    Hooks.OpenProject.Register([](const std::string &path) { OpenProject(FilePath::fromRecorded(path)); });
    Hooks.CloseProject.Register([] { DoCloseProject(); });
    Hooks.ProjectToolWindowsChanged.Register(ProjectToolWindowsChanged);
    ProjectHooks.AddReopenProject.Register([](const FilePath &path) { AddReopenProject(path); });
}
