/*
 * Copies working folders to a place named by a folder macro and rewrites the folder settings to
 * match; the source files are not deleted. Init and InitDirect take the settings from the
 * Preferences edits or from the options, and setUp turns them into ticks and a preselected target.
 * OKBtnClick and OKBtnClickDirect gather the same settings again, hand them to relocate and write
 * the result back where it came from. Captions, check boxes, edits and option pointers are
 * parallel arrays joined by index alone, so a change of order in one must be made in the others.
 */
#include "app/dialogs/TRelocateFoldersDlg.h"
#include "runtime/files/FolderOptions.h"

#include "app/dialogs/TPreferencesDlg.h"
#include "app/documents/DocumentPaths.h"
#include "app/options/AppOptions.h"
#include "platform/CodePage.h"
#include "runtime/files/FileBytes.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogButtons.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The doubled ampersand shows as one in a check box, where a single one would mark a shortcut
// letter.
constexpr const char *kFolderCaptions[TRelocateFoldersDlg::kFolderCount] = {
    "Scrapbook Folder",   "Simulation Folder",  "Document Templates",   "Tool && Report Scripts",
    "Tool Report Folder", "RQT Matrix Reports", "Documents and Guides",
};

// Paths relative to the application folder. DoRelocateSamples looks for each as a folder first and
// then, except for Icons, as a file of the same name with ".zip" added.
constexpr const char *kSampleProjects[] = {
    "Analyzer [SA&SD]",
    "Analyzer [SA]",
    "Bank Account Causal Loop",
    "Company [SA]",
    "NewOrder [I.E.]",
    "MicroDCS [UML]",
    "MicroDCS [UML Class]",
    "SimpApp [UML]",
    "Matrix",
    "System Models\\Demographics",
    "System Models\\Pond Water",
    "System Models\\Population",
    "System Models\\Production",
    "Flowchart",
    "Pertchart",
    "Business Process Model",
    "Icons",
    "Screen Models\\Buy Car",
    "Screen Models\\Digital Clock",
    "Screen Models\\Piano",
    "Screen Models\\Slide Show",
    "Screen Models\\Website",
    "Screen Models\\Dialog",
};

QString local(const platform::FilePath &path)
{
    return DocumentLocalPath(path);
}

// The empty test comes first because an empty path must count as missing, whatever the conversion
// to a local path makes of it.
bool folderExists(const platform::FilePath &expanded)
{
    return !expanded.empty() && QFileInfo(local(expanded)).isDir();
}

// A sample's place inside a folder ("Screen Models\\Piano" is stored the Windows way).
platform::FilePath samplePathIn(const platform::FilePath &folder, const std::string &name)
{
    return folder / platform::FilePath::fromRecorded(name);
}

// Copies through a temporary file beside the target, so that a failed copy leaves any file already
// there as it was.
bool copyFileReplacing(const QString &from, const QString &to)
{
    const QString temporary = to + QStringLiteral(".relocating");
    // QFile::copy refuses to overwrite, so a temporary file left by an interrupted run would make
    // every later copy of this file fail.
    QFile::remove(temporary);
    if (!QFile::copy(from, temporary))
        return false;
    // QFile::rename does not replace an existing file either, so the old target has to go first.
    // By now the complete copy is already on disk beside it.
    if (QFileInfo::exists(to) && !QFile::remove(to)) {
        QFile::remove(temporary);
        return false;
    }
    return QFile::rename(temporary, to);
}

