/*
 * Lets an author edit a help document inside the help window: the Edit and General pages are built
 * on first need, one topic at a time moves between the document's table and the fields, and the
 * topic, tag and file commands run from here. m_loadedTopic is the number of the topic whose text
 * the fields hold, 0 for none. Commands that reshape the table first store the fields with
 * CommitTopicEdits, then change the table, then call rebuildTree, which loads a topic afresh. In
 * another order, old field text could land under a number that now belongs to a different topic.
 */
#include "help/window/HelpAuthoring.h"

#include "help/authoring/HelpVerify.h"
#include "help/authoring/TopicEditing.h"
#include "help/authoring/TopicListText.h"
#include "help/authoring/TopicTags.h"
#include "help/dialogs/HelpDialogs.h"
#include "help/dialogs/HelpTopicLists.h"
#include "help/dialogs/TActionDefnDlg.h"
#include "help/dialogs/TImageDefnDlg.h"
#include "help/dialogs/TListItemDefnDlg.h"
#include "help/dialogs/TTableRefDlg.h"
#include "help/window/TFindReplaceDlg.h"
#include "help/dialogs/TFindTopicsDlg.h"
#include "help/dialogs/TLinkDefnDlg.h"
#include "help/dialogs/TListTopicsDlg.h"
#include "help/dialogs/TMoveTopicDlg.h"
#include "help/dialogs/TConditionalDlg.h"
#include "help/dialogs/TGuideDlg.h"
#include "help/dialogs/TVerifyDlg.h"
#include "help/dialogs/TVerifyOptionsDlg.h"
#include "help/model/HelpDocument.h"
#include "help/model/HelpViewState.h"
#include "help/navigation/HelpNavigation.h"
#include "help/storage/HelpFile.h"
#include "help/utilities/HelpMessages.h"
#include "help/utilities/HelpOptions.h"
#include "help/utilities/HelpTextFiles.h"
#include "help/window/THelpForm.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/FilePickers.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QRadioButton>
#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <memory>

