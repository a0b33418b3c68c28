/*
 * Edits a set of application slots in a grid of text boxes, one row per slot. The constructor
 * fills the boxes from the slots it is given and keeps a copy of them; Applications() lays the
 * text of the boxes over that copy and returns the result, so the caller's array is not written.
 * Picking a file changes only the boxes. OK and Cancel just close the dialog with a result, so the
 * caller asks for Applications() itself.
 */
#include "scripting/scrapbook/TScrapbookAppDlg.h"

#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "runtime/files/Folders.h"
#include "runtime/dialogs/FilePickers.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TScrapbookAppDlg::TScrapbookAppDlg(const Slots &applications, QWidget *parent)
    : QDialog(parent), fApplications(applications)
{
    setWindowTitle(QStringLiteral("Scrapbook Applications"));
    setObjectName(QStringLiteral("TScrapbookAppDlg"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    grid->addWidget(new QLabel(QStringLiteral("Name:"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Filter:"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Path:"), this), 0, 3);
    for (std::size_t i = 0; i < applications.size(); ++i) {
        const int row = int(i) + 1;
        grid->addWidget(new QLabel(QString::number(row), this), row, 0);
        NameEdits[i] = new QLineEdit(platform::fromCp1252(applications[i].Name), this);
        FilterEdits[i] = new QLineEdit(platform::fromCp1252(applications[i].Filter), this);
        // The box shows the Linux path, or the recorded Windows path while there is no Linux one;
        // Applications() relies on this same fallback to recognise an unchanged box.
        PathEdits[i] = new QLineEdit(platform::FilePath::fromRecorded(applications[i].LinuxPath.empty()
                                                                          ? applications[i].WindowsPath
                                                                          : applications[i].LinuxPath)
                                         .toQString(),
                                     this);
        NameEdits[i]->setObjectName(QStringLiteral("NameEdit%1").arg(row));
        FilterEdits[i]->setObjectName(QStringLiteral("FilterEdit%1").arg(row));
        PathEdits[i]->setObjectName(QStringLiteral("PathEdit%1").arg(row));
        grid->addWidget(NameEdits[i], row, 1);
        grid->addWidget(FilterEdits[i], row, 2);
        grid->addWidget(PathEdits[i], row, 3);
        auto *pick = new QPushButton(QStringLiteral("Pick"), this);
        pick->setObjectName(QStringLiteral("PickBtn%1").arg(row));
        grid->addWidget(pick, row, 4);
        // The index is captured by value, because the loop variable is gone by the time the button
        // is clicked.
        connect(pick, &QPushButton::clicked, this, [this, i] { PickBtnClick(int(i)); });
    }
    grid->setColumnStretch(3, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(720, 360);
}

TScrapbookAppDlg::Slots TScrapbookAppDlg::Applications() const
{
    // Starting from the kept slots carries over WindowsPath and whatever else has no box here.
    Slots result = fApplications;
    for (std::size_t i = 0; i < result.size(); ++i) {
        result[i].Name = platform::toCp1252(NameEdits[i]->text().trimmed());
        result[i].Filter = platform::toCp1252(FilterEdits[i]->text());
        // The path edited here is this platform's; a Windows path stays for the stations that use it.
        // The item records the path as text, a letter beyond Windows-1252 as its reference; a path
        // no text can hold keeps what was recorded.
        const platform::FilePath path = platform::FilePath::fromQString(PathEdits[i]->text());
        // With no Linux path recorded, a box that still shows the Windows path was not changed, so
        // LinuxPath stays empty: a WindowsPath of C:\Tools\a.exe left alone is not copied into it.
        if (fApplications[i].LinuxPath.empty()
            && path == platform::FilePath::fromRecorded(fApplications[i].WindowsPath))
            continue;
        if (const std::optional<std::string> recorded = path.recorded())
            result[i].LinuxPath = *recorded;
    }
    return result;
}

void TScrapbookAppDlg::PickBtnClick(int row)
{
    const std::size_t i = std::size_t(row);
    const platform::FilePath chosen = ChooseOpenFile(ProjectFolderPath.empty() ? platform::FilePath()
                                                                               : GetOpenDialogFolder(),
                                                     "");
    // An empty path means that no file was chosen; the row then keeps its text.
    if (chosen.empty())
        return;
    PathEdits[i]->setText(chosen.toQString());
    // A name already typed is kept; a blank one becomes the file name without its last suffix, so
    // draw.v2.exe gives draw.v2.
    if (NameEdits[i]->text().trimmed().isEmpty())
        NameEdits[i]->setText(QFileInfo(chosen.toQString()).completeBaseName());
}
