#include "help/window/THelpForm.h"

#include "help/model/HelpDocument.h"
#include "help/HelpTopicServices.h"
#include "help/model/HelpViewState.h"
#include "help/render/HelpRender.h"
#include "help/storage/HelpFile.h"
#include "help/storage/HelpPictureLoader.h"
#include "help/dialogs/TAboutDlg.h"
#include "help/utilities/HelpMessages.h"
#include "platform/CodePage.h"
#include "platform/ToolTipDelay.h"
#include "runtime/draw/FontSubstitutes.h"

#include <QCloseEvent>
#include <QDir>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeWidget>
#include <QMenuBar>
#include <QVBoxLayout>

#include <vector>

THelpForm *HelpForm = nullptr;

namespace {

QString notThereYet()
{
    return QStringLiteral("Choose a topic in the list to read it. The Contents and Index pages, Back and Forward, "
                          "search and following links and actions by a click are not there yet.");
}

// Until the navigation decides where links lead, every link run is kept; an action run is kept when
// its number names an action of the document. Parameters are replaced once the parameter file is read.
class WindowTopicServices : public HelpTopicServices {
public:
    explicit WindowTopicServices(const HelpDocument &doc) : m_doc(doc) {}
    bool LinkIsShown(bool, const QString &) override { return true; }
    bool ActionIsShown(int n) override { return n >= 1 && n <= m_doc.ActionCount; }
    QString ParameterReplacement(const QString &text) override { return text; }

private:
    const HelpDocument &m_doc;
};

} // namespace

THelpForm::THelpForm(QWidget *parent)
    : QMainWindow(parent), m_document(std::make_unique<HelpDocument>()), m_view(std::make_unique<HelpViewState>()),
      m_loader(new HelpPictureLoader(this)), m_page(std::make_unique<TopicPage>())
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
    auto *splitter = new QSplitter(central);
    splitter->addWidget(m_topics);
    auto *reading = new QWidget(splitter);
    auto *readingLayout = new QVBoxLayout(reading);
    readingLayout->setContentsMargins(0, 0, 0, 0);
    m_topicTitle = new QLabel(reading);
    m_topicTitle->setObjectName(QStringLiteral("TopicTitle"));
    m_topicTitle->setTextFormat(Qt::PlainText);
    QFont titleFont = m_topicTitle->font();
    titleFont.setBold(true);
    m_topicTitle->setFont(titleFont);
    readingLayout->addWidget(m_topicTitle);
    m_scroll = new QScrollArea(reading);
    m_scroll->setObjectName(QStringLiteral("TopicScroll"));
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setBackgroundRole(QPalette::Base);
    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("TopicPicture"));
    m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll->setWidget(m_picture);
    readingLayout->addWidget(m_scroll, 1);
    splitter->addWidget(reading);
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter, 1);
    connect(m_topics, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { showTopic(item ? item->data(0, Qt::UserRole).toInt() : 0); });
    setCentralWidget(central);
    m_status->setText(QStringLiteral("No help document is open.\n\n") + notThereYet());
    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    QAction *about = help->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("AboutItem"));
    connect(about, &QAction::triggered, this,
            [] { ShowHelpAbout(QStringLiteral("Tobrinel"), QCoreApplication::applicationVersion()); });
    resize(900, 600);

    connect(m_loader, &HelpPictureLoader::pictureLoaded, this, [this](int) {
        showStatus();
        if (m_shownTopic != 0)
            drawPage(false);
    });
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
    m_shownTopic = 0;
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
        item->setData(0, Qt::UserRole, k);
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

void THelpForm::showTopic(int n)
{
    m_shownTopic = (n >= 1 && n <= m_document->TopicCount) ? n : 0;
    m_topicTitle->setText(m_shownTopic ? m_document->TopicArray[m_shownTopic].Title : QString());
    drawPage(true);
}

void THelpForm::drawPage(bool report)
{
    EnsureFontSubstitutes();
    m_page->width = std::max(100, m_scroll->viewport()->width());
    m_page->viewHeight = std::max(50, m_scroll->viewport()->height());
    WindowTopicServices services(*m_document);
    const QString body = m_shownTopic ? m_document->TopicArray[m_shownTopic].Body : QString();
    RenderTopic(body, true, *m_page, *m_document, *m_view, services, DocumentFonts(*m_document));
    m_picture->setPixmap(QPixmap::fromImage(m_page->picture));
    m_picture->resize(m_page->picture.size());
    if (report && !m_page->failure.isEmpty()) {
        HelpCustomMessage = QStringLiteral("The topic \"%1\" cannot be shown: %2")
                                .arg(m_document->TopicArray[m_shownTopic].Title, m_page->failure);
        HelpError = kHelpCustomMessage;
        ShowHelpErrorOnce();
    }
}

void THelpForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (m_shownTopic != 0)
        drawPage(false);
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
