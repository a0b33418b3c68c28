/*
 * Declares the modal-style settings dialogs for code generation, plus the two helpers that turn
 * the notes template numbers into text and back. A dialog is constructed first and handed its
 * dictionary through Init; OKBtnClick then has a dictionary to write to. C/C++ and Pascal share
 * one class, while the Fortran/Basic and SQL dialogs derive straight from QDialog and repeat the
 * controls they need. The controls are public members that start null, so they can be used only
 * after construction has created them.
 */
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

// Forward declarations are enough because only pointers and references to these types appear here.
// A source file that touches a control has to include that widget's own Qt header.
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TDataDoc;
struct LanguageSettingsRec;

// The Customize Code Generation dialogs of the languages: they copy the dictionary's code
// generation settings into their controls (Init) and back (OKBtnClick); Cancel stores nothing.

// "Templates for Notes Panel of Details Dialog": the three numbers of NotesTemplates.
struct NotesTemplateNumbers {
    // Zero is also what a missing field reads as, so the text "3" gives Class 3, Attribute 0 and
    // Operation 0, and a stored 0 cannot be told from an absent number.
    int Class = 0;
    int Attribute = 0;
    int Operation = 0;
};
// Fields 1 to 3 of the text (a missing or unreadable field gives 0).
NotesTemplateNumbers ParseNotesTemplates(const std::string &text);
// "3,0,12", cut to the setting's width.
std::string FormatNotesTemplates(const NotesTemplateNumbers &numbers);

// The settings shared by the C/C++ and Pascal/Delphi dialogs. The C/C++ dialog shows two more
// check boxes ("extern" Declarations and Default Arguments To Void).
class TCustomLanguageDlg : public QDialog {
    Q_OBJECT
public:
    // One class serves several languages, so the language code, window title and help context come
    // from the creator instead of being fixed here.
    TCustomLanguageDlg(std::int16_t languageCode, const QString &caption, int helpContext, QWidget *parent = nullptr);
    // This is the only member that is handed a dictionary, and fDataDoc is null until one is set,
    // so it belongs before OKBtnClick. The reference parameter rules out passing null.
    void Init(TDataDoc &dataDoc);
    void OKBtnClick();
    // One handler serves both Pick buttons; the flag selects the function header (true) or the
    // file header (false).
    void PickHeaderBtnClick(bool functionHeader);
    void NewFileHeaderBtnClick();
    void NewFunctionHeaderBtnClick();
    void FileHeaderEditChange();
    void FunctionHeaderEditChange();
    void CodeAndBrowseReferencesCheckBoxClick();

    TDataDoc *fDataDoc = nullptr;
    std::int16_t fLanguage = 1;
    // The controls are raw pointers and the class declares no destructor, so freeing them rests on
    // Qt's parent ownership: a control added here needs a parent widget.
    QLineEdit *HeaderSuffixEdit = nullptr;
    QLineEdit *BodySuffixEdit = nullptr;
    QCheckBox *CodeAndBrowseReferencesCheckBox = nullptr;
    QCheckBox *CodeKeyCheckBox = nullptr;
    QRadioButton *CodeRefRadio = nullptr;
    QRadioButton *BrowseRefRadio = nullptr;
    QCheckBox *FileHeaderCheckBox = nullptr;
    QLineEdit *FileHeaderEdit = nullptr;
    QCheckBox *FunctionHeaderCheckBox = nullptr;
    QLineEdit *FunctionHeaderEdit = nullptr;
    QPushButton *PickFileHeaderBtn = nullptr;
    QPushButton *PickFunctionHeaderBtn = nullptr;
    QPushButton *NewFileHeaderBtn = nullptr;
    QPushButton *NewFunctionHeaderBtn = nullptr;
    QLineEdit *DirectivesEdit = nullptr;
    QCheckBox *DefaultParmsVoidCheckBox = nullptr;   // C/C++ only
    QCheckBox *ExternDeclarationsCheckBox = nullptr; // C/C++ only
    QCheckBox *InterfaceInBodyCheckBox = nullptr;
    QCheckBox *GenerateForwardsCheckBox = nullptr;
    QSpinBox *ClassTemplateEdit = nullptr;
    QSpinBox *AttributeTemplateEdit = nullptr;
    QSpinBox *OperationTemplateEdit = nullptr;
    QCheckBox *InsertOperationNotesCheckBox = nullptr;
    QRadioButton *OperationBlockStyle1Btn = nullptr;
    QRadioButton *OperationBlockStyle2Btn = nullptr;
    QCheckBox *AddExternalCommentsCheckBox = nullptr;
    QCheckBox *AddExternalDeclarationsCheckBox = nullptr;
    QCheckBox *AddInternalCommentsCheckBox = nullptr;
    QCheckBox *AddInternalDeclarationsCheckBox = nullptr;
    QCheckBox *AddInterfaceDeclarationsCheckBox = nullptr;
    QCheckBox *AddImplementationDeclarationsCheckBox = nullptr;
    QCheckBox *AddDescriptionCommentsCheckBox = nullptr;
    QCheckBox *ConfirmCodeReplacementCheckBox = nullptr;
    QCheckBox *OpenGeneratedCodeCheckBox = nullptr;
    QRadioButton *BatchRadio = nullptr;
    QRadioButton *ClassUnitRadio = nullptr;
    QRadioButton *NoPromptForFileBtn = nullptr;
    QRadioButton *PromptForFileBtn = nullptr;
    QRadioButton *NoPromptForFolderBtn = nullptr;
    QRadioButton *PromptForFolderBtn = nullptr;
    QCheckBox *ReplaceTabsCheckBox = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    // Returns a reference, so a caller gets no null to test and a record has to exist when this is
    // called. Being private, it cannot be called from TCustomPascalDlg.
    LanguageSettingsRec &Settings();
};

