/*
 * Runs the Open Project dialog and its Add Sample Projects helper over the recent-project list
 * kept in the application options. FillList rebuilds the list box from those options and drops
 * entries whose project is gone, so the handlers that add or remove change the options first, then
 * call FillList, UpdateButtons and focusOpen. Additions go through AddProjectToReopenList, while
 * removals and dropped entries set fWriteAppOptions, which OpenBtnClick turns into a write of the
 * options. The dialog opens no project itself: the caller reads SelectedProject after it is
 * accepted. TAddSampleProjectsDlg only supplies a folder, which AddSampleProjects joins with the
 * fixed relative sample paths.
 */
#include "app/project/TOpenProjectDlg.h"

#include "app/dialogs/TRelocateFoldersDlg.h"
#include "app/documents/DocumentPaths.h"
#include "app/options/AppOptions.h"
#include "app/project/ProjectDocs.h"
#include "app/project/TProjectFile.h"
#include "app/services/AppHooks.h"
#include "platform/CodePage.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/archives/ZipFolders.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/FilePickers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using platform::FilePath;

namespace {

constexpr const char *kProjectFilter = "Project File (*.PJ)|*.PJ";
constexpr const char *kArchiveFilter = "Compressed Project File (*.ZIP)|*.ZIP";

// A recorded path may have been written on Windows: its separators, drive and case are resolved.
bool fileExists(const FilePath &path)
{
    return QFileInfo(DocumentLocalPath(path)).isFile();
}

// The project's folder kept as an archive beside it.
bool archiveExists(const FilePath &projectPath)
{
    // For "/work/Shop/Factory.pj" the archive looked for is that of "/work/Shop"; a path without a
    // folder part has no archive to look for.
    const FilePath folder = FolderOfPath(projectPath);
    return !folder.empty() && fileExists(ProjectArchiveOf(folder));
}

// Closes the gap left by entry `index`, which must be below the current count. With A, B, C and
// index 1, C moves to slot 1, slot 2 is cleared and the count becomes 2. The options change in
// memory only; the caller sets fWriteAppOptions to have them written.
void removeReopenEntry(AppOptionsRecType &o, int index)
{
    // The count comes from stored options, so it is clamped to the array's size before it serves
    // as an index.
    const int count = std::clamp<int>(o.NumReopenProjects, 0, kMaxProjectDocs);
    for (int i = index; i + 1 < count; ++i)
        o.ReopenProjects[std::size_t(i)] = o.ReopenProjects[std::size_t(i + 1)];
    if (count > 0) {
        // After the shift the last used slot still holds a copy of the entry before it, or the
        // removed entry itself when that was the last.
        o.ReopenProjects[std::size_t(count - 1)].clear();
        o.NumReopenProjects = std::int16_t(count - 1);
    }
}

} // namespace

// The order matters: defaultAddReopenProject puts each path at the top, so samples added in this
// order appear reversed, the last one here first.
const std::vector<FilePath> &SampleProjectPaths()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<FilePath> paths = [] {
        std::vector<FilePath> list;
        for (const char *path : {
                 "Analyzer [SA&SD]/Factory.pj",
                 "Bank Account Causal Loop/Factory.pj",
                 "Company [SA]/Factory.pj",
                 "NewOrder [I.E.]/Factory.pj",
                 "MicroDCS [UML]/Factory.pj",
                 "SimpApp [UML]/Factory.pj",
                 "Matrix/Factory.pj",
                 "System Models/Demographics/Factory.pj",
                 "System Models/Pond Water/Factory.pj",
                 "System Models/Population/Factory.pj",
                 "System Models/Production/Factory.pj",
                 "Flowchart/Factory.pj",
                 "Pertchart/Factory.pj",
                 "Business Process Model/Factory.pj",
                 "Screen Models/Buy Car/Factory.pj",
                 "Screen Models/Digital Clock/Factory.pj",
                 "Screen Models/Piano/Factory.pj",
                 "Screen Models/Slide Show/Factory.pj",
                 "Screen Models/Website/Factory.pj",
                 "Screen Models/Dialog/Factory.pj",
             })
            list.push_back(FilePath::fromFileSystem(path));
        return list;
    }();
    return paths;
}

