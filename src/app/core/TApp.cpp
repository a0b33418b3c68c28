#include "app/core/TApp.h"
#include "runtime/files/FolderOptions.h"

#include "runtime/files/Folders.h"
#include "runtime/files/UserFolders.h"

#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/core/MenuEnabling.h"
#include "app/core/ScreenCursors.h"
#include "app/core/TCommand.h"
#include "app/core/TDocument.h"
#include "app/core/TFrameForm.h"
#include "app/core/TView.h"
#include "app/documents/DocumentPaths.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "app/services/AppHooks.h"
#include "app/services/CodeDocumentApi.h"
#include "app/services/DiagramDocumentApi.h"
#include "app/services/DictionaryServices.h"
#include "app/services/RequirementServices.h"
#include "app/services/ScreenServices.h"
#include "app/services/ScriptingServices.h"
#include "app/services/ShapeServices.h"
#include "app/services/TeamServices.h"
#include "app/services/ToolWindowServices.h"
#include "app/core/ToolWindows.h"
#include "platform/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/LocalPath.h"
#include "runtime/messages/MsgB.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

struct LanguageItem {
    CommandNumber number;
    std::int16_t code;
};

// Format > Language items and the language codes they stand for.
constexpr LanguageItem kLanguages[] = {
    {1881, 1}, {1882, 2}, {1883, 3},  {1884, 4},  {1885, 5},  {1886, 6},
    {1888, 8}, {1889, 9}, {1890, 10}, {1891, 11}, {1893, 13},
};

constexpr std::int16_t kLanguageAda = 6;

bool dictionaryIsCurrent()
{
    return DictionaryHooks.DictionaryIsCurrent();
}

bool requirementDocIsCurrent()
{
    return RequirementHooks.RequirementDocIsCurrent();
}

bool windowVisible(const QPointer<QWidget> &window)
{
    return window && window->isVisible();
}

std::uint32_t distance(std::uint32_t a, std::uint32_t b)
{
    return a > b ? a - b : b - a;
}

// Folders in the options may hold folder macros and Windows forms.
// What the option file's ProjectFolder field holds at most.
constexpr std::size_t kProjectFolderOptionBytes = 255;

QString localFolder(const std::string &stored)
{
    return DocumentLocalPath(ExpandFolderOption(stored));
}

std::string trimmedName(const std::string &name)
{
    const char *blanks = " \t\r\n";
    const size_t first = name.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return name.substr(first, name.find_last_not_of(blanks) - first + 1);
}

std::string messageText(MessageNumber number)
{
    std::string text;
    GetMessageText(number, text);
    return text;
}

} // namespace

TApp::TApp() : fClock(FrameworkTimeStamp)
{
    registerOwnCommands();
}

TApp::~TApp()
{
    Free();
}

