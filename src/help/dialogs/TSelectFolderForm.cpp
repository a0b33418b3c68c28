/*
 * Lets the user pick a folder in a tree or type a path, and hands back one string. ChooseFolder
 * builds the dialog, seeds it through setUp, runs it and asks chosenFolder for the result after
 * OK. In tree mode the answer is m_folder, which setCurrentFolder writes directly and the tree's
 * selection signal writes when the user moves in it. In typed mode the answer is the text field,
 * checked once the dialog has ended. showMode keeps m_uncMode, the radio buttons and the visible
 * widgets in step.
 */
#include "help/dialogs/TSelectFolderForm.h"

#include "help/dialogs/HelpDialogs.h"
#include "help/utilities/HelpMessages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kInvalidUNCPath = 32;
constexpr int kCannotCreateFolder = 33;

// Two backslashes alone do not pass, since more than two characters are needed; \\pc with its four
// does.
bool isNetworkPath(const QString &text)
{
    return text.size() > 2 && text.startsWith(QStringLiteral("\\\\"));
}

QString withoutTrailingSeparator(QString folder)
{
    // Loops because a path may end in several separators: "/home/me//" becomes "/home/me". The
    // root test keeps "C:/" whole on Windows, where a bare "C:" would mean that drive's current
    // directory.
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
           && !QDir(folder).isRoot())
        folder.chop(1);
    return folder;
}

} // namespace

TFolderNameDlg::TFolderNameDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FolderNameDlg"));
    setWindowTitle(QStringLiteral("Create New Folder"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    form->addRow(QStringLiteral("Folder Name:"), NameEdit);
    layout->addLayout(form);
    layout->addWidget(NewOkCancelBox(this));
    resize(266, 90);
}

TSelectFolderForm::TSelectFolderForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectFolderForm"));
    setWindowTitle(QStringLiteral("Select Folder"));
    auto *layout = new QVBoxLayout(this);
    UNCBtn = new QRadioButton(QStringLiteral("UNC Folder Path:"), this);
    UNCBtn->setObjectName(QStringLiteral("UNCBtn"));
    UNCFolderPath = new QLineEdit(this);
    UNCFolderPath->setObjectName(QStringLiteral("UNCFolderPath"));
    DriveBtn = new QRadioButton(QStringLiteral("Drive Letter:"), this);
    DriveBtn->setObjectName(QStringLiteral("DriveBtn"));
    DriveComboBox = new QComboBox(this);
    DriveComboBox->setObjectName(QStringLiteral("DriveComboBox"));
    // This machine's roots stand in for drive letters.
    for (const QFileInfo &drive : QDir::drives())
        DriveComboBox->addItem(QDir::toNativeSeparators(drive.absoluteFilePath()), drive.absoluteFilePath());
    DirectoryLabel = new QLabel(QStringLiteral("Directory for Selected Drive:"), this);
    DirectoryLabel->setObjectName(QStringLiteral("DirectoryLabel"));
    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    // QFileSystemModel starts reading and watching the file system once it is given a root path.
    m_model->setRootPath(QDir::rootPath());
    DirectoryListBox = new QTreeView(this);
    DirectoryListBox->setObjectName(QStringLiteral("DirectoryListBox"));
    DirectoryListBox->setModel(m_model);
    for (int column = 1; column < m_model->columnCount(); ++column)
        DirectoryListBox->hideColumn(column);
    DirectoryListBox->header()->hide();
    NewFolderBtn = new QPushButton(QStringLiteral("New Folder"), this);
    NewFolderBtn->setObjectName(QStringLiteral("NewFolderBtn"));

    layout->addWidget(UNCBtn);
    layout->addWidget(UNCFolderPath);
    auto *drive = new QHBoxLayout;
    drive->addWidget(DriveBtn);
    drive->addWidget(DriveComboBox, 1);
    layout->addLayout(drive);
    layout->addWidget(DirectoryLabel);
    layout->addWidget(DirectoryListBox, 1);
    auto *foot = new QHBoxLayout;
    foot->addWidget(NewFolderBtn);
    foot->addStretch();
    layout->addLayout(foot);
    // Takes the room of the folder tree while the typed-path mode hides it.
    layout->addStretch();
    layout->addWidget(NewOkCancelBox(this));

    // QRadioButton sends clicked for a press but not for setChecked, so showMode can set both
    // buttons without running these handlers again.
    connect(UNCBtn, &QRadioButton::clicked, this, &TSelectFolderForm::UNCBtnClick);
    connect(DriveBtn, &QRadioButton::clicked, this, &TSelectFolderForm::DriveBtnClick);
    connect(NewFolderBtn, &QPushButton::clicked, this, &TSelectFolderForm::NewFolderBtnClick);
    // activated reports the user's own choice and stays silent on setCurrentIndex. With
    // currentIndexChanged, the drive list update in setCurrentFolder would come back through
    // driveChosen and throw the folder back to its root.
    connect(DriveComboBox, &QComboBox::activated, this, &TSelectFolderForm::driveChosen);
    // Must come after setModel, which gives the view a new selection model.
    connect(DirectoryListBox->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    m_folder = withoutTrailingSeparator(m_model->filePath(current));
            });
    // The model reads folders in the background: once the folders above the current one are in,
    // the current one is brought into view again.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this](const QString &loaded) {
        // For "/home/me" the loading of "/" or "/home" passes this test, while "/usr" leaves the
        // view where the user scrolled it.
        if (!m_folder.startsWith(loaded))
            return;
        const QModelIndex current = m_model->index(m_folder);
        if (current.isValid())
            DirectoryListBox->scrollTo(current, QAbstractItemView::PositionAtCenter);
    });
    resize(340, 385);
}

