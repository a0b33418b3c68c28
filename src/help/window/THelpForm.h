#pragma once

#include <QMainWindow>
#include <QString>

#include <memory>

class QLabel;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;
struct TopicPage;
class HelpPictureLoader;
struct HelpDocument;
struct HelpViewState;

// The help program's main window. It holds the one open help document, lists its topics by their
// levels and draws the chosen topic; the Contents and Index trees, history and clicks on links are
// not there yet, and the window says so.
class THelpForm : public QMainWindow {
    Q_OBJECT
public:
    explicit THelpForm(QWidget *parent = nullptr);
    ~THelpForm() override;

    // Reads the help document the program was started on. A missing file is reported with message 1
    // and its path; a file read only in part opens with what was read, after a message that says what
    // was left out. The picture loader of the previous document is stopped first.
    void openDocument(const QString &path);

    QString documentPath() const { return m_documentPath; }
    QString statusText() const;
    const HelpDocument &document() const { return *m_document; }
    HelpPictureLoader &pictureLoader() const { return *m_loader; }
    // The working state of the pages: drawn tags, hot areas, histories, parameters.
    HelpViewState &viewState() const { return *m_view; }
    // The Contents page: the picture of the topic chosen in the list.
    const TopicPage &contentsPage() const { return *m_page; }
    // Draws topic n (1-based) on the Contents page; 0 blanks it.
    void showTopic(int n);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void listTopics();
    void showStatus();
    // Draws the shown topic at the page's size; `report` tells a topic that cannot be drawn.
    void drawPage(bool report);

    QLabel *m_status = nullptr;
    QTreeWidget *m_topics = nullptr;
    QLabel *m_topicTitle = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_picture = nullptr;
    int m_shownTopic = 0;
    std::unique_ptr<HelpDocument> m_document;
    std::unique_ptr<HelpViewState> m_view;
    HelpPictureLoader *m_loader = nullptr;
    std::unique_ptr<TopicPage> m_page;
    QString m_documentPath;
};

// The program's one window, for the dialogs and the picture loader; null when none is open.
extern THelpForm *HelpForm;
