#pragma once

#include <QDialog>

#include <array>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TAttrCmd;
class TMultiDoc;
class TPath;

// "Path Properties": a path's displayed name and its link, either to a file (one of the custom
// applications, a text report, code, a specification, HTML or a test, with a section key) or to a
// diagram of an open diagram document, optionally an object of it ("|name" or "|ID=n").
class TPathAttributes : public QDialog {
    Q_OBJECT
public:
    explicit TPathAttributes(QWidget *parent = nullptr);

    void FormCreate();
    void DocListBoxClick();
    void DgmListBoxClick();
    void ExplodeRadioClick();
    void PickBtnClick();
    void OKBtnClick();

    // The link type of the checked radio ("0001" to "0009"; the target document's type for a
    // diagram link).
    std::string CheckedLinkType() const;

    QLineEdit *EntryName = nullptr;
    std::array<QRadioButton *, 4> AppRadioButtons{};
    QRadioButton *TextReportRadioButton = nullptr, *CodeBrowseRadioButton = nullptr, *SpecRadioButton = nullptr;
    QRadioButton *HTMLRadioButton = nullptr, *TestRadioButton = nullptr, *MyAppRadioButton = nullptr;
    QGroupBox *FileGroup = nullptr, *DocumentGroup = nullptr;
    QLineEdit *DocumentNameEdit = nullptr, *SectionEdit = nullptr;
    QPushButton *PickBtn = nullptr;
    QCheckBox *StripPathCheckBox = nullptr;
    QListWidget *DocListBox = nullptr, *DgmListBox = nullptr;
    QComboBox *ObjectNameComboBox = nullptr;
    QLabel *OldFilename = nullptr, *OldDiagramTitle = nullptr;
    TMultiDoc *fTargetDoc = nullptr;

private:
    void showGroups();
    void fillDiagrams(const std::string &selectTitle);
    void fillObjects(const std::string &selectObject);
    TAttrCmd *fCommand = nullptr;
    TPath *fPath = nullptr;
    std::string fNewFileName, fNewKey, fNewType;
};

// The "<<None>>" row of the diagram and object lists: never a link key.
extern const char *const kNoneRowText;
