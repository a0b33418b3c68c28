#pragma once

#include "entrydialogs/members/TMemberDetailDlg.h"

class QGroupBox;
class QSpinBox;

// What the operation dialogs share: the kind of operation the opener found (constructor,
// destructor), the module form (a free-standing entry: no stepping, "Module Details: "), the
// inherited details of a new override, and the Language of a module on OK.
class TOperationDetailDlg : public TMemberDetailDlg {
    Q_OBJECT
public:
    using TMemberDetailDlg::Init;
    void Init(TDataDoc &itsDocument, const std::string &operationName, bool isDestructor, bool isConstructor,
              std::int32_t ID);

    QLineEdit *ArgumentsEdit = nullptr;
    QLineEdit *ImplementationEdit = nullptr;

protected:
    explicit TOperationDetailDlg(QWidget *parent);
    void AfterParse() override;
    void BeforeWrite() override;
    std::vector<QWidget *> GeneralFocusOrder() const override;
    // What the dialog does with details taken over from the inherited operation.
    virtual void TookInheritedDetails() {}
    // The data type shown: empty and hidden for constructors (and C++ destructors), else the stored
    // type or, where the dialog says so, "void".
    void LoadDataType(bool hideType, bool voidDefault);
    bool IsModule() const { return fModule; }

    bool fIsConstructor = false;
    bool fIsDestructor = false;
    bool fInheritedDetails = false;
    // Where a member operation's caption is cut, for dialogs that cut it.
    std::size_t fMemberCaptionLimit = 220;

private:
    bool fModule = false;
};

// "Operation Details" for C++: access, qualifiers checked by ValidQualifiers, initializers.
class TCPlusOperIntfDlog : public TOperationDetailDlg {
    Q_OBJECT
public:
    explicit TCPlusOperIntfDlog(QWidget *parent = nullptr);
    // Clears the boxes of a combination the compiler would refuse; true when any was cleared.
    bool ValidQualifiers();

    QLineEdit *DirectivesEdit = nullptr;
    QLineEdit *InitializersEdit = nullptr;
    QCheckBox *StaticCheckBox = nullptr;
    QCheckBox *ConstCheckBox = nullptr;
    QCheckBox *PureVirtualCheckBox = nullptr;
    QCheckBox *InlineCheckBox = nullptr;
    QCheckBox *VirtualCheckBox = nullptr;
    QCheckBox *FriendCheckBox = nullptr;
    QCheckBox *RegisterCheckBox = nullptr;
    QCheckBox *ExternCheckBox = nullptr;
    QCheckBox *PascalCheckBox = nullptr;

protected:
    void LoadGeneral() override;
    void StoreGeneral() override;

private:
    std::vector<QualifierBox> qualifiers() const;
    std::vector<std::string> StoredQualifiers() const override;
};

// "Operation Details" for every other language and for modules: Pascal/Delphi access and
// qualifiers with Message, Visual Basic access, C++ template parameters of a module.
class TStdOperIntfDlog : public TOperationDetailDlg {
    Q_OBJECT
public:
    explicit TStdOperIntfDlog(QWidget *parent = nullptr);

    QLineEdit *DirectivesEdit = nullptr;
    QLineEdit *TemplateParametersEdit = nullptr;
    QGroupBox *QualificationGroupBox = nullptr;
    QCheckBox *DynamicCheckBox = nullptr;
    QCheckBox *VirtualCheckBox = nullptr;
    QCheckBox *OverrideCheckBox = nullptr;
    QCheckBox *AbstractCheckBox = nullptr;
    QCheckBox *ConstructorCheckBox = nullptr;
    QCheckBox *DestructorCheckBox = nullptr;
    QCheckBox *RegisterCheckBox = nullptr;
    QCheckBox *PascalCheckBox = nullptr;
    QCheckBox *CdeclCheckBox = nullptr;
    QCheckBox *StdcallCheckBox = nullptr;
    QCheckBox *MessageCheckBox = nullptr;
    QLineEdit *MessageEdit = nullptr;

protected:
    void LoadGeneral() override;
    void StoreGeneral() override;
    void TookInheritedDetails() override;

private:
    std::vector<QualifierBox> qualifiers() const;
    std::vector<std::string> StoredQualifiers() const override;
};

// "Operation Details" for Java: access, qualifiers, throws and array dimensions.
class TJavaOperIntfDlog : public TOperationDetailDlg {
    Q_OBJECT
public:
    explicit TJavaOperIntfDlog(QWidget *parent = nullptr);

    QCheckBox *AbstractCheckBox = nullptr;
    QCheckBox *StaticCheckBox = nullptr;
    QCheckBox *FinalCheckBox = nullptr;
    QCheckBox *NativeCheckBox = nullptr;
    QCheckBox *SynchronizedCheckBox = nullptr;
    QLineEdit *ThrowsEdit = nullptr;
    QSpinBox *ArrayDimSpinEdit = nullptr;

protected:
    void LoadGeneral() override;
    void StoreGeneral() override;

private:
    std::vector<QualifierBox> qualifiers() const;
    std::vector<std::string> StoredQualifiers() const override;
};