void TApp::IApp()
{
    // Shared state first: nothing below may show a box with stale message globals.
    ResetMessageGlobals();
    TeamPollPeriod = 1;
    TeamChangePending = false;
    CurrentLanguage = 1;
    LastAutoSaveTime = 0;
    LastMousePoint = {};
    SharedTextDocument = nullptr;
    WriteFailedFlag() = false;
    fDocumentList.clear();
    ActiveDocument = nullptr;
    ResetDocumentSlots();
    fLastCommand.reset();
    fHTMLReportDlg = nullptr;
    fProjectDocCollectionChanged = false;

    ReportEllipsis = "...";
    ReportIndent = "  ";
    DefaultCaptionFont = "Courier New";
    DefaultCaptionSize = 8;
    DefaultCaptionStyle = 0;
    DefaultPageMargins = {72, 72, 72, 72};
    ScreenDisplayMode = 2;
    ShowRqtRememberedChecks = true;
    CreateCodeChoice = true;
    UndefinedTypeText = messageText(313);
    if (UndefinedTypeText.empty())
        UndefinedTypeText = "?Undefined?";
    if (UndefinedTypeText.size() > 200)
        UndefinedTypeText.resize(200);

    LoadScreenCursors();
    BuildShapePrototypes();

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        ScreenPixelsPerInch = std::int16_t(std::lround(screen->logicalDotsPerInch()));

    Hooks.CheckOptionFile();
    SetVisibleFeatures();

    // The project folder kept in the options. Earlier versions kept the program's own folder there
    // by factory default; it holds the program, not the user's files, and what is written into the
    // project folder by default (the scrapbook, reports) goes to the user's own folder instead.
    ProjectFolderPath = ExpandFolderOption(Options().ProjectFolder);
    if (IsProgramFolder(ProjectFolderPath))
        ProjectFolderPath = GetUserProjectFolder();

    if (FrameForm)
        FrameForm->SetupSpeedBtns();
    Hooks.BuildToolsMenu();
    fHTMLReportDlg = nullptr;

    if (ScreenPixelsPerInch != 96 && !Options().IgnoreNonStandardDPI && !AskYesNo(2840))
        Options().IgnoreNonStandardDPI = true;

    CheckFolderPaths();
    fFirstTime = true;
}

void TApp::Free()
{
    if (fFreed)
        return;
    fFreed = true;
    delete ClipboardWindow.data();
    ClipboardWindow = nullptr;
    // The option keeps its own form (a folder macro) while it still names the folder; a folder it
    // cannot hold whole is left out, never cut into another folder's name.
    if (ExpandFolderOption(Options().ProjectFolder) != ProjectFolderPath) {
        if (std::optional<std::string> recorded = ProjectFolderPath.recorded(kProjectFolderOptionBytes))
            Options().ProjectFolder = *recorded;
    }
    Hooks.WriteOptions();
    fLastCommand.reset();
    fRetired.clear();
    FreeShapePrototypes();
    fDocumentList.clear();
}

// --- Idle ---------------------------------------------------------------------------------------

void TApp::DoIdle()
{
    Hooks.RefreshClipboardWindow();
    if (TeamWindow && TeamChangePending) {
        TeamChangePending = false;
        TeamHooks.RefreshTeamWindow();
    }
    if (fFirstTime) {
        if (Options().ShowWelcomeScreen)
            Hooks.ShowWelcomeWindow();
        // Cleared before the command line runs: a box it shows lets further ticks through.
        fFirstTime = false;
        DoProgramArguments();
        if (FrameForm) {
            FrameForm->OpenLastProject();
            FrameForm->setFocus();
        }
    }

    const std::uint32_t now = fClock();
    if (distance(now, fLastTimeMonitor) >= std::uint32_t(std::max<std::int16_t>(TeamPollPeriod, 0))) {
        TeamHooks.MonitorCurrentTeamDocuments();
        fLastTimeMonitor = now;
    }
    autoSaveCheck(now);
}

void TApp::autoSaveCheck(std::uint32_t now)
{
    if (LastAutoSaveTime == 1 || !Options().AutoSave)
        return;
    if (std::int64_t(distance(LastAutoSaveTime, now)) <= std::int64_t(Options().AutoSavePeriod))
        return;
    LastAutoSaveTime = 1;
    const bool wanted = std::any_of(fDocumentList.begin(), fDocumentList.end(), [](const TDocument *d) {
        return (!d->fReadOnly && d->HasChanges() && d != SharedTextDocument) || d->IsTeamDocument();
    });
    struct Stamp {
        std::uint32_t now;
        ~Stamp() { LastAutoSaveTime = now; }
    } stamp{now};
    if (wanted) {
        fAutoSaving = true;
        DoSaveAll();
        fAutoSaving = false;
    }
}