void TSelectFolderForm::setUp(const QString &path)
{
    // Two bare backslashes are enough to open the typed mode, though chosenFolder wants more
    // before it takes the text as a network path.
    if (path.size() >= 2 && path.startsWith(QStringLiteral("\\\\"))) {
        UNCFolderPath->setText(path);
        UNCBtnClick();
        return;
    }
    showMode(false);
    setCurrentFolder(QFileInfo(path).isDir() && !path.isEmpty() ? path : QDir::homePath());
}

void TSelectFolderForm::UNCBtnClick()
{
    showMode(true);
    UNCFolderPath->setFocus();
}

// Pressing the button restarts the tree at the home folder, so a folder picked there earlier is
// dropped, even when the tree mode was already on.
void TSelectFolderForm::DriveBtnClick()
{
    showMode(false);
    setCurrentFolder(QDir::homePath());
}

// Switches the widgets and the flag only; the typed text and m_folder both survive a change of
// mode.
void TSelectFolderForm::showMode(bool unc)
{
    m_uncMode = unc;
    UNCBtn->setChecked(unc);
    DriveBtn->setChecked(!unc);
    UNCFolderPath->setVisible(unc);
    for (QWidget *w : std::initializer_list<QWidget *>{DriveComboBox, DirectoryLabel, DirectoryListBox, NewFolderBtn}) {
        w->setVisible(!unc);
        w->setEnabled(!unc);
    }
}

void TSelectFolderForm::driveChosen(int index)
{
    // The item's data holds the root as Qt writes it, while the visible text uses the platform's
    // separators, so the data is what goes on.
    const QString root = DriveComboBox->itemData(index).toString();
    if (!root.isEmpty())
        setCurrentFolder(root);
}

QString TSelectFolderForm::currentFolder() const
{
    return m_folder;
}

void TSelectFolderForm::setCurrentFolder(const QString &folder)
{
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    // Set before the model is asked, so the choice stands even when the model has no index for the
    // folder.
    m_folder = withoutTrailingSeparator(absolute);
    const QModelIndex index = m_model->index(m_folder);
    if (index.isValid()) {
        // A tree row shows only when its ancestors are open, so these are expanded before the
        // folder is made current and scrolled to.
        for (QModelIndex above = index.parent(); above.isValid(); above = above.parent())
            DirectoryListBox->expand(above);
        DirectoryListBox->setCurrentIndex(index);
        DirectoryListBox->expand(index);
        DirectoryListBox->scrollTo(index);
    }
    // The drive list follows: the root the folder lies on.
    for (int k = 0; k < DriveComboBox->count(); ++k)
        if (m_folder.startsWith(DriveComboBox->itemData(k).toString(), Qt::CaseInsensitive))
            DriveComboBox->setCurrentIndex(k);
}

void TSelectFolderForm::NewFolderBtnClick()
{
    TFolderNameDlg *dlg = nullptr;
    // The owner deletes the name dialog on both ways out, and the name is read while it still
    // lives.
    std::unique_ptr<TFolderNameDlg> owner(CreateFixedDialog(dlg, this));
    if (dlg->exec() != QDialog::Accepted)
        return;
    CreateFolder(dlg->NameEdit->text());
}

bool TSelectFolderForm::CreateFolder(const QString &name)
{
    if (name.isEmpty())
        return false;
    const QString path = m_folder + QLatin1Char('/') + name;
    // mkpath also succeeds when the folder is already there, and a name such as "a/b" makes both
    // levels.
    if (!QDir().mkpath(path)) {
        HelpError = kCannotCreateFolder;
        ShowHelpErrorOnce();
        return false;
    }
    // Reading the new folder in now shows it before the file system's watcher reports it.
    m_model->index(QDir::cleanPath(path));
    const QModelIndex shown = m_model->index(m_folder);
    if (shown.isValid())
        DirectoryListBox->expand(shown);
    return true;
}

QString TSelectFolderForm::chosenFolder() const
{
    // The tree's folder is returned as it stands, without looking at the disk again.
    if (!m_uncMode)
        return m_folder;
    const QString text = UNCFolderPath->text();
    // Qt counts its own resource paths (":/...") as absolute; they are no folders of this machine.
    if (isNetworkPath(text) || (QDir::isAbsolutePath(text) && !text.startsWith(QLatin1Char(':'))))
        return text;
    // ShowHelpErrorOnce takes no argument, so the message number has to be in HelpError first.
    HelpError = kInvalidUNCPath;
    ShowHelpErrorOnce();
    return QString();
}

QString ChooseFolder(const QString &start, bool clearOnCancel)
{
    TSelectFolderForm *dlg = nullptr;
    std::unique_ptr<TSelectFolderForm> owner(CreateFixedDialog(dlg, HelpDialogParent()));
    dlg->setUp(start);
    // A rejected typed path gives the empty string here even when clearOnCancel is false, so
    // callers must expect an empty result after OK too.
    if (dlg->exec() == QDialog::Accepted)
        return dlg->chosenFolder();
    return clearOnCancel ? QString() : start;
}
