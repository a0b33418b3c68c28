#pragma once

#include "help/dialogs/HelpDialogs.h"

#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QScrollArea;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class HelpAuthoring;
struct TopicPage;
class HelpPictureLoader;
class HelpControlFile;
class HelpFormControl;
class NavigationTopicServices;
class HelpTopicServices;
struct HelpDocument;
struct HelpViewState;
struct HistoryRec;

// Frees the window's document with it, or leaves it for the program's end (keep).
struct HelpDocumentRelease {
    bool keep = false;
    void operator()(HelpDocument *doc) const;
};

// The help program's main window ("Help"): the Contents and Index reading pages, each with its
// topic tree, title bar, button bar and topic picture, over the one open help document. The Edit
// and General pages of the authoring mode stay hidden until the author enters that mode.
class THelpForm : public QMainWindow, public HelpDialogWindow {
    Q_OBJECT
public:
    explicit THelpForm(QWidget *parent = nullptr);
    ~THelpForm() override;

    // Opens the help document at `path` (its full path, ".tbnl" included or not) at the topic whose
    // ID is "Contents": the program's start. A missing file is reported with message 1 and its
    // path; a file read only in part opens with what was read, after a message that says what was
    // left out.
    void openDocument(const QString &path);

    // Called as the program ends: the window's document is then not freed with it but left to the
    // program's end, which gives all its memory back at once. A large document is some hundred
    // thousand blocks (topic texts, index words, pictures), and freeing them one by one was a tenth
    // of opening one and closing the program again. The document stays where it is, so nothing
    // that still refers to it while the window goes can find it gone.
    void leaveDocumentToProgramEnd();

    // Opens the document `name` (".tbnl" appended; a name without a folder lies in the program's
    // folder) and selects the topic with that ID; when the window's caption says the document is
    // open already, only selects the topic. A missing document is reported with its path and
    // nothing is created (New makes documents). False when nothing was opened.
    bool OpenHelpFile(const QString &name, const std::string &topicID);
    // Selects the last Contents node titled as the first topic with that ID (letters folded).
    void SelectTopicByID(const std::string &id);
    // When the Contents page is active and shows no topic, selects the first Contents node, which
    // shows its topic, as entering the Contents page does; nothing when the tree is empty.
    void ShowFirstContentsTopic();
    // Shows the first topic titled `title` whose condition holds on a reading page and records it
    // in that page's history; an empty title blanks the page.
    void ShowTopic(const QString &title, bool contentsPage);
    // Selects the first node, in absolute order, whose text is `title`; false when none.
    bool SelectTreeNodeByTitle(QTreeWidget *tree, const QString &title);
    // Follows "[path]title" to the other document; `target` is left holding the title. False, with
    // the reason shown, when there is no "]" or the document does not exist.
    bool LoadExternalFile(QString &target, bool contentsPage);
    // The ID of the topic selected in the tree of the active reading page; empty when none.
    std::string CurrentTopicID() const;
    // Back and Forward of a reading page's history.
    void GoBack(bool contentsPage);
    void GoForward(bool contentsPage);
    // A click at `point` of a page's topic picture: the link there, then the action there.
    void ClickTopicImage(bool contentsPage, QPoint point);

    // The authoring mode sets the edited flag when the reader visits its pages; it is never
    // cleared, and an edited document is saved before another replaces it and when the window closes.
    void setEdited() { m_edited = true; }
    bool edited() const { return m_edited; }
    // Started with "-Embedding": the first request to close is refused.
    void setStartedEmbedded(bool embedded) { m_startedEmbedded = embedded; }

    // The parameter file of the open document (help/control): read after each document is opened;
    // true when a "$$" condition changed. The "$$" words of a text replaced by their values.
    bool ReadParameterFile();
    QString ParameterReplacement(const QString &text);
    // Reads the parameter file again and rebuilds the Contents and Index trees by it.
    void ReloadParameters();
    // The control file other programs drive the window with, watched by its Timer1.
    HelpControlFile &controlFile() const { return *m_controlFile; }
    bool ContentsPageActive() const;

    QString documentPath() const { return m_documentPath; }
    QString statusText() const;
    const HelpDocument &document() const override { return *m_document; }
    // What drawing asks of the navigation, for the dialogs that draw or pick topics.
    HelpTopicServices *topicServices() const override;
    QWidget *dialogParent() override { return this; }
    HelpPictureLoader &pictureLoader() const { return *m_loader; }
    // The working state of the pages: drawn tags, hot areas, histories, parameters.
    HelpViewState &viewState() const { return *m_view; }
    // The reading pages' topic pictures and the titles they show.
    const TopicPage &contentsPage() const { return *m_pages[0].topic; }
    const TopicPage &indexPage() const { return *m_pages[1].topic; }
    QString shownTitle(bool contentsPage) const { return m_pages[contentsPage ? 0 : 1].title; }