void TApp::DoSaveAll(bool goOnAfterFailure)
{
    QWidget *active = FrameForm ? FrameForm->ActiveDocumentWindow() : nullptr;
    WriteFailedFlag() = false;
    // Saving may close or open windows; work on a copy and skip documents that went away.
    const std::vector<TDocument *> documents = fDocumentList;
    auto stillOpen = [this](TDocument *d) {
        return std::find(fDocumentList.begin(), fDocumentList.end(), d) != fDocumentList.end();
    };
    // Save All on a read-only document with changes says why they stay unsaved; auto-save does not.
    auto taken = [this](const TDocument *d) {
        return (d->HasChanges() && !(fAutoSaving && d->fReadOnly)) || d->IsTeamDocument();
    };
    auto save = [](TDocument *d) {
        if (FrameForm)
            FrameForm->BringToFront(d->fMainForm);
        d->Save1Click();
    };
    std::vector<std::string> notSaved;
    int tried = 0;
    for (TDocument *d : documents) {
        if (WriteFailedFlag() && !goOnAfterFailure)
            break;
        if (!stillOpen(d) || !taken(d) || d->fFilename.empty())
            continue;
        const bool failedBefore = WriteFailedFlag();
        WriteFailedFlag() = false;
        ++tried;
        save(d);
        if (WriteFailedFlag() && stillOpen(d))
            notSaved.push_back(d->fFilename.inMessage());
        WriteFailedFlag() = WriteFailedFlag() || failedBefore;
    }
    // Each failure was told as it happened; after several saves the user is told which of them
    // kept their changes, so that none is taken for saved.
    if (!notSaved.empty() && tried > 1) {
        CustomMessage = "These documents could not be saved and keep their changes:";
        for (const std::string &name : notSaved)
            CustomMessage += "\r" + name;
        LastError = kCustomMessage;
        ShowLastError();
    }
    for (TDocument *d : documents) {
        if (WriteFailedFlag())
            break;
        if (stillOpen(d) && taken(d) && d->fFilename.empty() && d != SharedTextDocument) {
            save(d);
            // Still untitled without a failure: the user cancelled its Save As, which ends the
            // whole command rather than asking for the next document.
            if (stillOpen(d) && d->fFilename.empty() && !WriteFailedFlag())
                break;
        }
    }
    LastError = 0;
    if (FrameForm && active)
        FrameForm->BringToFront(active);
}

void TApp::CheckFolderPaths()
{
    const std::pair<const std::string *, const char *> folders[] = {
        {&Options().ScrapbookFolder, "Scrapbook Folder"},
        {&Options().SimulationFolder, "Simulation Folder"},
        {&Options().DocumentTemplatesPath, "Document Templates Folder"},
        {&Options().ScriptPath, "Tool && Report Scripts Folder"},
        {&Options().ToolScriptReportFolder, "Tool Report Folder"},
        {&Options().RqtMatrixReportFolder, "RQT Matrix Report Folder"},
        {&Options().DocumentsAndGuidesFolder, "Documents and Guides Folder"},
    };
    // The factory folders in the user's documents are made at the first start, the scripts and
    // templates folders with a copy of what the installation keeps beside the program.
    const std::pair<const std::string *, const char *> userFolders[] = {
        {&Options().ScrapbookFolder, "%%ApplicationFolder\\Scrapbook"},
        {&Options().DocumentTemplatesPath, "%%ApplicationFolder\\Document Templates"},
        {&Options().ScriptPath, "%%ApplicationFolder\\HTML Scripts"},
    };
    for (const auto &[value, shipped] : userFolders)
        MakeFactoryUserFolder(*value, shipped);
    std::string lines;
    for (const auto &[value, label] : folders) {
        // The factory Simulation folder in the user's documents is made when first used.
        if (value == &Options().SimulationFolder && *value == kFactorySimulationFolder)
            continue;
        if (!value->empty() && !QFileInfo(localFolder(*value)).isDir())
            lines += std::string(label) + "\r";
    }
    if (lines.empty())
        return;
    CustomMessage = messageText(2865) + "\r\r" + lines;
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
    if (Hooks.ShowPreferences.Available() && !Hooks.ShowPreferences())
        Hooks.ReadOptions();
}

