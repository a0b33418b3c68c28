#pragma once

#include "entrydialogs/members/TMemberDetailDlg.h"

#include <array>
#include <cstdint>
#include <string>

class QGroupBox;
class QRadioButton;
class QTextEdit;

// What the Ada attribute and operation dialogs share: the Notes page divided into the entry's code
// sections (between marker lines) while the dictionary's Ada section dividers are on, the current
// Ada package of the Types button, and an OK that warns before text typed outside the markers is
// dropped.
class TAdaMemberDlg : public TMemberDetailDlg {
    Q_OBJECT
public:
    // False when the user keeps the dialog open to save text typed outside the markers.
    bool ConfirmNotes();
    // Whether the Notes page shows code sections.
    bool DividedNotes() const { return fDivided; }

protected:
    TAdaMemberDlg(QWidget *parent, std::int16_t memberKind);
    // Reads the sections from what the Notes page shows (the entry's Notes or its template).
    void LoadDividedNotes();
    // Writes the entry's Notes from the sections (after the skeleton wrote the memo's text).
    void StoreDividedNotes(TDataDoc &document);
    void ConnectOK();
    // Refills the type lists after the current Ada package changed.
    virtual void FillTypeLists() = 0;
    void AdaTypesBtnClick();

    std::int16_t fMemberKind;
    bool fDivided = false;
    std::array<std::string, 12> fSections;
};

// "Attribute Details" for Ada: the five kinds (State, Type, Object, Exception, Misc), the access
// (class-wide for State attributes), the object type, the record discriminant choice, the type
// definition built in "Build Data Type", and "Position Private After".
class TAdaAttrDlg : public TAdaMemberDlg {
    Q_OBJECT
public:
    explicit TAdaAttrDlg(QWidget *parent = nullptr);
    void Init(TDataDoc &itsDocument, std::int32_t ID);

    void KindRadioClick();
    void AccessRadioClick();
    void CodeMemoChange();
    void ManualTypeDefinitionEditingCheckBoxClick();
    void EditTypeDefinition();
    void FillPositionAfterList(bool allowRecord);

    // The kind word and the access word the radios stand for.
    std::string KindWord() const;
    std::string AccessWord() const;

    QLabel *DescriptionNotInCodeLabel = nullptr;
    QGroupBox *KindGroupBox = nullptr;
    QRadioButton *StateRadio = nullptr;
    QRadioButton *TypeRadio = nullptr;
    QRadioButton *ObjectRadio = nullptr;
    QRadioButton *ExceptionRadio = nullptr;
    QRadioButton *MiscRadio = nullptr;
    QGroupBox *AccessGroupBox = nullptr;
    QRadioButton *PublicRadio = nullptr;
    QRadioButton *PrivateRadio = nullptr;
    QRadioButton *ImplementationRadio = nullptr;
    QRadioButton *ProtectedRadio = nullptr;
    QGroupBox *ObjectTypeGroupBox = nullptr;
    QRadioButton *VariableRadio = nullptr;
    QRadioButton *ConstantRadio = nullptr;
    QRadioButton *DeferredConstantRadio = nullptr;
    QRadioButton *NamedNumberRadio = nullptr;
    QGroupBox *StateTypeGroupBox = nullptr;
    QRadioButton *DiscriminantRadio = nullptr;
    QRadioButton *ComponentRadio = nullptr;
    QLabel *CodeLabel = nullptr;
    QTextEdit *CodeMemo = nullptr;
    QCheckBox *ManualTypeDefinitionEditingCheckBox = nullptr;
    QCheckBox *AliasedCheckBox = nullptr;
    QLabel *PositionAfterLabel = nullptr;
    QComboBox *PositionAfterComboBox = nullptr;

protected:
    void LoadGeneral() override;
    void StoreGeneral() override;
    void WriteSections(TDataDoc &document) override;
    void FillTypeLists() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPositionAfter(bool shown, bool allowRecord);

    std::int32_t fClassID = 0;
    std::string fClassName;
    std::string fClassKind;
    std::string fClassAccess;
    std::string fClassReference;
    bool fFilled = false;
};

// "Operation Details" for Ada: Normal, Generic, Instantiation or Misc subprograms, the Special
// page of generic parameters, and the formal parameters built in "Build Subprogram Arguments".
class TAdaOperIntfDlog : public TAdaMemberDlg {
    Q_OBJECT
public:
    explicit TAdaOperIntfDlog(QWidget *parent = nullptr);
    void Init(TDataDoc &itsDocument, const std::string &operationName, std::int32_t ID);

    void KindBtnChange();
    void ManualArgumentEditingCheckBoxClick();
    void EditArguments();
    std::string KindWord() const;

    QTextEdit *ArgumentsEdit = nullptr;
    QLabel *FormalParmLabel = nullptr;
    QCheckBox *ManualArgumentEditingCheckBox = nullptr;
    QLabel *ImplementationLabel = nullptr;
    QLineEdit *ImplementationEdit = nullptr;
    QRadioButton *StandardBtn = nullptr;
    QRadioButton *GenericBtn = nullptr;
    QRadioButton *InstantiatedBtn = nullptr;
    QRadioButton *MiscBtn = nullptr;
    QLabel *OperatorLabel = nullptr;
    QLineEdit *OperatorEdit = nullptr;
    QCheckBox *NoBodyCheckBox = nullptr;
    QWidget *Special = nullptr;
    QLabel *InstantiatedNameLabel = nullptr;
    QComboBox *InstantiatedNameComboBox = nullptr;
    QPushButton *PackageButton = nullptr;
    QLabel *GenericParametersLabel = nullptr;
    QTextEdit *GenericParametersEdit = nullptr;
    QRadioButton *ProcedureInstantiationRadio = nullptr;
    QRadioButton *FunctionInstantiationRadio = nullptr;

protected:
    void LoadGeneral() override;
    void StoreGeneral() override;
    void WriteSections(TDataDoc &document) override;
    void FillTypeLists() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillInstantiatedNames();
    bool fFilled = false;
};
