#pragma once

#include "platform/FilePath.h"

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

// "Document From XML": picks the XML files of a folder (and, when asked, of its nested folders)
// that documents are to be made from.
class TDocumentFromXMLDlg : public QDialog {
    Q_OBJECT
public:
    explicit TDocumentFromXMLDlg(QWidget *parent = nullptr);

    // The check boxes from the options, the folder of the last file dialog, the list filled.
    void Init();
    // Lists the XML files of fFolderPath (and its nested folders when that box is ticked).
    void FillList();
    void PickFolderBtnClick();
    void SelectAllBtnClick();
    // Stores the two check boxes in the options and closes the dialog with OK.
    void OKBtnClick();

    // The checked lines, in list order: paths relative to fFolderPath.
    std::vector<platform::FilePath> CheckedFiles() const;

    QLabel *FolderLabel = nullptr;
    QListWidget *XMLDocumentListBox = nullptr;
    QCheckBox *AutoNameFromXMLCheckBox = nullptr;
    QCheckBox *ShowFilesInNestedFoldersCheckBox = nullptr;
    QPushButton *PickFolderBtn = nullptr;
    QPushButton *SelectAllBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    platform::FilePath fFolderPath;

private:
    void relistKeepingChecks();
    void AddFolderFiles(const QString &folder, const QString &relative);
};