TOpenProjectDlg::TOpenProjectDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Open Project"));
    ProjectsListBox = new QListWidget(this);
    ProjectsListBox->setObjectName(QStringLiteral("ProjectsListBox"));
    auto button = [this](QPushButton *&b, const char *name, const char *caption) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // A QDialog makes a focused auto-default button its default, which would let Enter press
        // Add or Remove instead of Open.
        b->setAutoDefault(false);
    };
    button(OpenBtn, "OpenBtn", "Open");
    button(CancelBtn, "CancelBtn", "Cancel");
    button(AddProjectBtn, "AddProjectBtn", "Add Project");
    button(RemoveBtn, "RemoveBtn", "Remove from List");
    button(AddSampleProjectsBtn, "AddSampleProjectsBtn", "Add Sample Projects");
    button(AddCompressedProjectBtn, "AddCompressedProjectBtn", "Add Compressed Project");
    OpenBtn->setDefault(true);

    auto *side = new QVBoxLayout;
    for (QPushButton *b : {AddProjectBtn, AddCompressedProjectBtn, AddSampleProjectsBtn, RemoveBtn})
        side->addWidget(b);
    side->addStretch();
    side->addWidget(OpenBtn);
    side->addWidget(CancelBtn);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(ProjectsListBox, 1);
    layout->addLayout(side);
    resize(560, 320);

    connect(OpenBtn, &QPushButton::clicked, this, &TOpenProjectDlg::OpenBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(AddProjectBtn, &QPushButton::clicked, this, &TOpenProjectDlg::AddProjectBtnClick);
    connect(RemoveBtn, &QPushButton::clicked, this, &TOpenProjectDlg::RemoveBtnClick);
    connect(AddSampleProjectsBtn, &QPushButton::clicked, this, &TOpenProjectDlg::AddSampleProjectsBtnClick);
    connect(AddCompressedProjectBtn, &QPushButton::clicked, this, &TOpenProjectDlg::AddCompressedProjectBtnClick);
    // A double click reaches OpenBtnClick without passing through OpenBtn, so the handler checks
    // the current row for itself.
    connect(ProjectsListBox, &QListWidget::itemDoubleClicked, this, &TOpenProjectDlg::OpenBtnClick);
    connect(ProjectsListBox, &QListWidget::currentRowChanged, this, &TOpenProjectDlg::UpdateButtons);
}

void TOpenProjectDlg::Init()
{
    // Cleared before FillList, which sets it again when it drops an entry.
    fWriteAppOptions = false;
    FillList();
    UpdateButtons();
}

// Rebuilds the list box from the options in their order, removing from the options each entry that
// is empty or has neither a project file nor an archive. A project that exists only as an archive
// stays listed under its project file's path.
void TOpenProjectDlg::FillList()
{
    AppOptionsRecType &o = CreateAppOptions();
    ProjectsListBox->clear();
    int i = 0;
    // The count is read again on each pass because a removal lowers it. `i` advances only when an
    // entry is kept: after a removal the next entry has moved into the same slot, and stepping on
    // would skip it.
    while (i < std::clamp<int>(o.NumReopenProjects, 0, kMaxProjectDocs)) {
        const FilePath path = FilePath::fromRecorded(o.ReopenProjects[std::size_t(i)]);
        if (!path.empty() && (fileExists(path) || archiveExists(path))) {
            ProjectsListBox->addItem(path.toQString());
            ++i;
        } else {
            removeReopenEntry(o, i);
            fWriteAppOptions = true;
        }
    }
    // Clearing the list box also loses the current row, so after each refill the first project is
    // selected, whichever was selected before.
    if (ProjectsListBox->count() > 0 && ProjectsListBox->currentRow() < 0)
        ProjectsListBox->setCurrentRow(0);
}

void TOpenProjectDlg::UpdateButtons()
{
    AddProjectBtn->setEnabled(ProjectsListBox->count() < kMaxProjectDocs);
    const bool selected = ProjectsListBox->currentRow() >= 0;
    RemoveBtn->setEnabled(selected);
    OpenBtn->setEnabled(selected);
}

FilePath TOpenProjectDlg::SelectedProject() const
{
    const QListWidgetItem *item = ProjectsListBox->currentItem();
    // The item's text is the path itself, so the list needs no separate table from rows to paths.
    return item ? FilePath::fromQString(item->text()) : FilePath();
}

// Lets Enter open the selected project right after the list was changed. UpdateButtons must run
// first, since a disabled Open button leaves the focus where it is.
void TOpenProjectDlg::focusOpen()
{
    if (OpenBtn->isEnabled())
        OpenBtn->setFocus();
}

