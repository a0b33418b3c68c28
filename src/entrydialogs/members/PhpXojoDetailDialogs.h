#pragma once

#include "entrydialogs/members/OperationDetailDialogs.h"

class QGroupBox;

// The PHP and Xojo member dialogs. Each edits exactly the details its language's generator reads.
// Access words are compared as stored: a word the list does not hold (such as "Public" written by
// another tool) opens as the list's first item and is stored as that item on OK.

// "Attribute Details" for PHP: access (with "default", which declares with var), Static, Const and
// the initial value; PHP attributes have no data type.
class TPhpAttrIntf : public TMemberDetailDlg {
    Q_OBJECT
public:
    explicit TPhpAttrIntf(QWidget *parent = nullptr);

    QGroupBox *QualificationGroupBox = nullptr;
    QCheckBox *StaticCheckBox = nullptr;
    QCheckBox *ConstCheckBox = nullptr;
    QLineEdit *InitialEdit = nullptr;

protected:
    void LoadGeneral() override;
    void StoreGeneral() override;

private:
    std::vector<QualifierBox> qualifiers() const;
    std::vector<std::string> StoredQualifiers() const override;
};

// "Operation Details" for PHP, and "Module Details" for a free function, which has no access,
// qualifiers or stepping but keeps "Language".
class TPhpOperIntfDlog : public TOperationDetailDlg {
    Q_OBJECT
public:
    explicit TPhpOperIntfDlog(QWidget *parent = nullptr);
    using TOperationDetailDlg::Init;
    void Init(TDataDoc &itsDocument, const std::string &operName, std::int32_t entryID);

    QLineEdit *ImplementationEdit = nullptr;
    QGroupBox *QualificationGroupBox = nullptr;
    QCheckBox *StaticCheckBox = nullptr;
    QCheckBox *AbstractCheckBox = nullptr;
    QCheckBox *FinalCheckBox = nullptr;

protected:
    void LoadGeneral() override;
    void StoreGeneral() override;

private:
    std::vector<QualifierBox> qualifiers() const;
    std::vector<std::string> StoredQualifiers() const override;
};

// "Attribute Details" for Xojo: data type (a plain edit when the language lists no data types),
// access and description; the stereotype makes an attribute an enumeration or structure block.
class TREALbasicAttrIntf : public TMemberDetailDlg {
    Q_OBJECT
public:
    explicit TREALbasicAttrIntf(QWidget *parent = nullptr);

protected:
    void LoadGeneral() override;
    void StoreGeneral() override;
};

// "Operation Details" for Xojo: data type from a fixed list, access, arguments and implementation
// notes; the stereotype makes an operation an external method or a delegate.
class TREALbasicOperIntfDlog : public TOperationDetailDlg {
    Q_OBJECT
public:
    explicit TREALbasicOperIntfDlog(QWidget *parent = nullptr);
    using TOperationDetailDlg::Init;
    void Init(TDataDoc &itsDocument, const std::string &operName, std::int32_t entryID);

    QLineEdit *ImplementationEdit = nullptr;

protected:
    void LoadGeneral() override;
    void StoreGeneral() override;
};
