#include "help/window/THelpForm.h"

#include "help/model/HelpDocument.h"
#include "help/model/HelpViewState.h"
#include "help/storage/HelpFile.h"
#include "help/storage/HelpPictureLoader.h"
#include "help/dialogs/TAboutDlg.h"
#include "help/utilities/HelpMessages.h"
#include "platform/CodePage.h"
#include "platform/ToolTipDelay.h"

#include <QCloseEvent>
#include <QDir>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QMenuBar>
#include <QVBoxLayout>

#include <vector>

THelpForm *HelpForm = nullptr;

namespace {

QString notThereYet()
{
    return QStringLiteral("This version of Tobrinel reads help documents and lists their topics, but it cannot "
                          "show a topic yet: the topic pages, the contents, the index and navigation are not "
                          "there yet.");
}

} // namespace

THelpForm::THelpForm(QWidget *parent)
    : QMainWindow(parent), m_document(std::make_unique<HelpDocument>()), m_view(std::make_unique<HelpViewState>()),
      m_loader(new HelpPictureLoader(this))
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
    m_topics = new QTreeWidget(central);
    m_topics->setObjectName(QStringLiteral("TopicList"));
    m_topics->setHeaderLabels({QStringLiteral("Topic"), QStringLiteral("ID")});
    m_topics->header()->setStretchLastSection(false);
    m_topics->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_topics->setRootIsDecorated(true);
    m_topics->hide();
    layout->addWidget(m_topics, 1);
    setCentralWidget(central);
    m_status->setText(QStringLiteral("No help document is open.\n\n") + notThereYet());
    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    QAction *about = help->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("AboutItem"));
    connect(about, &QAction::triggered, this,
            [] { ShowHelpAbout(QStringLiteral("Tobrinel"), QCoreApplication::applicationVersion()); });
    resize(640, 420);

    connect(m_loader, &HelpPictureLoader::pictureLoaded, this, [this](int) { showStatus(); });
    connect(m_loader, &HelpPictureLoader::finished, this, [this] { showStatus(); });
    connect(m_loader, &HelpPictureLoader::pictureDamaged, this, [this](int, const QString &why) {
        showStatus();
        ShowInformation(why + QStringLiteral(" The document will not be saved over its file by itself."));
    });
}

THelpForm::~THelpForm()
{
    // The loader's thread ends before the document it was started for goes.
    m_loader->terminateAndWait();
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
    m_loader->terminateAndWait();
    ResetHelpDocument(*m_document);
    m_document->FileName = info.absoluteFilePath();
    m_documentPath = m_document->FileName;
    setWindowTitle(QStringLiteral("Tobrinel - ") + info.completeBaseName());
    const HelpReadOutcome outcome = ReadHelpFile(*m_document);
    // The document decides how soon hints show: half a second, or in effect never.
    platform::setToolTipDelay(m_document->ShowHints ? 500 : 1000000);
    m_loader->start(*m_document);
    listTopics();
    showStatus();
    // Told over the window that already shows what could be read.
    if (outcome == HelpReadOutcome::ReadInPart)
        ShowHelpErrorOnce();
}

void THelpForm::listTopics()
{
    m_topics->clear();
    const HelpDocument &doc = *m_document;
    // Each topic hangs under the last topic one level up; levels never rise by more than one, and a
    // file that says otherwise has its topic placed as deep as the tree allows.
    std::vector<QTreeWidgetItem *> path;
    for (int k = 1; k <= doc.TopicCount; ++k) {
        const TopicRec &topic = doc.TopicArray[k];
        const std::size_t depth = topic.Level <= 0 ? 0 : static_cast<std::size_t>(topic.Level);
        if (path.size() > depth)
            path.resize(depth);
        const QStringList columns = {topic.Title.isEmpty() ? QStringLiteral("(untitled)") : topic.Title,
                                     platform::fromCp1252(topic.ID)};
        auto *item = path.empty() ? new QTreeWidgetItem(m_topics, columns) : new QTreeWidgetItem(path.back(), columns);
        item->setExpanded(true);
        path.push_back(item);
    }
    m_topics->expandAll();
    m_topics->setVisible(doc.TopicCount > 0);
}

void THelpForm::showStatus()
{
    const HelpDocument &doc = *m_document;
    int pictures = 0, waiting = 0;
    for (int n = 1; n <= kMaxImages; ++n) {
        if (doc.ImagePixelStringArray[n].empty())
            continue;
        ++pictures;
        if (doc.ImageBitmaps[n].isNull() && !doc.ImageDamaged[n])
            ++waiting;
    }
    QString text = QStringLiteral("Help document: ") + QDir::toNativeSeparators(m_documentPath)
                   + QStringLiteral("\n%1 topics, %2 pictures").arg(doc.TopicCount).arg(pictures);
    if (waiting > 0)
        text += QStringLiteral(" (%1 still loading)").arg(waiting);
    text += QStringLiteral(".");
    if (doc.ReadInPart)
        text += QStringLiteral("\nThis document could be read only in part; it will not be saved over its file "
                               "by itself.");
    text += QStringLiteral("\n\n") + notThereYet();
    m_status->setText(text);
}

void THelpForm::closeEvent(QCloseEvent *event)
{
    m_loader->terminateAndWait();
    QMainWindow::closeEvent(event);
}

QString THelpForm::statusText() const
{
    return m_status->text();
}
