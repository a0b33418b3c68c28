#pragma once

#include "scripting/scrapbook/ProjectScrapbook.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSplitter;
class QToolButton;
class TPictureParmsDlg;
class TScrapbookAppDlg;

// The "Project Scrapbook" window: the titles of the project's scrapbook items on the left, indented
// by level, and a picture of the selected item on the right. Its only state between commands is
// the selected title: every command starts from the file as the other users left it.
class TPictureWindow : public QWidget {
    Q_OBJECT
public:
    explicit TPictureWindow(QWidget *owner = nullptr);

    // Rebuilds the item's picture when `doRead` is set or there is none, and shows it.
    void DrawImage(bool doRead);

    void ListBoxClick();
    void AddBtnClick();
    void EditBtnClick();
    void RemoveBtnClick();
    void MoveBtnClick(int delta);
    void IndentBtnClick(bool deeper);
    void PasteBtnClick();
    void ClipboardBtnClick();
    void PrintBtnClick();
    void ManageBtnClick();
    void AppsBtnClick();
    void ImageDblClick();
    void UpdateButtons();

    const platform::FilePath &PictureFile() const { return fPictureFile; }
    const std::string &SelectedTitle() const { return fSelected; }
    void SelectTitle(const std::string &title);
    const QImage &ShownPicture() const { return fShown; }

    // How the window runs its dialogs; tests put in their own answers.
    std::function<bool(TPictureParmsDlg &)> RunParameters;
    std::function<bool(TScrapbookAppDlg &)> RunApplications;
    // Whether an application may be started with an item's file: asked (Yes or No, naming both)
    // once per program path and scrapbook, the Yes kept for this user.
    std::function<bool(const QString &program, const QString &file)> ConfirmProgram;
    // Starts a program with the item's file as its one argument.
    std::function<bool(const QString &program, const QString &file)> StartProgram;

    QListWidget *ListBox = nullptr;
    QSplitter *Splitter = nullptr;
    QScrollArea *ScrollBox = nullptr;
    QLabel *Image = nullptr;
    QToolButton *UpBtn = nullptr, *DownBtn = nullptr, *LeftBtn = nullptr, *RightBtn = nullptr;
    QPushButton *AddBtn = nullptr, *RemoveBtn = nullptr, *EditBtn = nullptr, *PrintBtn = nullptr,
                *ClipboardBtn = nullptr, *PasteBtn = nullptr, *ManageBtn = nullptr, *AppsBtn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool read(ScrapbookContents &contents);
    // Read-modify-write; false (after telling the user) when it did not happen.
    bool update(const std::function<bool(ScrapbookContents &)> &change);
    void fillList(const ScrapbookContents &contents);
    QImage makePicture(const ScrapbookContents &contents);
    void itemRemoved();
    bool runProgram(const ScrapbookContents &contents, const ScrapbookItem &item);
    // The item added or pasted: edited first, written only after OK, so that cancelling adds nothing.
    void addEdited(ScrapbookItem item);

    platform::FilePath fPictureFile;
    std::string fSelected;
    QImage fPicture; // the item's picture
    QImage fShown;   // as shown, centred on the scroll box
    qint64 fLastUpdate = 0;
};

// Registers the window's maker with the tool windows of the frame.
void RegisterScrapbookWindow();
