/*
 * Runs the help window: it opens documents, fills the Contents and Index trees, and draws the
 * chosen topic. A selected tree node leads to ShowTopic, which draws the body and records it in
 * that page's history; a click in the picture is looked up among the hot areas and leads to
 * another topic, document or action. TreesReady, the histories' Recording flags and
 * m_quietPageChange keep the window's own changes from being taken for the reader's. Before a
 * document is replaced, the picture loader must be stopped and edits saved.
 */
#include "help/window/THelpForm.h"

#include "platform/FilePath.h"
#include "help/HelpTopicServices.h"
#include "help/window/HelpAuthoring.h"
#include "help/window/HelpActions.h"
#include "help/window/HelpFormControl.h"
#include "help/dialogs/TAboutDlg.h"
#include "help/markup/HelpConditions.h"
#include "help/model/HelpDocument.h"
#include "help/model/HelpViewState.h"
#include "help/navigation/HelpNavigation.h"
#include "help/render/HelpRender.h"
#include "help/storage/HelpFile.h"
#include "help/storage/HelpPictureLoader.h"
#include "help/window/HelpTreeViews.h"
#include "help/utilities/HelpMessages.h"
#include "help/utilities/HelpOptions.h"
#include "platform/CodePage.h"
#include "platform/FileOps.h"
#include "platform/ToolTipDelay.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/FontSubstitutes.h"
#include "runtime/dialogs/InputGuards.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// Must stay the role under which FillTopicTree and FillIndexTree number their nodes.
constexpr int kAbsoluteIndexRole = Qt::UserRole;
constexpr int kTitlePanelHeight = 28;

// A page's topic picture: as large as the topic, it paints only the part the scroll box shows,
// and reports where a mouse button went down and a click (released inside).
class TopicImageWidget : public QWidget {
public:
    // With this attribute Qt does not clear the background first, so PaintTopicPart has to cover
    // the whole rectangle it is given.
    explicit TopicImageWidget(const TopicPage &page) : m_page(page) { setAttribute(Qt::WA_OpaquePaintEvent); }
    std::function<void(QPoint)> pressed;
    std::function<void()> clicked;

    // Takes the size of the topic drawn last.
    void showTopic()
    {
        // At least as high as the view, so a short topic still fills it: a topic 200 high in a
        // view of 500 gives a picture 500 high. The lower bound of 1 keeps an undrawn page from
        // having no size.
        setFixedSize(std::max(1, m_page.width), std::max({1, m_page.viewHeight, m_page.topicHeight}));
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter canvas(this);
        PaintTopicPart(canvas, m_page, event->rect());
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (pressed)
            pressed(event->position().toPoint());
        QWidget::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QWidget::mouseReleaseEvent(event);
        if (clicked && rect().contains(event->position().toPoint()))
            clicked();
    }

private:
    // Belongs to the reading page, and rendering changes it in place. showTopic must be called
    // after each rendering, or the widget keeps the old size.
    const TopicPage &m_page;
};

struct BarButtonText {
    // Part of the object name, followed by the page's digit: "Back" becomes Back1Btn on Contents
    // and Back2Btn on Index.
    const char *name;
    const char *hint;
    QStyle::StandardPixmap icon;
};

// The seven buttons in BarButton order.
const std::array<BarButtonText, kBarButtonCount> &barButtonTexts()
{
    static const std::array<BarButtonText, kBarButtonCount> texts = {{
        {"Back", "Back", QStyle::SP_ArrowBack},
        {"Forward", "Forward", QStyle::SP_ArrowForward},
        {"Find", "Find Topics", QStyle::SP_FileDialogContentsView},
        {"Font", "Font", QStyle::SP_FileDialogDetailedView},
        {"Open", "Open", QStyle::SP_DialogOpenButton},
        {"Print", "Print", QStyle::SP_FileIcon},
        {"About", "About Tobrinel", QStyle::SP_MessageBoxInformation},
    }};
    return texts;
}

// Left and top belong to the rectangle, right and bottom do not: from 10 to 20, x = 10 hits and x
// = 20 misses. Rectangles that touch therefore never both claim a point.
bool insideLinkRect(QPoint p, int left, int top, int right, int bottom)
{
    return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom;
}

// An area has one or two rectangles, and a Top2 of 0 means there is no second one. It is a
// template because link and action areas are both tested here through the same field names.
template <class Area>
bool areaContains(const Area &area, QPoint p)
{
    return insideLinkRect(p, area.Left1, area.Top1, area.Right1, area.Bottom1)
           || (area.Top2 != 0 && insideLinkRect(p, area.Left2, area.Top2, area.Right2, area.Bottom2));
}

QString programFolder()
{
    return QFileInfo(ProgramFilePath()).absolutePath();
}

// Gives -1 for no node; stepHistory then shows the recorded topic by its title alone.
int absoluteIndexOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kAbsoluteIndexRole).toInt() : -1;
}

} // namespace

