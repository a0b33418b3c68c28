#pragma once

#include "platform/FilePath.h"

#include <QDialog>

#include <string>

class QListWidget;
class QPushButton;
class QRadioButton;

// "Manage Data and Chart Files": the data files or the chart files of the simulation folder, to
// create, edit, rename, copy and delete.
class TManageDataFilesDlg : public QDialog {
    Q_OBJECT
public:
    explicit TManageDataFilesDlg(QWidget *parent = nullptr);

    void FileTypeRadioClick();
    void ListBoxClick();
    void EditBtnClick();
    void DeleteBtnClick();
    void RenameBtnClick();
    void CopyBtnClick();
    void NewBtnClick();
    void FillFileList();
    void UpdateButtons();
    // Selects the file of that name in the list, when it is there.
    void SelectFile(const platform::FilePath &name);
    platform::FilePath SelectedFile() const;
    const platform::FilePath &DirectoryName() const { return fDirectoryName; }

    QRadioButton *DataFilesRadio = nullptr;
    QRadioButton *ChartFilesRadio = nullptr;
    QListWidget *ListBox = nullptr;
    QPushButton *EditBtn = nullptr;
    QPushButton *DeleteBtn = nullptr;
    QPushButton *RenameBtn = nullptr;
    QPushButton *CopyBtn = nullptr;
    QPushButton *NewBtn = nullptr;
    QPushButton *DoneBtn = nullptr;

private:
    // Rename and Copy: asks for the new name; "" when the user cancelled or the name is unusable.
    platform::FilePath askNewName(const char *chartCaption, const char *dataCaption);

    platform::FilePath fDirectoryName;
};

// Shows the manager modally.
void ManageDataAndChartFiles();
