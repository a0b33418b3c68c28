#pragma once

#include "app/tools/ToolHost.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Load Tools": the tools of another user's option file, to be checked for copying.
class TLoadToolsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLoadToolsDlg(QWidget *parent = nullptr);
    QListWidget *ToolCheckListBox;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
};

// The "Tools" dialog: edits the 99 user tools and copies tools out of another option file.
// Changes stay in fTools until Done.
class TToolsForm : public QDialog {
    Q_OBJECT
public:
    explicit TToolsForm(QWidget *parent = nullptr);

    // The list line of tool n: the number right-aligned in three places, a blank, the name.
    QString GetToolName(int tool) const;

    void FormCreate();
    void ListBoxClick();
    void NameEditChange();
    void PickPathButtonClick();
    void PickParametersButtonClick();
    void AddToolsBtnClick();
    void DoneButtonClick();

    // Seams for the file dialogs and the "Load Tools" dialog, so that they can be answered without a
    // user: a picked file (empty when cancelled) for a filter and a start folder; true for OK.
    std::function<QString(const QString &filter, const QString &startFolder)> pickFile;
    std::function<QString()> pickOptionFile;
    std::function<bool(TLoadToolsDlg &dialog)> runLoadDialog;

    ToolsArray fTools;
    int fWhichTool = 1;

    QListWidget *ListBox;
    QLineEdit *NameEdit;
    QLineEdit *PathEdit;
    QPushButton *PickPathButton;
    QLineEdit *ParametersEdit;
    QPushButton *PickParametersButton;
    QPushButton *DoneButton;
    QPushButton *CancelBtn;
    QPushButton *AddToolsBtn;

private:
    void storeEdits();
    void showTool(int tool);
    void fillList();
    std::string fromPick(const QString &picked) const;
    QString pickInStartFolder(const char *filter);
};

// The tools of an option file: entry k of the result is tool k of the file's "Tools" group.
// `count` is the number of "Tool" elements. False (and a message shown) when the file cannot be read.
bool ReadToolsOfOptionFile(const QString &path, ToolsArray &tools, int &count);
