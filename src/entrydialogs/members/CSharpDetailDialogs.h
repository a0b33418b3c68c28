#pragma once

#include "entrydialogs/members/OperationDetailDialogs.h"

class QRadioButton;

// The C# member dialogs. Each edits exactly the details and named sections the C# generator
// reads: the access keyword as typed in code, the qualifier words in the generator's order, and
// the attribute specification ("ExternalDeclarations") written before the member.

// "C# Attribute Details": qualifiers, the initial value and the attribute specification.
class TCSharpAttrIntf : public TMemberDetailDlg {
    Q_OBJECT
public:
    explicit TCSharpAttrIntf(QWidget *parent = nullptr);

    QCheckBox *NewCheckBox = nullptr;
    QCheckBox *StaticCheckBox = nullptr;
    QCheckBox *ConstCheckBox = nullptr;
    QCheckBox *ReadOnlyCheckBox = nullptr;
    QCheckBox *VolatileCheckBox = nullptr;
    QCheckBox *UnsafeCheckBox = nullptr;
    QLineEdit *InitialEdit = nullptr;
    QTextEdit *AttributeSpecificationEdit = nullptr;

protected:
    void LoadGeneral() override;
    void StoreGeneral() override;
    void WriteSections(TDataDoc &document) override;

private:
    std::vector<QualifierBox> qualifiers() const;
    std::vector<std::string> StoredQualifiers() const override;
};

// "C# Operation Details": qualifiers, the constructor initialiser, operator symbol, generic
// parameters and their constraint code, and the attribute specification.
class TCSharpOperIntfDlog : public TOperationDetailDlg {
    Q_OBJECT
public:
    explicit TCSharpOperIntfDlog(QWidget *parent = nullptr);
    using TOperationDetailDlg::Init;
    // C# knows constructors only; the caller's destructor flag does not hide the type.
    void Init(TDataDoc &itsDocument, const std::string &operationName, bool isConstructor, std::int32_t ID);
    // Edits the constraint code in the "Method Constraints" editor; kept until OK.
    void EditConstraints();

    QCheckBox *StaticCheckBox = nullptr;
    QCheckBox *AbstractCheckBox = nullptr;
    QCheckBox *OverrideCheckBox = nullptr;
    QCheckBox *UnsafeCheckBox = nullptr;
    QCheckBox *ExternCheckBox = nullptr;
    QCheckBox *NewCheckBox = nullptr;
    QCheckBox *VirtualCheckBox = nullptr;
    QCheckBox *SealedCheckBox = nullptr;
    QLineEdit *InitialEdit = nullptr;
    QTextEdit *AttributeSpecificationEdit = nullptr;
    QLineEdit *OperatorEdit = nullptr;
    QLineEdit *ConstraintEdit = nullptr;
    QLineEdit *GenericParametersEdit = nullptr;
    std::string fMethodConstraint;

protected:
    void LoadGeneral() override;
    void StoreGeneral() override;
    void WriteSections(TDataDoc &document) override;
    std::string CaptionPrefix(const std::string &) const override { return "C# Operation Details: "; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<QualifierBox> qualifiers() const;
    std::vector<std::string> StoredQualifiers() const override;
};

// What the property and event dialogs share: the seven qualifiers and the two accessor texts
// with their check boxes, which follow whether their text is empty.
class TCSharpAccessorDlg : public TMemberDetailDlg {
    Q_OBJECT
public:
    QCheckBox *StaticCheckBox = nullptr;
    QCheckBox *AbstractCheckBox = nullptr;
    QCheckBox *OverrideCheckBox = nullptr;
    QCheckBox *NewCheckBox = nullptr;
    QCheckBox *VirtualCheckBox = nullptr;
    QCheckBox *SealedCheckBox = nullptr;
    QCheckBox *ExternCheckBox = nullptr;
    QTextEdit *AttributeSpecificationEdit = nullptr;

protected:
    TCSharpAccessorDlg(QWidget *parent, const char *captionPrefix);
    // An accessor row: a check box above its text, in the named section.
    void AddAccessor(const char *boxName, const char *caption, const char *editName, QCheckBox *&box, QTextEdit *&edit);
    void LoadAccessor(const char *section, QCheckBox *box, QTextEdit *edit);
    void WriteAccessor(TDataDoc &document, const char *section, const QCheckBox *box, QTextEdit *edit);
    void LoadShared();
    void StoreShared(const std::vector<std::string> &leadingQualifiers);
    std::vector<QualifierBox> qualifiers() const;
};

// "C# Property & Indexer Details": a property, or without the word "property" an indexer with
// its arguments; Get and Set accessor texts.
class TCSharpPropertyIntf : public TCSharpAccessorDlg {
    Q_OBJECT
public:
    explicit TCSharpPropertyIntf(QWidget *parent = nullptr);

    void PropertyIndexerChange();
    void GetCheckBoxMouseUp();
    void SetCheckBoxMouseUp();

    QRadioButton *PropertyRadio = nullptr;
    QRadioButton *IndexerRadio = nullptr;
    QLabel *ArgumentsLabel = nullptr;
    QLineEdit *ArgumentsEdit = nullptr;
    QCheckBox *GetCheckBox = nullptr;
    QTextEdit *GetEdit = nullptr;
    QCheckBox *SetCheckBox = nullptr;
    QTextEdit *SetEdit = nullptr;

protected:
    void LoadGeneral() override;
    void StoreGeneral() override;
    void WriteSections(TDataDoc &document) override;

private:
    // The property's own name: the entry name after its first qualifier character.
    std::string memberName() const;
    void fillTemplate(QCheckBox *box, QTextEdit *edit, const std::string &body);
};

// "C# Event Details": Add and Remove accessor texts.
class TCSharpEventIntf : public TCSharpAccessorDlg {
    Q_OBJECT
public:
    explicit TCSharpEventIntf(QWidget *parent = nullptr);

    QCheckBox *AddCheckBox = nullptr;
    QTextEdit *AddEdit = nullptr;
    QCheckBox *RemoveCheckBox = nullptr;
    QTextEdit *RemoveEdit = nullptr;

protected:
    void LoadGeneral() override;
    void StoreGeneral() override;
    void WriteSections(TDataDoc &document) override;
};
