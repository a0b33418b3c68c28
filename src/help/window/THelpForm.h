#pragma once

#include <QMainWindow>
#include <QString>

#include <memory>

class QLabel;
class QTreeWidget;
class HelpPictureLoader;
struct HelpDocument;
struct HelpViewState;

// The help program's main window. It holds the one open help document and, until the topic pages
// and navigation are laid out, lists the document's topics by their levels and says plainly what
// it cannot show yet.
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

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void listTopics();
    void showStatus();

    QLabel *m_status = nullptr;
    QTreeWidget *m_topics = nullptr;
    std::unique_ptr<HelpDocument> m_document;
    std::unique_ptr<HelpViewState> m_view;
    HelpPictureLoader *m_loader = nullptr;
    QString m_documentPath;
};

// The program's one window, for the dialogs and the picture loader; null when none is open.
extern THelpForm *HelpForm;
