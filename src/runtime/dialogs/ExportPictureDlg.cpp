/*
 * Lets the user choose a path and one of three formats for saving a picture, and hands both back
 * as a PictureExportChoice. AskExportPicture drives it: SetChoice fills the controls, the dialog
 * runs, and Choice reads them back on OK. Clicking a format rewrites the path's extension through
 * replaceExtension, and the Folder button builds a new path from the folder picked. The checked
 * radio is the one record of the format. RegisterExportPictureDialog puts AskExportPicture in the
 * hook through which it is called.
 */
#include "runtime/dialogs/ExportPictureDlg.h"

#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/services/PictureServices.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

TExportPictureDlg::TExportPictureDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ExportPictureDlg"));
    setWindowTitle(QStringLiteral("Export Picture"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Image File Path:")));
    auto *pathRow = new QHBoxLayout;
    PathEdit = new QLineEdit;
    PathEdit->setObjectName(QStringLiteral("PathEdit"));
    PathEdit->setMinimumWidth(360);
    pathRow->addWidget(PathEdit, 1);
    FolderBtn = new QPushButton(QStringLiteral("Folder"));
    FolderBtn->setObjectName(QStringLiteral("FolderBtn"));
    // Without this, Enter pressed while the button has the focus would press it instead of OK.
    FolderBtn->setAutoDefault(false);
    pathRow->addWidget(FolderBtn);
    layout->addLayout(pathRow);

    auto *formatRow = new QHBoxLayout;
    formatRow->addWidget(new QLabel(QStringLiteral("Format:")));
    BMPRadio = new QRadioButton(QStringLiteral("BMP"));
    BMPRadio->setObjectName(QStringLiteral("BMPRadio"));
    GIFRadio = new QRadioButton(QStringLiteral("GIF"));
    GIFRadio->setObjectName(QStringLiteral("GIFRadio"));
    JPEGRadio = new QRadioButton(QStringLiteral("JPEG"));
    JPEGRadio->setObjectName(QStringLiteral("JPEGRadio"));
    // The group makes the three radios exclude one another; it is a child of the dialog and is
    // deleted with it.
    auto *formats = new QButtonGroup(this);
    for (QRadioButton *radio : {BMPRadio, GIFRadio, JPEGRadio}) {
        formats->addButton(radio);
        formatRow->addWidget(radio);
    }
    BMPRadio->setChecked(true);
    formatRow->addStretch(1);
    layout->addLayout(formatRow);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("OK"));
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);

    // Clicks only: filling the dialog from the options must not rewrite the stored path.
    connect(BMPRadio, &QRadioButton::clicked, this, &TExportPictureDlg::BMPRadioClick);
    connect(GIFRadio, &QRadioButton::clicked, this, &TExportPictureDlg::GIFRadioClick);
    connect(JPEGRadio, &QRadioButton::clicked, this, &TExportPictureDlg::JPEGRadioClick);
    connect(FolderBtn, &QPushButton::clicked, this, &TExportPictureDlg::FolderBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// setChecked does not emit clicked, so the path given stays as it is even when its extension
// differs from the format.
void TExportPictureDlg::SetChoice(const PictureExportChoice &choice)
{
    PathEdit->setText(choice.path.toQString());
    (choice.format == 2 ? GIFRadio : choice.format == 3 ? JPEGRadio : BMPRadio)->setChecked(true);
}

PictureExportChoice TExportPictureDlg::Choice() const
{
    return PictureExportChoice{platform::FilePath::fromQString(PathEdit->text()), checkedFormat()};
}

// BMP is the fallback, matching SetChoice, so the two agree on every format number from 1 to 3.
std::int16_t TExportPictureDlg::checkedFormat() const
{
    return GIFRadio->isChecked() ? 2 : JPEGRadio->isChecked() ? 3 : 1;
}

void TExportPictureDlg::replaceExtension()
{
    // An empty path stays empty; otherwise it would turn into a bare extension.
    if (PathEdit->text().isEmpty())
        return;
    PathEdit->setText(
        ReplacePathExtension(platform::FilePath::fromQString(PathEdit->text()), PictureExportExtension(checkedFormat()))
            .toQString());
}

void TExportPictureDlg::BMPRadioClick()
{
    // Checked here as well, so that a direct call has the same effect as a click, and before
    // replaceExtension, which reads the checked format.
    BMPRadio->setChecked(true);
    replaceExtension();
}

void TExportPictureDlg::GIFRadioClick()
{
    GIFRadio->setChecked(true);
    replaceExtension();
}

void TExportPictureDlg::JPEGRadioClick()
{
    JPEGRadio->setChecked(true);
    replaceExtension();
}

void TExportPictureDlg::FolderBtnClick()
{
    const std::string extension = PictureExportExtension(checkedFormat());
    // Passing true makes a cancelled choice come back empty, which leaves the path as it was.
    const platform::FilePath folder = SelectFolder(platform::FilePath::fromQString(PathEdit->text()), true);
    if (folder.empty())
        return;
    // The folder's own separator, so that a Windows-style stored path keeps its form.
    QString path = folder.toQString();
    // A backslash is used when the folder has backslashes and no slash: "C:\Pics" becomes
    // "C:\Pics\ImageFile" plus the extension. A folder with both, or with neither, gets a slash.
    const QChar separator = !path.contains(QLatin1Char('/')) && path.contains(QLatin1Char('\\')) ? QLatin1Char('\\')
                                                                                                 : QLatin1Char('/');
    // A folder that already ends in a separator, such as a root, gets no second one.
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += separator;
    PathEdit->setText(path + QStringLiteral("ImageFile") + QString::fromLatin1(extension));
}

platform::FilePath ReplacePathExtension(const platform::FilePath &path, const std::string &extension)
{
    // A name typed the Windows way ("C:\\Pictures\\a") has no extension in its folder part either.
    const QString text = path.toQString();
    const qsizetype nameStart = std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    // A dot before the last separator belongs to a folder. In "/a.b/pic" the dot is at 2 and the
    // separator at 4, so the whole text is kept and the extension added; "/a.b/pic.gif" is cut at
    // 8, to "/a.b/pic".
    const QString stem = dot < 0 || dot < nameStart ? text : text.left(dot);
    return platform::FilePath::fromQString(stem).appended(extension);
}

bool AskExportPicture(PictureExportChoice &choice)
{
    TExportPictureDlg *created = nullptr;
    // The pointer owns the dialog, so it is destroyed on Cancel and on OK alike.
    std::unique_ptr<TExportPictureDlg> dialog(CreateDialogForm(created));
    dialog->SetChoice(choice);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    choice = dialog->Choice();
    return true;
}

void RegisterExportPictureDialog()
{
    PictureHooks.askExportPicture.Register(AskExportPicture);
}
