/*
 * Lists the data files or the chart files of the simulation folder and runs each button's action
 * on the selected row. Rows hold bare file names, which are joined to fDirectoryName and turned
 * into a local path just before the disk is touched. The folder itself is the only store: an
 * action changes the disk, calls FillFileList to rebuild the rows, which drops the selection, and
 * then in most cases SelectFile to restore it by name. Handlers take an empty SelectedFile as
 * nothing to do.
 */
#include "scripting/datafiles/TManageDataFilesDlg.h"

#include "app/options/DataFile.h"
#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogForm.h"
#include "scripting/charts/TChartBuilderDlg.h"
#include "scripting/datafiles/DataFileEditorDlg.h"
#include "scripting/dialogs/TFileNameDlg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr MessageNumber kDeleteFile = 2853;
constexpr MessageNumber kCannotCreateFile = 2854;

QString localFile(const platform::FilePath &path)
{
    return platform::localPath(path.toQString());
}

// Shows a message without disturbing an error number already held in LastError, which is put back
// afterwards. For kCustomMessage the text must be in CustomMessage before the call.
void showMessage(MessageNumber number)
{
    const MessageNumber before = LastError;
    LastError = number;
    ShowLastError();
    LastError = before;
}

// Only the part after the last dot counts, in any case: "Run.CHRT" is a chart, "Run.chrt.bak" is
// not. Anything else, an empty name included, is treated as a data file.
bool isChart(const platform::FilePath &name)
{
    return QFileInfo(name.toQString()).suffix().toLower() == QLatin1String("chrt");
}

} // namespace