THelpForm::THelpForm(QWidget *parent)
    : QMainWindow(parent), m_document(new HelpDocument), m_view(std::make_unique<HelpViewState>()),
      m_loader(new HelpPictureLoader(this))
{
    InstallInputGuards();
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("Help"));
    // Both callbacks are asked at the time of use, so the services see the title the page has then
    // and the parameters read last.
    m_services = std::make_unique<NavigationTopicServices>(
        *m_document, [this](bool contents) { return m_pages[contents ? 0 : 1].title; },
        [this](const QString &text) { return ParameterReplacement(text); });

    m_pageControl = new QTabWidget(this);
    m_pageControl->setObjectName(QStringLiteral("PageControl"));
    // Contents comes first, because the Index page copies its button icons.
    buildReadingPage(true);
    buildReadingPage(false);
    m_editPage = new QWidget(m_pageControl);
    m_editPage->setObjectName(QStringLiteral("EditPage"));
    auto *editLayout = new QVBoxLayout(m_editPage);
    m_topicTree = new QTreeWidget(m_editPage);
    m_topicTree->setObjectName(QStringLiteral("TopicTreeView"));
    m_topicTree->setHeaderHidden(true);
    m_topicTree->viewport()->installEventFilter(this);
    editLayout->addWidget(m_topicTree);
    m_generalPage = new QWidget(m_pageControl);
    m_generalPage->setObjectName(QStringLiteral("GeneralPage"));
    m_pageControl->addTab(m_pages[0].page, QStringLiteral("Contents"));
    m_pageControl->addTab(m_pages[1].page, QStringLiteral("Index"));
    m_pageControl->addTab(m_editPage, QStringLiteral("Edit"));
    m_pageControl->addTab(m_generalPage, QStringLiteral("General"));
    // The authoring pages wait for the authoring mode.
    m_pageControl->setTabVisible(2, false);
    m_pageControl->setTabVisible(3, false);
    // Connected only now: adding the first tab makes it current, which would run pageChanged in
    // the middle of the setup.
    connect(m_pageControl, &QTabWidget::currentChanged, this, &THelpForm::pageChanged);
    setCentralWidget(m_pageControl);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("HelpStatus"));
    m_status->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(m_status, 1);
    m_status->setText(QStringLiteral("No help document is open."));

    buildAuthoringMenu();
    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    QAction *about = help->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("AboutItem"));
    connect(about, &QAction::triggered, this,
            [] { ShowHelpAbout(QStringLiteral("Tobrinel"), QCoreApplication::applicationVersion()); });
    resize(m_document->WindowWidth, m_document->WindowHeight);
    m_authoring = std::make_unique<HelpAuthoring>(*this);
    // Verify checks the parameters as the parameter file holds them now.
    m_authoring->reloadParameters = [this] { ReadParameterFile(); };
    // Whether other programs drive the window is decided now, once for the whole run.
    m_formControl = std::make_unique<HelpFormControl>(*this);
    m_controlFile = new HelpControlFile(this, *m_formControl, programFolder());
    m_controlFile->CheckControlFileMode();

    connect(m_loader, &HelpPictureLoader::pictureLoaded, this, [this](int) {
        showStatus();
        // The active page is drawn last, so the hot areas are those of the page in front.
        const bool contentsActive = m_pageControl->currentIndex() != 1;
        redrawPage(!contentsActive);
        redrawPage(contentsActive);
    });
    connect(m_loader, &HelpPictureLoader::finished, this, [this] { showStatus(); });
    connect(m_loader, &HelpPictureLoader::pictureDamaged, this, [this](int, const QString &why) {
        showStatus();
        ShowInformation(why + QStringLiteral(" The document will not be saved over its file by itself."));
    });
    // Comes last, as both calls clear widgets, trees and hot areas that have to exist by then.
    ResetHistory(true);
    ResetHistory(false);
    UpdateHistoryButtons();
    FormResize();
}

namespace {

// The document left to the program's end: held here, it is still reachable when the program ends,
// so a leak checker does not count it as lost.
HelpDocument *documentLeftToProgramEnd = nullptr;

} // namespace

void HelpDocumentRelease::operator()(HelpDocument *doc) const
{
    // The slot holds one document. A second one marked to be kept is deleted like an unmarked one.
    if (keep && !documentLeftToProgramEnd)
        documentLeftToProgramEnd = doc;
    else
        delete doc;
}

// Only marks the deleter. The document stays in use as before, and the mark takes effect when the
// window lets go of it.
void THelpForm::leaveDocumentToProgramEnd()
{
    m_document.get_deleter().keep = true;
}

THelpForm::~THelpForm()
{
    // The loader's thread ends before the document it was started for goes.
    m_loader->terminateAndWait();
}

