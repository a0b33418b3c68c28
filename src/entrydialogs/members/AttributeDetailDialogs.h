#pragma once

#include "entrydialogs/members/TMemberDetailDlg.h"

class QSpinBox;

// "Attribute Details" for C++: access, and the storage qualifiers.
class TCPlusAttrIntf : public TMemberDetailDlg {
    Q_OBJECT
public:
    explicit TCPlusAttrIntf(QWidget *parent = nullptr);

    QCheckBox *StaticCheckBox = nullptr;
    QCheckBox *ConstCheckBox = nullptr;
    QCheckBox *AutoCheckBox = nullptr;
    QCheckBox *ExternCheckBox = nullptr;
    QCheckBox *RegisterCheckBox = nullptr;
    // The first value (the Initialize detail): a constant's value, which its definition needs.
    QLineEdit *InitialEdit = nullptr;

protected:
    void LoadGeneral() override;
    void StoreGeneral() override;

private:
    std::vector<QualifierBox> qualifiers() const;
    std::vector<std::string> StoredQualifiers() const override;
};

// "Attribute Details" for every language without a dialog of its own: Pascal/Delphi access and
// Property, Visual Basic access, and for the others only type, description and stereotype.
class TStdAttrIntf : public TMemberDetailDlg {
    Q_OBJECT
public:
    explicit TStdAttrIntf(QWidget *parent = nullptr);

    void PropertyCheckBoxClick();

    QCheckBox *PropertyCheckBox = nullptr;

protected:
    void LoadGeneral() override;
    void StoreGeneral() override;
};

// "Attribute Details" of an SQL column: default, computed value, constraint, column name and the
// Descending and Not Null flags; no stereotype.
class TSQLAttrIntf : public TMemberDetailDlg {
    Q_OBJECT
public:
    explicit TSQLAttrIntf(QWidget *parent = nullptr);

    QLineEdit *DefaultEdit = nullptr;
    QLineEdit *ComputedEdit = nullptr;
    QComboBox *ConstraintEdit = nullptr;
    QLineEdit *ColumnNameEdit = nullptr;
    QCheckBox *DescendingCheckBox = nullptr;
    QCheckBox *NotNullCheckBox = nullptr;

protected:
    void LoadGeneral() override;
    void StoreGeneral() override;
};

// "Attribute Details" for Java: access, qualifiers, initial value and array dimensions.
class TJavaAttrIntf : public TMemberDetailDlg {
    Q_OBJECT
public:
    explicit TJavaAttrIntf(QWidget *parent = nullptr);

    QCheckBox *StaticCheckBox = nullptr;
    QCheckBox *FinalCheckBox = nullptr;
    QCheckBox *TransientCheckBox = nullptr;
    QCheckBox *VolatileCheckBox = nullptr;
    QLineEdit *InitialEdit = nullptr;
    QSpinBox *ArrayDimSpinEdit = nullptr;

protected:
    void LoadGeneral() override;
    void StoreGeneral() override;

private:
    std::vector<QualifierBox> qualifiers() const;
    std::vector<std::string> StoredQualifiers() const override;
};

// The Array Dim value of a stored "arraydim" item: its leading digits, 0 to 9 (0 for none or for a
// value that is no number, as a hand-edited Definition may hold).
int ArrayDimensionOf(const std::string &value);
