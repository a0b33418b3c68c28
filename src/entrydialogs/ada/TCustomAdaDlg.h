#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TDataDoc;

// "Custom Sections": the twelve notes section dividers one by one.
class TCustomSectionsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TCustomSectionsDlg(QWidget *parent = nullptr);
    std::array<QCheckBox *, 12> Boxes{};
};

// "Customize Ada Code Generation": the Ada settings of the dictionary (suffixes, headers,
// references, stubs and subunits, notes templates) and the nineteen AddNotesToCode switches, the
// last twelve of which divide the details dialogs' Notes into code sections. OK writes them back;
// Cancel writes nothing.
class TCustomAdaDlg : public QDialog {
    Q_OBJECT
public:
    explicit TCustomAdaDlg(QWidget *parent = nullptr);
    void Init(TDataDoc &dataDoc);
    void OKBtnClick();
    void CodeAndBrowseReferencesCheckBoxClick();
    void SeparateOperationFilesCheckBoxClick();
    void FileHeaderEditChange();
    void FunctionHeaderEditChange();
    void PickHeaderBtnClick(bool functionHeader);
    void NoSectionBtnClick();
    void StandardSectionBtnClick();
    void ShowCustomBtnClick();

    // The divider switches (items 8 to 19) as the dialog holds them until OK.
    std::array<bool, 12> fDividers{};
    bool fEnableShowCustom = false;
    TDataDoc *fDataDoc = nullptr;

    QLineEdit *HeaderSuffixEdit = nullptr;
    QLineEdit *BodySuffixEdit = nullptr;
    QCheckBox *CodeAndBrowseReferencesCheckBox = nullptr;
    QCheckBox *CodeKeyCheckBox = nullptr;
    QCheckBox *FileHeaderCheckBox = nullptr;
    QLineEdit *FileHeaderEdit = nullptr;
    QCheckBox *FunctionHeaderCheckBox = nullptr;
    QLineEdit *FunctionHeaderEdit = nullptr;
    QPushButton *PickFileHeaderBtn = nullptr;
    QPushButton *PickFunctionHeaderBtn = nullptr;
    QCheckBox *InterfaceInBodyCheckBox = nullptr;
    QCheckBox *GenerateHardCRCheckBox = nullptr;
    QCheckBox *ReplaceTabsCheckBox = nullptr;
    QCheckBox *SeparateOperationFilesCheckBox = nullptr;
    QGroupBox *SubunitsGroup = nullptr;
    QRadioButton *DontGenerateBtn = nullptr;
    QRadioButton *GenerateOnceBtn = nullptr;
    QRadioButton *RegenerateBtn = nullptr;
    QSpinBox *ClassTemplateEdit = nullptr;
    QSpinBox *AttributeTemplateEdit = nullptr;
    QSpinBox *OperationTemplateEdit = nullptr;
    std::array<QCheckBox *, 7> NotesBoxes{};
    QRadioButton *NoSectionBtn = nullptr;
    QRadioButton *StandardSectionBtn = nullptr;
    QRadioButton *CustomSectionBtn = nullptr;
    QPushButton *ShowCustomBtn = nullptr;
    QRadioButton *CodeRefRadio = nullptr;
    QRadioButton *BrowseRefRadio = nullptr;
    QCheckBox *LeftJustifyCommentsCheckBox = nullptr;
    QCheckBox *ConfirmCodeReplacementCheckBox = nullptr;
    QCheckBox *OpenGeneratedCodeCheckBox = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    void showDividerChoice();
};