bool TApp::NonTextDocOpen() const
{
    // Code, specification, test and browse windows count: a project holds them.
    return std::any_of(fDocumentList.begin(), fDocumentList.end(),
                       [](const TDocument *d) { return d->itsFileType != "TEXT"; });
}

// --- Command line -------------------------------------------------------------------------------

bool StartsNewFileName(const QString &argument)
{
    if (argument.startsWith(QLatin1Char('/')))
        return true;
    return argument.size() >= 2 && (argument[1] == QLatin1Char(':') || argument[1] == QLatin1Char('\\'));
}

QStringList JoinProgramArguments(const QStringList &arguments)
{
    QStringList names;
    QString current;
    bool collecting = false;
    for (const QString &argument : arguments) {
        // A name that already is a file is complete: a shell hands over relative names one by one.
        if (StartsNewFileName(argument) || (collecting && QFileInfo(current).isFile())) {
            if (collecting)
                names << current;
            current = argument;
        } else {
            current = collecting ? current + QLatin1Char(' ') + argument : argument;
        }
        collecting = true;
    }
    if (collecting)
        names << current;
    return names;
}

void TApp::DoProgramArguments()
{
    LastError = 0;
    for (const QString &name : JoinProgramArguments(fArguments)) {
        // A relative name is the shell's, relative to the folder the program was started in. Kept
        // so, in File > Reopen and the option file, a start from another folder would open another
        // file of that name; a Windows name ("c:\...") is absolute as it stands. A tool script
        // without a folder is the user's script folder's, and is left to that lookup.
        const QString trimmed = name.trimmed();
        const QString local = DocumentLocalPath(platform::FilePath::fromQString(trimmed));
        const bool relative = !trimmed.isEmpty() && QDir::isRelativePath(local) && QFileInfo::exists(local)
                              && !local.endsWith(QStringLiteral(".HS"), Qt::CaseInsensitive);
        HandleProgramArgument(platform::FilePath::fromQString(
            relative ? QDir::cleanPath(QDir::current().absoluteFilePath(local)) : trimmed));
    }
    if (FrameForm)
        FrameForm->SetupSpeedBtns();
}

void TApp::HandleProgramArgument(const platform::FilePath &argument)
{
    const platform::FilePath name = platform::FilePath::fromFileSystem(trimmedName(argument.bytes()));
    const std::string ext = UpperAscii(SplitDocumentName(name).second);
    const bool exists = !name.empty() && QFileInfo::exists(DocumentLocalPath(name));
    // The commands take the path as a record of it, which they read back whole.
    const std::string recorded = name.inMessage();

    auto run = [&name, &recorded](const ServiceSlot<void(const std::string &)> &slot, const char *feature) {
        if (slot.Available())
            slot(recorded);
        else
            ReportNotAvailable(std::string(feature) + " (" + name.inMessage() + ")");
    };

    if (exists || ext == ".HS") {
        if (ext == ".INI") {
            run(Hooks.UseOptionFile, "Switching the option file");
        } else if (ext == ".PJ") {
            run(Hooks.OpenProject, "Opening projects");
        } else if (ext == ".HS") {
            run(Hooks.RunToolScript, "Running tool scripts");
        } else if (ext == ".EXE") {
            // A program named on the command line is not a document.
        } else if (Hooks.OpenDocument.Available()) {
            Hooks.OpenDocument(name, false);
        } else {
            ReportNotAvailable("Opening documents (" + name.inMessage() + ")");
        }
    } else {
        CustomMessage = messageText(2600) + name.inMessage();
        LastError = kCustomMessage;
    }
    ShowLastError();
    LastError = 0;
}

// --- Menus --------------------------------------------------------------------------------------

std::int16_t LanguageOfCommand(CommandNumber number)
{
    for (const LanguageItem &item : kLanguages) {
        if (item.number == number)
            return item.code;
    }
    return 0;
}

