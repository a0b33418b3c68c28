#pragma once

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TDataDoc;
struct LanguageSettingsRec;

// The Customize Code Generation dialog of the class languages that write one file per class:
// C#, PHP, and Java, which Xojo shares under its own caption. Init copies the dictionary's settings into
// the controls, OKBtnClick copies them back; Cancel stores nothing.
class TCustomClassCodeDlg : public QDialog {
    Q_OBJECT
public:
    void Init(TDataDoc &dataDoc);
    void OKBtnClick();
    void BrowseReferencesCheckBoxClick();
    void PickFileHeaderBtnClick();
    void NewFileHeaderBtnClick();
    void FileHeaderEditChange();

    TDataDoc *fDataDoc = nullptr;
    QCheckBox *BrowseReferencesCheckBox = nullptr;
    QCheckBox *CodeKeyCheckBox = nullptr;
    QRadioButton *CodeRefRadio = nullptr;
    QRadioButton *BrowseRefRadio = nullptr;
    QCheckBox *FileHeaderCheckBox = nullptr;
    QLineEdit *FileHeaderEdit = nullptr;
    QPushButton *PickFileHeaderBtn = nullptr;
    QPushButton *NewFileHeaderBtn = nullptr;
    QSpinBox *ClassTemplateEdit = nullptr;
    QSpinBox *AttributeTemplateEdit = nullptr;
    QSpinBox *OperationTemplateEdit = nullptr;
    QCheckBox *InsertOperationNotesCheckBox = nullptr;
    QRadioButton *NoPromptForFileBtn = nullptr;
    QRadioButton *PromptForFileBtn = nullptr;
    QRadioButton *NoPromptForFolderBtn = nullptr;
    QRadioButton *PromptForFolderBtn = nullptr;
    QGroupBox *OperationBlockGroup = nullptr;
    QRadioButton *OperationBlockStyle1Btn = nullptr;
    QRadioButton *OperationBlockStyle2Btn = nullptr;
    QCheckBox *AddExternalCommentsCheckBox = nullptr;
    QCheckBox *AddExternalDeclarationsCheckBox = nullptr;
    QCheckBox *AddInternalCommentsCheckBox = nullptr;
    QCheckBox *AddInternalDeclarationsCheckBox = nullptr;
    QCheckBox *AddInterfaceDeclarationsCheckBox = nullptr;
    QCheckBox *AddDescriptionCommentsCheckBox = nullptr;
    QCheckBox *ConfirmCodeReplacementCheckBox = nullptr;
    QCheckBox *OpenGeneratedCodeCheckBox = nullptr;
    QCheckBox *ReplaceTabsCheckBox = nullptr;
    QRadioButton *ClassUnitRadio = nullptr; // C# and PHP only
    QRadioButton *BatchRadio = nullptr;     // C# and PHP only
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

protected:
    enum class Form { CSharp, Java, Php };
    TCustomClassCodeDlg(Form form, QWidget *parent);

private:
    LanguageSettingsRec *settings() const;
    Form fForm = Form::Java;
    bool fCSharp = false;
    std::int16_t fLanguage = 0;
};

// "Customize C# Code Generation": OK also puts both C# file suffixes back to ".cs".
class TCustomCSharpDlg : public TCustomClassCodeDlg {
    Q_OBJECT
public:
    explicit TCustomCSharpDlg(QWidget *parent = nullptr);
};

// "Customize Java Code Generation", or for Xojo "Customize REALbasic Code Generation" without the
// block style, which Xojo code has no use for.
class TCustomJavaDlg : public TCustomClassCodeDlg {
    Q_OBJECT
public:
    explicit TCustomJavaDlg(QWidget *parent = nullptr);
};

// "Customize PHP Code Generation": the C# form's choices for ".php" files; its Code Key shows when
// the dialog opens, and only the references box's own clicks hide it.
class TCustomPhpDlg : public TCustomClassCodeDlg {
    Q_OBJECT
public:
    explicit TCustomPhpDlg(QWidget *parent = nullptr);
};