TManageDataFilesDlg::TManageDataFilesDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ManageDataFilesDlg"));
    setWindowTitle(QStringLiteral("Manage Data and Chart Files"));
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *kinds = new QHBoxLayout;
    DataFilesRadio = new QRadioButton(QStringLiteral("Data Files"));
    DataFilesRadio->setObjectName(QStringLiteral("DataFilesRadio"));
    DataFilesRadio->setChecked(true);
    ChartFilesRadio = new QRadioButton(QStringLiteral("Chart Files"));
    ChartFilesRadio->setObjectName(QStringLiteral("ChartFilesRadio"));
    kinds->addWidget(DataFilesRadio);
    kinds->addWidget(ChartFilesRadio);
    left->addLayout(kinds);
    ListBox = new QListWidget;
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setMinimumSize(260, 240);
    left->addWidget(ListBox, 1);
    layout->addLayout(left, 1);
    auto *buttons = new QVBoxLayout;
    // Takes the member pointer by reference and fills it; the order of the calls is the order on
    // screen. With autoDefault off, Enter goes to Done, the default button, even when another
    // button has the focus.
    auto button = [buttons](QPushButton *&target, const char *text, const char *name) {
        target = new QPushButton(QString::fromLatin1(text));
        target->setObjectName(QString::fromLatin1(name));
        target->setAutoDefault(false);
        buttons->addWidget(target);
    };
    button(NewBtn, "New", "NewBtn");
    button(EditBtn, "Edit", "EditBtn");
    button(RenameBtn, "Rename", "RenameBtn");
    button(CopyBtn, "Copy", "CopyBtn");
    button(DeleteBtn, "Delete", "DeleteBtn");
    buttons->addStretch(1);
    button(DoneBtn, "Done", "DoneBtn");
    DoneBtn->setDefault(true);
    layout->addLayout(buttons);

    // The clicked signal comes from the user's click and not from setChecked, so code that
    // switches the kind must call FileTypeRadioClick itself.
    for (QRadioButton *radio : {DataFilesRadio, ChartFilesRadio})
        connect(radio, &QRadioButton::clicked, this, [this] { FileTypeRadioClick(); });
    connect(ListBox, &QListWidget::itemSelectionChanged, this, [this] { ListBoxClick(); });
    connect(ListBox, &QListWidget::itemDoubleClicked, this, [this] { EditBtnClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(RenameBtn, &QPushButton::clicked, this, [this] { RenameBtnClick(); });
    connect(CopyBtn, &QPushButton::clicked, this, [this] { CopyBtnClick(); });
    connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    connect(DoneBtn, &QPushButton::clicked, this, &QDialog::accept);

    // Comes last because FillFileList reads the folder and the radio buttons and ends by enabling
    // or disabling the action buttons, which must exist by then.
    fDirectoryName = SimulationFolder();
    FillFileList();
}

void TManageDataFilesDlg::FillFileList()
{
    ListBox->clear();
    const QString wanted = ChartFilesRadio->isChecked() ? QStringLiteral("chrt") : QStringLiteral("data");
    // The suffix is compared in lower case, so "Run.DATA" is listed with the data files. Rows keep
    // the order in which the folder returns them.
    for (const QString &file : QDir(localFile(fDirectoryName)).entryList(QDir::Files, QDir::NoSort))
        if (file.size() > 2 && QFileInfo(file).suffix().toLower() == wanted)
            ListBox->addItem(file);
    UpdateButtons();
}

void TManageDataFilesDlg::UpdateButtons()
{
    const bool selected = !SelectedFile().empty();
    for (QPushButton *b : {EditBtn, DeleteBtn, RenameBtn, CopyBtn})
        b->setEnabled(selected);
}

platform::FilePath TManageDataFilesDlg::SelectedFile() const
{
    // Qt keeps the current row and the selected row apart, so a row can still be current after it
    // was deselected. Both are checked, and such a row counts as no selection.
    const QListWidgetItem *item = ListBox->currentItem();
    // The list shows the names as the folder holds them: each row names its own file.
    return item && item->isSelected() ? platform::FilePath::fromQString(item->text()) : platform::FilePath();
}

void TManageDataFilesDlg::SelectFile(const platform::FilePath &name)
{
    // When no row has the name the selection stays as it was, which right after FillFileList means
    // none and leaves the action buttons disabled.
    const auto found = ListBox->findItems(name.toQString(), Qt::MatchExactly);
    if (!found.isEmpty())
        ListBox->setCurrentItem(found.first());
    UpdateButtons();
}

void TManageDataFilesDlg::FileTypeRadioClick()
{
    FillFileList();
}

void TManageDataFilesDlg::ListBoxClick()
{
    UpdateButtons();
}

void TManageDataFilesDlg::EditBtnClick()
{
    // Not const, unlike in the other handlers: ShowChartBuilder can set the name, and the row
    // selected afterwards is the one for the name it leaves here.
    platform::FilePath name = SelectedFile();
    if (name.empty())
        return;
    if (isChart(name))
        ShowChartBuilder(name);
    else
        EditDataFile(fDirectoryName / name);
    FillFileList();
    SelectFile(name);
}

void TManageDataFilesDlg::DeleteBtnClick()
{
    const platform::FilePath name = SelectedFile();
    if (name.empty())
        return;
    std::string text;
    GetMessageText(kDeleteFile, text);
    // The question is the stock text followed by the file name, passed through CustomMessage.
    // LastError is cleared after the answer, so the question does not linger as a pending error.
    CustomMessage = text + MessageSeparator + name.inMessage();
    LastError = kCustomMessage;
    const bool yes = AskYesNo(kCustomMessage);
    LastError = 0;
    if (!yes)
        return;
    QFile file(localFile(fDirectoryName / name));
    // Windows refuses to delete a read-only file, so the owner's write permission is added first.
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
    if (!file.remove()) {
        CustomMessage = "DELETE FAILED" + MessageSeparator + "The file could not be deleted: "
                        + platform::toCp1252(file.errorString()) + MessageSeparator + name.inMessage();
        showMessage(kCustomMessage);
    }
    FillFileList();
}

platform::FilePath TManageDataFilesDlg::askNewName(const char *chartCaption, const char *dataCaption)
{
    // The kind comes from the selected file, and it decides the caption, the suggested name and
    // the extension handed to SimulationFileName. An unusable name is reported here while a cancel
    // is silent, so callers just return on an empty result.
    const bool chart = isChart(SelectedFile());
    std::string typed = chart ? "Untitled.chrt" : "Untitled.data";
    if (!AskSimulationFileName(chart ? chartCaption : dataCaption, typed))
        return {};
    const platform::FilePath name = SimulationFileName(typed, chart ? ".chrt" : ".data");
    if (name.empty())
        showMessage(kCannotCreateFile);
    return name;
}

void TManageDataFilesDlg::RenameBtnClick()
{
    const platform::FilePath old = SelectedFile();
    if (old.empty())
        return;
    const platform::FilePath name = askNewName("Rename Chart File", "Rename Data File");
    if (name.empty())
        return;
    // QFile::rename never replaces an existing file: renaming "A.data" to a taken "B.data" fails
    // with the message and leaves both as they were. An unchanged name is skipped, since it would
    // fail for the same reason.
    if (name != old && !QFile::rename(localFile(fDirectoryName / old), localFile(fDirectoryName / name)))
        showMessage(kCannotCreateFile);
    FillFileList();
    SelectFile(name);
}

void TManageDataFilesDlg::CopyBtnClick()
{
    const platform::FilePath old = SelectedFile();
    if (old.empty())
        return;
    const platform::FilePath name = askNewName("Name Copied Chart File", "Name Copied Data File");
    if (name.empty())
        return;
    if (name != old) {
        // A file of the new name is replaced without a question; it goes only once the copy is
        // made beside it, so a failed copy loses nothing.
        const QString target = localFile(fDirectoryName / name);
        // "Run.data" is copied to "Run.data.copying" in the same folder. Its suffix is "copying",
        // so FillFileList would not list one left behind.
        const QString temporary = target + QStringLiteral(".copying");
        // QFile::copy refuses to write over an existing file, so a leftover temporary would make
        // each later copy to this name fail.
        QFile::remove(temporary);
        bool copied = QFile::copy(localFile(fDirectoryName / old), temporary);
        if (copied) {
            // QFile::rename needs the name to be free. The result is not checked because remove
            // also fails when there was no such file; a target that could not be removed shows up
            // as a failed rename.
            QFile::remove(target);
            copied = QFile::rename(temporary, target);
        }
        if (!copied) {
            QFile::remove(temporary);
            showMessage(kCannotCreateFile);
        }
    }
    FillFileList();
    SelectFile(name);
}

void TManageDataFilesDlg::NewBtnClick()
{
    if (ChartFilesRadio->isChecked()) {
        // Starts empty for a new chart and is filled in by the chart builder, so no chart file is
        // created here. The name is used only when the builder reports a save.
        platform::FilePath name;
        const bool saved = ShowChartBuilder(name);
        FillFileList();
        if (saved)
            SelectFile(name);
        return;
    }
    std::string typed = "Untitled.data";
    if (!AskSimulationFileName("File Name", typed))
        return;
    const platform::FilePath name = SimulationFileName(typed, ".data");
    if (name.empty()) {
        showMessage(kCannotCreateFile);
        return;
    }
    // A file that already exists is opened with its contents, not emptied. A missing one is
    // written without items first, because EditBtnClick works on a list row and a row needs a file
    // on disk.
    if (!QFileInfo::exists(localFile(fDirectoryName / name)) && !WriteDataFile(fDirectoryName / name, nullptr, {}, {}))
        return;
    // The order matters: EditBtnClick takes its file from the selection, so the new file must be
    // listed and selected before it runs.
    FillFileList();
    SelectFile(name);
    EditBtnClick();
}

void ManageDataAndChartFiles()
{
    TManageDataFilesDlg *created = nullptr;
    // Closing a modal dialog only hides it; the unique_ptr destroys it once exec returns.
    std::unique_ptr<TManageDataFilesDlg> dialog(CreateDialogForm(created));
    dialog->exec();
}
