#include "help/window/THelpForm.h"

#include "help/dialogs/TAboutDlg.h"
#include "help/utilities/HelpMessages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

THelpForm *HelpForm = nullptr;

namespace {

QString notThereYet()
{
    return QStringLiteral("This version of Tobrinel starts and shows its messages, but it cannot "
                          "read help documents yet: the topic pages, the contents, the index and "
                          "navigation are not there yet.");
}

} // namespace

THelpForm::THelpForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("Tobrinel"));
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    m_status = new QLabel(central);
    m_status->setObjectName(QStringLiteral("HelpStatus"));
    m_status->setWordWrap(true);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_status);
    setCentralWidget(central);
    m_status->setText(QStringLiteral("No help document is open.\n\n") + notThereYet());
    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    QAction *about = help->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("AboutItem"));
    connect(about, &QAction::triggered, this,
            [] { ShowHelpAbout(QStringLiteral("Tobrinel"), QCoreApplication::applicationVersion()); });
    resize(640, 420);
}

void THelpForm::openDocument(const QString &path)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    if (!info.isFile()) {
        HelpCustomMessage = GetHelpMessageText(1) + path;
        HelpError = kHelpCustomMessage;
        ShowHelpErrorOnce();
        m_status->setText(QStringLiteral("The help document was not found:\n") + path + QStringLiteral("\n\n")
                          + notThereYet());
        return;
    }
    m_documentPath = info.absoluteFilePath();
    setWindowTitle(QStringLiteral("Tobrinel - ") + info.completeBaseName());
    m_status->setText(QStringLiteral("Help document: ") + m_documentPath + QStringLiteral("\n\n") + notThereYet());
}

QString THelpForm::statusText() const
{
    return m_status->text();
}
