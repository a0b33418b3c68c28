#include "app/project/ProjectCommands.h"

#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/core/ScreenCursors.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/options/AppOptions.h"
#include "app/project/ProjectServices.h"
#include "app/project/ProjectWindowPlaces.h"
#include "app/project/TNewProjectDlg.h"
#include "app/project/TOpenProjectDlg.h"
#include "app/project/TProjectFile.h"
#include "app/services/AppHooks.h"
#include "app/services/ToolWindowServices.h"
#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "runtime/Folders.h"
#include "runtime/MsgB.h"
#include "runtime/MyException.h"
#include "runtime/ZipFolders.h"
#include "runtime/dialogs/DialogForm.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>
#include <memory>

ProjectServices ProjectHooks;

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

} // namespace

void DoNewProject()
{
    if (App)
        App->CommitLastCommand();
    TNewProjectDlg *dialog = nullptr;
    CreateDialogForm(dialog, FrameForm);
    dialog->exec();
    delete dialog;
}

void DoSaveProject()
{
    {
        BusyProject busy;
        const std::vector<TDocument *> documents = openDocuments();
        int counted = 0;
        for (TDocument *d : documents) {
            if (d->itsFileType == "PROJ")
                continue;
            if (d != SharedTextDocument)
                ++counted;
            if ((d->fFilename.empty() && d != SharedTextDocument) || d->IsTeamDocument())
                d->BumpChangeCount();
        }
        if (counted == 0) {
            showMessage(2177);
        } else {
            if (App)
                App->DoSaveAll();
            TProjectFile project;
            project.Init();
            if (project.NameProjectFile() && !WriteFailedFlag()) {
                QWidget *activeTool = nullptr;
                for (const auto &[name, window] : {std::pair{kPictureWindowName, ScrapbookWindow},
                                                   std::pair{kClipboardWindowName, ClipboardWindow},
                                                   std::pair{kTeamWindowName, TeamWindow}}) {
                    if (!visible(window))
                        continue;
                    project.AddSpecialWindow(window, name);
                    if (window->isActiveWindow())
                        activeTool = window;
                }
                const bool toolMaximised = activeTool && WindowStateOf(FrameWindowOf(activeTool)) == kWindowMaximised;
                TDocument *active = ActiveProjectDocument();
                int activeSlot = -1;
                // Saving may have closed documents: the list as it is now.
                for (TDocument *d : openDocuments()) {
                    // A document still untitled (its Save As was cancelled) has no file to reopen.
                    if (d == SharedTextDocument || d->itsFileType == "PROJ" || d->fFilename.empty())
                        continue;
                    if (d == active)
                        activeSlot = project.fProjectDocs.NumDocs;
                    project.AddDoc(d);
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
    refreshToolBar();
    if (App)
        App->fProjectDocCollectionChanged = false;
}

void OpenProject(const std::string &given)
{
    // A project named from the current folder (a command-line argument) is held by its full path:
    // its folder is later packed, and perhaps removed, by that path.
    const std::string path = given.empty() || IsAbsolutePath(given)
                                 ? given
                                 : platform::toCp1252(platform::storedPath(
                                       QFileInfo(ExpandToLocalPath(given)).absoluteFilePath()));
    const std::string folder = FolderOfPath(path);
    if (!folder.empty() && !QFileInfo(ExpandToLocalPath(folder)).isDir()) {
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
            AppOptionsRecType &o = CreateAppOptions();
            if (o.LastProjectName != path) {
                o.LastProjectName = path;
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
    std::string chosen;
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

bool DoCloseProject()
{
    bool closed = false;
    bool packable = false;
    {
        BusyProject busy;
        const std::vector<TDocument *> documents = openDocuments();
        const bool unsaved = std::any_of(documents.begin(), documents.end(), [](const TDocument *d) {
            return d != SharedTextDocument && d->itsFileType != "PROJ"
                   && (d->fFilename.empty() || (!d->fReadOnly && d->HasChanges()));
        });
        bool yes = false, cancel = false;
        if (unsaved)
            AskYesNoCancel(2176, yes, cancel);
        if (!cancel && yes) {
            DoSaveProject();
            ProjectCommandBusy = true;
            // A document that could not be written keeps its changes only while it stays open:
            // the project stays open too (the failure has been shown).
            cancel = WriteFailedFlag();
        } else if (!cancel) {
            for (TDocument *d : openDocuments())
                d->fChangeCount = 0;
        }
        if (!cancel) {
            // A window may refuse to close; each is asked once.
            auto inProject = [](const TDocument *d) { return d->itsFileType != "PROJ" && d != SharedTextDocument; };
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
            closed = std::none_of(left.begin(), left.end(), [&inProject](const TDocument *d) {
                return inProject(d) && DocumentFrameWindow(d);
            });
            if (closed) {
                // Only the folder of a project that was open is packed (and perhaps removed): not
                // the folder of loose documents, nor the program's folder it holds at start.
                packable = !ProjectFileName.empty() && !ProjectFolderPath.empty()
                           && QFileInfo(ExpandToLocalPath(ProjectFolderPath + "/" + ProjectFileName)).isFile();
                ProjectFileName.clear();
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
        const bool packed = ZipFolder(ProjectArchivePath(ProjectFolderPath), ProjectFolderPath);
        if (!packed) {
            CustomMessage = "PROJECT NOT COMPRESSED" + MessageSeparator + "The project folder " + ProjectFolderPath
                            + " could not be packed into " + ProjectArchivePath(ProjectFolderPath)
                            + ".  The folder has been kept.";
            showMessage(kCustomMessage);
        } else if (!o->RetainUncompressProjects) {
            DeleteFolderTree(ProjectFolderPath);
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
    Hooks.OpenProject.Register([](const std::string &path) { OpenProject(path); });
    Hooks.CloseProject.Register([] { DoCloseProject(); });
    ProjectHooks.AddReopenProject.Register([](const std::string &path) { AddReopenProject(path); });
}
