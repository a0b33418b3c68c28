#pragma once

#include "platform/FilePath.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TDictDoc;

// "Pick Files": the files of the project folder and of the namespace code folders that match a
// type filter and that the document does not reference yet, for the "Document References" dialog
// to add. It only chooses; the caller adds the checked files.
class TPickFilesDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPickFilesDlg(QWidget *parent = nullptr);

    void Init(TDictDoc &dictDoc);
    // The patterns of the chosen filter entry (the text between its first "(" and ")").
    std::string GetFilter() const;
    void BuildList();
    // Adds the matching files of one folder (with or without a trailing separator).
    void AddMatchingFiles(const platform::FilePath &folder);
    void SelectAllBtnClick();
    void DeselectAllBtnClick();
    void OKBtnClick();

    // The checked files and the designation of undecided types.
    std::vector<platform::FilePath> CheckedFiles() const;
    bool DesignateAsCode() const;
    bool DesignateAsBrowse() const;

    QComboBox *FilterComboBox = nullptr;
    QComboBox *FoldersComboBox = nullptr;
    QLineEdit *ExclusionFilterEdit = nullptr;
    QRadioButton *CodeRadio = nullptr;
    QRadioButton *BrowseRadio = nullptr;
    QListWidget *FileListBox = nullptr;
    QPushButton *SelectAllBtn = nullptr;
    QPushButton *DeselectAllBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    TDictDoc *fDictDoc = nullptr;
    bool fBuilding = false;
};

// The filter entries offered, in order, by the options in force.
std::vector<std::string> PickFilesFilterEntries();
// Whether a file name passes the filter's patterns ("*.TXT;*.RP"; "*.*" passes every name).
bool MatchesPickFilter(const std::string &fileName, const std::string &filter);
