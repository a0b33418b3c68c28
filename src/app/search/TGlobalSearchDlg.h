#pragma once

#include <QDialog>
#include <QStringList>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

// "Global Text Search": searches the files of chosen folders and lists every hit as file, line
// number and line. The search runs on a worker thread behind the "Please Wait" window, so the
// main window stays responsive and the search can be cancelled; hits appear as they are found.
class TGlobalSearchDlg : public QDialog {
    Q_OBJECT
public:
    explicit TGlobalSearchDlg(QWidget *parent = nullptr);
    ~TGlobalSearchDlg() override;

    void Init();
    void EnableBtns();
    void AddFolderBtnClick(bool tree);
    void RemoveFolderBtnClick();
    void RemoveAllFoldersBtnClick();
    void ClearResultsBtnClick();
    void FolderListBoxClick();
    void SearchBtnClick();
    void ResultsListBoxClick();
    // Stores the settings (and, when retained, the folders and results) into the options.
    void FormClose();

    // Adds a folder unless listed; with `tree`, every subfolder below it as well.
    void AddFolder(const QString &folder, bool tree);
    // Searches the listed files on the worker; false when a search is still running.
    bool ProcessFiles(const QStringList &files);
    bool Searching() const { return fWorker != nullptr; }
    // Cancels a running search and waits for the worker to stop.
    void CancelSearch();

    QLineEdit *FindTextEdit = nullptr;
    QLineEdit *FilterEdit = nullptr;
    QCheckBox *WildcardsCheckBox = nullptr;
    QCheckBox *CaseSensitiveCheckBox = nullptr;
    QCheckBox *WholeWordsCheckBox = nullptr;
    QCheckBox *SaveCheckBox = nullptr;
    QListWidget *FolderListBox = nullptr;
    QListWidget *ResultsListBox = nullptr;
    QLabel *FoldersLabel = nullptr;
    QLabel *ResultsLabel = nullptr;
    QPushButton *AddFolderBtn = nullptr;
    QPushButton *AddFolderTreeBtn = nullptr;
    QPushButton *RemoveFolderBtn = nullptr;
    QPushButton *RemoveAllFoldersBtn = nullptr;
    QPushButton *SearchBtn = nullptr;
    QPushButton *ClearResultsBtn = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    // Stops a search, keeps the settings and hides the window, out of the main window too.
    void putAway();
    void searchFinished(std::vector<std::string> unreadable);
    void appendResults(const std::vector<std::string> &lines, int done);
    void joinWorker();

    std::unique_ptr<std::thread> fWorker;
    std::atomic<bool> fCancel{false};
    QTimer *fCancelPoll = nullptr;
    int fFileCount = 0;
};

// Selects line `lineNumber` (from 1) of the text control in `window`, scrolled to the top; false
// when the window holds no text control or the text has no such line.
bool SelectLineInWindow(QWidget *window, int lineNumber);