void DoLanguageCommand(CommandNumber number)
{
    const std::int16_t code = LanguageOfCommand(number);
    if (code == 0)
        return;
    CurrentLanguage = code;
    TView *view = FrameForm ? FrameForm->GetActiveView() : nullptr;
    TDocument *document = view ? view->fDocument : nullptr;
    if (DiagramDocumentApi *diagram = IsDiagramDocument(document) ? document->DiagramApi() : nullptr)
        diagram->ApplyCurrentLanguage();
}

bool TApp::HandlesCommand(CommandNumber number) const
{
    if (auto it = fHandlers.find(number); it != fHandlers.end())
        return !it->second.available || it->second.available();
    if (LanguageOfCommand(number) != 0)
        return true;
    switch (number) {
    case cmdClose:
        // Closing is the frame's and the view's; the application only lets the item be enabled.
        return true;
    case cmdNewDictionary:
    case cmdNewTeamDictionary:
    case cmdNewRequirement:
    case cmdNewTeamRequirement:
    case cmdNewText:
        return Hooks.NewChild.Available();
    default:
        return false;
    }
}

void TApp::RegisterCommand(CommandNumber number, std::function<void()> handler, std::function<bool()> available)
{
    fHandlers[number] = RegisteredCommand{std::move(handler), std::move(available)};
}

void TApp::UnregisterCommand(CommandNumber number)
{
    fHandlers.erase(number);
}

void TApp::DoMenuCommand(CommandNumber number)
{
    if (auto it = fHandlers.find(number); it != fHandlers.end()) {
        // Copied: a handler may unregister itself.
        const std::function<void()> handler = it->second.handler;
        handler();
    } else if (LanguageOfCommand(number) != 0) {
        DoLanguageCommand(number);
    }
    // A command object that the view posted while handling the number is performed now.
    CompleteCommand(LastMousePoint);
}

void TApp::registerOwnCommands()
{
    RegisterCommand(cmdSaveAll, [this] { DoSaveAll(); });
    RegisterCommand(cmdChooseProjectFolder, [this] { chooseProjectFolder(); });
}

void TApp::chooseProjectFolder()
{
    const QString chosen = QFileDialog::getExistingDirectory(FrameForm, QString(),
                                                             DocumentLocalPath(ProjectFolderPath));
    if (chosen.isEmpty())
        return;
    ProjectFolderPath = platform::FilePath::fromQString(platform::storedPath(chosen));
    if (windowVisible(ScrapbookWindow)) {
        // Hidden and shown again so that it reloads from the new folder.
        ScrapbookWindow->hide();
        ScrapbookWindow->show();
    }
}

void TApp::enableApp(CommandNumber number, bool enabled)
{
    EnableCommand(number, enabled && HandlesCommand(number));
}

void TApp::enableCheckApp(CommandNumber number, bool enabled, bool checked)
{
    EnableCheckCommand(number, enabled && HandlesCommand(number), checked);
}

