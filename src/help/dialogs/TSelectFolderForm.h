#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;

// "Create New Folder": the name of the folder to make.
class TFolderNameDlg : public QDialog {
    Q_OBJECT
public:
    explicit TFolderNameDlg(QWidget *parent = nullptr);
    QLineEdit *NameEdit = nullptr;
};

// "Select Folder": a folder of this machine's file system, picked in a folder tree ("Drive
// Letter:" mode: the drive list holds the file system's roots), or a typed path ("UNC Folder
// Path:" mode), where a network path in the Windows form (\\computer\share) is kept as typed.
// Nothing here changes the process's current folder.
class TSelectFolderForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectFolderForm(QWidget *parent = nullptr);

    // A path of two or more characters beginning "\\" opens the typed-path mode with that text;
    // any other opens the tree at that folder, or at the home folder when it is not one.
    void setUp(const QString &path);
    void UNCBtnClick();
    // The tree mode at the home folder.
    void DriveBtnClick();
    // Asks for a name and makes that folder (and any missing parents) inside the folder shown.
    void NewFolderBtnClick();
    // The making itself; message 33 when it fails. True when the folder exists afterwards.
    bool CreateFolder(const QString &name);

    bool uncMode() const { return m_uncMode; }
    // The folder the tree shows as current, without a trailing separator (the root stays "/").
    QString currentFolder() const;
    void setCurrentFolder(const QString &folder);
    // What OK hands back: in the typed-path mode the text when it is a network path or an
    // absolute path, else nothing after message 32; in the tree mode the current folder.
    QString chosenFolder() const;

    QRadioButton *UNCBtn = nullptr;
    QLineEdit *UNCFolderPath = nullptr;
    QRadioButton *DriveBtn = nullptr;
    QComboBox *DriveComboBox = nullptr;
    QLabel *DirectoryLabel = nullptr;
    QTreeView *DirectoryListBox = nullptr;
    QPushButton *NewFolderBtn = nullptr;

private:
    void showMode(bool unc);
    void driveChosen(int index);

    QFileSystemModel *m_model = nullptr;
    QString m_folder; // the tree's current folder
    bool m_uncMode = false;
};

// The folder chooser of the help program: runs "Select Folder" from `start`. On OK its choice
// (empty after message 32); on any other ending the empty path when `clearOnCancel`, else `start`.
QString ChooseFolder(const QString &start, bool clearOnCancel);
