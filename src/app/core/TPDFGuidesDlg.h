#pragma once

#include "platform/FilePath.h"

#include <QDialog>
#include <string>

class QLabel;
class QListWidget;

// "Documents and Guides": a user-edited list of documents, opened with their own applications.
// Files in the documents folder join the list by themselves. Line k of the list is entry k of the
// GuideDocuments option.
class TPDFGuidesDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPDFGuidesDlg(QWidget *parent = nullptr);
    void FormCreate();
    // Adds `path` (empty: ask for one); false when empty, already listed or not recordable.
    bool AddBtnClick(const platform::FilePath &path = platform::FilePath());
    void RemoveBtnClick();
    void GuideListBoxDblClick();
    static platform::FilePath DocumentsFolder();

    QListWidget *GuideListBox = nullptr;
    QLabel *EmptyListNote = nullptr; // says why the list is empty and how to fill it

private:
    void showWhetherEmpty();
};

// Opens the maker's pages; the addresses are kept in one place.
namespace MakerSite {
inline constexpr const char *kHome = "https://www.brantock-software.example/";
inline constexpr const char *kVideos = "https://www.brantock-software.example/videos.html";
inline constexpr const char *kPapers = "https://www.brantock-software.example/papers.html";
inline constexpr const char *kFeedback = "https://www.brantock-software.example/feedback.php";
} // namespace MakerSite
