#pragma once

#include "entrydialogs/members/TMemberDetailDlg.h"

#include <string>

class QPlainTextEdit;

// "Relation Details": the foreign key a relationship of an SQL data model stands for. "Parent"
// names the referenced table with the key columns it is referenced by, "Child" the dependent table
// with its referencing columns (each ENTITY(COL1,COL2)), and "ActionCode" holds the referential
// actions as free SQL text.
class TRelationDetails : public TMemberDetailDlg {
    Q_OBJECT
public:
    explicit TRelationDetails(QWidget *parent = nullptr);

    // Offers the entity's primary key columns (marked "*" in its Composition, an "@" between
    // allowed) and its alternate key columns (attributes with an "AltKey").
    void UpdateUniqueKeyAttrList(const std::string &Name, QComboBox *ComboBox);
    // Offers all the entity's columns.
    void UpdateAttrList(const std::string &Name, QComboBox *ComboBox);
    void ReferencedEntityEditChange();
    void DependentEntityEditChange();

    QLineEdit *ReferencedEntityEdit = nullptr;
    QComboBox *CandidateKeysComboBox = nullptr;
    QLineEdit *DependentEntityEdit = nullptr;
    QComboBox *ReferentialAttributesComboBox = nullptr;
    QPlainTextEdit *CodeMemo = nullptr;

protected:
    void LoadGeneral() override;
    void StoreGeneral() override;
    void WriteSections(TDataDoc &document) override;
    std::vector<QWidget *> GeneralFocusOrder() const override { return {}; }
};

// A typed column list as stored: only name characters and "," stay (blanks and the rest go).
std::string FilterColumnList(const std::string &typed);
