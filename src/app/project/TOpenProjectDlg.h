#pragma once

#include "platform/FilePath.h"

#include <QDialog>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class QRadioButton;

// "Open Project": the recent projects whose file or archive still exists, with buttons to add,
// remove, add the samples and add a project kept as an archive.
class TOpenProjectDlg : public QDialog {
    Q_OBJECT
public:
    explicit TOpenProjectDlg(QWidget *parent = nullptr);

    void Init();
    void FillList();
    void UpdateButtons();
    // The path of the selected line; empty when none is selected.
    platform::FilePath SelectedProject() const;

    void AddProjectBtnClick();
    void AddCompressedProjectBtnClick();
    void RemoveBtnClick();
    void AddSampleProjectsBtnClick();
    void OpenBtnClick();
    // Puts every sample project found in `folder` on the list; false (message 2824) when the
    // samples are not there.
    bool AddSampleProjects(const platform::FilePath &folder);

    QListWidget *ProjectsListBox = nullptr;
    QPushButton *OpenBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *AddProjectBtn = nullptr;
    QPushButton *RemoveBtn = nullptr;
    QPushButton *AddSampleProjectsBtn = nullptr;
    QPushButton *AddCompressedProjectBtn = nullptr;
    bool fWriteAppOptions = false;

private:
    void focusOpen();
};

// "Add Sample Projects": where the sample project folders are.
class TAddSampleProjectsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TAddSampleProjectsDlg(QWidget *parent = nullptr);
    // The chosen folder; empty when Choose Folder was cancelled.
    platform::FilePath ChosenFolder() const;
    // Relocates the program's folders and the sample projects to the shared program folder, then
    // (after message 2892) closes with that folder chosen; No closes as Cancel.
    void DefaultRelocationBtnClick();

    QRadioButton *ApplicationFolderRadio = nullptr;
    QRadioButton *SharedFolderRadio = nullptr;
    QRadioButton *CustomFolderRadio = nullptr;
    QRadioButton *ChooseFolderRadio = nullptr;
    QRadioButton *DocumentFolderRadio = nullptr;
    QRadioButton *SharedQuorvaneFolderRadio = nullptr;
    QPushButton *DefaultRelocationBtn = nullptr;
};

// The sample projects, relative to the folder that holds them, in the order they are added.
const std::vector<platform::FilePath> &SampleProjectPaths();