// Qt keeps override cursors on a stack. Tying the push and the pop to one object's lifetime keeps
// them balanced on every early return.
class HourglassCursor {
public:
    HourglassCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~HourglassCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// The pointers lead into `o` itself, so writing through them changes the options, and they are
// valid only as long as that record lives. Index 3, for example, is ScriptPath and belongs to the
// caption "Tool && Report Scripts".
std::array<std::string *, TRelocateFoldersDlg::kFolderCount> RelocatableFolderOptions(AppOptionsRecType &o)
{
    return {&o.ScrapbookFolder,        &o.SimulationFolder,      &o.DocumentTemplatesPath,   &o.ScriptPath,
            &o.ToolScriptReportFolder, &o.RqtMatrixReportFolder, &o.DocumentsAndGuidesFolder};
}

TRelocateFoldersDlg::TRelocateFoldersDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RelocateFoldersDlg"));
    setWindowTitle(QStringLiteral("Relocate Folders"));
    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(QStringLiteral(
                                "This dialog copies files and folders to an alternate location where your account has "
                                "write access.  This enables files to be shared between different user accounts or "
                                "computers.  Applications are installed under the program files folder, where most "
                                "accounts cannot write."),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto *columns = new QHBoxLayout;
    auto *folders = new QGroupBox(QStringLiteral("Folders to Relocate:"), this);
    auto *folderLayout = new QVBoxLayout(folders);
    for (int i = 0; i < kFolderCount; ++i) {
        QString caption = QString::fromLatin1(kFolderCaptions[i]);
        FolderCheckBoxes[std::size_t(i)] = new QCheckBox(caption, folders);
        FolderCheckBoxes[std::size_t(i)]->setObjectName(QStringLiteral("FolderCheckBox%1").arg(i + 1));
        folderLayout->addWidget(FolderCheckBoxes[std::size_t(i)]);
    }
    SampleProjectsCheckBox = new QCheckBox(QStringLiteral("Sample Projects"), folders);
    SampleProjectsCheckBox->setObjectName(QStringLiteral("SampleProjectsCheckBox"));
    folderLayout->addWidget(SampleProjectsCheckBox);
    columns->addWidget(folders);

    auto *target = new QGroupBox(QStringLiteral("New Folder Location:"), this);
    auto *targetLayout = new QVBoxLayout(target);
    auto radio = [&](const char *name, const char *caption) {
        auto *r = new QRadioButton(QString::fromLatin1(caption), target);
        r->setObjectName(QString::fromLatin1(name));
        targetLayout->addWidget(r);
        // The handler uses OKBtn and, through ChosenMacro, all four radio buttons. None of them
        // may be toggled until the constructor has set those pointers.
        connect(r, &QRadioButton::toggled, this, [this] { OKBtn->setEnabled(!ChosenMacro().empty()); });
        return r;
    };
    CustomFolderRadio = radio("CustomFolderRadio", "Custom Folder");
    DocumentFolderRadio = radio("DocumentFolderRadio", "Document Folder");
    SharedFolderRadio = radio("SharedFolderRadio", "Shared Folder");
    SharedQuorvaneFolderRadio = radio("SharedQuorvaneFolderRadio", "Shared Quorvane Folder");
    targetLayout->addStretch();
    columns->addWidget(target);
    layout->addLayout(columns);

    AddOkCancelButtons(this, layout);
    // The button is found by its object name, so this lookup depends on AddOkCancelButtons naming
    // it "OKBtn".
    OKBtn = findChild<QPushButton *>(QStringLiteral("OKBtn"));
    // Checking the default fires the toggled handler, which is why it comes after OKBtn has been
    // looked up.
    SharedQuorvaneFolderRadio->setChecked(true);
}

// The radio buttons share one parent and so exclude each other; the order of the tests does not
// matter. An empty result means no target is chosen, which disables OK and makes relocate give up.
std::string TRelocateFoldersDlg::ChosenMacro() const
{
    if (CustomFolderRadio->isChecked())
        return "%%CustomFolder";
    if (DocumentFolderRadio->isChecked())
        return "%%DocumentFolder";
    if (SharedFolderRadio->isChecked())
        return "%%SharedFolder";
    if (SharedQuorvaneFolderRadio->isChecked())
        return "%%SharedQuorvaneFolder";
    return {};
}

// Tells whether a folder should be offered for relocation. `folderFound` is set on every path, and
// a missing folder gives false for both. The name test ignores case and looks anywhere in the
// path, so "C:\Program Files (x86)\Tools" matches as well.
bool TRelocateFoldersDlg::InProgramFilesFolder(const std::string &path, bool &folderFound)
{
    const platform::FilePath expanded = ExpandFolderOption(path);
    folderFound = folderExists(expanded);
    if (!folderFound)
        return false;
    if (expanded.toQString().contains(QStringLiteral("program files"), Qt::CaseInsensitive))
        return true;
    // Installed programs here live in folders the user cannot write, which is what matters.
    return !QFileInfo(local(expanded)).isWritable();
}

// Without a Preferences dialog every entry is null, so callers test each pointer before using it.
std::array<QLineEdit *, TRelocateFoldersDlg::kFolderCount> TRelocateFoldersDlg::prefEdits() const
{
    if (!fPrefDlg)
        return {};
    return {fPrefDlg->ScrapbookFolderEdit,   fPrefDlg->SimulationFolderEdit,       fPrefDlg->DocumentTemplateFolderEdit,
            fPrefDlg->ScriptFolderEdit,      fPrefDlg->ToolScriptReportFolderEdit, fPrefDlg->RqtMatrixReportFolderEdit,
            fPrefDlg->DocumentsAndGuidesEdit};
}

void TRelocateFoldersDlg::setUp(const std::array<std::string, kFolderCount> &settings)
{
    HourglassCursor busy;
    for (int i = 0; i < kFolderCount; ++i) {
        bool found = false;
        // A missing folder comes back as not found and not under program files, so its box ends up
        // both unticked and disabled.
        const bool under = InProgramFilesFolder(settings[std::size_t(i)], found);
        FolderCheckBoxes[std::size_t(i)]->setChecked(under);
        FolderCheckBoxes[std::size_t(i)]->setEnabled(found);
    }
    // The last target that exists stays chosen.
    const std::pair<QRadioButton *, const char *> targets[] = {
        {CustomFolderRadio, "%%CustomFolder"},
        {DocumentFolderRadio, "%%DocumentFolder"},
        {SharedFolderRadio, "%%SharedFolder"},
        {SharedQuorvaneFolderRadio, "%%SharedQuorvaneFolder"},
    };
    // Each check clears the previous one. If only the custom and document folders exist,
    // DocumentFolderRadio ends up chosen; if none exists, the earlier choice stands.
    for (const auto &[button, macro] : targets) {
        if (folderExists(ExpandFolderMacros(macro)))
            button->setChecked(true);
    }
    // Checking a button that is already checked emits no signal, so the state of OK is set here as
    // well.
    OKBtn->setEnabled(!ChosenMacro().empty());
}

void TRelocateFoldersDlg::Init(TPreferencesDlg *prefDlg)
{
    fPrefDlg = prefDlg;
    // The typed custom folder goes into the options before setUp runs, because setUp expands
    // "%%CustomFolder" to see whether that target exists.
    if (AppOptions && fPrefDlg)
        AppOptions->CustomFolder = platform::toCp1252(fPrefDlg->CustomFolderEdit->text());
    std::array<std::string, kFolderCount> settings;
    const auto edits = prefEdits();
    for (int i = 0; i < kFolderCount; ++i)
        settings[std::size_t(i)] = edits[std::size_t(i)] ? platform::toCp1252(edits[std::size_t(i)]->text()) : "";
    setUp(settings);
}

void TRelocateFoldersDlg::InitDirect()
{
    fPrefDlg = nullptr;
    // Made before setUp looks at the targets: once it exists, this folder is the last match there
    // and becomes the preselected one.
    QDir().mkpath(local(ExpandFolderMacros("%%SharedQuorvaneFolder")));
    std::array<std::string, kFolderCount> settings;
    if (AppOptions) {
        const auto options = RelocatableFolderOptions(*AppOptions);
        for (int i = 0; i < kFolderCount; ++i)
            settings[std::size_t(i)] = *options[std::size_t(i)];
    }
    setUp(settings);
    // Opened directly, the dialog offers every folder that was found, including writable ones that
    // setUp left unticked. Disabled boxes belong to missing folders and stay unticked.
    for (QCheckBox *box : FolderCheckBoxes) {
        if (box->isEnabled())
            box->setChecked(true);
    }
}

std::string TRelocateFoldersDlg::RelocateFolder(const std::string &setting, bool relocate, const std::string &newMacro,
                                                bool &copied)
{
    // Set at once so that a folder that is not to be moved counts as a success and does not hold
    // back the others.
    copied = true;
    if (!relocate)
        return setting;
    const platform::FilePath oldFolder = ExpandFolderOption(setting);
    // The setting is a record: its rebased path is recorded again, or the setting stays as it was.
    const std::optional<std::string> newSetting =
        RebasePath(platform::FilePath::fromRecorded(setting), platform::FilePath::fromRecorded(newMacro)).recorded();
    if (!newSetting) {
        copied = false;
        return setting;
    }
    const platform::FilePath newFolder = ExpandFolderOption(*newSetting);
    // The old and new settings may be different spellings of one place. Then there is nothing to
    // copy, `copied` stays true and the new spelling is returned.
    if (local(newFolder) != local(oldFolder))
        copied = DoRelocate(oldFolder, newFolder);
    return copied ? *newSetting : setting;
}

bool TRelocateFoldersDlg::DoRelocate(const platform::FilePath &oldFolder, const platform::FilePath &newFolder)
{
    const QString target = local(newFolder);
    if (!QDir().mkpath(target) || !QFileInfo(target).isDir())
        return false;
    const QDir source(local(oldFolder));
    // A missing source is a success: there is nothing to lose, and the target folder has already
    // been made for the setting to point at.
    if (!source.exists())
        return true;
    // Every file goes, whatever the length of its name: the folder setting will point at the new
    // place only, so a file left behind would be lost to the user.
    const QFileInfoList entries = source.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // Stopping at the first failure leaves the files copied so far in the target. The source is
    // still complete, so the old setting remains usable.
    for (const QFileInfo &entry : entries) {
        if (!copyFileReplacing(entry.filePath(), QDir(target).filePath(entry.fileName())))
            return false;
    }
    return true;
}

bool TRelocateFoldersDlg::DoRelocateZipFolder(const platform::FilePath &oldFile, const platform::FilePath &newFile)
{
    const QString from = local(oldFile);
    // A sample without an archive is not an error. An existing archive is copied as one file,
    // without unpacking.
    if (!QFileInfo(from).isFile())
        return true;
    return copyFileReplacing(from, local(newFile));
}

void TRelocateFoldersDlg::DoRelocateSamples(const std::string &newMacro)
{
    const platform::FilePath from = ExpandFolderMacros("%%ApplicationFolder");
    const platform::FilePath to = ExpandFolderMacros(newMacro);
    for (const char *sample : kSampleProjects) {
        const std::string name = sample;
        if (folderExists(samplePathIn(from, name))) {
            DoRelocate(samplePathIn(from, name), samplePathIn(to, name));
        } else if (name != "Icons") {
            const platform::FilePath archive = samplePathIn(to, name + ".zip");
            // Copying a file does not create its parent folders. For "Screen Models\\Piano" the
            // folder "Screen Models" must exist in the target before "Piano.zip" can be put there;
            // DoRelocate makes its own folder, so the branch above needs no such step.
            QDir().mkpath(QFileInfo(local(archive)).absolutePath());
            DoRelocateZipFolder(samplePathIn(from, name + ".zip"), archive);
        }
    }
}

bool TRelocateFoldersDlg::relocate(std::array<std::string, kFolderCount> &settings)
{
    HourglassCursor busy;
    const std::string macro = ChosenMacro();
    if (macro.empty())
        return false;
    // The new settings are collected in a copy, and `settings` is replaced only after the failure
    // check. The loop carries on past a failure so that the message can name every folder
    // concerned.
    std::array<std::string, kFolderCount> moved = settings;
    std::string failed;
    for (int i = 0; i < kFolderCount; ++i) {
        bool copied = true;
        moved[std::size_t(i)] = RelocateFolder(settings[std::size_t(i)], FolderCheckBoxes[std::size_t(i)]->isChecked(),
                                               macro, copied);
        if (!copied)
            failed += std::string(kFolderCaptions[i]) + "\r";
    }
    if (SampleProjectsCheckBox->isChecked())
        DoRelocateSamples(macro);
    if (!failed.empty()) {
        CustomMessage = "COPY FAILED" + MessageSeparator
                        + "These folders could not be copied, so no folder setting was changed:\r\r" + failed;
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        return false;
    }
    settings = moved;
    return true;
}

bool TRelocateFoldersDlg::OKBtnClick()
{
    // Made before anything is copied, and only when this target is the chosen one.
    if (SharedQuorvaneFolderRadio->isChecked())
        QDir().mkpath(local(ExpandFolderMacros("%%SharedQuorvaneFolder")));
    const auto edits = prefEdits();
    std::array<std::string, kFolderCount> settings;
    for (int i = 0; i < kFolderCount; ++i)
        settings[std::size_t(i)] = edits[std::size_t(i)] ? platform::toCp1252(edits[std::size_t(i)]->text()) : "";
    // After a failure `settings` still holds what was read, so the write-back below needs no
    // condition. Only the edits change here, not the folder options.
    const bool ok = relocate(settings);
    for (int i = 0; i < kFolderCount; ++i) {
        if (edits[std::size_t(i)])
            edits[std::size_t(i)]->setText(platform::fromCp1252(settings[std::size_t(i)]));
    }
    return ok;
}

// Works like OKBtnClick but on the options in memory; the option file is not written here.
bool TRelocateFoldersDlg::OKBtnClickDirect()
{
    if (!AppOptions)
        return false;
    const auto options = RelocatableFolderOptions(*AppOptions);
    std::array<std::string, kFolderCount> settings;
    for (int i = 0; i < kFolderCount; ++i)
        settings[std::size_t(i)] = *options[std::size_t(i)];
    const bool ok = relocate(settings);
    for (int i = 0; i < kFolderCount; ++i)
        *options[std::size_t(i)] = settings[std::size_t(i)];
    return ok;
}