void TApp::DoSetupMenus()
{
    const bool dictionary = dictionaryIsCurrent();
    if (ToolWindowOffered(ToolWindowKind::Scrapbook))
        enableCheckApp(cmdScrapbook, QFileInfo(DocumentLocalPath(ProjectFolderPath)).isDir(),
                       ScrapbookWindow && ToolWindowVisible(ScrapbookWindow));
    else
        EnableCheckCommand(cmdScrapbook, false, false);
    enableApp(cmdPrintProject, true);
    SetDictEnables();
    enableApp(cmdDocumentFromXML, true);
    enableApp(cmdConvertToAda, CurrentLanguage == kLanguageAda && dictionary);
    enableApp(cmdHTMLReport, dictionary);
    const bool bitmap = platform::clipboardHasBitmap();
    for (CommandNumber n :
         {cmdSaveClipboardJPEG, cmdSaveClipboardBMP, cmdSaveClipboardGIF, cmdSaveClipboardEMF, cmdSaveClipboardWMF})
        enableApp(n, bitmap);
    enableApp(cmdToolsDialog, true);
    enableApp(cmdRestoreFromBackup, Options().SaveBackups);
    if (NonTextDocOpen()) {
        DoSetupProjectSave();
        enableApp(cmdCloseProject, true);
    } else {
        enableApp(cmdNewProject, true);
        enableApp(cmdOpenProject, true);
    }
    enableApp(cmdClose, FrameForm && FrameForm->GetActiveView());
    enableApp(cmdPrintSetup, true);
    enableApp(cmdPaperSize, true);
    enableApp(cmdNewDictionary, true);
    enableApp(cmdNewRequirement, true);
    EnableCommand(cmdTeamWindow, false);
    for (CommandNumber n : {cmdSQLElements, cmdGlossary, cmdDataTypes, cmdStereotypes})
        enableApp(n, dictionary);
    if (ToolWindowOffered(ToolWindowKind::Matrix))
        enableCheckApp(cmdRequirementMatrix, requirementDocIsCurrent(),
                       MatrixWindow && ToolWindowVisible(MatrixWindow));
    else
        EnableCheckCommand(cmdRequirementMatrix, false, false);
    setupLanguageMenu();
    enableApp(cmdCompareDictionaries, dictionary);
    enableApp(cmdNewTeamDictionary, true);
    enableApp(cmdNewTeamRequirement, true);
    if (ToolWindowOffered(ToolWindowKind::Team))
        enableCheckApp(cmdTeamWindow, true, TeamWindow && ToolWindowVisible(TeamWindow));
    enableApp(cmdNewText, SharedTextDocument == nullptr);
    if (dictionary)
        enableApp(cmdInheritanceGraph, DictionaryHooks.FreeInheritanceSlot() != 0);
    enableApp(cmdSaveAll, std::any_of(fDocumentList.begin(), fDocumentList.end(),
                                      [](const TDocument *d) { return d != SharedTextDocument && d->HasChanges(); }));
    enableApp(cmdChooseProjectFolder, true);
    if (ToolWindowOffered(ToolWindowKind::Clipboard))
        enableCheckApp(cmdClipboardWindow, true, ClipboardWindow && ToolWindowVisible(ClipboardWindow));
}

void TApp::DoSetupProjectSave()
{
    // A tool window shown or put away since the project file was written is recorded by saving.
    const bool changed = fProjectDocCollectionChanged || Hooks.ProjectToolWindowsChanged()
                         || DictionaryHooks.CurrentDictionaryIsTeam() || RequirementHooks.CurrentRequirementDocIsTeam()
                         || std::any_of(fDocumentList.begin(), fDocumentList.end(),
                                        [](const TDocument *d) { return !d->fReadOnly && d->HasChanges(); });
    enableApp(cmdSaveProject, changed);
}

void TApp::setupLanguageMenu()
{
    const bool dictionary = dictionaryIsCurrent();
    EnableCommand(cmdLanguageMenu, dictionary);
    for (const LanguageItem &item : kLanguages) {
        if (dictionary)
            EnableCheckCommand(item.number, true, item.code == CurrentLanguage);
        else if (FrameForm)
            FrameForm->SetChecked(item.number, false);
    }
}

// --- Commands -----------------------------------------------------------------------------------

void TApp::retire(std::unique_ptr<TCommand> command)
{
    if (!command)
        return;
    if (fTrackingDepth > 0)
        fRetired.push_back(std::move(command));
}

void TApp::endTrackingCall()
{
    if (--fTrackingDepth == 0)
        fRetired.clear();
}