void TOpenProjectDlg::AddProjectBtnClick()
{
    const FilePath chosen = ChooseOpenFile(GetOpenDialogFolder(), kProjectFilter);
    if (fileExists(chosen)) { // a cancelled picker answers its start folder
        AddProjectToReopenList(chosen);
        FillList();
    }
    UpdateButtons();
    focusOpen();
}

// Unpacks the chosen archive into a folder beside it, then asks for the project file inside, since
// the archive's name does not tell which file that is. If unpacking fails or the second picker is
// cancelled, the list stays as it was.
void TOpenProjectDlg::AddCompressedProjectBtnClick()
{
    const FilePath archive = ChooseOpenFile(GetOpenDialogFolder(), kArchiveFilter);
    if (fileExists(archive)) {
        const QFileInfo info(archive.toQString());
        // completeBaseName drops only the last extension: "/work/Shop.v2.zip" is unpacked into
        // "/work/Shop.v2".
        const FilePath folder = FilePath::fromQString(info.path() + QLatin1Char('/') + info.completeBaseName());
        bool unpacked = false;
        try {
            unpacked = UnzipToFolder(archive, folder);
        } catch (const MyException &e) {
            CustomMessage = std::string("CANNOT UNPACK") + MessageSeparator + e.what();
            LastError = kCustomMessage;
            ShowLastError();
            // Reset once shown, so that later code testing LastError does not take this failure
            // for its own.
            LastError = 0;
        }
        if (unpacked) {
            const FilePath project = ChooseOpenFile(folder, kProjectFilter);
            if (fileExists(project)) {
                AddProjectToReopenList(project);
                FillList();
            }
        }
    }
    UpdateButtons();
    focusOpen();
}

void TOpenProjectDlg::RemoveBtnClick()
{
    const int row = ProjectsListBox->currentRow();
    if (row < 0)
        return;
    AppOptionsRecType &o = CreateAppOptions();
    const FilePath path = SelectedProject();
    const int count = std::clamp<int>(o.NumReopenProjects, 0, kMaxProjectDocs);
    for (int i = 0; i < count; ++i) {
        // Entries are matched by path, not by row number, after the same fromRecorded conversion
        // FillList used to make the row's text.
        if (FilePath::fromRecorded(o.ReopenProjects[std::size_t(i)]) == path) {
            removeReopenEntry(o, i);
            break;
        }
    }
    // Cancel writes nothing from here, but the entry is already gone from the options in memory.
    fWriteAppOptions = true;
    FillList();
    UpdateButtons();
    focusOpen();
}

bool TOpenProjectDlg::AddSampleProjects(const FilePath &folder)
{
    // One sample, as a folder or as an archive, stands for the whole set. The others are not
    // checked here; FillList drops those that turn out to be absent.
    if (!fileExists(folder / FilePath::fromFileSystem("NewOrder [I.E.]/Factory.pj"))
        && !fileExists(folder / FilePath::fromFileSystem("NewOrder [I.E.].zip"))) {
        LastError = 2824;
        ShowLastError();
        LastError = 0;
        return false;
    }
    for (const FilePath &sample : SampleProjectPaths()) {
        const FilePath path = folder / sample;
        // A sample already listed is skipped and so keeps its place instead of moving to the top.
        if (ProjectsListBox->findItems(path.toQString(), Qt::MatchExactly).isEmpty())
            AddProjectToReopenList(path);
    }
    FillList();
    UpdateButtons();
    return true;
}

void TOpenProjectDlg::AddSampleProjectsBtnClick()
{
    TAddSampleProjectsDlg *dialog = nullptr;
    CreateDialogForm(dialog, this);
    FilePath folder;
    // ChosenFolder reads the radio buttons, so it must be called before the dialog is deleted. An
    // empty answer, from Cancel here or in the folder picker, ends quietly without message 2824.
    if (dialog->exec() == QDialog::Accepted)
        folder = dialog->ChosenFolder();
    delete dialog;
    if (!folder.empty())
        AddSampleProjects(folder);
}

void TOpenProjectDlg::OpenBtnClick()
{
    if (ProjectsListBox->currentRow() < 0)
        return;
    // Set by a removal or by entries FillList dropped.
    if (fWriteAppOptions)
        Hooks.WriteOptions();
    accept();
}

// ------------------------------------------------------------------------------------------------