// "Customize Pascal/Delphi Code Generation".
class TCustomPascalDlg : public TCustomLanguageDlg {
    Q_OBJECT
public:
    // Takes only a parent, so the constructor itself has to supply the language code, caption and
    // help context that the base class demands.
    explicit TCustomPascalDlg(QWidget *parent = nullptr);
};

// "Customize Fortran Code Generation" or "Customize Basic Code Generation" (language 9 or 10).
class TCustomBFDlg : public QDialog {
    Q_OBJECT
public:
    explicit TCustomBFDlg(QWidget *parent = nullptr);
    void Init(TDataDoc &dataDoc);
    void OKBtnClick();
    void PickHeaderBtnClick(bool functionHeader);
    void CodeAndBrowseReferencesCheckBoxClick();

    TDataDoc *fDataDoc = nullptr;
    // Holds 9 until something else is assigned. The constructor takes no language code, unlike
    // that of TCustomLanguageDlg, so code that runs before the assignment sees 9 even when the
    // dialog is meant for 10.
    std::int16_t fLanguage = 9;
    QLineEdit *FileSuffixEdit = nullptr;
    QLineEdit *DirectivesEdit = nullptr;
    QCheckBox *CodeAndBrowseReferencesCheckBox = nullptr;
    QCheckBox *CodeKeyCheckBox = nullptr;
    QCheckBox *FileHeaderCheckBox = nullptr;
    QLineEdit *FileHeaderEdit = nullptr;
    QCheckBox *FunctionHeaderCheckBox = nullptr;
    QLineEdit *FunctionHeaderEdit = nullptr;
    QPushButton *PickFileHeaderBtn = nullptr;
    QPushButton *PickFunctionHeaderBtn = nullptr;
    QCheckBox *InsertOperationNotesCheckBox = nullptr;
    QCheckBox *ReplaceTabsCheckBox = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

// "Customize SQL Code Generation".
class TCustomSQLDlg : public QDialog {
    Q_OBJECT
public:
    explicit TCustomSQLDlg(QWidget *parent = nullptr);
    void Init(TDataDoc &dataDoc);
    void OKBtnClick();
    // Shared by the two Pick buttons: true stands for the footer, false for the header.
    void PickBtnClick(bool footer);
    void CustomizeDropBtnClick();

    // A check box of a dictionary-wide switch, found by its name.
    QCheckBox *Check(const char *name) const;

    TDataDoc *fDataDoc = nullptr;
    QCheckBox *FileHeaderCheckBox = nullptr;
    QLineEdit *FileHeaderEdit = nullptr;
    QCheckBox *FileFooterCheckBox = nullptr;
    QLineEdit *FileFooterEdit = nullptr;
    QPushButton *PickHeaderBtn = nullptr;
    QPushButton *PickFooterBtn = nullptr;
    // Qt makes radio buttons exclusive per parent widget unless a button group says otherwise. The
    // ten buttons of this class form three separate choices (three, three and four buttons), so
    // each choice needs its own parent or group; under one parent only one of the ten could be
    // checked.
    QRadioButton *SemicolonRadioButton = nullptr;
    QRadioButton *GoRadioButton = nullptr;
    QRadioButton *SlashRadioButton = nullptr;
    QLineEdit *TriggerTermEdit = nullptr;
    QRadioButton *IncludeSchemaRadioButton = nullptr;
    QRadioButton *NoSchemaRadioButton = nullptr;
    QRadioButton *UseSchemaRadioButton = nullptr;
    QLineEdit *SchemaPrefixEdit = nullptr;
    QComboBox *DialectComboBox = nullptr;
    QRadioButton *NoDelimitersRadioButton = nullptr;
    QRadioButton *SingleQuoteDelimitersRadioButton = nullptr;
    QRadioButton *DoubleQuoteDelimitersRadioButton = nullptr;
    QRadioButton *BracketDelimitersRadioButton = nullptr;
    QSpinBox *ClassTemplateEdit = nullptr;
    QSpinBox *AttributeTemplateEdit = nullptr;
    QSpinBox *OperationTemplateEdit = nullptr;
    QLineEdit *KeyPrefix = nullptr;
    QLineEdit *KeySuffix = nullptr;
    QPushButton *CustomizeDropBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};