void TApp::PostCommand(std::unique_ptr<TCommand> command)
{
    CommitLastCommand();
    // A command still tracking is not committed; nothing refers to it once replaced.
    retire(std::move(fLastCommand));
    fLastCommand = std::move(command);
    if (!fLastCommand)
        return;
    fLastCommand->fTracking = true;
    fLastCommand->fFirstPoint = fLastCommand->fLastPoint = LastMousePoint;
    fLastCommand->fMouseDidMove = false;
    TrackCommand(LastMousePoint);
}

void TApp::TrackCommand(SPoint mouse)
{
    if (!fLastCommand || !fLastCommand->fTracking)
        return;
    TCommand *command = fLastCommand.get();
    ++fTrackingDepth;
    const SPoint anchor = command->fFirstPoint;
    const SPoint previous = command->fLastPoint;
    SPoint next = mouse;
    const bool moved = !(previous == anchor);
    const TrackPhase phase = moved ? TrackMove : TrackPress;
    // The previous point decides, so the flag turns on one step after the threshold is crossed.
    const int sensitivity = Options().MouseDragSensitivity;
    if (std::abs(anchor.X - previous.X) > sensitivity || std::abs(anchor.Y - previous.Y) > sensitivity)
        command->fMouseDidMove = true;
    const bool didMove = command->fMouseDidMove && moved;
    if (trackStep(command, phase, anchor, previous, next, didMove) && fLastCommand)
        fLastCommand->TrackFeedback(phase, anchor, previous, next, didMove);
    endTrackingCall();
}

void TApp::CompleteCommand(SPoint mouse)
{
    if (!fLastCommand || !fLastCommand->fTracking)
        return;
    TCommand *command = fLastCommand.get();
    ++fTrackingDepth;
    const SPoint anchor = command->fFirstPoint;
    const SPoint previous = command->fLastPoint;
    SPoint next = mouse;
    const bool didMove = !(previous == anchor);
    if (trackStep(command, TrackRelease, anchor, previous, next, didMove)) {
        command->TrackFeedback(TrackRelease, anchor, previous, next, didMove);
        command->Doit();
        if (fLastCommand)
            fLastCommand->fTracking = false;
        if (FrameForm)
            FrameForm->SetupSpeedBtns();
    }
    endTrackingCall();
}

bool TApp::trackStep(TCommand *command, TrackPhase phase, SPoint anchor, SPoint previous, SPoint &next, bool didMove)
{
    command->TrackConstrain(phase, anchor, previous, next, didMove);
    command->fLastPoint = next;
    if (command->TrackMouse(phase, anchor, previous, next, didMove))
        return true;
    // A command that answers nil is dropped at once.
    if (fLastCommand.get() == command)
        retire(std::move(fLastCommand));
    return false;
}

void TApp::CommitLastCommand()
{
    if (!fLastCommand || fLastCommand->fTracking)
        return;
    // Taken out first: a Commit that reaches this routine again finds nothing left to commit.
    std::unique_ptr<TCommand> command = std::move(fLastCommand);
    if (command->fDoneIt)
        command->Commit();
    command.reset();
    SetCommandCaption(cmdUndo, "Undo");
}

void DisableUndo()
{
    if (App && App->fLastCommand)
        App->fLastCommand->fCanUndo = false;
}

void TApp::ForgetView(TView *view)
{
    CommitLastCommand();
    if (fLastCommand && fLastCommand->fView == view)
        retire(std::move(fLastCommand));
}

void TApp::ForgetDocument(TDocument *document)
{
    if (!fLastCommand || !fLastCommand->WorksOn(document))
        return;
    CommitLastCommand();
    if (fLastCommand && fLastCommand->WorksOn(document))
        retire(std::move(fLastCommand));
}

// --- Documents ----------------------------------------------------------------------------------

void TApp::AddDocument(TDocument *document)
{
    RemoveDocument(document);
    fDocumentList.insert(fDocumentList.begin(), document);
}

void TApp::RemoveDocument(TDocument *document)
{
    fDocumentList.erase(std::remove(fDocumentList.begin(), fDocumentList.end(), document), fDocumentList.end());
}