namespace {

// One radio button of the sample folder dialog: its object name, the start of its caption and the
// macro that gives its folder. The expanded macro is appended to the caption so the user sees the
// real path.
struct SampleFolderChoice {
    const char *name;
    const char *caption;
    const char *macro; // nullptr: the folder is picked
};

// The constructor and ChosenFolder both pair these rows with their radio buttons by index, so a
// change of order here must be made in both of their arrays too.
constexpr SampleFolderChoice kSampleFolderChoices[] = {
    {"ApplicationFolderRadio", "Application Folder = ", "%%ApplicationFolder"},
    {"SharedFolderRadio", "Shared Folder = ", "%%SharedFolder"},
    {"CustomFolderRadio", "Custom Folder = ", "%%CustomFolder"},
    {"ChooseFolderRadio", "Choose Folder ( Use Open dialog to select folder containing sample project folders )",
     nullptr},
    {"DocumentFolderRadio", "Document Folder = ", "%%DocumentFolder"},
    {"SharedQuorvaneFolderRadio", "Shared Quorvane Folder = ", "%%SharedQuorvaneFolder"},
};

} // namespace

TAddSampleProjectsDlg::TAddSampleProjectsDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Add Sample Projects"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("Choose the folder that holds the sample project folders."), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    QRadioButton **radios[] = {&ApplicationFolderRadio, &SharedFolderRadio,   &CustomFolderRadio,
                               &ChooseFolderRadio,      &DocumentFolderRadio, &SharedQuorvaneFolderRadio};
    auto *group = new QButtonGroup(this);
    for (std::size_t i = 0; i < std::size(kSampleFolderChoices); ++i) {
        const SampleFolderChoice &c = kSampleFolderChoices[i];
        QString caption = QString::fromLatin1(c.caption);
        // Qt takes a single "&" in a button's text as a shortcut mark; doubled, it shows as the
        // plain character, so a folder "R&D" reads correctly.
        if (c.macro)
            caption += ExpandFolderMacros(c.macro).toQString().replace(QLatin1Char('&'), QStringLiteral("&&"));
        *radios[i] = new QRadioButton(caption, this);
        (*radios[i])->setObjectName(QString::fromLatin1(c.name));
        group->addButton(*radios[i]);
        layout->addWidget(*radios[i]);
    }
    // The shared folder is preselected only when it exists on disk; otherwise the application
    // folder is.
    const bool shared = QFileInfo(ExpandFolderMacros("%%SharedQuorvaneFolder").toQString()).isDir();
    (shared ? SharedQuorvaneFolderRadio : ApplicationFolderRadio)->setChecked(true);
    auto *note = new QLabel(QStringLiteral("The samples are added to the top of the Open Project list."), this);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DefaultRelocationBtn = buttons->addButton(QStringLiteral("Default Relocation"), QDialogButtonBox::ActionRole);
    DefaultRelocationBtn->setObjectName(QStringLiteral("DefaultRelocationBtn"));
    connect(DefaultRelocationBtn, &QPushButton::clicked, this, &TAddSampleProjectsDlg::DefaultRelocationBtnClick);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Drives the relocation dialog through its own members without showing it: its initial state is
// set up, the shared folder and the samples are chosen, then its OK action runs.
void TAddSampleProjectsDlg::DefaultRelocationBtnClick()
{
    TRelocateFoldersDlg *relocation = nullptr;
    CreateDialogForm(relocation, this);
    relocation->InitDirect(); // every folder that exists is ticked
    relocation->SharedQuorvaneFolderRadio->setChecked(true);
    relocation->SampleProjectsCheckBox->setChecked(true);
    relocation->OKBtnClickDirect();
    delete relocation;
    // Selected whatever the user had chosen before, because ChosenFolder reads this button once
    // the dialog is accepted.
    SharedQuorvaneFolderRadio->setChecked(true);
    if (AskYesNo(2892))
        accept();
    else
        reject();
}

// Expands the checked button's macro, or for Choose Folder opens a folder picker. Each call may
// therefore ask the user again, so the answer should be fetched once and kept.
FilePath TAddSampleProjectsDlg::ChosenFolder() const
{
    QRadioButton *const radios[] = {ApplicationFolderRadio, SharedFolderRadio,   CustomFolderRadio,
                                    ChooseFolderRadio,      DocumentFolderRadio, SharedQuorvaneFolderRadio};
    for (std::size_t i = 0; i < std::size(radios); ++i) {
        if (!radios[i]->isChecked())
            continue;
        const SampleFolderChoice &c = kSampleFolderChoices[i];
        return c.macro ? ExpandFolderMacros(c.macro) : SelectFolder(GetOpenDialogFolder(), true);
    }
    return {};
}