void THelpForm::buildReadingPage(bool contentsPage)
{
    ReadingPage &p = pageOf(contentsPage);
    const QString prefix = contentsPage ? QStringLiteral("Contents") : QStringLiteral("Index");
    const QString digit = contentsPage ? QStringLiteral("1") : QStringLiteral("2");
    // Has to exist before the image widget below, which keeps a reference to it; replacing this
    // object later would leave the widget with a dead reference.
    p.topic = std::make_unique<TopicPage>();
    p.page = new QWidget(this);
    p.page->setObjectName(prefix + QStringLiteral("Page"));
    auto *layout = new QVBoxLayout(p.page);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *splitter = new QSplitter(p.page);
    splitter->setObjectName(prefix + QStringLiteral("Splitter"));
    layout->addWidget(splitter);

    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    if (!contentsPage) {
        m_searchLabel = new QLabel(QStringLiteral("Type Search Text:"), left);
        m_searchLabel->setObjectName(QStringLiteral("SearchLabel"));
        leftLayout->addWidget(m_searchLabel);
        m_indexSearch = new QLineEdit(left);
        m_indexSearch->setObjectName(QStringLiteral("IndexSearchEdit"));
        leftLayout->addWidget(m_indexSearch);
        connect(m_indexSearch, &QLineEdit::textChanged, this, &THelpForm::indexSearchChanged);
    }
    p.tree = new QTreeWidget(left);
    p.tree->setObjectName(prefix + QStringLiteral("TreeView"));
    p.tree->setHeaderHidden(true);
    p.tree->setUniformRowHeights(true);
    // A title wider than the pane is shown whole, the pane scrolling sideways to reach it.
    p.tree->header()->setStretchLastSection(false);
    p.tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    p.tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Mouse hints for the lines arrive at the viewport and not at the tree itself, so eventFilter
    // has to watch the viewport.
    p.tree->viewport()->installEventFilter(this);
    leftLayout->addWidget(p.tree);
    splitter->addWidget(left);
    if (contentsPage)
        connect(p.tree, &QTreeWidget::currentItemChanged, this, &THelpForm::contentsTreeChanged);
    else
        connect(p.tree, &QTreeWidget::currentItemChanged, this, &THelpForm::indexTreeChanged);

    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(2);
    p.titlePanel = new QWidget(right);
    p.titlePanel->setObjectName(prefix + QStringLiteral("TitlePanel"));
    p.titlePanel->setFixedHeight(kTitlePanelHeight);
    // A resize of the panel, also when only the splitter moves, leads through eventFilter to
    // FormResize, which places the buttons again.
    p.titlePanel->installEventFilter(this);
    p.titleSubPanel = new QWidget(p.titlePanel);
    p.titleSubPanel->setObjectName(prefix + QStringLiteral("TitleSubPanel"));
    p.titleSubPanel->move(0, 0);
    p.titleLabel = new QLabel(p.titleSubPanel);
    p.titleLabel->setObjectName(prefix + QStringLiteral("TitleLabel"));
    p.titleLabel->setTextFormat(Qt::PlainText);
    QFont titleFont = p.titleLabel->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 2);
    p.titleLabel->setFont(titleFont);
    p.titleLabel->move(4, 4);
    const auto &texts = barButtonTexts();
    for (int b = 0; b < kBarButtonCount; ++b) {
        auto *button = new QToolButton(p.titlePanel);
        button->setObjectName(QString::fromLatin1(texts[std::size_t(b)].name) + digit + QStringLiteral("Btn"));
        // The Index page's buttons show the Contents page's icons: the style reads a standard
        // icon's pictures from their files each time it is asked, a large part of making the
        // window.
        if (const QToolButton *same = contentsPage ? nullptr : pageOf(true).buttons[std::size_t(b)]) {
            button->setIcon(same->icon());
        } else {
            // Some themes' icons have no disabled form; the style greys one so that a disabled
            // button looks disabled.
            const QPixmap normal = style()->standardIcon(texts[std::size_t(b)].icon).pixmap(16, 16);
            QStyleOption option;
            option.initFrom(button);
            QIcon icon(normal);
            icon.addPixmap(style()->generatedIconPixmap(QIcon::Disabled, normal, &option), QIcon::Disabled);
            button->setIcon(icon);
        }
        button->setToolTip(QString::fromLatin1(texts[std::size_t(b)].hint));
        button->setAutoRaise(true);
        button->resize(22, 22);
        p.buttons[std::size_t(b)] = button;
    }
    // Nothing to print until a topic is shown.
    p.buttons[kBarPrint]->setEnabled(false);
    connect(p.buttons[kBarFont], &QToolButton::clicked, this, &THelpForm::FontBtnClick);
    connect(p.buttons[kBarPrint], &QToolButton::clicked, this, &THelpForm::PrintBtnClick);
    connect(p.buttons[kBarBack], &QToolButton::clicked, this, [this, contentsPage] { GoBack(contentsPage); });
    connect(p.buttons[kBarForward], &QToolButton::clicked, this, [this, contentsPage] { GoForward(contentsPage); });
    connect(p.buttons[kBarAbout], &QToolButton::clicked, this,
            [] { ShowHelpAbout(QStringLiteral("Tobrinel"), QStringLiteral("4.0.3")); });
    rightLayout->addWidget(p.titlePanel);

    p.scroll = new QScrollArea(right);
    p.scroll->setObjectName(prefix + QStringLiteral("ScrollBox"));
    p.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always there, so that drawing a long topic never narrows the page it was drawn for.
    p.scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    p.scroll->setBackgroundRole(QPalette::Base);
    auto *image = new TopicImageWidget(*p.topic);
    image->setObjectName(prefix + QStringLiteral("TopicImage"));
    // The click acts where the button went down, so a pointer that slides a little before the
    // release still follows the link it was pressed on.
    image->pressed = [this](QPoint point) { m_clickPoint = point; };
    image->clicked = [this, contentsPage] { ClickTopicImage(contentsPage, m_clickPoint); };
    p.image = image;
    p.scroll->setWidget(image);
    p.scroll->viewport()->installEventFilter(this);
    rightLayout->addWidget(p.scroll, 1);
    splitter->addWidget(right);
    splitter->setSizes({200, 600});
    // The topic side takes the width gained when the window grows, and the tree keeps its own.
    splitter->setStretchFactor(1, 1);
    // A handle wide enough to find and drag, so that long titles can be given room.
    splitter->setHandleWidth(6);
    splitter->setChildrenCollapsible(false);
    connect(splitter, &QSplitter::splitterMoved, this, [this] { FormResize(); });
}

HistoryRec &THelpForm::historyOf(bool contentsPage)
{
    return contentsPage ? m_view->ContentsHistory : m_view->IndexHistory;
}

// --- Opening --------------------------------------------------------------------------------------

void THelpForm::openDocument(const QString &path)
{
    // Titles and histories are emptied before the new document is read. ShowTopic skips a title
    // that is already shown, so a topic of the same name in the new document would otherwise not
    // be drawn.
    if (path.isEmpty())
        return;
    for (const bool contents : {true, false}) {
        pageOf(contents).title.clear();
        pageOf(contents).titleLabel->clear();
        ResetHistoryEntries(historyOf(contents));
    }
    UpdateHistoryButtons();
    // The extension is dropped because the caption is made from this name: "guide" gives "guide
    // Help", the text later calls compare with.
    OpenHelpFile(WithoutExtension(QFileInfo(path).absoluteFilePath()), "Contents");
}

