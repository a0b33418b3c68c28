/*
 * Lists the entries of one folder and hands the double-clicked one to the desktop. FormCreate
 * fills the list box and `paths` in step, so a row number in one is the index in the other, and
 * GuideListBoxDblClick uses that to get from the shortened name back to the full path. The target
 * is judged before it is opened; a refusal or a failed opening is reported through the shared help
 * error and leaves the dialog open. GuidesBtnClick runs the dialog modally on the folder beside
 * the program.
 */
#include "help/dialogs/TGuideDlg.h"

#include "help/dialogs/HelpDialogs.h"
#include "help/utilities/HelpMessages.h"
#include "platform/ShellOpen.h"
#include "runtime/files/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QListWidget>
#include <QVBoxLayout>

#include <memory>

TGuideDlg::TGuideDlg(const QString &folder, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GuideDlg"));
    setWindowTitle(QStringLiteral("Documents and Guides (Double-click To View)"));
    setFont(QFont(QStringLiteral("Arial")));
    auto *layout = new QVBoxLayout(this);
    GuideListBox = new QListWidget(this);
    GuideListBox->setObjectName(QStringLiteral("GuideListBox"));
    layout->addWidget(GuideListBox);
    connect(GuideListBox, &QListWidget::itemDoubleClicked, this, &TGuideDlg::GuideListBoxDblClick);
    resize(390, 223);
    FormCreate(folder);
}

void TGuideDlg::FormCreate(const QString &folder)
{
    GuideListBox->clear();
    // Emptied together with the list box: row i must stay entry i of `paths`, so sorting the list
    // box alone would open the wrong entry.
    paths.clear();
    // Files and folders alike; names of one or two characters are left out. Hidden entries are
    // the desktop's own bookkeeping, not guides.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot,
                                                             QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().size() <= 2)
            continue;
        const QString name = entry.fileName();
        // Only the last extension is cut: "Setup.v2.pdf" shows as "Setup.v2". A name whose only
        // dot comes first has dot 0 and is shown whole.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        GuideListBox->addItem(dot > 0 ? name.left(dot) : name);
        paths.append(entry.absoluteFilePath());
    }
}

void TGuideDlg::GuideListBoxDblClick()
{
    const int row = GuideListBox->currentRow();
    // A row can be current without being selected, so both are asked for.
    if (row < 0 || row >= paths.size() || GuideListBox->selectedItems().isEmpty())
        return;
    const QString path = paths.at(row);
    // The folder may hold anything: what would run is refused, and said so with what it is.
    const platform::DesktopTargetJudgement judged = platform::judgeDesktopTarget(path);
    if (judged.kind != platform::DesktopTarget::Document && judged.kind != platform::DesktopTarget::Folder) {
        HelpCustomMessage = QStringLiteral("UNABLE TO OPEN.  %1 was refused: it is %2, not a document, and the guides "
                                           "list opens documents only.")
                                .arg(path, judged.what);
        HelpError = kHelpCustomMessage;
        ShowHelpErrorOnce();
        return;
    }
    if (!platform::openDocumentWithAssociatedApplication(platform::FilePath::fromQString(path))) {
        HelpCustomMessage = QStringLiteral("UNABLE TO OPEN.  The desktop could not open: ") + path;
        HelpError = kHelpCustomMessage;
        ShowHelpErrorOnce();
        return;
    }
    accept();
}

QString HelpGuidesFolder()
{
    return QFileInfo(ProgramFilePath()).absolutePath() + QStringLiteral("/Documents and Guides");
}

void GuidesBtnClick(QWidget *parent)
{
    TGuideDlg *dlg = nullptr;
    std::unique_ptr<TGuideDlg> owner(CreateFixedDialog(dlg, HelpGuidesFolder(), parent));
    dlg->exec();
}
