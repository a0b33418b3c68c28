#pragma once

#include "classmodel/dialogs/ConnectionDialogBase.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// "Ada Connection Properties": a UML connection read as a relationship between Ada packages
// (generic/instantiation, parent/child, parent/nested, with), the end that carries the head, the
// export control the relationship needs and the multiplicity of each end. It works on node 1 and
// node 2 directly.
class TAdaConnectionAttrDlg : public ConnectionDialogBase {
    Q_OBJECT
public:
    TAdaConnectionAttrDlg(ERDPropertyHost &host, TConnection &connection, QWidget *parent = nullptr);

    void FormCreate();
    void OKBtnClick() override;
    void NameEditChange();
    void StereotypesButtonClick();
    void ChangeRelationship();

    QLineEdit *DisplayEdit = nullptr;
    QLineEdit *TerminationEdit = nullptr;
    QLabel *StereotypeLabel = nullptr;
    QPushButton *StereotypesBtn = nullptr;
    QGroupBox *RelationshipGroup = nullptr;
    std::array<QRadioButton *, 4> Relationship{};
    QGroupBox *ExportControlGroup = nullptr;
    QRadioButton *PublicBtn = nullptr;
    QRadioButton *PrivateBtn = nullptr;
    QRadioButton *ImplementationBtn = nullptr;
    QGroupBox *HeadGroup = nullptr;
    QRadioButton *Object1Btn = nullptr;
    QRadioButton *Object2Btn = nullptr;
    QLineEdit *Multiplicity1Edit = nullptr;
    QLineEdit *Multiplicity2Edit = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int relationshipRow() const;
    bool fFirstTimeEdit = true;
    bool fBlankDisplayName = false;
};