// Opens a document and, if an ID is given, selects its topic. On false nothing was replaced: the
// checks come before the old document is emptied. The histories are left alone, so stepHistory and
// links can cross from one document to another.
bool THelpForm::OpenHelpFile(const QString &name, const std::string &topicID)
{
    QString base = name;
    // Either kind of slash may separate the folders: "docs\guide" and "docs/guide" both give the
    // caption "guide Help".
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString caption = base.mid(base.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral(" Help");
    // The caption is the "document open" marker: the same document is not read again.
    if (windowTitle() == caption) {
        if (topicID != CurrentTopicID())
            SelectTopicByID(topicID);
        return true;
    }
    const QString file = HelpDocumentFile(name, programFolder());
    // Looked at before anything opens, copies or creates it: a named pipe would block the program
    // for good, a link to a device would be written through and one that leads nowhere would have
    // a document made where it points.
    if (platform::examinePath(file) == platform::PathKind::NotAFile) {
        HelpCustomMessage = QStringLiteral("The help document was not opened:\n") + NotAFileText(file);
        HelpError = kHelpCustomMessage;
        ShowHelpErrorOnce();
        return false;
    }
    // A name that leads to no document is reported with its path; documents are made only by New,
    // so that a mistyped name leaves no file behind.
    if (!QFileInfo(file).isFile()) {
        HelpCustomMessage = GetHelpMessageText(1) + file;
        HelpError = kHelpCustomMessage;
        ShowHelpErrorOnce();
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The loader's thread was started on the document that is emptied below, so it has to end
    // first.
    m_loader->terminateAndWait();
    setWindowTitle(caption);
    ResetHelpDocument(*m_document);
    m_document->FileName = file;
    m_documentPath = file;
    const HelpReadOutcome outcome = ReadHelpFile(*m_document);
    if (m_document->ReadOnly) {
        // A read-only document can take its reading font from the options, looked up by its file
        // path. This has to happen before ApplyDocumentFont puts the font to use.
        if (const HelpReadingFont *font = FindReadingFont(AppOptions, platform::toCp1252(file))) {
            m_document->WindowsFont = font->FontName;
            m_document->WindowsSize = font->FontSize;
        }
    }
    ReadParameterFile();
    ApplyDocumentFont();
    // The document decides how soon hints show: half a second, or in effect never.
    platform::setToolTipDelay(m_document->ShowHints ? 500 : 1000000);
    placeWindow();
    FormResize();
    // Marks the editor's tree as belonging to the old document. It is refilled below in authoring
    // mode, and otherwise when ensureEditorTree is next called.
    m_editorTreeStale = true;
    BuildTopicTree(pageOf(true).tree);
    if (m_authoring->authoringMode())
        ensureEditorTree();
    // The Index tree is filled now only if it is in front. Otherwise it is just marked stale, and
    // ensureIndexTree fills it when it is first needed.
    if (m_pageControl->currentIndex() == 1) {
        m_view->IndexTreeStale = true;
        ensureIndexTree();
    } else {
        m_view->IndexTreeStale = true;
    }
    // Going back to Contents must not count as the reader changing pages: pageChanged would reset
    // the Contents history, which has to survive a step or a link into another document.
    m_quietPageChange = true;
    m_pageControl->setCurrentIndex(0);
    m_previousPage = 0;
    m_quietPageChange = false;
    // Started once the trees are filled. Each picture that arrives later redraws the pages through
    // the pictureLoaded connection.
    m_loader->start(*m_document);
    showStatus();
    QApplication::restoreOverrideCursor();
    // Told over the window that already shows what could be read.
    if (outcome == HelpReadOutcome::ReadInPart)
        ShowHelpErrorOnce();
    m_authoring->documentOpened();
    // With no ID nothing is selected here, and the caller decides what to show.
    if (!topicID.empty())
        SelectTopicByID(topicID);
    return true;
}

void THelpForm::placeWindow()
{
    const HelpDocument &doc = *m_document;
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // The place is that of the window's inside: a frame's position would creep by the title bar's
    // height each time a document is opened under a window manager that adds the frame later.
    if (doc.OpenFullScreen) {
        setGeometry(0, 0, area.width(), area.height() - 24);
    } else {
        QPoint at(doc.WindowLeft, doc.WindowTop);
        // On a screen of 1920 by 1080 a window of 800 by 600 gets left (1920 - 800) / 2 = 560 and
        // top (1080 - 600 - 24) / 2 = 228.
        if (doc.OpenCenter)
            at = {(area.width() - doc.WindowWidth) / 2, (area.height() - doc.WindowHeight - 24) / 2};
        else if (doc.OpenTopRight)
            at = {area.width() - doc.WindowWidth, 0};
        setGeometry(QRect(at, QSize(doc.WindowWidth, doc.WindowHeight)));
    }
    const bool wasVisible = isVisible();
    const bool minMax = !doc.OpenNoMinimize;
    // Changing a window flag makes Qt hide the window. So it is changed only when it differs, and
    // a window that was visible is shown again.
    if (windowFlags().testFlag(Qt::WindowMinMaxButtonsHint) != minMax) {
        setWindowFlag(Qt::WindowMinMaxButtonsHint, minMax);
        if (wasVisible)
            show();
    }
    if (doc.OpenNoResize) {
        setFixedSize(size());
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

// --- Trees ----------------------------------------------------------------------------------------

void THelpForm::BuildTopicTree(QTreeWidget *tree)
{
    HelpDocument &doc = *m_document;
    // The same filling serves the Contents tree and the editor's tree. Only Contents leaves topics
    // out by their condition, keeps its node list and has a history to protect.
    const bool contents = tree == pageOf(true).tree;
    tree->hide();
    // While this is off, the tree handlers ignore selection changes, which clearing and filling
    // the tree can cause.
    m_view->TreesReady = false;
    for (int n = 1; n <= doc.TopicCount; ++n)
        doc.TopicArray[n].Included = contents ? TopicConditionIsTrue(doc, n) : true;
    const bool recording = m_view->ContentsHistory.Recording;
    if (contents)
        m_view->ContentsHistory.Recording = false;
    // topics[k] is the topic number of tree node k; the two drift apart once a topic is left out.
    // With topic 2 excluded, topics holds 1, 3, 4, so node 1 is topic 3.
    std::vector<int> topics, levels;
    QStringList titles;
    const std::vector<char> included = IncludedTopics(doc);
    for (int n = 1; n < int(included.size()); ++n) {
        if (!included[std::size_t(n)])
            continue;
        topics.push_back(n);
        levels.push_back(doc.TopicArray[n].Level);
        titles.append(doc.TopicArray[n].Title);
    }
    std::vector<QTreeWidgetItem *> nodes = FillTopicTree(tree, titles, TopicTreeParents(levels));
    // The editor's tree follows each topic's own Expanded mark. Contents does so only if the
    // document asks for it, and otherwise starts collapsed.
    const bool expand = !contents || doc.ExpandContentsTopics;
    // Nodes are numbered in the order their topics were added.
    for (std::size_t k = 0; k < nodes.size(); ++k)
        nodes[k]->setExpanded(expand && doc.TopicArray[topics[k]].Expanded);
    if (contents) {
        // Filling the tree deleted the nodes the old list pointed to, so the list has to be
        // replaced along with them.
        pageOf(true).nodes = std::move(nodes);
        m_view->ContentsHistory.Recording = recording;
    }
    m_view->TreesReady = true;
    tree->show();
}

void THelpForm::ensureEditorTree()
{
    if (!m_editorTreeStale)
        return;
    m_editorTreeStale = false;
    // The editor shows every topic, and filling its tree marks them all included; what the reading
    // pages show was decided when the Contents tree was filled, and stays so.
    HelpDocument &doc = *m_document;
    std::vector<char> included(std::size_t(doc.TopicCount) + 1);
    for (int n = 1; n <= doc.TopicCount; ++n)
        included[std::size_t(n)] = doc.TopicArray[n].Included ? 1 : 0;
    // BuildTopicTree leaves TreesReady on. The earlier value is put back, so that a caller that
    // had muted the tree handlers still has them muted.
    const bool ready = m_view->TreesReady;
    BuildTopicTree(m_topicTree);
    for (int n = 1; n <= doc.TopicCount; ++n)
        doc.TopicArray[n].Included = included[std::size_t(n)] != 0;
    m_view->TreesReady = ready;
}

void THelpForm::buildIndexTree()
{
    const HelpDocument &doc = *m_document;
    ReadingPage &p = pageOf(false);
    m_view->TreesReady = false;
    m_view->IndexHistory.Recording = false;
    // This is a row number of the old tree and means nothing in the new one.
    m_searchOpenedWord = -1;
    // A stored index is used only if it is present and not empty; otherwise the entries come from
    // the topics' keywords. pageChanged empties the stored text after authoring to force the
    // second way.
    const PreCompiledIndex &precompiled = doc.PreCompiledIndexWindows;
    p.nodes = FillIndexTree(p.tree, precompiled.present && !precompiled.text.isEmpty() ? IndexFromText(precompiled.text)
                                                                                       : IndexFromKeywords(doc));
    m_view->IndexHistory.Recording = true;
    m_view->TreesReady = true;
}

// Has to run before the Index tree is read or shown. After opening a document or leaving the
// authoring pages, the tree may still hold the earlier index words.
void THelpForm::ensureIndexTree()
{
    if (!m_view->IndexTreeStale)
        return;
    buildIndexTree();
    m_view->IndexTreeStale = false;
}

// Takes the first node with this text in tree order; the Index list holds words as well as topics.
// The topic is shown by the tree's change handler, which does not run if the node is already the
// current one.
bool THelpForm::SelectTreeNodeByTitle(QTreeWidget *tree, const QString &title)
{
    const std::vector<QTreeWidgetItem *> &nodes = tree == pageOf(true).tree ? pageOf(true).nodes : pageOf(false).nodes;
    for (QTreeWidgetItem *node : nodes) {
        if (node->text(0) == title) {
            tree->setCurrentItem(node);
            return true;
        }
    }
    return false;
}

// Works on the Contents tree whichever page is in front. An unknown ID changes nothing.
void THelpForm::SelectTopicByID(const std::string &id)
{
    const int n = TopicIndexOfID(*m_document, id);
    if (n == 0)
        return;
    const QString &title = m_document->TopicArray[n].Title;
    // With repeated titles the last matching node is taken. If the topic has no node, for instance
    // because its condition left it out, the selection is cleared and the page keeps what it
    // shows.
    QTreeWidgetItem *found = nullptr;
    for (QTreeWidgetItem *node : pageOf(true).nodes)
        if (node->text(0) == title)
            found = node;
    pageOf(true).tree->setCurrentItem(found);
}

// Goes from the selected node's text to a topic of that title. The result is empty on the
// authoring pages, with nothing selected, or when no topic bears the text.
std::string THelpForm::CurrentTopicID() const
{
    const int active = m_pageControl->currentIndex();
    if (active != 0 && active != 1)
        return {};
    const QTreeWidgetItem *item = m_pages[std::size_t(active)].tree->currentItem();
    if (!item)
        return {};
    const int n = TopicIndexOf(*m_document, item->text(0));
    return n == 0 ? std::string() : m_document->TopicArray[n].ID;
}

void THelpForm::contentsTreeChanged(QTreeWidgetItem *item)
{
    if (!m_view->TreesReady || !item)
        return;
    ShowTopic(item->text(0), true);
}

void THelpForm::ShowFirstContentsTopic()
{
    ReadingPage &p = pageOf(true);
    // Does nothing once a topic is shown or selected, so it cannot replace a reader's choice.
    // Selecting the first node shows its topic through contentsTreeChanged.
    if (!ContentsPageActive() || !p.title.isEmpty() || p.tree->currentItem() || p.nodes.empty())
        return;
    p.tree->setCurrentItem(p.nodes.front());
}

void THelpForm::indexTreeChanged(QTreeWidgetItem *item)
{
    if (!m_view->TreesReady || !m_indexChangeEnabled || !item)
        return;
    if (item->parent() == nullptr) {
        // An index word opens and shows its first topic.
        item->setExpanded(true);
        if (item->childCount() == 0)
            return;
        QTreeWidgetItem *first = item->child(0);
        // This runs the handler again for the child, which shows the topic. The ShowTopic call
        // after it then finds the title already shown and returns without a second history entry.
        pageOf(false).tree->setCurrentItem(first);
        ShowTopic(first->text(0), false);
    } else {
        ShowTopic(item->text(0), false);
    }
}

void THelpForm::indexSearchChanged(const QString &text)
{
    ensureIndexTree();
    QTreeWidget *tree = pageOf(false).tree;
    QStringList words;
    words.reserve(tree->topLevelItemCount());
    for (int k = 0; k < tree->topLevelItemCount(); ++k)
        words.append(tree->topLevelItem(k)->text(0));
    // A negative result means that no word fits the typed text; the selection then stays where it
    // is.
    const int match = IndexSearchMatch(words, text);
    // The word the search opened closes again when the typed prefix leaves it; a word the reader
    // opened stays open.
    if (m_searchOpenedWord >= 0 && m_searchOpenedWord != match && m_searchOpenedWord < tree->topLevelItemCount())
        tree->topLevelItem(m_searchOpenedWord)->setExpanded(false);
    if (m_searchOpenedWord != match)
        m_searchOpenedWord = -1;
    if (match >= 0) {
        QTreeWidgetItem *word = tree->topLevelItem(match);
        // Only a word that this search opened is remembered. If "pr" opens row 7 and "pri" still
        // matches it, wasOpen is true and row 7 stays remembered. If the next letter leads to row
        // 9, row 7 is closed again and row 9 takes its place, unless the reader had opened it
        // already.
        const bool wasOpen = word->isExpanded();
        tree->setCurrentItem(word);
        if (!wasOpen && word->isExpanded())
            m_searchOpenedWord = match;
    }
}

// --- Showing topics and the histories -------------------------------------------------------------

void THelpForm::ShowTopic(const QString &title, bool contentsPage)
{
    ReadingPage &p = pageOf(contentsPage);
    if (title.isEmpty()) {
        p.title.clear();
        p.titleLabel->clear();
        drawPage(contentsPage, QString(), false);
        return;
    }
    // A title already shown is neither drawn nor recorded again. Code that needs a fresh drawing,
    // such as a step into another document, clears p.title first.
    if (title == p.title)
        return;
    const HelpDocument &doc = *m_document;
    int n = 0;
    // Titles may repeat under different conditions, so the first topic whose condition holds is
    // taken. If there is none, the page stays as it is.
    for (int k = 1; k <= doc.TopicCount && n == 0; ++k)
        if (doc.TopicArray[k].Title == title && TopicConditionIsTrue(doc, k))
            n = k;
    if (n == 0)
        return;
    // Set before drawing, since the topic services handed to the renderer read the page's title.
    p.title = title;
    p.titleLabel->setText(title);
    p.titleLabel->adjustSize();
    drawPage(contentsPage, doc.TopicArray[n].Body, true);
    HistoryRec &history = historyOf(contentsPage);
    // The node number is stored along with title and file, so that going back can select the same
    // node among several with one title. It is -1 when no node is selected.
    AddToHistory(history, title, m_document->FileName, absoluteIndexOf(p.tree->currentItem()));
    UpdateHistoryButtons();
}

void THelpForm::ResetHistory(bool contentsPage)
{
    ReadingPage &p = pageOf(contentsPage);
    ResetHistoryEntries(historyOf(contentsPage));
    // Clearing the selection must not be taken for the reader's choice. The earlier value is put
    // back afterwards, as a caller may have the handlers muted already.
    const bool ready = m_view->TreesReady;
    m_view->TreesReady = false;
    p.tree->setCurrentItem(nullptr);
    m_view->TreesReady = ready;
    p.title.clear();
    p.titleLabel->clear();
    if (!contentsPage) {
        ClearIndexTopic(*p.topic);
        p.buttons[kBarPrint]->setEnabled(false);
        // A blank page has nothing to click; the areas of the topic drawn before are not its own.
        if (m_areasPage == 1) {
            m_view->LinkCount = 0;
            m_view->ActionLinkCount = 0;
            m_areasPage = -1;
        }
        static_cast<TopicImageWidget *>(p.image)->showTopic();
    }
    // Contents begins again at its first node, whose selection draws it and makes the first
    // history entry. The Index page stays blank until something is chosen.
    if (m_document->TopicCount == 0)
        ShowTopic(QString(), contentsPage);
    else if (contentsPage && !p.nodes.empty())
        p.tree->setCurrentItem(p.nodes.front());
    UpdateHistoryButtons();
}

void THelpForm::UpdateHistoryButtons()
{
    for (const bool contents : {true, false}) {
        const HistoryRec &history = historyOf(contents);
        pageOf(contents).buttons[kBarBack]->setEnabled(CanGoBack(history));
        pageOf(contents).buttons[kBarForward]->setEnabled(CanGoForward(history));
    }
}

void THelpForm::GoBack(bool contentsPage)
{
    if (CanGoBack(historyOf(contentsPage)))
        stepHistory(contentsPage, -1);
}

void THelpForm::GoForward(bool contentsPage)
{
    if (CanGoForward(historyOf(contentsPage)))
        stepHistory(contentsPage, 1);
}

// Moves one entry back or forward, reopening the entry's document if it is another one. The
// callers have checked that the entry exists. Recording is off meanwhile, so that showing an old
// entry does not add a new one.
void THelpForm::stepHistory(bool contentsPage, int step)
{
    HistoryRec &history = historyOf(contentsPage);
    ReadingPage &p = pageOf(contentsPage);
    const auto at = std::size_t(history.Current + step);
    // Current is moved only after the file check below, so a document that is gone leaves the
    // history where it was.
    const QString file = history.Files[at];
    if (file != m_document->FileName) {
        if (!QFileInfo(file).isFile()) {
            // The entry's document went away: say so and stay where the reader is.
            HelpCustomMessage = GetHelpMessageText(1) + file;
            HelpError = kHelpCustomMessage;
            ShowHelpErrorOnce();
            return;
        }
        saveIfEdited();
        // Cleared so that the topic is drawn even if it has the same title in the other document.
        p.title.clear();
        p.titleLabel->clear();
        history.Recording = false;
        OpenHelpFile(WithoutExtension(file), std::string());
        // OpenHelpFile always ends on the Contents page; the step has to finish on the page it
        // began on.
        makePageActive(contentsPage);
    }
    history.Current += step;
    // Switched off once more, because filling the Index tree for the reopened document turns that
    // page's recording back on.
    history.Recording = false;
    const int node = history.NodeIndexes[at];
    const QString title = history.Titles[at];
    // The entry may have had no node, or the tree may hold fewer nodes now. The selection is then
    // cleared quietly and the topic shown by its title.
    if (node < 0 || node >= int(p.nodes.size())) {
        const bool ready = m_view->TreesReady;
        m_view->TreesReady = false;
        p.tree->setCurrentItem(nullptr);
        m_view->TreesReady = ready;
        ShowTopic(title, contentsPage);
    } else if (p.tree->currentItem() == p.nodes[std::size_t(node)]) {
        ShowTopic(p.nodes[std::size_t(node)]->text(0), contentsPage);
    } else {
        // The change handler shows the topic. The branch above needs a direct call, since
        // selecting the node that is already current raises no signal.
        p.tree->setCurrentItem(p.nodes[std::size_t(node)]);
    }
    UpdateHistoryButtons();
    history.Recording = true;
}

// Brings a reading page to the front without pageChanged, which would reset its history. What that
// handler otherwise does is done here: the Index tree is filled and m_previousPage is kept up to
// date.
void THelpForm::makePageActive(bool contentsPage)
{
    if (!contentsPage)
        ensureIndexTree();
    m_quietPageChange = true;
    m_pageControl->setCurrentIndex(contentsPage ? 0 : 1);
    m_previousPage = m_pageControl->currentIndex();
    m_quietPageChange = false;
}

void THelpForm::pageChanged(int index)
{
    if (m_quietPageChange)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int previous = m_previousPage;
    m_previousPage = index;
    // The Edit page's fields are put into the topic table before any tree is rebuilt from it.
    if (previous == 2)
        m_authoring->CommitTopicEdits();
    const bool fromAuthoring = previous == 2 || previous == 3;
    // Merely entering an authoring page marks the document as edited; saveIfEdited goes by this
    // mark.
    if (index == 2 || index == 3)
        m_edited = true;
    // Titles, levels, conditions and keywords may have changed. Contents is filled again at once,
    // and the stored index is dropped so that the Index is made from the keywords when next
    // needed.
    if ((index == 0 || index == 1) && fromAuthoring) {
        BuildTopicTree(pageOf(true).tree);
        m_document->PreCompiledIndexWindows.text.clear();
        m_view->IndexTreeStale = true;
    }
    if (index == 1) {
        ensureIndexTree();
        ResetHistory(false);
        m_indexSearch->setFocus();
    } else if (index == 0) {
        // Entering a reading page starts its history anew. Contents then shows its first topic,
        // while the Index above is left blank with the cursor in the search field.
        ResetHistory(true);
        if (QTreeWidgetItem *item = pageOf(true).tree->currentItem())
            ShowTopic(item->text(0), true);
    }
    QApplication::restoreOverrideCursor();
}

// --- Clicks ---------------------------------------------------------------------------------------

void THelpForm::ClickTopicImage(bool contentsPage, QPoint point)
{
    // The areas belong to the topic drawn last; on the other page they would name places that
    // page does not show.
    if (m_areasPage != (contentsPage ? 0 : 1))
        return;
    const HelpViewState &view = *m_view;
    // Found before the link is followed: following it draws another topic and its areas.
    int action = 0;
    // Areas are numbered from 1. The count is held to the array's limit, so that a larger one
    // cannot read past the end.
    for (int k = 1; k <= std::min(view.ActionLinkCount, kMaxActionLinkAreas) && action == 0; ++k)
        if (areaContains(view.ActionLinkArray[std::size_t(k)], point))
            action = view.ActionLinkArray[std::size_t(k)].ActionNumber;
    for (int k = 1; k <= std::min(view.LinkCount, kMaxLinkAreas); ++k) {
        const LinkRec &area = view.LinkArray[std::size_t(k)];
        if (!areaContains(area, point))
            continue;
        // The topic's own links come before the document's global ones, so a topic can give a word
        // another target.
        const int topic = TopicIndexOf(*m_document, pageOf(contentsPage).title);
        QString target = FindTopicLink(*m_document, topic, area.Text).title;
        if (target.isEmpty())
            target = FindGlobalLink(*m_document, area.Text).title;
        if (!target.isEmpty())
            followLink(target, contentsPage);
        // The loop must end here: following the link drew another topic, and the area array now
        // describes that one.
        break;
    }
    // Link and action areas may cover the same spot. The link is followed first, so the action
    // runs on the page it led to.
    if (action != 0)
        runAction(action);
}

void THelpForm::followLink(QString target, bool contentsPage)
{
    // A leading bracket names a topic in another document. LoadExternalFile opens that document
    // and cuts target down to the bare title for the search below.
    if (target.startsWith(QLatin1Char('[')) && !LoadExternalFile(target, contentsPage))
        return;
    // On Contents a title without a node is not followed. On the Index a topic need not stand
    // under any word, so it is shown directly.
    if (contentsPage)
        SelectTreeNodeByTitle(pageOf(true).tree, target);
    else if (!SelectTreeNodeByTitle(pageOf(false).tree, target))
        ShowTopic(target, false);
}

bool THelpForm::LoadExternalFile(QString &target, bool contentsPage)
{
    const ExternalLink link = SplitExternalLink(target, QFileInfo(m_document->FileName).absolutePath());
    if (!link.valid) {
        HelpError = 14;
        ShowHelpErrorOnce();
        return false;
    }
    const QString file = HelpDocumentFile(link.documentName, programFolder());
    // Checked before anything is saved or cleared, so that a broken link leaves the reader's page
    // as it was.
    if (!QFileInfo(file).isFile()) {
        // A link never creates the document it names.
        HelpCustomMessage = GetHelpMessageText(1) + file;
        HelpError = kHelpCustomMessage;
        ShowHelpErrorOnce();
        return false;
    }
    target = link.title;
    saveIfEdited();
    ReadingPage &p = pageOf(contentsPage);
    p.title.clear();
    p.titleLabel->clear();
    // Opened without a topic, as followLink selects the title afterwards. The page has to be
    // brought back to the front, since opening ends on Contents.
    const bool opened = OpenHelpFile(link.documentName, std::string());
    makePageActive(contentsPage);
    return opened;
}

void THelpForm::runAction(int number)
{
    // Action numbers start at 1 and are bounded by the document's count as well as the array's
    // limit; other numbers are ignored.
    if (number < 1 || number > m_document->ActionCount || number > kMaxActions)
        return;
    RunAction(*this, number);
}

void THelpForm::documentRenamed(const QString &file)
{
    m_documentPath = file;
    showStatus();
}

void THelpForm::saveIfEdited()
{
    // What is still in the editor's fields and the link grid goes into the document first, or the
    // save below would miss it.
    m_authoring->CommitTopicEdits();
    m_authoring->ReadGlobalLinkGrid();
    // Reading alone never rewrites a document; a document read in part is left alone by the
    // automatic save.
    if (!m_edited || m_document->ReadOnly || m_document->FileName.isEmpty())
        return;
    HelpSaveOptions options;
    options.kind = HelpSaveKind::Automatic;
    if (m_document->ReadInPart) {
        // What could not be read would be gone from the file for good: it is written over only
        // with the user's Yes.
        const QString question =
            QStringLiteral("The help document %1 was read only in part.  Save your changes over its file?  What "
                           "could not be read will then be missing from it.  With No your changes are not saved and "
                           "the file stays as it is.")
                .arg(QDir::toNativeSeparators(m_document->FileName));
        BoxRequest request{BoxKind::YesNo, {}, platform::toCp1252(question), question.toStdString()};
        request.noByDefault = true;
        if (AskThroughSeam(request, BoxAnswer::No) != BoxAnswer::Yes) {
            // After a No the mark is cleared, so the question does not come up again until an
            // authoring page is entered once more.
            m_edited = false;
            return;
        }
        // The user's Yes makes this a requested save; an automatic one does not write over a
        // document read in part.
        options.kind = HelpSaveKind::Requested;
    }
    if (WriteHelpFile(*m_document, options) == HelpSaveOutcome::Failed)
        ShowHelpErrorOnce();
}

// --- Drawing and layout ---------------------------------------------------------------------------

void THelpForm::drawPage(bool contentsPage, const QString &body, bool report)
{
    ReadingPage &p = pageOf(contentsPage);
    EnsureFontSubstitutes();
    // The lower bounds give the renderer a workable page even when the pane is tiny or not laid
    // out yet.
    p.topic->width = std::max(100, p.scroll->viewport()->width());
    p.topic->viewHeight = std::max(50, p.scroll->viewport()->height());
    RenderTopic(body, contentsPage, *p.topic, *m_document, *m_view, *m_services, DocumentFonts(*m_document));
    // The hot areas in m_view are shared by both pages and belong to the last one drawn.
    // ClickTopicImage compares this value before using them.
    m_areasPage = contentsPage ? 0 : 1;
    p.buttons[kBarPrint]->setEnabled(p.topic->printEnabled);
    static_cast<TopicImageWidget *>(p.image)->showTopic();
    // Only a newly shown topic reports a failure. redrawPage reports none, or each resize would
    // bring the message again.
    if (report && !p.topic->failure.isEmpty()) {
        HelpCustomMessage = QStringLiteral("The topic \"%1\" cannot be shown: %2").arg(p.title, p.topic->failure);
        HelpError = kHelpCustomMessage;
        ShowHelpErrorOnce();
    }
}

void THelpForm::redrawPage(bool contentsPage)
{
    ReadingPage &p = pageOf(contentsPage);
    // With no kept text there is no topic to lay out again. Otherwise the kept text is rendered
    // for the new size, without touching title or history.
    if (p.topic->keptText.isEmpty())
        return;
    p.topic->width = std::max(100, p.scroll->viewport()->width());
    p.topic->viewHeight = std::max(50, p.scroll->viewport()->height());
    RerenderTopic(contentsPage, *p.topic, *m_document, *m_view, *m_services, DocumentFonts(*m_document));
    m_areasPage = contentsPage ? 0 : 1;
    static_cast<TopicImageWidget *>(p.image)->showTopic();
}

void THelpForm::FormResize()
{
    for (const bool contents : {true, false}) {
        ReadingPage &p = pageOf(contents);
        // Positions depend on the title panel's width and on the document's button settings, so
        // this also has to run after a document is opened.
        const auto places = PlaceBarButtons(*m_document, p.titlePanel->width());
        for (int b = 0; b < kBarButtonCount; ++b) {
            QToolButton *button = p.buttons[std::size_t(b)];
            button->setVisible(places[std::size_t(b)].visible);
            button->move(places[std::size_t(b)].left, (kTitlePanelHeight - button->height()) / 2);
        }
        // The title ends where the Back button begins, so a long one is cut off there and does not
        // run under the buttons.
        p.titleSubPanel->resize(std::max(0, places[kBarBack].left - p.titleSubPanel->x()), kTitlePanelHeight);
    }
    const PageCaptions captions = CustomPageCaptions(m_document->CustomTitles);
    m_pageControl->setTabText(0, captions.contents);
    m_pageControl->setTabText(1, captions.index);
    m_searchLabel->setText(captions.search);
    m_pageControl->setTabVisible(1, !m_document->HideIndex);
}

void THelpForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

bool THelpForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        for (const bool contents : {true, false}) {
            ReadingPage &p = pageOf(contents);
            if (watched == p.titlePanel)
                FormResize();
            // The topic is drawn again for the new width of the page in front.
            const bool active = m_pageControl->currentIndex() == (contents ? 0 : 1);
            // Only a new width changes the line breaks, so a change of height alone does not draw
            // the topic again. The page behind is left as it is.
            if (watched == p.scroll->viewport() && active && p.topic->width != p.scroll->viewport()->width())
                redrawPage(contents);
        }
    }
    if (event->type() == QEvent::ToolTip) {
        // A title the narrow pane cuts off is read whole in the line's hint.
        for (QTreeWidget *tree : {pageOf(true).tree, pageOf(false).tree, m_topicTree}) {
            if (watched != tree->viewport())
                continue;
            auto *help = static_cast<QHelpEvent *>(event);
            if (const QTreeWidgetItem *item = tree->itemAt(help->pos()))
                QToolTip::showText(help->globalPos(), item->text(0), tree->viewport());
            else
                QToolTip::hideText();
            // Handled whether or not a line was hit, so that the tree does not show a hint of its
            // own as well.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void THelpForm::closeEvent(QCloseEvent *event)
{
    if (m_startedEmbedded) {
        // Started by automation: the first request to close is refused.
        m_startedEmbedded = false;
        event->ignore();
        return;
    }
    // Ended before saving, so that the loader's thread is not at work on the document while it is
    // written.
    m_loader->terminateAndWait();
    saveIfEdited();
    m_controlFile->windowClosing();
    // The name is recorded only if the option already holds one; an empty option stays empty. It
    // goes in without its extension.
    if (!AppOptions.LastOpenedDocument.empty() && !m_document->FileName.isEmpty())
        RecordLastOpenedDocument(AppOptions, WithoutExtension(m_document->FileName));
    QMainWindow::closeEvent(event);
}

void THelpForm::showStatus()
{
    const HelpDocument &doc = *m_document;
    int pictures = 0, waiting = 0;
    for (int n = 1; n <= kMaxImages; ++n) {
        if (doc.ImagePixelStringArray[n].empty())
            continue;
        ++pictures;
        // A damaged picture counts as a picture but not as waiting, since it will never arrive. Of
        // five pictures with two loaded and one damaged, two are still loading.
        if (doc.ImageBitmaps[n].isNull() && !doc.ImageDamaged[n])
            ++waiting;
    }
    QString text = QDir::toNativeSeparators(m_documentPath)
                   + QStringLiteral(" - %1 %2, %3 %4")
                         .arg(doc.TopicCount)
                         .arg(doc.TopicCount == 1 ? QStringLiteral("topic") : QStringLiteral("topics"))
                         .arg(pictures)
                         .arg(pictures == 1 ? QStringLiteral("picture") : QStringLiteral("pictures"));
    if (waiting > 0)
        text += QStringLiteral(" (%1 still loading)").arg(waiting);
    // Being read in part is told before being read-only, and only one of the two is shown. The
    // read-only hint appears in authoring mode alone, where saving matters.
    if (doc.ReadInPart)
        text += QStringLiteral(". The document was read only in part: it will not be saved over its file by itself.");
    else if (doc.ReadOnly && m_authoring && m_authoring->authoringMode())
        text += QStringLiteral(". ") + ReadOnlyDocumentHint();
    m_status->setText(text);
}

// Any page but the Index counts as Contents here, the authoring pages included.
bool THelpForm::ContentsPageActive() const
{
    return m_pageControl->currentIndex() != 1;
}

QString THelpForm::statusText() const
{
    return m_status->text();
}
