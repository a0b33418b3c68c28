/*
 * Shows a checkable list of the .xml files under one folder and hands the checked ones back as
 * paths. Init must run after construction: it loads the check boxes and the folder, then FillList
 * rebuilds the lines through the recursive AddFolderFiles. The list widget is the only store of
 * what was found and chosen, so relisting discards the check marks unless relistKeepingChecks
 * carries them over, and CheckedFiles reads its answer straight from the lines. The shared options
 * change only when OK is clicked.
 */
#include "app/core/TDocumentFromXMLDlg.h"

#include "app/options/AppOptions.h"
#include "app/services/AppHooks.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/LocalPath.h"
#include "runtime/files/Folders.h"
#include "runtime/dialogs/FilePickers.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TDocumentFromXMLDlg::TDocumentFromXMLDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DocumentFromXMLDlg"));
    setWindowTitle(QStringLiteral("Document From XML"));
    auto *layout = new QVBoxLayout(this);
    FolderLabel = new QLabel(this);
    FolderLabel->setObjectName(QStringLiteral("FolderLabel"));
    layout->addWidget(FolderLabel);
    XMLDocumentListBox = new QListWidget(this);
    XMLDocumentListBox->setObjectName(QStringLiteral("XMLDocumentListBox"));
    layout->addWidget(XMLDocumentListBox);
    AutoNameFromXMLCheckBox = new QCheckBox(QStringLiteral("Name Documents Created From XML Replacing Existing Files"),
                                            this);
    AutoNameFromXMLCheckBox->setObjectName(QStringLiteral("AutoNameFromXMLCheckBox"));
    layout->addWidget(AutoNameFromXMLCheckBox);
    ShowFilesInNestedFoldersCheckBox = new QCheckBox(QStringLiteral("Show Files In Nested Folders"), this);
    ShowFilesInNestedFoldersCheckBox->setObjectName(QStringLiteral("ShowFilesInNestedFoldersCheckBox"));
    layout->addWidget(ShowFilesInNestedFoldersCheckBox);

    auto *buttons = new QHBoxLayout;
    auto button = [this, buttons](QPushButton *&field, const char *name, const char *caption) {
        field = new QPushButton(QString::fromLatin1(caption), this);
        field->setObjectName(QString::fromLatin1(name));
        // Qt makes a dialog's push buttons auto-default, so a focused one would take over Enter;
        // with that off, Enter keeps going to OK, which becomes the default below.
        field->setAutoDefault(false);
        buttons->addWidget(field);
    };
    button(PickFolderBtn, "PickFolderBtn", "Pick Folder");
    button(SelectAllBtn, "SelectAllBtn", "Select All");
    buttons->addStretch();
    button(OKBtn, "OKBtn", "OK");
    button(CancelBtn, "CancelBtn", "Cancel");
    OKBtn->setDefault(true);
    layout->addLayout(buttons);

    connect(PickFolderBtn, &QPushButton::clicked, this, &TDocumentFromXMLDlg::PickFolderBtnClick);
    connect(SelectAllBtn, &QPushButton::clicked, this, &TDocumentFromXMLDlg::SelectAllBtnClick);
    // The clicked signal fires for the user's clicks but not for setChecked, so Init can set the
    // box without causing an extra listing.
    connect(ShowFilesInNestedFoldersCheckBox, &QCheckBox::clicked, this, &TDocumentFromXMLDlg::relistKeepingChecks);
    connect(OKBtn, &QPushButton::clicked, this, &TDocumentFromXMLDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TDocumentFromXMLDlg::Init()
{
    const AppOptionsRecType &options = CreateAppOptions();
    // Both boxes are set before FillList, because AddFolderFiles reads the nested-folders box to
    // decide whether to descend.
    AutoNameFromXMLCheckBox->setChecked(options.AutoNameFromXML);
    ShowFilesInNestedFoldersCheckBox->setChecked(options.ShowFilesInNestedFolders);
    fFolderPath = GetOpenDialogFolder();
    FillList();
}

void TDocumentFromXMLDlg::FillList()
{
    XMLDocumentListBox->clear();
    FolderLabel->setText(QStringLiteral("Folder: ") + fFolderPath.toQString());
    AddFolderFiles(platform::localPath(fFolderPath.toQString()), QString());
    SelectAllBtn->setEnabled(XMLDocumentListBox->count() > 0);
}

void TDocumentFromXMLDlg::relistKeepingChecks()
{
    // The same folder listed again: the lines the user already checked stay checked.
    QStringList checked;
    for (int i = 0; i < XMLDocumentListBox->count(); ++i)
        if (XMLDocumentListBox->item(i)->checkState() == Qt::Checked)
            checked << XMLDocumentListBox->item(i)->text();
    FillList();
    for (int i = 0; i < XMLDocumentListBox->count(); ++i)
        if (checked.contains(XMLDocumentListBox->item(i)->text()))
            XMLDocumentListBox->item(i)->setCheckState(Qt::Checked);
}

void TDocumentFromXMLDlg::AddFolderFiles(const QString &folder, const QString &relative)
{
    const QDir dir(folder);
    // A missing top folder adds nothing, which leaves the list empty and Select All disabled.
    if (!dir.exists())
        return;
    // With relative "a/b", the file c.xml is listed as a/b/c.xml; at the top, where relative is
    // empty, it is plain c.xml with no leading slash.
    const QString prefix = relative.isEmpty() ? QString() : relative + QLatin1Char('/');
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (name.size() > 2 && name.toLower().endsWith(QStringLiteral(".xml"))) {
            // Passing the list box to the constructor appends the line and gives the list
            // ownership of it.
            auto *line = new QListWidgetItem(prefix + name, XMLDocumentListBox);
            line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
            line->setCheckState(Qt::Unchecked);
        }
    }
    if (!ShowFilesInNestedFoldersCheckBox->isChecked())
        return;
    // Links are not followed: a link back up the tree would list the same files without end.
    for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
        AddFolderFiles(dir.filePath(sub), prefix + sub);
}

void TDocumentFromXMLDlg::PickFolderBtnClick()
{
    const platform::FilePath chosen = SelectFolder(fFolderPath, true);
    if (chosen.empty())
        return;
    fFolderPath = chosen;
    // Remembered at once, so the choice outlives a later Cancel.
    LastDialogFolder = chosen;
    // Check marks are not carried over here: an equal relative path in another folder names a
    // different file.
    FillList();
}

void TDocumentFromXMLDlg::SelectAllBtnClick()
{
    for (int i = 0; i < XMLDocumentListBox->count(); ++i)
        XMLDocumentListBox->item(i)->setCheckState(Qt::Checked);
}

void TDocumentFromXMLDlg::OKBtnClick()
{
    AppOptionsRecType &options = CreateAppOptions();
    options.AutoNameFromXML = AutoNameFromXMLCheckBox->isChecked();
    options.ShowFilesInNestedFolders = ShowFilesInNestedFoldersCheckBox->isChecked();
    // The options in memory are updated even when no hook is there to write them out.
    if (Hooks.WriteOptions.Available())
        Hooks.WriteOptions();
    accept();
}

std::vector<platform::FilePath> TDocumentFromXMLDlg::CheckedFiles() const
{
    std::vector<platform::FilePath> files;
    for (int i = 0; i < XMLDocumentListBox->count(); ++i) {
        const QListWidgetItem *line = XMLDocumentListBox->item(i);
        if (line->checkState() == Qt::Checked)
            files.push_back(platform::FilePath::fromQString(line->text()));
    }
    return files;
}
