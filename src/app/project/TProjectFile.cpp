#include "app/project/TProjectFile.h"

#include "app/core/ToolWindows.h"

#include "platform/SaveFile.h"
#include "runtime/files/BinaryStream.h"

#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/documents/DocumentPaths.h"
#include "app/options/AppOptions.h"
#include "app/core/ProjectWindowPlaces.h"
#include "app/services/AppHooks.h"
#include "app/services/DiagramDocumentApi.h"
#include "app/services/ProjectServices.h"
#include "app/services/ToolWindowServices.h"
#include "platform/CodePage.h"
#include "platform/FileOps.h"
#include "runtime/archives/ZipFolders.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/dialogs/FilePickers.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

platform::FilePath ProjectFileName;

namespace {

// A state model's table window, nil when the document has none.
QWidget *stateTableWindowOf(TDocument &document)
{
    DiagramDocumentApi *diagram = document.DiagramApi();
    return diagram ? diagram->StateTableWindow() : nullptr;
}

constexpr const char *kProjectFilter = "Project File (*.PJ)|*.PJ";

using platform::FilePath;

QString localOf(const FilePath &path)
{
    return DocumentLocalPath(path);
}

bool showUpgradeDialog()
{
    QDialog dialog(FrameForm);
    dialog.setWindowTitle(QStringLiteral("Upgrade Project"));
    auto *text = new QTextEdit(&dialog);
    text->setReadOnly(true);
    text->setPlainText(
        QStringLiteral("PLEASE READ CAREFULLY.\n\nThis project file was written by an older version of the program. "
                       "Most documents of an old project are upgraded automatically when they are opened. Dictionary "
                       "and requirement documents must first be listed to text with the older version and then "
                       "imported into new empty documents.\n\nUpgrade rewrites the project file in the current form."));
    auto *buttons = new QDialogButtonBox(&dialog);
    QPushButton *upgrade = buttons->addButton(QStringLiteral("Upgrade"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    upgrade->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog.resize(460, 300);
    return dialog.exec() == QDialog::Accepted;
}

UpgradeProjectQuestion &upgradeQuestion()
{
    static UpgradeProjectQuestion question = showUpgradeDialog;
    return question;
}

struct ToolWindowSlot {
    const char *name;
    QPointer<QWidget> *window;
    ToolWindowKind kind;
};

// The tool windows a project remembers, in the order their slots are written.
const std::array<ToolWindowSlot, 3> &toolWindowSlots()
{
    static const std::array<ToolWindowSlot, 3> windows = {
        {{kPictureWindowName, &ScrapbookWindow, ToolWindowKind::Scrapbook},
         {kClipboardWindowName, &ClipboardWindow, ToolWindowKind::Clipboard},
         {kTeamWindowName, &TeamWindow, ToolWindowKind::Team}}};
    return windows;
}

// The tool windows a project file lists: the scrapbook, clipboard and team windows by their slots,
// the requirement matrix by its requirement document's second window.
using ListedToolWindows = std::array<bool, 4>;

ListedToolWindows toolWindowsListedIn(const ProjectDocsType &docs)
{
    ListedToolWindows listed{};
    for (int i = 0; i < docs.NumDocs && i < kMaxProjectDocs; ++i) {
        const ProjectDocRec &slot = docs.Doc[std::size_t(i)];
        const auto &tools = toolWindowSlots();
        for (std::size_t k = 0; k < tools.size(); ++k)
            listed[k] = listed[k] || slot.DocName == tools[k].name;
        if ((slot.DocType == "MRQT" || slot.DocType == "TRQT") && slot.SecondWindowRect.Bottom != 0)
            listed[3] = true;
    }
    return listed;
}

ListedToolWindows toolWindowsShown()
{
    ListedToolWindows shown{};
    const auto &tools = toolWindowSlots();
    for (std::size_t k = 0; k < tools.size(); ++k)
        shown[k] = *tools[k].window && (*tools[k].window)->isVisible();
    shown[3] = MatrixWindow && MatrixWindow->isVisible();
    return shown;
}

// What the project file at `path` listed when it was last read or written here.
struct ProjectToolWindowRecord {
    FilePath path;
    ListedToolWindows listed{};
};

ProjectToolWindowRecord &projectToolWindowRecord()
{
    static ProjectToolWindowRecord record;
    return record;
}

void rememberListedToolWindows(const FilePath &path, const ProjectDocsType &docs)
{
    projectToolWindowRecord() = {path, toolWindowsListedIn(docs)};
}

void defaultAddReopenProject(const FilePath &project)
{
    std::string path;
    if (!RecordDocumentPath(project, "The list of recent projects", path))
        return;
    AppOptionsRecType &o = CreateAppOptions();
    const int count = std::clamp<int>(o.NumReopenProjects, 0, kMaxProjectDocs);
    int found = -1;
    for (int i = 0; i < count; ++i) {
        if (o.ReopenProjects[std::size_t(i)] == path)
            found = i;
    }
    const int last = found >= 0 ? found : std::min(count, kMaxProjectDocs - 1);
    for (int i = last; i > 0; --i)
        o.ReopenProjects[std::size_t(i)] = o.ReopenProjects[std::size_t(i - 1)];
    o.ReopenProjects[0] = path;
    if (found < 0)
        o.NumReopenProjects = std::int16_t(std::min(count + 1, kMaxProjectDocs));
    Hooks.WriteOptions();
}

bool isFileAt(const FilePath &path)
{
    return QFileInfo(localOf(path)).isFile();
}

// A document whose name or folder does not fit its field of the project's list: the list would name
// another file, so the document is left out and the user told which field and which path.
void reportSlotTooLong(const FilePath &path, const char *part, std::size_t limit)
{
    CustomMessage = "PATH NOT RECORDED" + MessageSeparator + "The project's document list records a " + part
                    + " in at most " + std::to_string(limit) + " bytes of Windows-1252, too few for " + path.inMessage()
                    + ".  It has been left out: to list it, give the file or its folders a shorter name.";
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}

// The newest document of the application, when it is not one of `before`.
TDocument *newestDocument(const std::vector<TDocument *> &before)
{
    if (!App || App->fDocumentList.empty())
        return nullptr;
    TDocument *front = App->fDocumentList.front();
    return std::find(before.begin(), before.end(), front) == before.end() ? front : nullptr;
}

} // namespace

UpgradeProjectQuestion SetUpgradeProjectQuestion(UpgradeProjectQuestion question)
{
    UpgradeProjectQuestion previous = std::move(upgradeQuestion());
    upgradeQuestion() = question ? std::move(question) : UpgradeProjectQuestion(showUpgradeDialog);
    return previous;
}

void AddProjectToReopenList(const FilePath &path)
{
    if (ProjectHooks.AddReopenProject.Available())
        ProjectHooks.AddReopenProject(path);
    else
        defaultAddReopenProject(path);
}

FilePath ProjectSlotPath(const ProjectDocRec &slot, const FilePath &projectFolder, const FilePath &projectFileName)
{
    bool readOnly = false;
    // The list records Windows-1252; the program names files as the file system does.
    const FilePath name = FilePath::fromRecorded(ProjectSlotFileName(slot.DocName, readOnly));
    if (slot.DocFolder.empty())
        return projectFolder / name;
    const FilePath docFolder = FilePath::fromRecorded(slot.DocFolder);
    const FilePath stored = docFolder / name;
    const bool storedExists = isFileAt(stored);

    // The stored folder's last parts, shortest first, looked for under the project folder. A folder
    // recorded on Windows has "\" for its separators.
    const QStringList parts = docFolder.toQString().split(QRegularExpression(QStringLiteral("[/\\\\]")));
    qsizetype first = 0;
    while (first < parts.size() && parts[first].isEmpty())
        ++first;
    QStringList tail;
    for (qsizetype k = parts.size(); k-- > first + 1;) {
        if (parts[k].isEmpty())
            continue;
        tail.prepend(parts[k]);
        const FilePath candidate = projectFolder / FilePath::fromQString(tail.join(QLatin1Char('/'))) / name;
        if (candidate == stored || !isFileAt(candidate))
            continue;
        if (!storedExists)
            return candidate;
        // Both are there: the stored one is the old copy's when its place held this project too.
        const FilePath oldFolder = FilePath::fromQString(parts.mid(0, k).join(QLatin1Char('/')) + QLatin1Char('/'));
        if (!projectFileName.empty() && !SameDocumentFile(oldFolder, projectFolder)
            && isFileAt(oldFolder / projectFileName))
            return candidate;
        break;
    }
    return stored;
}

FilePath OpenProjectFilePath()
{
    return ProjectFileName.empty() ? FilePath() : ProjectFolderPath / ProjectFileName;
}

TDocument *ActiveProjectDocument()
{
    if (!App || !FrameForm)
        return nullptr;
    QWidget *active = FrameForm->ActiveDocumentWindow();
    if (!active)
        return nullptr;
    for (TDocument *d : App->fDocumentList) {
        if (d->fMainForm == active)
            return d;
    }
    return nullptr;
}

bool ProjectToolWindowsChanged()
{
    if (ProjectFileName.empty())
        return false;
    const ProjectToolWindowRecord &record = projectToolWindowRecord();
    // A project file this program has not read or written is not compared.
    if (record.path != OpenProjectFilePath())
        return false;
    return toolWindowsShown() != record.listed;
}

TProjectFile::TProjectFile() : TDocument("PROJ") {}

void TProjectFile::Init()
{
    fProjectDocs = ProjectDocsType{};
    fConfirmOverwrite = false;
}

void TProjectFile::AddSpecialWindow(QWidget *window, const std::string &name)
{
    if (fProjectDocs.NumDocs >= kMaxProjectDocs)
        return;
    const int n = ++fProjectDocs.NumDocs;
    ProjectDocRec &slot = fProjectDocs.Doc[std::size_t(n - 1)];
    slot = ProjectDocRec{};
    slot.DocName = name;
    QWidget *frame = FrameWindowOf(window);
    slot.WindowState = WindowStateOf(frame);
    if (slot.WindowState == kWindowNormal)
        ReadWindowPlace(frame, slot.WindowRect, slot.WindowScroll);
    else
        slot.WindowRect = {std::int16_t(20 * n + 10), std::int16_t(20 * n + 10), std::int16_t(20 * n + 400),
                           std::int16_t(20 * n + 300)};
}

bool TProjectFile::AddDoc(TDocument *document)
{
    if (!document || fProjectDocs.NumDocs >= kMaxProjectDocs)
        return false;
    // The list records each document's name, and its folder when that is not the project's, in
    // Windows-1252: a document it cannot name stays out of the project, said so, rather than be
    // listed under a name that finds no file. A project folder in any script is never recorded.
    // Each field holds 225 bytes: a name or folder cut there would name another file, so a longer
    // one is refused whole.
    const FilePath &path = document->fFilename;
    const QFileInfo file(path.toQString());
    const FilePath folder = FilePath::fromQString(file.path());
    const bool inProjectFolder = folder == ProjectFolderPath;
    const std::size_t nameLimit = kProjectNameCapacity
                                  - (document->fReadOnly ? std::char_traits<char>::length(kReadOnlyMark) : 0);
    const std::optional<std::string> docName = FilePath::fromQString(file.fileName()).recorded();
    const std::optional<std::string> docFolder = inProjectFolder ? std::string() : folder.recorded();
    if (!docName || !docFolder) {
        ReportPathNotRecorded(path, "The project's document list");
        return false;
    }
    if (docName->size() > nameLimit || docFolder->size() > kProjectNameCapacity) {
        reportSlotTooLong(path, docName->size() > nameLimit ? "file name" : "folder",
                          docName->size() > nameLimit ? nameLimit : kProjectNameCapacity);
        return false;
    }
    const int n = fProjectDocs.NumDocs + 1;
    auto placeOf = [n](QWidget *window, SRect &rect, SPoint &scroll, std::uint8_t &state) {
        state = WindowStateOf(window);
        if (state == kWindowNormal)
            ReadWindowPlace(window, rect, scroll);
        else
            rect = {std::int16_t(20 * n + 10), std::int16_t(20 * n + 10), std::int16_t(20 * n + 400),
                    std::int16_t(20 * n + 300)};
    };
    fProjectDocs.NumDocs = std::int16_t(n);
    ProjectDocRec &slot = fProjectDocs.Doc[std::size_t(n - 1)];
    slot = ProjectDocRec{};
    slot.DocName = *docName;
    if (document->fReadOnly)
        slot.DocName += kReadOnlyMark;
    slot.DocFolder = *docFolder;
    slot.DocType = document->itsFileType;
    placeOf(DocumentFrameWindow(document), slot.WindowRect, slot.WindowScroll, slot.WindowState);

    QWidget *second = nullptr;
    if (document->itsFileType == "MSTD") {
        second = stateTableWindowOf(*document);
    } else if (document->itsFileType == "MRQT" || document->itsFileType == "TRQT") {
        second = MatrixWindow && MatrixWindow->isVisible() ? MatrixWindow.data() : nullptr;
        if (!second)
            slot.SecondWindowRect.Bottom = 0;
    }
    if (second)
        placeOf(FrameWindowOf(second), slot.SecondWindowRect, slot.SecondWindowScroll, slot.SecondWindowState);
    return true;
}

bool TProjectFile::NameProjectFile()
{
    if (!ProjectFileName.empty())
        return true;
    FileDialogRequest request;
    request.mode = FileDialogMode::SaveFile;
    request.title = QStringLiteral("Save Project");
    if (!ProjectFolderPath.empty())
        request.folder = GetOpenDialogFolder().toQString();
    request.fileName = ProposedProjectFileName().toQString();
    request.filter = QString::fromLatin1(kProjectFilter);
    request.defaultSuffix = QStringLiteral("PJ");
    for (;;) {
        const QStringList chosen = RunFileDialog(request);
        if (chosen.isEmpty())
            return false;
        const QFileInfo file(chosen.first());
        // ".PJ" alone would be a hidden file without a name, which nobody could tell apart later.
        if (file.completeBaseName().trimmed().isEmpty()) {
            CustomMessage = "NO PROJECT NAME" + MessageSeparator + "\""
                            + FilePath::fromQString(file.fileName()).inMessage()
                            + "\" is only an extension.  Type a name for the project file, such as \""
                            + ProposedProjectFileName().inMessage() + "\".";
            LastError = kCustomMessage;
            ShowLastError();
            LastError = 0;
            request.folder = file.path();
            continue;
        }
        LastDialogFolder = FilePath::fromQString(file.path());
        ProjectFolderPath = LastDialogFolder;
        ProjectFileName = FilePath::fromQString(file.fileName());
        return true;
    }
}

FilePath ProjectArchiveOf(const FilePath &folder)
{
    return ProjectArchivePath(folder);
}

FilePath FileNameOfText(const std::string &text)
{
    return FilePath::fromQString(platform::fromCp1252(text));
}

FilePath ProposedProjectFileName()
{
    // The user's name when one is set; else the project is named after its first document.
    // The user's name is stored text: the file is named with its letters, not their references.
    QString stem = AppOptions ? FileNameOfText(AppOptions->Name).toQString() : QString();
    if (stem.trimmed().isEmpty() && App) {
        stem.clear();
        for (const TDocument *d : App->fDocumentList) {
            if (d == SharedTextDocument || d->itsFileType == "PROJ" || d->fFilename.empty())
                continue;
            stem = QFileInfo(d->fFilename.toQString()).completeBaseName();
            if (!stem.isEmpty())
                break;
        }
    }
    if (stem.trimmed().isEmpty())
        stem = QStringLiteral("Untitled");
    return FilePath::fromQString(stem).appended(".PJ");
}

bool TProjectFile::WriteProjectFile()
{
    if (ProjectFolderPath.empty()) {
        LastError = 2076;
        ShowLastError();
        LastError = 0;
        return false;
    }
    if (ProjectFileName.empty())
        return false;
    const FilePath path = OpenProjectFilePath();
    const QString local = localOf(path);
    if (fConfirmOverwrite && QFileInfo::exists(local)) {
        std::string text;
        GetMessageText(2797, text);
        CustomMessage = text + path.inMessage();
        if (!AskYesNo(kCustomMessage))
            return false;
    }
    QByteArray bytes;
    if (!EncodeProjectDocs(fProjectDocs, bytes))
        return false;
    // Written beside the old file and renamed over it, so a failed write keeps the old project.
    QSaveFile file(local);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !platform::commitSaveFile(file)) {
        WriteFailedFlag() = true;
        CustomMessage = "WRITE FAILED" + MessageSeparator
                        + "The project file could not be written: " + path.inMessage();
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        return false;
    }
    fFilename = path;
    rememberListedToolWindows(path, fProjectDocs);
    AddProjectToReopenList(path);
    return true;
}

void TProjectFile::DoWrite()
{
    if (!WriteProjectFile())
        WriteFailed = true;
}

bool TProjectFile::DoRead(const FilePath &path)
{
    // The tool windows come back only when the project shows them.
    for (const ToolWindowSlot &tool : toolWindowSlots()) {
        if (*tool.window && (*tool.window)->isVisible())
            (*tool.window)->hide();
    }
    // A project file has one of two sizes: a pipe, a device or anything larger is no project file
    // and is never waited on nor read to its end.
    QByteArray bytes;
    const platform::RegularFileResult read = platform::readRegularFile(localOf(path), kProjectFileSize, bytes);
    if (read == platform::RegularFileResult::Missing || read == platform::RegularFileResult::Failed)
        RaiseMyException("Read Failed");
    const qint64 size = read == platform::RegularFileResult::Opened ? bytes.size() : QFileInfo(localOf(path)).size();
    const ProjectFileForm form = read == platform::RegularFileResult::Opened ? ProjectFileFormOfSize(size)
                                                                             : ProjectFileForm::Unknown;
    // Only a file that holds what an older one holds is offered for upgrading: a current file cut
    // short to the older size would lose its list when rewritten.
    if (form == ProjectFileForm::Unknown || (form == ProjectFileForm::Old && !LooksLikeOldProjectRecord(bytes))) {
        CustomMessage = "PROJECT FILE DAMAGED" + MessageSeparator + "The project file " + path.inMessage() + " ("
                        + std::to_string(size)
                        + " bytes) is not a project file of this program, or it has been damaged or cut short.  "
                          "A project file holds 48402 bytes (28002 for an older one).  It has been left as it is.";
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        return false;
    }
    if (form == ProjectFileForm::Old && !upgradeQuestion()())
        return false;
    fProjectDocs = DecodeProjectDocs(bytes); // a short or damaged record raises "Read Failed"
    fFilename = path;

    const QFileInfo info(localOf(path));
    ProjectFolderPath = FilePath::fromQString(info.path());
    ProjectFileName = FilePath::fromQString(info.fileName());

    for (int i = 0; i < fProjectDocs.NumDocs; ++i) {
        LastError = 0;
        openSlot(fProjectDocs.Doc[std::size_t(i)]);
    }
    LastError = 0;
    rememberListedToolWindows(OpenProjectFilePath(), fProjectDocs);
    if (form == ProjectFileForm::Old)
        WriteProjectFile();
    TDocument *active = ActiveProjectDocument();
    if (IsDiagramDocument(active))
        ProjectHooks.SetActiveDDandRqt(active);
    return true;
}

bool TProjectFile::ReadWithBackup(const FilePath &path)
{
    auto showPending = [] {
        if (LastError != 0)
            ShowLastError();
        LastError = 0;
    };
    bool copied = false;
    if (AppOptions && AppOptions->SaveBackups) {
        LastError = 0;
        openWithBackup(path, copied);
        if (LastError != 0) {
            showPending();
            return false;
        }
    }
    bool read = false;
    try {
        read = DoRead(path);
    } catch (...) {
        // A file that could not be read keeps the backup of its last good opening.
        OpenSucceeded = false;
        finishBackup(path, copied);
        throw;
    }
    // The documents of the project have set OpenSucceeded for themselves: this is the project's.
    OpenSucceeded = read;
    LastError = 0;
    finishBackup(path, copied);
    showPending();
    return read;
}

void TProjectFile::openSlot(const ProjectDocRec &slot)
{
    for (const ToolWindowSlot &tool : toolWindowSlots()) {
        if (slot.DocName == tool.name) {
            // A tool window not shown since the start is made now.
            if (QWidget *window = MakeToolWindow(tool.kind)) {
                // Inside the frame, like every tool window the user shows: a window of its own
                // would take the place's numbers as screen positions, over the menu bar.
                ShowToolWindow(window);
                PlaceWindow(FrameWindowOf(window), slot.WindowState, slot.WindowRect, slot.WindowScroll);
            }
            return;
        }
    }
    bool readOnly = false;
    const std::string name = ProjectSlotFileName(slot.DocName, readOnly);
    const FilePath path = ProjectSlotPath(slot, ProjectFolderPath, ProjectFileName);
    const QString local = localOf(path);
    if (App) {
        for (const TDocument *d : App->fDocumentList) {
            if (d->fReadOnly == readOnly && SameDocumentFile(d->fFilename, path))
                return;
        }
    }
    if (slot.DocType == "HTML" && !QFileInfo::exists(local)) {
        std::string text;
        GetMessageText(2178, text);
        CustomMessage = slot.DocName + text + slot.DocFolder;
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        return;
    }
    if (slot.DocType == "TEXT" && SharedTextDocument && SharedTextDocument->fMainForm) {
        // The report window makes way for the project's own text document.
        QWidget *shared = DocumentFrameWindow(SharedTextDocument);
        if (FrameForm)
            FrameForm->BringToFront(SharedTextDocument->fMainForm);
        shared->close();
    }
    if (AppOptions && AppOptions->OpenProjectDefaultsWindowsFileAccess)
        readOnly = QFileInfo::exists(local) && !QFileInfo(local).isWritable();

    const std::vector<TDocument *> before = App ? App->fDocumentList : std::vector<TDocument *>{};
    // The opening hooks take the path as a document records it, which they read back whole.
    if (ProjectHooks.OpenOldByType.Available())
        ProjectHooks.OpenOldByType(path, slot.DocType, readOnly);
    else if (Hooks.OpenDocument.Available())
        Hooks.OpenDocument(path, readOnly);
    else {
        ReportNotAvailable("Opening " + name);
        return;
    }
    if (TDocument *opened = newestDocument(before))
        placeOpenedDocument(opened, slot);
}

void TProjectFile::placeOpenedDocument(TDocument *document, const ProjectDocRec &slot)
{
    PlaceWindow(DocumentFrameWindow(document), slot.WindowState, slot.WindowRect, slot.WindowScroll);
    if (document->itsFileType == "MSTD") {
        if (QWidget *table = stateTableWindowOf(*document))
            PlaceWindow(FrameWindowOf(table), slot.SecondWindowState, slot.SecondWindowRect, slot.SecondWindowScroll);
    } else if ((document->itsFileType == "MRQT" || document->itsFileType == "TRQT")
               && slot.SecondWindowRect.Bottom != 0) {
        if (App && App->HandlesCommand(cmdRequirementMatrix))
            App->DoMenuCommand(cmdRequirementMatrix);
        if (MatrixWindow)
            PlaceWindow(FrameWindowOf(MatrixWindow), slot.SecondWindowState, slot.SecondWindowRect,
                        slot.SecondWindowScroll);
    }
    if (document->fMainForm && (document->itsFileType == "CODE" || document->itsFileType == "BROW"))
        document->fMainForm->update();
    document->fChangeCount = 0;
}