namespace {

// Positions in the window's tab control. Leaving authoring mode hides these two pages and falls
// back to page 0 if one of them was showing.
constexpr int kEditPageIndex = 2;
constexpr int kGeneralPageIndex = 3;

// Tree nodes keep a number counted from 0, while the topic table counts from 1: a node holding 4
// is topic 5. No node gives 0, which stands for "no topic" throughout.
int topicOfNode(const QTreeWidgetItem *item)
{
    return item ? item->data(0, Qt::UserRole).toInt() + 1 : 0;
}

// A table widget has no item for a cell that was never filled, so a missing item reads as empty
// text.
QString cell(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Creates an item only when there is text to hold; an existing item is reused, and an empty text
// blanks it.
void setCell(QTableWidget *grid, int row, int column, const QString &text)
{
    if (QTableWidgetItem *item = grid->item(row, column))
        item->setText(text);
    else if (!text.isEmpty())
        grid->setItem(row, column, new QTableWidgetItem(text));
}

// The number of rows is fixed at the limit of the list it shows, so row r stands for entry r + 1
// and there is no command to add rows.
QTableWidget *linkGrid(QWidget *parent, const char *name, int rows)
{
    auto *grid = new QTableWidget(rows, 2, parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setHorizontalHeaderLabels({QStringLiteral("Matching Words"), QStringLiteral("Topic Title")});
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->verticalHeader()->setDefaultSectionSize(20);
    return grid;
}

QString unavailable(const char *what, const char *where)
{
    return QStringLiteral("%1 is not available yet: it comes with %2.").arg(QLatin1String(what), QLatin1String(where));
}

// Line breaks of the body editor and of the clipboard become the carriage returns a topic keeps.
QString toStoredBreaks(QString text)
{
    // The pairs must go first. Were single line feeds replaced before them, "a\r\nb" would become
    // "a\r\rb", a blank line too many.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return text;
}

} // namespace

// Sets up only what must exist before authoring starts: the key filter, the menu item and the
// buttons of the reading pages. The fields of the Edit and General pages do not exist until
// ensurePages has run, so methods that can be called earlier test m_pagesBuilt first.
HelpAuthoring::HelpAuthoring(THelpForm &form) : m_form(form)
{
    setObjectName(QStringLiteral("HelpAuthoring"));
    TopicTreeView = form.editorTree();
    installKeyHandling();

    // The window's Author menu, made here when the window has none yet.
    QMenu *menu = form.menuBar()->findChild<QMenu *>(QStringLiteral("AuthorMenu"));
    if (menu == nullptr) {
        menu = form.menuBar()->addMenu(QStringLiteral("&Author"));
        menu->setObjectName(QStringLiteral("AuthorMenu"));
    }
    AuthoringModeItem = new QAction(QStringLiteral("Authoring &Mode"), menu);
    // Taken before the insertion, so first() still names the item that used to lead the menu and
    // the separator lands between it and the new one. In an empty menu the null position appends.
    const QList<QAction *> items = menu->actions();
    menu->insertAction(items.isEmpty() ? nullptr : items.first(), AuthoringModeItem);
    if (!items.isEmpty())
        menu->insertSeparator(items.first());
    AuthoringModeItem->setObjectName(QStringLiteral("AuthoringModeItem"));
    AuthoringModeItem->setCheckable(true);
    AuthoringModeItem->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    connect(AuthoringModeItem, &QAction::toggled, this, &HelpAuthoring::setAuthoringMode);

    // Both reading pages have their own button bar; the same handlers serve the two.
    for (const bool contents : {true, false}) {
        QToolButton *find = form.barButton(contents, kBarFind);
        find->setEnabled(true);
        find->setToolTip(QStringLiteral("Find Topics"));
        connect(find, &QToolButton::clicked, this, &HelpAuthoring::FindTopicBtnClick);
        QToolButton *open = form.barButton(contents, kBarOpen);
        open->setEnabled(true);
        open->setToolTip(QStringLiteral("Open"));
        connect(open, &QToolButton::clicked, this, &HelpAuthoring::OpenFileBtnClick);
    }
    // With the pages still unbuilt, this call returns at once and the next two only refresh the
    // status.
    SetTopicEditing(false);
    UpdateSaveButtons();
    updateGeneralLabels();
}

// The find and replace dialog refers to this object and the topic finder calls back into it, so
// neither may outlive it. Deleting a null pointer, for a dialog never opened, does nothing.
HelpAuthoring::~HelpAuthoring()
{
    delete findReplaceDialog.data();
    delete findTopicsDialog.data();
}

HelpDocument &HelpAuthoring::document() const
{
    return m_form.editableDocument();
}

// --- Building the pages -------------------------------------------------------------------------

void HelpAuthoring::ensurePages()
{
    if (m_pagesBuilt)
        return;
    // Set before the building, because SetTopicEditing and FillGlobalLinkGrid below return early
    // while it is false and would leave the new pages without their state.
    m_pagesBuilt = true;
    buildEditPage();
    buildGeneralPage();
    m_form.ApplyEditorFont();
    // What opening the document set in them.
    SetTopicEditing(false);
    FillGlobalLinkGrid();
    UpdateSaveButtons();
    updateGeneralLabels();
}

// Rearranges a page that already holds the topic tree: the tree moves into a splitter and the new
// editing panel goes beside it. Signals are connected at the end, when the fields their handlers
// touch exist.
void HelpAuthoring::buildEditPage()
{
    QWidget *page = m_form.editPage();
    auto *pageLayout = qobject_cast<QVBoxLayout *>(page->layout());
    // The tree leaves the page's layout before it gets its new parent, so that the splitter alone
    // places it.
    pageLayout->removeWidget(TopicTreeView);
    pageLayout->setContentsMargins(2, 2, 2, 2);
    auto *splitter = new QSplitter(page);
    splitter->setObjectName(QStringLiteral("TopicSplitter"));
    TopicTreeView->setParent(splitter);
    splitter->addWidget(TopicTreeView);
    auto *panel = new QWidget(splitter);
    panel->setObjectName(QStringLiteral("EditPanel"));
    splitter->addWidget(panel);
    splitter->setSizes({220, 600});
    // Extra width goes to the editing panel; the tree keeps its own.
    splitter->setStretchFactor(1, 1);
    pageLayout->addWidget(splitter);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 0, 0, 0);
    auto *titleRow = new QHBoxLayout;
    auto *nameLabel = new QLabel(QStringLiteral("Title:"), panel);
    nameLabel->setObjectName(QStringLiteral("NameLabel"));
    NameEdit = new QLineEdit(panel);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    titleRow->addWidget(nameLabel);
    titleRow->addWidget(NameEdit, 1);
    layout->addLayout(titleRow);

    auto *bodyRow = new QHBoxLayout;
    BodyLabelCheckBox = new QCheckBox(QStringLiteral("Body:"), panel);
    BodyLabelCheckBox->setObjectName(QStringLiteral("BodyLabelCheckBox"));
    BodyLabelCheckBox->setToolTip(QStringLiteral("Let the body fill the page"));
    auto *conditionLabel = new QLabel(QStringLiteral("Condition:"), panel);
    conditionLabel->setObjectName(QStringLiteral("ConditionLabel"));
    ConditionEdit = new QLineEdit(panel);
    ConditionEdit->setObjectName(QStringLiteral("ConditionEdit"));
    TagsBtn = new QToolButton(panel);
    TagsBtn->setObjectName(QStringLiteral("TagsBtn"));
    TagsBtn->setText(QStringLiteral("Tags"));
    TagsBtn->setToolTip(QStringLiteral("Tags"));
    bodyRow->addWidget(BodyLabelCheckBox);
    bodyRow->addStretch();
    bodyRow->addWidget(conditionLabel);
    bodyRow->addWidget(ConditionEdit, 2);
    bodyRow->addWidget(TagsBtn);
    layout->addLayout(bodyRow);

    BodyMemo = new QPlainTextEdit(panel);
    BodyMemo->setObjectName(QStringLiteral("BodyMemo"));
    BodyMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Mouse events of a text edit arrive at its viewport, so the filter must sit there for
    // eventFilter to see double clicks.
    BodyMemo->viewport()->installEventFilter(this);
    layout->addWidget(BodyMemo, 1);

    auto *details = new QWidget(panel);
    details->setObjectName(QStringLiteral("LinksPanel"));
    auto *detailsLayout = new QGridLayout(details);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    auto *linksLabel = new QLabel(QStringLiteral("Links (marked in body with syntax %@[matching words] ):"), details);
    linksLabel->setObjectName(QStringLiteral("LinksLabel"));
    detailsLayout->addWidget(linksLabel, 0, 0);
    // One row for each link a topic can hold; DefineLink looks for a row without matching words
    // when it adds one.
    StringGrid = linkGrid(details, "StringGrid", kMaxTopicLinks);
    StringGrid->setMinimumHeight(90);
    detailsLayout->addWidget(StringGrid, 1, 0);
    auto *keywords = new QVBoxLayout;
    auto *keywordsLabel = new QLabel(QStringLiteral("Index Words (1 per line):"), details);
    keywordsLabel->setObjectName(QStringLiteral("KeywordsLabel"));
    KeywordMemo = new QPlainTextEdit(details);
    KeywordMemo->setObjectName(QStringLiteral("KeywordMemo"));
    keywords->addWidget(keywordsLabel);
    keywords->addWidget(KeywordMemo);
    auto *idRow = new QHBoxLayout;
    auto *idLabel = new QLabel(QStringLiteral("ID:"), details);
    idLabel->setObjectName(QStringLiteral("IDLabel"));
    IDEdit = new QLineEdit(details);
    IDEdit->setObjectName(QStringLiteral("IDEdit"));
    idRow->addWidget(idLabel);
    idRow->addWidget(IDEdit);
    keywords->addLayout(idRow);
    detailsLayout->addLayout(keywords, 0, 1, 2, 1);
    detailsLayout->setColumnStretch(0, 3);
    detailsLayout->setColumnStretch(1, 1);
    layout->addWidget(details);

    auto *buttonPanel = new QWidget(panel);
    buttonPanel->setObjectName(QStringLiteral("ButtonPanel"));
    auto *buttons = new QHBoxLayout(buttonPanel);
    buttons->setContentsMargins(0, 0, 0, 0);
    // Adds each button to the row as it is made, so the order of the calls below is the order on
    // the screen.
    const auto tool = [&](const char *name, const char *hint, QStyle::StandardPixmap icon) {
        auto *b = new QToolButton(buttonPanel);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(hint));
        b->setIcon(panel->style()->standardIcon(icon));
        buttons->addWidget(b);
        return b;
    };
    LeftBtn = tool("LeftBtn", "Outdent the topic", QStyle::SP_ArrowLeft);
    RightBtn = tool("RightBtn", "Indent the topic", QStyle::SP_ArrowRight);
    DownBtn = tool("DownBtn", "Move the topic down", QStyle::SP_ArrowDown);
    UpBtn = tool("UpBtn", "Move the topic up", QStyle::SP_ArrowUp);
    FindBtn = tool("FindBtn", "Find & Replace", QStyle::SP_FileDialogContentsView);
    buttons->addStretch();
    const auto push = [&](const char *caption, const char *name) {
        auto *b = new QPushButton(QString::fromLatin1(caption), buttonPanel);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    NewBtn = push("New", "NewBtn");
    DeleteBtn = push("Delete", "DeleteBtn");
    MoveBtn = push("Move", "MoveBtn");
    GroupBtn = push("Group", "GroupBtn");
    layout->addWidget(buttonPanel);

    TagsPopupMenu = new QMenu(panel);
    TagsPopupMenu->setObjectName(QStringLiteral("TagsPopupMenu"));
    TagsPopupMenu->setToolTipsVisible(true);

    // From here on a change of the selected node stores the fields and loads others, by way of
    // treeChanged.
    connect(TopicTreeView, &QTreeWidget::currentItemChanged, this, &HelpAuthoring::treeChanged);
    connect(TopicTreeView, &QTreeWidget::itemClicked, this, [this] { NewBtn->setDefault(true); });
    // Remembers in the topic whether its node is open. Signals that come while the trees are not
    // ready are ignored, so that filling a tree does not overwrite the stored state.
    const auto expansion = [this](QTreeWidgetItem *item, bool expanded) {
        const int n = topicOfNode(item);
        if (m_form.viewState().TreesReady && n >= 1 && n <= document().TopicCount)
            document().TopicArray[n].Expanded = expanded;
    };
    connect(TopicTreeView, &QTreeWidget::itemExpanded, this, [expansion](QTreeWidgetItem *i) { expansion(i, true); });
    connect(TopicTreeView, &QTreeWidget::itemCollapsed, this, [expansion](QTreeWidgetItem *i) { expansion(i, false); });
    connect(NameEdit, &QLineEdit::textEdited, this, &HelpAuthoring::nameEdited);
    connect(NameEdit, &QLineEdit::returnPressed, this, [this] { NewBtn->setDefault(false); });
    connect(NameEdit, &QLineEdit::textEdited, this, [this] { NewBtn->setDefault(true); });
    connect(BodyLabelCheckBox, &QCheckBox::toggled, this, &HelpAuthoring::layOutBody);
    connect(TagsBtn, &QToolButton::clicked, this, &HelpAuthoring::TagsBtnClick);
    connect(LeftBtn, &QToolButton::clicked, this, &HelpAuthoring::LeftBtnClick);
    connect(RightBtn, &QToolButton::clicked, this, &HelpAuthoring::RightBtnClick);
    connect(DownBtn, &QToolButton::clicked, this, &HelpAuthoring::DownBtnClick);
    connect(UpBtn, &QToolButton::clicked, this, &HelpAuthoring::UpBtnClick);
    connect(FindBtn, &QToolButton::clicked, this, &HelpAuthoring::FindBtnClick);
    connect(NewBtn, &QPushButton::clicked, this, &HelpAuthoring::NewBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &HelpAuthoring::DeleteBtnClick);
    connect(MoveBtn, &QPushButton::clicked, this, &HelpAuthoring::MoveBtnClick);
    connect(GroupBtn, &QPushButton::clicked, this, &HelpAuthoring::GroupBtnClick);
}

void HelpAuthoring::buildGeneralPage()
{
    QWidget *page = m_form.generalPage();
    auto *layout = new QGridLayout(page);
    FileLabel = new QLabel(page);
    FileLabel->setObjectName(QStringLiteral("FileLabel"));
    FileLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(FileLabel, 0, 0, 1, 2);
    TopicCountLabel = new QLabel(page);
    TopicCountLabel->setObjectName(QStringLiteral("TopicCountLabel"));
    layout->addWidget(TopicCountLabel, 1, 0, 1, 2);
    auto *buttons = new QGridLayout;
    struct Button {
        const char *caption;
        const char *name;
        // Where the new button's pointer is kept. Null for a button that is only looked up by its
        // object name, as opens does further down.
        QPushButton **member;
        const char *missing; // what brings the command, for one not built yet
    };
    // The order here is the order on the page, two to a row: button k goes to row k / 2 and column
    // k % 2. "Default IDs" has k = 5 and so stands in row 2, column 1.
    const Button list[] = {
        {"New", "NewFileBtn", &NewFileBtn, nullptr},
        {"Save", "SaveFileBtn", &SaveFileBtn, nullptr},
        {"Open", "OpenFileBtn", &OpenFileBtn, nullptr},
        {"Save As", "SaveAsBtn", &SaveAsBtn, nullptr},
        {"Reopen", "ReopenBtn", &ReopenBtn, nullptr},
        {"Default IDs", "DefaultIDsBtn", &DefaultIDsBtn, nullptr},
        {"List", "ListBtn", &ListBtn, nullptr},
        {"Import", "ImportBtn", &ImportBtn, nullptr},
        {"Images", "ImagesBtn", nullptr, nullptr},
        {"Actions", "ActionsBtn", nullptr, nullptr},
        {"Conditionals", "ConditionalsBtn", nullptr, nullptr},
        {"Tables", "TablesBtn", nullptr, nullptr},
        {"Defaults", "DefaultsBtn", nullptr, nullptr},
        {"Verify", "VerifyBtn", &VerifyBtn, nullptr},
        {"Book", "BookBtn", nullptr, nullptr},
        {"Guides", "GuidesBtn", nullptr, nullptr},
    };
    int k = 0;
    for (const Button &b : list) {
        auto *button = new QPushButton(QString::fromLatin1(b.caption), page);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setFixedSize(81, 25);
        if (b.member)
            *b.member = button;
        if (b.missing) {
            button->setEnabled(false);
            button->setToolTip(unavailable(b.caption, b.missing));
        }
        buttons->addWidget(button, k / 2, k % 2);
        ++k;
    }
    // The sixteen buttons fill rows 0 to 7; the empty row 8 takes the spare height and keeps them
    // together at the top.
    buttons->setRowStretch(k / 2, 1);
    layout->addLayout(buttons, 2, 0);
    auto *globals = new QVBoxLayout;
    auto *label = new QLabel(QStringLiteral("Global Links (Apply to %@[matching words] in any topic):"), page);
    label->setObjectName(QStringLiteral("Label2"));
    GlobalStringGrid = linkGrid(page, "GlobalStringGrid", kMaxGlobalLinks);
    globals->addWidget(label);
    globals->addWidget(GlobalStringGrid);
    layout->addLayout(globals, 2, 1);
    layout->setColumnStretch(1, 1);

    // The grid sends this signal for the code's own fills as well. Only a change made outside a
    // fill counts as the author's, and only then does ReadGlobalLinkGrid read the rows back.
    connect(GlobalStringGrid, &QTableWidget::itemChanged, this, [this] {
        if (!m_fillingGlobalGrid)
            m_globalGridEdited = true;
    });
    connect(NewFileBtn, &QPushButton::clicked, this, &HelpAuthoring::NewFileBtnClick);
    connect(SaveFileBtn, &QPushButton::clicked, this, &HelpAuthoring::SaveFileBtnClick);
    connect(OpenFileBtn, &QPushButton::clicked, this, &HelpAuthoring::OpenFileBtnClick);
    connect(SaveAsBtn, &QPushButton::clicked, this, &HelpAuthoring::SaveAsBtnClick);
    connect(ReopenBtn, &QPushButton::clicked, this, &HelpAuthoring::ReopenBtnClick);
    connect(ListBtn, &QPushButton::clicked, this, &HelpAuthoring::ListBtnClick);
    connect(ImportBtn, &QPushButton::clicked, this, &HelpAuthoring::ImportBtnClick);
    connect(VerifyBtn, &QPushButton::clicked, this, &HelpAuthoring::VerifyBtnClick);
    connect(DefaultIDsBtn, &QPushButton::clicked, this, &HelpAuthoring::DefaultIDBtnClick);
    // The document's pictures, actions and tables and the printed book: the topic being edited is
    // stored first, so the dialogs see what the author typed.
    const auto opens = [this, page](const char *name, const std::function<void()> &show) {
        // The button is found by its object name, so the names passed below must match the table
        // above; one that does not match is left without a command. The function is copied into
        // the connection because it has to outlast this call.
        if (auto *button = page->findChild<QPushButton *>(QString::fromLatin1(name)))
            connect(button, &QPushButton::clicked, this, [this, show] {
                CommitTopicEdits();
                show();
            });
    };
    opens("ImagesBtn", [this] { m_form.showImageLibrary(); });
    opens("ActionsBtn", [this] { m_form.showActionList(); });
    opens("TablesBtn", [this] { m_form.showTableList(); });
    opens("BookBtn", [this] { m_form.showPrintBook(); });
    opens("DefaultsBtn", [this] { m_form.DefaultsBtnClick(); });
    // The document is marked as edited only when the dialog's call returns true.
    opens("ConditionalsBtn", [this] {
        if (ConditionalsBtnClick(document(), &m_form))
            m_form.setEdited();
    });
    opens("GuidesBtn", [this] { GuidesBtnClick(&m_form); });
}

// Turns the authoring pages on or off. They are built and the tree is made ready before the tabs
// appear, so no half-made page is shown.
void HelpAuthoring::setAuthoringMode(bool on)
{
    if (on) {
        ensurePages();
        m_form.ensureEditorTree();
    }
    m_mode = on;
    // When the mode is set from code, checking the item fires toggled and enters this method
    // again. The nested call finds the item already in step, so it goes no deeper.
    if (AuthoringModeItem->isChecked() != on)
        AuthoringModeItem->setChecked(on);
    QTabWidget *pages = m_form.pageControl();
    // An authoring page that is showing is left before its tab is hidden.
    if (!on && pages->currentIndex() >= kEditPageIndex)
        pages->setCurrentIndex(0);
    pages->setTabVisible(kEditPageIndex, on);
    pages->setTabVisible(kGeneralPageIndex, on);
    if (on)
        pages->setCurrentIndex(kEditPageIndex);
    m_form.refreshStatus();
}

// Hides the links and the buttons below the body. The body memo is the item with a stretch in that
// layout, so it takes the room they leave.
void HelpAuthoring::layOutBody()
{
    const bool fill = BodyLabelCheckBox->isChecked();
    for (const char *name : {"LinksPanel", "ButtonPanel"})
        if (auto *w = m_form.editPage()->findChild<QWidget *>(QString::fromLatin1(name)))
            w->setVisible(!fill);
}

// --- Fields and topic table ---------------------------------------------------------------------

int HelpAuthoring::selectedTopic() const
{
    // The tree must be ready before its current node is asked for.
    m_form.ensureEditorTree();
    const int n = topicOfNode(TopicTreeView->currentItem());
    // A node whose number lies past the end of the table counts as no topic, so callers may index
    // the table with a result other than 0.
    return n <= document().TopicCount ? n : 0;
}

// Selects the node of topic n, which brings its fields in. A number below 1, or one without a
// node, clears the selection.
void HelpAuthoring::selectTopic(int n)
{
    ensurePages();
    m_form.ensureEditorTree();
    QTreeWidgetItem *found = nullptr;
    // Topics sit at different depths of the tree, so the node is found by walking all of them and
    // comparing numbers.
    if (n >= 1)
        for (QTreeWidgetItemIterator it(TopicTreeView); *it && !found; ++it)
            if (topicOfNode(*it) == n)
                found = *it;
    // Selecting the current node again sends no signal, so treeChanged would not run and the
    // fields would stay as they were.
    if (found && found == TopicTreeView->currentItem()) {
        // Selected already: the fields are loaded again from the table.
        CommitTopicEdits();
        LoadTopicFields();
        return;
    }
    // Here the signal does the work: treeChanged stores the topic left behind and loads this one.
    TopicTreeView->setCurrentItem(found);
    if (found)
        TopicTreeView->scrollToItem(found);
}

void HelpAuthoring::treeChanged(QTreeWidgetItem *, QTreeWidgetItem *)
{
    if (!m_form.viewState().TreesReady || m_loading)
        return;
    // The selection has already moved, but the commit goes by m_loadedTopic and so still writes to
    // the topic that was shown. Loading first would lose its edits.
    CommitTopicEdits();
    LoadTopicFields();
}

// Locks or unlocks the fields. Turning editing off also empties them and forgets the loaded topic,
// so anything worth keeping must be committed first. Turning it on loads nothing; LoadTopicFields
// does that.
void HelpAuthoring::SetTopicEditing(bool on)
{
    // Pages not built yet are built in this state.
    if (!m_pagesBuilt)
        return;
    // The earlier value is put back at the end instead of false, because LoadTopicFields calls
    // this in the middle of its own loading.
    const bool loading = m_loading;
    m_loading = true;
    if (!on) {
        NameEdit->clear();
        BodyMemo->clear();
        KeywordMemo->clear();
        IDEdit->clear();
        ConditionEdit->clear();
        StringGrid->clearContents();
        m_loadedTopic = 0;
        m_loadedTitle.clear();
    }
    m_loading = loading;
    // Find and Group work on the whole document and need only some topic to exist; the other
    // buttons need one that is being edited.
    const bool topics = document().TopicCount > 0;
    MoveBtn->setEnabled(topics && on);
    FindBtn->setEnabled(topics);
    GroupBtn->setEnabled(topics);
    for (QWidget *w :
         std::initializer_list<QWidget *>{DeleteBtn, UpBtn, DownBtn, LeftBtn, RightBtn, TagsBtn, StringGrid})
        w->setEnabled(on);
    NameEdit->setReadOnly(!on);
    BodyMemo->setReadOnly(!on);
    KeywordMemo->setReadOnly(!on);
    // Read-only instead of disabled, so the field can still take the focus; FormKeyUp then answers
    // a key released there with a message.
    IDEdit->setReadOnly(!on);
    ConditionEdit->setReadOnly(!on);
}

void HelpAuthoring::LoadTopicFields()
{
    // Without a selected topic the fields keep what they held. Callers that must not keep it clear
    // them with SetTopicEditing(false) first.
    const int n = selectedTopic();
    if (n == 0 || !m_form.viewState().TreesReady)
        return;
    ensurePages();
    const TopicRec &topic = document().TopicArray[n];
    // Keeps treeChanged and nameEdited from acting on the changes made while the fields are
    // filled.
    m_loading = true;
    SetTopicEditing(true);
    NameEdit->setText(topic.Title);
    // The title as loaded, kept apart from the table because nameEdited changes the table while
    // the author types. CommitTopicEdits needs it to find references under the old name.
    m_loadedTitle = topic.Title;
    m_loadedTopic = n;
    QString body = topic.Body;
    // Topics keep carriage returns as line breaks while the memo works with line feeds;
    // toStoredBreaks turns them back on commit.
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    BodyMemo->setPlainText(body);
    // A body the author did not change is not stored back: the editor's own line breaks would
    // otherwise rewrite a body merely looked at.
    m_loadedBody = BodyMemo->toPlainText();
    // Cleared first, since only as many rows are filled as the topic has links; the rows below
    // would otherwise still show the previous topic's.
    StringGrid->clearContents();
    const int links = TopicLinkListLength(topic);
    for (int k = 1; k <= links; ++k) {
        // Links count from 1 and rows from 0.
        setCell(StringGrid, k - 1, 0, topic.TopicLinks[k].MatchingWord);
        setCell(StringGrid, k - 1, 1, topic.TopicLinks[k].TopicTitle);
    }
    KeywordMemo->setPlainText(IndexWordsText(topic));
    IDEdit->setText(platform::fromCp1252(topic.ID));
    ConditionEdit->setText(platform::fromCp1252(topic.Condition));
    m_loading = false;
}

// Stores the fields in the topic they were loaded from, whatever node is selected now. It does
// nothing when no topic is loaded, the number has fallen outside the table or the trees are not
// ready, so commands can call it freely before they read the table.
void HelpAuthoring::CommitTopicEdits()
{
    HelpDocument &doc = document();
    const int n = m_loadedTopic;
    if (n < 1 || n > doc.TopicCount || !m_form.viewState().TreesReady)
        return;
    TopicRec &topic = doc.TopicArray[n];
    topic.Title = NameEdit->text();
    if (const QString body = BodyMemo->toPlainText(); body != m_loadedBody) {
        topic.Body = toStoredBreaks(body);
        // The stored text becomes the new base, so a second commit without typing leaves the body
        // alone.
        m_loadedBody = body;
    }
    std::vector<std::pair<QString, QString>> rows;
    rows.reserve(kMaxTopicLinks);
    // Blank rows are passed along too; which of them to keep is left to StoreTopicLinks.
    for (int r = 0; r < StringGrid->rowCount(); ++r)
        rows.emplace_back(cell(StringGrid, r, 0), cell(StringGrid, r, 1));
    StoreTopicLinks(topic, rows);
    StoreIndexWords(topic, KeywordMemo->toPlainText());
    topic.ID = platform::toCp1252(IDEdit->text());
    topic.Condition = platform::toCp1252(ConditionEdit->text());
    // The comparison is with the title as loaded, because the table already holds the typed one. A
    // topic loaded as "Setup" and retitled "Setup 2" has "Setup 2" in the table by now, and only
    // m_loadedTitle still knows which name the references use.
    if (topic.Title != m_loadedTitle) {
        // Edits waiting in the global link grid go into the document first: the renaming then
        // reaches them, and the refill below does not wipe them out.
        ReadGlobalLinkGrid();
        if (RenameTopicReferences(doc, m_loadedTitle, topic.Title))
            FillGlobalLinkGrid();
        // From now on references go by the new title, so the next renaming must start from it.
        m_loadedTitle = topic.Title;
    }
}

void HelpAuthoring::nameEdited(const QString &text)
{
    // The title follows the edit as it is typed, in the topic shown and its node only.
    const int n = m_loadedTopic;
    // Loading a topic is no edit, and without a loaded topic there is nowhere to write.
    if (m_loading || n < 1 || n > document().TopicCount)
        return;
    // References in links keep the old title until CommitTopicEdits, so half-typed titles never
    // reach them.
    document().TopicArray[n].Title = text;
    // The node is renamed only if it belongs to the loaded topic; the selection may stand
    // elsewhere.
    if (QTreeWidgetItem *item = TopicTreeView->currentItem(); item && topicOfNode(item) == n)
        item->setText(0, text);
}

// Ends the commands that change the order, nesting or number of topics. Commit the fields before
// the table is changed: this method drops whatever they still hold. A select below 1 leaves no
// topic chosen and the fields empty and locked.
void HelpAuthoring::rebuildTree(int select)
{
    // The fields were committed by the command; what the tree selects next is loaded afresh.
    m_loadedTopic = 0;
    // Forgotten along with the number; a title left behind could pass for the old name of another
    // topic.
    m_loadedTitle.clear();
    ensurePages();
    m_form.rebuildEditorTree();
    SetTopicEditing(false);
    if (select >= 1) {
        // Selecting the node loads its fields, which unlocks them again.
        selectTopic(select);
        // Shows what lies under the selected topic. With the trees ready this also records the
        // topic as expanded.
        if (QTreeWidgetItem *item = TopicTreeView->currentItem(); item && item->childCount() > 0)
            item->setExpanded(true);
    }
    updateGeneralLabels();
}

void HelpAuthoring::documentOpened()
{
    // Forgotten here as well as in SetTopicEditing, which returns early while the pages are
    // unbuilt. Nothing is committed: the old fields do not belong in the document that is open
    // now.
    m_loadedTopic = 0;
    m_loadedTitle.clear();
    SetTopicEditing(false);
    FillGlobalLinkGrid();
    UpdateSaveButtons();
    updateGeneralLabels();
}

QString ReadOnlyDocumentHint()
{
    return QStringLiteral("The document is read-only: clear \"Read Only\" under Defaults on the General page to "
                          "save it.");
}

void HelpAuthoring::UpdateSaveButtons()
{
    // The status is refreshed even without the pages, because it is shown outside them.
    if (!m_pagesBuilt) {
        m_form.refreshStatus();
        return;
    }
    const bool writable = !document().ReadOnly;
    // A grey button says why where the author looks: its hint (shown on a disabled button too).
    const QString why = writable ? QString() : ReadOnlyDocumentHint();
    for (QPushButton *b : {SaveFileBtn, SaveAsBtn, ReopenBtn}) {
        b->setEnabled(writable);
        b->setToolTip(why);
    }
    m_form.refreshStatus();
}

void HelpAuthoring::updateGeneralLabels()
{
    if (!m_pagesBuilt) {
        m_form.refreshStatus();
        return;
    }
    FileLabel->setText(QStringLiteral("File: ") + document().FileName);
    TopicCountLabel->setText(QStringLiteral("Topic Count: ") + QString::number(document().TopicCount));
    m_form.refreshStatus();
}

// Shows the document's global links and drops edits not yet read back. Where the author's rows
// must survive, ReadGlobalLinkGrid has to run first.
void HelpAuthoring::FillGlobalLinkGrid()
{
    if (!m_pagesBuilt)
        return;
    const HelpDocument &doc = document();
    // Remembered and restored, so a fill that runs inside another one does not end the outer one's
    // protection early.
    const bool filling = m_fillingGlobalGrid;
    m_fillingGlobalGrid = true;
    GlobalStringGrid->clearContents();
    const int count = std::min(doc.GlobalLinkCount, kMaxGlobalLinks);
    for (int k = 1; k <= count; ++k) {
        setCell(GlobalStringGrid, k - 1, 0, doc.GlobalLinksArray[k].MatchingWord);
        setCell(GlobalStringGrid, k - 1, 1, doc.GlobalLinksArray[k].TopicTitle);
    }
    m_fillingGlobalGrid = filling;
    // Grid and document agree now, so there is nothing to read back until the next edit.
    m_globalGridEdited = false;
}

void HelpAuthoring::ReadGlobalLinkGrid()
{
    if (!m_pagesBuilt)
        return;
    // The grid shows the document's links until the author edits it; only then is it read back.
    if (!m_globalGridEdited)
        return;
    m_globalGridEdited = false;
    HelpDocument &doc = document();
    // The old number of links, needed below to blank the entries that are no longer used.
    const int before = std::min(doc.GlobalLinkCount, kMaxGlobalLinks);
    int count = 0;
    for (int r = 0; r < GlobalStringGrid->rowCount() && count < kMaxGlobalLinks; ++r) {
        const QString words = cell(GlobalStringGrid, r, 0);
        // A row without matching words is no link, even with a title beside it. The rows that
        // count close up: with rows 0 and 2 filled and row 1 blank, the document gets links 1 and
        // 2.
        if (words.isEmpty())
            continue;
        doc.GlobalLinksArray[++count] = TopicLink{words, cell(GlobalStringGrid, r, 1)};
    }
    // With five links before and three now, entries 4 and 5 are emptied, so no old link stays
    // behind the new count.
    for (int k = count + 1; k <= before; ++k)
        doc.GlobalLinksArray[k] = TopicLink{};
    doc.GlobalLinkCount = count;
}

// --- Topic commands -----------------------------------------------------------------------------

void HelpAuthoring::NewBtnClick()
{
    NewBtn->setDefault(false);
    // The fields go into the table first, as the rebuild that follows a new topic throws them
    // away.
    CommitTopicEdits();
    const int n = NewTopic(document(), selectedTopic());
    // 0 means no topic was added; the tree and the fields then stay as they are.
    if (n == 0) {
        ShowHelpErrorOnce();
        return;
    }
    rebuildTree(n);
    // The title is selected as a whole, so the author's first letters replace it.
    NameEdit->setFocus();
    NameEdit->selectAll();
}

void HelpAuthoring::DeleteBtnClick()
{
    // Stored before the body is looked at: text just typed into an empty topic would otherwise not
    // be seen, and the topic would go without a question.
    CommitTopicEdits();
    const int n = selectedTopic();
    if (n == 0)
        return;
    // Only a topic with a body is asked about; an empty one is deleted at once.
    if (!document().TopicArray[n].Body.isEmpty() && !AskHelpYesNo(13))
        return;
    // The result is the topic to select after the deletion.
    const int next = DeleteTopic(document(), n);
    rebuildTree(next);
    NewBtn->setDefault(true);
    // When the body fills the page the New button is hidden, and a hidden button is no place for
    // the focus.
    if (!BodyLabelCheckBox->isChecked())
        NewBtn->setFocus();
}

void HelpAuthoring::UpBtnClick()
{
    CommitTopicEdits();
    // The topic's new number comes back, or 0 when it did not move, and then the tree needs no
    // rebuilding.
    if (const int n = MoveTopicUp(document(), selectedTopic()); n != 0)
        rebuildTree(n);
}

void HelpAuthoring::DownBtnClick()
{
    CommitTopicEdits();
    if (const int n = MoveTopicDown(document(), selectedTopic()); n != 0)
        rebuildTree(n);
}

void HelpAuthoring::LeftBtnClick()
{
    CommitTopicEdits();
    const int n = selectedTopic();
    // Nesting changes but not the place in the table, so the same number is selected afterwards.
    if (OutdentTopic(document(), n))
        rebuildTree(n);
}

void HelpAuthoring::RightBtnClick()
{
    CommitTopicEdits();
    const int n = selectedTopic();
    if (IndentTopic(document(), n))
        rebuildTree(n);
}

void HelpAuthoring::MoveBtnClick()
{
    CommitTopicEdits();
    const int selected = selectedTopic();
    TMoveTopicDlg *dlg = nullptr;
    std::unique_ptr<TMoveTopicDlg> owner(CreateFixedDialog(dlg, document(), &m_form));
    // Both ends start at the selected topic, so confirming without a choice concerns that topic
    // alone.
    SelectTopicNumber(dlg->FromComboBox, selected);
    SelectTopicNumber(dlg->ToComboBox, selected);
    if (dlg->exec() != QDialog::Accepted)
        return;
    const int from = SelectedTopicNumber(dlg->FromComboBox);
    const int to = SelectedTopicNumber(dlg->ToComboBox);
    const bool subtree = dlg->MoveSubtreeCheckBox->isChecked();
    const int nesting = dlg->nestingChange();
    // Destroys the dialog once its answers are copied out; dlg must not be used below this line.
    owner.reset();
    // Cleared so that a number left by an earlier command is not shown if this move fails.
    HelpError = 0;
    const int moved = MoveTopics(document(), from, to, subtree, nesting);
    if (moved == 0) {
        ShowHelpErrorOnce();
        return;
    }
    rebuildTree(moved);
}

void HelpAuthoring::TagsBtnClick()
{
    CommitTopicEdits();
    // Filled anew at each click, because the custom tags belong to the document and may have
    // changed since.
    TagsPopupMenu->clear();
    const auto add = [this](int number, const QString &caption) {
        // "&" is a letter of the caption here, not the mark of a hot key.
        QAction *item = TagsPopupMenu->addAction(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setObjectName(QStringLiteral("TagItem%1").arg(number));
        connect(item, &QAction::triggered, this, [this, number] { TagsMenuItemClick(number); });
        return item;
    };
    // The numbers tie menu, caption and command together: 1 to 13 are the built-in items, 21 to 29
    // the custom tags.
    for (int number = 1; number <= 13; ++number)
        add(number, TagsMenuCaption(number));
    const HelpDocument &doc = document();
    for (int k = 1; k <= 9; ++k) {
        // Custom tag k is read from entry k + 1: k = 1 takes entry 2 and becomes item 21, k = 9
        // takes entry 10 and becomes item 29. Tags without a name are left out.
        const std::string &name = doc.CustomTagArray[std::size_t(k + 1)].TagName;
        if (!name.empty())
            add(20 + k, TagsMenuCaption(20 + k, platform::fromCp1252(name)));
    }
    // Returns at once; the choice arrives later through the item's triggered signal.
    TagsPopupMenu->popup(QCursor::pos());
}

void HelpAuthoring::TagsMenuItemClick(int number)
{
    // Commits first so that DefineLink, which may run below, finds the links typed into the grid
    // when it searches the topic.
    CommitTopicEdits();
    if (m_loadedTopic == 0)
        return;
    const QString body = BodyMemo->toPlainText();
    const QTextCursor cursor = BodyMemo->textCursor();
    // The edit is worked out on a copy of the text and comes back as one replacement. editTag may
    // open a dialog meanwhile and sees only the text inside the brackets. Positions in the plain
    // text match the cursor's, as each line break counts as one character in both.
    const TagInsertion edit = ApplyTagsMenuItem(body, cursor.selectionStart(),
                                                cursor.selectionEnd() - cursor.selectionStart(), number,
                                                [this](int item, QString &text) { return editTag(item, text); });
    if (edit.message != 0) {
        HelpError = edit.message;
        ShowHelpErrorOnce();
        return;
    }
    if (!edit.changed)
        return;
    // Replaces just the changed span through a cursor, which keeps the memo's undo history;
    // setting the whole text again would clear it.
    QTextCursor replace(BodyMemo->document());
    replace.setPosition(edit.start);
    replace.setPosition(edit.start + edit.length, QTextCursor::KeepAnchor);
    replace.insertText(edit.text);
    // The caret position counts in the new text, so it is set after the insertion.
    replace.setPosition(edit.caret);
    BodyMemo->setTextCursor(replace);
    BodyMemo->setFocus();
}

// The editor of a Tags menu item on the text inside its tag's brackets: links, and the picture,
// action and table tags through their dialogs. True when the editor was confirmed.
bool HelpAuthoring::editTag(int number, QString &text)
{
    HelpDocument &doc = document();
    // Only the items whose tags have an editor are listed; for other numbers the answer is false
    // and the text is left as it was.
    switch (number) {
    case 5:
        return DefineLink(text);
    case 10: {
        ImageDefinitionDialog dialog(doc);
        // The remembered tags are shared with the list item editor below and last beyond this one
        // call.
        return EditImageProperties(text, dialog, m_rememberedTags);
    }
    case 11:
        return EditActionReference(doc, text);
    case 12: {
        ListItemDefinitionDialog dialog;
        return EditListProperties(text, dialog, m_rememberedTags);
    }
    case 13:
        return EditTableReference(doc, text);
    default:
        return false;
    }
}

bool HelpAuthoring::DefineLink(QString &words)
{
    HelpDocument &doc = document();
    const int topic = m_loadedTopic;
    // Words that already have a link, global or in this topic, need no second definition: the tag
    // is confirmed without a dialog.
    if (FindGlobalLink(doc, words).number != 0 || FindTopicLink(doc, topic, words).number != 0)
        return true;
    TLinkDefnDlg *dlg = nullptr;
    std::unique_ptr<TLinkDefnDlg> owner(CreateFixedDialog(dlg, doc, &m_form));
    dlg->MatchingWordEdit->setText(words);
    if (dlg->exec() != QDialog::Accepted)
        return false;
    // The words may have been changed in the dialog; they go back through the reference, so the
    // tag in the body matches the link.
    words = dlg->MatchingWordEdit->text();
    QString target = dlg->TopicTitleComboBox->currentIndex() >= 0 ? dlg->TopicTitleComboBox->currentText()
                                                                  : QStringLiteral("Contents");
    if (dlg->ExternalBtn->isChecked()) {
        QString file = dlg->ExternalFileEdit->text();
        const QFileInfo info(file);
        // A file in the document's own folder is recorded by name alone, so the link still holds
        // when the folder is moved. A file elsewhere keeps the text as entered.
        if (info.absolutePath() == QFileInfo(doc.FileName).absolutePath())
            file = info.fileName();
        // Gives "[file]title"; the leading bracket is what marks a target in another file, as
        // runTopicAction also reads it.
        target = QLatin1Char('[') + file + QLatin1Char(']') + target;
    }
    if (dlg->LocalBtn->isChecked()) {
        // A local link goes into the first grid row without matching words, not into the table;
        // the next CommitTopicEdits stores it with the rest.
        for (int r = 0; r < StringGrid->rowCount(); ++r) {
            if (!cell(StringGrid, r, 0).isEmpty())
                continue;
            setCell(StringGrid, r, 0, words);
            setCell(StringGrid, r, 1, target);
            StringGrid->selectRow(r);
            return true;
        }
        HelpError = 11;
        ShowHelpErrorOnce();
        return true;
    }
    // Edits waiting in the grid are read in first: they count towards the limit, and the refill
    // below would discard them.
    ReadGlobalLinkGrid();
    if (doc.GlobalLinkCount >= kMaxGlobalLinks) {
        HelpError = 12;
        ShowHelpErrorOnce();
        return true;
    }
    // Raised before use because the links count from 1: with three links present, the new one
    // becomes entry 4.
    doc.GlobalLinksArray[++doc.GlobalLinkCount] = TopicLink{words, target};
    FillGlobalLinkGrid();
    return true;
}

// A code of 0 means the caret is in none of the tags looked for. Any other code is an item number
// of the Tags menu, so the double click takes the same path as choosing that item.
void HelpAuthoring::BodyMemoMouseDown()
{
    const QString body = BodyMemo->toPlainText();
    if (const int code = FindTagAtCaret(body, BodyMemo->textCursor().position()); code != 0)
        TagsMenuItemClick(code);
}

bool HelpAuthoring::eventFilter(QObject *watched, QEvent *event)
{
    // A double click inside a picture, action, list or table tag edits that tag; the click is
    // handled first, so the caret stands where it went.
    if (watched == BodyMemo->viewport() && event->type() == QEvent::MouseButtonDblClick)
        QTimer::singleShot(0, this, &HelpAuthoring::BodyMemoMouseDown);
    // The event is passed on, not swallowed, so the memo still selects the word under a double
    // click.
    return QObject::eventFilter(watched, event);
}

void HelpAuthoring::FindBtnClick()
{
    ensurePages();
    CommitTopicEdits();
    // Made once and then kept, so closing and reopening the dialog brings back the same one.
    if (!findReplaceDialog) {
        TFindReplaceDlg *dlg = nullptr;
        findReplaceDialog = CreateFixedDialog(dlg, *this, &m_form);
    }
    findReplaceDialog->show();
    findReplaceDialog->raise();
    findReplaceDialog->PrepareSearch(1);
}

void HelpAuthoring::FindTopicBtnClick()
{
    if (!findTopicsDialog) {
        TFindTopicsDlg *dlg = nullptr;
        // Called with the title of a topic found. On page 0 it selects the node in the contents
        // tree; on other pages it tries the second reading tree and shows the topic directly when
        // that tree has no node for it.
        const auto show = [this](const QString &title) {
            if (m_form.pageControl()->currentIndex() == 0) {
                m_form.SelectTreeNodeByTitle(m_form.readingTree(true), title);
            } else if (!m_form.SelectTreeNodeByTitle(m_form.readingTree(false), title)) {
                m_form.ShowTopic(title, false);
            }
        };
        findTopicsDialog = CreateFixedDialog(dlg, document(), show, &m_form);
    }
    findTopicsDialog->show();
    findTopicsDialog->raise();
    findTopicsDialog->FindEdit->setFocus();
}

// --- Document commands --------------------------------------------------------------------------

bool HelpAuthoring::save()
{
    // WriteHelpFile is given the document alone, so the text still in the fields and the grid has
    // to be stored in it first.
    CommitTopicEdits();
    ReadGlobalLinkGrid();
    if (WriteHelpFile(document()) != HelpSaveOutcome::Saved) {
        ShowHelpErrorOnce();
        return false;
    }
    return true;
}

QString HelpAuthoring::chooseSaveName()
{
    FileDialogRequest request;
    request.mode = FileDialogMode::SaveFile;
    request.title = QStringLiteral("Save As");
    request.folder = QFileInfo(document().FileName).absolutePath();
    request.fileName = QStringLiteral("Untitled");
    request.filter = QStringLiteral("Help File(*.tbnl)|*.tbnl");
    request.defaultSuffix = QStringLiteral("tbnl");
    const QStringList chosen = RunFileDialog(request);
    // An empty result means Cancel, here and when replacing is refused below; callers then stop
    // without changing anything.
    if (chosen.isEmpty())
        return {};
    const QString path = WithoutExtension(QFileInfo(chosen.first()).absoluteFilePath()) + QStringLiteral(".tbnl");
    // Asked here because the name tested is the final one, with its extension set: a name chosen
    // with another extension may turn into that of an existing file only at this point.
    if (QFileInfo::exists(path)) {
        // The file is replaced only when the author says so.
        HelpCustomMessage = QStringLiteral("Replace existing file, ") + QFileInfo(path).fileName() + QLatin1Char('?');
        if (!AskHelpYesNo(kHelpCustomMessage))
            return {};
    }
    return path;
}

void HelpAuthoring::NewFileBtnClick()
{
    // The present document is dealt with before the name is asked for, since opening the new one
    // replaces it.
    m_form.saveBeforeReplacing();
    const QString path = chooseSaveName();
    if (path.isEmpty())
        return;
    // The new, empty document is written over the old file in one step, so a write that fails keeps
    // the old file whole (and a revision copy of it is kept first).
    auto empty = std::make_unique<HelpDocument>();
    ResetHelpDocument(*empty);
    empty->FileName = path;
    // Works on a separate empty document, so if the write fails the one now open stays open and
    // untouched.
    if (WriteHelpFile(*empty) != HelpSaveOutcome::Saved) {
        ShowHelpErrorOnce();
        return;
    }
    m_form.setWindowTitle(QString());
    m_form.OpenHelpFile(WithoutExtension(path), std::string());
    m_form.pageControl()->setCurrentIndex(kGeneralPageIndex);
    updateGeneralLabels();
}

void HelpAuthoring::OpenFileBtnClick()
{
    m_form.saveBeforeReplacing();
    FileDialogRequest request;
    request.mode = FileDialogMode::OpenFile;
    request.title = QStringLiteral("Open");
    if (!document().FileName.isEmpty()) {
        request.folder = QFileInfo(document().FileName).absolutePath();
        request.documentFolder = true;
    }
    request.filter = QStringLiteral("Help File(*.tbnl)|*.tbnl");
    const QStringList chosen = RunFileDialog(request);
    if (chosen.isEmpty())
        return;
    // Remembered because opening a document may change the page; the author returns to the one
    // where Open was clicked.
    const int page = m_form.pageControl()->currentIndex();
    m_form.setWindowTitle(QString());
    m_form.openDocument(chosen.first());
    m_form.pageControl()->setCurrentIndex(page);
    updateGeneralLabels();
}

void HelpAuthoring::SaveFileBtnClick()
{
    save();
}

void HelpAuthoring::SaveAsBtnClick()
{
    const QString path = chooseSaveName();
    if (path.isEmpty())
        return;
    HelpDocument &doc = document();
    // Kept for the way back: the name and the caption change before the save, which may fail.
    const QString oldName = doc.FileName;
    const QString oldCaption = m_form.windowTitle();
    const QString base = WithoutExtension(path);
    // The new name must be in the document before save(), since that is where the writer finds it.
    doc.FileName = base + QStringLiteral(".tbnl");
    m_form.setWindowTitle(QFileInfo(base).fileName() + QStringLiteral(" Help"));
    if (!save()) {
        // The document stays the one it was.
        doc.FileName = oldName;
        m_form.setWindowTitle(oldCaption);
        return;
    }
    // Announced only after a successful write, so nothing else learns a name the document did not
    // keep.
    m_form.documentRenamed(doc.FileName);
    updateGeneralLabels();
}

void HelpAuthoring::ReopenBtnClick()
{
    // Unlike New and Open, this neither commits the fields nor calls saveBeforeReplacing. A
    // document without a file name has nothing to return to.
    const QString name = WithoutExtension(document().FileName);
    if (name.isEmpty())
        return;
    m_form.setWindowTitle(QString());
    m_form.OpenHelpFile(name, std::string());
    m_form.pageControl()->setCurrentIndex(kGeneralPageIndex);
}

void HelpAuthoring::VerifyBtnClick()
{
    // The options are edited in place, so a confirmed choice is also the starting point of the
    // next check.
    if (!AskVerifyOptions(AppOptions.Verify, &m_form))
        return;
    // The check reads the document, so typed text and grid edits are stored first.
    CommitTopicEdits();
    ReadGlobalLinkGrid();
    HelpVerifySwitches switches{};
    for (std::size_t k = 0; k < switches.size(); ++k)
        switches[k] = AppOptions.Verify[k];
    // The parameters are loaded again only when one of the two checks that look at them is on, and
    // only if a function for it was set.
    if (reloadParameters && (switches[UnusedParameter] != 0 || switches[UndefinedParameterReference] != 0))
        reloadParameters();
    const HelpViewState &view = m_form.viewState();
    HelpParameterList parameters;
    // The names and values count from 1 in the window's state and are handed over as a plain list
    // of pairs.
    for (int k = 1; k <= std::min(view.ParameterCount, kMaxParameters); ++k)
        parameters.emplace_back(view.ParameterNames[std::size_t(k)], view.ParameterValues[std::size_t(k)]);
    const QString report = VerifyHelpDocument(document(), switches, parameters);
    FillGlobalLinkGrid();
    // Links the check deleted leave the shown topic's fields too.
    const int shown = m_loadedTopic;
    // Held at 0 until the fields are loaded again: should that return early, the old fields can no
    // longer be stored over the checked topic.
    m_loadedTopic = 0;
    if (shown != 0)
        LoadTopicFields();
    ShowVerifyReport(report, &m_form);
}

void HelpAuthoring::ImportBtnClick()
{
    // Yes reads a text file, No takes the clipboard, Cancel leaves everything as it is.
    bool yes = false, cancel = false;
    AskHelpYesNoCancel(43, yes, cancel);
    if (cancel)
        return;
    QString text;
    if (yes) {
        FileDialogRequest request;
        request.mode = FileDialogMode::OpenFile;
        request.title = QStringLiteral("Open");
        request.filter = QStringLiteral("Text File (*.txt)|*.txt");
        const QStringList chosen = RunFileDialog(request);
        if (chosen.isEmpty())
            return;
        std::string buffer;
        if (!ReadTextFile(chosen.first(), AppOptions.TextLineEnds, buffer))
            return;
        text = platform::fromCp1252(buffer);
    } else {
        // Clipboard text may come with any kind of line break and is brought to the carriage
        // returns used in topics.
        text = toStoredBreaks(QGuiApplication::clipboard()->text());
    }
    CommitTopicEdits();
    const TopicImportResult result = ImportTopicList(document(), text);
    // An empty report is taken to mean nothing was imported, so the tree is left alone.
    if (result.report.isEmpty())
        return;
    // The selected topic is asked for before the rebuild starts, while the old tree still has its
    // current node.
    rebuildTree(selectedTopic());
    ShowInformation(result.report);
    updateGeneralLabels();
}

void HelpAuthoring::ListBtnClick()
{
    // Commits first, so the list is made from the titles and text as the author sees them.
    CommitTopicEdits();
    TListTopicsDlg *dlg = nullptr;
    std::unique_ptr<TListTopicsDlg> owner(CreateFixedDialog(dlg, document(), &m_form));
    dlg->exec();
}