    // What the authoring mode (help/window/HelpAuthoring.h) works on: the document, the pages
    // and their trees, the bar buttons.
    HelpDocument &editableDocument() override { return *m_document; }
    HelpAuthoring &authoring() const { return *m_authoring; }
    QTabWidget *pageControl() const { return m_pageControl; }
    QWidget *editPage() const { return m_editPage; }
    QWidget *generalPage() const { return m_generalPage; }
    QTreeWidget *editorTree() const { return m_topicTree; }
    QTreeWidget *readingTree(bool contentsPage) const { return m_pages[contentsPage ? 0 : 1].tree; }
    QToolButton *barButton(bool contentsPage, int button) const
    {
        return m_pages[contentsPage ? 0 : 1].buttons[std::size_t(button)];
    }
    void rebuildEditorTree()
    {
        m_editorTreeStale = false;
        BuildTopicTree(m_topicTree);
    }
    // Fills the editor's tree when a document was opened since it was last filled. Opening leaves it
    // empty unless the authoring mode is on: most runs never show it, and filling it cost as much as
    // the Contents tree. The reading pages' view of the topics is left as it is.
    void ensureEditorTree();
    // The document font to the authoring pages' controls, when a document has set it; the authoring
    // mode calls it as it builds them.
    void ApplyEditorFont();
    // The document was saved under another name.
    void documentRenamed(const QString &file);
    // The status line again, after the topic count changed.
    void refreshStatus() { showStatus(); }
    // Saves an edited document that is not ReadOnly (never a document read in part), before
    // another document replaces it.
    void saveBeforeReplacing() { saveIfEdited(); }

    // The image library, the action and table lists and Print PDF Book on the open document (the
    // Author menu and the General page's buttons).
    void showImageLibrary();
    void showPrintBook();
    void showActionList();
    void showTableList();

    // The document font to the trees, the title labels (name only) and the editor's controls; the
    // topic pictures are drawn in it.
    void ApplyDocumentFont();
    // The reading pages' Font button (also "Windows Font" in Defaults): the chosen font takes
    // effect at once and the document is saved with it, unless it is ReadOnly. Cancel changes nothing.
    void FontBtnClick() override;
    // The reading pages' Print button: the active page's topic on one page, after the print dialog.
    void PrintBtnClick();
    // The General page's Defaults: the document's settings in the "Defaults" dialog.
    void DefaultsBtnClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The widgets of one reading page; 0 is Contents, 1 Index.
    struct ReadingPage {
        QWidget *page = nullptr;
        QTreeWidget *tree = nullptr;
        QWidget *titlePanel = nullptr;
        QWidget *titleSubPanel = nullptr;
        QLabel *titleLabel = nullptr;
        std::array<QToolButton *, 7> buttons{};
        QScrollArea *scroll = nullptr;
        QWidget *image = nullptr; // the topic picture
        std::unique_ptr<TopicPage> topic;
        QString title;                        // of the topic shown
        std::vector<QTreeWidgetItem *> nodes; // in absolute order
    };
    ReadingPage &pageOf(bool contentsPage) { return m_pages[contentsPage ? 0 : 1]; }
    HistoryRec &historyOf(bool contentsPage);

    void buildReadingPage(bool contentsPage);
    void FormResize();
    void placeWindow();
    void BuildTopicTree(QTreeWidget *tree);
    void buildIndexTree();
    void ensureIndexTree();
    void ResetHistory(bool contentsPage);
    void UpdateHistoryButtons();
    void stepHistory(bool contentsPage, int step);
    void pageChanged(int index);
    void makePageActive(bool contentsPage);
    void contentsTreeChanged(QTreeWidgetItem *item);
    void indexTreeChanged(QTreeWidgetItem *item);
    void indexSearchChanged(const QString &text);
    void followLink(QString target, bool contentsPage);
    void runAction(int number);
    void saveIfEdited();
    // The authoring commands reached from the menu bar until the authoring pages carry them.
    void buildAuthoringMenu();
    void drawPage(bool contentsPage, const QString &body, bool report);
    void redrawPage(bool contentsPage);
    void showStatus();

    QLabel *m_status = nullptr;
    QTabWidget *m_pageControl = nullptr;
    QWidget *m_editPage = nullptr;
    QWidget *m_generalPage = nullptr;
    QTreeWidget *m_topicTree = nullptr; // the editor's, on the Edit page
    bool m_editorTreeStale = false;     // a document was opened since the editor's tree was filled
    bool m_documentFontApplied = false; // ApplyDocumentFont ran: the controls carry the document's font
    QLineEdit *m_indexSearch = nullptr;
    int m_searchOpenedWord = -1; // the index word the search text opened, closed when it moves on
    QLabel *m_searchLabel = nullptr;
    std::array<ReadingPage, 2> m_pages;
    std::unique_ptr<HelpDocument, HelpDocumentRelease> m_document;
    std::unique_ptr<HelpViewState> m_view;
    std::unique_ptr<NavigationTopicServices> m_services;
    std::unique_ptr<HelpFormControl> m_formControl;
    HelpControlFile *m_controlFile = nullptr;
    HelpPictureLoader *m_loader = nullptr;
    QString m_documentPath;
    QPoint m_clickPoint;
    int m_previousPage = 0;
    // The reading page whose topic was drawn last: the link and action areas are that topic's
    // (0 Contents, 1 Index, -1 none).
    int m_areasPage = -1;
    bool m_quietPageChange = false;
    bool m_indexChangeEnabled = true;
    bool m_edited = false;
    bool m_startedEmbedded = false;
    std::unique_ptr<HelpAuthoring> m_authoring; // last: it goes first
};

// The start of the window's life once it is made: opens what the command line names (creating
// a missing document, or reporting one that cannot be created) or marks the window as started for
// automation. A document named without a topic shows its first Contents topic.
void ParseCommandLine(THelpForm &form, const QStringList &arguments);
